#include "editor/tools/wrap_drawing.h"

#include "device/device.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "editor/history/history.h"
#include "editor/tools/tool_support.h"

namespace {

stroke_frame frame_in_use = stroke_frame::grid;

constexpr int16_t strip_x1 = 220, strip_y1 = 5, strip_x2 = 300, strip_y2 = 85;

int16_t floor_div(int16_t a, int16_t b) {
    const int16_t q = int16_t(a / b);
    return int16_t(q * b > a ? q - 1 : q);
}

// On the grid the cell under the pointer, as the main loop takes it; off it
// the cells run on at the same pitch.
int16_t grid_cell(int16_t v, int16_t origin, int16_t cells, int16_t under) {
    if (v >= origin && v < origin + cells * scale) return onto_pattern(under);
    return floor_div(int16_t(v - origin - (1 - grid_showing)), scale);
}

// Under a shown set a copy on the background may show another tile than the
// one on the grid: the tile copy (i, j) of the layout shows.
int16_t tile_of_copy(int16_t mx, int16_t my) {
    if (!show_set || tile_count() < 2) return current_tile();
    const int16_t i = floor_div(int16_t(mx - pattern_x), xgridsize), j = floor_div(int16_t(my - pattern_y), ygridsize);
    return tile_in_layout(tile_count(), tile_on_view(), i, j);
}

// A stroke draws into the tile its press's copy shows; where the pointer goes
// on to a copy of another tile, nothing is drawn.
bool drawable = true;
int16_t pointed_tile = 0;

// The tools draw into the current tile, so the tile drawn into becomes current
// for the stroke, a step of its own, while the grid and the layout stay on the
// tile they showed.
void draw_into_tile(int16_t k) {
    const int16_t on_view = current_tile();
    end_step();  // the one begun at the press: nothing changed yet
    showmouse(0);
    keep_view_on_tile(on_view);
    make_tile_current(k);
    showmouse(1);
    follow_tile_change();
    begin_step();
}

void back_to_tile(int16_t k) {
    end_step();  // the stroke, undone on the tile it drew into
    showmouse(0);
    make_tile_current(k);
    keep_view_on_tile(-1);
    update_pattern();
    showmouse(1);
    follow_tile_change();
}

}  // namespace

bool on_tiled_background(int16_t x, int16_t y) {
    if (x <= maxmenux && y < maxmenuy) return false;
    if (x >= strip_x1 && x <= strip_x2 && y >= strip_y1 && y <= strip_y2) return false;
    const int16_t maxgx = int16_t(gridx + xgridsize * scale + 2 - grid_showing);
    const int16_t maxgy = int16_t(gridy + ygridsize * scale + 2 - grid_showing);
    return !(x >= gridx && x < maxgx && y >= gridy && y < maxgy);
}

void pointer_in_pattern(int16_t& x, int16_t& y) {
    int16_t mx, my;
    readmousepos(&mx, &my);  // one reading: a pointer on the move gives no mixed corner
    if (frame_in_use == stroke_frame::background) {
        // The background is laid in phase with the pattern area.
        x = int16_t(mx - pattern_x);
        y = int16_t(my - pattern_y);
        pointed_tile = tile_of_copy(mx, my);
        drawable = pointed_tile == current_tile();
        return;
    }
    drawable = true;
    x = grid_cell(mx, gridx, xgridsize, picx(mx));
    y = grid_cell(my, gridy, ygridsize, picy(my));
}

bool stroke_on_background() { return frame_in_use == stroke_frame::background; }

void draw_wrapped_stroke(stroke_frame frame) {
    frame_in_use = frame;
    int16_t x, y;
    pointer_in_pattern(x, y);
    const int16_t on_view = current_tile();
    if (frame == stroke_frame::background && pointed_tile != on_view) {
        draw_into_tile(pointed_tile);
        drawable = true;
    }
    do {
        int16_t px = x, py = y;
        wrap_into_pattern(px, py);
        if (drawable) handle_drawing(px, py);
        // The tools that act once per pixel act again on the next one entered.
        int16_t nx = x, ny = y;
        while (buttonpressed() != 0 && nx == x && ny == y && !quit_requested()) pointer_in_pattern(nx, ny);
        x = nx;
        y = ny;
    } while (buttonpressed() != 0 && !quit_requested());
    if (current_tile() != on_view) back_to_tile(on_view);
    frame_in_use = stroke_frame::grid;
}

void toggle_wrap_drawing() { wrap_drawing = !wrap_drawing; }
