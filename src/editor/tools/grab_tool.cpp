// Grab Brush: a drag draws a rectangle's outline as the box tools' band, and
// on release the pixels inside become the brush; with the right button alone
// they are cut, left colour 0. The tool then becomes the stamp.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/brush.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "editor/tools/wrapped_shapes.h"

namespace {

// The brush's limit counted from the fixed corner.
int16_t within_brush_limit(int16_t from, int16_t to) {
    const int16_t reach = brush_size_limit - 1;
    if (to > from + reach) return int16_t(from + reach);
    if (to < from - reach) return int16_t(from - reach);
    return to;
}

void cut_brush_area(int16_t left, int16_t top) {
    for_each_brush_pixel(left, top, true, [](int16_t x, int16_t y, uint8_t) {
        set_pattern_pixel(x, y, 0);
        fill_cell_box(x, y, 0);
    });
}

}  // namespace

void handle_grab(int16_t px, int16_t py) {
    const bool cut = buttonpressed() == 2;
    const uint8_t r = band_colour(colour);
    // With Wrap Drawing the pointer roams free and the corner follows its
    // motion past the edges, from the grid or the background.
    int16_t ox = 0, oy = 0;
    if (wrap_drawing)
        pointer_in_pattern(ox, oy);
    else
        confine_mouse_to_grid();
    int16_t x2 = px, y2 = py;
    // Each outline pixel once, so a second band takes the first away.
    auto band = [&] {
        draw_wrapped_shape(shape_kind::empty_box, px, py, x2, y2, r, 1, true);
        update_pattern();
    };

    showmouse(0);
    band();
    showmouse(1);
    while (buttonpressed()) {
        int16_t nx, ny;
        if (wrap_drawing) {
            pointer_in_pattern(nx, ny);
            nx = int16_t(px + nx - ox);
            ny = int16_t(py + ny - oy);
        } else {
            nx = onto_pattern(picx(mousex()));
            ny = onto_pattern(picy(mousey()));
        }
        nx = within_brush_limit(px, nx);
        ny = within_brush_limit(py, ny);
        if (nx == x2 && ny == y2) continue;
        showmouse(0);
        band();
        x2 = nx;
        y2 = ny;
        band();
        showmouse(1);
    }

    showmouse(0);
    band();
    take_brush(px, py, x2, y2);
    if (cut) {
        cut_brush_area(px < x2 ? px : x2, py < y2 ? py : y2);
        update_pattern();
    }
    showmouse(1);
    if (!wrap_drawing) free_mouse();
    drawmode = STAMP;
}
