// The tools that follow a drag with a rubber band: line, full box, empty box.
// The band is drawn in xor mode so drawing it twice removes it.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "editor/tools/wrapped_shapes.h"
#include "graphics/graphics.h"

namespace {

struct Corners {
    int16_t x1, y1, x2, y2;
};

int16_t sx(int16_t x) { return static_cast<int16_t>(pattern_x + x); }
int16_t sy(int16_t y) { return static_cast<int16_t>(pattern_y + y); }

using ShapeDrawer = void (*)(const Corners&, uint8_t colour);

void line_band(const Corners& k, uint8_t r) { line(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y2), r, 1); }
void line_final(const Corners& k, uint8_t c) { line(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y2), c, 0); }

void full_box_band(const Corners& k, uint8_t r) { box(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y2), r, 1); }
void full_box_final(const Corners& k, uint8_t c) { box(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y2), c, 0); }

// Four strips, so the corners are xored twice and show their own colour.
void empty_box_band(const Corners& k, uint8_t r) {
    box(sx(k.x1), sy(k.y1), sx(k.x1), sy(k.y2), r, 1);
    box(sx(k.x2), sy(k.y1), sx(k.x2), sy(k.y2), r, 1);
    box(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y1), r, 1);
    box(sx(k.x1), sy(k.y2), sx(k.x2), sy(k.y2), r, 1);
}
void empty_box_final(const Corners& k, uint8_t c) { box(sx(k.x1), sy(k.y1), sx(k.x2), sy(k.y2), c, 4); }

int16_t min3(int16_t a, int16_t b, int16_t c) {
    const int16_t m = a < b ? a : b;
    return m < c ? m : c;
}
int16_t max3(int16_t a, int16_t b, int16_t c) {
    const int16_t m = a > b ? a : b;
    return m > c ? m : c;
}

// With Wrap Drawing the pointer roams free and the end point follows its
// motion past the edges; the band covers the same pixels as the shape, so
// the shape in copy mode replaces it.
void drag_wrapped_shape(int16_t px, int16_t py, uint8_t c, shape_kind kind) {
    const uint8_t r = band_colour(c);
    int16_t ox, oy;
    pointer_in_pattern(ox, oy);
    Corners k{px, py, px, py};
    // Only the cells of the pixels drawn change in the grid.
    auto draw = [&k, kind](uint8_t colour, int8_t mode, bool in_grid) {
        draw_wrapped_shape(kind, k.x1, k.y1, k.x2, k.y2, colour, mode, in_grid);
    };

    showmouse(0);
    draw(r, 1, false);
    showmouse(1);

    while (buttonpressed()) {
        int16_t nx, ny;
        pointer_in_pattern(nx, ny);
        nx = int16_t(px + nx - ox);
        ny = int16_t(py + ny - oy);
        if (nx == k.x2 && ny == k.y2) continue;
        showmouse(0);
        draw(r, 1, true);
        k.x2 = nx;
        k.y2 = ny;
        draw(r, 1, true);
        update_pattern();
        showmouse(1);
    }

    showmouse(0);
    draw(c, 0, true);
    update_pattern();
    showmouse(1);
}

void drag_shape(int16_t px, int16_t py, uint8_t c, ShapeDrawer band, ShapeDrawer finish,
                shape_kind kind) {
    if (wrap_drawing) {
        drag_wrapped_shape(px, py, c, kind);
        return;
    }
    const uint8_t r = band_colour(c);
    confine_mouse_to_grid();
    Corners k{px, py, px, py};

    showmouse(0);
    line(sx(px), sy(py), sx(px), sy(py), r, 1);
    showmouse(1);

    while (buttonpressed()) {
        const int16_t nx = onto_pattern(picx(mousex()));
        const int16_t ny = onto_pattern(picy(mousey()));
        if (nx == k.x2 && ny == k.y2) continue;
        const int16_t rx1 = min3(k.x1, k.x2, nx), rx2 = max3(k.x1, k.x2, nx);
        const int16_t ry1 = min3(k.y1, k.y2, ny), ry2 = max3(k.y1, k.y2, ny);
        showmouse(0);
        band(k, r);
        k.x2 = nx;
        k.y2 = ny;
        band(k, r);
        update_pattern();
        update_grid_area(rx1, ry1, rx2, ry2);
        showmouse(1);
    }

    showmouse(0);
    finish(k, c);
    update_grid();
    update_pattern();
    showmouse(1);
    free_mouse();
}

}  // namespace

void handle_line(int16_t px, int16_t py) {
    drag_shape(px, py, tool_colour_or_erase(), line_band, line_final, shape_kind::line);
}

// The boxes always draw in the current colour, whichever button is held.
void handle_box(int16_t px, int16_t py) {
    drag_shape(px, py, colour, full_box_band, full_box_final, shape_kind::full_box);
}

void handle_empty_box(int16_t px, int16_t py) {
    drag_shape(px, py, colour, empty_box_band, empty_box_final, shape_kind::empty_box);
}
