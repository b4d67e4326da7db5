// The entries the screen's own parts are drawn in: the menus, the dialogs,
// the grid lines and the strip's outlines name fixed palette entries; while
// the editor keeps them readable it maps each to another entry of the
// palette in force. Pattern pixels never go through this map.
#pragma once
#include <cstdint>

// The entry to draw a part named `entry` in: `entry` itself unless mapped.
uint8_t screen_colour(uint8_t entry);
// Each part's entry from now on; null puts every entry back to itself.
void set_screen_colour_map(const uint8_t* map);
// True while some entry is drawn as another.
bool screen_colours_mapped();
// Maps every pixel of the rectangle (corners in order, clipped to the
// screen): for parts drawn first in their own entries.
void map_screen_colours(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
