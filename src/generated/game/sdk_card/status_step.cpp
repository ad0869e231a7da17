// The step routine of the card status check: the A0 0xAB request, its answer through the
// group-A card events, up to five requests on codes 1 and 2, and the channel's port bit
// cleared on every failure.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

constexpr uint32_t STATE_NEW = 0, STATE_REQUEST = 10, STATE_WAIT = 11;
constexpr uint32_t STATUS_MAX_REPEATS = 4;

//@psx routine sdk_card::status_step 0x8006CA00:0x1B8
//@psx game 0x8006CA00 sdk_card::status_step
//@psx game-resume 0x8006CA24 sdk_card::status_step
//@psx game-resume 0x8006CA30 sdk_card::status_step
//@psx game-resume 0x8006CA38 sdk_card::status_step
//@psx game-resume 0x8006CA50 sdk_card::status_step
//@psx game-resume 0x8006CA58 sdk_card::status_step
//@psx game-resume 0x8006CA68 sdk_card::status_step
//@psx game-resume 0x8006CA7C sdk_card::status_step
//@psx game-resume 0x8006CA84 sdk_card::status_step
//@psx game-resume 0x8006CA8C sdk_card::status_step
//@psx game-resume 0x8006CA94 sdk_card::status_step
//@psx game-resume 0x8006CAA4 sdk_card::status_step
//@psx game-resume 0x8006CAC8 sdk_card::status_step
//@psx game-resume 0x8006CAD8 sdk_card::status_step
//@psx game-resume 0x8006CAE8 sdk_card::status_step
//@psx game-resume 0x8006CB08 sdk_card::status_step
//@psx game-resume 0x8006CB14 sdk_card::status_step
//@psx game-resume 0x8006CB20 sdk_card::status_step
//@psx game-resume 0x8006CB28 sdk_card::status_step
//@psx game-resume 0x8006CB48 sdk_card::status_step
//@psx game-resume 0x8006CB50 sdk_card::status_step
//@psx game-resume 0x8006CB58 sdk_card::status_step
//@psx game-resume 0x8006CB68 sdk_card::status_step
//@psx game-resume 0x8006CB6C sdk_card::status_step
void status_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STATUS_STEP)
    // addiu sp, -0x20; sw s1; move s1, a0; sw ra; sw s0; lw v0, 0(s1); addiu v1, zero, 10;
    // beq v0, v1, request; nop
    PSX_BLOCK(ctx, 0x8006CA00, 9) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        CARD_LW(ctx, V0, S1, 0);
        li(ctx, V1, STATE_REQUEST);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_REQUEST, 0x8006CA50, 0x8006CA24);
    }
    PSX_RESUME(0x8006CA24)
    PSX_BLOCK(ctx, 0x8006CA24, 3) {
        li(ctx, V1, STATE_WAIT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_WAIT, 0x8006CA7C, 0x8006CA30);
    }
    PSX_RESUME(0x8006CA30)
    PSX_BLOCK(ctx, 0x8006CA30, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != STATE_NEW, 0x8006CB68, 0x8006CA38);
    }
    // lui at; sw zero, last code(at); lui at; sw zero, retries(at); addiu v0, zero, 10; sw v0, 0(s1)
    PSX_RESUME(0x8006CA38)
    PSX_BLOCK(ctx, 0x8006CA38, 6) {
        lui(ctx, AT, STATUS_LAST_CODE);
        CARD_SW(ctx, ZERO, AT, lo(STATUS_LAST_CODE));
        lui(ctx, AT, STATUS_RETRIES);
        CARD_SW(ctx, ZERO, AT, lo(STATUS_RETRIES));
        li(ctx, V0, STATE_REQUEST);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CA50);
    }
    PSX_RESUME(0x8006CA50)
    PSX_BLOCK(ctx, 0x8006CA50, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006CA58);
    }
    // lui a0; lw a0, channel(a0); jal; nop
    PSX_RESUME(0x8006CA58)
    PSX_BLOCK(ctx, 0x8006CA58, 4) {
        lui(ctx, A0, CHANNEL);
        CARD_LW(ctx, A0, A0, lo(CHANNEL));
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_CARD_CHECK_AB, 0x8006CA68);
    }
    // lw v0, 0(s1); nop; addiu v0, 1; j out0; sw v0, 0(s1)
    PSX_RESUME(0x8006CA68)
    PSX_BLOCK(ctx, 0x8006CA68, 5) {
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CB68);
    }
    PSX_RESUME(0x8006CA7C)
    PSX_BLOCK(ctx, 0x8006CA7C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLAG_SUM_A, 0x8006CA84);
    }
    PSX_RESUME(0x8006CA84)
    PSX_BLOCK(ctx, 0x8006CA84, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CB68, 0x8006CA8C);
    }
    PSX_RESUME(0x8006CA8C)
    PSX_BLOCK(ctx, 0x8006CA8C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_A, 0x8006CA94);
    }
    // lui at; sw v0, last code(at); bne v0, zero, not zero; move s0, v0
    PSX_RESUME(0x8006CA94)
    PSX_BLOCK(ctx, 0x8006CA94, 4) {
        lui(ctx, AT, STATUS_LAST_CODE);
        CARD_SW(ctx, V0, AT, lo(STATUS_LAST_CODE));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, V0), mask(S0, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006CAD8, 0x8006CAA4);
    }
    // code 0: lui v0; lw v0, channel(v0); lui v1; lw v1, bits(v1); addiu a0, zero, 1;
    // sllv a0, a0, v0; and v1, v1, a0; bne v1, zero, pass; nop
    PSX_RESUME(0x8006CAA4)
    PSX_BLOCK(ctx, 0x8006CAA4, 9) {
        lui(ctx, V0, CHANNEL);
        CARD_LW(ctx, V0, V0, lo(CHANNEL));
        lui(ctx, V1, PORT_BITS);
        CARD_LW(ctx, V1, V1, lo(PORT_BITS));
        li(ctx, A0, 1);
        li(ctx, A0, reg(ctx, A0) << (reg(ctx, V0) & 31), mask(A0, V0));
        li(ctx, V1, reg(ctx, V1) & reg(ctx, A0), mask(V1, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006CB48, 0x8006CAC8);
    }
    // addiu a0, zero, 4; lui at; j map; sw a0, last code(at)
    PSX_RESUME(0x8006CAC8)
    PSX_BLOCK(ctx, 0x8006CAC8, 4) {
        li(ctx, A0, 4);
        lui(ctx, AT, STATUS_LAST_CODE);
        steps(ctx, 1);
        CARD_SW(ctx, A0, AT, lo(STATUS_LAST_CODE));
        PSX_GOTO(ctx, 0x8006CB50);
    }
    // addiu v0, s0, -1; sltiu v0, v0, 2; beq v0, zero, other; nop
    PSX_RESUME(0x8006CAD8)
    PSX_BLOCK(ctx, 0x8006CAD8, 4) {
        li(ctx, V0, reg(ctx, S0) - 1, mask(V0, S0));
        li(ctx, V0, reg(ctx, V0) < 2, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CB14, 0x8006CAE8);
    }
    // codes 1, 2: lui v1; lw v0, retries(v1); nop; addiu v0, 1; sw v0, retries(v1);
    // slti v0, v0, 5; beq v0, zero, fail; addiu v0, zero, 10
    PSX_RESUME(0x8006CAE8)
    PSX_BLOCK(ctx, 0x8006CAE8, 8) {
        lui(ctx, V1, STATUS_RETRIES);
        CARD_LW(ctx, V0, V1, lo(STATUS_RETRIES));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        CARD_SW(ctx, V0, V1, lo(STATUS_RETRIES));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) <= static_cast<int32_t>(STATUS_MAX_REPEATS), mask(V0));
        steps(ctx, 1);
        const bool again = reg(ctx, V0) != 0;
        li(ctx, V0, STATE_REQUEST);
        PSX_BRANCH(ctx, !again, 0x8006CB28, 0x8006CB08);
    }
    // sw v0, 0(s1); j out0; nop
    PSX_RESUME(0x8006CB08)
    PSX_BLOCK(ctx, 0x8006CB08, 3) {
        CARD_SW(ctx, V0, S1, 0);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006CB68);
    }
    // addiu v0, zero, 4; bne s0, v0, fail; addiu a0, zero, 4
    PSX_RESUME(0x8006CB14)
    PSX_BLOCK(ctx, 0x8006CB14, 3) {
        li(ctx, V0, 4);
        steps(ctx, 1);
        li(ctx, A0, 4);
        PSX_BRANCH(ctx, reg(ctx, S0) != 4, 0x8006CB28, 0x8006CB20);
    }
    PSX_RESUME(0x8006CB20)
    PSX_BLOCK(ctx, 0x8006CB20, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006CB50);
    }
    // fail: lui v1; lw v0, channel(v1); addiu a0, zero, 1; sllv v0, a0, v0; lw a0, bits(v1);
    // nor v0, zero, v0; and a0, a0, v0; sw a0, bits(v1)
    PSX_RESUME(0x8006CB28)
    PSX_BLOCK(ctx, 0x8006CB28, 8) {
        lui(ctx, V1, CHANNEL);
        CARD_LW(ctx, V0, V1, lo(CHANNEL));
        li(ctx, A0, 1);
        li(ctx, V0, reg(ctx, A0) << (reg(ctx, V0) & 31), mask(V0, A0));
        CARD_LW(ctx, A0, V1, lo(PORT_BITS));
        li(ctx, V0, ~reg(ctx, V0), mask(V0));
        li(ctx, A0, reg(ctx, A0) & reg(ctx, V0), mask(A0, V0));
        CARD_SW(ctx, A0, V1, lo(PORT_BITS));
        PSX_GOTO(ctx, 0x8006CB48);
    }
    // lui a0; lw a0, last code(a0)
    PSX_RESUME(0x8006CB48)
    PSX_BLOCK(ctx, 0x8006CB48, 2) {
        lui(ctx, A0, STATUS_LAST_CODE);
        CARD_LW(ctx, A0, A0, lo(STATUS_LAST_CODE));
        PSX_GOTO(ctx, 0x8006CB50);
    }
    PSX_RESUME(0x8006CB50)
    PSX_BLOCK(ctx, 0x8006CB50, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006CB58);
    }
    // lui at; sw v0, result(at); j out; addiu v0, zero, 1
    PSX_RESUME(0x8006CB58)
    PSX_BLOCK(ctx, 0x8006CB58, 4) {
        lui(ctx, AT, RESULT);
        CARD_SW(ctx, V0, AT, lo(RESULT));
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006CB6C);
    }
    PSX_RESUME(0x8006CB68)
    PSX_BLOCK(ctx, 0x8006CB68, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006CB6C);
    }
    PSX_RESUME(0x8006CB6C)
    PSX_BLOCK(ctx, 0x8006CB6C, 5) {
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
