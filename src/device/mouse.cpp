// Mouse services in screen pixels: the driver counts columns twice over in
// mode 13h, so horizontal values are halved on the way in and doubled on the
// way out.
#include "device/device.h"
#include "platform/pc/emulated_pc.h"

// Passes each request straight to the emulated PC's mouse driver; the only state kept here is this
// record, whose two deltas readmousediff overwrites while its points stay untouched. Position and
// button queries take one whole driver reading and drop what they don't need, so mousex followed
// by mousey is two readings, while readmousepos takes both from one.
vectortype<int16_t> mousediff;

namespace {
int16_t to_pixels(int16_t driver_x) { return int16_t(driver_x >> 1); }
// Shifting unsigned keeps negative columns well defined: -3 becomes -6. From 16384 up the result
// wraps to negative.
int16_t to_driver(int16_t pixel_x) { return int16_t(uint16_t(pixel_x) << 1); }
}  // namespace

void readmousediff() {
    int16_t dx, dy;
    platform::pc().mouse_read_motion(dx, dy);
    // Motion is kept as the driver counts it, without the halving that positions get.
    mousediff.deltax = dx;
    mousediff.deltay = dy;
}

int8_t buttonpressed() {
    int16_t x, y;
    uint8_t buttons;
    platform::pc().mouse_status(x, y, buttons);
    return int8_t(buttons);
}

void readmousepos(int16_t* mx, int16_t* my) {
    int16_t x, y;
    uint8_t buttons;
    platform::pc().mouse_status(x, y, buttons);
    *mx = to_pixels(x);
    *my = y;
}

int16_t mousex() {
    int16_t x, y;
    uint8_t buttons;
    platform::pc().mouse_status(x, y, buttons);
    return to_pixels(x);
}

int16_t mousey() {
    int16_t x, y;
    uint8_t buttons;
    platform::pc().mouse_status(x, y, buttons);
    return y;
}

void initmouse() { platform::pc().mouse_reset(); }

void showmouse(int16_t onoff) {
    if (onoff) {
        platform::pc().mouse_show();
    } else {
        platform::pc().mouse_hide();
    }
}

int8_t turnoffmouse() { return int8_t(platform::pc().mouse_disable()); }

void setmousepos(int16_t x, int16_t y) { platform::pc().mouse_set_position(to_driver(x), y); }

void setmouselimits(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    platform::pc().mouse_set_x_range(to_driver(x1), to_driver(x2));
    platform::pc().mouse_set_y_range(y1, y2);
}
