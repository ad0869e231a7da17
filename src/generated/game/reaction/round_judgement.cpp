// The round judgement, once per frame: knock-down effects and count, the time-out start, settle
// step and verdict, and the knock-down outcome with the win trigger; the outcome goes into the
// match bytes and selects the round-end sequence.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t JUDGE_FRAME = 0x38;
constexpr uint32_t ROUND_END_SEQUENCE = 0x32;
constexpr uint32_t STEP_TIMEOUT = 0x3C, STEP_SPECIAL = 0x14, STEP_DOUBLE = 0x32, STEP_SINGLE = 0;
constexpr uint32_t VARIANT_DOWN = 0x1CC, VARIANT_FALLEN = 0x28A, VARIANT_DOWN_2 = 0x1D6, VARIANT_WIN = 0x244,
                   VARIANT_SETTLE = 0xF0, VARIANT_F5 = 0xF5, VARIANT_1EA = 0x1EA, VARIANT_1F4 = 0x1F4;
constexpr uint32_t SCRIPT_DOWN = 0x32, SCRIPT_WIN = 0x42, SCRIPT_SETTLE = 0x17;
constexpr uint32_t SETTLE_Y = 0xCDFF, SETTLED_Y = 0xD200;
constexpr uint32_t ALL_AT_REST = 7;
constexpr uint32_t MATCH_WINS = 2;  // the knock-down outcome's constant
constexpr int16_t OBJECT_VARIANT = 0x46, OBJECT_HITBOX = 0x6C;
constexpr int16_t RECORD_LIFE = 0x00, RECORD_WINS = 0x27A;
// Input records' word +0x11C from 0x80090000; side 0's entry half +0x3A from 0x80090000.
constexpr int16_t INPUT_0_MODE = static_cast<int16_t>(0x80088EFC - MATCH_HIGH);
constexpr int16_t INPUT_1_MODE = static_cast<int16_t>(0x80089024 - MATCH_HIGH);
constexpr int16_t ENTRY_0_REACTION = static_cast<int16_t>(0x800912AA - MATCH_HIGH);

// move a0, object; addiu a1, variant; jal script start; addiu a2, script
void script_args(CPUState* ctx, uint32_t object, uint32_t variant, uint32_t script)
{
    op(ctx, mask(A0, object), A0, reg(ctx, object));
    op(ctx, mask(A1), A1, variant);
    steps(ctx, 1);
    op(ctx, mask(A2), A2, script);
}

// The down marks on record r: +0x7C := 0x233, +0x80 := 0x600, +0x84 := 0x5C, +0x255 := 0,
// +0x28D := 2 (nine instructions).
bool down_marks(CPUState* ctx, uint32_t r)
{
    op(ctx, mask(V0), V0, 0x233);
    if (!sw_at(ctx, V0, r, 0x7C))
        return false;
    op(ctx, mask(V0), V0, 0x600);
    if (!sw_at(ctx, V0, r, 0x80))
        return false;
    op(ctx, mask(V0), V0, 0x5C);
    if (!sw_at(ctx, V0, r, 0x84))
        return false;
    sb_at(ctx, ZERO, r, 0x255);
    op(ctx, mask(V0), V0, 2);
    sb_at(ctx, V0, r, 0x28D);
    return true;
}

// The loser reset on record r (ten instructions).
// With then_exit, a "b exit" comes before the last store (its delay slot).
bool loser_reset(CPUState* ctx, uint32_t r, bool then_exit = false)
{
    op(ctx, mask(V0), V0, 0x51);
    if (!sw_at(ctx, V0, r, 0x84) || !sw_at(ctx, ZERO, r, 0x7C) || !sw_at(ctx, ZERO, r, 0x80) ||
        !sw_at(ctx, ZERO, r, 0x08) || !sh_at(ctx, ZERO, r, 0x14))
        return false;
    sb_at(ctx, ZERO, r, 0x28D);
    sb_at(ctx, ZERO, r, 0x2BF);
    op(ctx, mask(V0), V0, 0xFFFFFFFF);
    if (then_exit)
        steps(ctx, 1);
    return sh_at(ctx, V0, r, 0x2B4);
}

// lw v0, 0x6C(o); addiu v1, zero, -5; and v0, v1; sw v0, 0x6C(o): hit-box bit 0x4 off.
// With then_exit, a "b exit" comes before the store (its delay slot).
bool hitbox_off(CPUState* ctx, uint32_t o, bool then_exit = false)
{
    if (!lw_at(ctx, V0, o, OBJECT_HITBOX))
        return false;
    op(ctx, mask(V1), V1, 0xFFFFFFFB);
    op(ctx, mask(V0, V1), V0, reg(ctx, V0) & reg(ctx, V1));
    if (then_exit)
        steps(ctx, 1);
    return sw_at(ctx, V0, o, OBJECT_HITBOX);
}

// lhu v0, 0x46(o); addiu v1, zero, variant (the variant's compare pair)
bool variant_pair(CPUState* ctx, uint32_t o, uint32_t variant)
{
    if (!lh_at(ctx, V0, o, OBJECT_VARIANT, false))
        return false;
    op(ctx, mask(V1), V1, variant);
    return true;
}

} // namespace

