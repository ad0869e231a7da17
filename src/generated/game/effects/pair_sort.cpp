// Pairs of halves (signed key, value) sorted ascending by key, stably, with passes that stop at
// the last exchange of the pass before; and the weighted pick that lays percentage weights out
// on 0..99 in that order and returns the index whose share covers a random draw.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t SORT_FRAME = 8, PICK_FRAME = 0xB0;
constexpr int16_t SORT_SWAP = 0, PICK_WORK = 0x10, PICK_SWAP = 0x90;
constexpr uint32_t PERCENT = 100;
// r / 100 through the multiplier: q = ((r x 0x51EB851F) >> 32) >> 5 - (r >> 31)
constexpr uint32_t DIVIDE_100_MAGIC = 0x51EB851F;

// a1 = pairs, a3 = j: v1 := &P[j], t2 := &P[j - 1], v0 := key(P[j]) < key(P[j - 1]) (7
// instructions; the branch on v0 and its slot follow).
bool compare_pair(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, A3) << 2);
    li(ctx, V1, reg(ctx, A1) + reg(ctx, V0));
    li(ctx, T2, reg(ctx, V1) - 4);
    if (!lh_at(ctx, V0, V1, 0) || !lh_at(ctx, T1, T2, 0))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V0, sreg(ctx, V0) < sreg(ctx, T1) ? 1 : 0);
    return true;
}

// P[j - 1] to the swap word, P[j] to P[j - 1], the swap word to P[j]; swapped t0 := j - 1
// (13 instructions).
void exchange_pair(CPUState* ctx, int16_t swap)
{
    load_unaligned(ctx, T1, T2, 0);
    store_unaligned(ctx, T1, SP, swap);
    load_unaligned(ctx, T1, V1, 0);
    store_unaligned(ctx, T1, T2, 0);
    load_unaligned(ctx, T1, SP, swap);
    store_unaligned(ctx, T1, V1, 0);
    li(ctx, T0, reg(ctx, A3) - 1);
}

} // namespace

