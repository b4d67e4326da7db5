// Reading a PNG whose compressed data goes on past its pixels: a 13 x 9
// picture followed by N MiB of compressed zeros, against a memcpy of the
// file's bytes in the same loop. Reading stops with the last row, so the
// time per input byte stays near a copy's however many zeros follow, where
// inflating them all would cost a thousand times the copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "formats/formats.h"
#include "support/png_maker.h"

#include "timing.h"

namespace {

void png_trailing_zeros_vs_memcpy(benchmark::State& state) {
    const std::vector<uint8_t> png = png_maker::indexed_with_extra_data(13, 9, uint64_t(state.range(0)) << 20);
    std::vector<uint8_t> copy(png.size());
    const formats::palette6 colours{};
    double read_time = 0, copy_time = 0;
    for (auto _ : state) {
        read_time += seconds([&] {
            const formats::read_result r = formats::read_png(png, colours);
            benchmark::DoNotOptimize(r.pic.indices.data());
        });
        copy_time += seconds([&] { std::memcpy(copy.data(), png.data(), png.size()); });
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["ratio"] = copy_time > 0 ? read_time / copy_time : 0;
    state.counters["file_bytes"] = double(png.size());
    state.SetLabel("memcpy of the file's bytes");
}

}  // namespace

BENCHMARK(png_trailing_zeros_vs_memcpy)->Arg(16)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);
