// The file an unsaved pattern is kept in: bytes to and from a pattern and
// its document, no editor state. Its layout is written out at the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/colour_depth.h"

struct kept_pattern {
    int16_t xsize = 0, ysize = 0;  // 1-100 each
    std::vector<uint8_t> pixels;   // xsize * ysize, row by row from the top
    formats::palette6 dac{};       // 6-bit red, green, blue of each colour
    // The document's file: the same colours as 8-bit values, as it writes
    // them, its kind (0 a picture file, 1 a PNG), the entries of its palette
    // and its transparency, and its name (empty: none). A file of the first
    // version has none of these: its colours are widened, it has no name.
    formats::palette8 colours8{};
    uint8_t kind = 0;
    int16_t palette_entries = 0;  // 0-256
    std::vector<uint8_t> alpha;   // up to 256
    std::string name;             // up to 256 bytes
    // A tile set: every tile in order, the current one's entry empty (its
    // pixels are `pixels`), and which it is. One tile: empty.
    std::vector<std::vector<uint8_t>> tiles;
    int16_t current_tile = 0;
};

constexpr size_t kept_pattern_header = 8 + 2 + 768 + 768 + 1 + 3 * 2;
constexpr size_t kept_pattern_largest = kept_pattern_header + 256 + 256 + 2 + 64 * 100 * 100;

// Writes the file's bytes into `out` (room for kept_pattern_largest) and
// gives their count; 0 for a size outside 1-100 or a document the layout
// cannot hold.
size_t write_kept_pattern(const kept_pattern& kept, uint8_t* out);
// False for anything but a whole file of this layout, or of the first one.
bool read_kept_pattern(const uint8_t* bytes, size_t n, kept_pattern& out);
