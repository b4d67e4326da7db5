// Raster primitives against plain baselines timed in the same loop; the
// `ratio` counter is primitive time over baseline time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Box writes odd values and memset the even value after each, so every pass changes the bytes it
// finds. At c = 255 memset stores 0 and c wraps round to 1.
void BM_BoxFullScreenVsMemset(benchmark::State& state) {
    vmem = platform::pc().vram;
    double box_time = 0, memset_time = 0;
    uint8_t c = 1;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        box(0, 0, 319, 199, c, 0);
        // Inside the timed span, so the pixel writes must be done before the clock is read.
        benchmark::ClobberMemory();
        box_time += seconds_since(t0);
        auto t1 = clock_type::now();
        std::memset(vmem, c + 1, 64000);
        benchmark::ClobberMemory();
        memset_time += seconds_since(t1);
        c += 2;
    }
    state.counters["ratio"] = box_time / memset_time;
    state.SetLabel("memset of 64000 bytes");
}
BENCHMARK(BM_BoxFullScreenVsMemset);

// The worst region for a run-based fill: one-pixel corridors, one run per row
// of each tooth, joined along the bottom row.
void draw_comb() {
    // Odd columns become walls in rows 0 to 98; row 99 stays 0 and joins the 50 even columns,
    // leaving 50 * 99 + 100 = 5050 pixels to fill.
    std::memset(vmem, 0, 64000);
    for (int x = 1; x < 100; x += 2)
        for (int y = 0; y < 99; ++y) vmem[220 + x + 320 * (95 + y)] = 1;
}

// Per-pixel breadth-first fill of the same 100 x 100 area, as a baseline.
void breadth_first_fill(int sx, int sy, uint8_t fill) {
    // A pixel is coloured as it is queued, so it enters at most once and 10000 slots suffice.
    static int32_t queue[100 * 100];
    const uint8_t from = vmem[sx + 320 * sy];
    // Without this, coloured pixels would still match `from` and be queued again until the array
    // overran.
    if (from == fill) return;
    int head = 0, tail = 0;
    vmem[sx + 320 * sy] = fill;
    queue[tail++] = sx + 320 * sy;
    while (head < tail) {
        const int32_t i = queue[head++];
        const int x = i % 320, y = i / 320;
        const int32_t next[4] = {i - 1, i + 1, i - 320, i + 320};
        // Keeps the fill in columns 220 to 319 and rows 95 to 194; at x = 319, i + 1 would be
        // column 0 of the next row.
        const bool ok[4] = {x > 220, x < 319, y > 95, y < 194};
        for (int k = 0; k < 4; ++k) {
            if (!ok[k] || vmem[next[k]] != from) continue;
            vmem[next[k]] = fill;
            queue[tail++] = next[k];
        }
    }
}

void spill_against_breadth_first(benchmark::State& state, void (*draw)()) {
    vmem = platform::pc().vram;
    xgridsize = 100;
    ygridsize = 100;
    double spill_time = 0, bfs_time = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draw();
        state.ResumeTiming();
        auto t0 = clock_type::now();
        spill(220, 95, 2);
        benchmark::ClobberMemory();
        spill_time += seconds_since(t0);

        state.PauseTiming();
        // The first fill left 2 at the start pixel, so without a redraw the baseline would return
        // at once.
        draw();
        state.ResumeTiming();
        auto t1 = clock_type::now();
        breadth_first_fill(220, 95, 2);
        benchmark::ClobberMemory();
        bfs_time += seconds_since(t1);
    }
    state.counters["ratio"] = spill_time / bfs_time;
    state.SetLabel("per-pixel breadth-first fill, same area");
}

void BM_SpillCombVsBreadthFirst(benchmark::State& state) { spill_against_breadth_first(state, draw_comb); }
BENCHMARK(BM_SpillCombVsBreadthFirst);

// With no walls the region is the whole area, and the baseline's queue takes all 10000 pixels.
void clear_screen() { std::memset(vmem, 0, 64000); }

void BM_SpillOpenAreaVsBreadthFirst(benchmark::State& state) {
    spill_against_breadth_first(state, clear_screen);
}
BENCHMARK(BM_SpillOpenAreaVsBreadthFirst);

}  // namespace
