// An X error that is no fault of the program's and must not end it.
//
// SDL wakes its waiting event loop with an event sent to the window over a
// second connection to the X server. One sent just before the window is
// destroyed at the end can reach the server after the destruction; the
// error comes back when SDL closes that connection, after it has put back
// the error handler it found at start, and Xlib's default handler would end
// the program with status 1 there.
#pragma once

struct SDL_Window;

namespace platform {

// Call before SDL's video starts: when an X display is named, Xlib gets our
// handler first, so that it is the one SDL finds and puts back. It passes
// every error on to Xlib's default handler except the one below.
void guard_x_errors();
// From now on a BadWindow for an event sent to this window is ignored.
void forgive_late_events_to(SDL_Window* window);

}  // namespace platform
