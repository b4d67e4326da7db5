/*
 * Checks touching, which takes two pictures with their positions and a flag choosing the test.
 * With 0 it compares only the rectangles, counting neighbours that share no pixel; with 1 it needs
 * a position where both pictures are non-zero. No screen is involved, so these are plain tests
 * without the raster fixture.
 */
#include <vector>

#include "picture_fixture.h"

namespace {

TEST(PictureTouching, RoughTestCountsSharedEdgesAndCorners) {
    const auto a = numbered_picture(10, 10), b = numbered_picture(10, 10);
    // The first picture covers columns 0 to 9, so 10 is directly beside it, while 11 leaves a free
    // column between.
    EXPECT_EQ(touching(0, 0, a.data(), 10, 0, b.data(), 0), 1);
    EXPECT_EQ(touching(0, 0, a.data(), 11, 0, b.data(), 0), 0);
    EXPECT_EQ(touching(10, 10, a.data(), 0, 0, b.data(), 0), 1);  // corner
    EXPECT_EQ(touching(11, 0, a.data(), 0, 0, b.data(), 0), 0);
    EXPECT_EQ(touching(0, -11, a.data(), 0, 0, b.data(), 0), 0);
    EXPECT_EQ(touching(0, 0, a.data(), 0, 11, b.data(), 0), 0);
}

TEST(PictureTouching, ExactTestNeedsASharedPositionWithBothPixelsSet) {
    const auto a = numbered_picture(10, 10), b = numbered_picture(10, 10);
    EXPECT_EQ(touching(0, 0, a.data(), 10, 0, b.data(), 1), 0);
    EXPECT_EQ(touching(0, 0, a.data(), 9, 9, b.data(), 1), 1);
    EXPECT_EQ(touching(-500, 300, a.data(), -491, 309, b.data(), 1), 1);  // not tied to the screen

    const auto ring = picture_of({"111", "1.1", "111"});
    const auto dot = picture_of({"5"});
    EXPECT_EQ(touching(0, 0, ring.data(), 1, 1, dot.data(), 1), 0);  // in the hole
    EXPECT_EQ(touching(0, 0, ring.data(), 1, 1, dot.data(), 0), 1);
    EXPECT_EQ(touching(0, 0, ring.data(), 2, 1, dot.data(), 2), 1);

    // Overlapping only where one of them is 0.
    const auto left = picture_of({"11..", "11.."});
    const auto right = picture_of({"..22", "..22"});
    EXPECT_EQ(touching(0, 0, left.data(), 0, 0, right.data(), 1), 0);
    // One step left puts a column of 2s on column 1, over the 1s there.
    EXPECT_EQ(touching(0, 0, left.data(), -1, 0, right.data(), 1), 1);
}

}  // namespace
