// The freeze-end steps: during a freeze the freezing side watches for input code 16 and the other
// side for code 15; the last freeze frame writes each side's outcome.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr uint32_t INPUT_RECORDS = 0x80088DE0, INPUT_RECORD_SIZE = 0x128;
constexpr int16_t RECORD_LIFE = 0x00, RECORD_STATE = 0x22, RECORD_FREEZE_RESULT = 0x2BD;
constexpr int16_t OBJECT_VARIANT = 0x46, OBJECT_POOL_INDEX = 0x58;
constexpr uint32_t FREEZE_CODE = 16, COUNTER_CODE = 15;
constexpr uint32_t REACTION_FREEZE_LOST = 0x1F, REACTION_FREEZE_START = 0x20, REACTION_FREEZE_WON = 0x22,
                   REACTION_FREEZE_MOTION = 0x23, REACTION_COUNTER_WON = 0x24;

constexpr uint32_t SET_FLAG_40 = 0x800196E8;
constexpr uint32_t SET_INPUT_BIT_0 = 0x8001C598, SET_INPUT_BIT_1 = 0x8001C660;
constexpr uint32_t SET_COUNTER_INPUT = 0x80036280, COUNTER_INPUT = 0x80036294;
constexpr uint32_t SET_FREEZE_INPUT = 0x800362AC, FREEZE_INPUT = 0x800362C0, SET_FREEZE_OUTCOME = 0x800362D8;
constexpr uint32_t NO_MOTION_STARTED = 0x80036304;
constexpr uint32_t SET_MATCH_BYTE = 0x80036A7C;
constexpr uint32_t SET_FIRST_FRAME_MARK = 0x8004605C, FIRST_FRAME_MARK = 0x80046068;
constexpr uint32_t FREEZE_FLAG = 0x8004630C, FREEZE_POSITIVE = 0x80046318, FREEZING_SIDE = 0x80046388;
constexpr uint32_t FREEZING_SIDE_STEP = 0x80033990, OTHER_SIDE_STEP = 0x80033B48;

} // namespace

