// A whole run of the editor with the shipped menus, driven by clicks and keys,
// for the pattern-file and grid-size journeys.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "e2e/dialog_on_screen.h"
#include "e2e/editor_screen.h"
#include "e2e/menu_clicks.h"
#include "e2e/run_folder.h"
#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"
#include "support/file_text.h"
#include "support/tiled_background.h"

// What the shipped menus' file dialogs ask and say.
inline const std::string name_question = "What would you like to call it?";
inline const std::string load_question = "What picture do you want to load?";
inline const std::string resize_question = "Resize grid to fit picture?";
inline const std::string range_message = "Picture size exceeds range (1-100)";

struct PatternRun : ::testing::Test {
    RunFolder folder;
    MenuClicks menus;
    platform::ScriptedHost host;

    // The entry's command runs while the button is down; dialogs follow.
    PatternRun& pick(const std::string& entry) {
        menus.choose(host, entry);
        return *this;
    }
    // Types a line into the text dialog that is up, ending it with Enter.
    PatternRun& answer(const std::string& text) {
        // The dialog spends a few polls on every key.
        host.type(text + "\n").wait_ms(uint32_t(10 * (text.size() + 1)));
        return *this;
    }
    PatternRun& press_key(uint8_t code) {
        host.key(code).wait_ms(5);
        return *this;
    }
    // "Grid Colour" one step up, from 8 to 9.
    PatternRun& grid_colour_9() {
        menus.choose(host, "Grid Colour");
        host.extended(72).key(13).wait_ms(5);
        return *this;
    }
    // Pencil strokes on cells of the start-up grid.
    PatternRun& draw(int px, int py) {
        tap(host, cell_x(px), cell_y(py));
        return *this;
    }
    PatternRun& pick_colour(int c) {
        tap(host, 222 + 5 * (c % 16), 7 + 5 * (c / 16));
        return *this;
    }
    // Runs f once the keys typed so far have been dealt with (a dialog takes
    // a few polls per key).
    PatternRun& check(std::function<void()> f) {
        host.wait_ms(50).then(std::move(f));
        return *this;
    }

    // Escape ends the run once the script has been played. With a picture,
    // the editor starts as the command line starts it for one.
    void run(const char* picture = nullptr) {
        host.key(27);
        ASSERT_TRUE(host.run([picture] { picture ? mosak::main(picture) : mosak::main(); })) << host.error();
    }

    std::string file(const std::string& name) const { return file_text(folder.path() + "/" + name); }
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.insert(e.path().filename().string());
        return names;
    }

    static uint8_t pixel(int x, int y) { return platform::pc().vram[x + 320 * y]; }
    static uint8_t pattern(int x, int y) { return pixel(220 + x, 95 + y); }
    static std::vector<uint8_t> screen() {
        return std::vector<uint8_t>(platform::pc().vram, platform::pc().vram + 64000);
    }
};

// Every cell of the current geometry shows its pattern pixel.
inline ::testing::AssertionResult cells_show_pattern() {
    for (int py = 0; py < ygridsize; py++)
        for (int px = 0; px < xgridsize; px++)
            for (int y = gridy + py * scale + 1; y < gridy + (py + 1) * scale; y++)
                for (int x = gridx + px * scale + 1; x < gridx + (px + 1) * scale; x++)
                    if (PatternRun::pixel(x, y) != PatternRun::pattern(px, py))
                        return ::testing::AssertionFailure()
                               << "cell (" << px << ", " << py << ") at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// A picture file's bytes: the sizes, then pixel (x, y) = f(x, y) row by row.
template <typename F>
std::string picture_bytes(int w, int h, F f) {
    std::string bytes{char(w), char(h)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) bytes += char(f(x, y));
    return bytes;
}

// The screen right after a load: bar, grid of w x h cells at scale s, the
// strip, the cells showing `shown` (its top-left w x h part, 0 beyond it) and
// the whole picture from (220, 95), clipped at the screen's edges.
inline editor_screen::Frame loaded_screen(const std::string& shown, int w, int h, int s,
                                          int line_colour = 8, int selected = 15) {
    editor_screen::Frame f;
    editor_screen::add_menu_bar(f, editor_screen::shipped_titles());
    for (int n = 0; n <= w; n++) f.fill(5 + s * n, 15, 5 + s * n, 15 + s * h, line_colour);
    for (int n = 0; n <= h; n++) f.fill(5, 15 + s * n, 5 + s * w, 15 + s * n, line_colour);
    editor_screen::add_palette_strip(f, uint8_t(selected));
    const int pw = uint8_t(shown[0]), ph = uint8_t(shown[1]);
    auto at = [&](int x, int y) { return uint8_t(shown[2 + x + pw * y]); };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int c = x < pw && y < ph ? at(x, y) : 0;
            f.fill(6 + s * x, 16 + s * y, 4 + s * (x + 1), 14 + s * (y + 1), c);
        }
    for (int y = 0; y < ph && 95 + y < 200; y++)
        for (int x = 0; x < pw && 220 + x < 320; x++) f.at(220 + x, 95 + y) = at(x, y);
    return f;
}

// The screen as "Open..." leaves it: a w x h pattern whose pixel (x, y) is
// want(x, y), every cell showing it and the background tiled from it.
template <typename F>
::testing::AssertionResult opened_as(int w, int h, F want) {
    if (xgridsize != w || ygridsize != h)
        return ::testing::AssertionFailure() << "the pattern is " << xgridsize << " x " << ygridsize;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (PatternRun::pattern(x, y) != want(x, y))
                return ::testing::AssertionFailure() << "pattern pixel (" << x << ", " << y << ") is "
                                                     << int(PatternRun::pattern(x, y)) << ", not " << int(want(x, y));
    if (::testing::AssertionResult cells = cells_show_pattern(); !cells) return cells;
    return background_shows_pattern();
}
