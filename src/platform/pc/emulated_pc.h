// The emulated PC: video memory, video mode, DAC, BIOS keyboard buffer, mouse
// driver, interval timer and speaker. One object holds all hardware and
// firmware state; a host feeds it input and shows its screen.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/pc/host.h"
#include "platform/pc/host_input.h"

namespace platform {

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int video_memory_size = screen_width * screen_height;
constexpr uint8_t text_mode = 3;
constexpr uint8_t mode_13h = 0x13;
constexpr uint64_t pit_clock_hz = 1193180;  // the interval timer's input clock

extern const uint8_t vga_default_palette[256][3];
extern const uint16_t cp437_to_unicode[256];

class EmulatedPC {
public:
    EmulatedPC();

    // The host behind the PC; without one, polls return at once and time
    // stands still.
    void attach(Host* host);
    Host* host() const { return host_; }
    // Puts every device back in its power-on state (tests start from here).
    void power_on();

    // --- video (BIOS interrupt 10h) --------------------------------------
    uint8_t vram[video_memory_size];
    void set_mode(uint8_t mode);  // mode 13h clears vram and loads the VGA palette
    uint8_t mode() const { return mode_; }
    const std::vector<uint8_t>& mode_history() const { return mode_history_; }
    void set_text_cursor(uint8_t page, uint8_t column, uint8_t row);
    uint8_t text_cursor_column() const { return text_column_; }
    uint8_t text_cursor_row() const { return text_row_; }
    // The one-register BIOS call: keeps the low six bits of each value and
    // leaves the port state (write index, r-g-b cycle, counts) alone.
    void set_dac_register(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
    uint64_t dac_register_calls() const { return dac_register_calls_; }

    // --- I/O ports: DAC 3C8h/3C9h, PIT 40h/43h, keyboard data 60h ---------
    void out(uint16_t port, uint8_t value);
    uint8_t in(uint16_t port);
    uint8_t dac[256][3];  // 6-bit intensities
    uint8_t dac_write_index() const { return dac_index_; }
    uint64_t dac_data_writes() const { return dac_data_writes_; }
    uint64_t dac_index_writes() const { return dac_index_writes_; }
    // Tests: sees every out() after the PC has acted on it.
    std::function<void(uint16_t port, uint8_t value)> port_observer;

    // --- interrupt flag ---------------------------------------------------
    void disable_interrupts() { interrupts_enabled_ = false; }
    void enable_interrupts() { interrupts_enabled_ = true; }
    bool interrupts_enabled() const { return interrupts_enabled_; }

    // --- timer: PIT channel 0 and the BIOS tick count ----------------------
    uint32_t timer_divisor() const { return divisor_ ? divisor_ : 65536u; }
    // Pumps the host; sleeps only inside a wait on the clock, and only until
    // the next tick.
    uint16_t tick_count();
    uint8_t pit_control() const { return pit_control_; }  // last byte written to 43h
    // The tick count at host time `us` (not before the last change of rate).
    uint16_t ticks_at(uint64_t us) const;

    // --- keyboard (DOS 21h, BIOS 16h, interrupt 9, port 60h) ----------------
    // The BIOS buffer holds this many keystrokes (an extended key is one);
    // a key beyond them is dropped with a beep.
    static constexpr size_t keystrokes_held = 15;
    bool key_waiting();     // pumps the host (may sleep when the program waits)
    // Waits in the host until a key arrives. Once the user has closed the
    // window (or with no host at all) an empty buffer gives 27, Escape, so a
    // wait for a key can never hang a program that is meant to end.
    uint8_t read_key();
    size_t keys_buffered() const;  // codes still to read: an extended key counts 2
    bool keyboard_buffer_full() const { return keys_.size() >= keystrokes_held; }
    bool keyboard_beeping() const { return beep_until_us_ != 0; }
    uint8_t shift_flags() const { return shift_flags_; }
    void set_typematic(uint8_t rate, uint8_t delay);
    uint8_t typematic_rate() const { return typematic_rate_; }
    uint8_t typematic_delay() const { return typematic_delay_; }
    void keyboard_interrupt();  // int 9: turns a held make code into a keystroke
    void dos_putchar(uint8_t c);  // DOS character output, to standard output

    // --- mouse driver (interrupt 33h), in driver units: x 0-639, y 0-199 ----
    void mouse_reset();  // hidden (counter -1), centred, full range, counters cleared
    void mouse_show();   // counter += 1, never above 0
    void mouse_hide();   // counter -= 1
    void mouse_status(int16_t& x, int16_t& y, uint8_t& buttons);  // pumps the host
    void mouse_set_position(int16_t x, int16_t y);
    void mouse_set_x_range(int16_t min, int16_t max);
    void mouse_set_y_range(int16_t min, int16_t max);
    void mouse_read_motion(int16_t& dx, int16_t& dy);  // mickeys since last read
    uint8_t mouse_disable();  // 1Fh when disabled
    int mouse_hide_counter() const { return mouse_counter_; }
    bool mouse_visible() const { return mouse_counter_ == 0; }
    bool mouse_enabled() const { return mouse_enabled_; }
    int16_t mouse_x() const { return mouse_x_; }
    int16_t mouse_y() const { return mouse_y_; }
    uint8_t mouse_buttons() const { return mouse_buttons_; }
    // Status reads served so far: hosts pace button changes by them.
    uint64_t mouse_status_reads() const { return mouse_status_reads_; }
    int16_t mouse_x_min() const { return x_min_; }
    int16_t mouse_x_max() const { return x_max_; }
    int16_t mouse_y_min() const { return y_min_; }
    int16_t mouse_y_max() const { return y_max_; }
    // What a host's pointer should do by the program's use of the driver.
    // While the program reads the motion counters with the pointer hidden,
    // the mouse's own motion counts (host_mouse_motion), not a position
    // that stops at the edge of a window.
    static constexpr uint64_t motion_read_polls = 64;  // polls a read counts as recent
    bool mouse_motion_wanted() const;
    bool mouse_confined() const;  // the range is narrower than the screen
    // Bumped whenever the program moves the position itself (setmousepos, a
    // range that clamps it): a host puts its own pointer there too.
    uint64_t mouse_placements() const { return mouse_placements_; }

    // --- speaker ----------------------------------------------------------
    void speaker_on(uint16_t hz);
    void speaker_off();
    bool speaker_playing() const { return speaker_on_; }
    uint16_t speaker_frequency() const { return speaker_hz_; }

    // --- the window around the screen (no part of the machine) -------------
    void name_window(const char* title) {
        if (host_) host_->set_title(title);
    }

    // --- what hosts feed in -----------------------------------------------
    void host_key(uint8_t code);             // a DOS code into the BIOS buffer
    void host_extended_key(uint8_t scan);    // 0 then the scan code
    // The last byte at port 60h (bit 7: release); the keystroke it makes
    // comes through host_key or host_extended_key.
    void host_scan_code(uint8_t scan);
    void host_shift_flags(uint8_t flags);
    // The host pointer at (x, y) in driver units; the position is clamped to
    // the range, the mickeys count the pointer's own motion (unclamped):
    // 1 per driver unit across (2 per pixel), 2 per row down.
    void host_mouse_move_to(int16_t x, int16_t y);
    // Raw mickeys; the position follows: x by dx driver units, y by dy / 2
    // rows (odd halves carried over to the next motion).
    void host_mouse_motion(int16_t dx, int16_t dy);
    void host_mouse_buttons(uint8_t buttons);
    // Something for the program from outside its devices (a file the web
    // page asks it to open): its next polls do not wait, so it gets there.
    void host_attention() { quiet_polls_ = 0; }
    // The host has put its pointer at the driver's position: motion counts
    // from there.
    void host_mouse_placed();
    void host_quit();                        // the user closed the window
    bool quit_requested() const { return quit_requested_; }
    // The program goes on after all (it asked, and the user said so): the
    // close is forgotten, here and in the host.
    void take_back_quit();
    // Sees every input a host hands over, before the PC acts on it.
    std::function<void(const HostInput&)> input_observer;

    // --- idle --------------------------------------------------------------
    // Every poll pumps the host. Once polls in a row have found nothing new
    // (no input, no tick, no change of the PC's state), the program is
    // waiting and the host may sleep until its next event.
    static constexpr uint32_t polls_before_waiting = 32;  // unless the host says otherwise
    bool program_waiting() const { return quiet_polls_ >= quiet_polls_to_wait_; }
    // Which service the poll under way serves: a waiting program's loop
    // shows as the same few sites over and over.
    enum class PollSite : uint8_t { key_status, key_read, mouse_status, motion, clock };
    PollSite poll_site() const { return poll_site_; }
    // While the waiting program reads the clock: the first host time after
    // `now_us` at which the tick count changes. 0 when it does not read it.
    uint64_t awaited_tick_us(uint64_t now_us) const;

    // A change that a host must show: bumped on every write the screen shows
    // (vram writes are not tracked; hosts compare the memory themselves).
    uint64_t dac_generation() const { return dac_generation_; }

private:
    void poll(PollSite site);  // every status read: pumps the host, sleeping when the program waits
    uint64_t host_now_us();
    uint16_t tick_count_without_pump();
    void set_divisor(uint32_t divisor);
    void clamp_mouse();
    void put_keystroke(uint8_t code, uint8_t scan);
    void end_beep_when_due();
    void note(const HostInput& input) {
        if (input_observer) input_observer(input);
    }

    Host* host_ = nullptr;
    uint64_t last_now_us_ = 0;    // time stands still without a host
    uint8_t mode_ = text_mode;
    std::vector<uint8_t> mode_history_;
    uint8_t text_column_ = 0, text_row_ = 0;

    uint8_t dac_index_ = 0;
    uint8_t dac_component_ = 0;
    uint8_t dac_read_index_ = 0, dac_read_component_ = 0;
    uint64_t dac_data_writes_ = 0, dac_index_writes_ = 0, dac_generation_ = 0;
    uint64_t dac_register_calls_ = 0;

    bool interrupts_enabled_ = true;
    uint32_t divisor_ = 0;        // 0 stands for 65536
    uint8_t pit_control_ = 0;
    uint8_t pit_latch_low_ = 0;
    bool pit_expect_high_ = false;
    uint64_t ticks_base_ = 0;     // ticks counted before the last divisor change
    uint64_t ticks_base_us_ = 0;  // host time of the last divisor change

    // Character and scan code, as the BIOS keeps them; a character of 0
    // makes DOS give 0 and keep the scan code for the next read.
    struct Keystroke {
        uint8_t code, scan;
    };
    std::deque<Keystroke> keys_;
    size_t key_codes_ = 0;  // the codes keys_ holds: an extended key counts 2, as DOS reads it
    bool dos_scan_pending_ = false;
    uint8_t dos_scan_ = 0;
    uint64_t beep_until_us_ = 0;
    uint8_t shift_flags_ = 0;
    uint8_t typematic_rate_ = 0, typematic_delay_ = 0;
    uint8_t port60_ = 0;

    int mouse_counter_ = -1;
    bool mouse_enabled_ = true;
    int16_t mouse_x_ = 320, mouse_y_ = 100;
    uint8_t mouse_buttons_ = 0;
    int16_t x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 199;
    int32_t mickeys_x_ = 0, mickeys_y_ = 0;
    uint64_t mouse_status_reads_ = 0;
    int32_t host_x_ = 320, host_y_ = 100;  // the host pointer, unclamped
    int32_t motion_y_carry_ = 0;
    uint64_t mouse_placements_ = 0;
    uint64_t polls_ = 0;
    uint64_t motion_read_at_poll_ = 0;  // 0: never read

    // What the last poll left behind; polls that change none of it are quiet.
    struct Observed {
        size_t keys;
        uint8_t shift_flags, port60, buttons;
        int16_t x, y;
        int32_t mickeys_x, mickeys_y;
        uint16_t tick;
        bool quit;
        bool operator==(const Observed& o) const;
    };
    Observed observe();
    Observed observed_{};
    uint32_t quiet_polls_ = 0;
    uint32_t quiet_polls_to_wait_ = polls_before_waiting;
    PollSite poll_site_ = PollSite::key_status;
    bool clock_read_while_quiet_ = false;

    bool speaker_on_ = false;
    uint16_t speaker_hz_ = 0;
    bool quit_requested_ = false;
};

// The one machine the program runs on.
EmulatedPC& pc();

}  // namespace platform
