// The editor's start-up, main loop and shutdown.
#include <cstdio>
#include <cstring>
#include <string>

#include "device/device.h"
#include "editor/view/colour_selection.h"
#include "editor/files/data_files.h"
#include "editor/files/document.h"
#include "editor/files/tile_set.h"
#include "editor/commands/tile_commands.h"
#include "editor/editor.h"
#include "editor/history/history.h"
#include "editor/files/open_request.h"
#include "editor/files/recovery.h"
#include "editor/view/screen_colours.h"
#include "editor/view/window_title.h"
#include "editor/tools/stamp_preview.h"
#include "editor/files/settings.h"
#include "graphics/screen_colours.h"
#include "editor/tools/wrap_drawing.h"
#include "graphics/graphics.h"
#include "platform/files/named_files.h"
#include "platform/pc/alloc.h"

namespace {

constexpr const char* font_file = "6X6.BLF";
constexpr const char* menu_file = "MOSAK.MNU";
constexpr int8_t vga_256_colours = 19;

// Ends when the button is let go, or the window is closed while it is held.
void wait_for_release() {
    // Keeps one press from acting twice: after a menu opens or a command runs, the main loop would
    // otherwise read the held button as a new click on whatever lies under the pointer.
    while (buttonpressed() != 0 && !quit_requested()) {
    }
}

void select_strip_colour(int16_t mx, int16_t my) {
    showmouse(0);
    // The old cell gets its plain outline, 8, while `colour` still says which cell that is.
    outline_colour_cell(colour, 8);
    colour = strip_colour_at(mx, my);
    outline_colour_cell(colour, 15);
    showmouse(1);
}

void measure_menu_bar() {
    minmenuy = 0;
    maxmenuy = int16_t(minmenuy + yfontsize + 6);
    maxmenux = minmenux = 0;
    // The bar is as wide as its titles together: lengths of 4 and 6 in a font 6 pixels wide give
    // 60. The font and the menus must be loaded by now.
    for (int16_t n = 0; n < nummenus; n++)
        maxmenux = int16_t(maxmenux +
                           xfontsize * int16_t(std::strlen(reinterpret_cast<char*>(menu[n][0]))));
}

}  // namespace

