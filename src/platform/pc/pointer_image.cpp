/*
 * Paints a fixed arrow bitmap straight into the caller's 32-bit pixels and keeps nothing between
 * calls. The short overload passes the whole screen as the area at scale 1, so clipping and
 * painting are done in one place.
 */
#include "platform/pc/pointer_image.h"

#include <algorithm>

#include "platform/pc/emulated_pc.h"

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

void draw_cursor(void* pixels, int pitch, int x, int y, uint32_t outline, uint32_t fill) {
    draw_cursor(pixels, pitch, ViewRect{0, 0, screen_width, screen_height}, x, y, outline, fill);
}

void draw_cursor(void* pixels, int pitch, const ViewRect& area, int x, int y, uint32_t outline,
                 uint32_t fill, int scale) {
    auto* base = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < cursor_height; row++) {
        const int sy = y + row;
        if (sy < area.y || sy >= area.y + area.h) continue;
        for (int col = 0; col < cursor_width; col++) {
            const int sx = x + col;
            const char c = cursor_shape[row][col];
            // Clipping is done in screen pixels, before scaling, so the tip may lie outside the
            // area.
            if (sx < area.x || sx >= area.x + area.w || c == ' ') continue;
            const uint32_t colour = c == 'X' ? outline : fill;
            for (int dy = 0; dy < scale; dy++) {
                // The pitch counts bytes, so the row is found before the cast. With area.x 100,
                // scale 3 and sx 102, the block starts at pixel 6.
                auto* out = reinterpret_cast<uint32_t*>(base + ((sy - area.y) * scale + dy) * pitch);
                std::fill_n(out + (sx - area.x) * scale, scale, colour);
            }
        }
    }
}

}  // namespace platform
