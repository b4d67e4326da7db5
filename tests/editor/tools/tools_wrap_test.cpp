// Wrap Drawing: every tool, in a stroke that starts on the grid and runs on
// past an edge or a corner, draws at the opposite side; on the tiled
// background a screen pixel is the pattern pixel it shows.
#include <algorithm>

#include "editor/tools/wrap_drawing.h"
#include "editor/tools/wrapped_shapes.h"
#include "editor/editor_screen_fixture.h"

namespace {

// Grid cells here are counted on past the edges, so -1 is the cell left of or above the first.
struct Cell {
    int x, y;
};

// Each place on the path lands at its coordinates modulo the pattern's size: with 8 x 4, (8, 5) is
// (0, 1) and (-1, -1) is (7, 3). The name is used as the test's name and must be unique, without
// spaces or signs.
struct WrapCase {
    const char* name;
    drawmodetype tool;
    std::vector<std::string> start;
    std::vector<Cell> path;  // the press, then each place the pointer moves to
    std::vector<std::string> want;
};

// Drawing in colour 7 on this shows every pixel a stroke touched, so a wanted picture is the full
// list of them.
const std::vector<std::string> blank = {"00000000", "00000000", "00000000", "00000000"};

// 8 x 4 at scale 26: the pointer can reach a cell past every edge.
const WrapCase wrap_cases[] = {
    {"PencilRight", PENCIL, blank, {{6, 1}, {7, 1}, {8, 1}, {9, 1}},
     {"00000000", "77000077", "00000000", "00000000"}},
    {"PencilLeft", PENCIL, blank, {{1, 2}, {0, 2}, {-1, 2}},
     {"00000000", "00000000", "77000007", "00000000"}},
    {"PencilTop", PENCIL, blank, {{4, 0}, {4, -1}},
     {"00007000", "00000000", "00000000", "00007000"}},
    {"PencilBottom", PENCIL, blank, {{2, 3}, {2, 4}, {2, 5}, {2, 6}},
     {"00700000", "00700000", "00700000", "00700000"}},
    {"PencilTopLeftCorner", PENCIL, blank, {{0, 0}, {-1, -1}},
     {"70000000", "00000000", "00000000", "00000007"}},
    {"PencilBottomRightCorner", PENCIL, blank, {{7, 3}, {8, 5}},
     {"00000000", "70000000", "00000000", "00000007"}},
    {"PaintbrushRight", PAINTBRUSH, blank, {{6, 2}, {10, 2}},
     {"00000000", "00000000", "77700077", "00000000"}},
    {"PaintbrushTopLeftCorner", PAINTBRUSH, blank, {{1, 1}, {-1, -1}},
     {"70000000", "07000000", "00000000", "00000007"}},
    {"LineBottomRightCorner", LINE, blank, {{6, 2}, {8, 3}, {9, 5}},
     {"70000000", "07000000", "00000070", "00000007"}},
    {"LineLeft", LINE, blank, {{2, 3}, {-1, 3}},
     {"00000000", "00000000", "00000000", "77700007"}},
    {"LineTop", LINE, blank, {{3, 1}, {3, -1}},
     {"00070000", "00070000", "00000000", "00070000"}},
    {"FullBoxTopRightCorner", BOX_FULL, blank, {{6, 1}, {8, -1}},
     {"70000077", "70000077", "00000000", "70000077"}},
    {"FullBoxWiderThanThePattern", BOX_FULL, blank, {{1, 1}, {11, 1}},
     {"00000000", "77777777", "00000000", "00000000"}},
    {"EmptyBoxTopLeftCorner", BOX_EMPTY, blank, {{2, 1}, {-1, -1}},
     {"00700007", "77700007", "00000000", "77700007"}},
    {"EmptyBoxBottomRightCorner", BOX_EMPTY, blank, {{6, 2}, {9, 4}},
     {"77000077", "00000000", "77000077", "07000070"}},
    {"AirbrushRight", AIRBRUSH, blank, {{7, 1}, {9, 1}},
     {"00000000", "07000007", "00000000", "00000000"}},
    {"AirbrushLeft", AIRBRUSH, blank, {{0, 1}, {-1, 1}},
     {"00000000", "70000007", "00000000", "00000000"}},
    {"AirbrushTop", AIRBRUSH, blank, {{2, 0}, {2, -1}},
     {"00700000", "00000000", "00000000", "00700000"}},
    {"SpillTop", SPILL, {"00000000", "11111111", "00000000", "22222222"}, {{3, 0}, {3, -1}},
     {"77777777", "11111111", "00000000", "77777777"}},
    {"WrapSpillBottom", WRAP_SPILL, {"11111111", "00000000", "11111111", "22222222"}, {{3, 3}, {3, 4}},
     {"77777777", "00000000", "11111111", "77777777"}},
    {"ReplaceLeft", REPLACE, {"10000002", "00000000", "01000020", "00000000"}, {{0, 0}, {-1, 0}},
     {"70000007", "00000000", "07000070", "00000000"}},
    {"HighlightRight", HIGHLIGHT, {"00000000", "00000000", "30000007", "00000000"},
     {{7, 2}, {8, 2}},
     {"00000000", "70000000", "30000007", "00000000"}},
    {"EnvelopRight", ENVELOP, {"00000000", "05000000", "00000000", "00000000"}, {{6, 1}, {9, 1}},
     {"07000000", "75700000", "07000000", "00000000"}},
    {"ShadeRight", SHADE, {"55555555", "00000000", "00000000", "00000000"},
     {{7, 0}, {8, 0}, {9, 0}},
     {"66555556", "00000000", "00000000", "00000000"}},
};

// Splits a stroke in two: stroke_along queues the pointer's path beforehand, and stroke_from,
// called inside host.run, waits for the press and draws. It is static so that lambdas without a
// capture can call it.
class WrapDrawing : public EditorScreen {
public:
    // A screen point inside grid cell `cell` along one axis, cells past the
    // grid included, kept on the screen.
    static int point_in(int cell, int origin, int last) {
        // Down the screen, with gridy 15 and scale 26, cell 4 spans 119 to 144 and gives 131,
        // while cell -1 is cut to 0 to 14 and gives 7. A cell wholly off the screen has no valid
        // point here.
        const int lo = std::max(origin + cell * scale, 0);
        const int hi = std::min(origin + (cell + 1) * scale - 1, last);
        return (lo + hi) / 2;
    }
    void stroke_along(const std::vector<Cell>& path, uint8_t buttons = 1) {
        // The path must hold at least one cell, the one pressed on.
        host.move(point_in(path[0].x, gridx, 319), point_in(path[0].y, gridy, 199)).wait_ms(5);
        // The pencil and the airbrush paint only where the pointer is seen, so it rests at each
        // place. The tools that join places need just the ends: the brush from 6 to 10 fills
        // columns 6, 7, 0, 1 and 2, while the airbrush from 7 to 9 leaves column 0 alone.
        host.press(buttons).wait_ms(80);
        for (size_t n = 1; n < path.size(); ++n)
            host.move(point_in(path[n].x, gridx, 319), point_in(path[n].y, gridy, 199)).wait_ms(80);
        host.release().wait_ms(5);
    }
    // What the main loop does on a press with Wrap Drawing on.
    static void stroke_from(stroke_frame frame) {
        // The queue begins with a move and a short wait, so the button is not down yet when this
        // is entered.
        while (!buttonpressed()) {
        }
        draw_wrapped_stroke(frame);
    }
};

class WrapTools : public WrapDrawing, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTools, RunOnPastTheEdgeAtTheOppositeSide) {
    const WrapCase& c = GetParam();
    set_pattern(c.start);
    // The tables count on cells past every edge being on the screen, which holds at this scale.
    ASSERT_EQ(scale, 26);
    wrap_drawing = true;
    colour = 7;
    drawmode = c.tool;
    // The settings below are made for every tool, as each one reads just its own. Range 1 keeps
    // the airbrush to one pixel per place, which makes its result predictable.
    airbrush_range = 1;
    highlight_direction = 0;
    // The range 1 to 9 includes the field's 5, so a cell shaded once becomes 6; a cell shaded
    // twice in the stroke would show as 7.
    shade_first = 1;
    shade_last = 9;
    stroke_along(c.path);
    ASSERT_TRUE(host.run([] { stroke_from(stroke_frame::grid); })) << host.error();
    EXPECT_EQ(pattern_rows(), c.want);
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(300, 190), tile_at(300, 190));
    EXPECT_TRUE(platform::pc().mouse_visible());
    // A drag that confines the pointer sets the limit to 638 when it lets go, so 639 means the
    // limits were not touched.
    EXPECT_EQ(platform::pc().mouse_x_max(), 639);  // nothing held the pointer in
}

