// Private: the commands that exchange the pattern with other programs as PNG.
#pragma once
#include "formats/formats.h"

void export_png();    // "Export PNG...": the whole pattern
void export_tiles();  // "Export Tiles...": the pattern repeated across and down
void import_png();    // "Import PNG...": a PNG loaded as "Load" loads a picture

// The whole pattern as the document's PNG: its palette as the file had it
// where the colours were not changed, as many entries, and its
// transparency. False when it could not be written.
bool write_png_document(const char* name);

// What the user is told of a picture that could not be read.
const char* read_fault_message(formats::fault fault);
