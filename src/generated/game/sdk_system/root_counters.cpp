// Root counters: program, read and reset a counter (n = a0 & 0xFFFF, 0-2), and switch its
// interrupt-mask bits. Leaf routines; 16-bit accesses to the counter blocks.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t COUNTERS = 3;
constexpr uint32_t MODE_BASE = 0x48;      // reset at target, repeated interrupts
constexpr uint32_t MODE_SYNC = 0x49;
constexpr uint32_t MODE_ALT_CLOCK = 0x100;
constexpr uint32_t MODE_COUNTER2_DIV8 = 0x248;
constexpr uint32_t MODE_IRQ = 0x10;
constexpr uint32_t FLAG_DEFAULT_CLOCK = 0x1, FLAG_SYNC = 0x10, FLAG_IRQ = 0x1000;

// andi t0, a0, 0xFFFF; sltiu v0, t0, 3; beqz v0, return; move v0, zero
bool counter_number_block(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, A0) & 0xFFFF, mask(A0));
    li(ctx, V0, reg(ctx, T0) < COUNTERS ? 1 : 0, mask(T0));
    const bool valid = reg(ctx, V0) != 0;
    step(ctx, mask(V0));
    li(ctx, V0, 0);
    return valid;
}

// n, p = the interrupt controller, bits = the table word of n (no bound check):
// andi a0, 0xFFFF; lw v1, istat(gp); sll v0, a0, 2; lui at; addu at, at, v0; lw a1, bits(at);
// lw v0, 4(v1); nop
bool mask_bits_block(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, A0) & 0xFFFF, mask(A0));
    if (!lw(ctx, here(), V1, GP, gp(RC_ISTAT_PTR)))
        return false;
    li(ctx, V0, reg(ctx, A0) << 2, mask(A0));
    lui(ctx, AT, RC_MASK_BITS);
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0), mask(AT, V0));
    if (!lw(ctx, here(), A1, AT, lo(RC_MASK_BITS)) || !lw(ctx, here(), V0, V1, 4))
        return false;
    steps(ctx, 1);
    return true;
}

} // namespace

// Program counter n: mode 0, target, then the composed mode; v0 = 1, or 0 when n > 2.

