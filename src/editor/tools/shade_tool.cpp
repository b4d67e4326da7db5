// The Shade tool: steps a pixel one index along the shade range, from the
// first index towards the last with the left button, back with the right.
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "graphics/line_walk.h"

namespace {

// With Wrap Drawing the pointer runs on past the edges, in the frame the
// stroke began in; without it the stroke stays on the grid.
void pointer_cell(int16_t& x, int16_t& y) {
    if (wrap_drawing) {
        pointer_in_pattern(x, y);
        return;
    }
    x = onto_pattern(picx(mousex()));
    y = onto_pattern(picy(mousey()));
}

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
    // Each pixel once a stroke, however often the pointer comes back to it.
    std::vector<uint8_t> shaded_yet(size_t(xgridsize) * size_t(ygridsize), 0);
    auto shade = [&](int16_t x, int16_t y) {
        wrap_into_pattern(x, y);
        uint8_t& done = shaded_yet[size_t(y) * size_t(xgridsize) + size_t(x)];
        if (done) return;
        done = 1;
        const uint8_t c = shaded(pattern_pixel(x, y), towards_last);
        fill_cell_box(x, y, c);
        set_pattern_pixel(x, y, c);
    };
    if (!wrap_drawing) confine_mouse_to_grid();
    showmouse(0);
    shade(px, py);
    update_pattern();
    showmouse(1);
    // Every pixel on the straight path between two positions, so a quick
    // drag leaves no gaps.
    int16_t oldx, oldy;
    pointer_cell(oldx, oldy);
    while (buttonpressed()) {
        int16_t x, y;
        pointer_cell(x, y);
        if (x == oldx && y == oldy) continue;
        showmouse(0);
        walk_line(oldx, oldy, x, y, shade);
        update_pattern();
        showmouse(1);
        oldx = x;
        oldy = y;
    }
    if (!wrap_drawing) free_mouse();
}

void choose_shade_range() {
    adjust_value("First:", &shade_first, 0, 255);
    adjust_value("Last:", &shade_last, 0, 255);
}
