/*
 * Maps each of the 256 entries to the one in the current palette nearest its start-up colour, and
 * redraws the editor's own parts when that map changes. With the option off the map is the
 * identity, so follow_palette also undoes an earlier mapping. The toggle flips the flag before
 * calling it, because follow_palette reads that flag.
 */
#include "editor/view/screen_colours.h"

#include <cstring>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/files/settings.h"
#include "graphics/screen_colours.h"
#include "platform/pc/emulated_pc.h"

bool keep_screen_colours = false;

namespace {

int distance(const uint8_t* a, const uint8_t* b) {
    const int r = a[0] - b[0], g = a[1] - b[1], bl = a[2] - b[2];
    return r * r + g * g + bl * bl;
}

// The menu bar, the grid's lines and the strip's outlines; the tiled
// background again where it was drawn, as parts of it lie over them.
void draw_screen_parts() {
    showmouse(0);
    clear_menu_bar(nummenus);
    drawmenus(nummenus);
    draw_grid();
    draw_palette_outlines();
    if (tiled_background_drawn()) update_pattern();
    showmouse(1);
}

}  // namespace

uint8_t nearest_entry(const uint8_t (&dac)[256][3], uint8_t entry) {
    const uint8_t* wanted = platform::vga_default_palette[entry];
    int best = distance(dac[entry], wanted);
    uint8_t chosen = entry;
    // The search starts from the entry's own distance, so an entry that still has its start-up
    // colour skips the loop.
    for (int n = 0; n < 256 && best > 0; n++) {
        const int d = distance(dac[n], wanted);
        if (d < best) {
            best = d;
            chosen = uint8_t(n);
        }
    }
    return chosen;
}

void follow_palette() {
    uint8_t map[256];
    for (int n = 0; n < 256; n++) map[n] = uint8_t(n);
    if (keep_screen_colours) {
        palettetype shown;
        shown.read();
        uint8_t dac[256][3];
        std::memcpy(dac, shown.colour, sizeof dac);
        for (int n = 0; n < 256; n++) map[n] = nearest_entry(dac, uint8_t(n));
    }
    bool same = true;
    for (int n = 0; n < 256; n++) same = same && map[n] == screen_colour(uint8_t(n));
    if (same) return;
    // Set before drawing, because the parts look up their colours through this map.
    set_screen_colour_map(map);
    draw_screen_parts();
}

void toggle_keep_screen_colours() {
    keep_screen_colours = !keep_screen_colours;
    save_settings();
    follow_palette();
}
