/*
 * Turns SDL keyboard input into what a DOS program reads. A key event yields a make code, a
 * shift-flag byte and, for a key that types no text, a DOS or extended code or a host action. A
 * key that `map_key` answers with None leaves its character to the text path, where UTF-8 is
 * decoded and each code point looked up in a sorted table. That table, built on first use, is the
 * one thing kept between calls; the Insert state comes from the caller.
 */
#include "platform/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/emulated_pc.h"

namespace platform {

namespace {

// The same numbers as the hex ones in `pc_scan_code`, here in decimal (72 is 0x48), so a change to
// one belongs in both.
constexpr uint8_t scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;
constexpr uint8_t scan_home = 71, scan_end = 79, scan_insert = 82, scan_delete = 83;
constexpr uint8_t scan_page_up = 73, scan_page_down = 81, scan_f1 = 59;

KeyAction code(uint8_t v) { return {KeyAction::Code, v}; }
KeyAction extended(uint8_t v) { return {KeyAction::Extended, v}; }

// Navigation keys; `keypad` picks the number-pad twins, which navigate only
// with Num Lock off (with it on their digits arrive as text).
uint8_t navigation_scan(int32_t k, bool keypad) {
    // None of these scan codes is 0, so 0 is free to mean "not a navigation key" and callers test
    // the result directly.
    if (!keypad) {
        switch (k) {
            case SDLK_UP: return scan_up;
            case SDLK_DOWN: return scan_down;
            case SDLK_LEFT: return scan_left;
            case SDLK_RIGHT: return scan_right;
            case SDLK_HOME: return scan_home;
            case SDLK_END: return scan_end;
            case SDLK_INSERT: return scan_insert;
            case SDLK_DELETE: return scan_delete;
            case SDLK_PAGEUP: return scan_page_up;
            case SDLK_PAGEDOWN: return scan_page_down;
        }
        return 0;
    }
    switch (k) {
        case SDLK_KP_8: return scan_up;
        case SDLK_KP_2: return scan_down;
        case SDLK_KP_4: return scan_left;
        case SDLK_KP_6: return scan_right;
        case SDLK_KP_7: return scan_home;
        case SDLK_KP_1: return scan_end;
        case SDLK_KP_0: return scan_insert;
        case SDLK_KP_PERIOD: return scan_delete;
        case SDLK_KP_9: return scan_page_up;
        case SDLK_KP_3: return scan_page_down;
    }
    return 0;
}

}  // namespace

// The order matters: the host's own Alt shortcuts are taken first, or Alt+Enter would reach the
// program as code 13. Ctrl must be up for them, as Ctrl and Alt together may be AltGr.
KeyAction map_key(int32_t k, uint16_t mod) {
    const bool alt = mod & KMOD_ALT;
    const bool ctrl = mod & KMOD_CTRL;
    if (alt && !ctrl) {
        if (k == SDLK_a) return {KeyAction::ToggleAspect, 0};
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return {KeyAction::ToggleFullscreen, 0};
    }
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return code(13);
        case SDLK_ESCAPE: return code(27);
        case SDLK_BACKSPACE: return code(8);
        case SDLK_TAB: return code(9);
    }
    // SDL's letter keycodes are the lower-case ASCII ones, so Ctrl+C gives 99 - 97 + 1 = 3. With
    // Alt down too the key falls through to None, and an AltGr character can still come as text.
    if (ctrl && !alt && k >= SDLK_a && k <= SDLK_z) return code(uint8_t(k - SDLK_a + 1));
    // F10 gives 59 + 9 = 68. F11 and F12 do not follow on from it in the scan codes and end as
    // None.
    if (k >= SDLK_F1 && k <= SDLK_F10) return extended(uint8_t(scan_f1 + (k - SDLK_F1)));
    if (uint8_t s = navigation_scan(k, false)) return extended(s);
    if (!(mod & KMOD_NUM))
        if (uint8_t s = navigation_scan(k, true)) return extended(s);
    return {};
}

