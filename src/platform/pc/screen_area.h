// Rectangles of the 320 x 200 screen that a host draws again: where video
// memory changed and where the arrow lies.
#pragma once
#include <cstdint>

#include "platform/pc/window_view.h"

namespace platform {

// Rectangles in screen pixels; one with no width or height is empty.
inline bool is_empty(const ViewRect& r) { return r.w <= 0 || r.h <= 0; }
ViewRect unite(const ViewRect& a, const ViewRect& b);

// The smallest rectangle holding every byte where the two frames of video
// memory differ; empty when they are the same.
ViewRect changed_area(const uint8_t* now, const uint8_t* before);

// The pixels the cursor covers with its tip at (x, y), clipped to the screen.
ViewRect cursor_area(int x, int y);

}  // namespace platform
