// The recovery file, all binary, little to go wrong:
//
//   offset  bytes   content
//   0       8       "MOSAKRF1", the format's name and version
//   8       1       width w, 1-100
//   9       1       height h, 1-100
//   10      768     the display palette: red, green, blue of colours 0-255,
//                   each 0-63
//   778     w * h   the pixels, row by row from the top, each row from the
//                   left; each a palette index
//
// The file is exactly 778 + w * h bytes long; anything else is not one.
#include "editor/files/recovery_file.h"

#include <cstring>

namespace {

constexpr char signature[8] = {'M', 'O', 'S', 'A', 'K', 'R', 'F', '1'};

bool size_in_range(long v) { return v >= 1 && v <= 100; }

}  // namespace

size_t write_kept_pattern(int16_t xsize, int16_t ysize, const uint8_t* pixels, const uint8_t* dac,
                          uint8_t* out) {
    if (!size_in_range(xsize) || !size_in_range(ysize)) return 0;
    const size_t count = size_t(xsize) * size_t(ysize);
    std::memcpy(out, signature, sizeof signature);
    out[8] = uint8_t(xsize);
    out[9] = uint8_t(ysize);
    std::memcpy(out + 10, dac, 768);
    std::memcpy(out + kept_pattern_header, pixels, count);
    return kept_pattern_header + count;
}

bool read_kept_pattern(const uint8_t* bytes, size_t n, kept_pattern& out) {
    if (n < kept_pattern_header || std::memcmp(bytes, signature, sizeof signature) != 0) return false;
    const int16_t w = bytes[8], h = bytes[9];
    if (!size_in_range(w) || !size_in_range(h)) return false;
    const size_t count = size_t(w) * size_t(h);
    if (n != kept_pattern_header + count) return false;
    for (size_t i = 0; i < 768; i++)
        if (bytes[10 + i] > 63) return false;
    out.xsize = w;
    out.ysize = h;
    std::memcpy(out.dac.data(), bytes + 10, out.dac.size());
    out.pixels.assign(bytes + kept_pattern_header, bytes + n);
    return true;
}
