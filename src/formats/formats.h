// Exchange formats: a picture to and from bytes of a file (palette files are
// in palette_files.h). No editor and no PC here; the callers read and write
// the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/colour_depth.h"

namespace formats {

// The largest side any of our formats holds: a picture file stores its
// sizes in one byte each.
constexpr int largest_side = 255;
// A PNG may be larger: a sheet of up to 8 x 8 tiles of 100 x 100.
constexpr int largest_png_side = 800;

struct picture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;  // row by row from the top, width x height
    palette6 palette{};            // the file's colours, where it has any
    // The same colours in 8 bits: an entry whose value here narrows to the
    // one in `palette` is written with it (a file's own colour), any other
    // entry is widened from `palette`.
    palette8 colours8{};
    int colours = 0;             // how many of `palette` the file gave
    std::vector<uint8_t> alpha;  // the transparency of the first entries (tRNS)
    // A tile set's sheet says so in a tEXt chunk "mosak tiles": "WxH N", the
    // tiles' size and count. Empty for any other picture.
    std::string tiles_text;
};

// The keyword of that chunk.
inline constexpr const char* tiles_keyword = "mosak tiles";

enum class fault {
    none,
    incomplete,  // the file ends before its data does
    not_png,     // no PNG signature
    damaged,     // a bad checksum, bad compressed data, impossible header
    too_large,   // wider or taller than largest_side (a PNG: largest_png_side)
    file_too_large,  // longer than any file the readers take (16 MiB)
};

struct read_result {
    fault error = fault::none;
    std::string detail;  // what the decoder said, for the converter's message
    picture pic;
    bool indexed = false;  // the indices are the file's own, with its palette
};

// Our picture file: a width byte, a height byte, the pixels. Bytes past the
// pixels are ignored. No palette.
read_result read_picture_file(const std::vector<uint8_t>& bytes);
// Empty when the picture does not fit the file (a side over 255).
std::vector<uint8_t> write_picture_file(const picture& pic);

// Any PNG. An indexed one keeps its indices and gives its palette (narrowed
// to 6 bits, and as it is in `colours8`) and its transparency; grey, RGB and
// RGBA pixels become the nearest colour of `current`, and fully transparent
// ones 0.
read_result read_png(const std::vector<uint8_t>& bytes, const palette6& current);
// An 8-bit indexed PNG whose palette is pic.colours8 where it holds the
// colours of pic.palette, and pic.palette widened to 8 bits (v x 255 / 63,
// rounded) elsewhere. The palette has pic.colours entries, or more when a
// pixel needs them, and 256 when pic.colours is 0; pic.alpha goes to tRNS.
// Empty when the picture has no pixels.
std::vector<uint8_t> write_png(const picture& pic);

// `across` x `down` copies of the picture side by side, in phase.
picture tiled(const picture& pic, int across, int down);

// One line for a person: "not a PNG file" and so on; `detail` is what the
// decoder said.
std::string describe(fault error, const std::string& detail = {});
inline std::string describe(const read_result& result) { return describe(result.error, result.detail); }

}  // namespace formats
