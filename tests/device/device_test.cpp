/*
 * Drives the device layer's timer, keyboard, mouse, video and speaker calls and checks what they
 * leave in the emulated PC, or feeds the PC and checks what they return. Input arrives in two
 * ways: directly through the pc.host_ calls, or from a script that plays while host.run() executes
 * a piece of program code. The PC is one global object, so a test has to detach whatever it hooks
 * into it.
 */
#include "device/device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/replay/scripted_host.h"

using platform::ScriptedHost;

namespace {
// Every test starts from a powered-on PC behind a scripted host.
struct Device : ::testing::Test {
    ScriptedHost host;
    platform::EmulatedPC& pc = platform::pc();
};

// Programs the rate, then reads back the divisor the timer really received.
uint32_t divisor_for_rate(int16_t rate) {
    set_count_rate(rate);
    return platform::pc().timer_divisor();
}
}  // namespace

TEST_F(Device, SetCountRateFloorsAt19AndTruncates) {
    // 1193180 / 19 is 62798, which fits the 16-bit counter; a rate of 18 would need 66287, which
    // does not. Zero and negative rates land on the same floor.
    const uint32_t at19 = 1193180 / 19;
    for (int16_t rate : {int16_t(0), int16_t(-5), int16_t(18), int16_t(19)}) {
        EXPECT_EQ(divisor_for_rate(rate), at19) << rate;
    }
    EXPECT_EQ(divisor_for_rate(1000), 1193u);
    EXPECT_EQ(divisor_for_rate(32767), 36u);
}

TEST_F(Device, SetCountRateWritesControlThenLowThenHighWithInterruptsOff) {
    // The interrupt state is recorded with each write, because by the time the call returns it is
    // on again.
    struct Write {
        uint16_t port;
        uint8_t value;
        bool interrupts;
    };
    std::vector<Write> writes;
    pc.port_observer = [&](uint16_t port, uint8_t value) {
        writes.push_back({port, value, pc.interrupts_enabled()});
    };
    set_count_rate(1000);  // 1193 = 04A9h
    // The observer refers to the local vector and the PC outlives this test, so it must be
    // detached before the vector goes.
    pc.port_observer = nullptr;
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].port, 0x43);
    EXPECT_EQ(writes[0].value, 0x34);
    EXPECT_EQ(writes[1].port, 0x40);
    EXPECT_EQ(writes[1].value, 0xA9);
    EXPECT_EQ(writes[2].port, 0x40);
    EXPECT_EQ(writes[2].value, 0x04);
    for (const Write& w : writes) EXPECT_FALSE(w.interrupts);
    EXPECT_TRUE(pc.interrupts_enabled());
}

