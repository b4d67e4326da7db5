// Text: glyphs drawn as one-colour stencils, strings laid out in whole cells.
#include <cstring>
#include <type_traits>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

namespace {

// Ink as `colours`' byte, background as 0, for four glyph pixels at once:
// the top bit of each non-zero byte, spread over its byte.
uint32_t stencil_of_four(uint32_t glyph, uint32_t colours) {
    constexpr uint32_t low_bits = 0x7F7F7F7Fu;
    const uint32_t ink = (((glyph & low_bits) + low_bits) | glyph) & ~low_bits;
    return (ink >> 7) * 0xFFu & colours;
}

// The rows in copy mode, four pixels at a time. Each pixel depends only on
// the glyph, so the last four of a row may overlap the four before them.
void copy_stencil_rows(const uint8_t* glyph, int glyph_width, uint8_t* screen, int rows, int columns,
                       uint8_t colour) {
    if (columns < 4) {
        for (int r = 0; r < rows; ++r, glyph += glyph_width, screen += 320)
            for (int c = 0; c < columns; ++c) screen[c] = uint8_t(colour & -uint8_t(glyph[c] != 0));
        return;
    }
    const uint32_t colours = colour * 0x01010101u;
    for (int r = 0; r < rows; ++r, glyph += glyph_width, screen += 320)
        for (int c = 0;; c += 4) {
            if (c + 4 > columns) c = columns - 4;
            uint32_t four;
            std::memcpy(&four, glyph + c, 4);
            four = stencil_of_four(four, colours);
            std::memcpy(screen + c, &four, 4);
            if (c + 4 >= columns) break;
        }
}

// The rows of a glyph already clipped to the screen, combined pixel by pixel:
// ink as `colour`, background as 0. Everything arrives by value, so the loop
// reads only the glyph and the screen.
template <class Op>
void stencil_rows(const uint8_t* glyph, int glyph_width, uint8_t* screen, int rows, int columns, uint8_t colour) {
    if constexpr (std::is_same_v<Op, CopyOp>) {
        copy_stencil_rows(glyph, glyph_width, screen, rows, columns, colour);
    } else {
        for (int r = 0; r < rows; ++r, glyph += glyph_width, screen += 320)
            for (int c = 0; c < columns; ++c) Op::apply(screen[c], uint8_t(colour & -uint8_t(glyph[c] != 0)));
    }
}

// Transparent mode tests the glyph, not the colour: ink is drawn even in
// colour 0, background never. Each pixel is chosen by a mask rather than a
// branch, so a row is one straight loop.
void ink_rows(const uint8_t* glyph, int glyph_width, uint8_t* screen, int rows, int columns, uint8_t colour) {
    for (int r = 0; r < rows; ++r, glyph += glyph_width, screen += 320)
        for (int c = 0; c < columns; ++c) {
            const uint8_t ink = uint8_t(-uint8_t(glyph[c] != 0));
            screen[c] = uint8_t((colour & ink) | (screen[c] & ~ink));
        }
}

}  // namespace

void putfont(int16_t x1, int16_t y1, const uint8_t* picture, uint8_t colour, int8_t mode) {
    int8_t reduced = int8_t(mode % 7);
    if (reduced < 0) return;
    const int w = picture[0], h = picture[1];
    // The part of the glyph on the screen, found once for the glyph rather
    // than tested at every pixel.
    const int first_column = x1 < 0 ? -x1 : 0, end_column = w < 320 - x1 ? w : 320 - x1;
    const int first_row = y1 < 0 ? -y1 : 0, end_row = h < 200 - y1 ? h : 200 - y1;
    if (first_column >= end_column || first_row >= end_row) return;
    const int rows = end_row - first_row, columns = end_column - first_column;
    const uint8_t* glyph = picture + 2 + first_row * w + first_column;
    uint8_t* screen = vmem + 320 * (y1 + first_row) + (x1 + first_column);
    if (reduced == TRANSPARENT_MODE) {
        ink_rows(glyph, w, screen, rows, columns, colour);
        return;
    }
    with_drawing_mode(reduced, [=](auto op) { stencil_rows<decltype(op)>(glyph, w, screen, rows, columns, colour); });
}

void drawtext(int16_t x, int16_t y, const char* string, uint8_t colour, int8_t mode) {
    size_t length = std::strlen(string);
    int16_t startx = x;
    for (size_t i = 0; i < length; ++i) {
        // Through uint8_t, codes above 127 index font from 128 up instead of going negative.
        uint8_t code = uint8_t(string[i]);
        switch (code) {
        case 8: x = int16_t(x - xfontsize); break;
        case 9: x = int16_t(x + 4 * xfontsize); break;
        case 10: y = int16_t(y + yfontsize); break;
        case 11: y = int16_t(y + 4 * yfontsize); break;
        // A 13 already moves down a row, so 13 followed by 10 advances two rows.
        case 13:
            x = startx;
            y = int16_t(y + yfontsize);
            break;
        default:
            putfont(x, y, font[code], colour, mode);
            x = int16_t(x + xfontsize);
            break;
        }
    }
}
