// Menu commands chosen from a menu in whole runs of the editor, with their
// dialogs answered by keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "e2e/editor_screen.h"
#include "e2e/run_folder.h"
#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "platform/replay/scripted_host.h"

namespace {

using editor_screen::Frame;
using editor_screen::screen_is;
using platform::pc;

// One menu, "Cmd", its box at (3, 6); entry n's text row starts at 9 + 6 (n - 1).
const char* const command_menu =
    "1\nCmd\n11\nexit\nExit \nEXIT\nNew\nShow Grid\nHighlight\nGrid Colour\nAir Speed\n"
    "Load Palette\nPencil\nExit\n";
// The values count the names in command_menu from 1, in the same order, so choose_entry can turn
// one into a row: new_entry is 4, the fourth name. A name moved in the text has to move here too.
enum Entry { lower_exit = 1, blank_exit, upper_exit, new_entry, show_grid, highlight_entry,
             grid_colour_entry, air_speed_entry, load_palette_entry, pencil_entry, exit_entry };

Frame startup() { return editor_screen::startup_frame({4}); }

// Each test queues its script in host first; nothing happens until run() plays it against
// mosak::main. Checks made in mid-session therefore sit inside then() steps, and the script ends
// with key 27 or the Exit entry.
struct CommandRun : ::testing::Test {
    RunFolder folder;
    platform::ScriptedHost host;

    void SetUp() override { folder.write("MOSAK.MNU", command_menu); }

