// Wall-clock timing of one piece of a benchmark, so a baseline measured in the
// same loop gives a ratio.
#pragma once
#include <chrono>

template <class F>
double seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
