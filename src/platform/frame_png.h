// Writes a frame of indexed pixels through a 6-bit palette as an RGB PNG.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// 6-bit DAC intensity to 8 bits, as a VGA monitor shows it.
inline uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255) / 63); }

bool write_frame_png(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t palette[256][3]);

}  // namespace platform
