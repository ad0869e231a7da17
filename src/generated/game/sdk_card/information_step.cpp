// The step routine of the card information operation: a nested status check, the B0 0x50/0x4E
// pair and the group-B wait for a new card, then the A0 0xAC request with up to five tries.
// The routine jumps through the state table of the game's data into its own paths, so the
// paths are a second body with an entry per path.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t STATE_TABLE = 0x8001294C;  // 32 path addresses in the game's data
constexpr uint32_t STATE_COUNT = 32;
constexpr uint32_t STATE_CHECKED = 10, STATE_NEW_CARD = 21, STATE_REQUEST = 30;
constexpr uint32_t INFO_MAX_TRIES = 5;
constexpr uint32_t PATH_IDLE = 0x8006CE24, PATH_OUT = 0x8006CE28;
} // namespace

// a0 = work record; the state selects a path through the table (32 and above: return 0).
//@psx routine sdk_card::information_step 0x8006CC1C:0x44
//@psx game 0x8006CC1C sdk_card::information_step
//@psx game-resume 0x8006CC44 sdk_card::information_step
void information_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INFO_STEP)
    // addiu sp, -0x20; sw s1; move s1, a0; sw ra; sw s0; lw v0, 0(s1); nop; sltiu v1, v0, 32;
    // beq v1, zero, idle; nop
    PSX_BLOCK(ctx, 0x8006CC1C, 10) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) < STATE_COUNT, mask(V1, V0));
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 0, PATH_IDLE, 0x8006CC44);
    }
    // sll v0, 2; lui at; addu at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x8006CC44)
    PSX_BLOCK(ctx, 0x8006CC44, 7) {
        li(ctx, V0, reg(ctx, V0) << 2, mask(V0));
        lui(ctx, AT, STATE_TABLE);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0), mask(AT, V0));
        CARD_LW(ctx, V0, AT, lo(STATE_TABLE));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The paths of the information step; s1 = the work record, the frame built by the entry.
