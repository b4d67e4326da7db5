// The tile tools chosen from the shipped menus in whole runs: a seam moved
// into the middle, mended and moved back; shifts by answers; flips and turns;
// the spill that joins an area across the edges.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "e2e/pattern_run.h"

namespace {

using dialog_on_screen::asks_for_value;

using TileRun = PatternRun;

constexpr uint8_t right_scan = 77, left_scan = 75;

TileRun& drag(TileRun& t, int px1, int py1, int px2, int py2) {
    t.host.move(cell_x(px1), cell_y(py1)).wait_ms(5).press().wait_ms(20);
    t.host.move(cell_x(px2), cell_y(py2)).wait_ms(20).release().wait_ms(10);
    return t;
}

::testing::AssertionResult views_show_pattern() {
    if (auto cells = cells_show_pattern(); !cells) return cells;
    return background_shows_pattern();
}

int pixels_not_0() {
    int n = 0;
    for (int y = 0; y < ygridsize; y++)
        for (int x = 0; x < xgridsize; x++) n += PatternRun::pattern(x, y) != 0;
    return n;
}

TEST_F(TileRun, ASeamMovesToTheMiddleIsMendedAndMovesBack) {
    // A stroke broken where the right edge meets the left one.
    pick_colour(4).draw(23, 5).draw(0, 6);
    pick("Shift Half").check([] {
        EXPECT_EQ(pattern(11, 15), 4);
        EXPECT_EQ(pattern(12, 16), 4);
        EXPECT_EQ(pattern(23, 5), 0);
        EXPECT_EQ(pixels_not_0(), 2);
        EXPECT_TRUE(views_show_pattern());
    });
    draw(12, 15);  // mended in the middle
    pick("Shift Half").check([] {
        EXPECT_EQ(pattern(23, 5), 4);
        EXPECT_EQ(pattern(0, 5), 4);
        EXPECT_EQ(pattern(0, 6), 4);
        EXPECT_EQ(pixels_not_0(), 3);
        EXPECT_TRUE(views_show_pattern());
    });
    run();
}

TEST_F(TileRun, ShiftMovesByTheAnswers) {
    draw(0, 0);
    pick("Shift...").check([] { EXPECT_TRUE(asks_for_value("Shift X:")); });
    host.extended(right_scan).extended(right_scan).extended(right_scan).key(13);
    check([] { EXPECT_TRUE(asks_for_value("Shift Y:")); });
    host.extended(right_scan).extended(right_scan).key(13);
    check([] {
        EXPECT_EQ(pattern(3, 2), 15);
        EXPECT_EQ(pixels_not_0(), 1);
        EXPECT_TRUE(views_show_pattern());
    });
    // One step down from 0 is the width - 1: one pixel left. Escape keeps 0.
    pick("Shift...");
    host.extended(left_scan).key(13);
    check([] { EXPECT_TRUE(asks_for_value("Shift Y:")); });
    host.extended(right_scan).key(27);
    check([] {
        EXPECT_EQ(pattern(2, 2), 15);
        EXPECT_EQ(pixels_not_0(), 1);
        EXPECT_TRUE(views_show_pattern());
    });
    run();
}

TEST_F(TileRun, FlipsAndFourTurnsComeBackToTheSameScreen) {
    auto before = std::make_shared<std::vector<uint8_t>>();
    draw(1, 0);
    pick("Flip Across").check([] { EXPECT_EQ(pattern(22, 0), 15); });
    pick("Flip Down").check([before] {
        EXPECT_EQ(pattern(22, 19), 15);
        EXPECT_EQ(pixels_not_0(), 1);
        EXPECT_TRUE(views_show_pattern());
        *before = screen();
    });
    pick("Turn Right").check([] {
        EXPECT_EQ(xgridsize, 20);
        EXPECT_EQ(ygridsize, 24);
        EXPECT_EQ(scale, 7);
        EXPECT_EQ(pattern(0, 22), 15);
        EXPECT_EQ(pixels_not_0(), 1);
        EXPECT_TRUE(views_show_pattern());
        EXPECT_EQ(pixel(5 + 7 * 20, 100), 8);  // the new grid's right line
    });
    pick("Turn Right").pick("Turn Right").pick("Turn Right").check([before] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(scale, 8);
        EXPECT_EQ(screen(), *before);
    });
    run();
}

TEST_F(TileRun, WrapSpillJoinsTheColumnsAtBothEdges) {
    // Lines down columns 1 and 22 leave columns 0 and 23 meeting only across
    // the edge.
    pick("Line");
    drag(*this, 1, 0, 1, 19);
    drag(*this, 22, 0, 22, 19);
    pick("Wrap Spill").pick_colour(9);
    tap(host, cell_x(0), cell_y(5)).then([] {
        for (int y = 0; y < 20; y++) {
            EXPECT_EQ(pattern(0, y), 9) << y;
            EXPECT_EQ(pattern(23, y), 9) << y;
            EXPECT_EQ(pattern(10, y), 0) << y;
        }
        EXPECT_TRUE(views_show_pattern());
    });
    // The right button fills with 0; the plain spill stops at the edge.
    tap(host, cell_x(23), cell_y(3), 2).then([] {
        EXPECT_EQ(pattern(0, 0), 0);
        EXPECT_EQ(pattern(23, 19), 0);
    });
    pick("Spill");
    tap(host, cell_x(0), cell_y(5)).then([] {
        EXPECT_EQ(pattern(0, 7), 9);
        EXPECT_EQ(pattern(23, 7), 0);
        EXPECT_TRUE(views_show_pattern());
    });
    run();
}

}  // namespace
