#include "editor/tools/wrapped_shapes.h"

#include <utility>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "graphics/graphics.h"
#include "graphics/line_walk.h"

namespace {

// The pattern pixels a shape covers, one flag each.
class coverage {
public:
    coverage() : flags_(size_t(xgridsize) * size_t(ygridsize), 0) {}

    void mark(int16_t x, int16_t y) {
        wrap_into_pattern(x, y);
        flags_[size_t(y) * size_t(xgridsize) + size_t(x)] = 1;
    }
    // A run of n positions from `from`: past a whole turn it covers them all.
    void mark_row(int16_t from, int16_t n, int16_t y) {
        for (int16_t i = 0; i < n && i < xgridsize; ++i) mark(int16_t(from + i), y);
    }
    void mark_column(int16_t x, int16_t from, int16_t n) {
        for (int16_t i = 0; i < n && i < ygridsize; ++i) mark(x, int16_t(from + i));
    }
    void draw(uint8_t colour, int8_t mode, bool in_grid) const {
        for (int16_t y = 0; y < ygridsize; ++y)
            for (int16_t x = 0; x < xgridsize; ++x) {
                if (!flags_[size_t(y) * size_t(xgridsize) + size_t(x)]) continue;
                putpixel(int16_t(pattern_x + x), int16_t(pattern_y + y), colour, mode);
                if (in_grid) fill_cell_box(x, y, pattern_pixel(x, y));
            }
    }

private:
    std::vector<uint8_t> flags_;
};

// The line primitive's own walk, so that a line that stays inside the
// pattern covers the pixels that primitive draws.
void mark_line(coverage& cover, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    walk_line(x1, y1, x2, y2, [&cover](int16_t x, int16_t y) { cover.mark(x, y); });
}

}  // namespace

void draw_wrapped_shape(shape_kind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        uint8_t colour, int8_t mode, bool in_grid) {
    coverage cover;
    if (kind == shape_kind::line) {
        mark_line(cover, x1, y1, x2, y2);
    } else {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        const int16_t w = int16_t(x2 - x1 + 1), h = int16_t(y2 - y1 + 1);
        if (kind == shape_kind::full_box) {
            for (int16_t i = 0; i < h && i < ygridsize; ++i) cover.mark_row(x1, w, int16_t(y1 + i));
        } else {
            cover.mark_row(x1, w, y1);
            cover.mark_row(x1, w, y2);
            cover.mark_column(x1, y1, h);
            cover.mark_column(x2, y1, h);
        }
    }
    cover.draw(colour, mode, in_grid);
}
