// What every host's keyboard hands on, whatever its events look like: a key
// press as a DOS code or an extended key, and typed text as code page 437.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/pc_key_codes.h"

namespace platform {

struct KeyAction {
    enum Kind { None, Code, Extended, ToggleAspect, ToggleFullscreen } kind = None;
    uint8_t value = 0;  // the DOS code, or the scan code after the 0
    bool operator==(const KeyAction& o) const { return kind == o.kind && value == o.value; }
};

// A key press as every host gives it to the PC: Alt+A and Alt+Enter are
// the view's own; printing characters give None, as they arrive as text.
KeyAction key_action(PcKey key, uint8_t modifiers);

// Typed UTF-8 to code page 437 bytes; characters the code page lacks are
// dropped.
std::string utf8_to_cp437(const char* text);
int unicode_to_cp437(uint32_t code_point);  // -1 when there is none

}  // namespace platform
