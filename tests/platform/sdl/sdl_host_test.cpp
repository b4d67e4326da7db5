// The SDL host on SDL's offscreen video driver: what the window shows, how
// the pointer maps back, and what key and window events give the PC.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/dac_colour.h"
#include "platform/pc/pointer_image.h"
#include "platform/pc/window_view.h"

namespace platform {
namespace {

// Runs a real SdlHost against an EmulatedPC without a screen: each test changes PC state or queues
// made-up SDL events, then checks the pixels read back from the renderer or what the PC reports
// through its mouse, key and port calls. The fixture opens the host, attaches it to the PC, sets
// mode 13h and resets the mouse, in that order, and detaches it at the end. Queued events take
// effect only when the host is pumped. Some tests pump it directly, others rely on the PC's own
// polling calls reaching the attached host, because the timing of those reads is what they check.
uint32_t argb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
// Alpha is FF because the tests compare whole 32-bit pixels, alpha byte included.
constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;

// pc is declared before host, so host is destroyed first. TearDown therefore detaches it while
// both still exist, and pc never keeps a pointer to a dead host.
class SdlHostTest : public ::testing::Test {
protected:
    // The driver name must be in the environment before open, since SDL reads it when video
    // starts. A skip returns from here with nothing attached, and TearDown still runs, so
    // detaching has to work without an earlier attach.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!host.open("mosak test")) GTEST_SKIP() << "no video driver: " << host.error();
        pc.attach(&host);
        pc.set_mode(mode_13h);
        pc.mouse_reset();
    }
    void TearDown() override { pc.attach(nullptr); }

    // Demands that the renderer's output size equals the window size, which lets tests use the
    // same numbers for event coordinates and for pixels read back. A failed ASSERT leaves only
    // this helper, not the calling test.
    void resize(int w, int h) {
        SDL_SetWindowSize(host.window(), w, h);
        host.pump(pc, false);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(host.renderer(), &ow, &oh);
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
    }

    // The window's pixels as 0xAARRGGBB, row after row.
    std::vector<uint32_t> shown(int& w, int& h) {
        // Presents directly instead of pumping, so the pixels show the PC's state at this moment
        // whether or not the host thinks a frame is due.
        host.present(pc);
        SDL_GetRendererOutputSize(host.renderer(), &w, &h);
        std::vector<uint32_t> px(size_t(w) * h);
        EXPECT_EQ(SDL_RenderReadPixels(host.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                       w * 4),
                  0)
            << SDL_GetError();
        return px;
    }

    // Reads the DAC as it is now, so an expected colour must be taken before a test changes that
    // register again.
    uint32_t dac_colour(uint8_t index) const {
        return argb(dac_to_8bit(pc.dac[index][0]), dac_to_8bit(pc.dac[index][1]),
                    dac_to_8bit(pc.dac[index][2]));
    }

    static SDL_Event motion_to(int x, int y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        return ev;
    }
    static SDL_Event button_at(uint32_t type, uint8_t button, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = button;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }
    // A program polling the mouse for a moment: held-back events then apply.
    void let_the_program_see_the_buttons() {
        // The values read are thrown away; the calls matter, since the host paces held-back events
        // by the program's mouse reads and by time. The last pump applies what came due during the
        // delay.
        int16_t x, y;
        uint8_t buttons;
        for (int i = 0; i < 8; i++) pc.mouse_status(x, y, buttons);
        SDL_Delay(20);
        host.pump(pc, false);
    }
    // SDL copies the event into its queue, so passing a local is fine. It pumps after every event,
    // so a test that needs several events to arrive together must call SDL_PushEvent itself.
    void push(SDL_Event ev) {
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        host.pump(pc, false);
    }
    // Pushed events do not alter SDL's own keyboard state, so the modifiers have to travel inside
    // the event.
    void key(SDL_Keycode sym, SDL_Scancode sc, uint16_t mod, bool down = true) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.scancode = sc;
        ev.key.keysym.mod = mod;
        push(ev);
    }
    // The event starts zeroed and at most size - 1 bytes are copied, so the text is always
    // terminated; a longer string would be cut.
    void text(const char* utf8) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
        push(ev);
    }
    // xrel and yrel stay 0 in these tests even where motion is expected, so the PC's motion counts
    // must come from the change of position.
    void pointer(int x, int y, int xrel = 0, int yrel = 0) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.xrel = xrel;
        ev.motion.yrel = yrel;
        push(ev);
    }
    // Empties the buffer as it reads, so each call returns only the keys since the last one. An
    // extended key shows up as two entries, 0 and then its code.
    std::vector<int> keys() {
        std::vector<int> out;
        while (pc.key_waiting()) out.push_back(pc.read_key());
        return out;
    }

    EmulatedPC pc;
    SdlHost host;
};

