// Private: one letter for each tool, in either case, read in the main loop.
#pragma once
#include <cstdint>

// Chooses the tool of that letter as its menu entry does (Highlight asks its
// direction); false for any other key.
bool select_tool_by_key(uint8_t key);
