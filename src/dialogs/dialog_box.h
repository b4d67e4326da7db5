// What the three dialogs share: the button list read from the caller's
// arguments, the raised panels, the title, the button tests and the
// save-under of the box.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "dialogs/dialogs.h"

namespace dialog_box {

// The buttons of one call, each with the dialog's own copy of its label.
struct ButtonList {
    buttontype* table = nullptr;
    int8_t count = 0;
    bool complete = false;  // the table and every label copy were allocated
};

// Reads `numbuttons` pairs (label, key code) from `args`. When the table
// can't be allocated no label is copied; otherwise every label is tried.
ButtonList read_buttons(int8_t numbuttons, va_list args);
void release_buttons(ButtonList& buttons);

int16_t text_length(const char* s);
// F + (L + 1) * F per button: the row with one cell of margin each side.
int16_t buttons_width(const ButtonList& buttons);
// (L + 2) * F: the title with one cell of margin each side.
int16_t title_width(const char* title);
// The wider of the button row and the title.
int16_t box_width(const ButtonList& buttons, const char* title);

// Light top and left edges, dark bottom and right, middle-grey face; the
// top-right and bottom-left corners are left alone.
void raised_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Gives every button its rectangle in a row centred on x = 160, bottom edge
// at boxy2 - G / 2 + 1.
void lay_out_buttons(ButtonList& buttons, int16_t boxy2);
// Draws the laid-out buttons with their labels.
void draw_buttons(const ButtonList& buttons);

// A rectangle by two corners.
struct Area {
    int16_t x1, y1, x2, y2;
};
// The smallest rectangle holding both, and the frames drawn on them.
Area cover(const Area& a, const Area& b);
// The box and every laid-out button. With a font of one or two pixels the
// buttons reach past the box's edges, and the save-under must hold them too.
Area cover_buttons(const ButtonList& buttons, const Area& box);
void draw_title(const char* title, int16_t boxy1);

// The lowest index that matches, or -1.
int8_t button_with_key(const ButtonList& buttons, uint8_t key);
int8_t button_at(const ButtonList& buttons, int16_t x, int16_t y);

// The rectangle (corners in order) saved as pictures; null when the memory
// can't be had. Wider or taller boxes than one picture holds are kept as
// several pictures so they too come back exactly.
uint8_t* save_under(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Puts the saved rectangle back in copy mode and releases it.
void restore_under(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* saved);

// Held by a dialog while it runs: dialog_open() tells.
struct Running {
    Running();
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

}  // namespace dialog_box
