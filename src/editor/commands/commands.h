// Private: the menu commands, each found by its entry's exact text.
#pragma once
#include <cstdint>

#include "editor/state.h"

constexpr int16_t no_tool = -1;

// A command that chooses a tool names it, so that the tool is known by its
// entry's text; without an action, choosing the tool is all it does.
struct command {
    const char* name;
    void (*action)();
    int16_t tool = no_tool;

    void run() const {
        if (action)
            action();
        else
            drawmode = drawmodetype(tool);
    }
};

// Runs the command added beside the first menus' ones whose name is `text`;
// false when there is none.
bool run_added_command(const char* text);
// Runs the command an entry of that text runs; false when there is none.
bool run_command(const char* text);
// The name of the command that chooses `tool`, null when none does.
const char* added_tool_command(int16_t tool);
// The text of the entry that chooses the current tool: the command that
// names it, else the last command that changed the tool; empty when neither.
const char* tool_entry_text();
