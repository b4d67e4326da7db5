// The web host's screen, clock, speaker and waits. The page's side of each
// call is in web/page.js (`Module.page`).
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/pc/dac_colour.h"
#include "platform/pc/pointer_image.h"

// The page's side: drawing a frame of 320 x 200 RGBA pixels, the speaker,
// and the wait, which resolves at the page's next event or after `ms`
// (never, for -1).
EM_JS(void, page_present, (const uint32_t* rgba), { Module.page.present(HEAPU8.subarray(rgba, rgba + 256000)); });
EM_JS(void, page_tone, (int hz), { Module.page.tone(hz); });
// The title is UTF-8 but for the file's name, which is in the code page.
EM_JS(void, page_title, (const char* title), { Module.page.setTitle(title); });
EM_ASYNC_JS(void, page_wait, (int ms), { await Module.page.wait(ms); });

namespace platform {

namespace {

constexpr uint64_t no_deadline = ~uint64_t(0);
constexpr uint64_t frame_interval_us = 16667;
// A busy program gives the page a turn this often, so the page draws and
// takes input while the program works.
constexpr uint64_t turn_interval_us = 10000;

// Canvas pixels are bytes R, G, B, A in memory.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

}  // namespace

uint64_t WebHost::now_us() { return uint64_t(emscripten_get_now() * 1000.0); }

void WebHost::tone(uint16_t hz) { page_tone(hz); }

void WebHost::silence() { page_tone(0); }

void WebHost::set_title(const char* title) { page_title(title); }

bool WebHost::screen_changed(const EmulatedPC& pc) const { return !drawn_ || shown_.differs_from(pc); }

// Video memory through the DAC, and the arrow over it where the driver shows
// it; outside mode 13h the screen is dark, as in the window.
void WebHost::draw(EmulatedPC& pc) {
    const bool graphics = pc.mode() == mode_13h;
    const bool cursor = graphics && pc.mouse_visible();
    if (graphics) {
        uint32_t colours[256];
        for (int i = 0; i < 256; i++)
            colours[i] = rgba(dac_to_8bit(pc.dac[i][0]), dac_to_8bit(pc.dac[i][1]), dac_to_8bit(pc.dac[i][2]));
        for (int i = 0; i < video_memory_size; i++) rgba_[i] = colours[pc.vram[i]];
        if (cursor)
            draw_cursor(rgba_, screen_width * 4, pc.mouse_x() >> 1, pc.mouse_y(), rgba(0, 0, 0),
                        rgba(255, 255, 255));
    } else {
        std::fill(std::begin(rgba_), std::end(rgba_), rgba(0, 0, 0));
    }
    page_present(rgba_);
    drawn_ = true;
    shown_.take(pc);
    last_present_us_ = now_us();
}

void WebHost::present_if_due(EmulatedPC& pc, uint64_t now) {
    if (now - last_present_us_ < frame_interval_us) return;
    if (!screen_changed(pc)) return;
    draw(pc);
}

void WebHost::give_the_page_its_turn(int wait_ms) {
    page_wait(wait_ms);
    last_turn_us_ = now_us();
}

void WebHost::pump(EmulatedPC& pc, bool may_block) {
    uint64_t now = now_us();
    take_events();
    const bool any = apply_pending(pc);
    follow_pointer_mode(pc);
    present_if_due(pc, now);
    if (!may_block || any) {
        if (now - last_turn_us_ >= turn_interval_us) {
            if (screen_changed(pc)) draw(pc);
            give_the_page_its_turn(0);
        }
        return;
    }

    // Wake for a frame still to be shown, for the tick a program reading the
    // clock waits for, and for events held back a moment; else only for the
    // page's next event.
    uint64_t wait_us = no_deadline;
    if (!pending_.empty()) wait_us = pacing_.hold_until_us() > now ? pacing_.hold_until_us() - now : 0;
    if (screen_changed(pc)) {
        const uint64_t due = last_present_us_ + frame_interval_us;
        wait_us = std::min(wait_us, due > now ? due - now : 0);
    }
    if (const uint64_t tick = pc.awaited_tick_us(now)) wait_us = std::min(wait_us, tick > now ? tick - now : 0);
    give_the_page_its_turn(wait_us == no_deadline ? -1 : int((wait_us + 999) / 1000));
    take_events();
    apply_pending(pc);
    present_if_due(pc, now_us());
}

}  // namespace platform
