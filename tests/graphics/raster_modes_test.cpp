/*
 * Checks how putpixel and box combine a colour with the pixel already there, using one table for
 * both. The remaining tests cover clipping, the signed result of getpixel, drawing through vmem
 * into another buffer, clearing, and the six-bit palette values. A new mode or a changed rule
 * belongs in the table, where both functions are checked against it.
 */
#include "raster_fixture.h"

namespace {

using RasterModes = RasterTest;

// One pixel value and one colour with the result of each function. The two results differ only for
// colour 0 in mode 4, which putpixel skips and box writes.
struct ModeCase {
    int8_t mode;
    uint8_t pixel, colour;
    uint8_t by_putpixel;  // also a filled box, except in mode 4
    uint8_t by_box;
};

// Modes 0 to 6 replace, xor, or, and, draw where the colour is non-zero, draw where the pixel is
// zero, and add. Other modes leave the pixel alone.
const ModeCase mode_cases[] = {
    // mode, pixel, colour, putpixel result, box result
    {0, 0x5A, 0x0F, 0x0F, 0x0F},
    {0, 0x5A, 0x00, 0x00, 0x00},
    {1, 0x5A, 0x0F, 0x55, 0x55},
    {1, 0xFF, 0xFF, 0x00, 0x00},
    {2, 0x5A, 0x0F, 0x5F, 0x5F},
    {2, 0x00, 0x00, 0x00, 0x00},
    {3, 0x5A, 0x0F, 0x0A, 0x0A},
    {3, 0xFF, 0x81, 0x81, 0x81},
    {4, 0x5A, 0x0F, 0x0F, 0x0F},  // transparent / outline
    {4, 0x5A, 0x00, 0x5A, 0x00},  // colour 0 is skipped, but outline replaces
    {5, 0x00, 0x0F, 0x0F, 0x0F},
    {5, 0x5A, 0x0F, 0x5A, 0x5A},
    {5, 0x01, 0xFF, 0x01, 0x01},
    {6, 0x5A, 0x0F, 0x69, 0x69},
    {6, 0xF0, 0x20, 0x10, 0x10},  // wraps modulo 256
    {6, 0xFF, 0x01, 0x00, 0x00},
    {7, 0x5A, 0x0F, 0x5A, 0x5A},
    {-1, 0x5A, 0x0F, 0x5A, 0x5A},
    {-128, 0x00, 0x0F, 0x00, 0x00},
    {127, 0x33, 0x0F, 0x33, 0x33},
};

TEST_F(RasterModes, PutpixelAndBoxCombineAsTheTableSays) {
    for (const ModeCase& c : mode_cases) {
        set(7, 9, c.pixel);
        putpixel(7, 9, c.colour, c.mode);
        EXPECT_EQ(at(7, 9), c.by_putpixel) << "putpixel mode " << int(c.mode) << " pixel "
                                           << int(c.pixel) << " colour " << int(c.colour);
        // A 3 x 2 box: every pixel of it (border included) is combined once.
        for (int y = 40; y <= 41; ++y)
            for (int x = 30; x <= 32; ++x) set(x, y, c.pixel);
        // Combining a pixel twice would show: in mode 6, 0x5A would become 0x78 instead of 0x69.
        box(30, 40, 32, 41, c.colour, c.mode);
        for (int y = 40; y <= 41; ++y)
            for (int x = 30; x <= 32; ++x)
                EXPECT_EQ(at(x, y), c.by_box) << "box mode " << int(c.mode) << " at " << x << ","
                                              << y << " pixel " << int(c.pixel) << " colour "
                                              << int(c.colour);
    }
}

TEST_F(RasterModes, OffScreenPixelsAreClipped) {
    // Each coordinate must be checked by itself: (-1, 5) would give offset 1599, which is the
    // valid pixel (319, 4).
    const int16_t off[][2] = {{320, 0}, {-1, 5}, {10, 200}, {-1, -1}, {32767, 0}, {0, -32768}};
    for (auto& p : off) {
        putpixel(p[0], p[1], 9, 0);
        EXPECT_EQ(getpixel(p[0], p[1]), 0) << p[0] << "," << p[1];
    }
    EXPECT_EQ(count_nonzero(), 0);
}

TEST_F(RasterModes, GetpixelReadsTheByteAsSigned) {
    set(0, 0, 200);
    set(319, 199, 5);
    // The byte 200 read as signed is 200 - 256 = -56.
    EXPECT_EQ(getpixel(0, 0), int8_t(-56));
    EXPECT_EQ(getpixel(319, 199), 5);
    putpixel(319, 0, 7, 0);
    EXPECT_EQ(vmem[319], 7);
}

TEST_F(RasterModes, VmemStartsOnTheVideoMemory) {
    EXPECT_EQ(vmem, platform::pc().vram);
    // Every primitive follows vmem when it points at an ordinary buffer.
    static uint8_t other[64000];
    vmem = other;
    putpixel(3, 2, 4, 0);
    box(0, 199, 0, 199, 6, 0);
    // vmem goes back before the checks, so count_nonzero looks at the video memory, which must
    // have stayed empty.
    vmem = platform::pc().vram;
    EXPECT_EQ(other[3 + 640], 4);
    EXPECT_EQ(other[63680], 6);
    EXPECT_EQ(count_nonzero(), 0);
}

TEST_F(RasterModes, ClsClearsEveryByte) {
    // SetUp has already cleared the screen, so without this fill cls would have nothing to prove.
    std::memset(vmem, 0xA5, 64000);
    cls();
    EXPECT_EQ(count_nonzero(), 0);
}

TEST_F(RasterModes, SetColourKeepsTheLowSixBits) {
    // 70 - 64 = 6, and -70 is the byte 186, whose low six bits are 58.
    struct { int8_t in; uint8_t out; } cases[] = {
        {70, 6}, {63, 63}, {64, 0}, {127, 63}, {0, 0}, {-1, 63}, {-70, 58}, {-128, 0},
    };
    for (auto& c : cases) {
        set_colour(17, c.in, 5, 9);
        EXPECT_EQ(platform::pc().dac[17][0], c.out) << "red " << int(c.in);
        set_colour(200, 1, 2, c.in);
        EXPECT_EQ(platform::pc().dac[200][2], c.out) << "blue " << int(c.in);
        EXPECT_EQ(platform::pc().dac[200][1], 2);
    }
}

}  // namespace
