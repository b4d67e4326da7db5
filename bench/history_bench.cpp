// What taking one undo step costs against copying the bytes it keeps.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/history/history.h"
#include "editor/history/pattern_state.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"

#include "timing.h"

namespace {

// A step around one changed pixel of a w x h pattern, against a memcpy of as
// many bytes as the step holds (its state before and after).
void history_step_vs_memcpy(benchmark::State& state) {
    reset_editor_state();
    platform::pc().set_mode(0x13);
    xgridsize = int16_t(state.range(0));
    ygridsize = int16_t(state.range(1));
    apply_scale_rule();
    forget_history();
    const size_t kept = 2 * pattern_state::capture().bytes();
    std::vector<uint8_t> copy(kept), source(kept, 3);
    double step_time = 0, copy_time = 0;
    uint8_t c = 1;
    for (auto _ : state) {
        step_time += seconds([&] {
            begin_step();
            putpixel(pattern_x, pattern_y, c++, 0);
            end_step();
        });
        benchmark::ClobberMemory();
        copy_time += seconds([&] { std::memcpy(copy.data(), source.data(), kept); });
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    forget_history();
    state.counters["ratio"] = copy_time > 0 ? step_time / copy_time : 0;
    state.SetLabel("memcpy of " + std::to_string(kept) + " bytes");
}

}  // namespace

BENCHMARK(history_step_vs_memcpy)->Args({24, 20})->Args({100, 100});
