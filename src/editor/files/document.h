// The document: the pattern as a file. What "Save" writes and how, what the
// window title names, what the unsaved mark compares with, and the colours
// as the file holds them. Its name is `picname`.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/colour_depth.h"

enum class file_kind : uint8_t { picture_file = 0, png = 1 };

// The pattern as its file holds it: taken when the file was last read or
// written, or at a fresh start, which has nothing to lose.
struct file_content {
    int16_t xsize = 0, ysize = 0;
    std::vector<uint8_t> pixels;  // xsize * ysize, row by row from the top
    formats::palette8 colours{};  // as a PNG of the pattern would hold them
};

struct document {
    file_kind kind = file_kind::picture_file;
    // The 8-bit value of each colour as a file gave it; an entry still shown
    // in its own colour is written with this value (kept_where_shown).
    formats::palette8 kept{};
    int palette_entries = 0;     // the colours the file's palette had; 0 when it had none
    std::vector<uint8_t> alpha;  // the file's transparency of its first entries (tRNS)
    std::shared_ptr<const file_content> content;  // null: no file holds this pattern

    // Everything but the colours: what "Load", "Open..." and "New" change.
    bool same_file(const document& other) const {
        return kind == other.kind && palette_entries == other.palette_entries && alpha == other.alpha &&
               content == other.content;
    }
};

document& current_document();
// A new run of the editor: no file, no colours from one.
void reset_document();
// The pattern belongs to no file from now on ("New"), or to a picture file,
// which has no palette: the colours stay as they are.
void forget_file();

// The display colours as 8-bit values, each entry's own from a file where the
// screen still shows it.
formats::palette8 document_colours();
// The first `count` colours of a file (its PLTE, a text palette) onto the
// screen, their 8-bit values kept; the others stay as they are.
void show_file_colours(const formats::palette8& colours, int count);
