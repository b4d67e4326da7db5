// Moving between the tiles of a set, adding and deleting them, and showing
// them side by side. Moving is no undo step; adding and deleting are.
#include "editor/commands/tile_commands.h"

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "editor/history/history.h"
#include "editor/view/window_title.h"

namespace {

// The pattern changed to another tile: its cells and the background follow.
void show_current_tile() {
    update_grid();
    update_pattern();
}

void move_to_tile(int16_t k) {
    if (k == current_tile()) return;
    showmouse(0);
    make_tile_current(k);
    show_current_tile();
    showmouse(1);
    follow_tile_change();
    name_window();
}

}  // namespace

void next_tile() { move_to_tile(int16_t((current_tile() + 1) % tile_count())); }

void previous_tile() { move_to_tile(int16_t((current_tile() + tile_count() - 1) % tile_count())); }

void add_tile_command() {
    showmouse(0);
    if (!add_tile())
        choose("A set holds at most 64 tiles.", 1, "Okay", 13);
    else if (show_set)
        update_pattern();  // the copy beside the pattern area now shows it
    showmouse(1);
}

void delete_tile_command() {
    showmouse(0);
    if (tile_count() == 1) {
        choose("A set needs one tile.", 1, "Okay", 13);
    } else if (choose("Delete this tile?", 2, "Yes", 13, "No", 27) == 0) {
        delete_tile();
        show_current_tile();
    }
    showmouse(1);
}

void toggle_show_set() {
    show_set = !show_set;
    if (!tiled_background_drawn()) return;  // the first drawing action draws it
    showmouse(0);
    update_pattern();
    showmouse(1);
}
