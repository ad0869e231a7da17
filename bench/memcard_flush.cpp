// Cost of one accepted memory-card sector: the sector store and the atomic replace of
// the 131,072-byte card file, written at once (memcard_flush) or handed to the card
// writer thread as the card protocol does (memcard_flush_later: the figure is the
// emulation thread's share). The card folder is made in the working directory (a real
// disk, as the player's card folder would be).
#include "devices/devices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string make_card_folder()
{
    std::string tmpl = (std::filesystem::current_path() / "bench_cards_XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void BM_MemcardSectorFlush(benchmark::State& state)
{
    const std::string folder = make_card_folder();
    if (folder.empty()) {
        state.SkipWithError("cannot make a card folder");
        return;
    }
    memcard_init_slots(folder.c_str(), nullptr);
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
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MemcardSectorFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcardSectorFlushLater(benchmark::State& state)
{
    const std::string folder = make_card_folder();
    if (folder.empty()) {
        state.SkipWithError("cannot make a card folder");
        return;
    }
    memcard_init_slots(folder.c_str(), nullptr);
    uint8_t sector[128];
    uint32_t n = 0;
    for (auto _ : state) {
        for (uint8_t& b : sector)
            b = static_cast<uint8_t>(n);
        memcard_write_sector(0, 64 + (n++ % 960), sector);
        if (memcard_flush_later(0) != 0)
            state.SkipWithError("flush failed");
    }
    if (memcard_flush_all() != 0)
        state.SkipWithError("final flush failed");
    memcard_init_slots(nullptr, nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MemcardSectorFlushLater)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
