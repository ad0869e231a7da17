// The synchronous file open for the open-file operations: path composed once, then open
// attempts; after a failed one the card information operation is run (hook off) and waited
// for: outcome 3 tries again without count, outcome 2 up to five attempts in all.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t OPEN_ATTEMPTS = 5;
constexpr uint32_t OUTCOME_NEW_CARD = 3, OUTCOME_RETRY = 2, RESULT_OPEN_FAILED = 5;
} // namespace

//@psx routine sdk_card::open_file 0x8006CE40:0x130
//@psx game 0x8006CE40 sdk_card::open_file
//@psx game-resume 0x8006CE80 sdk_card::open_file
//@psx game-resume 0x8006CE88 sdk_card::open_file
//@psx game-resume 0x8006CE90 sdk_card::open_file
//@psx game-resume 0x8006CEA0 sdk_card::open_file
//@psx game-resume 0x8006CEB0 sdk_card::open_file
//@psx game-resume 0x8006CEB4 sdk_card::open_file
//@psx game-resume 0x8006CEBC sdk_card::open_file
//@psx game-resume 0x8006CED0 sdk_card::open_file
//@psx game-resume 0x8006CEDC sdk_card::open_file
//@psx game-resume 0x8006CEE4 sdk_card::open_file
//@psx game-resume 0x8006CEEC sdk_card::open_file
//@psx game-resume 0x8006CEF4 sdk_card::open_file
//@psx game-resume 0x8006CF04 sdk_card::open_file
//@psx game-resume 0x8006CF0C sdk_card::open_file
//@psx game-resume 0x8006CF1C sdk_card::open_file
//@psx game-resume 0x8006CF24 sdk_card::open_file
//@psx game-resume 0x8006CF34 sdk_card::open_file
//@psx game-resume 0x8006CF44 sdk_card::open_file
//@psx game-resume 0x8006CF4C sdk_card::open_file
void open_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_FILE)
    // addiu sp, -0x38; sw s0-s5; sw ra; move s0, a0; move s2, a1; move s3, a2; lui s4;
    // lw v0, file(s4); move s1, zero; bltz v0, compose; lui a0
    PSX_BLOCK(ctx, 0x8006CE40, 16) {
        move_sp(ctx, -0x38);
        for (uint32_t i = 0; i < 6; ++i)
            CARD_SW(ctx, S0 + i, SP, static_cast<int16_t>(0x18 + 4 * i));
        CARD_SW(ctx, RA, SP, 0x30);
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, S2, reg(ctx, A1), mask(S2, A1));
        li(ctx, S3, reg(ctx, A2), mask(S3, A2));
        lui(ctx, S4, FILE_HANDLE);
        CARD_LW(ctx, V0, S4, lo(FILE_HANDLE));
        li(ctx, S1, 0);
        steps(ctx, 1);
        lui(ctx, A0, MSG_FILE_OPEN);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x8006CE90, 0x8006CE80);
    }
    // jal print; addiu a0, file open
    PSX_RESUME(0x8006CE80)
    PSX_BLOCK(ctx, 0x8006CE80, 2) {
        steps(ctx, 1);
        li(ctx, A0, MSG_FILE_OPEN, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006CE88);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006CE88)
    PSX_BLOCK(ctx, 0x8006CE88, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006CF4C);
    }
    // move a0, s0; lui a1; jal device name; addiu a1, path
    PSX_RESUME(0x8006CE90)
    PSX_BLOCK(ctx, 0x8006CE90, 4) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        lui(ctx, A1, PATH);
        steps(ctx, 1);
        li(ctx, A1, PATH, mask(A1));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006CEA0);
    }
    // lui a0; addiu a0, path; jal append; move a1, s2
    PSX_RESUME(0x8006CEA0)
    PSX_BLOCK(ctx, 0x8006CEA0, 4) {
        la(ctx, A0, PATH);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2), mask(A1, S2));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006CEB0);
    }
    // sw s0, channel(s4)
    PSX_RESUME(0x8006CEB0)
    PSX_BLOCK(ctx, 0x8006CEB0, 1) {
        CARD_SW(ctx, S0, S4, lo(CHANNEL));
        PSX_GOTO(ctx, 0x8006CEB4);
    }
    PSX_RESUME(0x8006CEB4)
    PSX_BLOCK(ctx, 0x8006CEB4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006CEBC);
    }
    // lui a0; addiu a0, path; ori a1, s3, 0x8000; jal open; nop
    PSX_RESUME(0x8006CEBC)
    PSX_BLOCK(ctx, 0x8006CEBC, 5) {
        la(ctx, A0, PATH);
        li(ctx, A1, reg(ctx, S3) | 0x8000, mask(A1, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_OPEN, 0x8006CED0);
    }
    // sw v0, file(s4); bltz v0, failed; nop
    PSX_RESUME(0x8006CED0)
    PSX_BLOCK(ctx, 0x8006CED0, 3) {
        CARD_SW(ctx, V0, S4, lo(FILE_HANDLE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x8006CEE4, 0x8006CEDC);
    }
    // j out; move v0, zero
    PSX_RESUME(0x8006CEDC)
    PSX_BLOCK(ctx, 0x8006CEDC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006CF4C);
    }
    PSX_RESUME(0x8006CEE4)
    PSX_BLOCK(ctx, 0x8006CEE4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_OFF, 0x8006CEEC);
    }
    // jal start info; move a0, s0
    PSX_RESUME(0x8006CEEC)
    PSX_BLOCK(ctx, 0x8006CEEC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, START_INFO, 0x8006CEF4);
    }
    // move a0, zero; move a1, zero; jal collect; addiu a2, sp, 0x10
    PSX_RESUME(0x8006CEF4)
    PSX_BLOCK(ctx, 0x8006CEF4, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + 0x10, mask(A2, SP));
        PSX_CALL(ctx, COLLECT, 0x8006CF04);
    }
    PSX_RESUME(0x8006CF04)
    PSX_BLOCK(ctx, 0x8006CF04, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_ON, 0x8006CF0C);
    }
    // lw v1, 0x10(sp); addiu v0, zero, 3; beq v1, v0, attempt; addiu v0, zero, 2
    PSX_RESUME(0x8006CF0C)
    PSX_BLOCK(ctx, 0x8006CF0C, 4) {
        CARD_LW(ctx, V1, SP, 0x10);
        li(ctx, V0, OUTCOME_NEW_CARD);
        steps(ctx, 1);
        const bool new_card = reg(ctx, V1) == OUTCOME_NEW_CARD;
        li(ctx, V0, OUTCOME_RETRY);
        PSX_BRANCH(ctx, new_card, 0x8006CEB4, 0x8006CF1C);
    }
    PSX_RESUME(0x8006CF1C)
    PSX_BLOCK(ctx, 0x8006CF1C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8006CF34, 0x8006CF24);
    }
    // addiu s1, 1; slti v0, s1, 5; bne v0, zero, attempt; nop
    PSX_RESUME(0x8006CF24)
    PSX_BLOCK(ctx, 0x8006CF24, 4) {
        li(ctx, S1, reg(ctx, S1) + 1, mask(S1));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S1)) < static_cast<int32_t>(OPEN_ATTEMPTS), mask(V0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006CEB4, 0x8006CF34);
    }
    // lw v0, 0x10(sp); nop; bne v0, zero, out; nop
    PSX_RESUME(0x8006CF34)
    PSX_BLOCK(ctx, 0x8006CF34, 4) {
        CARD_LW(ctx, V0, SP, 0x10);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006CF4C, 0x8006CF44);
    }
    // addiu v0, zero, 5; sw v0, 0x10(sp)
    PSX_RESUME(0x8006CF44)
    PSX_BLOCK(ctx, 0x8006CF44, 2) {
        li(ctx, V0, RESULT_OPEN_FAILED);
        CARD_SW(ctx, V0, SP, 0x10);
        PSX_GOTO(ctx, 0x8006CF4C);
    }
    PSX_RESUME(0x8006CF4C)
    PSX_BLOCK(ctx, 0x8006CF4C, 9) {
        CARD_LW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 6; ++i)
            CARD_LW(ctx, S0 + i, SP, static_cast<int16_t>(0x18 + 4 * i));
        steps(ctx, 1);
        move_sp(ctx, 0x38);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
