// The DAC holds 6 bits a colour component; files elsewhere hold 8.
#pragma once
#include <array>
#include <cstdint>

namespace formats {

// 256 colours, red, green, blue each, 0-63: what the DAC holds.
using palette6 = std::array<uint8_t, 768>;

// 0-63 to 0-255, rounded: 0 -> 0, 63 -> 255, and back again unchanged.
constexpr uint8_t widen6(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }
// 0-255 to the nearest 0-63.
constexpr uint8_t narrow8(uint8_t v) { return uint8_t((v * 63 + 127) / 255); }

}  // namespace formats
