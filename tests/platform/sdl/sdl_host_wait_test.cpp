// The SDL host with a program that waits: events still reach it in order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/pc/emulated_pc.h"
#include "platform/sdl/sdl_host.h"

namespace platform {
namespace {

SDL_Event button_event(uint32_t type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

SDL_Event text_event(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    return ev;
}

// A click, then a key, while the program polls the keyboard only (as it
// does while it waits for any key): the mouse reads that pace a click never
// come, yet the key must.
TEST(SdlHostWaiting, AKeyBehindAClickReachesAProgramReadingOnlyKeys) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EmulatedPC pc;
    SdlHost host;
    if (!host.open("mosak wait test")) GTEST_SKIP() << "no video driver: " << host.error();
    pc.attach(&host);
    pc.set_mode(mode_13h);
    pc.mouse_reset();
    const ViewRect v = host.view();
    const int x = v.x + v.w / 2, y = v.y + v.h / 2;
    SDL_Event events[] = {button_event(SDL_MOUSEBUTTONDOWN, x, y), button_event(SDL_MOUSEBUTTONUP, x, y),
                          text_event("a")};
    for (SDL_Event& ev : events) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();

    bool pressed_seen = false;
    int polls = 0;
    for (; polls < 5000 && !pc.key_waiting(); polls++) {
        pressed_seen = pressed_seen || pc.mouse_buttons() != 0;
        SDL_Delay(1);
    }
    ASSERT_TRUE(pc.key_waiting()) << "the key stayed behind the click";
    EXPECT_EQ(pc.read_key(), 'a');
    EXPECT_TRUE(pressed_seen) << "the press was held for the program to see";
    EXPECT_EQ(pc.mouse_buttons(), 0) << "the release came before the key";
    pc.attach(nullptr);
}

}  // namespace
}  // namespace platform
