/*
 * Checks which pixels line() sets, drawing into the cleared frame buffer the fixture provides. The
 * early tests compare small windows with hand-written rows. The later ones count pixels, or replay
 * walk_line and combine_pixel into a copy of the screen and compare all 64000 bytes. Several lines
 * share one screen within a test, so cls() has to run between them: expect_only and count_nonzero
 * look at the whole screen.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/drawing_mode.h"
#include "graphics/line_walk.h"
#include "raster_fixture.h"

namespace {

using RasterLine = RasterTest;

// At x = 2 the line is exactly halfway between the rows, and the tie goes to the row of the end
// point: row 1 going right, row 0 going back.
TEST_F(RasterLine, PixelSetDependsOnDirection) {
    line(0, 0, 4, 1, 1, 0);
    expect_only(0, 0, {"11...",
                       "..111"});
    cls();
    line(4, 1, 0, 0, 1, 0);
    expect_only(0, 0, {"111..",
                       "...11"});
}

// The same tie falls at y = 12, which takes column 11 going down and column 10 going up.
TEST_F(RasterLine, SteepLinesStepOnY) {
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
        // For (100, 50) to (37, 60) the deltas are 63 and 10, so 64 pixels are expected.
        const int longer = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
        EXPECT_EQ(count_nonzero(), longer + 1) << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
        EXPECT_EQ(at(l[0], l[1]), 1);
        EXPECT_EQ(at(l[2], l[3]), 1);
        line(l[0], l[1], l[2], l[3], 1, 1);
        EXPECT_EQ(count_nonzero(), 0) << "xor twice must restore the screen";
    }
}

TEST_F(RasterLine, ClipsPixelByPixelAndIgnoresUnknownModes) {
    line(-2, 0, 2, 0, 5, 0);
    expect_only(0, 0, {"555"});
    cls();
    line(315, 199, 325, 201, 5, 0);
    EXPECT_EQ(count_nonzero(), 3);  // (315..317, 199); the rest is below the screen
    cls();
    line(0, 0, 50, 20, 5, 7);
    line(0, 0, 50, 20, 5, -1);
    EXPECT_EQ(count_nonzero(), 0);
}

// Lines along a row or a column give exactly the pixels of the walk, in
// every mode, clipped or not, and with ends so far apart the walk wraps.
TEST_F(RasterLine, StraightLinesAreTheWalksPixels) {
    // From -32768 to 32767 the delta is 65535, more than int16_t can hold.
    const int16_t ends[][4] = {
        {10, 20, 60, 20}, {60, 20, 10, 20}, {30, 5, 30, 150}, {30, 150, 30, 5}, {-5, 199, 330, 199},
        {319, -40, 319, 240}, {7, 7, 7, 7}, {-10, 50, -1, 50}, {100, 200, 100, 300},
        {-30000, 40, 30000, 40}, {40, -20000, 40, 20000}, {-32768, 60, 32767, 60}, {0, 90, -32768, 90},
    };
    std::vector<uint8_t> want(64000);
    for (const auto& l : ends)
        for (int8_t mode = -1; mode <= 7; ++mode) {
            // A varied background makes the result depend on how each mode combines the colour
            // with what is already there.
            for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(i * 13 + i / 320);
            std::memcpy(want.data(), vmem, 64000);
            walk_line(l[0], l[1], l[2], l[3], [&](int16_t x, int16_t y) {
                // The bounds test must come before the index is formed, as the walk also visits
                // points off the screen.
                if (x >= 0 && x < 320 && y >= 0 && y < 200) combine_pixel(want[size_t(y * 320 + x)], 0x5C, mode);
            });
            line(l[0], l[1], l[2], l[3], 0x5C, mode);
            EXPECT_EQ(std::memcmp(vmem, want.data(), 64000), 0)
                << l[0] << "," << l[1] << " to " << l[2] << "," << l[3] << " in mode " << int(mode);
        }
}

}  // namespace