TEST_F(Device, CounterAdvancesAtTheProgrammedRate) {
    set_count_rate(1000);  // 1193180 / 1193 = 1000.15 ticks a second
    ASSERT_TRUE(host.run([] { while (counter() < 400) {} }));
    // 400 ticks of 1193 counts at 1193180 Hz last 399,939 microseconds, which these bounds enclose
    // within one millisecond.
    EXPECT_GE(host.now_us(), 399'000u);
    EXPECT_LE(host.now_us(), 400'000u);
}

TEST_F(Device, KeyboardRateIsReducedModulo32And4) {
    // 6 % 4 leaves delay 2; below, 33 % 32 leaves rate 1 and 4 % 4 leaves delay 0.
    set_keyboard_rate(7, 6);
    EXPECT_EQ(pc.typematic_rate(), 7);
    EXPECT_EQ(pc.typematic_delay(), 2);
    set_keyboard_rate(33, 4);
    EXPECT_EQ(pc.typematic_rate(), 1);
    EXPECT_EQ(pc.typematic_delay(), 0);
}

TEST_F(Device, HorizontalPositionsAreHalvedReadAndDoubledGiven) {
    // The driver counts two units per pixel across and one down. The odd 637 shows that halving
    // cuts off: 318, not 319.
    pc.mouse_set_position(637, 123);
    EXPECT_EQ(mousex(), 318);
    EXPECT_EQ(mousey(), 123);
    int16_t mx = 0, my = 0;
    readmousepos(&mx, &my);
    EXPECT_EQ(mx, 318);
    EXPECT_EQ(my, 123);
    setmousepos(100, 50);
    EXPECT_EQ(pc.mouse_x(), 200);
    EXPECT_EQ(pc.mouse_y(), 50);
}

TEST_F(Device, MouseLimitsConfineThePointerInPixels) {
    setmouselimits(50, 60, 10, 20);  // corners in either order
    EXPECT_EQ(pc.mouse_x_min(), 20);
    EXPECT_EQ(pc.mouse_x_max(), 100);
    EXPECT_EQ(pc.mouse_y_min(), 20);
    EXPECT_EQ(pc.mouse_y_max(), 60);
    host.move(300, 199);
    // The scripted move reaches the driver while program code runs, so a single poll is run before
    // the position is checked. The target (300, 199) is then held at the corner (50, 60).
    ASSERT_TRUE(host.run([] { mousex(); }));
    EXPECT_EQ(mousex(), 50);
    EXPECT_EQ(mousey(), 60);
    setmouselimits(0, 0, 319, 199);
    EXPECT_EQ(pc.mouse_x_max(), 638);
}

TEST_F(Device, ShowMouseNestsWithTheDriverCounter) {
    initmouse();
    EXPECT_FALSE(pc.mouse_visible());
    showmouse(5);
    EXPECT_TRUE(pc.mouse_visible());
    // Two hides need two shows, so the first show below leaves the pointer hidden. The earlier
    // showmouse(5) counted as one show, not five.
    showmouse(0);
    showmouse(0);
    showmouse(1);
    EXPECT_FALSE(pc.mouse_visible());
    showmouse(1);
    EXPECT_TRUE(pc.mouse_visible());
    showmouse(1);
    showmouse(0);
    EXPECT_FALSE(pc.mouse_visible());  // the excess show did nothing
}

TEST_F(Device, InitMouseCentresOnTheScreen) {
    // Moves the pointer off centre first, so the centre found below must come from initmouse().
    setmousepos(3, 4);
    initmouse();
    EXPECT_EQ(mousex(), 160);
    EXPECT_EQ(mousey(), 100);
}

TEST_F(Device, ReadMouseDiffWritesOnlyTheDeltasAndClearsTheCounters) {
    // Cleared beforehand so that the zeros in x1 and y2 show those fields were not written.
    mousediff = vectortype<int16_t>();
    host.move(166, 95);  // from the centre (160, 100): 6 pixels right, 5 up
    ASSERT_TRUE(host.run([] { mousex(); }));
    readmousediff();
    // Movement is counted at two units per pixel on both axes, unlike positions: 6 right gives 12
    // and 5 up gives -10.
    EXPECT_EQ(mousediff.deltax, 12);
    EXPECT_EQ(mousediff.deltay, -10);
    EXPECT_EQ(mousediff.x1, 0);
    EXPECT_EQ(mousediff.y2, 0);
    readmousediff();
    EXPECT_EQ(mousediff.deltax, 0);
    EXPECT_EQ(mousediff.deltay, 0);
}

TEST_F(Device, ButtonsAreTheDriverBitSet) {
    host.press(2).then([] { EXPECT_EQ(buttonpressed(), 2); }).press(5).release();
    std::vector<int8_t> seen;
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done()) {
            int8_t b = buttonpressed();
            // Only changes are kept, so the result does not depend on how often the loop polls
            // during one state. The 5 after the 2 shows that a press states the whole button set;
            // adding them would give 7.
            if (seen.empty() || seen.back() != b) seen.push_back(b);
        }
    }));
    EXPECT_EQ(seen, (std::vector<int8_t>{2, 5, 0}));
}

TEST_F(Device, TurnOffMouseAnswers31) { EXPECT_EQ(turnoffmouse(), 31); }

