/*
 * Checks how box places its rectangle and combines it with the screen. The corners are inclusive
 * and may come in either order, and coordinates off the screen are moved to the nearest edge.
 * Later tests cover the outline, under and add modes, the width of the colour argument and unknown
 * modes.
 */
#include "raster_fixture.h"

namespace {

using RasterBox = RasterTest;

TEST_F(RasterBox, CornersInEitherOrderFillTheSameRectangle) {
    const int16_t corners[][4] = {{10, 20, 5, 8}, {5, 8, 10, 20}, {10, 8, 5, 20}, {5, 20, 10, 8}};
    for (auto& c : corners) {
        cls();
        box(c[0], c[1], c[2], c[3], 3, 0);
        // Columns 5 to 10 and rows 8 to 20, both ends included.
        EXPECT_EQ(count_nonzero(), 6 * 13);
        EXPECT_EQ(at(5, 8), 3);
        EXPECT_EQ(at(10, 20), 3);
        EXPECT_EQ(at(4, 8), 0);
        EXPECT_EQ(at(11, 20), 0);
        EXPECT_EQ(at(5, 21), 0);
    }
}

TEST_F(RasterBox, CornersAreClampedOntoTheScreen) {
    // The first four values are the corners passed in, the last four the inclusive rectangle
    // expected. Since coordinates are clamped rather than clipped, a box wholly off the screen
    // still paints pixels at the edge.
    struct Case {
        int16_t x1, y1, x2, y2;
        int16_t left, top, right, bottom;
    } cases[] = {
        {-10, 50, -1, 60, 0, 50, 0, 60},        // left of the screen: column 0
        {400, 250, 330, 210, 319, 199, 319, 199}, // below right: the corner pixel
        {-5, -5, 400, 300, 0, 0, 319, 199},
        {100, -20, 102, -1, 100, 0, 102, 0},
        {-32768, 10, 32767, 10, 0, 10, 319, 10},
    };
    for (const Case& c : cases) {
        cls();
        box(c.x1, c.y1, c.x2, c.y2, 7, 0);
        EXPECT_EQ(count_nonzero(), (c.right - c.left + 1) * (c.bottom - c.top + 1))
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(at(c.left, c.top), 7);
        EXPECT_EQ(at(c.right, c.bottom), 7);
    }
}

TEST_F(RasterBox, OutlineModeDrawsOnlyTheBorderInCopyMode) {
    // The field of 5s makes an overwritten interior, or a border one pixel out of place, visible.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 5; ++y) set(x, y, 5);
    box(5, 3, 1, 0, 2, 4);
    expect_only(0, 0, {"5222225",
                       "5255525",
                       "5255525",
                       "5222225",
                       "5555555"});
    box(0, 4, 0, 4, 0, 4);  // outline writes colour 0 too
    EXPECT_EQ(at(0, 4), 0);
}

TEST_F(RasterBox, UnderModeFillsOnlyZeroPixelsAndAddModeWraps) {
    set(1, 0, 3);
    set(2, 1, 9);
    box(0, 0, 3, 1, 4, 5);
    expect_only(0, 0, {"4344",
                       "4494"});
    // 4, 3 and 9 become 258, 257 and 263, which wrap to 2, 1 and 7.
    box(0, 0, 3, 1, 254, 6);
    expect_only(0, 0, {"2122",
                       "2272"});  // modulo 256
}

TEST_F(RasterBox, UsesTheLowByteOfTheColourAndSkipsUnknownModes) {
    // 0x103 has the low byte 3.
    box(0, 0, 2, 0, 0x103, 0);
    expect_only(0, 0, {"333"});
    box(0, 0, 2, 0, 5, 7);
    box(0, 0, 2, 0, 5, -1);
    expect_only(0, 0, {"333"});
}

}  // namespace
