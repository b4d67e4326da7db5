// Loading, saving and unloading fonts; the built 6X6.BLF against its source.
#include <sys/stat.h>

#include <cstring>
#include <thread>

#include "graphics/font_fixture.h"

using namespace font_test;

TEST_F(FontTest, BuiltFontFileHasTheFormatsLengthAndEndsInZero) {
    std::vector<uint8_t> bytes = read_bytes("6X6.BLF");
    ASSERT_EQ(bytes.size(), size_t(2 + 32 * 36 + 1));
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[1], 6);
    EXPECT_EQ(bytes.back(), 0);
}

TEST_F(FontTest, BuiltFontMatchesItsSourceGlyphByGlyph) {
    std::vector<SourceGlyph> source = read_source();
    ASSERT_EQ(source.size(), 256u);
    ASSERT_EQ(load_font("6X6.BLF"), 1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(xfontsize, 6);
    EXPECT_EQ(yfontsize, 6);
    for (int n = 0; n < 256; ++n) {
        ASSERT_EQ(source[n].size(), 6u) << "block " << n;
        EXPECT_EQ(font[n][0], 6);
        EXPECT_EQ(font[n][1], 6);
        for (int r = 0; r < 6; ++r) {
            ASSERT_EQ(source[n][r].size(), 6u) << "block " << n << " row " << r;
            std::string loaded;
            for (int c = 0; c < 6; ++c) loaded += font[n][2 + r * 6 + c] == 1 ? '#' : '.';
            EXPECT_EQ(loaded, source[n][r]) << "code " << n << " row " << r;
        }
    }
}

// Letters keep the last column free so neighbours never touch; blanks stay
// blank; box-drawing strokes meet their neighbours edge to edge.
TEST_F(FontTest, BuiltFontKeepsItsDesignRules) {
    std::vector<SourceGlyph> g = read_source();
    ASSERT_EQ(g.size(), 256u);
    for (int code : {0, 32, 255})
        for (const std::string& row : g[code]) EXPECT_EQ(row, "......") << "code " << code;
    for (int code = 33; code <= 126; ++code)
        for (int r = 0; r < 6; ++r) EXPECT_EQ(g[code][r][5], '.') << "code " << code << " row " << r;
    auto column = [&](int code, int c) {
        std::string s;
        for (int r = 0; r < 6; ++r) s += g[code][r][c];
        return s;
    };
    struct Join { int upper, lower; };  // vertical neighbours
    for (Join j : {Join{179, 197}, Join{197, 179}, Join{186, 206}, Join{206, 186}, Join{218, 217},
                   Join{201, 188}, Join{194, 193}, Join{203, 202}})
        EXPECT_EQ(g[j.upper][5], g[j.lower][0]) << j.upper << " over " << j.lower;
    struct Beside { int left, right; };
    for (Beside b : {Beside{196, 197}, Beside{197, 196}, Beside{205, 206}, Beside{206, 205},
                     Beside{218, 191}, Beside{201, 187}, Beside{195, 180}, Beside{204, 185}})
        EXPECT_EQ(column(b.left, 5), column(b.right, 0)) << b.left << " left of " << b.right;
    for (int code : {176, 177, 178, 219})  // shades tile seamlessly
        for (int r = 0; r < 6; ++r) EXPECT_EQ(g[code][r], g[code][(r + 2) % 6]) << code;
}

TEST_F(FontTest, SavedFontLoadsBackWithTheSameGlyphs) {
    make_font(5, 3, [](int n, int i) { return ((n * 7 + i * 3) ^ (n >> 2)) % 5 < 2; });
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n < 256; ++n) before.emplace_back(font[n], font[n] + 17);
    std::string path = temp("round-trip.blf");
    save_font(path.c_str());
    std::vector<uint8_t> bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), size_t(2 + 32 * 15 + 1));
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes.back(), 0);

    unload_font();
    ASSERT_EQ(load_font(path.c_str()), 1);
    EXPECT_EQ(xfontsize, 5);
    EXPECT_EQ(yfontsize, 3);
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(std::vector<uint8_t>(font[n], font[n] + 17), before[n]) << "code " << n;
}

TEST_F(FontTest, SaveWritesInkForAnyNonZeroPixel) {
    make_font(8, 1, [](int n, int) { return n == 0; });
    font[0][2] = 200;  // any non-zero value counts as ink
    font[0][0] = 3;    // a glyph's own size bytes do not decide how many bits it gives
    font[1][1] = 0;
    std::string path = temp("ink.blf");
    save_font(path.c_str());
    std::vector<uint8_t> bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), size_t(2 + 32 * 8 + 1));
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0x00);
}

