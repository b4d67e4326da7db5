// What the SDL host hands the emulated PC from the window's events: keys,
// the pointer and its buttons, paced so a program that polls sees each change.
#include "platform/sdl_host.h"

#include <SDL.h>

#include "platform/sdl_keys.h"

namespace platform {

namespace {

constexpr uint64_t button_change_reads = 6;    // mouse reads that must see a button change
constexpr uint64_t button_change_us = 15000;   // and the least time it stays
constexpr uint64_t move_settle_reads = 3;      // reads of one main-loop pass: x, y, buttons

}  // namespace

// The program polls the buttons and never sees a queue of clicks, so a press
// and its release arriving together would be lost. Events are applied in
// order up to a button change; the rest wait until the program has read the
// mouse a few times and a moment has passed, so it sees the change where it
// happened. A button change also waits for the reads that finish a pass
// begun before the last move: the program reads x, y and the buttons one
// after another, and a move landing between them must not pair an old x
// with a new y under a press. While a button is held, moves wait for each
// other the same way, so a stroke that arrives in a burst keeps its corners.
bool SdlHost::apply_pending(EmulatedPC& pc) {
    bool applied = false;
    while (!pending_.empty()) {
        // A program waiting without reading the mouse (for a key, say) makes
        // none of the reads: then the moment alone holds the queue, or a key
        // behind a click would never come.
        const uint64_t reads = pc.program_waiting() ? ~uint64_t(0) : pc.mouse_status_reads();
        if (reads < hold_reads_ || now_us() < hold_until_us_) break;
        const SDL_Event ev = pending_.front();
        const bool button = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP;
        const bool stroke = ev.type == SDL_MOUSEMOTION && pc.mouse_buttons() != 0;
        if ((button || stroke) && reads < settle_reads_) break;
        pending_.pop_front();
        handle(pc, ev);
        applied = true;
        if (ev.type == SDL_MOUSEMOTION) settle_reads_ = pc.mouse_status_reads() + move_settle_reads;
        if (button) {
            hold_reads_ = pc.mouse_status_reads() + button_change_reads;
            hold_until_us_ = now_us() + button_change_us;
            break;
        }
    }
    return applied;
}

void SdlHost::handle(EmulatedPC& pc, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            pc.host_quit();
            if (!quit_at_us_) quit_at_us_ = now_us();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A release the window never sees must not leave a button held.
                    if (buttons_) {
                        focus_lost_buttons_ |= buttons_;
                        focus_lost_armed_ &= uint8_t(~buttons_);
                        buttons_ = 0;
                        pc.host_mouse_buttons(0);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    force_redraw_ = true;
                    break;
            }
            break;
        case SDL_KEYDOWN: handle_key(pc, ev, true); break;
        case SDL_KEYUP: handle_key(pc, ev, false); break;
        case SDL_TEXTINPUT:
            if (swallow_text_) {
                swallow_text_ = false;
                break;
            }
            for (char c : utf8_to_cp437(ev.text.text)) pc.host_key(uint8_t(c));
            break;
        case SDL_MOUSEMOTION:
            handle_pointer(pc, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint8_t bit = ev.button.button == SDL_BUTTON_LEFT    ? 1
                          : ev.button.button == SDL_BUTTON_RIGHT ? 2
                          : ev.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                  : 0;
            if (!bit) break;
            if (ev.type == SDL_MOUSEBUTTONUP && (focus_lost_buttons_ & bit)) {
                // SDL counts the button up again from here.
                const bool dropped_press = (focus_lost_armed_ & bit) && !(buttons_ & bit);
                focus_lost_buttons_ &= uint8_t(~bit);
                focus_lost_armed_ &= uint8_t(~bit);
                if (dropped_press) {
                    // A click too quick for the watch: the press first, the
                    // release once the program has seen it.
                    handle_pointer(pc, ev.button.x, ev.button.y);
                    buttons_ |= bit;
                    pc.host_mouse_buttons(buttons_);
                    pending_.push_front(ev);
                    break;
                }
            }
            handle_pointer(pc, ev.button.x, ev.button.y);
            buttons_ = ev.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
            pc.host_mouse_buttons(buttons_);
            break;
        }
    }
}

void SdlHost::handle_key(EmulatedPC& pc, const SDL_Event& ev, bool down) {
    const SDL_Keysym& k = ev.key.keysym;
    if (uint8_t scan = pc_scan_code(k.scancode)) pc.host_scan_code(down ? scan : uint8_t(scan | 0x80));
    if (down && !ev.key.repeat &&
        (k.sym == SDLK_INSERT || (k.sym == SDLK_KP_0 && !(k.mod & KMOD_NUM))))
        insert_ = !insert_;
    pc.host_shift_flags(bios_shift_flags(k.mod, insert_));
    if (!down) return;

    swallow_text_ = false;
    const KeyAction a = map_key(k.sym, k.mod);
    switch (a.kind) {
        case KeyAction::Code: pc.host_key(a.value); break;
        case KeyAction::Extended: pc.host_extended_key(a.value); break;
        case KeyAction::ToggleAspect:
            if (!ev.key.repeat) toggle_tall_pixels();
            break;
        case KeyAction::ToggleFullscreen:
            if (!ev.key.repeat) toggle_fullscreen();
            break;
        case KeyAction::None: {
            // Alt or Ctrl with a printable key gives nothing; both together
            // are AltGr on some systems, whose characters do arrive.
            const bool alt = k.mod & KMOD_ALT, ctrl = k.mod & KMOD_CTRL;
            if (alt != ctrl) swallow_text_ = true;
            return;
        }
    }
    swallow_text_ = true;  // some systems also send the key's text
}

void SdlHost::watch_presses_after_focus_loss() {
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    const uint32_t state = SDL_GetGlobalMouseState(&gx, &gy);
    const uint8_t down = uint8_t(((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0) |
                                 ((state & SDL_BUTTON_MMASK) ? 4 : 0));
    focus_lost_armed_ |= uint8_t(focus_lost_buttons_ & ~down);
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &ww, &wh);
    const uint8_t pressed = uint8_t(focus_lost_armed_ & down & ~buttons_);
    if (!pressed || gx < wx || gy < wy || gx >= wx + ww || gy >= wy + wh) return;
    for (const SDL_Event& e : pending_)
        if (e.type == SDL_MOUSEBUTTONDOWN) return;  // already on its way
    // The press SDL drops, in its place in the queue.
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = SDL_GetWindowID(window_);
    ev.button.state = SDL_PRESSED;
    ev.button.button = (pressed & 1) ? SDL_BUTTON_LEFT : (pressed & 2) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    ev.button.x = gx - wx;
    ev.button.y = gy - wy;
    pending_.push_back(ev);
}

void SdlHost::handle_pointer(EmulatedPC& pc, int wx, int wy) {
    double sx, sy;
    output_scale(sx, sy);
    int16_t x, y;
    output_to_driver(view(), (wx + 0.5) * sx, (wy + 0.5) * sy, x, y);
    // The PC counts mickeys from these positions and applies its ranges.
    if (x == pointer_x_ && y == pointer_y_) return;
    pointer_x_ = x;
    pointer_y_ = y;
    pc.host_mouse_move_to(x, y);
}

}  // namespace platform
