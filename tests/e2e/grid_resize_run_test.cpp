// "Resize Grid" and "Optimize Grid" chosen from the menus in whole runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/pattern_run.h"

namespace {

using dialog_on_screen::asks;
using dialog_on_screen::asks_for_text;

using GridSize = PatternRun;

::testing::AssertionResult lines_in(int c) {
    // Uses the grid's current position, size and scale, so it must be called from a check, after
    // the resize. A 24 x 20 grid at scale 8 gives 192 x 160.
    const int w = xgridsize * scale, h = ygridsize * scale;
    // Runs to xgridsize inclusive because the right border is a line too: 24 columns have 25
    // vertical lines. The pixel loops include their far end for the same reason.
    for (int n = 0; n <= xgridsize; n++)
        for (int y = gridy; y <= gridy + h; y++)
            if (PatternRun::pixel(gridx + n * scale, y) != c)
                return ::testing::AssertionFailure() << "vertical line " << n << " at row " << y;
    for (int n = 0; n <= ygridsize; n++)
        for (int x = gridx; x <= gridx + w; x++)
            if (PatternRun::pixel(x, gridy + n * scale) != c)
                return ::testing::AssertionFailure() << "horizontal line " << n << " at " << x;
    return ::testing::AssertionSuccess();
}

// Marks two opposite corners and an off-centre pair, so shifts, mirroring and cut edges can be
// told apart. Like the fixture's own steps it just queues work, and it returns the fixture so that
// a check can be chained.
GridSize& draw_sample(GridSize& t) {
    t.pick_colour(4).draw(0, 0).draw(23, 19).pick_colour(9).draw(5, 7).draw(6, 7);
    // A grid colour of 9: only a resize sets it back to 8.
    t.grid_colour_9();
    return t;
}

TEST_F(GridSize, GrowingRepeatsThePattern) {
    // Shared ownership keeps the copied pattern alive for the steps that hold it; it is filled
    // when the first check runs.
    auto old = std::make_shared<std::vector<uint8_t>>();
    draw_sample(*this).check([old] {
        EXPECT_EQ(gridcolour, 9);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 24; x++) old->push_back(pattern(x, y));
    });
    pick("Resize Grid").check([] { EXPECT_TRUE(asks_for_text("What size X-axis?")); });
    answer("48").check([] { EXPECT_TRUE(asks_for_text("What size Y-axis?")); });
    answer("40").check([old] {
        EXPECT_EQ(xgridsize, 48);
        EXPECT_EQ(ygridsize, 40);
        // Half the scale of the 24 x 20 grid, as there are twice as many cells in both directions.
        EXPECT_EQ(scale, 4);
        EXPECT_EQ(gridcolour, 8);
        // Each new cell must repeat the old one at the same phase: cell (30, 25) shows old cell
        // (6, 5).
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 48; x++)
                ASSERT_EQ(pattern(x, y), (*old)[x % 24 + 24 * (y % 20)]) << x << ", " << y;
        EXPECT_TRUE(cells_show_pattern());
        EXPECT_TRUE(lines_in(8));
        // Sample points outside the grid, the last screen pixel (319, 199) among them, must show
        // the tiled background.
        for (auto [x, y] : {std::pair{300, 150}, {2, 190}, {319, 199}, {215, 60}})
            EXPECT_EQ(pixel(x, y), tile(x, y)) << x << ", " << y;
    });
    run();
}

TEST_F(GridSize, ShrinkingKeepsTheTopLeftAndTilesTheRest) {
    draw_sample(*this);
    pick("Resize Grid").answer("10").answer("5").check([] {
        // Ten columns at 21 pixels make the grid 210 wide.
        EXPECT_EQ(scale, 21);
        EXPECT_EQ(pattern(0, 0), 4);
        // The background repeats the new 10 x 5 pattern: 225 % 10 is 5 and 99 % 5 is 4, so this
        // screen pixel shows cell (5, 4).
        EXPECT_EQ(pattern(5, 4), tile(225, 99));
        EXPECT_TRUE(cells_show_pattern());
        EXPECT_TRUE(lines_in(8));
        // The old pattern area and the old cells beyond the new grid are background.
        for (auto [x, y] : {std::pair{226, 102}, {243, 114}, {150, 150}, {100, 174}})
            EXPECT_EQ(pixel(x, y), tile(x, y)) << x << ", " << y;
    });
    run();
}

TEST_F(GridSize, AnswersOutsideTheRangeChangeNothing) {
    struct Case {
        const char* x;
        const char* y;
    };
    // 65537 would wrap into the range as a 16-bit number; it is still too big.
    const Case cases[] = {{"30", "0"}, {"0", "20"}, {"101", "5"}, {"abc", "5"},
                          {"", "5"},   {"-5", "5"}, {"65537", "5"}, {"5", "99999999999999"}};
    auto before = std::make_shared<std::vector<uint8_t>>();
    // Recorded after the sample is drawn and before the first dialog opens; each refused answer
    // must lead back to exactly this screen.
    draw_sample(*this).check([before] { *before = screen(); });
    for (const Case& c : cases) {
        // Both questions are answered even when the first answer is already out of range; the
        // message comes after the second.
        pick("Resize Grid").answer(c.x).answer(c.y).check([c] {
            EXPECT_TRUE(asks("Grid size exceeds range (1-100)")) << c.x << " x " << c.y;
        });
        press_key(13).check([before, c] {
            EXPECT_EQ(screen(), *before) << c.x << " x " << c.y;
            EXPECT_EQ(xgridsize, 24);
            EXPECT_EQ(ygridsize, 20);
            // A resize would have set the grid colour back to 8, so 9 shows that none took place,
            // not even one to the same size.
            EXPECT_EQ(gridcolour, 9);
        });
    }
    run();
}

