// What every dialog box draws and does the same way.
#include "dialogs/dialog_box.h"

#include <algorithm>
#include <cstring>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"
#include "graphics/screen_colours.h"
#include "platform/pc/alloc.h"

namespace {

// A count and not a flag: when a dialog opens inside another, the inner one's end must not make
// dialog_open false while the outer still runs.
int running_dialogs = 0;

}  // namespace

bool dialog_open() { return running_dialogs > 0; }

namespace dialog_box {

Running::Running() { running_dialogs++; }
Running::~Running() { running_dialogs--; }

namespace {
constexpr int16_t max_picture_side = 255;
constexpr uint8_t dark_grey = 18, middle_grey = 20, light_grey = 22, white = 15;

// The button table owns the copy and release_buttons frees it; a null result makes read_buttons
// mark the list incomplete.
char* copy_label(const char* label) {
    size_t bytes = std::strlen(label) + 1;
    char* copy = static_cast<char*>(platform::allocate(bytes));
    if (copy) std::memcpy(copy, label, bytes);
    return copy;
}

// The sum is 32-bit because a start near 32767 would overflow 16. A side from 0 to 319 becomes 0
// to 254 and 255 to 319.
int16_t tile_end(int16_t start, int16_t last) {
    int32_t end = int32_t(start) + max_picture_side - 1;
    return end < last ? int16_t(end) : last;
}

// Calls f(x1, y1, x2, y2) for every tile of at most 255 x 255 pixels.
template <class F>
void for_each_tile(int16_t x1, int16_t y1, int16_t x2, int16_t y2, F f) {
    // The counters are wider than the corners: near 32767 a 16-bit one would wrap before passing
    // y2 or x2, and the loop would not end.
    for (int32_t ty = y1; ty <= y2; ty += max_picture_side)
        for (int32_t tx = x1; tx <= x2; tx += max_picture_side)
            f(int16_t(tx), int16_t(ty), tile_end(int16_t(tx), x2), tile_end(int16_t(ty), y2));
}

size_t picture_bytes(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return size_t(x2 - x1 + 1) * size_t(y2 - y1 + 1) + 2;
}
}  // namespace

ButtonList read_buttons(int8_t numbuttons, va_list args) {
    ButtonList buttons;
    if (numbuttons <= 0) {
        buttons.complete = true;
        return buttons;
    }
    buttons.table = static_cast<buttontype*>(platform::allocate(sizeof(buttontype) * size_t(numbuttons)));
    if (!buttons.table) return buttons;
    buttons.count = numbuttons;
    // One failed label clears this but does not stop the loop, so every entry ends with a copy or
    // null and release_buttons can walk the whole table.
    buttons.complete = true;
    for (int8_t i = 0; i < numbuttons; ++i) {
        const char* label = va_arg(args, const char*);
        int code = va_arg(args, int);
        buttontype& b = buttons.table[i];
        b.text = copy_label(label);
        b.character = int8_t(code);
        b.x1 = b.x2 = b.y1 = b.y2 = 0;
        if (!b.text) buttons.complete = false;
    }
    return buttons;
}

void release_buttons(ButtonList& buttons) {
    for (int8_t i = 0; i < buttons.count; ++i) platform::release(buttons.table[i].text);
    platform::release(buttons.table);
    buttons = ButtonList();
}

int16_t text_length(const char* s) { return int16_t(std::strlen(s)); }

int16_t buttons_width(const ButtonList& buttons) {
    const int16_t f = xfontsize;
    int16_t width = f;
    for (int8_t i = 0; i < buttons.count; ++i)
        width = int16_t(width + (text_length(buttons.table[i].text) + 1) * f);
    return width;
}

int16_t title_width(const char* title) { return int16_t((text_length(title) + 2) * xfontsize); }

int16_t box_width(const ButtonList& buttons, const char* title) {
    const int16_t buttonswidth = buttons_width(buttons), titlewidth = title_width(title);
    return buttonswidth > titlewidth ? buttonswidth : titlewidth;
}

// The outlines overlap inside the panel, so the face comes last: it hides the light edges at x2 -
// 1 and y2 - 1 and the dark ones at x1 + 1 and y1 + 1.
void raised_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    box(x1, y1, int16_t(x2 - 1), int16_t(y2 - 1), screen_colour(light_grey), OUTLINE_MODE);
    box(int16_t(x1 + 1), int16_t(y1 + 1), x2, y2, screen_colour(dark_grey), OUTLINE_MODE);
    box(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 1), int16_t(y2 - 1), screen_colour(middle_grey),
        COPY_MODE);
}

