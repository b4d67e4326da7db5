// Pixel expectations for tests, written as the picture itself.
//
//   EXPECT_TRUE(frame_check::region_matches(10, 20, {
//       "0110",
//       "1??1",      // '?' matches any pixel
//       "0110",
//   }));
//   EXPECT_TRUE(frame_check::region_matches(0, 0, {"#..#"}, {{'#', 15}, {'.', 0}}));
//
// Each character of a row is one pixel: a digit stands for that colour index
// unless the legend maps it, other characters must be in the legend, '?' is
// never checked. Rows start at (x, y) of the screen (video memory of
// platform::pc(), 320 wide) or of any buffer with the stride given; pixels
// off the buffer are reported as mismatches.
//
// Whole frames compare as indexed images with frame_matches. Any mismatch
// names the first differing (x, y) with the expected and actual values and
// the number of differing pixels, and writes the actual frame (and, for
// frame_matches, the expected one) as PNG through the current DAC into
// test-frames/ under the working directory (the build folder), named after
// the running test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"

namespace frame_check {

using Rows = std::vector<std::string>;
using Legend = std::map<char, uint8_t>;

// Against video memory.
::testing::AssertionResult region_matches(int x, int y, const Rows& rows, const Legend& legend = {});

// Against a buffer of `width` x `height` pixels, row after row.
::testing::AssertionResult region_matches(const uint8_t* pixels, int width, int height, int x, int y,
                                          const Rows& rows, const Legend& legend = {});

// Two 320 x 200 frames.
::testing::AssertionResult frame_matches(const uint8_t* actual, const uint8_t* expected);

// Writes rows into video memory (same characters and legend; '?' is skipped),
// to set up a scene.
void paint_rows(int x, int y, const Rows& rows, const Legend& legend = {});

// The current screen as PNG in test-frames/<test name><suffix>.png; returns the path.
std::string save_screen(const std::string& suffix = "");

// A frame of indices through `palette` as PNG at `path`, for a person to look at.
bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const uint8_t palette[256][3]);
// A PC's frame through its DAC.
bool write_png(const std::string& path, const platform::EmulatedPC& pc = platform::pc());

}  // namespace frame_check
