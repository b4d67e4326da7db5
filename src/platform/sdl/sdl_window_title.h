// The window's title, beyond ASCII too.
#pragma once

struct SDL_Window;

namespace platform {

// On X, SDL converts a title through the C library's locale, which the
// program leaves at "C": past ASCII the conversion fails, leaks, and leaves
// the window managers' UTF-8 name at its old text. There SDL gets the title
// in ASCII (the name old window managers show) and the UTF-8 name is written
// as it is; elsewhere SDL sets it all.
void set_window_title(SDL_Window* window, const char* title);

}  // namespace platform
