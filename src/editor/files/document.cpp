/*
 * Holds the program's one document and carries colours between its kept 8-bit values and the 6-bit
 * ones on the screen.
 */
#include "editor/files/document.h"

#include "editor/view/display_colours.h"

namespace {
document the_document;
}  // namespace

document& current_document() { return the_document; }

void reset_document() { the_document = document{}; }

void forget_file() {
    the_document.kind = file_kind::picture_file;
    the_document.palette_entries = 0;
    the_document.alpha.clear();
}

formats::palette8 document_colours() {
    return formats::kept_where_shown(display_colours(), the_document.kept);
}

void show_file_colours(const formats::palette8& colours, int count) {
    formats::palette6 shown = display_colours();
    // Three values a colour, with count held to 0-256: 300 gives 768 values, -1 gives none.
    const size_t n = size_t(3 * (count < 0 ? 0 : count > 256 ? 256 : count));
    for (size_t i = 0; i < n; i++) {
        the_document.kept[i] = colours[i];
        shown[i] = formats::narrow8(colours[i]);
    }
    show_colours(shown);
}
