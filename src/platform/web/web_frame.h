// The page's picture of the PC's screen: video memory through the DAC with
// the arrow over it, as the page's canvas shows it. It is kept between
// frames, so a frame hands the page only the rectangle that changed: a
// moving arrow is its two places, not the whole screen.
#pragma once
#include <cstdint>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_area.h"
#include "platform/pc/shown_screen.h"

namespace platform {

class WebFrame {
public:
    // Whether the PC's screen would now look otherwise.
    bool behind(const EmulatedPC& pc) const { return whole_ || shown_.differs_from(pc); }
    // The arrow alone, and everything else (which compares video memory).
    bool arrow_behind(const EmulatedPC& pc) const { return whole_ || shown_.arrow_differs_from(pc); }
    bool picture_behind(const EmulatedPC& pc) const { return whole_ || shown_.picture_differs_from(pc); }

    // Brings the picture up to the PC's screen; the rectangle that changed,
    // empty when nothing did.
    ViewRect update(const EmulatedPC& pc);
    // The next update gives the whole screen, as for a new canvas.
    void redraw_all() { whole_ = true; }

    // 320 x 200 pixels, each the bytes R, G, B, A.
    const uint32_t* pixels() const { return frame_; }

private:
    void convert(const EmulatedPC& pc, const ViewRect& area);
    void show(const EmulatedPC& pc, const ViewRect& area);

    uint32_t colours_[256] = {};
    uint32_t screen_[video_memory_size] = {};  // without the arrow
    uint32_t frame_[video_memory_size] = {};   // with it, as shown
    ShownScreen shown_;
    bool whole_ = true;
};

}  // namespace platform
