// Runs a program and reports the windows it made and showed on the X screen:
// every window created on or mapped onto the root while it ran.
//   x_watch_windows <folder> <program> [argument ...]
// prints "created N mapped M status S" (S the program's exit status, or -1).
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x_watch_windows <folder> <program> [argument ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_watch_windows: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);  // watching before the program starts

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(argv[1]) != 0) _exit(126);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return 1;
    XSync(display, False);  // every event of the program's requests is in

    int created = 0, mapped = 0;
    while (XPending(display)) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == CreateNotify) created++;
        if (ev.type == MapNotify) mapped++;
    }
    XCloseDisplay(display);
    std::printf("created %d mapped %d status %d\n", created, mapped, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
