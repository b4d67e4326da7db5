/*
 * Pins down, pixel by pixel, how the magnified pattern grid and the palette strip map onto the
 * screen. The tests set shared view state such as xgridsize, ygridsize, scale and grid_showing,
 * draw, then read vmem back or ask picx and picy which cell a coordinate hits. With grid_showing 1
 * a line runs between cells where the scale leaves room; with 0 only a frame surrounds them. Sizes
 * must be set before apply_scale_rule, which derives scale from them.
 */
#include "editor/editor_screen_fixture.h"
#include "graphics/drawing_mode.h"
#include "editor/tools/tool_support.h"

namespace {

struct ScaleCase {
    int16_t w, h, scale;
};

class ScaleRule : public EditorScreen, public ::testing::WithParamInterface<ScaleCase> {};

// The expected scales fit a grid at (4, 15) that has to stay within column 218 and row 199. For 24
// x 20 the quotients are 214 / 24 = 8 and 184 / 20 = 9, so 8 wins; for 100 x 100 they are 2 and 1,
// so the height decides.
TEST_P(ScaleRule, SmallerOfTheTwoQuotients) {
    xgridsize = GetParam().w;
    ygridsize = GetParam().h;
    apply_scale_rule();
    EXPECT_EQ(scale, GetParam().scale);
    EXPECT_LE(gridx + xgridsize * scale, 218);
    EXPECT_LE(gridy + ygridsize * scale, 199);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleRule,
                         ::testing::Values(ScaleCase{24, 20, 8}, ScaleCase{32, 32, 5}, ScaleCase{50, 50, 3},
                                           ScaleCase{16, 16, 11}, ScaleCase{1, 1, 184},
                                           ScaleCase{100, 92, 2}, ScaleCase{100, 100, 1},
                                           ScaleCase{100, 1, 2}, ScaleCase{1, 100, 1}));

using GridView = EditorScreen;

// Without lines the expected values fit (x - 6) / 8 and (y - 16) / 8, truncated toward zero: x 5
// gives -1 / 8 = 0, so the frame column still answers as column 0. With lines the offsets are 5
// and 15, so a line belongs to the cell right of it or below it: x 13 gives 8 / 8 = 1.
TEST_F(GridView, PicxPicyWithAndWithoutLines) {
    struct Case {
        int16_t lines, v, column, row;
    };
    // column = picx(v), row = picy(v) for the 24 x 20 pattern at scale 8
    const Case cases[] = {
        {1, 4, -1, -1},  {1, 5, 0, -1},   {1, 12, 0, -1},   {1, 13, 1, -1}, {1, 15, 1, 0},
        {1, 174, 21, 19}, {1, 175, 21, -1}, {1, 196, 23, -1}, {1, 197, -1, -1},
        {0, 5, 0, -1},   {0, 13, 0, -1},  {0, 14, 1, -1},   {0, 15, 1, 0},  {0, 16, 1, 0},
        {0, 23, 2, 0},   {0, 24, 2, 1},   {0, 196, 23, -1}, {0, 197, -1, -1},
    };
    for (const Case& c : cases) {
        grid_showing = c.lines;
        EXPECT_EQ(picx(c.v), c.column) << "lines " << c.lines << " x " << c.v;
        EXPECT_EQ(picy(c.v), c.row) << "lines " << c.lines << " y " << c.v;
    }
}

// Truncation no longer absorbs the frame at scale 1: x 5 gives (5 - 6) / 1 = -1, which is off the
// grid, and x 6 becomes column 0.
TEST_F(GridView, ScaleOneWithoutLinesLosesTheFrameColumn) {
    xgridsize = ygridsize = 100;
    apply_scale_rule();
    grid_showing = 0;
    EXPECT_EQ(picx(5), -1);
    EXPECT_EQ(picx(6), 0);
    EXPECT_EQ(picx(104), 98);
    EXPECT_EQ(picx(105), -1);
    EXPECT_EQ(picy(15), -1);
    EXPECT_EQ(picy(16), 0);
    grid_showing = 1;
    EXPECT_EQ(picx(5), 0);
    EXPECT_EQ(picx(104), 99);
}

TEST_F(GridView, CellRectanglesInBothLayouts) {
    // With lines a cell fills 7 of its 8 pixels each way. Cell (23, 19) starts at 6 + 23 * 8 = 190
    // and 16 + 19 * 8 = 168, and ends 6 pixels further on.
    put_pattern(0, 0, 7);
    put_pattern(23, 19, 9);
    update_grid();
    EXPECT_TRUE(cell_is(0, 0, 7));
    EXPECT_EQ(at(6, 16), 7);
    EXPECT_EQ(at(12, 22), 7);
    EXPECT_EQ(at(13, 16), 0);  // the line position right of the cell
    EXPECT_EQ(at(6, 23), 0);
    EXPECT_EQ(at(5, 15), 0);
    EXPECT_EQ(at(190, 168), 9);
    EXPECT_EQ(at(196, 174), 9);
    EXPECT_EQ(at(197, 175), 0);

    // Setting the 320 x 200 mode again clears the screen for the second layout, where a cell fills
    // all 8 pixels: 6 to 13 across and 16 to 23 down.
    platform::pc().set_mode(0x13);
    put_pattern(0, 0, 7);
    grid_showing = 0;
    update_grid();
    EXPECT_EQ(at(6, 16), 7);
    EXPECT_EQ(at(13, 23), 7);
    EXPECT_EQ(at(14, 16), 0);
    EXPECT_EQ(at(6, 24), 0);
    EXPECT_EQ(at(5, 16), 0);
}

// The whole grid redrawn at once is the same as every cell filled on its
// own, in each layout, at each scale, and where the grid overruns the screen.
TEST_F(GridView, UpdateGridIsEveryCellFilledOnItsOwn) {
    struct Case {
        int16_t w, h, lines, gridx, gridy, scale;  // scale 0: by the scale rule
    };
    // Several grids cross a screen edge: 150 + 30 * 9 = 420 passes the right side, 120 + 30 * 4 =
    // 240 passes the bottom, and the origin (-8, -5) starts above and left of the screen.
    const Case cases[] = {
        {24, 20, 1, 4, 15, 0}, {24, 20, 0, 4, 15, 0}, {100, 92, 1, 4, 15, 0}, {100, 100, 1, 4, 15, 0},
        {100, 100, 0, 4, 15, 0}, {7, 3, 1, 4, 15, 0}, {1, 1, 0, 4, 15, 0}, {30, 30, 1, 150, 15, 9},
        {30, 30, 0, 4, 120, 4}, {10, 10, 1, -8, -5, 6}, {1, 100, 1, 4, 15, 0}, {100, 1, 0, 4, 15, 1},
        {60, 60, 1, 4, 15, 1}, {60, 60, 0, 258, 15, 1}, {60, 60, 1, 4, 139, 1},
    };
    // A background of varied bytes exposes both a cell pixel left undrawn and a write outside the
    // cells, which a blank screen could hide.
    std::vector<uint8_t> noise(64000), want;
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7 + i / 320 * 13 + i / 999);
    for (const Case& c : cases) {
        xgridsize = c.w, ygridsize = c.h, grid_showing = c.lines, gridx = c.gridx, gridy = c.gridy;
        if (c.scale == 0) apply_scale_rule();
        else scale = c.scale;
        std::copy(noise.begin(), noise.end(), vmem);
        for (int16_t x = 0; x < xgridsize; ++x)
            for (int16_t y = 0; y < ygridsize; ++y) fill_cell_box(x, y, pattern_pixel(x, y));
        // The reference has to be copied out before the same noise is restored, so that both ways
        // of drawing start from identical bytes.
        want.assign(vmem, vmem + 64000);
        std::copy(noise.begin(), noise.end(), vmem);
        update_grid();
        EXPECT_TRUE(std::equal(want.begin(), want.end(), vmem))
            << c.w << " x " << c.h << " at scale " << scale << ", lines " << c.lines << ", grid at " << gridx
            << ", " << gridy;
    }
}

