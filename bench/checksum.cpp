// Throughput of the checksum units, beside zlib's crc32 on the same data.
#include "cdrom/cdrom.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

namespace {

// Times three checksum routines over the same 1 MiB buffer, each call covering the whole of it, so
// the byte rates compare directly. The buffer is filled by a fixed formula before the timed loop;
// adding i >> 8 shifts the pattern by one for each 256-byte block, so neighbouring blocks differ.
std::vector<unsigned char> make_data(size_t n)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 31 + (i >> 8));
    return v;
}

const size_t k_size = 1 << 20;

void BM_Crc32Compute(benchmark::State& state)
{
    auto data = make_data(k_size);
    // DoNotOptimize keeps the otherwise unused result, and with it the call, from being discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32_compute(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_size));
}

void BM_ZlibCrc32(benchmark::State& state)
{
    auto data = make_data(k_size);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_size));
}

void BM_Sha256(benchmark::State& state)
{
    auto data = make_data(k_size);
    unsigned char out[32];
    for (auto _ : state) {
        psx_sha256_compute(data.data(), data.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_size));
}

} // namespace

BENCHMARK(BM_Crc32Compute);
BENCHMARK(BM_ZlibCrc32);
BENCHMARK(BM_Sha256);
BENCHMARK_MAIN();
