/*
 * Fits the picture into an output and maps output positions back through the rectangle that
 * letterbox returns.
 */
#include "platform/pc/window_view.h"

#include <algorithm>
#include <cmath>

#include "platform/pc/emulated_pc.h"

namespace platform {

ViewRect letterbox(int out_w, int out_h, bool tall_pixels) {
    // Picture size at scale 1: 320 x 200, or 320 x 240 with tall pixels.
    const int unit_w = screen_width;
    const int unit_h = tall_pixels ? screen_height * 6 / 5 : screen_height;
    ViewRect r;
    if (out_w <= 0 || out_h <= 0) return r;
    // An output of 1000 x 700 with tall pixels gives min(3, 2) = 2, so the picture is 640 x 480 at
    // (180, 110).
    int scale = std::min(out_w / unit_w, out_h / unit_h);
    if (scale >= 1) {
        r.w = unit_w * scale;
        r.h = unit_h * scale;
    } else {
        double f = std::min(double(out_w) / unit_w, double(out_h) / unit_h);
        r.w = std::max(1, int(unit_w * f));
        r.h = std::max(1, int(unit_h * f));
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

void output_to_driver(const ViewRect& view, double px, double py, int16_t& x, int16_t& y) {
    if (view.w <= 0 || view.h <= 0) {
        x = 0;
        y = 0;
        return;
    }
    double dx = std::floor((px - view.x) * (2 * screen_width) / view.w);
    double dy = std::floor((py - view.y) * screen_height / view.h);
    // Clamping comes before the narrowing, since a double outside the range of int16_t has no
    // defined conversion. Positions in the margins land on the nearest edge.
    x = int16_t(std::clamp(dx, 0.0, double(2 * screen_width - 1)));
    y = int16_t(std::clamp(dy, 0.0, double(screen_height - 1)));
}

}  // namespace platform
