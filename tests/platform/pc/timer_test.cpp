/*
 * Checks the tick count the emulated PC derives from its host's clock and the timer divisor, at
 * 1193180 / divisor ticks a second. Tests move the clock by hand and program the divisor through
 * the ports, so the expected counts are exact.
 */
#include <gtest/gtest.h>

#include "platform/pc/emulated_pc.h"

using platform::EmulatedPC;

namespace {

// A clock the test sets by hand.
struct ManualClock : platform::Host {
    uint64_t us = 0;
    int pumps = 0;
    void pump(EmulatedPC&, bool) override { pumps++; }
    uint64_t now_us() override { return us; }
    void tone(uint16_t) override {}
    void silence() override {}
};

// The control byte 0x34 must come first: it announces the divisor as low byte, then high byte.
// 1193 is 0x04A9, so 0xA9 goes out before 0x04.
void program_divisor(EmulatedPC& pc, uint16_t divisor) {
    pc.out(0x43, 0x34);
    pc.out(0x40, uint8_t(divisor & 0xFF));
    pc.out(0x40, uint8_t(divisor >> 8));
}

}  // namespace

TEST(EmulatedPCTimer, DefaultRateIsAbout18Point2TicksASecond) {
    EmulatedPC pc;
    ManualClock clock;
    pc.attach(&clock);
    EXPECT_EQ(pc.timer_divisor(), 65536u);
    EXPECT_EQ(pc.tick_count(), 0);
    clock.us = 10'000'000;
    EXPECT_EQ(pc.tick_count(), 182);  // 10 s * 1193180 / 65536 = 182.06
    EXPECT_GT(clock.pumps, 0);
    // The clock is destroyed before pc, so it is detached first and pc is not left pointing at a
    // dead host.
    pc.attach(nullptr);
}

TEST(EmulatedPCTimer, DivisorChangeKeepsTheCountAndChangesTheRate) {
    EmulatedPC pc;
    ManualClock clock;
    pc.attach(&clock);
    clock.us = 1'000'000;
    EXPECT_EQ(pc.tick_count(), 18);
    program_divisor(pc, 1193);  // about 1000 a second
    EXPECT_EQ(pc.timer_divisor(), 1193u);
    EXPECT_EQ(pc.pit_control(), 0x34);
    EXPECT_EQ(pc.tick_count(), 18);
    clock.us += 1'000'000;
    // 1193180 / 1193 is 1000.15, so a second adds 1000 whole ticks to the 18 already counted at
    // the old rate.
    EXPECT_EQ(pc.tick_count(), 18 + 1000);
    program_divisor(pc, 0);  // 0 stands for 65536
    EXPECT_EQ(pc.timer_divisor(), 65536u);
    clock.us += 1'000'000;
    EXPECT_EQ(pc.tick_count(), 18 + 1000 + 18);
    pc.attach(nullptr);
}

TEST(EmulatedPCTimer, CountKeepsOnlyTheLow16Bits) {
    EmulatedPC pc;
    ManualClock clock;
    pc.attach(&clock);
    program_divisor(pc, 59659);  // exactly 20 a second
    clock.us = 3300'000'000;     // 66000 ticks
    EXPECT_EQ(pc.tick_count(), uint16_t(66000 - 65536));
    pc.attach(nullptr);
}

TEST(EmulatedPCTimer, WithoutAHostTimeStandsStill) {
    EmulatedPC pc;
    uint16_t first = pc.tick_count();
    EXPECT_EQ(pc.tick_count(), first);
}
