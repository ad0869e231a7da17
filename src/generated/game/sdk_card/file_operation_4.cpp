// Asynchronous file operation 4: the twin of operation 3 with the 0x35 transfer step.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t OPEN_MODE_4 = 0x8001;
constexpr uint32_t RESULT_OPEN_FAILED_4 = 5;
constexpr uint32_t STATE_NEW = 0, STATE_OPEN = 10, STATE_TRANSFER = 11, STATE_CLOSE = 20;
} // namespace

// Start operation 4: a0 channel, a1 file name, a2 buffer, a3 offset, fifth argument count.
// Refuses (message, 0) while busy, with a file open, or on a count or offset not a multiple of
// 128; composes the path (device name + file name, unbounded into the 32-byte buffer).
// Unlike operation 3 it keeps a0-a3 in s6, s5, s7, s4, the count in s3 and the record base in s1.
//@psx routine sdk_card::start_file_op4 0x8006D5B8:0x120
//@psx game 0x8006D5B8 sdk_card::start_file_op4
//@psx game-resume 0x8006D60C sdk_card::start_file_op4
//@psx game-resume 0x8006D61C sdk_card::start_file_op4
//@psx game-resume 0x8006D62C sdk_card::start_file_op4
//@psx game-resume 0x8006D63C sdk_card::start_file_op4
//@psx game-resume 0x8006D64C sdk_card::start_file_op4
//@psx game-resume 0x8006D65C sdk_card::start_file_op4
//@psx game-resume 0x8006D688 sdk_card::start_file_op4
//@psx game-resume 0x8006D690 sdk_card::start_file_op4
//@psx game-resume 0x8006D698 sdk_card::start_file_op4
//@psx game-resume 0x8006D69C sdk_card::start_file_op4
void start_file_op4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_FILE_OP4)
    // addiu sp, -0x38; sw s0-s7; sw ra; move s6, a0; move s5, a1; move s7, a2; move s4, a3;
    // lw s3, 0x48(sp); lui s1; addiu s1, op; lw v0, 0(s1); lui a0; bgtz v0, print; addiu a0, busy
    PSX_BLOCK(ctx, 0x8006D5B8, 21) {
        move_sp(ctx, -0x38);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_SW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        CARD_SW(ctx, RA, SP, 0x30);
        li(ctx, S6, reg(ctx, A0), mask(S6, A0));
        li(ctx, S5, reg(ctx, A1), mask(S5, A1));
        li(ctx, S7, reg(ctx, A2), mask(S7, A2));
        li(ctx, S4, reg(ctx, A3), mask(S4, A3));
        CARD_LW(ctx, S3, SP, 0x48);
        la(ctx, S1, OPERATION);
        CARD_LW(ctx, V0, S1, 0);
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) > 0, 0x8006D690, 0x8006D60C);
    }
    // lw v0, file(s1); lui a0; bgez v0, print; addiu a0, file open
    PSX_RESUME(0x8006D60C)
    PSX_BLOCK(ctx, 0x8006D60C, 4) {
        CARD_LW(ctx, V0, S1, FILE_HANDLE - OPERATION);
        lui(ctx, A0, MSG_FILE_OPEN);
        steps(ctx, 1);
        li(ctx, A0, MSG_FILE_OPEN, mask(A0));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x8006D690, 0x8006D61C);
    }
    // andi v0, s3, 0x7F; lui a0; bne v0, zero, print; addiu a0, count
    PSX_RESUME(0x8006D61C)
    PSX_BLOCK(ctx, 0x8006D61C, 4) {
        li(ctx, V0, reg(ctx, S3) & 0x7F, mask(V0, S3));
        lui(ctx, A0, MSG_COUNT);
        steps(ctx, 1);
        li(ctx, A0, MSG_COUNT, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D690, 0x8006D62C);
    }
    // andi v0, s4, 0x7F; lui a0; bne v0, zero, print; addiu a0, offset
    PSX_RESUME(0x8006D62C)
    PSX_BLOCK(ctx, 0x8006D62C, 4) {
        li(ctx, V0, reg(ctx, S4) & 0x7F, mask(V0, S4));
        lui(ctx, A0, MSG_OFFSET);
        steps(ctx, 1);
        li(ctx, A0, MSG_OFFSET, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D690, 0x8006D63C);
    }
    // move a0, s6; lui a1; jal device name; addiu a1, path
    PSX_RESUME(0x8006D63C)
    PSX_BLOCK(ctx, 0x8006D63C, 4) {
        li(ctx, A0, reg(ctx, S6), mask(A0, S6));
        lui(ctx, A1, PATH);
        steps(ctx, 1);
        li(ctx, A1, PATH, mask(A1));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006D64C);
    }
    // lui a0; addiu a0, path; jal append; move a1, s5
    PSX_RESUME(0x8006D64C)
    PSX_BLOCK(ctx, 0x8006D64C, 4) {
        la(ctx, A0, PATH);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S5), mask(A1, S5));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006D65C);
    }
    // addiu v0, zero, 4; sw v0, 0(s1); sw zero, 4(s1); sw zero, 8(s1); sw s4, 0x14(s1);
    // sw s7, 0x1C(s1); sw s3, 0x18(s1); lui a0; addiu a0, step; jal push; sw s6, 0xC(s1)
    PSX_RESUME(0x8006D65C)
    PSX_BLOCK(ctx, 0x8006D65C, 11) {
        li(ctx, V0, 4);
        CARD_SW(ctx, V0, S1, 0);
        CARD_SW(ctx, ZERO, S1, RESULT - OPERATION);
        CARD_SW(ctx, ZERO, S1, DONE - OPERATION);
        CARD_SW(ctx, S4, S1, FILE_OFFSET - OPERATION);
        CARD_SW(ctx, S7, S1, BUFFER - OPERATION);
        CARD_SW(ctx, S3, S1, BYTE_COUNT - OPERATION);
        la(ctx, A0, FILE_OP4_STEP);
        steps(ctx, 1);
        CARD_SW(ctx, S6, S1, CHANNEL - OPERATION);
        PSX_CALL(ctx, PUSH_STEP, 0x8006D688);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D688)
    PSX_BLOCK(ctx, 0x8006D688, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D69C);
    }
    PSX_RESUME(0x8006D690)
    PSX_BLOCK(ctx, 0x8006D690, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_PRINT, 0x8006D698);
    }
    PSX_RESUME(0x8006D698)
    PSX_BLOCK(ctx, 0x8006D698, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D69C);
    }
    PSX_RESUME(0x8006D69C)
    PSX_BLOCK(ctx, 0x8006D69C, 11) {
        CARD_LW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_LW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        steps(ctx, 1);
        move_sp(ctx, 0x38);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


//@psx routine sdk_card::file_op4_step 0x8006D6D8:0x108
//@psx game 0x8006D6D8 sdk_card::file_op4_step
//@psx game-resume 0x8006D700 sdk_card::file_op4_step
//@psx game-resume 0x8006D70C sdk_card::file_op4_step
//@psx game-resume 0x8006D718 sdk_card::file_op4_step
//@psx game-resume 0x8006D720 sdk_card::file_op4_step
//@psx game-resume 0x8006D734 sdk_card::file_op4_step
//@psx game-resume 0x8006D73C sdk_card::file_op4_step
//@psx game-resume 0x8006D754 sdk_card::file_op4_step
//@psx game-resume 0x8006D764 sdk_card::file_op4_step
//@psx game-resume 0x8006D770 sdk_card::file_op4_step
//@psx game-resume 0x8006D778 sdk_card::file_op4_step
//@psx game-resume 0x8006D78C sdk_card::file_op4_step
//@psx game-resume 0x8006D794 sdk_card::file_op4_step
//@psx game-resume 0x8006D7A8 sdk_card::file_op4_step
//@psx game-resume 0x8006D7B0 sdk_card::file_op4_step
//@psx game-resume 0x8006D7B8 sdk_card::file_op4_step
//@psx game-resume 0x8006D7BC sdk_card::file_op4_step
void file_op4_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILE_OP4_STEP)
    // addiu sp, -0x20; sw s1; move s1, a0; sw s0; addiu s0, zero, 10; sw ra; lw v0, 0(s1); nop;
    // beq v0, s0, open; nop
    PSX_BLOCK(ctx, 0x8006D6D8, 10) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S0, SP, 0x10);
        li(ctx, S0, STATE_OPEN);
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_OPEN, 0x8006D73C, 0x8006D700);
    }
    PSX_RESUME(0x8006D700)
    PSX_BLOCK(ctx, 0x8006D700, 3) {
        li(ctx, V1, STATE_TRANSFER);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_TRANSFER, 0x8006D778, 0x8006D70C);
    }
    PSX_RESUME(0x8006D70C)
    PSX_BLOCK(ctx, 0x8006D70C, 3) {
        li(ctx, V1, STATE_CLOSE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_CLOSE, 0x8006D794, 0x8006D718);
    }
    PSX_RESUME(0x8006D718)
    PSX_BLOCK(ctx, 0x8006D718, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != STATE_NEW, 0x8006D7B8, 0x8006D720);
    }
    // lui a0; addiu a0, status step; lui at; jal push; sw zero, mark(at)
    PSX_RESUME(0x8006D720)
    PSX_BLOCK(ctx, 0x8006D720, 5) {
        la(ctx, A0, STATUS_STEP);
        lui(ctx, AT, FILE_OP4_MARK);
        steps(ctx, 1);
        CARD_SW(ctx, ZERO, AT, lo(FILE_OP4_MARK));
        PSX_CALL(ctx, PUSH_STEP, 0x8006D734);
    }
    // j out0; sw s0, 0(s1)
    PSX_RESUME(0x8006D734)
    PSX_BLOCK(ctx, 0x8006D734, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, S0, S1, 0);
        PSX_GOTO(ctx, 0x8006D7B8);
    }
    // lui s0; addiu s0, op; lw v0, result(s0); nop; bne v0, zero, out1; nop
    PSX_RESUME(0x8006D73C)
    PSX_BLOCK(ctx, 0x8006D73C, 6) {
        la(ctx, S0, OPERATION);
        CARD_LW(ctx, V0, S0, 4);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D7B0, 0x8006D754);
    }
    // lui a0; addiu a0, path; jal open; ori a1, zero, 0x8001
    PSX_RESUME(0x8006D754)
    PSX_BLOCK(ctx, 0x8006D754, 4) {
        la(ctx, A0, PATH);
        steps(ctx, 1);
        li(ctx, A1, OPEN_MODE_4);
        PSX_CALL(ctx, CALL_FILE_OPEN, 0x8006D764);
    }
    // sw v0, file(s0); bgez v0, transfer; addiu v1, zero, 5
    PSX_RESUME(0x8006D764)
    PSX_BLOCK(ctx, 0x8006D764, 3) {
        CARD_SW(ctx, V0, S0, 0x10);
        steps(ctx, 1);
        li(ctx, V1, RESULT_OPEN_FAILED_4);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x8006D778, 0x8006D770);
    }
    // j out1; sw v1, result(s0)
    PSX_RESUME(0x8006D770)
    PSX_BLOCK(ctx, 0x8006D770, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, V1, S0, 4);
        PSX_GOTO(ctx, 0x8006D7B0);
    }
    // addiu v0, zero, 20; sw v0, 0(s1); lui a0; jal push; addiu a0, transfer step
    PSX_RESUME(0x8006D778)
    PSX_BLOCK(ctx, 0x8006D778, 5) {
        li(ctx, V0, STATE_CLOSE);
        CARD_SW(ctx, V0, S1, 0);
        lui(ctx, A0, READ_STEP);
        steps(ctx, 1);
        li(ctx, A0, READ_STEP, mask(A0));
        PSX_CALL(ctx, PUSH_STEP, 0x8006D78C);
    }
    PSX_RESUME(0x8006D78C)
    PSX_BLOCK(ctx, 0x8006D78C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006D7B8);
    }
    // lui s0; addiu s0, op; lw a0, file(s0); jal close; nop
    PSX_RESUME(0x8006D794)
    PSX_BLOCK(ctx, 0x8006D794, 5) {
        la(ctx, S0, OPERATION);
        CARD_LW(ctx, A0, S0, 0x10);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_CLOSE, 0x8006D7A8);
    }
    // addiu v0, zero, -1; sw v0, file(s0)
    PSX_RESUME(0x8006D7A8)
    PSX_BLOCK(ctx, 0x8006D7A8, 2) {
        li(ctx, V0, 0xFFFFFFFF);
        CARD_SW(ctx, V0, S0, 0x10);
        PSX_GOTO(ctx, 0x8006D7B0);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D7B0)
    PSX_BLOCK(ctx, 0x8006D7B0, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D7BC);
    }
    PSX_RESUME(0x8006D7B8)
    PSX_BLOCK(ctx, 0x8006D7B8, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D7BC);
    }
    PSX_RESUME(0x8006D7BC)
    PSX_BLOCK(ctx, 0x8006D7BC, 5) {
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
