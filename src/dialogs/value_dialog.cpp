// The value dialog: a number in a well, stepped by mouse motion or the
// arrow keys, wrapping at the ends of its range, or typed in digits.
#include <cstdio>
#include <cstring>

#include "device/device.h"
#include "dialogs/dialog_box.h"
#include "dialogs/dialogs.h"
#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"

namespace {
constexpr int16_t motion_threshold = 10;  // mickeys collected before a step
constexpr uint8_t escape_key = 27, enter_key = 13, space_key = 32, backspace_key = 8;
constexpr uint8_t up_scan = 72, down_scan = 80, left_scan = 75, right_scan = 77;
constexpr uint8_t black = 0, white = 15, dark_grey = 18, middle_grey = 20, light_grey = 22;

struct Number {
    int16_t val, min, max;
    int16_t nx1, ny1, nx2, ny2;
    void (*shown)(int16_t) = nullptr;
    // The digits typed since the last step, as a number and a count, and
    // what the well showed before the first of them.
    int32_t typed = 0;
    int digits = 0;
    int16_t before_typing = 0;

    void show() const {
        if (shown) shown(val);
        char text[8];
        std::snprintf(text, sizeof text, "%d", int(val));
        drawtext(nx1, ny1, text, white, COPY_MODE);
        // Every cell of the number is drawn afresh in its own entries.
        map_screen_colours(nx1, ny1, int16_t(nx1 + xfontsize * int16_t(std::strlen(text)) - 1),
                           int16_t(ny1 + yfontsize - 1));
    }
    void clear() const {
        box(int16_t(nx1 - 2), int16_t(ny1 - 2), int16_t(nx2 + 2), int16_t(ny2 + 2), screen_colour(black),
            COPY_MODE);
    }
    // Compared before the 16-bit sum is formed, so a range ending at 32767
    // (or starting at -32768) wraps to its other end instead of overflowing.
    void step_up() {
        digits = 0;
        clear();
        val = int32_t(val) + 1 > max ? min : int16_t(val + 1);
        show();
    }
    void step_down() {
        digits = 0;
        clear();
        val = int32_t(val) - 1 < min ? max : int16_t(val - 1);
        show();
    }
    void set(int16_t v) {
        clear();
        val = v;
        show();
    }
    // The first digit replaces the number; the next ones are appended while
    // the number stays within the range, else they start a new one.
    void type_digit(int d) {
        if (digits == 0) before_typing = val;
        const int32_t longer = typed * 10 + d;
        if (digits > 0 && longer >= min && longer <= max) {
            typed = longer;
            digits++;
        } else {
            typed = d;
            digits = 1;
        }
        set(int16_t(typed));
    }
    void remove_digit() {
        if (digits == 0) return;
        typed /= 10;
        set(--digits > 0 ? int16_t(typed) : before_typing);
    }
    // A number typed only part of the way (3 on the way to 35 in 20 to 50)
    // is kept as the nearest one in the range.
    int16_t kept() const {
        if (digits == 0) return val;
        return val < min ? min : val > max ? max : val;
    }
};
}  // namespace

void adjust_value(const char* title, int16_t* value, int16_t min, int16_t max) {
    adjust_value(title, value, min, max, nullptr);
}

