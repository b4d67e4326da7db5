// "Keep Screen Colours" in whole runs with the shipped menus: with the
// start-up palette the screen is the same whether it is on or off; with a
// palette people share loaded, every pixel of the menu bar, an open menu, the
// dialogs, the grid lines and the strip's lines takes the entry nearest to
// the colour it has at start-up, and nothing else changes; the choice is
// kept in the settings file between runs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "e2e/pattern_run.h"
#include "editor/files/settings.h"

namespace {

using platform::pc;
using Screen = std::vector<uint8_t>;

// The Tango icon palette's 27 colours, as shared for drawing programs.
const char* const tango =
    "GIMP Palette\nName: Tango\n#\n"
    "252 233  79\n237 212   0\n196 160   0\n252 175  62\n245 121   0\n206  92   0\n"
    "233 185 110\n193 125  17\n143  89   2\n138 226  52\n115 210  22\n 78 154   6\n"
    "114 159 207\n 52 101 164\n 32  74 135\n173 127 168\n117  80 123\n 92  53 102\n"
    "239  41  41\n204   0   0\n164   0   0\n238 238 236\n211 215 207\n186 189 182\n"
    "136 138 133\n 85  87  83\n 46  52  54\n";

// 256 greens from black to a pale green.
std::string greens() {
    std::string text = "GIMP Palette\nName: Greens\n";
    for (int n = 0; n < 256; n++)
        text += std::to_string(n / 4) + " " + std::to_string(n) + " " + std::to_string(n / 5) + "\n";
    return text;
}

// The entry of the DAC nearest (in RGB) to `entry`'s start-up colour; of
// equals, the entry itself, else the lowest.
uint8_t nearest(const uint8_t (&dac)[256][3], int entry) {
    const uint8_t* want = platform::vga_default_palette[entry];
    auto d = [&](int n) {
        int s = 0;
        for (int k = 0; k < 3; k++) s += (dac[n][k] - want[k]) * (dac[n][k] - want[k]);
        return s;
    };
    int best = entry;
    for (int n = 0; n < 256; n++)
        if (d(n) < d(best)) best = n;
    return uint8_t(best);
}

// The screens a run passes through, by name, and the colours they are shown in.
struct Seen {
    std::map<std::string, Screen> screens;
    uint8_t dac[256][3];
};

// A run of its own in a folder of its own, from inside a test.
struct ScreenColoursRun : PatternRun {
    void TestBody() override {}
    // Draws, then optionally turns the option on and loads a palette, then
    // opens a menu and each kind of dialog, noting each screen.
    Seen run_through(bool keep, const std::string& palette) {
        Seen seen;
        auto note = [&](const std::string& name) {
            check([&seen, name] { seen.screens[name] = screen(); });
        };
        pick_colour(40).draw(2, 2).draw(3, 2).pick_colour(15).draw(20, 17);
        if (keep) pick("Keep Screen Colours");
        if (!palette.empty()) {
            folder.write("shared.gpl", palette);
            pick("Load Palette").answer("shared.gpl");
        }
        note("drawn");
        host.then([&] { std::memcpy(seen.dac, pc().dac, sizeof seen.dac); });
        tap(host, 110, 5);  // the Options title
        note("menu");
        tap(host, 300, 190);  // the background: the menu closes, nothing is drawn
        pick("Grid Colour");
        note("number");
        press_key(27);
        note("lines drawn again");  // the frame of the hidden lines is erased
        pick("Load Palette");
        host.type("ab").wait_ms(20);
        note("name");
        press_key(27);
        pick("Load").answer("no such file");
        note("message");
        press_key(13);
        if (!palette.empty()) {
            press_key(ctrl_z);
            note("undone");
        }
        run();
        return seen;
    }
};

// What the screen `plain` (drawn in the parts' own entries) shows with the
// parts mapped for `dac`: the bar, the grid lines, the strip's lines and,
// where `plain` differs from `under`, the screen before, the box drawn there.
Screen mapped(const Screen& plain, const uint8_t (&dac)[256][3], const Screen* under = nullptr) {
    Screen out = plain;
    auto map_at = [&](int x, int y) { out[size_t(x + 320 * y)] = nearest(dac, plain[size_t(x + 320 * y)]); };
    for (int y = 0; y < maxmenuy; y++)
        for (int x = 0; x <= maxmenux; x++) map_at(x, y);
    for (int n = 0; n <= 24; n++)
        for (int y = 15; y <= 175; y++) map_at(5 + 8 * n, y);
    for (int n = 0; n <= 20; n++)
        for (int x = 5; x <= 197; x++) map_at(x, 15 + 8 * n);
    for (int n = 0; n <= 16; n++)
        for (int k = 0; k <= 80; k++) {
            map_at(220 + 5 * n, 5 + k);
            map_at(220 + k, 5 + 5 * n);
        }
    if (!under) return out;
    int x1 = 320, y1 = 200, x2 = -1, y2 = -1;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (plain[size_t(x + 320 * y)] != (*under)[size_t(x + 320 * y)])
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    EXPECT_LE(x1, x2) << "no box drawn";
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) map_at(x, y);
    // A raised box leaves its top-right and bottom-left corners as they were.
    const Screen before = mapped(*under, dac);
    for (auto [x, y] : {std::pair{x2, y1}, {x1, y2}}) {
        const size_t i = size_t(x + 320 * y);
        if (x2 >= 0 && plain[i] == (*under)[i]) out[i] = before[i];
    }
    return out;
}

