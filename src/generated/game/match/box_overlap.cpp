// Box-overlap collection: the boxes of two objects that take part in an overlapping pair are
// copied into two scratchpad arrays (x edges, y edges), each reduced to its median point. The
// scan has no bound: more than 18 collected boxes run the X array into the Y array.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr uint32_t SCRATCH_X = 0x1F800000;
constexpr int16_t SCRATCH_Y_OFFSET = 0x48;
constexpr int16_t OBJECT_BOX_ENABLE = 0x6C, OBJECT_BOX_COUNT = 0x70, OBJECT_BOXES = 0x74;
constexpr uint32_t BOX_SIZE = 10;
constexpr int16_t BOX_KIND = 8;
constexpr uint32_t PAIR_TEST = 0x80026690;
constexpr uint32_t MEDIAN = 0x80031834;
constexpr uint32_t FRAME = 0x40;
constexpr int16_t SAVED_B = 0x10;  // the second object's box across the pair test

// ---- the exchange sort shared by the median step and its twin ----

// addiu t0, a0, -1 (the pass limit); blez t0, done; nop
bool sort_start(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, A0) - 1);
    steps(ctx, 2);
    return sreg(ctx, T0) <= 0;
}
// move t1, zero (last exchange); move t2, zero (k); move t3, a1
void sort_pass(CPUState* ctx)
{
    li(ctx, T1, 0);
    li(ctx, T2, 0);
    li(ctx, T3, reg(ctx, A1));
}
// lh t4, 0(t3); lh t5, 2(t3); nop; slt v0, t5, t4; beqz v0, next; nop. False: misaligned.
bool sort_compare(CPUState* ctx)
{
    if (!lh_at(ctx, T4, T3, 0, true) || !lh_at(ctx, T5, T3, 2, true))
        return false;
    steps(ctx, 1);
    li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T4) ? 1 : 0);
    steps(ctx, 2);
    return true;
}
// sh t5, 0(t3); sh t4, 2(t3); move t1, t2
bool sort_swap(CPUState* ctx)
{
    if (!sh_at(ctx, T5, T3, 0) || !sh_at(ctx, T4, T3, 2))
        return false;
    li(ctx, T1, reg(ctx, T2));
    return true;
}
// addiu t2, 1; slt v0, t2, t0; bnez v0, compare; addiu t3, 2
bool sort_next(CPUState* ctx)
{
    li(ctx, T2, reg(ctx, T2) + 1);
    li(ctx, V0, sreg(ctx, T2) < sreg(ctx, T0) ? 1 : 0);
    steps(ctx, 1);
    li(ctx, T3, reg(ctx, T3) + 2);
    return reg(ctx, V0) != 0;
}
// move t0, t1; bgtz t0, pass; nop
bool sort_end_pass(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, T1));
    steps(ctx, 2);
    return sreg(ctx, T0) > 0;
}

// ---- the collectors' blocks ----

