// Exception entry into the current TCB, the four-chain walk, the exit through the buffer named
// at 0x4BF8 and the return from exception.
#include "kernel_records.h"

namespace kern {

using namespace rk;

// Stores of the first saves at the entry: at, v0, v1 (register i at base + 4 * i), ra.
static bool save_first(CPUState* ctx)
{
    return sw(ctx, 0xBFC207A4, AT, K0, 4 * AT) && sw(ctx, 0xBFC207A8, V0, K0, 4 * V0) &&
           sw(ctx, 0xBFC207AC, V1, K0, 4 * V1) && sw(ctx, 0xBFC207B0, RA, K0, 4 * RA);
}

// 0x27EC: v0 = Cause AND 0x3C; anything but an interrupt goes to the resume-PC store.
static void cause_test(CPUState* ctx)
{
    steps(ctx, 3); // andi v0, v0, 0x3C; bne v0, zero, 0x2818; nop
    set(ctx, V0, reg(ctx, V0) & CAUSE_CODE_MASK);
}

// 0x27F8: the instruction at EPC; v0 = its top byte AND 0xFE (0x4A: a GTE command).
static bool gte_test(CPUState* ctx)
{
    if (!lw(ctx, 0xBFC207CC, V0, V1, 0))
        return false;
    steps(ctx, 6); // nop; srl; andi 0xFE; li at, 0x4A; bne v0, at, 0x2818; nop (0x2810)
    set(ctx, V0, (reg(ctx, V0) >> 24) & 0xFE);
    set(ctx, AT, 0x4A);
    return true;
}

constexpr uint32_t GTE_COMMAND_TOP = 0x4A;

// mfc0 v0, Cause; mfc0 v1, EPC; jr ra; nop
//@psx routine kern::read_cause_epc 0x279C:0x10
//@psx bios 0x0000279C kern::read_cause_epc
void read_cause_epc(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x279C)
    PSX_BLOCK(ctx, 0xBFC20770, 4) {
        mfc0(ctx, V0, COP0_CAUSE);
        mfc0(ctx, V1, COP0_EPC);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::exception_entry 0x27AC:0x64
//@psx bios 0x000027AC kern::exception_entry
void exception_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x27AC)
    PSX_BLOCK(ctx, 0xBFC20780, 16) {
        steps(ctx, 4); // four nops
        if (!lw(ctx, 0xBFC20790, K0, ZERO, W_PROCESS))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC20798, K0, K0, 0))
            PSX_LEAVE();
        steps(ctx, 2); // nop; addi k0, k0, 8
        add_trap(ctx, 0xBFC207A0, K0, reg(ctx, K0), TCB_BASE);
        if (!save_first(ctx))
            PSX_LEAVE();
        steps(ctx, 2); // nop; jal 0x279C
        set(ctx, RA, k0seg(0x27EC));
        steps(ctx, 1); // delay slot
        PSX_JUMP(ctx, k0seg(0x279C));
    }
    PSX_RESUME(0xBFC207C0) // 0x27EC
    PSX_BLOCK(ctx, 0xBFC207C0, 3) {
        cause_test(ctx);
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, 0xBFC207EC); // 0x2818
        PSX_GOTO(ctx, 0xBFC207CC);
    }
    PSX_RESUME(0xBFC207CC) // 0x27F8
    PSX_BLOCK(ctx, 0xBFC207CC, 7) {
        if (!gte_test(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, reg(ctx, V0) == GTE_COMMAND_TOP ? 0xBFC207E8u : 0xBFC207ECu); // 0x2814 : 0x2818
    }
    PSX_ROUTINE_END(ctx)
}

// Own copy of the entry from 0x27EC (after 0x279C returns) to the end of that block.
//@psx routine kern::exception_entry_cont_BFC207C0 0x27AC:0x64
//@psx bios 0x000027EC kern::exception_entry_cont_BFC207C0
void exception_entry_cont_BFC207C0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x27AC)
    PSX_BLOCK(ctx, 0xBFC207C0, 3) {
        cause_test(ctx);
        PSX_JUMP(ctx, reg(ctx, V0) != 0 ? 0xBFC207ECu : 0xBFC207CCu); // 0x2818 : 0x27F8
    }
    PSX_ROUTINE_END(ctx)
}

