// Tiling a screen rectangle with a picture. The editor refills most of the
// screen this way after every drawing action, often as many short rows, so
// each row costs a few moves: one distinct picture row is laid out once, and
// every later row of the same phase is a copy of the row one picture height up.
#include <cstddef>
#include <cstring>
#include <utility>

#include "graphics/graphics.h"

namespace {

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

// Moves n bytes between regions that do not overlap. Fixed-size moves stay
// register moves; a plain memcpy of a length the compiler can bound becomes a
// string instruction whose start-up costs more than a short row itself.
inline void copy_bytes(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n >= 32) {
        int32_t i = 0;
        for (; i + 32 < n; i += 32) std::memcpy(d + i, s + i, 32);
        std::memcpy(d + n - 32, s + n - 32, 32);  // the tail, overlapping the last block
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n >> 1] = s[n >> 1];
        d[n - 1] = s[n - 1];
    }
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
