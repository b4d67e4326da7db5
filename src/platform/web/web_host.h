// The host of the web page: the screen drawn to the page's canvas, keys and
// the pointer from its events, the clock from the page's, the speaker through
// Web Audio. The page's script (web/page.js) owns the elements; this side
// only translates. Built for the page alone.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"
#include "platform/pc/input_pacing.h"
#include "platform/web/web_frame.h"

namespace platform {

class WebHost : public Host {
public:
    // Host interface. A waiting program's poll gives the page its turn until
    // the next event or the next thing due; a busy one gives it a turn now
    // and then, so the page keeps drawing and taking input.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override;
    void tone(uint16_t hz) override;
    void silence() override;
    // In the page a poll is a call out to the page and back, and each of the
    // page's events wakes a waiting program again: it counts as waiting
    // after a few quiet passes of its loop.
    uint32_t polls_before_waiting() const override { return web_polls_before_waiting; }
    static constexpr uint32_t web_polls_before_waiting = 8;
    // The page's tab shows the title a window would.
    void set_title(const char* title) override;

    // An event of the page, as its script hands it on.
    struct Event {
        enum Kind { Move = 1, ButtonDown, ButtonUp, KeyDown, KeyUp, Motion, FocusLost, Redraw, Attention } kind;
        int a = 0, b = 0, c = 0, d = 0;  // positions and sizes, or modifiers and repeat
        std::string code, key;           // a key's KeyboardEvent.code and .key
    };

private:
    bool take_events();
    bool apply_pending(EmulatedPC& pc);
    void handle(EmulatedPC& pc, const Event& ev);
    void handle_key(EmulatedPC& pc, const Event& ev, bool down);
    void handle_pointer(EmulatedPC& pc, int x, int y, int width, int height);
    void follow_pointer_mode(EmulatedPC& pc);
    bool screen_changed(const EmulatedPC& pc) const;
    void present_if_due(EmulatedPC& pc, uint64_t now);
    void draw(EmulatedPC& pc);
    void give_the_page_its_turn(int wait_ms);

    std::deque<Event> pending_;
    InputPacing pacing_;
    uint8_t buttons_ = 0;
    bool insert_ = false;
    bool relative_ = false;  // the page hands on the mouse's own motion
    int16_t pointer_x_ = -1, pointer_y_ = -1;

    WebFrame frame_;
    bool arrow_shape_given_ = false;
    uint64_t last_present_us_ = 0;
    uint64_t last_turn_us_ = 0;
};

}  // namespace platform
