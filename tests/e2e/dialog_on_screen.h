// Which dialog is up: its title is redrawn over a blank face in a scratch copy
// of the screen and compared with what the screen shows there.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

namespace dialog_on_screen {

constexpr int face = 20;
constexpr int button_dialog_title_y = 91;  // 100 - 2 rows + half a row
constexpr int text_dialog_title_y = 85;    // 100 - 3 rows + half a row
constexpr int value_dialog_title_y = 88;   // 100 - 2 rows

inline ::testing::AssertionResult shows_title(const std::string& title, int title_y) {
    uint8_t* vram = platform::pc().vram;
    const int x = 160 - (int(title.size()) + 2) * 6 / 2 + 6;
    const int right = x + 6 * int(title.size()) - 1;
    std::vector<uint8_t> seen(vram, vram + 64000);
    box(int16_t(x), int16_t(title_y), int16_t(right), int16_t(title_y + 5), face, 0);
    drawtext(int16_t(x), int16_t(title_y), title.c_str(), 15, 4);
    const std::vector<uint8_t> wanted(vram, vram + 64000);
    std::memcpy(vram, seen.data(), seen.size());
    for (int y = title_y; y < title_y + 6; y++)
        for (int px = x; px <= right; px++)
            if (seen[px + 320 * y] != wanted[px + 320 * y])
                return ::testing::AssertionFailure()
                       << "no \"" << title << "\" on the screen; first difference at (" << px
                       << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// A button dialog ("choose") with this title is up.
inline ::testing::AssertionResult asks(const std::string& title) {
    return shows_title(title, button_dialog_title_y);
}
// A text entry dialog with this title is up.
inline ::testing::AssertionResult asks_for_text(const std::string& title) {
    return shows_title(title, text_dialog_title_y);
}
// A value dialog ("adjust_value") with this title is up.
inline ::testing::AssertionResult asks_for_value(const std::string& title) {
    return shows_title(title, value_dialog_title_y);
}

}  // namespace dialog_on_screen