// Own copy of the entry's GTE test from 0x27F8.
//@psx routine kern::exception_entry_cont_BFC207CC 0x27AC:0x64
//@psx bios 0x000027F8 kern::exception_entry_cont_BFC207CC
void exception_entry_cont_BFC207CC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x27AC)
    PSX_BLOCK(ctx, 0xBFC207CC, 7) {
        if (!gte_test(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, reg(ctx, V0) == GTE_COMMAND_TOP ? 0xBFC207E8u : 0xBFC207ECu);
    }
    PSX_ROUTINE_END(ctx)
}

// Register saves of the pass, in guest order: a0-a3, SR, Cause, k1, s0-s7, t0-t7, t8, t9, gp,
// sp, fp, hi, lo. Registers 0 and 26 (k0) are not saved.
static bool save_rest(CPUState* ctx)
{
    uint32_t pc = 0xBFC20830; // 0x285C
    for (uint32_t r = A0; r <= A3; ++r, pc += 4)
        if (!sw(ctx, pc, r, K0, int16_t(4 * r)))
            return false;
    mfc0(ctx, A0, COP0_SR);
    if (!sw(ctx, pc + 4, A0, K0, B_SR))
        return false;
    mfc0(ctx, A1, COP0_CAUSE);
    if (!sw(ctx, pc + 12, A1, K0, B_CAUSE) || !sw(ctx, pc + 16, K1, K0, 4 * K1))
        return false;
    pc += 20;
    static constexpr uint32_t ORDER[] = {S0, S1, S2, S3, S4, S5, S6, S7, T0, T1, T2, T3,
                                         T4, T5, T6, T7, T8, T9, GP, SP, FP};
    for (uint32_t r : ORDER) {
        if (!sw(ctx, pc, r, K0, int16_t(4 * r)))
            return false;
        pc += 4;
    }
    mfhi(ctx, A0);
    if (!sw(ctx, pc + 4, A0, K0, B_HI))
        return false;
    mflo(ctx, A0);
    return sw(ctx, pc + 12, A0, K0, B_LO);
}

// The block 0x2818-0x2913: 63 instructions, of them 31 stores, 2 loads, 16 nops and 4 moves
// from coprocessor 0 and hi/lo; the rest are plain steps.
constexpr uint32_t SAVE_BLOCK_INSNS = (0x2914 - 0x2818) / 4;
constexpr uint32_t SAVE_BLOCK_PLAIN = SAVE_BLOCK_INSNS - 31 - 2 - 16 - 4;

