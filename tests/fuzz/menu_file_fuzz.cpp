// The menu file: read into the menu table, then the bar drawn and every menu
// opened and closed as the main loop does.
#include <cstring>

#include "device/device.h"
#include "editor/editor.h"
#include "fuzz_support.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

constexpr uint8_t ctrl_z = 26;

const char* text_of(int m, int n) { return reinterpret_cast<const char*>(menu[m][n]); }

bool terminated(int m, int n) { return std::memchr(menu[m][n], 0, sizeof menu[m][n]) != nullptr; }

bool untouched(int m, int n) {
    for (uint8_t b : menu[m][n])
        if (b != 0) return false;
    return true;
}

// Line feeds only end a title, and a Ctrl-Z ends the file before any text.
void check_text(int m, int n) {
    fuzz::check(terminated(m, n), "every menu text ends inside its 20 bytes");
    const char* text = text_of(m, n);
    const size_t length = std::strlen(text);
    fuzz::check(std::memchr(text, ctrl_z, length) == nullptr, "no Ctrl-Z inside a menu text");
    const char* feed = static_cast<const char*>(std::memchr(text, '\n', length));
    if (n > 0) fuzz::check(feed == nullptr, "an entry keeps no line feed");
    else fuzz::check(feed == nullptr || feed == text + length - 1, "a title's line feed is its last byte");
}

// drawtext moves its pen on these codes, so such a text may be drawn
// outside the bar or the menu box; what it then leaves is the file's doing.
bool moves_pen(int m, int n) {
    const char* text = text_of(m, n);
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == 8 || c == 9 || c == 11 || c == 13 || (c == 10 && i + 1 < length)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(data, size);
    fuzz::KeysHost host;
    fuzz::start_bare_screen(host);
    const long blocks = platform::blocks_live();

    int16_t lengths[menu_count_limit] = {-7, -7, -7, -7, -7};
    int16_t count = -7;
    load_menus(reinterpret_cast<const uint8_t*>(fuzz::input_path().c_str()), &count, lengths);
    fuzz::check(count >= 0 && count <= menu_count_limit, "between 0 and the limit of menus");
    nummenus = count;
    for (int m = 0; m < menu_count_limit; ++m) {
        if (m >= count) {
            for (int n = 0; n <= menu_entry_limit; ++n) fuzz::check(untouched(m, n), "no text beyond the last menu");
            continue;
        }
        fuzz::check(lengths[m] >= 0 && lengths[m] <= menu_entry_limit, "between 0 and the limit of entries");
        for (int n = 0; n <= lengths[m]; ++n) check_text(m, n);
        for (int n = lengths[m] + 1; n <= menu_entry_limit; ++n) fuzz::check(untouched(m, n), "no text beyond the last entry");
    }
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the reader");

    // The bar stays in its rows, however wide the titles.
    const std::vector<uint8_t>& before = fuzz::paint_background();
    drawmenus(count);
    const int bar_rows = yfontsize + 6;
    bool plain_titles = true;
    for (int m = 0; m < count; ++m) plain_titles = plain_titles && !moves_pen(m, 0);
    if (plain_titles)
        fuzz::check(std::memcmp(vmem + 320 * bar_rows, before.data() + 320 * bar_rows,
                            size_t(64000 - 320 * bar_rows)) == 0,
                "the menu bar draws only in its rows");
    // Titles past the right edge can't be clicked, so only these menus open.
    bool reachable[menu_count_limit] = {};
    for (int16_t x = 0; x < 320; ++x) {
        const int16_t cm = current_menu(x, 3, count);
        fuzz::check(cm >= -1 && cm < count, "a title under the pointer is one of the menus");
        if (cm >= 0) reachable[cm] = true;
    }

    // The main loop's save-under holds the largest menu the table allows.
    uint8_t* undermenu = static_cast<uint8_t*>(
        platform::allocate(size_t(20 * xfontsize + 6) * size_t((menu_entry_limit + 1) * yfontsize + 6) + 2));
    fuzz::check(undermenu != nullptr, "the menu save-under");
    showmouse(1);
    for (int16_t m = 0; m < count; ++m) {
        if (!reachable[m]) continue;
        const std::vector<uint8_t> bar = fuzz::screen();
        int16_t menux = -1, menuy = -1, menu_open = m;
        showmouse(0);
        open_menu(m, lengths, undermenu, &menux, &menuy);
        showmouse(1);
        for (int16_t y = menuy; y < menuy + undermenu[1] + 2; y += 3) {
            const int16_t option = current_option(y, menuy, lengths[m]);
            fuzz::check(option >= 0 && option <= lengths[m], "an entry under the pointer is one of the menu's");
        }
        close_menu(undermenu, menux, menuy, &menu_open);
        fuzz::check_equal(menu_open, -1, "no menu open after closing it");
        bool plain_entries = true;
        for (int n = 1; n <= lengths[m]; ++n) plain_entries = plain_entries && !moves_pen(m, n);
        if (plain_entries) fuzz::check_screen(bar, "closing a menu puts back what it covered");
    }
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "pointer shown after the menus");
    platform::release(undermenu);
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the menus");
    fuzz::check(!host.ran_dry(), "nothing here waits for a key");
    return 0;
}
