// The keyboard side of the SDL host: key map, typed text to code page 437,
// set-1 scan codes and shift flags.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/pc/emulated_pc.h"
#include "platform/sdl/sdl_keys.h"

namespace platform {
namespace {

// Checks the keyboard conversions as plain functions, with no window, host or event queue, mostly
// by running tables of inputs and expected results. map_key turns an SDL key and its modifiers
// into an action: Code is one byte for the program, Extended is a code that the program reads
// after a 0, None gives nothing, and the toggles are for the host itself. The other tests cover
// typed text, single code points, scan codes and shift flags, which take paths of their own. No
// test leaves state behind for another, so their order does not matter.
struct KeyCase {
    // Printed when a row fails, since the table is checked in one loop and the line number alone
    // would not tell the row.
    const char* name;
    SDL_Keycode key;
    // KMOD bits joined with or; left and right keys have separate bits, and Num Lock counts as a
    // modifier too.
    uint16_t mod;
    KeyAction::Kind kind;
    // Must be 0 for None and for the host's toggles, because the loops compare it for every kind.
    uint8_t value;
};

TEST(SdlKeyMap, KeysGiveTheirDosCodes) {
    // Ctrl with a letter gives its place in the alphabet, with or without Shift: A is 1, Z is 26.
    // Plain letters and digits expect None because their characters come as text events; a code
    // here as well would enter them twice. The keypad depends on Num Lock: 8 is Up, code 72,
    // without it and a typed digit with it.
    const KeyCase cases[] = {
        {"Enter", SDLK_RETURN, 0, KeyAction::Code, 13},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, KeyAction::Code, 13},
        {"Escape", SDLK_ESCAPE, 0, KeyAction::Code, 27},
        {"Backspace", SDLK_BACKSPACE, 0, KeyAction::Code, 8},
        {"Tab", SDLK_TAB, 0, KeyAction::Code, 9},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, KeyAction::Extended, 15},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, KeyAction::Code, 1},
        {"Ctrl+C is an ordinary key", SDLK_c, KMOD_RCTRL, KeyAction::Code, 3},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Code, 26},
        {"Ctrl+Break", SDLK_PAUSE, KMOD_LCTRL, KeyAction::None, 0},
        {"plain letter comes as text", SDLK_a, 0, KeyAction::None, 0},
        {"digit comes as text", SDLK_5, KMOD_LSHIFT, KeyAction::None, 0},
        {"Up", SDLK_UP, 0, KeyAction::Extended, 72},
        {"Down", SDLK_DOWN, 0, KeyAction::Extended, 80},
        {"Left", SDLK_LEFT, 0, KeyAction::Extended, 75},
        {"Right", SDLK_RIGHT, 0, KeyAction::Extended, 77},
        {"Home", SDLK_HOME, 0, KeyAction::Extended, 71},
        {"End", SDLK_END, 0, KeyAction::Extended, 79},
        {"Insert", SDLK_INSERT, 0, KeyAction::Extended, 82},
        {"Delete", SDLK_DELETE, 0, KeyAction::Extended, 83},
        {"PgUp", SDLK_PAGEUP, 0, KeyAction::Extended, 73},
        {"PgDn", SDLK_PAGEDOWN, 0, KeyAction::Extended, 81},
        {"F1", SDLK_F1, 0, KeyAction::Extended, 59},
        {"F5", SDLK_F5, 0, KeyAction::Extended, 63},
        {"F10", SDLK_F10, 0, KeyAction::Extended, 68},
        {"F11", SDLK_F11, 0, KeyAction::Extended, 133},
        {"F12", SDLK_F12, 0, KeyAction::Extended, 134},
        {"keypad 8 without Num Lock", SDLK_KP_8, 0, KeyAction::Extended, 72},
        {"keypad . without Num Lock", SDLK_KP_PERIOD, 0, KeyAction::Extended, 83},
        {"keypad 8 with Num Lock is a digit", SDLK_KP_8, KMOD_NUM, KeyAction::None, 0},
        {"Alt+A belongs to the host", SDLK_a, KMOD_LALT, KeyAction::ToggleAspect, 0},
        {"Alt+Enter belongs to the host", SDLK_RETURN, KMOD_RALT, KeyAction::ToggleFullscreen, 0},
        {"Ctrl+Alt+A is neither", SDLK_a, KMOD_LALT | KMOD_LCTRL, KeyAction::None, 0},
    };
    for (const KeyCase& c : cases) {
        const KeyAction a = map_key(c.key, c.mod);
        EXPECT_EQ(a.kind, c.kind) << c.name;
        EXPECT_EQ(a.value, c.value) << c.name;
    }
}

