// The editor started with a picture to open, as `mosak FILE` starts it: the
// picture loads as "Load" loads it, with "Yes" to the resize question.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pattern_run.h"

namespace {

using dialog_on_screen::asks;
using editor_screen::screen_is;

uint8_t stripes(int x, int y) { return uint8_t(1 + (x + 3 * y) % 9); }

using StartPicture = PatternRun;

TEST_F(StartPicture, LargerThanTheGridOpensResizedWithoutAQuestion) {
    const std::string big = picture_bytes(30, 10, stripes);
    folder.write("BIG.PIC", big);
    check([big] {
        EXPECT_FALSE(asks(resize_question));
        EXPECT_EQ(xgridsize, 30);
        EXPECT_EQ(ygridsize, 10);
        EXPECT_EQ(scale, 7);
        EXPECT_TRUE(screen_is(loaded_screen(big, 30, 10, 7)));
        // "Save" then writes it back under its own name.
        EXPECT_STREQ(picname, "BIG.PIC");
    });
    run("BIG.PIC");
}

TEST_F(StartPicture, SmallerOneSitsAtTheTopLeftOfTheStartingGrid) {
    const std::string small = picture_bytes(3, 2, stripes);
    folder.write("SMALL.PIC", small);
    check([small] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_TRUE(screen_is(loaded_screen(small, 24, 20, 8)));
    });
    run("SMALL.PIC");
}

TEST_F(StartPicture, APictureThatCannotBeTakenShowsWhatLoadShows) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: no such file
        const char* message;
    } cases[] = {
        {"MISSING.PIC", "", "Unable to open file."},
        {"SHORT.PIC", std::string("\4\4\1\2", 4), "File is incomplete."},
        {"WIDE.PIC", picture_bytes(200, 3, stripes), range_message.c_str()},
    };
    for (const Case& c : cases) {
        RunFolder own;
        MenuClicks menus_here;
        platform::ScriptedHost here;
        if (!c.bytes.empty()) own.write(c.name, c.bytes);
        here.wait_ms(50).then([&c] {
            EXPECT_TRUE(asks(c.message)) << c.name;
            EXPECT_EQ(xgridsize, 24) << c.name;
        });
        here.key(13).wait_ms(20).key(27);
        EXPECT_TRUE(here.run([&c] { mosak::main(c.name); })) << c.name << ": " << here.error();
    }
}

}  // namespace
