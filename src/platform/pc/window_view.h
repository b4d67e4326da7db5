// Where the 320 x 200 picture lies in the window, and the way back from a
// window position to mouse-driver units.
#pragma once
#include <cstdint>

namespace platform {

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest integer scale that fits `out_w` x `out_h`, centred. With
// `tall_pixels` each pixel is 1.2 times as tall as wide (the 4:3 monitor
// shape): integer horizontal scale, 240 rows per 200. An output smaller than
// one picture gets the largest fractional fit instead, so something shows.
ViewRect letterbox(int out_w, int out_h, bool tall_pixels);

// Output-pixel position to driver units (x 0-639, y 0-199), clamped.
void output_to_driver(const ViewRect& view, double px, double py, int16_t& x, int16_t& y);

}  // namespace platform
