// The tile maker's daily tools in whole runs with the shipped menus: Wrap
// Drawing on the tiled background, palette editing, the Shade tool, Save
// Whole, the window title and the tool letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/pattern_run.h"
#include "editor/history/history.h"

namespace {

using platform::pc;

constexpr uint8_t enter = 13;
// Arrow keys reach a PC program as a zero and then a scan code, and these are the scan codes. As
// plain characters 72, 75 and 77 are the letters H, K and M, so the tests send them with
// extended() where an arrow is meant.
constexpr uint8_t up = 72, left = 75, right = 77;

using DailyTools = PatternRun;

// The DAC entries that differ from `before`.
std::vector<int> changed_entries(const uint8_t (&before)[256][3]) {
    // Numbers come out in ascending order, so a test can compare them with a plain list, and an
    // empty list means the whole palette is as it was. The DAC is read at the moment of the call,
    // so call this from inside a scripted step.
    std::vector<int> changed;
    for (int n = 0; n < 256; n++)
        if (std::memcmp(before[n], pc().dac[n], 3) != 0) changed.push_back(n);
    return changed;
}

// The three values are copied out, so a result kept from one step still holds after the palette
// changes again.
std::vector<int> rgb(int n) { return {pc().dac[n][0], pc().dac[n][1], pc().dac[n][2]}; }

// 24 x 20 at start: background pixel (x, y) shows pattern pixel
// ((x - 220) mod 24, (y - 95) mod 20).
TEST_F(DailyTools, AClickOnTheBackgroundDrawsThePixelItShowsOnlyWithWrapDrawing) {
    // x and y are the click on the screen, px and py the pattern pixel expected to take the
    // colour.
    struct Point {
        int x, y, px, py;
    };
    // The remainder is taken upwards to stay in range left of and above the origin: for (205, 60),
    // -15 becomes 9 and -35 becomes 5. The four pattern pixels differ, so no click repeats the
    // work of another.
    const Point points[] = {{300, 150, 8, 15}, {10, 190, 6, 15}, {250, 3, 6, 8}, {205, 60, 9, 5}};
    std::vector<uint8_t> before;
    draw(0, 0);  // the background is tiled from here on
    // These calls only queue steps; the lambdas run inside run() at the end. Locals captured by
    // reference must live until then, and loop variables are captured by value because they are
    // gone by that time.
    host.then([&] { before = screen(); });
    for (const Point& p : points) tap(host, p.x, p.y);
    check([&] { EXPECT_TRUE(screen() == before) << "a click on the background drew with Wrap Drawing off"; });
    pick("Wrap Drawing");
    pick_colour(9);
    for (const Point& p : points) {
        tap(host, p.x, p.y);
        check([p] {
            EXPECT_EQ(pattern(p.px, p.py), 9) << p.x << ", " << p.y;
            EXPECT_EQ(pixel(p.x, p.y), 9) << "the copy under the pointer shows it";
            EXPECT_EQ(pixel(cell_x(p.px), cell_y(p.py)), 9) << "and so does its cell";
        });
    }
    // One step for each click: the last undone, the one before stays.
    press_key(ctrl_z).check([] {
        // (9, 5) belongs to the last click, at (205, 60), and (6, 8) to the one before it, at
        // (250, 3).
        EXPECT_EQ(pattern(9, 5), 0);
        EXPECT_EQ(pattern(6, 8), 9);
    });
    pick("Wrap Drawing");
    // The picture is taken again because the clicks above changed the screen. The next click would
    // fall on pattern pixel (8, 5), which is still 0, so a stray drawing in colour 9 would show.
    host.then([&] { before = screen(); });
    tap(host, 300, 160);
    check([&] { EXPECT_TRUE(screen() == before) << "Wrap Drawing went off again"; });
    run();
}

TEST_F(DailyTools, EditColourChangesOneColourLiveAndUndoPutsItBack) {
    uint8_t start[256][3];
    std::vector<int> while_open;
    // The pixel in colour 20 is drawn before the palette is copied, so it is an earlier undo step
    // and can show that editing the colour leaves pixel numbers alone.
    pick_colour(20).draw(1, 1);
    host.then([&] { std::memcpy(start, pc().dac, sizeof start); });
    menus.choose(host, "Edit Colour");
    host.wait_ms(20).key(27).wait_ms(20);  // "Red:" left as it was
    // The value is read before Enter is pressed: green has gone from 14 to 16 while the question
    // is still open.
    host.extended(up).extended(up).wait_ms(20).then([&] { while_open = rgb(20); });
    host.key(enter).wait_ms(20);  // "Green:" two up
    host.extended(left).key(enter).wait_ms(20);  // "Blue:" one down
    check([&] {
        // 20 starts as the grey (14, 14, 14).
        EXPECT_EQ(while_open, (std::vector<int>{14, 16, 14}));
        EXPECT_EQ(changed_entries(start), std::vector<int>{20});
        EXPECT_EQ(rgb(20), (std::vector<int>{14, 16, 13}));
        EXPECT_EQ(pattern(1, 1), 20);
    });
    press_key(ctrl_z).check([&] {
        // One Ctrl+Z takes back green and blue together, though they were entered at separate
        // questions.
        EXPECT_EQ(changed_entries(start), std::vector<int>{});
        EXPECT_EQ(pattern(1, 1), 20) << "the pixels are a step of their own";
    });
    run();
}

TEST_F(DailyTools, ColourRampBlendsEvenlyRoundedEitherWayRound) {
    // 1 is (0, 0, 42) and 5 is (42, 0, 42): a quarter of 42 is 10.5, three
    // quarters 31.5, both rounded up.
    const std::vector<std::vector<int>> ramp = {
        {0, 0, 42}, {11, 0, 42}, {21, 0, 42}, {32, 0, 42}, {42, 0, 42}};
    // The near end is 6 - far, so the passes run from 1 to 5 and from 5 to 1 and must give the
    // same ramp.
    for (int far : {5, 1}) {
        SCOPED_TRACE(far);
        // Each pass starts the program afresh with its own folder, host and menu helper, so the
        // second does not inherit the palette or colour of the first.
        RunFolder again;
        platform::ScriptedHost h;
        MenuClicks m;
        uint8_t start[256][3];
        tap(h, 222 + 5 * (6 - far), 7);  // the near end: 1 or 5
        h.then([&] { std::memcpy(start, pc().dac, sizeof start); });
        m.choose(h, "Colour Ramp");
        tap(h, 222 + 5 * far, 7).wait_ms(20).then([&] {
            for (int n = 1; n <= 5; n++) EXPECT_EQ(rgb(n), ramp[size_t(n - 1)]) << "colour " << n;
            // Only the colours between the ends may change; 1 and 5 keep their values.
            EXPECT_EQ(changed_entries(start), (std::vector<int>{2, 3, 4}));
            EXPECT_EQ(colour, 6 - far) << "the ramp's far end is not the current colour";
        });
        h.key(ctrl_z).wait_ms(20).then([&] { EXPECT_EQ(changed_entries(start), std::vector<int>{}); });
        // A click off the strip picks nothing and draws nothing.
        m.choose(h, "Colour Ramp");
        tap(h, cell_x(3), cell_y(3)).wait_ms(20).then([&] {
            EXPECT_EQ(changed_entries(start), std::vector<int>{});
            EXPECT_EQ(pattern(3, 3), 0);
        });
        h.key(27);
        // The queued steps run here, while start and ramp, which they refer to, are still in
        // scope.
        ASSERT_TRUE(h.run([] { mosak::main(); })) << h.error();
    }
}

TEST_F(DailyTools, DefaultPaletteIsTheStartUpPaletteAgain) {
    std::string pal;
    // 256 entries of three bytes, kept to the DAC's range of 0 to 63. Entry 1 takes bytes 3, 4 and
    // 5, which is what the checks look for.
    for (int i = 0; i < 768; i++) pal += char(i % 64);
    folder.write("odd.pal", pal);
    pick("Load Palette").answer("odd.pal").check([] { EXPECT_EQ(rgb(1), (std::vector<int>{3, 4, 5})); });
    pick("Default Palette").check([] {
        EXPECT_EQ(std::memcmp(pc().dac, platform::vga_default_palette, sizeof pc().dac), 0);
    });
    // Undo returns to the loaded palette, not to the one at start, so Default Palette is a step of
    // its own.
    press_key(ctrl_z).check([] { EXPECT_EQ(rgb(1), (std::vector<int>{3, 4, 5})); });
    run();
}

TEST_F(DailyTools, ShadeStepsThroughTheRangeSetInOptions) {
    menus.choose(host, "Shade Range");
    // Four steps up end at 20 and nine steps down at 22, so at one step a key the range starts as
    // 16 to 31.
    host.wait_ms(20).extended(right).extended(right).extended(right).extended(right).key(enter);
    host.wait_ms(20).extended(left).extended(left).extended(left).extended(left).extended(left);
    host.extended(left).extended(left).extended(left).extended(left).key(enter).wait_ms(20);
    check([] {
        EXPECT_EQ(shade_first, 20);
        EXPECT_EQ(shade_last, 22);
    });
    // 21 lies in the middle of the new range, with one step free on either side. 30 is outside 20
    // to 22 but inside the range at start, so it would move if the new setting were ignored.
    pick_colour(21).draw(4, 4).draw(5, 4).pick_colour(30).draw(6, 4);
    pick("Shade");
    // The first click takes 21 to 22 and the second leaves it there: shading stops at the end of
    // the range and does not wrap. The loop below does the same downwards with button 2, from 21
    // to 20.
    for (int want : {22, 22}) draw(4, 4).check([want] { EXPECT_EQ(pattern(4, 4), want); });
    for (int want : {20, 20}) {
        tap(host, cell_x(5), cell_y(4), 2);
        check([want] { EXPECT_EQ(pattern(5, 4), want); });
    }
    draw(6, 4).check([] { EXPECT_EQ(pattern(6, 4), 30) << "outside the range"; });
    run();
}

TEST_F(DailyTools, SaveWholeKeepsTheColourZeroEdgesThatSaveTrims) {
    pick_colour(4).draw(5, 5).pick_colour(9).draw(7, 6);
    pick("Save Whole...").answer("whole.pic").check([this] {
        const std::string whole = file("whole.pic");
        // Two size bytes and then one byte a pixel, 482 in all. The assertion stops here on a
        // wrong size, before the bytes are indexed.
        ASSERT_EQ(whole.size(), size_t(2 + 24 * 20));
        EXPECT_EQ(uint8_t(whole[0]), 24);
        EXPECT_EQ(uint8_t(whole[1]), 20);
        EXPECT_EQ(whole, picture_bytes(24, 20, [](int x, int y) {
                      return x == 5 && y == 5 ? 4 : x == 7 && y == 6 ? 9 : 0;
                  }));
        EXPECT_STREQ(picname, "whole.pic");
        EXPECT_FALSE(pattern_unsaved());
    });
    pick("Save as...").answer("trim.pic").check([this] {
        // The drawn pixels span x 5 to 7 and y 5 to 6, so the file is 3 by 2 with rows 4 0 0 and 0
        // 0 9; \11 is octal for 9. The length is given because the string holds zero bytes.
        EXPECT_EQ(file("trim.pic"), std::string("\3\2\4\0\0\0\0\11", 8));
    });
    // At another size and blank, the whole tile comes back as it was.
    pick("Resize Grid").answer("10").answer("10");
    pick("New").pick("Load").answer("whole.pic").press_key(enter).check([] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(ygridsize, 20);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 24; x++)
                ASSERT_EQ(pattern(x, y), x == 5 && y == 5 ? 4 : x == 7 && y == 6 ? 9 : 0) << x << ", " << y;
    });
    // A blank pattern is saved whole too: it is a tile of colour 0.
    pick("New").pick("Save Whole...").answer("blank.pic").check([this] {
        // New clears the pixels but keeps the 24 x 20 size that came with the loaded file.
        EXPECT_EQ(file("blank.pic"), picture_bytes(24, 20, [](int, int) { return 0; }));
    });
    pick("Save Whole...").answer("no/such/folder/x.pic").check([] {
        EXPECT_TRUE(dialog_on_screen::asks("Unable to save file."));
    });
    press_key(enter);
    run();
}

