// The background outside the grid tiles the pattern in phase with the pattern
// area at (220, 95): what each of its pixels should be, and the whole check.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"

// The background pixel (x, y) in phase with the pattern area.
inline uint8_t tile(int x, int y) {
    const int xoff = xgridsize - 220 % xgridsize, yoff = ygridsize - 95 % ygridsize;
    const int px = (x + xoff) % xgridsize, py = (y + yoff) % ygridsize;
    return platform::pc().vram[220 + px + 320 * (95 + py)];
}

// Everything but the menu titles, the strip and the grid tiles the pattern.
inline ::testing::AssertionResult background_shows_pattern() {
    const int right_of_grid = gridx + xgridsize * scale + 2 - grid_showing;
    const int below_grid = gridy + ygridsize * scale + 2 - grid_showing;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            const bool titles = y < maxmenuy && x <= maxmenux;
            const bool strip = x >= 220 && x <= 300 && y >= 5 && y <= 85;
            const bool grid = x >= gridx && x < right_of_grid && y >= gridy && y < below_grid;
            if (!titles && !strip && !grid && platform::pc().vram[x + 320 * y] != tile(x, y))
                return ::testing::AssertionFailure() << "background (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}
