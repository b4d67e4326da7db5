// The built program in a real X window, met as a user meets it: started
// under a private X server, driven with real pointer and key events, and its
// window read back and compared pixel by pixel with what the editor shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/editor_screen.h"
#include "e2e/run_folder.h"
#include "e2e/virtual_display.h"
#include "e2e/window_driver.h"
#include "platform/frame_png.h"
#include "platform/sdl_cursor.h"

namespace {

using editor_screen::Frame;
using Cell = std::pair<int, int>;

#if defined(__SANITIZE_ADDRESS__)
constexpr int slowdown = 4;  // the sanitized program starts and draws slower
#else
constexpr int slowdown = 1;
#endif

// Where the pointer rests while a screen is read: over the tiled background.
constexpr int rest_x = 262, rest_y = 140;

// The palette mode 13h starts with, as 0xRRGGBB.
std::vector<uint32_t> startup_palette() {
    std::vector<uint32_t> rgb(256, 0);
    std::ifstream in(std::string(MOSAK_SOURCE_DIR) + "/data/vga-default-palette.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index, r, g, b;
        if (fields >> index >> r >> g >> b && index >= 0 && index < 256)
            rgb[size_t(index)] = uint32_t(platform::dac_to_8bit(uint8_t(r))) << 16 |
                                 uint32_t(platform::dac_to_8bit(uint8_t(g))) << 8 |
                                 platform::dac_to_8bit(uint8_t(b));
    }
    return rgb;
}

// The tiled background: all but the menu titles, the strip and the grid.
bool in_background(int x, int y) {
    if (x <= 144 && y <= 11) return false;
    if (x >= 220 && x <= 300 && y >= 5 && y <= 85) return false;
    if (x >= 5 && x <= 197 && y >= 15 && y <= 175) return false;
    return true;
}

// The start-up screen after the pencil has put colour 15 on these pattern
// pixels: their cells filled, and the background tiled in phase with the
// pattern at (220, 95).
Frame drawn_frame(const std::set<Cell>& drawn) {
    Frame f = editor_screen::startup_frame();
    for (const Cell& c : drawn) f.fill(6 + 8 * c.first, 16 + 8 * c.second, 12 + 8 * c.first, 22 + 8 * c.second, 15);
    if (drawn.empty()) return f;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (in_background(x, y)) f.at(x, y) = drawn.count({(x + 20) % 24, (y + 5) % 20}) ? 15 : 0;
    return f;
}

// The host's arrow over the picture, tip at (x, y): black outline, white fill.
void add_cursor(Frame& f, int x, int y) {
    for (int row = 0; row < platform::cursor_height; row++)
        for (int col = 0; col < platform::cursor_width; col++) {
            const char c = platform::cursor_shape[row][col];
            if (c != ' ' && x + col < 320 && y + row < 200) f.at(x + col, y + row) = c == 'X' ? 0 : 15;
        }
}

// The arrow shows with its tip at (x, y).
bool cursor_shown_at(const WindowDriver::Shot& shot, int x, int y) {
    for (int row = 0; row < platform::cursor_height; row++)
        for (int col = 0; col < platform::cursor_width; col++) {
            const char c = platform::cursor_shape[row][col];
            if (c == ' ' || x + col >= 320 || y + row >= 200) continue;
            if (shot.rgb[size_t(x + col + 320 * (y + row))] != (c == 'X' ? 0u : 0xffffffu)) return false;
        }
    return true;
}

std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb));
    return text;
}

::testing::AssertionResult shows(const WindowDriver::Shot& shot, const Frame& expected,
                                 const std::vector<uint32_t>& palette) {
    int wrong = 0, first = -1;
    for (int i = 0; i < 320 * 200; i++) {
        const int want = expected.pixel[size_t(i)];
        const uint32_t got = shot.rgb[size_t(i)];
        const bool ok = want <= editor_screen::text_over(0)
                            ? got == palette[65] || got == palette[size_t(-100 - want)]
                            : got == palette[size_t(want)];
        if (!ok && wrong++ == 0) first = i;
    }
    if (shot.uneven)
        return ::testing::AssertionFailure()
               << shot.uneven << " emulated pixels are not shown as one-colour " << shot.scale << " x "
               << shot.scale << " blocks; first at (" << shot.first_uneven % 320 << ", "
               << shot.first_uneven / 320 << ")";
    if (wrong == 0) return ::testing::AssertionSuccess();
    const int want = expected.pixel[size_t(first)];
    return ::testing::AssertionFailure()
           << wrong << " emulated pixels differ; first at (" << first % 320 << ", " << first / 320
           << "): expected colour "
           << (want <= editor_screen::text_over(0) ? "65 or " + std::to_string(-100 - want)
                                                    : std::to_string(want) + " " + hex(palette[size_t(want)]))
           << ", window shows " << hex(shot.rgb[size_t(first)]);
}

