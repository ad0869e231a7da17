// SPU register access by index, the sound-RAM address register writer, the DMA channel 4
// priority and bus timing, and the fixed delay the transfer routines put between SPU writes.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Register write by index: a0 index, a1 value, a2 non-zero = value >> address_shift.
// v0 = the register's address.
//@psx routine sdk_sound::write_register 0x8005A618:0x44
//@psx game 0x8005A618 sdk_sound::write_register
void write_register(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_REGISTER)
    PSX_BLOCK(ctx, 0x8005A618, 5) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, A0, reg(ctx, A0) << 1);
        steps(ctx, 2);  // beqz a2; addu v0, v1, a0
        set(ctx, V0, reg(ctx, V1) + reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005A63C, 0x8005A62C);
    }
    PSX_RESUME(0x8005A62C)
    PSX_BLOCK(ctx, 0x8005A62C, 4) {
        SND_TRY(load_word(ctx, V1, ADDRESS_SHIFT));
        steps(ctx, 2);  // nop; srlv
        set(ctx, A1, reg(ctx, A1) >> (reg(ctx, V1) & 31));
        PSX_GOTO(ctx, 0x8005A63C);
    }
    // jr ra; sh a1, 0(v0)
    PSX_RESUME(0x8005A63C)
    PSX_BLOCK(ctx, 0x8005A63C, 2) {
        steps(ctx, 1);
        SND_TRY(sh(ctx, 0x8005A640, A1, V0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Address register write: a0 index (-1: return the register value, -2: return the rounded
// byte address; neither writes), a1 byte address, rounded up to the alignment unit while
// align_enable is set.
//@psx routine sdk_sound::write_address_register 0x8005A65C:0xA4
//@psx game 0x8005A65C sdk_sound::write_address_register
void write_address_register(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_ADDRESS_REGISTER)
    PSX_BLOCK(ctx, 0x8005A65C, 5) {
        SND_TRY(load_word(ctx, V0, ALIGN_ENABLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A6A0, 0x8005A670);
    }
    // byte address mod align_unit (unsigned)
    PSX_RESUME(0x8005A670)
    PSX_BLOCK(ctx, 0x8005A670, 7) {
        SND_TRY(load_word(ctx, V1, ALIGN_UNIT));
        steps(ctx, 1);
        divu(ctx, A1, V1);
        mfhi(ctx, V0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A6A0, 0x8005A68C);
    }
    // a1 := (a1 + align_unit) & ~align_mask
    PSX_RESUME(0x8005A68C)
    PSX_BLOCK(ctx, 0x8005A68C, 5) {
        SND_TRY(load_word(ctx, V0, ALIGN_MASK));
        steps(ctx, 3);
        set(ctx, A1, (reg(ctx, A1) + reg(ctx, V1)) & ~reg(ctx, V0));
        set(ctx, V0, ~reg(ctx, V0));
        PSX_GOTO(ctx, 0x8005A6A0);
    }
    // t0 := a1 >> address_shift; index -2 returns the byte address
    PSX_RESUME(0x8005A6A0)
    PSX_BLOCK(ctx, 0x8005A6A0, 6) {
        SND_TRY(load_word(ctx, V0, ADDRESS_SHIFT));
        op(ctx, V1, 0xFFFFFFFE);
        op(ctx, T0, reg(ctx, A1) >> (reg(ctx, V0) & 31));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x8005A6E0, 0x8005A6B8);
    }
    // index -1 returns the register value
    PSX_RESUME(0x8005A6B8)
    PSX_BLOCK(ctx, 0x8005A6B8, 3) {
        op(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T0) & 0xFFFF);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V1), 0x8005A6CC, 0x8005A6C4);
    }
    PSX_RESUME(0x8005A6C4)
    PSX_BLOCK(ctx, 0x8005A6C4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005A6CC)
    PSX_BLOCK(ctx, 0x8005A6CC, 5) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, A0, reg(ctx, A0) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        SND_TRY(sh(ctx, 0x8005A6DC, T0, V1, 0));
        PSX_GOTO(ctx, 0x8005A6E0);
    }
    // jr ra; move v0, a1
    PSX_RESUME(0x8005A6E0)
    PSX_BLOCK(ctx, 0x8005A6E0, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Register read by index: a0 index, a1 -1 = raw, else the value << address_shift.
//@psx routine sdk_sound::read_register 0x8005A700:0x3C
//@psx game 0x8005A700 sdk_sound::read_register
void read_register(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_REGISTER)
    PSX_BLOCK(ctx, 0x8005A700, 8) {
        SND_TRY(spu_base(ctx, V0));
        op(ctx, A0, reg(ctx, A0) << 1);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        SND_TRY(lh(ctx, 0x8005A710, V0, V0, 0, false));
        op(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V1), 0x8005A730, 0x8005A720);
    }
    PSX_RESUME(0x8005A720)
    PSX_BLOCK(ctx, 0x8005A720, 4) {
        SND_TRY(load_word(ctx, V1, ADDRESS_SHIFT));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) << (reg(ctx, V1) & 31));
        PSX_GOTO(ctx, 0x8005A730);
    }
    PSX_RESUME(0x8005A730)
    PSX_BLOCK(ctx, 0x8005A730, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA channel 4 priority: bits 16-18 of DPCR cleared, then 3 (a0 non-zero) or 5 (a0 = 0).
//@psx routine sdk_sound::dma_priority 0x8005A73C:0x58
//@psx game 0x8005A73C sdk_sound::dma_priority
void dma_priority(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_PRIORITY)
    PSX_BLOCK(ctx, 0x8005A73C, 13) {
        SND_TRY(pointer_read(ctx, V0, DMA_CONTROL_REG));
        steps(ctx, 3);  // lui at; ori at; and
        set(ctx, V0, reg(ctx, V0) & 0xFFF8FFFF);
        SND_TRY(load_word(ctx, V1, DMA_CONTROL_REG));
        SND_TRY(sw(ctx, here(), V0, V1, 0));
        SND_TRY(lw(ctx, here(), V0, V1, 0));
        steps(ctx, 3);  // nop; beqz a0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8005A77C, 0x8005A770);
    }
    PSX_RESUME(0x8005A770)
    PSX_BLOCK(ctx, 0x8005A770, 3) {
        steps(ctx, 3);  // lui at, 3; j; or v0, at
        set(ctx, V0, reg(ctx, V0) | 0x30000);
        PSX_GOTO(ctx, 0x8005A784);
    }
    PSX_RESUME(0x8005A77C)
    PSX_BLOCK(ctx, 0x8005A77C, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x50000);
        PSX_GOTO(ctx, 0x8005A784);
    }
    PSX_RESUME(0x8005A784)
    PSX_BLOCK(ctx, 0x8005A784, 2) {
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005A788, V0, V1, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bus timing before a DMA write: (word & 0xF0FFFFFF) | 0x20000000 through spu_bus_delay_reg.
//@psx routine sdk_sound::bus_timing_write 0x8005A794:0x28
//@psx game 0x8005A794 sdk_sound::bus_timing_write
void bus_timing_write(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUS_TIMING_WRITE)
    PSX_BLOCK(ctx, 0x8005A794, 10) {
        SND_TRY(load_word(ctx, V1, SPU_BUS_DELAY_REG));
        SND_TRY(lw(ctx, 0x8005A79C, V0, V1, 0));
        steps(ctx, 5);
        set(ctx, V0, (reg(ctx, V0) & 0xF0FFFFFF) | 0x20000000);
        steps(ctx, 1);  // jr ra
        SND_TRY(sw(ctx, 0x8005A7B8, V0, V1, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bus timing before a DMA read: the same with 0x22000000.
//@psx routine sdk_sound::bus_timing_read 0x8005A7BC:0x28
//@psx game 0x8005A7BC sdk_sound::bus_timing_read
void bus_timing_read(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUS_TIMING_READ)
    PSX_BLOCK(ctx, 0x8005A7BC, 10) {
        SND_TRY(load_word(ctx, V1, SPU_BUS_DELAY_REG));
        SND_TRY(lw(ctx, 0x8005A7C4, V0, V1, 0));
        steps(ctx, 5);
        set(ctx, V0, (reg(ctx, V0) & 0xF0FFFFFF) | 0x22000000);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005A7E0, V0, V1, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Fixed delay: 60 passes multiplying a stack word by 13, both words kept on the stack.
//@psx routine sdk_sound::fixed_delay 0x8005A7E4:0x5C
//@psx game 0x8005A7E4 sdk_sound::fixed_delay
//@psx game-resume 0x8005A7F4 sdk_sound::fixed_delay
void fixed_delay(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FIXED_DELAY)
    // addiu sp, -8; li v0, 13; sw v0, 4(sp); sw zero, 0(sp)
    PSX_BLOCK(ctx, 0x8005A7E4, 4) {
        op(ctx, SP, reg(ctx, SP) - 8);
        op(ctx, V0, 13);
        SND_TRY(sw(ctx, 0x8005A7EC, V0, SP, 4));
        SND_TRY(sw(ctx, 0x8005A7F0, ZERO, SP, 0));
        PSX_GOTO(ctx, 0x8005A7F4);
    }
    // x := ((x * 2 + x) << 2) + x; n := n + 1
    PSX_RESUME(0x8005A7F4)
    PSX_BLOCK(ctx, 0x8005A7F4, 11) {
        SND_TRY(lw(ctx, 0x8005A7F4, V0, SP, 4));
        steps(ctx, 5);
        set(ctx, V1, ((reg(ctx, V0) * 2 + reg(ctx, V0)) << 2) + reg(ctx, V0));
        SND_TRY(sw(ctx, 0x8005A80C, V1, SP, 4));
        SND_TRY(lw(ctx, 0x8005A810, V0, SP, 0));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        SND_TRY(sw(ctx, 0x8005A81C, V0, SP, 0));
        PSX_GOTO(ctx, 0x8005A820);
    }
    // lw v0, 0(sp); nop; slti v0, v0, 60; bnez v0, loop; nop
    PSX_RESUME(0x8005A820)
    PSX_BLOCK(ctx, 0x8005A820, 5) {
        SND_TRY(lw(ctx, 0x8005A820, V0, SP, 0));
        steps(ctx, 4);
        set(ctx, V0, s32(reg(ctx, V0)) < 60 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A7F4, 0x8005A834);
    }
    // jr ra; addiu sp, 8 (v0 is 0 from the compare)
    PSX_RESUME(0x8005A834)
    PSX_BLOCK(ctx, 0x8005A834, 2) {
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
