/*
 * Translates SDL keyboard state for the emulated PC along two separate paths. A keycode, which
 * follows the user's layout, goes through pc_key and map_key to the action of a press; a scancode,
 * which names the key's position, goes through pc_scan_code to the byte a keyboard would send.
 * bios_shift_flags serves both the flag byte handed to the PC and map_key's own modifiers, so the
 * two read SDL's modifier state alike. Nothing is stored here: the Insert toggle comes from the
 * caller.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include "platform/pc/pc_key_codes.h"

namespace platform {

namespace {

// Keycode to PcKey. The runs that both sides number in the same order are mapped by offset: SDLK_c
// is SDLK_a + 2, so it gives PcKey::A + 2. A change to the order of PcKey's letters, digits,
// function keys or pad digits breaks these sums without a compile error.
PcKey pc_key(int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return PcKey(int(PcKey::A) + (k - SDLK_a));
    if (k >= SDLK_1 && k <= SDLK_9) return PcKey(int(PcKey::Digit1) + (k - SDLK_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return PcKey(int(PcKey::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return PcKey(int(PcKey::Pad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_ESCAPE: return PcKey::Escape;
        case SDLK_BACKSPACE: return PcKey::Backspace;
        case SDLK_TAB: return PcKey::Tab;
        case SDLK_RETURN: return PcKey::Enter;
        case SDLK_SPACE: return PcKey::Space;
        // Zero stands apart from the run above because SDL's digit keycodes are ASCII, where 0
        // comes before 1, while PcKey has it after 9.
        case SDLK_0: return PcKey::Digit0;
        case SDLK_MINUS: return PcKey::Minus;
        case SDLK_EQUALS: return PcKey::Equals;
        case SDLK_LEFTBRACKET: return PcKey::LeftBracket;
        case SDLK_RIGHTBRACKET: return PcKey::RightBracket;
        case SDLK_SEMICOLON: return PcKey::Semicolon;
        case SDLK_QUOTE: return PcKey::Apostrophe;
        case SDLK_BACKQUOTE: return PcKey::Grave;
        case SDLK_BACKSLASH: return PcKey::Backslash;
        case SDLK_COMMA: return PcKey::Comma;
        case SDLK_PERIOD: return PcKey::Period;
        case SDLK_SLASH: return PcKey::Slash;
        case SDLK_UP: return PcKey::Up;
        case SDLK_DOWN: return PcKey::Down;
        case SDLK_LEFT: return PcKey::Left;
        case SDLK_RIGHT: return PcKey::Right;
        case SDLK_HOME: return PcKey::Home;
        case SDLK_END: return PcKey::End;
        case SDLK_PAGEUP: return PcKey::PageUp;
        case SDLK_PAGEDOWN: return PcKey::PageDown;
        case SDLK_INSERT: return PcKey::Insert;
        case SDLK_DELETE: return PcKey::Delete;
        case SDLK_KP_0: return PcKey::Pad0;
        case SDLK_KP_PERIOD: return PcKey::PadPeriod;
        case SDLK_KP_DIVIDE: return PcKey::PadSlash;
        case SDLK_KP_MULTIPLY: return PcKey::PadStar;
        case SDLK_KP_MINUS: return PcKey::PadMinus;
        case SDLK_KP_PLUS: return PcKey::PadPlus;
        case SDLK_KP_ENTER: return PcKey::PadEnter;
    }
    // Keys without a PcKey still go on to key_action, as None.
    return PcKey::None;
}

}  // namespace

// The modifiers pass through the BIOS flag byte, with the Insert bit given as clear, since the
// toggle is not part of SDL's modifier state.
KeyAction map_key(int32_t k, uint16_t mod) {
    return key_action(pc_key(k), modifiers_of_shift_flags(bios_shift_flags(mod, false)));
}

// SDL numbers the letters, the digits 1 to 0 and F1 to F10 in PcKey's order.
uint8_t pc_scan_code(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return pc_make_code(PcKey(int(PcKey::A) + (sc - SDL_SCANCODE_A)));
    // The bounds look reversed but are not: SDL numbers the 0 key's scancode right after 9.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return pc_make_code(PcKey(int(PcKey::Digit1) + (sc - SDL_SCANCODE_1)));
    // The run stops at F10 because the set-1 codes do: F11 and F12 came later, at 0x57 and 0x58,
    // and are listed below.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return pc_make_code(PcKey(int(PcKey::F1) + (sc - SDL_SCANCODE_F1)));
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
        // Without the prefix a pad key and its twin in the navigation block are the same code: pad
        // 7 and Home both give 0x47.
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
    // SdlHost::handle_key sends nothing for 0, on press or release. The codes listed here stay
    // below 0x80, as it sets that bit to mark a release: Escape is 0x01 down and 0x81 up.
    return 0;
}

// Shift has a bit for each side, while KMOD_CTRL and KMOD_ALT match either side's key. The three
// lock bits tell that a lock is on, not that its key is held. Left Shift with Caps Lock and Insert
// on gives 0x02 + 0x40 + 0x80 = 0xC2.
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
