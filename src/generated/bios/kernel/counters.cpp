// The counter routines of the kernel: the installer of the four counter handler records, the
// setter of a counter acknowledge word, and reading, programming, enabling, disabling and
// resetting a root counter through its registers (16-bit halves at 0x1F801100 + 16n).
#include "kernel_blocks.h"

using namespace rk;
using kernel::rom;

namespace {

constexpr uint32_t COUNTER_ACK_TABLE = 0x64FC;
constexpr uint32_t COUNTER_ACK_END = 0x650C;
constexpr uint32_t FIRST_COUNTER_RECORD = 0x45EC;
constexpr uint32_t RECORD_STRIDE = 16;
constexpr uint32_t COUNTERS = 3;
constexpr uint32_t INDEX_MASK = 0xFFFF;
// Lines 0, 4, 5 and 6 (vertical blank and root counters 0-2) disabled.
constexpr uint32_t STOP_COUNTER_LINES = 0xFFFFFF8E;
// The ROM's table of the counters' I_MASK bits, indexed by counter (reached as
// 0xBFC10000 - 0x5D34 + 4n).
constexpr uint32_t MASK_TABLE_HIGH = 0xBFC10000;
constexpr int16_t MASK_TABLE_LOW = -0x5D34;

// Mode composition: 0x48, plus 0x01 for flag 0x10, 0x100 for flag 0x1, 0x10 for flag 0x1000.
constexpr uint32_t MODE_BASE = 0x48;
constexpr uint32_t FLAG_IRQ_ON_TARGET = 0x10, MODE_IRQ_ON_TARGET = 0x01;
constexpr uint32_t FLAG_CLOCK_SOURCE = 0x1, MODE_CLOCK_SOURCE = 0x100;
constexpr uint32_t FLAG_RESET_AT_TARGET = 0x1000, MODE_RESET_AT_TARGET = 0x10;

// Installer frame (40 bytes): record address, saved s0-s2 and ra; a0 kept in the caller's slot.
constexpr uint32_t INSTALL_FRAME = 40;
constexpr int16_t SLOT_RECORD = 16, SLOT_S0 = 24, SLOT_S1 = 28, SLOT_S2 = 32, SLOT_RA = 36;
constexpr int16_t SLOT_PRIORITY = 40;

// lui v1, 0xBF80; addu v1, v1, a0 (a0 = counter × 16)
void counter_base(CPUState* ctx)
{
    kernel::steps(ctx, 2);
    set(ctx, V1, kernel::IO_BASE + reg(ctx, A0));
}

// The mask word of counter a0 AND 0xFFFF into v1, a0 = the counter's byte offset in the table:
// andi a0, a0, 0xFFFF; (sltiu v0, a0, 3); sll a0, a0, 2; lui v1, 0xBFC1; addu v1, v1, a0;
// lw v1, -0x5D34(v1)
bool load_mask_word(CPUState* ctx, uint32_t load_pc)
{
    set(ctx, A0, (reg(ctx, A0) & INDEX_MASK) << 2);
    set(ctx, V1, MASK_TABLE_HIGH + reg(ctx, A0));
    return lw(ctx, rom(load_pc), V1, V1, MASK_TABLE_LOW);
}

} // namespace

