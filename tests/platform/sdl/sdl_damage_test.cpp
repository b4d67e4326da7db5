// Frames drawn in part: the changed area and the list of changed parts,
// conversion and cursor inside an area at any scale, and a window drawn in
// part looking the same as one drawn whole.
#include "platform/sdl/sdl_damage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/pointer_image.h"
#include "platform/sdl/sdl_frame.h"
#include "platform/sdl/sdl_host.h"

namespace platform {
namespace {

void expect_rect(const ViewRect& r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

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
    EXPECT_TRUE(is_empty(changed_area(before.data(), before.data())));
    for (const Case& c : cases) {
        std::vector<uint8_t> now = before;
        for (auto [x, y] : c.pixels) now[y * screen_width + x] ^= 0x10;
        expect_rect(changed_area(now.data(), before.data()), c.x, c.y, c.w, c.h, c.what);
    }
}

TEST(SdlDamage, UniteKeepsEitherSideWhenTheOtherIsEmpty) {
    const ViewRect a{10, 20, 5, 5}, b{30, 2, 10, 3}, none{};
    expect_rect(unite(a, none), 10, 20, 5, 5, "a and nothing");
    expect_rect(unite(none, b), 30, 2, 10, 3, "nothing and b");
    expect_rect(unite(a, b), 10, 2, 30, 23, "a and b");
    expect_rect(unite(ViewRect{0, 0, 0, 9}, b), 30, 2, 10, 3, "a zero-width side is empty");
}

TEST(SdlDamage, CursorAreaIsClippedToTheScreen) {
    expect_rect(cursor_area(100, 50), 100, 50, cursor_width, cursor_height, "inside");
    expect_rect(cursor_area(315, 190), 315, 190, 5, 10, "at the bottom right");
    expect_rect(cursor_area(-3, -4), 0, 0, cursor_width - 3, cursor_height - 4, "above and left");
    EXPECT_TRUE(is_empty(cursor_area(320, 10))) << "right of the screen";
    EXPECT_TRUE(is_empty(cursor_area(10, 200))) << "below the screen";
}

// A screen of varied indices, converted whole with the cursor drawn on it:
// what each area drawn alone must match.
struct WholeFrame {
    static constexpr uint32_t outline = 0xFF010203u, fill = 0xFFFEFDFCu;
    static constexpr int cx = 100, cy = 60;  // the cursor crosses the left edge of the first area
    FrameConverter converter{SDL_PIXELFORMAT_ARGB8888};
    std::vector<uint8_t> indices = std::vector<uint8_t>(video_memory_size);
    std::vector<uint32_t> whole = std::vector<uint32_t>(video_memory_size);

    WholeFrame() {
        converter.update_palette(vga_default_palette, 1);
        for (int i = 0; i < video_memory_size; i++) indices[i] = uint8_t(i * 7 + i / 320);
        converter.convert(indices.data(), whole.data(), screen_width * 4);
        draw_cursor(whole.data(), screen_width * 4, cx, cy, outline, fill);
    }
};

const ViewRect areas_to_draw[] = {{104, 63, 30, 20}, {0, 0, 320, 200}, {319, 199, 1, 1}, {96, 58, 4, 30}};

// An area's conversion and cursor are the same pixels as in the whole frame.
TEST(SdlDamage, AnAreaDrawsWhatTheWholeFrameHoldsThere) {
    const WholeFrame f;
    const auto& [converter, indices, whole] = f;
    for (const ViewRect& a : areas_to_draw) {
        const int apitch = a.w * 4 + 12;  // rows further apart than the area is wide
        std::vector<uint32_t> part(size_t(apitch / 4) * a.h, 0xDEADBEEFu);
        converter.convert_scaled(indices.data(), a, 1, part.data(), apitch);
        draw_cursor(part.data(), apitch, a, f.cx, f.cy, f.outline, f.fill);
        for (int y = 0; y < a.h; y++) {
            for (int x = 0; x < a.w; x++)
                ASSERT_EQ(part[size_t(y) * (apitch / 4) + x], whole[size_t(a.y + y) * screen_width + a.x + x])
                    << "area at " << a.x << "," << a.y << ": pixel " << x << "," << y;
            for (int x = a.w; x < apitch / 4; x++)
                ASSERT_EQ(part[size_t(y) * (apitch / 4) + x], 0xDEADBEEFu) << "written past the area";
        }
    }
}

// Costs as the host gives them with the window at 10x, 3x and 1x.
const RectCost cost_at_10 = rect_cost_at(10), cost_at_3 = rect_cost_at(3), cost_at_1 = rect_cost_at(1);

// Each changed pixel and each `also` pixel inside a rectangle of the list,
// every rectangle on the screen: the parts that make a frame drawn in part.
void expect_covered(const std::vector<ViewRect>& rects, const std::vector<uint8_t>& now,
                    const std::vector<uint8_t>& before, const std::vector<ViewRect>& also, const char* what) {
    std::vector<bool> in(video_memory_size, false);
    for (const ViewRect& r : rects) {
        ASSERT_FALSE(is_empty(r)) << what;
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen_width && r.y + r.h <= screen_height)
            << what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) in[size_t(y) * screen_width + x] = true;
    }
    for (int i = 0; i < video_memory_size; i++) {
        if (now[i] != before[i]) {
            ASSERT_TRUE(in[i]) << what << ": changed pixel " << i % 320 << "," << i / 320;
        }
    }
    for (const ViewRect& r : also)
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                ASSERT_TRUE(in[size_t(y) * screen_width + x]) << what << ": cursor pixel " << x << "," << y;
            }
}

