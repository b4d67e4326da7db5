// Script steps for whole-program runs. The main loop reads the pointer at the
// top of a pass and the buttons after, so a press that lands in the same poll
// window as a move can be seen at the old position; a person's click rests
// the pointer first, and so does tap.
#pragma once
#include <cstdint>

#include "platform/replay/scripted_host.h"

// Screen centre of grid cell (x, y) with the start-up geometry: 24 x 20 cells
// of 8 pixels from (5, 15).
inline int cell_x(int x) { return 9 + 8 * x; }
inline int cell_y(int y) { return 19 + 8 * y; }

// What Ctrl+Z types: undo.
inline constexpr uint8_t ctrl_z = 26;

inline platform::ScriptedHost& tap(platform::ScriptedHost& host, int x, int y,
                                   uint8_t buttons = 1) {
    return host.move(x, y).wait_ms(5).press(buttons).wait_ms(20).release().wait_ms(10);
}
