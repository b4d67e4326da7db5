// Host inputs handed to the PC again, through the same entry points.
#include "platform/pc/host_input.h"

#include "platform/pc/emulated_pc.h"

namespace platform {

// Goes through the public entry points, so each input is noted again and meets the same checks as
// when it first came. The casts undo the widening to int16_t: a scan code of 200 is held as 200
// and comes back unchanged.
void hand_over(EmulatedPC& pc, const HostInput& input) {
    switch (input.kind) {
    case HostInput::Key: pc.host_key(uint8_t(input.a)); break;
    case HostInput::ExtendedKey: pc.host_extended_key(uint8_t(input.a)); break;
    case HostInput::ScanCode: pc.host_scan_code(uint8_t(input.a)); break;
    case HostInput::ShiftFlags: pc.host_shift_flags(uint8_t(input.a)); break;
    case HostInput::MoveTo: pc.host_mouse_move_to(input.a, input.b); break;
    case HostInput::Motion: pc.host_mouse_motion(input.a, input.b); break;
    case HostInput::Buttons: pc.host_mouse_buttons(uint8_t(input.a)); break;
    case HostInput::Placed: pc.host_mouse_placed(); break;
    case HostInput::Quit: pc.host_quit(); break;
    }
}

}  // namespace platform
