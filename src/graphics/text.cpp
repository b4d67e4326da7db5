// Text: glyphs drawn as one-colour stencils, strings laid out in whole cells.
#include <cstring>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

// A picture is a width byte, a height byte, then one byte per pixel, row by row, nonzero meaning
// ink. Clipping is per pixel, and p advances in the loop header so that a row skipped above the
// screen still uses up its w bytes.
void putfont(int16_t x1, int16_t y1, const uint8_t* picture, uint8_t colour, int8_t mode) {
    // The remainder keeps the sign of mode: 9 gives 2, -7 gives 0 and draws, -1 stays -1 and draws
    // nothing.
    int8_t reduced = int8_t(mode % 7);
    if (reduced < 0) return;
    uint8_t w = picture[0];
    uint8_t h = picture[1];
    // Transparent mode tests the glyph, not the colour: ink is drawn even in
    // colour 0, background never.
    const bool ink_only = reduced == TRANSPARENT_MODE;
    with_drawing_mode(reduced, [&](auto op) {
        const uint8_t* p = picture + 2;
        for (int r = 0; r < h; ++r, p += w) {
            int y = y1 + r;
            if (y < 0 || y > 199) continue;
            uint8_t* row = vmem + 320 * y;
            for (int c = 0; c < w; ++c) {
                int x = x1 + c;
                if (x < 0 || x > 319) continue;
                if (ink_only) {
                    if (p[c]) row[x] = colour;
                } else {
                    op.apply(row[x], p[c] ? colour : uint8_t(0));
                }
            }
        }
    });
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
