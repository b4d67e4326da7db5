// The host users run: an SDL2 window showing the emulated PC's screen, with
// the keyboard, the pointer and the speaker behind it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/emulated_pc.h"
#include "platform/host.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_view.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class FrameConverter;

class SdlHost : public Host {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the window at the largest whole multiple of 320 x 200 that fits
    // the desktop; false, with error() set, when there is no display.
    bool open(const char* title = "mosak");
    const std::string& error() const { return error_; }

    // Host interface.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override;
    void tone(uint16_t hz) override { speaker_.tone(hz); }
    void silence() override { speaker_.silence(); }

    // Draws and shows the frame now, changed or not.
    void present(EmulatedPC& pc);
    // Alt+A and Alt+Enter.
    void toggle_tall_pixels();
    bool tall_pixels() const { return tall_pixels_; }
    void toggle_fullscreen();

    // Where the picture lies in the renderer's output, in output pixels.
    ViewRect view() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool software_renderer() const { return software_; }
    uint64_t frames_presented() const { return frames_; }
    uint64_t frames_drawn_in_part() const { return frames_in_part_; }

private:
    bool apply_pending(EmulatedPC& pc);
    void handle(EmulatedPC& pc, const SDL_Event& ev);
    void handle_key(EmulatedPC& pc, const SDL_Event& ev, bool down);
    void handle_pointer(EmulatedPC& pc, int wx, int wy);
    void watch_presses_after_focus_loss();
    bool screen_changed(const EmulatedPC& pc) const;
    void present_if_due(EmulatedPC& pc, uint64_t now);
    void draw(EmulatedPC& pc);
    bool updates_in_part(const ViewRect& v) const;
    void output_scale(double& sx, double& sy) const;
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<FrameConverter> converter_;
    SpeakerAudio speaker_;
    bool video_ = false;
    bool software_ = false;
    std::string error_;

    bool tall_pixels_ = false;
    int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;  // before fullscreen
    bool filling_desktop_ = false;  // fullscreen as a borderless window over the desktop
    bool force_redraw_ = true;
    uint8_t shown_vram_[video_memory_size] = {};
    uint64_t shown_dac_generation_ = ~uint64_t(0);
    bool shown_cursor_ = false;
    int shown_cursor_x_ = -1, shown_cursor_y_ = -1;
    bool shown_graphics_ = false;
    uint64_t frame_interval_us_ = 16667;
    uint64_t last_present_us_ = 0;
    uint64_t last_intake_us_ = 0;
    uint64_t frames_ = 0;
    uint64_t frames_in_part_ = 0;

    // Events wait here while a button change is still unseen by the program.
    std::deque<SDL_Event> pending_;
    uint64_t hold_reads_ = 0;  // status reads to serve before the next event
    uint64_t hold_until_us_ = 0;
    uint64_t settle_reads_ = 0;  // reads to serve after a move before a button change

    uint64_t quit_at_us_ = 0;
    uint8_t buttons_ = 0;
    // Buttons held when the focus went. SDL lets the pointer go then, so
    // their release reaches another window and SDL, still counting them
    // held, drops their next press: the X server is asked instead until
    // SDL sees a release. `armed` are those seen up since.
    uint8_t focus_lost_buttons_ = 0;
    uint8_t focus_lost_armed_ = 0;
    bool insert_ = false;
    bool swallow_text_ = false;
    int16_t pointer_x_ = -1, pointer_y_ = -1;  // driver units last handed on
};

}  // namespace platform
