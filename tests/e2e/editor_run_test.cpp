// Whole runs of the editor on the scripted host: start-up, the main loop's
// menus, grid and palette strip, the keys, and the way out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/run_folder.h"
#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"
#include "support/frame_check.h"
#include "platform/replay/scripted_host.h"

namespace {

using editor_screen::Frame;
using editor_screen::screen_is;
using platform::pc;

uint8_t pixel(int x, int y) { return pc().vram[x + 320 * y]; }

// The screen as a PNG in the build folder, for a person to look at.
bool host_png(const std::string& name) {
    return frame_check::write_png(std::string(MOSAK_BUILD_DIR) + "/editor-" + name + ".png");
}

// Screen centre of the palette strip cell of colour c.
int strip_x(int c) { return 222 + 5 * (c % 16); }
// Cells are 5 pixels apart from (220, 5), and the 2 added to that corner lands inside the cell,
// off its lines. Colour 40 is column 8, row 2, so its point is (262, 17).
int strip_y(int c) { return 7 + 5 * (c / 16); }

// Screen row of entry n (from 1) of an open menu at the usual height.
int entry_y(int n) { return 6 + 3 + 6 * (n - 1) + 2; }

// A test queues its steps on host first and then calls run(), which plays them against the editor.
// Checks inside then() see the running editor; those after run() see what it left behind.
struct EditorRun : ::testing::Test {
    RunFolder folder;
    platform::ScriptedHost host;
    // Neither of the results the tests expect, 0 and 1, so a run in which main did not return
    // cannot pass for one of them.
    int status = -1;

    bool run() {
        return host.run([this] { status = mosak::main(); });
    }
};

TEST_F(EditorRun, StartUpScreenAndWayOut) {
    host.wait_ms(5).then([] {
        EXPECT_TRUE(screen_is(editor_screen::startup_frame()));
        // The frame comparison also accepts a text cell left blank, so this proves that letters
        // were drawn. The columns follow from the title lengths: 3, then 3 + 6 * 5 = 33, 33 + 6 *
        // 6 = 69 and so on.
        for (int x : {3, 33, 69, 99, 147})  // every title was written
            EXPECT_TRUE(editor_screen::has_text(x, 3, x + 23, 8)) << x;
        EXPECT_EQ(pc().mode_history(), std::vector<uint8_t>({platform::mode_13h}));
        EXPECT_EQ(pc().mouse_hide_counter(), 0);
        EXPECT_EQ(scale, 8);
        // The five titles take 5 + 6 + 5 + 8 + 6 = 30 cells of 6 pixels.
        EXPECT_EQ(maxmenux, 180);
        EXPECT_EQ(maxmenuy, 12);
        EXPECT_TRUE(host_png("startup"));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc().mode_history(),
              std::vector<uint8_t>({platform::mode_13h, platform::text_mode}));
    // The counter is 0 while the pointer shows and -1 while it is hidden, so the editor has to
    // hide the pointer again on its way out.
    EXPECT_EQ(pc().mouse_hide_counter(), -1);
    EXPECT_EQ(font, nullptr);
}

TEST_F(EditorRun, WithoutTheFontNothingIsTouched) {
    RunFolder no_font({"MOSAK.MNU"});
    const long live = platform::blocks_live();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(run()) << host.error();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("6X6.BLF"), std::string::npos) << said;
    EXPECT_NE(said.find("current folder"), std::string::npos) << said;
    EXPECT_TRUE(pc().mode_history().empty());
    EXPECT_EQ(pc().mouse_hide_counter(), -1);
    EXPECT_EQ(platform::blocks_live(), live);
}

TEST_F(EditorRun, FontFoundInADataFolder) {
    RunFolder empty(std::vector<std::string>{});
    // The first folder does not exist, so the search has to go on to the second.
    set_data_directories({"/nonexistent-mosak-folder", MOSAK_BUILD_DIR});
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
    // The list outlives the run, so it is emptied again; otherwise later tests could find the font
    // there.
    set_data_directories({});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(screen_is(editor_screen::startup_frame()));
}

TEST_F(EditorRun, WithoutRoomForTheMenuSaveUnderNothingIsTouched) {
    // Loading the font once on its own counts the allocations it needs. Letting that many succeed
    // in the real run makes the very next one fail, the one for the menu's save-under.
    const long before = platform::allocations_made();
    load_font("6X6.BLF");
    unload_font();
    const long for_font = platform::allocations_made() - before;
    const long live = platform::blocks_live();
    platform::fail_allocations(int(for_font), 1);
    ::testing::internal::CaptureStderr();
    const bool ran = run();
    ::testing::internal::GetCapturedStderr();
    // Lifted before the assertions, because a failing ASSERT leaves the test at once and the
    // setting would reach the tests after it.
    platform::allow_allocations();
    ASSERT_TRUE(ran) << host.error();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(pc().mode_history().empty());
    EXPECT_EQ(platform::blocks_live(), live);
    EXPECT_EQ(font, nullptr);
}

TEST_F(EditorRun, WithoutAMenuFileTheGridAndKeysStillWork) {
    RunFolder no_menus({"6X6.BLF"});
    ::testing::internal::CaptureStderr();
    tap(host, strip_x(40), strip_y(40)).key(27);
    ASSERT_TRUE(run()) << host.error();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("MOSAK.MNU"), std::string::npos);
    Frame expected;
    editor_screen::add_menu_bar(expected, {});  // no menus: a bar of no titles
    editor_screen::add_grid_lines(expected);
    editor_screen::add_palette_strip(expected, 40);
    EXPECT_TRUE(screen_is(expected));
    EXPECT_EQ(maxmenux, 0);
}