// Install the counter handlers (a0 = priority): disables the counter lines, sets each counter
// acknowledge word to 1 and links record 0x45EC + 16k for k = 0-3, then stops counters 0-2.
//@psx routine ZozoDIRA_func_00001CE0 0x1CE0:0xA4
//@psx bios 0x00001CE0 ZozoDIRA_func_00001CE0
//@psx cont ZozoDIRA_func_00001CE0 0x1CE0 0x1D20
//@psx cont ZozoDIRA_func_00001CE0 0x1CE0 0x1D30
//@psx cont ZozoDIRA_func_00001CE0 0x1CE0 0x1D44
void ZozoDIRA_func_00001CE0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1CE0)
    // addiu sp, sp, -40; sw s2, 32(sp); sw s1, 28(sp); sw s0, 24(sp); sw ra, 36(sp);
    // sw a0, 40(sp); lui v1, 0xBF80; lw v0, I_MASK(v1); li a1, 0xFFFFFF8E; and v0, v0, a1;
    // sw v0, I_MASK(v1); li s1, 0x64FC; li s0, 0x650C; li s2, 1; li v0, 0x45EC; sw v0, 16(sp)
    K_BLOCK(ctx, 0x1CE0, 0x1D20) {
        kernel::steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - INSTALL_FRAME);
        if (!sw(ctx, rom(0x1CE4), S2, SP, SLOT_S2) || !sw(ctx, rom(0x1CE8), S1, SP, SLOT_S1) ||
            !sw(ctx, rom(0x1CEC), S0, SP, SLOT_S0) || !sw(ctx, rom(0x1CF0), RA, SP, SLOT_RA) ||
            !sw(ctx, rom(0x1CF4), A0, SP, SLOT_PRIORITY))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, V1, kernel::IO_BASE);
        if (!lw(ctx, rom(0x1CFC), V0, V1, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, A1, STOP_COUNTER_LINES);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, A1));
        if (!sw(ctx, rom(0x1D08), V0, V1, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 4);
        set(ctx, S1, COUNTER_ACK_TABLE);
        set(ctx, S0, COUNTER_ACK_END);
        set(ctx, S2, 1);
        set(ctx, V0, FIRST_COUNTER_RECORD);
        if (!sw(ctx, rom(0x1D1C), V0, SP, SLOT_RECORD))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1D20, 0xBFC1FCF4);
    }
    // sw s2, 0(s1); lw a0, 40(sp); jal 0x1EB8; lw a1, 16(sp)
    PSX_RESUME(0xBFC1FCF4)
    K_BLOCK(ctx, 0x1D20, 0x1D30) {
        if (!sw(ctx, rom(0x1D20), S2, S1, 0) || !lw(ctx, rom(0x1D24), A0, SP, SLOT_PRIORITY))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        if (!lw(ctx, rom(0x1D2C), A1, SP, SLOT_RECORD))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::CHAIN_INSERT, 0x1D30);
    }
    // lw v1, 16(sp); addiu s1, s1, 4; addiu v1, v1, 16; bne s1, s0, 0x1D20; sw v1, 16(sp)
    PSX_RESUME(0xBFC1FD04)
    K_BLOCK(ctx, 0x1D30, 0x1D44) {
        if (!lw(ctx, rom(0x1D30), V1, SP, SLOT_RECORD))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        set(ctx, S1, reg(ctx, S1) + 4);
        set(ctx, V1, reg(ctx, V1) + RECORD_STRIDE);
        if (!sw(ctx, rom(0x1D40), V1, SP, SLOT_RECORD))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, S1) != reg(ctx, S0), 0x1D20, 0xBFC1FCF4, 0x1D44, 0xBFC1FD18);
    }
    // lui v1, 0xBF80; for counters 0-2: sh zero to mode, target, count;
    // lw ra, 36(sp); lw s0, 24(sp); lw s1, 28(sp); lw s2, 32(sp); jr ra; addiu sp, sp, 40
    PSX_RESUME(0xBFC1FD18)
    K_BLOCK(ctx, 0x1D44, 0x1D84) {
        kernel::steps(ctx, 1);
        set(ctx, V1, kernel::IO_BASE);
        static constexpr int16_t REGISTERS[] = {kernel::COUNTER_MODE, kernel::COUNTER_TARGET,
                                                kernel::COUNTER_COUNT};
        uint32_t pc = 0x1D48;
        for (uint32_t n = 0; n < COUNTERS; ++n) {
            for (int16_t r : REGISTERS) {
                if (!sh(ctx, rom(pc), ZERO, V1, static_cast<int16_t>(r + kernel::COUNTER_STRIDE * n)))
                    PSX_LEAVE();
                pc += 4;
            }
        }
        if (!lw(ctx, rom(0x1D6C), RA, SP, SLOT_RA) || !lw(ctx, rom(0x1D70), S0, SP, SLOT_S0) ||
            !lw(ctx, rom(0x1D74), S1, SP, SLOT_S1) || !lw(ctx, rom(0x1D78), S2, SP, SLOT_S2))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + INSTALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Set counter acknowledge word a0 to a1, any index; v0 = the previous word.
// lui v1, 0; sll a0, a0, 2; addu v1, v1, a0; lw v0, 0x64FC(v1); nop; jr ra; sw a1, 0x64FC(v1)
//@psx routine ZozoDIRA_func_00001D84 0x1D84:0x1C
//@psx bios 0x00001D84 ZozoDIRA_func_00001D84
void ZozoDIRA_func_00001D84(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1D84)
    K_BLOCK(ctx, 0x1D84, 0x1DA0) {
        kernel::steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) << 2);
        set(ctx, V1, reg(ctx, A0));
        if (!lw(ctx, rom(0x1D90), V0, V1, static_cast<int16_t>(COUNTER_ACK_TABLE)))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        if (!sw(ctx, rom(0x1D9C), A1, V1, static_cast<int16_t>(COUNTER_ACK_TABLE)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read count a0 (all 32 bits compared): v0 = the count zero-extended, or 0 above counter 2.
// sltiu v0, a0, 3; beqz v0, 0x1DBC; nop / 0x1DAC: sll a0, a0, 4; lui v1, 0xBF80;
// addu v1, v1, a0; lhu v0, 0x1100(v1) / 0x1DBC: jr ra; nop
//@psx routine ZozoDIRA_func_00001DA0 0x1DA0:0x24
//@psx bios 0x00001DA0 ZozoDIRA_func_00001DA0
//@psx bios 0x00001DAC ZozoDIRA_func_00001DA0_cont_BFC1FD80
//@psx bios 0x00001DBC ZozoDIRA_func_00001DA0_cont_BFC1FD90
void ZozoDIRA_func_00001DA0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DA0)
    K_BLOCK(ctx, 0x1DA0, 0x1DAC) {
        kernel::steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0) < COUNTERS ? 1 : 0);
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1DBC, 0xBFC1FD90, 0x1DAC, 0xBFC1FD80);
    }
    PSX_RESUME(0xBFC1FD80)
    K_BLOCK(ctx, 0x1DAC, 0x1DBC) {
        kernel::steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) * kernel::COUNTER_STRIDE);
        counter_base(ctx);
        if (!lh(ctx, rom(0x1DB8), V0, V1, kernel::COUNTER_COUNT, false))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1DBC, 0xBFC1FD90);
    }
    PSX_RESUME(0xBFC1FD90)
    K_BLOCK(ctx, 0x1DBC, 0x1DC4) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001DA0_cont_BFC1FD80 0x1DA0:0x24
