// The file an unsaved pattern is kept in: bytes to and from a pattern, no
// editor state. Its layout is written out at the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/colour_depth.h"

struct kept_pattern {
    int16_t xsize = 0, ysize = 0;  // 1-100 each
    std::vector<uint8_t> pixels;   // xsize * ysize, row by row from the top
    formats::palette6 dac{};       // 6-bit red, green, blue of each colour
};

constexpr size_t kept_pattern_header = 10 + 768;
constexpr size_t kept_pattern_largest = kept_pattern_header + 100 * 100;

// Writes the file's bytes into `out` (room for kept_pattern_largest) and
// gives their count; 0 for a size outside 1-100.
size_t write_kept_pattern(int16_t xsize, int16_t ysize, const uint8_t* pixels, const uint8_t* dac,
                          uint8_t* out);
// False for anything but a whole file of this layout.
bool read_kept_pattern(const uint8_t* bytes, size_t n, kept_pattern& out);
