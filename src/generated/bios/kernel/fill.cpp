// The kernel's byte fill (a0 = destination, a1 = value, a2 = count; v0 = a0 as passed): short
// runs a byte at a time, longer ones aligned through the jump table at 0x5A8, then 256 bytes per
// pass as 64 word stores of the pattern, the rest a byte at a time.
#include "kernel_blocks.h"

using namespace rk;
using kernel::rom;

namespace {

constexpr uint32_t SHORT_FILL = 32;
constexpr uint32_t ALIGN_TABLE = 0x5A8;
constexpr uint32_t WORDS_PER_PASS = 64;
constexpr uint32_t PASS_BYTES = 256;
constexpr uint32_t PASS_STORE = 0x5D8; // first word store of a pass

// Alignment bytes stored from each jump target (three, two, one or none); -1 for any other word.
int alignment_bytes(uint32_t target)
{
    switch (kernel::code_key(target)) {
    case 0x5B8: return 3;
    case 0x5C0: return 2;
    case 0x5C8: return 1;
    case 0x5D0: return 0;
    default: return -1;
    }
}

// The count left after alignment. The kernel subtracts a0 AND 3, which with an entry storing
// more alignment bytes than that runs past a0 + a2; here the count never reaches beyond it.
// Where the alignment leaves a0 unaligned and a full pass follows, the first word store faults
// before any byte past the end, as in the kernel, so the kernel's count is kept.
uint32_t count_after_alignment(uint32_t a0, uint32_t count, uint32_t misalign, int stored)
{
    uint32_t kernel_count = count - misalign;
    if (stored < 0 || static_cast<uint32_t>(stored) <= misalign)
        return kernel_count;
    bool aligned_after = ((a0 + static_cast<uint32_t>(stored)) & 3) == 0;
    if (!aligned_after && kernel_count >= PASS_BYTES)
        return kernel_count;
    return count - static_cast<uint32_t>(stored);
}

// One pass: sw a1, 0(a0) ... sw a1, 252(a0). False when a store was misaligned.
bool store_pass(CPUState* ctx)
{
    for (uint32_t i = 0; i < WORDS_PER_PASS; ++i) {
        if (!sw(ctx, rom(PASS_STORE + 4 * i), A1, A0, static_cast<int16_t>(4 * i)))
            return false;
    }
    return true;
}

// sb a1, 0(a0); addiu a0, a0, 1
void store_alignment_byte(CPUState* ctx, uint32_t ram_pc)
{
    sb(ctx, rom(ram_pc), A1, A0, 0);
    kernel::steps(ctx, 1);
    set(ctx, A0, reg(ctx, A0) + 1);
}

} // namespace

