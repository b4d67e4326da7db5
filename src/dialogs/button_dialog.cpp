// The button dialog: a title and a row of buttons, chosen by key or click.
#include <cstdarg>

#include "device/device.h"
#include "dialogs/dialog_box.h"
#include "dialogs/dialogs.h"
#include "graphics/graphics.h"

namespace {
constexpr uint8_t escape_key = 27;

// Without memory, or when the window has gone, the last button stands in:
// the callers take anything but 0 as "not the first choice".
uint8_t last_button(int8_t numbuttons) { return numbuttons > 0 ? uint8_t(numbuttons - 1) : 0; }
}  // namespace

uint8_t choose(const char* title, int passed_count, ...) {
    const dialog_box::Running running;
    va_list args;
    va_start(args, passed_count);
    const int8_t numbuttons = int8_t(passed_count);
    dialog_box::ButtonList buttons = dialog_box::read_buttons(numbuttons, args);
    va_end(args);
    if (!buttons.complete) {
        dialog_box::release_buttons(buttons);
        return last_button(numbuttons);
    }

    const int16_t g = yfontsize;
    const int16_t boxwidth = dialog_box::box_width(buttons, title);
    const int16_t boxx1 = int16_t(160 - boxwidth / 2);
    const int16_t boxx2 = int16_t(boxx1 + boxwidth - 1);
    const int16_t boxy1 = int16_t(100 - 2 * g);
    const int16_t boxy2 = int16_t(boxy1 + 4 * g - 1);

    dialog_box::lay_out_buttons(buttons, boxy2);
    const dialog_box::Area saved = dialog_box::cover_buttons(buttons, {boxx1, boxy1, boxx2, boxy2});
    uint8_t* underbox = dialog_box::save_under(saved.x1, saved.y1, saved.x2, saved.y2);
    if (!underbox) {
        dialog_box::release_buttons(buttons);
        return last_button(numbuttons);
    }
    dialog_box::raised_frame(boxx1, boxy1, boxx2, boxy2);
    dialog_box::draw_buttons(buttons);
    dialog_box::draw_title(title, boxy1);
    showmouse(1);

    // No release wait either side: a click still held from before chooses
    // at once, and a click checked after a key in the same pass wins.
    int8_t chosen = -1;
    while (chosen < 0) {
        if (kbhit()) chosen = dialog_box::button_with_key(buttons, getch());
        if (buttonpressed()) {
            int16_t x = mousex();
            int16_t y = mousey();
            int8_t clicked = dialog_box::button_at(buttons, x, y);
            if (clicked >= 0) chosen = clicked;
        }
        if (chosen < 0 && quit_requested()) {
            // The window is gone: answer as Escape would, so the program can end.
            chosen = dialog_box::button_with_key(buttons, escape_key);
            if (chosen < 0) chosen = int8_t(last_button(numbuttons));
        }
    }

    showmouse(0);
    dialog_box::restore_under(saved.x1, saved.y1, saved.x2, saved.y2, underbox);
    dialog_box::release_buttons(buttons);
    return uint8_t(chosen);
}
