/*
 * Draws four-corner polygons and horizontal runs on a blank screen, then compares what is left
 * with pixel counts, single probes or small character maps. A filled row includes both end
 * columns, but the row at the largest y stays empty, and the expected numbers rest on that. Where
 * one test draws unrelated shapes, cls() comes between them so the counts start from zero.
 */
#include "raster_fixture.h"

namespace {

using RasterPolygon = RasterTest;

TEST_F(RasterPolygon, SquareLeavesItsLastRowUnfilled) {
    const int16_t x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
    drawpoly(x, y, 1, 0);
    // Columns 0 to 10 give 11 pixels and rows 0 to 9 give 10 rows.
    EXPECT_EQ(count_nonzero(), 11 * 10);
    for (int row = 0; row <= 9; ++row) {
        EXPECT_EQ(at(0, row), 1) << row;
        EXPECT_EQ(at(10, row), 1) << row;
        EXPECT_EQ(at(11, row), 0) << row;
    }
    EXPECT_EQ(at(0, 10), 0);
}

TEST_F(RasterPolygon, DiamondRowsRunBetweenTheOuterCrossings) {
    // On row 1 the edges cross at x = 2 and x = 4, hence three pixels there.
    const int16_t x[4] = {3, 6, 3, 0}, y[4] = {0, 3, 6, 3};
    drawpoly(x, y, 2, 0);
    expect_only(0, 0, {"...2...",
                       "..222..",
                       ".22222.",
                       "2222222",
                       ".22222.",
                       "..222..",
                       "......."});
}

TEST_F(RasterPolygon, NothingWhenOffScreenOrFlat) {
    const int16_t x[4] = {0, 50, 50, 0};
    const int16_t above[4] = {-30, -30, -1, -1}, below[4] = {200, 200, 260, 260},
                  flat[4] = {40, 40, 40, 40};
    drawpoly(x, above, 3, 0);
    drawpoly(x, below, 3, 0);
    drawpoly(x, flat, 3, 0);
    EXPECT_EQ(count_nonzero(), 0);
}

TEST_F(RasterPolygon, RowsAndSpansAreClampedIntoTheScreen) {
    const int16_t x[4] = {-100, 500, 500, -100}, y[4] = {-50, -50, 300, 300};
    drawpoly(x, y, 4, 0);
    EXPECT_EQ(count_nonzero(), 320 * 199);  // row 199 is the last row, left unfilled
    EXPECT_EQ(at(319, 198), 4);
    cls();
    const int16_t x2[4] = {0, 5, 5, 0}, y2[4] = {198, 198, 199, 199};
    drawpoly(x2, y2, 4, 6);
    expect_only(0, 198, {"444444",
                         "......"});
}

TEST_F(RasterPolygon, OtherModesGoThroughTheModeTable) {
    const int16_t x[4] = {0, 3, 3, 0}, y[4] = {0, 0, 2, 2};
    set(1, 1, 5);
    // Mode 5 paints where the screen is 0, so the 5 already at (1, 1) stays.
    drawpoly(x, y, 7, 5);
    expect_only(0, 0, {"7777",
                       "7577",
                       "...."});
    drawpoly(x, y, 7, -1);
    expect_only(0, 0, {"7777",
                       "7577",
                       "...."});
}

TEST_F(RasterPolygon, HlineRuns) {
    hline(10, 14, 3, 5, 0);
    hline(20, 19, 3, 5, 0);  // an empty run
    expect_only(10, 3, {"55555"});
    cls();
    hline(-3, 2, 0, 6, 6);  // other modes clip
    hline(318, 325, 0, 6, 1);
    hline(5, 2, 0, 6, 1);   // x1 > x2 draws nothing
    EXPECT_EQ(window(0, 0, 4, 1), std::vector<std::string>{"666."});
    EXPECT_EQ(at(318, 0), 6);
    EXPECT_EQ(at(319, 0), 6);
    // Three pixels at columns 0 to 2 and two at columns 318 and 319.
    EXPECT_EQ(count_nonzero(), 5);
    cls();
    hline(0, 319, 199, 8, 0);
    hline(-10, 5, 0, 8, 0);  // a stray copy run stays inside the frame buffer
    hline(300, 330, 199, 8, 0);
    // Row 199 gives 320 pixels and the run from -10 adds columns 0 to 5; the run from 300 falls on
    // pixels already set.
    EXPECT_EQ(count_nonzero(), 320 + 6);
}

}  // namespace
