/*
 * Drives the airbrush and the paintbrush with scripted mouse input and checks the pattern pixels
 * they leave. A test sets the tool's globals and queues moves, presses and waits, then host.run
 * plays that script against a function that waits for the button and calls the tool, through the
 * dispatcher or directly. The checks read screen memory afterwards, on a pattern of 24 x 20
 * pixels, where pixels_not tells whether pixels other than the expected ones changed.
 */
#include <cstdlib>

#include "editor/editor_screen_fixture.h"
#include "platform/pc/alloc.h"

namespace {

using BrushTools = EditorScreen;

// Pattern pixels that differ from `c`.
int pixels_not(uint8_t c) {
    int n = 0;
    for (int y = 0; y < ygridsize; ++y)
        for (int x = 0; x < xgridsize; ++x) n += EditorScreen::pattern(x, y) != c;
    return n;
}

TEST_F(BrushTools, AirbrushWithSpreadOnePutsEveryDotUnderTheMouse) {
    // With a spread of 1 the random offset is rand() % 1 less 1 / 2, which is 0, so every dot
    // falls on pixel (7, 11).
    airbrush_range = 1;
    drawmode = AIRBRUSH;
    bool hidden_while_spraying = false, limits_untouched = false;
    // The flags are taken while the button is still down, as the script releases it only after
    // this step.
    host.move(cell_x(7), cell_y(11)).press(1).wait_ms(300).then([&] {
        hidden_while_spraying = !platform::pc().mouse_visible();
        limits_untouched = platform::pc().mouse_x_max() == 639 && platform::pc().mouse_y_max() == 199;
    });
    host.release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(pattern(7, 11), 15);
    EXPECT_EQ(pixels_not(0), 1);
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(0, 199), tile_at(0, 199));
    EXPECT_TRUE(hidden_while_spraying);
    EXPECT_TRUE(limits_untouched);
    EXPECT_TRUE(platform::pc().mouse_visible());
}

TEST_F(BrushTools, AirbrushUsesItsOwnMappingAndWrapsOffTheGrid) {
    // The airbrush always steps over one frame pixel: with lines shown the
    // line column of cell 8 still counts as cell 7.
    airbrush_range = 1;
    fill_pattern(0);
    // With gridx 5 and a cell size of 8 the first point is x 69, and (69 - 5 - 1) / 8 gives column
    // 7, where 64 / 8 would give 8.
    host.move(gridx + 8 * scale, cell_y(2)).press(1).wait_ms(60).move(212, cell_y(2)).wait_ms(60).release();
    ASSERT_TRUE(host.run([] {
        while (!buttonpressed()) {
        }
        handle_airbrush();
    })) << host.error();
    EXPECT_EQ(pattern(7, 2), 15);
    EXPECT_EQ(pattern(1, 2), 15);  // (212 - 6) / 8 = 25 wraps to column 1
    EXPECT_EQ(pixels_not(0), 2);
}

TEST_F(BrushTools, AirbrushSpreadWrapsAcrossTheRightEdge) {
    airbrush_rate = 100;
    drawmode = AIRBRUSH;
    // Under the mouse: column 23, row 10; spread 10 reaches columns 18..27
    // (27 wraps to 3) and rows 5..14.
    host.move(cell_x(23), cell_y(10)).press(1).wait_ms(1000).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    int wrapped = 0, stray = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            if (pattern(x, y) == 0) continue;
            // Columns 4 to 17 lie between the wrapped dots and those at the right edge, so nothing
            // may land there.
            if (y < 5 || y > 14 || (x > 3 && x < 18)) ++stray;
            if (x <= 3) ++wrapped;
        }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(wrapped, 20);  // about 1800 dots over 100 cells, 40 of them wrapped
    EXPECT_TRUE(grid_matches_pattern());
}

TEST_F(BrushTools, AirbrushRightButtonSpraysColourZero) {
    fill_pattern(3);
    airbrush_range = 1;
    host.move(cell_x(4), cell_y(4)).press(2).wait_ms(100).release();
    ASSERT_TRUE(host.run([] {
        while (!buttonpressed()) {
        }
        handle_airbrush();
    })) << host.error();
    EXPECT_EQ(pattern(4, 4), 0);
    EXPECT_EQ(pixels_not(3), 1);
}