// With Shift, Ctrl and Alt the keys give what the BIOS keyboard tables give.
TEST(SdlKeyMap, ModifiedKeysGiveThePcsCodes) {
    // Short names for the left-hand keys; rows that name a KMOD value directly use the right-hand
    // key or a combination.
    const uint16_t shift = KMOD_LSHIFT, ctrl = KMOD_LCTRL, alt = KMOD_LALT;
    // The same key changes code with its modifier: F1 gives 84, 94 and 104 with Shift, Ctrl and
    // Alt, and F10 lies 9 above each. Alt with a letter gives the key's scan code, so Q is 16,
    // which is 0x10. Shift reverses Num Lock on the keypad, so 7 is Home only when exactly one of
    // the two is active. Ctrl with right Alt is how AltGr arrives, so Q must give None and leave
    // the character to the text event.
    const KeyCase cases[] = {
        {"Shift+Tab", SDLK_TAB, shift, KeyAction::Extended, 15},
        {"Ctrl+Tab", SDLK_TAB, ctrl, KeyAction::Extended, 148},
        {"Ctrl+Left", SDLK_LEFT, ctrl, KeyAction::Extended, 115},
        {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, KeyAction::Extended, 116},
        {"Ctrl+Up", SDLK_UP, ctrl, KeyAction::Extended, 141},
        {"Ctrl+Down", SDLK_DOWN, ctrl, KeyAction::Extended, 145},
        {"Ctrl+Home", SDLK_HOME, ctrl, KeyAction::Extended, 119},
        {"Ctrl+End", SDLK_END, ctrl, KeyAction::Extended, 117},
        {"Ctrl+PgUp", SDLK_PAGEUP, ctrl, KeyAction::Extended, 132},
        {"Ctrl+PgDn", SDLK_PAGEDOWN, ctrl, KeyAction::Extended, 118},
        {"Ctrl+Insert", SDLK_INSERT, ctrl, KeyAction::Extended, 146},
        {"Ctrl+Delete", SDLK_DELETE, ctrl, KeyAction::Extended, 147},
        {"Shift+Left", SDLK_LEFT, shift, KeyAction::Extended, 75},
        {"Alt+Left", SDLK_LEFT, alt, KeyAction::Extended, 155},
        {"Alt+Delete", SDLK_DELETE, alt, KeyAction::Extended, 163},
        {"Ctrl+Enter", SDLK_RETURN, ctrl, KeyAction::Code, 10},
        {"Ctrl+keypad Enter", SDLK_KP_ENTER, ctrl, KeyAction::Code, 10},
        {"Shift+Enter", SDLK_RETURN, shift, KeyAction::Code, 13},
        {"Ctrl+Backspace", SDLK_BACKSPACE, ctrl, KeyAction::Code, 127},
        {"Alt+Backspace", SDLK_BACKSPACE, alt, KeyAction::Extended, 14},
        {"Alt+Escape", SDLK_ESCAPE, alt, KeyAction::Extended, 1},
        {"Ctrl+Escape", SDLK_ESCAPE, ctrl, KeyAction::Code, 27},
        {"Shift+F1", SDLK_F1, shift, KeyAction::Extended, 84},
        {"Ctrl+F1", SDLK_F1, ctrl, KeyAction::Extended, 94},
        {"Alt+F1", SDLK_F1, alt, KeyAction::Extended, 104},
        {"Shift+F10", SDLK_F10, shift, KeyAction::Extended, 93},
        {"Ctrl+F10", SDLK_F10, ctrl, KeyAction::Extended, 103},
        {"Alt+F10", SDLK_F10, alt, KeyAction::Extended, 113},
        {"Shift+F11", SDLK_F11, shift, KeyAction::Extended, 135},
        {"Ctrl+F12", SDLK_F12, ctrl, KeyAction::Extended, 138},
        {"Alt+F12", SDLK_F12, alt, KeyAction::Extended, 140},
        {"Alt+Q", SDLK_q, alt, KeyAction::Extended, 16},
        {"Alt+Z", SDLK_z, KMOD_RALT, KeyAction::Extended, 44},
        {"Alt+Shift+M", SDLK_m, alt | shift, KeyAction::Extended, 50},
        {"Alt+1", SDLK_1, alt, KeyAction::Extended, 120},
        {"Alt+0", SDLK_0, alt, KeyAction::Extended, 129},
        {"Alt+=", SDLK_EQUALS, alt, KeyAction::Extended, 131},
        {"Alt+Space", SDLK_SPACE, alt, KeyAction::Code, 32},
        {"Ctrl+2 is the NUL character", SDLK_2, ctrl, KeyAction::Extended, 3},
        {"Ctrl+6", SDLK_6, ctrl, KeyAction::Code, 30},
        {"Ctrl+-", SDLK_MINUS, ctrl, KeyAction::Code, 31},
        {"Ctrl+[", SDLK_LEFTBRACKET, ctrl, KeyAction::Code, 27},
        {"Ctrl+1 gives nothing", SDLK_1, ctrl, KeyAction::None, 0},
        {"Shift+keypad 7 without Num Lock is a digit", SDLK_KP_7, shift, KeyAction::None, 0},
        {"Shift+keypad 7 with Num Lock is Home", SDLK_KP_7, KMOD_NUM | shift, KeyAction::Extended, 71},
        {"Ctrl+keypad 4", SDLK_KP_4, ctrl, KeyAction::Extended, 115},
        {"Ctrl+keypad 4 with Num Lock", SDLK_KP_4, KMOD_NUM | ctrl, KeyAction::Extended, 115},
        {"Ctrl+keypad 5", SDLK_KP_5, ctrl, KeyAction::Extended, 143},
        {"keypad 5 without Num Lock gives nothing", SDLK_KP_5, 0, KeyAction::None, 0},
        {"Alt+keypad 7 types a code instead", SDLK_KP_7, alt, KeyAction::None, 0},
        {"Ctrl+keypad +", SDLK_KP_PLUS, ctrl, KeyAction::Extended, 144},
        {"Alt+keypad -", SDLK_KP_MINUS, alt, KeyAction::Extended, 74},
        {"Alt+keypad *", SDLK_KP_MULTIPLY, alt, KeyAction::Extended, 55},
        {"Ctrl+keypad /", SDLK_KP_DIVIDE, ctrl, KeyAction::Extended, 149},
        {"Ctrl+Alt+keypad Enter (Alt+Enter is the host's)", SDLK_KP_ENTER, KMOD_LALT | KMOD_LCTRL, KeyAction::Extended, 166},
        {"keypad + comes as text", SDLK_KP_PLUS, 0, KeyAction::None, 0},
        {"AltGr+Q comes as text", SDLK_q, KMOD_RALT | KMOD_LCTRL, KeyAction::None, 0},
    };
    for (const KeyCase& c : cases) {
        const KeyAction a = map_key(c.key, c.mod);
        EXPECT_EQ(a.kind, c.kind) << c.name;
        EXPECT_EQ(a.value, c.value) << c.name;
    }
}

