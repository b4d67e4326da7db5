// Private: the menu commands, each found by its entry's exact text.
#pragma once

struct command {
    const char* name;
    void (*action)();
};

// Runs the command added beside the first menus' ones whose name is `text`;
// false when there is none.
bool run_added_command(const char* text);
// Runs the command an entry of that text runs; false when there is none.
bool run_command(const char* text);
