// Loading and saving the pattern as a picture file. A saved file holds the
// bounding box of the non-zero pixels; a loaded one lands at the top-left.
#include "editor/files/pattern_files.h"

#include <cstdio>
#include <cstring>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/daily_tools.h"
#include "editor/commands/grid_resize.h"
#include "editor/editor.h"
#include "editor/files/exchange_files.h"
#include "editor/files/tile_set.h"
#include "editor/history/history.h"
#include "graphics/graphics.h"
#include "platform/files/named_files.h"
#include "platform/files/whole_file.h"
#include "platform/pc/alloc.h"

namespace {

static_assert(file_name_room == sizeof(picname), "a name taken must fit picname");
constexpr size_t name_limit = file_name_room - 1;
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

// The name a file was read or written under is the document's from now on.
void take_name(const char* name, file_kind kind) {
    if (name != picname) std::snprintf(picname, sizeof picname, "%s", name);
    if (kind == file_kind::picture_file) forget_file();
    current_document().kind = kind;
    mark_saved();
}

// Reads the open file into a fresh picture and shows it. A file that ends
// early changes nothing: its sizes or pixels would be made up.
void load_from(FILE* fin, const char* name) {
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
        reset_tiles();  // a picture file holds one tile
        show_picture(picture);
        take_name(name, file_kind::picture_file);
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

void write_bounds(const bounds& b, const char* name) {
    const int32_t arraysize = int32_t(b.x2 - b.x1 + 1) * int32_t(b.y2 - b.y1 + 1) + 2;
    uint8_t* picture = static_cast<uint8_t*>(platform::allocate(size_t(arraysize)));
    if (picture) {
        get(b.x1, b.y1, b.x2, b.y2, picture);
        if (savepic(picture, arraysize, name))
            take_name(name, file_kind::picture_file);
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

// Pointer hidden.
void load_named(const char* name) {
    FILE* fin = std::strlen(name) <= name_limit ? platform::open_named_file(name) : nullptr;
    if (fin) {
        load_from(fin, name);
        std::fclose(fin);
    } else {
        tell("Unable to open file.");
    }
}

}  // namespace

void show_loaded_picture(const uint8_t* picture) {
    cls();
    tiled_background_cleared();
    drawmenus(nummenus);
    draw_grid();
    draw_palette();
    put(pattern_x, pattern_y, picture, 0);
    update_grid();
}

void report_unsavable() { tell("Unable to save file."); }

bool ask_file_name(char* name) {
    int8_t c = 0;
    const char* typed = taketext("What would you like to call it?", &c, 2, "Okay", 13, "Cancel", 27);
    if (c != 0 || typed[0] == '\0') return false;
    if (std::strlen(typed) > name_limit) {
        report_unsavable();
        return false;
    }
    std::strcpy(name, typed);
    return true;
}

file_kind kind_for_name(const char* name) {
    return platform::name_ends_with(name, ".png") ? file_kind::png : file_kind::picture_file;
}

void write_document(const char* name, file_kind kind, bool whole) {
    if (tile_count() > 1 && kind != file_kind::png) {
        tell("A tile set is saved as PNG.");  // a picture file holds one tile
        return;
    }
    if (kind == file_kind::png) {
        if (write_png_document(name))
            take_name(name, file_kind::png);
        else
            report_unsavable();
        return;
    }
    const bounds b = whole ? bounds{pattern_x, pattern_y, int16_t(pattern_x - 1 + xgridsize),
                                    int16_t(pattern_y - 1 + ygridsize)}
                           : non_zero_bounds();
    // An all-0 pattern has nothing to store; an old file keeps its contents.
    if (b.x1 <= b.x2 && b.y1 <= b.y2) write_bounds(b, name);
}

void show_picture(const uint8_t* picture, bool ask) {
    offer_resize(int16_t(picture[0]), int16_t(picture[1]), ask);
    show_loaded_picture(picture);
}

void load_picture() {
    int8_t c = 0;
    showmouse(0);
    const char* typed = taketext("What picture do you want to load?", &c, 2, "Okay", 13, "Cancel", 27);
    if (c == 0) load_named(typed);
    showmouse(1);
}

void save_picture(char* filename) {
    showmouse(0);
    if (filename[0] != '\0') {
        // The document's own file keeps its kind, whatever its name.
        const bool own = std::strcmp(filename, picname) == 0;
        if (std::strlen(filename) > name_limit)
            report_unsavable();
        else
            write_document(filename, own ? current_document().kind : kind_for_name(filename), false);
    } else if (char name[file_name_room]; ask_file_name(name)) {
        write_document(name, kind_for_name(name), false);
    }
    showmouse(1);
}

// The whole pattern at its size, colour-0 margins and all, so that a tile
// with colour-0 edges loads back as the same tile.
void save_whole_as() {
    showmouse(0);
    if (char name[file_name_room]; ask_file_name(name)) write_document(name, kind_for_name(name), true);
    showmouse(1);
}
