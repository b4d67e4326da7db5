// The stamp's preview as it follows the pointer over a 100 x 100 grid, one
// cell a move, against what the line tool's rubber band does for one move of
// its end: the ratio of the two, timed alternately in one run.
#include <benchmark/benchmark.h>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/tools/stamp_preview.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

#include "timing.h"

namespace {

void start_100_by_100() {
    reset_editor_state();
    platform::pc().set_mode(0x13);
    xgridsize = ygridsize = 100;
    apply_scale_rule();
    maxmenux = 60;
    maxmenuy = 12;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) putpixel(int16_t(220 + x), int16_t(95 + y), uint8_t(x * 5 + y * 3), 0);
    draw_grid();
    update_grid();
    update_pattern();
}

// A brush of `side` x `side`, every pixel drawn (no colour 0).
void grab_square(int16_t side) {
    brush.width = brush.height = side;
    for (int n = 0; n < side * side; ++n) brush.pixels[n] = uint8_t(1 + n % 200);
}

// One move of the line tool's band: the old band off, the new one on, the
// background and the cells of the rectangle the two bands span.
void line_band_move(int16_t x2, int16_t y2, int16_t nx, int16_t ny) {
    const int16_t x1 = 10, y1 = 10;
    showmouse(0);
    line(int16_t(220 + x1), int16_t(95 + y1), int16_t(220 + x2), int16_t(95 + y2), 7, 1);
    line(int16_t(220 + x1), int16_t(95 + y1), int16_t(220 + nx), int16_t(95 + ny), 7, 1);
    update_pattern();
    update_grid_area(x1, y1, nx > x2 ? nx : x2, ny > y2 ? ny : y2);
    showmouse(1);
}

void stamp_preview_move_vs_line_band_move(benchmark::State& state) {
    start_100_by_100();
    grab_square(int16_t(state.range(0)));
    drawmode = STAMP;
    double preview_time = 0, band_time = 0;
    int16_t n = 0;
    for (auto _ : state) {
        // Back and forth along a row of the grid, one cell a move.
        const int16_t step = int16_t(n % 160 < 80 ? n % 80 : 80 - n % 80);
        const int16_t next = int16_t((n + 1) % 160 < 80 ? (n + 1) % 80 : 80 - (n + 1) % 80);
        preview_time += seconds([&] { follow_stamp_preview(int16_t(gridx + 10 + step), int16_t(gridy + 50)); });
        band_time += seconds([&] { line_band_move(int16_t(10 + step), 60, int16_t(10 + next), 60); });
        benchmark::ClobberMemory();
        ++n;
    }
    state.counters["ratio"] = band_time > 0 ? preview_time / band_time : 0;
    state.SetLabel("the line tool's band, one move");
}

}  // namespace

BENCHMARK(stamp_preview_move_vs_line_band_move)->Arg(20)->Arg(100);
