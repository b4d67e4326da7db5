// Shared set-up for the raster tests: vmem on the PC's own video memory,
// cleared, and pixel expectations written as rows of digits.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        vmem = platform::pc().vram;
        std::memset(vmem, 0, 64000);
    }

    static uint8_t at(int x, int y) { return vmem[x + 320 * y]; }
    static void set(int x, int y, uint8_t c) { vmem[x + 320 * y] = c; }

    static int count_nonzero() {
        int n = 0;
        for (int i = 0; i < 64000; ++i) n += vmem[i] != 0;
        return n;
    }

    // The window at (x0, y0) as rows of characters: '.' is 0, '1'..'9' the
    // colours 1..9, '#' anything else.
    static std::vector<std::string> window(int x0, int y0, int w, int h) {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + h; ++y) {
            std::string row;
            for (int x = x0; x < x0 + w; ++x) {
                uint8_t p = at(x, y);
                row += p == 0 ? '.' : p <= 9 ? char('0' + p) : '#';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Compares the window against `rows` and checks nothing outside it changed.
    static void expect_only(int x0, int y0, const std::vector<std::string>& rows) {
        const int w = int(rows[0].size()), h = int(rows.size());
        EXPECT_EQ(window(x0, y0, w, h), rows);
        int inside = 0;
        for (const std::string& r : rows)
            for (char ch : r) inside += ch != '.';
        EXPECT_EQ(count_nonzero(), inside) << "pixels changed outside the window";
    }
};
