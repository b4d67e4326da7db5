/*
 * Works out which part of the screen needs drawing again, as rectangles that may be empty. The
 * results of changed_area and cursor_area can be joined with unite, which passes over empty ones.
 */
#include "platform/pc/screen_area.h"

#include <algorithm>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/pointer_image.h"

namespace platform {

ViewRect unite(const ViewRect& a, const ViewRect& b) {
    // An empty rectangle at 0, 0 would otherwise stretch the result to the screen's corner.
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return ViewRect{x0, y0, x1 - x0, y1 - y0};
}

ViewRect changed_area(const uint8_t* now, const uint8_t* before) {
    int top = -1, bottom = -1, left = screen_width, right = -1;
    for (int y = 0; y < screen_height; y++) {
        const uint8_t* a = now + y * screen_width;
        const uint8_t* b = before + y * screen_width;
        // Only a row with a difference gets past this test, which is what ends the two unbounded
        // scans below.
        if (same_bytes(a, b, screen_width)) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (a[x] == b[x]) x++;
        left = std::min(left, x);
        x = screen_width - 1;
        while (a[x] == b[x]) x--;
        right = std::max(right, x);
    }
    if (top < 0) return ViewRect{};
    return ViewRect{left, top, right - left + 1, bottom - top + 1};
}

ViewRect cursor_area(int x, int y) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // With x at 315 the right edge is cut from 324 to 320, leaving a width of 5.
    const int x1 = std::min(x + cursor_width, screen_width);
    const int y1 = std::min(y + cursor_height, screen_height);
    if (x1 <= x0 || y1 <= y0) return ViewRect{};
    return ViewRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
