#include "formats/colour_depth.h"

#include <gtest/gtest.h>

TEST(ColourDepth, EverySixBitValueComesBackThroughEightBits) {
    for (int v = 0; v < 64; v++) {
        EXPECT_EQ(formats::narrow8(formats::widen6(uint8_t(v))), v) << v;
        EXPECT_EQ(formats::widen6(uint8_t(v)), (v * 255 + 31) / 63) << v;
    }
    EXPECT_EQ(formats::widen6(63), 255);
    EXPECT_EQ(formats::narrow8(255), 63);
    // Narrowing rounds too: 2 * 63 / 255 is 0.49 and 3 * 63 / 255 is 0.74.
    EXPECT_EQ(formats::narrow8(2), 0);
    EXPECT_EQ(formats::narrow8(3), 1);
}

// A file's 8-bit colour survives while the colour shown is still its own;
// an entry changed since is widened as a whole.
TEST(ColourDepth, KeptColoursStayWhileTheColourShownIsTheirs) {
    formats::palette8 kept{};
    kept[0] = 204, kept[1] = 1, kept[2] = 130;  // entry 0: no value a multiple of 4
    kept[3] = 7, kept[4] = 8, kept[5] = 9;      // entry 1
    formats::palette6 shown = formats::narrowed(kept);
    shown[5] = 40;  // entry 1's blue edited
    const formats::palette8 out = formats::kept_where_shown(shown, kept);
    EXPECT_EQ(out[0], 204);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 130);
    EXPECT_EQ(out[3], formats::widen6(shown[3])) << "the whole entry widens, not its blue alone";
    EXPECT_EQ(out[4], formats::widen6(shown[4]));
    EXPECT_EQ(out[5], formats::widen6(40));
    EXPECT_EQ(out[6], 0) << "black stays black";
    shown[6] = 63 | 64;  // the DAC keeps the low 6 bits
    EXPECT_EQ(formats::kept_where_shown(shown, kept)[6], 255);
}
