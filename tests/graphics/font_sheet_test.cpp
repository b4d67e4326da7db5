// Writes every glyph of the built font as an enlarged 16 x 16 sheet,
// font-sheet.png in the build folder, for a person to look at.
#include "graphics/font_fixture.h"
#include "support/frame_check.h"

using namespace font_test;

TEST_F(FontTest, WritesAGlyphSheet) {
    ASSERT_EQ(load_font("6X6.BLF"), 1);
    // A cell is 6 * 5 = 30 enlarged pixels plus one grid line, so 31. The sheet is 16 * 31 + 1 =
    // 497 wide, the last line closing the right and bottom edges.
    constexpr int scale = 5, cell = 6 * scale + 1, side = 16 * cell + 1;
    enum : uint8_t { GRID, BLANK, SPACING, INK };
    uint8_t palette[256][3] = {};
    const uint8_t colours[4][3] = {{24, 24, 32}, {0, 0, 0}, {6, 6, 10}, {63, 63, 63}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) palette[i][k] = colours[i][k];

    std::vector<uint8_t> sheet(side * side, GRID);
    int ink = 0;
    for (int code = 0; code < 256; ++code) {
        int ox = (code % 16) * cell + 1, oy = (code / 16) * cell + 1;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                // Glyph pixels follow two leading bytes, six to a row, so r = 1, c = 2 reads index
                // 10.
                bool on = font[code][2 + r * 6 + c] != 0;
                ink += on;
                // Ink wins over the spacing shade: the last row and column are shaded only where
                // they are empty.
                uint8_t v = on ? INK : (r == 5 || c == 5) ? SPACING : BLANK;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        sheet[(oy + r * scale + dy) * side + ox + c * scale + dx] = v;
            }
    }
    EXPECT_GT(ink, 0);
    EXPECT_TRUE(frame_check::write_png("font-sheet.png", sheet.data(), side, side, palette));
    std::vector<uint8_t> png = read_bytes("font-sheet.png");
    ASSERT_GT(png.size(), 8u);
    // Byte 0 of the PNG signature is not a letter; the name starts at byte 1.
    EXPECT_EQ(png[1], 'P');
}
