// The built program in a real X window, met as a user meets it: started
// under a private X server, driven with real pointer and key events, and its
// window read back and compared, emulated pixel by emulated pixel, with what
// the scripted host shows for the same actions.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/run_folder.h"
#include "e2e/virtual_display.h"
#include "e2e/window_driver.h"
#include "e2e/window_session.h"
#include "platform/frame_png.h"
#include "platform/sdl_cursor.h"

namespace {

namespace ws = window_session;
using ws::Action;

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

std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb));
    return text;
}

// What the window should show for a screen of the scripted run: its pixels
// through the palette, and the host's arrow over them (black outline, white
// fill) where the program shows the pointer.
std::vector<uint32_t> expected_rgb(const ws::Screen& s, const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> rgb(320 * 200);
    for (size_t i = 0; i < rgb.size(); i++) rgb[i] = palette[s.vram[i]];
    if (s.arrow)
        for (int row = 0; row < platform::cursor_height; row++)
            for (int col = 0; col < platform::cursor_width; col++) {
                const char c = platform::cursor_shape[row][col];
                const int x = s.arrow_x + col, y = s.arrow_y + row;
                if (c != ' ' && x < 320 && y < 200) rgb[size_t(x + 320 * y)] = c == 'X' ? 0 : 0xffffff;
            }
    return rgb;
}

