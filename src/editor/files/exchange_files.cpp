// The pattern as indexed PNG: exported whole or as a tiled sheet, and PNG
// pictures imported as "Load" takes picture files. picname is not touched:
// an export or an import is not the pattern's own file, and "Save" must not
// write over it. A PNG that is the document's own is written here too.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/view/display_colours.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/files/exchange_files.h"
#include "editor/files/pattern_files.h"
#include "editor/files/tile_set.h"
#include "editor/history/pattern_state.h"
#include "formats/formats.h"
#include "graphics/graphics.h"
#include "platform/files/safe_file.h"
#include "platform/files/whole_file.h"

namespace {

constexpr size_t name_limit = sizeof(picname) - 1;
constexpr int largest_pattern = 100;

int16_t tiles_across = 2, tiles_down = 2;

void tell(const char* message) { choose(message, 1, "Okay", 13); }

// The whole pattern, not trimmed, in the display colours.
formats::picture pattern_picture() {
    pattern_state now = pattern_state::capture();
    formats::picture pic;
    pic.width = now.xsize;
    pic.height = now.ysize;
    pic.indices = std::move(now.pixels);
    pic.palette = now.dac;
    pic.colours8 = now.colours8();
    pic.colours = 256;
    return pic;
}

void export_picture(const formats::picture& pic) {
    char name[file_name_room];
    showmouse(0);
    if (ask_file_name(name)) {
        const std::vector<uint8_t> png = formats::write_png(pic);
        if (png.empty() || !platform::save_file(name, png.data(), png.size())) report_unsavable();
    }
    showmouse(1);
}

void import_from(const char* name) {
    std::vector<uint8_t> bytes;
    bool too_large = false;
    if (!platform::read_whole_file(name, &bytes, &too_large)) {
        tell("Unable to open file.");
        return;
    }
    formats::read_result r;
    if (too_large) r.error = formats::fault::file_too_large;
    else r = formats::read_png(bytes, display_colours());
    if (r.error == formats::fault::none && (r.pic.width > largest_pattern || r.pic.height > largest_pattern))
        r.error = formats::fault::too_large;
    if (r.error != formats::fault::none) {
        tell(read_fault_message(r.error));
        return;
    }
    show_picture(formats::write_picture_file(r.pic).data());
    if (r.indexed && choose("Use the file's palette?", 2, "Yes", 13, "No", 27) == 0)
        show_file_colours(r.pic.colours8, r.pic.colours);
}

}  // namespace

const char* read_fault_message(formats::fault fault) {
    switch (fault) {
    case formats::fault::incomplete: return "File is incomplete.";
    case formats::fault::not_png: return "File is not a PNG picture.";
    case formats::fault::damaged: return "File is damaged.";
    case formats::fault::file_too_large: return "File is too large.";
    default: return "Picture size exceeds range (1-100)";
    }
}

void export_png() { export_picture(pattern_picture()); }

// A set of tiles as one picture: the tiles left to right in rows of up to 8,
// in order, the rest of a last row 0; the chunk names the tiles' size and count.
void lay_out_sheet(formats::picture& pic) {
    const int n = tile_count(), w = pic.width, h = pic.height;
    const int across = n < 8 ? n : 8, down = (n + 7) / 8;
    std::vector<uint8_t> sheet(size_t(across * w) * size_t(down * h));
    for (int k = 0; k < n; k++) {
        const uint8_t* tile = k == current_tile() ? pic.indices.data() : kept_tile(int16_t(k));
        for (int y = 0; y < h; y++)
            std::memcpy(&sheet[size_t((k / 8 * h + y) * across * w + k % 8 * w)], tile + y * w, size_t(w));
    }
    pic.tiles_text = std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(n);
    pic.width = across * w;
    pic.height = down * h;
    pic.indices = std::move(sheet);
}

bool write_png_document(const char* name) {
    formats::picture pic = pattern_picture();
    if (tile_count() > 1) lay_out_sheet(pic);
    const document& doc = current_document();
    pic.colours = doc.palette_entries;
    pic.alpha = doc.alpha;
    const std::vector<uint8_t> png = formats::write_png(pic);
    return !png.empty() && platform::save_file(name, png.data(), png.size());
}

void export_tiles() {
    adjust_value("Tiles across:", &tiles_across, 1, 16);
    adjust_value("Tiles down:", &tiles_down, 1, 16);
    export_picture(formats::tiled(pattern_picture(), tiles_across, tiles_down));
}

void import_png() {
    int8_t c = 0;
    showmouse(0);
    const char* typed = taketext("What picture do you want to load?", &c, 2, "Okay", 13, "Cancel", 27);
    char name[name_limit + 1];
    const bool fits = std::strlen(typed) <= name_limit;
    std::strcpy(name, fits ? typed : "");
    if (c == 0) {
        if (fits) import_from(name);
        else tell("Unable to open file.");
    }
    showmouse(1);
}
