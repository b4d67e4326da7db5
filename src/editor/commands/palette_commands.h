// Private: the palette files other programs write, beside the raw palette
// file of 6-bit values.
#pragma once

// Loads `name` when it is a JASC-PAL or GIMP palette or a raw table of 8-bit
// colours, and refuses a file that is plainly no palette, showing a message
// for a bad one; false, with nothing done, for a raw palette of 6-bit values
// (or a file that cannot be read), which the palette class then loads itself.
// Pointer shown.
bool load_other_palette(const char* name);

// "Save Palette...": asks for a name and writes the display colours.
void save_palette();
