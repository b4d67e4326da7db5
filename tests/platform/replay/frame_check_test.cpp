/*
 * Tests the helpers that compare video memory with digit drawings or whole frames, including the
 * text of their failure messages. All work on the memory of the shared platform::pc(), and the
 * tests rely on pixels they do not set being 0.
 */
#include "support/frame_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/replay/scripted_host.h"

namespace {
struct FrameCheck : ::testing::Test {
    platform::ScriptedHost host;
    uint8_t* vram = platform::pc().vram;
};
}  // namespace

TEST_F(FrameCheck, RowsOfDigitsAndLegendMatchTheScreen) {
    frame_check::paint_rows(318, 0, {"12", "34"});
    vram[2 * 320 + 318] = 200;
    // The legend maps # to colour 200, while ? passes with no legend entry, so the pixel at (319,
    // 2) may hold anything.
    EXPECT_TRUE(frame_check::region_matches(318, 0, {"12", "34", "#?"}, {{'#', 200}}));
}

TEST_F(FrameCheck, MismatchNamesTheFirstDifferenceAndWritesTheFrame) {
    // The region covers x 6-8 and y 5-6, so both changed pixels, (7, 5) and (8, 6), lie inside;
    // the first in row order is the one named.
    vram[5 * 320 + 7] = 9;
    vram[6 * 320 + 8] = 9;
    ::testing::AssertionResult r = frame_check::region_matches(6, 5, {"000", "000"});
    ASSERT_FALSE(r);
    std::string msg = r.message();
    EXPECT_NE(msg.find("(7, 5): expected 0, actual 9"), std::string::npos) << msg;
    EXPECT_NE(msg.find("2 pixel(s)"), std::string::npos) << msg;
    EXPECT_NE(msg.find("test-frames/FrameCheck.MismatchNamesTheFirstDifferenceAndWritesTheFrame.actual.png"),
              std::string::npos)
        << msg;
}

TEST_F(FrameCheck, OffTheBufferAndUnknownCharactersFail) {
    // The second digit would fall at x 320, past the row's end; it must fail, not wrap to the next
    // row.
    EXPECT_FALSE(frame_check::region_matches(319, 0, {"00"}));
    ::testing::AssertionResult r = frame_check::region_matches(0, 0, {"x"});
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("legend"), std::string::npos);
}

TEST_F(FrameCheck, WholeFramesCompareAsIndexedImages) {
    std::vector<uint8_t> expected(vram, vram + platform::video_memory_size);
    EXPECT_TRUE(frame_check::frame_matches(vram, expected.data()));
    expected[199 * 320 + 3] = 1;
    ::testing::AssertionResult r = frame_check::frame_matches(vram, expected.data());
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("(3, 199): expected 1, actual 0"), std::string::npos) << r.message();
}
