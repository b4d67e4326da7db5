// PNG files of every kind for tests, written with libpng directly (not with
// the formats being tested), and the few byte surgeries that make bad ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace png_maker {

struct image {
    int width = 1, height = 1;
    int colour_type = 3;  // libpng's PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 indexed, 4 grey-alpha, 6 RGBA
    int bit_depth = 8;
    bool interlaced = false;
    // Samples row by row, each as the file holds it (up to 16 bits); packed
    // to the bit depth here.
    std::vector<unsigned> samples;
    std::vector<uint8_t> palette;  // r, g, b per entry, for indexed files
    std::vector<uint8_t> transparent;  // tRNS as its bytes, when not empty
};

std::vector<uint8_t> make(const image& s);

// Byte offsets of the first chunk of `type` (its length field) or npos.
size_t find_chunk(const std::vector<uint8_t>& png, const char* type);
// Writes new sizes into IHDR and recomputes its CRC: a header that lies.
void set_ihdr_size(std::vector<uint8_t>& png, uint32_t width, uint32_t height);
// Recomputes the CRC of the chunk at `at`: a changed body that still passes.
void set_crc(std::vector<uint8_t>& png, size_t at);

// An 8-bit indexed PNG of w x h, colour n the grey n, whose pixel (x, y) is
// x + 16 y, written by hand: its
// compressed data goes on past the pixels with `extra_zeros` more zero bytes,
// in IDAT chunks of `idat_size` bytes, then IEND: data longer than its
// pixels need. Pixels and zeros are compressed as one stream, at any length.
std::vector<uint8_t> indexed_with_extra_data(int w, int h, uint64_t extra_zeros, size_t idat_size = 1 << 20);
// Appends one chunk with its length and CRC.
void add_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body);

std::vector<uint8_t> read_file(const std::string& path);

}  // namespace png_maker
