/*
 * Sorts host key presses into keystrokes for the PC, actions for the view and characters left to
 * arrive as text, and turns that text from UTF-8 into code page 437 bytes. A key is either given a
 * keystroke or left to the text path, so it is not entered twice. The text path looks up each
 * decoded code point in a sorted reverse table built on first use.
 */
#include "platform/pc/key_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pc/emulated_pc.h"

namespace platform {

KeyAction key_action(PcKey key, uint8_t modifiers) {
    const bool alt = modifiers & pc_alt, ctrl = modifiers & pc_ctrl;
    if (alt && !ctrl) {
        if (key == PcKey::A) return {KeyAction::ToggleAspect, 0};
        if (key == PcKey::Enter || key == PcKey::PadEnter) return {KeyAction::ToggleFullscreen, 0};
    }
    // Ctrl and Alt together are AltGr on some systems: its characters arrive as text.
    const uint8_t plain = uint8_t(modifiers & ~(pc_ctrl | pc_alt));
    // Tests the key as if Ctrl and Alt were up: with both held, Q would give a plain 'q', so it is
    // left to the text. F1 gives no character, so it goes on and becomes its Alt keystroke,
    // extended code 68h.
    if (alt && ctrl && comes_as_text(pc_keystroke(key, plain), plain)) return {};
    const PcKeystroke stroke = pc_keystroke(key, modifiers);
    if (comes_as_text(stroke, modifiers)) return {};
    switch (stroke.kind) {
        case PcKeystroke::Code: return {KeyAction::Code, stroke.value};
        case PcKeystroke::Extended: return {KeyAction::Extended, stroke.value};
        case PcKeystroke::None: break;
    }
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

const Reverse& reverse_table() {
    static const Reverse table = [] {
        Reverse t{};
        for (int b = 0; b < 256; b++) t[b] = {cp437_to_unicode[b], uint8_t(b)};
        std::copy(std::begin(alternates), std::end(alternates), t.begin() + 256);
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

int unicode_to_cp437(uint32_t cp) {
    if (cp == 0 || cp > 0xFFFF) return -1;
    const Reverse& t = reverse_table();
    // Pairs sort by code point, then byte, so searching with byte 0 finds the first entry for cp,
    // the lowest byte if there are several. An absent cp lands on a larger one or the end.
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<uint16_t, uint8_t>(uint16_t(cp), 0));
    if (it == t.end() || it->first != cp) return -1;
    return it->second;
}

std::string utf8_to_cp437(const char* text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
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
            // The terminating 0 fails this test too, so a sequence cut short never reads past the
            // end. p stays on the offending byte, which is then decoded as a new start.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (!ok) continue;
        int b = unicode_to_cp437(cp);
        if (b >= 0) out.push_back(char(b));
    }
    return out;
}

}  // namespace platform