// a0 = the freezing side's entry, a1 = its object, a2 = the other side, a3 = its reaction code:
// reaction 0x20 on the first freeze frame, code 16 noted, and in the last frame the outcome.
//@psx routine game_match::freezing_side_step 0x80033990:0x1B8
//@psx game 0x80033990 game_match::freezing_side_step
//@psx game-resume 0x800339C4 game_match::freezing_side_step
//@psx game-resume 0x800339D0 game_match::freezing_side_step
//@psx game-resume 0x800339D8 game_match::freezing_side_step
//@psx game-resume 0x800339E0 game_match::freezing_side_step
//@psx game-resume 0x800339F0 game_match::freezing_side_step
//@psx game-resume 0x800339FC game_match::freezing_side_step
//@psx game-resume 0x80033A04 game_match::freezing_side_step
//@psx game-resume 0x80033A0C game_match::freezing_side_step
//@psx game-resume 0x80033A14 game_match::freezing_side_step
//@psx game-resume 0x80033A20 game_match::freezing_side_step
//@psx game-resume 0x80033A2C game_match::freezing_side_step
//@psx game-resume 0x80033A3C game_match::freezing_side_step
//@psx game-resume 0x80033A48 game_match::freezing_side_step
//@psx game-resume 0x80033A78 game_match::freezing_side_step
//@psx game-resume 0x80033A90 game_match::freezing_side_step
//@psx game-resume 0x80033A98 game_match::freezing_side_step
//@psx game-resume 0x80033AA0 game_match::freezing_side_step
//@psx game-resume 0x80033AB4 game_match::freezing_side_step
//@psx game-resume 0x80033AC8 game_match::freezing_side_step
//@psx game-resume 0x80033AE0 game_match::freezing_side_step
//@psx game-resume 0x80033AF8 game_match::freezing_side_step
//@psx game-resume 0x80033B10 game_match::freezing_side_step
//@psx game-resume 0x80033B28 game_match::freezing_side_step
void freezing_side_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033990)
    PSX_BLOCK(ctx, 0x80033990, 13) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        lb(ctx, S1, A1, OBJECT_POOL_INDEX, false);
        li(ctx, S2, reg(ctx, A2) << 16);
        li(ctx, S2, static_cast<uint32_t>(sreg(ctx, S2) >> 16));
        li(ctx, S3, reg(ctx, A3));
        steps(ctx, 2);
        PSX_CALL(ctx, FIRST_FRAME_MARK, 0x800339C4);
    }
    PSX_RESUME(0x800339C4)
    PSX_BLOCK(ctx, 0x800339C4, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800339E0, 0x800339D0);
    }
    PSX_RESUME(0x800339D0)
    PSX_BLOCK(ctx, 0x800339D0, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_FIRST_FRAME_MARK, 0x800339D8);
    }
    PSX_RESUME(0x800339D8)
    PSX_BLOCK(ctx, 0x800339D8, 2) {
        li(ctx, V0, REACTION_FREEZE_START);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        PSX_GOTO(ctx, 0x800339E0);
    }
    PSX_RESUME(0x800339E0)
    PSX_BLOCK(ctx, 0x800339E0, 4) {
        MATCH_TRY(lw_at(ctx, V0, S0, ENTRY_CODE));
        li(ctx, V1, FREEZE_CODE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800339FC, 0x800339F0);
    }
    PSX_RESUME(0x800339F0)
    PSX_BLOCK(ctx, 0x800339F0, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_FREEZE_INPUT, 0x800339FC);
    }
    PSX_RESUME(0x800339FC)
    PSX_BLOCK(ctx, 0x800339FC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_POSITIVE, 0x80033A04);
    }
    PSX_RESUME(0x80033A04)
    PSX_BLOCK(ctx, 0x80033A04, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033B28, 0x80033A0C);
    }
    PSX_RESUME(0x80033A0C)
    PSX_BLOCK(ctx, 0x80033A0C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FREEZE_INPUT, 0x80033A14);
    }
    PSX_RESUME(0x80033A14)
    PSX_BLOCK(ctx, 0x80033A14, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033AE0, 0x80033A20);
    }
    PSX_RESUME(0x80033A20)
    PSX_BLOCK(ctx, 0x80033A20, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_FREEZE_OUTCOME, 0x80033A2C);
    }
    PSX_RESUME(0x80033A2C)
    PSX_BLOCK(ctx, 0x80033A2C, 4) {
        li(ctx, V0, REACTION_FREEZE_WON);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, COUNTER_INPUT, 0x80033A3C);
    }
    PSX_RESUME(0x80033A3C)
    PSX_BLOCK(ctx, 0x80033A3C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033A98, 0x80033A48);
    }
    PSX_RESUME(0x80033A48)
    PSX_BLOCK(ctx, 0x80033A48, 12) {
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S1)));
        li(ctx, V1, 1);
        sb_at(ctx, V1, V0, RECORD_FREEZE_RESULT);
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80033A78);
    }
    PSX_RESUME(0x80033A78)
    PSX_BLOCK(ctx, 0x80033A78, 6) {
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80033A90);
    }
    PSX_RESUME(0x80033A90)
    PSX_BLOCK(ctx, 0x80033A90, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033B28);
    }
    PSX_RESUME(0x80033A98)
    PSX_BLOCK(ctx, 0x80033A98, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_MATCH_BYTE, 0x80033AA0);
    }
    PSX_RESUME(0x80033AA0)
    PSX_BLOCK(ctx, 0x80033AA0, 5) {
        steps(ctx, 3);
        li(ctx, A0, record_of(reg(ctx, S1)));
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033AB4);
    }
    PSX_RESUME(0x80033AB4)
    PSX_BLOCK(ctx, 0x80033AB4, 5) {
        steps(ctx, 3);
        li(ctx, A0, record_of(reg(ctx, S2)));
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033AC8);
    }
    PSX_RESUME(0x80033AC8)
    PSX_BLOCK(ctx, 0x80033AC8, 6) {
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S1)));
        steps(ctx, 1);
        sb_at(ctx, ZERO, V0, RECORD_FREEZE_RESULT);
        PSX_GOTO(ctx, 0x80033B28);
    }
    PSX_RESUME(0x80033AE0)
    PSX_BLOCK(ctx, 0x80033AE0, 6) {
        li(ctx, V0, REACTION_FREEZE_LOST);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 2);
        steps(ctx, 2);
        PSX_CALL(ctx, SET_FREEZE_OUTCOME, 0x80033AF8);
    }
    PSX_RESUME(0x80033AF8)
    PSX_BLOCK(ctx, 0x80033AF8, 6) {
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80033B10);
    }
    PSX_RESUME(0x80033B10)
    PSX_BLOCK(ctx, 0x80033B10, 6) {
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80033B28);
    }
    PSX_RESUME(0x80033B28)
    PSX_BLOCK(ctx, 0x80033B28, 7) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the other side's entry, a1 = its object, a2 = the freezing side, a3 = its reaction code:
// reaction 0x23 while a reaction motion was started, code 15 noted, in the last frame the outcome;
// the side record's state byte +0x22 is cleared in every call.
//@psx routine game_match::other_side_step 0x80033B48:0x1E0
//@psx game 0x80033B48 game_match::other_side_step
//@psx game-resume 0x80033B7C game_match::other_side_step
//@psx game-resume 0x80033B84 game_match::other_side_step
//@psx game-resume 0x80033B88 game_match::other_side_step
//@psx game-resume 0x80033B98 game_match::other_side_step
//@psx game-resume 0x80033BA4 game_match::other_side_step
//@psx game-resume 0x80033BAC game_match::other_side_step
//@psx game-resume 0x80033BB4 game_match::other_side_step
//@psx game-resume 0x80033BBC game_match::other_side_step
//@psx game-resume 0x80033BC8 game_match::other_side_step
//@psx game-resume 0x80033C00 game_match::other_side_step
//@psx game-resume 0x80033C18 game_match::other_side_step
//@psx game-resume 0x80033C20 game_match::other_side_step
//@psx game-resume 0x80033C28 game_match::other_side_step
//@psx game-resume 0x80033C34 game_match::other_side_step
//@psx game-resume 0x80033C48 game_match::other_side_step
//@psx game-resume 0x80033C5C game_match::other_side_step
//@psx game-resume 0x80033C90 game_match::other_side_step
//@psx game-resume 0x80033CB0 game_match::other_side_step
//@psx game-resume 0x80033CD0 game_match::other_side_step
//@psx game-resume 0x80033CE8 game_match::other_side_step
//@psx game-resume 0x80033CFC game_match::other_side_step
void other_side_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033B48)
    PSX_BLOCK(ctx, 0x80033B48, 13) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        lb(ctx, S1, A1, OBJECT_POOL_INDEX, false);
        li(ctx, S2, reg(ctx, A2) << 16);
        li(ctx, S2, static_cast<uint32_t>(sreg(ctx, S2) >> 16));
        li(ctx, S3, reg(ctx, A3));
        steps(ctx, 2);
        PSX_CALL(ctx, NO_MOTION_STARTED, 0x80033B7C);
    }
    PSX_RESUME(0x80033B7C)
    PSX_BLOCK(ctx, 0x80033B7C, 2) {
        steps(ctx, 1);
        const bool none = reg(ctx, V0) != 0;
        li(ctx, V0, REACTION_FREEZE_MOTION);
        PSX_BRANCH(ctx, none, 0x80033B88, 0x80033B84);
    }
    PSX_RESUME(0x80033B84)
    PSX_BLOCK(ctx, 0x80033B84, 1) {
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        PSX_GOTO(ctx, 0x80033B88);
    }
    PSX_RESUME(0x80033B88)
    PSX_BLOCK(ctx, 0x80033B88, 4) {
        MATCH_TRY(lw_at(ctx, V0, S0, ENTRY_CODE));
        li(ctx, V1, COUNTER_CODE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033BA4, 0x80033B98);
    }
    PSX_RESUME(0x80033B98)
    PSX_BLOCK(ctx, 0x80033B98, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_COUNTER_INPUT, 0x80033BA4);
    }
    PSX_RESUME(0x80033BA4)
    PSX_BLOCK(ctx, 0x80033BA4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_POSITIVE, 0x80033BAC);
    }
    PSX_RESUME(0x80033BAC)
    PSX_BLOCK(ctx, 0x80033BAC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033CE8, 0x80033BB4);
    }
    PSX_RESUME(0x80033BB4)
    PSX_BLOCK(ctx, 0x80033BB4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, COUNTER_INPUT, 0x80033BBC);
    }
    PSX_RESUME(0x80033BBC)
    PSX_BLOCK(ctx, 0x80033BBC, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033C20, 0x80033BC8);
    }
    PSX_RESUME(0x80033BC8)
    PSX_BLOCK(ctx, 0x80033BC8, 14) {
        li(ctx, V0, REACTION_COUNTER_WON);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S1)));
        li(ctx, V1, 1);
        sb_at(ctx, V1, V0, RECORD_FREEZE_RESULT);
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80033C00);
    }
    PSX_RESUME(0x80033C00)
    PSX_BLOCK(ctx, 0x80033C00, 6) {
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80033C18);
    }
    PSX_RESUME(0x80033C18)
    PSX_BLOCK(ctx, 0x80033C18, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033CE8);
    }
    PSX_RESUME(0x80033C20)
    PSX_BLOCK(ctx, 0x80033C20, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FREEZE_INPUT, 0x80033C28);
    }
    PSX_RESUME(0x80033C28)
    PSX_BLOCK(ctx, 0x80033C28, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033CB0, 0x80033C34);
    }
    PSX_RESUME(0x80033C34)
    PSX_BLOCK(ctx, 0x80033C34, 5) {
        steps(ctx, 3);
        li(ctx, A0, record_of(reg(ctx, S1)));
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033C48);
    }
    PSX_RESUME(0x80033C48)
    PSX_BLOCK(ctx, 0x80033C48, 5) {
        steps(ctx, 3);
        li(ctx, A0, record_of(reg(ctx, S2)));
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033C5C);
    }
    PSX_RESUME(0x80033C5C)
    PSX_BLOCK(ctx, 0x80033C5C, 13) {
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S1)));
        sb_at(ctx, ZERO, V0, RECORD_FREEZE_RESULT);
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S2)));
        MATCH_TRY(lh_at(ctx, V0, V0, RECORD_LIFE, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x80033CE8, 0x80033C90);
    }
    PSX_RESUME(0x80033C90)
    PSX_BLOCK(ctx, 0x80033C90, 8) {
        steps(ctx, 3);
        li(ctx, V0, OBJECTS + OBJECT_SIZE * reg(ctx, S1));
        MATCH_TRY(sh_at(ctx, ZERO, V0, OBJECT_VARIANT));
        li(ctx, V0, REACTION_FREEZE_LOST);
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        PSX_GOTO(ctx, 0x80033CE8);
    }
    PSX_RESUME(0x80033CB0)
    PSX_BLOCK(ctx, 0x80033CB0, 8) {
        li(ctx, V0, REACTION_FREEZE_LOST);
        MATCH_TRY(sh_at(ctx, V0, S3, 0));
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80033CD0);
    }
    PSX_RESUME(0x80033CD0)
    PSX_BLOCK(ctx, 0x80033CD0, 6) {
        steps(ctx, 3);
        li(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80033CE8);
    }
    PSX_RESUME(0x80033CE8)
    PSX_BLOCK(ctx, 0x80033CE8, 5) {
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, S1)));
        sb_at(ctx, ZERO, V0, RECORD_STATE);
        PSX_GOTO(ctx, 0x80033CFC);
    }
    PSX_RESUME(0x80033CFC)
    PSX_BLOCK(ctx, 0x80033CFC, 7) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side entry: clears its input codes once the freeze half is no longer positive, then, in a