// Every 6-bit level in each component, so the whole conversion is checked.
void load_test_palette(EmulatedPC& pc) {
    // 7 is odd, so i * 7 + 5 runs through all 64 levels just as i does. Entry 10 becomes (10, 11,
    // 53). Entries 64 apart share a colour.
    for (int i = 0; i < 256; i++)
        pc.set_dac_register(uint8_t(i), uint8_t(i % 64), uint8_t((i * 7 + 5) % 64), uint8_t(63 - i % 64));
}

// One pixel right adds 3 and one down adds 7, neither a multiple of 64, so neighbours differ in
// colour under the test palette and a picture shifted by one pixel shows. Pixel (100, 50) holds
// 650 mod 256 = 138.
void fill_test_frame(EmulatedPC& pc) {
    for (int y = 0; y < screen_height; y++)
        for (int x = 0; x < screen_width; x++) pc.vram[y * screen_width + x] = uint8_t(x * 3 + y * 7);
}

TEST_F(SdlHostTest, OpensAtTheLargestWholeMultipleThatFitsTheDesktop) {
    SDL_Rect desk;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desk), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window(), &w, &h);
    // The division rounds down, so the equalities below fail if the width is not an exact multiple
    // or the height uses another scale: a width of 960 gives 3 and demands a height of 600.
    const int scale = w / screen_width;
    EXPECT_GE(scale, 1);
    EXPECT_EQ(w, screen_width * scale);
    EXPECT_EQ(h, screen_height * scale);
    EXPECT_GT(screen_width * (scale + 1), desk.w - 0) << "a larger multiple would still fit";
    EXPECT_TRUE(host.software_renderer());
}

TEST_F(SdlHostTest, ShowsTheFrameThroughTheDacScaledAndLetterboxed) {
    // Scale 3 would need 960 x 600, so 2 is the largest that fits; the bars are (700 - 640) / 2 =
    // 30 and (450 - 400) / 2 = 25.
    resize(700, 450);  // scale 2: 640 x 400 at (30, 25)
    load_test_palette(pc);
    fill_test_frame(pc);
    const ViewRect v = host.view();
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.y, 25);
    EXPECT_EQ(v.w, 640);
    EXPECT_EQ(v.h, 400);

    int w, h;
    const std::vector<uint32_t> px = shown(w, h);
    // Both loops stop after five bad pixels, so a broken picture does not print hundreds of
    // thousands of failures.
    int wrong = 0;
    for (int oy = 0; oy < h && wrong < 5; oy++)
        for (int ox = 0; ox < w && wrong < 5; ox++) {
            const bool inside = ox >= 30 && ox < 670 && oy >= 25 && oy < 425;
            // Works backwards from output to screen: output (231, 126) is 201 / 2 = 100 across and
            // 101 / 2 = 50 down. The subtraction is evaluated only inside the picture, so the
            // index never goes negative.
            const uint32_t want =
                inside ? dac_colour(pc.vram[(ox - 30) / 2 + screen_width * ((oy - 25) / 2)]) : black;
            if (px[size_t(oy) * w + ox] != want) {
                ADD_FAILURE() << "output (" << ox << ", " << oy << "): " << std::hex
                              << px[size_t(oy) * w + ox] << " instead of " << want;
                wrong++;
            }
        }
}

