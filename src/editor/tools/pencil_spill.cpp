// The tools that act once per pattern pixel: pencil and spill fill.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/tool_support.h"
#include "graphics/graphics.h"

void handle_pencil(int16_t px, int16_t py) {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    fill_cell_box(px, py, c);
    set_pattern_pixel(px, py, c);
    update_pattern();
    showmouse(1);
}

void handle_spill(int16_t px, int16_t py) {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    // A pixel already in that colour leaves nothing to fill, so both redraws are skipped.
    if (pattern_pixel(px, py) != c) {
        spill(static_cast<int16_t>(pattern_x + px), static_cast<int16_t>(pattern_y + py), c);
        // The fill may change many pixels, so the whole grid is redrawn, not one cell as with the
        // pencil.
        update_grid();
        update_pattern();
    }
    showmouse(1);
}
