// The commands behind the menu entries, recognised by the entry's exact text.
#include <cstring>
#include <string>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/commands.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/files/tile_set.h"
#include "editor/history/history.h"
#include "editor/commands/palette_commands.h"
#include "editor/files/pattern_files.h"
#include "graphics/graphics.h"

namespace {

constexpr size_t palname_limit = 255;

// The pointer stays hidden while the screen is wiped and redrawn. The tiles are reset before that,
// and the document is marked saved last, once its name and file are forgotten.
void new_pattern() {
    showmouse(0);
    reset_tiles();  // a new document: one tile
    clear_screen();
    showmouse(1);
    picname[0] = '\0';
    forget_file();
    mark_saved();  // a fresh start: nothing of it to lose
}

void toggle_grid() {
    showmouse(0);
    grid_showing = int16_t(1 - grid_showing);
    draw_grid();
    update_grid();
    showmouse(1);
}

// The mode is set before the question, so run_command sees the tool change however the dialog
// ends. The stored direction is the button's index: 0 up, 1 down, 2 left, 3 right.
void highlight() {
    drawmode = HIGHLIGHT;
    showmouse(0);
    highlight_direction = int8_t(
        choose("Please choose a direction:", 4, "\x18", 72, "\x19", 80, "\x1b", 75, "\x1a", 77));
    showmouse(1);
}

// adjust_value manages the pointer itself, so only the redraw is bracketed here.
void grid_colour() {
    adjust_value("Colour:", &gridcolour, 0, 255);
    showmouse(0);
    draw_grid();
    showmouse(1);
}

// Escape in the first dialog keeps the old speed, and the second dialog still opens.
void air_speed() {
    adjust_value("Speed:", &airbrush_rate, 1, 100);
    adjust_value("Spread:", &airbrush_range, 1, 100);
}

void load_palette() {
    char palname[palname_limit + 1];
    int8_t c = 0;
    showmouse(0);
    const char* typed =
        taketext("What would you like to call it?", &c, 2, "Okay", 13, "Cancel", 27);
    // A name too long to hold names no file this editor can open.
    const bool fits = std::strlen(typed) <= palname_limit;
    // Copied because the next taketext call overwrites the returned text. 255 characters and the
    // terminator just fill the array; at 256 the copy is empty and both loaders are skipped.
    std::strcpy(palname, fits ? typed : "");
    showmouse(1);
    // Enter and Okay give 0, Cancel gives 1, and a dialog that could not run gives 2, so neither
    // of the last two reports an error.
    if (c != 0) return;
    if (fits && load_other_palette(palname)) return;
    if (fits && palette.load(palname) != 0) {
        palette.apply();
    } else {
        showmouse(0);
        choose("Unable to open file.", 1, "Okay", 13);
        showmouse(1);
    }
}

void save_as() {
    showmouse(0);
    if (char name[file_name_room]; ask_file_name(name)) write_document(name, kind_for_name(name), false);
    showmouse(1);
}

// Compared in this order; the first name equal to the entry acts.
const command commands[] = {
    {"Save as...", save_as},
    {"Save", [] { save_picture(picname); }},
    {"Resize Grid", resize_grid},
    {"Load", load_picture},
    {"New", new_pattern},
    {"Exit", [] { done = 1; }},
    {"Show Grid", toggle_grid},
    {"Pencil", nullptr, PENCIL},
    {"Spill", nullptr, SPILL},
    {"Line", nullptr, LINE},
    {"Full Box", nullptr, BOX_FULL},
    {"Empty Box", nullptr, BOX_EMPTY},
    {"Airbrush", nullptr, AIRBRUSH},
    {"Paintbrush", nullptr, PAINTBRUSH},
    {"Replace", nullptr, REPLACE},
    {"Highlight", highlight, HIGHLIGHT},
    {"Envelop", nullptr, ENVELOP},
    {"Optimize Grid", optimize_grid},
    {"Grid Colour", grid_colour},
    {"Air Speed", air_speed},
    {"Load Palette", load_palette},
};

// A tool chosen by a command that does not name it is known by that text.
std::string last_tool_text;
int16_t last_tool = no_tool;

// The whole text must match, so "Save" never runs "Save as...". The added commands are tried only
// after this table.
bool run_known_command(const char* text) {
    for (const command& entry : commands) {
        if (std::strcmp(text, entry.name) == 0) {
            entry.run();
            return true;
        }
    }
    return run_added_command(text);
}

}  // namespace

bool run_command(const char* text) {
    const drawmodetype before = drawmode;
    const bool known = run_known_command(text);
    // Choosing the current tool again leaves the remembered text alone.
    if (drawmode != before) {
        last_tool = drawmode;
        last_tool_text = text;
    }
    return known;
}

const char* tool_entry_text() {
    for (const command& entry : commands)
        if (entry.tool == drawmode) return entry.name;
    if (const char* added = added_tool_command(drawmode)) return added;
    // If the tool has since changed by another route, the remembered text no longer applies and
    // the result is empty. The pointer returned for a match lasts only until last_tool_text is
    // next assigned.
    return last_tool == drawmode ? last_tool_text.c_str() : "";
}

void handle_option(int16_t mop, int16_t copt) {
    run_command(reinterpret_cast<const char*>(menu[mop][copt]));
}

// cls takes the menus, grid and palette with it, so they are drawn again here; new_pattern calls
// this with the pointer hidden.
void clear_screen() {
    cls();
    tiled_background_cleared();
    drawmenus(nummenus);
    draw_grid();
    draw_palette();
}
