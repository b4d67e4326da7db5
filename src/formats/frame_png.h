// Writes a frame of indexed pixels through a 6-bit palette as an RGB PNG, for
// a person to look at: the colours as the window shows them.
#pragma once
#include <cstdint>
#include <string>

namespace formats {

bool write_frame_png(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t palette[256][3]);

}  // namespace formats
