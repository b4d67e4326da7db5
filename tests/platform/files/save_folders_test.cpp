// A program kept to its folders saves inside them and nowhere else, whatever
// the typed name climbs through; the refused name leaves no file anywhere.
#include "platform/files/save_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/safe_file.h"

namespace {

namespace fs = std::filesystem;

// Checks which names may be saved once saving is limited to a list of folders. Each test gets a
// fresh tree with two allowed folders, "folder" and "kept", and runs with "folder" as the current
// directory, so relative names start there. The limit and the current directory outlast a test, so
// TearDown puts both back before it deletes the tree.
class SaveFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's trees.
        root = fs::temp_directory_path() / ("mosak-save-folders-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "folder" / "sub");
        fs::create_directories(root / "kept");
        was = fs::current_path();
        fs::current_path(root / "folder");
        platform::save_only_within({(root / "folder").string(), (root / "kept").string()});
    }
    void TearDown() override {
        platform::save_only_within({});
        fs::current_path(was);
        fs::remove_all(root);
    }
    fs::path root, was;
};

TEST_F(SaveFolders, NamesInsideAreSavedAndNamesLeavingAreRefused) {
    const std::string kept = (root / "kept" / "unsaved.pat").string();
    const std::string outside = (root / "x.pic").string();
    // "sub/../z.pic" climbs but ends inside, so it is allowed; "sub/../../x.pic" ends in the root
    // and is refused. "folderx" only shares its first letters with an allowed folder.
    const struct {
        std::string name;
        bool saved;
        fs::path lands;  // where a saved name's file is
    } cases[] = {
        {"x.pic", true, root / "folder" / "x.pic"},
        {"./sub/y.pic", true, root / "folder" / "sub" / "y.pic"},
        {"sub/../z.pic", true, root / "folder" / "z.pic"},
        {kept, true, root / "kept" / "unsaved.pat"},
        {"../x.pic", false, {}},
        {"sub/../../x.pic", false, {}},
        {outside, false, {}},
        {"/x.pic", false, {}},
        {"../../../../../../../../../../../x.pic", false, {}},
        {".", false, {}},
        {"..", false, {}},
        {(root / "folder").string(), false, {}},
        {(root / "folderx" / "x.pic").string(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked separately because some refused names, such as the one in "folderx", which does
        // not exist, could not be saved even without a limit.
        EXPECT_EQ(platform::may_save(c.name.c_str()), c.saved);
        EXPECT_EQ(platform::save_file(c.name.c_str(), "abc", 3), c.saved);
        if (c.saved) {
            EXPECT_EQ(fs::file_size(c.lands), 3u);
        }
    }
    // "../x.pic", "sub/../../x.pic" and the absolute outside name all lead to this one file.
    EXPECT_FALSE(fs::exists(root / "x.pic"));
}

TEST_F(SaveFolders, NoFoldersGivenLiftsTheLimit) {
    platform::save_only_within({});
    EXPECT_TRUE(platform::save_file("../x.pic", "abc", 3));
    EXPECT_EQ(fs::file_size(root / "x.pic"), 3u);
}

}  // namespace
