// Whole runs of the editor with unsaved work kept: every way out leaves the
// whole pattern and its colours in the recovery folder, the next start offers
// it back, and a saved or untouched pattern leaves nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "e2e/forked_session.h"
#include "e2e/kept_pattern_file.h"
#include "e2e/pattern_run.h"
#include "editor/files/tile_set.h"
#include "e2e/save_faults.h"
#include "editor/files/recovery.h"
#include "editor/history/history.h"
#include "formats/formats.h"
#include "support/png_maker.h"

namespace {

using dialog_on_screen::asks;

const std::string question = "Recover the unsaved pattern?";

struct Drawn {
    int x, y;
    uint8_t colour;
};
// The file of a start-up pattern (24 x 20, start-up colours) with these pixels.
std::string startup_grid_file(std::initializer_list<Drawn> drawn) {
    std::vector<uint8_t> screen(64000, 0);
    for (const Drawn& d : drawn) screen[size_t(220 + d.x + 320 * (95 + d.y))] = d.colour;
    return kept_file::of_screen(24, 20, screen.data(), kept_file::startup_dac().data());
}

struct RecoveryRun : PatternRun {
    std::string state_home, state;

    void SetUp() override {
        char pattern[] = "/tmp/mosak-state-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        state_home = pattern;
        state = state_home + "/mosak";  // made by the editor
        keep_unsaved_work_in(state);
    }
    void TearDown() override {
        keep_unsaved_work_in("");
        std::filesystem::remove_all(state_home);
    }

    std::map<std::string, std::string> kept() const { return kept_file::in_folder(state); }
    // The one file of this process's own, or "<none>".
    std::string own_file() const {
        const std::string own = "-" + std::to_string(::getpid()) + ".pat";
        for (const auto& [name, bytes] : kept())
            if (kept_file::starts_with(name, "unsaved-") && name.size() > own.size() &&
                name.compare(name.size() - own.size(), own.size(), own) == 0)
                return bytes;
        return "<none>";
    }
    // The pattern now on the screen, as its kept file should hold it.
    static std::string file_of_screen() {
        const platform::EmulatedPC& pc = platform::pc();
        return kept_file::of_screen(xgridsize, ygridsize, pc.vram, &pc.dac[0][0]);
    }
    // Draws a little in colours 15 and 42, up to the pattern's far corner, and
    // notes the file that should keep it.
    RecoveryRun& draw_some(std::shared_ptr<std::string> expected) {
        draw(3, 2).draw(23, 19).pick_colour(42).draw(0, 0);
        check([expected] { *expected = file_of_screen(); });
        return *this;
    }
};

struct WayOut {
    const char* name;
    void (*take)(RecoveryRun&);
};
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

const WayOut ways_out[] = {
    {"Escape", [](RecoveryRun& t) { t.host.key(27); }},
    {"Exit", [](RecoveryRun& t) { t.pick("Exit"); }},
    {"WindowClosed", [](RecoveryRun& t) { t.host.close_window(); }},
};

struct EveryWayOut : RecoveryRun, ::testing::WithParamInterface<WayOut> {};

TEST_P(EveryWayOut, KeepsTheWholePatternAndSaysWhere) {
    auto expected = std::make_shared<std::string>();
    draw_some(expected);
    GetParam().take(*this);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.run([] { mosak::main(); })) << host.error();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(kept().size(), 1u);
    const std::string name = kept().begin()->first;
    EXPECT_EQ(own_file(), *expected) << name;
    EXPECT_EQ(expected->size(), 1553u + 24 * 20);
    EXPECT_NE(said.find("kept in " + state + "/" + name), std::string::npos) << said;
    struct stat st;
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder made for it is the user's alone";
}

INSTANTIATE_TEST_SUITE_P(Ends, EveryWayOut, ::testing::ValuesIn(ways_out),
                         [](const auto& info) { return std::string(info.param.name); });

