// Test rig for the kernel-core routines: runs guest routines from the generated test table
// until control reaches STOP, with stubs by address (results and side effects) and a call log.
#pragma once

#include "../../../core/memory_fixture.h"

#include <functional>
#include <map>
#include <vector>

extern const BiosDispatchEntry dispatch_table[];

class KernelCoreRig : public MemoryTest {
public:
    static constexpr uint32_t STOP = 0x80001234;
    static constexpr uint32_t STACK = 0x801FFF00;
    static constexpr uint32_t ROM_FORM = 0xBFC1DFD4;

    struct Call {
        uint32_t address;
        uint32_t a[4];
        uint32_t t0, t1, t2, sp, ra, gp;
    };
    enum class Outcome { RETURNED, RUNAWAY, NO_ROUTINE };

    std::vector<Call> calls;
    uint32_t dispatch_limit = 200000;

    static uint32_t peek(uint32_t a) { return ram_word(a & 0x1FFFFF); }
    static void poke(uint32_t a, uint32_t v) { put_ram_word(a & 0x1FFFFF, v); }

    // A stub returns to ra after running its action (which may change registers and memory).
    void stub(uint32_t address, std::function<void(CPUState&)> action = {})
    {
        stubs_[key(address)] = std::move(action);
    }
    // A stub that never returns: the run ends there.
    void stub_end(uint32_t address)
    {
        stub(address, [](CPUState& c) { c.gpr[31] = STOP; });
    }
    void stub_v0(uint32_t address, uint32_t v0)
    {
        stub(address, [v0](CPUState& c) { c.gpr[2] = v0; });
    }

    // Runs from entry with ra = STOP until control reaches STOP.
    Outcome call(uint32_t entry)
    {
        ctx.gpr[31] = STOP;
        return run(entry);
    }

    Outcome run(uint32_t pc)
    {
        for (uint32_t n = 0; n < dispatch_limit; ++n) {
            if ((pc & 0x1FFFFFFF) == (STOP & 0x1FFFFFFF))
                return Outcome::RETURNED;
            uint32_t k = key(pc);
            auto s = stubs_.find(k);
            if (s != stubs_.end()) {
                const uint32_t* g = ctx.gpr;
                calls.push_back({k, {g[4], g[5], g[6], g[7]}, g[8], g[9], g[10], g[29], g[31], g[28]});
                if (s->second)
                    s->second(ctx);
                pc = ctx.gpr[31];
                continue;
            }
            GuestRoutine r = routine_at(k);
            if (!r) {
                missing = pc;
                return Outcome::NO_ROUTINE;
            }
            ctx.pc = 0;
            r(&ctx);
            pc = ctx.pc;
        }
        return Outcome::RUNAWAY;
    }

    static uint32_t key(uint32_t address)
    {
        uint32_t p = address & 0x1FFFFFFF;
        if (p >= 0x500 + (ROM_FORM & 0x1FFFFFFF) && p < 0x4BA0 + (ROM_FORM & 0x1FFFFFFF))
            return p - (ROM_FORM & 0x1FFFFFFF);
        return (p & 0x1F800000) == 0 ? p & 0x1FFFFF : p;
    }

    static GuestRoutine routine_at(uint32_t k)
    {
        for (const BiosDispatchEntry* e = dispatch_table; e->routine; ++e)
            if (e->address == k)
                return e->routine;
        return nullptr;
    }

    uint32_t missing = 0;

    // RAM snapshot; then every byte is unchanged (outside the stack's top 1 KB).
    void snapshot() { before_.assign(g_psx_ram, g_psx_ram + 0x200000); }
    void expect_unchanged(bool outside_stack = false) const
    {
        ASSERT_EQ(before_.size(), 0x200000u) << "snapshot was not taken";
        for (uint32_t i = 0; i < 0x200000; ++i) {
            if (outside_stack && i - ((STACK & 0x1FFFFF) - 0x400) < 0x500)
                continue;
            if (g_psx_ram[i] != before_[i]) {
                ADD_FAILURE() << "RAM changed at 0x" << std::hex << i;
                return;
            }
        }
    }
    void expect_unchanged_outside_stack() const { expect_unchanged(true); }

protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
        ctx.read_word = psx_read_word;
        ctx.read_half = psx_read_half;
        ctx.read_byte = psx_read_byte;
        ctx.write_word = psx_write_word;
        ctx.write_half = psx_write_half;
        ctx.write_byte = psx_write_byte;
        ctx.gpr[29] = STACK;
    }

private:
    std::map<uint32_t, std::function<void(CPUState&)>> stubs_;
    std::vector<uint8_t> before_;
};
