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

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "e2e/folder_watch.h"
#include "e2e/run_folder.h"
#include "e2e/session_writer.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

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
    uint64_t sabotage_at = session::never;  // tests of the checks: faults made on purpose
    std::function<void(session::Watch&)> sabotage;
    std::set<std::string> also_watched;  // more names to look for outside the run folder
    uint64_t stop_after = from_environment("MOSAK_MONKEY_STOP", session::never);
    std::string png_prefix =
        "random-session-";  // the screen at a fault or stop, in the build folder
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

// Runs the session; empty when every check held, else the report of the
// first fault with the way to replay it. A replay's stop sets *stopped.
std::string run_session(const SessionPlan& plan, bool* stopped = nullptr) {
    RunFolder folder;
    session::write_samples(folder);
    // The generator knows the dialogs of the first menus' commands; the entries
    // added since then have sessions of their own.
    std::filesystem::copy_file(std::string(MOSAK_SOURCE_DIR) + "/tests/e2e/data/parts-menu.mnu",
                               "MOSAK.MNU", std::filesystem::copy_options::overwrite_existing);
    session::MenuModel menus;
    if (menus.count() != 4)
        return "the shipped menu file has " + std::to_string(menus.count()) + " menus";
    ScriptedHost host;
    session::Watch watch;
    watch.seed = plan.seed;
    watch.host = &host;
    watch.run_folder = std::filesystem::current_path().string();
    watch.stop_after = plan.stop_after;
    watch.png =
        std::string(MOSAK_BUILD_DIR) + "/" + plan.png_prefix + std::to_string(plan.seed) + ".png";
    watch.sabotage_at = plan.sabotage_at;
    watch.sabotage = plan.sabotage;
    session::SessionWriter writer(plan.seed, host, menus, watch);
    writer.may_exit = plan.may_exit;
    writer.write(plan.actions, plan.events);

    // Files outside the run folder that a stray write would reach.
    std::set<std::string> names = names_in_play(writer);
    names.insert(plan.also_watched.begin(), plan.also_watched.end());
    const std::string parent = std::filesystem::path(watch.run_folder).parent_path().string();
    const std::vector<std::string> neighbours = {std::string(MOSAK_SOURCE_DIR) + "/data",
                                                 std::string(MOSAK_SOURCE_DIR),
                                                 std::string(MOSAK_BUILD_DIR), parent};
    std::vector<folder_watch::Stamp> outside;
    std::vector<std::set<std::string>> temporaries;
    for (const std::string& f : neighbours) {
        for (const auto& s : folder_watch::stamps(f, names)) outside.push_back(s);
        temporaries.push_back(folder_watch::temporaries(f));
    }
    std::set<std::string> allowed = writer.typed_names;
    for (const auto& f : session::sample_files()) allowed.insert(f.first);
    allowed.insert("6X6.BLF");
    allowed.insert("MOSAK.MNU");

    session::observe_events(host, watch);
    std::srand(plan.seed);
    const long live = platform::blocks_live();
    const bool ran = host.run([] { mosak::main(); });
    const std::string context =
        "\nseed " + std::to_string(plan.seed) + "; last actions:\n" + watch.log;
    if (!ran) {
        // Stuck inside the editor: leave the next run a clean start.
        unload_font();
        reset_editor_state();
    }
    if (!watch.fault.empty())
        return "seed " + std::to_string(plan.seed) + ", after event " +
               std::to_string(watch.fault_event) + ": " + watch.fault +
               "\nreplay: " + plan.replay_prefix +
               "MOSAK_MONKEY_STOP=" + std::to_string(watch.fault_event) +
               " ./test_e2e --gtest_filter='" + plan.replay_filter + "'\nscreen in " + watch.png +
               context;
    if (watch.stopped) {
        if (stopped) *stopped = true;
        return "stopped after event " + std::to_string(watch.stop_after) + "; screen in " +
               watch.png + context;
    }
    if (!ran) {
        watch.write_png();
        return "the editor did not end: a dialog or loop still waiting (" + host.error() +
               "); screen in " + watch.png + context;
    }
    // The way out restored the machine and touched nothing outside the folder.
    std::string end;
    if (done != 1)
        end = "main returned though the loop was not ended";
    else if (!writer.exited && !host.script_done())
        end = "ended before the way out";
    else if (plan.events != session::never && host.events_delivered() < plan.events)
        end = "only " + std::to_string(host.events_delivered()) + " events delivered";
    else if (pc().mode_history().empty() || pc().mode_history().back() != platform::text_mode)
        end = "the text mode was not restored";
    else if (pc().mouse_hide_counter() != -1)
        end = "pointer hide counter " + std::to_string(pc().mouse_hide_counter()) + " at the end";
    else if (platform::blocks_live() != live)
        end = std::to_string(platform::blocks_live() - live) + " buffers leaked";
    else if (pc().speaker_playing())
        end = "the speaker still sounds";
    else if (font != nullptr)
        end = "the font is still loaded";
    if (end.empty()) end = folder_watch::touched(outside);
    for (size_t i = 0; i < neighbours.size() && end.empty(); i++)
        end = folder_watch::new_temporary(neighbours[i], temporaries[i]);
    if (end.empty()) end = folder_watch::strangers(watch.run_folder, allowed);
    return end.empty() ? end : end + context;
}