// Frame and saves; s0 = first object, s1 = second, s2 = a2, s3 = a3 (20 with the gate test).
bool collector_open(CPUState* ctx)
{
    open_frame(ctx, FRAME);
    if (!save_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    li(ctx, S2, reg(ctx, A2));
    li(ctx, S3, reg(ctx, A3));
    return true;
}
// lw v1, +0x6C(object); nop; andi v0, v1, bit; beqz v0, return; move v0, zero. False: misaligned.
bool gate(CPUState* ctx, uint32_t object, uint32_t bit, bool& pass)
{
    if (!lw_at(ctx, V1, object, OBJECT_BOX_ENABLE))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V1) & bit);
    pass = reg(ctx, V0) != 0;
    steps(ctx, 1);
    li(ctx, V0, 0);
    return true;
}
// move s6, zero (n); li s7, -1 (last); move s4, zero (i)
void scan_start(CPUState* ctx)
{
    li(ctx, S6, 0);
    li(ctx, S7, 0xFFFFFFFF);
    li(ctx, S4, 0);
}
// lw v0, +0x70(object); nop; slt v0, index, v0; beqz v0, out; sll v1, index, 2
bool loop_test(CPUState* ctx, uint32_t object, uint32_t index, bool& more)
{
    if (!lw_at(ctx, V0, object, OBJECT_BOX_COUNT))
        return false;
    steps(ctx, 1);
    li(ctx, V0, sreg(ctx, index) < sreg(ctx, V0) ? 1 : 0);
    more = reg(ctx, V0) != 0;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, index) << 2);
    return true;
}
// addu v1, index; sll v1, 1; addu v1, object; addiu box, v1, 0x74; lhu v0, 8(box) (5): v0 = kind.
bool box_kind(CPUState* ctx, uint32_t object, uint32_t index, uint32_t box)
{
    li(ctx, V1, reg(ctx, V1) + reg(ctx, index));
    li(ctx, V1, reg(ctx, V1) << 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, object));
    li(ctx, box, reg(ctx, V1) + OBJECT_BOXES);
    return lh_at(ctx, V0, box, BOX_KIND, false);
}
// Appends box (x0, x1 to the X array, y0, y1 to the Y array at position n); v0 = 2n on entry;
// 11 instructions with n += 2.
bool append_box(CPUState* ctx, uint32_t box)
{
    li(ctx, V1, SCRATCH_X);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    if (!lh_at(ctx, T0, box, 0, false) || !lh_at(ctx, T1, box, 4, false) || !sh_at(ctx, T0, V1, 0) ||
        !sh_at(ctx, T1, V1, 2) || !lh_at(ctx, T0, box, 2, false) || !lh_at(ctx, T1, box, 6, false) ||
        !sh_at(ctx, T0, V1, SCRATCH_Y_OFFSET) || !sh_at(ctx, T1, V1, SCRATCH_Y_OFFSET + 2))
        return false;
    li(ctx, S6, reg(ctx, S6) + 2);
    return true;
}
// move a0, s6; lui a1, 0x1F80; jal median; nop
void median_x(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, S6));
    li(ctx, A1, SCRATCH_X);
    steps(ctx, 2);
}
// sw v0, 0(x out); move a0, s6; lui a1, 0x1F80; jal median; addiu a1, 0x48
bool median_y(CPUState* ctx, uint32_t x_out)
{
    if (!sw_at(ctx, V0, x_out, 0))
        return false;
    li(ctx, A0, reg(ctx, S6));
    li(ctx, A1, SCRATCH_X);
    steps(ctx, 1);
    li(ctx, A1, reg(ctx, A1) + SCRATCH_Y_OFFSET);
    return true;
}
// Restores and returns (12).
bool collector_close(CPUState* ctx)
{
    if (!load_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}))
        return false;
    steps(ctx, 1);  // jr ra
    close_frame(ctx, FRAME);
    return true;
}

} // namespace

