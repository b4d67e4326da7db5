/*
 * Checks a flood fill confined to a window of the screen whose top left corner is (220, 95) and
 * whose size comes from the globals xgridsize and ygridsize. spill takes screen coordinates, while
 * the pattern helpers count from the window's corner. For irregular patterns the expected screen
 * comes from a simple breadth-first fill, which has to run before spill because both start from
 * the live frame buffer.
 */
#include <deque>
#include <random>

#include "editor/state.h"
#include "raster_fixture.h"

namespace {

// Saves the two grid-size globals before a test and puts them back afterwards, so a size chosen
// here does not leak into other tests of the same program. A test starts with a 100 by 100 area
// unless it calls set_area itself.
class RasterSpill : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        saved_x_ = xgridsize;
        saved_y_ = ygridsize;
        set_area(100, 100);
    }
    void TearDown() override {
        xgridsize = saved_x_;
        ygridsize = saved_y_;
    }
    static void set_area(int16_t w, int16_t h) {
        xgridsize = w;
        ygridsize = h;
    }
    // Pattern pixel (x, y) of the area at (220, 95).
    static uint8_t pat(int x, int y) { return at(220 + x, 95 + y); }
    static void set_pat(int x, int y, uint8_t c) { set(220 + x, 95 + y, c); }

    // A plain breadth-first fill of the 4-connected region, as a reference.
    static std::vector<uint8_t> reference_fill(int sx, int sy, uint8_t fill) {
        // Works on a copy, so the real screen is still unfilled when spill is called.
        std::vector<uint8_t> screen(vmem, vmem + 64000);
        const uint8_t from = screen[220 + sx + 320 * (95 + sy)];
        // Without this return a painted pixel would still equal `from`, and neighbours would queue
        // each other for ever.
        if (from == fill) return screen;
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        // Pixels are painted when they are queued, not when they are taken out, so none enters the
        // queue twice.
        screen[220 + sx + 320 * (95 + sy)] = fill;
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int i = 0; i < 4; ++i) {
                // The window's edge has to be tested as well as the colour, because pixels just
                // outside may hold the same colour.
                if (nx[i] < 0 || ny[i] < 0 || nx[i] >= xgridsize || ny[i] >= ygridsize) continue;
                uint8_t& p = screen[220 + nx[i] + 320 * (95 + ny[i])];
                if (p != from) continue;
                p = fill;
                queue.push_back({nx[i], ny[i]});
            }
        }
        return screen;
    }

    static bool screen_equals(const std::vector<uint8_t>& expected) {
        // Compares the full 320 x 200 bytes, so a stray write far from the window also shows.
        return std::memcmp(vmem, expected.data(), 64000) == 0;
    }

private:
    int16_t saved_x_ = 0, saved_y_ = 0;
};

TEST_F(RasterSpill, FillsTheWholeAreaAndNothingJustOutside) {
    spill(270, 140, 9);
    EXPECT_EQ(count_nonzero(), 100 * 100);
    // The area covers columns 220 to 319 and rows 95 to 194. Its right edge is the screen's edge,
    // so there is no column to probe on that side.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(pat(i, 0), 9);
        EXPECT_EQ(pat(i, 99), 9);
        EXPECT_EQ(at(219, 95 + i), 0) << "left of the area, row " << i;
        EXPECT_EQ(at(220 + i, 94), 0) << "above the area, column " << i;
        EXPECT_EQ(at(220 + i, 195), 0) << "below the area, column " << i;
    }
}

TEST_F(RasterSpill, StaysInsideASmallerArea) {
    set_area(24, 20);
    spill(221, 96, 5);
    EXPECT_EQ(count_nonzero(), 24 * 20);
    // With 24 columns and 20 rows the last pixel is (220 + 23, 95 + 19) = (243, 114).
    EXPECT_EQ(at(243, 114), 5);
    EXPECT_EQ(at(244, 114), 0);
    EXPECT_EQ(at(243, 115), 0);
}

