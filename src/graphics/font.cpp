// The bitmap font: the glyph table, the bit-packed font file and its
// bit reader and writer.
#include <cstdio>

#include "graphics/graphics.h"
#include "platform/alloc.h"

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

long file_length(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return length;
}

// A file whose sizes describe no glyph, or that stops before its bitmap
// ends, would load as garbage: it is refused before anything changes.
bool font_file_usable(uint8_t w, uint8_t h, long length) {
    if (w == 0 || h == 0) return false;
    int32_t glyph_bytes = int32_t(w) * h + 2;
    if (glyph_bytes > largest_glyph) return false;
    long needed = 2 + 32L * w * h;
    return length >= needed;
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

    long length = file_length(fin);
    uint8_t w = uint8_t(std::fgetc(fin));
    uint8_t h = uint8_t(std::fgetc(fin));
    if (!font_file_usable(w, h, length)) {
        std::fclose(fin);
        return 0;
    }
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
        int16_t pixels = int16_t(w * h);
        for (int n = 0; n < 256; ++n) {
            uint8_t* glyph = font[n];
            glyph[0] = xfontsize;
            glyph[1] = yfontsize;
            for (int16_t i = 0; i < pixels; ++i) glyph[2 + i] = uint8_t(readbit(fin));
        }
    }
    std::fclose(fin);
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
