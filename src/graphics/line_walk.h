// The pixels of a line, in order: one error accumulator per major axis, so
// the pixel set depends on which end the line starts from. The line
// primitive draws them; other shapes that must cover the same pixels walk
// them too.
#pragma once
#include <cstdint>

#include "device/device.h"

template <typename Visit>
void walk_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Visit visit) {
    const int16_t deltax = int16_t(x2 - x1), deltay = int16_t(y2 - y1);
    const int16_t deltaxabs = int16_t(deltax < 0 ? -deltax : deltax);
    const int16_t deltayabs = int16_t(deltay < 0 ? -deltay : deltay);
    const int16_t sgndeltax = sgn(deltax), sgndeltay = sgn(deltay);
    int16_t xerror = int16_t(deltaxabs >> 1), yerror = int16_t(deltayabs >> 1);
    int16_t x = x1, y = y1;
    visit(x, y);
    if (deltaxabs >= deltayabs) {
        for (int16_t i = 0; i < deltaxabs; ++i) {
            xerror = int16_t(xerror + deltayabs);
            if (xerror >= deltaxabs) {
                xerror = int16_t(xerror - deltaxabs);
                y = int16_t(y + sgndeltay);
            }
            x = int16_t(x + sgndeltax);
            visit(x, y);
        }
    } else {
        for (int16_t i = 0; i < deltayabs; ++i) {
            yerror = int16_t(yerror + deltaxabs);
            if (yerror >= deltayabs) {
                yerror = int16_t(yerror - deltayabs);
                x = int16_t(x + sgndeltax);
            }
            y = int16_t(y + sgndeltay);
            visit(x, y);
        }
    }
}
