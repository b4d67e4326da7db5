/*
 * Checks that a menu choice is decided by the text stored in the chosen slot, not by the slot's
 * position. Each test writes a text into the menu table, calls handle_option on that slot, and
 * reads the outcome from the globals drawmode and done.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "editor/editor.h"

namespace {

void set_entry(int m, int n, const char* text) {
    std::strcpy(reinterpret_cast<char*>(menu[m][n]), text);
}

TEST(MenuCommands, ToolEntriesSelectTheirTool) {
    struct Case {
        const char* text;
        drawmodetype tool;
    };
    const Case cases[] = {{"Pencil", PENCIL},      {"Spill", SPILL},        {"Line", LINE},
                          {"Full Box", BOX_FULL},  {"Empty Box", BOX_EMPTY}, {"Airbrush", AIRBRUSH},
                          {"Paintbrush", PAINTBRUSH}, {"Replace", REPLACE}, {"Envelop", ENVELOP}};
    for (const Case& c : cases) {
        reset_editor_state();
        // No case selects DITHER, so a tool left over from the reset cannot pass for a selection.
        drawmode = DITHER;
        set_entry(2, 7, c.text);
        handle_option(2, 7);
        EXPECT_EQ(drawmode, c.tool) << c.text;
    }
}

TEST(MenuCommands, OnlyTheExactTextActs) {
    // Near misses in case, spacing and line feed, then an empty and an unknown text.
    for (const char* text : {"pencil", "Pencil ", " Pencil", "PENCIL", "Pencil\n", "", "Circle"}) {
        reset_editor_state();
        drawmode = DITHER;
        set_entry(1, 3, text);
        handle_option(1, 3);
        EXPECT_EQ(drawmode, DITHER) << '"' << text << '"';
        EXPECT_EQ(done, 0);
    }
}

TEST(MenuCommands, ExitEndsTheLoopWithoutAQuestion) {
    reset_editor_state();
    set_entry(0, 0, "Exit");  // a title without its line feed counts like an entry
    handle_option(0, 0);
    EXPECT_EQ(done, 1);
}

}  // namespace
