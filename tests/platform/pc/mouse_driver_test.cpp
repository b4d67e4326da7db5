/*
 * Drives the emulated mouse driver from both sides: the host calls feed in motion, moves and
 * buttons, and the program calls read back position, motion counters and visibility. Position and
 * counters are separate state, fed by the same host input: ranges clamp the position, while the
 * counters keep adding up until a read clears them. The later tests cover what a host can ask in
 * return: whether raw motion is wanted, whether the pointer is confined, and how often the program
 * has placed it.
 */
#include <gtest/gtest.h>

#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

using platform::EmulatedPC;
using platform::ScriptedHost;

namespace {
// Reads through the status call a program would use, so it checks the position as reported there;
// the button byte is needed for the call and ignored.
void expect_position(EmulatedPC& pc, int16_t x, int16_t y) {
    int16_t gx, gy;
    uint8_t b;
    pc.mouse_status(gx, gy, b);
    EXPECT_EQ(gx, x);
    EXPECT_EQ(gy, y);
}
}  // namespace

TEST(MouseDriver, ResetHidesCentresAndRestoresTheFullRange) {
    EmulatedPC pc;
    pc.mouse_show();
    pc.mouse_set_x_range(100, 200);
    pc.mouse_set_y_range(10, 20);
    // Leaves motion pending, so that the zero counters read at the end show that the reset
    // discarded it.
    pc.host_mouse_motion(5, 5);
    pc.mouse_reset();
    EXPECT_EQ(pc.mouse_hide_counter(), -1);
    EXPECT_FALSE(pc.mouse_visible());
    expect_position(pc, 320, 100);
    EXPECT_EQ(pc.mouse_x_min(), 0);
    EXPECT_EQ(pc.mouse_x_max(), 639);
    EXPECT_EQ(pc.mouse_y_min(), 0);
    EXPECT_EQ(pc.mouse_y_max(), 199);
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(MouseDriver, HideCounterNestsAndNeverRisesAboveZero) {
    EmulatedPC pc;
    pc.mouse_show();
    EXPECT_TRUE(pc.mouse_visible());
    pc.mouse_show();  // in excess: nothing
    EXPECT_EQ(pc.mouse_hide_counter(), 0);
    pc.mouse_hide();
    pc.mouse_hide();
    // Two hides take the counter from 0 to -2, so this show reaches only -1 and the pointer stays
    // hidden; the next one reaches 0.
    pc.mouse_show();
    EXPECT_FALSE(pc.mouse_visible());
    pc.mouse_show();
    EXPECT_TRUE(pc.mouse_visible());
}

TEST(MouseDriver, RangesTakeEitherOrderAndKeepThePositionInside) {
    EmulatedPC pc;
    pc.mouse_set_position(600, 190);
    // The limits come in reversed, and the smaller becomes the minimum. Setting the range also
    // moves a position left outside it: x goes from 600 to 400 and, with the next call, y from 190
    // to 50.
    pc.mouse_set_x_range(400, 100);
    pc.mouse_set_y_range(50, 20);
    EXPECT_EQ(pc.mouse_x_min(), 100);
    EXPECT_EQ(pc.mouse_x_max(), 400);
    EXPECT_EQ(pc.mouse_y_min(), 20);
    EXPECT_EQ(pc.mouse_y_max(), 50);
    expect_position(pc, 400, 50);
    pc.mouse_set_position(-5, 0);
    expect_position(pc, 100, 20);
    pc.host_mouse_move_to(1000, 1000);
    expect_position(pc, 400, 50);
}

TEST(MouseDriver, MotionCountersCountTwoMickeysAPixelAndClearOnRead) {
    EmulatedPC pc;
    pc.host_mouse_move_to(320 + 2 * 5, 100 - 3);  // 5 pixels right, 3 up
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    // Across, one position unit is one mickey, as the 320 pixels span 640 units; down, a unit is a
    // whole pixel and so two mickeys. Hence 10 units give 10, and -3 give -6.
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -6);
    pc.mouse_read_motion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(MouseDriver, MickeysFollowThePointerEvenWhereThePositionIsClamped) {
    EmulatedPC pc;
    pc.mouse_set_x_range(320, 330);
    pc.host_mouse_move_to(340, 100);
    pc.host_mouse_move_to(350, 100);
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    // The moves count 20 (320 to 340) and then 10 (340 to 350). Measuring the second from the
    // clamped position, 330, would give 20 and a total of 40.
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(pc.mouse_x(), 330);
}

TEST(MouseDriver, RawMotionMovesThePositionByHalfTheVerticalMickeys) {
    EmulatedPC pc;
    pc.host_mouse_motion(7, 3);
    EXPECT_EQ(pc.mouse_x(), 327);
    // Three vertical mickeys make one whole pixel, 100 to 101, with one mickey left over for the
    // next motion to complete.
    EXPECT_EQ(pc.mouse_y(), 101);
    pc.host_mouse_motion(0, 1);  // the odd half carried over
    EXPECT_EQ(pc.mouse_y(), 102);
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, 4);
}

