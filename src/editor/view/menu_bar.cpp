// The menu bar along the top edge and its drop-down boxes.
#include <algorithm>
#include <cstring>

#include "device/device.h"
#include "editor/editor.h"
#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"

namespace {

constexpr uint8_t bar_light = 26;
constexpr uint8_t box_light = 28;
constexpr uint8_t shade = 18;
constexpr uint8_t background = 22;

int16_t bar_height() { return int16_t(yfontsize + 6); }
int16_t half_cell() { return int16_t(xfontsize / 2); }

// The stored title keeps its line feed, so it is one cell wider than it reads.
int16_t title_width(int16_t m) {
    return int16_t(xfontsize * int16_t(std::strlen(reinterpret_cast<const char*>(menu[m][0]))));
}

const char* text_of(int16_t m, int16_t n) { return reinterpret_cast<const char*>(menu[m][n]); }

}  // namespace

void drawmenus(int16_t nummenus) {
    const int16_t h = bar_height();
    const int16_t half = half_cell();
    // The bar is drawn in its own entries and then mapped, which takes a bar
    // drawn on nothing: its background fills only what is still 0.
    const bool mapped = screen_colours_mapped();
    if (mapped) clear_menu_bar(nummenus);
    int16_t x = 3;
    for (int16_t n = 0; n < nummenus; n++) {
        box(int16_t(x - half + 1), 0, int16_t(x - half + 1), int16_t(h - 1), bar_light, COPY_MODE);
        drawtext(x, 3, text_of(n, 0), textcolour, 0);
        x = int16_t(x + title_width(n));
        box(int16_t(x - half), 0, int16_t(x - half), int16_t(h - 1), shade, COPY_MODE);
    }
    const int16_t w = int16_t(x - 3);
    // UNDER_MODE leaves pixels that are already drawn, so the order ranks the parts: text and
    // separators first, then the dark right and bottom edges, the light top and left ones, and the
    // background last.
    box(int16_t(w - 1), 1, int16_t(w - 1), int16_t(h - 1), shade, UNDER_MODE);
    box(1, int16_t(h - 1), int16_t(w - 1), int16_t(h - 1), shade, UNDER_MODE);
    box(0, 0, int16_t(w - 1), 0, bar_light, UNDER_MODE);
    box(0, 0, 0, int16_t(h - 1), bar_light, UNDER_MODE);
    box(0, 0, int16_t(w - 1), int16_t(h - 1), background, UNDER_MODE);
    if (mapped) {
        map_screen_colours(0, 0, int16_t(w - 1), int16_t(h - 1));
        // With 8-pixel cells this is column w - 1, inside the bar; with 6-pixel cells half is 3
        // and it is column w, which the call above misses.
        const int16_t last = int16_t(x - half);  // the last separator may lie past the edge
        if (last >= w) map_screen_colours(last, 0, last, int16_t(h - 1));
    }
}

// Blanks the bar to 0, which drawmenus needs before its UNDER_MODE fills. The width is the further
// of the bar's last column and the last separator; with no menus and 8-pixel cells both are -1 and
// nothing is drawn.
void clear_menu_bar(int16_t nummenus) {
    int16_t x = 3;
    for (int16_t n = 0; n < nummenus; n++) x = int16_t(x + title_width(n));
    const int16_t right = std::max(int16_t(x - 3 - 1), int16_t(x - half_cell()));
    if (right >= 0) box(0, 0, right, int16_t(bar_height() - 1), 0, COPY_MODE);
}

// Counts the titles that end left of mx, which is the index of the title under it. With 8-pixel
// cells and titles of 5 and 6 cells, mx 40 gives 0, 41 gives 1, and 89 is past both and gives -1.
// No menus also gives -1.
int16_t current_menu(int16_t mx, int16_t my, int16_t nummenus) {
    if (my > bar_height()) return -1;  // row h, just below the bar, still counts
    const int16_t half = half_cell();
    int16_t x = 3;
    int16_t count = 0;
    for (int16_t n = 0; n < nummenus; n++) {
        x = int16_t(x + title_width(n));
        if (x - half + 1 < mx) count++;
    }
    return count == nummenus ? int16_t(-1) : count;
}

// `cm` must be a real index, not the -1 of current_menu. Entries count from 1, as slot 0 holds the
// title. `undermenu` must have room for the whole box: three entries, the longest 10 characters,
// in an 8 x 8 font take 86 x 30 pixels.
void open_menu(int16_t cm, int16_t* menulength, uint8_t* undermenu, int16_t* mnux,
               int16_t* mnuy) {
    const int16_t entries = menulength[cm];
    int16_t longest = 0;
    for (int16_t n = 1; n <= entries; n++) {
        int16_t length = int16_t(std::strlen(text_of(cm, n)));
        if (length > longest) longest = length;
    }
    const int16_t xsize = int16_t(longest * xfontsize + 6);
    const int16_t ysize = int16_t(entries * yfontsize + 6);
    int16_t menux = half_cell();
    for (int16_t n = 0; n < cm; n++) menux = int16_t(menux + title_width(n));
    // The box starts inside the bar and covers its lower rows.
    const int16_t menuy = yfontsize;
    const int16_t right = int16_t(menux + xsize - 1);
    const int16_t bottom = int16_t(menuy + ysize - 1);

    get(menux, menuy, right, bottom, undermenu);
    // Blanked only after the pixels below are saved, and to 0 so that the UNDER_MODE background
    // can fill around the text.
    box(menux, menuy, right, bottom, 0, COPY_MODE);
    for (int16_t n = 1; n <= entries; n++)
        drawtext(int16_t(menux + 3), int16_t(menuy + 3 + (n - 1) * yfontsize), text_of(cm, n),
                 textcolour, 0);
    box(menux, menuy, menux, bottom, box_light, COPY_MODE);
    box(menux, menuy, right, menuy, box_light, COPY_MODE);
    box(right, menuy, right, bottom, shade, COPY_MODE);
    box(menux, bottom, right, bottom, shade, COPY_MODE);
    box(menux, menuy, right, bottom, background, UNDER_MODE);
    map_screen_colours(menux, menuy, right, bottom);
    *mnux = menux;
    *mnuy = menuy;
}

int16_t on_open_menu(int16_t mx, int16_t my, int16_t menux, int16_t menuy, int16_t menuxsize,
                     int16_t menuysize) {
    return (menux <= mx && mx < menux + menuxsize && menuy <= my && my < menuy + menuysize) ? 1
                                                                                          : 0;
}

// Entry n answers to the rows its text is drawn on in open_menu. With menuy 8 and an 8-pixel font,
// row 10 gives 0, rows 11 to 18 give 1 and 19 to 26 give 2. Below the last entry n reaches
// menulength + 1, which becomes 0.
int16_t current_option(int16_t my, int16_t menuy, int16_t menulength) {
    int16_t n = 0;
    int16_t y = int16_t(menuy + 2);
    while (n <= menulength && y < my) {
        y = int16_t(y + yfontsize);
        n++;
    }
    return (n > menulength || n == 0) ? int16_t(0) : n;
}

// Takes the buffer and corner that open_menu filled in; another corner would put the saved pixels
// back in the wrong place.
void close_menu(uint8_t* undermenu, int16_t menux, int16_t menuy, int16_t* menu_open) {
    *menu_open = -1;
    showmouse(0);
    put(menux, menuy, undermenu, 0);
    showmouse(1);
}
