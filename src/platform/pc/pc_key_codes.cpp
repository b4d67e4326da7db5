// The keystrokes of the standard BIOS keyboard tables (the enhanced keyboard's
// scan code and character words of interrupt 16h, as in the PC's technical
// references), one row per key. The grey keys' E0h character reads as 0 here,
// as the plain keyboard service reports it, so DOS gives 0 then the scan code.
#include "platform/pc/pc_key_codes.h"

#include <cstddef>

namespace platform {

namespace {

constexpr uint16_t none = 0xFFFF;

// Scan code in the high byte, character in the low one; 0 as the character
// makes an extended key.
struct Row {
    uint16_t normal, shift, ctrl, alt;
};

constexpr uint16_t letter(uint8_t scan, char c, int which) {
    return which == 0   ? uint16_t(scan << 8 | uint8_t(c))
           : which == 1 ? uint16_t(scan << 8 | uint8_t(c - 'a' + 'A'))
           : which == 2 ? uint16_t(scan << 8 | uint8_t(c - 'a' + 1))
                        : uint16_t(scan << 8);
}
constexpr Row letter_row(uint8_t scan, char c) {
    return {letter(scan, c, 0), letter(scan, c, 1), letter(scan, c, 2), letter(scan, c, 3)};
}
// F1-F10 run in four blocks of scan codes; F11 and F12 came later.
constexpr Row function_row(int n) {
    return n < 10 ? Row{uint16_t((0x3B + n) << 8), uint16_t((0x54 + n) << 8),
                        uint16_t((0x5E + n) << 8), uint16_t((0x68 + n) << 8)}
                  : Row{uint16_t((0x85 + n - 10) << 8), uint16_t((0x87 + n - 10) << 8),
                        uint16_t((0x89 + n - 10) << 8), uint16_t((0x8B + n - 10) << 8)};
}

// In the order of PcKey.
constexpr Row rows[] = {
    {none, none, none, none},                // None
    {0x011B, 0x011B, 0x011B, 0x0100},        // Escape
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},        // Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},        // Tab
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},        // Enter
    {0x3920, 0x3920, 0x3920, 0x3920},        // Space
    letter_row(0x1E, 'a'), letter_row(0x30, 'b'), letter_row(0x2E, 'c'), letter_row(0x20, 'd'),
    letter_row(0x12, 'e'), letter_row(0x21, 'f'), letter_row(0x22, 'g'), letter_row(0x23, 'h'),
    letter_row(0x17, 'i'), letter_row(0x24, 'j'), letter_row(0x25, 'k'), letter_row(0x26, 'l'),
    letter_row(0x32, 'm'), letter_row(0x31, 'n'), letter_row(0x18, 'o'), letter_row(0x19, 'p'),
    letter_row(0x10, 'q'), letter_row(0x13, 'r'), letter_row(0x1F, 's'), letter_row(0x14, 't'),
    letter_row(0x16, 'u'), letter_row(0x2F, 'v'), letter_row(0x11, 'w'), letter_row(0x2D, 'x'),
    letter_row(0x15, 'y'), letter_row(0x2C, 'z'),
    {0x0231, 0x0221, none, 0x7800},          // 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},        // 2 @ (Ctrl: the NUL character)
    {0x0433, 0x0423, none, 0x7A00},          // 3 #
    {0x0534, 0x0524, none, 0x7B00},          // 4 $
    {0x0635, 0x0625, none, 0x7C00},          // 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},        // 6 ^
    {0x0837, 0x0826, none, 0x7E00},          // 7 &
    {0x0938, 0x092A, none, 0x7F00},          // 8 *
    {0x0A39, 0x0A28, none, 0x8000},          // 9 (
    {0x0B30, 0x0B29, none, 0x8100},          // 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},        // - _
    {0x0D3D, 0x0D2B, none, 0x8300},          // = +
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},        // [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},        // ] }
    {0x273B, 0x273A, none, 0x2700},          // ; :
    {0x2827, 0x2822, none, 0x2800},          // ' "
    {0x2960, 0x297E, none, 0x2900},          // ` ~
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},        // \ |
    {0x332C, 0x333C, none, 0x3300},          // , <
    {0x342E, 0x343E, none, 0x3400},          // . >
    {0x352F, 0x353F, none, 0x3500},          // / ?
    function_row(0), function_row(1), function_row(2), function_row(3),
    function_row(4), function_row(5), function_row(6), function_row(7),
    function_row(8), function_row(9), function_row(10), function_row(11),
    // The grey keys.
    {0x4800, 0x4800, 0x8D00, 0x9800},        // Up
    {0x5000, 0x5000, 0x9100, 0xA000},        // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},        // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},        // Right
    {0x4700, 0x4700, 0x7700, 0x9700},        // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},        // End
    {0x4900, 0x4900, 0x8400, 0x9900},        // PageUp
    {0x5100, 0x5100, 0x7600, 0xA100},        // PageDown
    {0x5200, 0x5200, 0x9200, 0xA200},        // Insert
    {0x5300, 0x5300, 0x9300, 0xA300},        // Delete
    // The number pad with Num Lock off (on, its normal and shifted columns
    // change places); Alt with its digits types a character code instead.
    {0x5200, 0x5230, 0x9200, none},          // 0 Ins
    {0x4F00, 0x4F31, 0x7500, none},          // 1 End
    {0x5000, 0x5032, 0x9100, none},          // 2 Down
    {0x5100, 0x5133, 0x7600, none},          // 3 PgDn
    {0x4B00, 0x4B34, 0x7300, none},          // 4 Left
    {none, 0x4C35, 0x8F00, none},            // 5
    {0x4D00, 0x4D36, 0x7400, none},          // 6 Right
    {0x4700, 0x4737, 0x7700, none},          // 7 Home
    {0x4800, 0x4838, 0x8D00, none},          // 8 Up
    {0x4900, 0x4939, 0x8400, none},          // 9 PgUp
    {0x5300, 0x532E, 0x9300, none},          // . Del
    {0xE02F, 0xE02F, 0x9500, 0xA400},        // /
    {0x372A, 0x372A, 0x9600, 0x3700},        // *
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},        // -
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},        // +
    {0xE00D, 0xE00D, 0xE00A, 0xA600},        // Enter
};
static_assert(sizeof rows / sizeof rows[0] == size_t(PcKey::PadEnter) + 1, "one row per key");

