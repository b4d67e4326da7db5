/*
 * Translates browser keyboard events into PC terms by plain table and range lookups, keeping no
 * state between calls. Scan codes follow the physical place of a key, while a DOS key for a letter
 * follows the layout, so the two paths can name different letters for one press. The press handler
 * asks for the scan code and shift flags first, then for an action, and takes the typed text only
 * when that action is None. The Insert toggle lives with the caller and is passed in.
 */
#include "platform/web/web_keys.h"

namespace platform {

namespace {

struct CodeScan {
    const char* code;
    uint8_t scan;
};

// Set-1 make codes by KeyboardEvent.code, as the window's table has them.
constexpr CodeScan scan_codes[] = {
    {"Escape", 0x01}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"NumpadEnter", 0x1C},
    {"ControlLeft", 0x1D}, {"ControlRight", 0x1D}, {"Semicolon", 0x27}, {"Quote", 0x28},
    {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B}, {"IntlBackslash", 0x56},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35}, {"NumpadDivide", 0x35},
    {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37}, {"AltLeft", 0x38}, {"AltRight", 0x38},
    {"Space", 0x39}, {"CapsLock", 0x3A}, {"NumLock", 0x45}, {"ScrollLock", 0x46},
    {"Numpad7", 0x47}, {"Home", 0x47}, {"Numpad8", 0x48}, {"ArrowUp", 0x48},
    {"Numpad9", 0x49}, {"PageUp", 0x49}, {"NumpadSubtract", 0x4A}, {"Numpad4", 0x4B},
    {"ArrowLeft", 0x4B}, {"Numpad5", 0x4C}, {"Numpad6", 0x4D}, {"ArrowRight", 0x4D},
    {"NumpadAdd", 0x4E}, {"Numpad1", 0x4F}, {"End", 0x4F}, {"Numpad2", 0x50},
    {"ArrowDown", 0x50}, {"Numpad3", 0x51}, {"PageDown", 0x51}, {"Numpad0", 0x52},
    {"Insert", 0x52}, {"NumpadDecimal", 0x53}, {"Delete", 0x53}, {"F11", 0x57}, {"F12", 0x58},
};

// Linear search, so the first match wins. No table entry has scan code 0, which leaves 0 free to
// mean "not found".
template <size_t N>
uint8_t find(const CodeScan (&table)[N], const std::string& code) {
    for (const CodeScan& c : table)
        if (code == c.code) return c.scan;
    return 0;
}

// "KeyA".."KeyZ" to 0-25, else -1.
int letter_place(const std::string& code) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return code[3] - 'A';
    return -1;
}

// "F1".."F12" to 1-12, else 0.
int function_key(const std::string& code) {
    // The length limit admits at most two digits, so n stays below 100. "F" alone and words such
    // as "Find" drop out here.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (size_t i = 1; i < code.size(); i++) {
        if (code[i] < '0' || code[i] > '9') return 0;
        n = n * 10 + (code[i] - '0');
    }
    // "F13" parses to 13 and still gives 0, the same answer as a code that is no function key.
    return n >= 1 && n <= 12 ? n : 0;
}

// "Digit0".."Digit9" to their keys, else None.
PcKey digit_key(const std::string& code) {
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? PcKey::Digit0 : PcKey(int(PcKey::Digit1) + (code[5] - '1'));
    return PcKey::None;
}

// A letter is the one the layout puts there, as the window's keycodes give
// it; a key that types no Latin letter falls back to its place.
int layout_letter(const std::string& code, const std::string& key) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return c - 'a';
        if (c >= 'A' && c <= 'Z') return c - 'A';
        // One byte that is no letter does not fall back to the place. On a Dvorak layout KeyZ
        // types ";", and giving Z here would turn punctuation into a letter key. A Cyrillic letter
        // is two bytes in UTF-8, so it passes by this branch and takes the place.
        return -1;
    }
    return letter_place(code);
}

struct CodeKey {
    const char* code;
    PcKey key;
};

