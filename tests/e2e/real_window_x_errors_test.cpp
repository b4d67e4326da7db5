// The host's guard against one X error: an event sent to the window after
// it is gone, as SDL's wake-up from a second connection can be at the end,
// read back after SDL has quit. Run in child processes under a private X
// server, as Xlib's default handler ends the process.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/child_process.h"
#include "e2e/virtual_display.h"
#include "platform/sdl/sdl_x11_errors.h"

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
enum class Late { EventToOurWindow, OtherError };

// Exit status of a child that opens a window (guarded or not), destroys it
// with the X error still to come on a second connection, as SDL's wake-up
// can be, quits SDL and only then reads the error: 0 when it lived on, 1
// when Xlib ended it.
int child_status(const std::string& display, bool guarded, Late error) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        if (guarded) platform::guard_x_errors();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) ::_exit(3);
        SDL_Window* w = SDL_CreateWindow("late", 0, 0, 50, 50, 0);
        if (!w) ::_exit(4);
        if (guarded) platform::forgive_late_events_to(w);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) ::_exit(5);
        const Window id = info.info.x11.window;
        // Xlib as SDL loaded it, held past SDL's end.
        void* x = dlopen("libX11.so.6", RTLD_LAZY);
        auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x, "XOpenDisplay"));
        auto destroy = reinterpret_cast<decltype(&XDestroyWindow)>(dlsym(x, "XDestroyWindow"));
        auto send = reinterpret_cast<decltype(&XSendEvent)>(dlsym(x, "XSendEvent"));
        auto sync = reinterpret_cast<decltype(&XSync)>(dlsym(x, "XSync"));
        if (!open || !destroy || !send || !sync) ::_exit(6);
        Display* second = open(nullptr);
        if (!second) ::_exit(7);
        SDL_DestroyWindow(w);
        sync(info.info.x11.display, False);
        if (error == Late::EventToOurWindow) {
            XEvent ev{};
            ev.type = ClientMessage;
            ev.xclient.window = id;
            ev.xclient.format = 32;
            send(second, id, False, NoEventMask, &ev);
        } else {
            destroy(second, id);  // BadWindow too, but not for an event
        }
        SDL_Quit();
        sync(second, False);
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || !child_process::wait_for(pid, 20000, status)) {
        child_process::stop(pid);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RealWindowXErrors, OnlyALateEventToTheGuardedWindowIsForgiven) {
    const std::string xvfb = child_process::find_program("Xvfb");
    if (xvfb.empty()) {
        const char* require = std::getenv("MOSAK_REQUIRE_X");
        if (require && std::string(require) == "1") FAIL() << "MOSAK_REQUIRE_X=1, but Xvfb (package xvfb) is missing";
        GTEST_SKIP() << "needs Xvfb (package xvfb); scripts/install-deps.sh installs it";
    }
    VirtualDisplay display;
    ASSERT_TRUE(display.start(xvfb, 320, 200)) << display.error();
    struct Case {
        bool guarded;
        Late error;
        int status;
    };
    for (const Case& c : {Case{false, Late::EventToOurWindow, 1}, Case{true, Late::EventToOurWindow, 0},
                          Case{true, Late::OtherError, 1}})
        EXPECT_EQ(child_status(display.name(), c.guarded, c.error), c.status)
            << (c.guarded ? "guarded" : "unguarded") << ", "
            << (c.error == Late::EventToOurWindow ? "late event" : "other error");
}
#endif

}  // namespace
