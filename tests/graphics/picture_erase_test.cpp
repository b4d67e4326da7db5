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

TEST_F(PictureErase, MatchesThePixelByPixelTilingForManySizesAndOffsets) {
    std::mt19937 rng(1234);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<uint8_t> expected(64000);
    for (int round = 0; round < 400; ++round) {
        const int w = round < 20 ? round % 5 + 1 : pick(1, 255);
        const int h = round < 20 ? round / 5 + 1 : pick(1, 255);
        const auto p = picture_by(w, h, [&](int, int) { return uint8_t(pick(0, 255)); });
        const int x1 = pick(-20, 340), x2 = pick(-20, 340), y1 = pick(-20, 220), y2 = pick(-20, 220);
        const int xoffset = pick(0, 300), yoffset = pick(0, 300);
        scribble_screen(uint32_t(round));
        std::copy(vmem, vmem + 64000, expected.begin());
        erase_reference(x1, y1, x2, y2, xoffset, yoffset, p, expected.data());
        erase(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(xoffset), int16_t(yoffset), p.data());
        ASSERT_EQ(std::vector<uint8_t>(vmem, vmem + 64000), expected)
            << w << "x" << h << " over (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") offsets "
            << xoffset << "," << yoffset;
    }
}

}  // namespace
