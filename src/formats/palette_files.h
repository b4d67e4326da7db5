// Palette files: the raw 768 bytes of 6-bit values, and the text palettes
// other programs share, JASC-PAL and GIMP, with 8-bit values.
#pragma once
#include <string>

#include "formats/colour_depth.h"

namespace formats {

enum class palette_kind { raw, jasc, gimp };

struct palette_read {
    palette6 colours{};   // 6-bit values; only the first `count` colours are set
    palette8 colours8{};  // the same colours as the file holds them, 8 bits
    int count = 0;
    bool cut_to_256 = false;  // a text palette of more colours: its first 256
    bool eight_bit = false;   // a raw table of 8-bit values
    bool not_palette = false;  // plainly another kind of file; `error` says so
    std::string error;        // empty when the file was read
};

// The kind a file's first line begins like (JASC or GIMP, in any letter
// case); raw when it begins like neither text kind.
palette_kind palette_kind_of(const std::string& bytes);

// Any kind, told by the first line. A raw file needs 768 bytes and keeps
// its bytes as they are (later bytes ignored) when all are 0-63; one with a
// larger value is a table of 8-bit colours, kept in `colours8` and narrowed
// into `colours`. A file too short for a palette, another kind of picture or
// a picture file of ours is no palette (`not_palette`). A text palette gives
// its first 256 colours, each 8-bit value kept and taken to the nearest
// 6-bit one; an error names the line at fault, the header line included.
palette_read read_palette(const std::string& bytes);

// The 256 colours as a file of `kind`; text palettes widen each value to
// 8 bits, so that reading the file back gives the same 6-bit values.
std::string write_palette(const palette6& colours, palette_kind kind);
// The same, a text palette writing each colour's 8-bit value from `colours8`
// where it still narrows to the colour (kept_where_shown).
std::string write_palette(const palette6& colours, palette_kind kind, const palette8& colours8);

}  // namespace formats
