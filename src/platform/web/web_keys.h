// What the keyboard of a web page gives the emulated PC: a KeyboardEvent's
// `code` (the key's place), `key` (what it types) and the modifiers in;
// DOS codes, set-1 scan codes and BIOS shift flags out, the same as the
// window gives for the same keys.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/key_text.h"

namespace platform {

// Modifier state as the page reports it.
namespace web_mod {
constexpr uint16_t left_shift = 1, right_shift = 2, ctrl = 4, alt = 8;
constexpr uint16_t num_lock = 16, caps_lock = 32, scroll_lock = 64;
}  // namespace web_mod

// A key press. Printable keys give None: their characters come from
// web_key_text.
KeyAction map_web_key(const std::string& code, const std::string& key, uint16_t modifiers);

// The characters a press types, in code page 437: its `key` when that is
// one character and neither Ctrl nor Alt is held alone (both are AltGr).
std::string web_key_text(const std::string& key, uint16_t modifiers);

// The PC keyboard's set-1 make code for a `code` (0 when it has none);
// extended keys give their code without the E0h prefix.
uint8_t web_scan_code(const std::string& code);

// The BIOS shift-flag byte; `insert` is the BIOS's own Insert toggle.
uint8_t web_shift_flags(uint16_t modifiers, bool insert);

}  // namespace platform
