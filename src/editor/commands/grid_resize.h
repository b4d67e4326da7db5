// Private: the grid-size change shared by "Resize Grid" and a resizing load.
#pragma once
#include <cstdint>

// Erases the old lines and frame (grid colour 8 from now on), takes the new
// size and scale, clears the new cells and draws the new grid. Pointer hidden.
void take_grid_size(int16_t xsize, int16_t ysize);
// As take_grid_size, the new grid in `grid_colour`.
void change_grid_size(int16_t xsize, int16_t ysize, int16_t grid_colour);
