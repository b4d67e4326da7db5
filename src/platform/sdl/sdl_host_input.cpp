// What the SDL host hands the emulated PC from the window's events: keys,
// the pointer and its buttons, paced so a program that polls sees each change;
// and the desktop pointer kept to the way the program uses the mouse driver.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_keys.h"

namespace platform {

bool SdlHost::apply_pending(EmulatedPC& pc) {
    return pacing_.apply(
        pc, *this, pending_,
        [](const SDL_Event& ev) {
            if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) return InputPacing::Kind::button;
            return ev.type == SDL_MOUSEMOTION ? InputPacing::Kind::move : InputPacing::Kind::other;
        },
        [&](const SDL_Event& ev) { handle(pc, ev); });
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
            if (relative_) handle_motion(pc, ev.motion.xrel, ev.motion.yrel);
            else handle_pointer(pc, ev.motion.x, ev.motion.y);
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
    if (relative_) return;  // the position follows the mouse's motion alone
    double sx, sy;
    const ViewRect v = view_and_scale(sx, sy);
    int16_t x, y;
    output_to_driver(v, (wx + 0.5) * sx, (wy + 0.5) * sy, x, y);
    // The PC counts mickeys from these positions and applies its ranges.
    if (x == pointer_x_ && y == pointer_y_) return;
    pointer_x_ = x;
    pointer_y_ = y;
    pc.host_mouse_move_to(x, y);
    // Held to the driver's range, the desktop pointer stands where the
    // driver holds the position, so moving back starts from there.
    if (confined_ && (pc.mouse_x() != x || pc.mouse_y() != y)) place_pointer(pc);
}

namespace {

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The mouse's own motion in mickeys: 2 per screen pixel both ways, so 640
// across the picture and 400 down it, whatever its size in the window.
void SdlHost::handle_motion(EmulatedPC& pc, int xrel, int yrel) {
    double sx, sy;
    const ViewRect v = view_and_scale(sx, sy);
    if (v.w <= 0 || v.h <= 0) return;
    motion_rest_x_ += std::lround(xrel * sx) * int64_t(2 * screen_width);
    motion_rest_y_ += std::lround(yrel * sy) * int64_t(2 * screen_height);
    const int64_t dx = floor_div(motion_rest_x_, v.w), dy = floor_div(motion_rest_y_, v.h);
    motion_rest_x_ -= dx * v.w;
    motion_rest_y_ -= dy * v.h;
    if (dx != 0 || dy != 0)
        pc.host_mouse_motion(int16_t(std::clamp<int64_t>(dx, -32768, 32767)),
                             int16_t(std::clamp<int64_t>(dy, -32768, 32767)));
}

// The desktop pointer as the program uses the driver. Reading the motion
// counters with the pointer hidden takes the mouse's own motion, which the
// window's edge does not stop; a range narrower than the screen holds the
// desktop pointer to the same part of the picture; a position the program
// sets moves the desktop pointer there. None of it without the focus.
void SdlHost::follow_mouse_mode(EmulatedPC& pc) {
    const bool focus = SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS;
    const bool relative = focus && !relative_refused_ && pc.mouse_motion_wanted();
    if (relative != relative_) {
        if (!relative) {
            // Motion made in relative mode counts as such, then the
            // desktop pointer comes to where the driver's position went.
            for (auto it = pending_.begin(); it != pending_.end();) {
                if (it->type != SDL_MOUSEMOTION) {
                    ++it;
                    continue;
                }
                handle_motion(pc, it->motion.xrel, it->motion.yrel);
                it = pending_.erase(it);
            }
            SDL_SetRelativeMouseMode(SDL_FALSE);
            relative_ = false;
            if (focus) place_pointer(pc);
        } else if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
            relative_ = true;
            motion_rest_x_ = motion_rest_y_ = 0;
        } else {
            relative_refused_ = true;
        }
    }

    SDL_Rect rect{0, 0, 0, 0};
    const bool confine = focus && pc.mouse_confined() && driver_range_rect(pc, rect);
    if (confine != confined_ || (confine && (rect.x != confined_x_ || rect.y != confined_y_ ||
                                             rect.w != confined_w_ || rect.h != confined_h_))) {
        SDL_SetWindowMouseRect(window_, confine ? &rect : nullptr);
        confined_ = confine;
        confined_x_ = rect.x, confined_y_ = rect.y, confined_w_ = rect.w, confined_h_ = rect.h;
    }

    if (pc.mouse_placements() != placements_seen_) {
        placements_seen_ = pc.mouse_placements();
        if (focus && !relative_) place_pointer(pc);
    }
}

// The window points over the picture's pixels that the driver's range
// allows; false when none of them shows.
bool SdlHost::driver_range_rect(const EmulatedPC& pc, SDL_Rect& rect) const {
    double sx, sy;
    const ViewRect v = view_and_scale(sx, sy);
    if (v.w <= 0 || v.h <= 0) return false;
    auto across = [&](int column) { return v.x + std::clamp(column, 0, screen_width) * v.w / screen_width; };
    auto down = [&](int row) { return v.y + std::clamp(row, 0, screen_height) * v.h / screen_height; };
    const int x1 = across(pc.mouse_x_min() >> 1), x2 = across((pc.mouse_x_max() >> 1) + 1);
    const int y1 = down(pc.mouse_y_min()), y2 = down(pc.mouse_y_max() + 1);
    rect.x = int(std::ceil(x1 / sx));
    rect.y = int(std::ceil(y1 / sy));
    rect.w = int(std::floor(x2 / sx)) - rect.x;
    rect.h = int(std::floor(y2 / sy)) - rect.y;
    return rect.w > 0 && rect.h > 0;
}

// Moves the desktop pointer to the middle of the driver's position, and has
// motion count from there.
void SdlHost::place_pointer(EmulatedPC& pc) {
    double sx, sy;
    const ViewRect v = view_and_scale(sx, sy);
    if (v.w <= 0 || v.h <= 0) return;
    const double ox = v.x + (pc.mouse_x() + 0.5) * v.w / (2 * screen_width);
    const double oy = v.y + (pc.mouse_y() + 0.5) * v.h / screen_height;
    const int wx = int(ox / sx), wy = int(oy / sy);
    // SDL does not warp past the barriers of a confining rectangle: they
    // are lifted for the warp.
    if (confined_) SDL_SetWindowMouseRect(window_, nullptr);
    SDL_WarpMouseInWindow(window_, wx, wy);
    if (confined_) {
        const SDL_Rect rect{confined_x_, confined_y_, confined_w_, confined_h_};
        SDL_SetWindowMouseRect(window_, &rect);
    }
    // The motion the warp reports is no move of the user's.
    output_to_driver(v, (wx + 0.5) * sx, (wy + 0.5) * sy, pointer_x_, pointer_y_);
    pc.host_mouse_placed();
}

}  // namespace platform
