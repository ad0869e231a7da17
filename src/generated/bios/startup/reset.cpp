// Reset vector and memory-control set-up: the bus registers, every general register zero, the
// instruction cache flushed, a clean coprocessor-0 state, the kernel image copied into low RAM
// with its data area cleared, a stack, then the high-level entry (which never returns). Also
// the small clear-through-pointer routine that sits between them in the ROM.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t HIGH_LEVEL_ENTRY = 0xBFC0912C;
constexpr uint32_t MEMORY_SETUP = 0xBFC001AC;
constexpr uint32_t MEM_CTRL = 0x1F801000;
constexpr uint32_t BIOS_ROM_DELAY = 0x1F801010, RAM_SIZE = 0x1F801060;
constexpr uint32_t BIOS_ROM_DELAY_VALUE = 0x0013243F, RAM_SIZE_VALUE = 0x00000B88;

// The eight memory-control writes of the set-up, in the order the ROM makes them.
struct RegisterWrite {
    uint32_t address, value;
};
constexpr RegisterWrite MEMORY_CONTROL[] = {
    {0x1F801020, 0x00031125}, // common delay
    {0x1F801000, 0x1F000000}, // expansion 1 base
    {0x1F801004, 0x1F802000}, // expansion 2 base
    {0x1F801008, 0x0013243F}, // expansion 1 delay/size
    {0x1F801014, 0x200931E1}, // SPU delay/size
    {0x1F801018, 0x00020843}, // CD-ROM delay/size
    {0x1F80100C, 0x00003022}, // expansion 3 delay/size
    {0x1F80101C, 0x00080777}, // expansion 2 delay/size
};

// Coprocessor-0 registers cleared by the set-up, in order (breakpoints, debug, SR, Cause).
constexpr uint32_t COP0_CLEARED[] = {7, 3, 5, 6, 9, 11, 12, 13};
constexpr uint32_t SR_COP2_USABLE = 0x40000000;

constexpr uint32_t KERNEL_RAM = 0x500, KERNEL_RAM_END = 0x4BA0, KERNEL_ROM = 0xBFC1E4D4;
constexpr uint32_t KERNEL_ZERO_END = 0xB15C;
constexpr uint32_t RESET_STACK = 0x80200000 - 0x100;
constexpr uint32_t RAM_MEGABYTES_WORD = 0x60;

} // namespace

// Two register writes, twenty instructions that do nothing, the jump to the set-up.
//@psx routine ZozoDIRA_func_1FC00000
//@psx bios 0x1FC00000 ZozoDIRA_func_1FC00000
void ZozoDIRA_func_1FC00000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00000)
    PSX_BLOCK(ctx, 0xBFC00000, 30) {
        SU_STEPS(3);
        set(ctx, T0, BIOS_ROM_DELAY_VALUE);
        set(ctx, AT, MEM_CTRL);
        SU_SW(0xBFC0000C, T0, AT, BIOS_ROM_DELAY - MEM_CTRL);
        SU_STEPS(2);
        set(ctx, T0, RAM_SIZE_VALUE);
        SU_SW(0xBFC00018, T0, AT, RAM_SIZE - MEM_CTRL);
        SU_STEPS(23); // nop at 0x1C, twenty nops, the jump and its delay slot
        PSX_JUMP(ctx, MEMORY_SETUP);
    }
    PSX_ROUTINE_END(ctx)
}

