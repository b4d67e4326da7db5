// Where the unsaved pattern goes when the state folder will not take it: the
// next place of $XDG_STATE_HOME/mosak, ~/.local/state/mosak and a private
// folder in $TMPDIR, said on the standard error; with every place refused, an
// end by the user asks first, and a signal says so. Each run is a forked
// child that makes its fault (a full file system, a folder it may not write,
// a plain file, a name unset) and takes the places from its environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/forked_session.h"
#include "e2e/kept_pattern_file.h"
#include "e2e/pattern_run.h"
#include "e2e/save_faults.h"
#include "editor/files/recovery.h"

namespace {

namespace fs = std::filesystem;
using dialog_on_screen::asks;

const std::string end_anyway = "Unable to keep the unsaved pattern. End anyway?";
// The child's exit status when the fault could not be set up. It differs from 0 and 1, which
// `session` returns for a passed and a failed run, so the parent can skip the test instead of
// failing it.
constexpr int fault_not_made = 77;

// The kept file of a start-up pattern with pixel (3, 2) in colour 15.
std::string drawn_file() {
    std::vector<uint8_t> screen(64000, 0);
    // One byte a pixel, 320 to a row, with the pattern's corner at column 220, row 95. Pixel (3,
    // 2) is column 223, row 97: 320 * 97 + 223 = 31263.
    screen[220 + 3 + 320 * (95 + 2)] = 15;
    return kept_file::of_screen(24, 20, screen.data(), kept_file::startup_dac().data());
}

// The state home, the home and the temporary folder of one run, all in a
// folder of the test's own.
struct Places {
    // Only the paths. The test makes `root`, and each fault makes what it needs of the others in
    // the child.
    std::string root, xdg, home, tmp;
    std::string xdg_folder() const { return xdg + "/mosak"; }
    std::string home_folder() const { return home + "/.local/state/mosak"; }
    std::string tmp_folder() const { return tmp + "/mosak-" + std::to_string(::geteuid()); }
};

// `ok` is worked out before the call, so the step has already run. `note` changes only on failure,
// which lets a fault set its own description first and have it replaced when a step goes wrong.
bool made(const std::string& what, bool ok, std::string& note) {
    if (!ok) note = save_faults::failed(what);
    return ok;
}

// The way the program finds them, with each name set.
bool every_name_set(const Places& p, std::string& note) {
    // create_directories returns true only when it made something, so this works once for each
    // fresh root. The state home is named but not made: with nothing refused, the editor has to
    // make it itself.
    return made("making the folders", fs::create_directories(p.home) && fs::create_directories(p.tmp), note) &&
           ::setenv("XDG_STATE_HOME", p.xdg.c_str(), 1) == 0 && ::setenv("HOME", p.home.c_str(), 1) == 0 &&
           ::setenv("TMPDIR", p.tmp.c_str(), 1) == 0;
}

bool state_home_full(const Places& p, std::string& note) {
    if (!every_name_set(p, note) || !made("making the state home", fs::create_directories(p.xdg), note)) return false;
    // The two helpers return an empty string on success and the reason on failure, so `note`
    // already holds the reason when this returns false. The folder comes first, since a mount
    // needs a place to go.
    if (!(note = save_faults::mount_small_tmpfs(p.xdg, 16384)).empty()) return false;
    if (!(note = save_faults::fill_up(p.xdg + "/FILLER")).empty()) return false;
    note = "the state home a 16 KiB tmpfs, filled up";
    return true;
}

bool state_home_unwritable(const Places& p, std::string& note) {
    // The mode is set before the capabilities are dropped: root passes over permission bits, and a
    // test run as root would otherwise write into a folder of mode 0555 all the same.
    if (!every_name_set(p, note) ||
        !made("making the state home", fs::create_directories(p.xdg) && ::chmod(p.xdg.c_str(), 0555) == 0, note))
        return false;
    note = "the state home of mode 0555";
    return save_faults::without_root_capabilities(note);
}

bool state_home_a_file(const Places& p, std::string& note) {
    note = "the state home a plain file";
    // No folder can be made below a plain file, whoever runs the test, so this fault needs no
    // change of rights.
    return every_name_set(p, note) && made("writing the state home", save_faults::write_text(p.xdg, "x"), note);
}

bool state_home_and_home_unset(const Places& p, std::string& note) {
    note = "XDG_STATE_HOME and HOME unset";
    // Without the two names the first two places have no path at all, which leaves only the folder
    // in TMPDIR. The three faults of the private folder start from here.
    return every_name_set(p, note) && ::unsetenv("XDG_STATE_HOME") == 0 && ::unsetenv("HOME") == 0;
}

bool home_unwritable(const Places& p, std::string& note) {
    // The home is still empty, so `.local` would have to be made in it, and mode 0555 forbids
    // that.
    if (!every_name_set(p, note) || ::unsetenv("XDG_STATE_HOME") != 0 ||
        !made("making the home unwritable", ::chmod(p.home.c_str(), 0555) == 0, note))
        return false;
    note = "XDG_STATE_HOME unset, the home of mode 0555";
    return save_faults::without_root_capabilities(note);
}

// The temporary folder is every user's: a folder of this name that another
// user made, or a link, or one others may write, is never used.
bool private_folder_of_another_user(const Places& p, std::string& note) {
    // The mode is the right 0700, so the owner is the only thing left to refuse. Giving a folder
    // away takes root's rights; without them chown fails and the test is skipped.
    if (!state_home_and_home_unset(p, note) ||
        !made("making another user's folder",
              fs::create_directories(p.tmp_folder()) && ::chmod(p.tmp_folder().c_str(), 0700) == 0 &&
                  ::chown(p.tmp_folder().c_str(), 65534, 65534) == 0,
              note))
        return false;
    note = "no state home, no home; mosak-UID in the temporary folder is another user's";
    return true;
}

bool private_folder_a_link(const Places& p, std::string& note) {
    // The target is the user's own and of mode 0700, so a check that follows the link would find
    // nothing wrong. It lies under `root`, where `kept_anywhere` would see a pattern written
    // through the link.
    const std::string elsewhere = p.root + "/elsewhere";
    if (!state_home_and_home_unset(p, note) ||
        !made("linking mosak-UID", fs::create_directories(elsewhere) && ::chmod(elsewhere.c_str(), 0700) == 0 &&
                                       ::symlink(elsewhere.c_str(), p.tmp_folder().c_str()) == 0,
              note))
        return false;
    note = "no state home, no home; mosak-UID in the temporary folder a link to a private folder";
    return true;
}

bool private_folder_open_to_all(const Places& p, std::string& note) {
    // The mode is set by chmod because the umask would cut it down when the folder is made: with
    // 022, 0777 would become 0755.
    if (!state_home_and_home_unset(p, note) ||
        !made("making mosak-UID",
              fs::create_directories(p.tmp_folder()) && ::chmod(p.tmp_folder().c_str(), 0777) == 0, note))
        return false;
    note = "no state home, no home; mosak-UID in the temporary folder of mode 0777";
    return true;
}

bool every_place_refused(const Places& p, std::string& note) {
    // Builds on the plain file as state home, which also makes `p.tmp`, the folder the new file
    // goes into. TMPDIR then names that file, so nothing can be made below it either.
    if (!state_home_a_file(p, note) || ::unsetenv("HOME") != 0 ||
        !made("writing the temporary folder", save_faults::write_text(p.tmp + "/x", "x"), note) ||
        ::setenv("TMPDIR", (p.tmp + "/x").c_str(), 1) != 0)
        return false;
    note = "the state home and the temporary folder plain files, HOME unset";
    return true;
}

// In the order the places are tried; `nowhere` means that each of them refuses.
enum class Where { state_home, home, temporary, nowhere };

// `make` runs in the child and changes its environment, and maybe its rights. If it returns false,
// `note` says why the fault could not be made; otherwise it describes the fault. `kept` is the
// place expected to take the pattern.
struct Refusal {
    const char* name;
    bool (*make)(const Places&, std::string& note);
    Where kept;
};
// googletest finds this by argument lookup and shows the name; without it, it would print the
// bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

// EndingWithNowhereToKeep takes the last entry, so "EveryPlaceRefused" has to stay at the end.
// Test names come from here as well, so they may hold only letters, digits and underscores, and no
// two may be the same.
const Refusal refusals[] = {
    {"NothingRefused", every_name_set, Where::state_home},
    {"StateHomeFull", state_home_full, Where::home},
    {"StateHomeUnwritable", state_home_unwritable, Where::home},
    {"StateHomeAFile", state_home_a_file, Where::home},
    {"StateHomeAndHomeUnset", state_home_and_home_unset, Where::temporary},
    {"HomeUnwritable", home_unwritable, Where::temporary},
    {"PrivateFolderOfAnotherUser", private_folder_of_another_user, Where::nowhere},
    {"PrivateFolderALink", private_folder_a_link, Where::nowhere},
    {"PrivateFolderOpenToAll", private_folder_open_to_all, Where::nowhere},
    {"EveryPlaceRefused", every_place_refused, Where::nowhere},
};

struct StateFolderRun : PatternRun {
    Places places;

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be an array that can be
        // changed, not a pointer to a literal.
        char pattern[] = "/tmp/mosak-places-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        places.root = pattern;
        places.xdg = places.root + "/state";
        places.home = places.root + "/home";
        places.tmp = places.root + "/tmp";
    }
    void TearDown() override {
        keep_unsaved_work_in("");
        // Made unwritable for the run, and maybe another user's.
        std::error_code ec;
        // Each folder is opened up as the walk reaches it, before its entries are read, so that
        // they can be removed afterwards. Links are passed over because chmod would change what
        // they point to.
        for (const auto& e : fs::recursive_directory_iterator(places.root, ec))
            if (e.is_directory() && !e.is_symlink()) ::chmod(e.path().c_str(), 0755);
        fs::remove_all(places.root, ec);
    }

