// Asynchronous file operation 3 (status check, open, the 0x34 transfer step, close) and the
// close of the file the synchronous open left open.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t OPEN_MODE_3 = 0x8001;
constexpr uint32_t RESULT_OPEN_FAILED = 5;
} // namespace

// Closes the open file (handle >= 0) and marks none open: v0 -1; else v0 = the state's high half.
//@psx routine sdk_card::close_file 0x8006CF70:0x48
//@psx game 0x8006CF70 sdk_card::close_file
//@psx game-resume 0x8006CF8C sdk_card::close_file
//@psx game-resume 0x8006CF98 sdk_card::close_file
//@psx game-resume 0x8006CFA0 sdk_card::close_file
void close_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_FILE)
    // addiu sp; sw s0; lui v0; lw a0, file(v0); sw ra; bltz a0, out; nop
    PSX_BLOCK(ctx, 0x8006CF70, 7) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        lui(ctx, V0, FILE_HANDLE);
        CARD_LW(ctx, A0, V0, lo(FILE_HANDLE));
        CARD_SW(ctx, RA, SP, 0x14);
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x8006CFA0, 0x8006CF8C);
    }
    // lui s0; jal close; nop
    PSX_RESUME(0x8006CF8C)
    PSX_BLOCK(ctx, 0x8006CF8C, 3) {
        lui(ctx, S0, FILE_HANDLE);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_CLOSE, 0x8006CF98);
    }
    // addiu v0, zero, -1; sw v0, file(s0)
    PSX_RESUME(0x8006CF98)
    PSX_BLOCK(ctx, 0x8006CF98, 2) {
        li(ctx, V0, 0xFFFFFFFF);
        CARD_SW(ctx, V0, S0, lo(FILE_HANDLE));
        PSX_GOTO(ctx, 0x8006CFA0);
    }
    PSX_RESUME(0x8006CFA0)
    PSX_BLOCK(ctx, 0x8006CFA0, 4) {
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start operation 3: a0 channel, a1 file name, a2 buffer, a3 offset, fifth argument count.
// Refuses (message, 0) while busy, with a file open, or on a count or offset not a multiple of
// 128; composes the path (device name + file name, unbounded into the 32-byte buffer).
//@psx routine sdk_card::start_file_op3 0x8006D390:0x120
//@psx game 0x8006D390 sdk_card::start_file_op3
//@psx game-resume 0x8006D3E0 sdk_card::start_file_op3
//@psx game-resume 0x8006D3F0 sdk_card::start_file_op3
//@psx game-resume 0x8006D400 sdk_card::start_file_op3
//@psx game-resume 0x8006D410 sdk_card::start_file_op3
//@psx game-resume 0x8006D420 sdk_card::start_file_op3
//@psx game-resume 0x8006D430 sdk_card::start_file_op3
//@psx game-resume 0x8006D45C sdk_card::start_file_op3
//@psx game-resume 0x8006D464 sdk_card::start_file_op3
//@psx game-resume 0x8006D46C sdk_card::start_file_op3
//@psx game-resume 0x8006D470 sdk_card::start_file_op3
void start_file_op3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_FILE_OP3)
    // addiu sp, -0x38; sw s0-s7; sw ra; move s0-s3, a0-a3; lw s4, 0x48(sp); lui s5;
    // lw v0, op(s5); lui a0; bgtz v0, print; addiu a0, busy
    PSX_BLOCK(ctx, 0x8006D390, 20) {
        move_sp(ctx, -0x38);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_SW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        CARD_SW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 4; ++i)
            li(ctx, S0 + i, reg(ctx, A0 + i), mask(S0 + i, A0 + i));
        CARD_LW(ctx, S4, SP, 0x48);
        lui(ctx, S5, OPERATION);
        CARD_LW(ctx, V0, S5, lo(OPERATION));
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) > 0, 0x8006D464, 0x8006D3E0);
    }
    // lw v0, file(s5); lui a0; bgez v0, print; addiu a0, file open
    PSX_RESUME(0x8006D3E0)
    PSX_BLOCK(ctx, 0x8006D3E0, 4) {
        CARD_LW(ctx, V0, S5, lo(FILE_HANDLE));
        lui(ctx, A0, MSG_FILE_OPEN);
        steps(ctx, 1);
        li(ctx, A0, MSG_FILE_OPEN, mask(A0));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x8006D464, 0x8006D3F0);
    }
    // andi v0, s4, 0x7F; lui a0; bne v0, zero, print; addiu a0, count
    PSX_RESUME(0x8006D3F0)
    PSX_BLOCK(ctx, 0x8006D3F0, 4) {
        li(ctx, V0, reg(ctx, S4) & 0x7F, mask(V0, S4));
        lui(ctx, A0, MSG_COUNT);
        steps(ctx, 1);
        li(ctx, A0, MSG_COUNT, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D464, 0x8006D400);
    }
    // andi v0, s3, 0x7F; lui a0; bne v0, zero, print; addiu a0, offset
    PSX_RESUME(0x8006D400)
    PSX_BLOCK(ctx, 0x8006D400, 4) {
        li(ctx, V0, reg(ctx, S3) & 0x7F, mask(V0, S3));
        lui(ctx, A0, MSG_OFFSET);
        steps(ctx, 1);
        li(ctx, A0, MSG_OFFSET, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D464, 0x8006D410);
    }
    // move a0, s0; lui a1; jal device name; addiu a1, path
    PSX_RESUME(0x8006D410)
    PSX_BLOCK(ctx, 0x8006D410, 4) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        lui(ctx, A1, PATH);
        steps(ctx, 1);
        li(ctx, A1, PATH, mask(A1));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006D420);
    }
    // lui a0; addiu a0, path; jal append; move a1, s1
    PSX_RESUME(0x8006D420)
    PSX_BLOCK(ctx, 0x8006D420, 4) {
        la(ctx, A0, PATH);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1), mask(A1, S1));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006D430);
    }
    // addiu v0, zero, 3; sw v0, op; sw zero, result; sw zero, done; sw s3, offset; sw s2, buffer;
    // sw s4, count; lui a0; addiu a0, step; jal push; sw s0, channel
    PSX_RESUME(0x8006D430)
    PSX_BLOCK(ctx, 0x8006D430, 11) {
        li(ctx, V0, 3);
        CARD_SW(ctx, V0, S5, lo(OPERATION));
        CARD_SW(ctx, ZERO, S5, lo(RESULT));
        CARD_SW(ctx, ZERO, S5, lo(DONE));
        CARD_SW(ctx, S3, S5, lo(FILE_OFFSET));
        CARD_SW(ctx, S2, S5, lo(BUFFER));
        CARD_SW(ctx, S4, S5, lo(BYTE_COUNT));
        la(ctx, A0, FILE_OP3_STEP);
        steps(ctx, 1);
        CARD_SW(ctx, S0, S5, lo(CHANNEL));
        PSX_CALL(ctx, PUSH_STEP, 0x8006D45C);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D45C)
    PSX_BLOCK(ctx, 0x8006D45C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D470);
    }
    PSX_RESUME(0x8006D464)
    PSX_BLOCK(ctx, 0x8006D464, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_PRINT, 0x8006D46C);
    }
    PSX_RESUME(0x8006D46C)
    PSX_BLOCK(ctx, 0x8006D46C, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D470);
    }
    PSX_RESUME(0x8006D470)
    PSX_BLOCK(ctx, 0x8006D470, 11) {
        CARD_LW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_LW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        steps(ctx, 1);
        move_sp(ctx, 0x38);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {
constexpr uint32_t STATE_NEW = 0, STATE_OPEN = 10, STATE_TRANSFER = 11, STATE_CLOSE = 20;
} // namespace

//@psx routine sdk_card::file_op3_step 0x8006D4B0:0x108
//@psx game 0x8006D4B0 sdk_card::file_op3_step
//@psx game-resume 0x8006D4D8 sdk_card::file_op3_step
//@psx game-resume 0x8006D4E4 sdk_card::file_op3_step
//@psx game-resume 0x8006D4F0 sdk_card::file_op3_step
//@psx game-resume 0x8006D4F8 sdk_card::file_op3_step
//@psx game-resume 0x8006D50C sdk_card::file_op3_step
//@psx game-resume 0x8006D514 sdk_card::file_op3_step
//@psx game-resume 0x8006D52C sdk_card::file_op3_step
//@psx game-resume 0x8006D53C sdk_card::file_op3_step
//@psx game-resume 0x8006D548 sdk_card::file_op3_step
//@psx game-resume 0x8006D550 sdk_card::file_op3_step
//@psx game-resume 0x8006D564 sdk_card::file_op3_step
//@psx game-resume 0x8006D56C sdk_card::file_op3_step
//@psx game-resume 0x8006D580 sdk_card::file_op3_step
//@psx game-resume 0x8006D588 sdk_card::file_op3_step
//@psx game-resume 0x8006D590 sdk_card::file_op3_step
//@psx game-resume 0x8006D594 sdk_card::file_op3_step
void file_op3_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILE_OP3_STEP)
    // addiu sp, -0x20; sw s1; move s1, a0; sw s0; addiu s0, zero, 10; sw ra; lw v0, 0(s1); nop;
    // beq v0, s0, open; nop
    PSX_BLOCK(ctx, 0x8006D4B0, 10) {
        move_sp(ctx, -0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S0, SP, 0x10);
        li(ctx, S0, STATE_OPEN);
        CARD_SW(ctx, RA, SP, 0x18);
        CARD_LW(ctx, V0, S1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_OPEN, 0x8006D514, 0x8006D4D8);
    }
    PSX_RESUME(0x8006D4D8)
    PSX_BLOCK(ctx, 0x8006D4D8, 3) {
        li(ctx, V1, STATE_TRANSFER);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_TRANSFER, 0x8006D550, 0x8006D4E4);
    }
    PSX_RESUME(0x8006D4E4)
    PSX_BLOCK(ctx, 0x8006D4E4, 3) {
        li(ctx, V1, STATE_CLOSE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == STATE_CLOSE, 0x8006D56C, 0x8006D4F0);
    }
    PSX_RESUME(0x8006D4F0)
    PSX_BLOCK(ctx, 0x8006D4F0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != STATE_NEW, 0x8006D590, 0x8006D4F8);
    }
    // lui a0; addiu a0, status step; lui at; jal push; sw zero, mark(at)
    PSX_RESUME(0x8006D4F8)
    PSX_BLOCK(ctx, 0x8006D4F8, 5) {
        la(ctx, A0, STATUS_STEP);
        lui(ctx, AT, FILE_OP3_MARK);
        steps(ctx, 1);
        CARD_SW(ctx, ZERO, AT, lo(FILE_OP3_MARK));
        PSX_CALL(ctx, PUSH_STEP, 0x8006D50C);
    }
    // j out0; sw s0, 0(s1)
    PSX_RESUME(0x8006D50C)
    PSX_BLOCK(ctx, 0x8006D50C, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, S0, S1, 0);
        PSX_GOTO(ctx, 0x8006D590);
    }
    // lui s0; addiu s0, op; lw v0, result(s0); nop; bne v0, zero, out1; nop
    PSX_RESUME(0x8006D514)
    PSX_BLOCK(ctx, 0x8006D514, 6) {
        la(ctx, S0, OPERATION);
        CARD_LW(ctx, V0, S0, 4);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D588, 0x8006D52C);
    }
    // lui a0; addiu a0, path; jal open; ori a1, zero, 0x8001
    PSX_RESUME(0x8006D52C)
    PSX_BLOCK(ctx, 0x8006D52C, 4) {
        la(ctx, A0, PATH);
        steps(ctx, 1);
        li(ctx, A1, OPEN_MODE_3);
        PSX_CALL(ctx, CALL_FILE_OPEN, 0x8006D53C);
    }
    // sw v0, file(s0); bgez v0, transfer; addiu v1, zero, 5
    PSX_RESUME(0x8006D53C)
    PSX_BLOCK(ctx, 0x8006D53C, 3) {
        CARD_SW(ctx, V0, S0, 0x10);
        steps(ctx, 1);
        li(ctx, V1, RESULT_OPEN_FAILED);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x8006D550, 0x8006D548);
    }
    // j out1; sw v1, result(s0)
    PSX_RESUME(0x8006D548)
    PSX_BLOCK(ctx, 0x8006D548, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, V1, S0, 4);
        PSX_GOTO(ctx, 0x8006D588);
    }
    // addiu v0, zero, 20; sw v0, 0(s1); lui a0; jal push; addiu a0, transfer step
    PSX_RESUME(0x8006D550)
    PSX_BLOCK(ctx, 0x8006D550, 5) {
        li(ctx, V0, STATE_CLOSE);
        CARD_SW(ctx, V0, S1, 0);
        lui(ctx, A0, WRITE_STEP);
        steps(ctx, 1);
        li(ctx, A0, WRITE_STEP, mask(A0));
        PSX_CALL(ctx, PUSH_STEP, 0x8006D564);
    }
    PSX_RESUME(0x8006D564)
    PSX_BLOCK(ctx, 0x8006D564, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006D590);
    }
    // lui s0; addiu s0, op; lw a0, file(s0); jal close; nop
    PSX_RESUME(0x8006D56C)
    PSX_BLOCK(ctx, 0x8006D56C, 5) {
        la(ctx, S0, OPERATION);
        CARD_LW(ctx, A0, S0, 0x10);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FILE_CLOSE, 0x8006D580);
    }
    // addiu v0, zero, -1; sw v0, file(s0)
    PSX_RESUME(0x8006D580)
    PSX_BLOCK(ctx, 0x8006D580, 2) {
        li(ctx, V0, 0xFFFFFFFF);
        CARD_SW(ctx, V0, S0, 0x10);
        PSX_GOTO(ctx, 0x8006D588);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D588)
    PSX_BLOCK(ctx, 0x8006D588, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D594);
    }
    PSX_RESUME(0x8006D590)
    PSX_BLOCK(ctx, 0x8006D590, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D594);
    }
    PSX_RESUME(0x8006D594)
    PSX_BLOCK(ctx, 0x8006D594, 5) {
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
