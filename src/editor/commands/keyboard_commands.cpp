// The keys the main loop acts on: Escape, Tab (eyedropper), the arrows
// (colour selection), Ctrl+Z and Ctrl+Y (undo and redo), PageDown and PageUp
// (next and previous tile), and a letter for each tool.
#include "device/device.h"
#include "editor/view/colour_selection.h"
#include "editor/editor.h"
#include "editor/tools/tool_keys.h"
#include "graphics/graphics.h"

namespace {

constexpr uint8_t key_ctrl_y = 25;
constexpr uint8_t key_ctrl_z = 26;
constexpr uint8_t key_tab = 9;
constexpr uint8_t key_escape = 27;
constexpr uint8_t key_extended = 0;
constexpr uint8_t scan_up = 72;
constexpr uint8_t scan_left = 75;
constexpr uint8_t scan_right = 77;
constexpr uint8_t scan_down = 80;
constexpr uint8_t scan_page_up = 73;
constexpr uint8_t scan_page_down = 81;

// Undo and redo wait for the main loop, which closes an open menu first.
int8_t history_request = 0;
// So do PageDown and PageUp, the next and the previous tile.
int8_t tile_request = 0;

void pick_colour_under_pointer() {
    int16_t x = mousex();
    int16_t y = mousey();
    int16_t px = picx(x);
    int16_t py = picy(y);
    // Off the grid there is no pattern pixel to pick; the colour stays.
    if (px == -1 || py == -1) return;
    showmouse(0);
    outline_colour_cell(colour, 8);
    colour = uint8_t(getpixel(int16_t(pattern_x + px), int16_t(pattern_y + py)));
    outline_colour_cell(colour, 15);
    showmouse(1);
}

void step_colour(uint8_t scan) {
    showmouse(0);
    outline_colour_cell(colour, 8);
    switch (scan) {
        case scan_up: colour = uint8_t(colour - 16); break;
        case scan_left: colour = uint8_t(colour - 1); break;
        case scan_right: colour = uint8_t(colour + 1); break;
        case scan_down: colour = uint8_t(colour + 16); break;
        default: break;
    }
    outline_colour_cell(colour, 15);
    showmouse(1);
}

}  // namespace

void handle_keypress() {
    const uint8_t key = getch();
    switch (key) {
        case key_escape: done = 1; break;
        case key_tab: pick_colour_under_pointer(); break;
        case key_extended: {
            const uint8_t scan = getch();
            if (scan == scan_page_down || scan == scan_page_up)
                tile_request = scan == scan_page_down ? 1 : -1;
            else
                step_colour(scan);
            break;
        }
        case key_ctrl_z: history_request = -1; break;
        case key_ctrl_y: history_request = 1; break;
        default: select_tool_by_key(key); break;
    }
}

int8_t take_tile_request() {
    const int8_t request = tile_request;
    tile_request = 0;
    return request;
}

int8_t take_history_request() {
    const int8_t request = history_request;
    history_request = 0;
    return request;
}
