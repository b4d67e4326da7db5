// Tiling a screen rectangle with a picture. The editor refills most of the
// screen this way after every drawing action, often as many short rows, so
// each row costs a few moves: one distinct picture row is laid out once, and
// every later row of the same phase is a copy of the row one picture height up.
#include <cstddef>
#include <cstring>
#include <utility>

#include "graphics/copy_bytes.h"
#include "graphics/graphics.h"

namespace {

using graphics::copy_bytes;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
// From this width on a period is copied from the picture rather than from the
// row just written (reading back fresh stores stalls).
constexpr int32_t kWidePeriod = 16;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Non-negative remainder, so a negative phase still lands inside the picture.
int32_t wrap(int32_t v, int32_t n) {
    int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// Lays out `run` pixels of picture row `src` starting at column `phase`.
// Wide pictures are copied period by period straight from the picture; short
// periods double the row on itself instead, every move a whole number of
// periods long so that it never overlaps its source.
void lay_out_row(uint8_t* d, const uint8_t* src, int32_t w, int32_t phase, int32_t run) {
    int32_t done = w - phase < run ? w - phase : run;
    copy_bytes(d, src + phase, done);
    if (w >= kWidePeriod) {
        while (done < run) {
            const int32_t n = w < run - done ? w : run - done;
            copy_bytes(d + done, src, n);
            done += n;
        }
        return;
    }
    if (done < run) {
        const int32_t rest = phase < run - done ? phase : run - done;
        copy_bytes(d + done, src, rest);
        done += rest;
    }
    while (done < run) {
        const int32_t n = done < run - done ? done : run - done;
        copy_bytes(d + done, d, n);
        done += n;
    }
}

}  // namespace

void erase(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t xoffset, int16_t yoffset,
           const uint8_t* pic) {
    const int32_t w = pic[0], h = pic[1];
    if (w == 0 || h == 0) return;
    int32_t left = x1, right = x2, top = y1, bottom = y2;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = clamp(left, 0, kWidth - 1);
    right = clamp(right, 0, kWidth - 1);
    top = clamp(top, 0, kHeight - 1);
    bottom = clamp(bottom, 0, kHeight - 1);
    const int32_t run = right - left + 1;
    const int32_t rows = bottom - top + 1;
    const int32_t phase = wrap(left + xoffset, w);
    uint8_t* const first = vmem + top * kWidth + left;

    // The first h rows (or fewer) each show a different picture row.
    const int32_t distinct = h < rows ? h : rows;
    int32_t cy = wrap(top + yoffset, h);
    for (int32_t i = 0; i < distinct; ++i) {
        lay_out_row(first + i * kWidth, pic + 2 + cy * w, w, phase, run);
        if (++cy == h) cy = 0;
    }
    if (distinct == rows) return;

    // Full-width rows are contiguous: the band of whole periods doubles itself.
    if (run == kWidth) {
        int32_t done = distinct;
        while (done < rows) {
            const int32_t n = done < rows - done ? done : rows - done;
            std::memcpy(first + done * kWidth, first, std::size_t(n) * kWidth);
            done += n;
        }
        return;
    }
    // Narrower rows: each repeats the row one picture height above it.
    const int32_t back = h * kWidth;
    for (uint8_t* d = first + distinct * kWidth; d <= first + (rows - 1) * kWidth; d += kWidth)
        copy_bytes(d, d - back, run);
}
