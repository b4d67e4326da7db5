// With fonts only a pixel or two in size the buttons and wells reach past the
// box the dialogs draw; every dialog must still put back all it drew on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

namespace {

struct FontSize {
    uint8_t w, h;
};
std::ostream& operator<<(std::ostream& out, const FontSize& s) { return out << int(s.w) << "x" << int(s.h); }

// A font of the given size whose glyphs are every other pixel ink.
std::string write_font(const FontSize& s) {
    char name[] = "/tmp/mosak-small-font-XXXXXX";
    const int fd = mkstemp(name);
    FILE* out = fdopen(fd, "wb");
    std::fputc(s.w, out);
    std::fputc(s.h, out);
    for (int i = 0; i < 32 * s.w * s.h; ++i) std::fputc(0xAA, out);
    std::fclose(out);
    return name;
}

class SmallFontDialog : public ::testing::TestWithParam<FontSize> {
protected:
    std::unique_ptr<platform::ScriptedHost> host;
    std::vector<uint8_t> before;
    long blocks = 0;

    void SetUp() override {
        const std::string path = write_font(GetParam());
        ASSERT_EQ(load_font(path.c_str()), 1);
        std::remove(path.c_str());
        host = std::make_unique<platform::ScriptedHost>();
        vmem = platform::pc().vram;
        initmouse();
        // Not one of the dialog colours, and different in every neighbour.
        for (int i = 0; i < 64000; ++i) vmem[i] = uint8_t(100 + (i * 7 + i / 320 * 13) % 100);
        before.assign(vmem, vmem + 64000);
        blocks = platform::blocks_live();
    }
    void TearDown() override {
        host.reset();
        unload_font();
    }

    ::testing::AssertionResult screen_put_back() const {
        for (int i = 0; i < 64000; ++i)
            if (vmem[i] != before[size_t(i)])
                return ::testing::AssertionFailure() << "pixel (" << i % 320 << ", " << i / 320 << ") is "
                                                     << int(vmem[i]) << ", was " << int(before[size_t(i)]);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(SmallFontDialog, ButtonDialogPutsBackItsButtons) {
    uint8_t used = 99;
    host->key(27);
    ASSERT_TRUE(host->run([&] { used = choose("Resize?", 2, "Yes", 13, "No", 27); })) << host->error();
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(screen_put_back());
    EXPECT_EQ(platform::blocks_live(), blocks);
}

TEST_P(SmallFontDialog, TextDialogPutsBackItsButtonsAndWell) {
    for (int buttons : {0, 2}) {
        int8_t used = -1;
        std::string text;
        host->type("ab\n");
        ASSERT_TRUE(host->run([&] {
            text = buttons ? taketext("Name?", &used, 2, "Okay", 13, "Cancel", 27) : taketext("Name?", &used, 0);
        })) << host->error();
        EXPECT_EQ(text, "ab") << buttons << " buttons";
        EXPECT_EQ(used, 0) << buttons << " buttons";
        EXPECT_TRUE(screen_put_back()) << buttons << " buttons";
    }
    EXPECT_EQ(platform::blocks_live(), blocks);
}

TEST_P(SmallFontDialog, ValueDialogPutsBackItsWell) {
    int16_t value = 7;
    host->key(13);
    ASSERT_TRUE(host->run([&] { adjust_value("Speed:", &value, 1, 100); })) << host->error();
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(screen_put_back());
    EXPECT_EQ(platform::blocks_live(), blocks);
}

// 1 and 2 pixels are where the parts reach out; 6 x 6 is the shipped size;
// a size of 0 is a font of empty glyphs, with no character cell at all.
INSTANTIATE_TEST_SUITE_P(Sizes, SmallFontDialog,
                         ::testing::Values(FontSize{1, 1}, FontSize{2, 2}, FontSize{1, 4}, FontSize{3, 1},
                                           FontSize{6, 6}, FontSize{0, 6}, FontSize{6, 0}, FontSize{0, 0}));

}  // namespace
