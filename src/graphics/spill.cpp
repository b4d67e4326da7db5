// Flood fill of the pattern area: one horizontal run per step, pending runs
// kept on a fixed stack so the worst region cannot exhaust the call stack.
#include <initializer_list>

#include "editor/state.h"
#include "graphics/graphics.h"

namespace {

// The area never exceeds the screen right of column 220 and below row 95.
// Each filled run pushes at most one seed per separate run touching it
// above and below, so twice the area (plus one) bounds the stack.
constexpr int max_area = (320 - pattern_x) * (200 - pattern_y);
uint16_t pending[2 * max_area + 1];  // frame-buffer offsets of seed pixels

}  // namespace

void spill(int16_t spillx, int16_t spilly, int16_t spillcolour) {
    int16_t maxx = int16_t(pattern_x - 1 + xgridsize), maxy = int16_t(pattern_y - 1 + ygridsize);
    if (maxx > 319) maxx = 319;
    if (maxy > 199) maxy = 199;
    if (spillx < pattern_x || spillx > maxx || spilly < pattern_y || spilly > maxy) return;

    // Byte stores may alias any global, so keep the buffer pointer local.
    uint8_t* const screen = vmem;
    const uint8_t fill = uint8_t(spillcolour);
    const uint8_t backgcolour = screen[spillx + 320 * spilly];
    if (backgcolour == fill) return;

    const int width = maxx - pattern_x + 1;
    const int first_row = 320 * pattern_y, last_row = 320 * maxy;
    int top = 0;
    int seed = spillx + 320 * spilly;
    for (;;) {
        // The last seed found goes straight on, without a trip through the stack.
        int next_seed = -1;
        if (screen[seed] == backgcolour) {  // else filled since it was pushed
            const int y_offset = (seed / 320) * 320;
            uint8_t* const line_start = screen + y_offset + pattern_x;
            int left = seed - y_offset - pattern_x, right = left;
            while (left > 0 && line_start[left - 1] == backgcolour) --left;
            while (right < width - 1 && line_start[right + 1] == backgcolour) ++right;
            for (int x = left; x <= right; ++x) line_start[x] = fill;

            for (int step : {-320, 320}) {
                const int next_row = y_offset + step;
                if (next_row < first_row || next_row > last_row) continue;
                const uint8_t* next = screen + next_row + pattern_x;
                for (int x = left; x <= right; ++x) {
                    if (next[x] != backgcolour) continue;
                    if (next_seed >= 0) pending[top++] = uint16_t(next_seed);
                    next_seed = next_row + pattern_x + x;
                    while (x < right && next[x + 1] == backgcolour) ++x;
                }
            }
        }
        if (next_seed >= 0) {
            seed = next_seed;
        } else if (top > 0) {
            seed = pending[--top];
        } else {
            break;
        }
    }
}
