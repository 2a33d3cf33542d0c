// What every benchmark times with: a steady clock in seconds, and the median of the timings.
// Header only, so that the Windows benchmarks (cross-built, without bench_run) share it too.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// Seconds on the steady clock (QueryPerformanceCounter under mingw-w64's threads).
inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
