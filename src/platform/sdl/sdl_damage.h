// Which parts of the 320 x 200 screen a new frame must redraw: only those
// are converted, scaled and sent to the X server.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/screen_area.h"

namespace platform {

// What drawing and sending a rectangle costs beyond its pixels, in screen
// pixels' worth: once for the rectangle and once for each of its rows.
struct RectCost {
    int per_rect = 1;
    int per_row = 0;
};

// The costs with the picture at `scale` window pixels a screen pixel.
RectCost rect_cost_at(int scale);

// The changed parts of the screen as a short list of rectangles: the
// changed spans of each row, joined into blocks, with `also` (cursor areas)
// counted as changed. Gaps that cost less to draw than to split are drawn,
// and when the list would cost more than the one rectangle around it all,
// that one is given instead. Empty when nothing changed.
std::vector<ViewRect> changed_rects(const uint8_t* now, const uint8_t* before,
                                    const std::vector<ViewRect>& also, const RectCost& cost);

// The list stays this short; a frame changed in more places is one rectangle.
constexpr size_t most_changed_rects = 1024;

}  // namespace platform