void lay_out_buttons(ButtonList& buttons, int16_t boxy2) {
    const int16_t f = xfontsize, g = yfontsize;
    // x walks the character cells, and each rectangle reaches two pixels beyond its label. With an
    // 8 x 8 font, "Yes" and "No" are 64 wide, start from 160 - 32 = 128 and get columns 134 to 162
    // and 166 to 186; a boxy2 of 115 gives rows 102 to 112.
    int16_t x = int16_t(160 - buttons_width(buttons) / 2);
    for (int8_t i = 0; i < buttons.count; ++i) {
        buttontype& b = buttons.table[i];
        x = int16_t(x + f);
        b.x1 = int16_t(x - 2);
        x = int16_t(x + f * text_length(b.text));
        b.x2 = int16_t(x + 2);
        b.y2 = int16_t(boxy2 - g / 2 + 1);
        b.y1 = int16_t(b.y2 - g - 2);
    }
}

void draw_buttons(const ButtonList& buttons) {
    for (int8_t i = 0; i < buttons.count; ++i) {
        const buttontype& b = buttons.table[i];
        // Dark edge first here, unlike the box's own frame.
        box(int16_t(b.x1 + 1), int16_t(b.y1 + 1), b.x2, b.y2, screen_colour(dark_grey), OUTLINE_MODE);
        box(b.x1, b.y1, int16_t(b.x2 - 1), int16_t(b.y2 - 1), screen_colour(light_grey), OUTLINE_MODE);
        box(int16_t(b.x1 + 1), int16_t(b.y1 + 1), int16_t(b.x2 - 1), int16_t(b.y2 - 1),
            screen_colour(middle_grey), COPY_MODE);
        drawtext(int16_t(b.x1 + 2), int16_t(b.y1 + 1), b.text, screen_colour(white), TRANSPARENT_MODE);
    }
}

namespace {

// The frames draw boxes inset by a pixel, corners in either order: on a side
// under two pixels long (a font of no height makes them) they reach a pixel
// past both ends.
void frame_span(int16_t a, int16_t b, int16_t& lo, int16_t& hi) {
    if (b > a) {
        lo = a;
        hi = b;
    } else {
        // With both at 5 the frame's boxes run from 5 to 4 and from 6 to 5, so the span is 4 to 6.
        lo = int16_t(std::min(a, b) - 1);
        hi = int16_t(std::max(a, b) + 1);
    }
}

Area frame_extent(const Area& a) {
    Area e{};
    frame_span(a.x1, a.x2, e.x1, e.x2);
    frame_span(a.y1, a.y2, e.y1, e.y2);
    return e;
}

}  // namespace

Area cover(const Area& first, const Area& second) {
    const Area a = frame_extent(first), b = frame_extent(second);
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

Area cover_buttons(const ButtonList& buttons, const Area& box) {
    Area all = frame_extent(box);
    for (int8_t i = 0; i < buttons.count; ++i) {
        const buttontype& b = buttons.table[i];
        // Each pass sends the running area through frame_extent again, which leaves it alone
        // because its high sides are already above its low ones.
        all = cover(all, {b.x1, b.y1, b.x2, b.y2});
    }
    return all;
}

void draw_title(const char* title, int16_t boxy1) {
    drawtext(int16_t(160 - title_width(title) / 2 + xfontsize), int16_t(boxy1 + yfontsize / 2), title,
             screen_colour(white), TRANSPARENT_MODE);
}

int8_t button_with_key(const ButtonList& buttons, uint8_t key) {
    // The stored character is signed, so a code above 127 is negative there: 130 becomes -126 and
    // matches only after the cast back.
    for (int8_t i = 0; i < buttons.count; ++i)
        if (uint8_t(buttons.table[i].character) == key) return i;
    return -1;
}

int8_t button_at(const ButtonList& buttons, int16_t x, int16_t y) {
    // Edges count as inside. With a font at most four pixels wide neighbours share columns, and
    // the lower index wins.
    for (int8_t i = 0; i < buttons.count; ++i) {
        const buttontype& b = buttons.table[i];
        if (b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2) return i;
    }
    return -1;
}

uint8_t* save_under(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    size_t bytes = 0;
    // The first walk only adds up sizes and the second fills the block, so both must visit the
    // same tiles. A 320 x 200 box takes 255 x 200 + 2 and 65 x 200 + 2, together 64004 bytes.
    for_each_tile(x1, y1, x2, y2,
                  [&](int16_t a, int16_t b, int16_t c, int16_t d) { bytes += picture_bytes(a, b, c, d); });
    uint8_t* saved = static_cast<uint8_t*>(platform::allocate(bytes));
    if (!saved) return nullptr;
    uint8_t* picture = saved;
    for_each_tile(x1, y1, x2, y2, [&](int16_t a, int16_t b, int16_t c, int16_t d) {
        get(a, b, c, d, picture);
        picture += picture_bytes(a, b, c, d);
    });
    return saved;
}

void restore_under(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* saved) {
    const uint8_t* picture = saved;
    // Positions and step sizes come from the corners alone, so these must be the ones given to
    // save_under; others would put pictures in the wrong places and read the block out of step.
    for_each_tile(x1, y1, x2, y2, [&](int16_t a, int16_t b, int16_t c, int16_t d) {
        put(a, b, picture, COPY_MODE);
        picture += picture_bytes(a, b, c, d);
    });
    platform::release(saved);
}

}  // namespace dialog_box
