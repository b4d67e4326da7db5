// The editor: start-up and main loop, grid view, tools, menu bar, menu
// commands, grid resizing and pattern files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state.h"

namespace mosak {
// The editor's entry: runs on whatever host is attached to the PC. Returns the
// exit status: 0, or 1 when the font could not be loaded.
int main();
// As main(), and once the screen is drawn opens `picture` as "Open..." does.
int main(const char* picture);
}  // namespace mosak

// Folders searched after the current one for "MOSAK.MNU" and "6X6.BLF".
void set_data_directories(const std::vector<std::string>& dirs);
// The path to open for a data file: the current folder first, then the data
// folders; the bare name when it is nowhere.
std::string find_data_file(const char* name);

void handle_keypress();
// -1 when the last key asked for undo, 1 for redo, else 0; asking clears it.
int8_t take_history_request();
// 1 when the last key asked for the next tile, -1 for the previous, else 0.
int8_t take_tile_request();

// Grid view, tiled background, palette strip
int16_t on_palette(int16_t x, int16_t y);
// The colour of the strip cell a point on the strip lies in.
uint8_t strip_colour_at(int16_t x, int16_t y);
void draw_palette();
void draw_palette_outlines();  // the strip's lines, frame and selection outline
int16_t picx(int16_t x);
int16_t picy(int16_t y);
void update_grid_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void update_grid();
void draw_grid();
void erase_grid();  // the lines and frame of the current geometry, in 0
void update_pattern();
// Whether update_pattern has drawn the background since the screen was last
// cleared, and the clearing that forgets it.
bool tiled_background_drawn();
void tiled_background_cleared();
void apply_scale_rule();  // scale from the pattern size

// Menu bar
void load_menus(const uint8_t* filename, int16_t* nummenus, int16_t* menulength);
void drawmenus(int16_t nummenus);
void clear_menu_bar(int16_t nummenus);  // every pixel drawmenus draws, to 0
int16_t current_menu(int16_t mx, int16_t my, int16_t nummenus);
void open_menu(int16_t cm, int16_t* menulength, uint8_t* undermenu, int16_t* mnux, int16_t* mnuy);
int16_t on_open_menu(int16_t mx, int16_t my, int16_t menux, int16_t menuy, int16_t menuxsize,
                     int16_t menuysize);
int16_t current_option(int16_t my, int16_t menuy, int16_t menulength);
void close_menu(uint8_t* undermenu, int16_t menux, int16_t menuy, int16_t* menu_open);

// Tools
void handle_drawing(int16_t px, int16_t py);
void handle_pencil(int16_t px, int16_t py);
void handle_spill(int16_t px, int16_t py);
void handle_line(int16_t px, int16_t py);
void handle_box(int16_t px, int16_t py);
void handle_empty_box(int16_t px, int16_t py);
void handle_airbrush();
void handle_paintbrush();
void handle_replacement();
void handle_highlighting(int16_t mx, int16_t my);
void handle_envelopment();
void handle_shade(int16_t px, int16_t py);
void handle_grab(int16_t px, int16_t py);
void handle_stamp(int16_t px, int16_t py);

// Menu commands, pattern files, grid resizing
void handle_option(int16_t mop, int16_t copt);
void clear_screen();
void load_picture();
void open_start_picture();                  // the picture main(picture) was given, if any
void save_picture(char* filename);
void resize_grid();
void optimize_grid();
