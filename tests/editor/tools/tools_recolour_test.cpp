/*
 * Checks the tools that recolour pixels by the colour under the mouse. A test sets a small
 * pattern, a draw mode and a colour, then apply_at makes one scripted click through the dispatcher
 * and returns the whole pattern as rows of digits. The left button paints with colour, the right
 * with 0. The pattern carries over between clicks, so a test sets it anew to start again.
 */
#include "editor/editor_screen_fixture.h"

namespace {

using Rows = std::vector<std::string>;

class RecolourTools : public EditorScreen {
public:
    // Runs the current tool with a press on pattern pixel (px, py).
    Rows apply_at(int px, int py, uint8_t buttons = 1) {
        host.move(cell_x(px), cell_y(py)).press(buttons).wait_ms(5).release();
        EXPECT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        EXPECT_TRUE(grid_matches_pattern());
        EXPECT_TRUE(platform::pc().mouse_visible());
        return pattern_rows();
    }
};

TEST_F(RecolourTools, ReplaceSwapsEveryPixelOfTheSampledColour) {
    const Rows start = {"3303", "0330", "3113"};
    set_pattern(start);
    drawmode = REPLACE;
    colour = 8;
    EXPECT_EQ(apply_at(1, 1), (Rows{"8808", "0880", "8118"}));
    EXPECT_EQ(at(0, 199), tile_at(0, 199));

    set_pattern(start);
    EXPECT_EQ(apply_at(1, 2, 2), (Rows{"3303", "0330", "3003"}));

    set_pattern(start);
    colour = 3;
    EXPECT_EQ(apply_at(0, 0), start);
}

TEST_F(RecolourTools, EnvelopBordersASinglePixel) {
    set_pattern({"00000", "00000", "00500", "00000", "00000"});
    drawmode = ENVELOP;
    colour = 7;
    EXPECT_EQ(apply_at(2, 2), (Rows{"00000", "00700", "07570", "00700", "00000"}));
}

TEST_F(RecolourTools, EnvelopWrapsAroundEveryEdge) {
    set_pattern({"5000", "0000", "0000"});
    drawmode = ENVELOP;
    colour = 7;
    // The neighbour left of column 0 is column 3 and the one above row 0 is row 2; diagonal
    // neighbours stay 0.
    EXPECT_EQ(apply_at(0, 0), (Rows{"5707", "7000", "7000"}));
}

TEST_F(RecolourTools, EnvelopOnBackgroundOrWithColourZeroChangesNothing) {
    const Rows start = {"00000", "00500", "00000"};
    set_pattern(start);
    drawmode = ENVELOP;
    colour = 7;
    EXPECT_EQ(apply_at(0, 0), start);     // sampled colour 0
    EXPECT_EQ(apply_at(2, 1, 2), start);  // tool colour 0
}

TEST_F(RecolourTools, EnvelopSpreadsWhenTheToolColourIsTheSample) {
    drawmode = ENVELOP;
    set_pattern({"00100", "00100", "00150"});
    colour = 7;
    EXPECT_EQ(apply_at(3, 2), (Rows{"00170", "00170", "00157"}));
    // Pixels coloured in the pass count as sampled for the rest of it.
    set_pattern({"00100", "00100", "00150"});
    colour = 5;
    // The result fits a pass in rising order: the 5 at (3, 2) colours (4, 2), which is still to
    // come and spreads to (4, 0), (4, 1) and, by wrapping, (0, 2). That last one is already
    // passed, so (1, 2) stays 0.
    EXPECT_EQ(apply_at(3, 2), (Rows{"00155", "00155", "50155"}));
}

struct HighlightCase {
    int8_t direction;
    Rows result;
};

class Highlight : public RecolourTools, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlight, EdgesTheSampledAreaOnOneSideWithWrap) {
    set_pattern({"3300", "0300", "0000"});
    drawmode = HIGHLIGHT;
    highlight_direction = GetParam().direction;
    colour = 6;
    EXPECT_EQ(apply_at(0, 0), GetParam().result);
}

// Direction 0 edges above, 1 below, 2 to the left and 3 to the right. For 0, the row above row 0
// is row 2, so its first two pixels turn 6.
INSTANTIATE_TEST_SUITE_P(Directions, Highlight,
                         ::testing::Values(HighlightCase{0, {"3300", "0300", "6600"}},
                                           HighlightCase{1, {"3300", "6300", "0600"}},
                                           HighlightCase{2, {"3306", "6300", "0000"}},
                                           HighlightCase{3, {"3360", "0360", "0000"}}));

TEST_F(RecolourTools, HighlightWithTheSampledColourChangesNothing) {
    const Rows start = {"3300", "0300", "0000"};
    set_pattern(start);
    drawmode = HIGHLIGHT;
    colour = 3;
    EXPECT_EQ(apply_at(1, 1), start);
    EXPECT_EQ(at(0, 199), tile_at(0, 199));  // the views are still refreshed
}

TEST_F(RecolourTools, HighlightRightButtonEdgesInColourZero) {
    set_pattern({"2222", "2322", "2222"});
    drawmode = HIGHLIGHT;
    highlight_direction = 3;
    colour = 9;
    // Unlike the border of envelop, the edge also covers pixels that are not 0: the 2 right of the
    // 3 is overwritten.
    EXPECT_EQ(apply_at(1, 1, 2), (Rows{"2222", "2302", "2222"}));
}

TEST_F(RecolourTools, ColoursAboveOneTwentySevenCompareAsBytes) {
    set_pattern({"000", "000"});
    put_pattern(1, 0, 200);
    put_pattern(2, 1, 200);
    update_grid();
    drawmode = REPLACE;
    colour = 130;
    // The returned rows show both 200 and 130 as '#', so the pixels are read one by one instead.
    apply_at(1, 0);
    EXPECT_EQ(pattern(1, 0), 130);
    EXPECT_EQ(pattern(2, 1), 130);
    EXPECT_EQ(pattern(0, 0), 0);
}

}  // namespace
