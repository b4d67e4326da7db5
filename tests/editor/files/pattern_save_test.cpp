// Saving when the memory for the pattern's copy is not there: a 100 Hz tone
// until a key, and nothing written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor_screen_fixture.h"
#include "platform/pc/alloc.h"

namespace {

using PatternSave = EditorScreen;

TEST_F(PatternSave, WithoutMemoryTheToneSoundsUntilAKey) {
    char folder[] = "/tmp/mosak-save-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string name = std::string(folder) + "/P.PIC";
    std::strcpy(picname, name.c_str());
    put_pattern(3, 2, 7);
    const long live = platform::blocks_live();
    const int hidden = platform::pc().mouse_hide_counter();
    host.then([this] { EXPECT_EQ(host.tone_hz(), 100); }).key('x');
    platform::fail_allocations(0, 1);
    ASSERT_TRUE(host.run([] { save_picture(picname); })) << host.error();
    platform::allow_allocations();
    EXPECT_EQ(host.tone_hz(), 0);
    EXPECT_TRUE(host.script_done());  // the key was taken
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_STREQ(picname, name.c_str());
    EXPECT_EQ(platform::blocks_live(), live);
    EXPECT_EQ(platform::pc().mouse_hide_counter(), hidden);

    // With memory, the same call writes the trimmed pattern.
    ASSERT_TRUE(host.run([] { save_picture(picname); })) << host.error();
    EXPECT_EQ(std::filesystem::file_size(name), 3u);
    EXPECT_EQ(platform::blocks_live(), live);
    std::filesystem::remove_all(folder);
}

}  // namespace
