#include "make_screenshot_session.h"

#include <unistd.h>

#include <cstdio>

#include "editor/editor.h"
#include "formats/frame_png.h"
#include "graphics/graphics.h"
#include "menu_places.h"
#include "platform/files/safe_file.h"
#include "platform/replay/scripted_host.h"

namespace showcase {
namespace {

using platform::ScriptedHost;

constexpr int pattern_size = 16;  // divides the icon's side, so the icon tiles evenly
constexpr int cell_scale = 11;    // the scale rule for 16 x 16 with the grid at (5, 15)

// Screen centre of grid cell (x, y) once the pattern is 16 x 16.
int cell_x(int x) { return 5 + cell_scale * x + 6; }
int cell_y(int y) { return 15 + cell_scale * y + 6; }

// A click as a hand makes it: the pointer rests before the button goes down.
void tap(ScriptedHost& host, int x, int y, uint8_t buttons = 1) {
    host.move(x, y).wait_ms(5).press(buttons).wait_ms(20).release().wait_ms(10);
}

void pick_colour(ScriptedHost& host, int c) { tap(host, 222 + 5 * (c % 16), 7 + 5 * (c / 16)); }

// A drag with the button held from one grid cell to another.
void drag(ScriptedHost& host, int x1, int y1, int x2, int y2) {
    host.move(cell_x(x1), cell_y(y1)).wait_ms(5).press().wait_ms(20);
    host.move(cell_x(x2), cell_y(y2)).wait_ms(20).release().wait_ms(10);
}

// Menu entries chosen by name, with the clicks a hand makes.
class Menus {
public:
    Menus() : places_("MOSAK.MNU") {}
    bool choose(ScriptedHost& host, const char* entry) const {
        MenuPlaces::Place place{};
        if (!places_.find(entry, place)) return false;
        tap(host, place.title_x, 5);
        tap(host, place.entry_x, place.entry_y);
        return true;
    }

private:
    MenuPlaces places_;
};

bool run_session(const std::string& data_folder, Screen& screen, std::string& error) {
    if (::chdir(data_folder.c_str()) != 0) {
        error = "cannot enter " + data_folder;
        return false;
    }
    set_data_directories({});
    if (!load_font("6X6.BLF")) {  // the menu layout is in font cells
        error = "no 6X6.BLF in " + data_folder;
        return false;
    }
    const Menus menus;
    unload_font();

    ScriptedHost host;
    bool steps_found = true;
    auto choose = [&](const char* entry) { steps_found = menus.choose(host, entry) && steps_found; };
    host.wait_ms(10);

    // A 16 x 16 pattern.
    choose("Resize Grid");
    host.wait_ms(10).type("16\n").wait_ms(10).type("16\n").wait_ms(10);

    // A lattice of diamonds in orange: the four sides meet the edges of the
    // pattern where the next copy carries them on.
    pick_colour(host, 42);
    choose("Line");
    drag(host, 7, 0, 0, 7);
    drag(host, 8, 0, 15, 7);
    drag(host, 0, 8, 7, 15);
    drag(host, 15, 8, 8, 15);

    // Deep blue inside the diamond, stepped to with the arrow keys from the
    // orange: up a row and two left to 24, then five rows down to 104.
    host.extended(72).extended(75).extended(75);
    for (int row = 0; row < 5; row++) host.extended(80);
    host.wait_ms(10);
    choose("Spill");
    tap(host, cell_x(8), cell_y(8));

    // A red rim around the lattice on the dark corners, wrapping at the edges.
    pick_colour(host, 40);
    choose("Envelop");
    tap(host, cell_x(7), cell_y(0));

    // The corners, all at once, in dark purple.
    pick_colour(host, 108);
    choose("Replace");
    tap(host, cell_x(0), cell_y(0));

    // Light along the top of the blue.
    pick_colour(host, 53);
    choose("Highlight");
    host.wait_ms(10).extended(72).wait_ms(10);
    tap(host, cell_x(8), cell_y(8));

    // A yellow jewel in an amber setting in the middle.
    pick_colour(host, 43);
    choose("Empty Box");
    drag(host, 6, 6, 9, 9);
    pick_colour(host, 44);
    choose("Full Box");
    drag(host, 7, 7, 8, 8);

    // The pointer rests over the grid; the screen is kept, then Escape.
    screen.pointer_x = cell_x(12) + 3;
    screen.pointer_y = cell_y(10) + 2;
    host.move(screen.pointer_x, screen.pointer_y).wait_ms(20).then([&screen] {
        std::memcpy(screen.pixels, platform::pc().vram, sizeof screen.pixels);
        std::memcpy(screen.dac, platform::pc().dac, sizeof screen.dac);
        screen.pattern_width = xgridsize;
        screen.pattern_height = ygridsize;
    });
    host.key(27);

    if (!steps_found) {
        error = "the menu file lacks an entry the session uses";
        return false;
    }
    int status = -1;
    if (!host.run([&status] { status = mosak::main(); })) {
        error = host.error();
        return false;
    }
    if (status != 0 || screen.pattern_width != pattern_size || screen.pattern_height != pattern_size) {
        error = "the session ended with status " + std::to_string(status) + " and a " +
                std::to_string(screen.pattern_width) + " x " + std::to_string(screen.pattern_height) +
                " pattern";
        return false;
    }
    return true;
}

}  // namespace

bool run(const char* tool, const std::string& data_folder, Screen& screen) {
    std::string error;
    if (run_session(data_folder, screen, error)) return true;
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
}

bool write_png(const char* tool, const std::string& path, const std::vector<uint8_t>& pixels, int width,
               int height, const Screen& screen) {
    const std::vector<uint8_t> png = formats::frame_png(pixels.data(), width, height, screen.dac);
    if (!png.empty() && platform::save_file(path.c_str(), png.data(), png.size())) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return false;
}

}  // namespace showcase
