// The page's picture of the PC's screen: video memory through the DAC, kept
// between frames so that a frame hands the page only the rectangle that
// changed, and the arrow apart from it, as where it lies: the page draws the
// arrow over the picture, so a moving arrow costs no pixels at all.
#pragma once
#include <cstdint>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_area.h"
#include "platform/pc/shown_screen.h"

namespace platform {

class WebFrame {
public:
    // Whether the PC's screen would now look otherwise, and whether the
    // arrow would, which is quicker to tell (nothing of video memory).
    bool behind(const EmulatedPC& pc) const { return whole_ || shown_.differs_from(pc); }
    bool arrow_behind(const EmulatedPC& pc) const { return whole_ || shown_.arrow_differs_from(pc); }

    // Brings the picture and the arrow up to the PC's screen; the rectangle
    // of the picture that changed, empty when none did.
    ViewRect update(const EmulatedPC& pc);
    // The next update gives the whole picture, as for a new canvas.
    void redraw_all() { whole_ = true; }

    // The picture without the arrow: 320 x 200 pixels, each the bytes R, G,
    // B, A.
    const uint32_t* pixels() const { return screen_; }
    // The arrow as updated: whether it shows, and its tip in screen pixels.
    bool arrow_shown() const { return shown_.cursor; }
    int arrow_x() const { return shown_.cursor_x; }
    int arrow_y() const { return shown_.cursor_y; }

    // The arrow's own pixels, `cursor_width` x `cursor_height`, its tip at the
    // top left; see-through pixels have an alpha of 0.
    static void arrow_shape(uint32_t* pixels);

private:
    void convert(const EmulatedPC& pc, const ViewRect& area);

    uint32_t colours_[256] = {};
    uint32_t screen_[video_memory_size] = {};
    ShownScreen shown_;
    bool whole_ = true;
};

}  // namespace platform
