// One run's figure for a benchmark whose rate swings with the machine's load: a warm-up, then
// repetitions reported as aggregates only, among them "best", the fastest repetition's rate
// (items_per_second; its time columns hold the slowest repetition's times, read the rate).
// BEST_OF_MAIN interleaves the repetitions of a program's benchmarks at random, so that the
// figures compared with each other are taken over the same stretch of the machine's load.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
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

// main() with the repetitions interleaved unless the command line says otherwise.
#define BEST_OF_MAIN()                                                                                             \
    int main(int argc, char** argv)                                                                                \
    {                                                                                                              \
        std::string interleave = "--benchmark_enable_random_interleaving=true";                                    \
        std::vector<char*> args{argv[0], interleave.data()};                                                       \
        args.insert(args.end(), argv + 1, argv + argc);                                                            \
        int n = int(args.size());                                                                                  \
        benchmark::Initialize(&n, args.data());                                                                    \
        if (benchmark::ReportUnrecognizedArguments(n, args.data()))                                                \
            return 1;                                                                                              \
        benchmark::RunSpecifiedBenchmarks();                                                                       \
        benchmark::Shutdown();                                                                                     \
        return 0;                                                                                                  \
    }
