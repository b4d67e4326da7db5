// The BIOS keyboard: its buffer of DOS codes, shift flags, typematic
// settings, port 60h and the keyboard interrupt.
#include <cstdio>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/pc_key_codes.h"

namespace platform {

namespace {
constexpr uint8_t escape_code = 27;

// The short beep of a full buffer.
constexpr uint16_t beep_hz = 880;
constexpr uint64_t beep_us = 80000;
}  // namespace

void EmulatedPC::put_keystroke(uint8_t code, uint8_t scan) {
    if (keys_.size() < keystrokes_held) {
        keys_.push_back({code, scan});
        key_codes_ += code == 0 ? 2 : 1;
        return;
    }
    // Full: the keystroke is lost and the speaker says so, unless the
    // program has it sounding already.
    if (!speaker_on_ && host_) {
        host_->tone(beep_hz);
        beep_until_us_ = host_now_us() + beep_us;
    }
}

void EmulatedPC::end_beep_when_due() {
    if (!beep_until_us_ || host_now_us() < beep_until_us_) return;
    beep_until_us_ = 0;
    if (host_ && !speaker_on_) host_->silence();
}

size_t EmulatedPC::keys_buffered() const {
    return key_codes_ + (dos_scan_pending_ ? 1 : 0);
}

void EmulatedPC::host_key(uint8_t code) {
    note({HostInput::Key, code});
    put_keystroke(code, 0);
}

void EmulatedPC::host_extended_key(uint8_t scan) {
    note({HostInput::ExtendedKey, scan});
    put_keystroke(0, scan);
}

void EmulatedPC::host_scan_code(uint8_t scan) {
    note({HostInput::ScanCode, scan});
    port60_ = scan;
}

void EmulatedPC::host_shift_flags(uint8_t flags) {
    note({HostInput::ShiftFlags, flags});
    shift_flags_ = flags;
}

bool EmulatedPC::key_waiting() {
    poll(PollSite::key_status);
    return dos_scan_pending_ || !keys_.empty();
}

uint8_t EmulatedPC::read_key() {
    if (dos_scan_pending_) {
        dos_scan_pending_ = false;
        return dos_scan_;
    }
    while (keys_.empty()) {
        if (!host_ || quit_requested_) return escape_code;
        poll(PollSite::key_read);
    }
    const Keystroke k = keys_.front();
    keys_.pop_front();
    key_codes_ -= k.code == 0 ? 2 : 1;
    if (k.code == 0) {
        dos_scan_pending_ = true;
        dos_scan_ = k.scan;
    }
    return k.code;
}

void EmulatedPC::set_typematic(uint8_t rate, uint8_t delay) {
    typematic_rate_ = rate;
    typematic_delay_ = delay;
}

// Interrupt 9 run by hand: the BIOS reads port 60h again, so a make code
// still held there becomes a keystroke every time, by the keyboard table;
// releases, the shift keys and keys the table ignores give none.
void EmulatedPC::keyboard_interrupt() {
    const uint8_t scan = port60_;
    if (scan & 0x80) return;
    const PcKeystroke k = pc_keystroke(pc_key_of_scan(scan), modifiers_of_shift_flags(shift_flags_));
    if (k.kind == PcKeystroke::Code) put_keystroke(k.value, scan);
    if (k.kind == PcKeystroke::Extended) put_keystroke(0, k.value);
}

void EmulatedPC::dos_putchar(uint8_t c) {
    std::putchar(c);
    std::fflush(stdout);
}

}  // namespace platform
