// Draws with several tools and keeps the screen as a PNG in the build folder
// for a person to look at.
#include <fstream>

#include "support/frame_check.h"
#include "editor/editor_screen_fixture.h"

namespace {

using ToolsShowcase = EditorScreen;

// No expected picture is stored. The checks are that both views still agree with the pattern and
// that the file can be opened.
TEST_F(ToolsShowcase, ScreenAfterSeveralToolsIsWrittenAsPng) {
    draw_grid();
    draw_palette();
    auto drag = [&](drawmodetype tool, uint8_t c, int x1, int y1, int x2, int y2) {
        drawmode = tool;
        colour = c;
        host.move(cell_x(x1), cell_y(y1)).press(1).wait_ms(5).move(cell_x(x2), cell_y(y2)).wait_ms(5).release();
        // ASSERT leaves just this lambda, so after a failed stroke the later ones still run.
        ASSERT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
    };
    // The order matters: the spill at (11, 4) is held in by the outline and the crossing lines
    // drawn before it.
    drag(BOX_FULL, 1, 0, 0, 23, 19);
    drag(BOX_EMPTY, 14, 2, 2, 21, 17);
    drag(LINE, 12, 2, 2, 21, 17);
    drag(LINE, 12, 21, 2, 2, 17);
    drag(PAINTBRUSH, 10, 5, 10, 18, 10);
    drag(SPILL, 9, 11, 4, 11, 4);
    highlight_direction = 1;
    drag(HIGHLIGHT, 0, 3, 3, 3, 3);
    drag(ENVELOP, 13, 11, 10, 11, 10);
    EXPECT_TRUE(grid_matches_pattern());
    EXPECT_EQ(at(300, 199), tile_at(300, 199));
    const std::string path = std::string(MOSAK_BUILD_DIR) + "/tools_showcase.png";
    ASSERT_TRUE(frame_check::write_png(path));
    EXPECT_TRUE(std::ifstream(path).good());
}

}  // namespace
