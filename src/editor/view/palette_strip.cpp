// The palette strip: all 256 colours in 16 x 16 cells, the current one outlined.
#include <algorithm>
#include <cstring>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"

namespace {
constexpr int16_t strip_x = 220;
constexpr int16_t strip_y = 5;
constexpr int16_t pitch = 5;
}  // namespace

int16_t on_palette(int16_t x, int16_t y) {
    return (x >= strip_x && x < strip_x + 16 * pitch && y >= strip_y && y < strip_y + 16 * pitch) ? 1
                                                                                                : 0;
}

uint8_t strip_colour_at(int16_t x, int16_t y) {
    return static_cast<uint8_t>((x - strip_x) / pitch + 16 * ((y - strip_y) / pitch));
}

void draw_palette() {
    // Each colour's square is a box one pitch wide and high plus its edge,
    // which the next square's box covers again: a pixel shows the last square
    // over it. The strip lies on the screen, so it is drawn as those rows, the
    // first row of each band of squares made once and copied down the band.
    static_assert(strip_x >= 0 && strip_y >= 0 && strip_x + 16 * pitch < 320 && strip_y + 16 * pitch < 200);
    constexpr int side = 16 * pitch + 1;
    uint8_t row[side];
    int band = -1;
    for (int y = 0; y < side; ++y) {
        if (std::min(y / pitch, 15) != band) {
            band = std::min(y / pitch, 15);
            for (int x = 0; x < side; ++x) row[x] = static_cast<uint8_t>(16 * band + std::min(x / pitch, 15));
        }
        std::memcpy(vmem + (strip_y + y) * 320 + strip_x, row, side);
    }
    draw_palette_outlines();
}

void draw_palette_outlines() {
    const uint8_t lines = screen_colour(8), selection = screen_colour(15);
    for (int16_t n = 0; n < 16; ++n) {
        const int16_t x = static_cast<int16_t>(strip_x + pitch * n);
        const int16_t y = static_cast<int16_t>(strip_y + pitch * n);
        line(x, strip_y, x, strip_y + 16 * pitch, lines, 0);
        line(strip_x, y, strip_x + 16 * pitch, y, lines, 0);
    }
    box(strip_x, strip_y, strip_x + 16 * pitch, strip_y + 16 * pitch, lines, 4);
    const int16_t cx = static_cast<int16_t>(strip_x + pitch * (colour % 16));
    const int16_t cy = static_cast<int16_t>(strip_y + pitch * (colour / 16));
    box(cx, cy, static_cast<int16_t>(cx + pitch), static_cast<int16_t>(cy + pitch), selection, 4);
}
