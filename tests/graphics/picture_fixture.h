// Pictures for the picture tests, built from rows of digits or from a rule.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raster_fixture.h"

// '.' is 0, '1'..'9' the colours 1..9.
inline std::vector<uint8_t> picture_of(const std::vector<std::string>& rows) {
    std::vector<uint8_t> pic{uint8_t(rows[0].size()), uint8_t(rows.size())};
    for (const std::string& r : rows)
        for (char ch : r) pic.push_back(ch == '.' ? 0 : uint8_t(ch - '0'));
    return pic;
}

inline std::vector<uint8_t> picture_by(int w, int h, const std::function<uint8_t(int, int)>& f) {
    std::vector<uint8_t> pic{uint8_t(w), uint8_t(h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic.push_back(f(x, y));
    return pic;
}

// A picture whose every pixel is distinct and non-zero where it can be.
inline std::vector<uint8_t> numbered_picture(int w, int h) {
    return picture_by(w, h, [w](int x, int y) { return uint8_t(1 + (x + w * y) % 255); });
}

inline uint8_t pixel_of(const std::vector<uint8_t>& pic, int x, int y) {
    return pic[2 + x + pic[0] * y];
}

// Fills the frame buffer with a repeatable mixture of colours, 0 included.
inline void scribble_screen(uint32_t seed) {
    for (int i = 0; i < 64000; ++i) {
        seed = seed * 1103515245u + 12345u;
        vmem[i] = (seed >> 16) % 5 == 0 ? 0 : uint8_t(seed >> 24);
    }
}
