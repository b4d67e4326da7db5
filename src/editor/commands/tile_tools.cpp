// Commands that move the whole pattern as a tile: shifts with wrap-around,
// flips and a quarter turn. Each reads the pattern, writes it back moved and
// redraws the views as a drawing action does.
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor/commands/grid_resize.h"
#include "editor/commands/tile_tools.h"
#include "editor/files/tile_set.h"
#include "editor/tools/tool_support.h"

namespace {

struct Tile {
    int16_t width, height;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Tile read_pattern() {
    Tile t{xgridsize, ygridsize, {}};
    t.pixels.reserve(size_t(t.width) * size_t(t.height));
    for (int16_t y = 0; y < t.height; ++y)
        for (int16_t x = 0; x < t.width; ++x) t.pixels.push_back(pattern_pixel(x, y));
    return t;
}

// Pattern pixel (x, y) of a width x height pattern becomes source(x, y).
template <typename Source>
void write_pattern(int16_t width, int16_t height, Source source) {
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x) set_pattern_pixel(x, y, source(x, y));
}

// Rewrites the pattern at its size: pixel (x, y) takes the colour that
// source(t, x, y) finds in t, the pattern as it was.
template <typename Source>
void remap_pattern(Source source) {
    showmouse(0);
    const Tile t = read_pattern();
    write_pattern(t.width, t.height, [&](int x, int y) { return source(t, x, y); });
    update_grid();
    update_pattern();
    showmouse(1);
}

}  // namespace

void shift_pattern(int16_t dx, int16_t dy) {
    remap_pattern([dx, dy](const Tile& t, int x, int y) {
        return t.at((x - dx % t.width + t.width) % t.width, (y - dy % t.height + t.height) % t.height);
    });
}

void shift_half() { shift_pattern(int16_t(xgridsize / 2), int16_t(ygridsize / 2)); }

void shift_by_answers() {
    int16_t dx = 0, dy = 0;
    adjust_value("Shift X:", &dx, 0, int16_t(xgridsize - 1));
    adjust_value("Shift Y:", &dy, 0, int16_t(ygridsize - 1));
    shift_pattern(dx, dy);
}

void flip_across() {
    remap_pattern([](const Tile& t, int x, int y) { return t.at(t.width - 1 - x, y); });
}

void flip_down() {
    remap_pattern([](const Tile& t, int x, int y) { return t.at(x, t.height - 1 - y); });
}

void turn_right() {
    showmouse(0);
    const Tile t = read_pattern();
    // The area takes the turned pattern first: the new grid's cells are
    // filled from it.
    write_pattern(t.height, t.width, [&](int x, int y) { return t.at(y, t.height - 1 - x); });
    change_grid_size(t.height, t.width, gridcolour);
    // A set stays of one size: a tile that is not square turns them all.
    if (t.width != t.height) turn_kept_tiles_right(t.width, t.height);
    showmouse(1);
    update_pattern();
}