int64_t area_of(const std::vector<ViewRect>& rects) {
    int64_t sum = 0;
    for (const ViewRect& r : rects) sum += int64_t(r.w) * r.h;
    return sum;
}

// The screen tiled with a pattern of digits, as the editor's background is.
std::vector<uint8_t> tiled(const std::vector<const char*>& pattern) {
    const int h = int(pattern.size()), w = int(std::strlen(pattern[0]));
    std::vector<uint8_t> screen(video_memory_size);
    for (int y = 0; y < screen_height; y++)
        for (int x = 0; x < screen_width; x++) screen[size_t(y) * screen_width + x] = uint8_t(pattern[y % h][x % w] - '0');
    return screen;
}

void fill_box(std::vector<uint8_t>& screen, const ViewRect& r, uint8_t colour) {
    for (int y = r.y; y < r.y + r.h; y++) std::memset(&screen[size_t(y) * screen_width + r.x], colour, size_t(r.w));
}

// A pencil dot: its cell in the grid, and the pixel in every copy of the
// 25 x 4 pattern across the screen.
void pencil_dot_retiled(std::vector<uint8_t>& now) {
    fill_box(now, ViewRect{40, 60, 5, 5}, 9);
    for (int y = 1; y < screen_height; y += 4)
        for (int x = 3; x < screen_width; x += 25) now[size_t(y) * screen_width + x] = 9;
}

TEST(SdlDamage, ChangedRectsOfTypicalFrames) {
    const std::vector<const char*> pattern = {"1111111111111111111111112", "1111111111111111111111111",
                                              "1111111111111111111111111", "1111111111111111111111111"};
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>& now);
        RectCost cost;
        std::vector<ViewRect> also;
        size_t least, most;   // rectangles
        int64_t most_area;    // screen pixels in them
    };
    const Case cases[] = {
        {"a pencil dot retiled, 10x", pencil_dot_retiled, cost_at_10, {}, 2, most_changed_rects, 64000 / 20},
        {"a pencil dot retiled, 3x", pencil_dot_retiled, cost_at_3, {}, 1, most_changed_rects, 64000},
        // A menu dropped down over the background, the cursor at its top.
        {"a menu",
         [](std::vector<uint8_t>& now) {
             fill_box(now, ViewRect{50, 9, 60, 70}, 15);
             fill_box(now, ViewRect{52, 11, 40, 6}, 0);
         },
         cost_at_10, {ViewRect{60, 5, cursor_width, cursor_height}}, 1, 2, 60 * 75 + 10 * 14},
        {"a full redraw", [](std::vector<uint8_t>& now) { fill_box(now, ViewRect{0, 0, 320, 200}, 7); },
         cost_at_10, {}, 1, 1, 64000},
        // Every other pixel of every other row at 1x: one rectangle is cheaper.
        {"spread too thin",
         [](std::vector<uint8_t>& now) {
             for (int y = 0; y < screen_height; y += 2)
                 for (int x = y % 4; x < screen_width; x += 2) now[size_t(y) * screen_width + x] ^= 0x40;
         },
         cost_at_1, {}, 1, 1, 64000},
        {"only the cursor moved", [](std::vector<uint8_t>&) {}, cost_at_10,
         {ViewRect{100, 100, cursor_width, cursor_height}, ViewRect{104, 103, cursor_width, cursor_height}}, 1, 2,
         2 * cursor_width * cursor_height},
    };
    const std::vector<uint8_t> before = tiled(pattern);
    for (const Case& c : cases) {
        std::vector<uint8_t> now = before;
        c.change(now);
        const std::vector<ViewRect> rects = changed_rects(now.data(), before.data(), c.also, c.cost);
        expect_covered(rects, now, before, c.also, c.what);
        EXPECT_GE(rects.size(), c.least) << c.what;
        EXPECT_LE(rects.size(), c.most) << c.what;
        EXPECT_LE(area_of(rects), c.most_area) << c.what;
    }
}

