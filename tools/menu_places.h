// Where a menu entry is clicked, as the menu file in use lays the bar out in
// the font's cells: for the sessions the tools drive.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"

class MenuPlaces {
public:
    struct Place {
        int title_x, entry_x, entry_y;
    };

    // Reads `menu_file` afresh, with the font loaded: its cells size the bar.
    explicit MenuPlaces(const char* menu_file) : cell_w_(xfontsize), cell_h_(yfontsize) {
        reset_editor_state();
        load_menus(reinterpret_cast<const uint8_t*>(menu_file), &count_, lengths_);
    }

    bool find(const std::string& entry, Place& place) const {
        int left = 3;
        for (int m = 0; m < count_; m++) {
            for (int n = 1; n <= lengths_[m]; n++)
                if (entry == reinterpret_cast<const char*>(menu[m][n])) {
                    place = {left + 4, left + 2, cell_h_ + 3 + cell_h_ * (n - 1) + 2};
                    return true;
                }
            left += cell_w_ * int(std::strlen(reinterpret_cast<const char*>(menu[m][0])));
        }
        return false;
    }

private:
    int cell_w_, cell_h_;
    int16_t count_ = 0;
    int16_t lengths_[4] = {0, 0, 0, 0};
};
