// Tiling against plain copies of the same number of bytes: the whole screen,
// and columns as narrow as the editor's background pieces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"

#include "timing.h"

namespace {

std::vector<uint8_t> tile(int w, int h) {
    std::vector<uint8_t> pic{uint8_t(w), uint8_t(h)};
    for (int i = 0; i < w * h; ++i) pic.push_back(uint8_t(i * 7 + 1));
    return pic;
}

void erase_full_screen(benchmark::State& state) {
    const auto pic = tile(int(state.range(0)), int(state.range(1)));
    std::vector<uint8_t> frame(64000), source(64000, 3);
    uint8_t* saved = vmem;
    vmem = frame.data();
    double erase_time = 0, copy_time = 0;
    for (auto _ : state) {
        erase_time += seconds([&] { erase(0, 0, 319, 199, 5, 3, pic.data()); });
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        copy_time += seconds([&] { std::memcpy(frame.data(), source.data(), 64000); });
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    vmem = saved;
    state.counters["ratio"] = copy_time > 0 ? erase_time / copy_time : 0;
    state.SetLabel("memcpy of 64000 bytes");
}

// 100-row columns as narrow as the editor's background pieces, against
// one copy of as many bytes: what each short row costs beyond its bytes.
void erase_columns(benchmark::State& state) {
    const auto pic = tile(int(state.range(0)), int(state.range(1)));
    const int widths[] = {5, 19, 22, 81, 122, 158};
    int bytes = 0;
    for (int w : widths) bytes += w * 100;
    std::vector<uint8_t> frame(64000), source(64000, 3), target(64000);
    uint8_t* saved = vmem;
    vmem = frame.data();
    double erase_time = 0, copy_time = 0;
    for (auto _ : state) {
        erase_time += seconds([&] {
            for (int w : widths) erase(int16_t(10), 0, int16_t(10 + w - 1), 99, 5, 3, pic.data());
        });
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        copy_time += seconds([&] { std::memcpy(target.data(), source.data(), size_t(bytes)); });
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    vmem = saved;
    state.counters["ratio"] = copy_time > 0 ? erase_time / copy_time : 0;
    state.SetLabel("memcpy of " + std::to_string(bytes) + " bytes");
}

}  // namespace

BENCHMARK(erase_full_screen)->Args({24, 20})->Args({7, 3});
BENCHMARK(erase_columns)->Args({24, 20})->Args({7, 3});
