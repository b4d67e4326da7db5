// Loading and saving the pattern as a picture file. A saved file holds the
// bounding box of the non-zero pixels; a loaded one lands at the top-left.
#include "editor/files/pattern_files.h"

#include <cstdio>
#include <cstring>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/commands/grid_resize.h"
#include "editor/history/history.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

constexpr size_t picname_limit = sizeof(picname) - 1;
constexpr uint16_t out_of_memory_tone = 100;

void tell(const char* message) { choose(message, 1, "Okay", 13); }

// `ask` false: as if "Yes" were the answer.
void offer_resize(int16_t xsize, int16_t ysize, bool ask) {
    if (xsize <= xgridsize && ysize <= ygridsize) return;
    if (ask && choose("Resize grid to fit picture?", 2, "Yes", 13, "No", 27) != 0) return;
    if (xsize >= 1 && xsize <= 100 && ysize >= 1 && ysize <= 100) {
        take_grid_size(xsize, ysize);
    } else {
        tell("Picture size exceeds range (1-100)");
    }
}

// Reads the open file into a fresh picture and shows it. A file that ends
// early changes nothing: its sizes or pixels would be made up.
void load_from(FILE* fin, bool ask) {
    const int xbyte = std::fgetc(fin);
    const int ybyte = xbyte == EOF ? EOF : std::fgetc(fin);
    if (ybyte == EOF) {
        tell(std::ferror(fin) ? "Unable to open file." : "File is incomplete.");
        return;
    }
    const int16_t xsize = int16_t(uint8_t(xbyte));
    const int16_t ysize = int16_t(uint8_t(ybyte));
    const int32_t pixels = int32_t(xsize) * int32_t(ysize);
    uint8_t* picture = static_cast<uint8_t*>(platform::allocate(size_t(pixels) + 2));
    if (!picture) return;
    picture[0] = uint8_t(xsize);
    picture[1] = uint8_t(ysize);
    if (std::fread(picture + 2, 1, size_t(pixels), fin) != size_t(pixels)) {
        tell(std::ferror(fin) ? "Unable to open file." : "File is incomplete.");
    } else {
        show_picture(picture, ask);
        mark_saved();
    }
    platform::release(picture);
}

struct bounds {
    int16_t x1 = 1000, y1 = 1000, x2 = 0, y2 = 0;
};

bounds non_zero_bounds() {
    bounds b;
    for (int16_t x = pattern_x; x <= pattern_x - 1 + xgridsize; x++)
        for (int16_t y = pattern_y; y <= pattern_y - 1 + ygridsize; y++) {
            if (getpixel(x, y) == 0) continue;
            if (x < b.x1) b.x1 = x;
            if (y < b.y1) b.y1 = y;
            if (x > b.x2) b.x2 = x;
            if (y > b.y2) b.y2 = y;
        }
    return b;
}

void write_bounds(const bounds& b) {
    const int32_t arraysize = int32_t(b.x2 - b.x1 + 1) * int32_t(b.y2 - b.y1 + 1) + 2;
    uint8_t* picture = static_cast<uint8_t*>(platform::allocate(size_t(arraysize)));
    if (picture) {
        get(b.x1, b.y1, b.x2, b.y2, picture);
        if (savepic(picture, arraysize, picname))
            mark_saved();
        else
            report_unsavable();
    } else {
        // No memory even for the copy: the tone is the only warning left.
        sound(out_of_memory_tone);
        getch();
        nosound();
    }
    platform::release(picture);
}

// The file named by `picname`, when `named`; pointer hidden.
void load_named(bool named, bool ask) {
    FILE* fin = named ? std::fopen(picname, "rb") : nullptr;
    if (fin) {
        load_from(fin, ask);
        std::fclose(fin);
    } else {
        tell("Unable to open file.");
    }
}

}  // namespace

void show_loaded_picture(const uint8_t* picture) {
    cls();
    drawmenus(nummenus);
    draw_grid();
    draw_palette();
    put(pattern_x, pattern_y, picture, 0);
    update_grid();
}

bool take_picture_name(const char* typed) {
    if (std::strlen(typed) > picname_limit) {
        picname[0] = '\0';
        return false;
    }
    std::strcpy(picname, typed);
    return true;
}

void report_unsavable() { tell("Unable to save file."); }

bool ask_picture_name() {
    int8_t c = 0;
    const bool named = take_picture_name(
        taketext("What would you like to call it?", &c, 2, "Okay", 13, "Cancel", 27));
    if (!named && c == 0) report_unsavable();
    return c == 0 && picname[0] != '\0';
}

void show_picture(const uint8_t* picture, bool ask) {
    offer_resize(int16_t(picture[0]), int16_t(picture[1]), ask);
    show_loaded_picture(picture);
}

void load_picture() {
    int8_t c = 0;
    showmouse(0);
    const bool named = take_picture_name(
        taketext("What picture do you want to load?", &c, 2, "Okay", 13, "Cancel", 27));
    if (c == 0) load_named(named, true);
    showmouse(1);
}

void load_picture_file(const char* name) {
    showmouse(0);
    load_named(take_picture_name(name), false);
    showmouse(1);
}

void save_picture(char* filename) {
    if (filename[0] == '\0') {
        int8_t c = 0;
        showmouse(0);
        const char* typed =
            taketext("What would you like to call it?", &c, 2, "Okay", 13, "Cancel", 27);
        const size_t length = std::strlen(typed);
        // The caller's buffer is picname or one as large.
        const bool fits = length <= picname_limit;
        std::strcpy(filename, fits ? typed : "");
        if (!fits && c == 0) report_unsavable();
        showmouse(1);
        if (c != 0) return;
    }
    if (filename[0] == '\0') return;
    if (filename != picname && !take_picture_name(filename)) {
        showmouse(0);
        report_unsavable();
        showmouse(1);
        return;
    }
    showmouse(0);
    const bounds b = non_zero_bounds();
    // An all-0 pattern has nothing to store; an old file keeps its contents.
    if (b.x1 <= b.x2 && b.y1 <= b.y2) write_bounds(b);
    showmouse(1);
}

// The whole pattern at its size, colour-0 margins and all, so that a tile
// with colour-0 edges loads back as the same tile.
void save_whole_as() {
    showmouse(0);
    if (ask_picture_name())
        write_bounds({pattern_x, pattern_y, int16_t(pattern_x - 1 + xgridsize),
                      int16_t(pattern_y - 1 + ygridsize)});
    showmouse(1);
}
