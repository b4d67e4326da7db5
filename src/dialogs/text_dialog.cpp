// The text entry dialog: a title, a one-line edit field and a row of buttons.
#include <cstdarg>
#include <cstring>

#include "device/device.h"
#include "dialogs/dialog_box.h"
#include "dialogs/dialogs.h"
#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"
#include "platform/pc/alloc.h"

namespace {
constexpr int16_t maxstringlength = 1024;
constexpr uint8_t enter_key = 13, escape_key = 27, backspace_key = 8;
constexpr uint8_t home_scan = 71, left_scan = 75, right_scan = 77, end_scan = 79, insert_scan = 82,
                  delete_scan = 83;
constexpr uint8_t black = 0, white = 15, yellow = 14, dark_grey = 18, light_grey = 22;

// Kept until the next call: callers read the text after the box is gone.
char returnval[maxstringlength];

// What *buttonused gets when the dialog can't run: never 0, so no caller
// takes the empty text for an answer.
int8_t no_answer(int8_t numbuttons) { return numbuttons > 0 ? numbuttons : 1; }

struct Field {
    int16_t stringlength = 0;
    int16_t coffset = 0;  // cursor counted from the end of the text
    int16_t doffset = 0;  // first character shown
    int16_t displaywidth = 0;
    uint8_t insertmode = 1;
    int16_t textx1 = 0, texty = 0;
    char* drawstring = nullptr;  // the cells as last drawn
    bool drawn = false;          // the cells were drawn, unmapped, and not touched since
    int16_t cursor_cell = 0;     // where the cursor was drawn

    int16_t cursor() const { return int16_t(stringlength + coffset); }

    // A bar in insert mode, a block of F - 1 pixels in overwrite mode.
    void mark(uint8_t colour, int8_t mode) const {
        const int16_t f = xfontsize, g = yfontsize;
        int16_t xc = int16_t(textx1 + f * (cursor() - doffset));
        box(xc, texty, int16_t(xc + (f - 2) * (1 - insertmode)), int16_t(texty + g - 1), colour, mode);
    }

    void remove_at(int16_t index) {
        std::memmove(returnval + index, returnval + index + 1, size_t(stringlength - index - 1));
        stringlength = int16_t(stringlength - 1);
        returnval[stringlength] = 0;
    }

    void type(uint8_t k) {
        if (stringlength >= maxstringlength - 1) return;
        int16_t c = cursor();
        if (insertmode) {
            std::memmove(returnval + c + 1, returnval + c, size_t(stringlength - c));
            returnval[c] = char(k);
            stringlength = int16_t(stringlength + 1);
        } else {
            returnval[c] = char(k);
            if (coffset == 0)
                stringlength = int16_t(stringlength + 1);
            else
                coffset = int16_t(coffset + 1);
        }
    }

    void extended(uint8_t scan) {
        switch (scan) {
        case home_scan: coffset = int16_t(-stringlength); break;
        case left_scan:
            if (cursor() > 0) coffset = int16_t(coffset - 1);
            break;
        case right_scan:
            if (coffset < 0) coffset = int16_t(coffset + 1);
            break;
        case end_scan: coffset = 0; break;
        case insert_scan: insertmode = uint8_t(1 - insertmode); break;
        case delete_scan:
            if (coffset < 0) {
                remove_at(cursor());
                coffset = int16_t(coffset + 1);
            }
            break;
        default: break;
        }
    }

    // Scrolls so the cursor stays visible, then repaints the cells. A cell in
    // copy mode is wholly its character's glyph, so once all are drawn only
    // those whose character changed are drawn again, and those the erased
    // cursor touched (a one-pixel font's block reaches into the cell before).
    void update() {
        int16_t c = cursor();
        int16_t a = int16_t(1 - insertmode);
        if (doffset + displaywidth - a < c) doffset = int16_t(c - displaywidth + a);
        if (c < doffset) doffset = c;
        const bool mapped = screen_colours_mapped();
        const bool all = mapped || !drawn;
        const int16_t f = xfontsize, g = yfontsize;
        showmouse(0);
        for (int16_t i = 0; i < displaywidth; ++i) {
            int16_t index = int16_t(doffset + i);
            const char now = index < stringlength ? returnval[index] : ' ';
            // Typed characters are all printable: each takes its cell.
            if (!all && (now != drawstring[i] || i == cursor_cell || i == cursor_cell - 1))
                putfont(int16_t(textx1 + f * i), texty, font[uint8_t(now)], white, COPY_MODE);
            drawstring[i] = now;
        }
        drawstring[displaywidth] = 0;
        // With the screen's colours mapped the cursor cannot be xored onto
        // them: the well's inside is drawn in its own entries, then mapped.
        const int16_t x1 = int16_t(textx1 - 1), y1 = int16_t(texty - 1);
        const int16_t x2 = int16_t(textx1 + f * displaywidth + 1), y2 = int16_t(texty + g + 1);
        if (mapped) box(x1, y1, x2, y2, black, COPY_MODE);
        if (all) drawtext(textx1, texty, drawstring, white, COPY_MODE);
        mark(yellow, XOR_MODE);
        cursor_cell = int16_t(c - doffset);
        drawn = !mapped;
        if (mapped) map_screen_colours(x1, y1, x2, y2);
        showmouse(1);
    }
};
}  // namespace