// Loads the font and takes the menu buffer before switching the video mode, so a failed start
// returns 1 with the screen mode unchanged. Otherwise each pass of the loop samples the pointer
// once, then serves a key, an open request, the mouse and finally the exit, in that order.
int mosak::main() {
    reset_editor_state();
    reset_document();
    reset_tiles();
    show_set = false;
    // The index of the open menu, or -1 while none is open.
    int16_t menu_open = -1;
    int16_t cm = -1;
    int16_t menux = 0, menuy = 0;
    int16_t menulength[menu_count_limit] = {};
    uint8_t* undermenu = nullptr;
    uint8_t smode = 0;
    uint8_t memgood = 0;
    int exit_status = 0;

    apply_scale_rule();
    picname[0] = '\0';

    const std::string font_path = find_data_file(font_file);
    load_font(font_path.c_str());
    platform::note_data_file("font", font_path.c_str());
    memgood = font != nullptr ? 1 : 0;
    if (memgood) {
        // One buffer sized for the largest menu: with a 6 by 6 font, (20 * 6 + 6) * (21 * 6 + 6) +
        // 2 = 16634 bytes. Its first two bytes are handed to on_open_menu in the loop.
        undermenu = static_cast<uint8_t*>(
            platform::allocate(size_t(20 * xfontsize + 6) * size_t((menu_entry_limit + 1) * yfontsize + 6) + 2));
        if (!undermenu) {
            memgood = 0;
            std::fprintf(stderr, "mosak: not enough memory to start\n");
        }
    } else {
        std::fprintf(stderr, "mosak: cannot load the font file \"%s\" (looked in %s)\n", font_file,
                     data_search_places().c_str());
    }

    if (memgood) {
        // Read before the switch, so that the end of the run can put the earlier mode back.
        smode = csmode();
        initscrn(vga_256_colours);
        tiled_background_cleared();
        set_screen_colour_map(nullptr);
        load_settings();
        initmouse();
        const std::string menu_path = find_data_file(menu_file);
        load_menus(reinterpret_cast<const uint8_t*>(menu_path.c_str()), &nummenus, menulength);
        platform::note_data_file("menu", menu_path.c_str());
        drawmenus(nummenus);
        draw_grid();
        draw_palette();
        showmouse(1);
        measure_menu_bar();
        // The history starts from the pattern as first drawn, before a start picture or a
        // recovered pattern can change it.
        forget_history();
        follow_pattern_in_title();
        // The picture asked for first: taking back the unsaved one then
        // replaces it on the screen, never on the disk.
        open_start_picture();
        offer_recovered_pattern();
        follow_palette();

        while (done == 0) {
            const int16_t mx = mousex();
            const int16_t my = mousey();
            if (kbhit() != 0) {
                hide_stamp_preview();
                handle_keypress();
                name_window();  // a tool's key
                if (const int8_t request = take_history_request(); request != 0) {
                    // An open menu goes before the step is taken back or on, since that redraws
                    // the screen the menu lies on.
                    if (menu_open != -1) close_menu(undermenu, menux, menuy, &menu_open);
                    if (request < 0)
                        undo_step();
                    else
                        redo_step();
                    follow_palette();
                }
                if (const int8_t request = take_tile_request(); request != 0) {
                    if (menu_open != -1) close_menu(undermenu, menux, menuy, &menu_open);
                    if (request > 0)
                        next_tile();
                    else
                        previous_tile();
                }
            }
            if (const std::string name = take_open_request(); !name.empty()) {
                if (menu_open != -1) close_menu(undermenu, menux, menuy, &menu_open);
                // A stroke still open ends here, so that opening the file is a step of its own and
                // one undo takes back only that.
                end_step();
                begin_step();
                open_requested(name);
                end_step();
                name_window();
            }
            const bool pressed = buttonpressed() != 0;
            if (!pressed) {
                end_step();  // a stroke on the grid is one step, press to release
                if (menu_open == -1)
                    follow_stamp_preview(mx, my);
                else
                    hide_stamp_preview();
            }
            if (pressed) {
                hide_stamp_preview();
                if (menu_open != -1 &&
                    on_open_menu(mx, my, menux, menuy, undermenu[0], undermenu[1]) != 0) {
                    const int16_t copt = current_option(my, menuy, menulength[menu_open]);
                    // close_menu is given the address of menu_open, so the option and the menu's
                    // number are worked out and kept before it runs.
                    const int16_t mop = menu_open;
                    close_menu(undermenu, menux, menuy, &menu_open);
                    begin_step();
                    handle_option(mop, copt);
                    end_step();
                    follow_palette();
                    name_window();
                    wait_for_release();
                } else {
                    // The press missed the open menu, if there was one. With -1 it is on no title
                    // either: it closes the menu and still acts on the grid, palette or background
                    // at that place.
                    cm = current_menu(mx, my, nummenus);
                    if (cm == -1) {
                        if (menu_open != -1) close_menu(undermenu, menux, menuy, &menu_open);
                        const int16_t px = picx(mx);
                        const int16_t py = picy(my);
                        if (px != -1 && py != -1) {
                            // The step stays open over later passes while the button is held;
                            // beginning one for each cell entered would break a stroke into many
                            // undo steps.
                            if (!step_is_open()) begin_step();
                            if (wrap_drawing) {
                                draw_wrapped_stroke(stroke_frame::grid);
                            } else {
                                handle_drawing(px, py);
                                // A held button draws once per cell entered.
                                while (buttonpressed() != 0 && picx(mousex()) == px &&
                                       picy(mousey()) == py && !quit_requested()) {
                                }
                            }
                            name_window();  // a grab goes on as the stamp
                        } else if (on_palette(mx, my) != 0) {
                            // Picking a colour leaves the pattern alone, so no step is opened for
                            // it.
                            select_strip_colour(mx, my);
                        } else if (wrap_drawing && on_tiled_background(mx, my)) {
                            if (!step_is_open()) begin_step();
                            draw_wrapped_stroke(stroke_frame::background);
                            name_window();
                        }
                    } else if (cm != menu_open) {
                        // All menus share undermenu, so the open one must be closed before another
                        // takes the buffer. A press on the open menu's own title does not get here
                        // and leaves it open.
                        if (menu_open != -1) close_menu(undermenu, menux, menuy, &menu_open);
                        showmouse(0);
                        open_menu(cm, menulength, undermenu, &menux, &menuy);
                        menu_open = cm;
                        showmouse(1);
                        wait_for_release();
                    }
                }
            }
            if (quit_requested()) done = 1;  // the window was closed: as "Exit"
            if (done != 0) {
                // A stroke cut short by the exit is finished first, so that the check for unsaved
                // work counts it.
                end_step();
                if (!keep_unsaved_pattern()) done = 0;  // the user chose to go on
            }
        }

        showmouse(0);
        initscrn(int8_t(smode));
    } else {
        exit_status = 1;
    }

    platform::release(undermenu);
    unload_font();
    return exit_status;
}
