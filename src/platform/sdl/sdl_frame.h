// Turns video memory into 32-bit window pixels through the DAC: one table
// lookup per screen pixel, the table rebuilt only when the DAC changes.
#pragma once
#include <cstdint>

#include "platform/pc/window_view.h"

struct SDL_PixelFormat;

namespace platform {

class FrameConverter {
public:
    // `format` is an SDL pixel format of 32 bits per pixel.
    explicit FrameConverter(uint32_t format);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Rebuilds the table when `generation` or the DAC contents moved on;
    // true when it did.
    bool update_palette(const uint8_t dac[256][3], uint64_t generation);
    // 320 x 200 indices to pixels; `pitch` in bytes between output rows.
    void convert(const uint8_t* indices, void* pixels, int pitch) const;
    // `area` with each screen pixel a `scale` x `scale` block, into pixels
    // that begin at the block of the area's top left.
    void convert_scaled(const uint8_t* indices, const ViewRect& area, int scale, void* pixels,
                        int pitch) const;
    uint32_t colour(uint8_t index) const { return table_[index]; }
    uint32_t format() const;
    uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) const;  // 8-bit components

private:
    SDL_PixelFormat* format_ = nullptr;
    uint32_t table_[256] = {};
    uint8_t dac_[256][3] = {};
    uint64_t generation_ = 0;
    bool valid_ = false;
};

}  // namespace platform