TEST_F(DailyTools, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    const std::string dash = " \xE2\x80\x94 ";
    // The file's part comes before the tool's.
    auto titled = [&](const std::string& file) { return "mosak" + file + dash + "Pencil"; };
    check([&] { EXPECT_EQ(host.title(), titled("")); });
    draw(2, 2).check([&] { EXPECT_EQ(host.title(), titled(" *")); });
    pick("Save as...").answer("bricks.pat").check([&] { EXPECT_EQ(host.title(), titled(dash + "bricks.pat")); });
    draw(3, 3).check([&] { EXPECT_EQ(host.title(), titled(dash + "bricks.pat *")); });
    // Undo back to the saved picture removes the star, so the mark depends on the state of the
    // pattern and not on whether anything was ever drawn.
    press_key(ctrl_z).check([&] { EXPECT_EQ(host.title(), titled(dash + "bricks.pat")); });
    draw(4, 4);
    pick("Save").check([&] { EXPECT_EQ(host.title(), titled(dash + "bricks.pat")); });
    pick("New").check([&] { EXPECT_EQ(host.title(), titled("")); });
    draw(1, 1).check([&] { EXPECT_EQ(host.title(), titled(" *")); });
    pick("Load").answer("bricks.pat").check([&] { EXPECT_EQ(host.title(), titled(dash + "bricks.pat")); });
    // The folder has to exist for the path through walls/.. to open.
    std::filesystem::create_directory(folder.path() + "/walls");
    pick("Save Whole...").answer("walls/../stone.pat").check([&] {
        EXPECT_EQ(host.title(), titled(dash + "stone.pat")) << "the name without its folders";
    });
    pick("Edit Colour").press_key(enter).press_key(enter).press_key(enter).check([&] {
        EXPECT_EQ(host.title(), titled(dash + "stone.pat")) << "colours are not in the file";
    });
    run();
}

