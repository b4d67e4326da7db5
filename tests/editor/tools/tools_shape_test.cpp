/*
 * Plays pointer strokes on a simulated machine and compares the pattern, the magnified grid and
 * the tiled background with what the chosen tool should leave. A test first sets the pattern and
 * the shared settings such as drawmode and colour, then queues moves, presses, waits and the
 * release on host. Nothing is drawn until host.run plays that queue while click_through_dispatcher
 * handles the press. Callbacks queued with then copy the pattern in the middle of a drag, which is
 * how the xor band can be checked before the finished shape replaces it.
 */
#include "editor/editor_screen_fixture.h"

namespace {

using ShapeTools = EditorScreen;

// One click and the colour it should leave. The buttons are a bit mask: 1 is the left, 2 the
// right, and 3 both at once; 4 is a third bit, which like 3 is not the right button alone.
struct ButtonCase {
    drawmodetype tool;
    uint8_t buttons;
    uint8_t painted;  // with colour 15 on a pattern of 5
};

// A class and not an alias like ShapeTools, because TEST_P needs the parameter interface beside
// the screen set-up.
class ToolColour : public EditorScreen, public ::testing::WithParamInterface<ButtonCase> {};

// The pointer does not move, so a line or a box shrinks to the pixel pressed and a fill includes
// it; looking at pixel (3, 4) serves all the tools. On a field of 5 neither 15 nor 0 can be taken
// for an untouched pixel.
TEST_P(ToolColour, RightButtonAloneMeansColourZeroExceptForBoxes) {
    fill_pattern(5);
    drawmode = GetParam().tool;
    host.move(cell_x(3), cell_y(4)).press(GetParam().buttons).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(pattern(3, 4), GetParam().painted);
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(3, 199), tile_at(3, 199));
    EXPECT_TRUE(platform::pc().mouse_visible());
}

// The pencil with 1, 2, 3 and 4 gives 15, 0, 15 and 15, so colour 0 needs the right button without
// the left. Value 2 is the one that separates the boxes from the rest: they keep 15 where the
// others give 0.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolColour,
    ::testing::Values(ButtonCase{PENCIL, 1, 15}, ButtonCase{PENCIL, 2, 0}, ButtonCase{PENCIL, 3, 15},
                      ButtonCase{PENCIL, 4, 15}, ButtonCase{SPILL, 2, 0}, ButtonCase{SPILL, 3, 15},
                      ButtonCase{LINE, 1, 15}, ButtonCase{LINE, 2, 0}, ButtonCase{LINE, 3, 15},
                      ButtonCase{BOX_FULL, 2, 15}, ButtonCase{BOX_EMPTY, 2, 15},
                      ButtonCase{REPLACE, 2, 0}, ButtonCase{REPLACE, 1, 15}));

// Neither drawmode nor colour is set here, so the test rests on the state the fixture starts with:
// the pencil, and colour 15, which pattern_rows writes as '#'.
TEST_F(ShapeTools, PencilPaintsOneCellAndItsPixel) {
    fill_pattern(5);
    host.move(cell_x(0), cell_y(19)).press(1).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    std::vector<std::string> want(20, std::string(24, '5'));
    want[19] = "#" + std::string(23, '5');
    EXPECT_EQ(pattern_rows(), want);
    EXPECT_TRUE(grid_matches_pattern());
    // Cell (0, 19) touches the left frame at column 5 and the bottom frame at row 15 + 20 * 8 =
    // 175, so painting it one pixel too large would show on one of them.
    EXPECT_EQ(at(5, 100), 8);  // the grid lines stay
    EXPECT_EQ(at(100, 175), 8);
    // Rows 176 to 199 lie below the grid's frame. Differences are summed so that a bad redraw
    // gives one message and not thousands.
    int wrong = 0;
    for (int y = 176; y < 200; ++y)
        for (int x = 0; x < 320; ++x) wrong += at(x, y) != tile_at(x, y);
    EXPECT_EQ(wrong, 0);
}