void ZozoDIRA_func_00001DA0_cont_BFC1FD80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DA0)
    K_BLOCK(ctx, 0x1DAC, 0x1DBC) {
        kernel::steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) * kernel::COUNTER_STRIDE);
        counter_base(ctx);
        if (!lh(ctx, rom(0x1DB8), V0, V1, kernel::COUNTER_COUNT, false))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1DBC, 0xBFC1FD90);
    }
    PSX_RESUME(0xBFC1FD90)
    K_BLOCK(ctx, 0x1DBC, 0x1DC4) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001DA0_cont_BFC1FD90 0x1DA0:0x24
void ZozoDIRA_func_00001DA0_cont_BFC1FD90(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DA0)
    K_BLOCK(ctx, 0x1DBC, 0x1DC4) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Program counter a0 AND 0xFFFF (a1 = target, a2 = flags): mode 0, target, then the composed
// mode; v0 = 1, or 0 above counter 2 with nothing written.
//@psx routine ZozoDIRA_func_00001DC4 0x1DC4:0x60
//@psx bios 0x00001DC4 ZozoDIRA_func_00001DC4
//@psx cont ZozoDIRA_func_00001DC4 0x1DC4 0x1DD4
//@psx bios 0x00001E10 ZozoDIRA_func_00001DC4_cont_BFC1FDE4
//@psx bios 0x00001E14 ZozoDIRA_func_00001DC4_cont_BFC1FDE8
//@psx bios 0x00001E1C ZozoDIRA_func_00001DC4_cont_BFC1FDF0
void ZozoDIRA_func_00001DC4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DC4)
    // andi a0, a0, 0xFFFF; sltiu v0, a0, 3; beqz v0, 0x1E1C; sll a0, a0, 4
    K_BLOCK(ctx, 0x1DC4, 0x1DD4) {
        kernel::steps(ctx, 4);
        set(ctx, A0, reg(ctx, A0) & INDEX_MASK);
        set(ctx, V0, reg(ctx, A0) < COUNTERS ? 1 : 0);
        set(ctx, A0, reg(ctx, A0) * kernel::COUNTER_STRIDE);
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1E1C, 0xBFC1FDF0, 0x1DD4, 0xBFC1FDA8);
    }
    // lui v1, 0xBF80; addu v1, v1, a0; sh zero, mode(v1); the mode in v0 from 0x48 and the
    // flags 0x10 and 0x1; andi a0, a2, 0x1000; beqz a0, 0x1E14; sh a1, target(v1)
    PSX_RESUME(0xBFC1FDA8)
    K_BLOCK(ctx, 0x1DD4, 0x1E10) {
        counter_base(ctx);
        if (!sh(ctx, rom(0x1DDC), ZERO, V1, kernel::COUNTER_MODE))
            PSX_LEAVE();
        kernel::steps(ctx, 11);
        uint32_t flags = reg(ctx, A2);
        uint32_t mode = MODE_BASE;
        if (flags & FLAG_IRQ_ON_TARGET)
            mode |= MODE_IRQ_ON_TARGET;
        if (flags & FLAG_CLOCK_SOURCE)
            mode |= MODE_CLOCK_SOURCE;
        set(ctx, V0, mode);
        set(ctx, A0, flags & FLAG_RESET_AT_TARGET);
        if (!sh(ctx, rom(0x1E0C), A1, V1, kernel::COUNTER_TARGET))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, A0) == 0, 0x1E14, 0xBFC1FDE8, 0x1E10, 0xBFC1FDE4);
    }
    // ori v0, v0, 0x10
    PSX_RESUME(0xBFC1FDE4)
    K_BLOCK(ctx, 0x1E10, 0x1E14) {
        kernel::steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MODE_RESET_AT_TARGET);
        K_GOTO(ctx, 0x1E14, 0xBFC1FDE8);
    }
    // sh v0, mode(v1); li v0, 1
    PSX_RESUME(0xBFC1FDE8)
    K_BLOCK(ctx, 0x1E14, 0x1E1C) {
        if (!sh(ctx, rom(0x1E14), V0, V1, kernel::COUNTER_MODE))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, V0, 1);
        K_GOTO(ctx, 0x1E1C, 0xBFC1FDF0);
    }
    // jr ra; nop
    PSX_RESUME(0xBFC1FDF0)
    K_BLOCK(ctx, 0x1E1C, 0x1E24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001DC4_cont_BFC1FDE4 0x1DC4:0x60
void ZozoDIRA_func_00001DC4_cont_BFC1FDE4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DC4)
    K_BLOCK(ctx, 0x1E10, 0x1E14) {
        kernel::steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MODE_RESET_AT_TARGET);
        K_GOTO(ctx, 0x1E14, 0xBFC1FDE8);
    }
    PSX_RESUME(0xBFC1FDE8)
    K_BLOCK(ctx, 0x1E14, 0x1E1C) {
        if (!sh(ctx, rom(0x1E14), V0, V1, kernel::COUNTER_MODE))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, V0, 1);
        K_GOTO(ctx, 0x1E1C, 0xBFC1FDF0);
    }
    PSX_RESUME(0xBFC1FDF0)
    K_BLOCK(ctx, 0x1E1C, 0x1E24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001DC4_cont_BFC1FDE8 0x1DC4:0x60
void ZozoDIRA_func_00001DC4_cont_BFC1FDE8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DC4)
    K_BLOCK(ctx, 0x1E14, 0x1E1C) {
        if (!sh(ctx, rom(0x1E14), V0, V1, kernel::COUNTER_MODE))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, V0, 1);
        K_GOTO(ctx, 0x1E1C, 0xBFC1FDF0);
    }
    PSX_RESUME(0xBFC1FDF0)
    K_BLOCK(ctx, 0x1E1C, 0x1E24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001DC4_cont_BFC1FDF0 0x1DC4:0x60
void ZozoDIRA_func_00001DC4_cont_BFC1FDF0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1DC4)
    K_BLOCK(ctx, 0x1E1C, 0x1E24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Enable the interrupt of counter a0 AND 0xFFFF: I_MASK |= its mask word, for any index;
// v0 = 1 for counters 0-2, else 0.
// andi a0, a0, 0xFFFF; sltiu v0, a0, 3; sll a0, a0, 2; lui v1, 0xBFC1; addu v1, v1, a0;
// lw v1, -0x5D34(v1); lui a0, 0xBF80; lw t0, I_MASK(a0); nop; or t0, t0, v1;
// sw t0, I_MASK(a0); jr ra; nop
//@psx routine ZozoDIRA_func_00001E24 0x1E24:0x34
//@psx bios 0x00001E24 ZozoDIRA_func_00001E24
void ZozoDIRA_func_00001E24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1E24)
    K_BLOCK(ctx, 0x1E24, 0x1E58) {
        kernel::steps(ctx, 5);
        set(ctx, V0, (reg(ctx, A0) & INDEX_MASK) < COUNTERS ? 1 : 0);
        if (!load_mask_word(ctx, 0x1E38))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, A0, kernel::IO_BASE);
        if (!lw(ctx, rom(0x1E40), T0, A0, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, T0, reg(ctx, T0) | reg(ctx, V1));
        if (!sw(ctx, rom(0x1E4C), T0, A0, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Disable the interrupt of counter a0 AND 0xFFFF: I_MASK &= NOT its mask word; v0 = 1.
// andi a0, a0, 0xFFFF; sll a0, a0, 2; lui v1, 0xBFC1; addu v1, v1, a0; lw v1, -0x5D34(v1);
// lui a0, 0xBF80; lw t0, I_MASK(a0); nor v1, zero, v1; and t0, t0, v1; sw t0, I_MASK(a0);
// li v0, 1; jr ra; nop
//@psx routine ZozoDIRA_func_00001E58 0x1E58:0x34
//@psx bios 0x00001E58 ZozoDIRA_func_00001E58
void ZozoDIRA_func_00001E58(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1E58)
    K_BLOCK(ctx, 0x1E58, 0x1E8C) {
        kernel::steps(ctx, 4);
        if (!load_mask_word(ctx, 0x1E68))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, A0, kernel::IO_BASE);
        if (!lw(ctx, rom(0x1E70), T0, A0, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, V1, ~reg(ctx, V1));
        set(ctx, T0, reg(ctx, T0) & reg(ctx, V1));
        if (!sw(ctx, rom(0x1E7C), T0, A0, kernel::I_MASK))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset count a0 AND 0xFFFF to 0: v0 = 1, or 0 above counter 2 with nothing written.
// andi a0, a0, 0xFFFF; sltiu v0, a0, 3; beqz v0, 0x1EB0; sll a0, a0, 4 /
// 0x1E9C: lui v1, 0xBF80; addu v1, v1, a0; sh zero, 0x1100(v1); li v0, 1; nop / 0x1EB0: jr ra; nop
//@psx routine ZozoDIRA_func_00001E8C 0x1E8C:0x2C
//@psx bios 0x00001E8C ZozoDIRA_func_00001E8C
//@psx cont ZozoDIRA_func_00001E8C 0x1E8C 0x1E9C
//@psx bios 0x00001EB0 ZozoDIRA_func_00001E8C_cont_BFC1FE84
void ZozoDIRA_func_00001E8C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1E8C)
    K_BLOCK(ctx, 0x1E8C, 0x1E9C) {
        kernel::steps(ctx, 4);
        set(ctx, A0, reg(ctx, A0) & INDEX_MASK);
        set(ctx, V0, reg(ctx, A0) < COUNTERS ? 1 : 0);
        set(ctx, A0, reg(ctx, A0) * kernel::COUNTER_STRIDE);
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1EB0, 0xBFC1FE84, 0x1E9C, 0xBFC1FE70);
    }
    PSX_RESUME(0xBFC1FE70)
    K_BLOCK(ctx, 0x1E9C, 0x1EB0) {
        counter_base(ctx);
        if (!sh(ctx, rom(0x1EA4), ZERO, V1, kernel::COUNTER_COUNT))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, V0, 1);
        K_GOTO(ctx, 0x1EB0, 0xBFC1FE84);
    }
    PSX_RESUME(0xBFC1FE84)
    K_BLOCK(ctx, 0x1EB0, 0x1EB8) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001E8C_cont_BFC1FE84 0x1E8C:0x2C
void ZozoDIRA_func_00001E8C_cont_BFC1FE84(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1E8C)
    K_BLOCK(ctx, 0x1EB0, 0x1EB8) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
