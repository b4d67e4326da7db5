// Private: the window's title names the pattern's file and marks unsaved
// changes, "mosak — bricks.pat *", as desktop programs do.
#pragma once

// At start-up: the title from now on follows every change and save.
void follow_pattern_in_title();
// After a command, which may have changed the file name alone.
void name_window();