// When the new colour equals the old one, a fill cannot tell painted pixels from unpainted ones,
// so this also checks that the run comes to an end.
TEST_F(ShapeTools, SpillOnItsOwnColourChangesNothing) {
    fill_pattern(15);
    const std::vector<uint8_t> before = screen();
    drawmode = SPILL;
    host.move(cell_x(10), cell_y(10)).press(1).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(screen(), before);  // the background was not drawn either
}

TEST_F(ShapeTools, SpillFillsTheAreaAndRedrawsBothViews) {
    set_pattern({
        "0000",
        "0110",
        "0100",
        "0000",
    });
    colour = 7;
    drawmode = SPILL;
    // The 0 at (2, 2) has 1s above it and to its left. The fill must leave through (3, 2) and (2,
    // 3) and run round the outer ring to reach the remaining 0s.
    host.move(cell_x(2), cell_y(2)).press(1).wait_ms(5).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"7777", "7117", "7177", "7777"}));
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(0, 199), tile_at(0, 199));
}

TEST_F(ShapeTools, PressAndReleaseWithoutMovingDrawsTheStartPixelAlone) {
    for (drawmodetype tool : {LINE, BOX_FULL, BOX_EMPTY}) {
        fill_pattern(2);
        colour = 9;
        drawmode = tool;
        host.move(cell_x(6), cell_y(7)).press(1).wait_ms(10).release();
        ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        std::vector<std::string> want(20, std::string(24, '2'));
        // During the press the start pixel is marked in xor, 2 ^ 9 = 11. A plain 9 shows that the
        // mark was replaced by the finished shape.
        want[7][6] = '9';
        EXPECT_EQ(pattern_rows(), want) << "tool " << tool;
        EXPECT_TRUE(grid_matches_pattern());
        EXPECT_EQ(at(319, 199), tile_at(319, 199));
    }
}

TEST_F(ShapeTools, LineInColourZeroShowsItsBandInColourOne) {
    fill_pattern(4);
    drawmode = LINE;
    std::vector<std::string> during;
    // Xor with 0 would change nothing and leave the band invisible, so colour 1 is used for it: 4
    // ^ 1 = 5 on cells 1 to 4. The wait before the callback lets the tool see the new position and
    // redraw, and the release is queued after the copy.
    host.move(cell_x(1), cell_y(1)).press(2).wait_ms(5).move(cell_x(4), cell_y(1)).wait_ms(5).then([&] {
        during = pattern_rows();
    });
    host.release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    EXPECT_EQ(during[1], "4" + std::string(4, '5') + std::string(19, '4'));
    EXPECT_EQ(pattern_rows()[1], "4" + std::string(4, '0') + std::string(19, '4'));
}

TEST_F(ShapeTools, RubberBandsLeaveNoTrace) {
    fill_pattern(2);
    colour = 3;
    drawmode = LINE;
    std::vector<std::string> at_start, at_end;
    host.move(cell_x(3), cell_y(3)).press(1).wait_ms(5);
    // Ten bands with ends from (5, 4) to (23, 13). Each has to be taken away before the next is
    // drawn, or its pixels would still differ from 2 in the copies made below.
    for (int step = 1; step <= 10; ++step) host.move(cell_x(3 + 2 * step), cell_y(3 + step)).wait_ms(3);
    host.move(cell_x(3), cell_y(3)).wait_ms(5).then([&] { at_start = pattern_rows(); });
    host.move(cell_x(2), cell_y(9)).wait_ms(5).then([&] { at_end = pattern_rows(); }).release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();

    // Back on the start pixel the band is that pixel alone: 2 ^ 3 = 1.
    std::vector<std::string> want(20, std::string(24, '2'));
    want[3][3] = '1';
    EXPECT_EQ(at_start, want);

    // The finished line is what the line primitive draws, nothing more.
    const std::vector<std::string> drawn = pattern_rows();
    // The drawn rows are copied before this wipes them. The expected picture then comes from the
    // line call itself, so the test need not know which pixels a slanted line takes. Pattern pixel
    // (0, 0) is at screen (220, 95), hence the ends (3, 3) and (2, 9) with that offset.
    fill_pattern(2);
    line(220 + 3, 95 + 3, 220 + 2, 95 + 9, 3, 0);
    EXPECT_EQ(drawn, pattern_rows());
    EXPECT_NE(at_end, drawn);  // during the drag the band was in xor
}