// A menu file of no menus is a bar of no titles: its edge boxes clamped into
// the screen leave column 0 of the bar's rows and one pixel beside its foot.
TEST_F(EditorRun, MenuFileOfNoMenusDrawsTheBarsClampedEdges) {
    RunFolder no_menus({"6X6.BLF"});
    no_menus.write("MOSAK.MNU", "0\n");
    host.wait_ms(5).then([] {
        // Set by hand to check add_menu_bar itself. With no titles its right edge is at -1, which
        // clamps to 0, so the sides fall together on column 0. The foot runs from 1 back to 0,
        // which gives the extra pixel at (1, 11).
        Frame bar;
        bar.at(0, 0) = 26;
        bar.fill(0, 1, 0, 11, 18);
        bar.at(1, 11) = 18;
        Frame drawn_as_a_bar;
        editor_screen::add_menu_bar(drawn_as_a_bar, {});
        EXPECT_EQ(drawn_as_a_bar.pixel, bar.pixel) << "the bar of no titles, as the other runs expect it";
        Frame expected = bar;
        editor_screen::add_grid_lines(expected);
        editor_screen::add_palette_strip(expected, 15);
        EXPECT_TRUE(screen_is(expected));
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(maxmenux, 0);
}

TEST_F(EditorRun, MenuOpensStaysOnItsTitleAndClosesOnAClickThatStillDraws) {
    Frame open = editor_screen::startup_frame();
    // The numbers are the lengths of the 17 entries. The longest, 17, puts the right edge at 33 +
    // 6 * 17 + 5 = 140, so the click on grid column 20 further down falls outside the box.
    editor_screen::add_menu_box(open, 33, 6, {6, 10, 8, 4, 8, 9, 5, 7, 9, 7, 10, 5, 10, 5, 17, 15, 16});
    tap(host, 40, 5).then([&] {
        EXPECT_TRUE(screen_is(open));
        EXPECT_TRUE(editor_screen::has_text(36, 9, 71, 14));  // "Pencil"
        EXPECT_EQ(pc().mouse_hide_counter(), 0);
        EXPECT_TRUE(host_png("tools-menu"));
    });
    tap(host, 50, 3).then([&] { EXPECT_TRUE(screen_is(open)); });  // its own title, above the box
    tap(host, cell_x(20), cell_y(15)).then([] {
        Frame drawn = editor_screen::startup_frame();
        // The inside of one cell: 7 x 7 pixels, as the grid lines take every eighth row and
        // column.
        drawn.fill(6 + 8 * 20, 16 + 8 * 15, 12 + 8 * 20, 22 + 8 * 15, 15);
        // The background is tiled now; the grid, bar and strip are as before.
        for (int y = 0; y < 200; y++) {
            for (int x = 0; x < 320; x++) {
                if ((x >= 5 && x <= 197 && y >= 15 && y <= 175) || (x < 180 && y < 12)) {
                    int want = drawn.at(x, y);
                    if (want < 0) continue;  // text cells
                    ASSERT_EQ(pixel(x, y), want) << x << "," << y;
                }
            }
        }
        // The pattern is also shown at its own size from (220, 95), so cell (20, 15) is a single
        // pixel there.
        EXPECT_EQ(pixel(220 + 20, 95 + 15), 15);
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(EditorRun, ClickOnAnotherTitleSwitchesMenus) {
    Frame grid_open = editor_screen::startup_frame();
    editor_screen::add_menu_box(grid_open, 69, 6, {9, 11, 11, 13, 10, 8, 11, 9, 10});
    tap(tap(host, 10, 5), 75, 5).then([&] { EXPECT_TRUE(screen_is(grid_open)); });
    // A click beside everything closes the menu, and the whole start-up screen has to be back,
    // including what the box covered.
    tap(host, 300, 150).then([] { EXPECT_TRUE(screen_is(editor_screen::startup_frame())); });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(EditorRun, ExitFromTheMenuEndsTheRun) {
    // entry_y(7) is 6 + 3 + 36 + 2 = 47, inside the seventh entry's rows 45 to 50. No Escape is
    // queued, so only the menu entry can end this run.
    tap(tap(host, 10, 5), 20, entry_y(7));  // File, Exit
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc().mode(), platform::text_mode);
}

TEST_F(EditorRun, MarginOfABoxPicksTheTitleText) {
    // A title at the very end of the file keeps no line feed, so it reads
    // "Exit"; with no entries its box is 6 x 6 and every click in it picks 0.
    folder.write("MOSAK.MNU", "2\nFile\n1\nExit\nExit");
    tap(host, 40, 5).then([] {
        Frame open = editor_screen::startup_frame({5, 4});
        editor_screen::add_menu_box(open, 33, 6, {});
        EXPECT_TRUE(screen_is(open));
    });
    // The box spans (33, 6) to (38, 11), so this click is inside it. Picking 0 stands for the
    // title text, "Exit", which ends the run without a key.
    tap(host, 35, 8);
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);
}

TEST_F(EditorRun, TopMarginOfAnEntryBoxDoesNothing) {
    // The box starts at row 6 and its first entry at row 9, so row 7 is margin: the menu closes
    // and nothing is chosen.
    tap(tap(host, 10, 5), 20, 7).then([] {
        EXPECT_TRUE(screen_is(editor_screen::startup_frame()));
        EXPECT_EQ(done, 0);
    });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

struct ColourKey {
    uint8_t from;
    uint8_t scan;
    uint8_t to;
};

TEST_F(EditorRun, ArrowKeysStepTheColourAndWrap) {
    // Scan codes 75, 77, 72 and 80 are left, right, up and down, moving by 1 or by a row of 16,
    // modulo 256: 3 up is 3 - 16 + 256 = 243, and 250 down is 266 - 256 = 10. Code 59 is F1, which
    // must leave the colour alone.
    const ColourKey cases[] = {{0, 75, 255}, {255, 77, 0}, {3, 72, 243},
                               {250, 80, 10}, {15, 77, 16}, {40, 59, 40}};
    for (const ColourKey& c : cases) {
        tap(host, strip_x(c.from), strip_y(c.from)).extended(c.scan).wait_ms(5).then([c] {
            EXPECT_EQ(colour, c.to) << int(c.from) << " key " << int(c.scan);
            Frame expected = editor_screen::startup_frame();
            editor_screen::add_palette_strip(expected, c.to);
            EXPECT_TRUE(screen_is(expected)) << int(c.from) << " key " << int(c.scan);
        });
    }
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(EditorRun, StripClicksSelectTheCellUnderThePointer) {
    struct Case {
        int x, y, colour;
    };
    // The order matters: x = 300 and y = 85 are the strip's closing lines and select nothing, so
    // those rows expect the 255 chosen just before. A cell's left and top lines belong to it: 224
    // is still column 0, 225 is column 1.
    const Case cases[] = {{220, 5, 0}, {299, 84, 255}, {300, 50, 255}, {250, 85, 255},
                          {224, 9, 0}, {225, 10, 17}};
    for (const Case& c : cases)
        tap(host, c.x, c.y).then([c] { EXPECT_EQ(colour, c.colour) << c.x << "," << c.y; });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(EditorRun, DraggingAcrossTheStripMovesTheSelection) {
    host.move(strip_x(0), strip_y(0)).press().wait_ms(5).then([] { EXPECT_EQ(colour, 0); });
    for (int c : {1, 2, 18, 34}) {
        host.move(strip_x(c), strip_y(c)).wait_ms(5).then([c] { EXPECT_EQ(colour, c); });
    }
    host.release().key(27);
    ASSERT_TRUE(run()) << host.error();
    Frame expected = editor_screen::startup_frame();
    editor_screen::add_palette_strip(expected, 34);
    EXPECT_TRUE(screen_is(expected));
}

TEST_F(EditorRun, HeldPencilDrawsInEveryCellEntered) {
    tap(host, strip_x(3), strip_y(3));
    host.move(cell_x(0), cell_y(0)).press();
    // A move within the same cell, which must not upset the stroke that goes on into the next
    // cells.
    host.move(cell_x(0) + 2, cell_y(0) + 1).wait_ms(10);
    host.move(cell_x(1), cell_y(0)).wait_ms(10).move(cell_x(1), cell_y(1)).wait_ms(10);
    host.release().key(27);
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(pixel(220, 95), 3);
    EXPECT_EQ(pixel(221, 95), 3);
    EXPECT_EQ(pixel(221, 96), 3);
    // The pointer went right and then down, so cell (0, 1) was not entered and has to stay blank.
    EXPECT_EQ(pixel(220, 96), 0);
}

TEST_F(EditorRun, EscapeWithAButtonHeldStillActsThatPass) {
    // With no wait between them, Escape and the press arrive in the same pass of the main loop.
    // That pass still has to act on the click before the run ends.
    host.move(strip_x(77), strip_y(77)).key(27).press();
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(colour, 77);

    platform::ScriptedHost again;
    again.move(cell_x(4), cell_y(2)).key(27).press().wait_ms(10).release();
    ASSERT_TRUE(again.run([] { mosak::main(); })) << again.error();
    EXPECT_EQ(pixel(224, 97), 15);
}

TEST_F(EditorRun, TabPicksThePatternColourUnderThePointer) {
    tap(tap(host, strip_x(99), strip_y(99)), cell_x(5), cell_y(6));
    tap(host, strip_x(7), strip_y(7));
    // The pointer is off the cell's centre but still inside it, so the whole cell has to count,
    // not just its middle.
    host.move(cell_x(5) + 3, cell_y(6) - 3).key(9).wait_ms(5).then([] {
        EXPECT_EQ(colour, 99);
        // 99 is 6 * 16 + 3, so its outline has a corner at (240, 35), now white. The outline of 7,
        // selected before, has to be back in the grid colour.
        EXPECT_EQ(pixel(220 + 5 * 3 + 5, 5 + 5 * 6), 15);  // cell 99's outline
        EXPECT_EQ(pixel(220 + 5 * 7, 5), 8);               // cell 7's outline
    });
    // Off the grid: the colour stays.
    host.move(210, 100).key(9).wait_ms(5).then([] { EXPECT_EQ(colour, 99); });
    host.move(100, 5).key(9).wait_ms(5).then([] { EXPECT_EQ(colour, 99); });
    host.key(27);
    ASSERT_TRUE(run()) << host.error();
}

TEST_F(EditorRun, ClosingTheWindowEndsTheRun) {
    host.wait_ms(5).close_window();
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc().mode_history().back(), platform::text_mode);
}

TEST_F(EditorRun, ClosingTheWindowWithAButtonHeldEndsTheRun) {
    // Held on a title (a release wait), then held on the grid (a cell wait).
    host.move(10, 5).wait_ms(5).press().wait_ms(20).close_window();
    ASSERT_TRUE(run()) << host.error();
    EXPECT_EQ(status, 0);

    platform::ScriptedHost again;
    again.move(cell_x(2), cell_y(2)).wait_ms(5).press().wait_ms(20).close_window();
    ASSERT_TRUE(again.run([] { mosak::main(); })) << again.error();
    // The cell was drawn on the press, before the window closed, and the picture in video memory
    // can still be read after the run.
    EXPECT_EQ(pixel(222, 97), 15);
}

TEST_F(EditorRun, RunsAgainFromTheStartingState) {
    // Taken before the first run and compared after the second, so a block that either run fails
    // to free shows up.
    const long live = platform::blocks_live();
    tap(host, strip_x(50), strip_y(50)).key(27);
    ASSERT_TRUE(run()) << host.error();
    platform::ScriptedHost again;
    again.wait_ms(5).then([] {
        EXPECT_EQ(colour, 15);
        EXPECT_TRUE(screen_is(editor_screen::startup_frame()));
    });
    again.key(27);
    ASSERT_TRUE(again.run([] { mosak::main(); })) << again.error();
    EXPECT_EQ(platform::blocks_live(), live);
}

}  // namespace
