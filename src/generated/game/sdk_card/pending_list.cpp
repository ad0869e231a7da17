// The pending-routine list (a four-deep stack of step routines with 16-byte work records) and
// the starters of operations 1, 2, 5 and 6. A starter refuses only while the operation word is
// greater than 0; a refused push still lets it return 1.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {

// addiu sp; sw ra; lui a1; addiu a1, op; lw v0, 0(a1); move a2, a0; blez v0, start; nop
bool channel_start_check(CPUState* ctx)
{
    move_sp(ctx, -0x18);
    if (!sw(ctx, here(), RA, SP, 0x10))
        return false;
    la(ctx, A1, OPERATION);
    if (!lw(ctx, here(), V0, A1, 0))
        return false;
    li(ctx, A2, reg(ctx, A0), mask(A2, A0));
    steps(ctx, 2);
    return true;
}

// lui a0; jal print; addiu a0, message
void print_call(CPUState* ctx, uint32_t message)
{
    lui(ctx, A0, message);
    steps(ctx, 1);
    li(ctx, A0, message, mask(A0));
}

// addiu v0, zero, code; sw v0, 0(a1); sw zero, 4(a1); sw zero, 8(a1); lui a0; addiu a0, step;
// jal push; sw a2, 0xC(a1)
bool channel_start(CPUState* ctx, uint32_t code, uint32_t step_routine)
{
    li(ctx, V0, code);
    if (!sw(ctx, here(), V0, A1, 0) || !sw(ctx, here(), ZERO, A1, 4) || !sw(ctx, here(), ZERO, A1, 8))
        return false;
    la(ctx, A0, step_routine);
    steps(ctx, 1);
    return sw(ctx, here(), A2, A1, 0xC);
}

// lw ra; jr ra; addiu sp
bool return_18(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 0x10))
        return false;
    steps(ctx, 1);
    move_sp(ctx, 0x18);
    return true;
}

} // namespace

