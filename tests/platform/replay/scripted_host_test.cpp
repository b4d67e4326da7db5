/*
 * Scripts input for an emulated PC and checks what a polling program sees of it. In the scripted
 * tests the host is built on the PC, steps are queued on it, and the program then goes to run() as
 * a lambda. The program's own polls release the steps and move virtual time, so poll counts and
 * times come out exact. A program that polls on after the script is spent makes run() return false
 * with a text in error(). The last test runs no script and checks the PNG files written from the
 * screen.
 */
#include "platform/replay/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_check.h"

using platform::EmulatedPC;
using platform::ScriptedHost;

namespace {

// Polls the key status until `n` keys arrived, noting the poll of each.
std::vector<uint64_t> polls_of_keys(ScriptedHost& host, EmulatedPC& pc, int n) {
    // The loop has no exit of its own when fewer than n keys come; it relies on the host ending
    // the run once the script is spent.
    std::vector<uint64_t> at;
    while (int(at.size()) < n) {
        if (pc.key_waiting()) {
            pc.read_key();
            at.push_back(host.polls());
        }
    }
    return at;
}

}  // namespace

TEST(ScriptedHost, ReleasesOneStepPerPollAndWaitsDelayTheNext) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key('a').key('b').wait_ms(10).key('c');
    std::vector<uint64_t> at;
    ASSERT_TRUE(host.run([&] { at = polls_of_keys(host, pc, 3); })) << host.error();
    // 'a' at poll 1, 'b' at poll 2, the wait at poll 3 (t = 3 ms), 'c' due at 13 ms.
    EXPECT_EQ(at, (std::vector<uint64_t>{1, 2, 13}));
    // Time is the poll count times the quantum: reading a key that already waits adds no poll, or
    // 'b' could not arrive at poll 2.
    EXPECT_EQ(host.now_us(), 13 * ScriptedHost::poll_quantum_us);
    EXPECT_TRUE(host.script_done());
}

TEST(ScriptedHost, PollingPastTheScriptFailsTheRunInsteadOfHanging) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key(27);
    bool ran_to_end = host.run([&] {
        // Control can leave this loop only from inside key_waiting().
        for (;;) pc.key_waiting();
    });
    EXPECT_FALSE(ran_to_end);
    EXPECT_NE(host.error().find("key(27)"), std::string::npos) << host.error();
    // One poll releases the key, grace_polls more are tolerated, and the next one fails the run.
    EXPECT_EQ(host.polls(), 1 + ScriptedHost::grace_polls + 1);
}

TEST(ScriptedHost, GetchWaitingPastTheScriptFailsToo) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    EXPECT_FALSE(host.run([&] { pc.read_key(); }));
    EXPECT_NE(host.error().find("script"), std::string::npos);
}

TEST(ScriptedHost, ClickMovesPressesHoldsAndReleases) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.click(100, 50, 2);
    std::vector<uint8_t> buttons;
    int16_t x = 0, y = 0;
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done()) {
            uint8_t b;
            pc.mouse_status(x, y, b);
            // Only changes are kept, so the many polls of a held button give one entry. The
            // leading 0 in the expected list shows that the move arrives in a poll before the
            // press.
            if (buttons.empty() || buttons.back() != b) buttons.push_back(b);
        }
    })) << host.error();
    EXPECT_EQ(x, 200);  // driver units: twice the pixel column
    EXPECT_EQ(y, 50);
    EXPECT_EQ(buttons, (std::vector<uint8_t>{0, 2, 0}));
    // move, press, wait, release after 30 ms, wait 30 ms more
    EXPECT_GE(host.now_us(), 2 * ScriptedHost::click_hold_ms * 1000);
}

TEST(ScriptedHost, ChecksRunAtTheirPointAndTheirPollsDoNotAdvanceTheScript) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    // No check can leave 99 here by counting keys, so a check that never ran fails the test too.
    size_t keys_seen_by_check = 99;
    host.key('x').then([&] {
        pc.key_waiting();  // a poll from inside a check
        keys_seen_by_check = pc.keys_buffered();
    }).key('y');
    ASSERT_TRUE(host.run([&] { polls_of_keys(host, pc, 2); })) << host.error();
    EXPECT_EQ(keys_seen_by_check, 0u);  // 'x' was read, 'y' not yet released
}

TEST(ScriptedHost, TypeGivesOneKeyPerCharacterAndEnterForNewline) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.type("Hi\n").extended(72);
    std::string got;
    ASSERT_TRUE(host.run([&] {
        // The extended key takes two reads, 0 and then 72, which is 'H'; with 'H', 'i' and the
        // carriage return that makes five.
        for (int i = 0; i < 5; i++) got.push_back(char(pc.read_key()));
    })) << host.error();
    // The length is given because the literal holds a zero, where the string would otherwise end.
    EXPECT_EQ(got, std::string("Hi\r\0H", 5));
}

TEST(ScriptedHost, VirtualTimeDrivesTheTickCount) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.wait_ms(1000);
    uint16_t ticks = 0;
    // tick_count() is the loop's only call to the PC, so it has to count as a poll for time to
    // move at all.
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done() || host.now_us() < 1000000) ticks = pc.tick_count();
    }));
    // 1193180 / 65536 = 18.2 ticks a second
    EXPECT_EQ(ticks, 18);
}

TEST(ScriptedHost, WritesTheFrameThroughTheDac) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    pc.set_mode(platform::mode_13h);
    pc.vram[0] = 4;
    std::string path = frame_check::save_screen();
    EXPECT_NE(path.find(".png"), std::string::npos) << path;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with the byte 0x89, then the letters PNG.
    EXPECT_EQ(sig[1], 'P');
    std::string own = "test-frames/ScriptedHost.write_png.png";
    ASSERT_TRUE(frame_check::write_png(own, pc));
    FILE* g = std::fopen(own.c_str(), "rb");
    ASSERT_NE(g, nullptr);
    std::fclose(g);
    EXPECT_FALSE(frame_check::write_png("no-such-folder/frame.png", pc));
}
