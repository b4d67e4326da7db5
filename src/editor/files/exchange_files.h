// Private: the commands that exchange the pattern with other programs as PNG.
#pragma once

void export_png();    // "Export PNG...": the whole pattern
void export_tiles();  // "Export Tiles...": the pattern repeated across and down
void import_png();    // "Import PNG...": a PNG loaded as "Load" loads a picture