// a0/a1 = side records A and B, a2/a3 = side objects A and B. s0-s3 = the arguments, s4 = the
// down flag (the settle step: the object walked), s5 = 0x80090000 (match bytes), s6 = the record
// walked (the knock-down outcome: the round winner), s7 = the rest bit.
//@psx routine game_reaction::round_judgement 0x80036B24:0x810
//@psx game 0x80036B24 game_reaction::round_judgement
//@psx game-resume 0x80036B68 game_reaction::round_judgement
//@psx game-resume 0x80036B70 game_reaction::round_judgement
//@psx game-resume 0x80036B78 game_reaction::round_judgement
//@psx game-resume 0x80036B80 game_reaction::round_judgement
//@psx game-resume 0x80036B8C game_reaction::round_judgement
//@psx game-resume 0x80036BA4 game_reaction::round_judgement
//@psx game-resume 0x80036BAC game_reaction::round_judgement
//@psx game-resume 0x80036BB4 game_reaction::round_judgement
//@psx game-resume 0x80036BBC game_reaction::round_judgement
//@psx game-resume 0x80036BCC game_reaction::round_judgement
//@psx game-resume 0x80036BD8 game_reaction::round_judgement
//@psx game-resume 0x80036BE4 game_reaction::round_judgement
//@psx game-resume 0x80036BF4 game_reaction::round_judgement
//@psx game-resume 0x80036BFC game_reaction::round_judgement
//@psx game-resume 0x80036C20 game_reaction::round_judgement
//@psx game-resume 0x80036C28 game_reaction::round_judgement
//@psx game-resume 0x80036C30 game_reaction::round_judgement
//@psx game-resume 0x80036C40 game_reaction::round_judgement
//@psx game-resume 0x80036C4C game_reaction::round_judgement
//@psx game-resume 0x80036C58 game_reaction::round_judgement
//@psx game-resume 0x80036C68 game_reaction::round_judgement
//@psx game-resume 0x80036C70 game_reaction::round_judgement
//@psx game-resume 0x80036C94 game_reaction::round_judgement
//@psx game-resume 0x80036CA4 game_reaction::round_judgement
//@psx game-resume 0x80036CB4 game_reaction::round_judgement
//@psx game-resume 0x80036CBC game_reaction::round_judgement
//@psx game-resume 0x80036CC4 game_reaction::round_judgement
//@psx game-resume 0x80036CDC game_reaction::round_judgement
//@psx game-resume 0x80036CE4 game_reaction::round_judgement
//@psx game-resume 0x80036CF8 game_reaction::round_judgement
//@psx game-resume 0x80036D00 game_reaction::round_judgement
//@psx game-resume 0x80036D08 game_reaction::round_judgement
//@psx game-resume 0x80036D18 game_reaction::round_judgement
//@psx game-resume 0x80036D20 game_reaction::round_judgement
//@psx game-resume 0x80036D28 game_reaction::round_judgement
//@psx game-resume 0x80036D38 game_reaction::round_judgement
//@psx game-resume 0x80036D48 game_reaction::round_judgement
//@psx game-resume 0x80036D50 game_reaction::round_judgement
//@psx game-resume 0x80036D64 game_reaction::round_judgement
//@psx game-resume 0x80036D78 game_reaction::round_judgement
//@psx game-resume 0x80036D80 game_reaction::round_judgement
//@psx game-resume 0x80036D90 game_reaction::round_judgement
//@psx game-resume 0x80036D98 game_reaction::round_judgement
//@psx game-resume 0x80036DAC game_reaction::round_judgement
//@psx game-resume 0x80036DC0 game_reaction::round_judgement
//@psx game-resume 0x80036DD0 game_reaction::round_judgement
//@psx game-resume 0x80036DDC game_reaction::round_judgement
//@psx game-resume 0x80036DE4 game_reaction::round_judgement
//@psx game-resume 0x80036DEC game_reaction::round_judgement
//@psx game-resume 0x80036DFC game_reaction::round_judgement
//@psx game-resume 0x80036E10 game_reaction::round_judgement
//@psx game-resume 0x80036E1C game_reaction::round_judgement
//@psx game-resume 0x80036E28 game_reaction::round_judgement
//@psx game-resume 0x80036E44 game_reaction::round_judgement
//@psx game-resume 0x80036E58 game_reaction::round_judgement
//@psx game-resume 0x80036E6C game_reaction::round_judgement
//@psx game-resume 0x80036E80 game_reaction::round_judgement
//@psx game-resume 0x80036E98 game_reaction::round_judgement
//@psx game-resume 0x80036EA0 game_reaction::round_judgement
//@psx game-resume 0x80036EC0 game_reaction::round_judgement
//@psx game-resume 0x80036ED8 game_reaction::round_judgement
//@psx game-resume 0x80036EE0 game_reaction::round_judgement
//@psx game-resume 0x80036EE8 game_reaction::round_judgement
//@psx game-resume 0x80036EF8 game_reaction::round_judgement
//@psx game-resume 0x80036F08 game_reaction::round_judgement
//@psx game-resume 0x80036F10 game_reaction::round_judgement
//@psx game-resume 0x80036F18 game_reaction::round_judgement
//@psx game-resume 0x80036F2C game_reaction::round_judgement
//@psx game-resume 0x80036F54 game_reaction::round_judgement
//@psx game-resume 0x80036F5C game_reaction::round_judgement
//@psx game-resume 0x80036F64 game_reaction::round_judgement
//@psx game-resume 0x80036F70 game_reaction::round_judgement
//@psx game-resume 0x80036F78 game_reaction::round_judgement
//@psx game-resume 0x80036F84 game_reaction::round_judgement
//@psx game-resume 0x80036F8C game_reaction::round_judgement
//@psx game-resume 0x80036F98 game_reaction::round_judgement
//@psx game-resume 0x80036FA0 game_reaction::round_judgement
//@psx game-resume 0x80036FB4 game_reaction::round_judgement
//@psx game-resume 0x80036FBC game_reaction::round_judgement
//@psx game-resume 0x80036FC4 game_reaction::round_judgement
//@psx game-resume 0x80036FD0 game_reaction::round_judgement
//@psx game-resume 0x80036FD8 game_reaction::round_judgement
//@psx game-resume 0x80036FE4 game_reaction::round_judgement
//@psx game-resume 0x80037000 game_reaction::round_judgement
//@psx game-resume 0x80037018 game_reaction::round_judgement
//@psx game-resume 0x80037028 game_reaction::round_judgement
//@psx game-resume 0x80037050 game_reaction::round_judgement
//@psx game-resume 0x8003707C game_reaction::round_judgement
//@psx game-resume 0x8003708C game_reaction::round_judgement
//@psx game-resume 0x8003709C game_reaction::round_judgement
//@psx game-resume 0x800370D4 game_reaction::round_judgement
//@psx game-resume 0x800370E8 game_reaction::round_judgement
//@psx game-resume 0x800370F8 game_reaction::round_judgement
//@psx game-resume 0x80037130 game_reaction::round_judgement
//@psx game-resume 0x8003715C game_reaction::round_judgement
//@psx game-resume 0x80037168 game_reaction::round_judgement
//@psx game-resume 0x80037178 game_reaction::round_judgement
//@psx game-resume 0x80037188 game_reaction::round_judgement
//@psx game-resume 0x800371A0 game_reaction::round_judgement
//@psx game-resume 0x800371C0 game_reaction::round_judgement
//@psx game-resume 0x800371F0 game_reaction::round_judgement
//@psx game-resume 0x80037200 game_reaction::round_judgement
//@psx game-resume 0x80037208 game_reaction::round_judgement
//@psx game-resume 0x80037218 game_reaction::round_judgement
//@psx game-resume 0x80037228 game_reaction::round_judgement
//@psx game-resume 0x80037240 game_reaction::round_judgement
//@psx game-resume 0x80037278 game_reaction::round_judgement
//@psx game-resume 0x80037294 game_reaction::round_judgement
//@psx game-resume 0x800372A4 game_reaction::round_judgement
//@psx game-resume 0x800372AC game_reaction::round_judgement
//@psx game-resume 0x800372BC game_reaction::round_judgement
//@psx game-resume 0x800372C4 game_reaction::round_judgement
//@psx game-resume 0x800372D4 game_reaction::round_judgement
//@psx game-resume 0x800372DC game_reaction::round_judgement
//@psx game-resume 0x800372EC game_reaction::round_judgement
//@psx game-resume 0x800372F4 game_reaction::round_judgement
//@psx game-resume 0x80037304 game_reaction::round_judgement
void round_judgement(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ROUND_JUDGEMENT)
    PSX_BLOCK(ctx, 0x80036B24, 17) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - JUDGE_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        op(ctx, mask(S0, A0), S0, reg(ctx, A0));
        op(ctx, mask(S1, A1), S1, reg(ctx, A1));
        op(ctx, mask(S2, A2), S2, reg(ctx, A2));
        op(ctx, mask(S3, A3), S3, reg(ctx, A3));
        op(ctx, mask(S5), S5, MATCH_HIGH);
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036B68);
    // Down flag: side B is tested only when side A is not down.
    }
    PSX_RESUME(0x80036B68)
    PSX_BLOCK(ctx, 0x80036B68, 2) {
        step(ctx, mask(V0));
        op(ctx, mask(S4), S4, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036B80, 0x80036B70);
    }
    PSX_RESUME(0x80036B70)
    PSX_BLOCK(ctx, 0x80036B70, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036B78);
    }
    PSX_RESUME(0x80036B78)
    PSX_BLOCK(ctx, 0x80036B78, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036C94, 0x80036B80);
    // Knock-down effects: timer stopped, input mode words 3, both records marked.
    }
    PSX_RESUME(0x80036B80)
    PSX_BLOCK(ctx, 0x80036B80, 3) {
        op(ctx, mask(S4), S4, 1);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, 0);
        PSX_CALL(ctx, TIMER_RUN, 0x80036B8C);
    }
    PSX_RESUME(0x80036B8C)
    PSX_BLOCK(ctx, 0x80036B8C, 6) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        op(ctx, mask(V1), V1, 3);
        REACTION_TRY(sw_at(ctx, V1, V0, INPUT_0_MODE));
        REACTION_TRY(sw_at(ctx, V1, V0, INPUT_1_MODE));
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, MARK_RECORD, 0x80036BA4);
    }
    PSX_RESUME(0x80036BA4)
    PSX_BLOCK(ctx, 0x80036BA4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, MARK_RECORD, 0x80036BAC);
    // Side A: the down script unless already down or fallen.
    }
    PSX_RESUME(0x80036BAC)
    PSX_BLOCK(ctx, 0x80036BAC, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036BB4);
    }
    PSX_RESUME(0x80036BB4)
    PSX_BLOCK(ctx, 0x80036BB4, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036C20, 0x80036BBC);
    }
    PSX_RESUME(0x80036BBC)
    PSX_BLOCK(ctx, 0x80036BBC, 4) {
        REACTION_TRY(variant_pair(ctx, S2, VARIANT_DOWN));
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C20, 0x80036BCC);
    }
    PSX_RESUME(0x80036BCC)
    PSX_BLOCK(ctx, 0x80036BCC, 3) {
        op(ctx, mask(V1), V1, VARIANT_FALLEN);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C20, 0x80036BD8);
    }
    PSX_RESUME(0x80036BD8)
    PSX_BLOCK(ctx, 0x80036BD8, 3) {
        op(ctx, mask(V1), V1, VARIANT_DOWN_2);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C20, 0x80036BE4);
    }
    PSX_RESUME(0x80036BE4)
    PSX_BLOCK(ctx, 0x80036BE4, 4) {
        script_args(ctx, S2, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80036BF4);
    }
    PSX_RESUME(0x80036BF4)
    PSX_BLOCK(ctx, 0x80036BF4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, DOWN_RESET, 0x80036BFC);
    }
    PSX_RESUME(0x80036BFC)
    PSX_BLOCK(ctx, 0x80036BFC, 9) {
        REACTION_TRY(down_marks(ctx, S0));
        PSX_GOTO(ctx, 0x80036C20);
    // Side B, the same.
    }
    PSX_RESUME(0x80036C20)
    PSX_BLOCK(ctx, 0x80036C20, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036C28);
    }
    PSX_RESUME(0x80036C28)
    PSX_BLOCK(ctx, 0x80036C28, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036C94, 0x80036C30);
    }
    PSX_RESUME(0x80036C30)
    PSX_BLOCK(ctx, 0x80036C30, 4) {
        REACTION_TRY(variant_pair(ctx, S3, VARIANT_DOWN));
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C94, 0x80036C40);
    }
    PSX_RESUME(0x80036C40)
    PSX_BLOCK(ctx, 0x80036C40, 3) {
        op(ctx, mask(V1), V1, VARIANT_FALLEN);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C94, 0x80036C4C);
    }
    PSX_RESUME(0x80036C4C)
    PSX_BLOCK(ctx, 0x80036C4C, 3) {
        op(ctx, mask(V1), V1, VARIANT_DOWN_2);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036C94, 0x80036C58);
    }
    PSX_RESUME(0x80036C58)
    PSX_BLOCK(ctx, 0x80036C58, 4) {
        script_args(ctx, S3, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80036C68);
    }
    PSX_RESUME(0x80036C68)
    PSX_BLOCK(ctx, 0x80036C68, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, DOWN_RESET, 0x80036C70);
    }
    PSX_RESUME(0x80036C70)
    PSX_BLOCK(ctx, 0x80036C70, 9) {
        REACTION_TRY(down_marks(ctx, S1));
        PSX_GOTO(ctx, 0x80036C94);
    // Knock-down count: vitalities exactly 0, while the round is not decided.
    }
    PSX_RESUME(0x80036C94)
    PSX_BLOCK(ctx, 0x80036C94, 4) {
        lb(ctx, V0, S5, ROUND_DECIDED, false);
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x80036CF8, 0x80036CA4);
    }
    PSX_RESUME(0x80036CA4)
    PSX_BLOCK(ctx, 0x80036CA4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_LIFE, true));
        REACTION_TRY(lh_at(ctx, V1, S1, RECORD_LIFE, true));
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036CDC, 0x80036CB4);
    }
    PSX_RESUME(0x80036CB4)
    PSX_BLOCK(ctx, 0x80036CB4, 2) {
        step(ctx, mask(V1));
        op(ctx, mask(T0), T0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80036CC4, 0x80036CBC);
    }
    PSX_RESUME(0x80036CBC)
    PSX_BLOCK(ctx, 0x80036CBC, 2) {
        steps(ctx, 1);
        sb_at(ctx, T0, S5, ROUND_DECIDED);
        PSX_GOTO(ctx, 0x80036CF8);
    }
    PSX_RESUME(0x80036CC4)
    PSX_BLOCK(ctx, 0x80036CC4, 6) {
        sb_at(ctx, T0, S5, ROUND_DECIDED);
        lb(ctx, V0, S1, RECORD_WINS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        steps(ctx, 1);
        sb_at(ctx, V0, S1, RECORD_WINS);
        PSX_GOTO(ctx, 0x80036CF8);
    }
    PSX_RESUME(0x80036CDC)
    PSX_BLOCK(ctx, 0x80036CDC, 2) {
        step(ctx, mask(V1));
        op(ctx, mask(T0), T0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80036CF8, 0x80036CE4);
    }
    PSX_RESUME(0x80036CE4)
    PSX_BLOCK(ctx, 0x80036CE4, 5) {
        sb_at(ctx, T0, S5, ROUND_DECIDED);
        lb(ctx, V0, S0, RECORD_WINS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S0, RECORD_WINS);
        PSX_GOTO(ctx, 0x80036CF8);
    // Path: the timer read once, or twice.
    }
    PSX_RESUME(0x80036CF8)
    PSX_BLOCK(ctx, 0x80036CF8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMER_LEFT, 0x80036D00);
    }
    PSX_RESUME(0x80036D00)
    PSX_BLOCK(ctx, 0x80036D00, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036D18, 0x80036D08);
    }
    PSX_RESUME(0x80036D08)
    PSX_BLOCK(ctx, 0x80036D08, 4) {
        lb(ctx, V0, S5, ROUND_DECIDED, false);
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80036D50, 0x80036D18);
    }
    PSX_RESUME(0x80036D18)
    PSX_BLOCK(ctx, 0x80036D18, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMER_LEFT, 0x80036D20);
    }
    PSX_RESUME(0x80036D20)
    PSX_BLOCK(ctx, 0x80036D20, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036EE0, 0x80036D28);
    }
    PSX_RESUME(0x80036D28)
    PSX_BLOCK(ctx, 0x80036D28, 4) {
        lb(ctx, V0, S5, ROUND_DECIDED, false);
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80036EE0, 0x80036D38);
    }
    PSX_RESUME(0x80036D38)
    PSX_BLOCK(ctx, 0x80036D38, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_LIFE, true));
        REACTION_TRY(lh_at(ctx, V1, S1, RECORD_LIFE, true));
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036EE0, 0x80036D48);
    }
    PSX_RESUME(0x80036D48)
    PSX_BLOCK(ctx, 0x80036D48, 2) {
        branch_nop(ctx, mask(V1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80036EE0, 0x80036D50);
    // Time-out start, once: the round-end sequence at its time-out step.
    }
    PSX_RESUME(0x80036D50)
    PSX_BLOCK(ctx, 0x80036D50, 5) {
        lb(ctx, V0, S5, TIMEOUT_STATE, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036D80, 0x80036D64);
    }
    PSX_RESUME(0x80036D64)
    PSX_BLOCK(ctx, 0x80036D64, 5) {
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, ZERO, S5, TIMEOUT_COUNTED);
        sb_at(ctx, V0, S5, TIMEOUT_STATE);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, ROUND_END_SEQUENCE);
        PSX_CALL(ctx, SELECT_SEQUENCE, 0x80036D78);
    }
    PSX_RESUME(0x80036D78)
    PSX_BLOCK(ctx, 0x80036D78, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, STEP_TIMEOUT);
        PSX_CALL(ctx, SET_SEQUENCE_STEP, 0x80036D80);
    }
    PSX_RESUME(0x80036D80)
    PSX_BLOCK(ctx, 0x80036D80, 4) {
        REACTION_TRY(lh_at(ctx, V0, S2, OBJECT_VARIANT, false));
        REACTION_TRY(lh_at(ctx, V1, S3, OBJECT_VARIANT, false));
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036D98, 0x80036D90);
    }
    PSX_RESUME(0x80036D90)
    PSX_BLOCK(ctx, 0x80036D90, 2) {
        branch_nop(ctx, mask(V1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80036FE4, 0x80036D98);
    // Settle step over the first two pool objects and the two records.
    }
    PSX_RESUME(0x80036D98)
    PSX_BLOCK(ctx, 0x80036D98, 5) {
        op(ctx, mask(S4), S4, MATCH_HIGH);
        op(ctx, mask(S4), S4, OBJECTS);
        op(ctx, mask(S6), S6, (SIDE_RECORDS + 0x8000) & 0xFFFF0000);
        op(ctx, mask(S6), S6, SIDE_RECORDS);
        op(ctx, mask(S7), S7, 2);
        PSX_GOTO(ctx, 0x80036DAC);
    }
    PSX_RESUME(0x80036DAC)
    PSX_BLOCK(ctx, 0x80036DAC, 5) {
        lb(ctx, V0, S5, TIMEOUT_STATE, false);
        steps(ctx, 1);
        op(ctx, mask(V0, S7), V0, reg(ctx, V0) & reg(ctx, S7));
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036EC0, 0x80036DC0);
    }
    PSX_RESUME(0x80036DC0)
    PSX_BLOCK(ctx, 0x80036DC0, 4) {
        REACTION_TRY(variant_pair(ctx, S4, VARIANT_DOWN));
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036E6C, 0x80036DD0);
    }
    PSX_RESUME(0x80036DD0)
    PSX_BLOCK(ctx, 0x80036DD0, 3) {
        op(ctx, mask(V1, V0), V1, reg(ctx, V0) < VARIANT_DOWN + 1 ? 1 : 0);
        branch_nop(ctx, mask(V1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80036E10, 0x80036DDC);
    }
    PSX_RESUME(0x80036DDC)
    PSX_BLOCK(ctx, 0x80036DDC, 2) {
        step(ctx, mask(V0));
        op(ctx, mask(V1), V1, VARIANT_F5);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036E58, 0x80036DE4);
    }
    PSX_RESUME(0x80036DE4)
    PSX_BLOCK(ctx, 0x80036DE4, 2) {
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80036EC0, 0x80036DEC);
    }
    PSX_RESUME(0x80036DEC)
    PSX_BLOCK(ctx, 0x80036DEC, 4) {
        script_args(ctx, S4, VARIANT_SETTLE, SCRIPT_SETTLE);
        PSX_CALL(ctx, SCRIPT_START, 0x80036DFC);
    }
    PSX_RESUME(0x80036DFC)
    PSX_BLOCK(ctx, 0x80036DFC, 5) {
        lb(ctx, V0, S5, TIMEOUT_STATE, false);
        steps(ctx, 1);
        op(ctx, mask(V0, S7), V0, reg(ctx, V0) | reg(ctx, S7));
        steps(ctx, 1);
        sb_at(ctx, V0, S5, TIMEOUT_STATE);
        PSX_GOTO(ctx, 0x80036EC0);
    }
    PSX_RESUME(0x80036E10)
    PSX_BLOCK(ctx, 0x80036E10, 3) {
        op(ctx, mask(V1), V1, VARIANT_1EA);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036EA0, 0x80036E1C);
    }
    PSX_RESUME(0x80036E1C)
    PSX_BLOCK(ctx, 0x80036E1C, 3) {
        op(ctx, mask(V1), V1, VARIANT_1F4);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80036EC0, 0x80036E28);
    }
    PSX_RESUME(0x80036E28)
    PSX_BLOCK(ctx, 0x80036E28, 7) {
        REACTION_TRY(sh_at(ctx, ZERO, S6, 0x2A));
        sb_at(ctx, ZERO, S6, 0x22);
        REACTION_TRY(sh_at(ctx, ZERO, S6, 0x28));
        op(ctx, mask(A0, S4), A0, reg(ctx, S4));
        op(ctx, mask(A1), A1, 0);
        steps(ctx, 1);
        op(ctx, mask(A2), A2, 0);
        PSX_CALL(ctx, SCRIPT_START, 0x80036E44);
    }
    PSX_RESUME(0x80036E44)
    PSX_BLOCK(ctx, 0x80036E44, 5) {
        lb(ctx, V0, S5, TIMEOUT_STATE, false);
        steps(ctx, 1);
        op(ctx, mask(V0, S7), V0, reg(ctx, V0) | reg(ctx, S7));
        steps(ctx, 1);
        sb_at(ctx, V0, S5, TIMEOUT_STATE);
        PSX_GOTO(ctx, 0x80036EC0);
    // Variant 0: at rest.
    }
    PSX_RESUME(0x80036E58)
    PSX_BLOCK(ctx, 0x80036E58, 5) {
        lb(ctx, V0, S5, TIMEOUT_STATE, false);
        steps(ctx, 1);
        op(ctx, mask(V0, S7), V0, reg(ctx, V0) | reg(ctx, S7));
        steps(ctx, 1);
        sb_at(ctx, V0, S5, TIMEOUT_STATE);
        PSX_GOTO(ctx, 0x80036EC0);
    // Variant 0x1CC: past y 0xCDFF it is put at 0xD200 and settles; no rest bit.
    }
    PSX_RESUME(0x80036E6C)
    PSX_BLOCK(ctx, 0x80036E6C, 5) {
        REACTION_TRY(lw_at(ctx, V0, S4, OBJECT_Y));
        op(ctx, mask(V1), V1, SETTLE_Y);
        op(ctx, mask(V0, V1), V0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036EC0, 0x80036E80);
    }
    PSX_RESUME(0x80036E80)
    PSX_BLOCK(ctx, 0x80036E80, 6) {
        op(ctx, mask(V0), V0, SETTLED_Y);
        REACTION_TRY(sw_at(ctx, V0, S4, OBJECT_Y));
        script_args(ctx, S4, VARIANT_SETTLE, SCRIPT_SETTLE);
        PSX_CALL(ctx, SCRIPT_START, 0x80036E98);
    }
    PSX_RESUME(0x80036E98)
    PSX_BLOCK(ctx, 0x80036E98, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80036EC0);
    // Variant 0x1EA: +0x110 := 0, +0xC += 0x100, the down script; no rest bit.
    }
    PSX_RESUME(0x80036EA0)
    PSX_BLOCK(ctx, 0x80036EA0, 8) {
        REACTION_TRY(lw_at(ctx, V0, S6, 0x0C));
        REACTION_TRY(sh_at(ctx, ZERO, S6, 0x110));
        op(ctx, mask(V0), V0, reg(ctx, V0) + 0x100);
        REACTION_TRY(sw_at(ctx, V0, S6, 0x0C));
        script_args(ctx, S4, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80036EC0);
    }
    PSX_RESUME(0x80036EC0)
    PSX_BLOCK(ctx, 0x80036EC0, 6) {
        op(ctx, mask(S7), S7, reg(ctx, S7) << 1);
        op(ctx, mask(S4), S4, reg(ctx, S4) + OBJECT_SIZE);
        op(ctx, mask(S6), S6, reg(ctx, S6) + SIDE_RECORD_SIZE);
        op(ctx, mask(V0, S7), V0, sreg(ctx, S7) < 8 ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036DAC, 0x80036ED8);
    }
    PSX_RESUME(0x80036ED8)
    PSX_BLOCK(ctx, 0x80036ED8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80037304);
    // Knock-down outcome (down flag only): decided once, then the win trigger every frame.
    }
    PSX_RESUME(0x80036EE0)
    PSX_BLOCK(ctx, 0x80036EE0, 2) {
        branch_nop(ctx, mask(S4));
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80037304, 0x80036EE8);
    }
    PSX_RESUME(0x80036EE8)
    PSX_BLOCK(ctx, 0x80036EE8, 4) {
        lb(ctx, V0, S5, KO_HANDLED, false);
        steps(ctx, 1);
        step(ctx, mask(V0));
        const bool handled = reg(ctx, V0) != 0;
        op(ctx, mask(V0), V0, 1);
        PSX_BRANCH(ctx, handled, 0x800372AC, 0x80036EF8);
    }
    PSX_RESUME(0x80036EF8)
    PSX_BLOCK(ctx, 0x80036EF8, 4) {
        lb(ctx, V1, S5, SPECIAL_FINISH, false);
        sb_at(ctx, V0, S5, KO_HANDLED);
        branch_nop(ctx, mask(V1, V0));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80036F54, 0x80036F08);
    // Special finish: the round winner takes the match and the full win count.
    }
    PSX_RESUME(0x80036F08)
    PSX_BLOCK(ctx, 0x80036F08, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, ROUND_END_SEQUENCE);
        PSX_CALL(ctx, SELECT_SEQUENCE, 0x80036F10);
    }
    PSX_RESUME(0x80036F10)
    PSX_BLOCK(ctx, 0x80036F10, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, STEP_SPECIAL);
        PSX_CALL(ctx, SET_SEQUENCE_STEP, 0x80036F18);
    }
    PSX_RESUME(0x80036F18)
    PSX_BLOCK(ctx, 0x80036F18, 5) {
        lb(ctx, S6, S5, ROUND_WINNER, false);
        steps(ctx, 1);
        sb_at(ctx, S6, S5, MATCH_WINNER);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, GET_WINS_NEEDED, 0x80036F2C, get_wins_needed);
    }
    PSX_RESUME(0x80036F2C)
    PSX_BLOCK(ctx, 0x80036F2C, 10) {
        op(ctx, mask(T0, S6), T0, reg(ctx, S6) << 2);
        op(ctx, mask(T0, S6), T0, reg(ctx, T0) + reg(ctx, S6));
        op(ctx, mask(T1, T0), T1, reg(ctx, T0) << 3);
        op(ctx, mask(T0, T1), T0, reg(ctx, T1) + reg(ctx, T0));
        op(ctx, mask(T0), T0, reg(ctx, T0) << 4);
        op(ctx, mask(T1), T1, (SIDE_RECORDS + 0x8000) & 0xFFFF0000);
        op(ctx, mask(T1), T1, SIDE_RECORDS);
        op(ctx, mask(T0, T1), T0, reg(ctx, T0) + reg(ctx, T1));
        steps(ctx, 1);
        sb_at(ctx, V0, T0, RECORD_WINS);
        PSX_GOTO(ctx, 0x800372AC);
    }
    PSX_RESUME(0x80036F54)
    PSX_BLOCK(ctx, 0x80036F54, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, ROUND_END_SEQUENCE);
        PSX_CALL(ctx, SELECT_SEQUENCE, 0x80036F5C);
    }
    PSX_RESUME(0x80036F5C)
    PSX_BLOCK(ctx, 0x80036F5C, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036F64);
    }
    PSX_RESUME(0x80036F64)
    PSX_BLOCK(ctx, 0x80036F64, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80036F98, 0x80036F70);
    }
    PSX_RESUME(0x80036F70)
    PSX_BLOCK(ctx, 0x80036F70, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, SIDE_DOWN, 0x80036F78);
    }
    PSX_RESUME(0x80036F78)
    PSX_BLOCK(ctx, 0x80036F78, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80036F98, 0x80036F84);
    // Double knock-down: no round winner.
    }
    PSX_RESUME(0x80036F84)
    PSX_BLOCK(ctx, 0x80036F84, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, STEP_DOUBLE);
        PSX_CALL(ctx, SET_SEQUENCE_STEP, 0x80036F8C);
    }
    PSX_RESUME(0x80036F8C)
    PSX_BLOCK(ctx, 0x80036F8C, 3) {
        op(ctx, mask(V0), V0, 2);
        steps(ctx, 1);
        sb_at(ctx, V0, S5, ROUND_WINNER);
        PSX_GOTO(ctx, 0x800372AC);
    // Single knock-down: the win counts against 2.
    }
    PSX_RESUME(0x80036F98)
    PSX_BLOCK(ctx, 0x80036F98, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, STEP_SINGLE);
        PSX_CALL(ctx, SET_SEQUENCE_STEP, 0x80036FA0);
    }
    PSX_RESUME(0x80036FA0)
    PSX_BLOCK(ctx, 0x80036FA0, 5) {
        lb(ctx, V0, S0, RECORD_WINS, false);
        lb(ctx, V1, S1, RECORD_WINS, false);
        op(ctx, mask(V0), V0, reg(ctx, V0) < MATCH_WINS ? 1 : 0);
        step(ctx, mask(V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) < MATCH_WINS ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036FD0, 0x80036FB4);
    }
    PSX_RESUME(0x80036FB4)
    PSX_BLOCK(ctx, 0x80036FB4, 2) {
        step(ctx, mask(V1));
        op(ctx, mask(T0), T0, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80036FC4, 0x80036FBC);
    }
    PSX_RESUME(0x80036FBC)
    PSX_BLOCK(ctx, 0x80036FBC, 2) {
        steps(ctx, 1);
        sb_at(ctx, T0, S5, MATCH_WINNER);
        PSX_GOTO(ctx, 0x800372AC);
    }
    PSX_RESUME(0x80036FC4)
    PSX_BLOCK(ctx, 0x80036FC4, 3) {
        sb_at(ctx, ZERO, S5, ROUND_WINNER);
        steps(ctx, 1);
        sb_at(ctx, ZERO, S5, MATCH_WINNER);
        PSX_GOTO(ctx, 0x800372AC);
    }
    PSX_RESUME(0x80036FD0)
    PSX_BLOCK(ctx, 0x80036FD0, 2) {
        step(ctx, mask(V1));
        op(ctx, mask(T0), T0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800372AC, 0x80036FD8);
    }
    PSX_RESUME(0x80036FD8)
    PSX_BLOCK(ctx, 0x80036FD8, 3) {
        sb_at(ctx, T0, S5, ROUND_WINNER);
        steps(ctx, 1);
        sb_at(ctx, T0, S5, MATCH_WINNER);
        PSX_GOTO(ctx, 0x800372AC);
    // Time-out verdict: both at rest.
    }
    PSX_RESUME(0x80036FE4)
    PSX_BLOCK(ctx, 0x80036FE4, 7) {
        op(ctx, mask(V0), V0, ALL_AT_REST);
        sb_at(ctx, V0, S5, TIMEOUT_STATE);
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_LIFE, true));
        REACTION_TRY(lh_at(ctx, V1, S1, RECORD_LIFE, true));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003715C, 0x80037000);
    // Draw: counted, no win; the side with two wins (constant 2) gets the win script.
    }
    PSX_RESUME(0x80037000)
    PSX_BLOCK(ctx, 0x80037000, 6) {
        op(ctx, mask(T0), T0, 1);
        sb_at(ctx, T0, S5, TIMEOUT_COUNTED);
        lb(ctx, V0, S0, RECORD_WINS, false);
        op(ctx, mask(V1), V1, MATCH_WINS);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003707C, 0x80037018);
    }
    PSX_RESUME(0x80037018)
    PSX_BLOCK(ctx, 0x80037018, 4) {
        script_args(ctx, S2, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037028);
    }
    PSX_RESUME(0x80037028)
    PSX_BLOCK(ctx, 0x80037028, 10) {
        REACTION_TRY(hitbox_off(ctx, S2));
        op(ctx, mask(V1), V1, MATCH_HIGH);
        REACTION_TRY(sh_at(ctx, ZERO, V1, ENTRY_0_REACTION));
        script_args(ctx, S3, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037050);
    }
    PSX_RESUME(0x80037050)
    PSX_BLOCK(ctx, 0x80037050, 11) {
        REACTION_TRY(loser_reset(ctx, S1, true));
        PSX_GOTO(ctx, 0x80037304);
    }
    PSX_RESUME(0x8003707C)
    PSX_BLOCK(ctx, 0x8003707C, 4) {
        lb(ctx, V0, S1, RECORD_WINS, false);
        op(ctx, mask(V1), V1, MATCH_WINS);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800370E8, 0x8003708C);
    }
    PSX_RESUME(0x8003708C)
    PSX_BLOCK(ctx, 0x8003708C, 4) {
        script_args(ctx, S2, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x8003709C);
    }
    PSX_RESUME(0x8003709C)
    PSX_BLOCK(ctx, 0x8003709C, 14) {
        REACTION_TRY(loser_reset(ctx, S0));
        script_args(ctx, S3, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x800370D4);
    }
    PSX_RESUME(0x800370D4)
    PSX_BLOCK(ctx, 0x800370D4, 5) {
        REACTION_TRY(hitbox_off(ctx, S3, true));
        PSX_GOTO(ctx, 0x80037304);
    }
    PSX_RESUME(0x800370E8)
    PSX_BLOCK(ctx, 0x800370E8, 4) {
        script_args(ctx, S2, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x800370F8);
    }
    PSX_RESUME(0x800370F8)
    PSX_BLOCK(ctx, 0x800370F8, 14) {
        REACTION_TRY(loser_reset(ctx, S0));
        script_args(ctx, S3, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037130);
    }
    PSX_RESUME(0x80037130)
    PSX_BLOCK(ctx, 0x80037130, 11) {
        REACTION_TRY(loser_reset(ctx, S1, true));
        PSX_GOTO(ctx, 0x80037304);
    // Higher vitality wins; the win counted once per time-out.
    }
    PSX_RESUME(0x8003715C)
    PSX_BLOCK(ctx, 0x8003715C, 3) {
        op(ctx, mask(V0, V1), V0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80037208, 0x80037168);
    }
    PSX_RESUME(0x80037168)
    PSX_BLOCK(ctx, 0x80037168, 4) {
        lb(ctx, V0, S5, TIMEOUT_COUNTED, false);
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037188, 0x80037178);
    }
    PSX_RESUME(0x80037178)
    PSX_BLOCK(ctx, 0x80037178, 4) {
        lb(ctx, V0, S0, RECORD_WINS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S0, RECORD_WINS);
        PSX_GOTO(ctx, 0x80037188);
    }
    PSX_RESUME(0x80037188)
    PSX_BLOCK(ctx, 0x80037188, 6) {
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, V0, S5, TIMEOUT_COUNTED);
        script_args(ctx, S2, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x800371A0);
    }
    PSX_RESUME(0x800371A0)
    PSX_BLOCK(ctx, 0x800371A0, 8) {
        REACTION_TRY(hitbox_off(ctx, S2));
        script_args(ctx, S3, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x800371C0);
    }
    PSX_RESUME(0x800371C0)
    PSX_BLOCK(ctx, 0x800371C0, 12) {
        REACTION_TRY(loser_reset(ctx, S1));
        steps(ctx, 1);
        sb_at(ctx, ZERO, S5, ROUND_WINNER);
        PSX_CALL_NATIVE(ctx, GET_WINS_NEEDED, 0x800371F0, get_wins_needed);
    }
    PSX_RESUME(0x800371F0)
    PSX_BLOCK(ctx, 0x800371F0, 4) {
        lb(ctx, V1, S0, RECORD_WINS, false);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 0xFF);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80037304, 0x80037200);
    }
    PSX_RESUME(0x80037200)
    PSX_BLOCK(ctx, 0x80037200, 2) {
        steps(ctx, 1);
        sb_at(ctx, ZERO, S5, MATCH_WINNER);
        PSX_GOTO(ctx, 0x80037304);
    }
    PSX_RESUME(0x80037208)
    PSX_BLOCK(ctx, 0x80037208, 4) {
        lb(ctx, V0, S5, TIMEOUT_COUNTED, false);
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037228, 0x80037218);
    }
    PSX_RESUME(0x80037218)
    PSX_BLOCK(ctx, 0x80037218, 4) {
        lb(ctx, V0, S1, RECORD_WINS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S1, RECORD_WINS);
        PSX_GOTO(ctx, 0x80037228);
    }
    PSX_RESUME(0x80037228)
    PSX_BLOCK(ctx, 0x80037228, 6) {
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, V0, S5, TIMEOUT_COUNTED);
        script_args(ctx, S2, VARIANT_DOWN, SCRIPT_DOWN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037240);
    }
    PSX_RESUME(0x80037240)
    PSX_BLOCK(ctx, 0x80037240, 14) {
        REACTION_TRY(loser_reset(ctx, S0));
        script_args(ctx, S3, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037278);
    }
    PSX_RESUME(0x80037278)
    PSX_BLOCK(ctx, 0x80037278, 7) {
        REACTION_TRY(hitbox_off(ctx, S3));
        op(ctx, mask(V0), V0, 1);
        steps(ctx, 1);
        sb_at(ctx, V0, S5, ROUND_WINNER);
        PSX_CALL_NATIVE(ctx, GET_WINS_NEEDED, 0x80037294, get_wins_needed);
    }
    PSX_RESUME(0x80037294)
    PSX_BLOCK(ctx, 0x80037294, 4) {
        lb(ctx, V1, S1, RECORD_WINS, false);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 0xFF);
        step(ctx, mask(V0, V1));
        const bool reached = reg(ctx, V0) == reg(ctx, V1);
        op(ctx, mask(T0), T0, 1);
        PSX_BRANCH(ctx, !reached, 0x80037304, 0x800372A4);
    }
    PSX_RESUME(0x800372A4)
    PSX_BLOCK(ctx, 0x800372A4, 2) {
        steps(ctx, 1);
        sb_at(ctx, T0, S5, MATCH_WINNER);
        PSX_GOTO(ctx, 0x80037304);
    // Win trigger: the standing side's win script once the other shows 0x28A.
    }
    PSX_RESUME(0x800372AC)
    PSX_BLOCK(ctx, 0x800372AC, 4) {
        REACTION_TRY(variant_pair(ctx, S3, VARIANT_FALLEN));
        step(ctx, mask(V0, V1));
        const bool fallen = reg(ctx, V0) == reg(ctx, V1);
        REACTION_TRY(lh_at(ctx, T0, S2, OBJECT_VARIANT, false));
        PSX_BRANCH(ctx, !fallen, 0x800372DC, 0x800372BC);
    }
    PSX_RESUME(0x800372BC)
    PSX_BLOCK(ctx, 0x800372BC, 2) {
        branch_nop(ctx, mask(T0));
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800372DC, 0x800372C4);
    }
    PSX_RESUME(0x800372C4)
    PSX_BLOCK(ctx, 0x800372C4, 4) {
        script_args(ctx, S2, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x800372D4);
    }
    PSX_RESUME(0x800372D4)
    PSX_BLOCK(ctx, 0x800372D4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80037304);
    }
    PSX_RESUME(0x800372DC)
    PSX_BLOCK(ctx, 0x800372DC, 4) {
        REACTION_TRY(variant_pair(ctx, S2, VARIANT_FALLEN));
        step(ctx, mask(V0, V1));
        const bool fallen = reg(ctx, V0) == reg(ctx, V1);
        REACTION_TRY(lh_at(ctx, T0, S3, OBJECT_VARIANT, false));
        PSX_BRANCH(ctx, !fallen, 0x80037304, 0x800372EC);
    }
    PSX_RESUME(0x800372EC)
    PSX_BLOCK(ctx, 0x800372EC, 2) {
        branch_nop(ctx, mask(T0));
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80037304, 0x800372F4);
    }
    PSX_RESUME(0x800372F4)
    PSX_BLOCK(ctx, 0x800372F4, 4) {
        script_args(ctx, S3, VARIANT_WIN, SCRIPT_WIN);
        PSX_CALL(ctx, SCRIPT_START, 0x80037304);
    }
    PSX_RESUME(0x80037304)
    PSX_BLOCK(ctx, 0x80037304, 11) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + JUDGE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction

