// The SDL host's window: opening it at the largest whole scale, its shapes
// and fullscreen, and the polls that sleep in its event wait. The screen is
// drawn in sdl_host_draw.cpp, the events handed on in sdl_host_input.cpp.
#define SDL_MAIN_HANDLED
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_frame.h"
#include "platform/sdl/sdl_real_size.h"
#include "platform/sdl/sdl_window_title.h"
#include "platform/sdl/sdl_x11_errors.h"

namespace platform {

namespace {

// Renderer choice, measured with bench/desktop_peers.sh (Xvfb 1024x768,
// window at 3x, medians of 3 runs; SDL_RENDER_DRIVER picks the renderer for
// the run): CPU of the program idle / pointer moving / drawing, peak RSS,
// launch to window mapped:
//   software:           0.0 % / 2.1 % / 3.9 %, 13 MiB, 33 ms
//   opengl (llvmpipe):  0.1 % / 44 % / 48 %, 100 MiB, 129 ms
//   opengles2:          0.0 % / 45 % / 45 %, 96 MiB, 167 ms
// Software wins everywhere: it draws into the window's own surface, so only
// the changed part goes to the X server, and it needs no OpenGL libraries.
// It must also be kept from SDL's OpenGL probe for the window surface
// (SDL_HINT_FRAMEBUFFER_ACCELERATION), which costs as much as OpenGL itself.
constexpr bool prefer_software_renderer = true;

constexpr uint64_t no_deadline = ~uint64_t(0);  // a waiting program's poll with nothing due
constexpr uint64_t focus_watch_us = 10000;    // sleep while asking the X server for presses
constexpr uint64_t intake_interval_us = 1000;  // least time between two looks for events
constexpr uint64_t quit_grace_us = 500000;    // a modal dialog ignoring the close

}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() { close(); }

void SdlHost::close() {
    speaker_.silence();
    converter_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
}

bool SdlHost::open(const char* title) { return start_video() && create_window(title); }

bool SdlHost::open_on_first_frame(const char* title) {
    if (!start_video()) return false;
    deferred_title_ = title;
    window_deferred_ = true;
    return true;
}

namespace {

// The displays the environment names, none of which answered.
std::string displays_unreached() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        named += (named.empty() ? "" : " or ") + std::string("\"") + value + "\" (" + variable + ")";
    }
    if (named.empty()) return "no display to show it on (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "no display to show it on: cannot reach " + named;
}

}  // namespace

bool SdlHost::start_video() {
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (prefer_software_renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window must reach the editor as a quit, even in fullscreen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    guard_x_errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    video_ = true;
    // With no display SDL falls back to a driver that shows nothing: a
    // window no one can see is no window, unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (invisible && !(asked && *asked)) {
        error_ = displays_unreached();
        close();
        return false;
    }
    return true;
}

bool SdlHost::create_window(const char* title) {
    // SDL's own title conversion would fail on a name outside ASCII: the
    // window opens under a plain name and then takes its title.
    window_ = SDL_CreateWindow("mosak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width,
                               screen_height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    forgive_late_events_to(window_);
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect desk{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(display, &desk);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = 32;
    int scale = std::max(1, std::min((desk.w - left - right) / screen_width,
                                     (desk.h - top - bottom) / screen_height));
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    SDL_SetWindowSize(window_, screen_width * scale, screen_height * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));

    SDL_DisplayMode dm;
    if (SDL_GetCurrentDisplayMode(display, &dm) == 0 && dm.refresh_rate > 0)
        frame_interval_us_ = 1000000u / unsigned(dm.refresh_rate);

    const uint32_t first = prefer_software_renderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    const uint32_t second = prefer_software_renderer ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window_, -1, first);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, second);
    if (!renderer_) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = info.flags & SDL_RENDERER_SOFTWARE;

    // The window's own format spares the software renderer a conversion.
    uint32_t format = SDL_GetWindowPixelFormat(window_);
    if (SDL_BITSPERPIXEL(format) != 24 || SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format))
        format = SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                 screen_height);
    if (!texture_) {
        format = SDL_PIXELFORMAT_ARGB8888;
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                     screen_height);
    }
    if (!texture_) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    converter_ = std::make_unique<FrameConverter>(format);

    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_ShowWindow(window_);
    set_window_title(window_, title);
    force_redraw_ = true;
    return true;
}

void SdlHost::set_title(const char* title) {
    // A title named before the window opens is the one it opens with.
    if (window_)
        set_window_title(window_, title);
    else
        deferred_title_ = title;
}

uint64_t SdlHost::now_us() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t t = SDL_GetPerformanceCounter();
    return t / frequency * 1000000u + (t % frequency) * 1000000u / frequency;
}

