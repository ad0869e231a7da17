// Fixture of the interrupt-dispatch, counter, chain and fill routine tests: a synthetic ROM whose
// kernel image holds the fill's jump table, the counter mask words in ROM, a chain table in RAM
// named by the word at 0x100, the real interrupt controller and root counters, and a stub of the
// event delivery whose calls are the delivered events.
#pragma once

#include "routine_fixture.h"

#include <vector>

namespace kernel_irq_test {

using namespace routine_test;
using enum psx::Reg;

constexpr uint32_t DELIVER_EVENT = 0x2610;
constexpr uint32_t RETURN_FROM_EXCEPTION = 0x29CC;
constexpr uint32_t CHAIN_INSERT = 0x1EB8;
constexpr uint32_t CHAIN_REMOVE = 0x1EDC;

// The chain table: four 8-byte slots.
constexpr uint32_t CHAIN_TABLE_WORD = 0x100;
constexpr uint32_t CHAIN_TABLE = 0x7000;
constexpr uint32_t CHAIN_SLOT = 8;

constexpr uint32_t I_STAT_REG = 0x1F801070;
constexpr uint32_t I_MASK_REG = 0x1F801074;
constexpr uint32_t ALL_LINES = 0x7FF;
constexpr uint32_t IO_BASE = 0xBF800000;

constexpr uint32_t IRQ_ACK_TABLE = 0x650C;
constexpr uint32_t COUNTER_ACK_TABLE = 0x64FC;
constexpr uint32_t DEFAULT_IRQ_RECORD = 0x462C;
constexpr uint32_t COUNTER_RECORD_0 = 0x45EC;
constexpr uint32_t RECORD_STRIDE = 16;

// The fill's jump table and its targets (three, two, one or no alignment bytes).
constexpr uint32_t FILL_TABLE = 0x5A8;
constexpr uint32_t ALIGN_3 = 0x5B8, ALIGN_2 = 0x5C0, ALIGN_1 = 0x5C8, ALIGN_0 = 0x5D0;

// The counters' I_MASK bits in ROM, and a fifth word for an index past the counters.
constexpr uint32_t COUNTER_MASK_WORDS = 0xBFC0A2CC;
constexpr uint32_t FIFTH_MASK_WORD = 0x400;

struct Event {
    uint32_t event_class, spec;
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << std::hex << "{0x" << e.event_class << ", 0x" << e.spec << "}";
}

class KernelIrqTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        plant_rom();
        boot_kernel();
        poke(CHAIN_TABLE_WORD, CHAIN_TABLE);
        stub(DELIVER_EVENT, {});
        i_stat = 0;
        i_mask = 0;
    }

    // The ROM before the kernel's copy: a table that aligns every destination (a0 AND 3 = 1
    // takes three bytes, 2 two, 3 one), and the counter mask words.
    virtual void plant_rom()
    {
        rom.kernel_words(FILL_TABLE, {ALIGN_0, ALIGN_3, ALIGN_2, ALIGN_1});
        rom.words(COUNTER_MASK_WORDS, {0x10, 0x20, 0x40, 0x01, FIFTH_MASK_WORD});
    }

    std::vector<Event> events() const
    {
        std::vector<Event> out;
        for (const Call& c : calls_to(DELIVER_EVENT))
            out.push_back({c.a[0], c.a[1]});
        return out;
    }

    static uint32_t slot(uint32_t priority) { return CHAIN_TABLE + CHAIN_SLOT * priority; }

    // The records of a chain, following next words (at most 16).
    static std::vector<uint32_t> chain(uint32_t priority)
    {
        std::vector<uint32_t> out;
        for (uint32_t r = peek(slot(priority)); r != 0 && out.size() < 16; r = peek(r))
            out.push_back(r);
        return out;
    }

    // Runs the routine at entry with a0 and a1.
    Outcome call2(uint32_t entry, uint32_t a0, uint32_t a1)
    {
        ctx.gpr[A0] = a0;
        ctx.gpr[A1] = a1;
        return call(entry);
    }
};

} // namespace kernel_irq_test
