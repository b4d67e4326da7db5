// Helpers the file commands share. A typed name becomes the pattern's file
// name (`picname`, what "Save" writes to) only once a file was read or
// written under it.
#pragma once
#include <cstdint>

#include "editor/files/document.h"

// Room for any name the editor takes: picname's.
constexpr size_t file_name_room = 257;

// The one message for a pattern that could not be written. Pointer hidden.
void report_unsavable();

// Asks "What would you like to call it?" and copies the answer into `name`
// (file_name_room bytes); false, with nothing written there, on "Cancel", an
// empty name or one too long to hold (which shows the save failure). Pointer
// hidden.
bool ask_file_name(char* name);

// The kind a name asks for: a PNG for a name ending in ".png" (any case),
// else a picture file.
file_kind kind_for_name(const char* name);

// Writes the pattern to `name` as `kind`: a PNG whole, a picture file
// trimmed to its non-zero pixels unless `whole`. Once written, the name and
// the kind are the document's and it counts as saved; a failure says so and
// changes neither. Pointer hidden.
void write_document(const char* name, file_kind kind, bool whole);

// The screen rebuilt as a load leaves it, with `picture` at the pattern's
// top-left corner. Pointer hidden.
void show_loaded_picture(const uint8_t* picture);

// Puts a picture (width byte, height byte, pixels) on the pattern as "Load"
// does: the resize question when it is larger, then the screen as
// show_loaded_picture leaves it; `ask` false answers the question "Yes".
// Pointer hidden.
void show_picture(const uint8_t* picture, bool ask = true);

// "Open...": the file, a picture file or a PNG, becomes the pattern at its
// own size; `open_document` does it without the question.
void open_picture();
void open_document(const char* name);
