// Private to the PNG writers: one 8-bit image through libpng into memory.
#pragma once
#include <png.h>

#include <cstdint>
#include <vector>

namespace formats {

// `rows`: `height` rows of `width` pixels of `channels` bytes each, back to
// back. `colours` is the 256-entry PLTE of an indexed image, null for any
// other type. Empty when libpng fails.
std::vector<uint8_t> encode_png(int width, int height, int colour_type, int channels,
                                const png_color* colours, const uint8_t* rows);

}  // namespace formats
