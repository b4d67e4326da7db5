// The spill fill on a torus: the pattern repeats, so an area that meets one
// edge goes on at the opposite one.
#include <utility>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/commands/tile_tools.h"
#include "editor/tools/tool_support.h"

namespace {

// Each pixel is filled when it is found, so it is pending at most once and
// the stack never holds more than the pattern's pixels.
void wrap_spill(int16_t px, int16_t py, uint8_t fill) {
    const uint8_t backgcolour = pattern_pixel(px, py);
    if (backgcolour == fill) return;
    static const int16_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::vector<std::pair<int16_t, int16_t>> pending{{px, py}};
    set_pattern_pixel(px, py, fill);
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        for (const auto& step : steps) {
            int16_t nx = int16_t(x + step[0]), ny = int16_t(y + step[1]);
            wrap_into_pattern(nx, ny);
            if (pattern_pixel(nx, ny) != backgcolour) continue;
            set_pattern_pixel(nx, ny, fill);
            pending.emplace_back(nx, ny);
        }
    }
}

}  // namespace

void handle_wrap_spill(int16_t px, int16_t py) {
    const uint8_t c = tool_colour_or_erase();
    showmouse(0);
    if (pattern_pixel(px, py) != c) {
        wrap_spill(px, py, c);
        update_grid();
        update_pattern();
    }
    showmouse(1);
}
