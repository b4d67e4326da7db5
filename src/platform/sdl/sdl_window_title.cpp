/*
 * Sets a window's title, on X in two steps: SDL gets an ASCII rendering, then the UTF-8 bytes are
 * written straight to the window's properties through Xlib. Where the window is not an X11 one,
 * SDL takes the title unchanged.
 */
#include "platform/sdl/sdl_window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Dashes as '-', any other character past ASCII as '?'.
std::string in_ascii(const char* title) {
    std::string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(title); *p;) {
        if (*p < 0x80) {
            out += char(*p++);
            continue;
        }
        // The UTF-8 bytes of the en and em dash. The tests run left to right, so a string that
        // ends early stops them at its terminator.
        const bool dash = p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0x93 || p[2] == 0x94);
        out += dash ? '-' : '?';
        // Skips the continuation bytes, so a character of several bytes leaves one mark: C3 A9
        // gives a single '?'.
        for (++p; (*p & 0xC0) == 0x80; ++p) {
        }
    }
    return out;
}

bool name_x_window(SDL_Window* window, const char* title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Must come before the properties are written, as SDL sets the UTF-8 name too and would
    // replace it with the ASCII one.
    SDL_SetWindowTitle(window, in_ascii(title).c_str());
    // The same library SDL loaded for the display.
    static void* const lib = dlopen("libX11.so.6", RTLD_LAZY);
    const auto intern = lib ? reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom")) : nullptr;
    const auto change =
        lib ? reinterpret_cast<decltype(&XChangeProperty)>(dlsym(lib, "XChangeProperty")) : nullptr;
    const auto flush = lib ? reinterpret_cast<decltype(&XFlush)>(dlsym(lib, "XFlush")) : nullptr;
    // Still true: the ASCII title is in place, and false would have the caller hand SDL the raw
    // one.
    if (!intern || !change || !flush) return true;
    Display* display = info.info.x11.display;
    const Atom utf8 = intern(display, "UTF8_STRING", False);
    const auto bytes = reinterpret_cast<const unsigned char*>(title);
    for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        change(display, info.info.x11.window, intern(display, property, False), utf8, 8, PropModeReplace,
               bytes, int(std::strlen(title)));
    // Xlib buffers requests; without this the new name could wait for later traffic.
    flush(display);
    return true;
}
#endif

}  // namespace

void set_window_title(SDL_Window* window, const char* title) {
    if (!window) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (name_x_window(window, title)) return;
#endif
    SDL_SetWindowTitle(window, title);
}

}  // namespace platform