//@psx routine sdk_system::program_counter 0x8006C28C:0x9C
//@psx game 0x8006C28C sdk_system::program_counter
//@psx game-resume 0x8006C29C sdk_system::program_counter
//@psx game-resume 0x8006C2BC sdk_system::program_counter
//@psx game-resume 0x8006C2C8 sdk_system::program_counter
//@psx game-resume 0x8006C2CC sdk_system::program_counter
//@psx game-resume 0x8006C2D8 sdk_system::program_counter
//@psx game-resume 0x8006C2E0 sdk_system::program_counter
//@psx game-resume 0x8006C2EC sdk_system::program_counter
//@psx game-resume 0x8006C2F0 sdk_system::program_counter
//@psx game-resume 0x8006C2FC sdk_system::program_counter
//@psx game-resume 0x8006C300 sdk_system::program_counter
//@psx game-resume 0x8006C314 sdk_system::program_counter
void program_counter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTER_PROGRAM)
    PSX_BLOCK(ctx, 0x8006C28C, 4) {
        const bool valid = counter_number_block(ctx);
        PSX_BRANCH(ctx, !valid, 0x8006C314, 0x8006C29C);
    }
    // block := base + 16n; mode := 0; target := a1; t2 := 0x48; counters 0 and 1?
    PSX_RESUME(0x8006C29C)
    PSX_BLOCK(ctx, 0x8006C29C, 8) {
        if (!lw(ctx, here(), V1, GP, gp(RC_BASE_PTR)))
            PSX_LEAVE();
        li(ctx, T1, reg(ctx, T0) << 4, mask(T0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T1), mask(V1, T1));
        if (!sh(ctx, here(), ZERO, V1, 4) || !sh(ctx, here(), A1, V1, 8))
            PSX_LEAVE();
        li(ctx, V0, static_cast<int32_t>(reg(ctx, T0)) < 2 ? 1 : 0, mask(T0));
        step(ctx, mask(V0));
        li(ctx, T2, MODE_BASE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006C2E0, 0x8006C2BC);
    }
    PSX_RESUME(0x8006C2BC)
    PSX_BLOCK(ctx, 0x8006C2BC, 3) {
        li(ctx, V0, reg(ctx, A2) & FLAG_SYNC, mask(A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006C2CC, 0x8006C2C8);
    }
    PSX_RESUME(0x8006C2C8)
    PSX_BLOCK(ctx, 0x8006C2C8, 1) {
        li(ctx, T2, MODE_SYNC);
        PSX_GOTO(ctx, 0x8006C2CC);
    }
    PSX_RESUME(0x8006C2CC)
    PSX_BLOCK(ctx, 0x8006C2CC, 3) {
        li(ctx, V0, reg(ctx, A2) & FLAG_DEFAULT_CLOCK, mask(A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006C2F0, 0x8006C2D8);
    }
    PSX_RESUME(0x8006C2D8)
    PSX_BLOCK(ctx, 0x8006C2D8, 2) {
        step(ctx, 0);
        li(ctx, T2, reg(ctx, T2) | MODE_ALT_CLOCK, mask(T2));
        PSX_GOTO(ctx, 0x8006C2F0);
    }
    // counter 2
    PSX_RESUME(0x8006C2E0)
    PSX_BLOCK(ctx, 0x8006C2E0, 3) {
        li(ctx, V0, reg(ctx, A2) & FLAG_DEFAULT_CLOCK, mask(A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006C2F0, 0x8006C2EC);
    }
    PSX_RESUME(0x8006C2EC)
    PSX_BLOCK(ctx, 0x8006C2EC, 1) {
        li(ctx, T2, MODE_COUNTER2_DIV8);
        PSX_GOTO(ctx, 0x8006C2F0);
    }
    PSX_RESUME(0x8006C2F0)
    PSX_BLOCK(ctx, 0x8006C2F0, 3) {
        li(ctx, V0, reg(ctx, A2) & FLAG_IRQ, mask(A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006C300, 0x8006C2FC);
    }
    PSX_RESUME(0x8006C2FC)
    PSX_BLOCK(ctx, 0x8006C2FC, 1) {
        li(ctx, T2, reg(ctx, T2) | MODE_IRQ, mask(T2));
        PSX_GOTO(ctx, 0x8006C300);
    }
    // the final mode, from the base loaded again; v0 = 1
    PSX_RESUME(0x8006C300)
    PSX_BLOCK(ctx, 0x8006C300, 5) {
        if (!lw(ctx, here(), V1, GP, gp(RC_BASE_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T1), mask(V1, T1));
        if (!sh(ctx, here(), T2, V1, 4))
            PSX_LEAVE();
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006C314);
    }
    PSX_RESUME(0x8006C314)
    PSX_BLOCK(ctx, 0x8006C314, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read the count of counter n (16 bits, zero-extended); 0 when n > 2.

//@psx routine sdk_system::read_counter 0x8006C328:0x38
//@psx game 0x8006C328 sdk_system::read_counter
//@psx game-resume 0x8006C338 sdk_system::read_counter
//@psx game-resume 0x8006C348 sdk_system::read_counter
void read_counter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTER_READ)
    PSX_BLOCK(ctx, 0x8006C328, 4) {
        const bool valid = counter_number_block(ctx);
        PSX_BRANCH(ctx, !valid, 0x8006C348, 0x8006C338);
    }
    PSX_RESUME(0x8006C338)
    PSX_BLOCK(ctx, 0x8006C338, 4) {
        if (!lw(ctx, here(), V1, GP, gp(RC_BASE_PTR)))
            PSX_LEAVE();
        li(ctx, T0, reg(ctx, T0) << 4, mask(T0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T0), mask(V1, T0));
        if (!lh(ctx, here(), V0, V1, 0, false))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006C348);
    }
    PSX_RESUME(0x8006C348)
    PSX_BLOCK(ctx, 0x8006C348, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Enable the counter's interrupt: mask |= bits; v0 = 1 when n < 3.

//@psx routine sdk_system::enable_counter_interrupt 0x8006C360:0x30
//@psx game 0x8006C360 sdk_system::enable_counter_interrupt
void enable_counter_interrupt(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTER_IRQ_ON)
    PSX_BLOCK(ctx, 0x8006C360, 12) {
        if (!mask_bits_block(ctx))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A1), mask(V0, A1));
        if (!sw(ctx, here(), V0, V1, 4))
            PSX_LEAVE();
        step(ctx, mask(RA));
        li(ctx, V0, reg(ctx, A0) < COUNTERS ? 1 : 0, mask(A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Disable the counter's interrupt: mask &= ~bits; v0 = 1.

//@psx routine sdk_system::disable_counter_interrupt 0x8006C390:0x34
//@psx game 0x8006C390 sdk_system::disable_counter_interrupt
void disable_counter_interrupt(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTER_IRQ_OFF)
    PSX_BLOCK(ctx, 0x8006C390, 13) {
        if (!mask_bits_block(ctx))
            PSX_LEAVE();
        li(ctx, A1, ~reg(ctx, A1), mask(A1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A1), mask(V0, A1));
        if (!sw(ctx, here(), V0, V1, 4))
            PSX_LEAVE();
        step(ctx, mask(RA));
        li(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset the count of counter n to 0; v0 = 1, or 0 when n > 2.

//@psx routine sdk_system::reset_counter 0x8006C3C4:0x34
//@psx game 0x8006C3C4 sdk_system::reset_counter
//@psx game-resume 0x8006C3D4 sdk_system::reset_counter
//@psx game-resume 0x8006C3E8 sdk_system::reset_counter
void reset_counter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTER_RESET)
    PSX_BLOCK(ctx, 0x8006C3C4, 4) {
        const bool valid = counter_number_block(ctx);
        PSX_BRANCH(ctx, !valid, 0x8006C3E8, 0x8006C3D4);
    }
    PSX_RESUME(0x8006C3D4)
    PSX_BLOCK(ctx, 0x8006C3D4, 5) {
        if (!lw(ctx, here(), V1, GP, gp(RC_BASE_PTR)))
            PSX_LEAVE();
        li(ctx, T0, reg(ctx, T0) << 4, mask(T0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T0), mask(V1, T0));
        if (!sh(ctx, here(), ZERO, V1, 0))
            PSX_LEAVE();
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006C3E8);
    }
    PSX_RESUME(0x8006C3E8)
    PSX_BLOCK(ctx, 0x8006C3E8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
