/*
 * Drives the emulated mouse from both sides: host calls supply movement and buttons, driver calls
 * set ranges and read the results. Two things are tracked apart, a position held inside the ranges
 * and motion counters that add up until they are read. A new mouse is hidden at (320, 100), and x
 * runs to 639, two units to a screen pixel.
 */
#include <gtest/gtest.h>

#include "platform/emulated_pc.h"

using platform::EmulatedPC;

namespace {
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
    // Leaves motion unread, so the zero counters below show that the reset cleared them.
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
    pc.mouse_show();
    // The counter went from 0 to -2 and back to -1; the pointer shows only at 0, so each hide
    // needs its own show.
    EXPECT_FALSE(pc.mouse_visible());
    pc.mouse_show();
    EXPECT_TRUE(pc.mouse_visible());
}

TEST(MouseDriver, RangesTakeEitherOrderAndKeepThePositionInside) {
    EmulatedPC pc;
    pc.mouse_set_position(600, 190);
    pc.mouse_set_x_range(400, 100);
    pc.mouse_set_y_range(50, 20);
    EXPECT_EQ(pc.mouse_x_min(), 100);
    EXPECT_EQ(pc.mouse_x_max(), 400);
    EXPECT_EQ(pc.mouse_y_min(), 20);
    EXPECT_EQ(pc.mouse_y_max(), 50);
    // Narrowing the ranges moves the pointer at once: 600 becomes 400 and 190 becomes 50.
    expect_position(pc, 400, 50);
    pc.mouse_set_position(-5, 0);
    expect_position(pc, 100, 20);
    pc.host_mouse_move_to(1000, 1000);
    expect_position(pc, 400, 50);
}

TEST(MouseDriver, MotionCountersCountTwoMickeysAPixelAndClearOnRead) {
    EmulatedPC pc;
    // Ten x units are 5 pixels and so 10 mickeys; y units are whole pixels, so 3 up gives -6.
    pc.host_mouse_move_to(320 + 2 * 5, 100 - 3);  // 5 pixels right, 3 up
    int16_t dx, dy;
    pc.mouse_read_motion(dx, dy);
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
    // 20 for the first move and 10 for the second. Measuring the second from the clamped 330 would
    // give 40.
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(pc.mouse_x(), 330);
}

TEST(MouseDriver, RawMotionMovesThePositionByHalfTheVerticalMickeys) {
    EmulatedPC pc;
    pc.host_mouse_motion(7, 3);
    EXPECT_EQ(pc.mouse_x(), 327);
    // Three vertical mickeys are one and a half pixels: y moves by 1 and the half waits for the
    // next motion.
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
    // The sum of 60000 does not fit a signed 16-bit value and reads as 60000 - 65536 = -5536; it
    // wraps and does not stop at 32767.
    EXPECT_EQ(dx, int16_t(60000));
}

TEST(MouseDriver, DisableAnswers1FhAndStopsFollowingTheHost) {
    EmulatedPC pc;
    EXPECT_EQ(pc.mouse_disable(), 0x1F);
    EXPECT_FALSE(pc.mouse_enabled());
    // While disabled, host buttons and moves are dropped, so the position stays at the centre
    // until a reset enables the mouse again.
    pc.host_mouse_buttons(1);
    pc.host_mouse_move_to(0, 0);
    EXPECT_EQ(pc.mouse_buttons(), 0);
    expect_position(pc, 320, 100);
    pc.mouse_reset();
    EXPECT_TRUE(pc.mouse_enabled());
}
