// Circles, one column pair at a time from the left edge inward; heights come
// from a truncated square root of 16-bit squares.
#include <cmath>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

namespace {

// Radii beyond 181 wrap their 16-bit square; a negative difference gives 0
// rather than the square root of a negative number.
int16_t root(int16_t square) {
    return square <= 0 ? int16_t(0) : int16_t(std::sqrt(double(square)));
}

void outline_pixel(int16_t x, int16_t y, uint8_t colour) {
    putpixel(x, y, colour, COPY_MODE);  // clips pixel by pixel
}

}  // namespace

void circle(int16_t cx, int16_t cy, int16_t radius, uint8_t colour, int8_t mode) {
    if (radius < 1) radius = int16_t(-radius);
    if (radius == 0) radius = 1;
    const int16_t radius2 = int16_t(radius * radius);
    for (int16_t xdist = radius; xdist >= 0; --xdist) {
        const int16_t x = int16_t(cx - xdist);
        const int16_t right = int16_t(cx + xdist);
        const int16_t inner = int16_t(xdist - 1);
        const int16_t ydist = root(int16_t(radius2 - int16_t(xdist * xdist)));
        int16_t ydist2 = root(int16_t(radius2 - int16_t(inner * inner)));
        if (xdist == 0) ydist2 = int16_t(ydist2 + 1);

        if (mode == TRANSPARENT_MODE) {
            int16_t last = ydist;
            if (std::abs(ydist2 - ydist) > 1) last = int16_t(ydist2 - 1);
            for (int16_t y = ydist; y <= last; ++y) {
                outline_pixel(x, int16_t(cy + y), colour);
                outline_pixel(x, int16_t(cy - y), colour);
                outline_pixel(right, int16_t(cy + y), colour);
                outline_pixel(right, int16_t(cy - y), colour);
            }
        } else {
            box(x, int16_t(cy + ydist2), x, int16_t(cy - ydist2), colour, mode);
            if (xdist > 0) box(right, int16_t(cy + ydist2), right, int16_t(cy - ydist2), colour, mode);
        }
    }
}
