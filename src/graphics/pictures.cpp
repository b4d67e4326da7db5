// Pictures on the frame buffer: capture, blit, scaled blit and the contact
// test; tiling is in tiling.cpp. Sizes are unsigned bytes; positions are
// worked out in 32 bits so a picture near the edge of the coordinate range
// cannot wrap on screen.
#include <cstring>
#include <type_traits>
#include <utility>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Float to integer toward zero, held inside 0..limit.
int64_t truncate_positive(double v, int64_t limit) { return v >= double(limit) ? limit : int64_t(v); }

}  // namespace

void get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* picture) {
    int32_t left = x1, right = x2, top = y1, bottom = y2;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int32_t w = right - left + 1;
    picture[0] = uint8_t(w);
    picture[1] = uint8_t(bottom - top + 1);
    uint8_t* out = picture + 2;
    // Columns of the row that lie on the screen; the rest read as 0.
    const int32_t vis_left = clamp(left, 0, kWidth), vis_right = clamp(right + 1, 0, kWidth);
    const int32_t before = vis_left - left;
    const int32_t visible = vis_right > vis_left ? vis_right - vis_left : 0;
    const int32_t after = w - before - visible;
    for (int32_t y = top; y <= bottom; ++y, out += w) {
        if (y < 0 || y >= kHeight || visible == 0) {
            std::memset(out, 0, size_t(w));
            continue;
        }
        std::memset(out, 0, size_t(before));
        std::memcpy(out + before, vmem + y * kWidth + vis_left, size_t(visible));
        std::memset(out + before + visible, 0, size_t(after));
    }
}

void put(int16_t x1, int16_t y1, const uint8_t* picture, int8_t mode) {
    const int32_t w = picture[0], h = picture[1];
    const uint8_t* src = picture + 2;
    with_drawing_mode(
        mode,
        [&](auto op) {
            using Op = decltype(op);
            // Off-screen columns still own their source pixels: skip them by index.
            const int32_t from = clamp(x1, 0, kWidth), to = clamp(int32_t(x1) + w, 0, kWidth);
            if (from >= to) return;
            for (int32_t row = 0; row < h; ++row) {
                const int32_t y = y1 + row;
                if (y < 0 || y >= kHeight) continue;
                const uint8_t* s = src + row * w + (from - x1);
                uint8_t* d = vmem + y * kWidth;
                if constexpr (std::is_same_v<Op, CopyOp>)
                    std::memcpy(d + from, s, size_t(to - from));  // whole rows, not a call per pixel
                else
                    for (int32_t x = from; x < to; ++x) Op::apply(d[x], *s++);
            }
        },
        UNDER_MODE);
}

void scaleput(int16_t x1, int16_t y1, float xscale, float yscale, const uint8_t* pic, int8_t mode) {
    // Zero, negative or NaN factors have no meaning: nothing is drawn.
    if (!(xscale > 0.0f) || !(yscale > 0.0f)) return;
    const int32_t w = pic[0], h = pic[1];
    const int64_t xsize = truncate_positive(float(w) / xscale, 32767);
    const int64_t ysize = truncate_positive(float(h) / yscale, 32767);
    const int64_t ixscale = truncate_positive(xscale * 256.0f, INT32_MAX);
    const int64_t iyscale = truncate_positive(yscale * 256.0f, INT32_MAX);
    for (int64_t y = 0; y <= ysize; ++y) {
        const int64_t py = (y * iyscale) >> 8;
        if (py >= h) break;  // py only grows down the picture
        const int64_t sy = y1 + y;
        if (sy >= kHeight) break;
        if (sy < 0) continue;
        const uint8_t* row = pic + 2 + py * w;
        for (int64_t x = 0; x <= xsize; ++x) {
            const int64_t px = (x * ixscale) >> 8;
            if (px >= w) break;  // px only grows along the row
            const int64_t sx = x1 + x;
            if (sx >= kWidth) break;
            if (sx < 0) continue;
            putpixel(int16_t(sx), int16_t(sy), row[px], mode);
        }
    }
}

int8_t touching(int16_t x1, int16_t y1, const uint8_t* pic1, int16_t x2, int16_t y2,
                const uint8_t* pic2, int8_t mode) {
    const int32_t w1 = pic1[0], h1 = pic1[1], w2 = pic2[0], h2 = pic2[1];
    if (x2 > x1 + w1 || x1 > x2 + w2 || y2 > y1 + h1 || y1 > y2 + h2) return 0;
    if (mode == 0) return 1;
    // Only the positions both pictures cover can qualify.
    const int32_t xa = x1 > x2 ? x1 : x2, xb = x1 + w1 < x2 + w2 ? x1 + w1 : x2 + w2;
    const int32_t ya = y1 > y2 ? y1 : y2, yb = y1 + h1 < y2 + h2 ? y1 + h1 : y2 + h2;
    for (int32_t y = ya; y < yb; ++y) {
        const uint8_t* r1 = pic1 + 2 + (y - y1) * w1 + (xa - x1);
        const uint8_t* r2 = pic2 + 2 + (y - y2) * w2 + (xa - x2);
        for (int32_t i = 0; i < xb - xa; ++i)
            if (r1[i] != 0 && r2[i] != 0) return 1;
    }
    return 0;
}
