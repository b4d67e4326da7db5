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

SDL_Event motion_event(int x, int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    return ev;
}

SDL_Event text_event(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    return ev;
}

// The PC in mode 13h on an offscreen window.
struct SdlHostWaiting : ::testing::Test {
    EmulatedPC pc;
    SdlHost host;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!host.open("mosak wait test")) GTEST_SKIP() << "no video driver: " << host.error();
        pc.attach(&host);
        pc.set_mode(mode_13h);
        pc.mouse_reset();
    }
    void TearDown() override { pc.attach(nullptr); }
};

// A click, then a key, while the program polls the keyboard only (as it
// does while it waits for any key): the mouse reads that pace a click never
// come, yet the key must.
TEST_F(SdlHostWaiting, AKeyBehindAClickReachesAProgramReadingOnlyKeys) {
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
}

// A move and a click arriving together while the program idles reading x,
// y and the buttons, each a call of its own: the press is seen only in a
// pass whose x and y were both read after the move.
TEST_F(SdlHostWaiting, AClickBehindAMoveToAnIdleProgramComesWithBothCoordinates) {
    int16_t x = 0, y = 0, ignored = 0;
    uint8_t buttons = 0, unused = 0;
    for (int pass = 0; pass < 200 && !pc.program_waiting(); pass++) pc.mouse_status(x, y, buttons);
    ASSERT_TRUE(pc.program_waiting());
    const int16_t start_x = x, start_y = y;

    const ViewRect v = host.view();
    const int wx = v.x + v.w / 8, wy = v.y + v.h / 40;
    SDL_Event events[] = {motion_event(wx, wy), button_event(SDL_MOUSEBUTTONDOWN, wx, wy),
                          button_event(SDL_MOUSEBUTTONUP, wx, wy)};

    // An event of no meaning wakes the idle read of x without a change.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&wake), 1) << SDL_GetError();
    bool pressed_seen = false;
    for (int pass = 0; pass < 5000 && !pressed_seen; pass++) {
        int16_t px = 0, py = 0;
        pc.mouse_status(px, ignored, unused);
        // They arrive while the program is between its reads of x and y.
        if (pass == 0) {
            for (SDL_Event& ev : events) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        }
        pc.mouse_status(ignored, py, unused);
        pc.mouse_status(ignored, ignored, buttons);
        if (buttons != 0) {
            pressed_seen = true;
            EXPECT_NE(px, start_x) << "x from before the move under the press";
            EXPECT_NE(py, start_y) << "y from before the move under the press";
        }
        SDL_Delay(1);
    }
    EXPECT_TRUE(pressed_seen);
}

}  // namespace
}  // namespace platform
