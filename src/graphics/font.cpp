// The bitmap font: the glyph table, the bit-packed font file and its
// bit reader and writer.
#include <algorithm>
#include <cstdio>
#include <cstring>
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
// stops short would load as garbage, and is refused instead. The buffer
// grows as the bytes come, so a short file claiming a large font costs no
// more than its length.
bool read_bitmap(FILE* f, uint8_t w, uint8_t h, std::vector<uint8_t>& bitmap) {
    const size_t wanted = size_t(32) * w * h;
    size_t have = 0;
    bitmap.clear();
    while (have < wanted) {
        const size_t chunk = std::min(wanted - have, std::max(have, size_t(4096)));
        bitmap.resize(have + chunk);
        const size_t got = std::fread(bitmap.data() + have, 1, chunk, f);
        have += got;
        if (got < chunk) return false;
    }
    return true;
}

// Each byte's eight bits, most significant first, one a byte: the bitmap is
// spread a byte at a time rather than a bit at a time.
struct BitSpread {
    uint8_t bits[256][8];
    constexpr BitSpread() : bits() {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i) bits[b][i] = uint8_t(b >> (7 - i) & 1);
    }
};
constexpr BitSpread bit_spread;

// 1 for a non-zero pixel, without a comparison per pixel.
uint32_t ink(uint8_t pixel) { return (uint32_t(pixel) | (0u - pixel)) >> 31; }

// Eight pixels as one byte of ink bits, the first pixel the most significant:
// each pixel's top bit is set where it is non-zero, and one multiplication
// gathers the eight top bits, the first pixel's highest.
uint32_t ink_of_eight(const uint8_t* pixels) {
    uint64_t eight = 0;
    for (int k = 0; k < 8; ++k) eight |= uint64_t(pixels[k]) << (8 * k);
    constexpr uint64_t low_bits = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t ink = (((eight & low_bits) + low_bits) | eight) & ~low_bits;
    return uint32_t(((ink >> 7) * 0x8040201008040201ull) >> 56);
}

// A run of pixels as bits, each exactly as writebit would write it: after
// the bits still pending, a byte out at every eighth, the rest left pending.
// Eight pixels are packed at a time, then shifted past the pending bits.
// The bytes are gathered for one write rather than put one at a time.
void write_pixel_bits(std::vector<uint8_t>& out, const uint8_t* pixels, int count) {
    uint32_t held = 0;  // the pending bits, from the byte's top
    for (int i = 0; i < numbits; ++i) held |= uint32_t(bit[i]) << (7 - i);
    const int n = numbits;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint32_t eight = ink_of_eight(pixels + i);
        out.push_back(uint8_t(held | eight >> n));
        held = (eight << (8 - n)) & 0xFF;
    }
    int pending = n;
    for (; i < count; ++i) {
        held |= ink(pixels[i]) << (7 - pending);
        if (++pending == 8) {
            out.push_back(uint8_t(held));
            held = 0;
            pending = 0;
        }
    }
    for (int b = 0; b < 8; ++b) bit[b] = int8_t(held >> (7 - b) & 1);
    numbits = int8_t(pending);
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
        // bitmap holds exactly the bits of 256 glyphs. They are spread to a
        // byte each first, a byte's eight at a time, and each glyph takes its run.
        const size_t pixels = size_t(w) * h;
        std::vector<uint8_t> bits(bitmap.size() * 8);
        uint8_t* spread = bits.data();
        for (const uint8_t b : bitmap) {
            std::memcpy(spread, bit_spread.bits[b], 8);
            spread += 8;
        }
        for (int n = 0; n < 256; ++n) {
            uint8_t* glyph = font[n];
            glyph[0] = xfontsize;
            glyph[1] = yfontsize;
            if (pixels > 0) std::memcpy(glyph + 2, bits.data() + n * pixels, pixels);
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
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(32) * (pixels > 0 ? pixels : 0) + 1);
    for (int n = 0; n < 256; ++n) write_pixel_bits(bytes, font[n] + 2, pixels);
    std::fwrite(bytes.data(), 1, bytes.size(), fout);
    writebit(fout, -1);
    std::fclose(fout);
}
