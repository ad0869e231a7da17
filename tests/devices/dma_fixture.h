// A DMA controller on a fake clock, with recording stand-ins for the devices it feeds.
#pragma once

#include "core/core.h"
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace dma_test {

// Sets up the DMA engine so that a test can drive it cycle by cycle and inspect what reached the
// devices. SetUp installs ports that write into the fixture's Recorder, then resets clock, RAM,
// DMA and MDEC. Tests program registers and call run, which moves the global cycle count and the
// engine together; callbacks fired on the way store their data, and interrupts also their cycle.
constexpr uint32_t DPCR = 0x1F8010F0;
constexpr uint32_t DICR = 0x1F8010F4;
// Channel registers lie 16 bytes apart, so CHCR(2) is 0x1F801088 + 0x20 = 0x1F8010A8.
constexpr uint32_t MADR(uint32_t ch) { return 0x1F801080 + 16 * ch; }
constexpr uint32_t BCR(uint32_t ch) { return 0x1F801084 + 16 * ch; }
constexpr uint32_t CHCR(uint32_t ch) { return 0x1F801088 + 16 * ch; }
constexpr uint32_t ALL_CHANNELS_ON = 0x0FFFFFFF;
constexpr uint32_t START = 0x01000000;
constexpr uint32_t FROM_RAM = 0x1;
constexpr uint32_t SYNC1 = 0x200;
constexpr uint32_t SYNC2 = 0x400;

struct Recorder {
    struct Irq {
        uint64_t cycle;
        uint32_t tag;
    };
    std::vector<Irq> irqs;
    std::vector<std::pair<uint32_t, uint32_t>> gp0; // (source address, word)
    std::vector<uint32_t> nodes;                    // linked-list node addresses
    std::deque<uint32_t> cd_words;                  // sector words the drive holds
    uint32_t cd_sector_words = 512;
    int32_t setloc_lba = 100;
    std::vector<uint32_t> spu_in;
    uint32_t spu_next = 0x1000;
    std::vector<std::pair<uint32_t, uint32_t>> captured_before;
    std::vector<std::pair<uint32_t, uint32_t>> captured_on;
};

// The port lambdas capture nothing and reach the current test's recorder through this pointer, so
// it must be set before a port is called.
inline Recorder* g_rec = nullptr;

inline dma::DmaPorts recording_ports()
{
    dma::DmaPorts p = dma::default_ports();
    p.irq_raise = [](uint32_t line, uint32_t tag) {
        if (line == 3)
            g_rec->irqs.push_back({psx_cycle_count, tag});
    };
    // Opens an entry that gpu_write then completes through back(), so a source address has to come
    // before each word.
    p.gpu_set_source = [](uint32_t a) { g_rec->gp0.push_back({a, 0}); };
    p.gpu_write = [](uint32_t w) { g_rec->gp0.back().second = w; };
    p.gpu_read = []() { return 0xC0DE0000u + uint32_t(g_rec->gp0.size()); };
    p.gpu_ll_node = [](uint32_t a, uint32_t) { g_rec->nodes.push_back(a); };
    p.cdrom_ready = []() { return g_rec->cd_words.empty() ? 0 : 1; };
    p.cdrom_read = []() {
        if (g_rec->cd_words.empty())
            return 0u;
        uint32_t w = g_rec->cd_words.front();
        g_rec->cd_words.pop_front();
        return w;
    };
    p.cdrom_sector_words = []() { return g_rec->cd_sector_words; };
    p.cdrom_setloc_lba = []() { return g_rec->setloc_lba; };
    p.spu_write = [](uint32_t w) { g_rec->spu_in.push_back(w); };
    p.spu_read = []() { return g_rec->spu_next++; };
    p.capture_before = [](uint32_t a, uint32_t n) { g_rec->captured_before.push_back({a, n}); };
    p.capture_on = [](uint32_t a, uint32_t n, const uint8_t*) { g_rec->captured_on.push_back({a, n}); };
    return p;
}

class DmaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some tests call SetUp again midway, so the recorder is emptied here and not just on
        // construction.
        rec = Recorder{};
        g_rec = &rec;
        dma::g_dma_ports = recording_ports();
        psx_cycle_count = 0;
        std::memset(memory_get_ram_ptr(), 0, 0x200000);
        dma_init();
        mdec_init();
    }
    void TearDown() override
    {
        // The default ports return before the pointer is cleared, so no recording port stays
        // installed with a null recorder.
        dma::g_dma_ports = dma::default_ports();
        g_rec = nullptr;
    }

    // Runs the clock as the runtime's catch-up does: steps end at the engine's next event.
    void run(uint64_t cycles)
    {
        while (cycles > 0) {
            // Stopping at the next event keeps recorded cycles exact. With no event near, 20000
            // cycles run as 16384 + 3616. The engine must report at least 1, or the loop would not
            // end.
            uint64_t step = std::min<uint64_t>(cycles, dma_cycles_to_internal_event());
            step = std::min<uint64_t>(step, 16384);
            // The clock moves before the engine, so a callback sees the cycle at the end of the
            // step.
            psx_cycle_count += step;
            dma_advance(uint32_t(step));
            cycles -= step;
        }
    }

    void poke(uint32_t address, uint32_t value) { psx_write_word(address, value); }
    uint32_t peek(uint32_t address) { return psx_read_word(address); }

    void enable_all_irqs(uint32_t channel_bits = 0x7F)
    {
        // Bits 16-22 enable the channels and bit 23 is the master enable; the default argument
        // writes 0x00FF0000.
        dma_write(DICR, 0x00800000 | channel_bits << 16);
    }

    // Cycle at which the first completion interrupt came, or -1.
    int64_t completion_cycle() const { return rec.irqs.empty() ? -1 : int64_t(rec.irqs[0].cycle); }

    // Drops bit 31, the master flag: 0x84840000 gives 0x04, channel 2 alone.
    uint32_t flags() { return (dma_get_dicr() >> 24) & 0x7F; }

    Recorder rec;
};

} // namespace dma_test
