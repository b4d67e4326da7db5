// Saving and loading the pattern through the menus, checked on disk and on
// the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/pattern_run.h"

namespace {

using dialog_on_screen::asks;
using dialog_on_screen::asks_for_text;
using editor_screen::screen_is;

using LoadSave = PatternRun;

// The strokes sit away from the origin, so the test sees both the trimming on save and the move to
// the top left on load.
TEST_F(LoadSave, SavedPatternComesBackTrimmedToTheTopLeft) {
    pick_colour(4).draw(3, 2).draw(4, 2).pick_colour(9).draw(5, 4).pick_colour(15).draw(3, 4);
    pick("Save as...").check([] { EXPECT_TRUE(asks_for_text(name_question)); });
    answer("PAT.PIC").check([this] {
        // Columns 3-5 and rows 2-4 hold the strokes, so the file is 3 x 3: two size bytes and nine
        // pixels in row order. The explicit length of 11 keeps the zero pixels from ending the
        // string early.
        EXPECT_EQ(file("PAT.PIC"), std::string("\3\3"
                                               "\4\4\0"
                                               "\0\0\0"
                                               "\17\0\11",
                                               11));
        EXPECT_STREQ(picname, "PAT.PIC");
    });
    // "New" drops the name first, so the name found after the load can only have come from the
    // load.
    pick("New").check([] { EXPECT_STREQ(picname, ""); });
    pick("Load").check([] { EXPECT_TRUE(asks_for_text(load_question)); });
    answer("PAT.PIC").check([this] {
        // A picture that fits asks nothing; the rest of the screen is rebuilt.
        EXPECT_TRUE(screen_is(loaded_screen(file("PAT.PIC"), 24, 20, 8)));
        EXPECT_STREQ(picname, "PAT.PIC");
        EXPECT_EQ(xgridsize, 24);
    });
    // The calls above only queue input and checks; run() adds the closing Escape and then plays
    // them inside the editor.
    run();
}

TEST_F(LoadSave, SinglePixelIsAOneByOnePictureThatLoadsAtTheOrigin) {
    draw(3, 2);
    pick("Save as...").answer("ONE.PIC").check([this] {
        EXPECT_EQ(file("ONE.PIC"), std::string("\1\1\17", 3));
    });
    // No "New" comes before this load, so the stroke at (3, 2) is still there and the load itself
    // has to clear it.
    pick("Load").answer("ONE.PIC").check([] {
        EXPECT_EQ(pattern(0, 0), 15);
        EXPECT_EQ(pattern(3, 2), 0);
        EXPECT_TRUE(screen_is(loaded_screen(std::string("\1\1\17", 3), 24, 20, 8)));
    });
    run();
}

// "Save" over a link, one of two hard links and a private file changes what
// they hold and nothing else.
TEST_F(LoadSave, SavingKeepsLinksAndModes) {
    namespace fs = std::filesystem;
    const std::string at = folder.path() + "/";
    folder.write("REAL.PIC", "old");
    // The target is relative, so it resolves inside the run folder, next to the link.
    fs::create_symlink("REAL.PIC", at + "LINK.PIC");
    folder.write("HARD.PIC", "old");
    fs::create_hard_link(at + "HARD.PIC", at + "SAME.PIC");
    folder.write("MINE.PIC", "old");
    ::chmod((at + "MINE.PIC").c_str(), 0600);
    const std::string saved("\1\1\17", 3);
    draw(3, 2);
    for (const char* name : {"LINK.PIC", "HARD.PIC", "MINE.PIC"}) pick("Save as...").answer(name);
    // Capturing by reference works here because run() plays this check before the locals go out of
    // scope.
    check([&] {
        EXPECT_TRUE(fs::is_symlink(at + "LINK.PIC"));
        EXPECT_EQ(fs::hard_link_count(at + "HARD.PIC"), 2u);
        struct stat st;
        ASSERT_EQ(::stat((at + "MINE.PIC").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // REAL.PIC and SAME.PIC were never typed as names; they hold the new bytes only if the
        // save wrote through the link and into the shared file instead of putting a new file in
        // its place.
        for (const char* name : {"REAL.PIC", "HARD.PIC", "SAME.PIC", "MINE.PIC"}) EXPECT_EQ(file(name), saved) << name;
    });
    run();
    EXPECT_EQ(listing().size(), 7u) << "the data files and the five names, no temporary";
}

// Gives 1 to 9 and never 0, so a picture pixel can't pass for an empty cell. Neighbours differ by
// 1 along a row and by 3 down a column (modulo 9), which makes a shifted picture show up.
uint8_t wide_pixel(int x, int y) { return uint8_t(1 + (x + 3 * y) % 9); }

TEST_F(LoadSave, LargerPictureOffersToResize) {
    struct Case {
        const char* answer;
        uint8_t key;
        int w, h, scale, line_colour;
    };
    // The picture is 30 x 10: its width alone exceeds the 24 x 20 grid. Enter takes the picture's
    // size, Escape keeps the grid and its colour 9.
    const Case cases[] = {{"Yes", 13, 30, 10, 7, 8}, {"No", 27, 24, 20, 8, 9}};
    const std::string big = picture_bytes(30, 10, wide_pixel);
    folder.write("BIG.PIC", big);
    for (const Case& c : cases) {
        pick("New");
        // A grid colour of 9 first: only a resize sets it back to 8.
        grid_colour_9();
        // The grid must still be 24 wide while the question is up. The case is captured by value,
        // since the check runs after this loop has ended.
        pick("Load").answer("BIG.PIC").check([c] {
            EXPECT_TRUE(asks(resize_question)) << c.answer;
            EXPECT_EQ(xgridsize, 24);
        });
        press_key(c.key).check([c, big] {
            EXPECT_EQ(xgridsize, c.w) << c.answer;
            EXPECT_EQ(ygridsize, c.h) << c.answer;
            EXPECT_EQ(scale, c.scale) << c.answer;
            EXPECT_EQ(gridcolour, c.line_colour) << c.answer;
            // "No": 24 columns shown, rows 10-19 empty, the rest overhangs.
            EXPECT_TRUE(screen_is(loaded_screen(big, c.w, c.h, c.scale, c.line_colour)))
                << c.answer;
        });
        // Puts back the start-up colour and size for the next case, as "Yes" leaves a 30 x 10
        // grid. The colour is set as a script step; a plain assignment here would take effect
        // before the run starts.
        host.then([] { gridcolour = 8; });
        pick("Resize Grid").answer("24").answer("20");
    }
    run();
}

TEST_F(LoadSave, PictureBeyondTheGridLimitKeepsTheSize) {
    const std::string wide = picture_bytes(200, 3, wide_pixel);
    folder.write("WIDE.PIC", wide);
    pick("Load").answer("WIDE.PIC").check([] { EXPECT_TRUE(asks(resize_question)); });
    press_key(13).check([] { EXPECT_TRUE(asks(range_message)); });
    press_key(13).check([wide] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(ygridsize, 20);
        // Column 99 lies at screen x 220 + 99 = 319, the last one; columns 100-199 are clipped.
        // The expected value is 1 + (99 + 6) % 9 = 7.
        EXPECT_EQ(pattern(99, 2), wide_pixel(99, 2));  // drawn out to the screen's edge
        EXPECT_TRUE(screen_is(loaded_screen(wide, 24, 20, 8)));
    });
    run();
}

// Both files have width 0 and no pixel bytes. Five rows fit the grid and load without a question;
// 30 rows (octal 36) exceed its 20, so the resize is offered and then refused because 0 is outside
// 1-100.
TEST_F(LoadSave, ZeroSizeByteLoadsAnEmptyPatternOfTheSameSize) {
    folder.write("FLAT.PIC", std::string("\0\5", 2));
    folder.write("TALL.PIC", std::string("\0\36", 2));
    const std::string empty("\1\1\0", 3);
    // The stroke gives each load something to clear.
    draw(0, 0).pick("Load").answer("FLAT.PIC").check([empty] {
        EXPECT_TRUE(screen_is(loaded_screen(empty, 24, 20, 8)));
    });
    draw(0, 0).pick("Load").answer("TALL.PIC").check([] { EXPECT_TRUE(asks(resize_question)); });
    press_key(13).check([] { EXPECT_TRUE(asks(range_message)); });
    press_key(13).check([empty] {
        EXPECT_EQ(ygridsize, 20);
        EXPECT_TRUE(screen_is(loaded_screen(empty, 24, 20, 8)));
    });
    run();
}

TEST_F(LoadSave, CancelledNameIsNotTakenAndTheNextSaveAsksAgain) {
    for (const char* entry : {"Save", "Save as..."}) {
        pick("New").draw(1, 1);
        pick(entry).check([] { EXPECT_TRUE(asks_for_text(name_question)); });
        // Typed through the host directly, because answer() would end the line with Enter and
        // accept the name.
        host.type("LATER.PIC").key(27);
        check([this] {
            EXPECT_EQ(listing().count("LATER.PIC"), 0u);
            EXPECT_STREQ(picname, "");
        });
        // A name kept from the cancelled dialog would let "Save" write without asking.
        pick("Save").check([] { EXPECT_TRUE(asks_for_text(name_question)); });
        host.key(27);
        check([this] { EXPECT_EQ(listing().count("LATER.PIC"), 0u); });
    }
    run();
}

TEST_F(LoadSave, EmptyNameSavesNothingAndLeavesNoName) {
    draw(2, 2).pick("Save as...").answer("").check([this] {
        EXPECT_STREQ(picname, "");
        // Just the two data files that the run folder starts with.
        EXPECT_EQ(listing().size(), 2u);
    });
    pick("Save").check([] { EXPECT_TRUE(asks_for_text(name_question)); });
    answer("NOW.PIC").check([this] { EXPECT_EQ(file("NOW.PIC"), std::string("\1\1\17", 3)); });
    run();
}

TEST_F(LoadSave, EmptyPatternWritesNothingAndKeepsTheOldFile) {
    folder.write("OLD.PIC", "\1\1\7");
    pick("Save as...").answer("OLD.PIC").check([this] {
        EXPECT_EQ(file("OLD.PIC"), "\1\1\7");
        // The two data files and OLD.PIC, so no temporary file is left either.
        EXPECT_EQ(listing().size(), 3u);
        EXPECT_STREQ(picname, "") << "nothing was written under it";
        EXPECT_TRUE(screen_is(editor_screen::startup_frame()));
    });
    run();
}

TEST_F(LoadSave, CancelledLoadChangesNothing) {
    folder.write("ONE.PIC", std::string("\1\1\11", 3));
    // Filled by the first check and compared in the second, so it has to outlive both lambdas.
    std::vector<uint8_t> before;
    draw(4, 4).check([&before] { before = screen(); });
    pick("Load");
    host.type("ONE.PIC").key(27);
    check([&before] {
        EXPECT_EQ(screen(), before);
        EXPECT_STREQ(picname, "");
        // The file's only pixel, colour 9, would have landed here; the stroke at (4, 4) leaves
        // this one 0.
        EXPECT_EQ(pattern(0, 0), 0);
    });
    run();
}

}  // namespace
