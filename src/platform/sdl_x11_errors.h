// An X error that is no fault of the program's and must not end it.
#pragma once

struct SDL_Window;

namespace platform {

// SDL wakes its waiting event loop with an event sent to the window over a
// second connection to the X server. One sent while the window is being
// destroyed at the end can arrive after it, and Xlib's default answer to
// that BadWindow is to end the program with status 1. From this call on,
// that one error is ignored for this window; every other X error goes on to
// the handler that was there before. Does nothing off X.
void ignore_late_events_to(SDL_Window* window);

}  // namespace platform
