// How the window shows a 6-bit DAC intensity.
#pragma once
#include <cstdint>

namespace platform {

// 6-bit DAC intensity to 8 bits, as a VGA monitor shows it.
inline uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255) / 63); }

}  // namespace platform
