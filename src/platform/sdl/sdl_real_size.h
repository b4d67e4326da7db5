// The size the display system really gave a window, which SDL's own figure
// can miss: without a window manager a fullscreen request changes nothing
// on an X display, while SDL already counts the desktop's size.
#pragma once

struct SDL_Window;

namespace platform {

// False when the display system cannot be asked (not X, or no Xlib loaded).
bool real_window_size(SDL_Window* window, int& w, int& h);

}  // namespace platform
