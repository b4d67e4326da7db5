// The web host's screen, clock, speaker and waits. The page's side of each
// call is in web/page.js (`Module.page`).
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/pc/pointer_image.h"

// The page's side: the arrow's shape, once; a frame: a rectangle of the
// picture's 320 x 200 RGBA pixels (none when it is empty) and where the arrow
// is (x and y are -1 when it is hidden); the speaker; and the wait, which
// resolves at the page's next event or after `ms` (never, for -1).
EM_JS(void, page_arrow_shape, (const uint32_t* rgba, int w, int h), {
    Module.page.arrowShape(HEAPU8.slice(rgba, rgba + w * h * 4), w, h);
});
EM_JS(void, page_present, (const uint32_t* rgba, int x, int y, int w, int h, int arrow_x, int arrow_y), {
    Module.page.present(HEAPU8.subarray(rgba, rgba + 256000), x, y, w, h, arrow_x, arrow_y);
});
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

}  // namespace

uint64_t WebHost::now_us() { return uint64_t(emscripten_get_now() * 1000.0); }

void WebHost::tone(uint16_t hz) { page_tone(hz); }

void WebHost::silence() { page_tone(0); }

void WebHost::set_title(const char* title) { page_title(title); }

bool WebHost::screen_changed(const EmulatedPC& pc) const { return frame_.behind(pc); }

void WebHost::draw(EmulatedPC& pc) {
    if (!arrow_shape_given_) {
        uint32_t shape[cursor_width * cursor_height];
        WebFrame::arrow_shape(shape);
        page_arrow_shape(shape, cursor_width, cursor_height);
        arrow_shape_given_ = true;
    }
    const bool arrow = frame_.arrow_behind(pc);
    const ViewRect changed = frame_.update(pc);
    if (arrow || !is_empty(changed)) {
        const bool shown = frame_.arrow_shown();
        page_present(frame_.pixels(), changed.x, changed.y, changed.w, changed.h, shown ? frame_.arrow_x() : -1,
                     shown ? frame_.arrow_y() : -1);
    }
    last_present_us_ = now_us();
}

// A moved arrow is drawn at once, as it costs the page little more than its
// place, so a move has no wait of its own; a picture that changed alone waits
// for the next frame.
void WebHost::present_if_due(EmulatedPC& pc, uint64_t now) {
    if (frame_.arrow_behind(pc) || (now - last_present_us_ >= frame_interval_us && screen_changed(pc))) draw(pc);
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