void adjust_value(const char* title, int16_t* value, int16_t min, int16_t max,
                  void (*shown)(int16_t)) {
    const dialog_box::Running running;
    const int16_t f = xfontsize, g = yfontsize;
    const int16_t textwidth = int16_t(f * dialog_box::text_length(title));
    int16_t mdx = 0, mdy = 0;
    const int16_t tx = int16_t(160 - textwidth / 2);
    const int16_t ty = int16_t(100 - 2 * g);
    const int16_t bx1 = int16_t(tx - 10), bx2 = int16_t(tx + textwidth + 10);
    const int16_t by1 = int16_t(ty - 2), by2 = int16_t(by1 + 4 * g);
    Number number;
    number.val = *value;
    number.shown = shown;
    number.nx1 = int16_t((bx1 + bx2) / 2 - 2 * f);
    number.nx2 = int16_t(number.nx1 + 4 * f);
    number.ny1 = int16_t(ty + g + 4);
    number.ny2 = int16_t(number.ny1 + g);
    if (max < min) {
        int16_t t = min;
        min = max;
        max = t;
    }
    number.min = min;
    number.max = max;

    showmouse(0);
    // With a font under five pixels tall the number's well reaches below the
    // box: the save-under holds it too.
    const dialog_box::Area saved =
        dialog_box::cover({bx1, by1, bx2, by2}, {int16_t(number.nx1 - 3), int16_t(number.ny1 - 3),
                                                 int16_t(number.nx2 + 3), int16_t(number.ny2 + 3)});
    uint8_t* underbox = dialog_box::save_under(saved.x1, saved.y1, saved.x2, saved.y2);
    if (!underbox) {
        showmouse(1);
        return;
    }
    // A raised panel, dark edge drawn first.
    box(int16_t(bx1 + 1), int16_t(by1 + 1), bx2, by2, screen_colour(dark_grey), OUTLINE_MODE);
    box(bx1, by1, int16_t(bx2 - 1), int16_t(by2 - 1), screen_colour(light_grey), OUTLINE_MODE);
    box(int16_t(bx1 + 1), int16_t(by1 + 1), int16_t(bx2 - 1), int16_t(by2 - 1), screen_colour(middle_grey),
        COPY_MODE);
    drawtext(tx, ty, title, screen_colour(white), TRANSPARENT_MODE);
    // The sunken well, four cells wide.
    const int16_t nx1 = number.nx1, ny1 = number.ny1, nx2 = number.nx2, ny2 = number.ny2;
    box(int16_t(nx1 - 3), int16_t(ny1 - 3), int16_t(nx2 + 2), int16_t(ny2 + 2), screen_colour(dark_grey),
        OUTLINE_MODE);
    box(int16_t(nx1 - 2), int16_t(ny1 - 2), int16_t(nx2 + 3), int16_t(ny2 + 3), screen_colour(light_grey),
        OUTLINE_MODE);
    number.clear();
    number.show();
    // What the mouse did before the box opened is no step of this number.
    readmousediff();

    // The click that opened the dialog must not close it.
    while (buttonpressed() && !quit_requested()) {
    }

    bool fini = false;
    while (!fini) {
        bool held;
        do {
            readmousediff();
            mdx = int16_t(mdx + mousediff.deltax);
            mdy = int16_t(mdy + mousediff.deltay);
            // Right or up is tested first, so a diagonal steps up.
            if (mdx > motion_threshold || mdy < -motion_threshold) {
                mdx = mdy = 0;
                number.step_up();
            } else if (mdx < -motion_threshold || mdy > motion_threshold) {
                mdx = mdy = 0;
                number.step_down();
            }
            // A click keeps the number; dragging on goes on stepping it.
            held = buttonpressed() != 0;
            if (held) {
                *value = number.kept();
                fini = true;
            }
        } while (held && !quit_requested());

        if (kbhit()) {
            const uint8_t key = getch();
            switch (key) {
            case escape_key: fini = true; break;
            case enter_key:
            case space_key:
                *value = number.kept();
                fini = true;
                break;
            case backspace_key: number.remove_digit(); break;
            case 0:
                switch (getch()) {
                case up_scan:
                case right_scan: number.step_up(); break;
                case down_scan:
                case left_scan: number.step_down(); break;
                default: break;
                }
                break;
            default:
                if (key >= '0' && key <= '9') number.type_digit(key - '0');
                break;
            }
        }
        if (quit_requested()) fini = true;  // the window is gone: as Escape
    }

    dialog_box::restore_under(saved.x1, saved.y1, saved.x2, saved.y2, underbox);
    if (shown) shown(*value);
    showmouse(1);
}
