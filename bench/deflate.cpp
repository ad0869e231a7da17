// DEFLATE decoding throughput of the package installer's decoder, beside
// zlib's inflate on the same streams (MB/s of decoded output).
#include "mods/mods.h"
#include "support/raw_deflate.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Decodes the same raw DEFLATE streams with two decoders, each stream expanding to exactly this
// many bytes. The input is generated and compressed before the timed loop, so only decoding is
// measured. A decoder that reports failure marks its benchmark as an error.
const size_t k_size = 1 << 20;

// Text-like data with repeats (mostly matches) or random bytes (stored blocks).
Bytes make_data(bool text) {
    // The fixed seed gives both decoders identical input on every run.
    std::mt19937 rng(25);
    Bytes data;
    const char* words[] = {"manifest ", "package ", "overlay ", "version ", "feature\n", "option ", "patch "};
    while (data.size() < k_size) {
        if (text) {
            const char* w = words[rng() % 7];
            data.insert(data.end(), w, w + std::strlen(w));
        } else {
            data.push_back(static_cast<unsigned char>(rng()));
        }
    }
    // The last word can overshoot k_size, so the excess is cut off.
    data.resize(k_size);
    return data;
}

void BM_InflateDeflate(benchmark::State& state) {
    const Bytes stream = raw_deflate(make_data(state.range(0) != 0), static_cast<int>(state.range(1)));
    // Declared outside the loop, so one vector is passed to every decode.
    Bytes out;
    for (auto _ : state) {
        if (!CorvantisV4::inflate_deflate(stream.data(), stream.size(), k_size, out))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_size));
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes stream = raw_deflate(make_data(state.range(0) != 0), static_cast<int>(state.range(1)));
    Bytes out(k_size);
    for (auto _ : state) {
        z_stream z{};
        // Negative window bits select raw DEFLATE with a 32 KiB window and no zlib header or
        // checksum. Setup and teardown are timed with each decode.
        inflateInit2(&z, -15);
        z.next_in = const_cast<unsigned char*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // Z_FINISH asks for the whole stream in one call, which works because out has room for all
        // the output; any result but Z_STREAM_END is a failure.
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("decode failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_size));
}

// Arguments: text (1) or random (0) data, compression level.
BENCHMARK(BM_InflateDeflate)->ArgNames({"text", "level"})->Args({1, 6})->Args({1, 1})->Args({0, 6});
BENCHMARK(BM_ZlibInflate)->ArgNames({"text", "level"})->Args({1, 6})->Args({1, 1})->Args({0, 6});

}  // namespace

BENCHMARK_MAIN();