INSTANTIATE_TEST_SUITE_P(EveryTool, WrapTools, ::testing::ValuesIn(wrap_cases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST_F(WrapDrawing, TheBandCoversWhatTheShapeWillAndLeavesNoTrace) {
    set_pattern(blank);
    wrap_drawing = true;
    colour = 3;
    drawmode = BOX_EMPTY;
    // These are filled by callbacks while the stroke runs: once with the box across the corner,
    // once with the pointer back on its start cell.
    std::vector<std::string> during, back_at_start;
    host.move(point_in(6, gridx, 319), point_in(2, gridy, 199)).wait_ms(5).press().wait_ms(40);
    host.move(point_in(9, gridx, 319), point_in(4, gridy, 199)).wait_ms(40).then([&] {
        during = pattern_rows();
    });
    host.move(point_in(6, gridx, 319), point_in(2, gridy, 199)).wait_ms(40).then([&] {
        back_at_start = pattern_rows();
    });
    host.move(point_in(9, gridx, 319), point_in(4, gridy, 199)).wait_ms(40).release().wait_ms(5);
    ASSERT_TRUE(host.run([] { stroke_from(stroke_frame::grid); })) << host.error();
    // Every pixel of the outline once in xor, corners too: 0 ^ 3 = 3.
    EXPECT_EQ(during, (std::vector<std::string>{"33000033", "00000000", "33000033", "03000030"}));
    // Back at the start the box is one pixel, xored once, so it shows 3. Anything else would be
    // left from the larger band, on this or the opposite side.
    EXPECT_EQ(back_at_start, (std::vector<std::string>{"00000000", "00000000", "00000030", "00000000"}));
    // On a field of 0 the finished colour equals the xor result, so this matches the band; that
    // the band was removed is seen from the copy before it.
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"33000033", "00000000", "33000033", "03000030"}));
}

