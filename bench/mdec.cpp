// MDEC decode throughput: a 320x240 frame (300 macroblocks) of movie-like blocks decoded
// to 15-bit and 24-bit pixels through the data port, output drained by the DMA word path.
#include "devices/devices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Feeds a synthetic compressed frame to the MDEC data port and drains the decoded pixels, once per
// iteration. The decoder is initialised and given its quantisation and IDCT tables once, before
// the first decode command, and they serve all later frames. The same halfword stream is used for
// both pixel depths, so the two figures differ only by output format.
constexpr uint32_t DATA = 0x1F801820;
constexpr int FRAME_MACROBLOCKS = (320 / 16) * (240 / 16);

// A block of a typical movie frame: a DC value and a few low-frequency coefficients.
void encode_block(std::mt19937& rng, std::vector<uint16_t>& out)
{
    // Quantiser scale 8 above a signed 10-bit DC value of -256 to 255; -1 is stored as 0x3FF.
    out.push_back(uint16_t(8 << 10 | ((int(rng() % 512) - 256) & 0x3FF)));
    int coefficients = 3 + int(rng() % 10);
    // Up to 12 coefficients, each skipping at most 2 zeros, reach position 36 at most, inside the
    // 64 of a block.
    for (int i = 0; i < coefficients; ++i)
        out.push_back(uint16_t(int(rng() % 3) << 10 | ((int(rng() % 64) - 32) & 0x3FF)));
    out.push_back(0xFE00);
}

std::vector<uint32_t> frame_words()
{
    std::mt19937 rng(7);
    std::vector<uint16_t> halves;
    // Six blocks make a colour macroblock: two chroma and four luma.
    for (int i = 0; i < FRAME_MACROBLOCKS * 6; ++i)
        encode_block(rng, halves);
    // The port takes 32-bit words, so an odd count is padded with another end-of-block code.
    if (halves.size() % 2)
        halves.push_back(0xFE00);
    std::vector<uint32_t> words;
    for (size_t i = 0; i < halves.size(); i += 2)
        words.push_back(uint32_t(halves[i]) | uint32_t(halves[i + 1]) << 16);
    return words;
}

void upload_tables()
{
    mdec_write(DATA, 0x40000001);
    for (int i = 0; i < 32; ++i)
        mdec_write(DATA, 0x02020202u * uint32_t(1 + i % 4));
    mdec_write(DATA, 0x60000000);
    for (int i = 0; i < 32; ++i) {
        uint32_t w = 0;
        for (int h = 0; h < 2; ++h) {
            int index = 2 * i + h;
            int u = index / 8, x = index % 8;
            double c = u == 0 ? std::sqrt(0.5) : 1.0;
            // Row u, column x of the DCT matrix in 16-bit fixed point. Row 0 is sqrt(0.5) * 32767
            // = 23170, so the first word is 0x5A825A82.
            int v = int(std::lround(c * std::cos((2 * x + 1) * u * M_PI / 16) * 32767.0));
            w |= uint32_t(uint16_t(int16_t(v))) << (16 * h);
        }
        mdec_write(DATA, w);
    }
}

void decode_frame(benchmark::State& state, uint32_t depth_bits)
{
    mdec_init();
    upload_tables();
    std::vector<uint32_t> words = frame_words();
    // Sized for 24-bit output, 768 bytes per macroblock or 57,600 words; a 15-bit frame fills
    // 38,400.
    std::vector<uint32_t> out(FRAME_MACROBLOCKS * 768 / 4);
    for (auto _ : state) {
        // The low 16 bits carry the word count, which is at most 12,600 here.
        mdec_write(DATA, 0x20000000 | depth_bits | uint32_t(words.size()));
        for (uint32_t w : words)
            mdec_write(DATA, w);
        benchmark::DoNotOptimize(mdec_dma_read_words(out.data(), uint32_t(out.size())));
    }
    state.counters["macroblocks/s"] =
        benchmark::Counter(double(state.iterations()) * FRAME_MACROBLOCKS, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MdecFrame15(benchmark::State& state) { decode_frame(state, 3u << 27); }
void BM_MdecFrame24(benchmark::State& state) { decode_frame(state, 2u << 27); }

} // namespace

BENCHMARK(BM_MdecFrame15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdecFrame24)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