// The shot as a PNG in the build folder, for a person to look at.
void write_png(const std::string& name, const WindowDriver::Shot& shot) {
    std::map<uint32_t, uint8_t> index;
    uint8_t palette[256][3] = {};
    std::vector<uint8_t> pixels(320 * 200);
    for (size_t i = 0; i < pixels.size(); i++) {
        const uint32_t c = shot.rgb[i];
        auto it = index.find(c);
        if (it == index.end()) {
            if (index.size() == 256) continue;  // more colours than an indexed frame holds
            const uint8_t n = uint8_t(index.size());
            // Back to the 6-bit levels the 8-bit ones came from.
            for (int ch = 0; ch < 3; ch++)
                palette[n][ch] = uint8_t((((c >> (16 - 8 * ch)) & 255) * 63 + 127) / 255);
            it = index.emplace(c, n).first;
        }
        pixels[i] = it->second;
    }
    platform::write_frame_png(std::string(MOSAK_BUILD_DIR) + "/window-" + name + ".png", pixels.data(), 320,
                              200, palette);
}

struct RealWindow : ::testing::Test {
    VirtualDisplay display;
    RunFolder folder;
    std::vector<uint32_t> palette = startup_palette();
    std::unique_ptr<WindowDriver> window;
    pid_t program = -1;

