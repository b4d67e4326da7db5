// How the PC's polls let the host sleep. A program here never waits in a
// call: it polls key and mouse status, the motion counters or the tick count
// in a loop until something changes. Every poll pumps the host, so input
// arrives at once; a run of quiet polls shows the program is waiting, and
// from then on each poll may sleep in the host until an event, or until the
// next tick while the program is reading the clock. How often the host is
// pumped stays the same, so a scripted run takes the same steps.
#include "platform/pc/emulated_pc.h"

namespace platform {

uint32_t Host::polls_before_waiting() const { return EmulatedPC::polls_before_waiting; }

bool EmulatedPC::Observed::operator==(const Observed& o) const {
    return keys == o.keys && shift_flags == o.shift_flags && port60 == o.port60 &&
           buttons == o.buttons && x == o.x && y == o.y && mickeys_x == o.mickeys_x &&
           mickeys_y == o.mickeys_y && tick == o.tick && quit == o.quit;
}

EmulatedPC::Observed EmulatedPC::observe() {
    return Observed{keys_buffered(), shift_flags_, port60_,     mouse_buttons_, mouse_x_, mouse_y_,
                    mickeys_x_,   mickeys_y_,   tick_count_without_pump(),  quit_requested_};
}

void EmulatedPC::poll(PollSite site) {
    if (!host_) return;
    polls_++;
    poll_site_ = site;
    host_->pump(*this, program_waiting());
    end_beep_when_due();
    const Observed now = observe();
    // A sounding beep must end on time, so the host may not sleep meanwhile.
    if (now == observed_ && !beep_until_us_) {
        if (quiet_polls_ < quiet_polls_to_wait_) quiet_polls_++;
        return;
    }
    observed_ = now;
    quiet_polls_ = 0;
    clock_read_while_quiet_ = false;
}

uint64_t EmulatedPC::awaited_tick_us(uint64_t now_us) const {
    if (!clock_read_while_quiet_ || now_us < ticks_base_us_) return 0;
    // Ticks since the last change of rate, and the time the next one falls due.
    const uint64_t per_million = uint64_t(timer_divisor()) * 1000000u;
    const uint64_t ticks = (now_us - ticks_base_us_) * pit_clock_hz / per_million;
    return ticks_base_us_ + ((ticks + 1) * per_million + pit_clock_hz - 1) / pit_clock_hz;
}

}  // namespace platform