struct RandomSession : ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSession, EndsCleanlyWithInvariantsKept) {
    SessionPlan plan;
    plan.seed = GetParam();
    plan.actions = 150;
    plan.replay_filter = this_test();
    bool stopped = false;
    const std::string report = run_session(plan, &stopped);
    if (stopped) GTEST_SKIP() << report;
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Range(1u, 41u));

// Four cases, so that ctest -j runs them side by side.
struct MonkeySession : ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeySession, KeepsEveryInvariantForTensOfThousandsOfEvents) {
    SessionPlan plan;
    plan.seed = unsigned(from_environment("MOSAK_MONKEY_SEED", 1)) + GetParam();
    plan.events = from_environment("MOSAK_MONKEY_EVENTS", 50000);
    plan.may_exit = false;
    plan.png_prefix = "monkey-session-";
    plan.replay_prefix = "MOSAK_MONKEY_SEED=" + std::to_string(plan.seed) +
                         " MOSAK_MONKEY_EVENTS=" + std::to_string(plan.events) + " ";
    plan.replay_filter = "Long/MonkeySession.*/0";
    bool stopped = false;
    const std::string report = run_session(plan, &stopped);
    if (stopped) GTEST_SKIP() << report;
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Long, MonkeySession, ::testing::Range(0u, 4u));

// The checks themselves: a fault made on purpose from some event on must be
// reported, by the check meant for it.
TEST(SessionChecks, ReportFaultsMadeOnPurpose) {
    // A name of its own: sessions running beside this one watch theirs.
    const std::string stray_name = "mosak-stray-" + std::to_string(::getpid());
    std::filesystem::path stray_outside;  // beside the run folder, once known
    auto pixel = [](int x, int y) -> uint8_t& { return pc().vram[x + 320 * y]; };
    // Made in the copy of the screen from before a command too, so only the
    // check meant for it sees the fault.
    auto set_everywhere = [&](session::Watch& w, int x, int y, uint8_t v) {
        pixel(x, y) = v;
        if (w.before.taken()) w.before.vram[size_t(x + 320 * y)] = v;
    };
    struct Case {
        const char* what;
        std::function<void(session::Watch&)> sabotage;
        const char* reported;
    };
    bool once = false;
    const Case cases[] = {
        {"a background pixel the tiling missed",
         [&](session::Watch& w) {
             const int tile = pixel(220 + screen_watch::wrap(0 - 220, xgridsize),
                                    95 + screen_watch::wrap(199 - 95, ygridsize));
             set_everywhere(w, 0, 199, uint8_t(tile + 1));
         },
         "tiled background pixel (0, 199)"},
        {"a cell that does not show its pixel",
         [&](session::Watch& w) {
             set_everywhere(w, gridx + 1, gridy + 1, uint8_t(pixel(220, 95) + 1));
         },
         "cell (0, 0)"},
        {"a title pixel a menu or dialog did not put back",
         [&](session::Watch&) {
             if (!once) pixel(10, 5) = uint8_t(pixel(10, 5) + 1);
             once = true;
         },
         "pixels changed that must not"},
        {"a hide without its show",
         [&](session::Watch&) {
             if (!once) pc().mouse_hide();
             once = true;
         },
         "pointer hide counter"},
        {"an end nobody asked for", [](session::Watch&) { done = 1; }, "neither Escape nor"},
        {"saved files spoilt",
         [](session::Watch&) {
             for (const char* name : {"a.pic", "b.pic", "c", "MOSAK.MNU", "  spaced name "})
                 if (std::filesystem::exists(name)) std::ofstream(name, std::ios::binary) << "x";
         },
         "into \""},
        {"a stray temporary file", [](session::Watch&) { std::ofstream(".mosak-AbC123") << "x"; },
         "a name never typed"},
        {"a file written outside the run folder",
         [&](session::Watch& w) {
             stray_outside = std::filesystem::path(w.run_folder).parent_path() / stray_name;
             std::ofstream(stray_outside, std::ios::binary) << "x";
         },
         "\" was created"},
    };
    for (const Case& c : cases) {
        once = false;
        SessionPlan plan;
        plan.seed = 3;
        plan.actions = 150;
        plan.sabotage_at = 200;
        plan.sabotage = c.sabotage;
        plan.also_watched = {stray_name};
        plan.stop_after = session::never;
        const std::string report = run_session(plan);
        EXPECT_NE(report.find(c.reported), std::string::npos)
            << c.what << ": wanted \"" << c.reported << "\" in\n"
            << report;
    }
    EXPECT_FALSE(stray_outside.empty());
    std::filesystem::remove(stray_outside);
}

