// The transfer step routines of the open-file operations: seek (repeated without limit until
// the position matches), re-arm the events, transfer (repeated without limit while the call
// fails), then wait for the group-A answer; at most four transfers.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

constexpr uint32_t STATE_POSITION = 10, STATE_WAIT = 30;
constexpr uint32_t MAX_TRANSFERS = 4;
constexpr uint32_t RETRIES_34 = 0x8007A948, RETRIES_35 = 0x8007A94C;

// The 0x34 step goes on from state 0 to the transfer in the same call.
//@psx routine sdk_card::transfer_step_34 0x8006D06C:0x138
//@psx game 0x8006D06C sdk_card::transfer_step_34
//@psx game-resume 0x8006D094 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0A0 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0A8 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0B8 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0C0 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0D0 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0E0 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0E8 sdk_card::transfer_step_34
//@psx game-resume 0x8006D0FC sdk_card::transfer_step_34
//@psx game-resume 0x8006D104 sdk_card::transfer_step_34
//@psx game-resume 0x8006D10C sdk_card::transfer_step_34
//@psx game-resume 0x8006D114 sdk_card::transfer_step_34
//@psx game-resume 0x8006D11C sdk_card::transfer_step_34
//@psx game-resume 0x8006D124 sdk_card::transfer_step_34
//@psx game-resume 0x8006D12C sdk_card::transfer_step_34
//@psx game-resume 0x8006D14C sdk_card::transfer_step_34
//@psx game-resume 0x8006D158 sdk_card::transfer_step_34
//@psx game-resume 0x8006D160 sdk_card::transfer_step_34
//@psx game-resume 0x8006D170 sdk_card::transfer_step_34
//@psx game-resume 0x8006D174 sdk_card::transfer_step_34
void transfer_step_34(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006D06C)
    // addiu sp, -0x20; sw s1; move s1, a0; sw s0; addiu s0, zero, 10; sw ra; lw v0, 0(s1); nop;
    // beq v0, s0, position; nop
    PSX_BLOCK(ctx, 0x8006D06C, 10) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S0, SP, 0x10);
        li(ctx, S0, STATE_POSITION);
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_POSITION, 0x8006D0B8, 0x8006D094);
    }
    PSX_RESUME(0x8006D094)
    PSX_BLOCK(ctx, 0x8006D094, 3) {
        li(ctx, V1, STATE_WAIT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_WAIT, 0x8006D10C, 0x8006D0A0);
    }
    PSX_RESUME(0x8006D0A0)
    PSX_BLOCK(ctx, 0x8006D0A0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D170, 0x8006D0A8);
    }
    // lui at; sw zero, retries(at); b position; sw s0, 0(s1)
    PSX_RESUME(0x8006D0A8)
    PSX_BLOCK(ctx, 0x8006D0A8, 4) {
        lui(ctx, AT, RETRIES_34);
        CARD_SW(ctx, ZERO, AT, lo(RETRIES_34));
        steps(ctx, 1);
        CARD_SW(ctx, S0, S1, 0);
        PSX_GOTO(ctx, 0x8006D0B8);
    }
    // lui s0; addiu s0, op
    PSX_RESUME(0x8006D0B8)
    PSX_BLOCK(ctx, 0x8006D0B8, 2) {
        la(ctx, S0, OPERATION);
        PSX_GOTO(ctx, 0x8006D0C0);
    }
    // lw a0, handle(s0); lw a1, offset(s0); jal seek; move a2, zero
    PSX_RESUME(0x8006D0C0)
    PSX_BLOCK(ctx, 0x8006D0C0, 4) {
        CARD_LW(ctx, A0, S0, 0x10);
        CARD_LW(ctx, A1, S0, 0x14);
        steps(ctx, 1);
        li(ctx, A2, 0);
        PSX_CALL(ctx, CALL_FILE_SEEK, 0x8006D0D0);
    }
    // lw v1, offset(s0); nop; bne v0, v1, seek; nop (no limit)
    PSX_RESUME(0x8006D0D0)
    PSX_BLOCK(ctx, 0x8006D0D0, 4) {
        CARD_LW(ctx, V1, S0, 0x14);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006D0C0, 0x8006D0E0);
    }
    PSX_RESUME(0x8006D0E0)
    PSX_BLOCK(ctx, 0x8006D0E0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006D0E8);
    }
    // lw a0, handle(s0); lw a1, buffer(s0); lw a2, count(s0); jal transfer; nop
    PSX_RESUME(0x8006D0E8)
    PSX_BLOCK(ctx, 0x8006D0E8, 5) {
        CARD_LW(ctx, A0, S0, 0x10);
        CARD_LW(ctx, A1, S0, 0x1C);
        CARD_LW(ctx, A2, S0, 0x18);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_TRANSFER_34, 0x8006D0FC);
    }
    // bne v0, zero, transfer (no limit); addiu v0, zero, 30
    PSX_RESUME(0x8006D0FC)
    PSX_BLOCK(ctx, 0x8006D0FC, 2) {
        steps(ctx, 1);
        const bool again = reg(ctx, V0) != 0;
        li(ctx, V0, STATE_WAIT);
        PSX_BRANCH(ctx, again, 0x8006D0E8, 0x8006D104);
    }
    // j out0; sw v0, 0(s1)
    PSX_RESUME(0x8006D104)
    PSX_BLOCK(ctx, 0x8006D104, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006D170);
    }
    PSX_RESUME(0x8006D10C)
    PSX_BLOCK(ctx, 0x8006D10C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLAG_SUM_A, 0x8006D114);
    }
    PSX_RESUME(0x8006D114)
    PSX_BLOCK(ctx, 0x8006D114, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D170, 0x8006D11C);
    }
    PSX_RESUME(0x8006D11C)
    PSX_BLOCK(ctx, 0x8006D11C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_A, 0x8006D124);
    }
    // beq v0, zero, map; move a0, v0
    PSX_RESUME(0x8006D124)
    PSX_BLOCK(ctx, 0x8006D124, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D158, 0x8006D12C);
    }
    // lui v1; lw v0, retries(v1); nop; addiu v0, 1; sw v0, retries(v1); slti v0, v0, 4;
    // beq v0, zero, map; nop
    PSX_RESUME(0x8006D12C)
    PSX_BLOCK(ctx, 0x8006D12C, 8) {
        lui(ctx, V1, RETRIES_34);
        CARD_LW(ctx, V0, V1, lo(RETRIES_34));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        CARD_SW(ctx, V0, V1, lo(RETRIES_34));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(MAX_TRANSFERS), mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D158, 0x8006D14C);
    }
    // addiu v0, zero, 10; j out0; sw v0, 0(s1)
    PSX_RESUME(0x8006D14C)
    PSX_BLOCK(ctx, 0x8006D14C, 3) {
        li(ctx, V0, STATE_POSITION);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006D170);
    }
    PSX_RESUME(0x8006D158)
    PSX_BLOCK(ctx, 0x8006D158, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006D160);
    }
    // lui at; sw v0, result(at); j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D160)
    PSX_BLOCK(ctx, 0x8006D160, 4) {
        lui(ctx, AT, RESULT);
        CARD_SW(ctx, V0, AT, lo(RESULT));
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D174);
    }
    PSX_RESUME(0x8006D170)
    PSX_BLOCK(ctx, 0x8006D170, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D174);
    }
    PSX_RESUME(0x8006D174)
    PSX_BLOCK(ctx, 0x8006D174, 5) {
        CARD_LW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 0x35 step returns after state 0; the transfer starts at the next call.
//@psx routine sdk_card::transfer_step_35 0x8006D258:0x138
//@psx game 0x8006D258 sdk_card::transfer_step_35
//@psx game-resume 0x8006D280 sdk_card::transfer_step_35
//@psx game-resume 0x8006D28C sdk_card::transfer_step_35
//@psx game-resume 0x8006D294 sdk_card::transfer_step_35
//@psx game-resume 0x8006D2A4 sdk_card::transfer_step_35
//@psx game-resume 0x8006D2AC sdk_card::transfer_step_35
//@psx game-resume 0x8006D2BC sdk_card::transfer_step_35
//@psx game-resume 0x8006D2CC sdk_card::transfer_step_35
//@psx game-resume 0x8006D2D4 sdk_card::transfer_step_35
//@psx game-resume 0x8006D2E8 sdk_card::transfer_step_35
//@psx game-resume 0x8006D2F0 sdk_card::transfer_step_35
//@psx game-resume 0x8006D2F8 sdk_card::transfer_step_35
//@psx game-resume 0x8006D300 sdk_card::transfer_step_35
//@psx game-resume 0x8006D308 sdk_card::transfer_step_35
//@psx game-resume 0x8006D310 sdk_card::transfer_step_35
//@psx game-resume 0x8006D318 sdk_card::transfer_step_35
//@psx game-resume 0x8006D338 sdk_card::transfer_step_35
//@psx game-resume 0x8006D344 sdk_card::transfer_step_35
//@psx game-resume 0x8006D34C sdk_card::transfer_step_35
//@psx game-resume 0x8006D35C sdk_card::transfer_step_35
//@psx game-resume 0x8006D360 sdk_card::transfer_step_35
void transfer_step_35(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006D258)
    // addiu sp, -0x20; sw s1; move s1, a0; sw s0; addiu s0, zero, 10; sw ra; lw v0, 0(s1); nop;
    // beq v0, s0, position; nop
    PSX_BLOCK(ctx, 0x8006D258, 10) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S0, SP, 0x10);
        li(ctx, S0, STATE_POSITION);
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_POSITION, 0x8006D2A4, 0x8006D280);
    }
    PSX_RESUME(0x8006D280)
    PSX_BLOCK(ctx, 0x8006D280, 3) {
        li(ctx, V1, STATE_WAIT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_WAIT, 0x8006D2F8, 0x8006D28C);
    }
    PSX_RESUME(0x8006D28C)
    PSX_BLOCK(ctx, 0x8006D28C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D35C, 0x8006D294);
    }
    // lui at; sw zero, retries(at); j out0; sw s0, 0(s1)
    PSX_RESUME(0x8006D294)
    PSX_BLOCK(ctx, 0x8006D294, 4) {
        lui(ctx, AT, RETRIES_35);
        CARD_SW(ctx, ZERO, AT, lo(RETRIES_35));
        steps(ctx, 1);
        CARD_SW(ctx, S0, S1, 0);
        PSX_GOTO(ctx, 0x8006D35C);
    }
    // lui s0; addiu s0, op
    PSX_RESUME(0x8006D2A4)
    PSX_BLOCK(ctx, 0x8006D2A4, 2) {
        la(ctx, S0, OPERATION);
        PSX_GOTO(ctx, 0x8006D2AC);
    }
    // lw a0, handle(s0); lw a1, offset(s0); jal seek; move a2, zero
    PSX_RESUME(0x8006D2AC)
    PSX_BLOCK(ctx, 0x8006D2AC, 4) {
        CARD_LW(ctx, A0, S0, 0x10);
        CARD_LW(ctx, A1, S0, 0x14);
        steps(ctx, 1);
        li(ctx, A2, 0);
        PSX_CALL(ctx, CALL_FILE_SEEK, 0x8006D2BC);
    }
    // lw v1, offset(s0); nop; bne v0, v1, seek; nop (no limit)
    PSX_RESUME(0x8006D2BC)
    PSX_BLOCK(ctx, 0x8006D2BC, 4) {
        CARD_LW(ctx, V1, S0, 0x14);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006D2AC, 0x8006D2CC);
    }
    PSX_RESUME(0x8006D2CC)
    PSX_BLOCK(ctx, 0x8006D2CC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006D2D4);
    }
    // lw a0, handle(s0); lw a1, buffer(s0); lw a2, count(s0); jal transfer; nop
    PSX_RESUME(0x8006D2D4)
    PSX_BLOCK(ctx, 0x8006D2D4, 5) {
        CARD_LW(ctx, A0, S0, 0x10);
        CARD_LW(ctx, A1, S0, 0x1C);
        CARD_LW(ctx, A2, S0, 0x18);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_TRANSFER_35, 0x8006D2E8);
    }
    // bne v0, zero, transfer (no limit); addiu v0, zero, 30
    PSX_RESUME(0x8006D2E8)
    PSX_BLOCK(ctx, 0x8006D2E8, 2) {
        steps(ctx, 1);
        const bool again = reg(ctx, V0) != 0;
        li(ctx, V0, STATE_WAIT);
        PSX_BRANCH(ctx, again, 0x8006D2D4, 0x8006D2F0);
    }
    // j out0; sw v0, 0(s1)
    PSX_RESUME(0x8006D2F0)
    PSX_BLOCK(ctx, 0x8006D2F0, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006D35C);
    }
    PSX_RESUME(0x8006D2F8)
    PSX_BLOCK(ctx, 0x8006D2F8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLAG_SUM_A, 0x8006D300);
    }
    PSX_RESUME(0x8006D300)
    PSX_BLOCK(ctx, 0x8006D300, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D35C, 0x8006D308);
    }
    PSX_RESUME(0x8006D308)
    PSX_BLOCK(ctx, 0x8006D308, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_A, 0x8006D310);
    }
    // beq v0, zero, map; move a0, v0
    PSX_RESUME(0x8006D310)
    PSX_BLOCK(ctx, 0x8006D310, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D344, 0x8006D318);
    }
    // lui v1; lw v0, retries(v1); nop; addiu v0, 1; sw v0, retries(v1); slti v0, v0, 4;
    // beq v0, zero, map; nop
    PSX_RESUME(0x8006D318)
    PSX_BLOCK(ctx, 0x8006D318, 8) {
        lui(ctx, V1, RETRIES_35);
        CARD_LW(ctx, V0, V1, lo(RETRIES_35));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        CARD_SW(ctx, V0, V1, lo(RETRIES_35));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(MAX_TRANSFERS), mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D344, 0x8006D338);
    }
    // addiu v0, zero, 10; j out0; sw v0, 0(s1)
    PSX_RESUME(0x8006D338)
    PSX_BLOCK(ctx, 0x8006D338, 3) {
        li(ctx, V0, STATE_POSITION);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006D35C);
    }
    PSX_RESUME(0x8006D344)
    PSX_BLOCK(ctx, 0x8006D344, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006D34C);
    }
    // lui at; sw v0, result(at); j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D34C)
    PSX_BLOCK(ctx, 0x8006D34C, 4) {
        lui(ctx, AT, RESULT);
        CARD_SW(ctx, V0, AT, lo(RESULT));
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D360);
    }
    PSX_RESUME(0x8006D35C)
    PSX_BLOCK(ctx, 0x8006D35C, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D360);
    }
    PSX_RESUME(0x8006D360)
    PSX_BLOCK(ctx, 0x8006D360, 5) {
        CARD_LW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
