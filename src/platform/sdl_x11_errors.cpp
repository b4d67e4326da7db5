/*
 * Puts an error handler in front of Xlib's current one, which drops a failed event send to one
 * remembered window and passes other errors on.
 */
#include "platform/sdl_x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

XErrorHandler previous_handler = nullptr;
XID closing_window = 0;

int handle_x_error(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent && e->resourceid == closing_window)
        return 0;
    return previous_handler ? previous_handler(display, e) : 0;
}

}  // namespace
#endif

void ignore_late_events_to(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct before filling it, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL has loaded Xlib already when it drives an X display; never load it here.
    using SetHandler = decltype(&XSetErrorHandler);
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    const auto set_handler = lib ? reinterpret_cast<SetHandler>(dlsym(lib, "XSetErrorHandler")) : nullptr;
    if (!set_handler) return;
    closing_window = info.info.x11.window;
    // Installed once; a later call only changes the window. Installing again would return
    // `handle_x_error` as its own predecessor, and any other error would then recurse without end.
    if (!previous_handler) previous_handler = set_handler(handle_x_error);
#else
    (void)window;
#endif
}

}  // namespace platform
