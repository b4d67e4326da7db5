/*
 * Feeds small menu files to load_menus and checks the global menu table, the menu count and the
 * entry counts it fills in. A file holds the number of menus, then for each menu a title line, an
 * entry count and that many entry lines. The title lands in menu[m][0] and the entries follow from
 * index 1. The cases cover line endings, long lines, counts outside the table's limits and files
 * that end early.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/run_folder.h"
#include "editor/editor.h"

namespace {

struct MenuFile : ::testing::Test {
    RunFolder folder{std::vector<std::string>{}};
    // No load here is expected to produce -99 or the -7 used below, so either value surviving
    // means that load_menus did not write there.
    int16_t count = -99;
    // Two guard slots past the four the table holds.
    int16_t lengths[6] = {-7, -7, -7, -7, -7, -7};

    // The menu table outlives a single test, so the state is reset before each one.
    void SetUp() override { reset_editor_state(); }

    void load(const std::string& bytes) {
        folder.write("TEST.MNU", bytes);
        load_menus(reinterpret_cast<const uint8_t*>("TEST.MNU"), &count, lengths);
    }
    static std::string text(int m, int n) { return reinterpret_cast<const char*>(menu[m][n]); }
};

TEST_F(MenuFile, TitlesKeepTheirLineFeedAndEntriesLoseIt) {
    load("2\nFile\n2\nNew\nExit\nTools\n1\nPencil\n");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(lengths[1], 1);
    EXPECT_EQ(text(0, 0), "File\n");
    EXPECT_EQ(text(0, 1), "New");
    EXPECT_EQ(text(0, 2), "Exit");
    EXPECT_EQ(text(1, 0), "Tools\n");
    EXPECT_EQ(text(1, 1), "Pencil");
}

TEST_F(MenuFile, CarriageReturnLineFeedReadsAsLineFeed) {
    load("2\r\nFile\r\n2\r\nNew\r\nExit\r\nTools\r\n1\r\nPencil\r\n");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(text(0, 0), "File\n");
    EXPECT_EQ(text(0, 2), "Exit");
    EXPECT_EQ(text(1, 1), "Pencil");
}

// The final character of a read is dropped without checking that it is a line feed, so an
// unterminated "Exit" becomes "Exi".
TEST_F(MenuFile, LastEntryWithoutLineFeedLosesItsLastCharacter) {
    load("1\nFile\n2\nNew\nExit");
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(text(0, 2), "Exi");
}

TEST_F(MenuFile, LongLineIsSplitIntoNineteenByteReads) {
    // The first read takes A to S and drops S as if it were the line feed. T to Y then count as
    // the second entry, so "New" is never reached.
    load("1\nFile\n2\nABCDEFGHIJKLMNOPQRSTUVWXY\nNew\n");
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(text(0, 1), "ABCDEFGHIJKLMNOPQR");  // the 19th character is cut
    EXPECT_EQ(text(0, 2), "TUVWXY");              // the rest of the line is the next entry
}

TEST_F(MenuFile, AnEntryOfNineteenCharactersIsKeptWhole) {
    // Its line feed falls just behind the read: taken with it, LF or CR LF,
    // and the next line is the next entry. Twenty characters still split.
    for (const char* end : {"\n", "\r\n"}) {
        load(std::string("1\nOptions\n3\nKeep Screen Colours") + end + "Exit" + end + "ABCDEFGHIJKLMNOPQRST\n");
        EXPECT_EQ(lengths[0], 3);
        EXPECT_EQ(text(0, 1), "Keep Screen Colours");
        EXPECT_EQ(text(0, 2), "Exit");
        // The read takes A to S and drops S. The T left over would be the next entry, but the
        // count of three is already used up.
        EXPECT_EQ(text(0, 3), "ABCDEFGHIJKLMNOPQR");
    }
}

TEST_F(MenuFile, CountsReadAsByAtoi) {
    // Leading blanks, a plus sign and trailing words are accepted around the digits. The count of
    // 0 gives menu "B" a title and no entries.
    load("  2 menus\nA\n1 entry\nx\nB\n+0\n");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths[0], 1);
    EXPECT_EQ(lengths[1], 0);
    EXPECT_EQ(text(1, 0), "B\n");
}

TEST_F(MenuFile, MoreThanFiveMenusKeepsTheFirstFive) {
    std::string file = "6\n";
    for (int m = 0; m < 6; m++) file += "M" + std::to_string(m) + "\n1\nE" + std::to_string(m) + "\n";
    load(file);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(text(4, 0), "M4\n");
    EXPECT_EQ(text(4, 1), "E4");
    // Slot 5 would belong to a sixth menu, so its -7 shows that nothing is stored past the five
    // that are kept.
    EXPECT_EQ(lengths[5], -7);
}

TEST_F(MenuFile, MoreThanTwentyEntriesKeepsTwentyAndTheNextMenu) {
    std::string file = "2\nBig\n25\n";
    for (int n = 1; n <= 25; n++) file += "e" + std::to_string(n) + "\n";
    // Entries 21 to 25 must still be read and discarded; otherwise "e21" would be taken for the
    // second menu's title.
    file += "Next\n1\nExit\n";
    load(file);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths[0], 20);
    EXPECT_EQ(text(0, 20), "e20");
    EXPECT_EQ(text(1, 0), "Next\n");
    EXPECT_EQ(text(1, 1), "Exit");
}

TEST_F(MenuFile, NegativeCountsReadNothing) {
    load("-3\nFile\n1\nNew\n");
    EXPECT_EQ(count, 0);
    // A negative entry count still leaves the menu itself counted, with length 0, unlike a
    // negative menu count, which yields no menu.
    load("1\nFile\n-2\nNew\n");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lengths[0], 0);
}

TEST_F(MenuFile, ShortFileLeavesWhatWasRead) {
    struct Case {
        const char* bytes;
        int16_t menus;
        int16_t first_length;
    };
    // The results reflect what was actually read, not what the file announces: "3\nFile\n" gives
    // one menu with no entries, and -7 marks a length never written. Text cut off by Ctrl-Z still
    // counts, so "Lo" is the second entry. The literal is split after \x1a because the following
    // "ad" are hex digits and would join the escape.
    const Case cases[] = {
        {"", 0, -7},
        {"3\n", 0, -7},
        {"3\nFile\n", 1, 0},
        {"3\nFile\n5\nNew\nLoad\n", 1, 2},
        {"1\nFile\n3\nNew\n\x1aLoad\nSave\n", 1, 1},  // Ctrl-Z ends a text file
        {"1\nFile\n3\nNew\nLo\x1a" "ad\nSave\n", 1, 2},   // for good, even mid-line
        {"2\nFile\n1\nNe\x1a" "w\nTools\n1\nLine\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The array keeps its values between loads, so the marker is restored to keep one case
        // from showing the previous one's length.
        lengths[0] = -7;
        load(c.bytes);
        EXPECT_EQ(count, c.menus);
        EXPECT_EQ(lengths[0], c.first_length);
    }
}

TEST_F(MenuFile, MissingFileGivesNoMenusAndSaysSo) {
    ::testing::internal::CaptureStderr();
    load_menus(reinterpret_cast<const uint8_t*>("NOWHERE.MNU"), &count, lengths);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, 0);
    EXPECT_NE(said.find("NOWHERE.MNU"), std::string::npos) << said;
}

TEST_F(MenuFile, ShippedFileOffersEveryCommand) {
    RunFolder shipped;
    load_menus(reinterpret_cast<const uint8_t*>("MOSAK.MNU"), &count, lengths);
    // An assertion that stops the test here keeps the loops below from indexing past lengths and
    // menu.
    ASSERT_LE(count, menu_count_limit);
    const char* commands[] = {"New",         "Load",        "Save",          "Save as...",
                              "Load Palette", "Exit",       "Show Grid",     "Grid Colour",
                              "Resize Grid", "Optimize Grid", "Pencil",      "Paintbrush",
                              "Airbrush",    "Air Speed",   "Line",          "Full Box",
                              "Empty Box",   "Spill",       "Replace",       "Highlight",
                              "Envelop"};
    // The match is exact, so a changed letter or a stray blank fails, but the command may sit in
    // any menu.
    for (const char* command : commands) {
        bool found = false;
        for (int m = 0; m < count; m++)
            for (int n = 1; n <= lengths[m]; n++) found = found || text(m, n) == command;
        EXPECT_TRUE(found) << command;
    }
    int bar_cells = 0;
    for (int m = 0; m < count; m++) {
        ASSERT_LE(lengths[m], menu_entry_limit);
        // The title's line feed is included and takes up a cell of the bar too. At 6 pixels a cell
        // the limit allows 33 cells, 198 pixels.
        bar_cells += int(std::strlen(reinterpret_cast<const char*>(menu[m][0])));
        for (int n = 1; n <= lengths[m]; n++) EXPECT_LE(text(m, n).size(), 19u);
    }
    EXPECT_LE(bar_cells * 6, 200);  // the bar ends well left of the palette strip
}

}  // namespace
