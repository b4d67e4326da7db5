/*
 * Checks drawing a picture turned and scaled about one of its own pixels. The offset names the
 * picture pixel that lands on the given screen centre, angles are in radians, and calcrotarea
 * reports the enclosing box for the same arguments. Unturned drawings are compared with put,
 * others with a second drawing or with positions worked out by hand. Those positions include the
 * small lag that a quarter turn in single precision brings, so an exact rotation would not match
 * them.
 */
#include <cmath>
#include <vector>

#include "picture_fixture.h"

namespace {

using RotatedPut = RasterTest;

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vmem, vmem + 64000); }

TEST_F(RotatedPut, UnturnedAtScaleOneIsPut) {
    const auto p = numbered_picture(10, 10);
    rotput(160, 100, 0, 0, 0.0f, 1.0f, p.data(), 0);
    EXPECT_EQ(count_nonzero(), 100);
    for (int y = 100; y < 110; ++y)
        for (int x = 160; x < 170; ++x) ASSERT_EQ(at(x, y), pixel_of(p, x - 160, y - 100));
    int16_t x1, y1, x2, y2;
    calcrotarea(160, 100, 0, 0, 0.0f, 1.0f, p.data(), &x1, &y1, &x2, &y2);
    // Both corners are inclusive: ten pixels from column 160 end at 169.
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{160, 100, 169, 109}));
}

TEST_F(RotatedPut, UnturnedMatchesPutInEveryModeAndAtTheEdges) {
    // A third of the pixels are 0, so modes that treat 0 specially show a difference.
    const auto p = picture_by(9, 6, [](int x, int y) { return uint8_t((x + 2 * y) % 3 == 0 ? 0 : 40 * x + y); });
    struct Place {
        int16_t cx, cy, xoffset, yoffset;
    };
    // The second place puts the picture's corner at (-3, -4) and the third runs past the right and
    // bottom edges. The last has an offset outside the picture, which moves the whole drawing to
    // (15, 3).
    for (int8_t mode = 0; mode <= 5; ++mode)
        for (Place pl : {Place{50, 60, 3, 2}, Place{1, 1, 4, 5}, Place{318, 197, 0, 0}, Place{10, 10, -5, 7}}) {
            scribble_screen(uint32_t(40 + mode));
            // put takes the top left corner, so the offset is subtracted first: (50, 60) less (3,
            // 2) is (47, 58).
            put(int16_t(pl.cx - pl.xoffset), int16_t(pl.cy - pl.yoffset), p.data(), mode);
            const auto by_put = screen();
            scribble_screen(uint32_t(40 + mode));
            rotput(pl.cx, pl.cy, pl.xoffset, pl.yoffset, 0.0f, 1.0f, p.data(), mode);
            EXPECT_EQ(screen(), by_put) << "mode " << int(mode) << " centre " << pl.cx << "," << pl.cy;
        }
}

TEST_F(RotatedPut, AddModeAndModesOutsideTheTable) {
    const auto p = picture_of({"3"});
    set(20, 20, 254);
    rotput(20, 20, 0, 0, 0.0f, 1.0f, p.data(), 6);
    // Addition wraps within a byte: 254 + 3 = 257, which leaves 1.
    EXPECT_EQ(at(20, 20), 1);
    // These modes must draw nothing here, whereas putfont takes mode 7 as a copy.
    for (int8_t mode : {int8_t(7), int8_t(-1), int8_t(-128)}) {
        scribble_screen(9);
        const auto before = screen();
        rotput(100, 100, 2, 2, 0.6f, 1.5f, numbered_picture(5, 5).data(), mode);
        EXPECT_EQ(screen(), before) << int(mode);
    }
}

TEST_F(RotatedPut, ScaleZeroActsAsOne) {
    const auto p = numbered_picture(12, 8);
    rotput(100, 90, 6, 4, 0.5f, 0.0f, p.data(), 0);
    const auto at_zero = screen();
    // The screen is emptied so that the second drawing has to produce every pixel itself.
    memset(vmem, 0, 64000);
    rotput(100, 90, 6, 4, 0.5f, 1.0f, p.data(), 0);
    EXPECT_EQ(screen(), at_zero);

    int16_t a[4], b[4];
    calcrotarea(100, 90, 6, 4, 0.5f, 0.0f, p.data(), &a[0], &a[1], &a[2], &a[3]);
    calcrotarea(100, 90, 6, 4, 0.5f, 1.0f, p.data(), &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(std::vector<int16_t>(a, a + 4), std::vector<int16_t>(b, b + 4));
}

TEST_F(RotatedPut, ScaleTwoEndsAtTheLastCornerPixel) {
    rotput(160, 100, 0, 0, 0.0f, 2.0f, picture_of({"123", "456", "789"}).data(), 0);
    // The box ends at the scaled position of the last pixel, 2 * 2 = 4, and not at the end of its
    // doubled width. Three pixels therefore become five columns, and the last one shows once.
    expect_only(160, 100, {"11223", "11223", "44556", "44556", "77889"});
}

TEST_F(RotatedPut, ScaleHalfShowsEveryOtherPixel) {
    rotput(160, 100, 1, 1, 0.0f, 0.5f, numbered_picture(6, 6).data(), 0);
    const auto p = numbered_picture(6, 6);
    std::vector<std::vector<uint8_t>> shown, want;
    for (int y = 0; y < 3; ++y) {
        shown.emplace_back();
        want.emplace_back();
        for (int x = 0; x < 3; ++x) {
            shown.back().push_back(at(160 + x, 100 + y));
            // One screen pixel is two picture pixels, so counting from the offset 1 the columns
            // shown are 1, 3 and 5. A step to the left would reach -1, outside the picture.
            want.back().push_back(pixel_of(p, 1 + 2 * x, 1 + 2 * y));
        }
    }
    EXPECT_EQ(shown, want);
    EXPECT_EQ(count_nonzero(), 9);
}

TEST_F(RotatedPut, QuarterTurnInSinglePrecision) {
    const auto p = numbered_picture(11, 11);
    const float quarter = float(M_PI / 2);
    rotput(160, 100, 5, 5, quarter, 1.0f, p.data(), 0);
    // The box is columns 155..164 and rows 95..104, and the turned picture fills it.
    EXPECT_EQ(count_nonzero(), 100);
    for (int y = 95; y <= 104; ++y)
        for (int x = 155; x <= 164; ++x) ASSERT_NE(at(x, y), 0) << x << "," << y;
    // Below the centre runs the centre row of the picture, rightward, with
    // the centre pixel repeated first.
    EXPECT_EQ(at(160, 100), pixel_of(p, 5, 5));
    EXPECT_EQ(at(160, 101), pixel_of(p, 5, 5));
    // The repeated centre leaves the rest one pixel behind: two rows down shows column 6, not 7.
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(at(160, 100 + k), pixel_of(p, 4 + k, 5)) << k;

    int16_t x1, y1, x2, y2;
    calcrotarea(160, 100, 5, 5, quarter, 1.0f, p.data(), &x1, &y1, &x2, &y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{155, 95, 164, 104}));
}

