// The editor's state: plain globals shared by every part of the editor.
// The pattern itself has no storage here: it is the frame-buffer rectangle at
// (220, 95), xgridsize x ygridsize pixels.
#pragma once
#include <cstdint>

#include "colour/palclass.h"

enum drawmodetype : int16_t {
    PENCIL = 0,
    PAINTBRUSH = 1,
    AIRBRUSH = 2,
    CIRCLE_EMPTY = 3,
    CIRCLE_FULL = 4,
    BOX_EMPTY = 5,
    BOX_FULL = 6,
    SPILL = 7,
    LINE = 8,
    DITHER = 9,
    REPLACE = 10,
    HIGHLIGHT = 11,
    ENVELOP = 12,
    WRAP_SPILL = 13,  // tools added beside the first ones
    SHADE = 14,
    GRAB_BRUSH = 15,
    STAMP = 16,
};

constexpr int16_t pattern_x = 220;  // the pattern area's top-left corner
constexpr int16_t pattern_y = 95;

extern int16_t gridx;
extern int16_t gridy;
extern int16_t gridcolour;
extern int16_t grid_showing;
extern int16_t xgridsize;
extern int16_t ygridsize;
extern int16_t scale;
extern int16_t nummenus;
extern int16_t minmenux, minmenuy;
extern int16_t maxmenux, maxmenuy;
// The menu table: for each menu its title, then up to menu_entry_limit entries.
constexpr int16_t menu_count_limit = 5;
constexpr int16_t menu_entry_limit = 20;
extern uint8_t menu[menu_count_limit][menu_entry_limit + 1][20];
extern uint8_t colour;
extern uint8_t textcolour;
extern int8_t done;
extern char picname[257];
extern int8_t highlight_direction;
extern drawmodetype drawmode;
extern int16_t airbrush_rate;
extern int16_t airbrush_range;
extern palettetype palette;
// Wrap Drawing (off at start) and the Shade tool's range of indices.
extern bool wrap_drawing;
extern int16_t shade_first, shade_last;

// The brush: a piece of a pattern taken by the grab and put down by the
// stamp. It is no part of the pattern's file, so opening, loading, clearing
// or resizing the pattern leaves it as it is.
constexpr int16_t brush_size_limit = 100;
struct brushtype {
    int16_t width, height;  // 0 x 0 until the first grab
    uint8_t pixels[brush_size_limit * brush_size_limit];  // row by row, width to a row
};
extern brushtype brush;

// Puts every global back to its start-up value (a new run of the editor).
void reset_editor_state();