TEST(SdlKeyMap, TypedTextBecomesCodePage437) {
    const struct {
        // In the last row the literal is split after \x80 because b is a hex digit and would
        // otherwise be read as part of the escape.
        const char* utf8;
        // Can be shorter than the input, since several UTF-8 bytes make one output byte and
        // characters outside the code page vanish: C3 A9 becomes 82, and the euro sign leaves an
        // empty string.
        std::string bytes;
    } cases[] = {
        {"Az 09~", "Az 09~"},
        {"\xC3\xA9", "\x82"},                   // é
        {"\xC3\x9F", "\xE1"},                   // ß
        {"\xCE\xB2", "\xE1"},                   // β, the alternate reading of 225
        {"\xC2\xB5\xCE\xBC", "\xE6\xE6"},       // micro sign and Greek mu
        {"\xE2\x98\xBA", "\x01"},               // white smiling face
        {"\xE2\x8C\x82", "\x7F"},               // house
        {"\xC2\xA0", "\xFF"},                   // no-break space
        {"\xE2\x96\x88\xE2\x96\x91", "\xDB\xB0"},  // full block, light shade
        {"\xE2\x82\xAC", ""},                   // the euro sign is not in the code page
        {"\xF0\x9F\x98\x80x", "x"},             // nor is anything beyond the BMP
        {"a\x80" "b\xC3", "ab"},                // stray and cut-off bytes are dropped
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.bytes) << c.utf8;
}

