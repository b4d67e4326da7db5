// The tools that recolour the whole pattern by the colour under the mouse:
// replace, highlight and envelop.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "editor/tools/wrap_drawing.h"
#include "graphics/graphics.h"

namespace {

// Reads the pattern back from the screen, so the callers hide the mouse first.
uint8_t sample_under_mouse() {
    if (wrap_drawing) {  // the pointer may be past an edge, or on the background
        int16_t x, y;
        pointer_in_pattern(x, y);
        wrap_into_pattern(x, y);
        return pattern_pixel(x, y);
    }
    const int16_t x = picx(mousex());
    const int16_t y = picy(mousey());
    return pattern_pixel(x, y);
}

// Ends the showmouse(0) each handler begins with.
void refresh_views_and_show() {
    update_grid();
    update_pattern();
    showmouse(1);
}

}  // namespace

void handle_replacement() {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    // Taken once before the loop, which may overwrite the pixel under the mouse.
    const uint8_t sample = sample_under_mouse();
    for (int16_t y = 0; y < ygridsize; ++y)
        for (int16_t x = 0; x < xgridsize; ++x)
            if (pattern_pixel(x, y) == sample) set_pattern_pixel(x, y, c);
    refresh_views_and_show();
}

void handle_envelopment() {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    const uint8_t sample = sample_under_mouse();
    for (int16_t y = 0; y < ygridsize; ++y)
        for (int16_t x = 0; x < xgridsize; ++x) {
            // When c equals sample the growth runs on: with 0 around it, (2, 2) sets (3, 2), which
            // the scan reaches next and which sets (4, 2).
            if (pattern_pixel(x, y) != sample) continue;
            // Left, up, down, right; in place, so new pixels count at once.
            for (int16_t dx = -1; dx <= 1; ++dx)
                for (int16_t dy = -1; dy <= 1; ++dy) {
                    // Passes only when exactly one offset is 0, dropping the pixel itself and the
                    // diagonals.
                    if ((dx == 0) == (dy == 0)) continue;
                    int16_t nx = static_cast<int16_t>(x + dx), ny = static_cast<int16_t>(y + dy);
                    wrap_into_pattern(nx, ny);
                    // Only neighbours of colour 0 are painted, so other colours survive; a sample
                    // of 0 changes nothing.
                    if (pattern_pixel(nx, ny) == 0 && sample != 0) set_pattern_pixel(nx, ny, c);
                }
        }
    refresh_views_and_show();
}

void handle_highlighting(int16_t mx, int16_t my) {
    static const int16_t offsets[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const uint8_t c = tool_colour_or_erase();
    // The mask keeps the index within 0 to 3: up, down, left, right.
    const int16_t xoffset = offsets[highlight_direction & 3][0];
    const int16_t yoffset = offsets[highlight_direction & 3][1];
    showmouse(0);
    const uint8_t sample = pattern_pixel(mx, my);
    // Painted pixels hold c, never sample, so the scan doesn't start from them and the edge stays
    // one pixel wide.
    if (c != sample) {
        for (int16_t x = 0; x < xgridsize; ++x)
            for (int16_t y = 0; y < ygridsize; ++y) {
                if (pattern_pixel(x, y) != sample) continue;
                int16_t nx = static_cast<int16_t>(x + xoffset), ny = static_cast<int16_t>(y + yoffset);
                // In a pattern 16 wide, going right from x = 15 gives 16, which wraps to column 0.
                wrap_into_pattern(nx, ny);
                if (pattern_pixel(nx, ny) != sample) set_pattern_pixel(nx, ny, c);
            }
    }
    refresh_views_and_show();
}
