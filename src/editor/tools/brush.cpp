/*
 * Fills the brush from the pattern and mirrors or turns it in place. The three transforms differ
 * only in the source position they give rewrite_brush for each new pixel.
 */
#include "editor/tools/brush.h"

#include <algorithm>

#include "editor/editor.h"

namespace {

// Pixel (x, y) of a width x height brush becomes source(x, y), read from a
// copy of the brush as it was.
template <typename Source>
void rewrite_brush(int16_t width, int16_t height, Source source) {
    static brushtype before;
    // Without the copy, a pixel already rewritten would be read again as a source; `at` also needs
    // the old width to find its rows.
    before = brush;
    brush.width = width;
    brush.height = height;
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x) brush.pixels[y * width + x] = source(before, x, y);
}

uint8_t at(const brushtype& b, int x, int y) { return b.pixels[y * b.width + x]; }

}  // namespace

void take_brush(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A larger rectangle is cut to its top-left 100 by 100 pixels, the most the array holds.
    brush.width = std::min<int16_t>(int16_t(x2 - x1 + 1), brush_size_limit);
    brush.height = std::min<int16_t>(int16_t(y2 - y1 + 1), brush_size_limit);
    for (int16_t by = 0; by < brush.height; ++by)
        for (int16_t bx = 0; bx < brush.width; ++bx) {
            int16_t x = int16_t(x1 + bx), y = int16_t(y1 + by);
            wrap_into_pattern(x, y);
            brush.pixels[by * brush.width + bx] = pattern_pixel(x, y);
        }
}

void flip_brush_across() {
    rewrite_brush(brush.width, brush.height,
                  [](const brushtype& b, int x, int y) { return at(b, b.width - 1 - x, y); });
}

void flip_brush_down() {
    rewrite_brush(brush.width, brush.height,
                  [](const brushtype& b, int x, int y) { return at(b, x, b.height - 1 - y); });
}

void turn_brush_right() {
    // Width and height change places. A brush 3 wide and 2 high becomes 2 by 3, and its new (0, 0)
    // comes from the old (0, 1), the bottom left.
    rewrite_brush(brush.height, brush.width,
                  [](const brushtype& b, int x, int y) { return at(b, y, b.height - 1 - x); });
}