TEST_F(SdlHostTest, TallPixelsAreOnePointTwoTimesAsTallAndToggleBack) {
    // 200 rows x 2 x 1.2 gives 480, which leaves (560 - 480) / 2 = 40 above and below.
    resize(700, 560);  // 4:3 at scale 2: 640 x 480 at (30, 40)
    // Every pixel holds its own row number, so the colour of an output row tells which screen row
    // it came from.
    for (int y = 0; y < screen_height; y++) std::memset(pc.vram + y * screen_width, y, screen_width);
    // Grey levels 0..199 would repeat in 6 bits; give every row its own colour.
    for (int i = 0; i < 200; i++) pc.set_dac_register(uint8_t(i), uint8_t(i % 64), uint8_t(i / 64), 0);

    key(SDLK_a, SDL_SCANCODE_A, KMOD_LALT);
    // The letter may also arrive as text after the shortcut; the empty buffer below shows that
    // neither event reached the program.
    text("a");
    ASSERT_TRUE(host.tall_pixels());
    EXPECT_TRUE(keys().empty()) << "Alt+A is the host's own";

    const ViewRect v = host.view();
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.y, 40);
    EXPECT_EQ(v.w, 640);
    EXPECT_EQ(v.h, 480);

    int w, h;
    const std::vector<uint32_t> px = shown(w, h);
    std::vector<int> rows_of(200, 0);
    int last = -1;
    for (int oy = 0; oy < h; oy++) {
        const uint32_t left = px[size_t(oy) * w + 30];
        if (oy < 40 || oy >= 520) {
            EXPECT_EQ(left, black) << "bar row " << oy;
            continue;
        }
        EXPECT_EQ(px[size_t(oy) * w + 29], black) << "left bar, row " << oy;
        EXPECT_EQ(px[size_t(oy) * w + 670], black) << "right bar, row " << oy;
        EXPECT_EQ(px[size_t(oy) * w + 669], left) << "rows are one colour, row " << oy;
        int row = -1;
        // The palette gives each of the 200 rows a different colour, so at most one r can match.
        for (int r = 0; r < 200; r++)
            if (dac_colour(uint8_t(r)) == left) row = r;
        // With the check below, each output row repeats the last screen row or moves on by one, so
        // none is skipped or drawn out of order.
        ASSERT_GE(row, last) << "output row " << oy;
        ASSERT_LE(row, last + 1) << "output row " << oy;
        last = row;
        rows_of[row]++;
    }
    // 480 output rows over 200 screen rows is 2.4 each, so whole rows must come out 2 or 3 high:
    // 120 of the one and 80 of the other.
    for (int r = 0; r < 200; r++) EXPECT_TRUE(rows_of[r] == 2 || rows_of[r] == 3) << "row " << r;

    key(SDLK_a, SDL_SCANCODE_A, KMOD_RALT);
    EXPECT_FALSE(host.tall_pixels());
    EXPECT_EQ(host.view().h, 400);
}

TEST_F(SdlHostTest, FullscreenAndBackGivesTheWindowItsOldSizeAndView) {
    // The largest picture here is scale 3, 960 x 600, with bars of 20 and 50; the view must return
    // to exactly that at the end.
    resize(1000, 700);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    // Several passes, so that window events raised by the switch itself are handled before the
    // flags are read.
    for (int i = 0; i < 5; i++) host.pump(pc, false);
    EXPECT_TRUE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(keys().empty()) << "Alt+Enter is the host's own";

    key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    for (int i = 0; i < 5; i++) host.pump(pc, false);
    EXPECT_FALSE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN);
    // Window size and renderer output are read separately, since one could be restored while the
    // other kept its fullscreen size.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(host.window(), &ww, &wh);
    SDL_GetRendererOutputSize(host.renderer(), &ow, &oh);
    EXPECT_EQ(ww, 1000);
    EXPECT_EQ(wh, 700);
    EXPECT_EQ(ow, 1000);
    EXPECT_EQ(oh, 700);
    const ViewRect v = host.view();
    EXPECT_EQ(v.x, 20);
    EXPECT_EQ(v.y, 50);
    EXPECT_EQ(v.w, 960);
    EXPECT_EQ(v.h, 600);
}

