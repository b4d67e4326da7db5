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

void ReplayHost::pump(EmulatedPC&, bool) {
    polls_++;
    const auto& lines = session_.lines;
    if (line_due()) {
        if (before_lines) before_lines();
        hand_over_due();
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
