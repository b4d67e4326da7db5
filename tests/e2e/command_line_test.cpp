// The program's command line, met from outside: --help, --version, usage
// errors, and --replay with its frames, its checks and its bad lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/pattern_run.h"
#include "e2e/run_folder.h"
#include "platform/replay/frame_sha256.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

// child_process::start changes into the run folder before it calls execv, and execv searches no
// PATH. The build folder must therefore be an absolute path, or it would be looked up inside the
// run folder.
const std::string program = std::string(MOSAK_BUILD_DIR) + "/mosak";

// GoogleTest builds a new fixture object for each test, so the files one test writes go to its own
// RunFolder. The program is started inside that folder, which is why the tests below pass bare
// names such as s.session.
struct CommandLine : ::testing::Test {
    RunFolder folder{{}};  // no data files: the program finds them beside itself

    // Takes the arguments by value, because the program's path has to be put in front of them as
    // args[0], the file that execv starts. A run that outlasts 60 seconds is stopped and comes
    // back with finished false and status -1, so it cannot pass for one of the statuses 0, 1 or 2
    // expected below.
    child_process::Result mosak(std::vector<std::string> args) {
        args.insert(args.begin(), program);
        // No state of the user's own may reach a replay.
        return child_process::run(args, 60000, child_process::state_in(folder.path()), folder.path());
    }
};

// A short session by hand: a click on grid cell (5, 4) with the pencil, then
// Escape; it has no end line, so the replay runs until its last line.
const std::string click_then_escape =
    "mosak session 1\n"
    "# the pointer to cell (5, 4), a press, a release, Escape\n"
    "10 1000 move 98 51\n"
    "20 2000 buttons 1\n"
    "40 3000 buttons 0\n"
    "60 4000 key 27\n";

// regex_match has to fit the whole output, not a part of it. A dot matches no line break in this
// regex grammar, hence (.|\n)* wherever the text may run over several lines. The first pattern
// also fixes the order in which the help names the options: --record, --replay, --frames,
// --expect, --version.
TEST_F(CommandLine, HelpAndVersionPrintAndEndWithStatus0) {
    struct Case {
        std::vector<std::string> args;
        const char* pattern;
    } cases[] = {
        {{"--help"}, "^Usage: mosak \\[FILE\\]\n(.|\n)*--record SESSION(.|\n)*--replay SESSION(.|\n)*--frames DIR"
                     "(.|\n)*--expect SHA256(.|\n)*--version(.|\n)*"},
        {{"-h"}, "^Usage: mosak \\[FILE\\]\n(.|\n)*"},
        {{"--version"}, "^mosak [0-9]+\\.[0-9]+\\.[0-9]+\n$"},
    };
    for (const Case& c : cases) {
        // The ASSERT leaves the test at the first run that hangs, instead of waiting out the time
        // limit again for each remaining case.
        const child_process::Result r = mosak(c.args);
        ASSERT_TRUE(r.finished) << c.args[0];
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.pattern))) << c.args[0] << " printed:\n" << r.out;
        EXPECT_EQ(r.err, "") << c.args[0];
    }
}

