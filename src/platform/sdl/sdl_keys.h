// What the keyboard gives the emulated PC: SDL key events and typed text in,
// DOS codes, set-1 scan codes and BIOS shift flags out.
#pragma once
#include <cstdint>

#include "platform/pc/key_text.h"

namespace platform {

// A key press (SDL keycode and modifier state), by the PC's table of keys
// with modifiers (pc_key_codes.h). Printing characters without Ctrl or Alt
// give None: they arrive as text.
KeyAction map_key(int32_t keycode, uint16_t modifiers);

// SDL scancode to the PC keyboard's set-1 make code (0 when it has none);
// extended keys give their code without the E0h prefix.
uint8_t pc_scan_code(int scancode);

// SDL modifier state to the BIOS shift-flag byte; `insert` is the BIOS's
// own Insert toggle.
uint8_t bios_shift_flags(uint16_t modifiers, bool insert);

}  // namespace platform
