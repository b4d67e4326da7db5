// The program as `cmake --install` lays it out under a prefix chosen at
// install time: the files in their places, and the installed program finding
// its data from an empty folder in a real window.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/virtual_display.h"
#include "e2e/window_driver.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer makes the program run slower, so the waits and time limits in the window tests
// are multiplied by this.
constexpr int slowdown = 4;
#else
constexpr int slowdown = 1;
#endif

// A file that cannot be read gives an empty string, not an error, so callers that need the file
// must check for that.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Width and height from a PNG's header chunk; 0 x 0 when it is not a PNG.
void png_size(const std::string& bytes, unsigned& width, unsigned& height) {
    // Set first, so the early return below leaves 0 x 0.
    width = height = 0;
    // 24 bytes cover the 8-byte signature, the chunk's length and type, and the two 4-byte sizes
    // read below.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return;
    // PNG numbers have their high byte first. The cast to uint8_t matters where char is signed: a
    // byte of 0x80 or more would otherwise spread its sign over the upper bits.
    auto be32 = [&](size_t at) {
        return unsigned(uint8_t(bytes[at])) << 24 | unsigned(uint8_t(bytes[at + 1])) << 16 |
               unsigned(uint8_t(bytes[at + 2])) << 8 | unsigned(uint8_t(bytes[at + 3]));
    };
    width = be32(16);
    height = be32(20);
}

// A fresh install under a temporary prefix, and an empty folder to start the
// program from; both removed afterwards.
struct Installed : ::testing::Test {
    fs::path prefix, start_folder;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so these must be writable arrays, not
        // pointers to literals.
        char prefix_pattern[] = "/tmp/mosak-prefix-XXXXXX";
        char folder_pattern[] = "/tmp/mosak-empty-XXXXXX";
        ASSERT_NE(::mkdtemp(prefix_pattern), nullptr);
        ASSERT_NE(::mkdtemp(folder_pattern), nullptr);
        prefix = prefix_pattern;
        start_folder = folder_pattern;
        const std::string cmake = child_process::find_program("cmake");
        ASSERT_FALSE(cmake.empty()) << "cmake is not on PATH";
        // Installs from the existing build folder without building it, so the program must have
        // been built before. The prefix given here replaces the one set at configure time.
        const child_process::Result r =
            child_process::run({cmake, "--install", MOSAK_BUILD_DIR, "--prefix", prefix.string()}, 60000);
        ASSERT_TRUE(r.finished) << "cmake --install did not finish: " << r.out;
        ASSERT_EQ(r.status, 0) << r.out;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure instead of throwing, so one folder that
        // resists does not keep the other from being removed.
        std::error_code ec;
        fs::remove_all(prefix, ec);
        fs::remove_all(start_folder, ec);
    }

    // Starts the installed program from the empty folder under a private X
    // server; its error output goes to a file in the prefix.
    pid_t start(VirtualDisplay& display) {
        const std::string log = (prefix / "stderr.txt").string();
        // Truncated at each start, so said() never reports the output of an earlier one.
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        child_process::Options options;
        // Unsaved patterns are kept inside the prefix, not in the tester's home.
        options.env = child_process::with_state_in(
            (prefix / "state").string(), {"DISPLAY=" + display.name(), "LSAN_OPTIONS=print_suppressions=0:suppressions=" MOSAK_SOURCE_DIR
                                                                      "/tests/leaks-not-ours.txt"});
        // The working folder is empty, so the program cannot pick up its data files from there and
        // has to find the installed ones.
        options.folder = start_folder.string();
        options.err_fd = err;
        const pid_t pid = child_process::start({(prefix / "bin" / "mosak").string()}, options);
        ::close(err);
        // The caller owns the process and must wait for it or stop it, also on the way to a failed
        // assertion. The display must have been started before this is called.
        return pid;
    }
    // Gives a word for empty output, so the failure messages that end in "it said:" stay readable.
    std::string said() const {
        const std::string all = contents(prefix / "stderr.txt");
        return all.empty() ? "nothing" : all;
    }
};

TEST_F(Installed, EveryFileInItsPlace) {
    struct Expected {
        const char* installed;
        std::string same_as;  // the file it is a copy of
    };
    // Most files are compared with their source; the font is made by the build and is compared
    // with the build folder's copy.
    const std::string source = MOSAK_SOURCE_DIR, build = MOSAK_BUILD_DIR;
    const Expected files[] = {
        {"share/mosak/MOSAK.MNU", source + "/data/MOSAK.MNU"},
        {"share/mosak/6X6.BLF", build + "/6X6.BLF"},
        {"share/applications/mosak.desktop", source + "/data/mosak.desktop"},
        {"share/icons/hicolor/48x48/apps/mosak.png", source + "/data/mosak.png"},
    };
    for (const Expected& f : files) {
        const std::string original = contents(f.same_as);
        // Checked first because a missing original reads as empty and would equal a missing
        // installed file.
        ASSERT_FALSE(original.empty()) << f.same_as;
        EXPECT_EQ(contents(prefix / f.installed), original) << f.installed;
    }

    for (const char* program : {"mosak", "mosak-convert"}) {
        struct stat st;
        ASSERT_EQ(::stat((prefix / "bin" / program).c_str(), &st), 0) << "no bin/" << program;
        // Requires a regular file with the owner's execute bit set; existing under the right name
        // is not enough.
        EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR))
            << "bin/" << program << " is not an executable file";
    }
    const child_process::Result version =
        child_process::run({(prefix / "bin" / "mosak-convert").string(), "--version"}, 20000);
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match at the very start only, so this tests for a prefix and
    // leaves the version number open.
    EXPECT_EQ(version.out.rfind("mosak-convert ", 0), 0u) << version.out;

    // The icon is as large as the folder it lies in says.
    unsigned width, height;
    png_size(contents(prefix / "share/icons/hicolor/48x48/apps/mosak.png"), width, height);
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 48u);
}

