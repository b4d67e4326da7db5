// Shared set-up for the grid-view and tool tests: a fresh editor state on a
// mode-13h screen driven by the scripted host.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"
#include "support/tiled_background.h"

class EditorScreen : public ::testing::Test {
public:
    platform::ScriptedHost host;

    void SetUp() override {
        reset_editor_state();
        platform::pc().set_mode(0x13);
        apply_scale_rule();
        maxmenuy = 12;  // a 6 x 6 font's menu bar
        maxmenux = 60;
        initmouse();
        showmouse(1);
    }

    // Gives the pattern the size and pixels of `rows` (one digit per pixel)
    // and brings the grid view up to date.
    void set_pattern(const std::vector<std::string>& rows) {
        ygridsize = int16_t(rows.size());
        xgridsize = int16_t(rows[0].size());
        apply_scale_rule();
        for (int y = 0; y < ygridsize; ++y)
            for (int x = 0; x < xgridsize; ++x) put_pattern(x, y, uint8_t(rows[y][x] - '0'));
        draw_grid();
        update_grid();
    }

    // Fills the pattern of the current size with one colour and shows it.
    static void fill_pattern(uint8_t c) {
        for (int y = 0; y < ygridsize; ++y)
            for (int x = 0; x < xgridsize; ++x) put_pattern(x, y, c);
        draw_grid();
        update_grid();
    }

    static void put_pattern(int x, int y, uint8_t c) { platform::pc().vram[(95 + y) * 320 + 220 + x] = c; }
    static uint8_t at(int x, int y) { return platform::pc().vram[y * 320 + x]; }
    static uint8_t pattern(int x, int y) { return at(220 + x, 95 + y); }

    // The pattern as rows of digits ('#' for colours above 9).
    static std::vector<std::string> pattern_rows() {
        std::vector<std::string> rows;
        for (int y = 0; y < ygridsize; ++y) {
            std::string row;
            for (int x = 0; x < xgridsize; ++x) {
                const uint8_t c = pattern(x, y);
                row += c < 10 ? char('0' + c) : '#';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The brush as rows of digits, and a brush from such rows.
    static std::vector<std::string> brush_rows() {
        std::vector<std::string> rows;
        for (int y = 0; y < brush.height; ++y) {
            std::string row;
            for (int x = 0; x < brush.width; ++x) row += char('0' + brush.pixels[y * brush.width + x]);
            rows.push_back(row);
        }
        return rows;
    }
    static void set_brush(const std::vector<std::string>& rows) {
        brush.height = int16_t(rows.size());
        brush.width = int16_t(rows[0].size());
        for (int y = 0; y < brush.height; ++y)
            for (int x = 0; x < brush.width; ++x) brush.pixels[y * brush.width + x] = uint8_t(rows[y][x] - '0');
    }

    // A screen point inside the cell of pattern pixel (px, py).
    static int cell_x(int px) { return gridx + px * scale + (1 - grid_showing) + scale / 2; }
    static int cell_y(int py) { return gridy + py * scale + (1 - grid_showing) + scale / 2; }

    // True when every pixel of the cell of (px, py) has colour c. At cell
    // size 1 with lines a cell is the pixel at (gridx + px, gridy + py), the
    // last column and row shown once more on the frame.
    static bool cell_is(int px, int py, uint8_t c) {
        int x1 = gridx + px * scale + 1, y1 = gridy + py * scale + 1;
        int x2 = gridx + (px + 1) * scale - grid_showing, y2 = gridy + (py + 1) * scale - grid_showing;
        if (scale == 1 && grid_showing) {
            x1 = gridx + px;
            y1 = gridy + py;
            x2 = x1 + (px == xgridsize - 1);
            y2 = y1 + (py == ygridsize - 1);
        }
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (at(x, y) != c) return false;
        return true;
    }

    // The screen is as a whole redraw of the grid's cells would leave it.
    static ::testing::AssertionResult grid_as_a_redraw_shows_it() {
        const std::vector<uint8_t> shown = screen();
        update_grid();
        const std::vector<uint8_t> redrawn = screen();
        std::copy(shown.begin(), shown.end(), platform::pc().vram);
        for (size_t n = 0; n < shown.size(); ++n)
            if (shown[n] != redrawn[n])
                return ::testing::AssertionFailure() << "(" << n % 320 << ", " << n / 320 << ") shows "
                                                     << int(shown[n]) << ", a redraw " << int(redrawn[n]);
        return ::testing::AssertionSuccess();
    }

    // Every cell shows its pattern pixel.
    static ::testing::AssertionResult grid_matches_pattern() {
        for (int py = 0; py < ygridsize; ++py)
            for (int px = 0; px < xgridsize; ++px)
                if (!cell_is(px, py, pattern(px, py)))
                    return ::testing::AssertionFailure() << "cell (" << px << ", " << py << ") differs";
        return ::testing::AssertionSuccess();
    }

    // The background pixel (x, y) shows the pattern in phase with the pattern area.
    static uint8_t tile_at(int x, int y) { return tile(x, y); }

    static std::vector<uint8_t> screen() {
        return std::vector<uint8_t>(platform::pc().vram, platform::pc().vram + 64000);
    }

    // What the main loop does on a press over the grid.
    static void click_through_dispatcher() {
        while (!buttonpressed()) {
        }
        handle_drawing(picx(mousex()), picy(mousey()));
    }
};