TEST(SdlDamage, ChangedRectsOfAFullRedrawOrNothing) {
    std::vector<uint8_t> before(video_memory_size, 3), now(video_memory_size, 4);
    const std::vector<ViewRect> whole = changed_rects(now.data(), before.data(), {}, cost_at_10);
    ASSERT_EQ(whole.size(), 1u);
    expect_rect(whole[0], 0, 0, 320, 200, "a full redraw");
    EXPECT_TRUE(changed_rects(before.data(), before.data(), {}, cost_at_10).empty()) << "nothing changed";

    // Changes spread thin, where rectangles cost more than pixels: the one
    // rectangle around them all.
    now = before;
    for (int y = 7; y < 190; y += 2)
        for (int x = 11 + y % 3; x < 300; x += 9) now[size_t(y) * screen_width + x] = 1;
    const std::vector<ViewRect> thin = changed_rects(now.data(), before.data(), {}, cost_at_1);
    ASSERT_EQ(thin.size(), 1u);
    const ViewRect around = changed_area(now.data(), before.data());
    expect_rect(thin[0], around.x, around.y, around.w, around.h, "spread thin, 1x");
    // Rectangles all but free: a list far too long becomes one rectangle.
    now = before;
    for (int y = 0; y < screen_height; y++)
        for (int x = y % 2; x < screen_width; x += 2) now[size_t(y) * screen_width + x] = 1;
    const std::vector<ViewRect> many = changed_rects(now.data(), before.data(), {}, RectCost{1, 0});
    ASSERT_EQ(many.size(), 1u);
    expect_rect(many[0], 0, 0, 320, 200, "a checkerboard");
}

// A scaled area is the whole frame's conversion, each pixel a block, cut out
// at the area's place, with the cursor drawn the same way.
TEST(SdlDamage, AScaledAreaIsTheWholeFrameCroppedAndScaled) {
    const WholeFrame f;
    const auto& [converter, indices, whole] = f;
    std::vector<ViewRect> areas(std::begin(areas_to_draw), std::end(areas_to_draw));
    areas.push_back({3, 5, 13, 7});
    for (int scale : {1, 2, 3, 7, 10, 13}) {
        for (const ViewRect& a : areas) {
            const int row = a.w * scale + 5;  // rows further apart than the area is wide
            std::vector<uint32_t> part(size_t(row) * a.h * scale, 0xDEADBEEFu);
            converter.convert_scaled(indices.data(), a, scale, part.data(), row * 4);
            draw_cursor(part.data(), row * 4, a, f.cx, f.cy, f.outline, f.fill, scale);
            for (int y = 0; y < a.h * scale; y++) {
                for (int x = 0; x < a.w * scale; x++)
                    ASSERT_EQ(part[size_t(y) * row + x],
                              whole[size_t(a.y + y / scale) * screen_width + a.x + x / scale])
                        << "scale " << scale << ", area at " << a.x << "," << a.y << ": pixel " << x << "," << y;
                for (int x = a.w * scale; x < row; x++)
                    ASSERT_EQ(part[size_t(y) * row + x], 0xDEADBEEFu) << "written past the area";
            }
        }
    }
}

