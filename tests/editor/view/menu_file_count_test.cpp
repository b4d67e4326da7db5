// Counts in the menu file too large for an int: cut to the table's limits
// like any other count beyond them, never wrapped into some small number.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/run_folder.h"
#include "editor/editor.h"

namespace {

struct Case {
    const char* count_line;
    int16_t menus;
};
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << '"' << c.count_line << '"'; }

class MenuFileCount : public ::testing::TestWithParam<Case> {
protected:
    RunFolder folder{std::vector<std::string>{}};
    int16_t count = -99;
    int16_t lengths[menu_count_limit] = {-7, -7, -7, -7, -7};

    void SetUp() override { reset_editor_state(); }
    void load(const std::string& bytes) {
        folder.write("COUNT.MNU", bytes);
        load_menus(reinterpret_cast<const uint8_t*>("COUNT.MNU"), &count, lengths);
    }
};

TEST_P(MenuFileCount, MenuCountBeyondIntIsCutNotWrapped) {
    load(std::string(GetParam().count_line) + "\nA\n1\na\nB\n1\nb\nC\n1\nc\nD\n1\nd\n");
    EXPECT_EQ(count, GetParam().menus);
}

// 2^32 + 1 and its negative wrap to 1 in an int; 19 nines overflow even a long.
INSTANTIATE_TEST_SUITE_P(Counts, MenuFileCount,
                         ::testing::Values(Case{"4294967297", 4}, Case{"-4294967295", 0},
                                           Case{"9999999999999999999", 5}, Case{"3", 3}));

TEST_F(MenuFileCount, EntryCountBeyondIntTakesEveryLineThatFollows) {
    // 2^32 - 1 wraps to -1 in an int, which would read no entry at all.
    load("1\nFile\n4294967295\nNew\nExit\n");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(menu[0][2]), "Exit");
}

}  // namespace
