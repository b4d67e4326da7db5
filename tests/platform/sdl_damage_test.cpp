// Frames drawn in part: the changed area, conversion and cursor inside an
// area, and a window drawn in part looking the same as one drawn whole.
#include "platform/sdl_damage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/emulated_pc.h"
#include "platform/sdl_cursor.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_host.h"

namespace platform {
namespace {

// The checks are non-fatal, so one wrong rectangle reports each field that is off, and `what`
// tells which case it came from.
void expect_rect(const ViewRect& r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

// The box counts both end pixels: for (300, 10) and (5, 150) the width is 300 - 5 + 1 = 296 and
// the height 150 - 10 + 1 = 141.
TEST(SdlDamage, ChangedAreaIsTheBoxAroundEveryDifference) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;  // (x, y) changed
        int x, y, w, h;
    };
    const Case cases[] = {
        {"top left corner", {{0, 0}}, 0, 0, 1, 1},
        {"bottom right corner", {{319, 199}}, 319, 199, 1, 1},
        {"two far apart", {{300, 10}, {5, 150}}, 5, 10, 296, 141},
        {"a row's ends", {{0, 77}, {319, 77}}, 0, 77, 320, 1},
        {"a column", {{40, 3}, {40, 4}, {40, 5}}, 40, 3, 1, 3},
    };
    std::vector<uint8_t> before(video_memory_size);
    for (int i = 0; i < video_memory_size; i++) before[i] = uint8_t(i * 13);
    // Equal buffers give an empty area, not a box of some default size.
    EXPECT_TRUE(is_empty(changed_area(before.data(), before.data())));
    for (const Case& c : cases) {
        std::vector<uint8_t> now = before;
        // Flipping a bit changes the byte whatever it held; a fixed value could equal the old one
        // and leave no difference. Each case starts from a fresh copy, so changes don't add up.
        for (auto [x, y] : c.pixels) now[y * screen_width + x] ^= 0x10;
        expect_rect(changed_area(now.data(), before.data()), c.x, c.y, c.w, c.h, c.what);
    }
}

TEST(SdlDamage, UniteKeepsEitherSideWhenTheOtherIsEmpty) {
    const ViewRect a{10, 20, 5, 5}, b{30, 2, 10, 3}, none{};
    expect_rect(unite(a, none), 10, 20, 5, 5, "a and nothing");
    expect_rect(unite(none, b), 30, 2, 10, 3, "nothing and b");
    // The union runs from the smaller left and top to the larger right and bottom: x from 10 to 40
    // gives 30, y from 2 to 25 gives 23.
    expect_rect(unite(a, b), 10, 2, 30, 23, "a and b");
    // One zero side is enough to be empty. Were the height of 9 counted, the box would stretch to
    // the corner (0, 0).
    expect_rect(unite(ViewRect{0, 0, 0, 9}, b), 30, 2, 10, 3, "a zero-width side is empty");
}

TEST(SdlDamage, CursorAreaIsClippedToTheScreen) {
    expect_rect(cursor_area(100, 50), 100, 50, cursor_width, cursor_height, "inside");
    // What remains is the distance to the edges: 320 - 315 = 5 columns and 200 - 190 = 10 rows.
    expect_rect(cursor_area(315, 190), 315, 190, 5, 10, "at the bottom right");
    // A negative place moves the origin to 0 and takes the hidden part off the size, so the right
    // and bottom edges stay where they were.
    expect_rect(cursor_area(-3, -4), 0, 0, cursor_width - 3, cursor_height - 4, "above and left");
    EXPECT_TRUE(is_empty(cursor_area(320, 10))) << "right of the screen";
    EXPECT_TRUE(is_empty(cursor_area(10, 200))) << "below the screen";
}

// An area's conversion and cursor are the same pixels as in the whole frame.
TEST(SdlDamage, AnAreaDrawsWhatTheWholeFrameHoldsThere) {
    FrameConverter converter(SDL_PIXELFORMAT_ARGB8888);
    // Both conversions below share this converter and palette, so a difference can only come from
    // how an area is handled.
    converter.update_palette(vga_default_palette, 1);
    std::vector<uint8_t> indices(video_memory_size);
    // The row term keeps rows apart. With i * 7 alone each row starts 192 further on, and the
    // pattern repeats every 4 rows (768 is 3 * 256); with it the step is 193, which doesn't repeat
    // within 200 rows, so a wrong row shows.
    for (int i = 0; i < video_memory_size; i++) indices[i] = uint8_t(i * 7 + i / 320);
    std::vector<uint32_t> whole(video_memory_size);
    const int pitch = screen_width * 4;
    converter.convert(indices.data(), whole.data(), pitch);
    const uint32_t outline = 0xFF010203u, fill = 0xFFFEFDFCu;
    const int cx = 100, cy = 60;  // the cursor crosses the left edge of the area below
    draw_cursor(whole.data(), pitch, cx, cy, outline, fill);

    // In turn: an area that cuts 4 columns and 3 rows off the cursor, the full screen, the last
    // pixel alone, and a strip ending at column 99, just left of the cursor, which must get none
    // of it.
    const ViewRect areas[] = {{104, 63, 30, 20}, {0, 0, 320, 200}, {319, 199, 1, 1}, {96, 58, 4, 30}};
    for (const ViewRect& a : areas) {
        // The pitch is in bytes: 12 more is 3 spare pixels a row, so an area 30 wide has rows 33
        // pixels apart.
        const int apitch = a.w * 4 + 12;  // rows further apart than the area is wide
        // The filler marks pixels nobody wrote; the spare ones at the end of each row must still
        // hold it afterwards.
        std::vector<uint32_t> part(size_t(apitch / 4) * a.h, 0xDEADBEEFu);
        converter.convert(indices.data(), a, part.data(), apitch);
        draw_cursor(part.data(), apitch, a, cx, cy, outline, fill);
        // Pixel (0, 0) of an area is the screen's pixel at its corner: for the area at (104, 63)
        // that is whole[63 * 320 + 104].
        for (int y = 0; y < a.h; y++) {
            for (int x = 0; x < a.w; x++)
                ASSERT_EQ(part[size_t(y) * (apitch / 4) + x], whole[size_t(a.y + y) * screen_width + a.x + x])
                    << "area at " << a.x << "," << a.y << ": pixel " << x << "," << y;
            for (int x = a.w; x < apitch / 4; x++)
                ASSERT_EQ(part[size_t(y) * (apitch / 4) + x], 0xDEADBEEFu) << "written past the area";
        }
    }
}

// The real host on SDL's offscreen driver: each frame drawn in part must be
// the frame a whole redraw gives.
class SdlDamageHost : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when video starts, so this has to come before the host opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!host.open("mosak damage test")) GTEST_SKIP() << "no video driver: " << host.error();
        pc.attach(&host);
        pc.set_mode(mode_13h);
        pc.mouse_reset();
        pc.mouse_show();
        // 251 doesn't divide the row length, so each row starts 69 further on than the one above
        // and rows don't line up.
        for (int i = 0; i < video_memory_size; i++) pc.vram[i] = uint8_t(i % 251);
        for (int i = 0; i < 40; i++) {  // the window's first events ask for a redraw
            host.pump(pc, false);
            SDL_Delay(1);
        }
    }
    // Members go in reverse order, the host before the PC, so the PC must let go of the host
    // first. This also runs after a skipped SetUp.
    void TearDown() override { pc.attach(nullptr); }

    std::vector<uint32_t> window_pixels() {
        int w = 0, h = 0;
        // The size is in output pixels, not in the PC's 320 x 200, so the comparison covers
        // scaling too.
        SDL_GetRendererOutputSize(host.renderer(), &w, &h);
        std::vector<uint32_t> px(size_t(w) * h);
        // EXPECT and not ASSERT, since a fatal check can't be used in a function that returns a
        // value.
        EXPECT_EQ(SDL_RenderReadPixels(host.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0)
            << SDL_GetError();
        return px;
    }
    // Pumps until the host has drawn a frame of its own accord.
    bool next_frame() {
        const uint64_t n = host.frames_presented();
        for (int i = 0; i < 1000 && host.frames_presented() == n; i++) {
            host.pump(pc, false);
            SDL_Delay(1);
        }
        // Exactly one frame: running out of pumps fails, and so does a change that takes two
        // frames.
        return host.frames_presented() == n + 1;
    }

    EmulatedPC pc;
    SdlHost host;
};