// "Yes" gives the pattern back as a resizing load of it would, in its
// colours, and it still counts as unsaved; saved, it leaves no file.
TEST_F(RecoveryRun, YesBringsBackThePatternItsSizeAndColours) {
    folder.write("REDS.PAL", std::string(768, '\0').replace(3 * 15, 3, "\77\0\0", 3));
    pick("Resize Grid").answer("30").answer("10");
    auto expected = std::make_shared<std::string>();
    // Cells of 7 pixels now.
    tap(host, 8 + 7 * 3, 18 + 7 * 2);
    pick_colour(42);
    tap(host, 8 + 7 * 29, 18 + 7 * 9);
    pick("Load Palette").answer("REDS.PAL");
    check([expected] {
        *expected = file_of_screen();
        EXPECT_EQ(platform::pc().dac[15][0], 63);
        EXPECT_EQ(pattern(3, 2), 15);
        EXPECT_EQ(pattern(29, 9), 42);
    });
    run();
    ASSERT_EQ(own_file(), *expected);

    // The pattern as a 30 x 10 picture, and the screen "Load" gives it.
    std::string picture{char(30), char(10)};
    picture += expected->substr(1553);  // no name, no transparency
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(13).check([picture, expected] {
        EXPECT_EQ(xgridsize, 30);
        EXPECT_EQ(ygridsize, 10);
        EXPECT_EQ(scale, 7);
        EXPECT_TRUE(editor_screen::screen_is(loaded_screen(picture, 30, 10, 7)));
        EXPECT_EQ(file_of_screen(), *expected);
        EXPECT_EQ(platform::pc().mouse_hide_counter(), 0);
    });
    // Where this run starts: no undo takes it away, and no file is named for it.
    press_key(ctrl_z).check([picture] {
        EXPECT_TRUE(editor_screen::screen_is(loaded_screen(picture, 30, 10, 7)));
        EXPECT_STREQ(picname, "");
    });
    run();
    EXPECT_EQ(kept().size(), 1u) << "the file was taken over, not copied";
    EXPECT_EQ(own_file(), *expected) << "a recovered pattern is unsaved until saved";

    press_key(13).pick("Save as...").answer("BACK.PIC");
    run();
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(file("BACK.PIC").size(), 2u + 27 * 8);  // trimmed to (3, 2)-(29, 9)
}

// A tile set comes back whole: every tile, and the same one on the grid.
TEST_F(RecoveryRun, YesBringsBackTheWholeTileSet) {
    tap(host, cell_x(0), cell_y(0));  // colour 15 in tile 1
    pick("Add Tile");
    pick_colour(42);
    tap(host, cell_x(1), cell_y(0));  // and 42 in its copy, tile 2
    pick("Add Tile").pick("Previous Tile");
    run();
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(13).check([] {
        ASSERT_EQ(tile_count(), 3);
        EXPECT_EQ(current_tile(), 1);
        EXPECT_EQ(pattern(0, 0), 15);
        EXPECT_EQ(pattern(1, 0), 42);
        EXPECT_EQ(kept_tile(0)[0], 15);
        EXPECT_EQ(kept_tile(0)[1], 0);
        EXPECT_EQ(kept_tile(2)[1], 42);
    });
    run();
}

// A host that can be left at any moment keeps the file up to date while the
// program runs: the last whole step's pattern, gone again once it is saved.
TEST_F(RecoveryRun, KeptNowFollowsThePatternWhileTheProgramRuns) {
    auto expected = std::make_shared<std::string>();
    auto seen = std::make_shared<std::string>();
    draw_some(expected);
    check([this, seen] {
        keep_unsaved_work_now();
        *seen = own_file();
    });
    pick("Save as...").answer("T.PIC").check([this, seen] {
        keep_unsaved_work_now();
        seen->append("|" + own_file());
    });
    draw(5, 5).check([this, seen] {
        keep_unsaved_work_now();
        // Unchanged since: not written again, so a file taken away stays away.
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(state);
        keep_unsaved_work_now();
        seen->append("|" + own_file());
    });
    run();
    EXPECT_EQ(*seen, *expected + "|<none>|<none>");
}

