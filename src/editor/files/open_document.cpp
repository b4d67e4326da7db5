// "Open...": a picture file or a PNG, told apart by the PNG signature, becomes
// the pattern at exactly its own size, and the file the document's.
#include <cstring>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/grid_resize.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/files/exchange_files.h"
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

// The picture as the pattern, laid out as "Resize Grid" lays out a size but
// in the grid colour of now, the background tiled from it at once.
void show_whole(const formats::picture& pic) {
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            set_pattern_pixel(int16_t(x), int16_t(y), pic.indices[size_t(y) * size_t(pic.width) + size_t(x)]);
    change_grid_size(int16_t(pic.width), int16_t(pic.height), gridcolour);
    // A narrow grid lets the tiling run over the menu titles: they go on top.
    update_pattern();
    drawmenus(nummenus);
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
    if (r.error == formats::fault::none && !(side_in_range(r.pic.width) && side_in_range(r.pic.height)))
        r.error = formats::fault::too_large;
    if (r.error != formats::fault::none) {
        tell(read_fault_message(r.error));
        return;
    }
    document& doc = current_document();
    if (r.indexed) show_file_colours(r.pic.colours8, r.pic.colours);
    show_whole(r.pic);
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
