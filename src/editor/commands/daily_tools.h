// Private: the commands of the tile maker's daily tools, each in the file of
// its subject.
#pragma once

void toggle_wrap_drawing();  // wrap_drawing.cpp
void choose_shade_range();   // shade_tool.cpp
void edit_colour();          // palette_editing.cpp
void colour_ramp();
void default_palette();
void save_whole_as();        // pattern_files.cpp
