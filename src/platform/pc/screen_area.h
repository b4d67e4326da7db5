// Rectangles of the 320 x 200 screen that a host draws again: where video
// memory changed and where the arrow lies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/pc/window_view.h"

namespace platform {

// Whether two runs of bytes are the same, compared eight at a time: the web
// page's C library compares byte by byte, and a frame is 64000 of them.
inline bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return false;
    }
    for (; i < n; i++)
        if (a[i] != b[i]) return false;
    return true;
}

// Rectangles in screen pixels; one with no width or height is empty.
inline bool is_empty(const ViewRect& r) { return r.w <= 0 || r.h <= 0; }
ViewRect unite(const ViewRect& a, const ViewRect& b);

// The smallest rectangle holding every byte where the two frames of video
// memory differ; empty when they are the same.
ViewRect changed_area(const uint8_t* now, const uint8_t* before);

// The pixels the cursor covers with its tip at (x, y), clipped to the screen.
ViewRect cursor_area(int x, int y);

}  // namespace platform
