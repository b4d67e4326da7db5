// The brush: a grab takes a rectangle of the pattern (cut with the right
// button), wrapped across the edges with Wrap Drawing; the stamp puts it down
// held by its middle pixel, transparent or whole, wrapped or clipped; the
// brush flips and turns.
#include <algorithm>

#include "editor/commands/commands.h"
#include "editor/tools/stamp_preview.h"
#include "editor/tools/tool_keys.h"
#include "editor/tools/wrap_drawing.h"
#include "editor/editor_screen_fixture.h"

namespace {

// Either coordinate may be negative or past the pattern's size, which means a cell beyond that
// edge.
struct Cell {
    int x, y;
};

using Rows = std::vector<std::string>;

// Drives one press at a time: drag queues the whole gesture, run_press then plays it, and
// check_views looks at what is left. Calling run_press with nothing queued would leave it waiting
// for a button.
class TheBrush : public EditorScreen {
public:
    // A screen point inside grid cell `cell` along one axis, cells past the
    // grid included, kept on the screen.
    static int point_in(int cell, int origin, int last) {
        // With gridx 5 and scale 26, cell 8 spans 213 to 238 and gives 225; cell -1 would start at
        // -21, is cut to 0 to 4 and gives 2. Some part of the cell must be on the screen, or lo
        // passes hi and the middle means nothing.
        const int lo = std::max(origin + cell * scale, 0);
        const int hi = std::min(origin + (cell + 1) * scale - 1, last);
        return (lo + hi) / 2;
    }
    void drag(Cell from, Cell to, uint8_t buttons) {
        host.move(point_in(from.x, gridx, 319), point_in(from.y, gridy, 199)).wait_ms(5);
        // The wait after the press gives the tool time to take the start cell before the pointer
        // moves on.
        host.press(buttons).wait_ms(20);
        host.move(point_in(to.x, gridx, 319), point_in(to.y, gridy, 199)).wait_ms(20);
        host.release().wait_ms(5);
    }
    // What the main loop does on a press over the grid.
    void run_press() {
        ASSERT_TRUE(host.run([] {
            while (!buttonpressed()) {
            }
            // An unwrapped stroke is handed its start cell, so the pointer is read after the press
            // has come. A wrapped one is told only which frame it starts in.
            if (wrap_drawing)
                draw_wrapped_stroke(stroke_frame::grid);
            else
                handle_drawing(picx(mousex()), picy(mousey()));
            while (buttonpressed()) {
            }
        })) << host.error();
    }
    void check_views() {
        EXPECT_TRUE(grid_matches_pattern());
        EXPECT_EQ(at(300, 190), tile_at(300, 190));
        EXPECT_TRUE(platform::pc().mouse_visible());
        // A drag that confined the pointer leaves the limit at 638, while an untouched one is 639,
        // so the test accepts both.
        EXPECT_GE(platform::pc().mouse_x_max(), 638);  // the pointer is free again
    }
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The brush and pattern are the expected results; the pattern before the grab is
// start.
struct GrabCase {
    const char* name;
    bool wrap;
    Cell from, to;
    uint8_t buttons;
    Rows brush, pattern;
};

// 8 x 4 at scale 26: the pointer can reach a cell past every edge.
const Rows start = {
    "12000034",
    "05670000",
    "08900000",
    "56000078",
};

// Wrapped coordinates are taken modulo 8 and 4. From (7, 3) to (8, 4) means columns 7, 0 and rows
// 3, 0: row 3 gives 8 and 5, row 0 gives 4 and 1, hence "85" over "41". Unwrapped, columns 6 to 9
// stop at 7 and leave "34".
const GrabCase grab_cases[] = {
    {"Inside", false, {1, 1}, {3, 2}, 1, {"567", "890"}, start},
    {"InsideFromTheFarCorner", false, {3, 2}, {1, 1}, 1, {"567", "890"}, start},
    {"OneCell", false, {2, 1}, {2, 1}, 1, {"6"}, start},
    {"CutLeavesColourZero", false, {1, 1}, {2, 2}, 2, {"56", "89"},
     {"12000034", "00070000", "00000000", "56000078"}},
    {"BothButtonsDoNotCut", false, {1, 1}, {2, 2}, 3, {"56", "89"}, start},
    {"StopsAtTheEdgeWithoutWrapDrawing", false, {6, 0}, {9, 0}, 1, {"34"}, start},
    {"AcrossTheCornerWrapped", true, {7, 3}, {8, 4}, 1, {"85", "41"}, start},
    {"AcrossTheLeftEdgeWrapped", true, {1, 0}, {-1, 1}, 1, {"412", "005"}, start},
    {"CutAcrossTheCornerWrapped", true, {6, 3}, {8, 4}, 2, {"785", "341"},
     {"02000000", "05670000", "08900000", "06000000"}},
};

class Grab : public TheBrush, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(Grab, TakesTheRectangleAsTheBrushAndBecomesTheStamp) {
    const GrabCase& c = GetParam();
    set_pattern(start);
    // The cases beyond an edge need this scale; at another one their cells could fall off the
    // screen.
    ASSERT_EQ(scale, 26);
    wrap_drawing = c.wrap;
    // A colour other than 0 makes a band left behind visible, and tells a cut that leaves 0 from
    // one that leaves the drawing colour.
    colour = 3;
    drawmode = GRAB_BRUSH;
    drag(c.from, c.to, c.buttons);
    run_press();
    EXPECT_EQ(brush_rows(), c.brush);
    EXPECT_EQ(pattern_rows(), c.pattern) << "the band left no trace, a cut left 0";
    EXPECT_EQ(drawmode, STAMP);
    check_views();
}

INSTANTIATE_TEST_SUITE_P(Rectangles, Grab, ::testing::ValuesIn(grab_cases),
                         [](const ::testing::TestParamInfo<GrabCase>& info) { return info.param.name; });

TEST_F(TheBrush, TheGrabsBandIsAnOutlineThatFollowsThePointer) {
    // On a field of 0 the xor band shows as 3 itself. The corners are 3 too, so each outline pixel
    // is xored once, unlike the corners of the empty box tool's band.
    set_pattern(Rows(4, "00000000"));
    colour = 3;
    drawmode = GRAB_BRUSH;
    Rows during;
    host.move(cell_x(1), cell_y(0)).wait_ms(5).press().wait_ms(20);
    host.move(cell_x(4), cell_y(2)).wait_ms(20).then([&] { during = pattern_rows(); });
    host.move(cell_x(4), cell_y(3)).wait_ms(20).release().wait_ms(5);
    run_press();
    EXPECT_EQ(during, (Rows{"03333000", "03003000", "03333000", "00000000"}));
    EXPECT_EQ(pattern_rows(), Rows(4, "00000000"));
    // Columns 1 to 4 and rows 0 to 3 make a 4 x 4 brush. It must be copied with the band gone, or
    // its rim would hold 3s.
    EXPECT_EQ(brush_rows(), Rows(4, "0000"));
}

TEST_F(TheBrush, AGrabTakesAtMostAHundredOnASide) {
    set_pattern(Rows(4, "12345678"));
    wrap_drawing = true;
    drawmode = GRAB_BRUSH;
    host.move(cell_x(0), cell_y(0)).wait_ms(5).press().wait_ms(20);
    // Past the right edge of the screen in motion, and back: each mickey is
    // half a pixel, and the corner follows the motion.
    host.move(319, cell_y(0)).wait_ms(20).release().wait_ms(5);
    run_press();
    // The exact width depends on how far the motion carried the corner, so just the limit is
    // checked. The comparison of ten characters below also shows that the brush is wider than the
    // pattern: 1 to 8, then 1 and 2 again.
    EXPECT_LE(brush.width, 100);
    EXPECT_EQ(brush.height, 1);
    EXPECT_EQ(brush_rows()[0].substr(0, 10), "1234567812");
}

// 24 x 20: background pixel (x, y) shows pattern pixel ((x - 220) mod 24,
// (y - 95) mod 20). A grab that starts there takes the pixels it shows, on
// across the seam.
TEST_F(TheBrush, AWrappedGrabMayStartOnTheTiledBackground) {
    struct Case {
        int x1, y1, x2, y2;  // screen points: the press and the release
        Rows brush;
    };
    const Case cases[] = {
        {300, 150, 303, 151, {"3456", "4567"}},
        {314, 150, 317, 151, {"7856", "8967"}},  // pattern columns 22, 23, 0, 1
    };
    // The digits are (x + y) % 10. Screen (300, 150) is pattern (80 mod 24, 55 mod 20) = (8, 15),
    // so its digit is 23 % 10 = 3 and the row reads "3456". From column 22 the digits run 7, 8
    // and, past the seam, 5, 6.
    for (const Case& c : cases) {
        Rows rows(20, std::string(24, '0'));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) rows[size_t(y)][size_t(x)] = char('0' + (x + y) % 10);
        set_pattern(rows);
        update_pattern();
        wrap_drawing = true;
        drawmode = GRAB_BRUSH;
        host.move(c.x1, c.y1).wait_ms(5).press().wait_ms(20).move(c.x2, c.y2).wait_ms(20).release().wait_ms(5);
        ASSERT_TRUE(host.run([] {
            while (!buttonpressed()) {
            }
            // In this frame one screen pixel counts as one pattern pixel and not as a part of a
            // cell, so 300 to 303 is four columns.
            draw_wrapped_stroke(stroke_frame::background);
        })) << host.error();
        EXPECT_EQ(brush_rows(), c.brush) << c.x1 << ", " << c.y1;
        EXPECT_EQ(pattern_rows(), rows);
        check_views();
    }
}

struct StampCase {
    const char* name;
    bool wrap;
    Rows brush;
    Cell at;
    uint8_t buttons;
    Rows want;
};

// A field of 5 tells a brush 0 that was skipped from one that was put down.
const Rows fives = {"55555555", "55555555", "55555555", "55555555"};

// The held pixel is at (size - 1) / 2, rounded down. A brush 3 x 2 has it at (1, 0), so held at
// (3, 1) it starts at column 2 and row 1; a brush 2 x 2 has it at (0, 0). Held at (0, 0) a brush 3
// x 3 starts at (-1, -1), which is (7, 3) when wrapped.
const StampCase stamp_cases[] = {
    {"TransparentWithTheLeftButton", false, {"102", "030"}, {3, 1}, 1,
     {"55555555", "55152555", "55535555", "55555555"}},
    {"OpaqueWithTheRightButton", false, {"102", "030"}, {3, 1}, 2,
     {"55555555", "55102555", "55030555", "55555555"}},
    {"BothButtonsAreTheLeft", false, {"102", "030"}, {3, 1}, 3,
     {"55555555", "55152555", "55535555", "55555555"}},
    {"AnEvenBrushIsHeldLeftOfAndAboveItsMiddle", false, {"12", "34"}, {3, 1}, 1,
     {"55555555", "55512555", "55534555", "55555555"}},
    {"ClippedAtTheRightEdge", false, {"123"}, {7, 0}, 1,
     {"55555512", "55555555", "55555555", "55555555"}},
    {"WrappedAtTheRightEdge", true, {"123"}, {7, 0}, 1,
     {"35555512", "55555555", "55555555", "55555555"}},
    {"ClippedAtTheTopLeftCorner", false, {"123", "456", "789"}, {0, 0}, 2,
     {"56555555", "89555555", "55555555", "55555555"}},
    {"WrappedAtTheTopLeftCorner", true, {"123", "456", "789"}, {0, 0}, 2,
     {"56555554", "89555557", "55555555", "23555551"}},
};

class Stamp : public TheBrush, public ::testing::WithParamInterface<StampCase> {};

TEST_P(Stamp, PutsTheBrushDownWhereThePointerHoldsItsMiddle) {
    const StampCase& c = GetParam();
    set_pattern(fives);
    set_brush(c.brush);
    wrap_drawing = c.wrap;
    drawmode = STAMP;
    drag(c.at, c.at, c.buttons);
    run_press();
    EXPECT_EQ(pattern_rows(), c.want);
    // Stamping must not change the brush, so that it can be put down again.
    EXPECT_EQ(brush_rows(), c.brush);
    check_views();
}

INSTANTIATE_TEST_SUITE_P(Stamps, Stamp, ::testing::ValuesIn(stamp_cases),
                         [](const ::testing::TestParamInfo<StampCase>& info) { return info.param.name; });

// The brush is one wide and three tall, held at its middle 0. Along row 0 that puts the 8 in row 1
// and the 7 in row -1, which is row 3, while the 0 is transparent. Columns 8 and 9 come out at 0
// and 1.
TEST_F(TheBrush, AHeldWrappedStrokeStampsInEachCellEntered) {
    set_pattern(fives);
    set_brush({"7", "0", "8"});
    wrap_drawing = true;
    drawmode = STAMP;
    host.move(cell_x(5), cell_y(0)).wait_ms(5).press().wait_ms(20);
    for (int x : {6, 7, 8, 9}) host.move(point_in(x, gridx, 319), cell_y(0)).wait_ms(20);
    host.release().wait_ms(5);
    run_press();
    EXPECT_EQ(pattern_rows(), (Rows{"55555555", "88555888", "55555555", "77555777"}));
    check_views();
}

TEST_F(TheBrush, FlipsAndTurnsTheBrush) {
    struct Case {
        const char* entry;
        Rows want;
    };
    const Case cases[] = {
        {"Flip Brush Across", {"321", "654"}},
        {"Flip Brush Down", {"456", "123"}},
        {"Turn Brush Right", {"41", "52", "63"}},
    };
    for (const Case& c : cases) {
        // The commands change the brush in place, so each case starts from a new one.
        set_brush({"123", "456"});
        const std::vector<uint8_t> before = screen();
        EXPECT_TRUE(run_command(c.entry));
        EXPECT_EQ(brush_rows(), c.want) << c.entry;
        EXPECT_EQ(screen(), before) << c.entry << " changes only the brush";
    }
    set_brush({"123", "456"});
    // A right turn reads the left column upwards into the top row and swaps width and height. Four
    // of them cover both the wide and the tall shape and must give the first brush back.
    for (int n = 0; n < 4; ++n) run_command("Turn Brush Right");
    EXPECT_EQ(brush_rows(), (Rows{"123", "456"}));
}

// With no brush the calls still return true though nothing changes, so that result does not mean
// the tool was switched. Flipping and turning an empty brush must leave its width at 0.
TEST_F(TheBrush, TheStampNeedsABrush) {
    drawmode = LINE;
    EXPECT_TRUE(run_command("Stamp"));
    EXPECT_TRUE(select_tool_by_key('t'));
    EXPECT_EQ(drawmode, LINE);
    EXPECT_TRUE(run_command("Flip Brush Across"));
    EXPECT_TRUE(run_command("Turn Brush Right"));
    EXPECT_EQ(brush.width, 0);
    EXPECT_TRUE(select_tool_by_key('G'));
    EXPECT_EQ(drawmode, GRAB_BRUSH);
    set_brush({"1"});
    EXPECT_TRUE(select_tool_by_key('T'));
    EXPECT_EQ(drawmode, STAMP);
}

// The preview shows on the cells alone, wrapped or clipped as the stamp
// would be; taken away, the grid is as a whole redraw leaves it.
TEST_F(TheBrush, ThePreviewShowsTheStampOnTheCellsAlone) {
    struct Shown {
        int x, y;
        uint8_t c;
    };
    struct Case {
        int size;  // of the square pattern: 8 at scale 23, 100 at scale 1
        bool wrap;
        Cell at;
        std::vector<Shown> cells;
    };
    // Held at column 7 of 8, the brush "123" covers 6, 7 and 8; the last is column 0 when wrapped
    // and is dropped when clipped. The cells expected to be 5 check that nothing beyond the brush
    // is covered.
    const Case cases[] = {
        {8, true, {7, 0}, {{6, 0, 1}, {7, 0, 2}, {0, 0, 3}, {5, 0, 5}}},
        {8, false, {7, 0}, {{6, 0, 1}, {7, 0, 2}, {0, 0, 5}}},
        {100, true, {0, 99}, {{99, 99, 1}, {0, 99, 2}, {1, 99, 3}, {0, 98, 5}}},
        {100, false, {0, 99}, {{99, 99, 5}, {0, 99, 2}, {1, 99, 3}, {2, 99, 5}}},
    };
    for (const Case& c : cases) {
        xgridsize = ygridsize = int16_t(c.size);
        // This has to come before cell_x and cell_y are used below, since the places of the cells
        // depend on the scale.
        apply_scale_rule();
        fill_pattern(5);
        update_pattern();
        set_brush({"123"});
        wrap_drawing = c.wrap;
        drawmode = STAMP;
        // Taken once the pattern, the brush and the tool are set, so that any later difference
        // comes from the preview.
        const std::vector<uint8_t> before = screen();
        follow_stamp_preview(int16_t(cell_x(c.at.x)), int16_t(cell_y(c.at.y)));
        for (const Shown& k : c.cells)
            EXPECT_TRUE(cell_is(k.x, k.y, k.c)) << c.size << ": cell " << k.x << ", " << k.y;
        int changed_off_grid = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                // The extra 1 leaves room for the frame: the area ends 8 * 23 + 1 = 185 pixels
                // past gridx for the small pattern and 101 for the large one.
                const int last = c.size * scale + 1;
                const bool on_grid = x >= gridx && x <= gridx + last && y >= gridy && y <= gridy + last;
                changed_off_grid += !on_grid && at(x, y) != before[size_t(x + 320 * y)];
            }
        EXPECT_EQ(changed_off_grid, 0) << "the pattern and the background stay";
        hide_stamp_preview();
        EXPECT_TRUE(screen() == before) << c.size << (c.wrap ? " wrapped" : " clipped");
    }
}

}  // namespace
