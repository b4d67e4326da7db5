// Replays a recorded session without a window: each line of the session
// file is handed to the PC during the poll it was recorded at, and the PC's
// clock reads the recorded times, so the program takes the very same steps.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"
#include "platform/replay/session_file.h"

namespace platform {

// Thrown from a poll once the session is over and the program polls on.
struct ReplayOver : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReplayHost : public Host {
public:
    // A session cut short (by a crash, say) has no end line: the program may
    // poll this many times after its last line before the replay stops.
    static constexpr uint64_t polls_after_last_line = 100000;

    // Attaches itself, switches the PC on at time 0 and hands over the
    // lines of poll 0; detaches on destruction.
    explicit ReplayHost(const Session& session, EmulatedPC& machine = pc());
    ~ReplayHost() override;
    ReplayHost(const ReplayHost&) = delete;
    ReplayHost& operator=(const ReplayHost&) = delete;

    // Runs at each poll that has lines, before they take effect: the screen
    // is then as the program had left it when the input came.
    std::function<void()> before_lines;
    // Runs at the start of every poll.
    std::function<void()> each_poll;
    // Runs when the session is over and the program polls on; when it
    // returns, the poll throws ReplayOver.
    std::function<void()> when_over;

    uint64_t polls() const { return polls_; }
    // The lines handed over so far (the end line is never handed over).
    size_t lines_done() const { return next_; }
    // The program still polled after the poll the recording ended at.
    bool polled_past_end() const { return past_end_; }
    // Every input line was handed over, at the poll the recording ended at
    // (with an end line) or by the last line (without one).
    bool finished_as_recorded() const;

    // Host interface.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override { return now_us_; }
    void tone(uint16_t) override {}
    void silence() override {}

private:
    // The next line is an input or a tick for this poll.
    bool line_due() const;
    // Polls of a waiting program, counted without making them, up to the
    // poll before `next`: a whole number of turns of its loop.
    void pass_waiting_polls(const EmulatedPC& pc, uint64_t next);
    void hand_over_due();
    const Session& session_;
    EmulatedPC& pc_;
    size_t next_ = 0;
    uint64_t polls_ = 0;
    uint64_t now_us_ = 0;
    bool past_end_ = false;
    std::vector<EmulatedPC::PollSite> waiting_sites_;  // the latest, while the program waits
};

}  // namespace platform
