/*
 * Checks the emulated video side: mode sets with their history, and the colour table reached
 * through the ports or by a register call. The ports keep state between calls, an index and a
 * place in the red, green, blue cycle, so the order of writes matters. The tests write through one
 * path and check the table, the other path or the write counters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pc/emulated_pc.h"

using platform::EmulatedPC;

TEST(EmulatedPCVideo, StartsInTextModeWithNoModeSet) {
    EmulatedPC pc;
    EXPECT_EQ(pc.mode(), platform::text_mode);
    EXPECT_TRUE(pc.mode_history().empty());
}

TEST(EmulatedPCVideo, Mode13hClearsMemoryAndLoadsTheVgaPalette) {
    EmulatedPC pc;
    // Junk in memory and palette makes sure that the zeros and default colours found below come
    // from the mode sets.
    std::memset(pc.vram, 0xAB, sizeof pc.vram);
    std::memset(pc.dac, 0x11, sizeof pc.dac);
    pc.set_mode(platform::mode_13h);
    pc.set_mode(platform::text_mode);
    EXPECT_EQ(pc.mode_history(), (std::vector<uint8_t>{0x13, 3}));
    for (uint8_t b : pc.vram) ASSERT_EQ(b, 0);
    EXPECT_EQ(0, std::memcmp(pc.dac, platform::vga_default_palette, sizeof pc.dac));
    // A few entries of the standard table: black, blue, white, the grey ramp.
    const uint8_t expect[][4] = {{0, 0, 0, 0}, {1, 0, 0, 42}, {15, 63, 63, 63}, {16, 0, 0, 0}, {31, 63, 63, 63}};
    // Each row is an entry number followed by its red, green and blue.
    for (auto& e : expect) {
        EXPECT_EQ(pc.dac[e[0]][0], e[1]) << int(e[0]);
        EXPECT_EQ(pc.dac[e[0]][1], e[2]) << int(e[0]);
        EXPECT_EQ(pc.dac[e[0]][2], e[3]) << int(e[0]);
    }
}

TEST(EmulatedPCDac, DataPortCyclesRedGreenBlueAndAdvancesAfterBlue) {
    EmulatedPC pc;
    pc.out(0x3C8, 254);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 70};
    // Starting at 254, the ten bytes fill 254, 255 and 0, and the last becomes the red of entry 1,
    // where the index stays as that entry is unfinished.
    for (uint8_t b : bytes) pc.out(0x3C9, b);
    EXPECT_EQ(pc.dac[254][0], 1);
    EXPECT_EQ(pc.dac[254][2], 3);
    EXPECT_EQ(pc.dac[255][0], 4);
    EXPECT_EQ(pc.dac[255][2], 6);
    EXPECT_EQ(pc.dac[0][0], 7);  // the index wraps from 255 to 0
    EXPECT_EQ(pc.dac[0][2], 9);
    EXPECT_EQ(pc.dac[1][0], 70 & 63);  // six bits kept
    EXPECT_EQ(pc.dac_write_index(), 1);
    EXPECT_EQ(pc.dac_index_writes(), 1u);
    EXPECT_EQ(pc.dac_data_writes(), 10u);

    // A new index starts a new r, g, b cycle even mid-entry.
    pc.out(0x3C8, 9);
    pc.out(0x3C9, 33);
    pc.out(0x3C9, 34);
    // Had the cycle gone on from the unfinished entry, 33 would have been taken as a green.
    EXPECT_EQ(pc.dac[9][0], 33);
    EXPECT_EQ(pc.dac[9][1], 34);
    EXPECT_EQ(pc.dac[1][1], 0);  // green of entry 1 never written after the wrap
}

TEST(EmulatedPCDac, ReadPortReturnsEntriesInOrder) {
    EmulatedPC pc;
    pc.set_dac_register(200, 1, 2, 3);
    pc.set_dac_register(201, 4, 5, 6);
    pc.out(0x3C7, 200);
    uint8_t got[6];
    // Three reads finish entry 200, and the fourth moves on to 201 without a new index.
    for (uint8_t& g : got) g = pc.in(0x3C9);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(EmulatedPCDac, OneRegisterCallKeepsSixBitsAndLeavesThePortsAlone) {
    EmulatedPC pc;
    pc.out(0x3C8, 7);
    pc.out(0x3C9, 10);  // red of 7; green comes next
    pc.set_dac_register(42, 70, 200, 63);
    EXPECT_EQ(pc.dac[42][0], 6);
    EXPECT_EQ(pc.dac[42][1], 200 & 63);
    EXPECT_EQ(pc.dac[42][2], 63);
    EXPECT_EQ(pc.dac_register_calls(), 1u);
    // Must still land in the green of 7: the register call moved neither index nor cycle, and the
    // data write count covers just the 10 and this 20.
    pc.out(0x3C9, 20);
    EXPECT_EQ(pc.dac[7][1], 20);
    EXPECT_EQ(pc.dac_data_writes(), 2u);
}
