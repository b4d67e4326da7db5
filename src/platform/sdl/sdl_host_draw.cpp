// The SDL host's drawing: the screen through the DAC, scaled, with the
// cursor over it. At a whole scale on the software renderer only the
// changed parts are drawn, straight into the window's surface, and sent to
// the X server; anything else redraws the whole window through a texture.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/pc/pointer_image.h"
#include "platform/sdl/sdl_damage.h"
#include "platform/sdl/sdl_frame.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

namespace {

const ViewRect whole_screen{0, 0, screen_width, screen_height};

}  // namespace

void SdlHost::draw(EmulatedPC& pc) {
    if (!renderer_) return;
    const bool graphics = pc.mode() == mode_13h;
    const bool cursor = graphics && pc.mouse_visible();
    const int cursor_x = pc.mouse_x() >> 1, cursor_y = pc.mouse_y();
    const bool palette_changed = graphics && converter_->update_palette(pc.dac, pc.dac_generation());
    const ViewRect v = view();
    SDL_Surface* surface = own_surface(v);
    const bool whole = !surface || force_redraw_ || palette_changed || graphics != shown_.graphics ||
                       surface != drawn_surface_ || surface->w != drawn_w_ || surface->h != drawn_h_;
    std::vector<ViewRect> rects;
    if (whole) {
        rects.push_back(whole_screen);
    } else if (graphics) {
        std::vector<ViewRect> cursors;
        if (shown_.cursor) cursors.push_back(cursor_area(shown_.cursor_x, shown_.cursor_y));
        if (cursor) cursors.push_back(cursor_area(cursor_x, cursor_y));
        const int scale = v.w / screen_width;
        rects = changed_rects(pc.vram, shown_.vram, cursors, rect_cost_at(scale));
    }
    shown_.take(pc);
    force_redraw_ = false;
    last_present_us_ = now_us();
    if (rects.empty()) return;  // the DAC was written with the values it held

    if (surface) draw_on_surface(pc, surface, v, rects, whole);
    else draw_with_renderer(pc, v);
    if (!whole) frames_in_part_++;
    frames_++;
}

// The window's own surface when the picture lies in it at a whole scale and
// SDL draws it in software; a whole scale keeps each screen pixel a whole
// block, the same whether drawn alone or with the rest.
SDL_Surface* SdlHost::own_surface(const ViewRect& v) {
    if (!software_ || v.w % screen_width != 0 || v.w / screen_width * screen_height != v.h) return nullptr;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ww != ow || wh != oh) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format != converter_->format() || v.x + v.w > surface->w ||
        v.y + v.h > surface->h)
        return nullptr;
    return surface;
}

void SdlHost::draw_on_surface(EmulatedPC& pc, SDL_Surface* surface, const ViewRect& v,
                              const std::vector<ViewRect>& rects, bool whole) {
    const bool graphics = shown_.graphics, cursor = shown_.cursor;
    const int scale = v.w / screen_width;
    const uint32_t black = converter_->rgb(0, 0, 0), white = converter_->rgb(255, 255, 255);
    if (whole) {
        // The bars around the picture.
        const SDL_Rect bars[] = {{0, 0, surface->w, v.y},
                                 {0, v.y + v.h, surface->w, surface->h - v.y - v.h},
                                 {0, v.y, v.x, v.h},
                                 {v.x + v.w, v.y, surface->w - v.x - v.w, v.h}};
        SDL_FillRects(surface, bars, 4, black);
        if (!graphics) {
            // Text mode is not emulated: the screen is dark outside mode 13h.
            const SDL_Rect picture{v.x, v.y, v.w, v.h};
            SDL_FillRect(surface, &picture, black);
        }
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    std::vector<SDL_Rect> sent;
    sent.reserve(rects.size());
    for (const ViewRect& r : rects) {
        const int x = v.x + r.x * scale, y = v.y + r.y * scale;
        void* at = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
        if (graphics) {
            converter_->convert_scaled(pc.vram, r, scale, at, surface->pitch);
            if (cursor)
                draw_cursor(at, surface->pitch, r, shown_.cursor_x, shown_.cursor_y, black, white, scale);
        }
        sent.push_back(SDL_Rect{x, y, r.w * scale, r.h * scale});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    drawn_surface_ = surface;
    drawn_w_ = surface->w;
    drawn_h_ = surface->h;
    if (whole) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
}

// Any shape and renderer: the whole screen into a texture the renderer
// scales into the window.
void SdlHost::draw_with_renderer(EmulatedPC& pc, const ViewRect& v) {
    drawn_surface_ = nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        const uint32_t black = converter_->rgb(0, 0, 0);
        if (shown_.graphics) {
            converter_->convert(pc.vram, pixels, pitch);
            if (shown_.cursor)
                draw_cursor(pixels, pitch, shown_.cursor_x, shown_.cursor_y, black, converter_->rgb(255, 255, 255));
        } else {
            // Text mode is not emulated: the screen is dark outside mode 13h.
            for (int y = 0; y < screen_height; y++) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                std::fill(row, row + screen_width, black);
            }
        }
        SDL_UnlockTexture(texture_);
    }
    const SDL_Rect dst{v.x, v.y, v.w, v.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

}  // namespace platform
