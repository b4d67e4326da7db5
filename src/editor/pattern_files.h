// Helpers the "Save as..." command shares with the pattern files.
#pragma once

// Copies a typed file name into `picname`. A name too long for it is never
// cut down to some other file's name: `picname` becomes empty and the result
// is false.
bool take_picture_name(const char* typed);

// The one message for a pattern that could not be written. Pointer hidden.
void report_unsavable();
