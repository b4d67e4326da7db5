// Lines, by the one walk of a line's pixels.
#include "graphics/graphics.h"
#include "graphics/line_walk.h"

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode) {
    walk_line(x1, y1, x2, y2, [colour, mode](int16_t x, int16_t y) { putpixel(x, y, colour, mode); });
}
