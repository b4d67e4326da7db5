// Private: Wrap Drawing. While it is on, a stroke runs on past the pattern's
// edges and comes back at the opposite side, and the tiled background takes
// strokes too, into the tile each copy of it shows.
#pragma once
#include <cstdint>

// Where a stroke began, which decides how the pointer maps to the pattern:
// a cell per pattern pixel on the grid, a screen pixel per pattern pixel on
// the background.
enum class stroke_frame : uint8_t { grid, background };

// The screen's tiled background: not the menu titles, nor the palette strip
// or the grid view with their frames.
bool on_tiled_background(int16_t x, int16_t y);

// A press with Wrap Drawing on: the current tool runs in the press's frame,
// once per pattern pixel entered, until the button is let go; the pointer
// may leave the grid meanwhile.
void draw_wrapped_stroke(stroke_frame frame);

// The pointer's place in the pattern in the frame of the stroke under way,
// not wrapped: past an edge it runs on beyond the pattern's size.
void pointer_in_pattern(int16_t& x, int16_t& y);
bool stroke_on_background();
