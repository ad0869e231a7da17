// Common set-up for the interpreter tests: bus accessors, no instruction cache, and encoders
// for hand-made MIPS instruction words.
#pragma once

#include "memory_fixture.h"

#include "core/interpreter_internal.h"

#include <initializer_list>

namespace mips {

inline uint32_t r_type(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa = 0)
{
    return rs << 21 | rt << 16 | rd << 11 | sa << 6 | funct;
}
inline uint32_t i_type(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm)
{
    return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF);
}
inline uint32_t j_type(uint32_t op, uint32_t target) { return op << 26 | ((target >> 2) & 0x3FFFFFF); }
inline uint32_t cop(uint32_t op, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t funct = 0)
{
    return op << 26 | rs << 21 | rt << 16 | rd << 11 | funct;
}

constexpr uint32_t NOP = 0;
constexpr uint32_t T0 = 8, T1 = 9, T2 = 10, A0 = 4, A1 = 5, V0 = 2, SP = 29, RA = 31;

} // namespace mips

class InterpreterTest : public MemoryTest {
protected:
    static constexpr const char* INTERP_SWITCHES[] = {
        "PSX_ICACHE", "PSX_RECURSION_LIMIT", "PSX_DIRTY_ENTRY_POLL", "PSX_MIXED_OWNER", "PSX_MIXED_STACK_KB",
        "PSX_FNTRACE_ALL",
    };

    void SetUp() override
    {
        MemoryTest::SetUp();
        for (const char* name : INTERP_SWITCHES)
            unsetenv(name);
        setenv("PSX_ICACHE", "0", 1);
        platform::env_reset_for_tests();
        reset_switches();
        psx_icache_reset();
        dirty_ram_ld_delay_discard();
        dirty_ram_run_reset_for_tests();
        fntrace_reset_for_tests();
        g_unsupported_seen = 0;
        g_psx_call_bail = 0;
        g_psx_dispatch_depth = 0;
        ctx.read_word = psx_read_word;
        ctx.write_word = psx_write_word;
        ctx.read_half = psx_read_half;
        ctx.write_half = psx_write_half;
        ctx.read_byte = psx_read_byte;
        ctx.write_byte = psx_write_byte;
        settle();
    }

    void TearDown() override
    {
        for (const char* name : INTERP_SWITCHES)
            unsetenv(name);
        platform::env_reset_for_tests();
        MemoryTest::TearDown();
    }

    static void put_words(uint32_t offset, std::initializer_list<uint32_t> words)
    {
        for (uint32_t w : words) {
            put_ram_word(offset, w);
            offset += 4;
        }
    }

    // Executes the word at pc (from RAM) once.
    int exec_at(uint32_t pc, uint32_t* next)
    {
        return exec_one_fetched(&ctx, pc, fetch_word(pc & interp::PHYS_MASK), next);
    }

    // Runs straight-line code from pc for count instructions.
    void run_straight(uint32_t pc, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t next = 0;
            ASSERT_EQ(exec_at(pc, &next), 0);
            pc = next;
        }
    }

    static uint64_t clock() { return psx_get_cycle_count(); }
};
