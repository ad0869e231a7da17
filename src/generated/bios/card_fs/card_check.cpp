// Card check before an operation trusts the port's directory cache, the write-back guard that
// writes an operation's changed entries (chain entries first), the busy test, the format
// operation and the auto-format flag setter.
#include "card_device.h"

namespace cardfs {

// a0 = port number, a1 = changed-entries array. Frame of 80: the jump buffer at +16, the result
// word at +64, ra at +76; a0 and a1 in the caller's argument slots (+80, +84). Result 0 written,
// 1 when the write-back came back through the jump buffer.
//@psx routine cardfs::guard_write_back 0xBFC0175C:0x64
//@psx bios 0x1FC0175C cardfs::guard_write_back
//@psx cont cardfs::guard_write_back 0x1FC0175C 0xBFC01774
//@psx cont cardfs::guard_write_back 0x1FC0175C 0xBFC0177C
//@psx cont cardfs::guard_write_back 0x1FC0175C 0xBFC01794
//@psx cont cardfs::guard_write_back 0x1FC0175C 0xBFC017AC
void guard_write_back(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0175C)
    PSX_BLOCK(ctx, 0xBFC0175C, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - GUARD_FRAME);
        CFS_MEM(sw(ctx, 0xBFC01760, RA, SP, GF_RA) && sw(ctx, 0xBFC01764, A0, SP, GF_PORT) &&
                sw(ctx, 0xBFC01768, A1, SP, GF_ARRAY));
        steps(ctx, 2);  // jal; addiu a0, sp, 16
        set(ctx, A0, reg(ctx, SP) + GF_JUMP_BUFFER);
        PSX_CALL(ctx, JUMP_SAVE, 0xBFC01774);
    }
    PSX_RESUME(0xBFC01774)
    PSX_BLOCK(ctx, 0xBFC01774, 2) {
        steps(ctx, 2);  // bnez v0; li v0, 1
        const bool back = reg(ctx, V0) != 0;
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, back, 0xBFC017B0, 0xBFC0177C);
    }
    PSX_RESUME(0xBFC0177C)
    PSX_BLOCK(ctx, 0xBFC0177C, 3 + 4) {
        CFS_MEM(sw(ctx, 0xBFC0177C, ZERO, SP, GF_RESULT) && lw(ctx, 0xBFC01780, A0, SP, GF_PORT) &&
                lw(ctx, 0xBFC01784, A3, SP, GF_ARRAY));
        steps(ctx, 4);
        set(ctx, A2, PICK_CHAIN);
        set(ctx, A1, reg(ctx, SP) + GF_JUMP_BUFFER);
        PSX_CALL(ctx, WRITE_BACK, 0xBFC01794);
    }
    PSX_RESUME(0xBFC01794)
    PSX_BLOCK(ctx, 0xBFC01794, 2 + 4) {
        CFS_MEM(lw(ctx, 0xBFC01794, A0, SP, GF_PORT) && lw(ctx, 0xBFC01798, A3, SP, GF_ARRAY));
        steps(ctx, 4);
        set(ctx, A2, PICK_FIRST);
        set(ctx, A1, reg(ctx, SP) + GF_JUMP_BUFFER);
        PSX_CALL(ctx, WRITE_BACK, 0xBFC017AC);
    }
    PSX_RESUME(0xBFC017AC)
    PSX_BLOCK(ctx, 0xBFC017AC, 1) {
        CFS_MEM(lw(ctx, 0xBFC017AC, V0, SP, GF_RESULT));
        PSX_GOTO(ctx, 0xBFC017B0);
    }
    PSX_RESUME(0xBFC017B0)
    PSX_BLOCK(ctx, 0xBFC017B0, 4) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) != 0);
        CFS_MEM(lw(ctx, 0xBFC017B4, RA, SP, GF_RA));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + GUARD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The guard's end from 0xBFC017B0, its own copy: v0 := v0 != 0, the frame released.
//@psx routine cardfs::guard_write_back_end 0xBFC017B0:0x10
//@psx bios 0x1FC017B0 cardfs::guard_write_back_end
void guard_write_back_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0175C)
    PSX_BLOCK(ctx, 0xBFC017B0, 4) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) != 0);
        CFS_MEM(lw(ctx, 0xBFC017B4, RA, SP, GF_RA));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + GUARD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = new auto-format flag. Result: the previous one.