TEST_F(CommandLine, AWrongCommandLinePrintsTheUsageOnStandardErrorWithStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "mosak: unknown option --bogus"},
        {{"-x"}, "mosak: unknown option -x"},
        {{"--record"}, "mosak: option --record needs a value"},
        {{"--record", ""}, "mosak: option --record needs a value"},
        {{"A.PIC", "B.PIC"}, "mosak: one picture file at most, not also \"B.PIC\""},
        {{"--frames", "out"}, "mosak: --frames and --expect go with --replay"},
        {{"--replay", "s", "--expect", "12ab"}, "mosak: --expect takes a SHA-256: 64 hex digits, not \"12ab\""},
        {{"--record", "a", "--replay", "b"}, "mosak: --record and --replay together"},
        {{"--replay", "s", "A.PIC"}, "mosak: --replay takes no FILE: the session names the picture it started with"},
        {{"--record", "s", "A\nB.PIC"}, "mosak: a picture name with a line break cannot be recorded"},
        {{"--record", "s", "AB.PIC\r"}, "mosak: a picture name with a line break cannot be recorded"},
        {{"--record", "A.PIC", "A.PIC"}, "mosak: the session would be written over the picture A.PIC"},
        {{"--record", "./KEPT.PIC", "KEPT.PIC"}, "mosak: the session would be written over the picture KEPT.PIC"},
    };
    // One byte of width, one of height and one pixel: a real 1 x 1 picture. A.PIC, in contrast, is
    // not written in this test. The last two cases thus want the refusal both for a name given
    // twice with no file behind it and for two spellings, ./KEPT.PIC and KEPT.PIC, of a file that
    // exists.
    folder.write("KEPT.PIC", "\1\1\7");
    for (const Case& c : cases) {
        const child_process::Result r = mosak(c.args);
        ASSERT_TRUE(r.finished) << c.message;
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        // rfind with position 0 can match at the very start alone, so this is a starts-with test.
        // The message must come first and the usage line right after it; what follows in the usage
        // is left open.
        EXPECT_EQ(r.err.rfind(c.message + "\nUsage: mosak [FILE]\n", 0), 0u) << r.err;
    }
    // Opening the session file for writing would already have emptied the picture, so this fails
    // if the check for the same file comes too late.
    EXPECT_EQ(file_text(folder.path() + "/KEPT.PIC"), "\1\1\7") << "the picture is untouched";
}

TEST_F(CommandLine, ReplayPrintsTheLastFramesSha256AndExpectChecksIt) {
    folder.write("s.session", click_then_escape);
    const child_process::Result first = mosak({"--replay", "s.session"});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.status, 0) << first.err;
    // An ASSERT, because the next steps cut the hash out with substr(0, 64) and build the other
    // cases from it.
    ASSERT_TRUE(std::regex_match(first.out, std::regex("^[0-9a-f]{64}\n$"))) << first.out;
    EXPECT_EQ(first.err, "mosak: the session has no end line: replayed up to its last line\n");
    const std::string sha = first.out.substr(0, 64);

    std::string upper = sha;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string wrong = sha;
    // Changes one digit so that the result differs from the true hash whatever that digit was: a 0
    // becomes a 1, anything else becomes a 0. The text stays 64 hex digits long, so it gets past
    // the check of the command line and fails as a hash that does not match, with status 1 and not
    // 2.
    wrong[10] = wrong[10] == '0' ? '1' : '0';
    struct Case {
        std::string expect;
        int status;
    } cases[] = {{sha, 0}, {upper, 0}, {wrong, 1}};
    for (const Case& c : cases) {
        const child_process::Result r = mosak({"--replay", "s.session", "--expect", c.expect});
        EXPECT_EQ(r.status, c.status) << c.expect << ": " << r.err;
        EXPECT_EQ(r.out, first.out) << c.expect;
        // Searched for instead of compared whole, as standard error also carries the notice about
        // the absent end line. The text with the wrong hash is looked for in all the cases, and
        // must turn up just where status 1 is expected.
        const bool told = r.err.find("mosak: the last frame's SHA-256 is not the expected " + wrong) !=
                          std::string::npos;
        EXPECT_EQ(told, c.status == 1) << r.err;
    }
    // The click drew: a session without it ends on another frame.
    folder.write("escape.session", "mosak session 1\n60 4000 key 27\n");
    // The same Escape at the same poll and time, but no click. If the click had left no mark on
    // the screen, both sessions would end on the same frame and this run would return 0.
    const child_process::Result plain = mosak({"--replay", "escape.session", "--expect", sha});
    EXPECT_EQ(plain.status, 1) << plain.err;
}

// A script learns from the status that nothing reached standard output.
TEST_F(CommandLine, HelpVersionAndReplayEndWithStatus1WhenStandardOutputIsFull) {
    folder.write("s.session", click_then_escape);
    for (const std::string option : {"--help", "--version", "--replay"}) {
        // /dev/full is a Linux device that fails each write with ENOSPC, the source of the message
        // below. The redirection needs a shell, since child_process::run connects standard output
        // to a pipe of its own. Buffered output may meet the error only when it is flushed, so a
        // program that checks nothing after its last print would still return 0.
        const std::string line = program + " " + option + (option == "--replay" ? " s.session" : "") + " >/dev/full";
        const child_process::Result r = child_process::run({"/bin/sh", "-c", line}, 60000,
                                                           child_process::state_in(folder.path()), folder.path());
        ASSERT_TRUE(r.finished) << option;
        EXPECT_EQ(r.status, 1) << option << ": " << r.err;
        EXPECT_NE(r.err.find("mosak: cannot write to standard output: No space left on device\n"),
                  std::string::npos)
            << option << ": " << r.err;
    }
}