// Glyphs of eight pixels in one row, glyph n holding byte n: every byte value
// gives its pixels most significant bit first.
TEST_F(FontTest, LoadGivesEveryByteItsBitsMostSignificantFirst) {
    std::vector<uint8_t> bytes{8, 1};
    for (int n = 0; n < 256; ++n) bytes.push_back(uint8_t(n));
    const std::string path = temp("every-byte.blf");
    write_bytes(path, bytes);
    ASSERT_EQ(load_font(path.c_str()), 1);
    for (int n = 0; n < 256; ++n) {
        std::vector<uint8_t> want{8, 1};
        for (int i = 7; i >= 0; --i) want.push_back(uint8_t(n >> i & 1));
        EXPECT_EQ(std::vector<uint8_t>(font[n], font[n] + 10), want) << "byte " << n;
    }
}

// Glyphs of eight pixels in one row, glyph n inked where byte n has its bits:
// whatever non-zero value the ink has, the saved glyph is byte n again.
TEST_F(FontTest, SaveGivesEachRowOfEightItsByteForAnyInkValue) {
    for (const uint8_t value : {0x01, 0x7F, 0x80, 0xFF}) {
        make_font(8, 1, [](int n, int i) { return (n >> (7 - i) & 1) != 0; });
        for (int n = 0; n < 256; ++n)
            for (int i = 0; i < 8; ++i) font[n][2 + i] = uint8_t(font[n][2 + i] * value);
        const std::string path = temp("rows-of-eight.blf");
        save_font(path.c_str());
        const std::vector<uint8_t> bytes = read_bytes(path);
        ASSERT_EQ(bytes.size(), size_t(2 + 256 + 1));
        for (int n = 0; n < 256; ++n) EXPECT_EQ(bytes[size_t(2 + n)], n) << "ink " << int(value);
    }
}

// Saving writes its bits as the bit writer does one by one, after any bits
// the writer still holds from before.
TEST_F(FontTest, SaveWritesAsTheBitWriterAfterItsPendingBits) {
    make_font(3, 3, [](int n, int i) { return (n * 5 + i * i) % 3 == 0; });
    for (const std::vector<int>& pending : std::vector<std::vector<int>>{{}, {1, 0, 1}, {1, 1, 1, 1, 1, 1, 1}}) {
        const std::string scratch = temp("scratch.out"), path = temp("pending.blf"), want = temp("want.blf");
        auto hold = [&] {
            std::FILE* f = std::fopen(scratch.c_str(), "wb");
            for (int b : pending) writebit(f, int8_t(b));
            std::fclose(f);
        };
        hold();
        save_font(path.c_str());
        hold();
        std::FILE* f = std::fopen(want.c_str(), "wb");
        std::fputc(3, f);
        std::fputc(3, f);
        for (int n = 0; n < 256; ++n)
            for (int i = 0; i < 9; ++i) writebit(f, int8_t(font[n][2 + i] ? 1 : 0));
        writebit(f, -1);
        std::fclose(f);
        EXPECT_EQ(read_bytes(path), read_bytes(want)) << pending.size() << " bits pending";
    }
}

TEST_F(FontTest, SaveWithoutAFontWritesNothing) {
    std::string path = temp("none.blf");
    std::remove(path.c_str());
    save_font(path.c_str());
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST_F(FontTest, LoadReplacesTheOldFontAndUnloadReleasesEverything) {
    ASSERT_EQ(load_font("6X6.BLF"), 1);
    EXPECT_EQ(platform::blocks_live(), baseline_blocks + 257);
    std::string path = temp("small.blf");
    write_bytes(path, font_file(2, 4, 32 * 8, 0xF0));
    ASSERT_EQ(load_font(path.c_str()), 1);
    EXPECT_EQ(platform::blocks_live(), baseline_blocks + 257);
    EXPECT_EQ(xfontsize, 2);
    EXPECT_EQ(yfontsize, 4);
    const uint8_t expected[] = {2, 4, 1, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(font[17], expected, sizeof expected));
    unload_font();
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(platform::blocks_live(), baseline_blocks);
    unload_font();  // nothing loaded: nothing happens
    EXPECT_EQ(platform::blocks_live(), baseline_blocks);
}

TEST_F(FontTest, MissingFileChangesNothing) {
    EXPECT_EQ(load_font("font-test-no-such-file.blf"), 0);
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(load_font("6X6.BLF"), 1);
    uint8_t** kept = font;
    EXPECT_EQ(load_font("font-test-no-such-file.blf"), 0);
    EXPECT_EQ(font, kept);
}

// Files that cannot describe a font are refused before anything changes: the
// old font stays loaded with its sizes.
TEST_F(FontTest, UnusableFilesKeepTheOldFont) {
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"glyph over 32767 bytes", font_file(182, 182, 32L * 182 * 182)},
        {"bitmap cut short", font_file(6, 6, 32 * 36 - 1, 0xFF)},
        {"header only", font_file(6, 6, 0)},
        {"one byte", {6}},
        {"empty", {}},
    };
    ASSERT_EQ(load_font("6X6.BLF"), 1);
    uint8_t** kept = font;
    std::vector<uint8_t> glyph_a(font['A'], font['A'] + 38);
    std::string path = temp("unusable.blf");
    for (const Case& c : cases) {
        write_bytes(path, c.bytes);
        EXPECT_EQ(load_font(path.c_str()), 0) << c.what;
        EXPECT_EQ(font, kept) << c.what;
        EXPECT_EQ(xfontsize, 6) << c.what;
        EXPECT_EQ(yfontsize, 6) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(font['A'], font['A'] + 38), glyph_a) << c.what;
        EXPECT_EQ(platform::blocks_live(), baseline_blocks + 257) << c.what;
    }
    // A complete bitmap without the trailing zero byte is a whole font.
    write_bytes(path, font_file(6, 6, 32 * 36, 0x55));
    EXPECT_EQ(load_font(path.c_str()), 1);
    EXPECT_NE(font, nullptr);
    // The largest glyph allowed, 181 x 181 + 2 = 32763 bytes, loads.
    write_bytes(path, font_file(181, 181, 32L * 181 * 181, 0x80));
    ASSERT_EQ(load_font(path.c_str()), 1);
    EXPECT_EQ(font[255][2 + 181 * 181 - 8], 1);
    EXPECT_EQ(font[255][2 + 181 * 181 - 7], 0);
}

