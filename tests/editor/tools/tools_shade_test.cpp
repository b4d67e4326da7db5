// The Shade tool: one index along the shade range per pixel, held at the
// range's ends, pixels outside it left alone.
#include "editor/editor_screen_fixture.h"

namespace {

using ShadeTool = EditorScreen;

struct ShadeCase {
    int16_t first, last;
    uint8_t pixel, buttons, want;
};

TEST_F(ShadeTool, StepsAlongTheRangeAndHoldsAtItsEnds) {
    const ShadeCase cases[] = {
        {16, 31, 20, 1, 21}, {16, 31, 20, 2, 19},  // up with the left button, down with the right
        {16, 31, 31, 1, 31}, {16, 31, 16, 2, 16},  // held at the ends
        {16, 31, 16, 1, 17}, {16, 31, 31, 2, 30},
        {16, 31, 15, 1, 15}, {16, 31, 32, 2, 32},  // outside the range: left alone
        {16, 31, 0, 1, 0},   {16, 31, 20, 3, 21},  // both buttons count as the left one
        {31, 16, 20, 1, 19}, {31, 16, 16, 1, 16},  // a range given downwards runs downwards
        {31, 16, 31, 2, 31}, {40, 40, 40, 1, 40},  // a range of one index has nowhere to go
    };
    for (const ShadeCase& c : cases) {
        fill_pattern(c.pixel);
        shade_first = c.first;
        shade_last = c.last;
        drawmode = SHADE;
        host.move(cell_x(3), cell_y(4)).press(c.buttons).wait_ms(5).release();
        ASSERT_TRUE(host.run([] {
            click_through_dispatcher();
            while (buttonpressed()) {  // the release, so the next case starts afresh
            }
        })) << host.error();
        EXPECT_EQ(pattern(3, 4), c.want) << "range " << c.first << "-" << c.last << ", pixel "
                                         << int(c.pixel) << ", buttons " << int(c.buttons);
        EXPECT_EQ(pattern(4, 4), c.pixel);
        EXPECT_TRUE(cell_is(3, 4, c.want));
        EXPECT_EQ(at(0, 199), tile_at(0, 199));
        EXPECT_TRUE(platform::pc().mouse_visible());
    }
}

TEST_F(ShadeTool, TheRangeStartsAsTheGreyRamp) {
    EXPECT_EQ(shade_first, 16);
    EXPECT_EQ(shade_last, 31);
}

// A quick drag: every cell on the straight path between the positions the
// pointer was seen at, each once a stroke, also where the path comes back.
TEST_F(ShadeTool, ADragShadesTheWholePathOncePerStroke) {
    shade_first = 1;
    shade_last = 9;
    for (uint8_t buttons : {1, 2}) {
        fill_pattern(5);
        drawmode = SHADE;
        host.move(cell_x(2), cell_y(3)).press(buttons).wait_ms(5);
        host.move(cell_x(12), cell_y(3)).wait_ms(5).move(cell_x(12), cell_y(8)).wait_ms(5);
        host.move(cell_x(12), cell_y(3)).wait_ms(5).move(cell_x(2), cell_y(3)).wait_ms(5).release();
        ASSERT_TRUE(host.run([] {
            click_through_dispatcher();
            while (buttonpressed()) {
            }
        })) << host.error();
        const char once = buttons == 1 ? '6' : '4';
        std::vector<std::string> want(20, std::string(24, '5'));
        for (int x = 2; x <= 12; ++x) want[3][size_t(x)] = once;
        for (int y = 3; y <= 8; ++y) want[size_t(y)][12] = once;
        EXPECT_EQ(pattern_rows(), want) << "buttons " << int(buttons);
        EXPECT_TRUE(grid_matches_pattern());
        EXPECT_EQ(at(0, 199), tile_at(0, 199));
    }
}

}  // namespace
