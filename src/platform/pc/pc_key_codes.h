// What the PC's keyboard services give for a key pressed with the Shift, Ctrl
// and Alt keys: the DOS code, or 0 then a scan code, or nothing. Hosts name
// the key and the modifiers held; the machine's rule is here, in one table.
#pragma once
#include <cstdint>

namespace platform {

// The keys of a US PC keyboard by what is printed on them. The grey
// navigation keys and the number pad's keys are apart: they differ with Ctrl
// and Alt, and the pad's depend on Num Lock.
enum class PcKey : uint8_t {
    None,
    Escape, Backspace, Tab, Enter, Space,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Grave, Backslash,
    Comma, Period, Slash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
    PadPeriod, PadSlash, PadStar, PadMinus, PadPlus, PadEnter,
};

// Modifiers held with the key, as a bit set.
constexpr uint8_t pc_shift = 1, pc_ctrl = 2, pc_alt = 4, pc_num_lock = 8, pc_caps_lock = 16;

struct PcKeystroke {
    enum Kind : uint8_t { None, Code, Extended } kind = None;
    uint8_t value = 0;  // the DOS code, or the scan code after the 0
    bool operator==(const PcKeystroke& o) const { return kind == o.kind && value == o.value; }
};

// The keystroke the BIOS puts in its buffer; None where it ignores the
// combination (Ctrl with most digits, Alt with the pad's digits).
PcKeystroke pc_keystroke(PcKey key, uint8_t modifiers);

// The BIOS shift-flag byte as the modifiers above; Scroll Lock and the
// Insert toggle change no keystroke.
uint8_t modifiers_of_shift_flags(uint8_t flags);

// The key whose make code (set 1, without the E0h prefix) this is; the grey
// keys answer for the codes they share with the number pad.
PcKey pc_key_of_scan(uint8_t scan);

// The key's make code (set 1, without the E0h prefix); 0 for None and for
// F11, F12 and the pad's / and Enter, which the table knows by BIOS codes.
uint8_t pc_make_code(PcKey key);

// A printing character with neither Ctrl nor Alt held: hosts take it from
// their own text input instead, which knows the user's keyboard layout.
bool comes_as_text(const PcKeystroke& k, uint8_t modifiers);

}  // namespace platform
