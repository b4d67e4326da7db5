// Private: moving the palette strip's selection outline.
#pragma once
#include <cstdint>

// Outlines the cell of `colour` in the palette strip (15 selected, 8 not).
void outline_colour_cell(uint8_t cell, uint8_t outline);