// Loads the word at 0x4B88 and stores a zero word where it points; v0 = that address.
//@psx routine ZozoDIRA_func_1FC0019C
//@psx bios 0x1FC0019C ZozoDIRA_func_1FC0019C
void ZozoDIRA_func_1FC0019C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0019C)
    PSX_BLOCK(ctx, 0xBFC0019C, 4) {
        SU_LW(0xBFC0019C, V0, ZERO, 0x4B88);
        SU_STEPS(2);
        SU_SW(0xBFC001A8, ZERO, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Memory control, registers, cache, coprocessor 0, kernel copy and zero area, stack, entry.
// t0 walks the RAM side, t1 holds the end, t2 the ROM side (left past the copied image).
//@psx routine ZozoDIRA_func_1FC001AC
//@psx bios 0x1FC001AC ZozoDIRA_func_1FC001AC
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC002A8
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00308
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00310
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00324
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC0032C
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00334
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00340
//@psx cont ZozoDIRA_func_1FC001AC 0x1FC001AC 0xBFC00380
void ZozoDIRA_func_1FC001AC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC001AC)
    // 0x1AC-0x2A7: the eight writes, 31 register clears, the call of the cache flush.
    PSX_BLOCK(ctx, 0xBFC001AC, 63) {
        SU_STEPS(1);
        set(ctx, AT, MEM_CTRL);
        uint32_t pc = 0xBFC001B0;
        for (const RegisterWrite& w : MEMORY_CONTROL) {
            SU_STEPS(2);
            set(ctx, T0, w.value);
            SU_SW(pc + 8, T0, AT, static_cast<int16_t>(w.address - MEM_CTRL));
            pc += 12;
        }
        SU_STEPS(31 + 2 + 5); // register clears, jal and its delay slot, padding
        for (uint32_t r = AT; r <= RA; ++r)
            set(ctx, r, 0);
        PSX_CALL(ctx, ICACHE_FLUSH, 0xBFC002A8);
    }
    PSX_RESUME(0xBFC002A8)
    PSX_BLOCK(ctx, 0xBFC002A8, 24) {
        SU_STEPS(24);
        for (uint32_t r : COP0_CLEARED)
            ctx->cop0[r] = 0;
        ctx->cop0[COP0_SR] = SR_COP2_USABLE;
        set(ctx, T0, KERNEL_RAM);
        set(ctx, T1, KERNEL_RAM_END);
        set(ctx, T2, KERNEL_ROM);
    }
    // Kernel image copy, one word per pass, tested before the first pass.
    [[fallthrough]];
    PSX_RESUME(0xBFC00308)
    PSX_BLOCK(ctx, 0xBFC00308, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC00324, 0xBFC00310);
    }
    PSX_RESUME(0xBFC00310)
    PSX_BLOCK(ctx, 0xBFC00310, 5) {
        SU_LW(0xBFC00310, T3, T2, 0);
        SU_STEPS(1);
        set(ctx, T2, reg(ctx, T2) + 4);
        SU_SW(0xBFC00318, T3, T0, 0);
        SU_STEPS(2);
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_GOTO(ctx, 0xBFC00308);
    }
    PSX_RESUME(0xBFC00324)
    PSX_BLOCK(ctx, 0xBFC00324, 2) {
        SU_STEPS(2);
        set(ctx, T1, KERNEL_ZERO_END);
    }
    // Kernel zero area, tested before the first pass.
    [[fallthrough]];
    PSX_RESUME(0xBFC0032C)
    PSX_BLOCK(ctx, 0xBFC0032C, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC00340, 0xBFC00334);
    }
    PSX_RESUME(0xBFC00334)
    PSX_BLOCK(ctx, 0xBFC00334, 3) {
        SU_SW(0xBFC00334, ZERO, T0, 0);
        SU_STEPS(2);
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_GOTO(ctx, 0xBFC0032C);
    }
    // Stack, the RAM size register again, the memory size word, the call of the entry.
    PSX_RESUME(0xBFC00340)
    PSX_BLOCK(ctx, 0xBFC00340, 16) {
        SU_STEPS(7);
        set(ctx, SP, RESET_STACK);
        set(ctx, FP, reg(ctx, SP));
        set(ctx, T0, RAM_SIZE_VALUE);
        set(ctx, AT, MEM_CTRL);
        SU_SW(0xBFC0035C, T0, AT, RAM_SIZE - MEM_CTRL);
        SU_STEPS(1);
        set(ctx, T0, 2);
        SU_SW(0xBFC00364, T0, ZERO, RAM_MEGABYTES_WORD);
        SU_STEPS(6); // padding, jal and its delay slot
        PSX_CALL(ctx, HIGH_LEVEL_ENTRY, 0xBFC00380);
    }
    // The entry never returns; its return address still has a row.
    PSX_RESUME(0xBFC00380)
    PSX_BLOCK(ctx, 0xBFC00380, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, 0xBFC00380);
    }
    PSX_ROUTINE_END(ctx)
}
