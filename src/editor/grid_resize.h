// Private: the grid-size change shared by "Resize Grid" and a resizing load.
#pragma once
#include <cstdint>

// Erases the old lines and frame (grid colour 8 from now on), takes the new
// size and scale, clears the new cells and draws the new grid. Pointer hidden.
void take_grid_size(int16_t xsize, int16_t ysize);