// "No" moves the file aside under its date and the question never comes back.
TEST_F(RecoveryRun, NoMovesTheFileAsideForGood) {
    auto expected = std::make_shared<std::string>();
    draw_some(expected);
    run();
    auto start = std::make_shared<std::vector<uint8_t>>();
    check([start] {
        EXPECT_TRUE(asks(question));
    });
    press_key(27).check([start] {
        EXPECT_FALSE(asks(question));
        *start = screen();
        EXPECT_EQ(pattern(3, 2), 0);
    });
    run();
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    const std::string aside = files.begin()->first;
    EXPECT_TRUE(kept_file::starts_with(aside, "recovered-")) << aside;
    EXPECT_EQ(aside.size(), std::string("recovered-YYYYMMDD-HHMMSS.pat").size()) << aside;
    EXPECT_EQ(files.begin()->second, *expected);

    check([start] {
        EXPECT_FALSE(asks(question));
        EXPECT_EQ(screen(), *start);
    });
    run();
    EXPECT_EQ(kept(), files);
}

struct Unneeded {
    const char* name;
    void (*before_escape)(RecoveryRun&);
};
void PrintTo(const Unneeded& u, std::ostream* out) { *out << u.name; }

const Unneeded unneeded[] = {
    {"Untouched", [](RecoveryRun&) {}},
    {"Saved", [](RecoveryRun& t) { t.draw(3, 2).pick("Save as...").answer("T.PIC"); }},
    {"DrawnAndUndone", [](RecoveryRun& t) { t.draw(3, 2).press_key(ctrl_z); }},
    {"ColoursOnly", [](RecoveryRun& t) {
         t.folder.write("GREY.PAL", std::string(768, '\40'));
         t.pick("Load Palette").answer("GREY.PAL");
     }},
    {"Loaded", [](RecoveryRun& t) {
         t.folder.write("ONE.PIC", std::string("\1\1\11", 3));
         t.draw(5, 5).pick("Load").answer("ONE.PIC");
     }},
    // Undone back to what its file holds.
    {"NewUndone", [](RecoveryRun& t) { t.draw(3, 2).pick("Save as...").answer("T.PIC").pick("New").press_key(ctrl_z); }},
};

struct NothingToKeep : RecoveryRun, ::testing::WithParamInterface<Unneeded> {};

TEST_P(NothingToKeep, LeavesNoFile) {
    GetParam().before_escape(*this);
    run();
    EXPECT_TRUE(kept().empty()) << kept().begin()->first;
}