TEST_F(RasterSpill, RegionsTouchingAtACornerAreNotJoined) {
    set_area(4, 4);
    const char* rows[] = {"11..",
                          "11..",
                          "..11",
                          "..11"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) set_pat(x, y, rows[y][x] == '1' ? 1 : 0);
    // The two blocks of 1 meet only diagonally, at pattern pixels (1, 1) and (2, 2), so the lower
    // one must keep its colour.
    spill(220, 95, 3);
    EXPECT_EQ(window(220, 95, 4, 4), (std::vector<std::string>{"33..",
                                                               "33..",
                                                               "..11",
                                                               "..11"}));
    spill(222, 95, 2);  // the 0 region is also two diagonal halves
    EXPECT_EQ(window(220, 95, 4, 4), (std::vector<std::string>{"3322",
                                                               "3322",
                                                               "..11",
                                                               "..11"}));
}

TEST_F(RasterSpill, SameColourChangesNothing) {
    std::mt19937 rng(7);
    for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(rng());
    const std::vector<uint8_t> before(vmem, vmem + 64000);
    // The start pixel takes colour c, is filled with that same c and is then restored, so the
    // screen must equal the snapshot for each of the 256 values.
    for (int c = 0; c < 256; ++c) {
        set(250, 120, uint8_t(c));
        spill(250, 120, int16_t(c));
        set(250, 120, before[250 + 320 * 120]);
        ASSERT_TRUE(screen_equals(before)) << "colour " << c;
    }
}

TEST_F(RasterSpill, MatchesABreadthFirstFillOnRandomPatterns) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        set_area(int16_t(1 + rng() % 100), int16_t(1 + rng() % 100));
        for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(rng() % 3);  // outside the area too
        const int sx = int(rng() % xgridsize), sy = int(rng() % ygridsize);
        // Colour 3 never occurs in the pattern, while 0 to 2 may equal the start pixel's colour or
        // that of a neighbouring region.
        const uint8_t fill = uint8_t(rng() % 4);
        const std::vector<uint8_t> expected = reference_fill(sx, sy, fill);
        spill(int16_t(220 + sx), int16_t(95 + sy), fill);
        ASSERT_TRUE(screen_equals(expected)) << "trial " << trial;
    }
}

TEST_F(RasterSpill, CombAndSpiralWorstCasesComplete) {
    // A comb: one-pixel corridors joined along the bottom row.
    for (int x = 1; x < 100; x += 2)
        for (int y = 0; y < 99; ++y) set_pat(x, y, 1);
    std::vector<uint8_t> expected = reference_fill(0, 0, 2);
    // The fill starts at the top of the leftmost corridor and has to go down it, along row 99 and
    // up the other 49.
    spill(220, 95, 2);
    EXPECT_TRUE(screen_equals(expected));

    // A spiral of one-pixel walls: a single corridor of about 5000 pixels.
    cls();
    int left = 0, top = 0, right = 99, bottom = 99;
    // Each round draws one square ring of wall and moves two pixels inward, which leaves a
    // one-pixel corridor. The left side starts at top + 2, so the pixel at top + 1 stays open and
    // joins the corridors on both sides of the wall; in the second ring that gap is (2, 3).
    while (left + 1 < right && top + 1 < bottom) {
        for (int x = left; x <= right; ++x) set_pat(x, top, 1);
        for (int y = top; y <= bottom; ++y) set_pat(right, y, 1);
        for (int x = left; x <= right; ++x) set_pat(x, bottom, 1);
        for (int y = top + 2; y <= bottom; ++y) set_pat(left, y, 1);
        left += 2; top += 2; right -= 2; bottom -= 2;
    }
    expected = reference_fill(1, 1, 3);
    spill(221, 96, 3);
    EXPECT_TRUE(screen_equals(expected));
}

TEST_F(RasterSpill, StartOutsideTheAreaWritesNothing) {
    // The three starts lie one column left of the area, one column right of it and one row below
    // it.
    spill(219, 100, 4);
    spill(320, 100, 4);
    spill(230, 195, 4);
    EXPECT_EQ(count_nonzero(), 0);
}

}  // namespace