TEST_F(WrapDrawing, ShapesInsideThePatternAreThePrimitivesOwn) {
    struct Shape {
        shape_kind kind;
        int16_t x1, y1, x2, y2;
    };
    // The same line is given in both directions, as the pixels of a slanted line may depend on
    // which end comes first. A steep line, a single point and boxes with swapped ends follow.
    const Shape shapes[] = {
        {shape_kind::line, 3, 2, 20, 9},   {shape_kind::line, 20, 9, 3, 2},
        {shape_kind::line, 1, 18, 4, 0},   {shape_kind::line, 7, 7, 7, 7},
        {shape_kind::full_box, 9, 4, 2, 15}, {shape_kind::empty_box, 22, 1, 5, 17},
    };
    for (const Shape& s : shapes) {
        fill_pattern(2);
        draw_wrapped_shape(s.kind, s.x1, s.y1, s.x2, s.y2, 6, 1);
        const std::vector<std::string> wrapped = pattern_rows();
        fill_pattern(2);
        // The wrapped call takes pattern coordinates, the primitives take screen ones, so the
        // pattern's corner at (220, 95) is added.
        const int16_t x1 = int16_t(220 + s.x1), y1 = int16_t(95 + s.y1);
        const int16_t x2 = int16_t(220 + s.x2), y2 = int16_t(95 + s.y2);
        if (s.kind == shape_kind::line) line(x1, y1, x2, y2, 6, 1);
        if (s.kind == shape_kind::full_box) box(x1, y1, x2, y2, 6, 1);
        // The outline is compared with a plain one in colour 2 ^ 6 = 4, which is what xor leaves
        // on a field of 2 if each pixel is hit once. Corners hit twice would be back at 2.
        if (s.kind == shape_kind::empty_box) box(x1, y1, x2, y2, 2 ^ 6, 4);
        EXPECT_EQ(wrapped, pattern_rows()) << "shape " << int(s.kind) << " from " << s.x1 << ", " << s.y1;
    }
}

// 24 x 20: background pixel (x, y) shows pattern pixel ((x - 220) mod 24, (y - 95) mod 20).
struct BackgroundCase {
    drawmodetype tool;
    int x1, y1, x2, y2;  // screen points: the press and the release
    std::vector<Cell> drawn;
};