// An abbreviation is taken when it fits one option only.
TEST_F(CommandLine, AnAbbreviationThatFitsTwoOptionsIsAmbiguous) {
    // An empty first_line marks a case that must succeed: --ver fits --version alone. Both --re
    // and --r fit --record and --replay, and the message names the option without the value that
    // was given after the equals sign.
    struct Case {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"--re", "s.session"}, "mosak: option '--re' is ambiguous; possibilities: '--record' '--replay'"},
        {{"--r=s.session"}, "mosak: option '--r' is ambiguous; possibilities: '--record' '--replay'"},
        {{"--ver"}, ""},
        {{"--nothing"}, "mosak: unknown option --nothing"},
    };
    for (const Case& c : cases) {
        const child_process::Result r = mosak(c.args);
        if (c.first_line.empty()) {
            EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2) << c.args[0];
        // With no line break in the text, find returns npos and substr yields all of it, so a
        // message that lacks its line end is still compared.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
        EXPECT_NE(r.err.find("Try 'mosak --help' for more."), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, ReplayOpensThePictureTheSessionStartedWith) {
    // The pixels run from 1 to 7 and are never 0: at (3, 4), 12 % 7 is 5, which gives 6. The
    // expected frame thus depends on the picture really being loaded.
    const std::string big = picture_bytes(30, 10, [](int x, int y) { return uint8_t(1 + (x * y) % 7); });
    // The editor started for it here, ended by Escape: the frame to expect.
    std::string expected;
    {
        RunFolder here;
        here.write("BIG.PIC", big);
        // The editor runs inside the test process here, and its screen is hashed with
        // frame_sha256. The waits differ from the polls and times of the session below, which does
        // no harm because just the last frame is compared.
        platform::ScriptedHost host;
        host.wait_ms(20).key(27);
        ASSERT_TRUE(host.run([] { mosak::main("BIG.PIC"); })) << host.error();
        expected = platform::frame_sha256(platform::pc());
    }
    folder.write("BIG.PIC", big);
    folder.write("s.session", "mosak session 1\nopen BIG.PIC\n60 4000 key 27\n");
    const child_process::Result r = mosak({"--replay", "s.session", "--expect", expected});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected + "\n");
}