// a0 = count, a1 = array of signed halves: sorted in place, ascending.
//@psx routine game_match::sort_halves 0x8003175C:0x6C
//@psx game 0x8003175C game_match::sort_halves
//@psx game-resume 0x80031768 game_match::sort_halves
//@psx game-resume 0x80031774 game_match::sort_halves
//@psx game-resume 0x8003178C game_match::sort_halves
//@psx game-resume 0x80031798 game_match::sort_halves
//@psx game-resume 0x800317A8 game_match::sort_halves
//@psx game-resume 0x800317B4 game_match::sort_halves
void sort_halves(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8003175C)
    PSX_BLOCK(ctx, 0x8003175C, 3) {
        PSX_BRANCH(ctx, sort_start(ctx), 0x800317B4, 0x80031768);
    }
    PSX_RESUME(0x80031768)
    PSX_BLOCK(ctx, 0x80031768, 3) {
        sort_pass(ctx);
        PSX_GOTO(ctx, 0x80031774);
    }
    PSX_RESUME(0x80031774)
    PSX_BLOCK(ctx, 0x80031774, 6) {
        MATCH_TRY(sort_compare(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031798, 0x8003178C);
    }
    PSX_RESUME(0x8003178C)
    PSX_BLOCK(ctx, 0x8003178C, 3) {
        MATCH_TRY(sort_swap(ctx));
        PSX_GOTO(ctx, 0x80031798);
    }
    PSX_RESUME(0x80031798)
    PSX_BLOCK(ctx, 0x80031798, 4) {
        PSX_BRANCH(ctx, sort_next(ctx), 0x80031774, 0x800317A8);
    }
    PSX_RESUME(0x800317A8)
    PSX_BLOCK(ctx, 0x800317A8, 3) {
        PSX_BRANCH(ctx, sort_end_pass(ctx), 0x80031768, 0x800317B4);
    }
    PSX_RESUME(0x800317B4)
    PSX_BLOCK(ctx, 0x800317B4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = count c, a1 = array: sorts it, then v0 = s[m-1] + (s[m] - s[m-1]) / 2 with
// m = max(1, c / 2), differences and result taken as signed halves.
//@psx routine game_match::median_of_halves 0x80031834:0xBC
//@psx game 0x80031834 game_match::median_of_halves
//@psx game-resume 0x80031840 game_match::median_of_halves
//@psx game-resume 0x8003184C game_match::median_of_halves
//@psx game-resume 0x80031864 game_match::median_of_halves
//@psx game-resume 0x80031870 game_match::median_of_halves
//@psx game-resume 0x80031880 game_match::median_of_halves
//@psx game-resume 0x8003188C game_match::median_of_halves
//@psx game-resume 0x800318A0 game_match::median_of_halves
//@psx game-resume 0x800318A4 game_match::median_of_halves
void median_of_halves(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MEDIAN)
    PSX_BLOCK(ctx, 0x80031834, 3) {
        PSX_BRANCH(ctx, sort_start(ctx), 0x8003188C, 0x80031840);
    }
    PSX_RESUME(0x80031840)
    PSX_BLOCK(ctx, 0x80031840, 3) {
        sort_pass(ctx);
        PSX_GOTO(ctx, 0x8003184C);
    }
    PSX_RESUME(0x8003184C)
    PSX_BLOCK(ctx, 0x8003184C, 6) {
        MATCH_TRY(sort_compare(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031870, 0x80031864);
    }
    PSX_RESUME(0x80031864)
    PSX_BLOCK(ctx, 0x80031864, 3) {
        MATCH_TRY(sort_swap(ctx));
        PSX_GOTO(ctx, 0x80031870);
    }
    PSX_RESUME(0x80031870)
    PSX_BLOCK(ctx, 0x80031870, 4) {
        PSX_BRANCH(ctx, sort_next(ctx), 0x8003184C, 0x80031880);
    }
    PSX_RESUME(0x80031880)
    PSX_BLOCK(ctx, 0x80031880, 3) {
        PSX_BRANCH(ctx, sort_end_pass(ctx), 0x80031840, 0x8003188C);
    }
    // m = c / 2 (toward zero); bnez m, have; nop
    PSX_RESUME(0x8003188C)
    PSX_BLOCK(ctx, 0x8003188C, 5) {
        li(ctx, V0, reg(ctx, A0) >> 31);
        li(ctx, V0, reg(ctx, A0) + reg(ctx, V0));
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800318A4, 0x800318A0);
    }
    PSX_RESUME(0x800318A0)
    PSX_BLOCK(ctx, 0x800318A0, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800318A4);
    }
    PSX_RESUME(0x800318A4)
    PSX_BLOCK(ctx, 0x800318A4, 15) {
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        MATCH_TRY(lh_at(ctx, V1, V0, -2, true));
        MATCH_TRY(lh_at(ctx, T0, V0, 0, true));
        steps(ctx, 1);
        li(ctx, T0, reg(ctx, T0) - reg(ctx, V1));
        li(ctx, T0, reg(ctx, T0) << 16);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 16));
        li(ctx, T1, reg(ctx, T0) >> 31);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 1));
        li(ctx, V0, reg(ctx, V1) + reg(ctx, T0));
        li(ctx, V0, reg(ctx, V0) << 16);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0, a1 = objects, a2, a3 = x and y words: the first object's kind-0 boxes against the second's
