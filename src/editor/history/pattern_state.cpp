#include "editor/history/pattern_state.h"

#include "editor/view/display_colours.h"
#include "editor/editor.h"
#include "editor/commands/grid_resize.h"
#include "editor/tools/tool_support.h"
#include "graphics/graphics.h"

pattern_state pattern_state::capture() {
    pattern_state s;
    s.xsize = xgridsize;
    s.ysize = ygridsize;
    s.scale = ::scale;
    s.gridcolour = ::gridcolour;
    s.pixels.resize(size_t(xgridsize) * size_t(ygridsize) + 2);
    get(pattern_x, pattern_y, int16_t(pattern_x - 1 + xgridsize), int16_t(pattern_y - 1 + ygridsize),
        s.pixels.data());
    s.pixels.erase(s.pixels.begin(), s.pixels.begin() + 2);
    s.file_name = picname;
    s.dac = display_colours();
    s.doc = current_document();
    s.tiles = kept_tiles();
    return s;
}

void pattern_state::restore(int16_t grid_colour) const {
    put_back_tiles(tiles);
    // The area takes the pattern first: the new grid's cells are filled from
    // it, as a resize fills them.
    for (int16_t y = 0; y < ysize; y++)
        for (int16_t x = 0; x < xsize; x++)
            set_pattern_pixel(x, y, pixels[size_t(y) * size_t(xsize) + size_t(x)]);
    if (display_colours() != dac) show_colours(dac);
    current_document().kept = doc.kept;
    change_grid_size(xsize, ysize, grid_colour);
    // A narrow grid lets the tiling run over the menu titles; a wider one
    // given back shows them again.
    drawmenus(nummenus);
    update_pattern();
}

bool pattern_state::same_pattern(const pattern_state& other) const {
    return xsize == other.xsize && ysize == other.ysize && pixels == other.pixels;
}

bool pattern_state::same_colours(const pattern_state& other) const {
    return dac == other.dac && colours8() == other.colours8();
}

file_content pattern_state::content() const { return {xsize, ysize, pixels, colours8()}; }