// a0 = count n, a1 = the first pair. a2 = last, a3 = j, t0 = swapped.
//@psx routine game_effects::sort_pairs 0x80036544:0xA8
//@psx game 0x80036544 game_effects::sort_pairs
//@psx game-resume 0x80036554 game_effects::sort_pairs
//@psx game-resume 0x8003655C game_effects::sort_pairs
//@psx game-resume 0x80036568 game_effects::sort_pairs
//@psx game-resume 0x8003658C game_effects::sort_pairs
//@psx game-resume 0x800365C0 game_effects::sort_pairs
//@psx game-resume 0x800365C8 game_effects::sort_pairs
//@psx game-resume 0x800365D4 game_effects::sort_pairs
//@psx game-resume 0x800365E4 game_effects::sort_pairs
void sort_pairs(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SORT_PAIRS)
    PSX_BLOCK(ctx, 0x80036544, 4) {
        open_frame(ctx, SORT_FRAME);
        li(ctx, A2, reg(ctx, A0) - 1);
        steps(ctx, 2); // bltz a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) < 0, 0x800365E4, 0x80036554);
    }
    PSX_RESUME(0x80036554)
    PSX_BLOCK(ctx, 0x80036554, 2) {
        li(ctx, T0, 0xFFFFFFFF);
        li(ctx, A3, 1);
        PSX_GOTO(ctx, 0x8003655C);
    }
    PSX_RESUME(0x8003655C)
    PSX_BLOCK(ctx, 0x8003655C, 3) {
        li(ctx, V0, sreg(ctx, A2) < sreg(ctx, A3) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800365C8, 0x80036568);
    }
    PSX_RESUME(0x80036568)
    PSX_BLOCK(ctx, 0x80036568, 9) {
        FX_TRY(compare_pair(ctx));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800365C0, 0x8003658C);
    }
    PSX_RESUME(0x8003658C)
    PSX_BLOCK(ctx, 0x8003658C, 13) {
        exchange_pair(ctx, SORT_SWAP);
        PSX_GOTO(ctx, 0x800365C0);
    }
    PSX_RESUME(0x800365C0)
    PSX_BLOCK(ctx, 0x800365C0, 2) {
        steps(ctx, 1); // b
        li(ctx, A3, reg(ctx, A3) + 1);
        PSX_GOTO(ctx, 0x8003655C);
    }
    PSX_RESUME(0x800365C8)
    PSX_BLOCK(ctx, 0x800365C8, 3) {
        li(ctx, A2, reg(ctx, T0));
        steps(ctx, 2); // bgez a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x80036554, 0x800365D4);
    }
    PSX_RESUME(0x800365D4)
    PSX_BLOCK(ctx, 0x800365D4, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x800365E4);
    }
    PSX_RESUME(0x800365E4)
    PSX_BLOCK(ctx, 0x800365E4, 2) {
        steps(ctx, 1); // jr ra
        close_frame(ctx, SORT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = weight bytes, a1 = count n. s0 = weights, s1 = n, s2 = draw mod 100; the work pairs at
// sp+0x10 (room for 32), the swap word at sp+0x90; t1 = sum, a2 = index.
//@psx routine game_effects::weighted_pick 0x800365EC:0x19C
//@psx game 0x800365EC game_effects::weighted_pick
//@psx game-resume 0x80036610 game_effects::weighted_pick
//@psx game-resume 0x8003664C game_effects::weighted_pick
//@psx game-resume 0x80036674 game_effects::weighted_pick
//@psx game-resume 0x80036684 game_effects::weighted_pick
//@psx game-resume 0x8003668C game_effects::weighted_pick
//@psx game-resume 0x80036698 game_effects::weighted_pick
//@psx game-resume 0x800366BC game_effects::weighted_pick
//@psx game-resume 0x800366F0 game_effects::weighted_pick
//@psx game-resume 0x800366F8 game_effects::weighted_pick
//@psx game-resume 0x80036704 game_effects::weighted_pick
//@psx game-resume 0x8003670C game_effects::weighted_pick
//@psx game-resume 0x80036724 game_effects::weighted_pick
//@psx game-resume 0x80036730 game_effects::weighted_pick
//@psx game-resume 0x8003673C game_effects::weighted_pick
//@psx game-resume 0x80036750 game_effects::weighted_pick
//@psx game-resume 0x80036754 game_effects::weighted_pick
void weighted_pick(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WEIGHTED_PICK)
    PSX_BLOCK(ctx, 0x800365EC, 9) {
        open_frame(ctx, PICK_FRAME);
        for (uint32_t r = S0; r <= S3; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x98 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0xA8));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1); // jal
        li(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, RANDOM, 0x80036610);
    }
    PSX_RESUME(0x80036610)
    PSX_BLOCK(ctx, 0x80036610, 15) {
        la(ctx, V1, DIVIDE_100_MAGIC);
        rk::mult(ctx, V0, V1);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 31));
        mfhi(ctx, V1);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 5));
        li(ctx, V1, reg(ctx, V1) - reg(ctx, T0));
        li(ctx, T0, reg(ctx, V1) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        li(ctx, T0, reg(ctx, T0) << 3);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        li(ctx, T0, reg(ctx, T0) << 2);
        li(ctx, S2, reg(ctx, V0) - reg(ctx, T0));
        steps(ctx, 1); // blez s1
        li(ctx, A2, 0);
        PSX_BRANCH(ctx, sreg(ctx, S1) <= 0, 0x80036750, 0x8003664C);
    }
    // work pair i := (weight i, i)
    PSX_RESUME(0x8003664C)
    PSX_BLOCK(ctx, 0x8003664C, 10) {
        li(ctx, V0, reg(ctx, S0) + reg(ctx, A2));
        lbu_at(ctx, V0, V0, 0);
        li(ctx, V1, reg(ctx, A2) << 2);
        li(ctx, V1, reg(ctx, SP) + reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, V1, PICK_WORK));
        FX_TRY(sh_at(ctx, A2, V1, PICK_WORK + 2));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < sreg(ctx, S1) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003664C, 0x80036674);
    }
    // the pair sort, inline on the work pairs
    PSX_RESUME(0x80036674)
    PSX_BLOCK(ctx, 0x80036674, 4) {
        li(ctx, A2, reg(ctx, S1) - 1);
        li(ctx, A1, reg(ctx, SP) + PICK_WORK);
        steps(ctx, 2); // bltz a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) < 0, 0x80036704, 0x80036684);
    }
    PSX_RESUME(0x80036684)
    PSX_BLOCK(ctx, 0x80036684, 2) {
        li(ctx, T0, 0xFFFFFFFF);
        li(ctx, A3, 1);
        PSX_GOTO(ctx, 0x8003668C);
    }
    PSX_RESUME(0x8003668C)
    PSX_BLOCK(ctx, 0x8003668C, 3) {
        li(ctx, V0, sreg(ctx, A2) < sreg(ctx, A3) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800366F8, 0x80036698);
    }
    PSX_RESUME(0x80036698)
    PSX_BLOCK(ctx, 0x80036698, 9) {
        FX_TRY(compare_pair(ctx));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800366F0, 0x800366BC);
    }
    PSX_RESUME(0x800366BC)
    PSX_BLOCK(ctx, 0x800366BC, 13) {
        exchange_pair(ctx, PICK_SWAP);
        PSX_GOTO(ctx, 0x800366F0);
    }
    PSX_RESUME(0x800366F0)
    PSX_BLOCK(ctx, 0x800366F0, 2) {
        steps(ctx, 1); // b
        li(ctx, A3, reg(ctx, A3) + 1);
        PSX_GOTO(ctx, 0x8003668C);
    }
    PSX_RESUME(0x800366F8)
    PSX_BLOCK(ctx, 0x800366F8, 3) {
        li(ctx, A2, reg(ctx, T0));
        steps(ctx, 2); // bgez a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x80036684, 0x80036704);
    }
    // lay the sorted weights out on 0..99
    PSX_RESUME(0x80036704)
    PSX_BLOCK(ctx, 0x80036704, 2) {
        li(ctx, T1, 0);
        li(ctx, A2, 0);
        PSX_GOTO(ctx, 0x8003670C);
    }
    PSX_RESUME(0x8003670C)
    PSX_BLOCK(ctx, 0x8003670C, 6) {
        li(ctx, V0, reg(ctx, A2) << 2);
        li(ctx, V0, reg(ctx, SP) + reg(ctx, V0));
        FX_TRY(lh_at(ctx, V1, V0, PICK_WORK));
        li(ctx, T0, sreg(ctx, S2) < sreg(ctx, T1) ? 1 : 0);
        steps(ctx, 1); // bnez t0
        li(ctx, T2, reg(ctx, T1) + reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8003673C, 0x80036724);
    }
    PSX_RESUME(0x80036724)
    PSX_BLOCK(ctx, 0x80036724, 3) {
        li(ctx, T0, sreg(ctx, S2) < sreg(ctx, T2) ? 1 : 0);
        steps(ctx, 2); // beqz t0; nop
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x8003673C, 0x80036730);
    }
    PSX_RESUME(0x80036730)
    PSX_BLOCK(ctx, 0x80036730, 3) {
        FX_TRY(lh_at(ctx, V0, V0, PICK_WORK + 2));
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80036754);
    }
    PSX_RESUME(0x8003673C)
    PSX_BLOCK(ctx, 0x8003673C, 5) {
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, T1, reg(ctx, T2));
        li(ctx, V0, sreg(ctx, A2) < sreg(ctx, S1) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003670C, 0x80036750);
    }
    PSX_RESUME(0x80036750)
    PSX_BLOCK(ctx, 0x80036750, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80036754);
    }
    PSX_RESUME(0x80036754)
    PSX_BLOCK(ctx, 0x80036754, 7) {
        FX_TRY(lw_at(ctx, RA, SP, 0xA8));
        for (uint32_t r = S3; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x98 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, PICK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
