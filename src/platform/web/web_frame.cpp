/*
 * Compares the PC's screen with the copy kept from the last update and converts only what differs
 * from palette indices to RGBA. The arrow's shape is drawn apart, into the caller's buffer.
 */
#include "platform/web/web_frame.h"

#include <algorithm>

#include "platform/pc/dac_colour.h"
#include "platform/pc/pointer_image.h"

namespace platform {

namespace {

const ViewRect whole_screen{0, 0, screen_width, screen_height};

// Canvas pixels are bytes R, G, B, A in memory.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b) {
    // Red sits in the low byte, which little-endian memory puts first: (1, 2, 3) gives 0xFF030201.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

}  // namespace

// Outside mode 13h the screen is dark, as in the window.
ViewRect WebFrame::update(const EmulatedPC& pc) {
    const bool graphics = pc.mode() == mode_13h;
    ViewRect changed;
    // A new palette can recolour pixels whose bytes in video memory are unchanged, so it converts
    // the whole screen.
    if (whole_ || graphics != shown_.graphics || (graphics && pc.dac_generation() != shown_.dac_generation)) {
        if (graphics) {
            for (int i = 0; i < 256; i++)
                colours_[i] = rgba(dac_to_8bit(pc.dac[i][0]), dac_to_8bit(pc.dac[i][1]), dac_to_8bit(pc.dac[i][2]));
            convert(pc, whole_screen);
        } else {
            std::fill(std::begin(screen_), std::end(screen_), rgba(0, 0, 0));
        }
        changed = whole_screen;
    } else if (graphics) {
        changed = changed_area(pc.vram, shown_.vram);
        convert(pc, changed);
    }
    // Must follow the comparisons above, which need the previous frame.
    shown_.take(pc);
    whole_ = false;
    return changed;
}

// Uses `colours_` as last filled; an area of no height converts nothing.
void WebFrame::convert(const EmulatedPC& pc, const ViewRect& area) {
    for (int y = area.y; y < area.y + area.h; y++) {
        const uint8_t* in = pc.vram + y * screen_width + area.x;
        std::transform(in, in + area.w, screen_ + y * screen_width + area.x, [this](uint8_t i) { return colours_[i]; });
    }
}

void WebFrame::arrow_shape(uint32_t* pixels) {
    // Pixels the drawing leaves alone keep alpha 0.
    std::fill_n(pixels, cursor_width * cursor_height, 0u);
    draw_cursor(pixels, cursor_width * 4, ViewRect{0, 0, cursor_width, cursor_height}, 0, 0, rgba(0, 0, 0),
                rgba(255, 255, 255));
}

}  // namespace platform
