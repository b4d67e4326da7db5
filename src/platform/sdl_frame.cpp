/*
 * Turns frames of palette indices into 32-bit pixels through a 256-entry table. update_palette
 * fills the table from the DAC and must run before either convert.
 */
#include "platform/sdl_frame.h"

#include <SDL.h>

#include <cstring>

#include "platform/emulated_pc.h"
#include "platform/frame_png.h"

namespace platform {

FrameConverter::FrameConverter(uint32_t format) : format_(SDL_AllocFormat(format)) {}

FrameConverter::~FrameConverter() {
    if (format_) SDL_FreeFormat(format_);
}

uint32_t FrameConverter::rgb(uint8_t r, uint8_t g, uint8_t b) const {
    // Without a format the pixel is opaque ARGB: pure red gives 0xFFFF0000.
    if (!format_) return (0xFFu << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    return SDL_MapRGB(format_, r, g, b);
}

bool FrameConverter::update_palette(const uint8_t dac[256][3], uint64_t generation) {
    // A new generation rebuilds the table even for equal colours, and changed colours do so under
    // an old generation.
    if (valid_ && generation == generation_ && std::memcmp(dac, dac_, sizeof dac_) == 0)
        return false;
    std::memcpy(dac_, dac, sizeof dac_);
    for (int i = 0; i < 256; i++)
        table_[i] = rgb(dac_to_8bit(dac[i][0]), dac_to_8bit(dac[i][1]), dac_to_8bit(dac[i][2]));
    generation_ = generation;
    valid_ = true;
    return true;
}

void FrameConverter::convert(const uint8_t* indices, void* pixels, int pitch) const {
    const uint32_t* table = table_;
    auto* row_bytes = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < screen_height; y++, row_bytes += pitch, indices += screen_width) {
        auto* out = reinterpret_cast<uint32_t*>(row_bytes);
        // Four pixels a turn, so screen_width must be a multiple of 4.
        for (int x = 0; x < screen_width; x += 4) {
            out[x] = table[indices[x]];
            out[x + 1] = table[indices[x + 1]];
            out[x + 2] = table[indices[x + 2]];
            out[x + 3] = table[indices[x + 3]];
        }
    }
}

// Here pixels points at the area's own corner, not the frame's. The area is not clipped and must
// lie within the picture; at x 10, y 2 of a 320-wide one, reading starts at index 650.
void FrameConverter::convert(const uint8_t* indices, const ViewRect& area, void* pixels,
                             int pitch) const {
    auto* row_bytes = static_cast<uint8_t*>(pixels);
    const uint8_t* in = indices + area.y * screen_width + area.x;
    for (int y = 0; y < area.h; y++, row_bytes += pitch, in += screen_width) {
        auto* out = reinterpret_cast<uint32_t*>(row_bytes);
        for (int x = 0; x < area.w; x++) out[x] = table_[in[x]];
    }
}

}  // namespace platform