// running freeze frame without the countdown word, runs the freezing or the other side's step.
//@psx routine game_match::freeze_end_step 0x80033D28:0xE0
//@psx game 0x80033D28 game_match::freeze_end_step
//@psx game-resume 0x80033D58 game_match::freeze_end_step
//@psx game-resume 0x80033D60 game_match::freeze_end_step
//@psx game-resume 0x80033D68 game_match::freeze_end_step
//@psx game-resume 0x80033D70 game_match::freeze_end_step
//@psx game-resume 0x80033D7C game_match::freeze_end_step
//@psx game-resume 0x80033D84 game_match::freeze_end_step
//@psx game-resume 0x80033D8C game_match::freeze_end_step
//@psx game-resume 0x80033D94 game_match::freeze_end_step
//@psx game-resume 0x80033DA8 game_match::freeze_end_step
//@psx game-resume 0x80033DB0 game_match::freeze_end_step
//@psx game-resume 0x80033DB8 game_match::freeze_end_step
//@psx game-resume 0x80033DC0 game_match::freeze_end_step
void freeze_end_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033D28)
    PSX_BLOCK(ctx, 0x80033D28, 12) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        MATCH_TRY(lw_at(ctx, V0, A0, ENTRY_OBJECT));
        steps(ctx, 1);
        lb(ctx, S1, V0, OBJECT_POOL_INDEX, false);
        li(ctx, S2, reg(ctx, S1) < 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_POSITIVE, 0x80033D58);
    }
    PSX_RESUME(0x80033D58)
    PSX_BLOCK(ctx, 0x80033D58, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033D68, 0x80033D60);
    }
    PSX_RESUME(0x80033D60)
    PSX_BLOCK(ctx, 0x80033D60, 2) {
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_LAST_CODE));
        PSX_GOTO(ctx, 0x80033D68);
    }
    PSX_RESUME(0x80033D68)
    PSX_BLOCK(ctx, 0x80033D68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_FLAG, 0x80033D70);
    }
    PSX_RESUME(0x80033D70)
    PSX_BLOCK(ctx, 0x80033D70, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033DC0, 0x80033D7C);
    }
    PSX_RESUME(0x80033D7C)
    PSX_BLOCK(ctx, 0x80033D7C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x80033D84);
    }
    PSX_RESUME(0x80033D84)
    PSX_BLOCK(ctx, 0x80033D84, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033DC0, 0x80033D8C);
    }
    PSX_RESUME(0x80033D8C)
    PSX_BLOCK(ctx, 0x80033D8C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZING_SIDE, 0x80033D94);
    }
    PSX_RESUME(0x80033D94)
    PSX_BLOCK(ctx, 0x80033D94, 5) {
        MATCH_TRY(lw_at(ctx, A1, S0, ENTRY_OBJECT));
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A2, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, S0) + ENTRY_REACTION);
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V0), 0x80033DB8, 0x80033DA8);
    }
    PSX_RESUME(0x80033DA8)
    PSX_BLOCK(ctx, 0x80033DA8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZING_SIDE_STEP, 0x80033DB0);
    }
    PSX_RESUME(0x80033DB0)
    PSX_BLOCK(ctx, 0x80033DB0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033DC0);
    }
    PSX_RESUME(0x80033DB8)
    PSX_BLOCK(ctx, 0x80033DB8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, OTHER_SIDE_STEP, 0x80033DC0);
    }
    PSX_RESUME(0x80033DC0)
    PSX_BLOCK(ctx, 0x80033DC0, 6) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