TEST_F(Device, SgnOfTheExtremes) {
    // -32768 has no positive counterpart in 16 bits, so a sign worked out by negation could go
    // wrong here.
    EXPECT_EQ(sgn(-32768), -1);
    EXPECT_EQ(sgn(-1), -1);
    EXPECT_EQ(sgn(0), 0);
    EXPECT_EQ(sgn(1), 1);
    EXPECT_EQ(sgn(32767), 1);
}

TEST_F(Device, GetchGivesDosCodesAndExtendedKeysInTwoCalls) {
    host.key(3).extended(0x4B).key(27);
    std::vector<uint8_t> got;
    ASSERT_TRUE(host.run([&] {
        // Three keys take four calls, since the extended one is read as 0 and then its code.
        for (int i = 0; i < 4; i++) got.push_back(getch());
    }));
    EXPECT_EQ(got, (std::vector<uint8_t>{3, 0, 0x4B, 27}));  // Ctrl-C is an ordinary key
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Device, ReadkbdTakesTheBufferFirstThenTheHeldScanCodeAndNeverWaits) {
    pc.host_scan_code(0x1F);  // 's' held
    pc.host_key('x');
    EXPECT_EQ(readkbd(), 'x');  // a buffered key first, without interrupt 9
    EXPECT_EQ(pc.keys_buffered(), 0u);
    EXPECT_EQ(readkbd(), 's');  // then the held key, again and again
    EXPECT_EQ(readkbd(), 's');
    pc.host_scan_code(0x9F);  // released
    EXPECT_EQ(readkbd(), 0);

    pc.host_scan_code(0x50);  // down arrow: two codes
    EXPECT_EQ(readkbd(), 0);
    EXPECT_EQ(readkbd(), 0x50);  // the second code was still buffered
    EXPECT_EQ(pc.keys_buffered(), 0u);
    // D0h is 50h with the release bit set. The 0 that follows now means no key, whereas the 0
    // above announced a second code.
    pc.host_scan_code(0xD0);
    EXPECT_EQ(readkbd(), 0);
}

TEST_F(Device, KbscanAndShiftFlagsReadTheHardware) {
    pc.host_scan_code(0x9E);
    // Both calls return signed bytes, so values from 80h up come back negative: 9Eh is -98. The
    // casts keep the comparison in the same type.
    EXPECT_EQ(kbscan(), int8_t(0x9E));
    pc.host_shift_flags(0x84);
    EXPECT_EQ(blackcharstatus(), int8_t(0x84));
}

TEST_F(Device, VideoModeRoundTrip) {
    uint8_t saved = csmode();
    EXPECT_EQ(saved, 3);
    // A mark in video memory, to show that setting the mode clears it.
    pc.vram[100] = 9;
    initscrn(19);
    EXPECT_EQ(csmode(), 0x13);
    EXPECT_EQ(pc.vram[100], 0);
    initscrn(int8_t(saved));
    // Mode 3 from power-on is not in the history; the 3 here is the restoring call.
    EXPECT_EQ(pc.mode_history(), (std::vector<uint8_t>{0x13, 3}));
}

TEST_F(Device, LocateSetsTheTextCursorOnPageZero) {
    locate(12, 7);
    EXPECT_EQ(pc.text_cursor_column(), 12);
    EXPECT_EQ(pc.text_cursor_row(), 7);
}

TEST_F(Device, SoundReachesTheHostSpeaker) {
    sound(100);
    EXPECT_TRUE(pc.speaker_playing());
    // Checked at the host as well as in the PC, so a tone that stops halfway would be noticed.
    EXPECT_EQ(host.tone_hz(), 100);
    nosound();
    EXPECT_FALSE(pc.speaker_playing());
    EXPECT_EQ(host.tone_hz(), 0);
}

TEST_F(Device, QuitRequestedOnceTheWindowCloses) {
    EXPECT_FALSE(quit_requested());
    host.close_window();
    // Gives the program one keyboard poll in which the closing can arrive.
    ASSERT_TRUE(host.run([] { kbhit(); }));
    EXPECT_TRUE(quit_requested());
}
