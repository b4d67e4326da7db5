// The tools that paint while the button is held: airbrush and paintbrush.
#include <cstdlib>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "graphics/graphics.h"
#include "graphics/line_walk.h"

namespace {

// The airbrush's own mouse-to-pattern mapping: it always steps over one frame
// pixel, grid lines or not. With Wrap Drawing the pointer may stand left of or
// above the grid, in the cells before the first; on the background a screen
// pixel is a pattern pixel.
int16_t spray_cell(int16_t from_frame) {
    if (wrap_drawing && from_frame < 0) return static_cast<int16_t>((from_frame + 1) / scale - 1);
    return static_cast<int16_t>(from_frame / scale);
}
int16_t spray_column() {
    if (stroke_on_background()) return static_cast<int16_t>(mousex() - pattern_x);
    return spray_cell(static_cast<int16_t>(mousex() - gridx - 1));
}
int16_t spray_row() {
    if (stroke_on_background()) return static_cast<int16_t>(mousey() - pattern_y);
    return spray_cell(static_cast<int16_t>(mousey() - gridy - 1));
}

// With Wrap Drawing the pointer roams free and the strokes run on past the
// edges.
void paint_wrapped() {
    int16_t oldx, oldy;
    pointer_in_pattern(oldx, oldy);
    const uint8_t c = tool_colour_or_erase();
    while (buttonpressed()) {
        int16_t x, y;
        pointer_in_pattern(x, y);
        if (x == oldx && y == oldy) continue;
        showmouse(0);
        // The line primitive's pixels, each taken across the edges.
        walk_line(oldx, oldy, x, y, [c](int16_t px, int16_t py) {
            wrap_into_pattern(px, py);
            set_pattern_pixel(px, py, c);
            fill_cell_box(px, py, c);
        });
        oldx = x;
        oldy = y;
        update_pattern();
        showmouse(1);
    }
}

void spray_burst(uint8_t c) {
    const int16_t half = static_cast<int16_t>(airbrush_range / 2);
    for (int16_t n = 0; n < airbrush_rate; ++n) {
        int16_t x = static_cast<int16_t>(std::rand() % airbrush_range);
        int16_t y = static_cast<int16_t>(std::rand() % airbrush_range);
        x = static_cast<int16_t>(x - half);
        y = static_cast<int16_t>(y - half);
        x = static_cast<int16_t>(x + spray_column());
        y = static_cast<int16_t>(y + spray_row());
        wrap_into_pattern(x, y);
        set_pattern_pixel(x, y, c);
        fill_cell_box(x, y, c);
    }
    update_pattern();
}

}  // namespace

void handle_airbrush() {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    bool first = true;
    uint16_t last_tick = 0;
    while (buttonpressed()) {
        // One burst per tick of the BIOS count; the first one at once.
        if (!first)
            while (counter() == last_tick) {
            }
        first = false;
        last_tick = counter();
        spray_burst(c);
    }
    showmouse(1);
}

void handle_paintbrush() {
    if (wrap_drawing) {
        paint_wrapped();
        return;
    }
    int16_t mx, my;
    readmousepos(&mx, &my);
    int16_t oldmx = mx, oldmy = my;
    const uint8_t c = tool_colour_or_erase();
    confine_mouse_to_grid();
    while (buttonpressed()) {
        readmousepos(&mx, &my);
        const int16_t x1 = onto_pattern(picx(oldmx)), y1 = onto_pattern(picy(oldmy));
        const int16_t x2 = onto_pattern(picx(mx)), y2 = onto_pattern(picy(my));
        if (x1 == x2 && y1 == y2) continue;
        // The previous position moves on only with a drawn segment, so slow
        // motion inside one cell still ends in a segment from its start.
        oldmx = mx;
        oldmy = my;
        showmouse(0);
        line(static_cast<int16_t>(pattern_x + x1), static_cast<int16_t>(pattern_y + y1),
             static_cast<int16_t>(pattern_x + x2), static_cast<int16_t>(pattern_y + y2), c, 0);
        update_grid_area(x1, y1, x2, y2);
        update_pattern();
        showmouse(1);
    }
    free_mouse();
}