TEST_F(GridView, UpdateGridAreaTakesCornersInEitherOrder) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) put_pattern(x, y, 3);
    // The corners are inclusive and given bottom right first: columns 2 to 6 and rows 1 to 4, 20
    // cells. The others must stay undrawn although their pattern colour is also 3.
    update_grid_area(6, 4, 2, 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 1 && y <= 4;
            EXPECT_EQ(cell_is(x, y, 3), inside) << x << "," << y;
        }
}

// Expected frame-buffer pixel of draw_grid on a cleared screen.
uint8_t expected_grid_pixel(int x, int y, bool lines) {
    // The pattern measures 192 x 160 pixels at scale 8. With lines, the last ones fall on 5 + 192
    // = 197 and 15 + 160 = 175. Without them the far frame edges move out by one, to 198 and 176,
    // which leaves exactly 192 x 160 pixels inside the frame.
    const int w = 24 * 8, h = 20 * 8;
    if (lines) {
        if (x < 5 || x > 5 + w || y < 15 || y > 15 + h) return 0;
        return ((x - 5) % 8 == 0 || (y - 15) % 8 == 0) ? 8 : 0;
    }
    const bool on_frame_x = (x == 5 || x == 6 + w) && y >= 15 && y <= 16 + h;
    const bool on_frame_y = (y == 15 || y == 16 + h) && x >= 5 && x <= 6 + w;
    return on_frame_x || on_frame_y ? 8 : 0;
}

TEST_F(GridView, DrawGridInBothLayouts) {
    // Counting down leaves the hidden-lines layout on the screen for the two checks after the
    // loop.
    for (int lines = 1; lines >= 0; --lines) {
        platform::pc().set_mode(0x13);
        grid_showing = int16_t(lines);
        draw_grid();
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (at(x, y) != expected_grid_pixel(x, y, lines)) ++wrong;
        EXPECT_EQ(wrong, 0) << "lines " << lines;
    }
    EXPECT_EQ(at(198, 100), 8);  // the hidden-lines frame
    EXPECT_EQ(at(100, 176), 8);
}

