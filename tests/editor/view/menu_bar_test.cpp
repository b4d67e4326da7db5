#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"

namespace {

// Two titles on a 6 x 6 font: "File\n" spans x 3-32, "Tools\n" x 33-68.
struct MenuBarGeometry : ::testing::Test {
    void SetUp() override {
        reset_editor_state();
        xfontsize = 6;
        yfontsize = 6;
        std::strcpy(reinterpret_cast<char*>(menu[0][0]), "File\n");
        std::strcpy(reinterpret_cast<char*>(menu[1][0]), "Tools\n");
    }
};

TEST_F(MenuBarGeometry, TitleUnderThePointer) {
    struct Case {
        int16_t x, y, expected;
    };
    const Case cases[] = {
        {0, 0, 0},    {31, 5, 0},   // menu 0 answers up to x(1) - half + 1
        {32, 5, 1},   {67, 5, 1},   // the last menu answers up to W + 1
        {68, 5, -1},  {200, 0, -1}, // right of the last menu
        {10, 12, 0},  {40, 12, 1},  // row h, just below the bar, still counts
        {10, 13, -1}, {40, 13, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(current_menu(c.x, c.y, 2), c.expected) << c.x << "," << c.y;
}

TEST_F(MenuBarGeometry, NoMenusNoTitle) { EXPECT_EQ(current_menu(0, 0, 0), -1); }

TEST_F(MenuBarGeometry, EntryUnderThePointer) {
    // A box at row 6 with three entries: 3 rows of margin, then 6 rows each.
    struct Case {
        int16_t y, expected;
    };
    const Case cases[] = {{6, 0},  {8, 0},  {9, 1},  {14, 1}, {15, 2},
                          {20, 2}, {21, 3}, {26, 3}, {27, 0}, {29, 0}};
    for (const Case& c : cases) EXPECT_EQ(current_option(c.y, 6, 3), c.expected) << c.y;
    EXPECT_EQ(current_option(8, 6, 0), 0);
    EXPECT_EQ(current_option(10, 6, 0), 0);
}

TEST_F(MenuBarGeometry, InsideTheOpenBox) {
    EXPECT_EQ(on_open_menu(3, 6, 3, 6, 30, 24), 1);
    EXPECT_EQ(on_open_menu(32, 29, 3, 6, 30, 24), 1);
    EXPECT_EQ(on_open_menu(2, 10, 3, 6, 30, 24), 0);
    EXPECT_EQ(on_open_menu(33, 10, 3, 6, 30, 24), 0);
    EXPECT_EQ(on_open_menu(10, 5, 3, 6, 30, 24), 0);
    EXPECT_EQ(on_open_menu(10, 30, 3, 6, 30, 24), 0);
}

}  // namespace
