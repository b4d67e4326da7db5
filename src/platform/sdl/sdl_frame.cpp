#include "platform/sdl/sdl_frame.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/dac_colour.h"

namespace platform {

FrameConverter::FrameConverter(uint32_t format) : format_(SDL_AllocFormat(format)) {}

FrameConverter::~FrameConverter() {
    if (format_) SDL_FreeFormat(format_);
}

uint32_t FrameConverter::format() const { return format_ ? format_->format : uint32_t(SDL_PIXELFORMAT_UNKNOWN); }

uint32_t FrameConverter::rgb(uint8_t r, uint8_t g, uint8_t b) const {
    if (!format_) return (0xFFu << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    return SDL_MapRGB(format_, r, g, b);
}

bool FrameConverter::update_palette(const uint8_t dac[256][3], uint64_t generation) {
    if (valid_ && generation == generation_ && std::memcmp(dac, dac_, sizeof dac_) == 0)
        return false;
    std::memcpy(dac_, dac, sizeof dac_);
    for (int i = 0; i < 256; i++)
        table_[i] = rgb(dac_to_8bit(dac[i][0]), dac_to_8bit(dac[i][1]), dac_to_8bit(dac[i][2]));
    generation_ = generation;
    valid_ = true;
    return true;
}

namespace {

// One row of indices to pixels. Eight indices come in one load, so the loop
// does little besides its one table look-up per pixel.
void convert_row(const uint32_t* table, const uint8_t* in, uint32_t* out, int n) {
    int x = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; x + 8 <= n; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, in + x, sizeof eight);
        out[x] = table[eight & 0xFF];
        out[x + 1] = table[(eight >> 8) & 0xFF];
        out[x + 2] = table[(eight >> 16) & 0xFF];
        out[x + 3] = table[(eight >> 24) & 0xFF];
        out[x + 4] = table[(eight >> 32) & 0xFF];
        out[x + 5] = table[(eight >> 40) & 0xFF];
        out[x + 6] = table[(eight >> 48) & 0xFF];
        out[x + 7] = table[eight >> 56];
    }
#endif
    for (; x < n; x++) out[x] = table[in[x]];
}

// One row with each pixel repeated `S` times across; a constant `S` lets
// the compiler turn the repeat into a few wide stores.
template <int S>
void convert_row_scaled(const uint32_t* table, const uint8_t* in, uint32_t* out, int n) {
    for (int x = 0; x < n; x++, out += S) {
        const uint32_t c = table[in[x]];
        for (int i = 0; i < S; i++) out[i] = c;
    }
}

void convert_row_scaled_by(const uint32_t* table, const uint8_t* in, uint32_t* out, int n, int scale) {
    for (int x = 0; x < n; x++, out += scale) std::fill_n(out, scale, table[in[x]]);
}

using RowConverter = void (*)(const uint32_t*, const uint8_t*, uint32_t*, int);

// The row converter for the whole scales a window takes on today's desktops.
RowConverter row_converter_for(int scale) {
    switch (scale) {
        case 1: return convert_row;
        case 2: return convert_row_scaled<2>;
        case 3: return convert_row_scaled<3>;
        case 4: return convert_row_scaled<4>;
        case 5: return convert_row_scaled<5>;
        case 6: return convert_row_scaled<6>;
        case 7: return convert_row_scaled<7>;
        case 8: return convert_row_scaled<8>;
        case 9: return convert_row_scaled<9>;
        case 10: return convert_row_scaled<10>;
        case 11: return convert_row_scaled<11>;
        case 12: return convert_row_scaled<12>;
        default: return nullptr;
    }
}

}  // namespace

void FrameConverter::convert(const uint8_t* indices, void* pixels, int pitch) const {
    convert_scaled(indices, ViewRect{0, 0, screen_width, screen_height}, 1, pixels, pitch);
}

// Each screen row is converted once, into the first of its output rows; the
// others are copies of that one.
void FrameConverter::convert_scaled(const uint8_t* indices, const ViewRect& area, int scale,
                                    void* pixels, int pitch) const {
    if (scale < 1 || area.w <= 0 || area.h <= 0) return;
    const RowConverter row = row_converter_for(scale);
    const size_t row_size = size_t(area.w) * scale * sizeof(uint32_t);
    auto* first = static_cast<uint8_t*>(pixels);
    const uint8_t* in = indices + area.y * screen_width + area.x;
    for (int y = 0; y < area.h; y++, in += screen_width) {
        auto* out = reinterpret_cast<uint32_t*>(first);
        if (row) row(table_, in, out, area.w);
        else convert_row_scaled_by(table_, in, out, area.w, scale);
        uint8_t* copy = first + pitch;
        for (int r = 1; r < scale; r++, copy += pitch) std::memcpy(copy, first, row_size);
        first = copy;
    }
}

}  // namespace platform
