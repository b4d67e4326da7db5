// Palette files other programs share, read and written beside the raw one,
// and the files that are no palette at all.
#include "editor/commands/palette_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/view/display_colours.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "formats/palette_files.h"
#include "graphics/graphics.h"
#include "platform/files/safe_file.h"
#include "platform/files/whole_file.h"

namespace {

constexpr size_t longest_name = 256;
// Far more than any palette of 256 colours, comments and names included.
constexpr size_t largest_text_palette = size_t(1) << 20;

// Leaves the pointer shown afterwards, so it suits only callers that run with the pointer shown.
void tell(const char* message) {
    showmouse(0);
    choose(message, 1, "Okay", 13);
    showmouse(1);
}

}  // namespace

// True means the file was dealt with here, refused ones included; false leaves it to be loaded as
// a raw 6-bit palette.
bool load_other_palette(const char* name) {
    std::vector<uint8_t> file;
    bool too_large = false;
    if (!platform::read_whole_file(name, &file, &too_large)) return false;
    const std::string bytes(file.begin(), file.end());
    const bool text = formats::palette_kind_of(bytes) != formats::palette_kind::raw;
    // Only text has this limit; a raw file goes on to read_palette whatever size was read.
    if (text && bytes.size() > largest_text_palette) {
        tell("Palette file is too large.");
        return true;
    }
    const formats::palette_read r = formats::read_palette(bytes);
    // Has to come before the messages and the colour change: a sound raw table of 6-bit values
    // must leave the screen untouched.
    if (!text && r.error.empty() && !r.eight_bit) return false;
    if (r.not_palette) {
        tell("This is not a palette file.");
        return true;
    }
    if (!r.error.empty()) {
        tell(r.error.c_str());
        return true;
    }
    // Colours the file does not hold keep what the screen shows.
    show_file_colours(r.colours8, r.count);
    if (r.cut_to_256) tell("Only the first 256 colours were used.");
    return true;
}

// Keeps the pointer hidden from the first question to the last message, so each return shows it
// again and the messages call choose directly: tell would bring the pointer back early.
void save_palette() {
    int8_t c = 0;
    showmouse(0);
    const std::string name =
        taketext("What would you like to call it?", &c, 2, "Okay", 13, "Cancel", 27);
    // Cancel and an empty name end quietly; a name of 257 characters or more gets the message.
    if (c != 0 || name.empty() || name.size() > longest_name) {
        if (c == 0 && !name.empty()) choose("Unable to save file.", 1, "Okay", 13);
        showmouse(1);
        return;
    }
    formats::palette_kind kind = formats::palette_kind::raw;
    if (platform::name_ends_with(name.c_str(), ".gpl")) {
        kind = formats::palette_kind::gimp;
    } else if (platform::name_ends_with(name.c_str(), ".jasc")) {
        kind = formats::palette_kind::jasc;
    } else if (platform::name_ends_with(name.c_str(), ".pal")) {
        // The last button is also what a closed window answers.
        const uint8_t answer =
            choose("Save as which palette file?", 3, "Raw", 13, "JASC", 'j', "Cancel", 27);
        if (answer == 2) {
            showmouse(1);
            return;
        }
        // Answer 0 is Raw and 1 is JASC; 2 has returned above.
        kind = answer == 0 ? formats::palette_kind::raw : formats::palette_kind::jasc;
    }
    // The display colours are 6-bit, so the 8-bit values kept from a file go along with them.
    const std::string bytes = formats::write_palette(display_colours(), kind, current_document().kept);
    if (!platform::save_file(name.c_str(), bytes.data(), bytes.size()))
        choose("Unable to save file.", 1, "Okay", 13);
    showmouse(1);
}