namespace {

// Code points other tables use for a byte besides the one in our table.
constexpr std::pair<uint16_t, uint8_t> alternates[] = {
    {0x25C6, 4},   {0x00A4, 15},  {0x25B6, 16},  {0x25C0, 17},  {0x212B, 143},
    {0x03B2, 225}, {0x03BC, 230}, {0x00D8, 232}, {0x2126, 234}, {0x00F0, 235},
    {0x00F8, 237}, {0x2208, 238}, {0xFFFD, 254},
};

using Reverse = std::array<std::pair<uint16_t, uint8_t>, 256 + std::size(alternates)>;

// Holds 256 + 13 entries, more than one of which may lead to the same byte.
const Reverse& reverse_table() {
    static const Reverse table = [] {
        Reverse t{};
        for (int b = 0; b < 256; b++) t[b] = {cp437_to_unicode[b], uint8_t(b)};
        std::copy(std::begin(alternates), std::end(alternates), t.begin() + 256);
        // Pairs compare by code point first and byte second, the order the binary search in
        // `unicode_to_cp437` depends on.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

int unicode_to_cp437(uint32_t cp) {
    // The table's keys are 16 bits wide, so nothing above 0xFFFF can be in it; 0 is refused
    // whatever the table holds.
    if (cp == 0 || cp > 0xFFFF) return -1;
    const Reverse& t = reverse_table();
    // With byte 0 the search key sorts no later than any entry of the same code point, so the
    // search lands on the first of them. 0x03BC finds its alternate and gives 230.
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<uint16_t, uint8_t>(uint16_t(cp), 0));
    if (it == t.end() || it->first != cp) return -1;
    return it->second;
}

std::string utf8_to_cp437(const char* text) {
    std::string out;
    // Plain char may be signed; bytes from 0x80 up would then be negative and pass the ASCII test
    // below.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        // The lead byte gives the top bits and the number of bytes to follow. For C3 A9, cp starts
        // at 3 with one extra byte, then becomes 3 * 64 + 0x29 = 0xE9.
        uint32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { p++; continue; }  // a stray continuation or invalid byte
        p++;
        bool ok = true;
        for (int i = 0; i < extra; i++, p++) {
            // The closing null is no continuation byte either, so a sequence cut short stops here
            // and never reads past the end.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        // p still points at the byte that broke the sequence, which is now tried as a new start:
        // C3 41 loses the C3 but keeps the A.
        if (!ok) continue;
        int b = unicode_to_cp437(cp);
        if (b >= 0) out.push_back(char(b));
    }
    return out;
}

// Every code returned is below 0x80, which leaves the top bit for the caller to mark a release.
uint8_t pc_scan_code(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Indexed by letter, A first, while the codes run along the keyboard's rows: Q is 16 and W
        // is 17.
        static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
        return letters[sc - SDL_SCANCODE_A];
    }
    // SDL puts 0 after 9, as the PC's top row does, so 1 gives 2, 9 gives 10 and 0 gives 11.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(2 + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return uint8_t(59 + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return 0x01;
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_RETURN: return 0x1C;
        case SDL_SCANCODE_KP_ENTER: return 0x1C;
        case SDL_SCANCODE_LCTRL: return 0x1D;
        case SDL_SCANCODE_RCTRL: return 0x1D;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_LSHIFT: return 0x2A;
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        case SDL_SCANCODE_KP_DIVIDE: return 0x35;
        case SDL_SCANCODE_RSHIFT: return 0x36;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
        case SDL_SCANCODE_LALT: return 0x38;
        case SDL_SCANCODE_RALT: return 0x38;
        case SDL_SCANCODE_SPACE: return 0x39;
        case SDL_SCANCODE_CAPSLOCK: return 0x3A;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
        case SDL_SCANCODE_SCROLLLOCK: return 0x46;
        // Keypad keys and their navigation twins share a code whatever Num Lock says; the flags
        // byte carries that state.
        case SDL_SCANCODE_KP_7: case SDL_SCANCODE_HOME: return 0x47;
        case SDL_SCANCODE_KP_8: case SDL_SCANCODE_UP: return 0x48;
        case SDL_SCANCODE_KP_9: case SDL_SCANCODE_PAGEUP: return 0x49;
        case SDL_SCANCODE_KP_MINUS: return 0x4A;
        case SDL_SCANCODE_KP_4: case SDL_SCANCODE_LEFT: return 0x4B;
        case SDL_SCANCODE_KP_5: return 0x4C;
        case SDL_SCANCODE_KP_6: case SDL_SCANCODE_RIGHT: return 0x4D;
        case SDL_SCANCODE_KP_PLUS: return 0x4E;
        case SDL_SCANCODE_KP_1: case SDL_SCANCODE_END: return 0x4F;
        case SDL_SCANCODE_KP_2: case SDL_SCANCODE_DOWN: return 0x50;
        case SDL_SCANCODE_KP_3: case SDL_SCANCODE_PAGEDOWN: return 0x51;
        case SDL_SCANCODE_KP_0: case SDL_SCANCODE_INSERT: return 0x52;
        case SDL_SCANCODE_KP_PERIOD: case SDL_SCANCODE_DELETE: return 0x53;
        case SDL_SCANCODE_F11: return 0x57;
        case SDL_SCANCODE_F12: return 0x58;
    }
    return 0;
}

// Ctrl and Alt set their bit from either side, while the two Shift keys have a bit each. Left
// Shift with Caps Lock on gives 0x02 + 0x40 = 0x42.
uint8_t bios_shift_flags(uint16_t mod, bool insert) {
    uint8_t f = 0;
    if (mod & KMOD_RSHIFT) f |= 0x01;
    if (mod & KMOD_LSHIFT) f |= 0x02;
    if (mod & KMOD_CTRL) f |= 0x04;
    if (mod & KMOD_ALT) f |= 0x08;
    if (mod & KMOD_SCROLL) f |= 0x10;
    if (mod & KMOD_NUM) f |= 0x20;
    if (mod & KMOD_CAPS) f |= 0x40;
    if (insert) f |= 0x80;
    return f;
}

}  // namespace platform
