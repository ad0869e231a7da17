// The horizontal body extent of a side for the push-apart step, and one frame of a side's
// push-apart delay count. No side number is checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t FACING_POSITIVE = 0x2000;  // facing toward increasing x
constexpr int16_t RECORD_EXTENT_FRONT = 0x38, RECORD_EXTENT_BACK = 0x39;
constexpr uint32_t DELAY_FRAME = 0x20;

} // namespace

// Box a0 (+0 left, +8 right) from side a1's object x, facing and the record's extent bytes.
//@psx routine game_reaction::body_extent 0x80035BBC:0xC4
//@psx game 0x80035BBC game_reaction::body_extent
//@psx game-resume 0x80035C04 game_reaction::body_extent
//@psx game-resume 0x80035C28 game_reaction::body_extent
//@psx game-resume 0x80035C48 game_reaction::body_extent
void body_extent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BODY_EXTENT)
    // t0 = object, t1 = record; v0 = facing, v1 = x; li t2, 0x2000; bne v0, t2, other; nop
    PSX_BLOCK(ctx, 0x80035BBC, OBJECT_ADDRESS_STEPS + RECORD_ADDRESS_STEPS + 5) {
        object_address(ctx, T0, A1);
        record_address(ctx, T1, A1);
        REACTION_TRY(lh_at(ctx, V0, T0, OBJECT_FACING, false));
        REACTION_TRY(lw_at(ctx, V1, T0, OBJECT_X));
        op(ctx, mask(T2), T2, FACING_POSITIVE);
        step(ctx, mask(V0, T2));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != FACING_POSITIVE, 0x80035C28, 0x80035C04);
    }
    // Facing 0x2000: right := x + front, left := x − back.
    PSX_RESUME(0x80035C04)
    PSX_BLOCK(ctx, 0x80035C04, 9) {
        lb(ctx, V0, T1, RECORD_EXTENT_FRONT, false);
        lb(ctx, A2, T1, RECORD_EXTENT_BACK, false);
        op(ctx, mask(V0), V0, reg(ctx, V0) << 8);
        op(ctx, mask(V0, V1), V0, reg(ctx, V1) + reg(ctx, V0));
        REACTION_TRY(sw_at(ctx, V0, A0, 8));
        op(ctx, mask(A2), A2, reg(ctx, A2) << 8);
        op(ctx, mask(A2, V1), A2, reg(ctx, V1) - reg(ctx, A2));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, A2, A0, 0));
        PSX_GOTO(ctx, 0x80035C48);
    }
    // Any other facing: left := x − front, right := x + back.
    PSX_RESUME(0x80035C28)
    PSX_BLOCK(ctx, 0x80035C28, 8) {
        lb(ctx, V0, T1, RECORD_EXTENT_FRONT, false);
        lb(ctx, A2, T1, RECORD_EXTENT_BACK, false);
        op(ctx, mask(V0), V0, reg(ctx, V0) << 8);
        op(ctx, mask(V0, V1), V0, reg(ctx, V1) - reg(ctx, V0));
        REACTION_TRY(sw_at(ctx, V0, A0, 0));
        op(ctx, mask(A2), A2, reg(ctx, A2) << 8);
        op(ctx, mask(A2, V1), A2, reg(ctx, V1) + reg(ctx, A2));
        REACTION_TRY(sw_at(ctx, A2, A0, 8));
        PSX_GOTO(ctx, 0x80035C48);
    }
    PSX_RESUME(0x80035C48)
    PSX_BLOCK(ctx, 0x80035C48, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Record a0, side a1: a running count (≠ 0) goes down by one unless the match is frozen; at 0
// or below it is set to 0 and the side's contact bit 0x1 is set. s0 = record, s1 = side.
//@psx routine game_reaction::delay_count_step 0x80035C80:0xA4
//@psx game 0x80035C80 game_reaction::delay_count_step
//@psx game-resume 0x80035CA4 game_reaction::delay_count_step
//@psx game-resume 0x80035CAC game_reaction::delay_count_step
//@psx game-resume 0x80035CB4 game_reaction::delay_count_step
//@psx game-resume 0x80035CC4 game_reaction::delay_count_step
//@psx game-resume 0x80035CD4 game_reaction::delay_count_step
//@psx game-resume 0x80035D10 game_reaction::delay_count_step
void delay_count_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DELAY_COUNT_STEP)
    // frame; move s0, a0; lh v0, 0x2C8(a0); move s1, a1; beqz v0, exit; nop
    PSX_BLOCK(ctx, 0x80035C80, 9) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - DELAY_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        op(ctx, mask(S0, A0), S0, reg(ctx, A0));
        REACTION_TRY(lh_at(ctx, V0, A0, RECORD_DELAY, true));
        op(ctx, mask(S1, A1), S1, reg(ctx, A1));
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035D10, 0x80035CA4);
    }
    PSX_RESUME(0x80035CA4)
    PSX_BLOCK(ctx, 0x80035CA4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_RUNS, 0x80035CAC);
    }
    // bnez v0, reread; nop
    PSX_RESUME(0x80035CAC)
    PSX_BLOCK(ctx, 0x80035CAC, 2) {
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80035CC4, 0x80035CB4);
    }
    // lhu v0, 0x2C8(s0); nop; addiu v0, -1; sh v0, 0x2C8(s0)
    PSX_RESUME(0x80035CB4)
    PSX_BLOCK(ctx, 0x80035CB4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_DELAY, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) - 1);
        REACTION_TRY(sh_at(ctx, V0, S0, RECORD_DELAY));
        PSX_GOTO(ctx, 0x80035CC4);
    }
    // lh v0, 0x2C8(s0); nop; bgtz v0, exit; nop
    PSX_RESUME(0x80035CC4)
    PSX_BLOCK(ctx, 0x80035CC4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_DELAY, true));
        steps(ctx, 1);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x80035D10, 0x80035CD4);
    }
    // Count := 0, then the side entry's bit 0x1.
    PSX_RESUME(0x80035CD4)
    PSX_BLOCK(ctx, 0x80035CD4, 15) {
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        entry_address(ctx);
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        REACTION_TRY(sh_at(ctx, ZERO, S0, RECORD_DELAY));
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_CONTACT);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x80035D10);
    }
    PSX_RESUME(0x80035D10)
    PSX_BLOCK(ctx, 0x80035D10, 5) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + DELAY_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