TEST_F(ShapeTools, FullBoxBandAndResult) {
    set_pattern({
        "11111",
        "11111",
        "11111",
        "11111",
    });
    colour = 6;
    drawmode = BOX_FULL;
    std::vector<std::string> during;
    // Dragged from the lower right to the upper left, so the ends arrive in falling order, and
    // with the right button, under which a box still keeps colour 6.
    host.move(cell_x(3), cell_y(2)).press(2).wait_ms(5).move(cell_x(1), cell_y(0)).wait_ms(5).then([&] {
        during = pattern_rows();
    });
    host.release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    // 1 ^ 6 = 7; the first band removal took the start mark away with it.
    EXPECT_EQ(during, (std::vector<std::string>{"17771", "17771", "17771", "11111"}));
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"16661", "16661", "16661", "11111"}));
    EXPECT_TRUE(grid_matches_pattern());
}

TEST_F(ShapeTools, EmptyBoxCornersShowTheirOwnColourDuringTheDrag) {
    set_pattern({
        "222222",
        "222222",
        "222222",
        "222222",
        "222222",
    });
    colour = 4;
    drawmode = BOX_EMPTY;
    std::vector<std::string> during;
    host.move(cell_x(1), cell_y(1)).press(1).wait_ms(5).move(cell_x(4), cell_y(3)).wait_ms(5).then([&] {
        during = pattern_rows();
    });
    host.release();
    ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    // Edges 2 ^ 4 = 6; the corners are xored twice, the start corner three times.
    EXPECT_EQ(during, (std::vector<std::string>{"222222", "266622", "262262", "226622", "222222"}));
    // The result is drawn plainly and not in xor, so the corners that showed 2 during the drag end
    // as 4 like the edges.
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"222222", "244442", "242242", "244442", "222222"}));
    EXPECT_TRUE(grid_matches_pattern());
}

TEST_F(ShapeTools, DragConfinesTheMouseToTheGridAndFreesItAfter) {
    for (drawmodetype tool : {LINE, BOX_FULL, BOX_EMPTY, PAINTBRUSH}) {
        drawmode = tool;
        // The values start at -1, which none of the expected ones is, so a callback that did not
        // run fails the checks.
        int xmin = -1, xmax = -1, ymin = -1, ymax = -1, seen_x = -1, seen_y = -1;
        host.move(cell_x(5), cell_y(5)).press(1).wait_ms(5).move(300, 199).wait_ms(5).then([&] {
            auto& m = platform::pc();
            xmin = m.mouse_x_min(), xmax = m.mouse_x_max(), ymin = m.mouse_y_min(), ymax = m.mouse_y_max();
            seen_x = m.mouse_x() / 2, seen_y = m.mouse_y();
        });
        host.release();
        ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        // The mouse's x range is twice the screen's, so the grid's columns 5 to 196 become 10 to
        // 392, while rows 15 to 174 are not doubled. Both ranges stop one short of the frame at 5
        // + 24 * 8 = 197 and 15 + 20 * 8 = 175.
        EXPECT_EQ(xmin, 10);
        EXPECT_EQ(xmax, 2 * 196);
        EXPECT_EQ(ymin, 15);
        EXPECT_EQ(ymax, 174);
        EXPECT_EQ(seen_x, 196) << "tool " << tool;
        EXPECT_EQ(seen_y, 174);
        EXPECT_EQ(platform::pc().mouse_x_min(), 0);
        EXPECT_EQ(platform::pc().mouse_x_max(), 638);
        EXPECT_EQ(platform::pc().mouse_y_min(), 0);
        EXPECT_EQ(platform::pc().mouse_y_max(), 199);
        EXPECT_TRUE(platform::pc().mouse_visible());
    }
    // The pointer was sent to (300, 199) but held at (196, 174), which is cell (191 / 8, 159 / 8)
    // = (23, 19), the last one.
    EXPECT_EQ(pattern(23, 19), 15);
}

