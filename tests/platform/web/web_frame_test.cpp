// The page's frame handed on in rectangles: a canvas given only the changed
// rectangle of each frame, with the arrow's shape put where the frame says,
// shows what a frame drawn whole shows; a moved arrow hands on no pixels.
#include "platform/web/web_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pc/dac_colour.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/pointer_image.h"

namespace platform {
namespace {

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b) {
    // Red is in the lowest byte, so on a little-endian machine the bytes lie in memory as R, G, B,
    // A, the order a canvas takes. rgba(255, 0, 21) is 0xFF1500FF.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

// The whole screen as the page showed it before frames came in parts.
std::vector<uint32_t> whole_frame(const EmulatedPC& pc) {
    // Outside mode 13h the expected picture is opaque black with no arrow, even if the mouse is
    // visible.
    std::vector<uint32_t> out(video_memory_size, rgba(0, 0, 0));
    if (pc.mode() != mode_13h) return out;
    for (int i = 0; i < video_memory_size; i++) {
        const uint8_t* c = pc.dac[pc.vram[i]];
        out[i] = rgba(dac_to_8bit(c[0]), dac_to_8bit(c[1]), dac_to_8bit(c[2]));
    }
    // The arrow goes on last, over the picture. Mouse x counts two per column, hence the shift; y
    // is in rows already.
    if (pc.mouse_visible())
        draw_cursor(out.data(), screen_width * 4, pc.mouse_x() >> 1, pc.mouse_y(), rgba(0, 0, 0), rgba(255, 255, 255));
    return out;
}

// The picture with the arrow's shape over it, as the page puts them together.
std::vector<uint32_t> with_arrow(std::vector<uint32_t> picture, const WebFrame& frame) {
    // The picture comes by value, so the arrow is drawn on a copy and never gets into the test's
    // canvas.
    if (!frame.arrow_shown()) return picture;
    uint32_t shape[cursor_width * cursor_height];
    WebFrame::arrow_shape(shape);
    for (int y = 0; y < cursor_height; y++)
        for (int x = 0; x < cursor_width; x++) {
            const int sx = frame.arrow_x() + x, sy = frame.arrow_y() + y;
            // Shape pixels with zero alpha let the picture through. The edge test clips on the
            // right and bottom: with the arrow at (318, 196) only 2 columns and 4 rows pass.
            if (sx < screen_width && sy < screen_height && shape[y * cursor_width + x] >> 24)
                picture[sy * screen_width + sx] = shape[y * cursor_width + x];
        }
    return picture;
}

class WebFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc.set_mode(mode_13h);
        for (int i = 0; i < video_memory_size; i++) pc.vram[i] = uint8_t(i * 7 + i / 320);
        pc.mouse_reset();
        pc.mouse_show();
        // Zero has no alpha while every expected pixel is opaque, so a pixel no rectangle has
        // covered yet differs even from black.
        canvas.assign(video_memory_size, 0);
    }

    // One frame onto the canvas, as the page puts the rectangle it is given.
    ViewRect next_frame() {
        // pixels() is read after update() and is indexed by screen position, not from the
        // rectangle's corner. Only the rectangle is copied, so a change it leaves out stays stale
        // on the canvas and fails the comparison; an empty one copies nothing.
        const ViewRect r = frame.update(pc);
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) canvas[y * screen_width + x] = frame.pixels()[y * screen_width + x];
        return r;
    }

    EmulatedPC pc;
    WebFrame frame;
    std::vector<uint32_t> canvas;
};

