// The scripted host's event count and observer, which long whole-program runs
// use to check the program between any two inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/scripted_host.h"

using platform::EmulatedPC;
using platform::ScriptedHost;

TEST(ScriptedHostEvents, CountsInputStepsOnlyAndObservesEachBeforeItArrives) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key('a').wait_ms(3).then([] {}).move(10, 20).press(1).release().extended(75);
    EXPECT_EQ(host.events_added(), 5u);
    struct Seen {
        uint64_t delivered;
        size_t keys;
        uint8_t buttons;
    };
    std::vector<Seen> seen;
    host.on_event([&](uint64_t delivered) {
        // Polls from inside the observer must not run the script on.
        pc.key_waiting();
        seen.push_back({delivered, pc.keys_buffered(), pc.mouse_buttons()});
    });
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done()) pc.key_waiting();
    })) << host.error();
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); i++) EXPECT_EQ(seen[i].delivered, i);
    EXPECT_EQ(seen[0].keys, 0u);     // before the key
    EXPECT_EQ(seen[1].keys, 1u);     // before the move: the key is in
    EXPECT_EQ(seen[3].buttons, 1u);  // before the release: still held
    EXPECT_EQ(seen[4].buttons, 0u);
    EXPECT_EQ(host.events_delivered(), 5u);
    EXPECT_EQ(pc.keys_buffered(), 3u);  // 'a', then 0 and 75
}

TEST(ScriptedHostEvents, AnObserverThatThrowsEndsTheRunBeforeThatEvent) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key('a').key('b').key('c');
    host.on_event([](uint64_t delivered) {
        if (delivered == 2) throw platform::ScriptExhausted("stopped at event 2");
    });
    EXPECT_FALSE(host.run([&] {
        for (;;) pc.key_waiting();
    }));
    EXPECT_EQ(host.error(), "stopped at event 2");
    EXPECT_EQ(pc.keys_buffered(), 2u);
    EXPECT_EQ(host.events_delivered(), 2u);
    // The host is usable again: the stopped step is still the next one.
    host.on_event(nullptr);
    EXPECT_TRUE(host.run([&] {
        while (!host.script_done()) pc.key_waiting();
    }));
    EXPECT_EQ(pc.keys_buffered(), 3u);
}

TEST(ScriptedHostEvents, ACutScriptEndsWithTheStepsAddedInItsPlace) {
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key('a').key('b').key('c').key('d');
    bool cut = false;
    host.on_event([&](uint64_t delivered) {
        if (delivered != 1 || cut) return;  // the new first step is observed too
        cut = true;
        host.cut_script();
        host.key('z');
    });
    std::vector<uint8_t> keys;
    ASSERT_TRUE(host.run([&] {
        while (!host.script_done())
            if (pc.key_waiting()) keys.push_back(pc.read_key());
    })) << host.error();
    EXPECT_EQ(keys, (std::vector<uint8_t>{'a', 'z'}));
    EXPECT_EQ(host.events_added(), 2u);
    EXPECT_EQ(host.events_delivered(), 2u);
}
