// Comparing runs of bytes eight at a time: every length, with the one
// difference at every place, including the tail shorter than eight.
#include "platform/pc/screen_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(SameBytes, FindsOneDifferenceAtAnyPlaceOfAnyLength) {
    for (size_t n = 0; n <= 19; n++) {
        std::vector<uint8_t> a(n + 1), b(n + 1);
        for (size_t i = 0; i <= n; i++) a[i] = b[i] = uint8_t(i * 37 + 1);
        b[n] ^= 0xFF;  // past the end: never compared
        EXPECT_TRUE(same_bytes(a.data(), b.data(), n)) << n << " bytes";
        for (size_t at = 0; at < n; at++) {
            std::vector<uint8_t> c = a;
            c[at] ^= 0x80;
            EXPECT_FALSE(same_bytes(a.data(), c.data(), n)) << n << " bytes, changed at " << at;
        }
    }
}

}  // namespace
}  // namespace platform
