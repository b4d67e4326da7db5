#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pc/emulated_pc.h"

using platform::EmulatedPC;

namespace {

// Records what each pump was told, and can act on the PC inside a pump the
// way a real host hands on input.
struct RecordingHost : platform::Host {
    uint64_t us = 0;
    std::vector<bool> may_block;
    std::function<void(EmulatedPC&)> on_pump;
    void pump(EmulatedPC& pc, bool block) override {
        may_block.push_back(block);
        if (on_pump) {
            auto f = std::move(on_pump);
            on_pump = nullptr;
            f(pc);
        }
    }
    uint64_t now_us() override { return us; }
    uint32_t polls_before_waiting() const override { return quiet; }
    uint32_t quiet = EmulatedPC::polls_before_waiting;
    void tone(uint16_t) override {}
    void silence() override {}
};

void read_mouse(EmulatedPC& pc) {
    int16_t x, y;
    uint8_t b;
    pc.mouse_status(x, y, b);
}

// Polls until the PC reports the program waiting; how many polls that took.
int polls_until_waiting(EmulatedPC& pc, const std::function<void(EmulatedPC&)>& poll) {
    for (int n = 1; n <= 1000; n++) {
        poll(pc);
        if (pc.program_waiting()) return n;
    }
    return -1;
}

constexpr int quiet_run = int(EmulatedPC::polls_before_waiting);

}  // namespace

TEST(EmulatedPCIdle, OnlyARunOfQuietPollsLetsTheHostSleep) {
    EmulatedPC pc;
    RecordingHost host;
    pc.attach(&host);
    // The first poll sees a state unlike the one before power-on: it is not quiet.
    EXPECT_EQ(polls_until_waiting(pc, read_mouse), quiet_run + 1);
    const size_t before = host.may_block.size();
    ASSERT_GE(before, size_t(quiet_run + 1));
    for (size_t i = 0; i < before; i++) EXPECT_FALSE(host.may_block[i]) << "poll " << i;
    read_mouse(pc);
    ASSERT_EQ(host.may_block.size(), before + 1);
    EXPECT_TRUE(host.may_block.back());
    pc.attach(nullptr);
}

TEST(EmulatedPCIdle, AnyChangeAPollCanSeeEndsTheWait) {
    struct Case {
        const char* what;
        std::function<void(EmulatedPC&)> change;
    };
    const Case cases[] = {
        {"a key", [](EmulatedPC& pc) { pc.host_key('a'); }},
        {"an extended key", [](EmulatedPC& pc) { pc.host_extended_key(0x48); }},
        {"a scan code at port 60h", [](EmulatedPC& pc) { pc.host_scan_code(0x9E); }},
        {"shift flags", [](EmulatedPC& pc) { pc.host_shift_flags(0x08); }},
        {"a pointer move", [](EmulatedPC& pc) { pc.host_mouse_move_to(100, 50); }},
        {"motion at the range's edge", [](EmulatedPC& pc) {
             pc.mouse_set_x_range(320, 320);
             pc.host_mouse_motion(8, 0);  // position clamped, mickeys counted
         }},
        {"a button", [](EmulatedPC& pc) { pc.host_mouse_buttons(2); }},
        {"the window closed", [](EmulatedPC& pc) { pc.host_quit(); }},
    };
    for (const Case& c : cases) {
        EmulatedPC pc;
        RecordingHost host;
        pc.attach(&host);
        ASSERT_GT(polls_until_waiting(pc, read_mouse), 0) << c.what;
        host.on_pump = c.change;
        read_mouse(pc);
        EXPECT_FALSE(pc.program_waiting()) << c.what;
        // The program gets a full run of polls to act on it before any sleep.
        EXPECT_EQ(polls_until_waiting(pc, read_mouse), quiet_run) << c.what;
        pc.attach(nullptr);
    }
}