TEST_F(BrushTools, AirbrushSpraysOneBurstPerTick) {
    airbrush_range = 1;
    drawmode = AIRBRUSH;
    host.move(cell_x(4), cell_y(4)).press(1).wait_ms(2000).release();
    uint16_t first_tick = 0, last_tick = 0;
    long bursts = 0;
    ASSERT_TRUE(host.run([&] {
        while (!buttonpressed()) {
        }
        const long before = platform::allocations_made();  // one picture per burst
        first_tick = counter();
        handle_drawing(picx(mousex()), picy(mousey()));
        last_tick = counter();
        bursts = platform::allocations_made() - before;
    })) << host.error();
    // The cast keeps the difference right when the 16-bit counter wraps: from 65530 to 10 is 16
    // ticks.
    const int ticks = uint16_t(last_tick - first_tick);
    EXPECT_GE(ticks, 35);  // 2 s at 18.2 a second
    EXPECT_GE(bursts, ticks);
    // One burst more than the ticks counted is allowed, since spraying starts and ends within a
    // tick.
    EXPECT_LE(bursts, ticks + 1);
}

TEST_F(BrushTools, AirbrushDotsFollowTheGeneratorXFirstThenY) {
    // Replays the generator: x then y per dot, less half the spread, plus the
    // airbrush's own mouse mapping, wrapped into the pattern.
    fill_pattern(0);
    airbrush_rate = 7;
    airbrush_range = 9;
    const int mx = cell_x(1), my = cell_y(18);
    host.move(mx, my).press(1).wait_ms(120).release();
    long bursts = 0;
    // The same seed is set again before the replay, so both draw the same numbers as long as
    // nothing else calls rand() during the run.
    std::srand(1);
    ASSERT_TRUE(host.run([&] {
        while (!buttonpressed()) {
        }
        const long before = platform::allocations_made();
        handle_airbrush();
        bursts = platform::allocations_made() - before;
    })) << host.error();
    ASSERT_GE(bursts, 2);
    std::vector<std::string> want(20, std::string(24, '0'));
    std::srand(1);
    for (long n = 0; n < bursts * airbrush_rate; ++n) {
        int x = std::rand() % 9 - 4 + (mx - gridx - 1) / scale;
        int y = std::rand() % 9 - 4 + (my - gridy - 1) / scale;
        // Adding the size before % keeps the index from going negative: x runs from -3 to 5, and
        // -3 becomes column 21; y runs from 14 to 22, and 22 becomes row 2.
        want[(y + 20) % 20][(x + 24) % 24] = '#';
    }
    EXPECT_EQ(pattern_rows(), want);
    EXPECT_TRUE(grid_matches_pattern());
}

TEST_F(BrushTools, PaintbrushPressAndReleaseOnOnePixelPaintsNothing) {
    fill_pattern(4);
    const std::vector<uint8_t> before = screen();
    drawmode = PAINTBRUSH;
    // The second move is one screen pixel each way from the middle of the cell, so it stays on
    // pattern pixel (9, 9).
    host.move(cell_x(9), cell_y(9)).press(1).wait_ms(10).move(cell_x(9) + 1, cell_y(9) + 1).wait_ms(10);
    host.release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(screen(), before);
}

TEST_F(BrushTools, PaintbrushFastMoveLeavesAConnectedSegment) {
    fill_pattern(1);
    colour = 6;
    drawmode = PAINTBRUSH;
    host.move(cell_x(2), cell_y(3)).press(1).wait_ms(5).move(cell_x(20), cell_y(12)).wait_ms(5);
    host.move(cell_x(20), cell_y(1)).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    const std::vector<std::string> drawn = pattern_rows();
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(319, 199), tile_at(319, 199));
    fill_pattern(1);
    // The pattern area starts at screen point (220, 95), so these ends are the pattern pixels (2,
    // 3), (20, 12) and (20, 1) the mouse was moved to.
    line(222, 98, 240, 107, 6, 0);
    line(240, 107, 240, 96, 6, 0);
    EXPECT_EQ(drawn, pattern_rows());
}

TEST_F(BrushTools, PaintbrushRightButtonPaintsColourZero) {
    fill_pattern(1);
    drawmode = PAINTBRUSH;
    host.move(cell_x(2), cell_y(3)).press(2).wait_ms(5).move(cell_x(5), cell_y(3)).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(pattern_rows()[3], "11" + std::string(4, '0') + std::string(18, '1'));
    EXPECT_EQ(pixels_not(1), 4);
}

}  // namespace
