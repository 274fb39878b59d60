// Small helpers for the benchmarks' figures.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace e32::bench {

using ms = std::chrono::duration<double, std::milli>;

// On the clock that one process's figure and another's share.
inline double monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Nearest rank on a sorted copy, without interpolation. For 20 values the median is index 0.5 * 19
// + 0.5 = 10, the upper of the middle two; an empty list gives 0.
inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The count is printed too, so runs that were dropped show.
inline void report(const char* what, const std::vector<double>& values, const char* unit) {
  std::printf("%-58s median %8.3f %s   p10 %8.3f   p90 %8.3f   (n=%zu)\n", what,
              percentile(values, 0.5), unit, percentile(values, 0.1), percentile(values, 0.9),
              values.size());
}

}  // namespace e32::bench