//@psx routine cardfs::set_auto_format 0xBFC017C0:0x10
//@psx bios 0x1FC017C0 cardfs::set_auto_format
void set_auto_format(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC017C0)
    PSX_BLOCK(ctx, 0xBFC017C0, 4) {
        CFS_MEM(lw(ctx, 0xBFC017C0, V0, ZERO, AUTO_FORMAT));
        steps(ctx, 2);
        CFS_MEM(sw(ctx, 0xBFC017C8, A0, ZERO, AUTO_FORMAT));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// The busy test's end from 0xBFC01818 (result 1) and from 0xBFC01828 (the return).
void busy_tail(CPUState* ctx, bool from_busy)
{
    if (from_busy) {
        steps(ctx, 1);
        set(ctx, V0, 1);
    }
}

} // namespace

// a0 = FCB. Result 1 when the port is busy; else the outcome flags are cleared and the result
// is 0.
//@psx routine cardfs::busy_test 0xBFC017D0:0x60
//@psx bios 0x1FC017D0 cardfs::busy_test
//@psx cont cardfs::busy_test 0x1FC017D0 0xBFC017E0
//@psx cont cardfs::busy_test 0x1FC017D0 0xBFC017E4
//@psx cont cardfs::busy_test 0x1FC017D0 0xBFC01808
void busy_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC017D0)
    PSX_BLOCK(ctx, 0xBFC017D0, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC017D4, RA, SP, 20) && lw(ctx, 0xBFC017D8, V0, A0, FCB_UNIT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC017E4, 0xBFC017E0);
    }
    PSX_RESUME(0xBFC017E0)
    PSX_BLOCK(ctx, 0xBFC017E0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0xBFC017E4);
    }
    PSX_RESUME(0xBFC017E4)
    PSX_BLOCK(ctx, 0xBFC017E4, 2 + 1 + 2) {
        steps(ctx, 2);
        set(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 4) << 2);
        CFS_MEM(lw(ctx, 0xBFC017EC, V0, V0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01818, 0xBFC017F8);
    }
    PSX_RESUME(0xBFC017F8)
    PSX_BLOCK(ctx, 0xBFC017F8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC01808);
    }
    PSX_RESUME(0xBFC01808)
    PSX_BLOCK(ctx, 0xBFC01808, 2) {
        steps(ctx, 2);  // b; move v0, zero
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01828);
    }
    PSX_RESUME(0xBFC01818)
    PSX_BLOCK(ctx, 0xBFC01818, 1) {
        busy_tail(ctx, true);
        PSX_GOTO(ctx, 0xBFC01828);
    }
    PSX_RESUME(0xBFC01828)
    PSX_BLOCK(ctx, 0xBFC01828, 3) {
        CFS_MEM(lw(ctx, 0xBFC01828, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The busy test's end from 0xBFC01818, its own copy: result 1, the frame released.
//@psx routine cardfs::busy_test_busy 0xBFC01818:0x18
//@psx bios 0x1FC01818 cardfs::busy_test_busy
void busy_test_busy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC017D0)
    PSX_BLOCK(ctx, 0xBFC01818, 1) {
        busy_tail(ctx, true);
        PSX_GOTO(ctx, 0xBFC01828);
    }
    PSX_RESUME(0xBFC01828)
    PSX_BLOCK(ctx, 0xBFC01828, 3) {
        CFS_MEM(lw(ctx, 0xBFC01828, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The busy test's return from 0xBFC01828, its own copy.
//@psx routine cardfs::busy_test_return 0xBFC01828:0x8
//@psx bios 0x1FC01828 cardfs::busy_test_return
void busy_test_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC017D0)
    PSX_BLOCK(ctx, 0xBFC01828, 3) {
        CFS_MEM(lw(ctx, 0xBFC01828, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

constexpr uint32_t CHECK_FRAME = 32;
constexpr int16_t CK_S0 = 16, CK_S1 = 20, CK_S2 = 24, CK_RA = 28;

// Restores the card check's frame: lw s0, s1, s2, ra; addiu sp (in a jump's delay slot).
bool check_restore(CPUState* ctx, uint32_t pc)
{
    if (!load_regs(ctx, pc, CK_S0, {S0, S1, S2, RA}))
        return false;
    steps(ctx, 3);  // jump or jr; addiu sp (delay); the argument or result
    set(ctx, SP, reg(ctx, SP) + CHECK_FRAME);
    return true;
}

} // namespace

// a0 = port number. Reads frame 0: refused -> cache entries zeroed, relocation slots -1,
// result 0; read -> 1 with the "MC" mark, else the format when the auto-format flag is set,
// else 0; a new card -> the card load; other outcomes 0. s0 = port, s1 = port index,
// s2 = cache entry (refused) or port frame buffer.
//@psx routine cardfs::check_card 0xBFC01830:0x184
//@psx bios 0x1FC01830 cardfs::check_card
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01858
//@psx cont cardfs::check_card 0x1FC01830 0xBFC0185C
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01888
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01890
//@psx cont cardfs::check_card 0x1FC01830 0xBFC018B0
//@psx cont cardfs::check_card 0x1FC01830 0xBFC018C0
//@psx cont cardfs::check_card 0x1FC01830 0xBFC018C8
//@psx cont cardfs::check_card 0x1FC01830 0xBFC018EC
//@psx cont cardfs::check_card 0x1FC01830 0xBFC018FC
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01920
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01928
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01930
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01938
//@psx cont cardfs::check_card 0x1FC01830 0xBFC0195C
//@psx cont cardfs::check_card 0x1FC01830 0xBFC0196C
//@psx cont cardfs::check_card 0x1FC01830 0xBFC0197C
//@psx cont cardfs::check_card 0x1FC01830 0xBFC01990
void check_card(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01830)
    PSX_BLOCK(ctx, 0xBFC01830, 1 + 4 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - CHECK_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC01834, CK_S0, {S0, S1, S2, RA}));
        steps(ctx, 3);  // move s0, a0; bgez a0; move v0, a0
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC0185C, 0xBFC01858);
    }
    PSX_RESUME(0xBFC01858)
    PSX_BLOCK(ctx, 0xBFC01858, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC0185C);
    }
    PSX_RESUME(0xBFC0185C)
    PSX_BLOCK(ctx, 0xBFC0185C, 6 + 3) {
        steps(ctx, 6);
        set(ctx, S1, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, S2, PORT_BUFFER + (reg(ctx, S1) << 7));
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S2));
        b0_setup(ctx, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01888);
    }
    PSX_RESUME(0xBFC01888)
    PSX_BLOCK(ctx, 0xBFC01888, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01920, 0xBFC01890);
    }
    // Refused: the cache and the relocation table are emptied.
    PSX_RESUME(0xBFC01890)
    PSX_BLOCK(ctx, 0xBFC01890, 5) {
        steps(ctx, 5);
        set(ctx, S2, DIR_CACHE + (reg(ctx, S1) << 9) - (reg(ctx, S1) << 5));
        PSX_GOTO(ctx, 0xBFC018B0);
    }
    PSX_RESUME(0xBFC018B0)
    PSX_BLOCK(ctx, 0xBFC018B0, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, ENTRY_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC018C0);
    }
    PSX_RESUME(0xBFC018C0)
    PSX_BLOCK(ctx, 0xBFC018C0, 5) {
        steps(ctx, 5);
        set(ctx, V1, DIR_CACHE + (reg(ctx, S1) << 9) - (reg(ctx, S1) << 5) + ENTRIES * ENTRY_BYTES);
        set(ctx, S2, reg(ctx, S2) + ENTRY_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S2) != reg(ctx, V1), 0xBFC018B0, 0xBFC018C8);
    }
    PSX_RESUME(0xBFC018C8)
    PSX_BLOCK(ctx, 0xBFC018C8, 4) {
        steps(ctx, 4);
        set(ctx, T0, 0xFFFFFFFF);
        set(ctx, T1, RELOC + reg(ctx, S1) * RELOC_BYTES);
        set(ctx, T2, reg(ctx, T1) + RELOC_BYTES);
        PSX_GOTO(ctx, 0xBFC018EC);
    }
    PSX_RESUME(0xBFC018EC)
    PSX_BLOCK(ctx, 0xBFC018EC, 1 + 3) {
        CFS_MEM(sw(ctx, 0xBFC018EC, T0, T1, 0));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T2), 0xBFC018EC, 0xBFC018FC);
    }
    PSX_RESUME(0xBFC018FC)
    PSX_BLOCK(ctx, 0xBFC018FC, 4 + 3) {
        CFS_MEM(check_restore(ctx, 0xBFC018FC));
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    // Accepted: the outcome of the read.
    PSX_RESUME(0xBFC01920)
    PSX_BLOCK(ctx, 0xBFC01920, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC01928);
    }
    PSX_RESUME(0xBFC01928)
    PSX_BLOCK(ctx, 0xBFC01928, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0195C, 0xBFC01930);
    }
    PSX_RESUME(0xBFC01930)
    PSX_BLOCK(ctx, 0xBFC01930, 2) {
        lb(ctx, T0, S2, 0, false);
        steps(ctx, 1);
        set(ctx, T1, MARK_M);
        PSX_GOTO(ctx, 0xBFC01938);
    }
    PSX_RESUME(0xBFC01938)
    PSX_BLOCK(ctx, 0xBFC01938, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC0196C, 0xBFC01940);
    }
    PSX_RESUME(0xBFC01940)
    PSX_BLOCK(ctx, 0xBFC01940, 4) {
        lb(ctx, T0, S2, 1, false);
        steps(ctx, 3);
        set(ctx, T1, MARK_C);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC0196C, 0xBFC01950);
    }
    PSX_RESUME(0xBFC01950)
    PSX_BLOCK(ctx, 0xBFC01950, 4 + 3) {
        CFS_MEM(check_restore(ctx, 0xBFC01950));
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0195C)
    PSX_BLOCK(ctx, 0xBFC0195C, 3) {
        steps(ctx, 3);  // li at, 3; beq v0, at; nop
        set(ctx, AT, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC01990, 0xBFC01968);
    }
    PSX_RESUME(0xBFC01968)
    PSX_BLOCK(ctx, 0xBFC01968, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC018FC);
    }
    // No mark: formatted when the flag allows.
    PSX_RESUME(0xBFC0196C)
    PSX_BLOCK(ctx, 0xBFC0196C, 1 + 2) {
        CFS_MEM(lw(ctx, 0xBFC0196C, T0, ZERO, AUTO_FORMAT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC018FC, 0xBFC0197C);
    }
    PSX_RESUME(0xBFC0197C)
    PSX_BLOCK(ctx, 0xBFC0197C, 4 + 3) {
        set(ctx, A0, reg(ctx, S0));
        CFS_MEM(check_restore(ctx, 0xBFC0197C));
        PSX_JUMP(ctx, FORMAT);
    }
    // A new card: loaded again.
    PSX_RESUME(0xBFC01990)
    PSX_BLOCK(ctx, 0xBFC01990, 4 + 3) {
        set(ctx, A0, reg(ctx, S0));
        CFS_MEM(check_restore(ctx, 0xBFC01990));
        PSX_JUMP(ctx, LOAD);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = FCB. Busy port -> error 16, result 1; else the outcome flags cleared and the card
// formatted: error 0 and result 0, or error 16 and result 1. s0 = FCB, s1 = port number.
//@psx routine cardfs::format_operation 0xBFC019B4:0x90
//@psx bios 0x1FC019B4 cardfs::format_operation
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC019D8
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC019DC
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC01A00
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC01A08
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC01A14
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC01A1C
//@psx cont cardfs::format_operation 0x1FC019B4 0xBFC01A38
void format_operation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC019B4)
    PSX_BLOCK(ctx, 0xBFC019B4, 1 + 3 + 1 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CFS_MEM(save_regs(ctx, 0xBFC019B8, 16, {S0, S1, RA}));
        CFS_MEM(lw(ctx, 0xBFC019C4, S1, A0, FCB_UNIT));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V0, reg(ctx, S1));
        PSX_BRANCH(ctx, sreg(ctx, S1) >= 0, 0xBFC019DC, 0xBFC019D8);
    }
    PSX_RESUME(0xBFC019D8)
    PSX_BLOCK(ctx, 0xBFC019D8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1) + 15);
        PSX_GOTO(ctx, 0xBFC019DC);
    }
    PSX_RESUME(0xBFC019DC)
    PSX_BLOCK(ctx, 0xBFC019DC, 2 + 1 + 2) {
        steps(ctx, 2);
        set(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 4) << 2);
        CFS_MEM(lw(ctx, 0xBFC019E4, V0, V0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01A1C, 0xBFC019F0);
    }
    PSX_RESUME(0xBFC019F0)
    PSX_BLOCK(ctx, 0xBFC019F0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC01A00);
    }
    PSX_RESUME(0xBFC01A00)
    PSX_BLOCK(ctx, 0xBFC01A00, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FORMAT, 0xBFC01A08);
    }
    PSX_RESUME(0xBFC01A08)
    PSX_BLOCK(ctx, 0xBFC01A08, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01A1C, 0xBFC01A14);
    }
    PSX_RESUME(0xBFC01A14)
    PSX_BLOCK(ctx, 0xBFC01A14, 1 + 2) {
        CFS_MEM(sw(ctx, 0xBFC01A14, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01A38);
    }
    PSX_RESUME(0xBFC01A1C)
    PSX_BLOCK(ctx, 0xBFC01A1C, 1 + 1 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC01A20, T0, S0, FCB_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC01A38);
    }
    PSX_RESUME(0xBFC01A38)
    PSX_BLOCK(ctx, 0xBFC01A38, 3 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC01A38, 16, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
