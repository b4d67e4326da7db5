// Reads the window dumps of the X window dump tool: a header of big-endian
// 32-bit fields, the window name, the colour map, then the pixels. Only the
// ZPixmap layout of 24- and 32-bit screens is needed here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xwd {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row

    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace detail {

inline uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}
inline uint16_t be16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}
inline int lowest_bit(uint32_t mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        n++;
    }
    return n;
}

}  // namespace detail

// Fills `image` from the dump's bytes; on failure says why in `error`.
inline bool parse(const std::string& bytes, Image& image, std::string& error) {
    using detail::be16;
    using detail::be32;
    enum Field { header_size, version, format, depth, width, height, xoffset, byte_order,
                 bitmap_unit, bit_order, bitmap_pad, bits_per_pixel, bytes_per_line,
                 visual_class, red_mask, green_mask, blue_mask, bits_per_rgb, colormap_entries,
                 ncolors, fields };
    if (bytes.size() < fields * 4) {
        error = "dump too short for its header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    auto field = [&](Field f) { return be32(bytes, size_t(f) * 4); };
    if (field(version) != 7) {
        error = "not a version 7 window dump";
        return false;
    }
    if (field(format) != 2) {
        error = "pixels not in ZPixmap layout (format " + std::to_string(field(format)) + ")";
        return false;
    }
    const uint32_t w = field(width), h = field(height), line = field(bytes_per_line);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "implausible size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    // Lines may be padded well past their pixels (a 24-bit root window is).
    const uint32_t pixel_bytes = field(bits_per_pixel) / 8;
    if (field(bits_per_pixel) != 24 && field(bits_per_pixel) != 32) {
        error = "unsupported " + std::to_string(field(bits_per_pixel)) + "-bit pixels";
        return false;
    }
    const size_t colours_at = field(header_size);
    const size_t pixels_at = colours_at + size_t(field(ncolors)) * 12;
    if (line < w * pixel_bytes || bytes.size() < pixels_at + size_t(line) * h) {
        error = "dump cut short: " + std::to_string(bytes.size()) + " bytes for " + std::to_string(w) +
                " x " + std::to_string(h);
        return false;
    }
    uint32_t masks[3] = {field(red_mask), field(green_mask), field(blue_mask)};
    int shifts[3];
    uint32_t tops[3];
    for (int c = 0; c < 3; c++) {
        shifts[c] = detail::lowest_bit(masks[c]);
        tops[c] = masks[c] >> shifts[c];
    }
    // A DirectColor dump maps each channel through the colour map.
    const uint32_t colours = field(ncolors);
    const bool direct = field(visual_class) == 5 && colours >= 256;
    auto channel = [&](uint32_t pixel, int c) -> uint32_t {
        const uint32_t v = (pixel & masks[c]) >> shifts[c];
        if (direct && v < colours) return be16(bytes, colours_at + v * 12 + 4 + size_t(c) * 2) >> 8;
        return tops[c] ? v * 255 / tops[c] : 0;
    };
    const bool msb_first = field(byte_order) == 1;
    image.width = int(w);
    image.height = int(h);
    image.rgb.assign(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; y++) {
        const size_t row = pixels_at + size_t(line) * y;
        for (uint32_t x = 0; x < w; x++) {
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < pixel_bytes; b++) {
                const uint32_t byte = uint8_t(bytes[row + x * pixel_bytes + b]);
                pixel |= msb_first ? byte << (8 * (pixel_bytes - 1 - b)) : byte << (8 * b);
            }
            image.rgb[size_t(y) * w + x] = channel(pixel, 0) << 16 | channel(pixel, 1) << 8 | channel(pixel, 2);
        }
    }
    return true;
}

}  // namespace xwd
