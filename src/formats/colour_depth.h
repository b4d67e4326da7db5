// The DAC holds 6 bits a colour component; files elsewhere hold 8.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace formats {

// 256 colours, red, green, blue each, 0-63: what the DAC holds.
using palette6 = std::array<uint8_t, 768>;
// 256 colours, red, green, blue each, 0-255: what PNG and text palettes hold.
using palette8 = std::array<uint8_t, 768>;

// 0-63 to 0-255, rounded: 0 -> 0, 63 -> 255, and back again unchanged.
constexpr uint8_t widen6(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }
// 0-255 to the nearest 0-63.
constexpr uint8_t narrow8(uint8_t v) { return uint8_t((v * 63 + 127) / 255); }

// Every entry widened (the low 6 bits of each value, as the DAC keeps them).
palette8 widened(const palette6& shown);
// Every entry narrowed to the nearest 6-bit colour.
palette6 narrowed(const palette8& colours);
// The 8-bit colours of what is `shown`: an entry whose `kept` 8-bit value
// still narrows to the colour shown keeps that value (a file's own colour,
// not changed since), any other entry is widened. A file read and written
// again thus keeps its exact colours.
palette8 kept_where_shown(const palette6& shown, const palette8& kept);

}  // namespace formats
