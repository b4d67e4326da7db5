#include <random>
#include <vector>

#include "picture_fixture.h"

namespace {

using PictureErase = RasterTest;

// The tiling written out pixel by pixel, the way it is defined.
void erase_reference(int x1, int y1, int x2, int y2, int xoffset, int yoffset,
                     const std::vector<uint8_t>& pic, uint8_t* screen) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    x1 = clamp(x1, 319), x2 = clamp(x2, 319), y1 = clamp(y1, 199), y2 = clamp(y2, 199);
    const int w = pic[0], h = pic[1];
    for (int y = y1; y <= y2; ++y) {
        const int cy = (y + yoffset) % h;
        for (int x = x1; x <= x2; ++x) screen[x + 320 * y] = pic[2 + (x + xoffset) % w + w * cy];
    }
}

TEST_F(PictureErase, OffsetsShiftThePhase) {
    const auto p = picture_of({"123", "456"});
    erase(0, 0, 2, 1, 0, 0, p.data());
    expect_only(0, 0, {"123.", "456.", "...."});

    memset(vmem, 0, 64000);
    erase(0, 0, 2, 1, 1, 0, p.data());
    expect_only(0, 0, {"231.", "564.", "...."});

    memset(vmem, 0, 64000);
    erase(0, 0, 6, 2, 0, 1, p.data());
    expect_only(0, 0, {"4564564", "1231231", "4564564", "......."});
}

TEST_F(PictureErase, TilingIsAnchoredToTheScreen) {
    const auto p = picture_of({"123", "456"});
    erase(3, 2, 5, 3, 0, 0, p.data());  // starts a whole tile in
    expect_only(3, 2, {"123", "456"});

    memset(vmem, 0, 64000);
    erase(4, 0, 5, 0, 0, 0, p.data());  // starts mid tile
    expect_only(3, 0, {".23"});
}

TEST_F(PictureErase, CornersInEitherOrderAndClampedToTheScreen) {
    const auto p = picture_of({"12", "34"});
    erase(318, 199, 330, 197, 0, 0, p.data());
    expect_only(316, 196, {"....", "..34", "..12", "..34"});  // rows 197..199 are odd, even, odd

    memset(vmem, 0, 64000);
    erase(-10, -10, -5, -5, 0, 0, p.data());  // wholly off: the clamped corner pixel
    expect_only(0, 0, {"1.", ".."});
}

// Runs erase over a scribbled screen and compares every pixel with the reference.
::testing::AssertionResult tiles_like_reference(const std::vector<uint8_t>& p, int x1, int y1, int x2, int y2,
                                                int xoffset, int yoffset, uint32_t seed) {
    std::vector<uint8_t> expected(64000);
    scribble_screen(seed);
    std::copy(vmem, vmem + 64000, expected.begin());
    erase_reference(x1, y1, x2, y2, xoffset, yoffset, p, expected.data());
    erase(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(xoffset), int16_t(yoffset), p.data());
    for (int i = 0; i < 64000; ++i)
        if (vmem[i] != expected[i])
            return ::testing::AssertionFailure()
                   << int(p[0]) << "x" << int(p[1]) << " over (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                   << ") offsets " << xoffset << "," << yoffset << ": pixel (" << i % 320 << "," << i / 320
                   << ") is " << int(vmem[i]) << ", expected " << int(expected[i]);
    return ::testing::AssertionSuccess();
}

TEST_F(PictureErase, MatchesThePixelByPixelTilingForManySizesAndOffsets) {
    std::mt19937 rng(1234);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 400; ++round) {
        const int w = round < 20 ? round % 5 + 1 : pick(1, 255);
        const int h = round < 20 ? round / 5 + 1 : pick(1, 255);
        const auto p = picture_by(w, h, [&](int, int) { return uint8_t(pick(0, 255)); });
        const int x1 = pick(-20, 340), x2 = pick(-20, 340), y1 = pick(-20, 220), y2 = pick(-20, 220);
        const int xoffset = pick(0, 300), yoffset = pick(0, 300);
        ASSERT_TRUE(tiles_like_reference(p, x1, y1, x2, y2, xoffset, yoffset, uint32_t(round)));
    }
}

// The shapes the background refill is made of: full-width bands taller than
// the picture, narrow columns, short rows of every length up to a few
// periods, rectangles hanging off each edge, for periods below, at and above
// the block sizes the rows are copied in.
TEST_F(PictureErase, MatchesThePixelByPixelTilingForBandsColumnsAndShortRows) {
    struct Shape {
        int x1, y1, x2, y2;
    };
    const Shape shapes[] = {
        {0, 0, 319, 199},     {0, 176, 319, 199},  {-30, 40, 400, 199}, {0, 0, 0, 199},
        {319, 0, 319, 199},   {0, 15, 4, 175},     {301, 0, 319, 86},   {198, 0, 219, 86},
        {198, 86, 319, 176},  {61, 0, 218, 11},    {5, 5, 7, 150},      {100, 3, 101, 199},
        {200, -50, 210, 250}, {-5, -5, 2, 2},      {310, 190, 330, 230}, {17, 9, 17 + 31, 120},
        {17, 9, 17 + 32, 120}, {17, 9, 17 + 33, 120}, {40, 0, 40 + 254, 60},
    };
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1},   {2, 3},   {7, 3},    {15, 2},  {16, 16}, {17, 5},
                            {24, 20}, {31, 4}, {32, 1}, {33, 33}, {100, 100}, {255, 1}, {1, 255}, {255, 255}};
    const int offsets[][2] = {{0, 0}, {1, 1}, {20, 5}, {199, 200}, {200, 13}, {32767, 32767}};
    uint32_t seed = 1;
    for (const auto& size : sizes) {
        const auto p = numbered_picture(size[0], size[1]);
        for (const Shape& r : shapes)
            for (const auto& off : offsets)
                ASSERT_TRUE(tiles_like_reference(p, r.x1, r.y1, r.x2, r.y2, off[0], off[1], seed++));
    }
}

TEST_F(PictureErase, EveryRowLengthAndPhaseOfAShortRow) {
    for (int w : {1, 3, 8, 16, 24, 40}) {
        const auto p = numbered_picture(w, 3);
        for (int run = 1; run <= 130; ++run)
            for (int xoffset : {0, 1, w / 2, w - 1})
                ASSERT_TRUE(tiles_like_reference(p, 50, 10, 50 + run - 1, 16, xoffset, 2, uint32_t(run)));
    }
}

// Negative sums lie outside what callers pass; the phase still lands inside
// the picture, as if the tiling went on to the left of and above the screen.
TEST_F(PictureErase, NegativeOffsetsStayInsideThePicture) {
    const auto p = picture_of({"123", "456"});
    erase(0, 0, 3, 1, -1, -1, p.data());
    expect_only(0, 0, {"6456", "3123", "...."});
}

}  // namespace