::testing::AssertionResult same_screen(const Screen& actual, const Screen& expected) {
    for (size_t i = 0; i < expected.size(); i++)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "first difference at (" << i % 320 << ", " << i / 320
                                                 << "): " << int(actual[i]) << ", not " << int(expected[i]);
    return ::testing::AssertionSuccess();
}

Seen plain_run() {
    ScreenColoursRun plain;
    return plain.run_through(false, "");
}

TEST(ScreenColours, WithTheStartUpPaletteOnAndOffGiveTheSameScreens) {
    const Seen off = plain_run();
    ScreenColoursRun r;
    const Seen on = r.run_through(true, "");
    ASSERT_EQ(on.screens.size(), 6u);
    for (const auto& [name, screen] : off.screens) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(same_screen(on.screens.at(name), screen));
    }
}

TEST(ScreenColours, ASharedPaletteGivesEveryPartTheNearestEntryAndLeavesThePatternAlone) {
    const Seen off = plain_run();
    const Screen& drawn = off.screens.at("drawn");
    for (const auto& [palette_name, palette] : {std::pair{"Tango", std::string(tango)}, {"Greens", greens()}}) {
        SCOPED_TRACE(palette_name);
        ScreenColoursRun r;
        const Seen on = r.run_through(true, palette);
        EXPECT_NE(std::memcmp(on.dac, platform::vga_default_palette, sizeof on.dac), 0) << "the palette loaded";
        EXPECT_TRUE(same_screen(on.screens.at("drawn"), mapped(drawn, on.dac)));
        const std::pair<const char*, const char*> boxes[] = {
            {"menu", "drawn"}, {"number", "drawn"}, {"name", "lines drawn again"}, {"message", "lines drawn again"}};
        for (auto [name, before] : boxes) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(same_screen(on.screens.at(name), mapped(off.screens.at(name), on.dac, &off.screens.at(before))));
        }
        // Undone, the palette and the parts' own entries come back.
        EXPECT_TRUE(same_screen(on.screens.at("undone"), drawn));
        // Without the option the parts keep their entries, whatever they show.
        ScreenColoursRun kept_off;
        const Seen loaded = kept_off.run_through(false, palette);
        EXPECT_TRUE(same_screen(loaded.screens.at("number"), off.screens.at("number")));
    }
}

