#include "editor/view/window_title.h"

#include <cstring>
#include <string>

#include "device/device.h"
#include "editor/commands/commands.h"
#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "editor/history/history.h"

namespace {

// The text dialog takes printable ASCII alone, which UTF-8 keeps as it is.
const char* const dash = " \xE2\x80\x94 ";  // an em dash

bool unsaved = false;
const char* waiting_for = nullptr;
std::string shown;

// The name without its folders, as a window title shows a file.
const char* file_name() {
    const char* slash = std::strrchr(picname, '/');
    return slash ? slash + 1 : picname;
}

// The file: its name, and a star while it has unsaved changes.
void add_file(std::string& title) {
    if (const char* name = file_name(); *name) {
        title += dash;
        title += name;
    }
    if (unsaved) title += " *";
}

// Where in a set of tiles the pattern is: "tile 2 of 5"; nothing for one tile.
void add_tile_position(std::string& title) {
    if (tile_count() < 2) return;
    title += dash;
    title += "tile " + std::to_string(current_tile() + 1) + " of " + std::to_string(tile_count());
}

// What the next click does: the tool, by its entry's text, and Wrap Drawing
// when it is on; or what a waiting command waits for.
void add_status(std::string& title) {
    if (waiting_for) {
        title += dash;
        title += waiting_for;
        return;
    }
    std::string status = tool_entry_text();
    if (wrap_drawing) status += status.empty() ? "Wrap Drawing" : ", Wrap Drawing";
    if (status.empty()) return;
    title += dash;
    title += status;
}

void show_title() {
    std::string title = "mosak";
    add_file(title);
    add_tile_position(title);
    add_status(title);
    if (title == shown) return;
    shown = title;
    setwindowtitle(title.c_str());
}

void pattern_changed(const pattern_state&, bool now_unsaved) {
    unsaved = now_unsaved;
    show_title();
}

}  // namespace

void follow_pattern_in_title() {
    add_pattern_listener(pattern_changed);
    unsaved = false;
    waiting_for = nullptr;
    shown.clear();
    show_title();
}

void name_window() { show_title(); }

void show_waiting_for(const char* what) {
    waiting_for = what;
    show_title();
}
