// A stand-in program for trying the SDL host before the editor links: a
// palette test card; the left button paints, the right button clears,
// Escape or closing the window ends it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emulated_pc.h"
#include "platform/sdl_host.h"

namespace {

void draw_card(platform::EmulatedPC& pc) {
    for (int y = 0; y < platform::screen_height; y++)
        for (int x = 0; x < platform::screen_width; x++)
            pc.vram[y * platform::screen_width + x] = uint8_t((x / 20) + 16 * (y / 12));
}

}  // namespace

int main() {
    platform::SdlHost host;
    if (!host.open("mosak test card")) return 1;
    platform::EmulatedPC& pc = platform::pc();
    pc.attach(&host);
    pc.set_mode(platform::mode_13h);
    pc.mouse_reset();
    draw_card(pc);
    pc.mouse_show();
    bool done = false;
    while (!done && !pc.quit_requested()) {
        int16_t x, y;
        uint8_t buttons;
        pc.mouse_status(x, y, buttons);
        if (buttons & 1) {
            pc.mouse_hide();
            int px = x >> 1;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int sx = px + dx, sy = y + dy;
                    if (sx >= 0 && sx < platform::screen_width && sy >= 0 && sy < platform::screen_height)
                        pc.vram[sy * platform::screen_width + sx] = 15;
                }
            pc.mouse_show();
        } else if (buttons & 2) {
            draw_card(pc);
        }
        if (pc.key_waiting() && pc.read_key() == 27) done = true;
    }
    pc.mouse_hide();
    pc.set_mode(platform::text_mode);
    if (std::getenv("MOSAK_FRAMES")) std::fprintf(stderr, "frames %llu\n", (unsigned long long)host.frames_presented());
    pc.attach(nullptr);
    return 0;
}
