/*
 * Paints the arrow pointer into a 32-bit frame from a character map, where X is outline, a dot is
 * fill and a space leaves the picture as it is.
 */
#include "platform/sdl_cursor.h"

#include "platform/emulated_pc.h"

namespace platform {

const char* const cursor_shape[cursor_height] = {
    "X        ",
    "XX       ",
    "X.X      ",
    "X..X     ",
    "X...X    ",
    "X....X   ",
    "X.....X  ",
    "X......X ",
    "X.......X",
    "X...XXXXX",
    "X..X     ",
    "X.X      ",
    "XX       ",
    "X        ",
};

// The pitch is in bytes, and x, y place the map's top left corner. Clipping is per pixel: at x =
// -3 the first three columns are dropped.
void draw_cursor(void* pixels, int pitch, int x, int y, uint32_t outline, uint32_t fill) {
    auto* base = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < cursor_height; row++) {
        int sy = y + row;
        if (sy < 0 || sy >= screen_height) continue;
        auto* out = reinterpret_cast<uint32_t*>(base + sy * pitch);
        for (int col = 0; col < cursor_width; col++) {
            int sx = x + col;
            char c = cursor_shape[row][col];
            if (sx < 0 || sx >= screen_width || c == ' ') continue;
            out[sx] = c == 'X' ? outline : fill;
        }
    }
}

}  // namespace platform