constexpr size_t key_count = sizeof rows / sizeof rows[0];

bool on_number_pad(PcKey key) { return key >= PcKey::Pad0 && key <= PcKey::PadPeriod; }
bool letter_key(PcKey key) { return key >= PcKey::A && key <= PcKey::Z; }

// The scan code of a key's row (the pad's 5 has only a shifted keystroke).
uint8_t row_scan(size_t k) {
    const uint16_t word = rows[k].normal != none ? rows[k].normal : rows[k].shift;
    return uint8_t(word >> 8);
}

}  // namespace

// The BIOS looks at Alt first, then Ctrl, then Shift.
PcKeystroke pc_keystroke(PcKey key, uint8_t modifiers) {
    const Row& row = rows[size_t(key) < key_count ? size_t(key) : 0];
    bool shifted = modifiers & pc_shift;
    if (on_number_pad(key) && (modifiers & pc_num_lock)) shifted = !shifted;
    if (letter_key(key) && (modifiers & pc_caps_lock)) shifted = !shifted;
    const uint16_t word = (modifiers & pc_alt)    ? row.alt
                          : (modifiers & pc_ctrl) ? row.ctrl
                          : shifted               ? row.shift
                                                  : row.normal;
    if (word == none) return {};
    const uint8_t character = uint8_t(word & 0xFF);
    if (character != 0) return {PcKeystroke::Code, character};
    return {PcKeystroke::Extended, uint8_t(word >> 8)};
}

uint8_t modifiers_of_shift_flags(uint8_t flags) {
    return uint8_t(((flags & 0x03) ? pc_shift : 0) | ((flags & 0x04) ? pc_ctrl : 0) |
                   ((flags & 0x08) ? pc_alt : 0) | ((flags & 0x20) ? pc_num_lock : 0) |
                   ((flags & 0x40) ? pc_caps_lock : 0));
}

PcKey pc_key_of_scan(uint8_t scan) {
    for (size_t k = 1; k < key_count; k++)
        if (row_scan(k) == scan) return PcKey(k);
    return PcKey::None;
}

// Make codes stop below 80h, where the BIOS's own codes for the later keys
// begin (E0h stands for the pad's / and Enter).
uint8_t pc_make_code(PcKey key) {
    if (key == PcKey::None || size_t(key) >= key_count) return 0;
    const uint8_t scan = row_scan(size_t(key));
    return scan < 0x80 ? scan : 0;
}

bool comes_as_text(const PcKeystroke& k, uint8_t modifiers) {
    return !(modifiers & (pc_ctrl | pc_alt)) && k.kind == PcKeystroke::Code && k.value >= 0x20 &&
           k.value < 0x7F;
}

}  // namespace platform