INSTANTIATE_TEST_SUITE_P(Patterns, NothingToKeep, ::testing::ValuesIn(unneeded),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is no kept pattern is moved aside with a note; the editor
// starts as always.
struct Broken {
    const char* name;
    std::string bytes;
};
void PrintTo(const Broken& b, std::ostream* out) { *out << b.name; }

std::string whole_file(int w, int h) {
    return "MOSAKRF1" + std::string{char(w), char(h)} + std::string(768, '\1') + std::string(size_t(w * h), '\2');
}

std::string second_version_file(int w, int h, int kind, const std::string& name) {
    return "MOSAKRF2" + std::string{char(w), char(h)} + std::string(768, '\1') + std::string(768, '\4') +
           char(kind) + kept_file::two_bytes(0) + kept_file::two_bytes(0) + kept_file::two_bytes(name.size()) + name +
           std::string(size_t(w * h), '\2');
}

const Broken broken_files[] = {
    {"Empty", ""},
    {"HeaderOnly", "MOSAKRF1"},
    {"PixelsCutShort", whole_file(24, 20).substr(0, 778 + 100)},
    {"ByteTooMany", whole_file(3, 3) + "x"},
    {"WidthZero", whole_file(0, 20)},
    {"HeightAbove100", whole_file(4, 101)},
    {"OtherSignature", "MOSAKRF9" + whole_file(2, 2).substr(8)},
    {"SecondVersionKindUnknown", second_version_file(2, 2, 2, "a.pat")},
    {"SecondVersionNameCutShort", second_version_file(2, 2, 0, "a.pat").substr(0, 1553 + 2 + 4)},
    {"SecondVersionZeroInTheName", second_version_file(2, 2, 0, std::string("a\0b", 3))},
    {"ColourAboveSixBits", whole_file(2, 2).replace(500, 1, "\100")},
};

struct BrokenFile : RecoveryRun, ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFile, IsMovedAsideWithANote) {
    std::filesystem::create_directories(state);
    const std::string name = "unsaved-20260101-000000-" + std::to_string(::getpid()) + ".pat";
    std::ofstream(state + "/" + name, std::ios::binary) << GetParam().bytes;
    check([] {
        EXPECT_FALSE(asks(question));
        EXPECT_TRUE(editor_screen::screen_is(editor_screen::startup_frame()));
    });
    ::testing::internal::CaptureStderr();
    run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(kept_file::starts_with(files.begin()->first, "broken-")) << files.begin()->first;
    EXPECT_EQ(files.begin()->second, GetParam().bytes);
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_NE(said.find(files.begin()->first), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFile, ::testing::ValuesIn(broken_files),
                         [](const auto& info) { return std::string(info.param.name); });

// Each program keeps its own file: one still running is never asked about
// nor written over by another.
TEST_F(RecoveryRun, TwoProgramsNeverShareAFile) {
    int go[2], ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first program ends its editor, then lives on until told.
        ::close(go[1]);
        ::close(ready[0]);
        keep_unsaved_work_in(state);  // named for this process
        draw(1, 1);
        host.key(27);
        host.run([] { mosak::main(); });
        char c = 1;
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto first_files = kept();
    ASSERT_EQ(first_files.size(), 1u);
    EXPECT_EQ(first_files.begin()->second, startup_grid_file({{1, 1, 15}}));

    // The second, meanwhile, asks nothing and keeps a file beside it.
    const forked_session::Result second = forked_session::run(
        [this] {
            keep_unsaved_work_in(state);
            check([] { EXPECT_FALSE(asks(question)); });
            draw(2, 2);
            run();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        60000);
    ::close(go[1]);
    ::close(ready[0]);
    int status = 0;
    ASSERT_TRUE(child_process::wait_for(first, 10000, status));
    EXPECT_EQ(second.status, 0) << second.out;
    auto files = kept();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, bytes] : first_files) {
        EXPECT_EQ(files[name], bytes) << name;
        files.erase(name);
    }
    EXPECT_EQ(files.begin()->second, startup_grid_file({{2, 2, 15}}));
}

// A program that has ended is not running, though its parent has not yet
// taken its exit status (a crash's core dump, a slow launcher): its file is
// offered at once, not at some later start.
TEST_F(RecoveryRun, TheFileOfAProgramThatHasEndedIsOffered) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(ended), &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
    std::filesystem::create_directories(state);
    const std::string name = "unsaved-20200101-000000-" + std::to_string(ended) + ".pat";
    std::ofstream(state + "/" + name, std::ios::binary) << startup_grid_file({{4, 4, 15}});
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(27);
    run();
    int status = 0;
    ::waitpid(ended, &status, 0);
    EXPECT_EQ(kept().count(name), 0u) << "moved aside by the No";
}