TEST_F(SdlHostTest, CursorIsDrawnOnlyAtCounterZeroAndNeverIntoVideoMemory) {
    resize(640, 400);  // scale 2, no bars
    // One value everywhere gives the cursor a plain background and lets the loop further down
    // notice any byte the drawing changed.
    std::memset(pc.vram, 1, video_memory_size);
    const uint32_t blue = dac_colour(1);
    // In this mode the mouse driver counts x in 640 steps and y in 200, so x is twice the screen
    // pixel and y equals it.
    pc.host_mouse_move_to(200, 50);  // screen pixel (100, 50)
    // Takes the top left output pixel of the 2 x 2 block that stands for one screen pixel.
    auto at = [](const std::vector<uint32_t>& px, int w, int sx, int sy) {
        return px[size_t(sy * 2) * w + sx * 2];
    };

    int w, h;
    std::vector<uint32_t> px = shown(w, h);  // counter -1 after the reset
    for (int dy = 0; dy < cursor_height; dy++)
        for (int dx = 0; dx < cursor_width; dx++) ASSERT_EQ(at(px, w, 100 + dx, 50 + dy), blue);

    pc.mouse_show();
    px = shown(w, h);
    for (int dy = 0; dy < cursor_height; dy++)
        for (int dx = 0; dx < cursor_width; dx++) {
            const char c = cursor_shape[dy][dx];
            // Any character other than X and a dot is transparent, so the picture's own colour
            // must show through there.
            const uint32_t want = c == 'X' ? black : c == '.' ? white : blue;
            EXPECT_EQ(at(px, w, 100 + dx, 50 + dy), want) << dx << ", " << dy;
        }
    EXPECT_EQ(at(px, w, 100, 50), black) << "the hot spot is the tip";
    EXPECT_EQ(at(px, w, 101, 52), white);
    for (int i = 0; i < video_memory_size; i++) ASSERT_EQ(pc.vram[i], 1) << i;

    // The calls nest: the counter goes from 0 to -1, to -2, and one show brings it back only to
    // -1, so the cursor must stay hidden.
    pc.mouse_hide();
    pc.mouse_hide();
    pc.mouse_show();  // counter -1 again
    px = shown(w, h);
    EXPECT_EQ(at(px, w, 100, 50), blue);
    EXPECT_EQ(at(px, w, 101, 52), blue);
}

TEST_F(SdlHostTest, FramesArePresentedOnlyWhenSomethingChanged) {
    fill_test_frame(pc);
    for (int i = 0; i < 40; i++) {  // the window's first events ask for a redraw
        host.pump(pc, false);
        SDL_Delay(1);
    }
    const uint64_t before = host.frames_presented();
    for (int i = 0; i < 40; i++) {
        host.pump(pc, false);
        SDL_Delay(1);
    }
    EXPECT_EQ(host.frames_presented(), before) << "nothing changed";

    // Pumps until the count moves, at most 1000 times with a pause in between, because a frame
    // need not come on the very next pass. It is true only for exactly one new frame; if none
    // comes, the count is still n and it returns false.
    auto frame_follows = [&] {
        const uint64_t n = host.frames_presented();
        for (int i = 0; i < 1000 && host.frames_presented() == n; i++) {
            host.pump(pc, false);
            SDL_Delay(1);
        }
        return host.frames_presented() == n + 1;
    };
    pc.vram[12345] ^= 0xFF;
    EXPECT_TRUE(frame_follows()) << "video memory";
    // Changes the register used by the top left pixel, so the new colour really alters the
    // picture.
    pc.set_dac_register(pc.vram[0], 1, 2, 3);
    EXPECT_TRUE(frame_follows()) << "DAC";
    pc.mouse_show();
    EXPECT_TRUE(frame_follows()) << "cursor shown";
    pc.host_mouse_move_to(10, 10);
    EXPECT_TRUE(frame_follows()) << "cursor moved";
}

