// The web page's keyboard gives the PC the same codes as the window: each key
// with each modifier state, mapped both ways and compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"
#include "platform/web/web_keys.h"

namespace platform {
namespace {

// One key as the browser names it and as SDL does. `code` and `scancode` tell the key's place,
// `key` and `keycode` what it types. Both pairs in a row must mean the same key, as the tests
// compare the two mappings with each other and not with fixed numbers.
struct SameKey {
    const char* code;  // KeyboardEvent.code
    const char* key;   // KeyboardEvent.key with no modifier on a US layout
    SDL_Scancode scancode;
    SDL_Keycode keycode;
};

// Several rows share a `key` and differ only in `code`: Enter and NumpadEnter, Digit1 and Numpad1,
// the left and right Shift. A mapping that looked at `key` alone couldn't tell them apart. A key
// added to either mapping needs a row here to be compared.
const SameKey same_keys[] = {
    {"Enter", "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN},
    {"NumpadEnter", "Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    {"Escape", "Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {"Backspace", "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {"Tab", "Tab", SDL_SCANCODE_TAB, SDLK_TAB},
    {"KeyA", "a", SDL_SCANCODE_A, SDLK_a},
    {"KeyC", "c", SDL_SCANCODE_C, SDLK_c},
    {"KeyZ", "z", SDL_SCANCODE_Z, SDLK_z},
    {"KeyM", "m", SDL_SCANCODE_M, SDLK_m},
    {"Digit1", "1", SDL_SCANCODE_1, SDLK_1},
    {"Digit0", "0", SDL_SCANCODE_0, SDLK_0},
    {"Space", " ", SDL_SCANCODE_SPACE, SDLK_SPACE},
    {"Minus", "-", SDL_SCANCODE_MINUS, SDLK_MINUS},
    {"Equal", "=", SDL_SCANCODE_EQUALS, SDLK_EQUALS},
    {"BracketLeft", "[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
    {"BracketRight", "]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    {"Semicolon", ";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
    {"Quote", "'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
    {"Backquote", "`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
    {"Backslash", "\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
    {"IntlBackslash", "<", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS},
    {"Comma", ",", SDL_SCANCODE_COMMA, SDLK_COMMA},
    {"Period", ".", SDL_SCANCODE_PERIOD, SDLK_PERIOD},
    {"Slash", "/", SDL_SCANCODE_SLASH, SDLK_SLASH},
    {"F1", "F1", SDL_SCANCODE_F1, SDLK_F1},
    {"F10", "F10", SDL_SCANCODE_F10, SDLK_F10},
    {"F11", "F11", SDL_SCANCODE_F11, SDLK_F11},
    {"F12", "F12", SDL_SCANCODE_F12, SDLK_F12},
    {"ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP},
    {"ArrowDown", "ArrowDown", SDL_SCANCODE_DOWN, SDLK_DOWN},
    {"ArrowLeft", "ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT},
    {"ArrowRight", "ArrowRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {"Home", "Home", SDL_SCANCODE_HOME, SDLK_HOME},
    {"End", "End", SDL_SCANCODE_END, SDLK_END},
    {"Insert", "Insert", SDL_SCANCODE_INSERT, SDLK_INSERT},
    {"Delete", "Delete", SDL_SCANCODE_DELETE, SDLK_DELETE},
    {"PageUp", "PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {"PageDown", "PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {"Numpad0", "0", SDL_SCANCODE_KP_0, SDLK_KP_0},
    {"Numpad1", "1", SDL_SCANCODE_KP_1, SDLK_KP_1},
    {"Numpad2", "2", SDL_SCANCODE_KP_2, SDLK_KP_2},
    {"Numpad3", "3", SDL_SCANCODE_KP_3, SDLK_KP_3},
    {"Numpad4", "4", SDL_SCANCODE_KP_4, SDLK_KP_4},
    {"Numpad5", "5", SDL_SCANCODE_KP_5, SDLK_KP_5},
    {"Numpad6", "6", SDL_SCANCODE_KP_6, SDLK_KP_6},
    {"Numpad7", "7", SDL_SCANCODE_KP_7, SDLK_KP_7},
    {"Numpad8", "8", SDL_SCANCODE_KP_8, SDLK_KP_8},
    {"Numpad9", "9", SDL_SCANCODE_KP_9, SDLK_KP_9},
    {"NumpadDecimal", ".", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD},
    {"NumpadAdd", "+", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS},
    {"NumpadSubtract", "-", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS},
    {"NumpadMultiply", "*", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY},
    {"NumpadDivide", "/", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE},
    {"ShiftLeft", "Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
    {"ShiftRight", "Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT},
    {"ControlLeft", "Control", SDL_SCANCODE_LCTRL, SDLK_LCTRL},
    {"ControlRight", "Control", SDL_SCANCODE_RCTRL, SDLK_RCTRL},
    {"AltLeft", "Alt", SDL_SCANCODE_LALT, SDLK_LALT},
    {"AltRight", "Alt", SDL_SCANCODE_RALT, SDLK_RALT},
    {"CapsLock", "CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK},
    {"NumLock", "NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR},
    {"ScrollLock", "ScrollLock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK},
    {"Pause", "Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE},
};

// The same modifier state in the page's bits and in SDL's. The page has one bit each for Ctrl and
// Alt, where SDL keeps left and right apart.
struct SameModifiers {
    uint16_t web;
    uint16_t sdl;
};

// Ctrl with Alt is paired with SDL's right-hand bits and the other rows with the left-hand ones,
// so both sides of the keyboard are held to the page's single bits.
const SameModifiers same_modifiers[] = {
    {0, 0},
    {web_mod::left_shift, KMOD_LSHIFT},
    {web_mod::right_shift, KMOD_RSHIFT},
    {web_mod::ctrl, KMOD_LCTRL},
    {web_mod::alt, KMOD_LALT},
    {web_mod::ctrl | web_mod::alt, KMOD_RCTRL | KMOD_RALT},
    {web_mod::ctrl | web_mod::left_shift, KMOD_LCTRL | KMOD_LSHIFT},
    {web_mod::num_lock, KMOD_NUM},
    {web_mod::caps_lock | web_mod::scroll_lock, KMOD_CAPS | KMOD_SCROLL},
};

// Every row of one table meets every row of the other. `key` stays as typed with no modifier, so
// "KeyA" with Shift is passed as "a", just as SDL keeps SDLK_a with Shift held; the mapping has to
// apply Shift by itself. The keypad rows are tried with Num Lock both off and on.
TEST(WebKeyMap, EveryKeyWithEveryModifierGivesTheWindowsCodes) {
    for (const SameKey& k : same_keys)
        for (const SameModifiers& m : same_modifiers) {
            // The checks below print only kinds and values, so the trace names the key and the
            // modifiers that gave them.
            SCOPED_TRACE(std::string(k.code) + " with page modifiers " + std::to_string(m.web));
            // The page's mapping needs `code` besides `key`, while SDL's keycode already tells a
            // keypad key from its twin on the main block.
            const KeyAction web = map_web_key(k.code, k.key, m.web);
            const KeyAction sdl = map_key(k.keycode, m.sdl);
            EXPECT_EQ(web.kind, sdl.kind);
            EXPECT_EQ(web.value, sdl.value);
        }
}

// Scan codes depend on the key's place alone, so modifiers and typed characters play no part.
TEST(WebKeyMap, EveryKeyGivesTheWindowsScanCode) {
    for (const SameKey& k : same_keys) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(web_scan_code(k.code), pc_scan_code(k.scancode));
    }
    // A fixed number besides the comparison: two mappings wrong in the same way would still agree
    // with each other.
    EXPECT_EQ(web_scan_code("KeyQ"), 16);
    // A name the mapping doesn't know gives 0 and not some key's code.
    EXPECT_EQ(web_scan_code("Unidentified"), 0);
    EXPECT_EQ(web_scan_code(""), 0);
}

// The Insert state is a separate argument on both sides, as it isn't among the modifier bits, so
// each modifier state is tried with it off and on.
TEST(WebKeyMap, ShiftFlagsAsTheWindowGivesThem) {
    for (const SameModifiers& m : same_modifiers)
        for (bool insert : {false, true}) EXPECT_EQ(web_shift_flags(m.web, insert), bios_shift_flags(m.sdl, insert));
}

// Ctrl takes the letter the layout types, as the window's keycodes do.
TEST(WebKeyMap, CtrlTakesTheLayoutsLetter) {
    // On a layout that types z at the place of Y, Ctrl gives 26, z being the 26th letter; going by
    // the place would give 25.
    EXPECT_EQ(map_web_key("KeyY", "z", web_mod::ctrl), (KeyAction{KeyAction::Code, 26}));
    // Shift makes the key arrive as a capital, and the code is still 17, q being the 17th letter.
    EXPECT_EQ(map_web_key("KeyQ", "Q", web_mod::ctrl | web_mod::left_shift), (KeyAction{KeyAction::Code, 17}));
    // A layout without Latin letters: the key's place.
    EXPECT_EQ(map_web_key("KeyS", "\xd1\x8b", web_mod::ctrl), (KeyAction{KeyAction::Code, 19}));
    EXPECT_EQ(map_web_key("Digit2", "2", web_mod::ctrl), (KeyAction{KeyAction::Extended, 3}));  // as the BIOS: 0, 3
}

// `key` is UTF-8 and `cp437` the bytes expected in code page 437, so lengths differ: e acute goes
// in as the two bytes C3 A9 and comes out as the single byte 82.
struct TextCase {
    const char* key;
    uint16_t mod;
    const char* cp437;
};

// One character means one code point, not one byte: light shade is three bytes of UTF-8 and still
// types. Shift needs no work here, since the browser has applied it and sends "A" itself. Ctrl and
// Alt together are let through because AltGr arrives that way on some layouts.
TEST(WebKeyText, OneCharacterKeysTypeInCodePage437) {
    const TextCase cases[] = {
        {"a", 0, "a"},
        {"A", web_mod::left_shift, "A"},
        {" ", 0, " "},
        {"\xc3\xa9", 0, "\x82"},                       // e acute
        {"\xe2\x96\x91", 0, "\xb0"},                   // light shade
        {"@", web_mod::ctrl | web_mod::alt, "@"},      // AltGr
        {"a", web_mod::ctrl, ""},
        {"a", web_mod::alt, ""},
        {"Enter", 0, ""},
        {"Shift", web_mod::left_shift, ""},
        {"Dead", 0, ""},
        {"\xe2\x82\xac", 0, ""},                       // the euro sign: no such byte
        {"\xf0\x9f\x99\x82", 0, ""},                   // beyond the code page's plane
        {"", 0, ""},
    };
    for (const TextCase& c : cases) {
        // The loop goes on after a failure, and the trace tells which key each one belongs to.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(web_key_text(c.key, c.mod), c.cp437);
    }
}

}  // namespace
}  // namespace platform
