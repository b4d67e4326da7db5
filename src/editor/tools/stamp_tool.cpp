// Stamp: the brush put down where the pointer holds it by its middle pixel;
// the left button leaves the pattern where the brush has colour 0, the right
// button alone puts the brush down whole. Between clicks the grid view shows
// where it would land, and only the grid view: the pattern and the tiled
// background never see the preview.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/brush.h"
#include "editor/tools/stamp_preview.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"

namespace {

// Where the preview is drawn; the brush is the same until it goes.
struct shown_preview {
    bool shown = false;
    bool wrapped = false;
    int16_t left = 0, top = 0;
} preview;

// The pattern pixel a stamp at (mx, my) would be held at, if a click there
// stamps.
bool stamp_place(int16_t mx, int16_t my, int16_t& x, int16_t& y) {
    x = picx(mx);
    y = picy(my);
    if (x != -1 && y != -1) return true;
    if (!wrap_drawing || !on_tiled_background(mx, my)) return false;
    x = int16_t(mx - pattern_x);
    y = int16_t(my - pattern_y);
    wrap_into_pattern(x, y);
    return true;
}

void draw_preview(int16_t left, int16_t top) {
    preview = {true, wrap_drawing, left, top};
    for_each_brush_pixel(left, top, wrap_drawing, [](int16_t x, int16_t y, uint8_t c) {
        if (c != 0) fill_cell_box(x, y, c);
    });
}

}  // namespace

void handle_stamp(int16_t px, int16_t py) {
    if (!have_brush()) return;
    const bool opaque = buttonpressed() == 2;
    hide_stamp_preview();
    showmouse(0);
    for_each_brush_pixel(brush_left(px), brush_top(py), wrap_drawing,
                         [opaque](int16_t x, int16_t y, uint8_t c) {
                             if (c == 0 && !opaque) return;
                             set_pattern_pixel(x, y, c);
                             fill_cell_box(x, y, c);
                         });
    update_pattern();
    showmouse(1);
}

void hide_stamp_preview() {
    if (!preview.shown) return;
    preview.shown = false;
    showmouse(0);
    for_each_brush_pixel(preview.left, preview.top, preview.wrapped,
                         [](int16_t x, int16_t y, uint8_t) { fill_cell_box(x, y, pattern_pixel(x, y)); });
    showmouse(1);
}

void follow_stamp_preview(int16_t mx, int16_t my) {
    int16_t x, y;
    if (drawmode != STAMP || !have_brush() || !stamp_place(mx, my, x, y)) {
        hide_stamp_preview();
        return;
    }
    const int16_t left = brush_left(x), top = brush_top(y);
    if (preview.shown && preview.left == left && preview.top == top && preview.wrapped == wrap_drawing)
        return;
    hide_stamp_preview();
    showmouse(0);
    draw_preview(left, top);
    showmouse(1);
}