TEST_F(SdlHostTest, PointerMapsThroughTheLetterboxIntoDriverUnits) {
    resize(700, 450);  // picture at (30, 25), 2 output pixels per screen pixel
    // At scale 2 an output pixel is one driver unit across but half a unit down: (231, 125) gives
    // 231 - 30 = 201 and (125 - 25) / 2 = 50. A point in a bar goes to the nearest edge, each axis
    // on its own, so (100, 440) keeps x = 70 and gets y = 199.
    const struct {
        int x, y;
        int16_t want_x, want_y;
    } cases[] = {
        {30, 25, 0, 0},          // top left corner of the picture
        {231, 125, 201, 50},     // screen pixel (100, 50), right half of it
        {230, 124, 200, 49},
        {669, 424, 639, 199},    // bottom right corner
        {5, 5, 0, 0},            // in the bars: clamped
        {699, 449, 639, 199},
        {100, 440, 70, 199},
    };
    for (const auto& c : cases) {
        pointer(c.x, c.y);
        EXPECT_EQ(pc.mouse_x(), c.want_x) << c.x << ", " << c.y;
        EXPECT_EQ(pc.mouse_y(), c.want_y) << c.x << ", " << c.y;
    }

    // Two mickeys per screen pixel on both axes.
    int16_t dx, dy;
    pointer(300, 200);
    // Reading clears the counts, so this throws away the motion left by the cases above and the
    // next read covers one move only.
    pc.mouse_read_motion(dx, dy);
    pointer(310, 204);  // 5 x 2 screen pixels
    pc.mouse_read_motion(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 4);

    pc.mouse_set_x_range(100, 200);
    pc.mouse_set_y_range(20, 40);
    // Unclamped this is x = 570 and y = (400 - 25) / 2 = 187, both past the ranges just set.
    pointer(600, 400);
    EXPECT_EQ(pc.mouse_x(), 200);
    EXPECT_EQ(pc.mouse_y(), 40);
    pc.mouse_read_motion(dx, dy);
    // The last position was x = 310 - 30 = 280 and y = (204 - 25) / 2 = 89, so the counts are 290
    // and 196 although the cursor stopped at the limits.
    EXPECT_EQ(dx, 570 - 280) << "motion counts where the range stops the cursor";
    EXPECT_EQ(dy, 2 * (187 - 89));

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 600;
    press.button.y = 400;
    push(press);
    let_the_program_see_the_buttons();
    // Bit 0 is the left button and bit 1 the right, so the states run 2, 3, then 2 again when only
    // the left is released.
    EXPECT_EQ(pc.mouse_buttons(), 2);
    press.button.button = SDL_BUTTON_LEFT;
    push(press);
    let_the_program_see_the_buttons();
    EXPECT_EQ(pc.mouse_buttons(), 3);
    press.type = SDL_MOUSEBUTTONUP;
    push(press);
    let_the_program_see_the_buttons();
    EXPECT_EQ(pc.mouse_buttons(), 2);
}

