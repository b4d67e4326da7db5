// Saves that cannot be written and files that cannot be loaded: each is said
// in a message, and nothing on disk or on the screen is lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/forked_session.h"
#include "e2e/pattern_run.h"
#include "e2e/save_faults.h"
#include "editor/files/recovery.h"
#include "platform/pc/alloc.h"

namespace {

using dialog_on_screen::asks;

const std::string cannot_save = "Unable to save file.";
const std::string cannot_open = "Unable to open file.";
const std::string incomplete = "File is incomplete.";

using PatternFileFailure = PatternRun;

const std::string old_picture("\1\1\7", 3);

// Every name under `folder`, folders ending in '/' so that one replaced by a
// file shows.
std::set<std::string> tree(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.insert(e.path().string() + (e.is_directory() ? "/" : ""));
    return names;
}

// Saves a drawn pixel under `name`; the message must be up, and after its
// Okay the screen and everything under `folder` are as before (no temporary
// file is left behind) and `kept`, if named, still holds old_picture.
void expect_unsavable(PatternRun& t, const std::string& name, const std::string& folder,
                      const std::string& kept) {
    auto before = std::make_shared<std::vector<uint8_t>>();
    auto files = std::make_shared<std::set<std::string>>();
    t.draw(1, 1).check([&t, before, files, folder, kept] {
        *before = PatternRun::screen();
        *files = tree(folder);
        if (!kept.empty()) {
            ASSERT_EQ(t.file(kept), old_picture);
        }
    });
    t.pick("Save as...").answer(name).check([name] { EXPECT_TRUE(asks(cannot_save)) << name; });
    t.press_key(13).check([&t, before, files, name, folder, kept] {
        EXPECT_EQ(PatternRun::screen(), *before) << name;
        EXPECT_EQ(tree(folder), *files) << name;
        EXPECT_EQ(platform::pc().mouse_hide_counter(), 0) << name;
        EXPECT_STREQ(picname, "") << "a name nothing was written under is not taken";
        if (!kept.empty()) {
            EXPECT_EQ(t.file(kept), old_picture) << name;
        }
    });
}

// A save the system refuses, as the user meets it. The files and the fault
// are made in a forked child just before its whole session, so that giving
// up privileges, a mount or a limit stays in that child.
struct SaveFault {
    const char* name;
    const char* typed;   // into "Save as..."
    const char* folder;  // must look the same afterwards
    const char* kept;    // a file of old contents there, or ""
    // Makes the files and the fault; says how, or why it cannot be made here.
    bool (*make)(std::string& note);
};

// A file the user may write is saved in place even in a read-only folder, so
// the file is read-only too.
bool read_only_folder(std::string& note) {
    if (::mkdir("RO", 0755) != 0 || !save_faults::write_text("RO/OLD.PIC", old_picture) ||
        ::chmod("RO/OLD.PIC", 0444) != 0 || ::chmod("RO", 0555) != 0) {
        note = save_faults::failed("making RO");
        return false;
    }
    note = "a folder of mode 0555 holding a file of mode 0444";
    if (!save_faults::without_root_capabilities(note)) return false;
    if (save_faults::can_create_in("RO")) {
        note += ": still writable";
        return false;
    }
    return true;
}

// A file the user may not write stays as it is, even where its folder would
// let a new file be renamed over it.
bool read_only_file(std::string& note) {
    if (::mkdir("ROF", 0755) != 0 || !save_faults::write_text("ROF/OLD.PIC", old_picture) ||
        ::chmod("ROF/OLD.PIC", 0444) != 0) {
        note = save_faults::failed("making ROF");
        return false;
    }
    note = "a file of mode 0444 in a folder of mode 0755";
    if (!save_faults::without_root_capabilities(note)) return false;
    if (::faccessat(AT_FDCWD, "ROF/OLD.PIC", W_OK, AT_EACCESS) == 0 || !save_faults::can_create_in("ROF")) {
        note += ": not as meant";
        return false;
    }
    return true;
}

// A limit of 2 bytes, below the 3 of the picture saved: the write is cut
// short, then refused.
bool file_size_limit_in(const char* folder, std::string& note) {
    const std::string kept = std::string(folder) + "/OLD.PIC";
    if (::mkdir(folder, 0755) != 0 || !save_faults::write_text(kept, old_picture)) {
        note = save_faults::failed("making " + kept);
        return false;
    }
    note = save_faults::limit_file_size(2);
    if (!note.empty()) return false;
    note = "a file size limit of 2 bytes";
    return true;
}

bool file_size_limit(std::string& note) { return file_size_limit_in("LIMIT", note); }

// A second hard link makes the save write in place.
bool file_size_limit_two_links(std::string& note) {
    if (!file_size_limit_in("LINKS", note)) return false;
    if (::link("LINKS/OLD.PIC", "LINKS/OTHER.PIC") != 0) {
        note = save_faults::failed("linking LINKS/OTHER.PIC");
        return false;
    }
    note += ", on one of two hard links";
    return true;
}

// /dev/full cannot stand in: a save refuses a name that is not a plain file
// or a link to one, so it would never write to the device. Where no
// tmpfs can be mounted the file size limit stands in for the full disk.
bool full_disk(std::string& note) {
    if (::mkdir("FULL", 0755) != 0) {
        note = save_faults::failed("making FULL");
        return false;
    }
    const std::string why = save_faults::mount_small_tmpfs("FULL", 16384);
    if (!why.empty()) {
        ::rmdir("FULL");
        const bool made = file_size_limit_in("FULL", note);
        note = "no tmpfs here (" + why + "), so " + note;
        return made;
    }
    if (!save_faults::write_text("FULL/OLD.PIC", old_picture)) {
        note = save_faults::failed("writing FULL/OLD.PIC");
        return false;
    }
    note = save_faults::fill_up("FULL/FILLER");
    if (!note.empty()) return false;
    note = "a 16 KiB tmpfs, filled up";
    return true;
}

bool folder_of_that_name(std::string& note) {
    std::filesystem::create_directories("SUB/DIR");
    if (!save_faults::write_text("SUB/DIR/OLD.PIC", old_picture)) {
        note = save_faults::failed("making SUB/DIR/OLD.PIC");
        return false;
    }
    note = "SUB/DIR is a folder";
    return true;
}

bool missing_folder(std::string& note) {
    note = "there is no folder NOPE";
    return true;
}

const SaveFault save_faults_table[] = {
    {"ReadOnlyFolder", "RO/OLD.PIC", "RO", "RO/OLD.PIC", read_only_folder},
    {"ReadOnlyFile", "ROF/OLD.PIC", "ROF", "ROF/OLD.PIC", read_only_file},
    {"FullDisk", "FULL/OLD.PIC", "FULL", "FULL/OLD.PIC", full_disk},
    {"FileSizeLimit", "LIMIT/OLD.PIC", "LIMIT", "LIMIT/OLD.PIC", file_size_limit},
    {"FileSizeLimitTwoLinks", "LINKS/OLD.PIC", "LINKS", "LINKS/OTHER.PIC", file_size_limit_two_links},
    {"NameIsAFolder", "SUB/DIR", "SUB", "SUB/DIR/OLD.PIC", folder_of_that_name},
    {"FolderIsMissing", "NOPE/X.PIC", ".", "", missing_folder},
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

constexpr int fault_not_made = 77;

struct SaveThatCannotBeWritten : PatternRun, ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveThatCannotBeWritten, SaysSoAndKeepsTheOldFile) {
    const SaveFault& fault = GetParam();
    const forked_session::Result child = forked_session::run(
        [this, &fault] {
            std::string note;
            if (!fault.make(note)) {
                std::cout << note << "\n";
                return fault_not_made;
            }
            std::cout << "fault: " << note << "\n";
            // The signals as the program takes them.
            keep_unsaved_work_on_signals();
            expect_unsavable(*this, fault.typed, fault.folder, fault.kept);
            run();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        120000);
    // A user could not empty a read-only folder when the fixture removes it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
        if (e.is_directory()) ::chmod(e.path().c_str(), 0755);
    ASSERT_TRUE(child.finished) << "the session did not end:\n" << child.out;
    if (child.status == fault_not_made) GTEST_SKIP() << "cannot make the fault here: " << child.out;
    const std::string how = child.out.substr(0, child.out.find('\n'));
    RecordProperty("fault", how);
    std::cout << "[ " << how << " ]\n";
    EXPECT_EQ(child.status, 0) << "signal " << child.signal << "\n" << child.out;
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveThatCannotBeWritten, ::testing::ValuesIn(save_faults_table),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternFileFailure, FileThatCannotBeOpenedSaysSoUnlessCancelled) {
    std::filesystem::create_directory(folder.path() + "/DIR");
    auto before = std::make_shared<std::vector<uint8_t>>();
    draw(2, 2).check([before] { *before = screen(); });
    for (const char* name : {"MISSING.PIC", "DIR", ""}) {
        pick("Load").answer(name).check([name] { EXPECT_TRUE(asks(cannot_open)) << name; });
        press_key(13).check([before, name] {
            EXPECT_EQ(screen(), *before) << name;
            EXPECT_STREQ(picname, "") << name;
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
            EXPECT_STREQ(picname, "KEEP.PIC");
            EXPECT_EQ(listing(), *files);
            EXPECT_EQ(file("KEEP.PIC"), std::string("\1\1\6", 3));
        });
        // "Save" asked for a name, typed too long.
        host.then([] { picname[0] = '\0'; });
        pick("Save").answer(name).check([] { EXPECT_TRUE(asks(cannot_save)); });
        press_key(13).check([this, files] {
            EXPECT_EQ(listing(), *files);
            EXPECT_STREQ(picname, "");
        });
    }
    host.then([] { std::strcpy(picname, "KEEP.PIC"); });
    pick("Load").answer(too_long).check([] { EXPECT_TRUE(asks(cannot_open)); });
    press_key(13).check([] {
        EXPECT_STREQ(picname, "KEEP.PIC");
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