TEST(SdlKeyMap, EveryCodePageByteRoundTrips) {
    // Starts at 1 because code point 0 has no byte here, as checked below. Passing also proves
    // that no two of these bytes share a code point, since the way back could return only one of
    // them.
    for (int b = 1; b < 256; b++) EXPECT_EQ(unicode_to_cp437(cp437_to_unicode[b]), b) << b;
    // Further code points that are accepted one way only: 0x03B2 gives 225, yet the table holds a
    // single code point for that byte.
    const std::pair<uint32_t, int> alternates[] = {
        {0x25C6, 4},   {0x00A4, 15},  {0x25B6, 16},  {0x25C0, 17},  {0x212B, 143},
        {0x03B2, 225}, {0x03BC, 230}, {0x00D8, 232}, {0x2126, 234}, {0x00F0, 235},
        {0x00F8, 237}, {0x2208, 238}, {0xFFFD, 254},
    };
    for (auto [cp, b] : alternates) EXPECT_EQ(unicode_to_cp437(cp), b) << std::hex << cp;
    // -1 means no such character, which keeps it apart from all real bytes; the caller needs a
    // type wider than a byte to see it.
    EXPECT_EQ(unicode_to_cp437(0), -1);
    EXPECT_EQ(unicode_to_cp437(0x20AC), -1);
}

TEST(SdlKeyMap, ScanCodesAreSetOne) {
    // These start from SDL scancodes, which name a key's place and not its letter, unlike the
    // keycodes given to map_key. The arrows and Delete agree with the extended codes above: Up is
    // 0x48 = 72 and Delete 0x53 = 83. F12 does not follow on from F10, so the function keys are
    // not one unbroken run.
    const std::pair<SDL_Scancode, uint8_t> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_UP, 0x48},
        {SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_F12, 0x58},
    };
    for (auto [sc, code] : cases) EXPECT_EQ(pc_scan_code(sc), code) << SDL_GetScancodeName(sc);
}

TEST(SdlKeyMap, ShiftFlagsFollowTheBiosLayout) {
    // Each flag is tried alone first, so a swapped bit shows up by itself. The insert state is a
    // separate argument because SDL's modifier bits have none for it.
    EXPECT_EQ(bios_shift_flags(0, false), 0x00);
    EXPECT_EQ(bios_shift_flags(KMOD_RSHIFT, false), 0x01);
    EXPECT_EQ(bios_shift_flags(KMOD_LSHIFT, false), 0x02);
    EXPECT_EQ(bios_shift_flags(KMOD_RCTRL, false), 0x04);
    EXPECT_EQ(bios_shift_flags(KMOD_LALT, false), 0x08);
    EXPECT_EQ(bios_shift_flags(KMOD_SCROLL, false), 0x10);
    EXPECT_EQ(bios_shift_flags(KMOD_NUM, false), 0x20);
    EXPECT_EQ(bios_shift_flags(KMOD_CAPS, false), 0x40);
    EXPECT_EQ(bios_shift_flags(0, true), 0x80);
    // 0x01 + 0x02 + 0x04 + 0x20 + 0x80 = 0xA7. The two Shift keys keep a bit each, while left Ctrl
    // sets the same 0x04 as right Ctrl did above.
    EXPECT_EQ(bios_shift_flags(KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL | KMOD_NUM, true), 0xA7);
}

}  // namespace
}  // namespace platform
