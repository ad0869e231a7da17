// Side condition tests: the state test on an object's halves +0x46/+0x48 and the record's half
// +0x36, the same test chosen per object type through the game's jump table, and the combined
// test with the record's flags and the opposing side object.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

void type_case_body(CPUState* ctx, uint32_t entry);
void type_test(CPUState* ctx);

namespace {

constexpr int16_t OBJECT_STATE_A = 0x46, OBJECT_STATE_B = 0x48, OBJECT_INDEX = 0x58, OBJECT_TYPE = 0x5C;
constexpr int16_t RECORD_LEVEL = 0x36;
constexpr uint32_t STATE_OUT = 240, STATE_HALF = 120, LEVEL_BOUND = 6, OPPONENT_STATE = 660;
constexpr uint32_t TYPE_COUNT = 13;

} // namespace

// a0 = SideRecord, a1 = GameObject: v0 = 1 when no flag test fires, the per-type test gives 1
// and the opposing side object's +0x46 is not 660. s0 record, s1 object, s2 the constant 1.
//@psx routine game_gauges::combined_test 0x80045E4C:0xB0
//@psx game 0x80045E4C game_gauges::combined_test
//@psx game-resume 0x80045E6C game_gauges::combined_test
//@psx game-resume 0x80045E80 game_gauges::combined_test
//@psx game-resume 0x80045E90 game_gauges::combined_test
//@psx game-resume 0x80045EA4 game_gauges::combined_test
//@psx game-resume 0x80045EB0 game_gauges::combined_test
//@psx game-resume 0x80045EB8 game_gauges::combined_test
//@psx game-resume 0x80045EC4 game_gauges::combined_test
//@psx game-resume 0x80045ECC game_gauges::combined_test
//@psx game-resume 0x80045ED4 game_gauges::combined_test
//@psx game-resume 0x80045EE4 game_gauges::combined_test
void combined_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMBINED_TEST)
    // addiu sp, -32; sw s0-s2, ra; move s0, a0; jal byte 0x13A; move s1, a1
    PSX_BLOCK(ctx, 0x80045E4C, 8) {
        open_frame(ctx, 32);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, RECORD_BYTE_13A, 0x80045E6C);
    }
    // li s2, 1; beq v0, s2, out; move v0, zero; jal flag 0x20; move a0, s0
    PSX_RESUME(0x80045E6C)
    PSX_BLOCK(ctx, 0x80045E6C, 5) {
        li(ctx, S2, 1);
        const bool fired = reg(ctx, V0) == reg(ctx, S2);
        steps(ctx, 1);
        li(ctx, V0, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        if (fired)
            PSX_GOTO(ctx, 0x80045EE4);
        PSX_CALL(ctx, FLAG_20, 0x80045E80);
    }
    // beq v0, s2, out; move v0, zero; jal flag 0x08; move a0, s0
    PSX_RESUME(0x80045E80)
    PSX_BLOCK(ctx, 0x80045E80, 4) {
        const bool fired = reg(ctx, V0) == reg(ctx, S2);
        steps(ctx, 1);
        li(ctx, V0, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        if (fired)
            PSX_GOTO(ctx, 0x80045EE4);
        PSX_CALL(ctx, FLAG_08, 0x80045E90);
    }
    // beq v0, s2, out; lhu a0, 0x5C(s1); move a1, s0; jal type test; move a2, s1
    PSX_RESUME(0x80045E90)
    PSX_BLOCK(ctx, 0x80045E90, 5) {
        const bool fired = reg(ctx, V0) == reg(ctx, S2);
        steps(ctx, 1);
        GAUGE_TRY(lh_at(ctx, A0, S1, OBJECT_TYPE, false));
        if (fired) {
            li(ctx, V0, 0);  // the out path's move v0, zero
            steps(ctx, 2);
            PSX_GOTO(ctx, 0x80045EE4);
        }
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, TYPE_TEST, 0x80045EA4, type_test);
    }
    // bne v0, s2, out; move v0, zero; lbu v1, 0x58(s1)
    PSX_RESUME(0x80045EA4)
    PSX_BLOCK(ctx, 0x80045EA4, 3) {
        const bool fails = reg(ctx, V0) != reg(ctx, S2);
        steps(ctx, 1);
        li(ctx, V0, 0);
        lb_at(ctx, V1, S1, OBJECT_INDEX, false);
        PSX_BRANCH(ctx, fails, 0x80045EE4, 0x80045EB0);
    }
    // sltiu v1, v1, 1 (the opponent: record 1 for side 0); sll a0, v1, 8
    PSX_RESUME(0x80045EB0)
    PSX_BLOCK(ctx, 0x80045EB0, 2) {
        li(ctx, V1, reg(ctx, V1) == 0 ? 1 : 0);
        li(ctx, A0, reg(ctx, V1) << 8);
        PSX_GOTO(ctx, 0x80045EB8);
    }
    // sll v1, 2; subu v1, a0, v1 (x 0xFC); lui at
    PSX_RESUME(0x80045EB8)
    PSX_BLOCK(ctx, 0x80045EB8, 3) {
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, A0) - reg(ctx, V1));
        li(ctx, AT, hi_part(OBJECTS));
        PSX_GOTO(ctx, 0x80045EC4);
    }
    // addu at, v1; lhu v1, objects + 0x46(at)
    PSX_RESUME(0x80045EC4)
    PSX_BLOCK(ctx, 0x80045EC4, 2) {
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        GAUGE_TRY(lh_at(ctx, V1, AT, static_cast<int16_t>(lo_part(OBJECTS) + OBJECT_STATE_A), false));
        PSX_GOTO(ctx, 0x80045ECC);
    }
    // li v0, 660; nop
    PSX_RESUME(0x80045ECC)
    PSX_BLOCK(ctx, 0x80045ECC, 2) {
        li(ctx, V0, OPPONENT_STATE);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045ED4);
    }
    // xor v0, v1, v0; sltu v0, zero, v0; nop; nop
    PSX_RESUME(0x80045ED4)
    PSX_BLOCK(ctx, 0x80045ED4, 4) {
        li(ctx, V0, reg(ctx, V1) ^ reg(ctx, V0));
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80045EE4);
    }
    // lw ra; lw s2; lw s1; lw s0; jr ra; addiu sp, 32
    PSX_RESUME(0x80045EE4)
    PSX_BLOCK(ctx, 0x80045EE4, 6) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 28));
        GAUGE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = SideRecord, a1 = GameObject: v0 = the state test. v1 = +0x46, a3 = +0x48, t0 = +0x36.
