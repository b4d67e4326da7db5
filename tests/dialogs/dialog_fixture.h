// Shared set-up for the dialog tests: a scripted host, the 6 x 6 font, the
// mouse driver reset (cursor hidden, as the callers of choose and taketext
// leave it) and a screen full of a test pattern to check the save-under by.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

class DialogTest : public ::testing::Test {
protected:
    static constexpr uint8_t dark = 18, face = 20, light = 22, white = 15;

    std::unique_ptr<platform::ScriptedHost> host_;
    platform::EmulatedPC& pc = platform::pc();
    std::vector<uint8_t> before;
    long blocks_with_font = 0;

    // Blocks the dialogs left allocated.
    long blocks_left() const { return platform::blocks_live() - blocks_with_font; }

    platform::ScriptedHost& host() { return *host_; }

    void SetUp() override {
        ASSERT_EQ(load_font("6X6.BLF"), 1) << "6X6.BLF must lie in the build folder";
        ASSERT_EQ(xfontsize, 6);
        ASSERT_EQ(yfontsize, 6);
        blocks_with_font = platform::blocks_live();
        restart();
    }

    // A fresh script on a powered-on PC, the pattern painted again.
    void restart() {
        host_.reset();
        host_ = std::make_unique<platform::ScriptedHost>();
        vmem = pc.vram;
        initmouse();
        fill_test_pattern();
        before.assign(vmem, vmem + 64000);
    }
    void TearDown() override {
        platform::allow_allocations();
        host_.reset();
        unload_font();
    }

    // Every byte differs from its neighbours and none is one of the dialog
    // colours, so a stray or missing pixel shows.
    static void fill_test_pattern() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                uint8_t v = uint8_t(x * 7 + y * 13 + (x * y) / 5);
                if (v == 0 || v == 14 || v == 15 || v == 18 || v == 20 || v == 22) v = 100;
                vmem[x + 320 * y] = v;
            }
    }

    static uint8_t at(int x, int y) { return vmem[x + 320 * y]; }
    uint8_t pattern_at(int x, int y) const { return before[size_t(x + 320 * y)]; }

    ::testing::AssertionResult screen_untouched() const {
        for (int i = 0; i < 64000; ++i)
            if (vmem[i] != before[size_t(i)])
                return ::testing::AssertionFailure()
                       << "pixel (" << i % 320 << ", " << i / 320 << ") is " << int(vmem[i])
                       << ", was " << int(before[size_t(i)]);
        return ::testing::AssertionSuccess();
    }

    // A raised panel over (x1, y1)-(x2, y2): light top and left edges, dark
    // bottom and right edges, the top-right and bottom-left corners left as
    // `corner_colour` (what lay there before).
    static ::testing::AssertionResult raised_panel(int x1, int y1, int x2, int y2, uint8_t top_right,
                                                   uint8_t bottom_left) {
        auto fail = [](int x, int y, int want) {
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(at(x, y))
                                                 << ", expected " << want;
        };
        for (int x = x1; x < x2; ++x)
            if (at(x, y1) != light) return fail(x, y1, light);
        for (int y = y1; y < y2; ++y)
            if (at(x1, y) != light) return fail(x1, y, light);
        for (int x = x1 + 1; x <= x2; ++x)
            if (at(x, y2) != dark) return fail(x, y2, dark);
        for (int y = y1 + 1; y <= y2; ++y)
            if (at(x2, y) != dark) return fail(x2, y, dark);
        if (at(x2, y1) != top_right) return fail(x2, y1, top_right);
        if (at(x1, y2) != bottom_left) return fail(x1, y2, bottom_left);
        return ::testing::AssertionSuccess();
    }

    // A sunken well whose black inside is (x1, y1)-(x2, y2): dark edge one
    // pixel above and left, light edge one pixel below and right, the two
    // outer corners left in the face colour.
    static ::testing::AssertionResult sunken_well(int x1, int y1, int x2, int y2) {
        auto fail = [](int x, int y, int want) {
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(at(x, y))
                                                 << ", expected " << want;
        };
        for (int x = x1 - 1; x <= x2; ++x)
            if (at(x, y1 - 1) != dark) return fail(x, y1 - 1, dark);
        for (int y = y1 - 1; y <= y2; ++y)
            if (at(x1 - 1, y) != dark) return fail(x1 - 1, y, dark);
        for (int x = x1; x <= x2 + 1; ++x)
            if (at(x, y2 + 1) != light) return fail(x, y2 + 1, light);
        for (int y = y1; y <= y2 + 1; ++y)
            if (at(x2 + 1, y) != light) return fail(x2 + 1, y, light);
        if (at(x2 + 1, y1 - 1) != face) return fail(x2 + 1, y1 - 1, face);
        if (at(x1 - 1, y2 + 1) != face) return fail(x1 - 1, y2 + 1, face);
        return ::testing::AssertionSuccess();
    }

    // Every pixel of every cell of `text` from (x, y): the glyph's ink in
    // `ink`, its background in `paper`.
    static ::testing::AssertionResult text_at(int x, int y, const std::string& text, uint8_t ink,
                                              uint8_t paper) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* glyph = font[uint8_t(text[i])];
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 6; ++c) {
                    int px = x + 6 * int(i) + c, py = y + r;
                    uint8_t want = glyph[2 + r * 6 + c] ? ink : paper;
                    if (at(px, py) != want)
                        return ::testing::AssertionFailure()
                               << "character " << i << " ('" << text[i] << "'): (" << px << ", " << py
                               << ") is " << int(at(px, py)) << ", expected " << int(want);
                }
        }
        return ::testing::AssertionSuccess();
    }

    // All pixels of the rectangle in one colour.
    static ::testing::AssertionResult filled(int x1, int y1, int x2, int y2, uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (at(x, y) != colour)
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                                         << int(at(x, y)) << ", expected " << int(colour);
        return ::testing::AssertionSuccess();
    }
};
