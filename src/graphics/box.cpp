// Rectangles: corners clamped into the screen, filled through the mode table
// or, in mode 4, outlined in copy mode.
#include <cstring>

#include "graphics/copy_bytes.h"
#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

namespace {

int16_t clamp(int16_t v, int16_t max) { return v < 0 ? 0 : v > max ? max : v; }

uint8_t* row_start(int16_t y) {
    uint16_t row = uint16_t(y);
    return vmem + (row << 8) + (row << 6);
}

}  // namespace

void box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode) {
    x1 = clamp(x1, 319);
    x2 = clamp(x2, 319);
    y1 = clamp(y1, 199);
    y2 = clamp(y2, 199);
    if (x1 > x2) { int16_t t = x1; x1 = x2; x2 = t; }
    if (y1 > y2) { int16_t t = y1; y1 = y2; y2 = t; }
    const uint8_t c = uint8_t(colour);
    const size_t width = size_t(x2 - x1 + 1);

    if (mode == TRANSPARENT_MODE) {
        std::memset(row_start(y1) + x1, c, width);
        std::memset(row_start(y2) + x1, c, width);
        for (int16_t y = y1; y <= y2; ++y) {
            row_start(y)[x1] = c;
            row_start(y)[x2] = c;
        }
        return;
    }
    if (mode == COPY_MODE) {
        if (x1 == 0 && x2 == 319) {  // whole rows lie end to end: one block
            std::memset(row_start(y1), c, size_t(y2 - y1 + 1) * 320);
            return;
        }
        for (int16_t y = y1; y <= y2; ++y) graphics::fill_bytes(row_start(y) + x1, c, int32_t(width));
        return;
    }
    // Each pixel is combined on its own, so rows may go in any order.
    with_drawing_mode(mode, [&](auto op) {
        for (int16_t y = y1; y <= y2; ++y) {
            uint8_t* p = row_start(y) + x1;
            for (size_t i = 0; i < width; ++i) op.apply(p[i], c);
        }
    });
}
