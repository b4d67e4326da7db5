#include "editor/tools/tool_support.h"

#include "device/device.h"
#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "graphics/graphics.h"

uint8_t tool_colour_or_erase() {
    const uint8_t c = colour;
    return buttonpressed() == 2 ? 0 : c;
}

uint8_t pattern_pixel(int16_t x, int16_t y) {
    return static_cast<uint8_t>(getpixel(static_cast<int16_t>(pattern_x + x), static_cast<int16_t>(pattern_y + y)));
}

void set_pattern_pixel(int16_t x, int16_t y, uint8_t c) {
    putpixel(static_cast<int16_t>(pattern_x + x), static_cast<int16_t>(pattern_y + y), c, 0);
}

void fill_cell_box(int16_t x, int16_t y, uint8_t c) {
    if (tile_on_view() != current_tile()) return;  // the grid shows another tile
    if (scale == 1 && grid_showing) {
        // The cell formula gives 2 x 2 pixels here, three of them the next
        // cells'. A whole redraw shows pixel (x, y) at (gridx + x, gridy + y)
        // and the last column and row once more on the frame: one cell keeps
        // to that.
        const int16_t sx = int16_t(gridx + x), sy = int16_t(gridy + y);
        box(sx, sy, int16_t(sx + (x == xgridsize - 1)), int16_t(sy + (y == ygridsize - 1)), c, 0);
        return;
    }
    box(static_cast<int16_t>(gridx + x * scale + 1), static_cast<int16_t>(gridy + y * scale + 1),
        static_cast<int16_t>(gridx + (x + 1) * scale - grid_showing),
        static_cast<int16_t>(gridy + (y + 1) * scale - grid_showing), c, 0);
}

void wrap_into_pattern(int16_t& x, int16_t& y) {
    while (x < 0) x = static_cast<int16_t>(x + xgridsize);
    while (y < 0) y = static_cast<int16_t>(y + ygridsize);
    x = static_cast<int16_t>(x % xgridsize);
    y = static_cast<int16_t>(y % ygridsize);
}

void confine_mouse_to_grid() {
    setmouselimits(gridx, gridy, static_cast<int16_t>(gridx + xgridsize * scale - 1),
                   static_cast<int16_t>(gridy + ygridsize * scale - 1));
}

void free_mouse() { setmouselimits(0, 0, 319, 199); }
