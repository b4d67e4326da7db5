#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/replay/scripted_host.h"

using platform::EmulatedPC;
using platform::ScriptedHost;

TEST(EmulatedPCKeyboard, BufferHoldsDosCodesWithExtendedKeysAsZeroThenScan) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    pc.host_key('q');
    pc.host_extended_key(0x48);
    EXPECT_TRUE(pc.key_waiting());
    EXPECT_EQ(pc.read_key(), 'q');
    EXPECT_EQ(pc.read_key(), 0);
    EXPECT_EQ(pc.read_key(), 0x48);
    EXPECT_FALSE(pc.key_waiting());
}

TEST(EmulatedPCKeyboard, ReadKeyAfterTheWindowClosedGivesEscapeInsteadOfWaiting) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    pc.host_quit();
    EXPECT_TRUE(pc.quit_requested());
    EXPECT_EQ(pc.read_key(), 27);
}

TEST(EmulatedPCKeyboard, InterruptNineMakesTheHeldMakeCodeAKeystroke) {
    struct Case {
        uint8_t scan, shift;
        std::vector<uint8_t> keys;
    } cases[] = {
        {0x1E, 0, {'a'}},
        {0x1E, 0x02, {'A'}},   // left Shift
        {0x1E, 0x04, {1}},     // Ctrl-A
        {0x1E, 0x06, {1}},     // Ctrl wins over Shift
        {0x1E, 0x08, {0, 0x1E}},  // Alt-A: 0 then the scan code
        {0x1E, 0x40, {'A'}},   // Caps Lock
        {0x1E, 0x42, {'a'}},   // Caps Lock and Shift
        {0x02, 0x40, {'1'}},   // Caps Lock leaves the digits alone
        {0x0F, 0x01, {0, 0x0F}},  // Shift-Tab
        {0x4B, 0x04, {0, 0x73}},  // Ctrl-Left
        {0x4B, 0x20, {0, 0x4B}},  // the arrow keys answer for the pad's codes
        {0x3B, 0x08, {0, 0x68}},  // Alt-F1
        {0x1C, 0, {13}},
        {0x01, 0, {27}},
        {0x48, 0, {0, 0x48}},  // up arrow
        {0x3B, 0, {0, 0x3B}},  // F1
        {0x9E, 0, {}},         // a release
        {0x2A, 0, {}},         // Shift itself
    };
    for (const Case& c : cases) {
        EmulatedPC pc;
        pc.host_shift_flags(c.shift);
        pc.host_scan_code(c.scan);
        pc.keyboard_interrupt();
        std::vector<uint8_t> got;
        while (pc.keys_buffered()) got.push_back(pc.read_key());
        EXPECT_EQ(got, c.keys) << "scan " << int(c.scan);
        EXPECT_EQ(pc.in(0x60), c.scan);
    }
}

TEST(EmulatedPCKeyboard, InterruptNineRepeatsAKeyForAsLongAsItIsHeld) {
    EmulatedPC pc;
    pc.host_scan_code(0x1E);
    pc.host_key('a');  // the keystroke the key's own interrupt made
    pc.keyboard_interrupt();
    pc.keyboard_interrupt();
    EXPECT_EQ(pc.keys_buffered(), 3u);
    pc.host_scan_code(0x9E);  // released
    pc.keyboard_interrupt();
    EXPECT_EQ(pc.keys_buffered(), 3u);
}

// The BIOS buffer holds 15 keystrokes: 20 typed in a burst while the program
// reads none leave the first 15, and the ones dropped beep.
TEST(EmulatedPCKeyboard, BufferKeepsTheFirstFifteenKeystrokesAndBeeps) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    const std::string typed = "abcdefghijklmnopqrst";
    uint16_t tone_after_keys = 0;
    bool beeping_after_keys = false;
    host.wait_ms(5).then([&] {
        for (char c : typed) pc.host_key(uint8_t(c));
        tone_after_keys = host.tone_hz();
        beeping_after_keys = pc.keyboard_beeping();
    });
    host.wait_ms(200);
    std::string read;
    uint16_t tone_at_end = 1;
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done()) pc.tick_count();  // busy: no key read
        tone_at_end = host.tone_hz();
        while (pc.key_waiting()) read.push_back(char(pc.read_key()));
    })) << host.error();
    EXPECT_EQ(read, typed.substr(0, 15));
    EXPECT_NE(tone_after_keys, 0) << "a full buffer beeps";
    EXPECT_TRUE(beeping_after_keys);
    EXPECT_EQ(tone_at_end, 0) << "the beep is short";
    EXPECT_FALSE(pc.keyboard_beeping());
}

// An extended key is one keystroke, its two codes one place in the buffer.
TEST(EmulatedPCKeyboard, ExtendedKeysTakeOnePlaceEach) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    for (int i = 0; i < 16; i++) pc.host_extended_key(uint8_t(0x3B + i));
    EXPECT_EQ(pc.keys_buffered(), 30u);
    std::vector<uint8_t> got;
    while (pc.keys_buffered()) got.push_back(pc.read_key());
    ASSERT_EQ(got.size(), 30u);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 0x3B);
    EXPECT_EQ(got[29], 0x3B + 14);
    // Reading half of one leaves room for a new keystroke behind it.
    for (int i = 0; i < 15; i++) pc.host_extended_key(0x48);
    EXPECT_EQ(pc.read_key(), 0);
    pc.host_key('z');
    EXPECT_EQ(pc.keys_buffered(), 30u);
}

// A script's keys wait while the buffer is full, as a typist would.
TEST(EmulatedPCKeyboard, ScriptedTypingWaitsForRoomInTheBuffer) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    const std::string typed = "abcdefghijklmnopqrst";
    host.type(typed);
    std::string read;
    size_t most_held = 0;
    ASSERT_TRUE(host.run([&] {
        for (int i = 0; i < 100; i++) {
            pc.tick_count();
            most_held = std::max(most_held, pc.keys_buffered());
        }
        while (read.size() < typed.size()) read.push_back(char(pc.read_key()));
    })) << host.error();
    EXPECT_EQ(most_held, 15u);
    EXPECT_EQ(read, typed);
    EXPECT_EQ(host.tone_hz(), 0);
}