// A size of 0 makes every glyph a picture of no pixels: the font is complete
// with no bitmap at all, whatever follows the two size bytes.
TEST_F(FontTest, ZeroSizesAreAFontOfEmptyGlyphs) {
    struct Case { const char* what; std::vector<uint8_t> bytes; uint8_t w, h; };
    const Case cases[] = {
        {"zero width", font_file(0, 6, 32 * 36), 0, 6},
        {"zero height", font_file(6, 0, 0), 6, 0},
        {"both zero", {0, 0}, 0, 0},
    };
    std::string path = temp("empty-glyphs.blf");
    for (const Case& c : cases) {
        ASSERT_EQ(load_font("6X6.BLF"), 1);
        write_bytes(path, c.bytes);
        EXPECT_EQ(load_font(path.c_str()), 1) << c.what;
        ASSERT_NE(font, nullptr) << c.what;
        EXPECT_EQ(xfontsize, c.w) << c.what;
        EXPECT_EQ(yfontsize, c.h) << c.what;
        for (int n = 0; n < 256; ++n) {
            EXPECT_EQ(font[n][0], c.w) << c.what << " code " << n;
            EXPECT_EQ(font[n][1], c.h) << c.what << " code " << n;
        }
        EXPECT_EQ(platform::blocks_live(), baseline_blocks + 257) << c.what;
    }
}

// A font read from a pipe, which cannot seek: the whole font loads, and one
// that stops short is refused as a short file is.
TEST_F(FontTest, NamedPipeReadsAsAFileDoes) {
    const std::string path = temp("pipe.blf");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto through_pipe = [&path](std::vector<uint8_t> bytes) {
        std::thread writer([&path, bytes] { write_bytes(path, bytes); });
        const int8_t loaded = load_font(path.c_str());
        writer.join();
        return loaded;
    };
    EXPECT_EQ(through_pipe(font_file(2, 4, 32 * 8 + 1, 0xF0)), 1);
    EXPECT_EQ(xfontsize, 2);
    EXPECT_EQ(yfontsize, 4);
    const uint8_t expected[] = {2, 4, 1, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(font[17], expected, sizeof expected));
    uint8_t** kept = font;
    EXPECT_EQ(through_pipe(font_file(6, 6, 32 * 36 - 1, 0xFF)), 0);
    EXPECT_EQ(font, kept);
    EXPECT_EQ(xfontsize, 2);
    EXPECT_EQ(yfontsize, 4);
}

TEST_F(FontTest, AllocationFailureReleasesEveryBlock) {
    std::string path = temp("alloc.blf");
    write_bytes(path, font_file(4, 3, 32 * 12));
    struct Case { const char* what; int skip; };
    const Case cases[] = {{"table", 0}, {"first glyph", 1}, {"glyph 9", 10}, {"last glyph", 256}};
    for (const Case& c : cases) {
        ASSERT_EQ(load_font("6X6.BLF"), 1);  // the old font goes as well
        long made = platform::allocations_made();
        platform::fail_allocations(c.skip, 1);
        EXPECT_EQ(load_font(path.c_str()), 0) << c.what;
        platform::allow_allocations();
        EXPECT_EQ(font, nullptr) << c.what;
        EXPECT_EQ(platform::blocks_live(), baseline_blocks) << c.what;
        EXPECT_EQ(xfontsize, 4) << c.what;
        EXPECT_EQ(yfontsize, 3) << c.what;
        // Once the table exists every glyph allocation is attempted.
        EXPECT_EQ(platform::allocations_made() - made, c.skip == 0 ? 1 : 257) << c.what;
    }
    // A failed load reads no bits: the next file is read from its first byte.
    write_bytes(path, font_file(8, 1, 32 * 8, 0x81));
    ASSERT_EQ(load_font(path.c_str()), 1);
    const uint8_t expected[] = {8, 1, 1, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(0, std::memcmp(font[0], expected, sizeof expected));
}
