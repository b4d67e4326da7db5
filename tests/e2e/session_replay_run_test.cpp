// A session recorded between the PC and the scripted host, then replayed
// through the replay host: the same polls, the same last frame, the same
// saved file; and recording changes nothing the program sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/pattern_run.h"
#include "platform/replay/frame_sha256.h"
#include "platform/replay/replay_host.h"
#include "platform/replay/session_file.h"
#include "platform/replay/session_recorder.h"
#include "support/file_text.h"

namespace {

// Airbrush bursts paced by the tick count, a line drag, a palette pick and a
// save through the name dialog.
void play_the_session(platform::ScriptedHost& host, const MenuClicks& menus) {
    menus.choose(host, "Airbrush");
    host.move(60, 60).wait_ms(5).press().wait_ms(200);
    for (int i = 0; i < 10; i++) host.move(60 + 3 * i, 60 + 2 * i).wait_ms(37);
    host.release().wait_ms(10);
    tap(host, 222 + 5 * 8, 7 + 5 * 2);  // colour 40
    menus.choose(host, "Line");
    host.move(20, 30).wait_ms(5).press().wait_ms(20);
    for (int i = 1; i <= 8; i++) host.move(20 + 9 * i, 30 + 5 * i).wait_ms(15);
    host.release().wait_ms(10);
    menus.choose(host, "Save as...");
    host.type("S.PIC\n").wait_ms(60);
}

struct Replayed {
    bool as_recorded = false;
    std::string frame, saved;
    uint64_t polls = 0;
};

Replayed replay(const platform::Session& session, PatternRun& run) {
    std::filesystem::remove(run.folder.path() + "/S.PIC");
    Replayed r;
    platform::ReplayHost host(session);
    std::srand(1);
    try {
        mosak::main();
    } catch (const platform::ReplayOver&) {
        // polled past the recorded end: not as recorded
    }
    r.as_recorded = host.finished_as_recorded();
    r.frame = platform::frame_sha256(platform::pc());
    r.saved = run.file("S.PIC");
    r.polls = host.polls();
    return r;
}

using SessionReplay = PatternRun;

TEST_F(SessionReplay, GivesTheRecordedLastFrameAndSavedFile) {
    // The same session unrecorded first: what the program does by itself.
    play_the_session(host, menus);
    std::srand(1);
    run();
    const std::string unrecorded_frame = platform::frame_sha256(platform::pc());
    const std::string unrecorded_file = file("S.PIC");
    ASSERT_EQ(unrecorded_file.size(), 2u + uint8_t(unrecorded_file[0]) * uint8_t(unrecorded_file[1]));
    std::filesystem::remove(folder.path() + "/S.PIC");

    platform::ScriptedHost live;
    play_the_session(live, menus);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    platform::SessionRecorder recorder(live, out);
    recorder.start(platform::pc(), "");
    std::srand(1);
    live.key(27);
    ASSERT_TRUE(live.run([] { mosak::main(); })) << live.error();
    recorder.finish(platform::frame_sha256(platform::pc()));
    ASSERT_TRUE(recorder.good());
    const std::string text = stream_text(out);
    std::fclose(out);

    EXPECT_EQ(platform::frame_sha256(platform::pc()), unrecorded_frame) << "recording changed the run";
    EXPECT_EQ(file("S.PIC"), unrecorded_file) << "recording changed the run";

    platform::Session session;
    std::string error;
    std::istringstream in(text);
    ASSERT_TRUE(platform::read_session(in, session, error)) << error;
    ASSERT_TRUE(session.ended());
    const Replayed r = replay(session, *this);
    EXPECT_TRUE(r.as_recorded) << "ended at poll " << r.polls << ", recorded " << session.lines.back().poll;
    EXPECT_EQ(r.frame, session.lines.back().frame_sha256);
    EXPECT_EQ(r.frame, unrecorded_frame);
    EXPECT_EQ(r.saved, unrecorded_file);

    // One move of the line drag elsewhere: the replay no longer matches.
    platform::Session changed = session;
    for (auto it = changed.lines.rbegin(); it != changed.lines.rend(); ++it)
        if (it->kind == platform::SessionLine::Input && it->input.kind == platform::HostInput::MoveTo &&
            it->input.a > 100) {
            it->input.b = int16_t(it->input.b - 15);
            break;
        }
    const Replayed other = replay(changed, *this);
    EXPECT_FALSE(other.as_recorded && other.frame == session.lines.back().frame_sha256);
}

}  // namespace
