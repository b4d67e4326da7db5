// Choosing menu entries by name as a user would: the positions come from the
// menu file in the run folder, read with the editor's own reader, laid out
// for the 6 x 6 font.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

class MenuClicks {
public:
    // Reads "MOSAK.MNU" from the current folder (leaves the menu table filled;
    // the editor's start-up clears and reads it again).
    MenuClicks() {
        reset_editor_state();
        load_menus(reinterpret_cast<const uint8_t*>("MOSAK.MNU"), &count_, lengths_);
    }

    // Clicks the title of the menu holding `entry`, then presses on the entry,
    // moving there as a hand does.
    void choose(platform::ScriptedHost& host, const std::string& entry) const {
        for (int m = 0; m < count_; m++)
            for (int n = 1; n <= lengths_[m]; n++)
                if (entry == reinterpret_cast<const char*>(menu[m][n])) {
                    const int left = title_left(m);
                    tap(host, left + 4, 5);
                    host.move(left + 2, 6 + 3 + 6 * (n - 1) + 2).wait_ms(5);
                    host.press().wait_ms(20).release().wait_ms(10);
                    return;
                }
        ADD_FAILURE() << "no menu entry \"" << entry << "\"";
    }

private:
    // The first column of menu m's title cell, which is also its box's left edge.
    int title_left(int m) const {
        int x = 3;
        for (int k = 0; k < m; k++)
            x += 6 * int(std::strlen(reinterpret_cast<const char*>(menu[k][0])));
        return x;
    }

    int16_t count_ = 0;
    int16_t lengths_[menu_count_limit] = {};
};
