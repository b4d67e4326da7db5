// The entry a part of the screen takes: the one nearest in RGB to its
// start-up colour, the part's own entry among equals, else the lowest.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "editor/view/screen_colours.h"
#include "platform/pc/emulated_pc.h"

namespace {

struct Case {
    const char* what;
    int entry;
    // Entries given other colours than the start-up ones: index, r, g, b.
    std::vector<std::array<int, 4>> changes;
    int expected;
};

TEST(NearestEntry, TakesTheNearestColourAndGoesToTheOwnEntryOrTheLowestOnATie) {
    const Case cases[] = {
        {"the start-up palette: every entry itself", 15, {}, 15},
        {"white is duplicated nowhere; moved, the nearest grey is taken", 15, {{15, 0, 0, 0}}, 31},
        {"black: 0 itself, though 248 to 255 are black too", 0, {}, 0},
        {"black moved away: the lowest of the others that are black", 0, {{0, 63, 0, 0}}, 16},
        {"an exact copy lower down does not win over the own entry", 40, {{3, 63, 0, 0}}, 40},
        {"two equally near: the lower", 8, {{8, 63, 63, 0}, {100, 22, 21, 21}, {90, 20, 21, 21}}, 90},
        {"nearer beats lower", 8, {{8, 63, 63, 0}, {100, 21, 21, 22}, {90, 23, 21, 21}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t dac[256][3];
        std::memcpy(dac, platform::vga_default_palette, sizeof dac);
        for (const auto& [n, r, g, b] : c.changes) {
            dac[n][0] = uint8_t(r);
            dac[n][1] = uint8_t(g);
            dac[n][2] = uint8_t(b);
        }
        EXPECT_EQ(nearest_entry(dac, uint8_t(c.entry)), c.expected);
    }
}

}  // namespace