TEST_F(ShapeTools, ToolsWithoutAnImplementationDoNothing) {
    fill_pattern(3);
    const std::vector<uint8_t> before = screen();
    // Besides 3, 4 and 9 this tries a value just past STAMP and a negative one, so the dispatch
    // must cope with numbers that are no tool at all.
    for (int16_t mode : {3, 4, 9, STAMP + 1, -1}) {
        drawmode = drawmodetype(mode);
        host.move(cell_x(2), cell_y(2)).press(1).wait_ms(5).release();
        ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        EXPECT_EQ(screen(), before) << "drawmode " << mode;
        EXPECT_TRUE(platform::pc().mouse_visible());
        // The picture alone would not reveal a hide without its matching show; the counter must be
        // back at 0 after each press.
        EXPECT_EQ(platform::pc().mouse_hide_counter(), 0);
    }
}

// Without lines at scale 1 the frame column and row map to -1; the drag
// tools keep such an end point inside the pattern, so the frame survives.
TEST_F(ShapeTools, EndPointOnTheHiddenFrameStaysInsideThePattern) {
    for (drawmodetype tool : {LINE, BOX_FULL, BOX_EMPTY, PAINTBRUSH}) {
        // The sizes go first, since the scale rule works from them.
        xgridsize = ygridsize = 100;
        apply_scale_rule();
        grid_showing = 0;
        fill_pattern(2);
        drawmode = tool;
        // With the lines hidden cell k sits at gridx + 1 + k, so the press is on cell (3, 3). The
        // pointer then visits the frame column, the frame row and last their shared corner.
        host.move(gridx + 1 + 3, gridy + 1 + 3).press(1).wait_ms(5).move(gridx, gridy + 1 + 3).wait_ms(5);
        host.move(gridx + 1 + 3, gridy).wait_ms(5).move(gridx, gridy).wait_ms(5).release();
        ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        // The corner maps to (-1, -1) and is kept at (0, 0), so that pixel must be painted.
        EXPECT_EQ(pattern(0, 0), 15) << "tool " << tool;
        int frame_lost = 0;
        // The frame runs from 0 to 101: a hundred cells and a frame pixel at either end.
        for (int i = 0; i <= 101; ++i) frame_lost += (at(5, 15 + i) != 8) + (at(5 + i, 15) != 8);
        EXPECT_EQ(frame_lost, 0) << "tool " << tool;
        EXPECT_TRUE(grid_matches_pattern());
    }
}

// At cell size 1 with lines a cell is one screen pixel: a tool that paints
// single cells leaves the view a whole redraw would, the pattern 1:1.
TEST_F(ShapeTools, AtCellSizeOneACellPaintedIsOnePixel) {
    struct Case {
        drawmodetype tool;
        int x1, y1, x2, y2;  // the press and where the pointer goes before the release
    };
    const Case cases[] = {
        {PENCIL, 40, 30, 40, 30},     {PENCIL, 99, 99, 99, 99},  // the last cell repeats on the frame
        {PAINTBRUSH, 10, 10, 30, 14}, {SHADE, 50, 60, 50, 60},
        {SHADE, 0, 0, 20, 5},         {AIRBRUSH, 70, 20, 70, 20},
    };
    for (const Case& c : cases) {
        xgridsize = ygridsize = 100;
        apply_scale_rule();
        ASSERT_EQ(scale, 1);
        // 20 differs from colour 7 and lies inside the shade range 16 to 31 that the fixture
        // starts with, so shading turns it into 21 and the count below works for each tool here.
        fill_pattern(20);
        drawmode = c.tool;
        colour = 7;
        airbrush_range = 1;
        host.move(cell_x(c.x1), cell_y(c.y1)).press(1).wait_ms(5);
        host.move(cell_x(c.x2), cell_y(c.y2)).wait_ms(5).release();
        ASSERT_TRUE(host.run([] {
            click_through_dispatcher();
            // Waits out the release, so that a button still down is not taken for the next case's
            // press.
            while (buttonpressed()) {
            }
        })) << host.error();
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) painted += pattern(x, y) != 20;
        // Asks merely for some painted pixel, as the number differs from tool to tool; without it
        // a tool that did nothing would pass the view check.
        EXPECT_GT(painted, 0) << "tool " << c.tool;
        EXPECT_TRUE(grid_as_a_redraw_shows_it()) << "tool " << c.tool << " at " << c.x1 << ", " << c.y1;
    }
}

}  // namespace
