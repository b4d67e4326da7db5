// Private: the brush between the pattern and the grid view: taking it,
// turning it, and where its pixels land.
#pragma once
#include <cstdint>

#include "editor/state.h"
#include "editor/tools/tool_support.h"

inline bool have_brush() { return brush.width > 0 && brush.height > 0; }

// The rectangle between two pattern positions, corners in either order,
// becomes the brush. Positions past the edges are taken wrapped, as the tile
// repeats.
void take_brush(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Mirrors left to right, top to bottom; a quarter turn clockwise.
void flip_brush_across();
void flip_brush_down();
void turn_brush_right();

// The pattern position of the brush's top-left pixel when the pointer holds
// it at (x, y): by its middle pixel, rounded towards the top left.
inline int16_t brush_left(int16_t x) { return int16_t(x - (brush.width - 1) / 2); }
inline int16_t brush_top(int16_t y) { return int16_t(y - (brush.height - 1) / 2); }

// Calls visit(x, y, c) for each brush pixel c and the pattern pixel (x, y)
// it lands on with its top-left at (left, top): wrapped across the edges, or
// left out when it falls off the pattern and `wrapped` is false.
template <typename Visit>
void for_each_brush_pixel(int16_t left, int16_t top, bool wrapped, Visit visit) {
    for (int16_t by = 0; by < brush.height; ++by)
        for (int16_t bx = 0; bx < brush.width; ++bx) {
            int16_t x = int16_t(left + bx), y = int16_t(top + by);
            if (wrapped)
                wrap_into_pattern(x, y);
            else if (x < 0 || y < 0 || x >= xgridsize || y >= ygridsize)
                continue;
            visit(x, y, brush.pixels[by * brush.width + bx]);
        }
}