    void SetUp() override {
        const std::string xvfb = child_process::find_program("Xvfb");
        const std::string xdotool = child_process::find_program("xdotool");
        const std::string xwd = child_process::find_program("xwd");
        std::string missing;
        if (xvfb.empty()) missing += " Xvfb (package xvfb)";
        if (xdotool.empty()) missing += " xdotool (package xdotool)";
        if (xwd.empty()) missing += " xwd (package x11-apps)";
        ASSERT_TRUE(missing.empty()) << "the real-window check needs" << missing
                                     << "; scripts/install-deps.sh installs them";
        ASSERT_TRUE(display.start(xvfb, 1024, 768)) << display.error();
        window = std::make_unique<WindowDriver>(display.name(), xdotool, xwd);

        // Started as a user starts it: from a folder holding the data files.
        const std::string log = folder.path() + "/stderr.txt";
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        child_process::Options options;
        // A sanitized build checks for leaks at exit; the desktop bus library
        // that SDL loads keeps a buffer of its own to the end.
        options.env = {"DISPLAY=" + display.name(),
                       "LSAN_OPTIONS=print_suppressions=0:suppressions=" MOSAK_SOURCE_DIR
                       "/tests/leaks-not-ours.txt"};
        options.folder = folder.path();
        options.err_fd = err;
        program = child_process::start({std::string(MOSAK_BUILD_DIR) + "/mosak"}, options);
        ::close(err);
        ASSERT_GT(program, 0);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10 * slowdown);
        while (!window->find("mosak")) {
            int status = 0;
            ASSERT_NE(::waitpid(program, &status, WNOHANG), program)
                << "the program ended before its window appeared; it said: " << said();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "no window named \"mosak\" after " << 10 * slowdown << " s; the program said: " << said();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void TearDown() override {
        child_process::stop(program);
        program = -1;
    }

    std::string said() const {
        std::ifstream in(folder.path() + "/stderr.txt");
        std::string all((std::istreambuf_iterator<char>(in)), {});
        return all.empty() ? "nothing" : all;
    }

    // Waits until the window shows the frame (with the arrow at the resting
    // place), then keeps the last capture as a PNG named `name`.
    ::testing::AssertionResult eventually_shows(Frame expected, const std::string& name, int arrow_x = rest_x,
                                                int arrow_y = rest_y) {
        add_cursor(expected, arrow_x, arrow_y);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5 * slowdown);
        WindowDriver::Shot shot;
        ::testing::AssertionResult result = ::testing::AssertionFailure() << "no capture made";
        for (;;) {
            if (!window->capture(shot))
                result = ::testing::AssertionFailure() << window->error();
            else if ((result = shows(shot, expected, palette)))
                break;
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        write_png(name, shot);
        if (!result) result << " (the window as captured: window-" << name << ".png in the build folder)";
        return result;
    }

    // Moves the pointer and waits until the arrow is drawn there, as a user
    // looks before clicking.
    ::testing::AssertionResult point_at(int x, int y) {
        const auto start = std::chrono::steady_clock::now();
        if (!window->move_to(x, y)) return ::testing::AssertionFailure() << window->error();
        WindowDriver::Shot shot;
        while (std::chrono::steady_clock::now() < start + std::chrono::seconds(5 * slowdown)) {
            if (!window->capture(shot)) return ::testing::AssertionFailure() << window->error();
            if (cursor_shown_at(shot, x, y)) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
                slowest_pointer_ms = std::max(slowest_pointer_ms, long(ms.count()));
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        write_png("pointer", shot);
        return ::testing::AssertionFailure() << "the arrow never came to (" << x << ", " << y
                                             << "); the window as captured: window-pointer.png";
    }
    ::testing::AssertionResult click_at(int x, int y) {
        ::testing::AssertionResult there = point_at(x, y);
        if (!there) return there;
        if (!window->click()) return ::testing::AssertionFailure() << window->error();
        return ::testing::AssertionSuccess();
    }
    long slowest_pointer_ms = 0;

    // Seconds of CPU the program has used so far.
    double cpu_seconds() const {
        std::ifstream in("/proc/" + std::to_string(program) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), {});
        const size_t end = all.rfind(')');
        if (end == std::string::npos) return -1;
        std::istringstream fields(all.substr(end + 2));
        std::string skip;
        for (int n = 3; n < 14; n++) fields >> skip;  // state .. cmajflt
        long utime = 0, stime = 0;
        fields >> utime >> stime;
        return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    }
};

TEST_F(RealWindow, AUserSession) {
    WindowDriver::Geometry g;
    ASSERT_TRUE(window->geometry(g)) << window->error();
    // 1024 x 768 holds the picture three times over, borders allowed for.
    EXPECT_EQ(g.width, 960);
    EXPECT_EQ(g.height, 600);

    ASSERT_TRUE(point_at(rest_x, rest_y));
    ASSERT_TRUE(eventually_shows(editor_screen::startup_frame(), "startup"));

    // A quick click with the pencil in cell (3, 2).
    std::set<Cell> drawn{{3, 2}};
    ASSERT_TRUE(click_at(9 + 8 * 3, 19 + 8 * 2));
    ASSERT_TRUE(eventually_shows(drawn_frame(drawn), "pencil-click", 9 + 8 * 3, 19 + 8 * 2));
    ASSERT_TRUE(point_at(rest_x, rest_y));
    ASSERT_TRUE(eventually_shows(drawn_frame(drawn), "pencil"));

    // A click on the title "File" opens its box over the bar and the grid;
    // a click on the bar right of the titles closes it again. The pointer
    // moves on at once after the click, as a quick hand does: the press must
    // still act where it landed.
    ASSERT_TRUE(click_at(10, 5));
    Frame with_menu = drawn_frame(drawn);
    editor_screen::add_menu_box(with_menu, 3, 6, {3, 4, 4, 10, 12, 4});
    ASSERT_TRUE(point_at(rest_x, rest_y));
    ASSERT_TRUE(eventually_shows(with_menu, "menu"));
    ASSERT_TRUE(click_at(200, 5));
    ASSERT_TRUE(eventually_shows(drawn_frame(drawn), "menu-closing", 200, 5));
    ASSERT_TRUE(point_at(rest_x, rest_y));
    ASSERT_TRUE(eventually_shows(drawn_frame(drawn), "menu-closed"));

    // Dragging with the button held draws in every cell the pointer rests in.
    const std::vector<Cell> path{{5, 10}, {6, 10}, {7, 10}, {7, 11}, {8, 12}};
    for (size_t i = 0; i < path.size(); i++) {
        ASSERT_TRUE(point_at(9 + 8 * path[i].first, 19 + 8 * path[i].second));
        if (i == 0) {
            ASSERT_TRUE(window->press()) << window->error();
        }
        drawn.insert(path[i]);
    }
    ASSERT_TRUE(window->release()) << window->error();
    ASSERT_TRUE(point_at(rest_x, rest_y));
    ASSERT_TRUE(eventually_shows(drawn_frame(drawn), "drag"));

    std::printf("slowest move of the pointer to its arrow on the screen: %ld ms\n", slowest_pointer_ms);

    // Waiting for input costs next to nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double before = cpu_seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double used = cpu_seconds() - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used, 0.1) << "the idle program used " << used * 100 << "% of a core";

    // Escape ends the program, with status 0.
    ASSERT_TRUE(window->key("Escape")) << window->error();
    int status = 0;
    ASSERT_TRUE(child_process::wait_for(program, 5000 * slowdown, status))
        << "still running " << 5 * slowdown << " s after Escape";
    program = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; it said: " << said();
    EXPECT_EQ(WEXITSTATUS(status), 0) << "it said: " << said();
}

}  // namespace
