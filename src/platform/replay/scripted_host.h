// A deterministic, headless host for tests: a script of pointer moves, button
// presses, keys and waits, released one step per poll on a virtual clock.
//
// Timing: every poll (every pump: key status, mouse status, motion counters,
// tick count, getch's wait) advances virtual time by poll_quantum_us and then
// releases at most one due step. wait_ms(ms) is itself a step: it makes the
// next step due ms later (and costs its own poll). A `then` check runs inside
// the poll that reaches it; polls made from within a check do nothing.
// A key step meeting a full BIOS buffer waits, as a typist would, until the
// program reads a key (for at most grace_polls polls).
// Once the last step is done (and its wait over) the program may poll
// grace_polls more times; the next poll throws ScriptExhausted, which run()
// turns into false and error().
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/pc/emulated_pc.h"

namespace platform {

// Thrown from a poll when the program keeps polling after the script ran out.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedHost : public Host {
public:
    static constexpr uint64_t poll_quantum_us = 1000;  // virtual time per poll
    static constexpr uint64_t grace_polls = 20000;     // polls allowed after the last step

    // Powers the PC on and attaches itself; detaches on destruction.
    explicit ScriptedHost(EmulatedPC& machine = pc());
    ~ScriptedHost() override;

    // Script steps, in order. Each takes effect at its own poll.
    ScriptedHost& move(int x, int y);          // pointer to screen pixel (x, y); counts mickeys
    ScriptedHost& motion(int dx, int dy);      // raw mickeys; the pointer follows
    ScriptedHost& press(uint8_t buttons = 1);  // buttons held become this bit set: 1 left, 2 right, 4 middle
    ScriptedHost& release();
    // move, rest click_rest_ms, press, hold click_hold_ms, release, wait click_hold_ms
    ScriptedHost& click(int x, int y, uint8_t buttons = 1);
    static constexpr uint32_t click_hold_ms = 30;
    static constexpr uint32_t click_rest_ms = 5;
    ScriptedHost& key(uint8_t code);           // one DOS code
    ScriptedHost& extended(uint8_t scan);      // 0 then the scan code
    ScriptedHost& type(const std::string& text);  // one key step per byte; '\n' gives 13
    ScriptedHost& close_window();              // the user closes the window (host_quit)
    ScriptedHost& wait_ms(uint32_t ms);
    ScriptedHost& then(std::function<void()> check);  // runs at that point of the script

    // Runs `program`; false (and error()) when it polled past the script.
    bool run(const std::function<void()>& program);
    const std::string& error() const { return error_; }
    // Every step taken and the last wait over.
    bool script_done() const { return steps_.empty() && now_us_ >= next_due_us_; }
    uint64_t polls() const { return polls_; }
    // Input steps (move, motion, press, release, key, extended, close_window):
    // how many the script holds so far, and how many have been delivered.
    uint64_t events_added() const { return events_added_; }
    uint64_t events_delivered() const { return events_delivered_; }
    // Runs just before each input step is delivered, with the count delivered
    // so far; like a `then` check, its own polls do nothing.
    void on_event(std::function<void(uint64_t delivered)> observer) {
        event_observer_ = std::move(observer);
    }
    // Drops every step not yet taken, so a check can end the script early and
    // add a way out of the program instead.
    void cut_script();

    // Host interface.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override { return now_us_; }
    void tone(uint16_t hz) override { tone_hz_ = hz; }
    void silence() override { tone_hz_ = 0; }
    uint16_t tone_hz() const { return tone_hz_; }
    void set_title(const char* title) override { title_ = title; }
    const std::string& title() const { return title_; }

private:
    struct Step {
        enum Kind { Move, Motion, Press, Release, Key, Extended, Wait, Then, Quit } kind;
        int a = 0, b = 0;
        std::function<void()> check;
    };
    ScriptedHost& add(Step s);
    void perform(Step& step);
    void run_guarded(const std::function<void()>& f);
    static bool is_input(Step::Kind kind) { return kind != Step::Wait && kind != Step::Then; }
    std::string describe_last_step() const;

    EmulatedPC& pc_;
    std::deque<Step> steps_;
    uint64_t now_us_ = 0;
    uint64_t next_due_us_ = 0;
    uint64_t polls_ = 0;
    uint64_t polls_after_end_ = 0;
    uint64_t polls_key_held_ = 0;
    uint16_t tone_hz_ = 0;
    std::string title_;
    std::string error_;
    bool in_step_ = false;
    uint64_t steps_added_ = 0, steps_done_ = 0;
    uint64_t events_added_ = 0, events_delivered_ = 0;
    uint64_t cuts_ = 0;
    std::function<void(uint64_t)> event_observer_;
    Step::Kind last_kind_ = Step::Wait;
    int last_a_ = 0, last_b_ = 0;
};

}  // namespace platform