TEST_F(SdlDamageHost, ThePaletteOrATallShapeRedrawsTheWhole) {
    host.present(pc);
    // Read after the whole redraw, so that only the three frames below could raise it.
    const uint64_t in_part = host.frames_drawn_in_part();
    // A palette entry can colour pixels anywhere, with video memory unchanged.
    pc.set_dac_register(9, 63, 0, 0);
    ASSERT_TRUE(next_frame());
    host.toggle_tall_pixels();
    ASSERT_TRUE(next_frame());
    pc.vram[1000] ^= 1;  // 240 rows to 200 are no whole scale
    ASSERT_TRUE(next_frame());
    EXPECT_EQ(host.frames_drawn_in_part(), in_part);
}

TEST_F(SdlDamageHost, FramesDrawnInPartMatchAWholeRedraw) {
    // Both conditions are fatal because each step below expects a frame drawn in part, which the
    // test above shows doesn't happen at an uneven scale.
    ASSERT_TRUE(host.software_renderer());
    const ViewRect v = host.view();
    ASSERT_EQ(v.w % screen_width, 0) << "the window opens at a whole scale";
    host.present(pc);
    struct Step {
        const char* what;
        void (*change)(EmulatedPC&);
    };
    // The steps build on each other: the write under the cursor relies on the move before it.
    // Mouse x counts two per screen column, so 638 is column 319 and only the cursor's first pixel
    // column and row are on screen.
    const Step steps[] = {
        {"one pixel", [](EmulatedPC& p) { p.vram[150 * screen_width + 7] ^= 0x55; }},
        {"the cursor moves", [](EmulatedPC& p) { p.host_mouse_move_to(40, 30); }},
        {"pixels at both ends", [](EmulatedPC& p) {
             // The first and last bytes make a box as large as the screen, and even that has to
             // count as drawn in part.
             p.vram[0] = 200;
             p.vram[video_memory_size - 1] = 201;
         }},
        {"the cursor leaves at the corner", [](EmulatedPC& p) { p.host_mouse_move_to(638, 199); }},
        {"pixels under the cursor", [](EmulatedPC& p) {
             // Columns 310 to 319 of the last row, ending exactly at the end of video memory.
             std::memset(p.vram + 199 * screen_width + 310, 9, 10);
         }},
        {"the cursor hidden", [](EmulatedPC& p) { p.mouse_hide(); }},
    };
    for (const Step& s : steps) {
        s.change(pc);
        const uint64_t in_part_before = host.frames_drawn_in_part();
        ASSERT_TRUE(next_frame()) << s.what;
        EXPECT_EQ(host.frames_drawn_in_part(), in_part_before + 1) << s.what;
        // The part-drawn picture has to be read before present() draws over it.
        const std::vector<uint32_t> in_part = window_pixels();
        host.present(pc);
        const std::vector<uint32_t> redrawn = window_pixels();
        ASSERT_EQ(in_part.size(), redrawn.size());
        // `first` is set only when the count leaves 0, so it holds the lowest differing index.
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < in_part.size(); i++)
            if (in_part[i] != redrawn[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << s.what << ": first at output pixel " << first;
    }
}

}  // namespace
}  // namespace platform
