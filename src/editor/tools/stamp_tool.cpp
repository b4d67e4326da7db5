// Stamp: the brush put down where the pointer holds it by its middle pixel;
// the left button leaves the pattern where the brush has colour 0, the right
// button alone puts the brush down whole. Between clicks the grid view shows
// where it would land, and only the grid view: the pattern and the tiled
// background never see the preview.
#include <cstring>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/brush.h"
#include "editor/tools/stamp_preview.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "graphics/graphics.h"

namespace {

// Where the brush is previewed: its top-left pattern position, and whether it
// wraps across the edges (Wrap Drawing as it was when it was drawn).
struct placement {
    bool shown = false;
    bool wrapped = false;
    int16_t left = 0, top = 0;
};
placement preview;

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

int16_t wrapped(int16_t v, int16_t size) { return int16_t(((v % size) + size) % size); }

// Brush row `from`, n pixels, laid over `out` (a pattern row) from column
// `left`: its pixels other than 0 show, the rest leave the pattern.
void overlay(const uint8_t* from, int16_t n, int16_t left, bool wrap, uint8_t* out) {
    if (!wrap) {
        const int16_t first = left < 0 ? int16_t(-left) : 0;
        const int16_t end = n < xgridsize - left ? n : int16_t(xgridsize - left);
        for (int16_t i = first; i < end; ++i)
            if (from[i] != 0) out[left + i] = from[i];
        return;
    }
    // In runs up to the right edge, each from the left edge on.
    for (int16_t i = 0, x = wrapped(left, xgridsize); i < n; x = 0) {
        const int16_t run = n - i < xgridsize - x ? int16_t(n - i) : int16_t(xgridsize - x);
        for (int16_t k = 0; k < run; ++k) {
            const uint8_t c = from[i + k];
            out[x + k] = c != 0 ? c : out[x + k];
        }
        i = int16_t(i + run);
    }
}

// Calls f(by) for each brush row that lands on pattern row y.
template <typename F>
void brush_rows_on(int16_t y, const placement& p, F f) {
    if (!p.wrapped) {
        const int16_t by = int16_t(y - p.top);
        if (by >= 0 && by < brush.height) f(by);
        return;
    }
    for (int16_t by = wrapped(int16_t(y - p.top), ygridsize); by < brush.height; by = int16_t(by + ygridsize))
        f(by);
}

// Pattern row y as the grid shows it with the brush at p, or the pattern
// alone, redrawn whole: one blit of a row at cell size 1 with lines, where a
// cell is a pixel and the frame repeats the last one.
void redraw_row(int16_t y, const placement& p) {
    static uint8_t picture[2 + brush_size_limit + 1];
    uint8_t* row = picture + 2;
    std::memcpy(row, vmem + (pattern_y + y) * 320 + pattern_x, size_t(xgridsize));
    if (p.shown)
        brush_rows_on(y, p, [&](int16_t by) {
            overlay(brush.pixels + by * brush.width, brush.width, p.left, p.wrapped, row);
        });
    if (scale == 1 && grid_showing) {
        row[xgridsize] = row[xgridsize - 1];
        picture[0] = uint8_t(xgridsize + 1);
        picture[1] = 1;
        put(gridx, int16_t(gridy + y), picture, 0);
        if (y == ygridsize - 1) put(gridx, int16_t(gridy + y + 1), picture, 0);
        return;
    }
    for (int16_t x = 0; x < xgridsize; ++x) fill_cell_box(x, y, row[x]);
}

// Marks the pattern rows the brush at p covers.
void mark_rows(const placement& p, std::vector<uint8_t>& rows) {
    if (!p.shown) return;
    for (int16_t by = 0; by < brush.height; ++by) {
        int16_t y = int16_t(p.top + by);
        if (p.wrapped)
            y = wrapped(y, ygridsize);
        else if (y < 0 || y >= ygridsize)
            continue;
        rows[size_t(y)] = 1;
    }
}

// From the preview as it is to `next`, redrawing each row either covers once.
void move_preview(const placement& next) {
    std::vector<uint8_t> rows(size_t(ygridsize), 0);
    mark_rows(preview, rows);
    mark_rows(next, rows);
    preview = next;
    showmouse(0);
    for (int16_t y = 0; y < ygridsize; ++y)
        if (rows[size_t(y)]) redraw_row(y, preview);
    showmouse(1);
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
    if (preview.shown) move_preview(placement{});
}

void follow_stamp_preview(int16_t mx, int16_t my) {
    int16_t x, y;
    if (drawmode != STAMP || !have_brush() || !stamp_place(mx, my, x, y)) {
        hide_stamp_preview();
        return;
    }
    const placement next{true, wrap_drawing, brush_left(x), brush_top(y)};
    if (preview.shown && preview.left == next.left && preview.top == next.top &&
        preview.wrapped == next.wrapped)
        return;
    move_preview(next);
}
