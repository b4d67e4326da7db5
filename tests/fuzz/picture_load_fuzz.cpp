// The editor's "Load": the file name typed into the dialog, the picture file
// read, the resize question answered "Yes" or "No", or the load made short of
// memory.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "fuzz_support.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

constexpr uint8_t enter = 13, escape = 27;

struct Picture {
    bool complete = false;
    int w = 0, h = 0;
    const uint8_t* pixels = nullptr;
};

Picture read_picture(const uint8_t* data, size_t size) {
    Picture p;
    if (size < 2) return p;
    p.w = data[0];
    p.h = data[1];
    p.pixels = data + 2;
    p.complete = size - 2 >= size_t(p.w) * size_t(p.h);
    return p;
}

// "Save" under the loaded name: the file becomes the box around the
// pattern's non-zero pixels; an all-0 pattern leaves the file as it was.
void save_loaded(const uint8_t* data, size_t size) {
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
    for (int y = 0; y < ygridsize; ++y)
        for (int x = 0; x < xgridsize; ++x)
            if (fuzz::pattern_pixel(x, y) != 0) {
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    std::vector<uint8_t> want(data, data + size);
    if (x2 >= 0) {
        want = {uint8_t(x2 - x1 + 1), uint8_t(y2 - y1 + 1)};
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) want.push_back(fuzz::pattern_pixel(x, y));
    }
    const long blocks = platform::blocks_live();
    static std::vector<uint8_t> before;
    before.assign(vmem, vmem + 64000);
    save_picture(picname);
    fuzz::check(fuzz::read_file(fuzz::input_path(), "the saved picture can be read") == want,
                "the saved file holds the pattern's non-zero box");
    fuzz::check_screen(before, "saving leaves the screen as it was");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the save");
    // The input file now holds what was saved: the next input writes its own.
}

void load_answering(const uint8_t* data, size_t size, bool yes) {
    fuzz::KeysHost host;
    fuzz::start_editor(host);
    const long blocks = platform::blocks_live();
    const int16_t xg = xgridsize, yg = ygridsize;
    const std::vector<uint8_t>& before = fuzz::started_editor_screen();

    // The name, then the answer to the question, then Enter for any message.
    host.keys(fuzz::input_path());
    host.key(enter);
    host.key(yes ? enter : escape);
    host.key(enter);
    host.key(enter);
    load_picture();

    fuzz::check(!host.ran_dry(), "a dialog waited for more keys than a load needs");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the load");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "pointer shown after the load");
    const Picture p = read_picture(data, size);
    // The name is taken once the file was read.
    fuzz::check((p.complete ? fuzz::input_path() : std::string()) == picname, "picname holds the name read");

    if (!p.complete) {
        // A short file changes nothing; its message box is gone again.
        fuzz::check(xgridsize == xg && ygridsize == yg, "a short file keeps the grid size");
        fuzz::check_screen(before, "a short file leaves the screen as it was");
        return;
    }
    const bool larger = p.w > xg || p.h > yg;
    const bool resized = larger && yes && p.w >= 1 && p.w <= 100 && p.h >= 1 && p.h <= 100;
    fuzz::check_equal(xgridsize, resized ? p.w : xg, "pattern width after the load");
    fuzz::check_equal(ygridsize, resized ? p.h : yg, "pattern height after the load");
    // The whole picture from (220, 95), clipped by the screen; 0 around it.
    // Rows that show it are passed whole; any other is looked at pixel by pixel.
    for (int y = 0; pattern_y + y < 200; ++y) {
        const uint8_t* shown = vmem + (pattern_y + y) * 320 + pattern_x;
        const int columns = 320 - pattern_x, picture_columns = y < p.h ? std::min(p.w, columns) : 0;
        if ((picture_columns == 0 || std::memcmp(shown, p.pixels + y * p.w, size_t(picture_columns)) == 0) &&
            fuzz::all_are(shown + picture_columns, 0, columns - picture_columns))
            continue;
        for (int x = 0; pattern_x + x < 320; ++x) {
            const bool inside = x < p.w && y < p.h;
            const uint8_t want = inside ? p.pixels[y * p.w + x] : 0;
            if (vmem[(pattern_y + y) * 320 + pattern_x + x] != want)
                fuzz::check_equal(vmem[(pattern_y + y) * 320 + pattern_x + x], want,
                                  "a pixel of the loaded picture");
        }
    }
    fuzz::check(fuzz::grid_matches_pattern(), "the grid view shows the loaded pattern");
    if (!yes) save_loaded(data, size);
}

// One allocation of the load refused, chosen by the input: whatever then
// gives up must still release what it took and show the pointer again.
void load_short_of_memory(const uint8_t* data, size_t size, long allocations) {
    fuzz::KeysHost host;
    fuzz::start_editor(host);
    const long blocks = platform::blocks_live();
    unsigned sum = unsigned(size);
    for (size_t i = 0; i < size; ++i) sum = sum * 31 + data[i];
    platform::fail_allocations(int(sum % unsigned(allocations)), 1);
    host.keys(fuzz::input_path());
    host.key(enter);
    host.key(size % 2 ? enter : escape);
    host.key(enter);
    host.key(enter);
    load_picture();
    platform::allow_allocations();
    fuzz::check(!host.ran_dry(), "a dialog waited for more keys than a load needs");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by a load short of memory");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "pointer shown after a load short of memory");
    fuzz::check(fuzz::grid_matches_pattern(), "the grid view shows the pattern after a load short of memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(data, size);
    // One load an input, its way chosen by the input's bytes, each way as
    // often: "Yes", "No" (and saved back), or short of memory. A load makes
    // 6 to 13 allocations mostly, a tile sheet hundreds: one of the first
    // 16 is refused, or of the first 512 for one input in four; a number past
    // the last refuses nothing, and the load's checks hold all the same.
    const unsigned sum = fuzz::byte_sum(data, size);
    switch (sum % 3) {
    case 0: load_answering(data, size, true); break;
    case 1: load_answering(data, size, false); break;
    default: load_short_of_memory(data, size, sum / 3 % 4 == 0 ? 512 : 16); break;
    }
    return 0;
}
