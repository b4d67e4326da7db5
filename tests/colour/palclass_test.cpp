/*
 * Checks the palette types from arithmetic to hardware: scaling single colours and whole palettes,
 * loading a palette from disk, and sending it to the emulated DAC. Components are expected in the
 * range 0 to 63 after scaling. The file tests share a fixture that owns a temporary file, and the
 * last test powers on the global emulated PC and compares its DAC afterwards.
 */
#include "colour/palclass.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"

namespace {

// One table row: `in` scaled by `ratio` must give exactly `out`.
struct ScaleCase {
    colourtype in;
    float ratio;
    colourtype out;
};

// The sign of the ratio is dropped, fractions are cut off and results stop at 63: 30 * 2.5 = 75
// gives 63, and 3 * 0.9 = 2.7 gives 2. With 63 * 4.1 = 258.3 the product also exceeds a byte, so a
// cap applied after narrowing would be caught.
TEST(ColourScaling, TruncatesAndSaturates) {
    const ScaleCase cases[] = {
        {{10, 20, 30}, 0.5f, {5, 10, 15}},
        {{10, 20, 30}, 2.5f, {25, 50, 63}},
        {{10, 20, 30}, -0.5f, {5, 10, 15}},
        {{10, 20, 30}, 0.0f, {0, 0, 0}},
        {{63, 63, 63}, 4.1f, {63, 63, 63}},
        {{1, 2, 3}, 0.9f, {0, 1, 2}},
    };
    for (const ScaleCase& c : cases) {
        colourtype copy = c.in;
        colourtype product = copy * c.ratio;
        EXPECT_EQ(copy.red, c.in.red) << "operator* must leave its operand alone";
        EXPECT_EQ(product.red, c.out.red) << "ratio " << c.ratio;
        EXPECT_EQ(product.green, c.out.green) << "ratio " << c.ratio;
        EXPECT_EQ(product.blue, c.out.blue) << "ratio " << c.ratio;
        // The copy still holds the input at this point, so both operators are judged from the same
        // start.
        copy *= c.ratio;
        EXPECT_EQ(copy.blue, c.out.blue) << "operator*= must change its operand";
    }
}

// Ratios with no finite product: a zero component stays 0 (0 times infinity is
// not a number), everything else saturates, and a ratio that is not a number
// gives 0 rather than an undefined conversion.
TEST(ColourScaling, RatiosWithoutAFiniteProduct) {
    const ScaleCase cases[] = {
        {{0, 1, 63}, INFINITY, {0, 63, 63}},
        {{0, 1, 63}, -INFINITY, {0, 63, 63}},
        {{10, 20, 30}, NAN, {0, 0, 0}},
    };
    for (const ScaleCase& c : cases) {
        colourtype product = c.in * c.ratio;
        EXPECT_EQ(product.red, c.out.red) << "ratio " << c.ratio;
        EXPECT_EQ(product.green, c.out.green) << "ratio " << c.ratio;
        EXPECT_EQ(product.blue, c.out.blue) << "ratio " << c.ratio;
    }
}

TEST(PaletteScaling, ScalesEveryEntry) {
    palettetype p{};
    for (int n = 0; n < 256; n++) p.colour[n] = {uint8_t(n % 64), 40, 2};
    palettetype half = p * 0.5f;
    // Entry 33 would read 16 if the product had been written back into p.
    EXPECT_EQ(p.colour[33].red, 33);
    for (int n = 0; n < 256; n++) {
        EXPECT_EQ(half.colour[n].red, (n % 64) / 2);
        EXPECT_EQ(half.colour[n].green, 20);
    }
    p *= 2.0f;
    // 40 * 2 = 80 stops at 63, while 2 * 2 = 4 stays below the cap.
    EXPECT_EQ(p.colour[40].red, 63);
    EXPECT_EQ(p.colour[40].blue, 4);
}

// Each test fills the file through write(), and TearDown deletes it even after a fatal assertion.
class PaletteFile : public ::testing::Test {
protected:
    // Each test its own file: ctest runs them side by side.
    std::string path = ::testing::TempDir() + "palette-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(getpid()) + ".pal";
    void write(const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        // ASSERT_NE needs a function that returns void, and it leaves only this helper, not the
        // calling test.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(PaletteFile, LoadsEntriesInOrderAndIgnoresTrailingBytes) {
    // A palette takes 256 * 3 = 768 bytes, so 32 are left over. Entry n starts at byte 3n: entry
    // 100 starts at 300, and 300 % 64 = 44 is its red.
    std::vector<uint8_t> bytes(800);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = uint8_t(i % 64);
    write(bytes);
    palettetype p{};
    EXPECT_EQ(p.load(path.c_str()), 1);
    for (int n = 0; n < 256; n++) {
        EXPECT_EQ(p.colour[n].red, (3 * n) % 64);
        EXPECT_EQ(p.colour[n].green, (3 * n + 1) % 64);
        EXPECT_EQ(p.colour[n].blue, (3 * n + 2) % 64);
    }
}

TEST_F(PaletteFile, MissingOrShortFileLeavesThePaletteUnchanged) {
    palettetype p{};
    p.colour[0] = {1, 2, 3};
    p.colour[255] = {4, 5, 6};
    EXPECT_EQ(p.load((path + ".missing").c_str()), 0);
    // One byte short of a palette. The filler 9 differs from the marks in the first and last
    // entries, so a partial copy reaching either would show.
    write(std::vector<uint8_t>(767, 9));
    EXPECT_EQ(p.load(path.c_str()), 0);
    EXPECT_EQ(p.colour[0].red, 1);
    EXPECT_EQ(p.colour[255].blue, 6);
}

TEST(PaletteApply, WritesIndexThenAllColoursThroughTheDacPorts) {
    platform::EmulatedPC& pc = platform::pc();
    pc.power_on();
    palettetype p{};
    for (int n = 0; n < 256; n++) p.colour[n] = {uint8_t(n % 64), uint8_t((n + 1) % 64), 70};
    // The counts are compared as differences, taken after power_on(), so only the writes of
    // apply() are measured.
    uint64_t index_writes = pc.dac_index_writes(), data_writes = pc.dac_data_writes();
    p.apply();
    EXPECT_EQ(pc.dac_index_writes() - index_writes, 1u);
    // 256 colours of three components follow a single index write, so the DAC has to step its own
    // index. Blue is 70, which needs seven bits and comes back as 6.
    EXPECT_EQ(pc.dac_data_writes() - data_writes, 768u);
    for (int n = 0; n < 256; n++) {
        EXPECT_EQ(pc.dac[n][0], n % 64);
        EXPECT_EQ(pc.dac[n][1], (n + 1) % 64);
        EXPECT_EQ(pc.dac[n][2], 70 % 64) << "the DAC keeps six bits";
    }
}

}  // namespace
