// The synchronous file create and the B0 0x45 call by path: each composes the path in its own
// frame (unbounded: a long name runs on over the status word and the saved registers) and runs
// the card information operation after a failed call, trying again on its outcomes 3 and 2.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t EXISTS_MODE = 1, CREATE_FLAG = 0x200;
constexpr uint32_t RESULT_EXISTS = 6, RESULT_CREATE_FAILED = 7, RESULT_CALL_FAILED = 5;
constexpr uint32_t CHECK_NEW_CARD = 3, CHECK_AGAIN = 2, CHECK_MAX_AGAIN = 4;
constexpr int16_t FRAME_PATH = 0x10, FRAME_STATUS = 0x30;
} // namespace

// Or the bit of the channel word (not the caller's channel) into the port bits:
// lw v0, channel(s3); addiu v1, zero, 1; lw a0, bits(s3); sllv v1, v1, v0; or a0, a0, v1;
// sw a0, bits(s3)  (s3 = the record base)
static bool or_port_bit(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, S3, CHANNEL - OPERATION))
        return false;
    li(ctx, V1, 1);
    if (!lw(ctx, here(), A0, S3, static_cast<int16_t>(PORT_BITS - OPERATION)))
        return false;
    li(ctx, V1, reg(ctx, V1) << (reg(ctx, V0) & 31), mask(V1, V0));
    li(ctx, A0, reg(ctx, A0) | reg(ctx, V1), mask(A0, V1));
    return sw(ctx, here(), A0, S3, static_cast<int16_t>(PORT_BITS - OPERATION));
}