// Modifier and lock keys are left out, so they end as PcKey::None. NumpadEnter has its own key
// here, although it shares scan code 1Ch with Enter in the table above.
constexpr CodeKey named_keys[] = {
    {"Escape", PcKey::Escape}, {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab},
    {"Enter", PcKey::Enter}, {"Space", PcKey::Space}, {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals}, {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket}, {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Apostrophe}, {"Backquote", PcKey::Grave}, {"Backslash", PcKey::Backslash},
    {"Comma", PcKey::Comma}, {"Period", PcKey::Period}, {"Slash", PcKey::Slash},
    {"ArrowUp", PcKey::Up}, {"ArrowDown", PcKey::Down}, {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home}, {"End", PcKey::End},
    {"PageUp", PcKey::PageUp}, {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete}, {"NumpadDecimal", PcKey::PadPeriod},
    {"NumpadDivide", PcKey::PadSlash}, {"NumpadMultiply", PcKey::PadStar},
    {"NumpadSubtract", PcKey::PadMinus}, {"NumpadAdd", PcKey::PadPlus},
    {"NumpadEnter", PcKey::PadEnter},
};

// Only letters look at `key`; digits, function keys and the rest go by `code` alone. The results
// are offsets from A, Pad0 and F1, so those runs of PcKey must stay consecutive: "Numpad4" gives
// Pad0 + 4 and "F12" gives F1 + 11.
PcKey web_pc_key(const std::string& code, const std::string& key) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0) {
        const int l = layout_letter(code, key);
        return l >= 0 ? PcKey(int(PcKey::A) + l) : PcKey::None;
    }
    if (PcKey d = digit_key(code); d != PcKey::None) return d;
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && code[6] >= '0' && code[6] <= '9')
        return PcKey(int(PcKey::Pad0) + (code[6] - '0'));
    if (int f = function_key(code)) return PcKey(int(PcKey::F1) + f - 1);
    for (const CodeKey& c : named_keys)
        if (code == c.code) return c.key;
    return PcKey::None;
}

}  // namespace

// The Insert bit is fixed at false, so the toggle has no influence on which action a key gets.
KeyAction map_web_key(const std::string& code, const std::string& key, uint16_t mod) {
    return key_action(web_pc_key(code, key), modifiers_of_shift_flags(web_shift_flags(mod, false)));
}

std::string web_key_text(const std::string& key, uint16_t mod) {
    const bool alt = mod & web_mod::alt, ctrl = mod & web_mod::ctrl;
    // Equal states mean neither is held or both are, and both count as AltGr. The empty test must
    // precede the read of key[0].
    if (alt != ctrl || key.empty()) return {};
    // Named keys ("Enter", "Shift") are longer than one character.
    const auto lead = static_cast<unsigned char>(key[0]);
    // The lead byte tells how long a single UTF-8 character is. "é" is C3h A9h, where C3h promises
    // two bytes and two are there; "Enter" starts with an ASCII byte that promises one but has
    // five, so it types nothing.
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    if (key.size() != length) return {};
    return utf8_to_cp437(key.c_str());
}

uint8_t web_scan_code(const std::string& code) {
    if (int l = letter_place(code); l >= 0) return pc_make_code(PcKey(int(PcKey::A) + l));
    if (PcKey d = digit_key(code); d != PcKey::None) return pc_make_code(d);
    // F11 and F12 are held back from this range and found in the table as 57h and 58h. The table's
    // codes all lie below 80h, which leaves bit 7 for the caller to mark a release.
    if (int f = function_key(code); f >= 1 && f <= 10) return pc_make_code(PcKey(int(PcKey::F1) + f - 1));
    return find(scan_codes, code);
}

// The two masks order their bits differently (left shift is bit 0 in web_mod but bit 1 here), so
// each bit is moved by itself. Left Shift with Num Lock is 1 + 16 = 17 in and 22h out, or A2h with
// Insert on.
uint8_t web_shift_flags(uint16_t mod, bool insert) {
    uint8_t f = 0;
    if (mod & web_mod::right_shift) f |= 0x01;
    if (mod & web_mod::left_shift) f |= 0x02;
    if (mod & web_mod::ctrl) f |= 0x04;
    if (mod & web_mod::alt) f |= 0x08;
    if (mod & web_mod::scroll_lock) f |= 0x10;
    if (mod & web_mod::num_lock) f |= 0x20;
    if (mod & web_mod::caps_lock) f |= 0x40;
    if (insert) f |= 0x80;
    return f;
}

}  // namespace platform