// Operation 1 (card status check) on channel a0.
//@psx routine sdk_card::start_status 0x8006C99C:0x64
//@psx game 0x8006C99C sdk_card::start_status
//@psx game-resume 0x8006C9BC sdk_card::start_status
//@psx game-resume 0x8006C9C8 sdk_card::start_status
//@psx game-resume 0x8006C9D0 sdk_card::start_status
//@psx game-resume 0x8006C9F0 sdk_card::start_status
//@psx game-resume 0x8006C9F4 sdk_card::start_status
void start_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_STATUS)
    PSX_BLOCK(ctx, 0x8006C99C, 8) {
        if (!channel_start_check(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x8006C9D0, 0x8006C9BC);
    }
    PSX_RESUME(0x8006C9BC)
    PSX_BLOCK(ctx, 0x8006C9BC, 3) {
        print_call(ctx, MSG_BUSY);
        PSX_CALL(ctx, CALL_PRINT, 0x8006C9C8);
    }
    // j out; move v0, zero
    PSX_RESUME(0x8006C9C8)
    PSX_BLOCK(ctx, 0x8006C9C8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006C9F4);
    }
    PSX_RESUME(0x8006C9D0)
    PSX_BLOCK(ctx, 0x8006C9D0, 8) {
        if (!channel_start(ctx, 1, STATUS_STEP))
            PSX_LEAVE();
        PSX_CALL(ctx, PUSH_STEP, 0x8006C9F0);
    }
    PSX_RESUME(0x8006C9F0)
    PSX_BLOCK(ctx, 0x8006C9F0, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006C9F4);
    }
    PSX_RESUME(0x8006C9F4)
    PSX_BLOCK(ctx, 0x8006C9F4, 3) {
        if (!return_18(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Operation 2 (card information) on channel a0.
//@psx routine sdk_card::start_info 0x8006CBB8:0x64
//@psx game 0x8006CBB8 sdk_card::start_info
//@psx game-resume 0x8006CBD8 sdk_card::start_info
//@psx game-resume 0x8006CBE4 sdk_card::start_info
//@psx game-resume 0x8006CBEC sdk_card::start_info
//@psx game-resume 0x8006CC0C sdk_card::start_info
//@psx game-resume 0x8006CC10 sdk_card::start_info
void start_info(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_INFO)
    PSX_BLOCK(ctx, 0x8006CBB8, 8) {
        if (!channel_start_check(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x8006CBEC, 0x8006CBD8);
    }
    PSX_RESUME(0x8006CBD8)
    PSX_BLOCK(ctx, 0x8006CBD8, 3) {
        print_call(ctx, MSG_BUSY);
        PSX_CALL(ctx, CALL_PRINT, 0x8006CBE4);
    }
    PSX_RESUME(0x8006CBE4)
    PSX_BLOCK(ctx, 0x8006CBE4, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006CC10);
    }
    PSX_RESUME(0x8006CBEC)
    PSX_BLOCK(ctx, 0x8006CBEC, 8) {
        if (!channel_start(ctx, 2, INFO_STEP))
            PSX_LEAVE();
        PSX_CALL(ctx, PUSH_STEP, 0x8006CC0C);
    }
    PSX_RESUME(0x8006CC0C)
    PSX_BLOCK(ctx, 0x8006CC0C, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006CC10);
    }
    PSX_RESUME(0x8006CC10)
    PSX_BLOCK(ctx, 0x8006CC10, 3) {
        if (!return_18(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// Checks of the open-file starters, each loading its message into t1 and branching to the
// print when it fails: lui t1 ...; b<cond> print; addiu t1, message.

// addiu sp; sw ra; lui v1; lw v0, file(v1); lui t1; bltz v0, print; addiu t1
bool open_file_check_file(CPUState* ctx)
{
    move_sp(ctx, -0x18);
    if (!sw(ctx, here(), RA, SP, 0x10))
        return false;
    lui(ctx, V1, OPERATION);
    if (!lw(ctx, here(), V0, V1, lo(FILE_HANDLE)))
        return false;
    lui(ctx, T1, MSG_NO_FILE);
    steps(ctx, 1);
    li(ctx, T1, MSG_NO_FILE, mask(T1));
    return true;
}

// lw v0, op(v1); lui t1; bgtz v0, print; addiu t1
bool open_file_check_busy(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, V1, lo(OPERATION)))
        return false;
    lui(ctx, T1, MSG_BUSY);
    steps(ctx, 1);
    li(ctx, T1, MSG_BUSY, mask(T1));
    return true;
}

// andi v0, a<n>, 0x7F; lui t1; bne v0, zero, print; addiu t1
void open_file_check_frame(CPUState* ctx, uint32_t value_reg, uint32_t message)
{
    li(ctx, V0, reg(ctx, value_reg) & 0x7F, mask(V0, value_reg));
    lui(ctx, T1, message);
    steps(ctx, 1);
    li(ctx, T1, message, mask(T1));
}

// addiu v0, zero, code; sw v0, op(v1); sw zero, result(v1); sw zero, done(v1);
// sw a1, offset(v1); sw a0, buffer(v1); lui a0; addiu a0, step; jal push; sw a2, count(v1)
bool open_file_start(CPUState* ctx, uint32_t code, uint32_t step_routine)
{
    li(ctx, V0, code);
    if (!sw(ctx, here(), V0, V1, lo(OPERATION)) || !sw(ctx, here(), ZERO, V1, lo(RESULT)) ||
        !sw(ctx, here(), ZERO, V1, lo(DONE)) || !sw(ctx, here(), A1, V1, lo(FILE_OFFSET)) ||
        !sw(ctx, here(), A0, V1, lo(BUFFER)))
        return false;
    la(ctx, A0, step_routine);
    steps(ctx, 1);
    return sw(ctx, here(), A2, V1, lo(BYTE_COUNT));
}

} // namespace

// Operation 5 on the open file: a0 buffer, a1 offset, a2 count (multiples of 128).
//@psx routine sdk_card::start_open_file_5 0x8006CFB8:0xB4
//@psx game 0x8006CFB8 sdk_card::start_open_file_5
//@psx game-resume 0x8006CFD4 sdk_card::start_open_file_5
//@psx game-resume 0x8006CFE4 sdk_card::start_open_file_5
//@psx game-resume 0x8006CFF4 sdk_card::start_open_file_5
//@psx game-resume 0x8006D004 sdk_card::start_open_file_5
//@psx game-resume 0x8006D02C sdk_card::start_open_file_5
//@psx game-resume 0x8006D034 sdk_card::start_open_file_5
//@psx game-resume 0x8006D03C sdk_card::start_open_file_5
//@psx game-resume 0x8006D040 sdk_card::start_open_file_5
void start_open_file_5(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_WRITE_OPEN)
    PSX_BLOCK(ctx, 0x8006CFB8, 7) {
        if (!open_file_check_file(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x8006D034, 0x8006CFD4);
    }
    PSX_RESUME(0x8006CFD4)
    PSX_BLOCK(ctx, 0x8006CFD4, 4) {
        if (!open_file_check_busy(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) > 0, 0x8006D034, 0x8006CFE4);
    }
    PSX_RESUME(0x8006CFE4)
    PSX_BLOCK(ctx, 0x8006CFE4, 4) {
        open_file_check_frame(ctx, A2, MSG_COUNT);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D034, 0x8006CFF4);
    }
    PSX_RESUME(0x8006CFF4)
    PSX_BLOCK(ctx, 0x8006CFF4, 4) {
        open_file_check_frame(ctx, A1, MSG_OFFSET);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D034, 0x8006D004);
    }
    PSX_RESUME(0x8006D004)
    PSX_BLOCK(ctx, 0x8006D004, 10) {
        if (!open_file_start(ctx, 5, WRITE_STEP))
            PSX_LEAVE();
        PSX_CALL(ctx, PUSH_STEP, 0x8006D02C);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006D02C)
    PSX_BLOCK(ctx, 0x8006D02C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D040);
    }
    // jal print; move a0, t1
    PSX_RESUME(0x8006D034)
    PSX_BLOCK(ctx, 0x8006D034, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, T1), mask(A0, T1));
        PSX_CALL(ctx, CALL_PRINT, 0x8006D03C);
    }
    PSX_RESUME(0x8006D03C)
    PSX_BLOCK(ctx, 0x8006D03C, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D040);
    }
    PSX_RESUME(0x8006D040)
    PSX_BLOCK(ctx, 0x8006D040, 3) {
        if (!return_18(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Operation 6 on the open file: as operation 5.
//@psx routine sdk_card::start_open_file_6 0x8006D1A4:0xB4
//@psx game 0x8006D1A4 sdk_card::start_open_file_6
//@psx game-resume 0x8006D1C0 sdk_card::start_open_file_6
//@psx game-resume 0x8006D1D0 sdk_card::start_open_file_6
//@psx game-resume 0x8006D1E0 sdk_card::start_open_file_6
//@psx game-resume 0x8006D1F0 sdk_card::start_open_file_6
//@psx game-resume 0x8006D218 sdk_card::start_open_file_6
//@psx game-resume 0x8006D220 sdk_card::start_open_file_6
//@psx game-resume 0x8006D228 sdk_card::start_open_file_6
//@psx game-resume 0x8006D22C sdk_card::start_open_file_6
void start_open_file_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_READ_OPEN)
    PSX_BLOCK(ctx, 0x8006D1A4, 7) {
        if (!open_file_check_file(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x8006D220, 0x8006D1C0);
    }
    PSX_RESUME(0x8006D1C0)
    PSX_BLOCK(ctx, 0x8006D1C0, 4) {
        if (!open_file_check_busy(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) > 0, 0x8006D220, 0x8006D1D0);
    }
    PSX_RESUME(0x8006D1D0)
    PSX_BLOCK(ctx, 0x8006D1D0, 4) {
        open_file_check_frame(ctx, A2, MSG_COUNT);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D220, 0x8006D1E0);
    }
    PSX_RESUME(0x8006D1E0)
    PSX_BLOCK(ctx, 0x8006D1E0, 4) {
        open_file_check_frame(ctx, A1, MSG_OFFSET);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D220, 0x8006D1F0);
    }
    PSX_RESUME(0x8006D1F0)
    PSX_BLOCK(ctx, 0x8006D1F0, 10) {
        if (!open_file_start(ctx, 6, READ_STEP))
            PSX_LEAVE();
        PSX_CALL(ctx, PUSH_STEP, 0x8006D218);
    }
    PSX_RESUME(0x8006D218)
    PSX_BLOCK(ctx, 0x8006D218, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006D22C);
    }
    PSX_RESUME(0x8006D220)
    PSX_BLOCK(ctx, 0x8006D220, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, T1), mask(A0, T1));
        PSX_CALL(ctx, CALL_PRINT, 0x8006D228);
    }
    PSX_RESUME(0x8006D228)
    PSX_BLOCK(ctx, 0x8006D228, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006D22C);
    }
    PSX_RESUME(0x8006D22C)
    PSX_BLOCK(ctx, 0x8006D22C, 3) {
        if (!return_18(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Push a0: index + 1 >= 4 prints and writes nothing; else index, routine word, then the
// work record zeroed from its last word down. v0 = the routine word's address (or the print's).
//@psx routine sdk_card::push_step 0x8006E3C8:0x80
//@psx game 0x8006E3C8 sdk_card::push_step
//@psx game-resume 0x8006E3E8 sdk_card::push_step
//@psx game-resume 0x8006E3F4 sdk_card::push_step
//@psx game-resume 0x8006E3FC sdk_card::push_step
//@psx game-resume 0x8006E428 sdk_card::push_step
//@psx game-resume 0x8006E438 sdk_card::push_step
void push_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PUSH_STEP)
    // addiu sp; lui v1; lw v1, index(v1); sw ra; addiu a3, v1, 1; slti v0, a3, 4;
    // bne v0, zero, push; lui v0
    PSX_BLOCK(ctx, 0x8006E3C8, 8) {
        move_sp(ctx, -0x18);
        lui(ctx, V1, LIST_INDEX);
        CARD_LW(ctx, V1, V1, lo(LIST_INDEX));
        CARD_SW(ctx, RA, SP, 0x10);
        li(ctx, A3, reg(ctx, V1) + 1, mask(A3, V1));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, A3)) < static_cast<int32_t>(LIST_DEPTH), mask(V0, A3));
        steps(ctx, 1);
        lui(ctx, V0, LIST_INDEX);  // delay slot: the branch has read the slti result
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A3)) < static_cast<int32_t>(LIST_DEPTH), 0x8006E3FC,
                   0x8006E3E8);
    }
    // lui a0; jal print; addiu a0, full
    PSX_RESUME(0x8006E3E8)
    PSX_BLOCK(ctx, 0x8006E3E8, 3) {
        lui(ctx, A0, MSG_LIST_FULL);
        steps(ctx, 1);
        li(ctx, A0, MSG_LIST_FULL, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006E3F4);
    }
    PSX_RESUME(0x8006E3F4)
    PSX_BLOCK(ctx, 0x8006E3F4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006E438);
    }
    // sw a3, index(v0); sll v1, a3, 2; lui v0; addiu v0, routines; addu v0, v1; sw a0, 0(v0);
    // sll v1, a3, 4; lui a1; addiu a1, records + 12; addu v1, a1; addiu a2, zero, 3
    PSX_RESUME(0x8006E3FC)
    PSX_BLOCK(ctx, 0x8006E3FC, 11) {
        CARD_SW(ctx, A3, V0, lo(LIST_INDEX));
        li(ctx, V1, reg(ctx, A3) << 2, mask(V1, A3));
        la(ctx, V0, STEP_ROUTINES);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        CARD_SW(ctx, A0, V0, 0);
        li(ctx, V1, reg(ctx, A3) << 4, mask(V1, A3));
        la(ctx, A1, WORK_RECORDS + 12);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A1), mask(V1, A1));
        li(ctx, A2, 3);
        PSX_GOTO(ctx, 0x8006E428);
    }
    // sw zero, 0(v1); addiu a2, -1; bgez a2, self; addiu v1, -4
    PSX_RESUME(0x8006E428)
    PSX_BLOCK(ctx, 0x8006E428, 4) {
        CARD_SW(ctx, ZERO, V1, 0);
        li(ctx, A2, reg(ctx, A2) - 1, mask(A2));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) - 4, mask(V1));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A2)) >= 0, 0x8006E428, 0x8006E438);
    }
    PSX_RESUME(0x8006E438)
    PSX_BLOCK(ctx, 0x8006E438, 3) {
        CARD_LW(ctx, RA, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