TEST_F(SdlHostTest, MovesWithAButtonHeldArriveOneAPass) {
    pointer(100, 100);
    push(button_at(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    // The press must have been applied before the burst is queued, since moves are spread out here
    // because a button is held.
    let_the_program_see_the_buttons();
    ASSERT_EQ(pc.mouse_buttons(), 1);
    const std::pair<int16_t, int16_t> start(pc.mouse_x(), pc.mouse_y());
    // A stroke arriving in one burst: each corner must be seen on its own.
    for (SDL_Event corner : {motion_to(300, 100), motion_to(300, 300), motion_to(500, 300)})
        ASSERT_EQ(SDL_PushEvent(&corner), 1);
    std::vector<std::pair<int16_t, int16_t>> seen;
    int16_t x, y;
    uint8_t buttons;
    // Only mouse reads happen in this loop, with no direct pump, so the program's own polling has
    // to bring in the moves. Repeated positions are recorded once, which leaves the start and
    // three corners.
    for (int i = 0; i < 30; i++) {
        pc.mouse_status(x, y, buttons);
        if (seen.empty() || seen.back() != std::make_pair(x, y)) seen.emplace_back(x, y);
    }
    ASSERT_EQ(seen.size(), 4u) << "the start and every corner of the stroke are read";
    EXPECT_EQ(seen.front(), start);
}

TEST_F(SdlHostTest, PressAfterAMoveWaitsForThePassThatReadTheOldPlace) {
    pointer(100, 100);
    let_the_program_see_the_buttons();
    SDL_Event motion = motion_to(400, 300);
    SDL_Event down = button_at(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300);
    // Queued without push, which would pump in between and deliver the move before the press
    // existed.
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    // A pass that read x before the move reads y and the buttons after it:
    // it must not see the press, or the press would act at old x, new y.
    int16_t x, y;
    uint8_t buttons;
    pc.mouse_status(x, y, buttons);  // the move lands here
    const int16_t moved_x = x, moved_y = y;
    // A program that fetches x, y and buttons by separate calls needs three reads a pass. These
    // two stand for the rest of the pass in which the move landed, so neither may show the press.
    pc.mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    pc.mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    for (int i = 0; i < 3 && buttons == 0; i++) pc.mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 1) << "the press follows once the pass is over";
    EXPECT_EQ(x, moved_x);
    EXPECT_EQ(y, moved_y);
}

TEST_F(SdlHostTest, QuickClickIsSeenPressedWhereItLandsThenReleased) {
    pointer(100, 100);
    SDL_Event motion = motion_to(400, 300);
    SDL_Event down = button_at(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300);
    SDL_Event up = button_at(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300);
    SDL_Event away = motion_to(500, 300);
    // A click as a tool that synthesises input sends it: all in one batch.
    for (SDL_Event* ev : {&motion, &down, &up, &away}) ASSERT_EQ(SDL_PushEvent(ev), 1);

    int16_t x, y;
    uint8_t buttons = 0;
    for (int i = 0; i < 6 && buttons == 0; i++) pc.mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 1) << "the press must not be lost to the release behind it";
    const int16_t pressed_x = x;
    // The release is already queued; it must stay back during these reads, and so must the motion
    // behind it.
    for (int i = 0; i < 3; i++) pc.mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 1) << "the press lasts several reads";
    EXPECT_EQ(x, pressed_x) << "nothing after the press moves the pointer meanwhile";
    // The first round lets the release through, the second the motion, so the queue keeps its
    // order.
    let_the_program_see_the_buttons();
    EXPECT_EQ(pc.mouse_buttons(), 0);
    let_the_program_see_the_buttons();
    EXPECT_NE(pc.mouse_x(), pressed_x) << "the motion after the release follows it";
}

