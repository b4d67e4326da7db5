// The brush in whole runs with the shipped menus: a piece cut out, flipped
// and stamped in a held stroke, each an undo step; the preview, which only
// the grid shows; a brush that outlives "New", "Resize Grid", "Load" and
// "Open...".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pattern_run.h"
#include "editor/history/history.h"

namespace {

using Rows = std::vector<std::string>;

struct BrushRun : PatternRun {
    // With the start-up geometry; the pointer rests first, as a hand does.
    BrushRun& drag(int x1, int y1, int x2, int y2, uint8_t buttons = 1) {
        host.move(cell_x(x1), cell_y(y1)).wait_ms(5).press(buttons).wait_ms(20);
        host.move(cell_x(x2), cell_y(y2)).wait_ms(20).release().wait_ms(10);
        return *this;
    }
    // The pointer off the grid, so no preview is up.
    BrushRun& rest_off_grid() {
        host.move(300, 190).wait_ms(20);
        return *this;
    }
    static Rows brush_rows() {
        Rows rows;
        for (int y = 0; y < brush.height; y++) {
            std::string row;
            for (int x = 0; x < brush.width; x++) row += char('0' + brush.pixels[y * brush.width + x]);
            rows.push_back(row);
        }
        return rows;
    }
    // Pattern pixels (x1..x2, y) as digits.
    static std::string pattern_row(int x1, int x2, int y) {
        std::string row;
        for (int x = x1; x <= x2; x++) row += char('0' + pattern(x, y));
        return row;
    }
};

TEST_F(BrushRun, ACutFlippedAndStampedInAStrokeAreTwoUndoSteps) {
    pick_colour(1).draw(2, 2);
    pick_colour(2).draw(3, 2);
    pick_colour(3).draw(2, 3);
    pick_colour(4).draw(3, 3);
    press_key('g');
    drag(2, 2, 3, 3, 2);  // the right button cuts
    rest_off_grid().check([] {
        EXPECT_EQ(brush_rows(), (Rows{"12", "34"}));
        EXPECT_EQ(pattern_row(2, 3, 2) + pattern_row(2, 3, 3), "0000");
        EXPECT_EQ(drawmode, STAMP);
        EXPECT_TRUE(cells_show_pattern());
    });
    pick("Flip Brush Across").check([] { EXPECT_EQ(brush_rows(), (Rows{"21", "43"})); });
    // A held stroke: one stamp in each cell entered, each held by its top-left
    // pixel (the middle of 2 x 2, rounded up and left).
    host.move(cell_x(10), cell_y(10)).wait_ms(5).press().wait_ms(20);
    host.move(cell_x(11), cell_y(10)).wait_ms(20).move(cell_x(12), cell_y(10)).wait_ms(20);
    host.release().wait_ms(10);
    rest_off_grid().check([] {
        EXPECT_EQ(pattern_row(10, 13, 10), "2221");
        EXPECT_EQ(pattern_row(10, 13, 11), "4443");
        EXPECT_TRUE(cells_show_pattern());
        EXPECT_EQ(pixel(10, 190), tile(10, 190));
    });
    press_key(ctrl_z);
    rest_off_grid().check([] {
        EXPECT_EQ(pattern_row(10, 13, 10) + pattern_row(10, 13, 11), "00000000");
        EXPECT_EQ(pattern_row(2, 3, 2) + pattern_row(2, 3, 3), "0000");
    });
    press_key(ctrl_z);
    rest_off_grid().check([] {
        EXPECT_EQ(pattern_row(2, 3, 2) + pattern_row(2, 3, 3), "1234");
        EXPECT_TRUE(cells_show_pattern());
    });
    run();
}

TEST_F(BrushRun, ThePreviewShowsOnTheGridAloneAndIsNoStep) {
    std::vector<uint8_t> before;
    size_t steps = 0;
    auto outside_grid_unchanged = [&before] {
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const bool on_grid = x >= 5 && x <= 197 && y >= 15 && y <= 175;
                if (!on_grid && pixel(x, y) != before[size_t(x + 320 * y)])
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") changed";
            }
        return ::testing::AssertionSuccess();
    };
    const std::string dash = " \xE2\x80\x94 ";
    pick_colour(5).draw(4, 4);
    pick_colour(6).draw(5, 4);
    press_key('g').check([&] { EXPECT_EQ(host.title(), "mosak *" + dash + "Grab Brush"); });
    drag(4, 4, 5, 4);
    rest_off_grid().check([&] {
        EXPECT_EQ(host.title(), "mosak *" + dash + "Stamp") << "a grab goes on as the stamp";
        before = screen();
        steps = steps_to_undo();
    });
    host.move(cell_x(10), cell_y(12)).wait_ms(20).then([&] {
        EXPECT_EQ(pixel(cell_x(10), cell_y(12)), 5);
        EXPECT_EQ(pixel(cell_x(11), cell_y(12)), 6);
        EXPECT_EQ(pattern(10, 12), 0);
        EXPECT_TRUE(outside_grid_unchanged());
    });
    host.move(cell_x(11), cell_y(12)).wait_ms(20).then([&] {
        EXPECT_EQ(pixel(cell_x(10), cell_y(12)), 0);
        EXPECT_EQ(pixel(cell_x(11), cell_y(12)), 5);
        EXPECT_EQ(pixel(cell_x(12), cell_y(12)), 6);
        EXPECT_TRUE(outside_grid_unchanged());
    });
    rest_off_grid();
    host.then([&] {
        EXPECT_TRUE(screen() == before) << "the preview went with the pointer";
        EXPECT_EQ(steps_to_undo(), steps);
    });
    // With Wrap Drawing a stamp on the background lands on the pattern pixel
    // that copy shows, so the grid previews it there: (300, 150) shows (8, 15).
    pick("Wrap Drawing");
    host.move(300, 150).wait_ms(20).then([&] {
        EXPECT_EQ(pixel(cell_x(8), cell_y(15)), 5);
        EXPECT_EQ(pixel(cell_x(9), cell_y(15)), 6);
        EXPECT_TRUE(outside_grid_unchanged());
    });
    host.move(250, 40).wait_ms(20).then([&] {  // the strip: no stamp there
        EXPECT_TRUE(screen() == before);
        EXPECT_EQ(steps_to_undo(), steps);
    });
    run();
}

TEST_F(BrushRun, TheBrushOutlivesNewResizeGridLoadAndOpen) {
    pick_colour(7).draw(0, 0);
    pick_colour(8).draw(1, 0);
    press_key('G');
    drag(0, 0, 1, 0);
    pick("Save as...").answer("B.PIC");
    pick("New").check([] { EXPECT_EQ(brush_rows(), Rows{"78"}); });
    pick("Resize Grid").answer("10").answer("6").check([] { EXPECT_EQ(brush_rows(), Rows{"78"}); });
    pick("Load").answer("B.PIC").check([] { EXPECT_EQ(brush_rows(), Rows{"78"}); });
    pick("Open...").answer("B.PIC").check([] {
        EXPECT_EQ(xgridsize, 2) << "the file at its own size";
        EXPECT_EQ(brush_rows(), Rows{"78"});
    });
    pick("Resize Grid").answer("24").answer("20");
    pick("New");
    press_key('t');
    tap(host, cell_x(5), cell_y(5), 2);
    rest_off_grid().check([] {
        EXPECT_EQ(pattern_row(4, 7, 5), "0780");
        EXPECT_TRUE(cells_show_pattern());
    });
    run();
}

}  // namespace
