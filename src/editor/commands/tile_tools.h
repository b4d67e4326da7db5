// Private: the tile tools. Commands that move the whole pattern with
// wrap-around, and the spill that joins an area across the pattern's edges.
#pragma once
#include <cstdint>

// Moves the pattern right by dx and down by dy; what leaves one edge comes in
// at the opposite one.
void shift_pattern(int16_t dx, int16_t dy);
// By half the width and half the height, rounded down.
void shift_half();
// Asks "Shift X:" and "Shift Y:" (0 to the size - 1), then shifts by them.
void shift_by_answers();
void flip_across();  // left <-> right
void flip_down();    // top <-> bottom
// A quarter turn clockwise: the sizes swap and the grid takes the new scale.
void turn_right();

// The spill tool on a torus: the area of the clicked colour, joined left,
// right, up and down and across every edge, takes the tool colour.
void handle_wrap_spill(int16_t px, int16_t py);
