// What the keyboard gives the emulated PC: SDL key events and typed text in,
// DOS codes, set-1 scan codes and BIOS shift flags out.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct KeyAction {
    enum Kind { None, Code, Extended, ToggleAspect, ToggleFullscreen } kind = None;
    uint8_t value = 0;  // the DOS code, or the scan code after the 0
    bool operator==(const KeyAction& o) const { return kind == o.kind && value == o.value; }
};

// A key press (SDL keycode and modifier state). Printable keys give None:
// their characters arrive as text.
KeyAction map_key(int32_t keycode, uint16_t modifiers);

// Typed UTF-8 to code page 437 bytes; characters the code page lacks are
// dropped.
std::string utf8_to_cp437(const char* text);
int unicode_to_cp437(uint32_t code_point);  // -1 when there is none

// SDL scancode to the PC keyboard's set-1 make code (0 when it has none);
// extended keys give their code without the E0h prefix.
uint8_t pc_scan_code(int scancode);

// SDL modifier state to the BIOS shift-flag byte; `insert` is the BIOS's
// own Insert toggle.
uint8_t bios_shift_flags(uint16_t modifiers, bool insert);

}  // namespace platform