// A process number says nothing once that process has ended: another
// program may have it now. A file no program holds locked is offered.
TEST_F(RecoveryRun, AFileNamedByALiveUnrelatedProcessIsOffered) {
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t unrelated = ::fork();
    ASSERT_GE(unrelated, 0);
    if (unrelated == 0) {  // lives until the pipe closes, holding nothing of ours
        ::close(hold[1]);
        char c;
        while (::read(hold[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(hold[0]);
    std::filesystem::create_directories(state);
    const std::string name = "unsaved-20200101-000000-" + std::to_string(unrelated) + ".pat";
    std::ofstream(state + "/" + name, std::ios::binary) << startup_grid_file({{4, 4, 15}});
    check([unrelated] {
        EXPECT_EQ(::kill(unrelated, 0), 0) << "the other process still runs";
        EXPECT_TRUE(asks(question));
    });
    press_key(13).check([] { EXPECT_EQ(pattern(4, 4), 15); });
    run();
    ::close(hold[1]);
    int status = 0;
    ::waitpid(unrelated, &status, 0);
    EXPECT_EQ(kept().count(name), 0u) << "taken over as this run's own";
}

// The lock, not the name, tells a running program's file: one held by a
// live process is left alone, though its name is of a process long gone.
TEST_F(RecoveryRun, AFileHeldByARunningProgramIsLeftAlone) {
    std::filesystem::create_directories(state);
    const std::string name = "unsaved-20200101-000000-4194303.pat";
    const std::string path = state + "/" + name;
    const std::string bytes = startup_grid_file({{4, 4, 15}});
    std::ofstream(path, std::ios::binary) << bytes;
    int hold[2], locked[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(hold[1]);
        const int fd = ::open(path.c_str(), O_RDONLY);
        char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        if (::write(locked[1], &c, 1) != 1) ::_exit(1);
        while (::read(hold[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(hold[0]);
    ::close(locked[1]);
    char c = 0;
    ASSERT_EQ(::read(locked[0], &c, 1), 1);
    ASSERT_EQ(c, 1) << "the other process could not lock the file";
    check([] { EXPECT_FALSE(asks(question)); });
    run();
    EXPECT_EQ(kept()[name], bytes);
    ::close(hold[1]);
    int status = 0;
    ::waitpid(holder, &status, 0);

    // Its program gone, the lock is free and the file is offered.
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(27);
    run();
    EXPECT_EQ(kept().count(name), 0u) << "moved aside by the No";
}

// A kept file that cannot be read is said once and moved aside as a broken
// one, never to come up again: one this user may not read, and a link
// (to a file of the system's, which stays as it is).
TEST_F(RecoveryRun, AFileThatCannotBeReadIsSaidOnceAndMovedAside) {
    std::filesystem::create_directories(state);
    const std::string unreadable = "unsaved-20200101-000000-4194301.pat";
    const std::string link = "unsaved-20200101-000001-4194302.pat";
    const std::string bytes = startup_grid_file({{4, 4, 15}});
    std::ofstream(state + "/" + unreadable, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod((state + "/" + unreadable).c_str(), 0), 0);
    ASSERT_EQ(::symlink("/etc/passwd", (state + "/" + link).c_str()), 0);
    const std::string passwd = file_text("/etc/passwd");

    // Root reads any file: the run gives up its capabilities, as a user
    // has none.
    const forked_session::Result first = forked_session::run(
        [this] {
            std::string note;
            if (!save_faults::without_root_capabilities(note)) {
                std::cout << "cannot give up root's capabilities: " << note << "\n";
                return 77;
            }
            keep_unsaved_work_in(state);
            check([] { EXPECT_FALSE(asks(question)); });
            run();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        60000);
    ASSERT_TRUE(first.finished) << first.out;
    if (first.status == 77) GTEST_SKIP() << first.out;
    EXPECT_EQ(first.status, 0) << first.out;
    for (const std::string& name : {unreadable, link}) {
        EXPECT_EQ(kept().count(name), 0u) << name;
        EXPECT_NE(first.out.find(state + "/" + name), std::string::npos) << first.out;
    }
    auto files = kept();
    ASSERT_EQ(files.size(), 2u) << first.out;
    for (const auto& [name, contents] : files) EXPECT_TRUE(kept_file::starts_with(name, "broken-")) << name;
    EXPECT_EQ(file_text("/etc/passwd"), passwd);
    int links = 0;
    for (const auto& [name, contents] : files) {
        struct stat st;
        ASSERT_EQ(::lstat((state + "/" + name).c_str(), &st), 0);
        links += S_ISLNK(st.st_mode) ? 1 : 0;
    }
    EXPECT_EQ(links, 1) << "the link itself was moved";

    ::testing::internal::CaptureStderr();
    run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once only";
    EXPECT_EQ(kept(), files);
}

// A file of the first version, which named no file, still comes back.
TEST_F(RecoveryRun, AFileOfTheFirstVersionStillComesBack) {
    std::filesystem::create_directories(state);
    std::vector<uint8_t> screen(64000, 0);
    screen[220 + 3 + 320 * (95 + 2)] = 42;
    std::vector<uint8_t> dac = kept_file::startup_dac();
    dac[3 * 42] = 7;
    std::ofstream(state + "/unsaved-20200101-000000-" + std::to_string(::getpid()) + ".pat", std::ios::binary)
        << kept_file::first_version_of_screen(24, 20, screen.data(), dac.data());
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(13).check([] {
        EXPECT_EQ(pattern(3, 2), 42);
        EXPECT_EQ(platform::pc().dac[42][0], 7);
        EXPECT_STREQ(picname, "");
        EXPECT_TRUE(pattern_unsaved());
    });
    run();
}

// A signal ends the program as it would, but first the pattern as it stood
// after the last change goes to the file, from the bytes kept ready.
struct EndingSignal {
    const char* name;
    int number;
};
void PrintTo(const EndingSignal& s, std::ostream* out) { *out << s.name; }

// Every signal whose default action ends a process.
const EndingSignal ending_signals[] = {
    {"SIGTERM", SIGTERM},     {"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},      {"SIGQUIT", SIGQUIT},
    {"SIGSEGV", SIGSEGV},     {"SIGBUS", SIGBUS},       {"SIGABRT", SIGABRT},    {"SIGFPE", SIGFPE},
    {"SIGILL", SIGILL},       {"SIGTRAP", SIGTRAP},     {"SIGSYS", SIGSYS},      {"SIGUSR1", SIGUSR1},
    {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},     {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
    {"SIGXCPU", SIGXCPU},     {"SIGSTKFLT", SIGSTKFLT}, {"SIGPOLL", SIGPOLL},    {"SIGPWR", SIGPWR},
    {"SIGRTMIN", SIGRTMIN},   {"SIGRTMIN_3", SIGRTMIN + 3}, {"SIGRTMAX", SIGRTMAX},
};

struct KilledBy : RecoveryRun, ::testing::WithParamInterface<EndingSignal> {};

TEST_P(KilledBy, KeepsThePatternOfTheLastChange) {
    const int number = GetParam().number;
    const forked_session::Result child = forked_session::run(
        [this, number] {
            keep_unsaved_work_in(state);
            keep_unsaved_work_on_signals();
            // No core files from the crash signals in the test's folder.
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            draw(3, 2).draw(7, 7);
            check([number] { ::raise(number); });
            run();
            return 3;  // never reached
        },
        60000);
    ASSERT_TRUE(child.finished) << child.out;
    EXPECT_EQ(child.signal, number) << child.out;
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u) << child.out;
    EXPECT_EQ(files.begin()->second, startup_grid_file({{3, 2, 15}, {7, 7, 15}}));
    EXPECT_NE(child.out.find("kept in " + state + "/" + files.begin()->first), std::string::npos) << child.out;
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledBy, ::testing::ValuesIn(ending_signals),
                         [](const auto& info) { return std::string(info.param.name); });

// An opened PNG killed with SIGTERM comes back as that document: its name,
// its kind and its own colours, unsaved; "Save" writes the PNG it was, with
// the file's palette and transparency.
TEST_F(RecoveryRun, APngDocumentKilledComesBackWithItsNameAndColours) {
    png_maker::image i;
    i.width = 24, i.height = 20, i.colour_type = 3;
    for (int n = 0; n < 24 * 20; n++) i.samples.push_back(unsigned(n % 20));
    for (int n = 0; n < 3 * 20; n++) i.palette.push_back(uint8_t(n * 13 + 2));
    i.transparent = {9, 99};
    folder.write("tile.png", png_maker::make(i));
    const forked_session::Result child = forked_session::run(
        [this] {
            keep_unsaved_work_in(state);
            keep_unsaved_work_on_signals();
            pick("Open...").answer("tile.png").pick_colour(15).draw(1, 1);
            check([] { ::raise(SIGTERM); });
            run();
            return 3;  // never reached
        },
        60000);
    ASSERT_TRUE(child.finished) << child.out;
    EXPECT_EQ(child.signal, SIGTERM) << child.out;
    ASSERT_EQ(kept().size(), 1u) << child.out;
    const std::string dash = " \xE2\x80\x94 ";
    check([] { EXPECT_TRUE(asks(question)); });
    press_key(13).check([this, &dash, &i] {
        EXPECT_EQ(host.title().rfind("mosak" + dash + "tile.png *", 0), 0u) << host.title();
        EXPECT_EQ(pattern(1, 1), 15);
        EXPECT_EQ(pattern(2, 1), (24 + 2) % 20);
        for (int n = 0; n < 20; n++) EXPECT_EQ(platform::pc().dac[n][0], formats::narrow8(i.palette[size_t(3 * n)]));
    });
    pick("Save");
    run();
    EXPECT_TRUE(kept().empty()) << "saved: nothing left to keep";
    const std::string saved = file("tile.png");
    const formats::read_result r =
        formats::read_png(std::vector<uint8_t>(saved.begin(), saved.end()), formats::palette6{});
    ASSERT_EQ(r.error, formats::fault::none);
    EXPECT_TRUE(r.indexed);
    EXPECT_EQ(r.pic.colours, 20);
    EXPECT_EQ(std::vector<uint8_t>(r.pic.colours8.begin(), r.pic.colours8.begin() + 60), i.palette)
        << "the file's own 8-bit colours";
    EXPECT_EQ(r.pic.alpha, i.transparent);
    EXPECT_EQ(r.pic.indices[size_t(24 + 1)], 15);
}

// A write into a closed pipe or past the file size limit fails as a write:
// the signals it raises end nothing, and the drawing goes on.
TEST_F(RecoveryRun, SigpipeAndSigxfszEndNothing) {
    const forked_session::Result child = forked_session::run(
        [this] {
            keep_unsaved_work_in(state);
            keep_unsaved_work_on_signals();
            draw(3, 2).check([] {
                ::raise(SIGPIPE);
                ::raise(SIGXFSZ);
            });
            draw(7, 7);
            run();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        60000);
    ASSERT_TRUE(child.finished) << child.out;
    EXPECT_EQ(child.signal, 0) << child.out;
    EXPECT_EQ(child.status, 0) << child.out;
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u) << child.out;
    EXPECT_EQ(files.begin()->second, startup_grid_file({{3, 2, 15}, {7, 7, 15}}));
}

TEST_F(RecoveryRun, SignalWithNothingUnsavedLeavesNoFile) {
    const forked_session::Result child = forked_session::run(
        [this] {
            keep_unsaved_work_in(state);
            keep_unsaved_work_on_signals();
            draw(3, 2).pick("Save as...").answer("T.PIC");
            check([] { ::raise(SIGTERM); });
            run();
            return 3;
        },
        60000);
    EXPECT_EQ(child.signal, SIGTERM) << child.out;
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(file("T.PIC"), std::string("\1\1\17", 3));
}

}  // namespace
