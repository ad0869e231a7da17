// Resampler output frames per second: stereo, 44.1 kHz in, 48 kHz out, one core.
#include "frontend/frontend.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Times one push of 941 input frames followed by one pull of 1024 output frames; only the pulled
// frames are counted as items, so items per second is the output rate.
static void BM_ResamplerPull(benchmark::State& state) {
    RabConfig c;
    rab_config_defaults(&c);
    c.input_rate = 44100.0;
    c.output_rate = 48000.0;
    RabState s{};
    if (rab_init(&s, &c) != 0) {
        state.SkipWithError("rab_init failed");
        return;
    }
    constexpr int kPull = 1024;
    // One pull uses up 1024 * 44100 / 48000 = 940.8 input frames; rounding up keeps the buffer
    // from draining over a long run.
    constexpr int kPush = 941;  // keeps the fill level steady
    std::vector<int16_t> in(kPush * 2), out(kPull * 2);
    for (int i = 0; i < kPush; ++i)
        in[i * 2] = in[i * 2 + 1] = static_cast<int16_t>(10000 * std::sin(i * 0.1));
    while (rab_fill_ms(&s) < 190.0) rab_push(&s, in.data(), kPush);
    for (auto _ : state) {
        rab_push(&s, in.data(), kPush);
        benchmark::DoNotOptimize(rab_pull(&s, out.data(), kPull));
    }
    state.SetItemsProcessed(state.iterations() * kPull);
    rab_free(&s);
}
BENCHMARK(BM_ResamplerPull);
BENCHMARK_MAIN();
