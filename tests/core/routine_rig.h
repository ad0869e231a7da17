// Test rig for guest routines: lays out guest memory, calls a routine through the dispatcher
// with a stop address, stubs other routines by address (scripted results, call log), records
// I/O register accesses, checks that only the expected RAM bytes changed, and stops a routine
// that never returns after a cycle budget. Reads are seen at the bus, so timed loads count too.
#pragma once

#include "memory_fixture.h"
#include "test_bios_unit.h"

#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

class RoutineRig : public MemoryTest {
public:
    static constexpr uint32_t STACK = 0x801FFF00;
    static constexpr uint32_t STOP = 0x80001234;
    static constexpr uint32_t IO_LO = 0x1F801000, IO_HI = 0x1F803000;

    // One call of a stubbed routine.
    struct StubCall {
        uint32_t address;
        uint32_t a[4];
        uint32_t sp, ra;
    };
    // What a stub does: set v0 (and v1), or leave by the rig's escape.
    struct StubScript {
        uint32_t v0 = 0, v1 = 0;
        bool escape = false;
    };
    struct IoAccess {
        bool write;
        uint32_t size, address, value;
    };
    enum class Outcome { RETURNED, ESCAPED, RUNAWAY };

    std::vector<StubCall> calls;
    std::vector<IoAccess> io;
    uint64_t cycle_budget = 1000000;

    // Memory layout.
    static void poke(uint32_t address, uint32_t value) { std::memcpy(g_psx_ram + (address & RAM_BYTES_MASK), &value, 4); }
    static uint32_t peek(uint32_t address)
    {
        uint32_t v;
        std::memcpy(&v, g_psx_ram + (address & RAM_BYTES_MASK), 4);
        return v;
    }
    static void poke_words(uint32_t address, std::initializer_list<uint32_t> words);

    void stub(uint32_t address, StubScript script) { stubs_.push_back({address & PHYS, script}); }

    // Runs the routine at entry with ra = STOP until it returns there.
    Outcome call(uint32_t entry);
    // Resumes at a continuation address (after an escape) until the original stop address.
    Outcome resume(uint32_t address);

    // RAM snapshot, then: every byte outside the expected [start, start + length) ranges is unchanged.
    void snapshot_ram();
    void expect_only_changed(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) const;

    // The architectural prefix (registers, pc, hi/lo, cop0, GTE) as a save state holds it.
    struct Prefix {
        uint32_t words[131];
    };
    Prefix save_prefix() const;
    void load_prefix(const Prefix& p);

protected:
    void SetUp() override;
    void TearDown() override;

private:
    static constexpr uint32_t PHYS = 0x1FFFFFFF;
    static constexpr uint32_t RAM_BYTES_MASK = 0x1FFFFF;
    struct Stub {
        uint32_t address;
        StubScript script;
    };
    std::vector<Stub> stubs_;
    std::vector<uint8_t> ram_before_;
    uint64_t cycle_start_ = 0;
    std::jmp_buf escape_;
    Outcome outcome_ = Outcome::RETURNED;
    bool resuming_ = false;

    Outcome run(uint32_t pc);
    static RoutineRig* self_;
    static int32_t hook(CPUState* ctx, uint32_t phys_pc);
    static void note_io(bool write, uint32_t size, uint32_t address, uint32_t value);
    static void note_io_read(uint32_t phys, uint32_t value, unsigned width);
    static void write_word(uint32_t a, uint32_t v);
    static void write_half(uint32_t a, uint32_t v);
    static void write_byte(uint32_t a, uint32_t v);
};