    // Gives an empty string for `nowhere`; the tests return before they ask for that one.
    std::string folder_of(Where where) const {
        switch (where) {
            case Where::state_home: return places.xdg_folder();
            case Where::home: return places.home_folder();
            case Where::temporary: return places.tmp_folder();
            case Where::nowhere: break;
        }
        return "";
    }
    // Every kept pattern under the run's places, by path.
    std::map<std::string, std::string> kept_anywhere() const {
        // The whole root is searched, not just the expected folder, so a copy left in a wrong
        // place or a second copy shows up too.
        std::map<std::string, std::string> files;
        std::error_code ec;
        // With an error code, a folder that cannot be read ends the walk instead of throwing.
        for (auto e = fs::recursive_directory_iterator(places.root, ec); e != fs::recursive_directory_iterator();
             e.increment(ec)) {
            const std::string name = e->path().filename().string();
            if (kept_file::starts_with(name, "unsaved-")) {
                std::ifstream in(e->path(), std::ios::binary);
                files[e->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }

    // In a child: makes the fault, keeps unsaved work where the environment
    // says, as the program does, draws pixel (3, 2), then `end` and what
    // follows it.
    forked_session::Result session(const Refusal& r, const std::function<void()>& end) {
        // The fork keeps the changed environment, the dropped rights, the signal handlers and the
        // editor's state out of the tests that follow.
        return forked_session::run(
            [this, &r, &end] {
                std::string note;
                if (!r.make(places, note)) {
                    std::cout << note << "\n";
                    return fault_not_made;
                }
                std::cout << "fault: " << note << "\n";
                // Has to come after `make`, since the places are read from the environment it has
                // just set.
                keep_unsaved_work_in(recovery_folders_from_environment());
                keep_unsaved_work_on_signals();
                // Only adds to the script; the drawing happens once `end` starts the editor. Steps
                // added by `end` therefore find the pixel drawn.
                draw(3, 2);
                end();
                // A failed EXPECT in the child is recorded in the child's memory alone, so the
                // exit status has to carry it to the parent.
                return ::testing::Test::HasFailure() ? 1 : 0;
            },
            60000);
    }
};

// StateFolderRun is already a googletest fixture, so only the parameter is added; TestWithParam
// would bring in a second Test base.
struct RefusedPlace : StateFolderRun, ::testing::WithParamInterface<Refusal> {};

// Ended by the user, the pattern goes to the first place that takes it, and
// the standard error says where (and which refused it); with none, the user
// is asked first.
TEST_P(RefusedPlace, TheNextPlaceTakesThePattern) {
    const bool nowhere = GetParam().kept == Where::nowhere;
    const forked_session::Result child = session(GetParam(), [this, nowhere] {
        if (!nowhere) return run();
        // Escape brings up the question and Enter answers "Yes". Both are queued before `main`
        // starts, because `host.run` plays the script while the editor runs.
        press_key(27).check([] { EXPECT_TRUE(asks(end_anyway)); });
        host.key(13);
        ASSERT_TRUE(host.run([] { mosak::main(); })) << host.error();
    });
    ASSERT_TRUE(child.finished) << child.out;
    if (child.status == fault_not_made) GTEST_SKIP() << "cannot make the fault here: " << child.out;
    // Status 0 is expected with `nowhere` too: the user agreed to lose the pattern, so that is an
    // ordinary end.
    EXPECT_EQ(child.status, 0) << child.out;
    const auto files = kept_anywhere();
    if (nowhere) {
        EXPECT_TRUE(files.empty()) << files.begin()->first;
        EXPECT_NE(child.out.find("mosak: nowhere to keep the unsaved pattern"), std::string::npos) << child.out;
        return;
    }
    ASSERT_EQ(files.size(), 1u) << child.out;
    const std::string path = files.begin()->first;
    const std::string folder = folder_of(GetParam().kept);
    // The slash is compared too, so that a neighbour such as `state/mosak-old/` does not pass for
    // `state/mosak/`.
    EXPECT_EQ(path.substr(0, folder.size() + 1), folder + "/") << path;
    EXPECT_EQ(files.begin()->second, drawn_file());
    EXPECT_NE(child.out.find("kept in " + path + "\n"), std::string::npos) << child.out;
    struct stat st;
    // lstat does not follow links, so the mode is that of the entry itself.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder made for it is the user's alone";
    // Here the state home was named and then refused, so the message has to name it.
    if (GetParam().kept == Where::home) {
        EXPECT_NE(child.out.find("cannot keep the unsaved pattern in " + places.xdg_folder()), std::string::npos)
            << child.out;
    }
}

// A signal finds the same place, from its handler; with none, it says so in
// one line.
TEST_P(RefusedPlace, ASignalFindsTheSamePlace) {
    const forked_session::Result child = session(GetParam(), [this] {
        // Raised from a step of the script, so it arrives while the editor is running and after
        // the pixel is drawn.
        check([] { ::raise(SIGTERM); });
        run();
    });
    ASSERT_TRUE(child.finished) << child.out;
    if (child.status == fault_not_made) GTEST_SKIP() << "cannot make the fault here: " << child.out;
    // The process has to die of the signal itself, not exit with a status, so that whoever started
    // it sees why it ended.
    EXPECT_EQ(child.signal, SIGTERM) << child.out;
    const auto files = kept_anywhere();
    if (GetParam().kept == Where::nowhere) {
        EXPECT_TRUE(files.empty()) << files.begin()->first;
        const std::string line = "mosak: nowhere to keep the unsaved pattern";
        const size_t at = child.out.find(line);
        ASSERT_NE(at, std::string::npos) << child.out;
        // Searches on from just past the first match; a second one would mean the line was said
        // twice.
        EXPECT_EQ(child.out.find(line, at + 1), std::string::npos) << "said once\n" << child.out;
        return;
    }
    ASSERT_EQ(files.size(), 1u) << child.out;
    const std::string folder = folder_of(GetParam().kept);
    EXPECT_EQ(files.begin()->first.substr(0, folder.size() + 1), folder + "/") << files.begin()->first;
    EXPECT_EQ(files.begin()->second, drawn_file());
    EXPECT_NE(child.out.find("kept in " + files.begin()->first + "\n"), std::string::npos) << child.out;
}

INSTANTIATE_TEST_SUITE_P(Places, RefusedPlace, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct WayOut {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and get the running test
    // as their argument. Each only queues its step, and may be called more than once in a script.
    void (*take)(PatternRun&);
};
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

const WayOut ways_out[] = {
    {"Escape", [](PatternRun& t) { t.press_key(27); }},
    {"Exit", [](PatternRun& t) { t.pick("Exit"); }},
    {"WindowClosed", [](PatternRun& t) { t.host.close_window(); }},
};

struct EndingWithNowhereToKeep : StateFolderRun, ::testing::WithParamInterface<WayOut> {};

// "No" goes back to the editor as it was, the window too; "Yes" ends with
// nothing kept.
TEST_P(EndingWithNowhereToKeep, AsksFirst) {
    const Refusal& refused = refusals[std::size(refusals) - 1];
    const WayOut way_out = GetParam();
    const forked_session::Result child = session(refused, [this, way_out] {
        // Shared by steps that run later, inside `host.run`: the first fills it with the screen
        // after the drawing, and the one after "No" compares against it.
        auto before = std::make_shared<std::vector<uint8_t>>();
        check([before] { *before = screen(); });
        way_out.take(*this);
        check([] { EXPECT_TRUE(asks(end_anyway)); });
        // Escape answers "No" here. The whole screen has to match, so nothing of the dialog may be
        // left behind.
        press_key(27).check([before] {
            EXPECT_FALSE(asks(end_anyway));
            EXPECT_EQ(screen(), *before);
            EXPECT_FALSE(platform::pc().quit_requested()) << "the close is taken back";
            EXPECT_EQ(platform::pc().mouse_hide_counter(), 0);
        });
        draw(5, 5).check([] { EXPECT_EQ(pattern(5, 5), 15) << "the editor goes on"; });
        // The same way out a second time has to ask again: the earlier "No" settles only that one
        // attempt.
        way_out.take(*this);
        check([] { EXPECT_TRUE(asks(end_anyway)); });
        host.key(13);
        ASSERT_TRUE(host.run([] { mosak::main(); })) << host.error();
    });
    ASSERT_TRUE(child.finished) << child.out;
    if (child.status == fault_not_made) GTEST_SKIP() << "cannot make the fault here: " << child.out;
    EXPECT_EQ(child.status, 0) << child.out;
    EXPECT_TRUE(kept_anywhere().empty());
    EXPECT_NE(child.out.find("mosak: nowhere to keep the unsaved pattern"), std::string::npos) << child.out;
}

INSTANTIATE_TEST_SUITE_P(Ends, EndingWithNowhereToKeep, ::testing::ValuesIn(ways_out),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
