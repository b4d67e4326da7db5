// The grid view: an enlarged copy of the pattern area, one cell per pixel.
#include <utility>

#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "editor/tools/tool_support.h"
#include "graphics/copy_bytes.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"

namespace {

int16_t grid_width() { return static_cast<int16_t>(xgridsize * scale); }
int16_t grid_height() { return static_cast<int16_t>(ygridsize * scale); }

// Maps a screen coordinate to a cell index along one axis, or -1 off the grid.
int16_t cell_under(int16_t v, int16_t origin, int16_t extent) {
    if (v < origin || v >= origin + extent) return -1;
    return static_cast<int16_t>((v - origin - (1 - grid_showing)) / scale);
}

void fill_cell(int16_t x, int16_t y) { fill_cell_box(x, y, pattern_pixel(x, y)); }

// Whether the cells can be filled row by row as they are one by one: the
// whole grid on the screen (no corner clamped onto its edge) and the pattern
// beside it on the screen too.
bool cells_fill_by_rows() {
    if (scale < 1 || xgridsize < 1 || ygridsize < 1) return false;
    const int right = gridx + xgridsize * scale, bottom = gridy + ygridsize * scale;
    const bool grid_on_screen = gridx >= 0 && gridy >= 0 && right <= 319 && bottom <= 199;
    const bool pattern_on_screen = pattern_x + xgridsize <= 320 && pattern_y + ygridsize <= 200;
    return grid_on_screen && pattern_on_screen && right < pattern_x;
}

}  // namespace

void apply_scale_rule() {
    const int16_t by_width = static_cast<int16_t>((218 - gridx) / xgridsize);
    const int16_t by_height = static_cast<int16_t>((199 - gridy) / ygridsize);
    scale = by_width < by_height ? by_width : by_height;
}

int16_t picx(int16_t x) { return cell_under(x, gridx, grid_width()); }

int16_t picy(int16_t y) { return cell_under(y, gridy, grid_height()); }

void update_grid_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int16_t x = x1; x <= x2; ++x)
        for (int16_t y = y1; y <= y2; ++y) fill_cell(x, y);
}

void update_grid() {
    if (!cells_fill_by_rows()) {
        for (int16_t x = 0; x < xgridsize; ++x)
            for (int16_t y = 0; y < ygridsize; ++y) fill_cell(x, y);
        return;
    }
    if (tile_on_view() != current_tile()) return;  // the grid shows another tile
    if (scale == 1) {
        // A pixel a cell. With the lines the view starts on the frame and
        // shows the last column and row once more (as fill_cell_box has it).
        const int start = grid_showing ? 0 : 1, again = grid_showing ? 1 : 0;
        for (int py = 0; py < ygridsize + again; ++py) {
            const uint8_t* colours = vmem + 320 * (pattern_y + (py < ygridsize ? py : ygridsize - 1)) + pattern_x;
            uint8_t* row = vmem + 320 * (gridy + start + py) + gridx + start;
            graphics::copy_bytes(row, colours, xgridsize);
            if (again) row[xgridsize] = colours[xgridsize - 1];
        }
        return;
    }
    // Every cell's inside, row by row: the lines between the cells stay.
    const int cell = scale, inner = scale - grid_showing;
    for (int py = 0; py < ygridsize; ++py) {
        const uint8_t* colours = vmem + 320 * (pattern_y + py) + pattern_x;
        uint8_t* row = vmem + 320 * (gridy + py * cell + 1) + gridx + 1;
        for (int r = 0; r < inner; ++r, row += 320)
            for (int px = 0; px < xgridsize; ++px) graphics::fill_bytes(row + px * cell, colours[px], inner);
    }
}

namespace {

void draw_grid_in(uint8_t lines) {
    const int16_t w = grid_width();
    const int16_t h = grid_height();
    if (grid_showing) {
        // The frame of the hidden-lines layout lies one pixel further out.
        box(gridx, gridy, static_cast<int16_t>(gridx + w + 1), static_cast<int16_t>(gridy + h + 1), 0,
            4);
        for (int16_t n = 0; n < xgridsize; ++n) {
            const int16_t x = static_cast<int16_t>(gridx + n * scale);
            line(x, gridy, x, static_cast<int16_t>(gridy + h), lines, 0);
        }
        for (int16_t n = 0; n < ygridsize; ++n) {
            const int16_t y = static_cast<int16_t>(gridy + n * scale);
            line(gridx, y, static_cast<int16_t>(gridx + w), y, lines, 0);
        }
        box(gridx, gridy, static_cast<int16_t>(gridx + w), static_cast<int16_t>(gridy + h), lines,
            4);
    } else {
        box(gridx, gridy, static_cast<int16_t>(gridx + w + 1), static_cast<int16_t>(gridy + h + 1),
            lines, 4);
    }
}

}  // namespace

void draw_grid() { draw_grid_in(screen_colour(uint8_t(gridcolour))); }

// In 0, the empty screen's colour, whatever the screen's parts are drawn in.
void erase_grid() { draw_grid_in(0); }
