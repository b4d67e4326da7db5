// What a host last showed of the PC's screen, so that it draws again only
// when the picture would differ.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_area.h"

namespace platform {

struct ShownScreen {
    uint8_t vram[video_memory_size] = {};
    uint64_t dac_generation = ~uint64_t(0);
    bool graphics = false;
    bool cursor = false;  // the driver's arrow, at the screen pixel below
    int cursor_x = -1, cursor_y = -1;

    // Whether the PC's screen would now show otherwise.
    bool differs_from(const EmulatedPC& pc) const { return arrow_differs_from(pc) || picture_differs_from(pc); }

    // The arrow: shown or not, and where.
    bool arrow_differs_from(const EmulatedPC& pc) const {
        const bool now_cursor = pc.mode() == mode_13h && pc.mouse_visible();
        if (now_cursor != cursor) return true;
        return now_cursor && ((pc.mouse_x() >> 1) != cursor_x || pc.mouse_y() != cursor_y);
    }

    // Everything but the arrow: the mode, the DAC and video memory.
    bool picture_differs_from(const EmulatedPC& pc) const {
        const bool now_graphics = pc.mode() == mode_13h;
        if (now_graphics != graphics) return true;
        if (!now_graphics) return false;
        return pc.dac_generation() != dac_generation || !same_bytes(pc.vram, vram, sizeof vram);
    }

    // The PC's screen as it now is, shown.
    void take(const EmulatedPC& pc) {
        graphics = pc.mode() == mode_13h;
        cursor = graphics && pc.mouse_visible();
        cursor_x = pc.mouse_x() >> 1;
        cursor_y = pc.mouse_y();
        dac_generation = pc.dac_generation();
        std::memcpy(vram, pc.vram, sizeof vram);
    }
};

}  // namespace platform