    // Opens the menu and presses on entry n, moving there as a hand does.
    CommandRun& choose_entry(int n) {
        // The pointer lands two rows into the entry's text: for n = 4 the text starts at 9 + 18 =
        // 27 and the pointer goes to 29.
        tap(host, 10, 5).move(20, 11 + 6 * (n - 1));
        host.press().wait_ms(10).release().wait_ms(10);
        return *this;
    }
    bool run() {
        return host.run([] { mosak::main(); });
    }
};

TEST_F(CommandRun, NamesDifferingInCaseOrByABlankDoNothing) {
    for (int entry : {lower_exit, blank_exit, upper_exit}) {
        choose_entry(entry).host.then([] {
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(screen_is(startup()));
        });
    }
    choose_entry(exit_entry);
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(done, 1);
}

TEST_F(CommandRun, NewClearsThePatternAndTheName) {
    tap(host, cell_x(3), cell_y(2)).then([] {
        // The pattern area starts at (220, 95) on the screen, so cell (3, 2) shows as the pixel
        // (223, 97).
        EXPECT_EQ(pc().vram[223 + 320 * 97], 15);
        std::strcpy(picname, "KEEP.PAT");
    });
    choose_entry(new_entry).host.then([] {
        EXPECT_TRUE(screen_is(startup()));
        EXPECT_STREQ(picname, "");
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(colour, 15);
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, ShowGridTogglesBetweenLinesAndAFrame) {
    choose_entry(show_grid).host.then([] {
        EXPECT_EQ(grid_showing, 0);
        // Built up from parts because startup() would bring the grid lines with it; what is left
        // of them is a one-pixel border in colour 8.
        Frame framed;
        editor_screen::add_menu_bar(framed, {4});
        editor_screen::add_palette_strip(framed, 15);
        framed.fill(5, 15, 198, 15, 8);
        framed.fill(5, 176, 198, 176, 8);
        framed.fill(5, 15, 5, 176, 8);
        framed.fill(198, 15, 198, 176, 8);
        EXPECT_TRUE(screen_is(framed));
    });
    choose_entry(show_grid).host.then([] {
        EXPECT_EQ(grid_showing, 1);
        EXPECT_TRUE(screen_is(startup()));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, HighlightAsksForADirection) {
    struct Answer {
        bool extended;
        uint8_t code;
        int8_t direction;
    };
    // 72, 75, 77 and 80 are the scan codes of the Up, Left, Right and Down arrows and also the
    // ASCII codes of H, K, M and P. The second row sends them as plain letters, which must give
    // the same direction: 'M' is 77, so it means 3, as Right does.
    const Answer answers[] = {{true, 77, 3}, {true, 72, 0}, {true, 80, 1}, {true, 75, 2},
                              {false, 'M', 3}, {false, 'H', 0}, {false, 'P', 1}, {false, 'K', 2}};
    for (const Answer& a : answers) {
        // Pencil takes the mode off HIGHLIGHT again; otherwise the check made while the question
        // is up would pass from the second round on without the entry doing anything.
        choose_entry(pencil_entry);
        choose_entry(highlight_entry);
        host.wait_ms(20).then([] {
            EXPECT_EQ(drawmode, HIGHLIGHT);  // set before the question
            EXPECT_FALSE(screen_is(startup()));
        });
        if (a.extended) {
            host.extended(a.code);
        } else {
            host.key(a.code);
        }
        host.wait_ms(20).then([a] {
            EXPECT_EQ(highlight_direction, a.direction) << int(a.code);
            EXPECT_EQ(drawmode, HIGHLIGHT);
            EXPECT_TRUE(screen_is(startup()));
        });
    }
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, GridColourRedrawsTheLines) {
    choose_entry(grid_colour_entry).host.extended(72).key(13).wait_ms(50).then([] {
        EXPECT_EQ(gridcolour, 9);
        Frame expected = startup();
        editor_screen::add_grid_lines(expected, 9);
        EXPECT_TRUE(screen_is(expected));
    });
    // Escape keeps the colour; from 0 one step down wraps to 255.
    choose_entry(grid_colour_entry).host.extended(80).key(27).wait_ms(50).then([] {
        EXPECT_EQ(gridcolour, 9);
    });
    host.then([] { gridcolour = 0; });
    choose_entry(grid_colour_entry).host.extended(75).key(13).wait_ms(50).then([] {
        EXPECT_EQ(gridcolour, 255);
        // (5, 15) is the grid's top left corner, so its value shows that the lines were redrawn
        // and not just the variable changed.
        EXPECT_EQ(pc().vram[5 + 320 * 15], 255);
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, AirSpeedSetsRateThenSpread) {
    // Two questions follow one another: Down and Enter answer the rate, then Up, Right and Space
    // answer the spread, so Space accepts as Enter does.
    choose_entry(air_speed_entry).host.extended(80).key(13);
    host.extended(72).extended(77).key(32).wait_ms(50).then([] {
        EXPECT_EQ(airbrush_rate, 9);
        EXPECT_EQ(airbrush_range, 12);
        EXPECT_TRUE(screen_is(startup()));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

struct PaletteCase {
    const char* name;
    std::string typed;
};

TEST_F(CommandRun, LoadPaletteSetsTheDisplayColours) {
    std::string bytes(768, '\0');
    // Values stay within the 0-63 of a 6-bit palette, and neighbouring bytes differ (0, 7, 14,
    // ...), so swapped channels or entries shifted by a byte would show.
    for (int i = 0; i < 768; i++) bytes[i] = char((i * 7) % 64);
    folder.write("GREYS.PAL", bytes);
    choose_entry(load_palette_entry).host.type("GREYS.PAL\n").wait_ms(50).then([bytes] {
        for (int i = 0; i < 768; i++)
            ASSERT_EQ(pc().dac[i / 3][i % 3], uint8_t(bytes[i])) << i;
        // The editor's own copy must follow the display; byte 767 is entry 255's blue, since 767 =
        // 3 x 255 + 2.
        EXPECT_EQ(palette.colour[255].blue, uint8_t(bytes[767]));
        EXPECT_TRUE(screen_is(startup()));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, LoadPaletteThatCannotBeReadSaysSoAndChangesNothing) {
    folder.write("SHORT.PAL", std::string(100, '\x05'));
    // This valid palette is there for the 300-letter name below: if that name were cut to 255
    // letters, it would find this file and set colour 7's red to 1.
    folder.write(std::string(255, 'p'), std::string(768, '\x01'));
    const PaletteCase cases[] = {{"missing", "NOPE.PAL"},
                                 {"short", "SHORT.PAL"},
                                 {"empty", ""},
                                 {"too long", std::string(300, 'p')}};
    for (const PaletteCase& c : cases) {
        choose_entry(load_palette_entry).host.type(c.typed + "\n").wait_ms(50 + 4 * int(c.typed.size())).then([c] {
            // "Unable to open file." waits for its Okay, over the screen.
            EXPECT_FALSE(screen_is(startup())) << c.name;
            EXPECT_EQ(pc().vram[100 + 320 * 100], 20) << c.name;
            EXPECT_EQ(pc().dac[7][0], platform::vga_default_palette[7][0]) << c.name;
        });
        host.key(13).wait_ms(50).then([c] { EXPECT_TRUE(screen_is(startup())) << c.name; });
    }
    // A name of 255 characters is still a name.
    choose_entry(load_palette_entry).host.type(std::string(255, 'p') + "\n").wait_ms(1100).then([] {
        EXPECT_EQ(pc().dac[7][0], 1);
        EXPECT_TRUE(screen_is(startup()));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(CommandRun, LoadPaletteCancelledDoesNothing) {
    folder.write("GREYS.PAL", std::string(768, '\x02'));
    // No Enter follows the name. Escape comes with a loadable file already typed, whose bytes
    // would have made colour 7's red a 2.
    choose_entry(load_palette_entry).host.type("GREYS.PAL").key(27).wait_ms(50).then([] {
        EXPECT_EQ(pc().dac[7][0], platform::vga_default_palette[7][0]);
        EXPECT_TRUE(screen_is(startup()));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

}  // namespace
