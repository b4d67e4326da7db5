// The emulated PC: power-on state, video BIOS, DAC and timer ports, speaker.
// The keyboard and the mouse driver live in their own files.
#include "platform/pc/emulated_pc.h"

#include <cstring>

namespace platform {

namespace {
constexpr uint16_t pit_channel0_port = 0x40;
constexpr uint16_t pit_control_port = 0x43;
constexpr uint16_t keyboard_data_port = 0x60;
constexpr uint16_t dac_read_index_port = 0x3C7;
constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;
}  // namespace

// Built on the first call, already powered on but with no host, so its clock stands at 0 until
// attach.
EmulatedPC& pc() {
    static EmulatedPC machine;
    return machine;
}

EmulatedPC::EmulatedPC() { power_on(); }

void EmulatedPC::attach(Host* host) {
    // Keep the tick count continuous across the change of clock.
    uint16_t ticks = tick_count_without_pump();
    // The count above was read from the old clock. From here host_now_us asks the new host, and
    // both base values are set anew so that elapsed time never mixes two clocks.
    host_ = host;
    quiet_polls_to_wait_ = host ? host->polls_before_waiting() : polls_before_waiting;
    ticks_base_ = ticks;
    ticks_base_us_ = host_now_us();
}

void EmulatedPC::power_on() {
    std::memset(vram, 0, sizeof vram);
    std::memcpy(dac, vga_default_palette, sizeof dac);
    mode_ = text_mode;
    mode_history_.clear();
    text_column_ = text_row_ = 0;

    dac_index_ = dac_component_ = 0;
    dac_read_index_ = dac_read_component_ = 0;
    dac_data_writes_ = dac_index_writes_ = dac_register_calls_ = 0;
    // Counted up rather than cleared like its neighbours, so a host that remembers the last value
    // sees that the palette was reloaded.
    dac_generation_++;

    interrupts_enabled_ = true;
    divisor_ = 0;
    pit_control_ = 0;
    pit_latch_low_ = 0;
    pit_expect_high_ = false;
    ticks_base_ = 0;
    // The host stays attached through a power-on, so the count restarts from 0 at that host's
    // present time.
    ticks_base_us_ = host_now_us();

    keys_.clear();
    key_codes_ = 0;
    dos_scan_pending_ = false;
    beep_until_us_ = 0;
    shift_flags_ = 0;
    typematic_rate_ = typematic_delay_ = 0;
    port60_ = 0;

    mouse_reset();
    mouse_buttons_ = 0;
    host_x_ = 320;
    host_y_ = 100;

    speaker_on_ = false;
    speaker_hz_ = 0;
    quit_requested_ = false;

    quiet_polls_ = 0;
    clock_read_while_quiet_ = false;
}

uint64_t EmulatedPC::host_now_us() {
    // The last reading is kept: without a host it is the answer, and set_divisor uses it as the
    // moment of its own count.
    if (host_) last_now_us_ = host_->now_us();
    return last_now_us_;
}

// --- video ---------------------------------------------------------------

void EmulatedPC::set_mode(uint8_t mode) {
    mode_history_.push_back(mode);
    mode_ = mode;
    // Other modes leave the video memory and the palette as they were.
    if (mode == mode_13h) {
        std::memset(vram, 0, sizeof vram);
        std::memcpy(dac, vga_default_palette, sizeof dac);
        dac_generation_++;
    }
}

void EmulatedPC::set_text_cursor(uint8_t /*page*/, uint8_t column, uint8_t row) {
    text_column_ = column;
    text_row_ = row;
}

void EmulatedPC::set_dac_register(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    dac[index][0] = r & 63;
    dac[index][1] = g & 63;
    dac[index][2] = b & 63;
    dac_register_calls_++;
    dac_generation_++;
}

// --- ports -----------------------------------------------------------------

void EmulatedPC::out(uint16_t port, uint8_t value) {
    switch (port) {
    case dac_write_index_port:
        dac_index_ = value;
        // A new index drops a half-written colour: the next data byte is red again.
        dac_component_ = 0;
        dac_index_writes_++;
        break;
    case dac_read_index_port:
        dac_read_index_ = value;
        dac_read_component_ = 0;
        break;
    case dac_data_port:
        // The DAC keeps six bits and moves to the next entry after blue.
        dac[dac_index_][dac_component_] = value & 63;
        dac_data_writes_++;
        dac_generation_++;
        // The index is a byte, so after entry 255 the writes go on at entry 0.
        if (++dac_component_ == 3) {
            dac_component_ = 0;
            dac_index_++;
        }
        break;
    case pit_control_port:
        pit_control_ = value;
        // Channel 0, low byte then high byte: the next two bytes on 40h.
        if ((value >> 6) == 0 && ((value >> 4) & 3) == 3) pit_expect_high_ = false;
        break;
    case pit_channel0_port:
        // The divisor changes only once both bytes are in. After 36h on the control port, 00h and
        // then 40h give 4000h, or 16384; two zero bytes give 0, which timer_divisor reads as
        // 65536.
        if (!pit_expect_high_) {
            pit_latch_low_ = value;
            pit_expect_high_ = true;
        } else {
            pit_expect_high_ = false;
            set_divisor(uint32_t(pit_latch_low_) | uint32_t(value) << 8);
        }
        break;
    default:
        break;
    }
    if (port_observer) port_observer(port, value);
}

uint8_t EmulatedPC::in(uint16_t port) {
    switch (port) {
    case keyboard_data_port:
        return port60_;
    case dac_write_index_port:
        return dac_index_;
    case dac_data_port: {
        // Reading has its own index and colour position, so it does not disturb a write in
        // progress.
        uint8_t v = dac[dac_read_index_][dac_read_component_];
        if (++dac_read_component_ == 3) {
            dac_read_component_ = 0;
            dac_read_index_++;
        }
        return v;
    }
    default:
        return 0xFF;  // nothing answers on the bus
    }
}

// --- timer -----------------------------------------------------------------

uint16_t EmulatedPC::ticks_at(uint64_t us) const {
    uint64_t elapsed_us = us - ticks_base_us_;
    // Multiplying before dividing keeps the fraction until the end. At the divisor 65536 one
    // second is 1193180 / 65536 = 18.2, so 18 whole ticks.
    uint64_t ticks = elapsed_us * pit_clock_hz / (uint64_t(timer_divisor()) * 1000000u);
    // The sum is cut to 16 bits, so the count goes from 65535 back to 0.
    return uint16_t(ticks_base_ + ticks);
}

uint16_t EmulatedPC::tick_count_without_pump() { return ticks_at(host_now_us()); }

uint16_t EmulatedPC::tick_count() {
    // The poll may sleep in the host, so the clock is read after it; read before, the count could
    // be out of date on return.
    poll(PollSite::clock);
    clock_read_while_quiet_ = true;
    return tick_count_without_pump();
}

void EmulatedPC::set_divisor(uint32_t divisor) {
    // The count so far stays; the new rate applies from now on.
    ticks_base_ = tick_count_without_pump();
    // This is the time the count above was taken at. Asking the host again could give a later
    // time, and the microseconds between would be lost.
    ticks_base_us_ = last_now_us_;
    // Set last, because the count above still has to be worked out at the old rate.
    divisor_ = divisor;
}

// --- speaker ---------------------------------------------------------------

void EmulatedPC::speaker_on(uint16_t hz) {
    // The state is kept even with no host, so speaker_playing and speaker_frequency answer the
    // same either way.
    speaker_on_ = true;
    speaker_hz_ = hz;
    beep_until_us_ = 0;  // the program's own tone takes over
    if (host_) host_->tone(hz);
}

void EmulatedPC::speaker_off() {
    speaker_on_ = false;
    beep_until_us_ = 0;
    if (host_) host_->silence();
}

void EmulatedPC::host_quit() {
    note({HostInput::Quit});
    quit_requested_ = true;
}

void EmulatedPC::take_back_quit() {
    // With no close pending the host is not told, so a second call does nothing.
    if (!quit_requested_) return;
    quit_requested_ = false;
    if (host_) host_->quit_taken_back();
}

}  // namespace platform
