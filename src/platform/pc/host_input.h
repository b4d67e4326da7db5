// What a host hands the emulated PC: one call of one of its input entry
// points, as a value, so that a session can be written down and handed over
// again exactly.
#pragma once
#include <cstdint>

namespace platform {

class EmulatedPC;

struct HostInput {
    enum Kind : uint8_t {
        Key,          // host_key(a)
        ExtendedKey,  // host_extended_key(a)
        ScanCode,     // host_scan_code(a)
        ShiftFlags,   // host_shift_flags(a)
        MoveTo,       // host_mouse_move_to(a, b), driver units
        Motion,       // host_mouse_motion(a, b), mickeys
        Buttons,      // host_mouse_buttons(a)
        Placed,       // host_mouse_placed()
        Quit,         // host_quit()
    };
    Kind kind;
    int16_t a = 0, b = 0;
};

// Makes the call the input stands for.
void hand_over(EmulatedPC& pc, const HostInput& input);

}  // namespace platform
