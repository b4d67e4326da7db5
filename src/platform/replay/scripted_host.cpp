// The scripted host: script steps released on a virtual clock, one per poll.
#include "platform/replay/scripted_host.h"

#include <string>
#include <utility>

namespace platform {

ScriptedHost::ScriptedHost(EmulatedPC& machine) : pc_(machine) {
    pc_.attach(this);
    pc_.power_on();
}

ScriptedHost::~ScriptedHost() {
    // Detaches only while this host is still the attached one, so a host attached since then stays
    // in place.
    if (pc_.host() == this) pc_.attach(nullptr);
}

ScriptedHost& ScriptedHost::add(Step s) {
    if (is_input(s.kind)) events_added_++;
    steps_.push_back(std::move(s));
    steps_added_++;
    return *this;
}

ScriptedHost& ScriptedHost::move(int x, int y) { return add({Step::Move, x, y, {}}); }
ScriptedHost& ScriptedHost::motion(int dx, int dy) { return add({Step::Motion, dx, dy, {}}); }
ScriptedHost& ScriptedHost::press(uint8_t buttons) { return add({Step::Press, buttons, 0, {}}); }
ScriptedHost& ScriptedHost::release() { return add({Step::Release, 0, 0, {}}); }
ScriptedHost& ScriptedHost::key(uint8_t code) { return add({Step::Key, code, 0, {}}); }
ScriptedHost& ScriptedHost::extended(uint8_t scan) { return add({Step::Extended, scan, 0, {}}); }
ScriptedHost& ScriptedHost::wait_ms(uint32_t ms) { return add({Step::Wait, int(ms), 0, {}}); }
ScriptedHost& ScriptedHost::close_window() { return add({Step::Quit, 0, 0, {}}); }

ScriptedHost& ScriptedHost::then(std::function<void()> check) {
    return add({Step::Then, 0, 0, std::move(check)});
}

ScriptedHost& ScriptedHost::click(int x, int y, uint8_t buttons) {
    // The pointer rests before the press, as a person's does: a program that
    // reads the position and then the buttons sees the press where it lands.
    return move(x, y).wait_ms(click_rest_ms).press(buttons).wait_ms(click_hold_ms)
        .release().wait_ms(click_hold_ms);
}

ScriptedHost& ScriptedHost::type(const std::string& text) {
    // A newline is typed as 13, the code of Enter. The cast keeps characters above 127 from
    // turning negative where char is signed.
    for (char c : text) key(c == '\n' ? 13 : uint8_t(c));
    return *this;
}

// Drops the steps not yet taken and takes them off the totals, so that the counts cover only steps
// already taken and those added afterwards. Raising cuts_ tells a pump in progress that the step
// it was about to deliver is gone.
void ScriptedHost::cut_script() {
    for (const Step& s : steps_)
        if (is_input(s.kind)) events_added_--;
    steps_added_ -= steps_.size();
    steps_.clear();
    cuts_++;
}

// Only ScriptExhausted becomes a false result with its text in error_; other exceptions, such as
// those thrown by a check, go on to the caller.
bool ScriptedHost::run(const std::function<void()>& program) {
    error_.clear();
    try {
        program();
    } catch (const ScriptExhausted& e) {
        error_ = e.what();
        return false;
    }
    return true;
}

// Each call outside a step advances the virtual clock by one quantum and takes at most one step
// from the queue. While a wait is running, the calls move the clock and nothing else.
void ScriptedHost::pump(EmulatedPC&, bool) {
    if (in_step_) return;  // a check reading the PC must not run the script on
    polls_++;
    now_us_ += poll_quantum_us;
    if (now_us_ < next_due_us_) return;
    if (steps_.empty()) {
        if (++polls_after_end_ > grace_polls) {
            throw ScriptExhausted("the program kept polling " + std::to_string(grace_polls) +
                                  " polls after the script ended (last step " +
                                  describe_last_step() + "; " + std::to_string(polls_) +
                                  " polls in all)");
        }
        return;
    }
    // A typist waits while the keys typed do not show: a key meeting a full
    // BIOS buffer is held back, for as long as a program may poll idly.
    const Step::Kind next = steps_.front().kind;
    if ((next == Step::Key || next == Step::Extended) && pc_.keyboard_buffer_full()) {
        // The key stays at the front of the queue and is tried again at the next poll. The count
        // starts afresh once a step gets through, so grace_polls limits one unbroken hold, not the
        // sum of them.
        if (++polls_key_held_ > grace_polls)
            throw ScriptExhausted("the program read no key for " + std::to_string(grace_polls) +
                                  " polls while the keyboard buffer was full (last step " +
                                  describe_last_step() + ")");
        return;
    }
    polls_key_held_ = 0;
    if (is_input(next)) {
        if (event_observer_) {
            // The observer gets the number of input events delivered before this one, so the first
            // is 0. It runs while the step is still queued, so cut_script() called from it
            // discards this very step, and the event is then not counted as delivered.
            const uint64_t delivered = events_delivered_, cuts = cuts_;
            run_guarded([this, delivered] { event_observer_(delivered); });
            // The script was rewritten: its new first step comes at the next poll.
            if (cuts_ != cuts) return;
        }
        events_delivered_++;
    }
    // The step leaves the queue before it runs: a check may then add steps or cut the script
    // without destroying the function being run.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    perform(step);
}

void ScriptedHost::perform(Step& step) {
    // The step is noted before it acts, so a message built while it runs already names it.
    steps_done_++;
    last_kind_ = step.kind;
    last_a_ = step.a;
    last_b_ = step.b;
    switch (step.kind) {
    case Step::Move:
        // The script gives screen pixels, while the driver counts 640 units across, so move(100,
        // 50) arrives as (200, 50).
        pc_.host_mouse_move_to(int16_t(step.a * 2), int16_t(step.b));
        break;
    case Step::Motion:
        pc_.host_mouse_motion(int16_t(step.a), int16_t(step.b));
        break;
    case Step::Press:
        pc_.host_mouse_buttons(uint8_t(step.a));
        break;
    case Step::Release:
        pc_.host_mouse_buttons(0);
        break;
    case Step::Key:
        pc_.host_key(uint8_t(step.a));
        break;
    case Step::Extended:
        pc_.host_extended_key(uint8_t(step.a));
        break;
    case Step::Wait:
        // The wait counts from the clock of this poll: wait_ms(5) taken at 20000 sets 25000, and
        // the first poll to reach that takes the next step. Going through uint32_t restores waits
        // too long for an int, and the 64-bit product cannot overflow.
        next_due_us_ = now_us_ + uint64_t(uint32_t(step.a)) * 1000u;
        break;
    case Step::Then:
        if (step.check) run_guarded(step.check);
        break;
    case Step::Quit:
        pc_.host_quit();
        break;
    }
}

// Holds in_step_ while f runs, so polls made from inside it return at once. The flag must be
// cleared when f throws as well, or later polls would return early and the script would stand
// still.
void ScriptedHost::run_guarded(const std::function<void()>& f) {
    in_step_ = true;
    try {
        f();
    } catch (...) {
        in_step_ = false;
        throw;
    }
    in_step_ = false;
}

std::string ScriptedHost::describe_last_step() const {
    if (steps_done_ == 0) return "none: the script was empty";
    std::string what;
    switch (last_kind_) {
    case Step::Move: what = "move(" + std::to_string(last_a_) + ", " + std::to_string(last_b_) + ")"; break;
    case Step::Motion: what = "motion(" + std::to_string(last_a_) + ", " + std::to_string(last_b_) + ")"; break;
    case Step::Press: what = "press(" + std::to_string(last_a_) + ")"; break;
    case Step::Release: what = "release()"; break;
    case Step::Key: what = "key(" + std::to_string(last_a_) + ")"; break;
    case Step::Extended: what = "extended(" + std::to_string(last_a_) + ")"; break;
    case Step::Wait: what = "wait_ms(" + std::to_string(last_a_) + ")"; break;
    case Step::Then: what = "then(check)"; break;
    case Step::Quit: what = "close_window()"; break;
    }
    // Reads like "3 of 8: move(10, 20)", with the arguments as the script gave them, before x is
    // doubled for the driver.
    return std::to_string(steps_done_) + " of " + std::to_string(steps_added_) + ": " + what;
}

}  // namespace platform