TEST_F(GridView, TogglingTheLinesLeavesNoTraceOfTheOtherLayout) {
    // Colours 20 to 24 differ from the line colour 8 and from 0, so a leftover line or a gap
    // cannot pass for a cell.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) put_pattern(x, y, uint8_t(20 + (x + y) % 5));
    draw_grid();
    update_grid();
    const std::vector<uint8_t> with_lines = screen();

    grid_showing = 0;
    draw_grid();
    update_grid();
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(5, 100), 8);
    EXPECT_EQ(at(198, 100), 8);
    EXPECT_EQ(at(100, 15), 8);
    EXPECT_EQ(at(100, 176), 8);
    EXPECT_EQ(at(13, 100), pattern(0, 10));  // an old line position now inside a cell

    // The frame at column 198 and row 176 lies just outside the layout with lines, so the screens
    // match only if redrawing also erases it.
    grid_showing = 1;
    draw_grid();
    update_grid();
    EXPECT_EQ(screen(), with_lines);
}

TEST_F(GridView, FullSizePatternAtScaleOneShowsOneToOne) {
    xgridsize = ygridsize = 100;
    apply_scale_rule();
    ASSERT_EQ(scale, 1);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) put_pattern(x, y, uint8_t(x * 3 + y * 7));
    draw_grid();
    update_grid();
    int wrong = 0;
    // The image is 101 pixels each way: index 100 repeats pattern pixel 99. No grid line stays
    // visible at this scale, because update_grid runs after draw_grid and covers them.
    for (int j = 0; j <= 100; ++j)
        for (int i = 0; i <= 100; ++i)
            if (at(5 + i, 15 + j) != pattern(i < 100 ? i : 99, j < 100 ? j : 99)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// The strip is its 256 squares, each a box drawn in turn over the screen, and
// then its outlines: for every current colour, whatever lay beneath.
TEST_F(GridView, PaletteStripIsItsSquaresBoxedInTurn) {
    // The first and last colours put the selection outline in opposite corners of the strip; 37
    // puts it inside, among neighbours.
    for (const uint8_t current : {0, 37, 255}) {
        colour = current;
        for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(i * 7 + i / 320);
        // The counter is wider than a byte so that it can reach 256 and end the loop. Squares are
        // 6 pixels wide on a pitch of 5, so each one overwrites its left neighbour's right edge
        // and the bottom edge of the one above; the ascending order therefore matters.
        for (int16_t n = 0; n < 256; ++n) {
            const int16_t x = int16_t(220 + 5 * (n % 16)), y = int16_t(5 + 5 * (n / 16));
            box(x, y, int16_t(x + 5), int16_t(y + 5), n, COPY_MODE);
        }
        draw_palette_outlines();
        const std::vector<uint8_t> want(vmem, vmem + 64000);
        for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(i * 7 + i / 320);
        draw_palette();
        EXPECT_EQ(std::vector<uint8_t>(vmem, vmem + 64000), want) << "colour " << int(current);
    }
}

TEST_F(GridView, PaletteStripCellsOutlinesAndSelection) {
    // Its square starts at 220 + 5 * 5 = 245 and 5 + 2 * 5 = 15. The outline in colour 15 must win
    // over the shared edges in colour 8.
    colour = 37;  // column 5, row 2
    draw_palette();
    EXPECT_EQ(at(221, 6), 0);
    EXPECT_EQ(at(224, 9), 0);
    EXPECT_EQ(at(226, 6), 1);
    EXPECT_EQ(at(296, 81), 255);
    EXPECT_EQ(at(299, 84), 255);
    EXPECT_EQ(at(220, 5), 8);
    EXPECT_EQ(at(300, 85), 8);
    EXPECT_EQ(at(300, 40), 8);
    EXPECT_EQ(at(240, 85), 8);
    // colour 37's outline (245, 15)-(250, 20)
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(at(245 + i, 15), 15);
        EXPECT_EQ(at(245 + i, 20), 15);
        EXPECT_EQ(at(245, 15 + i), 15);
        EXPECT_EQ(at(250, 15 + i), 15);
    }
    EXPECT_EQ(at(247, 17), 37);
    EXPECT_EQ(at(244, 15), 8);
    EXPECT_EQ(at(251, 15), 8);
}

// The hit area is half open: column 300 and row 85 carry the closing outline but do not count.
// Column 299 still gives (299 - 220) / 5 = 15, the last square of a row.
TEST_F(GridView, OnPaletteBounds) {
    EXPECT_EQ(on_palette(220, 5), 1);
    EXPECT_EQ(on_palette(299, 84), 1);
    EXPECT_EQ(on_palette(300, 40), 0);
    EXPECT_EQ(on_palette(250, 85), 0);
    EXPECT_EQ(on_palette(219, 40), 0);
    EXPECT_EQ(on_palette(250, 4), 0);
}

}  // namespace
