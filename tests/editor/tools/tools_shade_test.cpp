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

}  // namespace
