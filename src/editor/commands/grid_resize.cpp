// Changing the pattern's size. The pattern keeps its top-left corner at
// (220, 95); only the size, the scale and the grid view change.
#include <cstdlib>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor/commands/grid_resize.h"
#include "editor/files/tile_set.h"
#include "graphics/graphics.h"

namespace {

constexpr long smallest_size = 1;
constexpr long largest_size = 100;

// Reads a size as atoi would, but an overlong number stays out of range
// instead of wrapping into it.
long size_answer(const char* question) {
    int8_t c = 0;
    return std::strtol(taketext(question, &c, 1, "Okay", 13), nullptr, 10);
}

bool in_range(long v) { return v >= smallest_size && v <= largest_size; }

// Erases the lines and frame of the current geometry.
void erase_old_grid() {
    erase_grid();
}

// Takes the new size and scale, clears the new cells and draws the new grid.
void lay_out_size(int16_t xsize, int16_t ysize) {
    xgridsize = xsize;
    ygridsize = ysize;
    apply_scale_rule();
    box(int16_t(gridx + 1), int16_t(gridy + 1), int16_t(gridx + xgridsize * scale - 2),
        int16_t(gridy + ygridsize * scale - 2), 0, 0);
    draw_grid();
    update_grid();
}

}  // namespace

void take_grid_size(int16_t xsize, int16_t ysize) { change_grid_size(xsize, ysize, 8); }

void change_grid_size(int16_t xsize, int16_t ysize, int16_t grid_colour) {
    erase_old_grid();
    gridcolour = grid_colour;
    lay_out_size(xsize, ysize);
}

void resize_grid() {
    showmouse(0);
    const long a = size_answer("What size X-axis?");
    const long b = size_answer("What size Y-axis?");
    if (in_range(a) && in_range(b)) {
        const int16_t old_w = xgridsize, old_h = ygridsize;
        // Every tile of a set grows by repeating itself, the current one too:
        // under a shown set the background beside it holds other tiles.
        if (show_set && tile_count() > 1 && tiled_background_drawn()) {
            show_set = false;
            update_pattern();
            show_set = true;
        }
        take_grid_size(int16_t(a), int16_t(b));
        fit_kept_tiles(old_w, old_h);
    } else {
        choose("Grid size exceeds range (1-100)", 1, "Okay", 13);
    }
    showmouse(1);
    update_pattern();
}

void optimize_grid() {
    showmouse(0);
    // The bounds of every tile's non-zero pixels, in pattern pixels.
    int16_t x1 = xgridsize, y1 = ygridsize, x2 = 0, y2 = 0;
    bool any = kept_tiles_bounds(x1, y1, x2, y2);
    for (int16_t x = 0; x < xgridsize; x++)
        for (int16_t y = 0; y < ygridsize; y++) {
            if (getpixel(int16_t(pattern_x + x), int16_t(pattern_y + y)) == 0) continue;
            any = true;
            if (x < x1) x1 = x;
            if (y < y1) y1 = y;
            if (x > x2) x2 = x;
            if (y > y2) y2 = y;
        }
    // Nothing to fit: the size stays, and so does everything on the screen.
    if (any) {
        const int16_t old_w = xgridsize, old_h = ygridsize;
        erase_old_grid();
        gridcolour = 8;
        xgridsize = int16_t(x2 - x1 + 1);
        ygridsize = int16_t(y2 - y1 + 1);
        apply_scale_rule();
        draw_grid();
        update_grid();
        fit_kept_tiles(old_w, old_h);
    }
    showmouse(1);
}
