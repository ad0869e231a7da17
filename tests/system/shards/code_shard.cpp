// Native overlay libraries for the code of tests/system/programs/overlay_code.c: with
// SHARD_HANDLER the vertical-blank handler at 0x80100000 (adds 1 to the word at 0x80180018),
// with SHARD_STEP the step at 0x80100100 (v0 = a0 + 1); with SHARD_MODULE the main entry of the
// synthetic game's run-time module at 0x800B845C (tools/game_module.S, built without the tour).
// Each does what the guest code does, registers included, and charges the cycles of its
// instructions.
#include "core/cpu_state.h"

#include <cstdint>

namespace {
void* const* s_host = nullptr;
constexpr int SLOT_ADVANCE_CYCLES = 3, SLOT_BAD_ENTRY = 16;
constexpr int REG_V0 = 2, REG_A0 = 4, REG_T0 = 8, REG_T1 = 9, REG_T2 = 10, REG_T3 = 11, REG_T4 = 12, REG_T5 = 13,
              REG_RA = 31;

void charge(uint32_t cycles)
{
    reinterpret_cast<void (*)(uint32_t)>(s_host[SLOT_ADVANCE_CYCLES])(cycles);
}
}  // namespace

extern "C" {
int32_t overlay_abi() { return 21; }
void overlay_init(const void* host) { s_host = static_cast<void* const*>(host); }
void overlay_flush_cycles() {}

#ifdef SHARD_HANDLER
// lui t0, 0x8018; lw t1, 0x18(t0); nop; addiu t1, t1, 1; sw t1, 0x18(t0); jr ra; nop
void func_80100000(CPUState* cpu)
{
    constexpr uint32_t counter = 0x80180018;
    cpu->gpr[REG_T0] = 0x80180000;
    cpu->gpr[REG_T1] = cpu->read_word(counter) + 1;
    cpu->write_word(counter, cpu->gpr[REG_T1]);
    charge(7);
    cpu->pc = cpu->gpr[REG_RA];
}
#endif

#ifdef SHARD_MODULE
// Counts the pass in PASSES (and in RESETS when the record's reset byte is set) and leaves the
// pass's selector in the record's command byte, the skip byte clear. While PASS_HOLD is set the
// guest's pass waits in a loop: that is left to the interpreter (a bad entry before any effect).
void func_800B845C(CPUState* cpu)
{
    constexpr uint32_t passes = 0x801FFFF0, resets = 0x801FFFEC, hold = 0x801FFFE8, selectors = 0x800B84CC;
    constexpr uint32_t skip = 0x07, reset = 0x9B, command = 0x8C, last_selector = 3;
    if (cpu->read_word(hold) != 0) {
        reinterpret_cast<void (*)(CPUState*, uint32_t, uint32_t)>(s_host[SLOT_BAD_ENTRY])(cpu, 0, cpu->pc);
        return;
    }
    const uint32_t record = cpu->gpr[REG_A0];
    uint32_t& t1 = cpu->gpr[REG_T1];
    uint32_t& t3 = cpu->gpr[REG_T3];
    cpu->gpr[REG_T0] = 0x80200000;
    t1 = cpu->read_word(passes);
    cpu->gpr[REG_T2] = t1 + 1;
    cpu->write_word(passes, t1 + 1);
    t3 = cpu->read_byte(record + reset);
    if (t3 != 0) {
        t3 = cpu->read_word(resets) + 1;
        cpu->write_word(resets, t3);
    }
    t3 = t1 < last_selector ? 1 : 0;
    if (t3 == 0) t1 = last_selector;
    cpu->gpr[REG_T4] = selectors + t1;
    cpu->gpr[REG_T5] = cpu->read_byte(cpu->gpr[REG_T4]);
    cpu->write_byte(record + skip, 0);
    cpu->write_byte(record + command, cpu->gpr[REG_T5]);
    charge(28);
    cpu->pc = cpu->gpr[REG_RA];
}
#endif

#ifdef SHARD_STEP
// addiu v0, a0, 1; jr ra; nop
void func_80100100(CPUState* cpu)
{
    cpu->gpr[REG_V0] = cpu->gpr[REG_A0] + 1;
    charge(3);
    cpu->pc = cpu->gpr[REG_RA];
}
#endif
}
