/*
 * Outlines one palette cell with a six-pixel-square box whose edges overlap those of the
 * neighbouring cells' outlines.
 */
#include "editor/view/colour_selection.h"

#include "graphics/graphics.h"
#include "graphics/screen_colours.h"

void outline_colour_cell(uint8_t cell, uint8_t outline) {
    const int16_t x = int16_t(220 + 5 * (cell % 16));
    const int16_t y = int16_t(5 + 5 * (cell / 16));
    box(x, y, int16_t(x + 5), int16_t(y + 5), screen_colour(outline), 4);
}
