// One second of SPU output (44,100 frames in pump-sized calls) with 24 active voices
// and the reverb running; the counter "x_realtime" is seconds of audio per second.
#include "devices/devices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t SPU = 0x1F801C00;
constexpr int FRAMES_PER_SECOND = 44100;
constexpr int PUMP_FRAMES = 2048;

// Eight looping blocks of a sine, filter 1, shift 4 (nibbles chosen loosely; the
// decoder's work is the same for any data).
void write_samples()
{
    uint8_t* ram = spu_get_ram_ptr();
    for (int b = 0; b < 8; ++b) {
        uint8_t* blk = ram + 0x1000 + 16 * b;
        blk[0] = 0x14;
        blk[1] = b == 0 ? 0x04 : (b == 7 ? 0x03 : 0x00);
        for (int i = 2; i < 16; ++i)
            blk[i] = static_cast<uint8_t>(static_cast<int>(7.5 * std::sin((b * 14 + i) * 0.4) + 8) * 0x11);
    }
}

void setup_voices_and_reverb()
{
    spu_init();
    audio_trace_init();
    write_samples();
    for (int v = 0; v < 24; ++v) {
        const uint32_t base = SPU + 16 * v;
        spu_write(base + 0, 0x1000 + 0x80 * v);
        spu_write(base + 2, 0x0C00 + 0x40 * v);
        spu_write(base + 4, 0x0800 + 0x58 * v);  // pitch around 0.5-1.2
        spu_write(base + 6, 0x1000 / 8);
        spu_write(base + 8, 0x8A8F);              // exponential attack, slow decay
        spu_write(base + 10, 0x1FC0);             // sustain holds
    }
    // A hall-like reverb configuration over the top 128 KiB.
    const uint16_t rev[32] = {0x00E3, 0x00A9, 0x6F60, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xB4C0, 0x5280, 0x4EC0,
                              0x0904, 0x076B, 0x0824, 0x065F, 0x07A2, 0x0616, 0x076C, 0x05ED, 0x05EC, 0x042E,
                              0x050F, 0x0305, 0x0462, 0x02B7, 0x042F, 0x0265, 0x0264, 0x01B2, 0x0100, 0x0080,
                              0x8000, 0x8000};
    for (int r = 0; r < 32; ++r) spu_write(0x1F801DC0 + 2 * r, rev[r]);
    spu_write(0x1F801DA2, 0xC000);  // work area from byte 0x60000
    spu_write(0x1F801D84, 0x3000);
    spu_write(0x1F801D86, 0x3000);
    spu_write(0x1F801D80, 0x3FFF);
    spu_write(0x1F801D82, 0x3FFF);
    spu_write(0x1F801D98, 0xFFFF);
    spu_write(0x1F801D9A, 0x00FF);
    spu_write(0x1F801DAA, 0x8080);  // enable, reverb master
    spu_write(0x1F801D88, 0xFFFF);
    spu_write(0x1F801D8A, 0x00FF);
}

// Touches the audio trace rings and the SPU event ring once, so that the figure is
// the steady state rather than the first-use page faults of those 100 MiB.
void warm_rings()
{
    std::vector<SpuStereoFrame> silence(AUDIO_TRACE_TAP_FRAMES);
    audio_trace_pcm(AUDIO_TAP_SPU_OUT, silence.data(), static_cast<int>(silence.size()));
    audio_trace_pcm(AUDIO_TAP_DRY, silence.data(), static_cast<int>(silence.size()));
    spu_init();
    for (uint32_t i = 0; i < SPU_EVENT_RING_SIZE / 16; ++i) spu_write(0x1F801D88, 0xFFFF);
}

void BM_SpuRenderOneSecond(benchmark::State& state)
{
    warm_rings();
    setup_voices_and_reverb();
    std::vector<SpuStereoFrame> out(PUMP_FRAMES);
    for (auto _ : state) {
        int left = FRAMES_PER_SECOND;
        while (left > 0) {
            const int n = left < PUMP_FRAMES ? left : PUMP_FRAMES;
            spu_render(out.data(), n);
            left -= n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    SpuDebugInfo info;
    spu_debug_info(&info);
    state.counters["active_voices"] = __builtin_popcount(info.active_mask);
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpuRenderOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
