// The SDL host's frame conversion (64000 palette indices through the DAC
// table to 32-bit pixels) against a memcpy of the same output bytes: at the
// screen's own size, and scaled up as a window at 3x and at 10x shows it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/sdl/sdl_frame.h"

#include "timing.h"

namespace {

// The whole screen, each pixel a scale x scale block, into rows as far apart
// as a window's are; at scale 1 through the plain conversion.
void convert_vs_memcpy(benchmark::State& state, int scale) {
    using namespace platform;
    std::vector<uint8_t> indices(video_memory_size);
    for (int i = 0; i < video_memory_size; i++) indices[i] = uint8_t(i * 7 + i / 320);
    const size_t pixels = size_t(video_memory_size) * scale * scale;
    std::vector<uint32_t> out(pixels), source(pixels, 0x00FF8040u);
    FrameConverter converter(SDL_PIXELFORMAT_ARGB8888);
    converter.update_palette(vga_default_palette, 1);
    const int pitch = screen_width * scale * 4;
    const ViewRect screen{0, 0, screen_width, screen_height};
    double convert_time = 0, copy_time = 0;
    for (auto _ : state) {
        convert_time += seconds([&] {
            if (scale == 1)
                converter.convert(indices.data(), out.data(), pitch);
            else
                converter.convert_scaled(indices.data(), screen, scale, out.data(), pitch);
        });
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        copy_time += seconds([&] { std::memcpy(out.data(), source.data(), pixels * 4); });
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ratio"] = copy_time > 0 ? convert_time / copy_time : 0;
    state.SetLabel("memcpy of " + std::to_string(pixels * 4) + " bytes");
}

void frame_conversion(benchmark::State& state) { convert_vs_memcpy(state, 1); }
void frame_conversion_scaled(benchmark::State& state) { convert_vs_memcpy(state, int(state.range(0))); }

}  // namespace

BENCHMARK(frame_conversion);
BENCHMARK(frame_conversion_scaled)->Arg(3)->Arg(10);
