// The BIOS keyboard: its buffer of DOS codes, shift flags, typematic
// settings, port 60h and the keyboard interrupt.
#include <cstdio>

#include "platform/emulated_pc.h"

namespace platform {

namespace {
constexpr uint8_t escape_code = 27;
constexpr uint8_t shift_bits = 0x03;  // right or left Shift
constexpr uint8_t ctrl_bit = 0x04;
constexpr uint8_t alt_bit = 0x08;

// US layout, scan code set 1, for what interrupt 9 makes of a held make
// code: the plain and the shifted character; 0 marks a key that gives 0
// then its scan code (or nothing, for the shift keys themselves).
struct ScanKey {
    char plain, shifted;
};
constexpr ScanKey scan_keys[0x3A] = {
    {0, 0},       {27, 27},     {'1', '!'},  {'2', '@'},  {'3', '#'},  {'4', '$'},
    {'5', '%'},   {'6', '^'},   {'7', '&'},  {'8', '*'},  {'9', '('},  {'0', ')'},
    {'-', '_'},   {'=', '+'},   {8, 8},      {9, 0},      {'q', 'Q'},  {'w', 'W'},
    {'e', 'E'},   {'r', 'R'},   {'t', 'T'},  {'y', 'Y'},  {'u', 'U'},  {'i', 'I'},
    {'o', 'O'},   {'p', 'P'},   {'[', '{'},  {']', '}'},  {13, 13},    {0, 0},
    {'a', 'A'},   {'s', 'S'},   {'d', 'D'},  {'f', 'F'},  {'g', 'G'},  {'h', 'H'},
    {'j', 'J'},   {'k', 'K'},   {'l', 'L'},  {';', ':'},  {'\'', '"'}, {'`', '~'},
    {0, 0},       {'\\', '|'},  {'z', 'Z'},  {'x', 'X'},  {'c', 'C'},  {'v', 'V'},
    {'b', 'B'},   {'n', 'N'},   {'m', 'M'},  {',', '<'},  {'.', '>'},  {'/', '?'},
    {0, 0},       {'*', '*'},   {0, 0},      {' ', ' '},
};

bool is_shift_key(uint8_t scan) {
    return scan == 0x1D || scan == 0x2A || scan == 0x36 || scan == 0x38 || scan == 0x3A;
}
}  // namespace

void EmulatedPC::put_key(uint8_t code) { keys_.push_back(code); }

void EmulatedPC::host_key(uint8_t code) { put_key(code); }

void EmulatedPC::host_extended_key(uint8_t scan) {
    put_key(0);
    put_key(scan);
}

void EmulatedPC::host_scan_code(uint8_t scan) { port60_ = scan; }

void EmulatedPC::host_shift_flags(uint8_t flags) { shift_flags_ = flags; }

bool EmulatedPC::key_waiting() {
    poll();
    return !keys_.empty();
}

uint8_t EmulatedPC::read_key() {
    while (keys_.empty()) {
        if (!host_ || quit_requested_) return escape_code;
        poll();
    }
    uint8_t code = keys_.front();
    keys_.pop_front();
    return code;
}

void EmulatedPC::set_typematic(uint8_t rate, uint8_t delay) {
    typematic_rate_ = rate;
    typematic_delay_ = delay;
}

// Interrupt 9 run by hand: the BIOS reads port 60h again, so a make code
// still held there becomes a keystroke every time; releases and the shift
// keys give none.
void EmulatedPC::keyboard_interrupt() {
    uint8_t scan = port60_;
    if (scan & 0x80) return;
    if (is_shift_key(scan)) return;
    char c = 0;
    if (scan < sizeof scan_keys / sizeof scan_keys[0]) {
        const char plain = scan_keys[scan].plain;
        const bool letter = plain >= 'a' && plain <= 'z';
        // Alt makes a letter an extended key, Ctrl a control code; both win over Shift.
        if (letter && (shift_flags_ & alt_bit)) {
            c = 0;
        } else if (letter && (shift_flags_ & ctrl_bit)) {
            c = char(plain - 'a' + 1);
        } else {
            c = (shift_flags_ & shift_bits) ? scan_keys[scan].shifted : plain;
        }
    }
    if (c != 0) {
        put_key(uint8_t(c));
    } else {
        put_key(0);
        put_key(scan);
    }
}

void EmulatedPC::dos_putchar(uint8_t c) {
    std::putchar(c);
    std::fflush(stdout);
}

}  // namespace platform