TEST_F(RotatedPut, QuarterTurnRowReachesSixtyFourPixelsDown) {
    const auto p = picture_by(100, 1, [](int x, int) { return uint8_t(x + 1); });
    rotput(160, 30, 10, 0, float(M_PI / 2), 1.0f, p.data(), 0);
    EXPECT_EQ(at(160, 31), pixel_of(p, 10, 0));
    // The lag must stay at one pixel over a long run: 64 rows down shows column 9 + 64 = 73.
    for (int k = 2; k <= 64; ++k) ASSERT_EQ(at(160, 30 + k), pixel_of(p, 9 + k, 0)) << k;
}

TEST_F(RotatedPut, CalcrotareaIsNotClamped) {
    int16_t x1, y1, x2, y2;
    calcrotarea(0, 199, 10, 10, 0.0f, 3.0f, numbered_picture(20, 30).data(), &x1, &y1, &x2, &y2);
    // The left edge is 0 - 10 * 3 = -30 and the right edge (19 - 10) * 3 = 27. The rows run from
    // 199 - 30 = 169 to 199 + 19 * 3 = 256, well below the screen.
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{-30, 169, 27, 256}));
    // A turn by a small angle: corner positions rounded down after the shift.
    calcrotarea(100, 100, 0, 0, 0.5f, 1.0f, numbered_picture(11, 1).data(), &x1, &y1, &x2, &y2);
    // sin 0.5 * 256 = 122, cos 0.5 * 256 = 224: corner (10, 0) goes to (8, 4).
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{100, 100, 108, 104}));
}

TEST_F(RotatedPut, OffScreenPartIsClippedAndOutsideTheTurnedPictureIsUntouched) {
    // The remainder applies to 30 * y before the sums, so values lie between 1 and 220 and a 0 on
    // the screen means nothing was drawn there.
    const auto p = picture_by(30, 20, [](int x, int y) { return uint8_t(1 + x + 30 * y % 200); });
    rotput(160, 100, 15, 10, 0.8f, 1.3f, p.data(), 0);
    const auto whole = screen();
    memset(vmem, 0, 64000);
    rotput(3, 2, 15, 10, 0.8f, 1.3f, p.data(), 0);  // the same drawing moved up and left
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // The centre moved from (160, 100) to (3, 2), so a pixel's partner in the first
            // drawing lies 157 columns right and 98 rows down.
            const int wx = x + 157, wy = y + 98;
            const uint8_t want = wx < 320 && wy < 200 ? whole[wx + 320 * wy] : 0;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }

    // Turned by 45 degrees, the box corners lie outside the picture.
    memset(vmem, 0, 64000);
    const auto solid = picture_by(20, 20, [](int, int) { return uint8_t(9); });
    rotput(100, 100, 10, 10, float(M_PI / 4), 1.0f, solid.data(), 0);
    int16_t x1, y1, x2, y2;
    calcrotarea(100, 100, 10, 10, float(M_PI / 4), 1.0f, solid.data(), &x1, &y1, &x2, &y2);
    EXPECT_EQ(at(x1, y1), 0);
    EXPECT_EQ(at(x2, y2), 0);
    EXPECT_EQ(at(100, 100), 9);
    // A 20 by 20 picture at scale one covers about 400 pixels. Rounding along the slanted edges
    // changes the exact number, so a tenth either way is accepted.
    EXPECT_GT(count_nonzero(), 360);
    EXPECT_LT(count_nonzero(), 440);
}

TEST_F(RotatedPut, TransparentModeKeepsTheScreenUnderZeroPixels) {
    const auto p = picture_of({"1.1", "...", "1.1"});
    scribble_screen(77);
    const auto before = screen();
    rotput(50, 50, 1, 1, 0.0f, 1.0f, p.data(), 4);
    for (int i = 0; i < 64000; ++i) {
        const int x = i % 320, y = i / 320;
        // The picture covers (49, 49) to (51, 51), and only its four corners are not 0.
        const bool corner = (x == 49 || x == 51) && (y == 49 || y == 51);
        ASSERT_EQ(vmem[i], corner ? 1 : before[i]) << x << "," << y;
    }
}

}  // namespace
