// One run's figure for a benchmark whose rate swings with the machine's load: a warm-up, then
// repetitions reported as aggregates only, among them "best", the fastest repetition's rate
// (items_per_second; its time columns hold the slowest repetition's times, read the rate).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace best_of {

constexpr int REPETITIONS = 9;
constexpr double WARM_UP_SECONDS = 0.2;
constexpr double REPETITION_SECONDS = 0.3;

inline double largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// For BENCHMARK(...)->Apply(best_of::steady).
inline void steady(benchmark::internal::Benchmark* b)
{
    b->MinWarmUpTime(WARM_UP_SECONDS)
        ->MinTime(REPETITION_SECONDS)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("best", largest);
}

} // namespace best_of
