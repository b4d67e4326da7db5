// The editor's redraws against plain copies of the screen in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

#include "timing.h"

namespace {

void start_editor(int16_t w, int16_t h) {
    reset_editor_state();
    platform::pc().set_mode(0x13);
    xgridsize = w;
    ygridsize = h;
    apply_scale_rule();
    maxmenux = 60;
    maxmenuy = 12;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putpixel(int16_t(220 + x), int16_t(95 + y), uint8_t(x * 5 + y * 3), 0);
    draw_grid();
    update_grid();
}

// Times `work` and a 64000-byte memcpy alternately; reports work / memcpy.
template <class F>
void against_memcpy(benchmark::State& state, F&& work) {
    std::vector<uint8_t> frame(64000), source(64000, 3);
    double work_time = 0, copy_time = 0;
    for (auto _ : state) {
        work_time += seconds(work);
        benchmark::ClobberMemory();
        copy_time += seconds([&] { std::memcpy(frame.data(), source.data(), 64000); });
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["ratio"] = copy_time > 0 ? work_time / copy_time : 0;
    state.SetLabel("memcpy of 64000 bytes");
}

void update_pattern_vs_memcpy(benchmark::State& state) {
    start_editor(int16_t(state.range(0)), int16_t(state.range(1)));
    against_memcpy(state, [] { update_pattern(); });
}

// What one pencil dab costs: cell box, pixel and the whole background.
void pencil_pass_vs_memcpy(benchmark::State& state) {
    start_editor(24, 20);
    int16_t n = 0;
    against_memcpy(state, [&] {
        handle_pencil(int16_t(n % 24), int16_t(n / 24 % 20));
        ++n;
    });
}

void spill_and_grid_100_vs_memcpy(benchmark::State& state) {
    start_editor(100, 100);
    box(220, 95, 319, 194, 1, 0);  // one area: every spill refills all 10000 pixels
    uint8_t c = 2;
    against_memcpy(state, [&] {
        spill(220, 95, c);
        update_grid();
        c = c == 2 ? 1 : 2;
    });
}

// The background laying out a set of n tiles of w x h ("Show Set"), against
// the same background repeating the current tile, timed alternately.
void show_set_vs_one_tile(benchmark::State& state) {
    start_editor(int16_t(state.range(0)), int16_t(state.range(1)));
    reset_tiles();
    for (int t = 1; t < state.range(2); t++) {
        add_tile();
        box(220, 95, int16_t(219 + xgridsize), int16_t(94 + ygridsize), uint8_t(t * 7), 1);  // xor: another tile
    }
    double set_time = 0, one_time = 0;
    for (auto _ : state) {
        show_set = true;
        set_time += seconds([] { update_pattern(); });
        benchmark::ClobberMemory();
        show_set = false;
        one_time += seconds([] { update_pattern(); });
        benchmark::ClobberMemory();
    }
    reset_tiles();
    state.counters["ratio"] = one_time > 0 ? set_time / one_time : 0;
    state.SetLabel("the background of one tile");
}

}  // namespace

BENCHMARK(show_set_vs_one_tile)->Args({24, 20, 2})->Args({7, 3, 2})->Args({100, 100, 64})->Args({1, 1, 5});
BENCHMARK(update_pattern_vs_memcpy)->Args({24, 20})->Args({7, 3});
BENCHMARK(pencil_pass_vs_memcpy);
BENCHMARK(spill_and_grid_100_vs_memcpy);
