// Lines: one error accumulator per major axis, so the pixel set depends on
// which end the line starts from.
#include "device/device.h"
#include "graphics/graphics.h"

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode) {
    int16_t deltax = int16_t(x2 - x1), deltay = int16_t(y2 - y1);
    int16_t deltaxabs = int16_t(deltax < 0 ? -deltax : deltax);
    int16_t deltayabs = int16_t(deltay < 0 ? -deltay : deltay);
    int16_t sgndeltax = sgn(deltax), sgndeltay = sgn(deltay);
    int16_t xerror = int16_t(deltaxabs >> 1), yerror = int16_t(deltayabs >> 1);
    int16_t x = x1, y = y1;
    putpixel(x, y, colour, mode);
    if (deltaxabs >= deltayabs) {
        for (int16_t i = 0; i < deltaxabs; ++i) {
            xerror = int16_t(xerror + deltayabs);
            if (xerror >= deltaxabs) {
                xerror = int16_t(xerror - deltaxabs);
                y = int16_t(y + sgndeltay);
            }
            x = int16_t(x + sgndeltax);
            putpixel(x, y, colour, mode);
        }
    } else {
        for (int16_t i = 0; i < deltayabs; ++i) {
            yerror = int16_t(yerror + deltaxabs);
            if (yerror >= deltayabs) {
                yerror = int16_t(yerror - deltayabs);
                x = int16_t(x + sgndeltax);
            }
            y = int16_t(y + sgndeltay);
            putpixel(x, y, colour, mode);
        }
    }
}