ViewRect SdlHost::view() const {
    int ow = 0, oh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return letterbox(ow, oh, tall_pixels_);
}

ViewRect SdlHost::view_and_scale(double& sx, double& sy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    sx = ww > 0 ? double(ow) / ww : 1.0;
    sy = wh > 0 ? double(oh) / wh : 1.0;
    return letterbox(ow, oh, tall_pixels_);
}

void SdlHost::toggle_tall_pixels() {
    tall_pixels_ = !tall_pixels_;
    force_redraw_ = true;
}

void SdlHost::toggle_fullscreen() {
    if (!window_) return;
    const bool full = filling_desktop_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
    if (!full) {
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        // No window manager took the request: cover the desktop ourselves.
        SDL_Rect desk;
        int rw = 0, rh = 0;
        if (real_window_size(window_, rw, rh) && rw == windowed_w_ && rh == windowed_h_ &&
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desk) == 0 &&
            (desk.w != rw || desk.h != rh)) {
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, desk.x, desk.y);
            SDL_SetWindowSize(window_, desk.w, desk.h);
            filling_desktop_ = true;
        }
    } else {
        if (filling_desktop_) SDL_SetWindowBordered(window_, SDL_TRUE);
        else SDL_SetWindowFullscreen(window_, 0);
        filling_desktop_ = false;
        // Without a window manager to put the old geometry back, SDL keeps
        // the desktop's size for a window that never grew: restore it.
        if (windowed_w_ > 0 && windowed_h_ > 0) {
            SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
            SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
        }
    }
    force_redraw_ = true;
}

bool SdlHost::screen_changed(const EmulatedPC& pc) const { return force_redraw_ || shown_.differs_from(pc); }

void SdlHost::present(EmulatedPC& pc) {
    force_redraw_ = true;
    draw(pc);
}

void SdlHost::present_if_due(EmulatedPC& pc, uint64_t now) {
    if (now - last_present_us_ < frame_interval_us_) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
    if (!screen_changed(pc)) return;
    draw(pc);
}

void SdlHost::pump(EmulatedPC& pc, bool may_block) {
    if (!window_) {
        // The window waits for the program's first picture: a start that
        // fails before it sets a video mode shows none.
        if (!window_deferred_ || pc.mode() != mode_13h) return;
        window_deferred_ = false;
        if (!create_window(deferred_title_.c_str())) {
            std::fprintf(stderr, "mosak: cannot open a window: %s\n", error_.c_str());
            close();
            SDL_Quit();
            std::exit(1);
        }
        if (when_window_opens) when_window_opens();
    }
    uint64_t now = now_us();
    if (quit_at_us_ && now - quit_at_us_ >= quit_grace_us) {
        // Still polling after the close: a modal dialog holds the program.
        close();
        SDL_Quit();
        std::exit(0);
    }
    SDL_Event ev;
    // A busy program polls far more often than events can come: asking the
    // X server at every poll would cost more than the program's own work.
    // SDL's own queue is read every time.
    if (may_block || now - last_intake_us_ >= intake_interval_us) {
        last_intake_us_ = now;
        SDL_PumpEvents();
    }
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) pending_.push_back(ev);
    follow_mouse_mode(pc);
    if (focus_lost_buttons_) watch_presses_after_focus_loss();
    const bool any = apply_pending(pc);
    present_if_due(pc, now);
    // Only a waiting program's poll that found nothing new sleeps; the wait
    // ends at the next event, so sleeping adds no delay to input.
    if (!may_block || any || quit_at_us_) return;

    // Sleep in the event wait, but wake for a frame still to be shown, for
    // the tick a program reading the clock waits for, for events held back
    // a moment, and while presses SDL may drop are watched for.
    uint64_t wait_us = no_deadline;
    if (!pending_.empty()) wait_us = pacing_.hold_until_us() > now ? pacing_.hold_until_us() - now : 0;
    if (screen_changed(pc)) {
        const uint64_t due = last_present_us_ + frame_interval_us_;
        wait_us = std::min(wait_us, due > now ? due - now : 0);
    }
    if (const uint64_t tick = pc.awaited_tick_us(now))
        wait_us = std::min(wait_us, tick > now ? tick - now : 0);
    if (focus_lost_buttons_) wait_us = std::min(wait_us, focus_watch_us);
    // With nothing due the wait lasts until the next event: -1 is no limit.
    const int wait_ms = wait_us == no_deadline ? -1 : int((wait_us + 999) / 1000);
    if (wait_ms != 0 && SDL_WaitEventTimeout(&ev, wait_ms)) {
        pending_.push_back(ev);
        while (SDL_PollEvent(&ev)) pending_.push_back(ev);
        apply_pending(pc);
    }
    present_if_due(pc, now_us());
}

}  // namespace platform
