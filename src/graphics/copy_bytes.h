// Moving short runs of bytes fast: the tilings of the screen copy many rows
// of a few dozen pixels.
#pragma once
#include <cstdint>
#include <cstring>

namespace graphics {

// Moves n bytes between regions that do not overlap. Fixed-size moves stay
// register moves; a plain memcpy of a length the compiler can bound becomes a
// string instruction whose start-up costs more than a short row itself.
inline void copy_bytes(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n >= 32) {
        int32_t i = 0;
        for (; i + 32 < n; i += 32) std::memcpy(d + i, s + i, 32);
        std::memcpy(d + n - 32, s + n - 32, 32);  // the tail, overlapping the last block
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n >> 1] = s[n >> 1];
        d[n - 1] = s[n - 1];
    }
}

}  // namespace graphics
