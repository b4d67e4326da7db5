/*
 * Checks line, which sets one pixel for each step along the longer axis and includes both end
 * points. Where the ideal line passes exactly between two pixels, the choice depends on the
 * drawing direction, so a line and its reverse can differ. Parts off the screen are dropped
 * without moving the rest.
 */
#include <cstdlib>

#include "raster_fixture.h"

namespace {

using RasterLine = RasterTest;

TEST_F(RasterLine, PixelSetDependsOnDirection) {
    // At column 2 the line is exactly half a row down, and a half already steps on. From the left
    // that gives row 1; from the right it gives row 0.
    line(0, 0, 4, 1, 1, 0);
    expect_only(0, 0, {"11...",
                       "..111"});
    cls();
    line(4, 1, 0, 0, 1, 0);
    expect_only(0, 0, {"111..",
                       "...11"});
}

TEST_F(RasterLine, SteepLinesStepOnY) {
    // Row 12 is the halfway point here: column 11 going down, column 10 going up.
    line(10, 10, 11, 14, 2, 0);
    expect_only(10, 10, {"2.",
                         "2.",
                         ".2",
                         ".2",
                         ".2"});
    cls();
    line(11, 14, 10, 10, 2, 0);
    expect_only(10, 10, {"2.",
                         "2.",
                         "2.",
                         ".2",
                         ".2"});
}

TEST_F(RasterLine, SinglePixelAndDiagonal) {
    line(5, 5, 5, 5, 3, 0);
    expect_only(5, 5, {"3"});
    cls();
    line(0, 0, 3, 3, 4, 0);
    expect_only(0, 0, {"4...",
                       ".4..",
                       "..4.",
                       "...4"});
}

TEST_F(RasterLine, SetsOnePlusTheLongerDeltaPixelsEndingOnTheEndPoint) {
    // Drawn in xor mode: a pixel set twice would go back to 0 and be missed.
    const int16_t lines[][4] = {{0, 0, 319, 199}, {319, 0, 0, 199}, {100, 50, 37, 60},
                                {5, 190, 6, 3},   {200, 20, 200, 180}, {3, 7, 250, 7},
                                {60, 60, 40, 80}, {90, 10, 10, 13}};
    for (auto& l : lines) {
        cls();
        line(l[0], l[1], l[2], l[3], 1, 1);
        // For the first line this is max(319, 199) = 319, so 320 pixels.
        const int longer = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
        EXPECT_EQ(count_nonzero(), longer + 1) << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
        EXPECT_EQ(at(l[0], l[1]), 1);
        EXPECT_EQ(at(l[2], l[3]), 1);
        // The direction must stay the same, since the reversed line may set other pixels.
        line(l[0], l[1], l[2], l[3], 1, 1);
        EXPECT_EQ(count_nonzero(), 0) << "xor twice must restore the screen";
    }
}

TEST_F(RasterLine, ClipsPixelByPixelAndIgnoresUnknownModes) {
    line(-2, 0, 2, 0, 5, 0);
    expect_only(0, 0, {"555"});
    cls();
    line(315, 199, 325, 201, 5, 0);
    // The line falls one row in five columns, so it reaches half a row between columns 317 and 318
    // and leaves the screen there.
    EXPECT_EQ(count_nonzero(), 3);  // (315..317, 199); the rest is below the screen
    cls();
    line(0, 0, 50, 20, 5, 7);
    line(0, 0, 50, 20, 5, -1);
    EXPECT_EQ(count_nonzero(), 0);
}

}  // namespace
