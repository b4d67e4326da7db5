#include "editor/view/window_title.h"

#include <cstring>
#include <string>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/history/history.h"

namespace {

bool unsaved = false;
std::string shown;

// The name without its folders, as a window title shows a file.
const char* file_name() {
    const char* slash = std::strrchr(picname, '/');
    return slash ? slash + 1 : picname;
}

void show_title() {
    std::string title = "mosak";
    const char* name = file_name();
    if (*name) {
        // The text dialog takes printable ASCII alone, which UTF-8 keeps as it is.
        title += " \xE2\x80\x94 ";  // an em dash
        title += name;
    }
    if (unsaved) title += " *";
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
    shown.clear();
    show_title();
}

void name_window() { show_title(); }
