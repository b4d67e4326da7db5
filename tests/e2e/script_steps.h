// Script steps for whole-program runs. The main loop reads the pointer at the
// top of a pass and the buttons after, so a press that lands in the same poll
// window as a move can be seen at the old position; a person's click rests
// the pointer first, and so does tap.
#pragma once
#include <cstdint>

#include "platform/scripted_host.h"

inline platform::ScriptedHost& tap(platform::ScriptedHost& host, int x, int y,
                                   uint8_t buttons = 1) {
    return host.move(x, y).wait_ms(5).press(buttons).wait_ms(20).release().wait_ms(10);
}
