// The editor started with a picture to open, as `mosak FILE` starts it: the
// picture opens as "Open..." opens it, at its own size.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pattern_run.h"

namespace {

using dialog_on_screen::asks;

uint8_t stripes(int x, int y) { return uint8_t(1 + (x + 3 * y) % 9); }

using StartPicture = PatternRun;

TEST_F(StartPicture, OpensAtItsOwnSizeLargerOrSmaller) {
    struct Case {
        const char* name;
        int w, h, scale;
    };
    for (const Case& c : {Case{"BIG.PIC", 30, 10, 7}, Case{"SMALL.PIC", 3, 2, 0}}) {
        RunFolder own;
        platform::ScriptedHost here;
        own.write(c.name, picture_bytes(c.w, c.h, stripes));
        here.wait_ms(50).then([&c] {
            EXPECT_FALSE(asks(resize_question)) << c.name;
            EXPECT_TRUE(opened_as(c.w, c.h, stripes)) << c.name;
            if (c.scale != 0) {
                EXPECT_EQ(scale, c.scale);
            }
            // "Save" then writes it back under its own name.
            EXPECT_STREQ(picname, c.name);
        });
        here.key(27);
        EXPECT_TRUE(here.run([&c] { mosak::main(c.name); })) << c.name << ": " << here.error();
    }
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