TEST_F(WrapDrawing, OnTheBackgroundAScreenPixelIsThePatternPixelItShows) {
    // The remainder must come out positive left of and above the pattern: for (10, 190), -210 mod
    // 24 is 6 and 95 mod 20 is 15; for (250, 3), -92 mod 20 is 8. The line from 314 to 317 crosses
    // a seam, so its columns are 22, 23, 0 and 1.
    const BackgroundCase cases[] = {
        {PENCIL, 300, 150, 300, 150, {{8, 15}}},
        {PENCIL, 10, 190, 10, 190, {{6, 15}}},
        {PENCIL, 250, 3, 250, 3, {{6, 8}}},
        {LINE, 300, 150, 305, 150, {{8, 15}, {9, 15}, {10, 15}, {11, 15}, {12, 15}, {13, 15}}},
        {LINE, 314, 190, 317, 190, {{22, 15}, {23, 15}, {0, 15}, {1, 15}}},
        {BOX_FULL, 203, 182, 204, 183, {{7, 7}, {8, 7}, {7, 8}, {8, 8}}},
    };
    for (const BackgroundCase& c : cases) {
        fill_pattern(0);
        wrap_drawing = true;
        drawmode = c.tool;
        colour = 9;
        host.move(c.x1, c.y1).wait_ms(5).press().wait_ms(20);
        host.move(c.x2, c.y2).wait_ms(20).release().wait_ms(5);
        ASSERT_TRUE(host.run([] { stroke_from(stroke_frame::background); })) << host.error();
        // The whole pattern is compared, so a pixel drawn beside the listed ones fails as well.
        std::vector<std::string> want(20, std::string(24, '0'));
        for (const Cell& d : c.drawn) want[size_t(d.y)][size_t(d.x)] = '9';
        EXPECT_EQ(pattern_rows(), want) << "tool " << c.tool << " at " << c.x1 << ", " << c.y1;
        EXPECT_EQ(at(c.x1, c.y1), 9);  // the copy under the pointer shows it
        EXPECT_TRUE(grid_matches_pattern());
    }
}

TEST_F(WrapDrawing, TheBackgroundIsWhatTheTilingCovers) {
    struct Point {
        int x, y;
        bool background;
    };
    // Points are chosen on both sides of a border. The grid's frame is at column 5 + 24 * 8 = 197,
    // so 198 is the first background column there; (300, 85) and (301, 86) do the same at the
    // strip's corner, and 60 and 61 at the end of the titles.
    const Point points[] = {
        {100, 100, false}, {197, 100, false}, {198, 100, true},   // the grid and its frame
        {250, 50, false},  {300, 85, false},  {301, 86, true},    // the strip and its frame
        {220, 86, true},   {219, 50, true},                       // beside the strip
        {5, 5, false},     {60, 11, false},   {61, 11, true},     // the titles and past them
        {220, 95, true},   {0, 199, true},    {319, 0, true},
    };
    for (const Point& p : points)
        EXPECT_EQ(on_tiled_background(int16_t(p.x), int16_t(p.y)), p.background) << p.x << ", " << p.y;
}

// At cell size 1 with lines the cells a wrapped shape redraws are its own
// pixels: the grid view shows what the pattern holds, no more.
TEST_F(WrapDrawing, AtCellSizeOneTheShapesCellsAreItsPixels) {
    struct Case {
        drawmodetype tool;
        Cell from, to;
        int drawn;
        Cell across;  // a pixel drawn past an edge
    };
    // The line from 90 to 110 has 21 pixels, and its column 100 is column 0. The full box is 10
    // wide and 15 high. The outline of the same size has two rows of 10 and two sides of 13
    // without the corners, and its right side at 104 comes out at column 4.
    const Case cases[] = {
        {LINE, {90, 50}, {110, 50}, 21, {0, 50}},
        {BOX_FULL, {95, 95}, {104, 109}, 10 * 15, {0, 0}},
        {BOX_EMPTY, {95, 90}, {104, 104}, 2 * 10 + 2 * 13, {4, 95}},
    };
    for (const Case& c : cases) {
        xgridsize = ygridsize = 100;
        // Must come before the stroke is queued, since point_in works from the scale. At scale 1 a
        // cell is one pixel, so its point is exact.
        apply_scale_rule();
        ASSERT_EQ(scale, 1);
        fill_pattern(0);
        wrap_drawing = true;
        drawmode = c.tool;
        colour = 7;
        stroke_along({c.from, c.to});
        ASSERT_TRUE(host.run([] { stroke_from(stroke_frame::grid); })) << host.error();
        int drawn = 0;
        // The shapes are smaller than the pattern both ways, so no two of their pixels fall on the
        // same one and the count is the shape's own.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) drawn += pattern(x, y) == 7;
        EXPECT_EQ(drawn, c.drawn) << "tool " << c.tool;
        EXPECT_EQ(pattern(c.across.x, c.across.y), 7) << "tool " << c.tool;
        EXPECT_TRUE(grid_as_a_redraw_shows_it()) << "tool " << c.tool;
    }
}

}  // namespace
