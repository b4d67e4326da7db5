// Waits for the next top-level window of a real size to be mapped on the
// X display, and prints the wall-clock time of that moment in microseconds
// (the same clock as bash's $EPOCHREALTIME). Prints "ready" once it listens,
// so a launch timed after that line cannot be missed.
//
//   desktop_peers_map_wait [timeout_s]     exit status 1 on timeout or no display
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/time.h>

#include <stdio.h>
#include <stdlib.h>

enum { least_side = 64 };  // helper windows of 1 x 1 or 10 x 10 do not count

// A window may be gone again by the time its size is asked for (a splash
// box, a program's short-lived helper): that is no reason to stop watching.
static int ignore_x_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static long long wall_us(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec * 1000000LL + tv.tv_usec;
}

int main(int argc, char** argv) {
    const double timeout_s = argc > 1 ? atof(argv[1]) : 20.0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "desktop_peers_map_wait: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);

    const long long deadline = wall_us() + (long long)(timeout_s * 1e6);
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type != MapNotify || ev.xmap.event != root) continue;
            const long long at = wall_us();
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, ev.xmap.window, &a)) continue;
            if (a.width < least_side || a.height < least_side) continue;
            printf("%lld 0x%lx\n", at, ev.xmap.window);
            XCloseDisplay(display);
            return 0;
        }
        const long long left = deadline - wall_us();
        if (left <= 0) break;
        poll(&fd, 1, (int)(left / 1000 + 1));
    }
    fprintf(stderr, "desktop_peers_map_wait: no window mapped in %.0f s\n", timeout_s);
    XCloseDisplay(display);
    return 1;
}
