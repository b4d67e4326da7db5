// Moving and filling short runs of bytes fast: the tilings of the screen copy
// many rows of a few dozen pixels, the grid view fills many of a few.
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

// Sets n bytes to c: a short run by fixed-size stores, as copy_bytes moves
// them, a long one by memset.
inline void fill_bytes(uint8_t* d, uint8_t c, int32_t n) {
    const uint64_t eight = c * 0x0101010101010101ull;
    if (n >= 64) {
        std::memset(d, c, size_t(n));
    } else if (n >= 8) {
        for (int32_t i = 0; i + 8 < n; i += 8) std::memcpy(d + i, &eight, 8);
        std::memcpy(d + n - 8, &eight, 8);
    } else if (n >= 4) {
        std::memcpy(d, &eight, 4);
        std::memcpy(d + n - 4, &eight, 4);
    } else if (n > 0) {
        d[0] = c;
        d[n >> 1] = c;
        d[n - 1] = c;
    }
}

}  // namespace graphics
