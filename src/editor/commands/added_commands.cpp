// The commands added beside the first menus' ones, compared after them. Each
// group lives in its own file; this table only names them.
#include <cstring>

#include "editor/commands/commands.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/files/exchange_files.h"
#include "editor/files/pattern_files.h"
#include "editor/history/history.h"
#include "editor/commands/palette_commands.h"
#include "editor/commands/tile_commands.h"
#include "editor/commands/tile_tools.h"
#include "editor/tools/brush.h"
#include "editor/view/screen_colours.h"

namespace {

const command added_commands[] = {
    // history
    {"Undo", [] { undo_step(); }},
    {"Redo", [] { redo_step(); }},

    // the document
    {"Open...", open_picture},

    // exchange formats
    {"Export PNG...", export_png},
    {"Export Tiles...", export_tiles},
    {"Import PNG...", import_png},

    // palette files
    {"Save Palette...", save_palette},

    // tile tools
    {"Shift Half", shift_half},
    {"Shift...", shift_by_answers},
    {"Flip Across", flip_across},
    {"Flip Down", flip_down},
    {"Turn Right", turn_right},
    {"Wrap Spill", nullptr, WRAP_SPILL},

    // daily tools
    {"Save Whole...", save_whole_as},
    {"Shade", nullptr, SHADE},
    {"Wrap Drawing", toggle_wrap_drawing},
    {"Shade Range", choose_shade_range},
    {"Edit Colour", edit_colour},
    {"Colour Ramp", colour_ramp},
    {"Default Palette", default_palette},

    // the brush
    {"Grab Brush", nullptr, GRAB_BRUSH},
    {"Stamp",
     [] {
         if (have_brush()) drawmode = STAMP;  // nothing to stamp before the first grab
     },
     STAMP},
    {"Flip Brush Across", flip_brush_across},
    {"Flip Brush Down", flip_brush_down},
    {"Turn Brush Right", turn_brush_right},
    {"Keep Screen Colours", toggle_keep_screen_colours},

    // tile sets
    {"Next Tile", next_tile},
    {"Previous Tile", previous_tile},
    {"Add Tile", add_tile_command},
    {"Delete Tile", delete_tile_command},
    {"Show Set", toggle_show_set},
};

}  // namespace

bool run_added_command(const char* text) {
    for (const command& entry : added_commands) {
        if (std::strcmp(text, entry.name) != 0) continue;
        entry.run();
        return true;
    }
    return false;
}

const char* added_tool_command(int16_t tool) {
    for (const command& entry : added_commands)
        if (entry.tool == tool) return entry.name;
    return nullptr;
}