TEST_F(Installed, DesktopEntryPassesTheValidator) {
    const std::string validator = child_process::find_program("desktop-file-validate");
    // The validator is an optional tool, so its absence skips the test, whereas the window tests
    // fail without theirs.
    if (validator.empty()) GTEST_SKIP() << "desktop-file-validate (package desktop-file-utils) is not installed";
    const child_process::Result r =
        child_process::run({validator, (prefix / "share/applications/mosak.desktop").string()}, 20000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0) << r.out;
    // Output is checked apart from the exit status, since the validator can print warnings and
    // still report success.
    EXPECT_EQ(r.out, "") << "warnings or hints";
}

struct InstalledInAWindow : Installed {
    VirtualDisplay display;
    std::string xdotool, xwd;

    void SetUp() override {
        Installed::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this one has
        // to ask before going on.
        if (HasFatalFailure()) return;
        const std::string xvfb = child_process::find_program("Xvfb");
        xdotool = child_process::find_program("xdotool");
        xwd = child_process::find_program("xwd");
        ASSERT_FALSE(xvfb.empty() || xdotool.empty() || xwd.empty())
            << "running the installed program needs Xvfb, xdotool and xwd; scripts/install-deps.sh installs them";
        ASSERT_TRUE(display.start(xvfb, 1024, 768)) << display.error();
    }
};

TEST_F(InstalledInAWindow, FindsItsDataFromAnEmptyFolderAndEndsWithEscape) {
    WindowDriver window(display.name(), xdotool, xwd);
    const pid_t program = start(display);
    ASSERT_GT(program, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10 * slowdown);
    int status = 0;
    // Matches the title "mosak" alone or followed by a space and more text, but not a longer word
    // that begins the same way.
    while (!window.find("mosak( .+)?")) {
        // With WNOHANG this returns 0 while the program runs. Once it returns the process id, the
        // process is reaped and must not be waited for again, so the test ends here.
        if (::waitpid(program, &status, WNOHANG) == program) {
            FAIL() << "the program ended before its window appeared; it said: " << said();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Stopped before FAIL, which returns at once and would leave the program running.
            child_process::stop(program);
            FAIL() << "no window named \"mosak\"; the program said: " << said();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Started and showing: the font was found, or it would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(200 * slowdown));
    // The window may appear shortly before a failure at start-up, so the program must also have
    // survived the pause above.
    ASSERT_NE(::waitpid(program, &status, WNOHANG), program) << "it ended by itself; it said: " << said();
    ASSERT_TRUE(window.key("Escape")) << window.error();
    const bool ended = child_process::wait_for(program, 5000 * slowdown, status);
    // The stop comes before the assertion for the same reason as above: a failed ASSERT skips
    // whatever follows.
    if (!ended) child_process::stop(program);
    ASSERT_TRUE(ended) << "still running after Escape";
    // The exit status has a meaning only after a normal exit, so this is settled before it is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; it said: " << said();
    EXPECT_EQ(WEXITSTATUS(status), 0) << "it said: " << said();
}

TEST_F(InstalledInAWindow, WithoutItsDataFolderItSaysWhereItLooked) {
    // Moved aside within the prefix, so TearDown still removes it. The rest of the installation
    // stays in place, and the data folder is the one thing lacking.
    fs::rename(prefix / "share" / "mosak", prefix / "share" / "mosak-moved");
    const pid_t program = start(display);
    ASSERT_GT(program, 0);
    int status = 0;
    // No key is sent: the program has to give up by itself within the limit, which is 10 seconds,
    // or 40 under AddressSanitizer.
    const bool ended = child_process::wait_for(program, 10000 * slowdown, status);
    if (!ended) child_process::stop(program);
    ASSERT_TRUE(ended) << "still running without its font";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = said();
    // The message must name both the file that was not found and the full path of the folder
    // searched, so that a user can put it right.
    EXPECT_NE(message.find("6X6.BLF"), std::string::npos) << message;
    EXPECT_NE(message.find((prefix / "share" / "mosak").string()), std::string::npos) << message;
}

}  // namespace
