// Private: the window's title names the pattern's file, marks unsaved changes
// and tells what the next click will do: "mosak — bricks.pat * — Pencil,
// Wrap Drawing", as desktop programs show a document and its mode.
#pragma once

// At start-up: the title from now on follows every change and save.
void follow_pattern_in_title();
// After a command or a key, which may have changed the file name, the tool
// or Wrap Drawing.
void name_window();
// While a command waits for a click, what the click is for ("Colour Ramp:
// click the far end"); null when the wait is over.
void show_waiting_for(const char* what);
