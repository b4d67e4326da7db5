// Lines, by the one walk of a line's pixels.
#include "graphics/copy_bytes.h"
#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "graphics/line_walk.h"

namespace {

template <class Op>
void combine_run(uint8_t* p, int step, int count, uint8_t colour) {
    for (int i = 0; i < count; ++i, p += step) Op::apply(*p, colour);
}

// A line along a row or a column visits each of its pixels once, in any
// order the same: clipped once and combined in one loop.
void straight_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode) {
    int x_low = x1 < x2 ? x1 : x2, x_high = x1 < x2 ? x2 : x1;
    int y_low = y1 < y2 ? y1 : y2, y_high = y1 < y2 ? y2 : y1;
    x_low = x_low < 0 ? 0 : x_low, x_high = x_high > 319 ? 319 : x_high;
    y_low = y_low < 0 ? 0 : y_low, y_high = y_high > 199 ? 199 : y_high;
    if (x_low > x_high || y_low > y_high) return;
    uint8_t* p = vmem + 320 * y_low + x_low;
    const int step = x_low == x_high ? 320 : 1, count = x_low == x_high ? y_high - y_low + 1 : x_high - x_low + 1;
    if (mode == COPY_MODE && step == 1) {
        graphics::fill_bytes(p, colour, count);
        return;
    }
    with_drawing_mode(mode, [=](auto op) { combine_run<decltype(op)>(p, step, count, colour); });
}

}  // namespace

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode) {
    // Ends further apart than 16 bits hold make the walk wrap round: it
    // walks those as it always did.
    const int length = x1 == x2 ? y2 - y1 : x2 - x1;
    if ((x1 == x2 || y1 == y2) && length >= -32767 && length <= 32767) {
        straight_line(x1, y1, x2, y2, colour, mode);
        return;
    }
    walk_line(x1, y1, x2, y2, [colour, mode](int16_t x, int16_t y) { putpixel(x, y, colour, mode); });
}
