// Editing the display colours: one colour's red, green and blue, an even
// ramp between two colours, and the start-up palette back. The screen has a
// single palette, so whatever is drawn in an edited colour changes with it.
#include <cstring>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/commands/daily_tools.h"
#include "editor/editor.h"
#include "editor/view/window_title.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

namespace {

palettetype dac_now() {
    palettetype p;
    p.read();
    return p;
}

// The colour being edited and the part of it that the open dialog sets.
colourtype edited;
uint8_t* edited_part = nullptr;

void show_edited(int16_t value) {
    *edited_part = uint8_t(value);
    set_colour(colour, int8_t(edited.red), int8_t(edited.green), int8_t(edited.blue));
}

// The colour picked by the next press on the strip; false when the press
// falls elsewhere, a key is typed or the window is closed.
bool pick_ramp_end(uint8_t& end) {
    while (buttonpressed() != 0 && !quit_requested()) {
    }
    while (!quit_requested()) {
        if (kbhit() != 0) {
            if (getch() == 0) getch();  // an extended key comes in two codes
            return false;
        }
        if (buttonpressed() != 0) {
            const int16_t x = mousex(), y = mousey();
            if (on_palette(x, y) == 0) return false;
            end = strip_colour_at(x, y);
            return true;
        }
    }
    return false;
}

// Rounded to the nearest, halves upwards: the same either way round.
uint8_t blend(uint8_t a, uint8_t b, int32_t k, int32_t n) {
    return uint8_t((2 * (int32_t(a) * (n - k) + int32_t(b) * k) + n) / (2 * n));
}

}  // namespace

void edit_colour() {
    edited = dac_now().colour[colour];
    uint8_t* const parts[3] = {&edited.red, &edited.green, &edited.blue};
    static const char* const titles[3] = {"Red:", "Green:", "Blue:"};
    for (int n = 0; n < 3; ++n) {
        edited_part = parts[n];
        int16_t value = *parts[n];
        // Every number shown is shown in the colour too, at once.
        adjust_value(titles[n], &value, 0, 63, show_edited);
    }
}

void colour_ramp() {
    uint8_t end = 0;
    show_waiting_for("Colour Ramp: click the far end");
    const bool picked = pick_ramp_end(end);
    show_waiting_for(nullptr);
    if (!picked || end == colour) return;
    const uint8_t lo = colour < end ? colour : end, hi = colour < end ? end : colour;
    palettetype p = dac_now();
    const colourtype a = p.colour[lo], b = p.colour[hi];
    const int32_t n = hi - lo;
    for (int32_t k = 1; k < n; ++k) {
        colourtype& c = p.colour[lo + k];
        c.red = blend(a.red, b.red, k, n);
        c.green = blend(a.green, b.green, k, n);
        c.blue = blend(a.blue, b.blue, k, n);
    }
    p.apply();
}

void default_palette() {
    palettetype p;
    std::memcpy(p.colour, platform::vga_default_palette, sizeof p.colour);
    p.apply();
}
