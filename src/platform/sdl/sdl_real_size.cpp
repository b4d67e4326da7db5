/*
 * Asks Xlib directly for a window's width and height, through a function pointer looked up at run
 * time, so the program needs no link to Xlib.
 */
#include "platform/sdl/sdl_real_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using GetAttributes = decltype(&XGetWindowAttributes);

GetAttributes get_attributes() {
    // SDL has loaded Xlib already when it drives an X display; never load it here.
    static GetAttributes f = [] {
        // RTLD_NOLOAD yields a handle only if the library is already in the process. The result is
        // kept for good, null included, so the lookup must wait until SDL has reported an X11
        // window.
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetAttributes>(dlsym(lib, "XGetWindowAttributes")) : nullptr;
    }();
    return f;
}
#endif

}  // namespace

bool real_window_size(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version to know the structure's layout, so it is set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    GetAttributes f = get_attributes();
    if (!f) return false;
    XWindowAttributes a{};
    if (!f(info.info.x11.display, info.info.x11.window, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
#else
    (void)window;
    (void)w;
    (void)h;
    return false;
#endif
}

}  // namespace platform
