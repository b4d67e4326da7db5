// "Optimize Grid": the size shrinks to the bounding box of the non-zero
// pixels; the pattern keeps its top-left corner, so content away from it shifts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_screen_fixture.h"

namespace {

using GridOptimize = EditorScreen;

// Pads the drawn rows with '0' to w x h, so a case lists just its top-left part; an empty string
// leaves its row blank. A drawn row longer than w would lengthen the result, and more than h rows
// would index past its end.
std::vector<std::string> rows_of(int w, int h, const std::vector<std::string>& drawn) {
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '0'));
    for (size_t y = 0; y < drawn.size(); y++) rows[y].replace(0, drawn[y].size(), drawn[y]);
    return rows;
}

TEST_F(GridOptimize, ShrinksToTheNonZeroBox) {
    struct Case {
        const char* what;
        std::vector<std::string> drawn;  // top-left part of a 24 x 20 pattern
        std::vector<std::string> after;
        // The smaller of what width and height allow: 2 rows give (199 - 15) / 2 = 92, while for 5
        // x 3 the height would allow 61 and the width holds it to 42.
        int scale;
    };
    const Case cases[] = {
        {"top-left 5 x 3", {"12345", "60708", "90001"}, {"12345", "60708", "90001"}, 42},
        {"single pixel at (5, 5)",
         {"", "", "", "", "", "000007"},
         {"0"},
         184},
        {"2 x 2 away from the corner", {"000", "034", "056"}, {"00", "03"}, 92},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        apply_scale_rule();
        set_pattern(rows_of(24, 20, c.drawn));
        const int hidden = platform::pc().mouse_hide_counter();
        // Differs from the 8 that a resize sets, so the reset can be seen.
        gridcolour = 9;
        optimize_grid();
        EXPECT_EQ(pattern_rows(), c.after) << c.what;
        EXPECT_EQ(scale, c.scale) << c.what;
        EXPECT_EQ(gridcolour, 8) << c.what;
        EXPECT_TRUE(grid_matches_pattern()) << c.what;
        EXPECT_EQ(at(gridx, gridy), 8) << c.what;
        EXPECT_EQ(platform::pc().mouse_hide_counter(), hidden) << c.what;
    }
}

TEST_F(GridOptimize, PixelAtTheFarCornerKeepsAOneByOneGrid) {
    std::vector<std::string> rows = rows_of(24, 20, {});
    rows[19][23] = '3';
    set_pattern(rows);
    optimize_grid();
    EXPECT_EQ(xgridsize, 1);
    EXPECT_EQ(ygridsize, 1);
}

TEST_F(GridOptimize, EmptyPatternLeavesSizeAndScreenAlone) {
    set_pattern(rows_of(24, 20, {}));
    gridcolour = 9;
    draw_grid();
    // Taken with the grid drawn in 9, so a redraw in another colour would show in the comparison.
    const std::vector<uint8_t> before = screen();
    optimize_grid();
    EXPECT_EQ(xgridsize, 24);
    EXPECT_EQ(ygridsize, 20);
    EXPECT_EQ(scale, 8);
    EXPECT_EQ(gridcolour, 9);
    EXPECT_EQ(screen(), before);
}

TEST_F(GridOptimize, OldTilingStaysUntilTheNextDrawing) {
    set_pattern(rows_of(24, 20, {"11", "11"}));
    update_pattern();
    const uint8_t background = at(300, 150);
    // The right frame line: 24 cells of 8 span 192 pixels and end here. The new grid spans 2 x 92
    // = 184, so this column falls outside it.
    ASSERT_EQ(at(197, 100), 8);
    optimize_grid();
    EXPECT_EQ(xgridsize, 2);
    EXPECT_EQ(scale, 92);
    EXPECT_EQ(at(300, 150), background);
    EXPECT_EQ(at(197, 100), 0);  // the old frame is gone, the background not redrawn there
}

}  // namespace