//@psx routine kern::chain_walk 0x2810:0x15C
//@psx bios 0x00002810 kern::chain_walk
//@psx cont kern::chain_walk 0x2810 0x2814
//@psx cont kern::chain_walk 0x2810 0x2818
//@psx cont kern::chain_walk 0x2810 0x2914
//@psx cont kern::chain_walk 0x2810 0x2924
//@psx cont kern::chain_walk 0x2810 0x2934
//@psx cont kern::chain_walk 0x2810 0x293C
//@psx cont kern::chain_walk 0x2810 0x2944
//@psx cont kern::chain_walk 0x2810 0x294C
//@psx cont kern::chain_walk 0x2810 0x2954
//@psx cont kern::chain_walk 0x2810 0x2964
void chain_walk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2810)
    PSX_BLOCK(ctx, 0xBFC207E4, 1) {
        steps(ctx, 1); // nop (delay slot of the GTE test's branch)
        PSX_GOTO(ctx, 0xBFC207E8);
    }
    PSX_RESUME(0xBFC207E8) // 0x2814: interrupt at a GTE command resumes after it
    PSX_BLOCK(ctx, 0xBFC207E8, 1) {
        steps(ctx, 1);
        add_trap(ctx, 0xBFC207E8, V1, reg(ctx, V1), 4);
        PSX_GOTO(ctx, 0xBFC207EC);
    }
    PSX_RESUME(0xBFC207EC) // 0x2818
    PSX_BLOCK(ctx, 0xBFC207EC, SAVE_BLOCK_INSNS) {
        if (!sw(ctx, 0xBFC207EC, V1, K0, B_EPC))
            PSX_LEAVE();
        steps(ctx, 16); // 0x281C-0x2858: the slot the card driver rewrites
        if (!save_rest(ctx))
            PSX_LEAVE();
        if (!lw(ctx, 0xBFC208D4, SP, ZERO, W_KERNEL_STACK) || !lw(ctx, 0xBFC208D8, S3, ZERO, W_CHAIN_TABLE))
            PSX_LEAVE();
        steps(ctx, SAVE_BLOCK_PLAIN - 1);
        set(ctx, GP, 0);
        set(ctx, FP, reg(ctx, SP));
        add_trap(ctx, 0xBFC208E4, S4, reg(ctx, S3), 0x20);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC208E8);
    }
    PSX_RESUME(0xBFC208E8) // 0x2914: next slot
    PSX_BLOCK(ctx, 0xBFC208E8, 4) {
        if (!lw(ctx, 0xBFC208E8, S6, S3, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC20938, 0xBFC208F8);
    }
    PSX_RESUME(0xBFC208F8) // 0x2924: next record
    PSX_BLOCK(ctx, 0xBFC208F8, 4) {
        if (!lw(ctx, 0xBFC208F8, S1, S6, HR_VERIFIER) || !lw(ctx, 0xBFC208FC, S0, S6, HR_HANDLER))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0xBFC20928, 0xBFC20908);
    }
    PSX_RESUME(0xBFC20908) // 0x2934: jalr s1
    PSX_BLOCK(ctx, 0xBFC20908, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, S1), k0seg(0x293C));
    }
    PSX_RESUME(0xBFC20910) // 0x293C: after the verifier
    PSX_BLOCK(ctx, 0xBFC20910, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC20928, 0xBFC20918);
    }
    PSX_RESUME(0xBFC20918) // 0x2944
    PSX_BLOCK(ctx, 0xBFC20918, 2) {
        steps(ctx, 2); // beq s0, zero; move a0, v0
        set(ctx, A0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0xBFC20928, 0xBFC20920);
    }
    PSX_RESUME(0xBFC20920) // 0x294C: jalr s0
    PSX_BLOCK(ctx, 0xBFC20920, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, S0), k0seg(0x2954));
    }
    PSX_RESUME(0xBFC20928) // 0x2954: the next word, read after the calls
    PSX_BLOCK(ctx, 0xBFC20928, 4) {
        if (!lw(ctx, 0xBFC20928, S6, S6, HR_NEXT))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S6) != 0, 0xBFC208F8, 0xBFC20938);
    }
    PSX_RESUME(0xBFC20938) // 0x2964
    PSX_BLOCK(ctx, 0xBFC20938, 3) {
        steps(ctx, 1);
        add_trap(ctx, 0xBFC20938, S3, reg(ctx, S3), 8);
        steps(ctx, 2); // bne s3, s4, 0x2914; nop (0x296C)
        if (reg(ctx, S3) != reg(ctx, S4))
            PSX_GOTO(ctx, 0xBFC208E8);
        PSX_JUMP(ctx, 0xBFC20944); // 0x2970
    }
    PSX_ROUTINE_END(ctx)
}

// JumpBuffer words restored by the exit, in guest order.
struct Restore {
    uint32_t r;
    int16_t offset;
};
constexpr Restore EXIT_RESTORES[] = {
    {RA, JB_RA}, {GP, JB_GP}, {SP, JB_SP}, {FP, JB_FP}, {S0, JB_S0}, {S1, JB_S0 + 4},
    {S2, JB_S0 + 8}, {S3, JB_S0 + 12}, {S4, JB_S0 + 16}, {S5, JB_S0 + 20}, {S6, JB_S0 + 24},
    {S7, JB_S0 + 28},
};

