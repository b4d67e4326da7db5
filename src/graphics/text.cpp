// Text: glyphs drawn as one-colour stencils, strings laid out in whole cells.
#include <cstring>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

void putfont(int16_t x1, int16_t y1, const uint8_t* picture, uint8_t colour, int8_t mode) {
    int8_t reduced = int8_t(mode % 7);
    if (reduced < 0) return;
    const int w = picture[0], h = picture[1];
    // The part of the glyph on the screen, found once for the glyph rather
    // than tested at every pixel.
    const int first_column = x1 < 0 ? -x1 : 0, end_column = w < 320 - x1 ? w : 320 - x1;
    const int first_row = y1 < 0 ? -y1 : 0, end_row = h < 200 - y1 ? h : 200 - y1;
    if (first_column >= end_column || first_row >= end_row) return;
    const int columns = end_column - first_column;
    const uint8_t* p = picture + 2 + first_row * w + first_column;
    uint8_t* row = vmem + 320 * (y1 + first_row) + (x1 + first_column);
    // Transparent mode tests the glyph, not the colour: ink is drawn even in
    // colour 0, background never.
    if (reduced == TRANSPARENT_MODE) {
        for (int r = first_row; r < end_row; ++r, p += w, row += 320)
            for (int c = 0; c < columns; ++c)
                if (p[c]) row[c] = colour;
        return;
    }
    with_drawing_mode(reduced, [&](auto op) {
        using Op = decltype(op);
        for (int r = first_row; r < end_row; ++r, p += w, row += 320)
            for (int c = 0; c < columns; ++c) Op::apply(row[c], uint8_t(colour & -uint8_t(p[c] != 0)));
    });
}

void drawtext(int16_t x, int16_t y, const char* string, uint8_t colour, int8_t mode) {
    size_t length = std::strlen(string);
    int16_t startx = x;
    for (size_t i = 0; i < length; ++i) {
        uint8_t code = uint8_t(string[i]);
        switch (code) {
        case 8: x = int16_t(x - xfontsize); break;
        case 9: x = int16_t(x + 4 * xfontsize); break;
        case 10: y = int16_t(y + yfontsize); break;
        case 11: y = int16_t(y + 4 * yfontsize); break;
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
