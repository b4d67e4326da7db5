/*
 * Feeds keys to the emulated PC from the host side and reads them back as a DOS program would.
 * Keys arrive in two ways: put straight into the buffer, or as a scan code that keyboard_interrupt
 * turns into buffered bytes using the shift flags.
 */
#include <gtest/gtest.h>

#include "platform/scripted_host.h"

using platform::EmulatedPC;
using platform::ScriptedHost;

TEST(EmulatedPCKeyboard, BufferHoldsDosCodesWithExtendedKeysAsZeroThenScan) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    pc.host_key('q');
    pc.host_extended_key(0x48);
    EXPECT_TRUE(pc.key_waiting());
    EXPECT_EQ(pc.read_key(), 'q');
    // The 0 announces an extended key, so one such key takes two reads.
    EXPECT_EQ(pc.read_key(), 0);
    EXPECT_EQ(pc.read_key(), 0x48);
    EXPECT_FALSE(pc.key_waiting());
}

// The buffer is empty here, so a read that waited for a key would hang the test.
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
        // Flags and scan code must be set before the interrupt, which works from both.
        pc.host_scan_code(c.scan);
        pc.keyboard_interrupt();
        std::vector<uint8_t> got;
        while (pc.keys_buffered()) got.push_back(pc.read_key());
        EXPECT_EQ(got, c.keys) << "scan " << int(c.scan);
        // The interrupt leaves the scan code readable at the port.
        EXPECT_EQ(pc.in(0x60), c.scan);
    }
}

TEST(EmulatedPCKeyboard, InterruptNineRepeatsAKeyForAsLongAsItIsHeld) {
    EmulatedPC pc;
    pc.host_scan_code(0x1E);
    pc.host_key('a');  // the keystroke the key's own interrupt made
    pc.keyboard_interrupt();
    pc.keyboard_interrupt();
    // One key from the host plus one for each of the two interrupts.
    EXPECT_EQ(pc.keys_buffered(), 3u);
    pc.host_scan_code(0x9E);  // released
    pc.keyboard_interrupt();
    EXPECT_EQ(pc.keys_buffered(), 3u);
}
