// What the web host hands the emulated PC from the page's events: keys, the
// pointer and its buttons, paced as the window paces them so a program that
// polls sees each change.
#include <emscripten.h>

#include "platform/pc/window_view.h"
#include "platform/web/web_host.h"
#include "platform/web/web_keys.h"

// The page's next event: its kind (0 when there is none), four numbers, and
// for keys the code and the key as UTF-8.
EM_JS(int, page_next_event, (int* numbers, char* code, char* key, int text_size), {
    const ev = Module.page.nextEvent();
    if (!ev) return 0;
    HEAP32[(numbers >> 2) + 0] = ev.a | 0;
    HEAP32[(numbers >> 2) + 1] = ev.b | 0;
    HEAP32[(numbers >> 2) + 2] = ev.c | 0;
    HEAP32[(numbers >> 2) + 3] = ev.d | 0;
    stringToUTF8(ev.code || "", code, text_size);
    stringToUTF8(ev.key || "", key, text_size);
    return ev.kind;
});
EM_JS(void, page_toggle_tall_pixels, (), { Module.page.toggleTallPixels(); });
EM_JS(void, page_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, page_relative_motion, (int on), { Module.page.relativeMotion(on); });

namespace platform {

namespace {

constexpr int text_size = 64;

}  // namespace

bool WebHost::take_events() {
    bool any = false;
    int numbers[4];
    char code[text_size], key[text_size];
    while (int kind = page_next_event(numbers, code, key, text_size)) {
        Event ev{Event::Kind(kind), numbers[0], numbers[1], numbers[2], numbers[3], code, key};
        pending_.push_back(ev);
        any = true;
    }
    return any;
}

bool WebHost::apply_pending(EmulatedPC& pc) {
    return pacing_.apply(
        pc, *this, pending_,
        [](const Event& ev) {
            if (ev.kind == Event::ButtonDown || ev.kind == Event::ButtonUp) return InputPacing::Kind::button;
            return ev.kind == Event::Move || ev.kind == Event::Motion ? InputPacing::Kind::move
                                                                       : InputPacing::Kind::other;
        },
        [&](const Event& ev) { handle(pc, ev); });
}

void WebHost::handle(EmulatedPC& pc, const Event& ev) {
    switch (ev.kind) {
        case Event::Move: handle_pointer(pc, ev.a, ev.b, ev.c, ev.d); break;
        case Event::Motion:
            // The mouse's own motion in screen pixels of the canvas: 2 mickeys each.
            pc.host_mouse_motion(int16_t(ev.a), int16_t(ev.b));
            break;
        case Event::ButtonDown:
        case Event::ButtonUp: {
            const uint8_t bit = uint8_t(ev.a & 7);
            if (!relative_) handle_pointer(pc, ev.b, ev.c, ev.d & 0xFFFF, ev.d >> 16);
            buttons_ = ev.kind == Event::ButtonDown ? uint8_t(buttons_ | bit) : uint8_t(buttons_ & ~bit);
            pc.host_mouse_buttons(buttons_);
            break;
        }
        case Event::FocusLost:
            // A release the page never sees must not leave a button held.
            if (buttons_) {
                buttons_ = 0;
                pc.host_mouse_buttons(0);
            }
            break;
        case Event::KeyDown: handle_key(pc, ev, true); break;
        case Event::KeyUp: handle_key(pc, ev, false); break;
        case Event::Redraw: frame_.redraw_all(); break;
        case Event::Attention: pc.host_attention(); break;
    }
}

void WebHost::handle_key(EmulatedPC& pc, const Event& ev, bool down) {
    const uint16_t mods = uint16_t(ev.a);
    const bool repeat = ev.b != 0;
    if (uint8_t scan = web_scan_code(ev.code)) pc.host_scan_code(down ? scan : uint8_t(scan | 0x80));
    if (down && !repeat && (ev.code == "Insert" || (ev.code == "Numpad0" && !(mods & web_mod::num_lock))))
        insert_ = !insert_;
    pc.host_shift_flags(web_shift_flags(mods, insert_));
    if (!down) return;

    const KeyAction a = map_web_key(ev.code, ev.key, mods);
    switch (a.kind) {
        case KeyAction::Code: pc.host_key(a.value); break;
        case KeyAction::Extended: pc.host_extended_key(a.value); break;
        case KeyAction::ToggleAspect:
            if (!repeat) page_toggle_tall_pixels();
            break;
        case KeyAction::ToggleFullscreen:
            if (!repeat) page_toggle_fullscreen();
            break;
        case KeyAction::None:
            for (char c : web_key_text(ev.key, mods)) pc.host_key(uint8_t(c));
            break;
    }
}

// A position on the canvas, in its CSS pixels of a canvas `width` x `height`.
void WebHost::handle_pointer(EmulatedPC& pc, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    int16_t dx, dy;
    output_to_driver(ViewRect{0, 0, width, height}, x + 0.5, y + 0.5, dx, dy);
    if (dx == pointer_x_ && dy == pointer_y_) return;
    pointer_x_ = dx;
    pointer_y_ = dy;
    pc.host_mouse_move_to(dx, dy);
}

// While the program reads the motion counters with the pointer hidden (the
// value dialog), the page locks the pointer and hands on movementX/Y as
// Motion events; a page may refuse the lock, and then the pointer's places
// count as before.
void WebHost::follow_pointer_mode(EmulatedPC& pc) {
    const bool wanted = pc.mouse_motion_wanted();
    if (wanted == relative_) return;
    relative_ = wanted;
    page_relative_motion(relative_);
}

}  // namespace platform
