// What a change of the pattern can touch, taken whole: the pixels, the size,
// the scale, the grid colour and the display colours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/files/document.h"
#include "editor/files/tile_set.h"
#include "formats/colour_depth.h"

struct pattern_state {
    int16_t xsize = 0, ysize = 0;
    int16_t scale = 0;
    int16_t gridcolour = 0;
    std::vector<uint8_t> pixels;  // xsize * ysize, row by row from the top
    formats::palette6 dac{};      // 6-bit red, green, blue of each colour
    std::string file_name;        // the name "Save" writes to; put back apart
    document doc;                 // its file put back with the name, its colours with the DAC
    tile_set_state tiles;         // the set's other tiles; the pattern is its current one

    // The pattern and colours as they are now (reads the screen and the DAC).
    static pattern_state capture();
    // Puts everything back and redraws the grid, the actual-size view and the
    // tiled background as the resizing commands do, the grid lines in
    // `grid_colour`. Pointer hidden.
    void restore(int16_t grid_colour) const;

    bool same_pattern(const pattern_state& other) const;  // size and pixels
    bool same_colours(const pattern_state& other) const;  // the DAC, 8-bit values and all
    // The colours as 8-bit values: each entry's own from a file where it is still shown.
    formats::palette8 colours8() const { return formats::kept_where_shown(dac, doc.kept); }
    // The pattern as a file of it holds it.
    file_content content() const;
    size_t bytes() const {
        return sizeof *this + pixels.size() + file_name.size() + doc.alpha.size() + tiles.bytes();
    }
};