char* taketext(const char* title, int8_t* buttonused, int passed_count, ...) {
    const dialog_box::Running running;
    va_list args;
    va_start(args, passed_count);
    const int8_t numbuttons = int8_t(passed_count);
    dialog_box::ButtonList buttons = dialog_box::read_buttons(numbuttons, args);
    va_end(args);
    // Without memory: nothing drawn, nothing read, an empty text.
    auto give_up = [&] {
        dialog_box::release_buttons(buttons);
        std::memset(returnval, 0, sizeof returnval);
        *buttonused = no_answer(numbuttons);
        return returnval;
    };
    if (!buttons.complete) return give_up();

    const int16_t f = xfontsize, g = yfontsize;
    const int16_t boxwidth = dialog_box::box_width(buttons, title);
    const int16_t boxx1 = int16_t(160 - boxwidth / 2);
    const int16_t boxx2 = int16_t(boxx1 + boxwidth - 1);
    const bool has_buttons = buttons.count > 0;
    const int16_t boxy1 = int16_t(has_buttons ? 100 - 3 * g : 100 - 2 * g);
    const int16_t boxy2 = int16_t(boxy1 + (has_buttons ? 6 * g : 4 * g) - 1);

    dialog_box::lay_out_buttons(buttons, boxy2);
    Field field;
    int16_t w = int16_t((boxx2 - boxx1) - 2 * f);
    // A font of no width has no cells to round to, and room for none.
    if (f != 0) w = int16_t(w - w % f);
    field.textx1 = int16_t(160 - w / 2);
    const int16_t textx2 = int16_t(field.textx1 + w);
    field.displaywidth = int16_t(w < 0 || f == 0 ? 0 : w / f);  // a 1-pixel font can leave w at -1
    const int16_t bottom = has_buttons ? buttons.table[0].y1 : boxy2;
    field.texty = int16_t(bottom - 1.5 * g);
    const int16_t textx1 = field.textx1, texty = field.texty;

    // With a font of one or two pixels the buttons and the well reach past
    // the box: the save-under holds them too.
    const dialog_box::Area saved =
        dialog_box::cover(dialog_box::cover_buttons(buttons, {boxx1, boxy1, boxx2, boxy2}),
                          {int16_t(textx1 - 2), int16_t(texty - 2), int16_t(textx2 + 2), int16_t(texty + g + 2)});
    uint8_t* underbox = dialog_box::save_under(saved.x1, saved.y1, saved.x2, saved.y2);
    if (!underbox) return give_up();
    dialog_box::raised_frame(boxx1, boxy1, boxx2, boxy2);
    dialog_box::draw_buttons(buttons);
    dialog_box::draw_title(title, boxy1);
    field.drawstring = static_cast<char*>(platform::allocate(size_t(field.displaywidth) + 1));

    // The sunken well: dark top and left, light bottom and right, black inside.
    box(int16_t(textx1 - 2), int16_t(texty - 2), int16_t(textx2 + 1), int16_t(texty + g + 1),
        screen_colour(dark_grey), COPY_MODE);
    box(int16_t(textx1 - 1), int16_t(texty - 1), int16_t(textx2 + 2), int16_t(texty + g + 2),
        screen_colour(light_grey), COPY_MODE);
    box(int16_t(textx1 - 1), int16_t(texty - 1), int16_t(textx2 + 1), int16_t(texty + g + 1),
        screen_colour(black), COPY_MODE);
    showmouse(1);
    // Only now: the title may be the previous call's text.
    std::memset(returnval, 0, sizeof returnval);

    bool ended = false;
    if (!field.drawstring) *buttonused = no_answer(numbuttons);
    while (!ended && field.drawstring) {
        if (kbhit()) {
            field.mark(screen_colour(black), COPY_MODE);
            uint8_t k = getch();
            int8_t b = dialog_box::button_with_key(buttons, k);
            if (b >= 0) {
                *buttonused = b;
                ended = true;
            } else if (k == 0) {
                field.extended(getch());  // a scan code never chooses a button
            } else if (k == backspace_key) {
                if (field.cursor() > 0) field.remove_at(int16_t(field.cursor() - 1));
            } else if (k == enter_key) {
                *buttonused = 0;
                ended = true;
            } else if (k >= 32 && k <= 126) {
                field.type(k);
            }
            field.update();
        }
        if (buttonpressed()) {
            int16_t x = mousex();
            int16_t y = mousey();
            int8_t b = dialog_box::button_at(buttons, x, y);
            if (b >= 0) {
                *buttonused = b;
                ended = true;
            }
        }
        if (!ended && quit_requested()) {
            // The window is gone: end as Escape would, so the program can end.
            int8_t b = dialog_box::button_with_key(buttons, escape_key);
            *buttonused = b >= 0 ? b : no_answer(numbuttons);
            ended = true;
        }
    }

    showmouse(0);
    dialog_box::restore_under(saved.x1, saved.y1, saved.x2, saved.y2, underbox);
    dialog_box::release_buttons(buttons);
    platform::release(field.drawstring);
    return returnval;
}