//@psx routine game_gauges::state_test 0x80045EFC:0x74
//@psx game 0x80045EFC game_gauges::state_test
//@psx game-resume 0x80045F10 game_gauges::state_test
//@psx game-resume 0x80045F1C game_gauges::state_test
//@psx game-resume 0x80045F28 game_gauges::state_test
//@psx game-resume 0x80045F34 game_gauges::state_test
//@psx game-resume 0x80045F40 game_gauges::state_test
//@psx game-resume 0x80045F60 game_gauges::state_test
//@psx game-resume 0x80045F68 game_gauges::state_test
void state_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STATE_TEST)
    // lhu v1, 0x46(a1); lhu a3, 0x48(a1); li a2, 240; beq v1, a2, out; move v0, zero
    PSX_BLOCK(ctx, 0x80045EFC, 5) {
        GAUGE_TRY(lh_at(ctx, V1, A1, OBJECT_STATE_A, false));
        GAUGE_TRY(lh_at(ctx, A3, A1, OBJECT_STATE_B, false));
        li(ctx, A2, STATE_OUT);
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x80045F68, 0x80045F10);
    }
    // bne a3, a2, third; lhu t0, 0x36(a0); nop
    PSX_RESUME(0x80045F10)
    PSX_BLOCK(ctx, 0x80045F10, 3) {
        steps(ctx, 1);
        GAUGE_TRY(lh_at(ctx, T0, A0, RECORD_LEVEL, false));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A3) != reg(ctx, A2), 0x80045F28, 0x80045F1C);
    }
    // sltiu v0, t0, 6; bnez v0, out; move v0, zero
    PSX_RESUME(0x80045F1C)
    PSX_BLOCK(ctx, 0x80045F1C, 3) {
        li(ctx, V0, reg(ctx, T0) < LEVEL_BOUND ? 1 : 0);
        const bool low = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, low, 0x80045F68, 0x80045F28);
    }
    // li a2, 120; beq v1, a2, out; move v0, zero
    PSX_RESUME(0x80045F28)
    PSX_BLOCK(ctx, 0x80045F28, 3) {
        li(ctx, A2, STATE_HALF);
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x80045F68, 0x80045F34);
    }
    // bne a3, a2, one; nop; nop
    PSX_RESUME(0x80045F34)
    PSX_BLOCK(ctx, 0x80045F34, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A3) != reg(ctx, A2), 0x80045F60, 0x80045F40);
    }
    // v0 = +0x36 >= 6: sltiu v0, t0, 6; j out; xori v0, 1 (and the rest of the block)
    PSX_RESUME(0x80045F40)
    PSX_BLOCK(ctx, 0x80045F40, 8) {
        li(ctx, V0, reg(ctx, T0) < LEVEL_BOUND ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045F68);
    }
    // li v0, 1; nop
    PSX_RESUME(0x80045F60)
    PSX_BLOCK(ctx, 0x80045F60, 2) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045F68);
    }
    // jr ra; nop
    PSX_RESUME(0x80045F68)
    PSX_BLOCK(ctx, 0x80045F68, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object type, a1 = SideRecord, a2 = GameObject: types below 13 jump through the table
// to their case; others give 0.
//@psx routine game_gauges::type_test 0x80045F70:0xE4
//@psx game 0x80045F70 game_gauges::type_test
//@psx game-resume 0x80045F84 game_gauges::type_test
void type_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TYPE_TEST)
    // move a3, zero; sltiu v0, a0, 13; beqz v0, out; sll v0, a0, 2; nop
    PSX_BLOCK(ctx, 0x80045F70, 5) {
        li(ctx, A3, 0);
        li(ctx, V0, reg(ctx, A0) < TYPE_COUNT ? 1 : 0);
        const bool out = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) << 2);
        steps(ctx, 1);
        PSX_BRANCH(ctx, out, 0x8004604C, 0x80045F84);
    }
    // lui at; addu at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x80045F84)
    PSX_BLOCK(ctx, 0x80045F84, 6) {
        li(ctx, AT, hi_part(TYPE_TEST_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        GAUGE_TRY(lw_at(ctx, V0, AT, lo_part(TYPE_TEST_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // jr ra; move v0, a3
    PSX_RESUME(0x8004604C)
    PSX_BLOCK(ctx, 0x8004604C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A3));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The two cases (a1 = record, a2 = object; result in a3): v1 = +0x46, t0 = +0x48, t1 = +0x36.
// The first jumps to the shared tail, the second runs into it.
//@psx alias game_gauges::type_case_body 0x80045F70:0xE4
//@psx game 0x80045F9C game_gauges::type_case_body
//@psx game-resume 0x80045FB0 game_gauges::type_case_body
//@psx game-resume 0x80045FBC game_gauges::type_case_body
//@psx game-resume 0x80045FC8 game_gauges::type_case_body
//@psx game-resume 0x80045FE0 game_gauges::type_case_body
//@psx game 0x80045FE8 game_gauges::type_case_body
//@psx game-resume 0x80045FFC game_gauges::type_case_body
//@psx game-resume 0x80046008 game_gauges::type_case_body
//@psx game-resume 0x80046014 game_gauges::type_case_body
//@psx game-resume 0x8004602C game_gauges::type_case_body
//@psx game-resume 0x8004603C game_gauges::type_case_body
//@psx game-resume 0x8004604C game_gauges::type_case_body
void type_case_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // lhu v1, 0x46(a2); lhu t0, 0x48(a2); li v0, 240; beq v1, v0, out; nop
    PSX_ALIAS_ENTRY(0x80045F9C)
    PSX_BLOCK(ctx, 0x80045F9C, 5) {
        GAUGE_TRY(lh_at(ctx, V1, A2, OBJECT_STATE_A, false));
        GAUGE_TRY(lh_at(ctx, T0, A2, OBJECT_STATE_B, false));
        li(ctx, V0, STATE_OUT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004604C, 0x80045FB0);
    }
    // bne t0, v0, third; lhu t1, 0x36(a1); nop
    PSX_RESUME(0x80045FB0)
    PSX_BLOCK(ctx, 0x80045FB0, 3) {
        steps(ctx, 1);
        GAUGE_TRY(lh_at(ctx, T1, A1, RECORD_LEVEL, false));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V0), 0x80045FC8, 0x80045FBC);
    }
    // sltiu v0, t1, 6; bnez v0, out; nop
    PSX_RESUME(0x80045FBC)
    PSX_BLOCK(ctx, 0x80045FBC, 3) {
        li(ctx, V0, reg(ctx, T1) < LEVEL_BOUND ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004604C, 0x80045FC8);
    }
    // li v0, 120; beq v1, v0, out; nop (and the rest of the block)
    PSX_RESUME(0x80045FC8)
    PSX_BLOCK(ctx, 0x80045FC8, 6) {
        li(ctx, V0, STATE_HALF);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004604C, 0x80045FE0);
    }
    // j tail; nop
    PSX_RESUME(0x80045FE0)
    PSX_BLOCK(ctx, 0x80045FE0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8004602C);
    }
    PSX_ALIAS_ENTRY(0x80045FE8)
    PSX_BLOCK(ctx, 0x80045FE8, 5) {
        GAUGE_TRY(lh_at(ctx, V1, A2, OBJECT_STATE_A, false));
        GAUGE_TRY(lh_at(ctx, T0, A2, OBJECT_STATE_B, false));
        li(ctx, V0, STATE_OUT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004604C, 0x80045FFC);
    }
    PSX_RESUME(0x80045FFC)
    PSX_BLOCK(ctx, 0x80045FFC, 3) {
        steps(ctx, 1);
        GAUGE_TRY(lh_at(ctx, T1, A1, RECORD_LEVEL, false));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V0), 0x80046014, 0x80046008);
    }
    PSX_RESUME(0x80046008)
    PSX_BLOCK(ctx, 0x80046008, 3) {
        li(ctx, V0, reg(ctx, T1) < LEVEL_BOUND ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004604C, 0x80046014);
    }
    PSX_RESUME(0x80046014)
    PSX_BLOCK(ctx, 0x80046014, 6) {
        li(ctx, V0, STATE_HALF);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004604C, 0x8004602C);
    }
    // tail: li v0, 120; bne t0, v0, out; li a3, 1; nop
    PSX_RESUME(0x8004602C)
    PSX_BLOCK(ctx, 0x8004602C, 4) {
        li(ctx, V0, STATE_HALF);
        steps(ctx, 1);
        li(ctx, A3, 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V0), 0x8004604C, 0x8004603C);
    }
    // a3 = +0x36 >= 6: sltiu a3, t1, 6; xori a3, 1; nop; nop
    PSX_RESUME(0x8004603C)
    PSX_BLOCK(ctx, 0x8004603C, 4) {
        li(ctx, A3, reg(ctx, T1) < LEVEL_BOUND ? 1 : 0);
        li(ctx, A3, reg(ctx, A3) ^ 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8004604C);
    }
    PSX_RESUME(0x8004604C)
    PSX_BLOCK(ctx, 0x8004604C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A3));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_gauges
