// What a change of the pattern can touch, taken whole: the pixels, the size,
// the scale, the grid colour and the display colours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/colour_depth.h"

struct pattern_state {
    int16_t xsize = 0, ysize = 0;
    int16_t scale = 0;
    int16_t gridcolour = 0;
    std::vector<uint8_t> pixels;  // xsize * ysize, row by row from the top
    formats::palette6 dac{};      // 6-bit red, green, blue of each colour
    std::string file_name;        // the name "Save" writes to; put back apart

    // The pattern and colours as they are now (reads the screen and the DAC).
    static pattern_state capture();
    // Puts everything back and redraws the grid, the actual-size view and the
    // tiled background as the resizing commands do, the grid lines in
    // `grid_colour`. Pointer hidden.
    void restore(int16_t grid_colour) const;

    bool same_pattern(const pattern_state& other) const;  // size and pixels
    bool same_colours(const pattern_state& other) const;  // the DAC
    size_t bytes() const { return sizeof *this + pixels.size() + file_name.size(); }
};