TEST_F(SdlHostTest, KeysAndTextReachTheBiosBuffer) {
    text("a\xC3\xA9\xE2\x98\xBA");      // a, é, smiling face
    key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    text("c");                           // sent by some systems with Ctrl+C: not a second key
    key(SDLK_UP, SDL_SCANCODE_UP, 0);
    key(SDLK_F1, SDL_SCANCODE_F1, 0);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
    key(SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
    text("x");                           // Alt+letter gives 0 then its scan code, not the text
    key(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL);  // Ctrl+Break gives nothing
    // The text gives 'a', 130 and 1, Ctrl+C gives 3, Up 0 and 72, F1 0 and 59, Enter 13, Alt+X 0
    // and 45. The letters sent as text after Ctrl+C and Alt+X add nothing.
    EXPECT_EQ(keys(), (std::vector<int>{'a', 130, 1, 3, 0, 72, 0, 59, 13, 0, 45}));
    EXPECT_FALSE(pc.quit_requested());
}

TEST_F(SdlHostTest, ScanCodesAndShiftFlagsFollowTheKeys) {
    key(SDLK_a, SDL_SCANCODE_A, 0);
    EXPECT_EQ(pc.in(0x60), 0x1E);
    key(SDLK_a, SDL_SCANCODE_A, 0, false);
    // A release is the press code with bit 7 set: 0x1E becomes 0x9E, and 0x2A becomes 0xAA below.
    EXPECT_EQ(pc.in(0x60), 0x9E);
    key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    EXPECT_EQ(pc.in(0x60), 0x2A);
    EXPECT_EQ(pc.shift_flags(), 0x02);
    key(SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT);
    EXPECT_EQ(pc.shift_flags(), 0x82) << "Insert toggles the insert state";
    // The event carries the modifiers as they stand after the release, so bit 0x02 goes. The
    // insert bit 0x80 is a toggle and stays.
    key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, false);
    EXPECT_EQ(pc.in(0x60), 0xAA);
    EXPECT_EQ(pc.shift_flags(), 0x80);
    keys();
}

TEST_F(SdlHostTest, ClosingTheWindowAsksTheProgramToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(pc.quit_requested());
}

TEST_F(SdlHostTest, ProgramStillPollingAfterTheCloseEndsWithStatusZero) {
    // This style starts the test program afresh for the child instead of going on from a bare
    // fork, which suits a process where SDL may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            // A modal dialog that never looks at quit_requested().
            for (int i = 0; i < 5000; i++) {
                // Polling the keyboard is all this program does, so the exit with status 0 must
                // come from inside this call. If it never comes, the loop runs out after some five
                // seconds and status 7 fails the test.
                pc.key_waiting();
                SDL_Delay(1);
            }
            std::exit(7);
        },
        ::testing::ExitedWithCode(0), "");
}

// A title named while the window waits for the program's first picture is
// the title it opens with.
TEST(SdlHostOpening, TheWindowOpensWithTheTitleNamedBeforeIt) {
    // Does without the fixture, whose SetUp would already have opened the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlHost host;
    if (!host.open_on_first_frame("mosak")) GTEST_SKIP() << "no video driver: " << host.error();
    EmulatedPC pc;
    pc.attach(&host);
    host.set_title("mosak - bricks.pat");
    host.pump(pc, false);
    EXPECT_EQ(host.window(), nullptr) << "no picture yet";
    // Setting the mode is what gives the host a picture; the window appears on the pump after it,
    // not here.
    pc.set_mode(mode_13h);
    host.pump(pc, false);
    ASSERT_NE(host.window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(host.window()), "mosak - bricks.pat");
    pc.attach(nullptr);
}

TEST(SdlLetterbox, LargestWholeScaleCentred) {
    // Tall pictures grow in steps of 320 x 240, others in steps of 320 x 200. At 1920 x 1080 tall,
    // scale 5 would need 1200 rows, so 4 gives 1280 x 960 at (320, 60). At a width of 1919, scale
    // 6 misses by one pixel, and the odd bar space rounds down: 319 / 2 = 159.
    const struct {
        int w, h;
        bool tall;
        ViewRect want;
    } cases[] = {
        {320, 200, false, {0, 0, 320, 200}},
        {1920, 1080, false, {160, 40, 1600, 1000}},
        {1919, 1200, false, {159, 100, 1600, 1000}},
        {1920, 1080, true, {320, 60, 1280, 960}},
        {1280, 960, true, {0, 0, 1280, 960}},
        {1279, 960, true, {159, 120, 960, 720}},
        {160, 100, false, {0, 0, 160, 100}},  // smaller than one picture: fitted
    };
    for (const auto& c : cases) {
        const ViewRect v = letterbox(c.w, c.h, c.tall);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.want.h) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace platform