::testing::AssertionResult shows(const WindowDriver::Shot& shot, const ws::Screen& s,
                                 const std::vector<uint32_t>& palette) {
    if (shot.uneven)
        return ::testing::AssertionFailure()
               << shot.uneven << " emulated pixels are not shown as one-colour blocks " << shot.scale
               << " wide; first at (" << shot.first_uneven % 320 << ", " << shot.first_uneven / 320 << ")";
    const std::vector<uint32_t> want = expected_rgb(s, palette);
    int wrong = 0, first = -1;
    for (int i = 0; i < 320 * 200; i++)
        if (shot.rgb[size_t(i)] != want[size_t(i)] && wrong++ == 0) first = i;
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << wrong << " emulated pixels differ; first at (" << first % 320 << ", " << first / 320
           << "): expected "
           << (want[size_t(first)] == palette[s.vram[size_t(first)]]
                   ? "colour " + std::to_string(s.vram[size_t(first)])
                   : std::string("the arrow"))
           << " " << hex(want[size_t(first)])
           << (s.arrow ? ", arrow at (" + std::to_string(s.arrow_x) + ", " + std::to_string(s.arrow_y) + ")"
                       : std::string(", no arrow"))
           << "; window shows " << hex(shot.rgb[size_t(first)]);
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

struct Desktop {
    int width, height;
};

struct RealWindow : ::testing::Test {
    std::unique_ptr<VirtualDisplay> display;
    RunFolder folder;
    std::vector<uint32_t> palette = startup_palette();
    std::unique_ptr<WindowDriver> window;
    std::string xvfb, xdotool, xwd;
    pid_t program = -1;

    virtual Desktop desktop() const { return {1024, 768}; }

    void SetUp() override {
        xvfb = child_process::find_program("Xvfb");
        xdotool = child_process::find_program("xdotool");
        xwd = child_process::find_program("xwd");
        std::string missing;
        if (xvfb.empty()) missing += " Xvfb (package xvfb)";
        if (xdotool.empty()) missing += " xdotool (package xdotool)";
        if (xwd.empty()) missing += " xwd (package x11-apps)";
        if (!missing.empty()) {
            const char* require = std::getenv("MOSAK_REQUIRE_X");
            if (require && std::string(require) == "1")
                FAIL() << "MOSAK_REQUIRE_X=1, but the real-window check needs" << missing
                       << "; scripts/install-deps.sh installs them";
            GTEST_SKIP() << "the real-window check needs" << missing
                         << "; scripts/install-deps.sh installs them";
        }
        display = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display->start(xvfb, desktop().width, desktop().height)) << display->error();
        window = std::make_unique<WindowDriver>(display->name(), xdotool, xwd);

        // Started as a user starts it: from a folder holding the data files.
        const std::string log = folder.path() + "/stderr.txt";
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        child_process::Options options;
        // A sanitized build checks for leaks at exit; the desktop bus library
        // that SDL loads keeps a buffer of its own to the end.
        options.env = {"DISPLAY=" + display->name(),
                       "LSAN_OPTIONS=print_suppressions=0:suppressions=" MOSAK_SOURCE_DIR
                       "/tests/leaks-not-ours.txt"};
        options.folder = folder.path();
        options.err_fd = err;
        const std::string binary = std::string(MOSAK_BUILD_DIR) + "/mosak";
        ASSERT_EQ(::access(binary.c_str(), X_OK), 0) << "no program " << binary << " to run; build it first";
        program = child_process::start({binary}, options);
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
        // Keys go to it wherever the pointer is.
        ASSERT_TRUE(window->focus()) << window->error();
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

    std::string file(const std::string& name) const {
        std::ifstream in(folder.path() + "/" + name, std::ios::binary);
        if (!in) return "<no file>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Waits until the window shows the screen; keeps the last capture as a
    // PNG named `name` when it never does.
    ::testing::AssertionResult eventually_shows(const ws::Screen& expected, const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5 * slowdown);
        WindowDriver::Shot shot;
        ::testing::AssertionResult result = ::testing::AssertionFailure() << "no capture made";
        for (;;) {
            if (!window->capture(shot))
                result = ::testing::AssertionFailure() << window->error();
            else if ((result = shows(shot, expected, palette)))
                break;
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!result) {
            write_png(name, shot);
            result << " (the window as captured: window-" << name << ".png in the build folder)";
        }
        return result;
    }

    // One action on the real window, as the scripted host played it.
    ::testing::AssertionResult play(const Action& a) {
        bool done = false;
        switch (a.kind) {
            case Action::Move: done = window->move_to(a.x, a.y); break;
            case Action::Click: done = window->move_to(a.x, a.y) && window->click(); break;
            case Action::Press: done = window->press(); break;
            case Action::Release: done = window->release(); break;
            case Action::Type: done = window->type(a.text); break;
            case Action::Key: done = window->key(a.text); break;
        }
        if (!done) return ::testing::AssertionFailure() << window->error();
        return ::testing::AssertionSuccess();
    }

    // Plays the actions from `from` up to `to`, each followed by the wait
    // for the screen the scripted run showed after it.
    void play_all(const std::vector<Action>& actions, const ws::Replay& expected, const std::string& run,
                  size_t from = 0, size_t to = SIZE_MAX) {
        ASSERT_TRUE(expected.ok) << "the scripted run: " << expected.error;
        for (size_t i = from; i < std::min(to, actions.size()); i++) {
            ASSERT_TRUE(play(actions[i])) << "action " << i;
            if (actions[i].then_at_once && i + 1 < std::min(to, actions.size())) continue;
            ASSERT_TRUE(eventually_shows(expected.after[i], run + "-" + std::to_string(i)))
                << "after action " << i << " of " << actions.size();
        }
    }

    WindowDriver::Geometry geometry() {
        WindowDriver::Geometry g;
        EXPECT_TRUE(window->geometry(g)) << window->error();
        return g;
    }
    // Waits until the window has this size.
    ::testing::AssertionResult eventually_sized(int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5 * slowdown);
        WindowDriver::Geometry g;
        for (;;) {
            if (!window->geometry(g)) return ::testing::AssertionFailure() << window->error();
            if (g.width == width && g.height == height) return ::testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() >= deadline)
                return ::testing::AssertionFailure() << "the window is " << g.width << " x " << g.height
                                                     << ", not " << width << " x " << height;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Escape ends the program, with status 0.
    void escape_ends_the_program() {
        ASSERT_TRUE(window->key("Escape")) << window->error();
        ends_with_status_0("Escape");
    }
    // The program ends soon after `what`, with status 0.
    void ends_with_status_0(const std::string& what) {
        int status = 0;
        ASSERT_TRUE(child_process::wait_for(program, 5000 * slowdown, status))
            << "still running " << 5 * slowdown << " s after " << what;
        program = -1;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; it said: " << said();
        EXPECT_EQ(WEXITSTATUS(status), 0) << "it said: " << said();
    }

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

// ---- A whole session, at four views of the picture ----

// Pattern pixels the session draws, and their colours.
struct Pixel {
    int x, y;
    uint8_t colour;
};
const std::vector<Pixel> session_pixels = {
    {3, 2, 15}, {10, 7, 15}, {5, 10, 15}, {6, 10, 15}, {7, 11, 15}, {6, 12, 42},
};

// A picture file of those pixels cut to their bounding box, as a save
// writes it: width, height, then the rows.
std::string trimmed_picture(const std::vector<Pixel>& pixels) {
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
    for (const Pixel& p : pixels) {
        x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
    }
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::string bytes(size_t(2 + w * h), '\0');
    bytes[0] = char(w);
    bytes[1] = char(h);
    for (const Pixel& p : pixels) bytes[size_t(2 + (p.x - x1) + w * (p.y - y1))] = char(p.colour);
    return bytes;
}

std::vector<Action> session() {
    const ws::MenuPlace save_as = ws::find_menu_entry("Save as...");
    EXPECT_TRUE(save_as.found) << "no \"Save as...\" in MOSAK.MNU";
    return {
        ws::move(rest_x, rest_y),
        // Quick clicks with the pencil in colour 15.
        ws::cell(3, 2), ws::cell(10, 7),
        // A drag: every cell the pointer rests in is drawn.
        ws::cell(5, 10, Action::Move), ws::press(), ws::cell(6, 10, Action::Move),
        ws::cell(7, 11, Action::Move), ws::release(),
        // Colour 42 from the strip, proven by drawing with it; the pointer
        // moves on at once after the pick.
        ws::at_once(ws::strip_colour(42)), ws::move(rest_x, rest_y), ws::cell(6, 12),
        // File, and on at once to "Save as...", a name, Enter.
        ws::at_once(ws::click(save_as.title_x, save_as.title_y)), ws::move(save_as.entry_x, save_as.entry_y),
        ws::press(),
        ws::release(), ws::type("TILE.PIC"), ws::key("Return", 13), ws::move(rest_x, rest_y),
    };
}

enum class Shape { Opening, Resized, Tall, TallResized };

struct SessionCase {
    const char* name;
    Shape shape;
    int scale;  // screen columns per emulated column in that view
};

void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

struct RealWindowSession : RealWindow, ::testing::WithParamInterface<SessionCase> {};

TEST_P(RealWindowSession, DrawPickSaveAndEscape) {
    const SessionCase& c = GetParam();
    const std::vector<Action> actions = session();
    const ws::Replay expected = ws::replay(actions);
    const std::string saved = trimmed_picture(session_pixels);
    ASSERT_EQ(expected.files.count("TILE.PIC"), 1u) << "the scripted run saved nothing";
    EXPECT_EQ(expected.files.at("TILE.PIC"), saved) << "the scripted run";

    // The opening view holds the picture three times; the others each give
    // a different scale, and the pointer must land where the arrow says.
    switch (c.shape) {
        case Shape::Opening: break;
        case Shape::Resized:
            // Odd both ways: twice the picture with a letterbox all round.
            ASSERT_TRUE(window->resize(701, 555)) << window->error();
            ASSERT_TRUE(eventually_sized(701, 555));
            break;
        case Shape::Tall:
            ASSERT_TRUE(window->key("alt+a")) << window->error();
            window->set_tall_pixels(true);
            break;
        case Shape::TallResized:
            // The shape outlives a resize: three columns and 3.6 rows a pixel.
            ASSERT_TRUE(window->key("alt+a")) << window->error();
            window->set_tall_pixels(true);
            ASSERT_TRUE(window->place(5, 9)) << window->error();
            ASSERT_TRUE(window->resize(1003, 749)) << window->error();
            ASSERT_TRUE(eventually_sized(1003, 749));
            break;
    }
    EXPECT_EQ(window->view(geometry()).scale, c.scale);
    play_all(actions, expected, c.name);
    if (HasFatalFailure()) return;

    escape_ends_the_program();
    EXPECT_EQ(file("TILE.PIC"), saved);
}

INSTANTIATE_TEST_SUITE_P(Views, RealWindowSession,
                         ::testing::Values(SessionCase{"opening", Shape::Opening, 3},
                                           SessionCase{"resized", Shape::Resized, 2},
                                           SessionCase{"tall", Shape::Tall, 2},
                                           SessionCase{"tall_resized", Shape::TallResized, 3}),
                         [](const ::testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

// ---- What a desktop user expects of the window ----

struct DesktopCase {
    const char* name;
    Desktop desk;
    int width, height;  // the window it opens
};
void PrintTo(const DesktopCase& c, std::ostream* out) { *out << c.name; }

struct RealWindowOnDesktop : RealWindow, ::testing::WithParamInterface<DesktopCase> {
    Desktop desktop() const override { return GetParam().desk; }
};

// The largest whole multiple of the picture that fits the desktop, whichever
// side limits it, wholly on the desktop; and idle it costs next to nothing.
TEST_P(RealWindowOnDesktop, OpensAtTheLargestScaleThatFits) {
    const DesktopCase& c = GetParam();
    const WindowDriver::Geometry g = geometry();
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= c.desk.width && g.y + g.height <= c.desk.height)
        << "window at (" << g.x << ", " << g.y << ")";

    const std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(23, 19)};
    play_all(actions, ws::replay(actions), c.name);
    if (HasFatalFailure()) return;

    // Waiting for input costs next to nothing.
    const double before = cpu_seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double used = cpu_seconds() - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used, 0.1) << "the idle program used " << used * 100 << "% of a core";
    escape_ends_the_program();
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealWindowOnDesktop,
                         ::testing::Values(DesktopCase{"square", {1024, 768}, 960, 600},
                                           DesktopCase{"narrow", {800, 500}, 640, 400},
                                           DesktopCase{"wide", {1920, 1080}, 1600, 1000}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) { return info.param.name; });

// Alt+Enter fills the desktop (with no window manager to ask, the window
// covers it itself) and gives the old window back; the picture stays crisp
// and the pointer lands where the arrow shows at every step.
TEST_F(RealWindow, AltEnterTogglesFullscreen) {
    const WindowDriver::Geometry windowed = geometry();
    const std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(3, 2), ws::move(rest_x, rest_y),
                                      ws::cell(4, 5), ws::move(rest_x, rest_y), ws::cell(6, 6)};
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, "windowed", 0, 2);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(window->key("alt+Return")) << window->error();
    ASSERT_TRUE(eventually_sized(desktop().width, desktop().height));
    const WindowDriver::Geometry full = geometry();
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    play_all(actions, expected, "fullscreen", 2, 4);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(window->key("alt+Return")) << window->error();
    ASSERT_TRUE(eventually_sized(windowed.width, windowed.height));
    const WindowDriver::Geometry back = geometry();
    EXPECT_EQ(back.x, windowed.x);
    EXPECT_EQ(back.y, windowed.y);
    play_all(actions, expected, "windowed-again", 4);
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// A button held when the window loses the focus counts as released: moving
// on over the grid and out over the menu bar draws and opens nothing. The
// release then reaches no window of ours, and the next click must still
// work, be it quick or held.
TEST_F(RealWindow, FocusLossReleasesHeldButtons) {
    const std::string xlogo = child_process::find_program("xlogo");
    ASSERT_FALSE(xlogo.empty()) << "needs xlogo (package x11-apps) as the other window";
    child_process::Options options;
    options.env = {"DISPLAY=" + display->name()};
    // Bottom right, clear of our window.
    const pid_t other = child_process::start({xlogo, "-geometry", "20x20+1000+740"}, options);
    ASSERT_GT(other, 0);
    struct Stop {
        pid_t pid;
        ~Stop() { child_process::stop(pid); }
    } stop_other{other};
    std::string other_window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10 * slowdown);
    while ((other_window = window->search("xlogo")).empty())
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no xlogo window";

    // As the scripted host has it: the button lets go right after the press.
    // Each round: press in a cell (0), focus away (after 1), move over two
    // cells (2, 3) and out past the top left corner (4), release, focus
    // back, click again (5 on).
    std::vector<Action> actions{ws::move(rest_x, rest_y)};
    std::vector<size_t> rounds;
    for (int round = 0; round < 2; round++) {
        rounds.push_back(actions.size());
        const int row = 2 + 6 * round;
        for (const Action& a : {ws::cell(3, row, Action::Move), ws::press(), ws::release(),
                                ws::cell(8, row, Action::Move), ws::cell(12, row, Action::Move), ws::move(0, 0)})
            actions.push_back(a);
        if (round == 0) {
            actions.push_back(ws::cell(4, row + 2));  // quick
        } else {
            actions.push_back(ws::cell(4, row + 2, Action::Move));  // held while the screen is read
            actions.push_back(ws::press());
            actions.push_back(ws::release());
        }
    }
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    play_all(actions, expected, "focus", 0, 1);
    for (size_t r = 0; r < rounds.size() && !HasFatalFailure(); r++) {
        const size_t at = rounds[r];
        const std::string name = "focus-" + std::to_string(r);
        ASSERT_TRUE(window->focus()) << window->error();
        play_all(actions, expected, name, at, at + 2);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(window->focus(other_window)) << window->error();
        play_all(actions, expected, name + "-lost", at + 3, at + 5);
        if (HasFatalFailure()) return;
        const WindowDriver::Geometry g = geometry();
        ASSERT_TRUE(window->move_to_screen(std::max(0, g.x - 20), std::max(0, g.y - 20)));
        ASSERT_TRUE(eventually_shows(expected.after[at + 5], name + "-outside"));
        ASSERT_TRUE(window->release()) << window->error();
        ASSERT_TRUE(eventually_shows(expected.after[at + 5], name + "-released"));
        ASSERT_TRUE(window->focus()) << window->error();
        play_all(actions, expected, name + "-back", at + 6, r + 1 < rounds.size() ? rounds[r + 1] : actions.size());
    }
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// Closing the window, as a window manager's close button asks, ends the
// program as "Exit" does: with status 0, whatever is open at the time, and
// an open dialog answers as Escape would, so nothing is saved.
struct CloseCase {
    const char* name;
    std::vector<Action> (*before)();
    std::vector<uint8_t> way_out;  // for the scripted run
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

struct RealWindowClose : RealWindow, ::testing::WithParamInterface<CloseCase> {};

TEST_P(RealWindowClose, EndsTheProgramLikeExit) {
    const std::string closer = std::string(MOSAK_BUILD_DIR) + "/x_close_window";
    ASSERT_EQ(::access(closer.c_str(), X_OK), 0) << "no " << closer << " (it needs libx11-dev)";
    const std::vector<Action> actions = GetParam().before();
    const ws::Replay expected = ws::replay(actions, GetParam().way_out);
    play_all(actions, expected, std::string("close-") + GetParam().name);
    if (HasFatalFailure()) return;

    const child_process::Result sent =
        child_process::run({closer, window->window()}, 5000, {"DISPLAY=" + display->name()});
    ASSERT_TRUE(sent.finished && sent.status == 0) << "x_close_window failed";
    ends_with_status_0("the window was closed");
    if (HasFatalFailure()) return;
    EXPECT_EQ(file("TILE.PIC"), "<no file>");
}

std::vector<Action> drawn_only() { return {ws::move(rest_x, rest_y), ws::cell(3, 2), ws::move(rest_x, rest_y)}; }
std::vector<Action> with_file_menu_open() {
    const ws::MenuPlace save_as = ws::find_menu_entry("Save as...");
    return {ws::move(rest_x, rest_y), ws::cell(3, 2), ws::click(save_as.title_x, save_as.title_y),
            ws::move(rest_x, rest_y)};
}
std::vector<Action> with_name_typed_in_save_as() {
    const ws::MenuPlace save_as = ws::find_menu_entry("Save as...");
    return {ws::move(rest_x, rest_y),        ws::cell(3, 2),
            ws::at_once(ws::click(save_as.title_x, save_as.title_y)),
            ws::move(save_as.entry_x, save_as.entry_y), ws::press(), ws::release(),
            ws::type("TILE.PIC"),             ws::move(rest_x, rest_y)};
}

INSTANTIATE_TEST_SUITE_P(Moments, RealWindowClose,
                         ::testing::Values(CloseCase{"idle", drawn_only, {27}},
                                           CloseCase{"menu_open", with_file_menu_open, {27}},
                                           CloseCase{"dialog_open", with_name_typed_in_save_as, {27, 27}}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
