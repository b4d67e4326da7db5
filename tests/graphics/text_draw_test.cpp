// Glyphs as one-colour stencils and strings laid out in whole cells.
#include "graphics/font_fixture.h"
#include "graphics/raster_fixture.h"

using namespace font_test;

namespace {

// Draws text and single glyphs into the 320 x 200 screen memory and compares the pixels with what
// the glyph bytes predict. The fixture loads a 6 x 6 font for each test and unloads it afterwards;
// its helpers turn the loaded glyphs into expected picture rows and ink counts, so a string is
// checked against the font itself. The putfont tests use hand-made glyphs instead, whose bytes are
// known. Cases that share a test refill the screen first, because the checks look at pixels
// outside the glyph too.
class TextTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        platform::allow_allocations();
        // An ASSERT failing in SetUp makes the test body be skipped, so no test reads glyphs from
        // a font that did not load.
        ASSERT_EQ(load_font("6X6.BLF"), 1);
    }
    void TearDown() override { unload_font(); }

    // The glyph of `code` drawn in copy mode at (x, y): ink `colour`, rest 0.
    static std::vector<std::string> glyph_rows(int code, char colour = '7') {
        std::vector<std::string> rows;
        for (int r = 0; r < 6; ++r) {
            std::string row;
            // A glyph starts with its width and height, then its pixels row by row: row 1, column
            // 2 is byte 2 + 6 + 2 = 10.
            for (int c = 0; c < 6; ++c) row += font[code][2 + r * 6 + c] ? colour : '.';
            rows.push_back(row);
        }
        return rows;
    }
    static int ink(int code) {
        int n = 0;
        for (int i = 0; i < 36; ++i) n += font[code][2 + i] != 0;
        return n;
    }
    // Checks the glyphs at their cells and that nothing else was drawn.
    struct Placed { int code, x, y; };
    // Needs a screen that was 0 before a draw in colour 7, and cells that lie wholly on the screen
    // without overlapping. The windows prove each glyph; the total then catches stray pixels,
    // since one more non-zero pixel elsewhere makes the count larger than the sum of the inks.
    static void expect_glyphs(const std::vector<Placed>& placed) {
        int total = 0;
        for (const Placed& p : placed) {
            EXPECT_EQ(window(p.x, p.y, 6, 6), glyph_rows(p.code)) << "code " << p.code;
            total += ink(p.code);
        }
        EXPECT_EQ(count_nonzero(), total) << "ink outside the expected cells";
    }
};

// A 6 x 6 picture with a distinct ink pattern in every row and column.
const uint8_t stair[38] = {6, 6,
                           1, 0, 0, 0, 0, 0,
                           1, 1, 0, 0, 0, 0,
                           0, 1, 1, 0, 0, 0,
                           0, 0, 1, 1, 0, 0,
                           0, 0, 0, 1, 1, 0,
                           9, 0, 0, 0, 1, 1};

}  // namespace

TEST_F(TextTest, GlyphsOfTheLoadedFontAreDistinct) {
    // A blank glyph would let the placement checks pass with nothing drawn, so the codes used need
    // some ink.
    for (int code : {int('A'), int('B'), int('C'), 12, 128, 254}) EXPECT_GT(ink(code), 0) << code;
    EXPECT_NE(glyph_rows('B'), glyph_rows('C'));
}

