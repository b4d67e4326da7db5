// Private: the text palettes beside the raw palette file.
#pragma once

// Loads `name` when it is a JASC-PAL or GIMP palette, showing a message for a
// bad one; false, with nothing done, when it is neither (or cannot be read),
// so that the raw palette file is tried. Pointer shown.
bool load_text_palette(const char* name);

// "Save Palette...": asks for a name and writes the display colours.
void save_palette();