// After the file, the title tells what the next click does: the tool by its
// Tools entry, chosen by menu or key, Wrap Drawing when on, and the ramp's
// wait for its far end. The screen does not change for any of it.
TEST_F(DailyTools, TheTitleTellsWhatTheNextClickDoes) {
    const std::string dash = " \xE2\x80\x94 ";
    std::vector<uint8_t> before;
    host.then([&] { before = screen(); });
    press_key('l').check([&] {
        EXPECT_EQ(host.title(), "mosak" + dash + "Line");
        EXPECT_TRUE(screen() == before) << "a tool's key changes no pixel";
    });
    pick("Wrap Drawing").check([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Line, Wrap Drawing"); });
    pick("Colour Ramp").check([&] {
        EXPECT_EQ(host.title(), "mosak" + dash + "Colour Ramp: click the far end");
    });
    pick_colour(40).check([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Line, Wrap Drawing"); });
    pick("Colour Ramp");
    // A key that names no tool also ends the wait for the far end, and the title goes back to the
    // tool chosen before.
    press_key('x').check([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Line, Wrap Drawing"); });
    pick("Highlight").press_key(up).check([&] {
        EXPECT_EQ(host.title(), "mosak" + dash + "Highlight, Wrap Drawing");
    });
    pick("Wrap Drawing");
    press_key('W').check([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Wrap Spill"); });
    pick("Shade").check([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Shade"); });
    run();
}

TEST_F(DailyTools, OneLetterForEachToolInEitherCase) {
    struct Key {
        char letter;
        drawmodetype tool;
    };
    // Neighbouring entries name different tools, so a letter that did nothing would leave the
    // previous tool and fail. Pencil is the tool at start, so it is the later P, after Shade, that
    // proves its key.
    const Key keys[] = {{'p', PENCIL}, {'b', PAINTBRUSH}, {'a', AIRBRUSH}, {'l', LINE},
                        {'f', BOX_FULL}, {'e', BOX_EMPTY}, {'s', SPILL},   {'r', REPLACE},
                        {'v', ENVELOP}, {'d', SHADE},     {'L', LINE},     {'D', SHADE},
                        {'P', PENCIL},  {'E', BOX_EMPTY}};
    for (const Key& k : keys)
        press_key(uint8_t(k.letter)).check([k] { EXPECT_EQ(drawmode, k.tool) << k.letter; });
    // Highlight asks its direction, as its entry does.
    press_key('h').check([] { EXPECT_TRUE(dialog_on_screen::asks("Please choose a direction:")); });
    host.extended(right).wait_ms(20);
    check([] {
        EXPECT_EQ(drawmode, HIGHLIGHT);
        EXPECT_EQ(highlight_direction, 3);
    });
    // Other letters choose nothing; a chosen tool draws at once.
    press_key('z').press_key('Q').check([] { EXPECT_EQ(drawmode, HIGHLIGHT); });
    press_key('l');
    // The drag goes from cell (1, 2) to (6, 2), and both ends belong to the line. No colour is
    // picked in this test, so 15 is the drawing colour at start.
    host.move(cell_x(1), cell_y(2)).wait_ms(5).press().wait_ms(20).move(cell_x(6), cell_y(2)).wait_ms(20);
    host.release().wait_ms(20);
    check([] {
        for (int x = 0; x < 24; x++) EXPECT_EQ(pattern(x, 2), x >= 1 && x <= 6 ? 15 : 0) << x;
    });
    run();
}

}  // namespace
