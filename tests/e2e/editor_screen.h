// What the editor's screen should hold, built pixel by pixel from the layout
// rules, for whole-frame comparisons in the end-to-end tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"

namespace editor_screen {

// A pixel of a text cell: the text colour 65, or the colour b that its blank
// pixels end up with, written as text_over(b).
constexpr int text_over(int blank) { return -100 - blank; }
constexpr int any_text = text_over(22);

struct Frame {
    std::vector<int> pixel = std::vector<int>(platform::video_memory_size, 0);
    int& at(int x, int y) { return pixel[x + platform::screen_width * y]; }
    void fill(int x1, int y1, int x2, int y2, int value) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) at(x, y) = value;
    }
    // Under mode: only blank pixels take the colour; a text cell's blank
    // pixels are taken by the first such fill over them.
    void fill_zero(int x1, int y1, int x2, int y2, int value) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) {
                if (at(x, y) == 0) at(x, y) = value;
                if (at(x, y) == text_over(0)) at(x, y) = text_over(value);
            }
    }
};

// The bar for titles of the given stored lengths (line feed counted), 6 x 6 font.
inline void add_menu_bar(Frame& f, const std::vector<int>& title_cells) {
    int x = 3;
    for (int cells : title_cells) {
        f.fill(x - 2, 0, x - 2, 11, 26);
        f.fill(x, 3, x + 6 * cells - 1, 8, text_over(0));
        x += 6 * cells;
        f.fill(x - 3, 0, x - 3, 11, 18);
    }
    // The edges are boxes: their corners clamped into the screen and taken
    // in either order, so a bar of no titles still leaves its left edge.
    auto edge = [&f](int x1, int y1, int x2, int y2, int value) {
        x1 = std::clamp(x1, 0, 319), x2 = std::clamp(x2, 0, 319);
        f.fill_zero(std::min(x1, x2), y1, std::max(x1, x2), y2, value);
    };
    const int w = x - 3;
    edge(w - 1, 1, w - 1, 11, 18);
    edge(1, 11, w - 1, 11, 18);
    edge(0, 0, w - 1, 0, 26);
    edge(0, 0, 0, 11, 26);
    edge(0, 0, w - 1, 11, 22);
}

// Grid lines of a 24 x 20 pattern at scale 8 from (5, 15).
inline void add_grid_lines(Frame& f, int colour = 8) {
    for (int n = 0; n <= 24; n++) f.fill(5 + 8 * n, 15, 5 + 8 * n, 175, colour);
    for (int n = 0; n <= 20; n++) f.fill(5, 15 + 8 * n, 197, 15 + 8 * n, colour);
}

inline void add_palette_strip(Frame& f, uint8_t selected) {
    for (int c = 0; c < 256; c++) {
        int x = 220 + 5 * (c % 16), y = 5 + 5 * (c / 16);
        f.fill(x + 1, y + 1, x + 4, y + 4, c);
    }
    for (int n = 0; n <= 16; n++) {
        f.fill(220 + 5 * n, 5, 220 + 5 * n, 85, 8);
        f.fill(220, 5 + 5 * n, 300, 5 + 5 * n, 8);
    }
    int x = 220 + 5 * (selected % 16), y = 5 + 5 * (selected / 16);
    f.fill(x, y, x + 5, y, 15);
    f.fill(x, y + 5, x + 5, y + 5, 15);
    f.fill(x, y, x, y + 5, 15);
    f.fill(x + 5, y, x + 5, y + 5, 15);
}

// The shipped menu file's titles: "File", "Tools", "Grid", "Options", "Tiles".
inline const std::vector<int>& shipped_titles() {
    static const std::vector<int> cells = {5, 6, 5, 8, 6};
    return cells;
}

inline Frame startup_frame(const std::vector<int>& titles = shipped_titles()) {
    Frame f;
    add_menu_bar(f, titles);
    add_grid_lines(f);
    add_palette_strip(f, 15);
    return f;
}

// An open menu's box at (x, y) for entries of the given lengths.
inline void add_menu_box(Frame& f, int x, int y, const std::vector<int>& entry_lengths) {
    int longest = 0;
    for (int l : entry_lengths) longest = l > longest ? l : longest;
    const int right = x + 6 * longest + 5, bottom = y + 6 * int(entry_lengths.size()) + 5;
    f.fill(x, y, right, bottom, 22);
    for (size_t n = 0; n < entry_lengths.size(); n++)
        f.fill(x + 3, y + 3 + 6 * int(n), x + 3 + 6 * entry_lengths[n] - 1, y + 8 + 6 * int(n),
               any_text);
    f.fill(x, y, x, bottom, 28);
    f.fill(x, y, right, y, 28);
    f.fill(right, y, right, bottom, 18);
    f.fill(x, bottom, right, bottom, 18);
}

// Compares video memory with the frame; names the first difference.
inline ::testing::AssertionResult screen_is(const Frame& expected) {
    const uint8_t* vram = platform::pc().vram;
    int wrong = 0, first = -1;
    for (int i = 0; i < platform::video_memory_size; i++) {
        int want = expected.pixel[i];
        bool ok = want <= text_over(0) ? (vram[i] == 65 || vram[i] == -100 - want)
                                       : vram[i] == want;
        if (!ok && wrong++ == 0) first = i;
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    int x = first % platform::screen_width, y = first / platform::screen_width;
    return ::testing::AssertionFailure()
           << wrong << " pixels differ; first at (" << x << ", " << y << "): expected "
           << expected.pixel[first] << ", found " << int(vram[first]);
}

// Text was drawn in the cells: some pixel of the rectangle is the text colour.
inline bool has_text(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (platform::pc().vram[x + platform::screen_width * y] == 65) return true;
    return false;
}

}  // namespace editor_screen