// The file checks on a folder of their own: a new temporary, a written, a
// created and a removed file are each named; a folder named is only there.
TEST(SessionChecks, FolderWatchNamesWhatChanged) {
    char pattern[] = "/tmp/mosak-watch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/kept") << "1";
    std::ofstream(folder + "/written") << "1";
    std::ofstream(folder + "/removed") << "1";
    std::filesystem::create_directory(folder + "/sub");
    const auto before = folder_watch::stamps(folder, {"kept", "written", "removed", "made", "sub"});
    const auto temporaries = folder_watch::temporaries(folder);
    EXPECT_EQ(folder_watch::touched(before), "");
    EXPECT_EQ(folder_watch::new_temporary(folder, temporaries), "");

    std::ofstream(folder + "/sub/inside") << "1";  // the folder's own time moves on
    EXPECT_EQ(folder_watch::touched(before), "");
    std::ofstream(folder + "/.mosak-Ab12Cd") << "1";
    EXPECT_EQ(folder_watch::new_temporary(folder, temporaries),
              "\"" + folder + "/.mosak-Ab12Cd\" was created");
    std::filesystem::remove(folder + "/.mosak-Ab12Cd");
    // Another test's save in a shared folder: its temporary is gone a moment later.
    std::ofstream(folder + "/.mosak-Ef34Gh") << "1";
    std::thread other([&] { std::filesystem::remove(folder + "/.mosak-Ef34Gh"); });
    EXPECT_EQ(folder_watch::new_temporary(folder, temporaries), "");
    other.join();
    std::ofstream(folder + "/.mosak-Ab12Cd") << "1";
    std::ofstream(folder + "/written") << "22";
    EXPECT_EQ(folder_watch::touched(before), "\"" + folder + "/written\" was written");
    std::ofstream(folder + "/made") << "1";
    EXPECT_EQ(folder_watch::touched(before), "\"" + folder + "/made\" was created");
    std::filesystem::remove(folder + "/made");
    std::filesystem::remove(folder + "/removed");
    EXPECT_EQ(folder_watch::touched(before), "\"" + folder + "/removed\" was removed");
    std::ofstream(folder + "/made") << "1";
    EXPECT_EQ(folder_watch::strangers(folder, {"kept", "written", "made", "sub", ".mosak-Ab12Cd"}),
              "");
    EXPECT_EQ(folder_watch::strangers(folder, {"kept", "made", "sub", ".mosak-Ab12Cd"}),
              "the run folder holds \"written\", a name never typed");
    std::filesystem::remove_all(folder);
}

// A fault's report names the event after which a replay stops, before the
// check that found it, with the screen written for a look.
TEST(SessionChecks, AReplayStopsWhereTheFaultWasFound) {
    SessionPlan plan;
    plan.seed = 5;
    plan.actions = 150;
    plan.sabotage_at = 300;
    plan.sabotage = [](session::Watch&) { pc().vram[gridx + 1 + 320 * (gridy + 1)] ^= 0x55; };
    plan.stop_after = session::never;
    const std::string report = run_session(plan);
    const std::string marker = "after event ";
    const size_t at = report.find(marker);
    ASSERT_NE(at, std::string::npos) << report;
    const uint64_t fault_event = std::strtoull(report.c_str() + at + marker.size(), nullptr, 10);
    EXPECT_GE(fault_event, 300u);
    EXPECT_NE(report.find("MOSAK_MONKEY_STOP=" + std::to_string(fault_event)), std::string::npos);

    const std::string png = std::string(MOSAK_BUILD_DIR) + "/random-session-5.png";
    std::filesystem::remove(png);
    plan.stop_after = fault_event;
    bool stopped = false;
    const std::string replay = run_session(plan, &stopped);
    EXPECT_TRUE(stopped) << replay;
    EXPECT_EQ(replay.rfind("stopped after event " + std::to_string(fault_event) + ";", 0), 0u)
        << replay;
    EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
