// Private: "Keep Screen Colours". While it is on, the screen's own parts
// (menu bar, menus, dialogs, grid lines, the strip's lines and outlines) are
// drawn in the entry of the palette in force nearest to the colour each has
// with the start-up palette, and drawn again whenever the palette changes.
// Pattern pixels, the grid's cells and the tiled background never change.
#pragma once
#include <cstdint>

extern bool keep_screen_colours;  // off at start

// The entry of `dac` nearest in RGB to entry `entry` of the start-up
// palette; of equals, `entry` itself, else the lowest.
uint8_t nearest_entry(const uint8_t (&dac)[256][3], uint8_t entry);

// After anything that may have changed the palette or the choice: takes the
// colours the screen's parts are drawn in from the palette in force, and
// draws the parts again when those have changed.
void follow_palette();

// The Options entry: on and off, kept between runs.
void toggle_keep_screen_colours();
