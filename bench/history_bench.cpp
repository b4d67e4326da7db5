// What recording one undo step costs against copying the bytes it looks at.
// A step keeps only what changed; finding that reads the pattern, so the
// baselines copy bytes as they lie on the screen, one memcpy a row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/history/history.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

#include "timing.h"

namespace {

void start_pattern(int16_t w, int16_t h) {
    reset_editor_state();
    platform::pc().set_mode(0x13);
    xgridsize = w;
    ygridsize = h;
    apply_scale_rule();
    forget_history();
    // Old steps go as new ones come, as in a long session at the bound.
    set_history_limit(size_t(1) << 20);
}

// Recording a step (its end: its start only sets a flag) after `change`,
// against copying the top-left w x h pixels of the pattern area row by row.
template <class Change>
void time_steps(benchmark::State& state, int16_t w, int16_t h, Change change) {
    std::vector<uint8_t> copy(size_t(w) * size_t(h));
    double step_time = 0, copy_time = 0;
    uint8_t c = 1;
    for (auto _ : state) {
        begin_step();
        change(c++);
        step_time += seconds([&] { end_step(); });
        benchmark::ClobberMemory();
        copy_time += seconds([&] {
            for (int16_t y = 0; y < h; y++)
                std::memcpy(copy.data() + size_t(y) * size_t(w), vmem + (pattern_y + y) * 320 + pattern_x, size_t(w));
        });
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    forget_history();
    set_history_limit(size_t(64) << 20);
    state.counters["ratio"] = copy_time > 0 ? step_time / copy_time : 0;
    state.SetLabel("memcpy of " + std::to_string(copy.size()) + " bytes in rows of " + std::to_string(w));
}

// A step that changed every pixel of a w x h pattern, against a copy of the
// bytes it changed.
void history_whole_step_vs_memcpy(benchmark::State& state) {
    const auto w = int16_t(state.range(0)), h = int16_t(state.range(1));
    start_pattern(w, h);
    time_steps(state, w, h, [w, h](uint8_t c) {
        for (int16_t y = 0; y < h; y++) std::memset(vmem + (pattern_y + y) * 320 + pattern_x, c, size_t(w));
    });
}

// A step around one changed pixel, against a copy of the whole pattern:
// finding the pixel compares every row with the kept copy.
void history_step_vs_memcpy(benchmark::State& state) {
    const auto w = int16_t(state.range(0)), h = int16_t(state.range(1));
    start_pattern(w, h);
    time_steps(state, w, h, [](uint8_t c) { putpixel(pattern_x, pattern_y, c, 0); });
}

}  // namespace

BENCHMARK(history_whole_step_vs_memcpy)->Args({24, 20})->Args({100, 100});
BENCHMARK(history_step_vs_memcpy)->Args({24, 20})->Args({100, 100});
