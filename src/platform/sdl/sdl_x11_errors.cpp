/*
 * Puts an error handler into Xlib that swallows one kind of error for one window and passes the
 * others to the handler it replaced. guard_x_errors installs it; forgive_late_events_to later
 * names the window, and until then nothing is swallowed.
 */
#include "platform/sdl/sdl_x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

XErrorHandler default_handler = nullptr;
XID forgiven_window = 0;

int handle_x_error(Display* display, XErrorEvent* e) {
    if (forgiven_window && e->error_code == BadWindow && e->request_code == X_SendEvent &&
        e->resourceid == forgiven_window)
        return 0;
    return default_handler ? default_handler(display, e) : 0;
}

}  // namespace
#endif

void guard_x_errors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    static bool done = false;
    const char* display = std::getenv("DISPLAY");
    // Installing twice could return handle_x_error itself as the previous handler, and passing an
    // error on would then recurse without end.
    if (done || !display || !*display) return;
    done = true;
    // The same library SDL loads for the display; kept loaded to the end.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY);
    using SetHandler = decltype(&XSetErrorHandler);
    const auto set_handler = lib ? reinterpret_cast<SetHandler>(dlsym(lib, "XSetErrorHandler")) : nullptr;
    if (set_handler) default_handler = set_handler(handle_x_error);
#endif
}

// Needs the window still alive, since SDL supplies its X id. One id is kept: a later call replaces
// it.
void forgive_late_events_to(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        forgiven_window = info.info.x11.window;
#else
    (void)window;
#endif
}

}  // namespace platform