TEST(EmulatedPCIdle, ATickEndsTheWaitOfAProgramWatchingTheClock) {
    EmulatedPC pc;
    RecordingHost host;
    pc.attach(&host);
    auto read_clock = [](EmulatedPC& p) { p.tick_count(); };
    ASSERT_GT(polls_until_waiting(pc, read_clock), 0);
    host.us = 54926;  // the first tick at the power-on rate
    pc.tick_count();
    EXPECT_FALSE(pc.program_waiting());
    pc.attach(nullptr);
}

TEST(EmulatedPCIdle, TheAwaitedTickIsTheFirstMomentTheCountChanges) {
    struct Case {
        uint16_t divisor;  // 0 for 65536
        uint64_t set_at_us, now_us;
    };
    const Case cases[] = {
        {0, 0, 0},             {0, 0, 54925},          {0, 0, 54926},
        {0, 0, 10'000'000},    {1193, 0, 0},           {1193, 0, 999},
        {1193, 123457, 123457}, {59659, 2'000'001, 3'300'000'000}, {1, 5, 7},
    };
    for (const Case& c : cases) {
        EmulatedPC pc;
        RecordingHost host;
        pc.attach(&host);
        host.us = c.set_at_us;
        pc.out(0x43, 0x34);
        pc.out(0x40, uint8_t(c.divisor & 0xFF));
        pc.out(0x40, uint8_t(c.divisor >> 8));
        host.us = c.now_us;
        const uint16_t count = pc.tick_count();
        const uint64_t due = pc.awaited_tick_us(c.now_us);
        ASSERT_GT(due, c.now_us) << c.divisor << " at " << c.now_us;
        host.us = due - 1;
        EXPECT_EQ(pc.tick_count(), count) << c.divisor << " at " << c.now_us;
        host.us = due;
        EXPECT_EQ(pc.tick_count(), uint16_t(count + 1)) << c.divisor << " at " << c.now_us;
        pc.attach(nullptr);
    }
}

TEST(EmulatedPCIdle, NoTickIsAwaitedByAProgramThatDoesNotReadTheClock) {
    EmulatedPC pc;
    RecordingHost host;
    pc.attach(&host);
    pc.tick_count();
    EXPECT_GT(pc.awaited_tick_us(0), 0u);
    // A change seen by a poll starts a new wait, which does not read the clock.
    host.on_pump = [](EmulatedPC& p) { p.host_key('x'); };
    read_mouse(pc);
    EXPECT_EQ(pc.awaited_tick_us(0), 0u);
    pc.key_waiting();
    EXPECT_EQ(pc.awaited_tick_us(0), 0u);
    pc.power_on();
    EXPECT_EQ(pc.awaited_tick_us(0), 0u);
    EXPECT_FALSE(pc.program_waiting());
    pc.attach(nullptr);
}

TEST(EmulatedPCIdle, WithoutAHostNothingWaits) {
    EmulatedPC pc;
    for (int i = 0; i < 2 * quiet_run; i++) read_mouse(pc);
    EXPECT_FALSE(pc.program_waiting());
}

TEST(EmulatedPCIdle, AHostMayCountTheProgramWaitingAfterFewerQuietPolls) {
    EmulatedPC pc;
    RecordingHost host;
    host.quiet = 8;
    pc.attach(&host);
    EXPECT_EQ(polls_until_waiting(pc, read_mouse), 9);
    // A move wakes it, and it waits again after as few.
    host.on_pump = [](EmulatedPC& p) { p.host_mouse_move_to(100, 50); };
    read_mouse(pc);
    EXPECT_FALSE(pc.program_waiting());
    EXPECT_EQ(polls_until_waiting(pc, read_mouse), 8);
    // Attached to a host that keeps the PC's own count, it is the PC's again.
    RecordingHost plain;
    pc.attach(&plain);
    plain.on_pump = [](EmulatedPC& p) { p.host_mouse_move_to(10, 5); };
    read_mouse(pc);
    EXPECT_EQ(polls_until_waiting(pc, read_mouse), quiet_run);
}