// Tango makes entry 8, the grid lines' own, brown and entry 15, the dialogs'
// white, mauve: with the option on the lines take its dark grey (85, 87,
// 83), the 26th colour, and the text a white the palette still holds.
TEST(ScreenColours, TangoGivesGreyLinesAndWhiteText) {
    ScreenColoursRun r;
    const Seen on = r.run_through(true, tango);
    auto rgb = [&](int n) { return std::vector<int>(on.dac[n], on.dac[n] + 3); };
    EXPECT_EQ(rgb(8), (std::vector<int>{35, 22, 0}));
    EXPECT_EQ(rgb(15), (std::vector<int>{43, 31, 42}));
    EXPECT_EQ(on.screens.at("drawn")[5 + 320 * 100], 25);
    const Screen& number = on.screens.at("number");
    int own = 0, white = 0;
    for (int y = 88; y < 94; y++)
        for (int x = 139; x < 181; x++) {
            const uint8_t p = number[size_t(x + 320 * y)];
            own += p == 15;
            white += rgb(p) == std::vector<int>{63, 63, 63};
        }
    EXPECT_EQ(own, 0);
    EXPECT_GT(white, 10) << "the title \"Colour:\"";
}

struct KeptSetting : ::testing::Test {
    RunFolder folder;
    std::string file = folder.path() + "/config/mosak/settings";
    void SetUp() override { keep_settings_in(file); }
    void TearDown() override { keep_settings_in(""); }

    // One run: loads Tango and tells whether the bar is mapped.
    bool bar_mapped_in_a_run(bool toggle) {
        MenuClicks menus;
        platform::ScriptedHost host;
        folder.write("tango.gpl", tango);
        if (toggle) menus.choose(host, "Keep Screen Colours");
        menus.choose(host, "Load Palette");
        host.type("tango.gpl\n").wait_ms(50);
        bool mapped = false;
        host.then([&] { mapped = pc().vram[2 + 320 * 5] != 22; });  // the bar's background
        host.key(27);
        EXPECT_TRUE(host.run([] { mosak::main(); })) << host.error();
        return mapped;
    }
};

TEST_F(KeptSetting, TheChoiceSurvivesARestart) {
    EXPECT_FALSE(bar_mapped_in_a_run(false)) << "off at the first start";
    EXPECT_TRUE(bar_mapped_in_a_run(true));
    EXPECT_EQ(file_text(file), "keep-screen-colours on\n");
    EXPECT_TRUE(bar_mapped_in_a_run(false)) << "still on after a restart";
    EXPECT_FALSE(bar_mapped_in_a_run(true)) << "turned off";
    EXPECT_EQ(file_text(file), "keep-screen-colours off\n");
}

TEST_F(KeptSetting, AMissingOrBrokenFileGivesTheDefaults) {
    const char* const broken[] = {"keep-screen-colours yes\n", "keep-screen-colours on\nsome words\n",
                                  "keep-screen-colours on off\n", "\x01\x02\x03", "keep-screen-colours"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(folder.path() + "/config/mosak");
        folder.write("config/mosak/settings", text);
        EXPECT_FALSE(bar_mapped_in_a_run(false));
    }
    folder.write("config/mosak/settings", "# kept by mosak\n\nkeep-screen-colours on\n");
    EXPECT_TRUE(bar_mapped_in_a_run(false)) << "comments and blank lines are no fault";
}

TEST(SettingsFile, LiesInTheConfigFolderTheEnvironmentNames) {
    struct Case {
        const char* config;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/mosak/settings"},
        {nullptr, "/home/u", "/home/u/.config/mosak/settings"},
        {"relative", "/home/u", "/home/u/.config/mosak/settings"},  // a relative folder is no folder
        {"", "/home/u", "/home/u/.config/mosak/settings"},
        {nullptr, nullptr, ""},
    };
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const char* old_home = std::getenv("HOME");
    const std::string saved_config = old_config ? old_config : "", saved_home = old_home ? old_home : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(settings_file_from_environment(), c.expected);
    }
    old_config ? ::setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    old_home ? ::setenv("HOME", saved_home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