// kind-2 boxes (bit 2 of the second object re-read per box); v0 = halves per array.
//@psx routine game_match::collect_hits 0x800318F0:0x224
//@psx game 0x800318F0 game_match::collect_hits
//@psx game-resume 0x80031940 game_match::collect_hits
//@psx game-resume 0x80031954 game_match::collect_hits
//@psx game-resume 0x80031960 game_match::collect_hits
//@psx game-resume 0x80031974 game_match::collect_hits
//@psx game-resume 0x80031994 game_match::collect_hits
//@psx game-resume 0x800319A8 game_match::collect_hits
//@psx game-resume 0x800319BC game_match::collect_hits
//@psx game-resume 0x800319DC game_match::collect_hits
//@psx game-resume 0x800319E8 game_match::collect_hits
//@psx game-resume 0x800319F0 game_match::collect_hits
//@psx game-resume 0x800319F8 game_match::collect_hits
//@psx game-resume 0x80031A2C game_match::collect_hits
//@psx game-resume 0x80031A5C game_match::collect_hits
//@psx game-resume 0x80031A64 game_match::collect_hits
//@psx game-resume 0x80031A6C game_match::collect_hits
//@psx game-resume 0x80031A7C game_match::collect_hits
//@psx game-resume 0x80031A90 game_match::collect_hits
//@psx game-resume 0x80031A98 game_match::collect_hits
void collect_hits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800318F0)
    // Frame; the first object's bit 0.
    PSX_BLOCK(ctx, 0x800318F0, 20) {
        bool pass = false;
        MATCH_TRY(collector_open(ctx));
        MATCH_TRY(gate(ctx, S0, 1, pass));
        PSX_BRANCH(ctx, !pass, 0x80031A98, 0x80031940);
    }
    // The first object's bit 1.
    PSX_RESUME(0x80031940)
    PSX_BLOCK(ctx, 0x80031940, 5) {
        bool pass = false;
        MATCH_TRY(gate(ctx, S0, 2, pass));
        PSX_BRANCH(ctx, !pass, 0x80031A98, 0x80031954);
    }
    PSX_RESUME(0x80031954)
    PSX_BLOCK(ctx, 0x80031954, 3) {
        scan_start(ctx);
        PSX_GOTO(ctx, 0x80031960);
    }
    // Boxes of the first object.
    PSX_RESUME(0x80031960)
    PSX_BLOCK(ctx, 0x80031960, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S0, S4, more));
        PSX_BRANCH(ctx, !more, 0x80031A6C, 0x80031974);
    }
    // fp = box i; nop; bnez kind, next i; move s5, zero
    PSX_RESUME(0x80031974)
    PSX_BLOCK(ctx, 0x80031974, 8) {
        MATCH_TRY(box_kind(ctx, S0, S4, FP));
        steps(ctx, 2);
        li(ctx, S5, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80031A64, 0x80031994);
    }
    // Boxes of the second object.
    PSX_RESUME(0x80031994)
    PSX_BLOCK(ctx, 0x80031994, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S1, S5, more));
        PSX_BRANCH(ctx, !more, 0x80031A64, 0x800319A8);
    }
    // The second object's bit 2, read again for each of its boxes.
    PSX_RESUME(0x800319A8)
    PSX_BLOCK(ctx, 0x800319A8, 5) {
        MATCH_TRY(lw_at(ctx, V0, S1, OBJECT_BOX_ENABLE));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031A5C, 0x800319BC);
    }
    // a1 = box j; li v1, 2; bne kind, v1, next j; nop
    PSX_RESUME(0x800319BC)
    PSX_BLOCK(ctx, 0x800319BC, 8) {
        MATCH_TRY(box_kind(ctx, S1, S5, A1));
        li(ctx, V1, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80031A5C, 0x800319DC);
    }
    // move a0, fp; jal pair test; sw a1, 0x10(sp)
    PSX_RESUME(0x800319DC)
    PSX_BLOCK(ctx, 0x800319DC, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, A1, SP, SAVED_B));
        PSX_CALL(ctx, PAIR_TEST, 0x800319E8);
    }
    PSX_RESUME(0x800319E8)
    PSX_BLOCK(ctx, 0x800319E8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031A5C, 0x800319F0);
    }
    // beq s7, s4, second box; sll v0, s6, 1: the first box enters once, before its first partner.
    PSX_RESUME(0x800319F0)
    PSX_BLOCK(ctx, 0x800319F0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, S4), 0x80031A2C, 0x800319F8);
    }
    PSX_RESUME(0x800319F8)
    PSX_BLOCK(ctx, 0x800319F8, 13) {
        MATCH_TRY(append_box(ctx, FP));
        li(ctx, S7, reg(ctx, S4));
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_GOTO(ctx, 0x80031A2C);
    }
    PSX_RESUME(0x80031A2C)
    PSX_BLOCK(ctx, 0x80031A2C, 12) {
        MATCH_TRY(lw_at(ctx, A1, SP, SAVED_B));
        MATCH_TRY(append_box(ctx, A1));
        PSX_GOTO(ctx, 0x80031A5C);
    }
    // b next j; addiu s5, 1
    PSX_RESUME(0x80031A5C)
    PSX_BLOCK(ctx, 0x80031A5C, 2) {
        steps(ctx, 1);
        li(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0x80031994);
    }
    // b next i; addiu s4, 1
    PSX_RESUME(0x80031A64)
    PSX_BLOCK(ctx, 0x80031A64, 2) {
        steps(ctx, 1);
        li(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80031960);
    }
    PSX_RESUME(0x80031A6C)
    PSX_BLOCK(ctx, 0x80031A6C, 4) {
        median_x(ctx);
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031A7C, median_of_halves);
    }
    PSX_RESUME(0x80031A7C)
    PSX_BLOCK(ctx, 0x80031A7C, 5) {
        MATCH_TRY(median_y(ctx, S2));
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031A90, median_of_halves);
    }
    // sw v0, 0(y out); move v0, s6
    PSX_RESUME(0x80031A90)
    PSX_BLOCK(ctx, 0x80031A90, 2) {
        MATCH_TRY(sw_at(ctx, V0, S3, 0));
        li(ctx, V0, reg(ctx, S6));
        PSX_GOTO(ctx, 0x80031A98);
    }
    PSX_RESUME(0x80031A98)
    PSX_BLOCK(ctx, 0x80031A98, 12) {
        MATCH_TRY(collector_close(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// As collect_hits with the kind-0 boxes of both objects, gated on bits 0 and 1 of the first and
// bit 1 of the second.
//@psx routine game_match::collect_bodies 0x80031B14:0x224
//@psx game 0x80031B14 game_match::collect_bodies
//@psx game-resume 0x80031B64 game_match::collect_bodies
//@psx game-resume 0x80031B78 game_match::collect_bodies
//@psx game-resume 0x80031B8C game_match::collect_bodies
//@psx game-resume 0x80031B98 game_match::collect_bodies
//@psx game-resume 0x80031BAC game_match::collect_bodies
//@psx game-resume 0x80031BCC game_match::collect_bodies
//@psx game-resume 0x80031BE0 game_match::collect_bodies
//@psx game-resume 0x80031BFC game_match::collect_bodies
//@psx game-resume 0x80031C08 game_match::collect_bodies
//@psx game-resume 0x80031C10 game_match::collect_bodies
//@psx game-resume 0x80031C18 game_match::collect_bodies
//@psx game-resume 0x80031C4C game_match::collect_bodies
//@psx game-resume 0x80031C7C game_match::collect_bodies
//@psx game-resume 0x80031C84 game_match::collect_bodies
//@psx game-resume 0x80031C8C game_match::collect_bodies
//@psx game-resume 0x80031C9C game_match::collect_bodies
//@psx game-resume 0x80031CB0 game_match::collect_bodies
//@psx game-resume 0x80031CB8 game_match::collect_bodies
void collect_bodies(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80031B14)
    // Frame; the first object's bit 0.
    PSX_BLOCK(ctx, 0x80031B14, 20) {
        bool pass = false;
        MATCH_TRY(collector_open(ctx));
        MATCH_TRY(gate(ctx, S0, 1, pass));
        PSX_BRANCH(ctx, !pass, 0x80031CB8, 0x80031B64);
    }
    // The first object's bit 1.
    PSX_RESUME(0x80031B64)
    PSX_BLOCK(ctx, 0x80031B64, 5) {
        bool pass = false;
        MATCH_TRY(gate(ctx, S0, 2, pass));
        PSX_BRANCH(ctx, !pass, 0x80031CB8, 0x80031B78);
    }
    // The second object's bit 1.
    PSX_RESUME(0x80031B78)
    PSX_BLOCK(ctx, 0x80031B78, 5) {
        bool pass = false;
        MATCH_TRY(gate(ctx, S1, 2, pass));
        PSX_BRANCH(ctx, !pass, 0x80031CB8, 0x80031B8C);
    }
    PSX_RESUME(0x80031B8C)
    PSX_BLOCK(ctx, 0x80031B8C, 3) {
        scan_start(ctx);
        PSX_GOTO(ctx, 0x80031B98);
    }
    // Boxes of the first object.
    PSX_RESUME(0x80031B98)
    PSX_BLOCK(ctx, 0x80031B98, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S0, S4, more));
        PSX_BRANCH(ctx, !more, 0x80031C8C, 0x80031BAC);
    }
    // fp = box i; nop; bnez kind, next i; move s5, zero
    PSX_RESUME(0x80031BAC)
    PSX_BLOCK(ctx, 0x80031BAC, 8) {
        MATCH_TRY(box_kind(ctx, S0, S4, FP));
        steps(ctx, 2);
        li(ctx, S5, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80031C84, 0x80031BCC);
    }
    // Boxes of the second object.
    PSX_RESUME(0x80031BCC)
    PSX_BLOCK(ctx, 0x80031BCC, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S1, S5, more));
        PSX_BRANCH(ctx, !more, 0x80031C84, 0x80031BE0);
    }
    // a1 = box j; nop; bnez kind, next j; nop
    PSX_RESUME(0x80031BE0)
    PSX_BLOCK(ctx, 0x80031BE0, 7) {
        MATCH_TRY(box_kind(ctx, S1, S5, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80031C7C, 0x80031BFC);
    }
    // move a0, fp; jal pair test; sw a1, 0x10(sp)
    PSX_RESUME(0x80031BFC)
    PSX_BLOCK(ctx, 0x80031BFC, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, A1, SP, SAVED_B));
        PSX_CALL(ctx, PAIR_TEST, 0x80031C08);
    }
    PSX_RESUME(0x80031C08)
    PSX_BLOCK(ctx, 0x80031C08, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031C7C, 0x80031C10);
    }
    // beq s7, s4, second box; sll v0, s6, 1: the first box enters once, before its first partner.
    PSX_RESUME(0x80031C10)
    PSX_BLOCK(ctx, 0x80031C10, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, S4), 0x80031C4C, 0x80031C18);
    }
    PSX_RESUME(0x80031C18)
    PSX_BLOCK(ctx, 0x80031C18, 13) {
        MATCH_TRY(append_box(ctx, FP));
        li(ctx, S7, reg(ctx, S4));
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_GOTO(ctx, 0x80031C4C);
    }
    PSX_RESUME(0x80031C4C)
    PSX_BLOCK(ctx, 0x80031C4C, 12) {
        MATCH_TRY(lw_at(ctx, A1, SP, SAVED_B));
        MATCH_TRY(append_box(ctx, A1));
        PSX_GOTO(ctx, 0x80031C7C);
    }
    // b next j; addiu s5, 1
    PSX_RESUME(0x80031C7C)
    PSX_BLOCK(ctx, 0x80031C7C, 2) {
        steps(ctx, 1);
        li(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0x80031BCC);
    }
    // b next i; addiu s4, 1
    PSX_RESUME(0x80031C84)
    PSX_BLOCK(ctx, 0x80031C84, 2) {
        steps(ctx, 1);
        li(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80031B98);
    }
    PSX_RESUME(0x80031C8C)
    PSX_BLOCK(ctx, 0x80031C8C, 4) {
        median_x(ctx);
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031C9C, median_of_halves);
    }
    PSX_RESUME(0x80031C9C)
    PSX_BLOCK(ctx, 0x80031C9C, 5) {
        MATCH_TRY(median_y(ctx, S2));
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031CB0, median_of_halves);
    }
    // sw v0, 0(y out); move v0, s6
    PSX_RESUME(0x80031CB0)
    PSX_BLOCK(ctx, 0x80031CB0, 2) {
        MATCH_TRY(sw_at(ctx, V0, S3, 0));
        li(ctx, V0, reg(ctx, S6));
        PSX_GOTO(ctx, 0x80031CB8);
    }
    PSX_RESUME(0x80031CB8)
    PSX_BLOCK(ctx, 0x80031CB8, 12) {
        MATCH_TRY(collector_close(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a2 = kind, a3 = x word, stack word +0x10 = y word: the first object's kind-4 boxes against the
// second's boxes of kind a2; the second object's bit 1 is required only when a2 is 0.
//@psx routine game_match::collect_kind 0x80031D38:0x220
//@psx game 0x80031D38 game_match::collect_kind
//@psx game-resume 0x80031D88 game_match::collect_kind
//@psx game-resume 0x80031D90 game_match::collect_kind
//@psx game-resume 0x80031DA4 game_match::collect_kind
//@psx game-resume 0x80031DB0 game_match::collect_kind
//@psx game-resume 0x80031DC4 game_match::collect_kind
//@psx game-resume 0x80031DE4 game_match::collect_kind
//@psx game-resume 0x80031DF8 game_match::collect_kind
//@psx game-resume 0x80031E18 game_match::collect_kind
//@psx game-resume 0x80031E24 game_match::collect_kind
//@psx game-resume 0x80031E2C game_match::collect_kind
//@psx game-resume 0x80031E34 game_match::collect_kind
//@psx game-resume 0x80031E68 game_match::collect_kind
//@psx game-resume 0x80031E98 game_match::collect_kind
//@psx game-resume 0x80031EA0 game_match::collect_kind
//@psx game-resume 0x80031EA8 game_match::collect_kind
//@psx game-resume 0x80031EB8 game_match::collect_kind
//@psx game-resume 0x80031ECC game_match::collect_kind
//@psx game-resume 0x80031EDC game_match::collect_kind
void collect_kind(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80031D38)
    // Frame; the first object's bit 0.
    PSX_BLOCK(ctx, 0x80031D38, 20) {
        bool pass = false;
        MATCH_TRY(collector_open(ctx));
        MATCH_TRY(gate(ctx, S0, 1, pass));
        PSX_BRANCH(ctx, !pass, 0x80031EDC, 0x80031D88);
    }
    // bnez s2, scan; nop: the second object's bit 1 only for kind 0.
    PSX_RESUME(0x80031D88)
    PSX_BLOCK(ctx, 0x80031D88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x80031DA4, 0x80031D90);
    }
    // The second object's bit 1.
    PSX_RESUME(0x80031D90)
    PSX_BLOCK(ctx, 0x80031D90, 5) {
        bool pass = false;
        MATCH_TRY(gate(ctx, S1, 2, pass));
        PSX_BRANCH(ctx, !pass, 0x80031EDC, 0x80031DA4);
    }
    PSX_RESUME(0x80031DA4)
    PSX_BLOCK(ctx, 0x80031DA4, 3) {
        scan_start(ctx);
        PSX_GOTO(ctx, 0x80031DB0);
    }
    // Boxes of the first object.
    PSX_RESUME(0x80031DB0)
    PSX_BLOCK(ctx, 0x80031DB0, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S0, S4, more));
        PSX_BRANCH(ctx, !more, 0x80031EA8, 0x80031DC4);
    }
    // fp = box i; li v1, 4; bne kind, v1, next i; move s5, zero
    PSX_RESUME(0x80031DC4)
    PSX_BLOCK(ctx, 0x80031DC4, 8) {
        MATCH_TRY(box_kind(ctx, S0, S4, FP));
        li(ctx, V1, 4);
        steps(ctx, 1);
        li(ctx, S5, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80031EA0, 0x80031DE4);
    }
    // Boxes of the second object.
    PSX_RESUME(0x80031DE4)
    PSX_BLOCK(ctx, 0x80031DE4, 5) {
        bool more = false;
        MATCH_TRY(loop_test(ctx, S1, S5, more));
        PSX_BRANCH(ctx, !more, 0x80031EA0, 0x80031DF8);
    }
    // a1 = box j; nop; bne kind, s2, next j; nop (the whole register against the half)
    PSX_RESUME(0x80031DF8)
    PSX_BLOCK(ctx, 0x80031DF8, 8) {
        MATCH_TRY(box_kind(ctx, S1, S5, A1));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80031E98, 0x80031E18);
    }
    // move a0, fp; jal pair test; sw a1, 0x10(sp)
    PSX_RESUME(0x80031E18)
    PSX_BLOCK(ctx, 0x80031E18, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, A1, SP, SAVED_B));
        PSX_CALL(ctx, PAIR_TEST, 0x80031E24);
    }
    PSX_RESUME(0x80031E24)
    PSX_BLOCK(ctx, 0x80031E24, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031E98, 0x80031E2C);
    }
    // beq s7, s4, second box; sll v0, s6, 1: the first box enters once, before its first partner.
    PSX_RESUME(0x80031E2C)
    PSX_BLOCK(ctx, 0x80031E2C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, S4), 0x80031E68, 0x80031E34);
    }
    PSX_RESUME(0x80031E34)
    PSX_BLOCK(ctx, 0x80031E34, 13) {
        MATCH_TRY(append_box(ctx, FP));
        li(ctx, S7, reg(ctx, S4));
        li(ctx, V0, reg(ctx, S6) << 1);
        PSX_GOTO(ctx, 0x80031E68);
    }
    PSX_RESUME(0x80031E68)
    PSX_BLOCK(ctx, 0x80031E68, 12) {
        MATCH_TRY(lw_at(ctx, A1, SP, SAVED_B));
        MATCH_TRY(append_box(ctx, A1));
        PSX_GOTO(ctx, 0x80031E98);
    }
    // b next j; addiu s5, 1
    PSX_RESUME(0x80031E98)
    PSX_BLOCK(ctx, 0x80031E98, 2) {
        steps(ctx, 1);
        li(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0x80031DE4);
    }
    // b next i; addiu s4, 1
    PSX_RESUME(0x80031EA0)
    PSX_BLOCK(ctx, 0x80031EA0, 2) {
        steps(ctx, 1);
        li(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80031DB0);
    }
    PSX_RESUME(0x80031EA8)
    PSX_BLOCK(ctx, 0x80031EA8, 4) {
        median_x(ctx);
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031EB8, median_of_halves);
    }
    PSX_RESUME(0x80031EB8)
    PSX_BLOCK(ctx, 0x80031EB8, 5) {
        MATCH_TRY(median_y(ctx, S3));
        PSX_CALL_NATIVE(ctx, MEDIAN, 0x80031ECC, median_of_halves);
    }
    // lw v1, 0x50(sp) (the y word's address, a stack argument); nop; sw v0, 0(v1); move v0, s6
    PSX_RESUME(0x80031ECC)
    PSX_BLOCK(ctx, 0x80031ECC, 4) {
        MATCH_TRY(lw_at(ctx, V1, SP, static_cast<int16_t>(FRAME + 0x10)));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, V0, V1, 0));
        li(ctx, V0, reg(ctx, S6));
        PSX_GOTO(ctx, 0x80031EDC);
    }
    PSX_RESUME(0x80031EDC)
    PSX_BLOCK(ctx, 0x80031EDC, 12) {
        MATCH_TRY(collector_close(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