//@psx routine kern::exception_exit 0x296C:0x60
//@psx bios 0x0000296C kern::exception_exit
//@psx cont kern::exception_exit 0x296C 0x2970
void exception_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x296C)
    PSX_BLOCK(ctx, 0xBFC20940, 1) {
        steps(ctx, 1); // nop (delay slot of the walk's last branch)
        PSX_GOTO(ctx, 0xBFC20944);
    }
    PSX_RESUME(0xBFC20944) // 0x2970
    PSX_BLOCK(ctx, 0xBFC20944, 23) {
        if (!lw(ctx, 0xBFC20944, K0, ZERO, W_PROCESS))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC2094C, K0, K0, 0))
            PSX_LEAVE();
        steps(ctx, 2);
        add_trap(ctx, 0xBFC20954, K0, reg(ctx, K0), TCB_BASE);
        if (!lw(ctx, 0xBFC20958, A0, ZERO, W_EXIT_BUFFER))
            PSX_LEAVE();
        steps(ctx, 2); // li a1, 1; nop
        set(ctx, A1, 1);
        uint32_t pc = 0xBFC20960;
        for (const Restore& w : EXIT_RESTORES) {
            if (!lw(ctx, pc, w.r, A0, w.offset))
                PSX_LEAVE();
            pc += 4;
        }
        steps(ctx, 3); // li v0, 1; jr ra; nop
        set(ctx, V0, 1);
        rk::block_end(ctx, reg(ctx, RA));
        ctx->pc = reg(ctx, RA);
        psx_restore_state_escape();
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}

// Registers restored by the return from exception, ascending, beside at and k1.
constexpr uint32_t RETURN_RESTORES[] = {V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7,
                                        S0, S1, S2, S3, S4, S5, S6, S7, T8, T9, GP, SP, FP, RA};

//@psx routine kern::return_from_exception 0x29CC:0xB4
//@psx bios 0x000029CC kern::return_from_exception
void return_from_exception(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x29CC)
    PSX_BLOCK(ctx, 0xBFC209A0, 45) {
        if (!lw(ctx, 0xBFC209A0, K1, ZERO, W_PROCESS))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC209A8, K1, K1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC209B0, V0, K1, TCB_LO))
            PSX_LEAVE();
        steps(ctx, 2); // addiu k1, k1, 8; mtlo v0
        set(ctx, K1, reg(ctx, K1) + TCB_BASE);
        ctx->lo = reg(ctx, V0);
        if (!lw(ctx, 0xBFC209BC, V1, K1, B_HI) || !lw(ctx, 0xBFC209C0, K0, K1, B_EPC))
            PSX_LEAVE();
        steps(ctx, 1); // mthi v1
        ctx->hi = reg(ctx, V1);
        if (!lw(ctx, 0xBFC209C8, A1, K1, B_SR) || !lw(ctx, 0xBFC209CC, AT, K1, 4 * AT))
            PSX_LEAVE();
        mtc0(ctx, A1, COP0_SR);
        uint32_t pc = 0xBFC209D4;
        for (uint32_t r : RETURN_RESTORES) {
            if (!lw(ctx, pc, r, K1, int16_t(4 * r)))
                PSX_LEAVE();
            pc += 4;
        }
        if (!lw(ctx, pc, K1, K1, 4 * K1))
            PSX_LEAVE();
        steps(ctx, 3); // nop; jr k0; rfe
        // rfe as the processor runs it: the previous mode and enable move down, the old pair stays.
        uint32_t sr = ctx->cop0[COP0_SR];
        ctx->cop0[COP0_SR] = (sr & ~0xFu) | ((sr >> 2) & 0xF);
        psx_rfe_mark_escape();
        PSX_JUMP(ctx, reg(ctx, K0));
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace kern
