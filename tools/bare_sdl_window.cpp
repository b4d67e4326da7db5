// The floor under mosak's start-up: the emulated PC behind the same SDL host,
// its window opened the same way, on the first frame of mode 13h, with
// nothing of the editor. Runs until the window is closed.
#include "device/device.h"
#include "platform/pc/emulated_pc.h"
#include "platform/sdl/sdl_host.h"

int main() {
    platform::SdlHost host;
    if (!host.open_on_first_frame()) return 1;
    platform::pc().attach(&host);
    initscrn(19);
    showmouse(1);
    while (!quit_requested()) kbhit();
    platform::pc().attach(nullptr);
    return 0;
}
