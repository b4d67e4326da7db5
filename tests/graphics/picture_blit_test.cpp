/*
 * Checks get, put and scaleput, which copy rectangles between the frame buffer and pictures: a
 * width byte, a height byte, then the pixels row by row. Captures are compared with the screen
 * they came from, and drawings with small digit patterns. expect_only counts set pixels over the
 * whole screen, so a test that draws several times clears vmem in between. The modes of put and
 * scaleput are compared with each other as well as with fixed results.
 */
#include <vector>

#include "picture_fixture.h"

namespace {

using PictureBlit = RasterTest;

TEST_F(PictureBlit, GetOrdersItsCornersAndTakesSinglePixels) {
    scribble_screen(7);
    // Both corners are included: columns 1 to 10 and rows 2 to 20 give 10 x 19 pixels, plus the
    // two size bytes.
    std::vector<uint8_t> one(3), a(10 * 19 + 2), b(10 * 19 + 2);
    get(5, 5, 5, 5, one.data());
    EXPECT_EQ(one, (std::vector<uint8_t>{1, 1, at(5, 5)}));
    get(10, 20, 1, 2, a.data());
    get(1, 2, 10, 20, b.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 19);
    EXPECT_EQ(pixel_of(a, 9, 18), at(10, 20));
}

TEST_F(PictureBlit, GetGivesZeroForPositionsOffTheScreen) {
    set(0, 0, 7);
    set(1, 0, 8);
    // The 99s show that get writes the zeros for columns -2 and -1 rather than leaving those bytes
    // alone.
    std::vector<uint8_t> p(6, 99);
    get(-2, 0, 1, 0, p.data());
    EXPECT_EQ(p, (std::vector<uint8_t>{4, 1, 0, 0, 7, 8}));

    // Every side of the screen at once: rows and columns off it read as 0.
    scribble_screen(3);
    std::vector<uint8_t> big(330 * 4 + 2, 99);
    get(-5, 198, 324, 201, big.data());
    // 330 - 256 = 74 is what the byte holds, so the loop below steps by 330 itself; pixel_of would
    // use the wrapped width.
    EXPECT_EQ(big[0], uint8_t(330));  // the size byte wraps; the pixels are all there
    EXPECT_EQ(big[1], 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 330; ++x) {
            const int sx = x - 5, sy = 198 + y;
            const uint8_t want = sx >= 0 && sx < 320 && sy < 200 ? at(sx, sy) : 0;
            ASSERT_EQ(big[2 + x + 330 * y], want) << x << "," << y;
        }
}

TEST_F(PictureBlit, PutOfAFreshCaptureRestoresTheScreen) {
    scribble_screen(11);
    std::vector<uint8_t> before(vmem, vmem + 64000);
    std::vector<uint8_t> p(40 * 30 + 2);
    get(300, 180, 339, 209, p.data());  // sticks out right and below
    box(0, 0, 319, 199, 0, 0);
    put(300, 180, p.data(), 0);
    for (int y = 180; y < 200; ++y)
        for (int x = 300; x < 320; ++x) ASSERT_EQ(at(x, y), before[x + 320 * y]);
    EXPECT_EQ(at(299, 180), 0);
}

TEST_F(PictureBlit, PutSkipsOffScreenPositionsButConsumesTheirPixels) {
    const auto p = picture_of({"12345", "67891"});
    // Columns -3 to -1 swallow 1, 2 and 3, so 4 lands on column 0. If the skipped pixels were not
    // consumed, the row would start with 1.
    put(-3, 0, p.data(), 0);
    expect_only(0, 0, {"45.", "91.", "..."});

    memset(vmem, 0, 64000);
    put(318, 198, p.data(), 0);
    expect_only(317, 197, {"...", ".12", ".67"});

    memset(vmem, 0, 64000);
    put(2, -1, p.data(), 0);
    expect_only(0, 0, {"..67891", "......."});
}

TEST_F(PictureBlit, PutAddModeAndInvalidModesDrawNothing) {
    const auto p = numbered_picture(6, 4);
    // Mode 6 adds in putpixel, box and scaleput, but put treats it like an unknown mode.
    for (int8_t mode : {int8_t(6), int8_t(7), int8_t(-1), int8_t(127)}) {
        scribble_screen(5);
        std::vector<uint8_t> before(vmem, vmem + 64000);
        put(10, 10, p.data(), mode);
        EXPECT_EQ(std::vector<uint8_t>(vmem, vmem + 64000), before) << int(mode);
    }
}

TEST_F(PictureBlit, TransparentAndUnderModes) {
    const auto p = picture_of({"1.2", ".3."});
    // The 9s lie under the picture's 0, so a plain copy would give 1.2 where the transparent mode
    // must give 192.
    box(0, 0, 2, 0, 9, 0);
    put(0, 0, p.data(), 4);
    expect_only(0, 0, {"192", ".3.", "..."});

    memset(vmem, 0, 64000);
    set(0, 0, 9);
    set(1, 1, 8);
    put(0, 0, picture_of({"123", "456"}).data(), 5);
    expect_only(0, 0, {"923", "486"});
}

// put and scaleput at 1.0 agree in every mode both accept, on a screen that
// mixes zero and non-zero pixels under a picture that does too.
TEST_F(PictureBlit, ScaleputAtOneMatchesPutInModesZeroToFive) {
    // Zeros fall where x and y agree modulo 4. The other values reach at most 12 * 17 + 6 * 5 =
    // 234, so none wraps round to 0.
    const auto p = picture_by(13, 7, [](int x, int y) { return uint8_t((x * 37 + y * 91) % 4 == 0 ? 0 : x * 17 + y * 5); });
    struct Place {
        int16_t x, y;
    };
    // The places lie inside the screen, over its top left corner, and over its bottom right one,
    // where 313 + 13 and 196 + 7 pass the edges.
    for (int8_t mode = 0; mode <= 5; ++mode)
        for (Place at : {Place{40, 50}, Place{-4, -2}, Place{313, 196}}) {
            scribble_screen(uint32_t(mode) + 1);
            put(at.x, at.y, p.data(), mode);
            std::vector<uint8_t> by_put(vmem, vmem + 64000);
            // The same seed rebuilds the same background, which modes 1 to 5 need for a fair
            // comparison.
            scribble_screen(uint32_t(mode) + 1);
            scaleput(at.x, at.y, 1.0f, 1.0f, p.data(), mode);
            EXPECT_EQ(std::vector<uint8_t>(vmem, vmem + 64000), by_put)
                << "mode " << int(mode) << " at " << at.x << "," << at.y;
        }
}

TEST_F(PictureBlit, ScaleputHalfDoublesAndTwoHalves) {
    // The factor is the step through the picture per screen pixel: 0.5 shows each pixel twice, 2.0
    // takes every second one.
    scaleput(10, 10, 0.5f, 0.5f, picture_of({"12", "34"}).data(), 0);
    expect_only(10, 10, {"1122", "1122", "3344", "3344"});

    memset(vmem, 0, 64000);
    scaleput(10, 10, 2.0f, 2.0f, picture_of({"1234", "5678", "9123", "4567"}).data(), 0);
    expect_only(10, 10, {"13", "92"});
}

TEST_F(PictureBlit, ScaleputDrawsThroughPutpixelInAllSevenModes) {
    const auto p = picture_of({"3"});
    set(5, 5, 250);
    scaleput(5, 5, 1.0f, 1.0f, p.data(), 6);
    // Mode 6 adds, 250 + 3 = 253; mode 7 then leaves that value as it is.
    EXPECT_EQ(at(5, 5), 253);
    scaleput(5, 5, 1.0f, 1.0f, p.data(), 7);
    EXPECT_EQ(at(5, 5), 253);
    // Positions off the screen are skipped.
    scaleput(-1, 199, 0.5f, 0.5f, p.data(), 0);
    // At 0.5 the single pixel covers columns -1 and 0 and rows 199 and 200, of which only (0, 199)
    // is on the screen.
    EXPECT_EQ(at(0, 199), 3);
    EXPECT_EQ(count_nonzero(), 2);
}

TEST_F(PictureBlit, ScaleputWithoutAPositiveFactorDrawsNothing) {
    const auto p = numbered_picture(3, 3);
    for (float f : {0.0f, -1.0f}) {
        scaleput(5, 5, f, 1.0f, p.data(), 0);
        scaleput(5, 5, 1.0f, f, p.data(), 0);
    }
    EXPECT_EQ(count_nonzero(), 0);
}

}  // namespace
