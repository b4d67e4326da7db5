/*
 * Checks circle, whose last two arguments are the colour and the drawing mode. Mode 4 draws only
 * the outline and clips it pixel by pixel; the other valid modes fill the disc in columns. Exact
 * pixel sets are compared, because the rounding of the curve is part of what is fixed here. The
 * filled disc is also drawn in xor mode, where touching a pixel twice would show.
 */
#include <set>
#include <utility>

#include "raster_fixture.h"

namespace {

using RasterCircle = RasterTest;

TEST_F(RasterCircle, RadiusZeroOrNegativeOneDrawsAsRadiusOne) {
    // The smallest outline leaves out the centre and the corners, while the smallest disc fills
    // the whole 3 x 3 square.
    for (int16_t r : {0, -1, 1}) {
        cls();
        circle(10, 10, r, 1, 4);
        expect_only(9, 9, {".1.",
                           "1.1",
                           ".1."});
        cls();
        circle(10, 10, r, 2, 0);
        expect_only(9, 9, {"222",
                           "222",
                           "222"});
    }
}

TEST_F(RasterCircle, RadiusTenOutline) {
    circle(100, 100, 10, 1, 4);
    // (column offset, first row offset, last row offset) of the upper right quarter.
    const int runs[][3] = {{10, 0, 3}, {9, 4, 5}, {8, 6, 6}, {7, 7, 7}, {6, 8, 8}, {5, 8, 8},
                           {4, 9, 9},  {3, 9, 9}, {2, 9, 9}, {1, 9, 9}, {0, 10, 10}};
    // A set, because pixels with an offset of 0 are mirrored onto themselves and would otherwise
    // count twice.
    std::set<std::pair<int, int>> expected;
    for (auto& r : runs)
        for (int dy = r[1]; dy <= r[2]; ++dy)
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) expected.insert({100 + sx * r[0], 100 + sy * dy});
    std::set<std::pair<int, int>> actual;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (at(x, y)) actual.insert({x, y});
    EXPECT_EQ(actual, expected);
    // The runs hold 15 pixels. (10, 0) and (0, 10) each have two mirror images instead of four,
    // which takes off 4 and leaves 56.
    EXPECT_EQ(actual.size(), 4u * 15u - 4u);  // the axis pixels are shared by two quarters
}

TEST_F(RasterCircle, FilledDiscInvertsEachPixelOnceInXorMode) {
    // A pixel covered by two columns would flip back to 0 and leave a hole in the disc.
    circle(50, 50, 6, 1, 1);
    expect_only(44, 44, {".....111.....",
                         "..111111111..",
                         ".11111111111.",
                         "1111111111111",
                         "1111111111111",
                         "1111111111111",
                         "1111111111111",
                         "1111111111111",
                         "1111111111111",
                         "1111111111111",
                         ".11111111111.",
                         "..111111111..",
                         ".....111....."});
    circle(50, 50, 6, 1, 1);
    EXPECT_EQ(count_nonzero(), 0);
}

TEST_F(RasterCircle, FilledColumnsAreClampedEmptyOnesClipped) {
    circle(-5, 100, 2, 3, 0);  // every column lands on column 0
    // Columns -7 to -3 are all moved to column 0, where the tallest reaches from row 98 to 102.
    EXPECT_EQ(count_nonzero(), 5);
    for (int y = 98; y <= 102; ++y) EXPECT_EQ(at(0, y), 3) << y;
    cls();
    circle(0, 0, 10, 3, 4);  // only the lower right quarter is on the screen
    // These are the 15 pixels of one quarter, as in the radius ten test; the outline is not
    // clamped.
    EXPECT_EQ(count_nonzero(), 15);
    EXPECT_EQ(at(10, 3), 3);
    EXPECT_EQ(at(0, 10), 3);
    cls();
    circle(50, 50, 3, 3, 7);
    circle(50, 50, 3, 3, -1);
    EXPECT_EQ(count_nonzero(), 0);
}

}  // namespace
