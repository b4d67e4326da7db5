// The frame buffer, single pixels, clearing and one DAC register.
#include <cstring>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

uint8_t* vmem = platform::pc().vram;

void putpixel(int16_t x, int16_t y, uint8_t colour, int8_t mode) {
    if (x < 0 || x > 319 || y < 0 || y > 199) return;
    uint16_t row = uint16_t(y);
    combine_pixel(vmem[(row << 8) + (row << 6) + uint16_t(x)], colour, mode);
}

int8_t getpixel(int16_t x, int16_t y) {
    if (x < 0 || x > 319 || y < 0 || y > 199) return 0;
    uint16_t row = uint16_t(y);
    return int8_t(vmem[(row << 8) + (row << 6) + uint16_t(x)]);
}

void cls() { std::memset(vmem, 0, 64000); }

void set_colour(int16_t c, int8_t r, int8_t g, int8_t b) {
    // The DAC keeps six bits: a negative remainder lands on its low six bits.
    auto six_bits = [](int8_t v) { return uint8_t(int8_t(v % 64) & 63); };
    platform::pc().set_dac_register(uint8_t(c), six_bits(r), six_bits(g), six_bits(b));
}