// Create a file: a0 channel, a1 name, a2 size (<< 16 into the mode). -1 busy, 0 created,
// 6 exists, 7 failed with the check at 0, else the check's result.
//@psx routine sdk_card::create_file 0x8006DB10:0x16C
//@psx game 0x8006DB10 sdk_card::create_file
//@psx game-resume 0x8006DB50 sdk_card::create_file
//@psx game-resume 0x8006DB5C sdk_card::create_file
//@psx game-resume 0x8006DB64 sdk_card::create_file
//@psx game-resume 0x8006DB70 sdk_card::create_file
//@psx game-resume 0x8006DB7C sdk_card::create_file
//@psx game-resume 0x8006DBA0 sdk_card::create_file
//@psx game-resume 0x8006DBA8 sdk_card::create_file
//@psx game-resume 0x8006DBB0 sdk_card::create_file
//@psx game-resume 0x8006DBB8 sdk_card::create_file
//@psx game-resume 0x8006DBC8 sdk_card::create_file
//@psx game-resume 0x8006DBD0 sdk_card::create_file
//@psx game-resume 0x8006DBD8 sdk_card::create_file
//@psx game-resume 0x8006DBE0 sdk_card::create_file
//@psx game-resume 0x8006DBE8 sdk_card::create_file
//@psx game-resume 0x8006DBF0 sdk_card::create_file
//@psx game-resume 0x8006DC00 sdk_card::create_file
//@psx game-resume 0x8006DC08 sdk_card::create_file
//@psx game-resume 0x8006DC18 sdk_card::create_file
//@psx game-resume 0x8006DC20 sdk_card::create_file
//@psx game-resume 0x8006DC28 sdk_card::create_file
//@psx game-resume 0x8006DC38 sdk_card::create_file
//@psx game-resume 0x8006DC40 sdk_card::create_file
//@psx game-resume 0x8006DC44 sdk_card::create_file
void create_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_FILE)
    // addiu sp, -0x50; sw s2; move s2, a0; sw s1; move s1, a1; sw s4; move s4, a2; sw s3;
    // lui s3; addiu s3, op; sw ra; sw s0; lw v0, 0(s3); move s0, zero; beq v0, zero, path; nop
    PSX_BLOCK(ctx, 0x8006DB10, 16) {
        move_sp(ctx, -0x50);
        CARD_SW(ctx, S2, SP, 0x40);
        li(ctx, S2, reg(ctx, A0), mask(S2, A0));
        CARD_SW(ctx, S1, SP, 0x3C);
        li(ctx, S1, reg(ctx, A1), mask(S1, A1));
        CARD_SW(ctx, S4, SP, 0x48);
        li(ctx, S4, reg(ctx, A2), mask(S4, A2));
        CARD_SW(ctx, S3, SP, 0x44);
        la(ctx, S3, OPERATION);
        CARD_SW(ctx, RA, SP, 0x4C);
        CARD_SW(ctx, S0, SP, 0x38);
        CARD_LW(ctx, V0, S3, 0);
        li(ctx, S0, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DB64, 0x8006DB50);
    }
    // lui a0; jal print; addiu a0, busy
    PSX_RESUME(0x8006DB50)
    PSX_BLOCK(ctx, 0x8006DB50, 3) {
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006DB5C);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006DB5C)
    PSX_BLOCK(ctx, 0x8006DB5C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006DC44);
    }
    // move a0, s2; jal device name; addiu a1, sp, 0x10
    PSX_RESUME(0x8006DB64)
    PSX_BLOCK(ctx, 0x8006DB64, 3) {
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + FRAME_PATH, mask(A1, SP));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006DB70);
    }
    // addiu a0, sp, 0x10; jal append; move a1, s1
    PSX_RESUME(0x8006DB70)
    PSX_BLOCK(ctx, 0x8006DB70, 3) {
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1), mask(A1, S1));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006DB7C);
    }
    // port bit; addiu a0, sp, 0x10; jal open; addiu a1, zero, 1
    PSX_RESUME(0x8006DB7C)
    PSX_BLOCK(ctx, 0x8006DB7C, 9) {
        if (!or_port_bit(ctx))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        steps(ctx, 1);
        li(ctx, A1, EXISTS_MODE);
        PSX_CALL(ctx, CALL_FILE_OPEN, 0x8006DBA0);
    }
    // bltz v0, create; nop
    PSX_RESUME(0x8006DBA0)
    PSX_BLOCK(ctx, 0x8006DBA0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0x8006DBB8, 0x8006DBA8);
    }
    // jal close; move a0, v0
    PSX_RESUME(0x8006DBA8)
    PSX_BLOCK(ctx, 0x8006DBA8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_CALL(ctx, CALL_FILE_CLOSE, 0x8006DBB0);
    }
    // j out; addiu v0, zero, 6
    PSX_RESUME(0x8006DBB0)
    PSX_BLOCK(ctx, 0x8006DBB0, 2) {
        steps(ctx, 1);
        li(ctx, V0, RESULT_EXISTS);
        PSX_GOTO(ctx, 0x8006DC44);
    }
    // create: sll a1, s4, 16; ori a1, 0x200; jal open; addiu a0, sp, 0x10
    PSX_RESUME(0x8006DBB8)
    PSX_BLOCK(ctx, 0x8006DBB8, 4) {
        li(ctx, A1, reg(ctx, S4) << 16, mask(A1, S4));
        li(ctx, A1, reg(ctx, A1) | CREATE_FLAG, mask(A1));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        PSX_CALL(ctx, CALL_FILE_OPEN, 0x8006DBC8);
    }
    // bltz v0, check; nop
    PSX_RESUME(0x8006DBC8)
    PSX_BLOCK(ctx, 0x8006DBC8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0x8006DBE0, 0x8006DBD0);
    }
    // jal close; move a0, v0
    PSX_RESUME(0x8006DBD0)
    PSX_BLOCK(ctx, 0x8006DBD0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_CALL(ctx, CALL_FILE_CLOSE, 0x8006DBD8);
    }
    // j out; move v0, zero
    PSX_RESUME(0x8006DBD8)
    PSX_BLOCK(ctx, 0x8006DBD8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006DC44);
    }
    // check: jal hook off; nop
    PSX_RESUME(0x8006DBE0)
    PSX_BLOCK(ctx, 0x8006DBE0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_OFF, 0x8006DBE8);
    }
    // jal start information; move a0, s2
    PSX_RESUME(0x8006DBE8)
    PSX_BLOCK(ctx, 0x8006DBE8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        PSX_CALL(ctx, START_INFO, 0x8006DBF0);
    }
    // move a0, zero; move a1, zero; jal collect; addiu a2, sp, 0x30
    PSX_RESUME(0x8006DBF0)
    PSX_BLOCK(ctx, 0x8006DBF0, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + FRAME_STATUS, mask(A2, SP));
        PSX_CALL(ctx, COLLECT, 0x8006DC00);
    }
    // jal hook on; nop
    PSX_RESUME(0x8006DC00)
    PSX_BLOCK(ctx, 0x8006DC00, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_ON, 0x8006DC08);
    }
    // lw v1, 0x30(sp); nop; beq v1, zero, seven; addiu v0, zero, 3
    PSX_RESUME(0x8006DC08)
    PSX_BLOCK(ctx, 0x8006DC08, 4) {
        CARD_LW(ctx, V1, SP, FRAME_STATUS);
        steps(ctx, 2);
        li(ctx, V0, CHECK_NEW_CARD);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006DC40, 0x8006DC18);
    }
    // beq v1, v0, create; addiu v0, zero, 2
    PSX_RESUME(0x8006DC18)
    PSX_BLOCK(ctx, 0x8006DC18, 2) {
        steps(ctx, 1);
        const bool new_card = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, CHECK_AGAIN);
        PSX_BRANCH(ctx, new_card, 0x8006DBB8, 0x8006DC20);
    }
    // bne v1, v0, give up; nop
    PSX_RESUME(0x8006DC20)
    PSX_BLOCK(ctx, 0x8006DC20, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8006DC38, 0x8006DC28);
    }
    // addiu s0, 1; slti v0, s0, 4; bne v0, zero, create; nop
    PSX_RESUME(0x8006DC28)
    PSX_BLOCK(ctx, 0x8006DC28, 4) {
        li(ctx, S0, reg(ctx, S0) + 1, mask(S0));
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(CHECK_MAX_AGAIN), mask(V0, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DBB8, 0x8006DC38);
    }
    // j out; move v0, v1
    PSX_RESUME(0x8006DC38)
    PSX_BLOCK(ctx, 0x8006DC38, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_GOTO(ctx, 0x8006DC44);
    }
    // addiu v0, zero, 7
    PSX_RESUME(0x8006DC40)
    PSX_BLOCK(ctx, 0x8006DC40, 1) {
        li(ctx, V0, RESULT_CREATE_FAILED);
        PSX_GOTO(ctx, 0x8006DC44);
    }
    // lw ra; lw s4; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 0x50
    PSX_RESUME(0x8006DC44)
    PSX_BLOCK(ctx, 0x8006DC44, 8) {
        CARD_LW(ctx, RA, SP, 0x4C);
        CARD_LW(ctx, S4, SP, 0x48);
        CARD_LW(ctx, S3, SP, 0x44);
        CARD_LW(ctx, S2, SP, 0x40);
        CARD_LW(ctx, S1, SP, 0x3C);
        CARD_LW(ctx, S0, SP, 0x38);
        steps(ctx, 1);
        move_sp(ctx, 0x50);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x45 by path: a0 channel, a1 name. -1 busy, 0 the call returned non-zero, 5 failed with
// the check at 0, else the check's result.
//@psx routine sdk_card::path_call_45 0x8006DC7C:0x11C
//@psx game 0x8006DC7C sdk_card::path_call_45
//@psx game-resume 0x8006DCB4 sdk_card::path_call_45
//@psx game-resume 0x8006DCC0 sdk_card::path_call_45
//@psx game-resume 0x8006DCC8 sdk_card::path_call_45
//@psx game-resume 0x8006DCD4 sdk_card::path_call_45
//@psx game-resume 0x8006DCE0 sdk_card::path_call_45
//@psx game-resume 0x8006DCFC sdk_card::path_call_45
//@psx game-resume 0x8006DD04 sdk_card::path_call_45
//@psx game-resume 0x8006DD10 sdk_card::path_call_45
//@psx game-resume 0x8006DD18 sdk_card::path_call_45
//@psx game-resume 0x8006DD20 sdk_card::path_call_45
//@psx game-resume 0x8006DD30 sdk_card::path_call_45
//@psx game-resume 0x8006DD38 sdk_card::path_call_45
//@psx game-resume 0x8006DD48 sdk_card::path_call_45
//@psx game-resume 0x8006DD50 sdk_card::path_call_45
//@psx game-resume 0x8006DD60 sdk_card::path_call_45
//@psx game-resume 0x8006DD68 sdk_card::path_call_45
//@psx game-resume 0x8006DD6C sdk_card::path_call_45
//@psx game-resume 0x8006DD74 sdk_card::path_call_45
//@psx game-resume 0x8006DD78 sdk_card::path_call_45
void path_call_45(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PATH_CALL_45)
    // addiu sp, -0x50; sw s1; move s1, a0; sw s2; move s2, a1; sw s3; lui s3; addiu s3, op;
    // sw ra; sw s0; lw v0, 0(s3); move s0, zero; beq v0, zero, path; nop
    PSX_BLOCK(ctx, 0x8006DC7C, 14) {
        move_sp(ctx, -0x50);
        CARD_SW(ctx, S1, SP, 0x3C);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S2, SP, 0x40);
        li(ctx, S2, reg(ctx, A1), mask(S2, A1));
        CARD_SW(ctx, S3, SP, 0x44);
        la(ctx, S3, OPERATION);
        CARD_SW(ctx, RA, SP, 0x48);
        CARD_SW(ctx, S0, SP, 0x38);
        CARD_LW(ctx, V0, S3, 0);
        li(ctx, S0, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DCC8, 0x8006DCB4);
    }
    // lui a0; jal print; addiu a0, busy
    PSX_RESUME(0x8006DCB4)
    PSX_BLOCK(ctx, 0x8006DCB4, 3) {
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006DCC0);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006DCC0)
    PSX_BLOCK(ctx, 0x8006DCC0, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006DD78);
    }
    // move a0, s1; jal device name; addiu a1, sp, 0x10
    PSX_RESUME(0x8006DCC8)
    PSX_BLOCK(ctx, 0x8006DCC8, 3) {
        li(ctx, A0, reg(ctx, S1), mask(A0, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + FRAME_PATH, mask(A1, SP));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006DCD4);
    }
    // addiu a0, sp, 0x10; jal append; move a1, s2
    PSX_RESUME(0x8006DCD4)
    PSX_BLOCK(ctx, 0x8006DCD4, 3) {
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2), mask(A1, S2));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006DCE0);
    }
    // addiu s2, zero, 3; port bit
    PSX_RESUME(0x8006DCE0)
    PSX_BLOCK(ctx, 0x8006DCE0, 7) {
        li(ctx, S2, CHECK_NEW_CARD);
        if (!or_port_bit(ctx))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006DCFC);
    }
    // call: jal B0 0x45; addiu a0, sp, 0x10
    PSX_RESUME(0x8006DCFC)
    PSX_BLOCK(ctx, 0x8006DCFC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        PSX_CALL(ctx, CALL_FILE_DELETE, 0x8006DD04);
    }
    // sw v0, 0x30(sp); bne v0, zero, zero out; nop
    PSX_RESUME(0x8006DD04)
    PSX_BLOCK(ctx, 0x8006DD04, 3) {
        CARD_SW(ctx, V0, SP, FRAME_STATUS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DD74, 0x8006DD10);
    }
    PSX_RESUME(0x8006DD10)
    PSX_BLOCK(ctx, 0x8006DD10, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_OFF, 0x8006DD18);
    }
    // jal start information; move a0, s1
    PSX_RESUME(0x8006DD18)
    PSX_BLOCK(ctx, 0x8006DD18, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1), mask(A0, S1));
        PSX_CALL(ctx, START_INFO, 0x8006DD20);
    }
    // move a0, zero; move a1, zero; jal collect; addiu a2, sp, 0x30
    PSX_RESUME(0x8006DD20)
    PSX_BLOCK(ctx, 0x8006DD20, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + FRAME_STATUS, mask(A2, SP));
        PSX_CALL(ctx, COLLECT, 0x8006DD30);
    }
    PSX_RESUME(0x8006DD30)
    PSX_BLOCK(ctx, 0x8006DD30, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_ON, 0x8006DD38);
    }
    // lw v1, 0x30(sp); nop; beq v1, s2, call; addiu v0, zero, 2
    PSX_RESUME(0x8006DD38)
    PSX_BLOCK(ctx, 0x8006DD38, 4) {
        CARD_LW(ctx, V1, SP, FRAME_STATUS);
        steps(ctx, 2);
        li(ctx, V0, CHECK_AGAIN);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, S2), 0x8006DCFC, 0x8006DD48);
    }
    // bne v1, v0, not two; nop
    PSX_RESUME(0x8006DD48)
    PSX_BLOCK(ctx, 0x8006DD48, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8006DD60, 0x8006DD50);
    }
    // addiu s0, 1; slti v0, s0, 4; bne v0, zero, call; nop
    PSX_RESUME(0x8006DD50)
    PSX_BLOCK(ctx, 0x8006DD50, 4) {
        li(ctx, S0, reg(ctx, S0) + 1, mask(S0));
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(CHECK_MAX_AGAIN), mask(V0, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DCFC, 0x8006DD60);
    }
    // bne v1, zero, status; addiu v0, zero, 5
    PSX_RESUME(0x8006DD60)
    PSX_BLOCK(ctx, 0x8006DD60, 2) {
        steps(ctx, 1);
        li(ctx, V0, RESULT_CALL_FAILED);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006DD6C, 0x8006DD68);
    }
    // sw v0, 0x30(sp)
    PSX_RESUME(0x8006DD68)
    PSX_BLOCK(ctx, 0x8006DD68, 1) {
        CARD_SW(ctx, V0, SP, FRAME_STATUS);
        PSX_GOTO(ctx, 0x8006DD6C);
    }
    // j out; lw v0, 0x30(sp)
    PSX_RESUME(0x8006DD6C)
    PSX_BLOCK(ctx, 0x8006DD6C, 2) {
        steps(ctx, 1);
        CARD_LW(ctx, V0, SP, FRAME_STATUS);
        PSX_GOTO(ctx, 0x8006DD78);
    }
    // move v0, zero
    PSX_RESUME(0x8006DD74)
    PSX_BLOCK(ctx, 0x8006DD74, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006DD78);
    }
    // lw ra; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 0x50
    PSX_RESUME(0x8006DD78)
    PSX_BLOCK(ctx, 0x8006DD78, 7) {
        CARD_LW(ctx, RA, SP, 0x48);
        CARD_LW(ctx, S3, SP, 0x44);
        CARD_LW(ctx, S2, SP, 0x40);
        CARD_LW(ctx, S1, SP, 0x3C);
        CARD_LW(ctx, S0, SP, 0x38);
        steps(ctx, 1);
        move_sp(ctx, 0x50);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
