// The mouse driver (interrupt 33h) in driver units: x 0-639, y 0-199 in
// mode 13h. Mickeys: 1 per driver unit across (2 per pixel), 2 per row.
#include <algorithm>

#include "platform/pc/emulated_pc.h"

namespace platform {

namespace {
constexpr int16_t full_x_max = 639;
constexpr int16_t full_y_max = 199;
constexpr uint8_t disabled_answer = 0x1F;

// Takes 32 bits so that a sum such as mouse_x_ + dx is cut to the range before it is narrowed and
// can't wrap. Needs lo <= hi, which the range setters keep by sorting their limits.
int16_t clamp16(int32_t v, int16_t lo, int16_t hi) {
    return int16_t(std::min<int32_t>(std::max<int32_t>(v, lo), hi));
}
}  // namespace

void EmulatedPC::clamp_mouse() {
    mouse_x_ = clamp16(mouse_x_, x_min_, x_max_);
    mouse_y_ = clamp16(mouse_y_, y_min_, y_max_);
}

// motion_read_at_poll_ is 0 from a reset until the counters are read, so without such a read this
// stays false. After one, it holds for at most motion_read_polls further polls.
bool EmulatedPC::mouse_motion_wanted() const {
    return mouse_enabled_ && mouse_counter_ < 0 && motion_read_at_poll_ != 0 &&
           polls_ - motion_read_at_poll_ <= motion_read_polls;
}

// In the program's own units: it gives its limits in pixels, which the
// driver doubles across, so the whole screen comes back as 0-638.
bool EmulatedPC::mouse_confined() const {
    return (x_min_ >> 1) > 0 || (x_max_ >> 1) < screen_width - 1 || y_min_ > 0 || y_max_ < full_y_max;
}

void EmulatedPC::mouse_reset() {
    mouse_counter_ = -1;
    mouse_enabled_ = true;
    x_min_ = 0;
    x_max_ = full_x_max;
    y_min_ = 0;
    y_max_ = full_y_max;
    mouse_x_ = (full_x_max + 1) / 2;
    mouse_y_ = (full_y_max + 1) / 2;
    mickeys_x_ = mickeys_y_ = 0;
    motion_y_carry_ = 0;
    motion_read_at_poll_ = 0;
}

void EmulatedPC::mouse_show() {
    if (mouse_counter_ < 0) mouse_counter_++;
}

void EmulatedPC::mouse_hide() { mouse_counter_--; }

void EmulatedPC::mouse_status(int16_t& x, int16_t& y, uint8_t& buttons) {
    // Polling first puts what the pump delivers into the values returned. A button change that
    // InputPacing applies during this pump therefore has this read as the first of those it waits
    // for.
    poll(PollSite::mouse_status);
    mouse_status_reads_++;
    x = mouse_x_;
    y = mouse_y_;
    buttons = mouse_buttons_;
}

void EmulatedPC::mouse_set_position(int16_t x, int16_t y) {
    mouse_x_ = x;
    mouse_y_ = y;
    clamp_mouse();
    mouse_placements_++;
}

// Drivers take the two limits in either order.
void EmulatedPC::mouse_set_x_range(int16_t min, int16_t max) {
    x_min_ = std::min(min, max);
    x_max_ = std::max(min, max);
    const int16_t before = mouse_x_;
    clamp_mouse();
    if (mouse_x_ != before) mouse_placements_++;
}

void EmulatedPC::mouse_set_y_range(int16_t min, int16_t max) {
    y_min_ = std::min(min, max);
    y_max_ = std::max(min, max);
    const int16_t before = mouse_y_;
    clamp_mouse();
    if (mouse_y_ != before) mouse_placements_++;
}

void EmulatedPC::mouse_read_motion(int16_t& dx, int16_t& dy) {
    poll(PollSite::motion);
    // 0 is kept for "not read since the reset", and without a host poll() leaves polls_ uncounted.
    motion_read_at_poll_ = polls_ ? polls_ : 1;
    dx = int16_t(mickeys_x_);
    dy = int16_t(mickeys_y_);
    mickeys_x_ = mickeys_y_ = 0;
}

uint8_t EmulatedPC::mouse_disable() {
    mouse_enabled_ = false;
    return disabled_answer;
}

// --- host input: ignored while the driver is disabled -----------------------

void EmulatedPC::host_mouse_move_to(int16_t x, int16_t y) {
    note({HostInput::MoveTo, x, y});
    if (!mouse_enabled_) return;
    // Measured from host_x_, not from the clamped mouse_x_, so motion against a limit still
    // counts: 600 to 610 adds 10 mickeys even with x_max_ at 500.
    mickeys_x_ += x - host_x_;
    mickeys_y_ += 2 * (y - host_y_);
    host_x_ = x;
    host_y_ = y;
    mouse_x_ = x;
    mouse_y_ = y;
    clamp_mouse();
}

void EmulatedPC::host_mouse_motion(int16_t dx, int16_t dy) {
    note({HostInput::Motion, dx, dy});
    if (!mouse_enabled_) return;
    mickeys_x_ += dx;
    mickeys_y_ += dy;
    motion_y_carry_ += dy;
    // Two mickeys make a row and the odd one is carried: a dy of 3 moves 1 row and leaves 1, the
    // next 3 makes 4 and moves 2. Division rounds toward zero, so -3 moves -1 and carries -1.
    int32_t rows = motion_y_carry_ / 2;
    motion_y_carry_ -= rows * 2;
    host_x_ += dx;
    host_y_ += rows;
    mouse_x_ = clamp16(int32_t(mouse_x_) + dx, x_min_, x_max_);
    mouse_y_ = clamp16(int32_t(mouse_y_) + rows, y_min_, y_max_);
}

void EmulatedPC::host_mouse_placed() {
    note({HostInput::Placed});
    // The next host_mouse_move_to() then counts its mickeys from where the program put the
    // pointer, not from the host's old position.
    host_x_ = mouse_x_;
    host_y_ = mouse_y_;
    motion_y_carry_ = 0;
}

void EmulatedPC::host_mouse_buttons(uint8_t buttons) {
    note({HostInput::Buttons, buttons});
    if (!mouse_enabled_) return;
    mouse_buttons_ = buttons;
}

}  // namespace platform
