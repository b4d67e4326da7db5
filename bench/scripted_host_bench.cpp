// The cost of one scripted-host poll (a key-status call with a script of
// pending keys) against a plain loop of the same count; `ratio` is poll time
// over loop time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "device/device.h"
#include "platform/replay/scripted_host.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

void BM_ScriptedPollVsPlainLoop(benchmark::State& state) {
    constexpr int polls = 10000;
    double poll_time = 0, loop_time = 0;
    for (auto _ : state) {
        platform::ScriptedHost host;
        for (int i = 0; i < 100; i++) host.key('a').wait_ms(50);
        auto t0 = clock_type::now();
        for (int i = 0; i < polls; i++) {
            if (kbhit()) getch();
        }
        poll_time += seconds_since(t0);

        volatile unsigned sink = 0;
        auto t1 = clock_type::now();
        for (int i = 0; i < polls; i++) sink = sink + unsigned(i);
        loop_time += seconds_since(t1);
    }
    state.counters["ratio"] = poll_time / loop_time;
    state.SetLabel("plain loop of as many additions");
}
BENCHMARK(BM_ScriptedPollVsPlainLoop);

}  // namespace
