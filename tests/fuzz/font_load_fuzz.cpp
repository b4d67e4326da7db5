// The font loader on any file, with the build's font loaded before it; a
// font it accepts is checked bit by bit and written back with save_font.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "fuzz_support.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

std::vector<uint8_t> glyph_bytes() {
    std::vector<uint8_t> bytes;
    const size_t each = size_t(xfontsize) * yfontsize + 2;
    bytes.reserve(256 * each);
    for (int code = 0; code < 256; ++code) bytes.insert(bytes.end(), font[code], font[code] + each);
    return bytes;
}

// Whether the loaded glyphs are these bytes, one glyph after another.
bool same_glyphs(const std::vector<uint8_t>& bytes) {
    const size_t each = size_t(xfontsize) * yfontsize + 2;
    if (bytes.size() != 256 * each) return false;
    for (int code = 0; code < 256; ++code)
        if (std::memcmp(font[code], bytes.data() + code * each, each) != 0) return false;
    return true;
}

// Bits run from the highest of each byte down: index 10 is byte 1 shifted right by 5.
int bit_at(const uint8_t* stream, size_t index) { return (stream[index / 8] >> (7 - index % 8)) & 1; }

// Text and the three dialogs in the loaded font, whatever its size: the text
// stays in its cells, the dialogs take their keys and put back the screen.
void write_with_font(int16_t x, int16_t y) {
    fuzz::KeysHost host;
    fuzz::start_bare_screen(host);
    const std::vector<uint8_t>& before = fuzz::paint_background();
    const long blocks = platform::blocks_live();

    drawtext(x, y, "Az", 15, 0);
    // Every row as it was, but for the part of the text's rows the cells cover.
    const long right = long(x) + 2 * xfontsize, bottom = long(y) + yfontsize;
    const long left_end = std::clamp(long(x), 0L, 320L), right_start = std::clamp(right, left_end, 320L);
    for (long py = 0; py < 200; ++py) {
        const uint8_t* now = vmem + py * 320;
        const uint8_t* was = before.data() + py * 320;
        const bool text_row = py >= y && py < bottom;
        const bool same = text_row ? std::memcmp(now, was, size_t(left_end)) == 0 &&
                                         std::memcmp(now + right_start, was + right_start, size_t(320 - right_start)) == 0
                                   : std::memcmp(now, was, 320) == 0;
        if (same) continue;
        for (long px = 0; px < 320; ++px)
            if (!(text_row && px >= left_end && px < right_start) && now[px] != was[px])
                fuzz::check_equal(py * 320 + px, -1, "a pixel drawn outside the text's cells");
    }

    fuzz::paint_background();
    host.key(13);
    fuzz::check_equal(choose("Font?", 1, "Okay", 13), 0, "Enter chooses \"Okay\"");
    fuzz::check_screen(before, "the button dialog puts back the screen");

    host.keys("ab");
    host.extended(75);
    host.keys("c\r");
    int8_t used = -1;
    const std::string text = taketext("Name?", &used, 2, "Okay", 13, "Cancel", 27);
    fuzz::check_equal(used, 0, "Enter ends the text dialog with \"Okay\"");
    fuzz::check(text == "acb", "the text dialog edits as in any font");
    fuzz::check_screen(before, "the text dialog puts back the screen");

    host.key(13);
    int16_t value = 50;
    adjust_value("Speed:", &value, 1, 100);
    fuzz::check_equal(value, 50, "Enter keeps the value");
    fuzz::check_screen(before, "the value dialog puts back the screen");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), -1, "the value dialog shows and hides in pairs");
    fuzz::check(!host.ran_dry(), "the dialogs end on their keys");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left by the dialogs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(data, size);
    // The build's font is there before every input: made by the first, and
    // again by any whose font replaced it. Its blocks and glyphs are taken once.
    static long build_font_blocks = -1;
    if (!font) {
        const long before = platform::blocks_live();
        fuzz::load_build_font();
        build_font_blocks = platform::blocks_live() - before;
    }
    static const std::vector<uint8_t> build_glyphs = glyph_bytes();
    const uint8_t build_w = xfontsize, build_h = yfontsize;
    // Three inputs in four, as their bytes choose, load with no font before
    // them as the program's first load does: the build's font is set aside,
    // as unloading leaves the font table, and put back afterwards. The others
    // replace it, which costs making it again: 257 blocks.
    uint8_t** const set_aside = fuzz::byte_sum(data, size) % 4 ? font : nullptr;
    if (set_aside) font = nullptr;
    auto put_back_build_font = [&] {
        if (!set_aside) return;
        font = set_aside;
        xfontsize = build_w, yfontsize = build_h;
    };
    const long blocks_before = platform::blocks_live();
    const long blocks_without_font = set_aside ? blocks_before : blocks_before - build_font_blocks;
    uint8_t** const old_font = font;
    const uint8_t old_w = xfontsize, old_h = yfontsize;

    const int8_t loaded = load_font(fuzz::input_path().c_str());

    const long w = size >= 1 ? data[0] : 0, h = size >= 2 ? data[1] : 0;
    // Sizes of 0 make a font of empty glyphs, with no bitmap to read.
    const bool usable = size >= 2 && w * h + 2 <= 32767 && long(size) >= 2 + 32 * w * h;
    fuzz::check_equal(loaded, usable ? 1 : 0, "a font is loaded exactly when the file holds one");
    if (!usable) {
        fuzz::check(font == old_font && xfontsize == old_w && yfontsize == old_h &&
                        (!font || same_glyphs(build_glyphs)),
                    "a refused file leaves the loaded font as it was");
        fuzz::check_equal(platform::blocks_live(), blocks_before, "blocks left by a refused font");
        put_back_build_font();
        return 0;
    }
    fuzz::check(xfontsize == w && yfontsize == h, "the sizes are the file's first two bytes");
    const uint8_t* stream = data + 2;
    // The file's bits, one a byte, to compare each glyph with in one go.
    // Each byte's eight bits, the most significant first, a byte each: a
    // byte of the file is one copy of eight.
    static const auto spread = [] {
        std::array<std::array<uint8_t, 8>, 256> table{};
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned k = 0; k < 8; ++k) table[b][k] = uint8_t(b >> (7 - k) & 1);
        return table;
    }();
    static std::vector<uint8_t> bits;
    bits.resize(size_t(256 * w * h));
    for (size_t b = 0; b < bits.size(); b += 8) std::memcpy(&bits[b], &spread[stream[b / 8]], 8);
    size_t bit = 0;
    for (int code = 0; code < 256; ++code) {
        const uint8_t* glyph = font[code];
        fuzz::check(glyph[0] == w && glyph[1] == h, "every glyph carries the font's size");
        if (w * h > 0 && std::memcmp(glyph + 2, bits.data() + bit, size_t(w * h)) == 0) {
            bit += size_t(w * h);
            continue;
        }
        for (long i = 0; i < w * h; ++i, ++bit)
            if (glyph[2 + i] != bit_at(stream, bit))
                fuzz::check_equal(glyph[2 + i], bit_at(stream, bit), "a glyph pixel is its bit");
    }

    // Written back: the same sizes and bitmap, then the writer's flush byte.
    // One file for the run, written over by every input and removed at the end.
    static const std::string copy = [] {
        std::atexit([] { std::remove((fuzz::input_file() + ".blf").c_str()); });
        return fuzz::input_file() + ".blf";
    }();
    save_font(copy.c_str());
    const std::vector<uint8_t>& saved = fuzz::read_file(copy, "the written font can be read");
    const size_t bitmap_end = size_t(2 + 32 * w * h);
    fuzz::check_equal(long(saved.size()), long(bitmap_end + 1), "the written font's length");
    if (std::memcmp(saved.data(), data, bitmap_end) != 0)
        for (size_t i = 0; i < bitmap_end; ++i)
            if (saved[i] != data[i]) fuzz::check_equal(saved[i], data[i], "a byte of the written font");
    fuzz::check_equal(saved[bitmap_end], 0, "the writer's flush byte");

    // Somewhere near or off the screen's edges, as the input has it.
    const uint8_t place = size > 2 ? data[2] : 0;
    write_with_font(int16_t((place & 15) * 24 - 40), int16_t((place >> 4) * 15 - 20));

    unload_font();
    fuzz::check(font == nullptr, "no font after unload_font");
    fuzz::check_equal(platform::blocks_live(), blocks_without_font, "blocks left by a loaded font");
    put_back_build_font();
    // Made again here rather than by the next input, so that an input frees
    // what it allocates: libFuzzer runs an input again, looking for a leak,
    // when it does not.
    fuzz::load_build_font();
    return 0;
}