TEST(MouseDriver, CountersReadAsSixteenBits) {
    EmulatedPC pc;
    for (int i = 0; i < 3; i++) pc.host_mouse_motion(20000, 0);
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    // The sum, 60000, does not fit a signed 16-bit value and reads as 60000 - 65536 = -5536.
    EXPECT_EQ(dx, int16_t(60000));
}

TEST(MouseDriver, DisableAnswers1FhAndStopsFollowingTheHost) {
    EmulatedPC pc;
    EXPECT_EQ(pc.mouse_disable(), 0x1F);
    EXPECT_FALSE(pc.mouse_enabled());
    pc.host_mouse_buttons(1);
    pc.host_mouse_move_to(0, 0);
    EXPECT_EQ(pc.mouse_buttons(), 0);
    expect_position(pc, 320, 100);
    pc.mouse_reset();
    EXPECT_TRUE(pc.mouse_enabled());
}

// The program reading the motion counters with the pointer hidden wants the
// mouse's own motion; showing the pointer, or no longer reading, ends it.
TEST(MouseDriver, MotionIsWantedWhileTheCountersAreReadWithThePointerHidden) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    int16_t dx, dy;
    EXPECT_FALSE(pc.mouse_motion_wanted()) << "reset: hidden, but nothing read";
    pc.mouse_read_motion(dx, dy);
    EXPECT_TRUE(pc.mouse_motion_wanted());
    pc.mouse_show();
    EXPECT_FALSE(pc.mouse_motion_wanted()) << "the pointer shown";
    pc.mouse_read_motion(dx, dy);
    EXPECT_FALSE(pc.mouse_motion_wanted());
    pc.mouse_hide();
    // The read made while the pointer was shown still counts as recent, so hiding it is enough to
    // make motion wanted again without another read.
    EXPECT_TRUE(pc.mouse_motion_wanted());
    // Each key poll ages the last read. Exactly motion_read_polls of them leave motion wanted, and
    // one more ends it, so this pins the limit to the poll.
    for (uint64_t i = 0; i < EmulatedPC::motion_read_polls; i++) pc.key_waiting();
    EXPECT_TRUE(pc.mouse_motion_wanted()) << "still reading, as far as anyone can tell";
    pc.key_waiting();
    EXPECT_FALSE(pc.mouse_motion_wanted()) << "the program stopped reading";
    pc.mouse_read_motion(dx, dy);
    pc.mouse_disable();
    EXPECT_FALSE(pc.mouse_motion_wanted()) << "a disabled driver";
}

// The program gives its limits in pixels, which the driver doubles across:
// the whole screen comes back as 0-638, and holds nothing.
TEST(MouseDriver, IsConfinedOnlyByLimitsNarrowerThanTheScreenInPixels) {
    struct Case {
        int16_t x_min, x_max, y_min, y_max;
        bool confined;
    };
    // Across, limits are compared as pixels, two units each: 1 is still pixel 0, but 2 is pixel 1
    // and 637 is pixel 318, short of the last, 319. Down, units are pixels, so being one off
    // already confines.
    for (const Case& c : {Case{0, 639, 0, 199, false}, Case{0, 638, 0, 199, false}, Case{1, 639, 0, 199, false},
                          Case{2, 638, 0, 199, true}, Case{0, 637, 0, 199, true}, Case{0, 638, 1, 199, true},
                          Case{0, 638, 0, 198, true}, Case{10, 393, 15, 174, true}}) {
        EmulatedPC pc;
        pc.mouse_set_x_range(c.x_min, c.x_max);
        pc.mouse_set_y_range(c.y_min, c.y_max);
        EXPECT_EQ(pc.mouse_confined(), c.confined)
            << "x " << c.x_min << "-" << c.x_max << ", y " << c.y_min << "-" << c.y_max;
    }
}

// Where the program moves the position itself, a host must put its pointer:
// setmousepos always, a range only when it clamps the position.
TEST(MouseDriver, ThePositionsTheProgramSetsAreCountedForTheHost) {
    EmulatedPC pc;
    const uint64_t start = pc.mouse_placements();
    pc.mouse_set_x_range(100, 500);
    pc.mouse_set_y_range(10, 190);
    EXPECT_EQ(pc.mouse_placements(), start) << "the position was inside";
    EXPECT_TRUE(pc.mouse_confined());
    // The position is still at x 320, outside the new range, so it is clamped to 400 and counted
    // as one placement.
    pc.mouse_set_x_range(400, 500);
    EXPECT_EQ(pc.mouse_placements(), start + 1);
    expect_position(pc, 400, 100);
    pc.mouse_set_position(450, 20);
    EXPECT_EQ(pc.mouse_placements(), start + 2);
    pc.mouse_set_x_range(0, 639);
    pc.mouse_set_y_range(0, 199);
    EXPECT_FALSE(pc.mouse_confined());
    // Placed there, the host pointer's motion counts from the set position.
    pc.host_mouse_placed();
    pc.host_mouse_move_to(460, 24);
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
    EXPECT_EQ(dx, 10);
    // From the set position, 450, 20, the move is 10 units across and 4 down, which counts as 10
    // and 8 mickeys.
    EXPECT_EQ(dy, 8);
}
