// Private: what the grid view and the drawing tools share.
#pragma once
#include <cstdint>

// `colour`, or 0 when the right button alone is held (reads the buttons once).
uint8_t tool_colour_or_erase();
// Xor with 0 would not show, so a band in colour 0 is drawn in 1.
inline uint8_t band_colour(uint8_t tool_colour) { return tool_colour == 0 ? 1 : tool_colour; }

// The pattern pixel (x, y) as an 8-bit colour.
uint8_t pattern_pixel(int16_t x, int16_t y);
void set_pattern_pixel(int16_t x, int16_t y, uint8_t c);
// Fills the grid-view cell that shows pattern pixel (x, y).
void fill_cell_box(int16_t x, int16_t y, uint8_t c);

// The pattern repeats in both directions: a position off one edge is taken
// from the opposite one.
void wrap_into_pattern(int16_t& x, int16_t& y);
// A cell index from picx/picy with -1 taken as 0: at scale 1 without lines
// the frame column and row give -1, and the drag limits still reach them.
inline int16_t onto_pattern(int16_t cell) { return cell < 0 ? 0 : cell; }

// Keeps the mouse on the grid view during a drag; the whole screen again after.
void confine_mouse_to_grid();
void free_mouse();