//@psx routine ZozoDIRA_func_00000540 0x540:0x1B8
//@psx bios 0x00000540 ZozoDIRA_func_00000540
//@psx cont ZozoDIRA_func_00000540 0x540 0x548
//@psx cont ZozoDIRA_func_00000540 0x540 0x554
//@psx cont ZozoDIRA_func_00000540 0x540 0x55C
//@psx cont ZozoDIRA_func_00000540 0x540 0x568
//@psx cont ZozoDIRA_func_00000540 0x540 0x56C
//@psx cont ZozoDIRA_func_00000540 0x540 0x5B8
//@psx cont ZozoDIRA_func_00000540 0x540 0x5C0
//@psx cont ZozoDIRA_func_00000540 0x540 0x5C8
//@psx cont ZozoDIRA_func_00000540 0x540 0x5D0
//@psx cont ZozoDIRA_func_00000540 0x540 0x5D4
//@psx cont ZozoDIRA_func_00000540 0x540 0x5D8
//@psx cont ZozoDIRA_func_00000540 0x540 0x6E0
//@psx cont ZozoDIRA_func_00000540 0x540 0x6E8
//@psx cont ZozoDIRA_func_00000540 0x540 0x6F0
void ZozoDIRA_func_00000540(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x540)
    // beqz a2, 0x6F0; move v0, a0
    K_BLOCK(ctx, 0x540, 0x548) {
        kernel::steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        K_BRANCH(ctx, reg(ctx, A2) == 0, 0x6F0, 0xBFC1E6C4, 0x548, 0xBFC1E51C);
    }
    // sltiu t0, a2, 32; beqz t0, 0x56C; nop
    PSX_RESUME(0xBFC1E51C)
    K_BLOCK(ctx, 0x548, 0x554) {
        kernel::steps(ctx, 3);
        set(ctx, T0, reg(ctx, A2) < SHORT_FILL ? 1 : 0);
        K_BRANCH(ctx, reg(ctx, T0) == 0, 0x56C, 0xBFC1E540, 0x554, 0xBFC1E528);
    }
    // Short fill, end = a0 + a2 - 1: addu a2, a0, a2; addiu a2, a2, -1
    PSX_RESUME(0xBFC1E528)
    K_BLOCK(ctx, 0x554, 0x55C) {
        kernel::steps(ctx, 2);
        set(ctx, A2, reg(ctx, A0) + reg(ctx, A2) - 1);
        K_GOTO(ctx, 0x55C, 0xBFC1E530);
    }
    // Byte loop up to the end address in a2: sb a1, 0(a0); bne a0, a2, 0x55C; addiu a0, a0, 1
    PSX_RESUME(0xBFC1E530)
    K_BLOCK(ctx, 0x55C, 0x568) {
        sb(ctx, rom(0x55C), A1, A0, 0);
        kernel::steps(ctx, 2);
        bool more = reg(ctx, A0) != reg(ctx, A2);
        set(ctx, A0, reg(ctx, A0) + 1);
        K_BRANCH(ctx, more, 0x55C, 0xBFC1E530, 0x568, 0xBFC1E53C);
    }
    // jr ra; sll t0, a1, 8 (the long path's first instruction)
    PSX_RESUME(0xBFC1E53C)
    K_BLOCK(ctx, 0x568, 0x570) {
        kernel::steps(ctx, 2);
        set(ctx, T0, reg(ctx, A1) << 8);
        PSX_RETURN(ctx, RA);
    }
    // Long fill: the word pattern, the count after alignment, the jump through the table:
    // sll t0, a1, 8; or t0, t0, a1; sll t1, t0, 16; or a1, t0, t1; andi v1, a0, 3;
    // subu a2, a2, v1; sll t2, v1, 2; lui t1, 0; addiu t1, t1, 0x5A8; addu t2, t2, t1;
    // lw t2, 0(t2); nop; srl t0, a2, 8; jr t2; andi t1, a2, 0xFF
    PSX_RESUME(0xBFC1E540)
    K_BLOCK(ctx, 0x56C, 0x5A8) {
        kernel::steps(ctx, 10);
        uint32_t pattern = (reg(ctx, A1) << 8) | reg(ctx, A1);
        set(ctx, T1, pattern << 16);
        set(ctx, A1, pattern | (pattern << 16));
        uint32_t count = reg(ctx, A2);
        set(ctx, V1, reg(ctx, A0) & 3);
        set(ctx, A2, count - reg(ctx, V1));
        set(ctx, T2, ALIGN_TABLE + 4 * reg(ctx, V1));
        if (!lw(ctx, rom(0x594), T2, T2, 0))
            PSX_LEAVE();
        kernel::steps(ctx, 4);
        set(ctx, A2, count_after_alignment(reg(ctx, A0), count, reg(ctx, V1),
                                           alignment_bytes(reg(ctx, T2))));
        set(ctx, T0, reg(ctx, A2) >> 8);
        set(ctx, T1, reg(ctx, A2) & 0xFF);
        uint32_t target = reg(ctx, T2);
        switch (kernel::code_key(target)) {
        case 0x5B8:
            rk::block_end(ctx, target);
            goto psx_L_0xBFC1E58C;
        case 0x5C0:
            rk::block_end(ctx, target);
            goto psx_L_0xBFC1E594;
        case 0x5C8:
            rk::block_end(ctx, target);
            goto psx_L_0xBFC1E59C;
        case 0x5D0:
            rk::block_end(ctx, target);
            goto psx_L_0xBFC1E5A4;
        default:
            PSX_JUMP(ctx, target);
        }
    }
    PSX_RESUME(0xBFC1E58C)
    K_BLOCK(ctx, 0x5B8, 0x5C0) {
        store_alignment_byte(ctx, 0x5B8);
        K_GOTO(ctx, 0x5C0, 0xBFC1E594);
    }
    PSX_RESUME(0xBFC1E594)
    K_BLOCK(ctx, 0x5C0, 0x5C8) {
        store_alignment_byte(ctx, 0x5C0);
        K_GOTO(ctx, 0x5C8, 0xBFC1E59C);
    }
    PSX_RESUME(0xBFC1E59C)
    K_BLOCK(ctx, 0x5C8, 0x5D0) {
        store_alignment_byte(ctx, 0x5C8);
        K_GOTO(ctx, 0x5D0, 0xBFC1E5A4);
    }
    // No full pass left: beqz t0, 0x6E0; addiu t0, t0, -1
    PSX_RESUME(0xBFC1E5A4)
    K_BLOCK(ctx, 0x5D0, 0x5D8) {
        kernel::steps(ctx, 2);
        bool none = reg(ctx, T0) == 0;
        set(ctx, T0, reg(ctx, T0) - 1);
        K_BRANCH(ctx, none, 0x6E0, 0xBFC1E6B4, 0x5D8, 0xBFC1E5AC);
    }
    // A pass entered from the loop branch: addiu t0, t0, -1; 64 word stores;
    // bnez t0, 0x5D4; addiu a0, a0, 256
    PSX_RESUME(0xBFC1E5A8)
    K_BLOCK(ctx, 0x5D4, 0x6E0) {
        kernel::steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) - 1);
        if (!store_pass(ctx))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + PASS_BYTES);
        K_BRANCH(ctx, reg(ctx, T0) != 0, 0x5D4, 0xBFC1E5A8, 0x6E0, 0xBFC1E6B4);
    }
    // The first pass, t0 already counted down in the test's delay slot.
    PSX_RESUME(0xBFC1E5AC)
    K_BLOCK(ctx, 0x5D8, 0x6E0) {
        if (!store_pass(ctx))
            PSX_LEAVE();
        kernel::steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + PASS_BYTES);
        K_BRANCH(ctx, reg(ctx, T0) != 0, 0x5D4, 0xBFC1E5A8, 0x6E0, 0xBFC1E6B4);
    }
    // Tail: beqz t1, 0x6F0; addu a2, a0, t1
    PSX_RESUME(0xBFC1E6B4)
    K_BLOCK(ctx, 0x6E0, 0x6E8) {
        kernel::steps(ctx, 2);
        set(ctx, A2, reg(ctx, A0) + reg(ctx, T1));
        K_BRANCH(ctx, reg(ctx, T1) == 0, 0x6F0, 0xBFC1E6C4, 0x6E8, 0xBFC1E6BC);
    }
    // b 0x55C; addiu a2, a2, -1
    PSX_RESUME(0xBFC1E6BC)
    K_BLOCK(ctx, 0x6E8, 0x6F0) {
        kernel::steps(ctx, 2);
        set(ctx, A2, reg(ctx, A2) - 1);
        K_GOTO(ctx, 0x55C, 0xBFC1E530);
    }
    // jr ra; nop
    PSX_RESUME(0xBFC1E6C4)
    K_BLOCK(ctx, 0x6F0, 0x6F8) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
