// The Shade tool: steps a pixel one index along the shade range, from the
// first index towards the last with the left button, back with the right.
#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"

namespace {

// One step along the range from `first` to `last`, held at its ends; a
// colour outside the range stays as it is.
uint8_t shaded(uint8_t c, bool towards_last) {
    const int16_t lo = shade_first < shade_last ? shade_first : shade_last;
    const int16_t hi = shade_first < shade_last ? shade_last : shade_first;
    if (c < lo || c > hi) return c;
    const int16_t toward = towards_last ? shade_last : shade_first;
    if (c == toward) return c;
    return uint8_t(c + (toward > c ? 1 : -1));
}

}  // namespace

void handle_shade(int16_t px, int16_t py) {
    // The right button alone steps back, as it erases with the other tools.
    const bool towards_last = buttonpressed() != 2;
    showmouse(0);
    const uint8_t c = shaded(pattern_pixel(px, py), towards_last);
    fill_cell_box(px, py, c);
    set_pattern_pixel(px, py, c);
    update_pattern();
    showmouse(1);
}

void choose_shade_range() {
    adjust_value("First:", &shade_first, 0, 255);
    adjust_value("Last:", &shade_last, 0, 255);
}
