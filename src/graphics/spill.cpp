// Flood fill of the pattern area: one horizontal run per step, pending runs
// kept on a fixed stack so the worst region cannot exhaust the call stack.
#include <cstring>
#include <initializer_list>

#include "editor/state.h"
#include "graphics/graphics.h"

namespace {

struct Seed {
    int16_t x, y;
};

// The area never exceeds the screen right of column 220 and below row 95.
// Each filled run pushes at most one seed per separate run touching it
// above and below, so twice the area (plus one) bounds the stack.
constexpr int max_area = (320 - pattern_x) * (200 - pattern_y);
Seed pending[2 * max_area + 1];

inline uint8_t* at(int16_t x, int16_t y) { return vmem + x + 320 * int32_t(y); }

}  // namespace

void spill(int16_t spillx, int16_t spilly, int16_t spillcolour) {
    const int16_t minx = pattern_x, miny = pattern_y;
    int16_t maxx = int16_t(pattern_x - 1 + xgridsize), maxy = int16_t(pattern_y - 1 + ygridsize);
    if (maxx > 319) maxx = 319;
    if (maxy > 199) maxy = 199;
    if (spillx < minx || spillx > maxx || spilly < miny || spilly > maxy) return;

    const uint8_t fill = uint8_t(spillcolour);
    const uint8_t backgcolour = *at(spillx, spilly);
    if (backgcolour == fill) return;

    int top = 0;
    pending[top++] = {spillx, spilly};
    while (top > 0) {
        const Seed s = pending[--top];
        uint8_t* row = at(0, s.y);
        if (row[s.x] != backgcolour) continue;  // filled since it was pushed
        int16_t left = s.x, right = s.x;
        while (left > minx && row[left - 1] == backgcolour) --left;
        while (right < maxx && row[right + 1] == backgcolour) ++right;
        std::memset(row + left, fill, size_t(right - left + 1));

        for (int16_t ny : {int16_t(s.y - 1), int16_t(s.y + 1)}) {
            if (ny < miny || ny > maxy) continue;
            const uint8_t* next = at(0, ny);
            for (int16_t x = left; x <= right; ++x) {
                if (next[x] != backgcolour) continue;
                pending[top++] = {x, ny};
                while (x < right && next[x + 1] == backgcolour) ++x;
            }
        }
    }
}
