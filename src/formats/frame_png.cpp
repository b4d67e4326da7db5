// Frames as RGB PNG, for a person to look at.
#include "formats/frame_png.h"

#include "formats/png_encode.h"

namespace formats {

namespace {

// Cut down as a VGA monitor shows it (the window does the same), not rounded
// as exported PNG palettes are: frames compare with the window.
uint8_t shown8(uint8_t v) { return uint8_t(((v & 63) * 255) / 63); }

}  // namespace

std::vector<uint8_t> frame_png(const uint8_t* pixels, int width, int height, const uint8_t palette[256][3]) {
    if (!pixels || width <= 0 || height <= 0) return {};
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; i++)
        for (int ch = 0; ch < 3; ch++) rgb[i * 3 + size_t(ch)] = shown8(palette[pixels[i]][ch]);
    return encode_png(width, height, PNG_COLOR_TYPE_RGB, 3, nullptr, rgb.data());
}

}  // namespace formats
