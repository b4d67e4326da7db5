// The recorder between the PC and a host, and the replay host, on a program
// that only reads the clock and the keys: the values it reads, poll by poll,
// are those it reads unrecorded, and a replay gives them again.
#include "platform/replay/session_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/replay/replay_host.h"
#include "platform/replay/scripted_host.h"
#include "platform/replay/session_file.h"
#include "support/file_text.h"

using platform::EmulatedPC;
using platform::ScriptedHost;
using platform::SessionLine;

namespace {

constexpr int polls = 400;

// What the program reads at each of its polls: the tick count, or 1000 +
// the key that came.
std::vector<int> program(EmulatedPC& pc) {
    std::vector<int> seen;
    for (int i = 0; i < polls; i++) {
        if (i % 2 == 0) {
            seen.push_back(pc.tick_count());
        } else {
            seen.push_back(pc.key_waiting() ? 1000 + pc.read_key() : -1);
        }
    }
    return seen;
}

void script(ScriptedHost& host) { host.wait_ms(120).key('a').wait_ms(90).key('b').wait_ms(400); }

}  // namespace

TEST(SessionRecorder, TheProgramReadsWhatItReadsUnrecordedAndAReplayGivesItAgain) {
    std::vector<int> unrecorded;
    {
        EmulatedPC pc;
        ScriptedHost host(pc);
        script(host);
        ASSERT_TRUE(host.run([&] { unrecorded = program(pc); })) << host.error();
    }

    EmulatedPC pc;
    ScriptedHost host(pc);
    script(host);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    platform::SessionRecorder recorder(host, out);
    recorder.start(pc, "tiles/a tile.pic");
    std::vector<int> recorded;
    ASSERT_TRUE(host.run([&] { recorded = program(pc); })) << host.error();
    recorder.finish(std::string(64, '0'));
    const std::string text = stream_text(out);
    std::fclose(out);
    EXPECT_EQ(recorded, unrecorded);

    platform::Session session;
    std::string error;
    std::istringstream in(text);
    ASSERT_TRUE(platform::read_session(in, session, error)) << error << "\n" << text;
    EXPECT_EQ(session.opened, "tiles/a tile.pic");
    // A line for each key, one for each tick the clock moved on, and none
    // for the polls that changed nothing.
    int keys = 0, clocks = 0;
    for (const SessionLine& line : session.lines) {
        if (line.kind == SessionLine::Input) keys++;
        if (line.kind == SessionLine::Clock) clocks++;
    }
    EXPECT_EQ(keys, 2) << text;
    int ticks = 0;
    for (size_t i = 2; i < recorded.size(); i += 2) ticks += recorded[i] != recorded[i - 2];
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(clocks, ticks) << text;  // no key falls on a tick here
    EXPECT_EQ(session.lines.back().poll, uint64_t(polls));

    EmulatedPC again;
    platform::ReplayHost replay(session, again);
    EXPECT_EQ(program(again), recorded);
    EXPECT_TRUE(replay.finished_as_recorded());
}

TEST(SessionRecorder, AFullDiskIsNoticed) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full here";
    EmulatedPC pc;
    ScriptedHost host(pc);
    host.key('a').wait_ms(10);
    platform::SessionRecorder recorder(host, full);
    recorder.start(pc, "");
    EXPECT_FALSE(recorder.good()) << "the first line went nowhere";
    // The program runs on all the same.
    ASSERT_TRUE(host.run([&] { program(pc); })) << host.error();
    recorder.finish(std::string(64, '0'));
    EXPECT_FALSE(recorder.good());
    std::fclose(full);
}
