// Private: the colours on the screen, as the exchange formats hold them.
#pragma once
#include <cstdint>

#include "formats/colour_depth.h"

// Read back from the DAC, as a program reads it.
formats::palette6 display_colours();
// Moves whenever the colours on the screen may have changed: while it stays,
// display_colours() would read back the same.
uint64_t display_colours_generation();
// Into `palette` and onto the screen, as "Load Palette" sets them.
void show_colours(const formats::palette6& colours);
