// Randomised but repeatable whole runs of the editor (see session_writer.h for
// the generator and what is checked when): short sessions over many seeds,
// and long ones, the monkey test, of tens of thousands of input events each.
//
// Environment, for the long runs:
//   MOSAK_MONKEY_EVENTS  input events per long case (default 50000; four
//                        cases, so 200 000 in all)
//   MOSAK_MONKEY_SEED    seed of the first long case (default 1; case k runs
//                        seed + k)
//   MOSAK_MONKEY_STOP    replay: stop after that many events, short or long
//                        runs alike, and write the screen as a PNG
// A fault prints the seed, the event count and the command that replays it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "e2e/folder_watch.h"
#include "e2e/run_folder.h"
#include "e2e/session_writer.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/alloc.h"
#include "platform/emulated_pc.h"
#include "platform/scripted_host.h"

namespace {

using platform::pc;
using platform::ScriptedHost;

uint64_t from_environment(const char* name, uint64_t otherwise) {
    const char* text = std::getenv(name);
    if (!text || !*text) return otherwise;
    return std::strtoull(text, nullptr, 10);
}

std::string this_test() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

struct SessionPlan {
    unsigned seed = 1;
    int actions = 1 << 30;
    uint64_t events = session::never;
    bool may_exit = true;
    std::string replay_prefix;  // the environment that picks the seed again
    std::string replay_filter;
};

// Every name a run may type, and the ones it finds in its folder.
std::set<std::string> names_in_play(const session::SessionWriter& writer) {
    std::set<std::string> names = writer.typed_names;
    for (const char* n : session::file_names) names.insert(n);
    for (const char* n : session::palette_names) names.insert(n);
    for (const auto& f : session::sample_files()) names.insert(f.first);
    names.insert("6X6.BLF");
    names.insert("MOSAK.MNU");
    return names;
}

void run_session(const SessionPlan& plan) {
    RunFolder folder;
    session::write_samples(folder);
    session::MenuModel menus;
    ASSERT_EQ(menus.count(), 4);
    ScriptedHost host;
    session::Watch watch;
    watch.seed = plan.seed;
    watch.host = &host;
    watch.run_folder = std::filesystem::current_path().string();
    watch.stop_after = from_environment("MOSAK_MONKEY_STOP", session::never);
    watch.png = std::string(MOSAK_BUILD_DIR) + "/random-session-" + std::to_string(plan.seed) + ".png";
    session::SessionWriter writer(plan.seed, host, menus, watch);
    writer.may_exit = plan.may_exit;
    writer.write(plan.actions, plan.events);

    // Files outside the run folder that a stray write would reach.
    const std::set<std::string> names = names_in_play(writer);
    const std::string parent = std::filesystem::path(watch.run_folder).parent_path().string();
    std::vector<folder_watch::Stamp> outside =
        folder_watch::stamps(std::string(MOSAK_SOURCE_DIR) + "/data", names, true);
    for (const std::string& f : {std::string(MOSAK_BUILD_DIR), parent, std::string(MOSAK_SOURCE_DIR)})
        for (const auto& s : folder_watch::stamps(f, names, false)) outside.push_back(s);
    std::set<std::string> allowed = writer.typed_names;
    for (const auto& f : session::sample_files()) allowed.insert(f.first);
    allowed.insert("6X6.BLF");
    allowed.insert("MOSAK.MNU");

    session::observe_events(host, watch);
    std::srand(plan.seed);
    const long live = platform::blocks_live();
    const bool ran = host.run([] { mosak::main(); });
    const std::string context = "seed " + std::to_string(plan.seed) + "; last actions:\n" + watch.log;
    if (!ran) {
        // Stopped inside the editor: leave the next run a clean start.
        unload_font();
        reset_editor_state();
        if (!watch.fault.empty()) {
            FAIL() << "seed " << plan.seed << ", after event " << watch.fault_event << " of "
                   << host.events_added() << ": " << watch.fault << "\nreplay: "
                   << plan.replay_prefix << "MOSAK_MONKEY_STOP=" << watch.fault_event
                   << " ./test_e2e --gtest_filter='" << plan.replay_filter << "'\nscreen in "
                   << watch.png << "\n" << context;
        }
        if (watch.stop_after != session::never && host.events_delivered() == watch.stop_after)
            GTEST_SKIP() << "stopped after event " << watch.stop_after << "; screen in " << watch.png
                         << "\n" << context;
        watch.write_png();
        FAIL() << "the editor did not end: a dialog or loop still waiting (" << host.error()
               << "); screen in " << watch.png << "\n" << context;
    }
    EXPECT_EQ(done, 1) << "main returned though the loop was not ended; " << context;
    if (!writer.exited) {
        EXPECT_TRUE(host.script_done()) << "ended before the way out; " << context;
    }
    if (plan.events != session::never) {
        EXPECT_GE(host.events_delivered(), plan.events);
    }
    ASSERT_FALSE(pc().mode_history().empty());
    EXPECT_EQ(pc().mode_history().back(), platform::text_mode) << context;
    EXPECT_EQ(pc().mouse_hide_counter(), -1) << context;
    EXPECT_EQ(platform::blocks_live(), live) << "buffers leaked; " << context;
    EXPECT_FALSE(pc().speaker_playing()) << context;
    EXPECT_EQ(font, nullptr) << context;
    EXPECT_EQ(folder_watch::touched(outside), "") << context;
    EXPECT_EQ(folder_watch::strangers(watch.run_folder, allowed), "") << context;
}

struct RandomSession : ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSession, EndsCleanlyWithInvariantsKept) {
    SessionPlan plan;
    plan.seed = GetParam();
    plan.actions = 150;
    plan.replay_filter = this_test();
    run_session(plan);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Range(1u, 41u));

// Four cases, so that ctest -j runs them side by side.
struct MonkeySession : ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeySession, KeepsEveryInvariantForTensOfThousandsOfEvents) {
    SessionPlan plan;
    plan.seed = unsigned(from_environment("MOSAK_MONKEY_SEED", 1)) + GetParam();
    plan.events = from_environment("MOSAK_MONKEY_EVENTS", 50000);
    plan.may_exit = false;
    plan.replay_prefix = "MOSAK_MONKEY_SEED=" + std::to_string(plan.seed) + " MOSAK_MONKEY_EVENTS=" +
                         std::to_string(plan.events) + " ";
    plan.replay_filter = "Long/MonkeySession.*/0";
    run_session(plan);
}

INSTANTIATE_TEST_SUITE_P(Long, MonkeySession, ::testing::Range(0u, 4u));

}  // namespace
