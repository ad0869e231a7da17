// Handler-chain insert and remove: the four priority chains whose slots lie 8 bytes apart in the
// table named by the word at 0x100; a record's first word links to the next record (0 = last).
#include "kernel_blocks.h"

using namespace rk;
using kernel::rom;

namespace {

constexpr int16_t CHAIN_TABLE_WORD = 0x100;
constexpr uint32_t SLOT_SHIFT = 3;

} // namespace

// Insert (a0 = priority, a1 = record): links the record at the head of the chain; v0 = 0.
// lw v1, 0x100(zero); sll a0, a0, 3; addu a0, a0, v1; lw v1, 0(a0); nop;
// sw a1, 0(a0); sw v1, 0(a1); jr ra; move v0, zero
//@psx routine ZozoDIRA_func_00001EB8 0x1EB8:0x24
//@psx bios 0x00001EB8 ZozoDIRA_func_00001EB8
void ZozoDIRA_func_00001EB8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1EB8)
    K_BLOCK(ctx, 0x1EB8, 0x1EDC) {
        if (!lw(ctx, rom(0x1EB8), V1, ZERO, CHAIN_TABLE_WORD))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, A0, (reg(ctx, A0) << SLOT_SHIFT) + reg(ctx, V1));
        if (!lw(ctx, rom(0x1EC4), V1, A0, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        if (!sw(ctx, rom(0x1ECC), A1, A0, 0) || !sw(ctx, rom(0x1ED0), V1, A1, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Remove (a0 = priority, a1 = record): unlinks the first record at a1; v0 = the record, or 0.
// The previous record is kept in v1, the current one in a0, its next word in v0.
//@psx routine ZozoDIRA_func_00001EDC 0x1EDC:0x90
//@psx bios 0x00001EDC ZozoDIRA_func_00001EDC
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1EFC
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F04
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F10
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F20
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F24
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F2C
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F3C
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F40
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F48
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F5C
//@psx cont ZozoDIRA_func_00001EDC 0x1EDC 0x1F64
void ZozoDIRA_func_00001EDC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1EDC)
    // lw v1, 0x100(zero); nop; sll a0, a0, 3; addu a0, a0, v1; lw v1, 0(a0); nop;
    // beqz v1, 0x1F20; nop
    K_BLOCK(ctx, 0x1EDC, 0x1EFC) {
        if (!lw(ctx, rom(0x1EDC), V1, ZERO, CHAIN_TABLE_WORD))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        set(ctx, A0, (reg(ctx, A0) << SLOT_SHIFT) + reg(ctx, V1));
        if (!lw(ctx, rom(0x1EEC), V1, A0, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        K_BRANCH(ctx, reg(ctx, V1) == 0, 0x1F20, 0xBFC1FEF4, 0x1EFC, 0xBFC1FED0);
    }
    // bne v1, a1, 0x1F10; move v0, v1
    PSX_RESUME(0xBFC1FED0)
    K_BLOCK(ctx, 0x1EFC, 0x1F04) {
        kernel::steps(ctx, 2);
        bool differs = reg(ctx, V1) != reg(ctx, A1);
        set(ctx, V0, reg(ctx, V1));
        K_BRANCH(ctx, differs, 0x1F10, 0xBFC1FEE4, 0x1F04, 0xBFC1FED8);
    }
    // Head matched: lw v1, 0(v1); jr ra; sw v1, 0(a0)
    PSX_RESUME(0xBFC1FED8)
    K_BLOCK(ctx, 0x1F04, 0x1F10) {
        if (!lw(ctx, rom(0x1F04), V1, V1, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        if (!sw(ctx, rom(0x1F0C), V1, A0, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    // lw a0, 0(v1); nop; bnez a0, 0x1F40; nop
    PSX_RESUME(0xBFC1FEE4)
    K_BLOCK(ctx, 0x1F10, 0x1F20) {
        if (!lw(ctx, rom(0x1F10), A0, V1, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        K_BRANCH(ctx, reg(ctx, A0) != 0, 0x1F40, 0xBFC1FF14, 0x1F20, 0xBFC1FEF4);
    }
    // move v0, zero
    PSX_RESUME(0xBFC1FEF4)
    K_BLOCK(ctx, 0x1F20, 0x1F24) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        K_GOTO(ctx, 0x1F24, 0xBFC1FEF8);
    }
    // jr ra; nop
    PSX_RESUME(0xBFC1FEF8)
    K_BLOCK(ctx, 0x1F24, 0x1F2C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    // Loop step: lw v0, 0(a0); move v1, a0; beqz v0, 0x1F5C; nop
    PSX_RESUME(0xBFC1FF00)
    K_BLOCK(ctx, 0x1F2C, 0x1F3C) {
        if (!lw(ctx, rom(0x1F2C), V0, A0, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        set(ctx, V1, reg(ctx, A0));
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1F5C, 0xBFC1FF30, 0x1F3C, 0xBFC1FF10);
    }
    // move a0, v0
    PSX_RESUME(0xBFC1FF10)
    K_BLOCK(ctx, 0x1F3C, 0x1F40) {
        kernel::steps(ctx, 1);
        set(ctx, A0, reg(ctx, V0));
        K_GOTO(ctx, 0x1F40, 0xBFC1FF14);
    }
    // bne a0, a1, 0x1F2C; nop
    PSX_RESUME(0xBFC1FF14)
    K_BLOCK(ctx, 0x1F40, 0x1F48) {
        kernel::steps(ctx, 2);
        K_BRANCH(ctx, reg(ctx, A0) != reg(ctx, A1), 0x1F2C, 0xBFC1FF00, 0x1F48, 0xBFC1FF1C);
    }
    // Match: lw v0, 0(a0); nop; sw v0, 0(v1); jr ra; move v0, a0
    PSX_RESUME(0xBFC1FF1C)
    K_BLOCK(ctx, 0x1F48, 0x1F5C) {
        if (!lw(ctx, rom(0x1F48), V0, A0, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        if (!sw(ctx, rom(0x1F50), V0, V1, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    // End of the chain: bnez a1, 0x1F20; nop
    PSX_RESUME(0xBFC1FF30)
    K_BLOCK(ctx, 0x1F5C, 0x1F64) {
        kernel::steps(ctx, 2);
        K_BRANCH(ctx, reg(ctx, A1) != 0, 0x1F20, 0xBFC1FEF4, 0x1F64, 0xBFC1FF38);
    }
    // With a1 = 0 the end of the chain counts as a match at address 0: b 0x1F48; move a0, v0
    PSX_RESUME(0xBFC1FF38)
    K_BLOCK(ctx, 0x1F64, 0x1F6C) {
        kernel::steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        K_GOTO(ctx, 0x1F48, 0xBFC1FF1C);
    }
    PSX_ROUTINE_END(ctx)
}
