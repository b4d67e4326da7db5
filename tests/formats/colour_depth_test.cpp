/*
 * Checks that widening a 6-bit colour component to 8 bits rounds to the nearest value and that
 * narrowing undoes it.
 */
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
