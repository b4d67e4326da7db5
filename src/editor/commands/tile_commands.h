// Private: the "Tiles" menu's commands and their keys.
#pragma once

void next_tile();      // also PageDown
void previous_tile();  // also PageUp
void add_tile_command();
void delete_tile_command();
void toggle_show_set();
