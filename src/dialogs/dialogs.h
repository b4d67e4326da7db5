// Modal dialogs centred on the screen; each saves what it covers and puts it
// back. Button lists: the count, then for each button its label and key code.
// choose and taketext are called with the mouse cursor hidden; adjust_value
// hides and shows it itself.
#pragma once
#include <cstdint>

struct buttontype {
    char* text;
    int8_t character;
    int16_t x1, x2, y1, y2;
};

// The button count is an 8-bit value; it is passed as an int because the
// argument before a variadic list must keep its promoted type.

// The index of the button used.
uint8_t choose(const char* title, int numbuttons, ...);
// The typed text (valid until the next call); the index of the button that
// ended the dialog goes to *buttonused, Enter counting as 0.
char* taketext(const char* title, int8_t* buttonused, int numbuttons, ...);
void adjust_value(const char* title, int16_t* value, int16_t min, int16_t max);
// Whether one of them is waiting for its answer now: every key is its to take.
bool dialog_open();
// The same, telling `shown` every number it shows and, as it closes, the
// value kept, so that the caller can show what the number does while it moves.
void adjust_value(const char* title, int16_t* value, int16_t min, int16_t max,
                  void (*shown)(int16_t));
