// Native overlay libraries for the code of tests/system/programs/overlay_code.c: with
// SHARD_HANDLER the vertical-blank handler at 0x80100000 (adds 1 to the word at 0x80180018),
// with SHARD_STEP the step at 0x80100100 (v0 = a0 + 1). Each does what the guest code does,
// registers included, and charges the cycles of its instructions.
#include "core/cpu_state.h"

#include <cstdint>

namespace {
void* const* s_host = nullptr;
constexpr int SLOT_ADVANCE_CYCLES = 3;
constexpr int REG_V0 = 2, REG_A0 = 4, REG_T0 = 8, REG_T1 = 9, REG_RA = 31;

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
