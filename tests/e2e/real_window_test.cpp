// The built program in a real X window, met as a user meets it: started
// under a private X server, driven with real pointer and key events, and its
// window read back and compared, emulated pixel by emulated pixel, with what
// the scripted host shows for the same actions.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/kept_pattern_file.h"
#include "e2e/pattern_run.h"
#include "e2e/run_folder.h"
#include "e2e/virtual_display.h"
#include "e2e/window_driver.h"
#include "e2e/window_session.h"
#include "formats/formats.h"
#include "support/frame_check.h"
#include "platform/pc/dac_colour.h"
#include "platform/replay/frame_sha256.h"
#include "platform/replay/replay_host.h"
#include "platform/pc/pointer_image.h"
#include "platform/replay/session_file.h"
#include "platform/replay/sha256.h"
#include "support/file_text.h"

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
    const std::vector<uint8_t> dac = kept_file::startup_dac();
    std::vector<uint32_t> rgb(256, 0);
    for (size_t n = 0; n < rgb.size(); n++)
        rgb[n] = uint32_t(platform::dac_to_8bit(dac[3 * n])) << 16 |
                 uint32_t(platform::dac_to_8bit(dac[3 * n + 1])) << 8 | platform::dac_to_8bit(dac[3 * n + 2]);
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
    frame_check::write_png(std::string(MOSAK_BUILD_DIR) + "/window-" + name + ".png", pixels.data(), 320, 200,
                           palette);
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
    // What the program is started with, after its name.
    virtual std::vector<std::string> arguments() const { return {}; }
    // More of its environment.
    virtual std::vector<std::string> environment() const { return {}; }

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
        // Unsaved patterns are kept in a state folder of the run's own.
        options.env = child_process::with_state_in(
            state_home(), {"DISPLAY=" + display->name(), "LSAN_OPTIONS=print_suppressions=0:suppressions=" MOSAK_SOURCE_DIR
                                                         "/tests/leaks-not-ours.txt"});
        for (const std::string& variable : environment()) options.env.push_back(variable);
        options.folder = folder.path();
        options.err_fd = err;
        const std::string binary = std::string(MOSAK_BUILD_DIR) + "/mosak";
        ASSERT_EQ(::access(binary.c_str(), X_OK), 0) << "no program " << binary << " to run; build it first";
        std::vector<std::string> line{binary};
        for (const std::string& a : arguments()) line.push_back(a);
        program = child_process::start(line, options);
        ::close(err);
        ASSERT_GT(program, 0);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10 * slowdown);
        // "mosak" and what follows it: the file's name, the tool.
        while (!window->find("mosak( .+)?")) {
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

    std::string state_home() const { return folder.path() + "/state"; }

    std::string said() const {
        std::ifstream in(folder.path() + "/stderr.txt");
        std::string all((std::istreambuf_iterator<char>(in)), {});
        return all.empty() ? "nothing" : all;
    }

    std::string file(const std::string& name) const { return file_text(folder.path() + "/" + name); }

    // The one unsaved pattern kept is the start-up pattern as `vram` shows
    // it; its file's name.
    std::string expect_one_kept_screen(const std::vector<uint8_t>& vram) const {
        const auto kept = kept_file::in_folder(state_home() + "/mosak");
        EXPECT_EQ(kept.size(), 1u) << "it said: " << said();
        if (kept.size() != 1) return {};
        EXPECT_EQ(kept.begin()->second, kept_file::of_screen(24, 20, vram.data(), kept_file::startup_dac().data()));
        return kept.begin()->first;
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
            case Action::Nudge: done = window->move_by(a.x, a.y); break;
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

    // Waits until the window has this title.
    ::testing::AssertionResult eventually_named(const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5 * slowdown);
        for (;;) {
            const std::string now = window->name();
            if (now == title) return ::testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() >= deadline)
                return ::testing::AssertionFailure() << "the window is named \"" << now << "\"";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Escape ends the program, with status 0.
    void escape_ends_the_program() {
        ASSERT_TRUE(window->key("Escape")) << window->error();
        ends_with_status_0("Escape");
    }
    // Closed from outside, as a window manager's close button closes it, the
    // program ends with status 0.
    void close_window() {
        const std::string closer = std::string(MOSAK_BUILD_DIR) + "/x_close_window";
        ASSERT_EQ(::access(closer.c_str(), X_OK), 0) << "no " << closer << " (it needs libx11-dev)";
        const child_process::Result sent =
            child_process::run({closer, window->window()}, 5000, {"DISPLAY=" + display->name()});
        ASSERT_TRUE(sent.finished && sent.status == 0) << "x_close_window failed";
        ends_with_status_0("the window was closed");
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
    // Sends the program `signal` and waits for it to end; `status` is how it
    // ended.
    void signal_ends_the_program(int signal, int& status) {
        ASSERT_EQ(::kill(program, signal), 0);
        ASSERT_TRUE(child_process::wait_for(program, 5000 * slowdown, status)) << "still running after the signal";
        program = -1;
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
    // The window's title names the file just saved, with nothing unsaved.
    EXPECT_TRUE(eventually_named("mosak \xE2\x80\x94 TILE.PIC \xE2\x80\x94 Pencil"));

    escape_ends_the_program();
    EXPECT_EQ(file("TILE.PIC"), saved);
}

INSTANTIATE_TEST_SUITE_P(Views, RealWindowSession,
                         ::testing::Values(SessionCase{"opening", Shape::Opening, 3},
                                           SessionCase{"resized", Shape::Resized, 2},
                                           SessionCase{"tall", Shape::Tall, 2},
                                           SessionCase{"tall_resized", Shape::TallResized, 3}),
                         [](const ::testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

// ---- A seam mended in the middle ----

// Opens a menu entry as a hand does: the title, then the entry, pressed and
// let go.
std::vector<Action> choose_entry(const std::string& entry) {
    const ws::MenuPlace place = ws::find_menu_entry(entry);
    EXPECT_TRUE(place.found) << "no \"" << entry << "\" in MOSAK.MNU";
    return {ws::at_once(ws::click(place.title_x, place.title_y)), ws::move(place.entry_x, place.entry_y),
            ws::press(), ws::release()};
}

// The same, and the pointer back to its resting place.
std::vector<Action> menu_entry(const std::string& name) {
    std::vector<Action> actions = choose_entry(name);
    actions.push_back(ws::move(rest_x, rest_y));
    return actions;
}

// A stroke broken where the right edge meets the left goes to the middle,
// is mended there and goes back to the edges; Ctrl+Z takes back each step.
TEST_F(RealWindow, ASeamMovesToTheMiddleIsMendedAndMovesBack) {
    std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(23, 5), ws::cell(0, 6)};
    const size_t drawn = actions.size() - 1;
    for (const Action& a : menu_entry("Shift Half")) actions.push_back(a);
    actions.push_back(ws::cell(12, 15));
    for (const Action& a : menu_entry("Shift Half")) actions.push_back(a);
    const size_t mended = actions.size() - 1;
    for (int n = 0; n < 3; n++) actions.push_back(ws::key("ctrl+z", 26));
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    const std::vector<uint8_t>& back = expected.after[mended].vram;
    for (auto [x, y] : {std::pair{23, 5}, {0, 5}, {0, 6}})
        EXPECT_EQ(back[size_t(220 + x + 320 * (95 + y))], 15) << "the scripted run: " << x << ", " << y;
    EXPECT_TRUE(expected.after.back().vram == expected.after[drawn].vram) << "three undos in the scripted run";
    play_all(actions, expected, "seam");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// Two tiles side by side in the window: a dot in the first, "Add Tile", a
// dot of another colour in the copy, "Show Set". The window shows the
// checkerboard the scripted run gives, each copy beside the pattern area's
// own the other tile.
TEST_F(RealWindow, TwoTilesShownAsASetMakeACheckerboard) {
    std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(0, 0)};
    for (const Action& a : menu_entry("Add Tile")) actions.push_back(a);
    actions.push_back(ws::at_once(ws::strip_colour(42)));
    actions.push_back(ws::move(rest_x, rest_y));
    actions.push_back(ws::cell(1, 0));
    for (const Action& a : menu_entry("Show Set")) actions.push_back(a);
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    // Pattern pixels (0, 0) and (1, 0) of the copies i right and j down, at
    // (220 + 24 i, 95 + 20 j): tile 1 has only the first dot, tile 2 both.
    const std::vector<uint8_t>& shown = expected.after.back().vram;
    for (auto [i, j] : {std::pair{1, 0}, {0, 5}, {-8, 5}, {4, -1}})
        EXPECT_EQ(shown[size_t(221 + 24 * i + 320 * (95 + 20 * j))], (i + j) % 2 != 0 ? 0 : 42) << i << ", " << j;
    for (auto [i, j] : {std::pair{4, 0}, {1, 5}, {-9, 5}})
        EXPECT_EQ(shown[size_t(221 + 24 * i + 320 * (95 + 20 * j))], 42) << i << ", " << j;
    play_all(actions, expected, "tile-set");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// ---- The mouse as the program uses its driver ----

// The number dialog counts the mouse's own motion, as the driver's motion
// counters do: moving on to the right past the window's edge goes on
// counting, 2 mickeys an emulated pixel, a step for every 11.
TEST_F(RealWindow, ValueDialogCountsTheMotionPastTheWindowsEdge) {
    std::vector<Action> actions{ws::move(rest_x, rest_y)};
    for (const Action& a : choose_entry("Grid Colour")) actions.push_back(a);
    const size_t opened = actions.size();
    // 960 screen pixels, from the left part of the window: well past its edge.
    for (const Action& a : ws::nudges(60, 16, 0, 3)) actions.push_back(a);
    actions.push_back(ws::key("Return", 13));
    actions.push_back(ws::move(rest_x, rest_y));
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    // The grid's lines show the colour kept: from 8, none for the motion
    // made on the way to the entry, then a step whenever the collected
    // motion passes 10.
    int steps = 0, collected = 0;
    for (size_t i = opened; i < actions.size(); i++) {
        if (actions[i].kind != Action::Nudge) continue;
        collected += actions[i].mickeys_x;
        if (collected > 10) steps++, collected = 0;
    }
    EXPECT_GE(steps, 35);  // 640 mickeys: the window's width is no limit
    EXPECT_EQ(expected.after.back().vram[5 + 320 * 15], 8 + steps);
    ASSERT_EQ(window->view(geometry()).scale, 3);
    play_all(actions, expected, "value-motion", 0, opened);
    if (HasFatalFailure()) return;
    // Each move waits to be seen, so the window takes them one at a time.
    play_all(actions, expected, "value-motion", opened);
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// Every number box opens at its number, however far the pointer went before
// it opened: Enter at once changes nothing, on the screen or in the colours.
TEST_F(RealWindow, AnUntouchedNumberBoxChangesNothing) {
    struct Box {
        const char* entry;
        std::vector<Action> answers;
    };
    const Action enter = ws::key("Return", 13);
    const Box boxes[] = {
        {"Grid Colour", {enter}},
        {"Shift...", {enter, enter}},
        {"Edit Colour", {enter, enter, enter}},
        {"Air Speed", {enter, enter}},
        {"Shade Range", {enter, enter}},
        {"Export Tiles...", {enter, enter, ws::key("Escape", 27)}},
    };
    std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(3, 2), ws::cell(20, 17), ws::move(rest_x, rest_y)};
    const size_t drawn = actions.size() - 1;
    for (const Box& b : boxes) {
        // The long way round the screen, then to the menu.
        for (auto [x, y] : {std::pair{319, 199}, {0, 199}, {319, 120}, {0, 60}, {300, 30}})
            actions.push_back(ws::move(x, y));
        const ws::MenuPlace place = ws::find_menu_entry(b.entry);
        actions.push_back(ws::move(place.title_x, place.title_y));
        for (const Action& a : choose_entry(b.entry)) actions.push_back(a);
        actions.insert(actions.end(), b.answers.begin(), b.answers.end());
        actions.push_back(ws::move(rest_x, rest_y));
    }
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_TRUE(expected.after.back().vram == expected.after[drawn].vram) << "the scripted run's screen";
    EXPECT_TRUE(expected.after.back().dac == expected.after[drawn].dac) << "the scripted run's colours";
    play_all(actions, expected, "untouched-boxes");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// The title tells what the next click does: the tool chosen by its key, by
// its entry, Wrap Drawing, and the ramp while it waits for its far end.
TEST_F(RealWindow, TheTitleTellsTheToolWrapDrawingAndTheRampsWait) {
    const std::string dash = " \xE2\x80\x94 ";
    std::vector<Action> actions{ws::move(rest_x, rest_y), ws::key("l", 'l')};
    const size_t line = actions.size();
    for (const Action& a : menu_entry("Wrap Drawing")) actions.push_back(a);
    const size_t wrap = actions.size();
    for (const Action& a : choose_entry("Colour Ramp")) actions.push_back(a);
    const size_t ramp = actions.size();
    // The far end picked is the near one: no colour changes, the wait ends.
    actions.insert(actions.end(), {ws::strip_colour(15), ws::move(rest_x, rest_y)});
    const size_t ramped = actions.size();
    for (const Action& a : menu_entry("Envelop")) actions.push_back(a);
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_TRUE(eventually_named("mosak" + dash + "Pencil"));
    const std::pair<size_t, std::string> titles[] = {
        {line, "Line"},
        {wrap, "Line, Wrap Drawing"},
        {ramp, "Colour Ramp: click the far end"},
        {ramped, "Line, Wrap Drawing"},
        {actions.size(), "Envelop, Wrap Drawing"},
    };
    size_t from = 0;
    for (const auto& [to, title] : titles) {
        play_all(actions, expected, "title", from, to);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(eventually_named("mosak" + dash + title)) << "after action " << to - 1;
        from = to;
    }
    escape_ends_the_program();
}

// The program keeps the choice in the settings file of the config folder
// its environment names.
TEST_F(RealWindow, KeepScreenColourIsKeptInTheSettingsFile) {
    std::vector<Action> actions{ws::move(rest_x, rest_y)};
    for (const Action& a : menu_entry("Keep Screen Colours")) actions.push_back(a);
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, "settings");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
    EXPECT_EQ(file_text(state_home() + "/config/mosak/settings"), "keep-screen-colours on\n");
}

// A line dragged out past the grid: the driver holds the pointer at the
// grid's edge, the desktop pointer is held there too, and moving back brings
// the end back from that edge, not from wherever the mouse went.
TEST_F(RealWindow, ConfinedDragComesBackFromWhereTheDriverHeldIt) {
    std::vector<Action> actions{ws::move(rest_x, rest_y)};
    for (const Action& a : choose_entry("Line")) actions.push_back(a);
    actions.push_back(ws::cell(3, 5, Action::Move));
    actions.push_back(ws::press());
    for (const Action& a : ws::nudges(1, 600, 0, 3)) actions.push_back(a);  // far out to the right
    for (const Action& a : ws::nudges(1, -40, 30, 3)) actions.push_back(a);  // and back in
    actions.push_back(ws::release());
    actions.push_back(ws::move(rest_x, rest_y));
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    // The line ends 27 mickeys back from the grid's last column (196): at
    // column 182, 10 rows further down.
    const std::vector<uint8_t>& drawn = expected.after.back().vram;
    EXPECT_EQ(drawn[size_t(182 + 320 * (59 + 10))], 15);
    EXPECT_NE(drawn[size_t(190 + 320 * (59 + 10))], 15);
    ASSERT_EQ(window->view(geometry()).scale, 3);
    play_all(actions, expected, "confined-drag");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

// After a drag of each kind, ended in the grid or out past it, the driver's
// range is the whole screen again, and the desktop pointer may leave the
// window: the mouse moved on to the left ends up beyond its edge.
struct DragCase {
    const char* name;
    const char* tool;
    bool ends_outside;
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

struct RealWindowAfterADrag : RealWindow, ::testing::WithParamInterface<DragCase> {};

TEST_P(RealWindowAfterADrag, LetsThePointerLeaveTheWindow) {
    const DragCase& c = GetParam();
    std::vector<Action> actions{ws::move(rest_x, rest_y)};
    for (const Action& a : choose_entry(c.tool)) actions.push_back(a);
    actions.insert(actions.end(), {ws::cell(3, 5, Action::Move), ws::press(), ws::cell(9, 8, Action::Move)});
    if (c.ends_outside)
        for (const Action& a : ws::nudges(1, 600, 0, 3)) actions.push_back(a);
    actions.insert(actions.end(), {ws::release(), ws::move(rest_x, rest_y)});
    const ws::Replay expected = ws::replay(actions);
    ASSERT_TRUE(expected.ok) << expected.error;
    ASSERT_EQ(window->view(geometry()).scale, 3);
    play_all(actions, expected, std::string("after-drag-") + c.name);
    if (HasFatalFailure()) return;

    // Straight to the left in steps, as a hand moves it: a pointer barrier
    // holds what crosses it step by step, where one long jump may pass it.
    const WindowDriver::Geometry g = geometry();
    ASSERT_GT(g.x, 0) << "the window touches the desktop's left edge";
    int x = g.x + g.width, y = 0;
    for (int step = 0; step < 30 && x >= g.x; step++)
        ASSERT_TRUE(window->move_by(-80, 0) && window->pointer(x, y)) << window->error();
    EXPECT_LT(x, g.x) << "the pointer is held at (" << x << ", " << y << "), in the window at (" << g.x << ", "
                      << g.y << ")";
    escape_ends_the_program();
}

INSTANTIATE_TEST_SUITE_P(Tools, RealWindowAfterADrag,
                         ::testing::Values(DragCase{"line", "Line", false},
                                           DragCase{"full_box", "Full Box", false},
                                           DragCase{"empty_box", "Empty Box", false},
                                           DragCase{"paintbrush", "Paintbrush", false},
                                           DragCase{"line_ending_outside", "Line", true},
                                           DragCase{"paintbrush_ending_outside", "Paintbrush", true}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// Without a sound device the speaker is mute and says so once: the beeps of
// keys dropped from a full keyboard buffer (typed while a line is dragged)
// print nothing more, however many there are.
struct RealWindowWithoutSound : RealWindow {
    std::vector<std::string> environment() const override {
        return {"SDL_AUDIODRIVER=alsa", "AUDIODEV=no-such-device"};
    }
};

TEST_F(RealWindowWithoutSound, SaysSoOnceAndNotAtEveryBeep) {
    const std::vector<Action> actions{ws::move(rest_x, rest_y), ws::key("l", 'l'), ws::cell(3, 5, Action::Move)};
    play_all(actions, ws::replay(actions), "without-sound");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(window->press()) << window->error();
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
        return n;
    };
    std::string after_first;
    for (int round = 0; round < 2; round++) {
        ASSERT_TRUE(window->type(std::string(20, '1'))) << window->error();
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * slowdown));
        if (round == 0) after_first = said();
    }
    EXPECT_EQ(count(after_first, "mosak: no sound: "), 1u) << after_first;
    EXPECT_EQ(said(), after_first) << "the second round of beeps printed more";
    ASSERT_TRUE(window->release()) << window->error();
    escape_ends_the_program();
}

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

// Ctrl+Z and Ctrl+Y, and the menus' "Undo" and "Redo", take strokes back and
// do them again in the real window as on the scripted host.
TEST_F(RealWindow, UndoAndRedoFromTheKeysAndTheMenus) {
    const ws::MenuPlace undo = ws::find_menu_entry("Undo"), redo = ws::find_menu_entry("Redo");
    ASSERT_TRUE(undo.found && redo.found) << "no \"Undo\" or \"Redo\" in MOSAK.MNU";
    const std::vector<Action> actions{
        ws::move(rest_x, rest_y), ws::cell(3, 2), ws::cell(5, 10, Action::Move), ws::press(),
        ws::cell(8, 12, Action::Move), ws::release(), ws::move(rest_x, rest_y),
        ws::key("ctrl+z", 26), ws::key("ctrl+z", 26), ws::key("ctrl+y", 25),
        ws::click(undo.title_x, undo.title_y), ws::click(undo.entry_x, undo.entry_y),
        ws::click(redo.title_x, redo.title_y), ws::click(redo.entry_x, redo.entry_y),
        ws::move(rest_x, rest_y)};
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, "undo");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
}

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

// ---- The pattern as PNG, out and back in ----

// Chooses a menu entry as a hand does: onto the title, a click, then on at
// once to the entry. The pointer rests on the title before the click, so
// the press cannot land on the way there.
void choose_entry(std::vector<Action>& actions, const std::string& entry) {
    const ws::MenuPlace place = ws::find_menu_entry(entry);
    actions.push_back(ws::move(place.title_x, place.title_y));
    for (const Action& a : choose_entry(entry)) actions.push_back(a);
}

// Exported whole and as a sheet, then, after "New", imported again with the
// file's palette: the files are the scripted run's to the byte, and the
// window shows the pattern back.
TEST_F(RealWindow, ExportTilesAndImportPng) {
    std::vector<Action> actions{ws::move(rest_x, rest_y), ws::cell(3, 2), ws::cell(23, 19),
                                ws::at_once(ws::strip_colour(42)), ws::move(rest_x, rest_y), ws::cell(0, 0)};
    choose_entry(actions, "Export PNG...");
    actions.insert(actions.end(), {ws::type("OUT.PNG"), ws::key("Return", 13), ws::move(rest_x, rest_y)});
    // The two value dialogs open at their numbers.
    choose_entry(actions, "Export Tiles...");
    actions.insert(actions.end(), {ws::key("Return", 13), ws::key("Return", 13), ws::type("SHEET.PNG"),
                                   ws::key("Return", 13), ws::move(rest_x, rest_y)});
    choose_entry(actions, "New");
    actions.push_back(ws::move(rest_x, rest_y));
    choose_entry(actions, "Import PNG...");
    actions.insert(actions.end(), {ws::type("OUT.PNG"), ws::key("Return", 13), ws::key("Return", 13),
                                   ws::move(rest_x, rest_y)});
    const ws::Replay expected = ws::replay(actions);
    ASSERT_EQ(expected.files.count("OUT.PNG"), 1u) << "the scripted run exported nothing";
    ASSERT_EQ(expected.files.count("SHEET.PNG"), 1u) << "the scripted run made no sheet";
    const std::vector<uint8_t> out(expected.files.at("OUT.PNG").begin(), expected.files.at("OUT.PNG").end());
    const formats::read_result pattern = formats::read_png(out, formats::palette6{});
    ASSERT_EQ(pattern.error, formats::fault::none) << formats::describe(pattern);
    EXPECT_EQ(pattern.pic.indices[3 + 24 * 2], 15);
    EXPECT_EQ(pattern.pic.indices[0], 42);
    const std::string& sheet_file = expected.files.at("SHEET.PNG");
    const formats::read_result sheet =
        formats::read_png(std::vector<uint8_t>(sheet_file.begin(), sheet_file.end()), formats::palette6{});
    ASSERT_EQ(sheet.error, formats::fault::none) << formats::describe(sheet);
    EXPECT_EQ(sheet.pic.height, 40);
    EXPECT_EQ(sheet.pic.indices, formats::tiled(pattern.pic, sheet.pic.width / 24, 2).indices);
    // The grid and the pattern as drawn; a load leaves the background empty.
    auto grid_and_pattern = [](const std::vector<uint8_t>& vram) {
        std::vector<uint8_t> kept;
        for (int y = 15; y < 176; y++)
            kept.insert(kept.end(), vram.begin() + 320 * y + 5, vram.begin() + 320 * y + 198);
        for (int y = 95; y < 115; y++)
            kept.insert(kept.end(), vram.begin() + 320 * y + 220, vram.begin() + 320 * y + 244);
        return kept;
    };
    EXPECT_EQ(grid_and_pattern(expected.after.back().vram), grid_and_pattern(expected.after[5].vram))
        << "the import shows the pattern drawn";

    play_all(actions, expected, "png");
    if (HasFatalFailure()) return;
    escape_ends_the_program();
    EXPECT_EQ(file("OUT.PNG"), expected.files.at("OUT.PNG"));
    EXPECT_EQ(file("SHEET.PNG"), expected.files.at("SHEET.PNG"));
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
    const std::vector<Action> actions = GetParam().before();
    const ws::Replay expected = ws::replay(actions, GetParam().way_out);
    play_all(actions, expected, std::string("close-") + GetParam().name);
    if (HasFatalFailure()) return;

    close_window();
    if (HasFatalFailure()) return;
    EXPECT_EQ(file("TILE.PIC"), "<no file>");
    // What was drawn (action 1 of each) is kept all the same.
    expect_one_kept_screen(expected.after[1].vram);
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

// A line drag holds the program until the button is let go, so a close
// then ends it from the window's side; the drawing made before the drag is
// kept all the same, without the band of the unfinished line.
TEST_F(RealWindow, ClosedDuringALineDragKeepsTheDrawing) {
    std::vector<Action> actions = drawn_only();
    actions.push_back(ws::key("l", 'l'));
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, "close-in-drag");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(play(ws::cell(8, 8, Action::Move)) && play(ws::press()) && play(ws::cell(12, 11, Action::Move)))
        << window->error();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    close_window();
    window->release();
    if (HasFatalFailure()) return;
    expect_one_kept_screen(expected.after[1].vram);
}

// Ended from outside or by a crash, the program still keeps the drawing,
// and ends by that signal.
struct KillCase {
    const char* name;
    int signal;
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

struct RealWindowKilled : RealWindow, ::testing::WithParamInterface<KillCase> {
    void SetUp() override {
        // No core file from the signals that make one.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        RealWindow::SetUp();
    }
};

TEST_P(RealWindowKilled, KeepsTheDrawing) {
    const std::vector<Action> actions = drawn_only();
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, std::string("killed-") + GetParam().name);
    if (HasFatalFailure()) return;
    int status = 0;
    signal_ends_the_program(GetParam().signal, status);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WIFSIGNALED(status)) << "it said: " << said();
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    const std::string kept = expect_one_kept_screen(expected.after.back().vram);
    if (kept.empty()) return;
    EXPECT_NE(said().find("kept in " + state_home() + "/mosak/" + kept), std::string::npos) << said();
}

INSTANTIATE_TEST_SUITE_P(Signals, RealWindowKilled,
                         ::testing::Values(KillCase{"SIGTERM", SIGTERM}, KillCase{"SIGSEGV", SIGSEGV},
                                           KillCase{"SIGQUIT", SIGQUIT}, KillCase{"SIGILL", SIGILL},
                                           KillCase{"SIGTRAP", SIGTRAP}, KillCase{"SIGSYS", SIGSYS},
                                           KillCase{"SIGUSR1", SIGUSR1}, KillCase{"SIGUSR2", SIGUSR2},
                                           KillCase{"SIGALRM", SIGALRM}, KillCase{"SIGVTALRM", SIGVTALRM},
                                           KillCase{"SIGPROF", SIGPROF}, KillCase{"SIGXCPU", SIGXCPU}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// A write into a closed pipe or past the file size limit fails as a write:
// the signal it raises leaves the program running, its drawing unharmed.
struct RealWindowSignalled : RealWindow, ::testing::WithParamInterface<KillCase> {};

TEST_P(RealWindowSignalled, GoesOn) {
    std::vector<Action> actions = drawn_only();
    const ws::Replay before = ws::replay(actions);
    play_all(actions, before, std::string("signalled-") + GetParam().name);
    if (HasFatalFailure()) return;
    ASSERT_EQ(::kill(program, GetParam().signal), 0);
    actions.push_back(ws::cell(8, 8));
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, std::string("signalled-") + GetParam().name, before.after.size());
    if (HasFatalFailure()) return;
    escape_ends_the_program();
    if (HasFatalFailure()) return;
    expect_one_kept_screen(expected.after.back().vram);
}

INSTANTIATE_TEST_SUITE_P(Signals, RealWindowSignalled,
                         ::testing::Values(KillCase{"SIGPIPE", SIGPIPE}, KillCase{"SIGXFSZ", SIGXFSZ}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// With nowhere to keep the drawing, closing the window asks first, and the
// window stays for the answer: "No" goes back to the editor as it was,
// "Yes" ends.
struct RealWindowNowhereToKeep : RealWindow {
    std::string plain() const { return folder.path() + "/plain"; }
    RealWindowNowhereToKeep() { std::ofstream(plain()) << "no folder"; }
    std::vector<std::string> environment() const override {
        return {"XDG_STATE_HOME=" + plain(), "HOME=" + plain(), "TMPDIR=" + plain()};
    }
};

TEST_F(RealWindowNowhereToKeep, ClosingAsksFirst) {
    std::vector<Action> actions = drawn_only();
    const ws::Replay drawn = ws::replay(actions);
    play_all(actions, drawn, "nowhere");
    if (HasFatalFailure()) return;
    const std::string closer = std::string(MOSAK_BUILD_DIR) + "/x_close_window";
    ASSERT_EQ(::access(closer.c_str(), X_OK), 0) << "no " << closer << " (it needs libx11-dev)";
    auto close = [&] {
        const child_process::Result sent =
            child_process::run({closer, window->window()}, 5000, {"DISPLAY=" + display->name()});
        ASSERT_TRUE(sent.finished && sent.status == 0) << "x_close_window failed";
        // Longer than a close lets a program that ignores it run on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        int status = 0;
        ASSERT_NE(::waitpid(program, &status, WNOHANG), program) << "it ended without asking; it said: " << said();
    };
    close();
    if (HasFatalFailure()) return;
    EXPECT_NE(said().find("mosak: nowhere to keep the unsaved pattern"), std::string::npos) << said();
    ASSERT_TRUE(window->key("Escape")) << window->error();
    // Back in the editor, which draws on.
    actions.push_back(ws::cell(8, 8));
    const ws::Replay more = ws::replay(actions);
    play_all(actions, more, "nowhere-no", drawn.after.size());
    if (HasFatalFailure()) return;
    close();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(window->key("Return")) << window->error();
    ends_with_status_0("\"Yes\" to the question");
}

// A recorded run is offered no kept pattern (its replay would not be asked),
// yet keeps its own drawing when it is ended from outside.
struct RealWindowRecordingKilled : RealWindow {
    const std::string older_name = "unsaved-20200101-000000-4194303.pat";
    const std::string older = kept_file::of_screen(1, 1, std::vector<uint8_t>(320 * 200, 7).data(),
                                                   kept_file::startup_dac().data());
    RealWindowRecordingKilled() {
        std::filesystem::create_directories(state_home() + "/mosak");
        std::ofstream(state_home() + "/mosak/" + older_name, std::ios::binary) << older;
    }
    std::vector<std::string> arguments() const override { return {"--record", "session.txt"}; }
};

TEST_F(RealWindowRecordingKilled, KeepsTheDrawingAndLeavesTheOlderOne) {
    const std::vector<Action> actions = drawn_only();
    const ws::Replay expected = ws::replay(actions);
    play_all(actions, expected, "recording-killed");
    if (HasFatalFailure()) return;
    int status = 0;
    signal_ends_the_program(SIGTERM, status);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WIFSIGNALED(status)) << "it said: " << said();
    auto kept = kept_file::in_folder(state_home() + "/mosak");
    ASSERT_EQ(kept.size(), 2u) << "it said: " << said();
    EXPECT_EQ(kept[older_name], older);
    kept.erase(older_name);
    EXPECT_EQ(kept.begin()->second, kept_file::of_screen(24, 20, expected.after.back().vram.data(),
                                                         kept_file::startup_dac().data()));
}

// ---- Recorded sessions ----

// A session recorded in the real window, driven as a user drives it, replays
// without a window to the frame the window showed last and to the same saved
// files. With MOSAK_KEEP_SESSIONS=DIR each recording is kept in DIR, with
// what its replay must give, for the kept sessions of tests/sessions.
enum class WayOut { Escape, ExitEntry, CloseWindow };
struct RecordCase {
    const char* name;
    std::vector<Action> (*actions)();
    WayOut way_out;
};
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// Opens the menu holding `entry` and chooses it.
void choose(std::vector<Action>& actions, const std::string& entry) {
    const ws::MenuPlace place = ws::find_menu_entry(entry);
    EXPECT_TRUE(place.found) << "no \"" << entry << "\" in MOSAK.MNU";
    actions.insert(actions.end(), {ws::click(place.title_x, place.title_y), ws::move(place.entry_x, place.entry_y),
                                   ws::press(), ws::release(), ws::move(rest_x, rest_y)});
}
// Press at one cell, pass through the others, let go at the last.
void drag(std::vector<Action>& actions, const std::vector<std::pair<int, int>>& cells) {
    actions.push_back(ws::cell(cells[0].first, cells[0].second, Action::Move));
    actions.push_back(ws::press());
    for (size_t i = 1; i < cells.size(); i++)
        actions.push_back(ws::cell(cells[i].first, cells[i].second, Action::Move));
    actions.push_back(ws::release());
}

std::vector<Action> every_tool() {
    std::vector<Action> a{ws::move(rest_x, rest_y), ws::cell(1, 1), ws::cell(2, 1)};
    drag(a, {{1, 3}, {2, 3}, {3, 4}});
    choose(a, "Paintbrush");
    a.push_back(ws::strip_colour(40));
    drag(a, {{4, 6}, {9, 7}, {12, 5}});
    choose(a, "Airbrush");
    a.push_back(ws::strip_colour(44));
    drag(a, {{17, 4}, {17, 4}, {18, 6}, {19, 8}});
    choose(a, "Line");
    drag(a, {{1, 10}, {6, 13}, {10, 17}});
    choose(a, "Full Box");
    a.push_back(ws::strip_colour(9));
    drag(a, {{13, 12}, {16, 14}, {17, 16}});
    choose(a, "Empty Box");
    drag(a, {{2, 15}, {5, 18}, {7, 19}});
    choose(a, "Spill");
    a.insert(a.end(), {ws::strip_colour(2), ws::cell(22, 1)});
    choose(a, "Replace");
    a.insert(a.end(), {ws::strip_colour(12), ws::cell(13, 12)});
    choose(a, "Highlight");
    a.insert(a.end(), {ws::key("Right", 77), ws::strip_colour(14), ws::cell(14, 13)});
    choose(a, "Envelop");
    a.insert(a.end(), {ws::strip_colour(5), ws::cell(4, 16)});
    choose(a, "Save as...");
    a.insert(a.end(), {ws::type("TOOLS.PIC"), ws::key("Return", 13), ws::move(rest_x, rest_y)});
    return a;
}

std::vector<Action> menus_and_dialogs() {
    std::vector<Action> a{ws::move(rest_x, rest_y), ws::cell(3, 2), ws::cell(4, 2), ws::cell(4, 3)};
    choose(a, "Show Grid");
    choose(a, "Grid Colour");
    // The mouse's own motion counts the number on, the window taking it whole.
    for (const Action& nudge : ws::nudges(5, 9, -4, 3)) a.push_back(nudge);
    a.insert(a.end(), {ws::key("Up", 72), ws::key("Up", 72), ws::key("Return", 13)});
    choose(a, "Show Grid");
    choose(a, "Air Speed");
    a.insert(a.end(), {ws::key("Up", 72), ws::key("Return", 13), ws::key("Down", 80), ws::key("Return", 13)});
    choose(a, "Save as...");
    a.insert(a.end(), {ws::type("MENUS.PIC"), ws::key("Return", 13)});
    choose(a, "New");
    choose(a, "Load");
    a.insert(a.end(), {ws::type("MENUS.PIC"), ws::key("Return", 13)});
    choose(a, "Optimize Grid");
    choose(a, "Resize Grid");
    a.insert(a.end(), {ws::type("30"), ws::key("Return", 13), ws::type("12"), ws::key("Return", 13),
                       ws::click(30, 30)});
    choose(a, "Save");
    choose(a, "Exit");
    a.pop_back();  // the window is gone
    return a;
}

std::vector<Action> keys_and_a_closed_window() {
    // Colour 33 drawn, colour 1 picked, 33 taken back from the cell with
    // Tab, then one on (34), a row down (50), one back (49).
    std::vector<Action> a{ws::move(rest_x, rest_y), ws::strip_colour(33), ws::cell(5, 5), ws::strip_colour(1),
                          ws::cell(5, 5, Action::Move), ws::key("Tab", 9), ws::key("Right", 77),
                          ws::key("Down", 80), ws::cell(7, 5), ws::key("Left", 75), ws::cell(8, 5)};
    choose(a, "Save");
    a.insert(a.end(), {ws::type("KEYS.PIC"), ws::key("Return", 13), ws::move(rest_x, rest_y)});
    return a;
}

struct RealWindowRecording : RealWindow, ::testing::WithParamInterface<RecordCase> {
    std::vector<std::string> arguments() const override { return {"--record", "session.txt"}; }

    // The window once it has stopped changing.
    WindowDriver::Shot settled() {
        WindowDriver::Shot last, now;
        EXPECT_TRUE(window->capture(last)) << window->error();
        for (int i = 0; i < 50; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_TRUE(window->capture(now)) << window->error();
            if (now.rgb == last.rgb) break;
            last = now;
        }
        return now;
    }
    // The session the program has recorded so far.
    ::testing::AssertionResult read_recording(platform::Session& session) const {
        std::ifstream in(folder.path() + "/session.txt");
        std::string error;
        if (!platform::read_session(in, session, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    size_t lines_so_far() {
        platform::Session session;
        EXPECT_TRUE(read_recording(session));
        return session.lines.size();
    }
    // The saved pictures a folder holds, by name.
    static std::map<std::string, std::string> pictures(const std::string& path) {
        std::map<std::string, std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(path)) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || name.size() < 4 || name.substr(name.size() - 4) != ".PIC") continue;
            std::ifstream in(e.path(), std::ios::binary);
            found[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return found;
    }
};

TEST_P(RealWindowRecording, ReplaysHeadlessToTheLastFrameAndTheSavedFiles) {
    const RecordCase& c = GetParam();
    const std::vector<Action> actions = c.actions();
    for (size_t i = 0; i < actions.size(); i++) {
        const Action& a = actions[i];
        ASSERT_TRUE(play(a)) << "action " << i << "; the program said: " << said();
        // Long enough for the airbrush to spray a few bursts while held.
        std::this_thread::sleep_for(std::chrono::milliseconds(a.kind == Action::Press ? 300 : 80));
    }
    const WindowDriver::Shot last_shown = c.way_out == WayOut::ExitEntry ? WindowDriver::Shot{} : settled();
    const size_t lines_before_the_way_out = lines_so_far();
    if (c.way_out == WayOut::Escape) {
        escape_ends_the_program();
    } else if (c.way_out == WayOut::CloseWindow) {
        close_window();
    } else {
        ends_with_status_0("\"Exit\"");
    }
    if (HasFatalFailure()) return;

    platform::Session session;
    ASSERT_TRUE(read_recording(session));
    ASSERT_TRUE(session.ended()) << "no end line";
    const std::string recorded_frame = session.lines.back().frame_sha256;
    const std::map<std::string, std::string> saved = pictures(folder.path());
    ASSERT_FALSE(saved.empty()) << "the session saved nothing";

    // The program itself, without a window, in a folder of its own.
    {
        RunFolder elsewhere;
        std::filesystem::copy_file(folder.path() + "/session.txt", elsewhere.path() + "/session.txt");
        const child_process::Result r =
            child_process::run({std::string(MOSAK_BUILD_DIR) + "/mosak", "--replay", "session.txt"}, 60000 * slowdown,
                               child_process::state_in(elsewhere.path() + "/state"), elsewhere.path());
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, recorded_frame + "\n");
        EXPECT_EQ(pictures(elsewhere.path()), saved);
    }

    // Replayed here: the screen where the way out began is the one the
    // window showed, arrow and all.
    if (c.way_out != WayOut::ExitEntry) {
        RunFolder here;
        platform::ReplayHost host(session);
        ws::Screen seen;
        bool taken = false;
        host.before_lines = [&] {
            if (taken || host.lines_done() < lines_before_the_way_out) return;
            seen = ws::screen_now();
            taken = true;
        };
        std::srand(1);
        mosak::main();
        EXPECT_TRUE(host.finished_as_recorded());
        EXPECT_EQ(platform::frame_sha256(platform::pc()), recorded_frame);
        ASSERT_TRUE(taken);
        EXPECT_TRUE(shows(last_shown, seen, palette));
    }

    if (const char* keep = std::getenv("MOSAK_KEEP_SESSIONS")) {
        const std::string base = std::string(keep) + "/" + c.name;
        std::filesystem::copy_file(folder.path() + "/session.txt", base + ".session",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream expected(base + ".expected");
        expected << "frame " << recorded_frame << "\n";
        for (const auto& [name, bytes] : saved)
            expected << "file " << name << " " << platform::sha256_hex(bytes.data(), bytes.size()) << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RealWindowRecording,
                         ::testing::Values(RecordCase{"every_tool", every_tool, WayOut::Escape},
                                           RecordCase{"menus_and_dialogs", menus_and_dialogs, WayOut::ExitEntry},
                                           RecordCase{"keys_and_a_closed_window", keys_and_a_closed_window,
                                                      WayOut::CloseWindow}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

// ---- Started for a file, as a desktop starts it ----

// The arguments the desktop entry's Exec line gives, %f being `file`.
std::vector<std::string> desktop_arguments(const std::string& file) {
    std::ifstream in(std::string(MOSAK_SOURCE_DIR) + "/data/mosak.desktop");
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line))
        if (line.rfind("Exec=", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string w;
            words >> w;  // the program
            while (words >> w) args.push_back(w == "%f" ? file : w);
        }
    return args;
}

uint8_t big_pixel(int x, int y) { return uint8_t(32 + (x + 2 * y) % 24); }

struct RealWindowForAFile : RealWindow {
    const std::string big = picture_bytes(30, 10, big_pixel);
    std::string picture;  // in a folder of its own, named in full
    RealWindowForAFile() {
        std::filesystem::create_directory(folder.path() + "/pictures");
        picture = folder.path() + "/pictures/BIG.PIC";
        std::ofstream(picture, std::ios::binary) << big;
    }
    std::vector<std::string> arguments() const override { return desktop_arguments(picture); }
};

TEST_F(RealWindowForAFile, APictureLargerThanTheGridOpensResized) {
    ASSERT_EQ(arguments(), std::vector<std::string>{picture}) << "the desktop entry does not pass %f";
    // The scripted run of the editor started for the same file.
    ws::Screen expected;
    {
        RunFolder here;
        platform::ScriptedHost host;
        host.move(rest_x, rest_y).wait_ms(50).then([&] {
            expected = ws::screen_now();
            EXPECT_TRUE(opened_as(30, 10, big_pixel)) << "the scripted run";
        });
        host.key(27);
        const std::string name = picture;
        ASSERT_TRUE(host.run([&name] { mosak::main(name.c_str()); })) << host.error();
    }
    ASSERT_TRUE(window->move_to(rest_x, rest_y)) << window->error();
    EXPECT_TRUE(eventually_shows(expected, "for-a-file"));
    escape_ends_the_program();
}

}  // namespace

namespace {

// A start that fails (here: no font) ends before it shows anything: no
// window is made on the screen, not even for a moment.
TEST(RealWindowStart, WithoutTheFontNoWindowIsMade) {
    const std::string xvfb = child_process::find_program("Xvfb");
    if (xvfb.empty()) {
        const char* require = std::getenv("MOSAK_REQUIRE_X");
        if (require && std::string(require) == "1") FAIL() << "MOSAK_REQUIRE_X=1, but there is no Xvfb";
        GTEST_SKIP() << "needs Xvfb (package xvfb)";
    }
    const std::string watcher = std::string(MOSAK_BUILD_DIR) + "/x_watch_windows";
    ASSERT_EQ(::access(watcher.c_str(), X_OK), 0) << "no " << watcher << " (it needs libx11-dev)";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(xvfb, 1024, 768)) << display.error();
    // The program beside no font either: a copy in the folder it runs in.
    RunFolder no_font({"MOSAK.MNU"});
    const std::string copy = no_font.path() + "/mosak";
    std::filesystem::copy_file(std::string(MOSAK_BUILD_DIR) + "/mosak", copy);
    const child_process::Result r =
        child_process::run({watcher, no_font.path(), copy}, 10000 * slowdown, {"DISPLAY=" + display.name()});
    ASSERT_TRUE(r.finished && r.status == 0) << "x_watch_windows failed: " << r.out;
    EXPECT_EQ(r.out, "created 0 mapped 0 status 1\n");
}

}  // namespace
