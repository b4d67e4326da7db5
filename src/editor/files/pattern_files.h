// Helpers the "Save as..." command and the recovered pattern share with the
// pattern files.
#pragma once
#include <cstdint>

// Copies a typed file name into `picname`. A name too long for it is never
// cut down to some other file's name: `picname` becomes empty and the result
// is false.
bool take_picture_name(const char* typed);

// The one message for a pattern that could not be written. Pointer hidden.
void report_unsavable();

// Asks for the name "Save as..." asks for and takes it as take_picture_name
// does; true when there is a name to write to. Pointer hidden.
bool ask_picture_name();

// The screen rebuilt as a load leaves it, with `picture` at the pattern's
// top-left corner. Pointer hidden.
void show_loaded_picture(const uint8_t* picture);

// Puts a picture (width byte, height byte, pixels) on the pattern as "Load"
// does: the resize question when it is larger, then the screen as
// show_loaded_picture leaves it; `ask` false answers the question "Yes".
// Pointer hidden.
void show_picture(const uint8_t* picture, bool ask = true);
