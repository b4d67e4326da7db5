// A frame of indexed pixels through a 6-bit palette as an RGB PNG, for a
// person to look at: the colours as the window shows them.
#pragma once
#include <cstdint>
#include <vector>

namespace formats {

// The PNG's bytes; empty for a frame without pixels or when libpng fails.
std::vector<uint8_t> frame_png(const uint8_t* pixels, int width, int height, const uint8_t palette[256][3]);

}  // namespace formats
