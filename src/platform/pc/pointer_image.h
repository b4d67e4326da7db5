// The mouse cursor the host draws over the picture: an arrow with a black
// outline and a white fill, its hot spot at the tip (top left).
#pragma once
#include <cstdint>

#include "platform/pc/window_view.h"

namespace platform {

constexpr int cursor_width = 9;
constexpr int cursor_height = 14;
// One row per line: 'X' outline, '.' fill, ' ' see-through.
extern const char* const cursor_shape[cursor_height];

// Draws the arrow with its tip at screen pixel (x, y) into 320 x 200 pixels
// of 32 bits (`pitch` bytes a row), clipped at the edges.
void draw_cursor(void* pixels, int pitch, int x, int y, uint32_t outline, uint32_t fill);
// The same, drawing only inside `area` of the screen, into pixels that begin
// at the area's top left, each screen pixel a `scale` x `scale` block.
void draw_cursor(void* pixels, int pitch, const ViewRect& area, int x, int y, uint32_t outline,
                 uint32_t fill, int scale = 1);

}  // namespace platform
