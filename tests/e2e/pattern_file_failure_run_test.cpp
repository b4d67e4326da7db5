// Saves that cannot be written and files that cannot be loaded: each is said
// in a message, and nothing on disk or on the screen is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/pattern_run.h"
#include "platform/alloc.h"

namespace {

using dialog_on_screen::asks;

const std::string cannot_save = "Unable to save file.";
const std::string cannot_open = "Unable to open file.";
const std::string incomplete = "File is incomplete.";

using PatternFileFailure = PatternRun;

// Saves a drawn pixel under `name`; the message must be up, and after its
// Okay the screen, the folder and `kept` (a file of old contents) are as before.
void expect_unsavable(PatternRun& t, const std::string& name, const std::string& kept = "") {
    auto before = std::make_shared<std::vector<uint8_t>>();
    auto files = std::make_shared<std::set<std::string>>();
    const std::string old = kept.empty() ? "" : t.file(kept);
    t.draw(1, 1).check([&t, before, files] {
        *before = PatternRun::screen();
        *files = t.listing();
    });
    t.pick("Save as...").answer(name).check([name] { EXPECT_TRUE(asks(cannot_save)) << name; });
    t.press_key(13).check([&t, before, files, name, kept, old] {
        EXPECT_EQ(PatternRun::screen(), *before) << name;
        EXPECT_EQ(t.listing(), *files) << name;  // no temporary file left behind
        EXPECT_EQ(platform::pc().mouse_hide_counter(), 0) << name;
        if (!kept.empty()) {
            EXPECT_EQ(t.file(kept), old) << name;
        }
    });
}

TEST_F(PatternFileFailure, SaveThatCannotBeWrittenSaysSo) {
    std::filesystem::create_directory(folder.path() + "/DIR");
    folder.write("DIR/OLD.PIC", "\1\1\7");
    expect_unsavable(*this, "DIR");          // the name is a folder
    expect_unsavable(*this, "NOPE/X.PIC");   // the folder is missing
    check([this] {
        EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/DIR"));
        EXPECT_EQ(file("DIR/OLD.PIC"), "\1\1\7");
        EXPECT_STREQ(picname, "NOPE/X.PIC");
    });
    run();
}

TEST_F(PatternFileFailure, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
    std::filesystem::create_directory(folder.path() + "/RO");
    folder.write("RO/OLD.PIC", "\1\1\7");
    ::chmod((folder.path() + "/RO").c_str(), 0555);
    expect_unsavable(*this, "RO/OLD.PIC", "RO/OLD.PIC");
    run();
    ::chmod((folder.path() + "/RO").c_str(), 0755);
}

TEST_F(PatternFileFailure, FileThatCannotBeOpenedSaysSoUnlessCancelled) {
    std::filesystem::create_directory(folder.path() + "/DIR");
    auto before = std::make_shared<std::vector<uint8_t>>();
    draw(2, 2).check([before] { *before = screen(); });
    for (const char* name : {"MISSING.PIC", "DIR", ""}) {
        pick("Load").answer(name).check([name] { EXPECT_TRUE(asks(cannot_open)) << name; });
        press_key(13).check([before, name] {
            EXPECT_EQ(screen(), *before) << name;
            EXPECT_STREQ(picname, name);
        });
    }
    pick("Load");
    host.type("MISSING.PIC").key(27);
    check([before] {
        EXPECT_FALSE(asks(cannot_open));
        EXPECT_EQ(screen(), *before);
    });
    run();
}

TEST_F(PatternFileFailure, FileThatEndsEarlyLoadsNothing) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one size byte", "\5"},
        {"30 x 10, 50 pixels", std::string("\36\12", 2) + std::string(50, '\3')},
        {"3 x 3, 8 pixels", std::string("\3\3", 2) + std::string(8, '\4')},
    };
    auto before = std::make_shared<std::vector<uint8_t>>();
    draw(2, 2).check([before] { *before = screen(); });
    for (const Case& c : cases) {
        folder.write("CUT.PIC", c.bytes);
        // Said at once: the resize question is never reached.
        pick("Load").answer("CUT.PIC").check([c] { EXPECT_TRUE(asks(incomplete)) << c.what; });
        press_key(13).check([before, c] {
            EXPECT_EQ(screen(), *before) << c.what;
            EXPECT_EQ(platform::pc().mouse_hide_counter(), 0) << c.what;
            EXPECT_EQ(xgridsize, 24);
            EXPECT_EQ(ygridsize, 20);
        });
    }
    run();
}

TEST_F(PatternFileFailure, NoMemoryForThePictureLoadsNothingSilently) {
    folder.write("ONE.PIC", std::string("\1\1\11", 3));
    // A first load counts the allocations a load makes; the picture is the last.
    auto made = std::make_shared<long>();
    auto live = std::make_shared<long>();
    host.then([made] { *made = platform::allocations_made(); });
    pick("Load").answer("ONE.PIC").check([made] {
        *made = platform::allocations_made() - *made;
        EXPECT_EQ(pattern(0, 0), 9);
    });
    auto before = std::make_shared<std::vector<uint8_t>>();
    draw(0, 0).check([before, made, live] {
        *before = screen();
        *live = platform::blocks_live();
        platform::fail_allocations(int(*made - 1), 1);
    });
    pick("Load").answer("ONE.PIC").check([before, live] {
        platform::allow_allocations();
        EXPECT_EQ(screen(), *before);  // no message either
        EXPECT_EQ(platform::blocks_live(), *live);
        EXPECT_EQ(platform::pc().mouse_hide_counter(), 0);
    });
    run();
    platform::allow_allocations();
}

TEST_F(PatternFileFailure, NamesTooLongForTheEditorAreNeverCut) {
    const std::string too_long(300, 'n');
    folder.write("KEEP.PIC", std::string("\1\1\6", 3));
    auto files = std::make_shared<std::set<std::string>>();
    draw(1, 1).check([this, files] { *files = listing(); });
    for (const std::string& name : {too_long, std::string(257, 'n')}) {
        host.then([] { std::strcpy(picname, "KEEP.PIC"); });
        pick("Save as...").answer(name).check([] { EXPECT_TRUE(asks(cannot_save)); });
        press_key(13).check([this, files] {
            EXPECT_STREQ(picname, "");
            EXPECT_EQ(listing(), *files);
            EXPECT_EQ(file("KEEP.PIC"), std::string("\1\1\6", 3));
        });
        // "Save" asked for a name, typed too long.
        pick("Save").answer(name).check([] { EXPECT_TRUE(asks(cannot_save)); });
        press_key(13).check([this, files] { EXPECT_EQ(listing(), *files); });
    }
    host.then([] { std::strcpy(picname, "KEEP.PIC"); });
    pick("Load").answer(too_long).check([] { EXPECT_TRUE(asks(cannot_open)); });
    press_key(13).check([] {
        EXPECT_STREQ(picname, "");
        EXPECT_EQ(pattern(1, 1), 15);
    });
    // 256 characters is still a name.
    const std::string folders = "sub/" + std::string(120, 'd');
    std::filesystem::create_directories(folder.path() + "/" + folders);
    const std::string longest = folders + "/" + std::string(131, 'n');
    ASSERT_EQ(longest.size(), 256u);
    pick("Save as...").answer(longest).check([this, longest] {
        EXPECT_EQ(picname, longest);
        EXPECT_EQ(file(longest), std::string("\1\1\17", 3));
    });
    run();
}

}  // namespace
