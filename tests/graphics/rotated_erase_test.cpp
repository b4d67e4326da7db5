/*
 * Checks the fill that tiles a rectangle with a picture turned and scaled about a centre. The
 * tiling is tied to screen coordinates: the centre shows the tile pixel given by its own position
 * modulo the picture's size, and the turn and the scale work outward from there. Results are
 * compared with the plain erase, with a snapshot of the screen, or with tile positions worked out
 * by hand.
 */
#include <cmath>
#include <vector>

#include "picture_fixture.h"

namespace {

using RotatedErase = RasterTest;

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vmem, vmem + 64000); }

TEST_F(RotatedErase, UnturnedAtScaleOneIsErase) {
    const auto p = picture_by(7, 5, [](int x, int y) { return uint8_t(10 * y + x + 1); });
    struct Rect {
        int16_t x1, y1, x2, y2, cx, cy;
    };
    // The rectangles are the full screen, one inside it, one past the left and bottom edges and
    // one past the right and top. Without a turn or scale the centre must make no difference, so
    // it varies freely.
    for (Rect r : {Rect{0, 0, 319, 199, 160, 100}, Rect{13, 27, 101, 88, 3, 190}, Rect{-9, 190, 6, 260, 0, 0},
                   Rect{300, -4, 400, 3, 319, 199}}) {
        scribble_screen(1);
        erase(r.x1, r.y1, r.x2, r.y2, 0, 0, p.data());
        const auto by_erase = screen();
        scribble_screen(1);
        roterase(r.x1, r.y1, r.x2, r.y2, r.cx, r.cy, 0.0f, 1.0f, p.data());
        EXPECT_EQ(screen(), by_erase) << r.x1 << "," << r.y1 << " centre " << r.cx << "," << r.cy;
    }
}

TEST_F(RotatedErase, CornersOutOfOrderFillNothing) {
    const auto p = numbered_picture(4, 4);
    scribble_screen(2);
    const auto before = screen();
    // Here x1 is greater than x2; in the next call y1 is greater than y2.
    roterase(50, 10, 40, 20, 45, 15, 0.3f, 1.0f, p.data());
    roterase(40, 20, 50, 10, 45, 15, 0.3f, 1.0f, p.data());
    EXPECT_EQ(screen(), before);
}

TEST_F(RotatedErase, WritesOnlyInsideItsClampedRectangle) {
    const auto p = numbered_picture(9, 6);
    scribble_screen(3);
    const auto before = screen();
    roterase(-5, 185, 10, 250, 4, 190, 0.9f, 1.7f, p.data());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The rectangle is cut to columns 0 to 10 and rows 185 to 199.
            if (x > 10 || y < 185) {
                ASSERT_EQ(at(x, y), before[x + 320 * y]) << x << "," << y;
            }
        }
    }
    // Inside, every pixel is some tile pixel.
    for (int y = 185; y < 200; ++y)
        for (int x = 0; x <= 10; ++x) ASSERT_GE(at(x, y), 1);
}

TEST_F(RotatedErase, CentreKeepsItsPhaseAtAnyAngleAndScale) {
    const auto p = numbered_picture(13, 11);
    for (float ang : {0.4f, 1.9f, -2.7f})
        for (float scale : {1.0f, 0.6f, 2.5f}) {
            memset(vmem, 0, 64000);
            roterase(0, 0, 319, 199, 200, 77, ang, scale, p.data());
            // 200 mod 13 is 5 and 77 mod 11 is 0, so tile pixel (5, 0) is expected here each time.
            EXPECT_EQ(at(200, 77), pixel_of(p, 200 % 13, 77 % 11)) << ang << " " << scale;
        }
}

TEST_F(RotatedErase, QuarterTurnInSinglePrecision) {
    const auto p = picture_by(150, 7, [](int x, int y) { return uint8_t(x + 100 * (y == 2)); });
    roterase(100, 50, 220, 180, 160, 100, float(M_PI / 2), 1.0f, p.data());
    // The centre shows tile pixel (160 mod 150, 100 mod 7) = (10, 2); the
    // k-th pixel below it the one k places further left in that row.
    EXPECT_EQ(at(160, 100), pixel_of(p, 10, 2));
    // Adding 150 keeps the remainder positive: for k = 63, 10 - 63 + 150 gives column 97.
    for (int k = 1; k <= 63; ++k) ASSERT_EQ(at(160, 100 + k), pixel_of(p, (10 - k + 150) % 150, 2)) << k;
    // The sine is 63/64, not 1: the 64th pixel repeats the 63rd, and the
    // pixel right of the centre stays in the centre's tile pixel.
    EXPECT_EQ(at(160, 164), at(160, 163));
    EXPECT_EQ(at(161, 100), pixel_of(p, 10, 2));
}

TEST_F(RotatedErase, ScaleMagnifiesTheTiling) {
    const auto p = picture_by(5, 3, [](int x, int y) { return uint8_t(1 + x + 5 * y); });
    roterase(0, 0, 319, 199, 100, 60, 0.0f, 2.0f, p.data());
    for (int d = -10; d <= 10; ++d) {
        // The shift rounds down for negative d as well, so d = 0 and 1 show tile column 0 while d
        // = -1 and -2 both show column 4.
        const int tile_x = ((100 + (d >> 1)) % 5 + 5) % 5;
        EXPECT_EQ(at(100 + d, 60), pixel_of(p, tile_x, 60 % 3)) << d;
    }
}

}  // namespace