TEST_F(WebFrameTest, PartsMakeTheWholeFrameThroughEveryKindOfChange) {
    struct Step {
        const char* what;
        std::function<void(EmulatedPC&)> change;
        bool seen = true;  // whether the screen shows the change
    };
    // The steps run on one PC and build on each other. After the first, the arrow is at (100 / 2,
    // 50) = (50, 50), so the pixel at (51, 52) in the second lies within its box.
    const Step steps[] = {
        {"the arrow moves", [](EmulatedPC& pc) { pc.host_mouse_move_to(100, 50); }},
        {"a pixel under the arrow", [](EmulatedPC& pc) { pc.vram[52 * 320 + 51] ^= 0x55; }},
        {"pixels far apart", [](EmulatedPC& pc) { pc.vram[3] = 1, pc.vram[199 * 320 + 318] = 2; }},
        {"the arrow to the bottom right, cut off", [](EmulatedPC& pc) { pc.host_mouse_move_to(636, 196); }},
        {"the arrow to the top left", [](EmulatedPC& pc) { pc.host_mouse_move_to(0, 0); }},
        {"the arrow hidden", [](EmulatedPC& pc) { pc.mouse_hide(); }},
        {"moved while hidden", [](EmulatedPC& pc) { pc.host_mouse_move_to(400, 120); }, false},
        {"shown again", [](EmulatedPC& pc) { pc.mouse_show(); }},
        {"one DAC colour", [](EmulatedPC& pc) { pc.set_dac_register(pc.vram[0], 63, 0, 21); }},
        {"a move and a pixel together", [](EmulatedPC& pc) {
             // Both changes fall into one frame, which has to carry the new pixel and the arrow's
             // new place together.
             pc.host_mouse_move_to(20, 190);
             pc.vram[100 * 320 + 160] ^= 0xFF;
         }},
        {"out of mode 13h", [](EmulatedPC& pc) { pc.set_mode(0x03); }},
        {"the arrow moves in text mode", [](EmulatedPC& pc) { pc.host_mouse_move_to(30, 30); }, false},
        {"back in mode 13h", [](EmulatedPC& pc) {
             pc.set_mode(mode_13h);
             pc.vram[77] = 9;
         }},
    };
    // The canvas is blank here, so the comparison holds only if the first rectangle covers the
    // screen.
    next_frame();
    EXPECT_EQ(with_arrow(canvas, frame), whole_frame(pc)) << "the first frame";
    for (const Step& step : steps) {
        step.change(pc);
        // Asked before the update: a change nobody can see, such as a move while hidden, must not
        // call for a frame.
        EXPECT_EQ(frame.behind(pc), step.seen) << step.what;
        next_frame();
        EXPECT_EQ(with_arrow(canvas, frame), whole_frame(pc)) << step.what;
        EXPECT_FALSE(frame.behind(pc)) << step.what;
        // The update in next_frame() has used up the change, so a second one with the PC untouched
        // is empty.
        EXPECT_TRUE(is_empty(frame.update(pc))) << step.what << ": nothing more to give";
    }
}

TEST_F(WebFrameTest, AMovedArrowHandsOnItsPlaceAndNoPixels) {
    pc.host_mouse_move_to(200, 80);
    // This takes the first whole picture, so the next move is the only thing left to hand on.
    next_frame();
    pc.host_mouse_move_to(210, 84);
    EXPECT_TRUE(frame.arrow_behind(pc));
    EXPECT_TRUE(is_empty(next_frame()));
    EXPECT_TRUE(frame.arrow_shown());
    // Mouse x 210 is column 105; y stays 84.
    EXPECT_EQ(frame.arrow_x(), 105);
    EXPECT_EQ(frame.arrow_y(), 84);

    pc.vram[10] ^= 1;
    // True only when the arrow's move is all there is to hand on; a changed pixel makes behind()
    // true and this false.
    EXPECT_FALSE(frame.arrow_behind(pc));
    EXPECT_TRUE(frame.behind(pc));
    const ViewRect p = next_frame();
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.w * p.h, 1) << "a changed pixel alone";
}

TEST_F(WebFrameTest, RedrawAllGivesTheWholeScreenOnce) {
    // Uses up the first whole frame, so the full rectangle below can only come from redraw_all().
    next_frame();
    frame.redraw_all();
    // The PC hasn't changed; the request alone puts the frame behind.
    EXPECT_TRUE(frame.behind(pc));
    const ViewRect r = frame.update(pc);
    EXPECT_EQ(r.w * r.h, video_memory_size);
    EXPECT_TRUE(is_empty(frame.update(pc)));
}

}  // namespace
}  // namespace platform
