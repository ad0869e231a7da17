// Per-side input-condition counter: conditions 0x25 (3 points) and 0x26 (1 point) by turns,
// chosen by the phase byte and flipped on a success, then condition 0x27 (1 point).
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr uint32_t BYTES_HI = hi_part(PHASE_BYTES);
constexpr int16_t PHASE = lo_part(PHASE_BYTES), COUNT = lo_part(COUNT_BYTES);

} // namespace

// a0 = side; v0 = the count byte after one evaluation.
//@psx routine game_match::count_input_conditions 0x80031648:0xF0
//@psx game 0x80031648 game_match::count_input_conditions
//@psx game-resume 0x80031678 game_match::count_input_conditions
//@psx game-resume 0x80031680 game_match::count_input_conditions
//@psx game-resume 0x80031688 game_match::count_input_conditions
//@psx game-resume 0x800316A4 game_match::count_input_conditions
//@psx game-resume 0x800316AC game_match::count_input_conditions
//@psx game-resume 0x800316B4 game_match::count_input_conditions
//@psx game-resume 0x800316CC game_match::count_input_conditions
//@psx game-resume 0x800316D8 game_match::count_input_conditions
//@psx game-resume 0x800316E0 game_match::count_input_conditions
//@psx game-resume 0x800316F0 game_match::count_input_conditions
void count_input_conditions(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNT_INPUT_CONDITIONS)
    // Frame; s0 = side, s1 = byte base + side; count := 0; v0 = phase.
    PSX_BLOCK(ctx, 0x80031648, 12) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, BYTES_HI);
        li(ctx, S1, reg(ctx, V0) + reg(ctx, A0));
        sb_at(ctx, ZERO, S1, COUNT);
        lb(ctx, V0, S1, PHASE, false);
        steps(ctx, 2);  // nop; beqz
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800316A4, 0x80031678);
    }
    PSX_RESUME(0x80031678)
    PSX_BLOCK(ctx, 0x80031678, 2) {
        steps(ctx, 1);
        li(ctx, A1, 0x25);
        PSX_CALL(ctx, SIDE_CONDITION, 0x80031680);
    }
    PSX_RESUME(0x80031680)
    PSX_BLOCK(ctx, 0x80031680, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800316CC, 0x80031688);
    }
    // count += 3; phase := ~phase
    PSX_RESUME(0x80031688)
    PSX_BLOCK(ctx, 0x80031688, 7) {
        lb(ctx, V0, S1, COUNT, false);
        lb(ctx, V1, S1, PHASE, false);
        li(ctx, V0, reg(ctx, V0) + 3);
        li(ctx, V1, ~reg(ctx, V1));
        sb_at(ctx, V0, S1, COUNT);
        steps(ctx, 1);  // b
        sb_at(ctx, V1, S1, PHASE);
        PSX_GOTO(ctx, 0x800316CC);
    }
    PSX_RESUME(0x800316A4)
    PSX_BLOCK(ctx, 0x800316A4, 2) {
        steps(ctx, 1);
        li(ctx, A1, 0x26);
        PSX_CALL(ctx, SIDE_CONDITION, 0x800316AC);
    }
    PSX_RESUME(0x800316AC)
    PSX_BLOCK(ctx, 0x800316AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800316CC, 0x800316B4);
    }
    // count += 1; phase := ~phase
    PSX_RESUME(0x800316B4)
    PSX_BLOCK(ctx, 0x800316B4, 6) {
        lb(ctx, V0, S1, COUNT, false);
        lb(ctx, V1, S1, PHASE, false);
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V1, ~reg(ctx, V1));
        sb_at(ctx, V0, S1, COUNT);
        sb_at(ctx, V1, S1, PHASE);
        PSX_GOTO(ctx, 0x800316CC);
    }
    PSX_RESUME(0x800316CC)
    PSX_BLOCK(ctx, 0x800316CC, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, 0x27);
        PSX_CALL(ctx, SIDE_CONDITION, 0x800316D8);
    }
    PSX_RESUME(0x800316D8)
    PSX_BLOCK(ctx, 0x800316D8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800316F0, 0x800316E0);
    }
    PSX_RESUME(0x800316E0)
    PSX_BLOCK(ctx, 0x800316E0, 4) {
        lb(ctx, V0, S1, COUNT, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S1, COUNT);
        PSX_GOTO(ctx, 0x800316F0);
    }
    PSX_RESUME(0x800316F0)
    PSX_BLOCK(ctx, 0x800316F0, 6) {
        lb(ctx, V0, S1, COUNT, false);
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side: count and phase bytes := 0.
//@psx routine game_match::reset_input_conditions 0x80031738:0x24
//@psx game 0x80031738 game_match::reset_input_conditions
void reset_input_conditions(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_INPUT_CONDITIONS)
    PSX_BLOCK(ctx, 0x80031738, 6) {
        li(ctx, V0, BYTES_HI);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        sb_at(ctx, ZERO, V0, COUNT);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, V0, PHASE);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
