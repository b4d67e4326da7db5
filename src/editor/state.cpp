/*
 * Defines the globals the editor's parts share and sets their start-up values in one function. A
 * static object calls it before main, and mosak::main calls it again, so a second run in the same
 * process starts like the first.
 */
#include "editor/state.h"

#include <cstring>

int16_t gridx, gridy, gridcolour, grid_showing, xgridsize, ygridsize, scale;
int16_t nummenus, minmenux, minmenuy, maxmenux, maxmenuy;
uint8_t menu[menu_count_limit][menu_entry_limit + 1][20];
uint8_t colour, textcolour;
int8_t done;
char picname[257];
int8_t highlight_direction;
drawmodetype drawmode;
int16_t airbrush_rate, airbrush_range;
palettetype palette;
bool wrap_drawing;
int16_t shade_first, shade_last;
brushtype brush;

void reset_editor_state() {
    gridx = 5;
    gridy = 15;
    gridcolour = 8;
    grid_showing = 1;
    xgridsize = 24;
    ygridsize = 20;
    // Not yet usable as a divisor, as spray_cell uses it; mosak::main calls apply_scale_rule after
    // this reset.
    scale = 0;
    nummenus = 0;
    minmenux = minmenuy = maxmenux = maxmenuy = 0;
    std::memset(menu, 0, sizeof menu);
    colour = 15;
    textcolour = 65;
    done = 0;
    picname[0] = '\0';
    highlight_direction = 0;
    drawmode = PENCIL;
    airbrush_rate = 10;
    airbrush_range = 10;
    palette = palettetype{};
    wrap_drawing = false;
    shade_first = 16;  // the grey ramp of the start-up palette
    shade_last = 31;
    // A zero size alone means no brush; the old pixels stay but are not read.
    brush.width = brush.height = 0;
}

namespace {
// The globals hold their start-up values before main runs.
struct InitialState {
    InitialState() { reset_editor_state(); }
} initial_state;
}  // namespace