TEST_F(TextTest, ControlCodesMoveThePen) {
    struct Case { const char* text; std::vector<Placed> placed; };
    // The pen starts at (10, 20) and a cell is 6 pixels. \r goes back to x = 10 and one row down,
    // \n goes down only, \t moves four cells right (10 + 24 = 34), \v four rows down (20 + 24 =
    // 44) and \b one cell left. In "AB\bC" the C lands on B's cell, and copy mode replaces all of
    // it, so B is not expected.
    const Case cases[] = {
        {"", {}},
        {"AB", {{'A', 10, 20}, {'B', 16, 20}}},
        {"A\rB", {{'A', 10, 20}, {'B', 10, 26}}},
        {"A\nB", {{'A', 10, 20}, {'B', 16, 26}}},
        {"\tA", {{'A', 34, 20}}},
        {"A\vB", {{'A', 10, 20}, {'B', 16, 44}}},
        {"AB\bC", {{'A', 10, 20}, {'C', 16, 20}}},
        {"\b\bA", {{'A', -2, 20}}},
        {"A\r\n\t\b\v", {{'A', 10, 20}}},
        {"AB\r\rC", {{'A', 10, 20}, {'B', 16, 20}, {'C', 10, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        std::memset(vmem, 0, 64000);
        drawtext(10, 20, c.text, 7, 0);
        // The general check cannot serve here: the window would start off the screen and the ink
        // sum would include the two cut columns. Columns 2 to 5 of the glyph remain, at x = 0 to
        // 3.
        if (std::string(c.text) == "\b\bA") {  // drawn two cells left of x = 10, at x = -2
            std::vector<std::string> clipped;
            for (const std::string& row : glyph_rows('A')) clipped.push_back(row.substr(2));
            EXPECT_EQ(window(0, 20, 4, 6), clipped);
            continue;
        }
        expect_glyphs(c.placed);
    }
}

TEST_F(TextTest, CodeTwelveAndHighCodesAreDrawnWithTheirOwnGlyphs) {
    // Where char is signed the three high codes are negative, so they must be taken as unsigned to
    // find glyphs 128, 201 and 254. Codes 12 and 1 must take a cell and not act as pen movements.
    const char text[] = {'\x0c', '\x80', '\xc9', '\xfe', '\x01', 0};
    drawtext(100, 50, text, 7, 0);
    expect_glyphs({{12, 100, 50}, {128, 106, 50}, {201, 112, 50}, {254, 118, 50}, {1, 124, 50}});
}

TEST_F(TextTest, CopyPaintsTheWholeCellTransparentOnlyItsInk) {
    // A screen full of 3 tells a background pixel written as 0 from one left alone.
    box(0, 0, 319, 199, 3, 0);
    drawtext(40, 40, "W", 7, 0);
    EXPECT_EQ(window(40, 40, 6, 6), glyph_rows('W'));
    drawtext(60, 40, "W", 7, 4);
    std::vector<std::string> over = glyph_rows('W');
    for (std::string& row : over)
        for (char& ch : row) ch = ch == '.' ? '3' : ch;
    EXPECT_EQ(window(60, 40, 6, 6), over);
}

// Every mode combines ink as the colour and background as 0 into the pixel.
TEST_F(TextTest, ModesCombineTheStencilWithTheScreen) {
    struct Case { int8_t mode; uint8_t ink, background; };
    const uint8_t screen = 0x5A, colour = 0x3C;
    // With these two values xor gives 0x66, or 0x7E, and 0x18, and the sum is 0x96. Mode 5 keeps a
    // screen pixel that is not 0. Modes from 7 up and -7 act as their remainder by 7, so 13 adds
    // like 6; -1, -8 and -128 leave negative remainders (-1, -1, -2), and the screen stays as it
    // was.
    const Case cases[] = {
        {0, 0x3C, 0x00}, {1, 0x66, 0x5A}, {2, 0x7E, 0x5A}, {3, 0x18, 0x00},
        {4, 0x3C, 0x5A}, {5, 0x5A, 0x5A}, {6, 0x96, 0x5A},
        {7, 0x3C, 0x00}, {8, 0x66, 0x5A}, {13, 0x96, 0x5A}, {-7, 0x3C, 0x00},
        {127, 0x66, 0x5A},  // 127 = 18 * 7 + 1: xor mode
        {-1, 0x5A, 0x5A}, {-8, 0x5A, 0x5A}, {-128, 0x5A, 0x5A},
    };
    for (const Case& c : cases) {
        std::memset(vmem, screen, 64000);
        putfont(30, 30, stair, colour, c.mode);
        EXPECT_EQ(at(30, 30), c.ink) << "mode " << int(c.mode);
        // The glyph byte here is 9, not 1: it selects ink but must not enter the arithmetic.
        EXPECT_EQ(at(30, 35), c.ink) << "mode " << int(c.mode) << ", pixel value 9";
        EXPECT_EQ(at(31, 30), c.background) << "mode " << int(c.mode);
        EXPECT_EQ(at(36, 30), screen) << "mode " << int(c.mode) << ": outside the cell";
    }
    // Under mode on an empty screen writes ink and leaves background 0.
    std::memset(vmem, 0, 64000);
    putfont(30, 30, stair, colour, 5);
    EXPECT_EQ(at(30, 30), colour);
    EXPECT_EQ(at(31, 30), 0);
    // Transparent mode is a stencil of the glyph: ink in colour 0 paints 0.
    std::memset(vmem, screen, 64000);
    putfont(30, 30, stair, 0, 4);
    EXPECT_EQ(at(30, 30), 0);
    EXPECT_EQ(at(31, 30), screen);
}

TEST_F(TextTest, ClippingKeepsGlyphPixelsAtTheirPlaces) {
    // Rows 0 and 1 fall above the screen, so row 2 of the glyph must appear on screen row 0, not
    // the glyph's top.
    putfont(100, -2, stair, 7, 0);
    expect_only(100, 0, {".77...",
                         "..77..",
                         "...77.",
                         "7...77"});
    std::memset(vmem, 0, 64000);
    putfont(318, 10, stair, 7, 0);
    expect_only(318, 10, {"7.",
                          "77",
                          ".7",
                          "..",
                          "..",
                          "7."});
    std::memset(vmem, 0, 64000);
    // Cut at two edges at once: glyph columns 4 and 5 land on x = 0 and 1, and row 5 falls below
    // the screen.
    putfont(-4, 195, stair, 7, 4);
    expect_only(0, 195, {"..",
                         "..",
                         "..",
                         "..",
                         "7."});
    std::memset(vmem, 0, 64000);
    // These four just touch the screen from outside, for example -6 + 6 = 0, so an edge test wrong
    // by one pixel would show ink.
    putfont(-6, 0, stair, 7, 0);
    putfont(320, 0, stair, 7, 0);
    putfont(0, 200, stair, 7, 0);
    putfont(0, -6, stair, 7, 0);
    for (int16_t far : {int16_t(-32768), int16_t(32767)}) {  // the glyph's clipping cannot wrap
        putfont(far, 0, stair, 7, 0);
        putfont(0, far, stair, 7, 4);
    }
    EXPECT_EQ(count_nonzero(), 0);
}

// Copy mode inks every non-zero glyph byte, whatever its value, at every
// width and where the screen's edges cut the glyph.
TEST_F(TextTest, CopyModeInksEveryNonZeroByteAtEveryWidth) {
    // Includes bytes with only the top bit set, only lower bits set, and all bits set, so a test
    // of a single bit would miss some ink.
    const uint8_t values[] = {0, 1, 0x80, 0xFF, 0x7F, 0, 0x40, 0x81, 0, 0, 0xFE};
    for (int w = 1; w <= 11; ++w)
        for (int16_t x : {int16_t(40), int16_t(-1), int16_t(-3), int16_t(317)}) {
            std::vector<uint8_t> glyph = {uint8_t(w), 2};
            // Steps of 7 through 11 values mix ink and gaps. For w = 4 the rows are 0, 0x81, 0xFF,
            // 0xFE and 0x81, 0xFF, 0xFE, 0x40.
            for (int i = 0; i < 2 * w; ++i) glyph.push_back(values[(i * 7 + i / w) % 11]);
            std::memset(vmem, 0x33, 64000);
            putfont(x, 10, glyph.data(), 0xA5, 0);
            // Rows 9 and 12 lie just above and below the two-row glyph and must keep 0x33.
            for (int y = 9; y <= 12; ++y)
                for (int sx = 0; sx < 320; ++sx) {
                    // Back from screen to glyph coordinates: with x = -3, screen column 0 shows
                    // glyph column 3.
                    const int c = sx - x, r = y - 10;
                    const bool inside = c >= 0 && c < w && r >= 0 && r < 2;
                    const uint8_t want = !inside ? 0x33 : glyph[size_t(2 + r * w + c)] ? 0xA5 : 0;
                    ASSERT_EQ(at(sx, y), want)
                        << "width " << w << ", glyph at " << x << ", pixel (" << sx << ", " << y << ")";
                }
        }
}