// The real host on SDL's offscreen driver: each frame drawn in part must be
// the frame a whole redraw gives.
class SdlDamageHost : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!host.open("mosak damage test")) GTEST_SKIP() << "no video driver: " << host.error();
        pc.attach(&host);
        pc.set_mode(mode_13h);
        pc.mouse_reset();
        pc.mouse_show();
        for (int i = 0; i < video_memory_size; i++) pc.vram[i] = uint8_t(i % 251);
        for (int i = 0; i < 40; i++) {  // the window's first events ask for a redraw
            host.pump(pc, false);
            SDL_Delay(1);
        }
    }
    void TearDown() override { pc.attach(nullptr); }

    std::vector<uint32_t> window_pixels() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(host.renderer(), &w, &h);
        std::vector<uint32_t> px(size_t(w) * h);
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
        return host.frames_presented() == n + 1;
    }

    EmulatedPC pc;
    SdlHost host;
};

TEST_F(SdlDamageHost, ThePaletteOrATallShapeRedrawsTheWhole) {
    host.present(pc);
    const uint64_t in_part = host.frames_drawn_in_part();
    pc.set_dac_register(9, 63, 0, 0);
    ASSERT_TRUE(next_frame());
    host.toggle_tall_pixels();
    ASSERT_TRUE(next_frame());
    pc.vram[1000] ^= 1;  // 240 rows to 200 are no whole scale
    ASSERT_TRUE(next_frame());
    EXPECT_EQ(host.frames_drawn_in_part(), in_part);
}

TEST_F(SdlDamageHost, FramesDrawnInPartMatchAWholeRedraw) {
    ASSERT_TRUE(host.software_renderer());
    const ViewRect v = host.view();
    ASSERT_EQ(v.w % screen_width, 0) << "the window opens at a whole scale";
    host.present(pc);
    struct Step {
        const char* what;
        void (*change)(EmulatedPC&);
    };
    const Step steps[] = {
        {"one pixel", [](EmulatedPC& p) { p.vram[150 * screen_width + 7] ^= 0x55; }},
        {"the cursor moves", [](EmulatedPC& p) { p.host_mouse_move_to(40, 30); }},
        {"pixels at both ends", [](EmulatedPC& p) {
             p.vram[0] = 200;
             p.vram[video_memory_size - 1] = 201;
         }},
        {"the cursor leaves at the corner", [](EmulatedPC& p) { p.host_mouse_move_to(638, 199); }},
        {"pixels under the cursor", [](EmulatedPC& p) {
             std::memset(p.vram + 199 * screen_width + 310, 9, 10);
         }},
        {"the cursor hidden", [](EmulatedPC& p) { p.mouse_hide(); }},
        {"a pixel in every copy of a tile", [](EmulatedPC& p) {
             for (int y = 2; y < screen_height; y += 20)
                 for (int x = 5; x < screen_width; x += 24) p.vram[y * screen_width + x] ^= 0x21;
         }},
        {"a menu over the cursor", [](EmulatedPC& p) {
             p.mouse_show();
             p.host_mouse_move_to(120, 20);
             for (int y = 9; y < 80; y++) std::memset(p.vram + y * screen_width + 50, 15, 60);
         }},
        {"everything", [](EmulatedPC& p) {
             for (int i = 0; i < video_memory_size; i++) p.vram[i] = uint8_t(i % 239);
         }},
    };
    for (const Step& s : steps) {
        s.change(pc);
        const uint64_t in_part_before = host.frames_drawn_in_part();
        ASSERT_TRUE(next_frame()) << s.what;
        EXPECT_EQ(host.frames_drawn_in_part(), in_part_before + 1) << s.what;
        const std::vector<uint32_t> in_part = window_pixels();
        host.present(pc);
        const std::vector<uint32_t> redrawn = window_pixels();
        ASSERT_EQ(in_part.size(), redrawn.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < in_part.size(); i++)
            if (in_part[i] != redrawn[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << s.what << ": first at output pixel " << first;
    }
}

}  // namespace
}  // namespace platform