TEST_F(GridSize, AnswersAreReadAsLeadingNumbers) {
    struct Case {
        const char* x;
        const char* y;
        int w, h, scale;
    };
    // Leading blanks, a plus sign, leading zeros and trailing letters are accepted. The scale is
    // the side of a square cell: 30 columns at 7 take 210 pixels, while a single cell grows to
    // 184.
    const Case cases[] = {{"  +30", "10", 30, 10, 7}, {"7x", "007", 7, 7, 26},
                          {"100", "100", 100, 100, 1}, {"1", "1", 1, 1, 184}};
    // The cases share one run, so each resize starts from the grid the previous one left.
    for (const Case& c : cases) {
        pick("Resize Grid").answer(c.x).answer(c.y).check([c] {
            EXPECT_EQ(xgridsize, c.w) << c.x;
            EXPECT_EQ(ygridsize, c.h) << c.y;
            EXPECT_EQ(scale, c.scale) << c.x;
            // At scale 1, or reaching row 199, cells and tiling cover lines.
            if (c.scale > 1 && gridy + ygridsize * scale < 199) {
                EXPECT_TRUE(lines_in(8));
            }
            EXPECT_TRUE(cells_show_pattern());
        });
    }
    run();
}

TEST_F(GridSize, OptimizeFitsTheGridToTheDrawing) {
    // No colour is picked, so the marks are drawn in 15, the value checked below.
    grid_colour_9().draw(0, 0).draw(4, 2).pick("Optimize Grid").check([] {
        // The farthest mark is at column 4, row 2, and counting from 0 makes that 5 columns and 3
        // rows.
        EXPECT_EQ(xgridsize, 5);
        EXPECT_EQ(ygridsize, 3);
        EXPECT_EQ(scale, 42);
        EXPECT_EQ(gridcolour, 8);
        EXPECT_EQ(pattern(0, 0), 15);
        EXPECT_EQ(pattern(4, 2), 15);
        EXPECT_TRUE(cells_show_pattern());
        EXPECT_TRUE(lines_in(8));
    });
    run();
}

TEST_F(GridSize, OptimizeOfAnEmptyPatternLeavesEverything) {
    auto before = std::make_shared<std::vector<uint8_t>>();
    // The changed grid colour makes a needless redraw visible, since resizing would reset it to 8.
    grid_colour_9().check([before] { *before = screen(); });
    pick("Optimize Grid").check([before] {
        EXPECT_EQ(screen(), *before);
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(ygridsize, 20);
        EXPECT_EQ(gridcolour, 9);
    });
    run();
}

}  // namespace

namespace {

// The background never paints over the menu titles, however narrow the grid:
// the bar's title cells read as they did at start-up after a drawing action.
TEST_F(GridSize, TheBackgroundLeavesTheMenuTitlesWhole) {
    struct Case {
        const char* x;
        const char* y;
    };
    for (const Case& c : {Case{"16", "24"}, Case{"1", "1"}, Case{"3", "100"}, Case{"100", "7"}}) {
        SCOPED_TRACE(std::string(c.x) + " x " + c.y);
        // Each size gets its own folder and host instead of the fixture's, so every pass starts
        // the program afresh and records an untouched menu bar.
        RunFolder folder;
        platform::ScriptedHost host;
        auto start = std::make_shared<std::vector<uint8_t>>();
        // Recorded before the first menu is opened, as the reference for the title cells.
        host.wait_ms(20).then([start] { *start = screen(); });
        menus.choose(host, "Resize Grid");
        host.type(std::string(c.x) + "\n").wait_ms(40).type(std::string(c.y) + "\n").wait_ms(60);
        tap(host, 7, 17);  // the first cell of any of these grids: a drawing action
        host.wait_ms(50).then([start] {
            int text = 0;
            for (int y = 0; y < maxmenuy; y++)
                for (int x = 0; x <= maxmenux; x++) {
                    // Screens are stored row by row, 320 pixels to a row. The ASSERT ends this
                    // check at the first wrong pixel instead of reporting thousands.
                    ASSERT_EQ(pixel(x, y), (*start)[x + 320 * y]) << "title pixel (" << x << ", " << y << ")";
                    // Counts text pixels, because a bar that was blank both times would also
                    // compare equal.
                    text += pixel(x, y) == textcolour;
                }
            EXPECT_GT(text, 0) << "no title text to read";
            EXPECT_TRUE(background_shows_pattern());
        });
        host.key(27);
        // Nothing above has happened yet: this call plays the queued steps against the program,
        // and the Escape queued last ends it.
        ASSERT_TRUE(host.run([] { mosak::main(); })) << host.error();
    }
}

}  // namespace