//@psx alias sdk_card::information_paths 0x8006CC60:0x1E0
//@psx game 0x8006CC60 sdk_card::information_paths
//@psx game-resume 0x8006CC84 sdk_card::information_paths
//@psx game 0x8006CC90 sdk_card::information_paths
//@psx game-resume 0x8006CCA4 sdk_card::information_paths
//@psx game-resume 0x8006CCAC sdk_card::information_paths
//@psx game-resume 0x8006CCDC sdk_card::information_paths
//@psx game-resume 0x8006CCE8 sdk_card::information_paths
//@psx game 0x8006CCF4 sdk_card::information_paths
//@psx game-resume 0x8006CCFC sdk_card::information_paths
//@psx game-resume 0x8006CD04 sdk_card::information_paths
//@psx game-resume 0x8006CD0C sdk_card::information_paths
//@psx game 0x8006CD14 sdk_card::information_paths
//@psx game-resume 0x8006CD1C sdk_card::information_paths
//@psx game-resume 0x8006CD28 sdk_card::information_paths
//@psx game 0x8006CD40 sdk_card::information_paths
//@psx game-resume 0x8006CD48 sdk_card::information_paths
//@psx game-resume 0x8006CD50 sdk_card::information_paths
//@psx game-resume 0x8006CD58 sdk_card::information_paths
//@psx game-resume 0x8006CD68 sdk_card::information_paths
//@psx game-resume 0x8006CD7C sdk_card::information_paths
//@psx game-resume 0x8006CD84 sdk_card::information_paths
//@psx game-resume 0x8006CD94 sdk_card::information_paths
//@psx game-resume 0x8006CD9C sdk_card::information_paths
//@psx game-resume 0x8006CDBC sdk_card::information_paths
//@psx game-resume 0x8006CDC8 sdk_card::information_paths
//@psx game-resume 0x8006CDDC sdk_card::information_paths
//@psx game-resume 0x8006CDE4 sdk_card::information_paths
//@psx game-resume 0x8006CDEC sdk_card::information_paths
//@psx game 0x8006CE24 sdk_card::information_paths
//@psx game-resume 0x8006CE28 sdk_card::information_paths
void information_paths(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // state 0: lui at; sw zero, new card(at); lui at; sw zero, last code(at); lui a0;
    // addiu a0, status step; lui at; jal push; sw zero, retries(at)
    PSX_ALIAS_ENTRY(0x8006CC60)
    PSX_BLOCK(ctx, 0x8006CC60, 9) {
        lui(ctx, AT, INFO_NEW_CARD);
        CARD_SW(ctx, ZERO, AT, lo(INFO_NEW_CARD));
        lui(ctx, AT, INFO_LAST_CODE);
        CARD_SW(ctx, ZERO, AT, lo(INFO_LAST_CODE));
        la(ctx, A0, STATUS_STEP);
        lui(ctx, AT, INFO_RETRIES);
        steps(ctx, 1);
        CARD_SW(ctx, ZERO, AT, lo(INFO_RETRIES));
        PSX_CALL(ctx, PUSH_STEP, 0x8006CC84);
    }
    // addiu v0, zero, 10; j idle; sw v0, 0(s1)
    PSX_RESUME(0x8006CC84)
    PSX_BLOCK(ctx, 0x8006CC84, 3) {
        li(ctx, V0, STATE_CHECKED);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CE24);
    }
    // state 10: lui v0; lw v1, result(v0); nop; beq v1, zero, state 30; addiu v0, zero, 3
    PSX_ALIAS_ENTRY(0x8006CC90)
    PSX_BLOCK(ctx, 0x8006CC90, 5) {
        lui(ctx, V0, RESULT);
        CARD_LW(ctx, V1, V0, lo(RESULT));
        steps(ctx, 2);
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006CDBC, 0x8006CCA4);
    }
    // bne v1, v0, out; addiu v0, zero, 1
    PSX_RESUME(0x8006CCA4)
    PSX_BLOCK(ctx, 0x8006CCA4, 2) {
        steps(ctx, 1);
        const bool other = reg(ctx, V1) != reg(ctx, V0);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x8006CE28, 0x8006CCAC);
    }
    // a new card: lui at; sw v0, new card(at); lui a0; lw a0, channel(a0); lui v1;
    // lw v1, bits(v1); sllv v0, v0, a0; or v1, v1, v0; lui at; sw v1, bits(at); jal clear; nop
    PSX_RESUME(0x8006CCAC)
    PSX_BLOCK(ctx, 0x8006CCAC, 12) {
        lui(ctx, AT, INFO_NEW_CARD);
        CARD_SW(ctx, V0, AT, lo(INFO_NEW_CARD));
        lui(ctx, A0, CHANNEL);
        CARD_LW(ctx, A0, A0, lo(CHANNEL));
        lui(ctx, V1, PORT_BITS);
        CARD_LW(ctx, V1, V1, lo(PORT_BITS));
        li(ctx, V0, reg(ctx, V0) << (reg(ctx, A0) & 31), mask(V0, A0));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0), mask(V1, V0));
        lui(ctx, AT, PORT_BITS);
        CARD_SW(ctx, V1, AT, lo(PORT_BITS));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006CCDC);
    }
    // lui a0; jal call pair; lw a0, channel(a0)
    PSX_RESUME(0x8006CCDC)
    PSX_BLOCK(ctx, 0x8006CCDC, 3) {
        lui(ctx, A0, CHANNEL);
        steps(ctx, 1);
        CARD_LW(ctx, A0, A0, lo(CHANNEL));
        PSX_CALL(ctx, CARD_CALL_PAIR, 0x8006CCE8);
    }
    // addiu v0, zero, 21; j idle; sw v0, 0(s1)
    PSX_RESUME(0x8006CCE8)
    PSX_BLOCK(ctx, 0x8006CCE8, 3) {
        li(ctx, V0, STATE_NEW_CARD);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CE24);
    }
    // state 21: jal group-B sum; nop
    PSX_ALIAS_ENTRY(0x8006CCF4)
    PSX_BLOCK(ctx, 0x8006CCF4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLAG_SUM_B, 0x8006CCFC);
    }
    PSX_RESUME(0x8006CCFC)
    PSX_BLOCK(ctx, 0x8006CCFC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CE24, 0x8006CD04);
    }
    PSX_RESUME(0x8006CD04)
    PSX_BLOCK(ctx, 0x8006CD04, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_B, 0x8006CD0C);
    }
    // addiu v0, zero, 30; sw v0, 0(s1); on into state 30
    PSX_RESUME(0x8006CD0C)
    PSX_BLOCK(ctx, 0x8006CD0C, 2) {
        li(ctx, V0, STATE_REQUEST);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CD14);
    }
    // state 30: jal clear; nop
    PSX_ALIAS_ENTRY(0x8006CD14)
    PSX_BLOCK(ctx, 0x8006CD14, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006CD1C);
    }
    // lui a0; jal A0 0xAC; lw a0, channel(a0)
    PSX_RESUME(0x8006CD1C)
    PSX_BLOCK(ctx, 0x8006CD1C, 3) {
        lui(ctx, A0, CHANNEL);
        steps(ctx, 1);
        CARD_LW(ctx, A0, A0, lo(CHANNEL));
        PSX_CALL(ctx, CALL_CARD_CHECK_AC, 0x8006CD28);
    }
    // lw v0, 0(s1); nop; addiu v0, 1; sw v0, 0(s1); j idle; nop
    PSX_RESUME(0x8006CD28)
    PSX_BLOCK(ctx, 0x8006CD28, 6) {
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        CARD_SW(ctx, V0, S1, 0);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006CE24);
    }
    // state 31: jal group-A sum; nop
    PSX_ALIAS_ENTRY(0x8006CD40)
    PSX_BLOCK(ctx, 0x8006CD40, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLAG_SUM_A, 0x8006CD48);
    }
    PSX_RESUME(0x8006CD48)
    PSX_BLOCK(ctx, 0x8006CD48, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CE24, 0x8006CD50);
    }
    PSX_RESUME(0x8006CD50)
    PSX_BLOCK(ctx, 0x8006CD50, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_A, 0x8006CD58);
    }
    // lui at; sw v0, last code(at); bne v0, zero, not zero; move s0, v0
    PSX_RESUME(0x8006CD58)
    PSX_BLOCK(ctx, 0x8006CD58, 4) {
        lui(ctx, AT, INFO_LAST_CODE);
        CARD_SW(ctx, V0, AT, lo(INFO_LAST_CODE));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, V0), mask(S0, V0));
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x8006CD84, 0x8006CD68);
    }
    // code 0: lui v0; lw v0, new card(v0); nop; beq v0, zero, store; nop
    PSX_RESUME(0x8006CD68)
    PSX_BLOCK(ctx, 0x8006CD68, 5) {
        lui(ctx, V0, INFO_NEW_CARD);
        CARD_LW(ctx, V0, V0, lo(INFO_NEW_CARD));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CDEC, 0x8006CD7C);
    }
    // j store; addiu v0, zero, 3
    PSX_RESUME(0x8006CD7C)
    PSX_BLOCK(ctx, 0x8006CD7C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 3);
        PSX_GOTO(ctx, 0x8006CDEC);
    }
    // addiu v0, s0, -1; sltiu v0, v0, 2; bne v0, zero, retry; addiu v0, zero, 4
    PSX_RESUME(0x8006CD84)
    PSX_BLOCK(ctx, 0x8006CD84, 4) {
        li(ctx, V0, reg(ctx, S0) - 1, mask(V0, S0));
        li(ctx, V0, reg(ctx, V0) < 2, mask(V0));
        steps(ctx, 1);
        const bool one_or_two = reg(ctx, V0) != 0;
        li(ctx, V0, 4);
        PSX_BRANCH(ctx, one_or_two, 0x8006CD9C, 0x8006CD94);
    }
    // bne s0, v0, fail; nop
    PSX_RESUME(0x8006CD94)
    PSX_BLOCK(ctx, 0x8006CD94, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x8006CDC8, 0x8006CD9C);
    }
    // codes 1, 2, 4: lui v1; lw v0, retries(v1); nop; addiu v0, 1; sw v0, retries(v1);
    // slti v0, v0, 5; beq v0, zero, fail; nop
    PSX_RESUME(0x8006CD9C)
    PSX_BLOCK(ctx, 0x8006CD9C, 8) {
        lui(ctx, V1, INFO_RETRIES);
        CARD_LW(ctx, V0, V1, lo(INFO_RETRIES));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        CARD_SW(ctx, V0, V1, lo(INFO_RETRIES));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(INFO_MAX_TRIES), mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006CDC8, 0x8006CDBC);
    }
    // addiu v0, zero, 30; j idle; sw v0, 0(s1)
    PSX_RESUME(0x8006CDBC)
    PSX_BLOCK(ctx, 0x8006CDBC, 3) {
        li(ctx, V0, STATE_REQUEST);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S1, 0);
        PSX_GOTO(ctx, 0x8006CE24);
    }
    // fail: lui v0; lw a0, last code(v0); addiu v0, zero, 4; bne a0, v0, map; nop
    PSX_RESUME(0x8006CDC8)
    PSX_BLOCK(ctx, 0x8006CDC8, 5) {
        lui(ctx, V0, INFO_LAST_CODE);
        CARD_LW(ctx, A0, V0, lo(INFO_LAST_CODE));
        li(ctx, V0, 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8006CDE4, 0x8006CDDC);
    }
    // code 4 kept unmapped: j store; nop
    PSX_RESUME(0x8006CDDC)
    PSX_BLOCK(ctx, 0x8006CDDC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006CDEC);
    }
    PSX_RESUME(0x8006CDE4)
    PSX_BLOCK(ctx, 0x8006CDE4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006CDEC);
    }
    // store: lui at; sw v0, result(at); j out; addiu v0, zero, 1
    PSX_RESUME(0x8006CDEC)
    PSX_BLOCK(ctx, 0x8006CDEC, 4) {
        lui(ctx, AT, RESULT);
        CARD_SW(ctx, V0, AT, lo(RESULT));
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006CE28);
    }
    // states 32 and above: move v0, zero
    PSX_ALIAS_ENTRY(0x8006CE24)
    PSX_BLOCK(ctx, 0x8006CE24, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006CE28);
    }
    // lw ra; lw s1; lw s0; jr ra; addiu sp, 0x20
    PSX_RESUME(0x8006CE28)
    PSX_BLOCK(ctx, 0x8006CE28, 5) {
        CARD_LW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_card
