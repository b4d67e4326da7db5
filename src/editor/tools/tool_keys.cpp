#include "editor/tools/tool_keys.h"

#include "editor/commands/commands.h"

namespace {

struct tool_key {
    char letter;
    const char* entry;
};

// Mostly the entry's first letter; where two tools share one, a letter of
// the name that is free.
const tool_key tool_keys[] = {
    {'p', "Pencil"},  {'b', "Paintbrush"}, {'a', "Airbrush"}, {'l', "Line"},
    {'f', "Full Box"}, {'e', "Empty Box"}, {'s', "Spill"},    {'r', "Replace"},
    {'h', "Highlight"}, {'v', "Envelop"},  {'w', "Wrap Spill"}, {'d', "Shade"},
    {'g', "Grab Brush"}, {'t', "Stamp"},
};

}  // namespace

bool select_tool_by_key(uint8_t key) {
    const char lower = key >= 'A' && key <= 'Z' ? char(key - 'A' + 'a') : char(key);
    for (const tool_key& k : tool_keys)
        if (k.letter == lower) return run_command(k.entry);
    return false;
}
