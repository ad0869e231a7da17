// Cost of one accepted memory-card sector: the sector store and the atomic replace of
// the 131,072-byte card file that follows it on the emulation thread. The card folder is
// made in the working directory (a real disk, as the player's card folder would be).
#include "devices/devices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_MemcardSectorFlush(benchmark::State& state)
{
    std::string tmpl = (std::filesystem::current_path() / "bench_cards_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot make a card folder");
        return;
    }
    memcard_init_slots(tmpl.c_str(), nullptr);
    uint8_t sector[128];
    uint32_t n = 0;
    for (auto _ : state) {
        for (uint8_t& b : sector)
            b = static_cast<uint8_t>(n);
        memcard_write_sector(0, 64 + (n++ % 960), sector);
        if (memcard_flush(0) != 0)
            state.SkipWithError("flush failed");
    }
    memcard_init_slots(nullptr, nullptr);
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_MemcardSectorFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
