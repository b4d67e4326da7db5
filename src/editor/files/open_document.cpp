// "Open...": a picture file or a PNG, told apart by the PNG signature, becomes
// the pattern at exactly its own size, and the file the document's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/grid_resize.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/files/exchange_files.h"
#include "editor/files/tile_set.h"
#include "editor/files/pattern_files.h"
#include "editor/history/history.h"
#include "editor/tools/tool_support.h"
#include "editor/view/display_colours.h"
#include "formats/formats.h"
#include "platform/files/whole_file.h"

namespace {

constexpr int largest_pattern = 100;
constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void tell(const char* message) { choose(message, 1, "Okay", 13); }

bool is_png(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= sizeof png_signature && std::memcmp(bytes.data(), png_signature, sizeof png_signature) == 0;
}

bool side_in_range(int side) { return side >= 1 && side <= largest_pattern; }

void put_in_pattern_area(const formats::picture& pic) {
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            set_pattern_pixel(int16_t(x), int16_t(y), pic.indices[size_t(y) * size_t(pic.width) + size_t(x)]);
}

// The picture as the pattern, laid out as "Resize Grid" lays out a size but
// in the grid colour of now, the background tiled from it at once.
void show_whole(const formats::picture& pic) {
    put_in_pattern_area(pic);
    change_grid_size(int16_t(pic.width), int16_t(pic.height), gridcolour);
    // A narrow grid lets the tiling run over the menu titles: they go on top.
    update_pattern();
    drawmenus(nummenus);
}

struct tile_layout {
    int w = 0, h = 0, count = 0;  // count 0: one tile, the picture
};

// The tiles a PNG's "mosak tiles" chunk names, when they fit its sheet.
tile_layout layout_from_chunk(const formats::picture& pic) {
    tile_layout t;
    char rest = 0;
    if (std::sscanf(pic.tiles_text.c_str(), "%dx%d %d%c", &t.w, &t.h, &t.count, &rest) != 3 ||
        !side_in_range(t.w) || !side_in_range(t.h) || t.count < 1 || t.count > tile_limit)
        return {};
    const int across = t.count < 8 ? t.count : 8, down = (t.count + 7) / 8;
    if (pic.width != across * t.w || pic.height != down * t.h) return {};
    return t;
}

int size_answer(const char* question) {
    int8_t c = 0;
    const long v = std::strtol(taketext(question, &c, 1, "Okay", 13), nullptr, 10);
    return v >= 1 && v <= largest_pattern ? int(v) : 0;
}

// A sheet without the chunk, too large for one tile: its tiles' size asked
// for, all its tiles in reading order. Count -1: refused (and said so).
tile_layout layout_asked_for(const formats::picture& pic) {
    tile_layout t;
    t.w = size_answer("Tile width?");
    t.h = size_answer("Tile height?");
    if (t.w == 0 || t.h == 0 || pic.width % t.w != 0 || pic.height % t.h != 0) {
        tell("The tiles do not fit the picture.");
        return {0, 0, -1};
    }
    t.count = (pic.width / t.w) * (pic.height / t.h);
    if (t.count > tile_limit) {
        tell("A set holds at most 64 tiles.");
        return {0, 0, -1};
    }
    return t;
}

// Tile k of the sheet, for k in reading order.
formats::picture tile_of(const formats::picture& sheet, const tile_layout& t, int k) {
    formats::picture tile = sheet;
    const int across = sheet.width / t.w;
    tile.width = t.w;
    tile.height = t.h;
    tile.indices.assign(size_t(t.w) * size_t(t.h), 0);
    for (int y = 0; y < t.h; y++)
        std::memcpy(&tile.indices[size_t(y) * size_t(t.w)],
                    &sheet.indices[size_t((k / across) * t.h + y) * size_t(sheet.width) + size_t(k % across) * size_t(t.w)],
                    size_t(t.w));
    return tile;
}

// Pointer hidden.
void open_named(const char* name) {
    std::vector<uint8_t> bytes;
    bool too_large = false;
    if (std::strlen(name) >= file_name_room || !platform::read_whole_file(name, &bytes, &too_large)) {
        tell("Unable to open file.");
        return;
    }
    const bool png = is_png(bytes);
    formats::read_result r;
    if (too_large)
        r.error = formats::fault::file_too_large;
    else
        r = png ? formats::read_png(bytes, display_colours()) : formats::read_picture_file(bytes);
    tile_layout set;
    if (r.error == formats::fault::none && png) set = layout_from_chunk(r.pic);
    const bool fits_one = side_in_range(r.pic.width) && side_in_range(r.pic.height);
    if (r.error == formats::fault::none && png && set.count == 0 && !fits_one) {
        set = layout_asked_for(r.pic);
        if (set.count < 0) return;
    }
    if (r.error == formats::fault::none && set.count == 0 && !fits_one) r.error = formats::fault::too_large;
    if (r.error != formats::fault::none) {
        tell(read_fault_message(r.error));
        return;
    }
    document& doc = current_document();
    reset_tiles();
    if (r.indexed) show_file_colours(r.pic.colours8, r.pic.colours);
    if (set.count == 0) {
        show_whole(r.pic);  // the file is one tile
    } else {
        // The set's tiles in order, each added after the one before, the
        // first one current.
        const formats::picture first = tile_of(r.pic, set, 0);
        put_in_pattern_area(first);
        change_grid_size(int16_t(set.w), int16_t(set.h), gridcolour);
        for (int k = 1; k < set.count; k++) {
            add_tile();
            put_in_pattern_area(tile_of(r.pic, set, k));
        }
        make_tile_current(0);
        show_whole(first);
    }
    if (name != picname) std::strcpy(picname, name);
    doc.kind = png ? file_kind::png : file_kind::picture_file;
    doc.palette_entries = r.indexed ? r.pic.colours : 0;
    doc.alpha = r.indexed ? r.pic.alpha : std::vector<uint8_t>{};
    mark_saved();
}

}  // namespace

void open_picture() {
    int8_t c = 0;
    showmouse(0);
    const char* typed = taketext("What picture do you want to open?", &c, 2, "Okay", 13, "Cancel", 27);
    if (c == 0) open_named(typed);
    showmouse(1);
}

void open_document(const char* name) {
    showmouse(0);
    open_named(name);
    showmouse(1);
}
