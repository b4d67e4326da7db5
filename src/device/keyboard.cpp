// Keyboard services: DOS input and output, BIOS shift flags and typematic
// rate, the keyboard controller's data port.
#include "device/device.h"
#include "platform/pc/emulated_pc.h"

namespace {
constexpr uint16_t keyboard_data_port = 0x60;
}

void set_keyboard_rate(uint8_t rate, uint8_t delay) {
    platform::pc().set_typematic(uint8_t(rate % 32), uint8_t(delay % 4));
}

// Makes the BIOS take a keystroke still held at the controller when the
// buffer is empty; never waits.
uint8_t readkbd() {
    if (!kbhit()) platform::pc().keyboard_interrupt();
    if (kbhit()) return getch();
    return 0;
}

int8_t blackcharstatus() { return int8_t(platform::pc().shift_flags()); }

int8_t kbscan() { return int8_t(platform::pc().in(keyboard_data_port)); }

// Ctrl-C arrives as the ordinary code 3 and Ctrl-Break as nothing: a break
// must not end the editor behind its back and lose the pattern.
uint8_t getch() { return platform::pc().read_key(); }

uint8_t kbhit() { return platform::pc().key_waiting() ? 1 : 0; }

void drawchar(uint8_t c) { platform::pc().dos_putchar(c); }
