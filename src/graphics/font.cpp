// The bitmap font: the glyph table, the bit-packed font file and its
// bit reader and writer.
#include <cstdio>
#include <vector>

#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

uint8_t** font = nullptr;
uint8_t xfontsize = 0;
uint8_t yfontsize = 0;

namespace {

// Bit writer: pending bits, most significant first.
int8_t bit[8] = {0, 0, 0, 0, 0, 0, 0, 0};
int8_t numbits = 0;

// Bit reader: the unread remainder of the current byte.
uint8_t byte = 0;
int8_t bitsleft = 0;

constexpr int32_t largest_glyph = 32767;  // glyph byte counts are 16-bit

// A size pair the font layer cannot hold (glyph byte counts are 16-bit) is
// refused before anything changes. A size of 0 is a font of empty glyphs.
bool font_sizes_usable(uint8_t w, uint8_t h) { return int32_t(w) * h + 2 <= largest_glyph; }

// The whole bitmap, read before anything changes: a file (or pipe) that
// stops short would load as garbage, and is refused instead.
bool read_bitmap(FILE* f, uint8_t w, uint8_t h, std::vector<uint8_t>& bitmap) {
    bitmap.resize(size_t(32) * w * h);
    return std::fread(bitmap.data(), 1, bitmap.size(), f) == bitmap.size();
}

}  // namespace

void writebit(FILE* fout, int8_t bitval) {
    if (bitval == -1) {
        for (int i = numbits; i < 8; ++i) bit[i] = 0;
        numbits = 8;
    } else {
        bit[numbits] = bitval ? 1 : 0;
        ++numbits;
    }
    if (numbits == 8) {
        uint8_t out = 0;
        for (int i = 0; i < 8; ++i) out = uint8_t(out | (bit[i] << (7 - i)));
        std::fputc(out, fout);
        numbits = 0;
    }
}

int8_t readbit(FILE* fin) {
    if (std::feof(fin) && bitsleft == 0) return -1;
    if (bitsleft == 0) {
        int c = std::fgetc(fin);
        byte = uint8_t(c);  // end of file reads as 0xFF
        bitsleft = 8;
    }
    --bitsleft;
    uint8_t mask = uint8_t(1u << bitsleft);
    if (byte & mask) {
        byte = uint8_t(byte & ~mask);
        return 1;
    }
    return 0;
}

void unload_font() {
    if (!font) return;
    for (int n = 0; n < 256; ++n) platform::release(font[n]);
    platform::release(font);
    font = nullptr;
}

int8_t load_font(const char* name) {
    FILE* fin = std::fopen(name, "rb");
    if (!fin) return 0;

    const int first = std::fgetc(fin);
    const int second = std::fgetc(fin);
    const uint8_t w = uint8_t(first), h = uint8_t(second);
    std::vector<uint8_t> bitmap;
    const bool usable = first != EOF && second != EOF && font_sizes_usable(w, h) &&
                        read_bitmap(fin, w, h, bitmap);
    std::fclose(fin);
    if (!usable) return 0;
    xfontsize = w;
    yfontsize = h;
    unload_font();

    int16_t glyph_bytes = int16_t(w * h + 2);
    font = static_cast<uint8_t**>(platform::allocate(256 * sizeof(uint8_t*)));
    bool failed = font == nullptr;
    if (!failed) {
        for (int n = 0; n < 256; ++n) {
            font[n] = static_cast<uint8_t*>(platform::allocate(size_t(glyph_bytes)));
            if (!font[n]) failed = true;
        }
        if (failed) unload_font();
    }
    if (!failed) {
        // One bit a pixel, most significant first, as readbit gives them; the
        // bitmap holds exactly the bits of 256 glyphs.
        const size_t pixels = size_t(w) * h;
        size_t k = 0;
        for (int n = 0; n < 256; ++n) {
            uint8_t* glyph = font[n];
            glyph[0] = xfontsize;
            glyph[1] = yfontsize;
            for (size_t i = 0; i < pixels; ++i, ++k) glyph[2 + i] = uint8_t((bitmap[k / 8] >> (7 - k % 8)) & 1);
        }
    }
    return failed ? 0 : 1;
}

void save_font(const char* name) {
    if (!font) return;
    FILE* fout = std::fopen(name, "wb");
    if (!fout) return;
    std::fputc(xfontsize, fout);
    std::fputc(yfontsize, fout);
    int16_t pixels = int16_t(xfontsize * yfontsize);
    for (int n = 0; n < 256; ++n) {
        const uint8_t* glyph = font[n];
        for (int16_t i = 0; i < pixels; ++i) writebit(fout, glyph[2 + i] ? 1 : 0);
    }
    writebit(fout, -1);
    std::fclose(fout);
}
