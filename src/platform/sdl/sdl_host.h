// The host users run: an SDL2 window showing the emulated PC's screen, with
// the keyboard, the pointer and the speaker behind it.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"
#include "platform/pc/input_pacing.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/pc/window_view.h"
#include "platform/pc/shown_screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;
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
    // Connects to the display now (false, with error() set, when there is
    // none) and opens the window at the first poll that finds the PC in its
    // graphics mode; a window that cannot be opened then ends the program.
    bool open_on_first_frame(const char* title = "mosak");
    const std::string& error() const { return error_; }
    // Runs once the window deferred by open_on_first_frame is open.
    std::function<void()> when_window_opens;

    // Host interface.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override;
    void tone(uint16_t hz) override { speaker_.tone(hz); }
    void silence() override { speaker_.silence(); }
    void set_title(const char* title) override;
    void quit_taken_back() override { quit_at_us_ = 0; }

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
    bool start_video();
    bool create_window(const char* title);
    bool apply_pending(EmulatedPC& pc);
    void handle(EmulatedPC& pc, const SDL_Event& ev);
    void handle_key(EmulatedPC& pc, const SDL_Event& ev, bool down);
    void handle_pointer(EmulatedPC& pc, int wx, int wy);
    void handle_motion(EmulatedPC& pc, int xrel, int yrel);
    void follow_mouse_mode(EmulatedPC& pc);
    void place_pointer(EmulatedPC& pc);
    bool driver_range_rect(const EmulatedPC& pc, SDL_Rect& rect) const;
    void watch_presses_after_focus_loss();
    bool screen_changed(const EmulatedPC& pc) const;
    void present_if_due(EmulatedPC& pc, uint64_t now);
    void draw(EmulatedPC& pc);
    SDL_Surface* own_surface(const ViewRect& v);
    void draw_on_surface(EmulatedPC& pc, SDL_Surface* surface, const ViewRect& v,
                         const std::vector<ViewRect>& rects, bool whole);
    void draw_with_renderer(EmulatedPC& pc, const ViewRect& v);
    // The view, and the renderer's output pixels per window unit.
    ViewRect view_and_scale(double& sx, double& sy) const;
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<FrameConverter> converter_;
    SpeakerAudio speaker_;
    bool video_ = false;
    bool software_ = false;
    std::string error_;
    bool window_deferred_ = false;  // opened at the first frame, with this title
    std::string deferred_title_;

    bool tall_pixels_ = false;
    int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;  // before fullscreen
    bool filling_desktop_ = false;  // fullscreen as a borderless window over the desktop
    bool force_redraw_ = true;
    ShownScreen shown_;
    // The window surface last drawn whole: a new one must be drawn whole.
    SDL_Surface* drawn_surface_ = nullptr;
    int drawn_w_ = 0, drawn_h_ = 0;
    uint64_t frame_interval_us_ = 16667;
    uint64_t last_present_us_ = 0;
    uint64_t last_intake_us_ = 0;
    uint64_t frames_ = 0;
    uint64_t frames_in_part_ = 0;

    // Events wait here while a button change is still unseen by the program.
    std::deque<SDL_Event> pending_;
    InputPacing pacing_;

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
    // The mouse as the program uses the driver: its own motion while the
    // program reads the counters, the desktop pointer held to the driver's
    // range, and put where the program puts the driver's position.
    bool relative_ = false;
    bool relative_refused_ = false;  // SDL could not give relative motion
    int64_t motion_rest_x_ = 0, motion_rest_y_ = 0;  // parts of a mickey, times the view size
    bool confined_ = false;
    int confined_x_ = 0, confined_y_ = 0, confined_w_ = 0, confined_h_ = 0;
    uint64_t placements_seen_ = 0;
};

}  // namespace platform
