// Text cursor, sign, tick count, timer rate, video mode, speaker, and the
// window's close request and title.
#include "device/device.h"
#include "platform/pc/emulated_pc.h"

namespace {
constexpr uint16_t pit_channel0_port = 0x40;
constexpr uint16_t pit_control_port = 0x43;
// Channel 0, low byte then high byte, mode 2 rate generator, binary.
constexpr uint8_t pit_rate_generator = 0x34;
// Below 19 a second the divisor would not fit 16 bits.
constexpr int16_t slowest_rate = 19;
}  // namespace

void locate(int8_t x, int8_t y) { platform::pc().set_text_cursor(0, uint8_t(x), uint8_t(y)); }

int8_t sgn(int16_t val) { return val > 0 ? 1 : val < 0 ? -1 : 0; }

uint16_t counter() { return platform::pc().tick_count(); }

void set_count_rate(int16_t rate) {
    platform::EmulatedPC& pc = platform::pc();
    pc.disable_interrupts();
    if (rate < slowest_rate) rate = slowest_rate;
    uint16_t divisor = uint16_t(platform::pit_clock_hz / uint32_t(rate));
    pc.out(pit_control_port, pit_rate_generator);
    pc.out(pit_channel0_port, uint8_t(divisor & 0xFF));
    pc.out(pit_channel0_port, uint8_t(divisor >> 8));
    pc.enable_interrupts();
}

void initscrn(int8_t mode) { platform::pc().set_mode(uint8_t(mode)); }

uint8_t csmode() { return platform::pc().mode(); }

void sound(uint16_t frequency) { platform::pc().speaker_on(frequency); }

void nosound() { platform::pc().speaker_off(); }

bool quit_requested() { return platform::pc().quit_requested(); }
void take_back_quit() { platform::pc().take_back_quit(); }

void setwindowtitle(const char* title) { platform::pc().name_window(title); }
