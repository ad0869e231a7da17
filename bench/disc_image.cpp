// Sequential and random 2,048-byte sector reads from a cue/bin image.
#include "cdrom/cdrom.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes a one-track Mode 2 image to a temporary directory on first use and times single-sector
// reads from it. Each benchmark opens its own reader before the timed loop, so opening is not
// counted. One walks the sectors in order and the other jumps about pseudo-randomly, both staying
// below this count.
constexpr uint32_t kSectors = 8192; // about 19 MB of raw Mode 2 sectors

// A temporary cue/bin pair, removed at exit.
struct BenchImage {
    fs::path dir;
    fs::path cue;

    BenchImage()
    {
        // mkdtemp fills in the X characters in place, so it needs a writable string.
        std::string templ = (fs::temp_directory_path() / "corv-bench-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        dir = templ;
        std::ofstream bin(dir / "bench.bin", std::ios::binary);
        std::vector<unsigned char> frame(2352, 0);
        const unsigned char sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
        std::memcpy(frame.data(), sync, sizeof sync);
        frame[15] = 2;
        for (uint32_t i = 0; i < kSectors; ++i) {
            // User data starts at 24, after 12 sync, 4 header and 8 subheader bytes. Sectors are
            // filled with the low byte of their index, so contents repeat every 256 sectors.
            std::memset(frame.data() + 24, int(i & 0xFF), 2048);
            bin.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        }
        cue = dir / "bench.cue";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the cue file.
        std::ofstream(cue) << "FILE \"bench.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
    }

    ~BenchImage()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

BenchImage& image()
{
    static BenchImage img;
    return img;
}

void BM_SequentialSectorReads(benchmark::State& state)
{
    PS1::ISOReader reader;
    if (!reader.Open(image().cue.string())) {
        state.SkipWithError("cannot open the bench image");
        return;
    }
    unsigned char buf[2048];
    uint32_t lba = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.ReadSector(lba, buf));
        // Wraps after the last sector: 8191 is followed by 0.
        lba = lba + 1 == kSectors ? 0 : lba + 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 2048);
}

void BM_RandomSectorReads(benchmark::State& state)
{
    PS1::ISOReader reader;
    if (!reader.Open(image().cue.string())) {
        state.SkipWithError("cannot open the bench image");
        return;
    }
    unsigned char buf[2048];
    uint32_t x = 12345;
    for (auto _ : state) {
        x = x * 1103515245u + 12345u;
        // The low bits of this generator have short periods: without the shift, the modulo by 8192
        // would repeat its order every 8192 reads.
        benchmark::DoNotOptimize(reader.ReadSector((x >> 8) % kSectors, buf));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 2048);
}

} // namespace

BENCHMARK(BM_SequentialSectorReads);
BENCHMARK(BM_RandomSectorReads);
BENCHMARK_MAIN();