TEST_F(CommandLine, ReplayWritesEachFrameThatChangedAsPng) {
    folder.write("s.session", click_then_escape);
    // Nothing here creates frames/of/it, so the program has to make every level of the path
    // itself.
    const child_process::Result r = mosak({"--replay", "s.session", "--frames", "frames/of/it"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path() + "/frames/of/it")) {
        names.push_back(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        // Starts as eight zero bytes, so a file too short to fill it fails the comparison with the
        // PNG signature. Binary mode keeps the signature's line-break bytes as they are.
        std::string head(8, '\0');
        in.read(&head[0], 8);
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << names.back();
    }
    // A directory iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    // The screen before the click and the one with the cell drawn; Escape changes nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"frame-00001.png", "frame-00002.png"}));
}

TEST_F(CommandLine, ASessionLineItCannotReadGivesItsNumberAndStatus2) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"mosak session 1\n10 1000 move 98 51\n20 2000 buttons 1 2\n",
         "mosak: s.session: line 3: expected the end of the line after \"buttons\"\n"},
        {"mosak session 1\n\n# a note\n20 2000 key 13\n10 3000 key 27\n",
         "mosak: s.session: line 5: expected a poll number of at least 20\n"},
        {"a session\n", "mosak: s.session: line 1: expected \"mosak session 1\"\n"},
    };
    for (const Case& c : cases) {
        folder.write("s.session", c.text);
        const child_process::Result r = mosak({"--replay", "s.session"});
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    const child_process::Result missing = mosak({"--replay", "none.session"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "mosak: cannot read the session none.session: No such file or directory\n");
    // A folder opens as a stream of nothing: not a session without its first line.
    const child_process::Result folder_given = mosak({"--replay", "."});
    EXPECT_EQ(folder_given.status, 2);
    EXPECT_EQ(folder_given.err, "mosak: cannot read the session .: Is a directory\n");
}

TEST_F(CommandLine, AReplayThatGoesAnotherWayThanItsEndLineFails) {
    // An end far too late: the message tells where the program really ended.
    folder.write("s.session", click_then_escape + "1000 4000 end " + std::string(64, '0') + "\n");
    const child_process::Result late = mosak({"--replay", "s.session"});
    EXPECT_EQ(late.status, 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(late.err, m, std::regex("^mosak: the replay went another way: the program ended at "
                                                          "poll ([0-9]+), the recording at poll 1000\n")))
        << late.err;
    // The poll at which the program ends is read from its own message instead of being written
    // into the test. The match refers into late.err, which has to stay alive and unchanged until
    // this line.
    const int ended = std::stoi(m[1]);
    ASSERT_GT(ended, 60);  // Escape, at poll 60, ends the pass it came in
    // The hash is printed although the replay failed, so the failing run supplies the right value
    // for the cases below.
    const std::string sha = late.out.substr(0, 64);
    std::string wrong = sha;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    // Without an end line, input the program never took is as wrong.
    folder.write("s.session", click_then_escape + "900 5000 key 13\n");
    const child_process::Result unread = mosak({"--replay", "s.session"});
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "mosak: the replay went another way: the program ended at poll " + std::to_string(ended) +
                              ", before the session's line for poll 900\n");

    // The poll and the hash are checked apart: both right, then one hash digit wrong, then an end
    // one poll too early. The last case relies on ended being over 60: ended - 1 is then at least
    // 60, so the end line does not go back behind the Escape line and is not refused as unreadable
    // with status 2.
    struct Case {
        int poll;
        std::string sha, message;
        int status;
    } cases[] = {
        {ended, sha, "", 0},
        {ended, wrong, "mosak: the last frame differs from the recorded one (" + wrong + ")\n", 1},
        {ended - 1, sha,
         "mosak: the replay went another way: the program was still running at poll " + std::to_string(ended - 1) +
             ", where the recording ended\n",
         1},
    };
    for (const Case& c : cases) {
        folder.write("s.session", click_then_escape + std::to_string(c.poll) + " 4000 end " + c.sha + "\n");
        const child_process::Result r = mosak({"--replay", "s.session"});
        EXPECT_EQ(r.status, c.status) << c.poll << ": " << r.err;
        EXPECT_EQ(r.err, c.message) << c.poll;
        // Also holds for the end one poll early, since the frame on the screen is already the
        // final one by then.
        EXPECT_EQ(r.out, late.out) << c.poll;
    }
}

}  // namespace

namespace {

// With no display the program says so, naming the one it tried, and ends,
// rather than run on where no one can see it; a recording it was asked for
// leaves the file of that name alone.
TEST(CommandLineWithoutADisplay, SaysThereIsNoWindowAndEndsWithStatus1) {
    struct Case {
        std::string display, message;
    } cases[] = {
        {"", "mosak: cannot open a window: no display to show it on (DISPLAY and WAYLAND_DISPLAY are not set)\n"},
        // A display number no server answers at.
        {":97", "mosak: cannot open a window: no display to show it on: cannot reach \":97\" (DISPLAY)\n"},
    };
    for (const Case& c : cases) {
        RunFolder folder{{}};
        // An earlier recording under the name stays as it was.
        folder.write("bug.session", click_then_escape);
        // The pairs are set in the child with putenv and replace what the tester's session has
        // there. Without the empty WAYLAND_DISPLAY and SDL_VIDEODRIVER, a desktop or a driver
        // chosen outside could still give the program a window to open.
        const child_process::Result r = child_process::run(
            {program, "--record", "bug.session"}, 20000,
            child_process::with_state_in(folder.path(), {"DISPLAY=" + c.display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}),
            folder.path());
        ASSERT_TRUE(r.finished) << "still running without a display";
        EXPECT_EQ(r.status, 1);
        // The display libraries may have their say first.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(file_text(folder.path() + "/bug.session"), click_then_escape);
        // The listing covers more than the recording: HOME, TMPDIR and the settings folder all
        // point below this folder, so anything the program left there would show up as a second
        // name.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"bug.session"});
    }
}

}  // namespace
