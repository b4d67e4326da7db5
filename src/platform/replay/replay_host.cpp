// The replay host: recorded lines on the recorded clock.
#include "platform/replay/replay_host.h"

#include <string>

namespace platform {

ReplayHost::ReplayHost(const Session& session, EmulatedPC& machine) : session_(session), pc_(machine) {
    pc_.attach(this);
    pc_.power_on();
    hand_over_due();
}

ReplayHost::~ReplayHost() {
    if (pc_.host() == this) pc_.attach(nullptr);
}

bool ReplayHost::line_due() const {
    const auto& lines = session_.lines;
    return next_ < lines.size() && lines[next_].kind != SessionLine::End && lines[next_].poll == polls_;
}

void ReplayHost::hand_over_due() {
    while (line_due()) {
        const SessionLine& line = session_.lines[next_++];
        now_us_ = line.time_us;
        if (line.kind == SessionLine::Input) hand_over(pc_, line.input);
    }
}

bool ReplayHost::finished_as_recorded() const {
    const auto& lines = session_.lines;
    if (!session_.ended()) return next_ == lines.size();
    return next_ + 1 == lines.size() && polls_ == lines.back().poll;
}

void ReplayHost::pass_waiting_polls(const EmulatedPC& pc, uint64_t next) {
    // The loop's turn is the shortest that the latest polls repeat, all of
    // them, over three turns of the longest taken.
    constexpr size_t longest_turn = 16, polls_seen = 3 * longest_turn;
    waiting_sites_.push_back(pc.poll_site());
    if (waiting_sites_.size() > polls_seen) waiting_sites_.erase(waiting_sites_.begin());
    if (waiting_sites_.size() < polls_seen || next <= polls_ + 1) return;
    for (size_t turn = 1; turn <= longest_turn; turn++) {
        bool repeats = true;
        for (size_t i = turn; i < polls_seen && repeats; i++) repeats = waiting_sites_[i] == waiting_sites_[i - turn];
        if (!repeats) continue;
        // The program then stands where it stood, and takes the next poll
        // as it would have after all of them.
        polls_ += (next - 1 - polls_) / turn * turn;
        return;
    }
}

void ReplayHost::pump(EmulatedPC& pc, bool may_block) {
    polls_++;
    if (each_poll) each_poll();
    const auto& lines = session_.lines;
    if (line_due()) {
        if (before_lines) before_lines();
        hand_over_due();
        waiting_sites_.clear();
    } else if (may_block) {
        // A program waiting for input goes round its loop unchanged: the
        // polls up to the next line pass at once, however many it says.
        const uint64_t last = lines.empty() ? 0 : lines.back().poll;
        pass_waiting_polls(pc, next_ < lines.size() ? lines[next_].poll : last + polls_after_last_line + 1);
    } else {
        waiting_sites_.clear();
    }
    const bool over = session_.ended()
                          ? polls_ > lines.back().poll
                          : next_ == lines.size() &&
                                polls_ > (lines.empty() ? 0 : lines.back().poll) + polls_after_last_line;
    if (!over) return;
    past_end_ = session_.ended();
    if (when_over) when_over();
    throw ReplayOver(session_.ended() ? "the program was still running at poll " + std::to_string(polls_) +
                                            ", after the recorded end"
                                      : "the session ended and the program polled on");
}

}  // namespace platform
