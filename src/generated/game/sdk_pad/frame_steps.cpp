// The first four steps of a port's frame: address byte, command byte (with the step-1 hooks),
// third byte with the identification check and the data count, first data byte with the
// 0x5A check. Each takes a0 = the record; a negative result finishes the port.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); move s0, a0
bool push_frame(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
        return false;
    li(ctx, S0, reg(ctx, A0), mask(S0, A0));
    return true;
}

// lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
bool pop_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 1);
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// v0 = slot 6; a0 = (s0 + 0xC) + offset (lw v0; lw a0; nop; addiu a0, offset)
bool builder_call(CPUState* ctx, uint32_t offset)
{
    if (!load_global(ctx, V0, SLOT_BUILDER) || !lw(ctx, here(), A0, S0, REC_SUB_RECORDS))
        return false;
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, A0) + offset, mask(A0));
    return true;
}

} // namespace

// Step 0: builder dispatcher (its result is the sub-record builder flag), then the address byte.

//@psx routine sdk_pad::step_address 0x800708BC:0x40
//@psx game 0x800708BC sdk_pad::step_address
//@psx game-resume 0x800708D8 sdk_pad::step_address
//@psx game-resume 0x800708EC sdk_pad::step_address
void step_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_ADDRESS)
    PSX_BLOCK(ctx, 0x800708BC, 7) {
        if (!push_frame(ctx) || !load_global(ctx, V0, SLOT_BUILDER))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x800708D8);
    }
    // sw v0, flag(gp); move a0, s0; jal send; li a1, -2; nop
    PSX_RESUME(0x800708D8)
    PSX_BLOCK(ctx, 0x800708D8, 5) {
        if (!sw(ctx, here(), V0, AT, at_word(ctx, BUILDER_FLAG)))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        li(ctx, A1, 0xFFFFFFFE);
        steps(ctx, 1);
        PSX_CALL(ctx, SEND_BYTE, 0x800708EC);
    }
    PSX_RESUME(0x800708EC)
    PSX_BLOCK(ctx, 0x800708EC, 4) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 1: the hooks for the first polled port, the builder for sub-records 0 and 1, then the
// command byte (pending command, or 0x42).

//@psx routine sdk_pad::step_command 0x800708FC:0xD8
//@psx game 0x800708FC sdk_pad::step_command
//@psx game-resume 0x80070920 sdk_pad::step_command
//@psx game-resume 0x80070934 sdk_pad::step_command
//@psx game-resume 0x80070948 sdk_pad::step_command
//@psx game-resume 0x8007095C sdk_pad::step_command
//@psx game-resume 0x80070970 sdk_pad::step_command
//@psx game-resume 0x80070988 sdk_pad::step_command
//@psx game-resume 0x800709A0 sdk_pad::step_command
//@psx game-resume 0x800709B0 sdk_pad::step_command
//@psx game-resume 0x800709B8 sdk_pad::step_command
//@psx game-resume 0x800709BC sdk_pad::step_command
//@psx game-resume 0x800709C4 sdk_pad::step_command
void step_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_COMMAND)
    // current != first -> builder flag
    PSX_BLOCK(ctx, 0x800708FC, 9) {
        if (!push_frame(ctx) || !lw(ctx, here(), V1, AT, at_word(ctx, CURRENT_PORT)) ||
            !lw(ctx, here(), V0, AT, at_word(ctx, FIRST_PORT)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8007095C, 0x80070920);
    }
    // hook switch 0 -> builder flag
    PSX_RESUME(0x80070920)
    PSX_BLOCK(ctx, 0x80070920, 5) {
        if (!load_global(ctx, V0, STEP1_HOOK_SWITCH))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8007095C, 0x80070934);
    }
    // the first hook, a0 = the record
    PSX_RESUME(0x80070934)
    PSX_BLOCK(ctx, 0x80070934, 5) {
        if (!load_global(ctx, V0, STEP1_HOOK_FIRST))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070948);
    }
    // the second hook
    PSX_RESUME(0x80070948)
    PSX_BLOCK(ctx, 0x80070948, 5) {
        if (!load_global(ctx, V0, STEP1_HOOK_SECOND))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_CALL(ctx, reg(ctx, V0), 0x8007095C);
    }
    // builder flag 0 -> command byte
    PSX_RESUME(0x8007095C)
    PSX_BLOCK(ctx, 0x8007095C, 5) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, BUILDER_FLAG)))
            PSX_LEAVE();
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800709A0, 0x80070970);
    }
    PSX_RESUME(0x80070970)
    PSX_BLOCK(ctx, 0x80070970, 6) {
        if (!builder_call(ctx, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070988);
    }
    PSX_RESUME(0x80070988)
    PSX_BLOCK(ctx, 0x80070988, 6) {
        if (!builder_call(ctx, PORT_RECORD_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x800709A0);
    }
    // v0 = pending command; bnez -> send it
    PSX_RESUME(0x800709A0)
    PSX_BLOCK(ctx, 0x800709A0, 4) {
        lb(ctx, V0, S0, REC_PENDING, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800709B8, 0x800709B0);
    }
    // b send; li a1, 0x42
    PSX_RESUME(0x800709B0)
    PSX_BLOCK(ctx, 0x800709B0, 2) {
        steps(ctx, 1);
        li(ctx, A1, PLAIN_POLL);
        PSX_GOTO(ctx, 0x800709BC);
    }
    PSX_RESUME(0x800709B8)
    PSX_BLOCK(ctx, 0x800709B8, 1) {
        li(ctx, A1, reg(ctx, V0), mask(A1, V0));
        PSX_GOTO(ctx, 0x800709BC);
    }
    // jal exchange; move a0, s0
    PSX_RESUME(0x800709BC)
    PSX_BLOCK(ctx, 0x800709BC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, EXCHANGE_BYTE, 0x800709C4);
    }
    PSX_RESUME(0x800709C4)
    PSX_BLOCK(ctx, 0x800709C4, 4) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 2: builder for sub-records 2 and 3; the third byte (0 with a command pending, else the
// multitap request word); identification upper nibble 0 -> -9; data count 2 x low nibble (32
// for 0). v1 = the byte read.

//@psx routine sdk_pad::step_identify 0x800709D4:0xC0
//@psx game 0x800709D4 sdk_pad::step_identify
//@psx game-resume 0x800709F0 sdk_pad::step_identify
//@psx game-resume 0x80070A08 sdk_pad::step_identify
//@psx game-resume 0x80070A20 sdk_pad::step_identify
//@psx game-resume 0x80070A30 sdk_pad::step_identify
//@psx game-resume 0x80070A38 sdk_pad::step_identify
//@psx game-resume 0x80070A40 sdk_pad::step_identify
//@psx game-resume 0x80070A4C sdk_pad::step_identify
//@psx game-resume 0x80070A58 sdk_pad::step_identify
//@psx game-resume 0x80070A60 sdk_pad::step_identify
//@psx game-resume 0x80070A74 sdk_pad::step_identify
//@psx game-resume 0x80070A84 sdk_pad::step_identify
void step_identify(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_IDENTIFY)
    PSX_BLOCK(ctx, 0x800709D4, 7) {
        if (!push_frame(ctx) || !lw(ctx, here(), V0, AT, at_word(ctx, BUILDER_FLAG)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070A20, 0x800709F0);
    }
    PSX_RESUME(0x800709F0)
    PSX_BLOCK(ctx, 0x800709F0, 6) {
        if (!builder_call(ctx, 2 * PORT_RECORD_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070A08);
    }
    PSX_RESUME(0x80070A08)
    PSX_BLOCK(ctx, 0x80070A08, 6) {
        if (!builder_call(ctx, 3 * PORT_RECORD_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070A20);
    }
    // pending command 0 -> the multitap word
    PSX_RESUME(0x80070A20)
    PSX_BLOCK(ctx, 0x80070A20, 4) {
        lb(ctx, V0, S0, REC_PENDING, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070A38, 0x80070A30);
    }
    // b; move a1, zero
    PSX_RESUME(0x80070A30)
    PSX_BLOCK(ctx, 0x80070A30, 2) {
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_GOTO(ctx, 0x80070A40);
    }
    PSX_RESUME(0x80070A38)
    PSX_BLOCK(ctx, 0x80070A38, 2) {
        if (!load_global(ctx, A1, MULTITAP_REQUEST))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80070A40);
    }
    // jal exchange; move a0, s0; nop
    PSX_RESUME(0x80070A40)
    PSX_BLOCK(ctx, 0x80070A40, 3) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, EXCHANGE_BYTE, 0x80070A4C);
    }
    // bltz v0 -> return it; move v1, v0; nop
    PSX_RESUME(0x80070A4C)
    PSX_BLOCK(ctx, 0x80070A4C, 3) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0), mask(V1, V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070A84, 0x80070A58);
    }
    // andi v0, v1, 0xF0; beqz v0 -> return; li v0, -9
    PSX_RESUME(0x80070A58)
    PSX_BLOCK(ctx, 0x80070A58, 2) {
        const bool unusable = (reg(ctx, V1) & 0xF0) == 0;
        step(ctx, mask(V0, V1));
        li(ctx, V0, static_cast<uint32_t>(ERR_UNUSABLE));
        PSX_BRANCH(ctx, unusable, 0x80070A84, 0x80070A60);
    }
    // count = (v1 & 0xF) << 1; sw count(gp); bnez -> return; move v0, zero
    PSX_RESUME(0x80070A60)
    PSX_BLOCK(ctx, 0x80070A60, 5) {
        li(ctx, V0, reg(ctx, V1) & 0xF, mask(V0, V1));
        li(ctx, V0, reg(ctx, V0) << 1, mask(V0));
        if (!sw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        const bool counted = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, counted, 0x80070A84, 0x80070A74);
    }
    // 0 words mean 16: count 32
    PSX_RESUME(0x80070A74)
    PSX_BLOCK(ctx, 0x80070A74, 4) {
        li(ctx, V0, 32);
        if (!sw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        li(ctx, V0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80070A84);
    }
    PSX_RESUME(0x80070A84)
    PSX_BLOCK(ctx, 0x80070A84, 4) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 3: the first data byte from slot 2 (a1 = 1 for a 0x8n controller polled plainly); the
// answer must be 0x5A or 0x00, else -9.

//@psx routine sdk_pad::step_first_data 0x80070A94:0x8C
//@psx game 0x80070A94 sdk_pad::step_first_data
//@psx game-resume 0x80070AC0 sdk_pad::step_first_data
//@psx game-resume 0x80070ACC sdk_pad::step_first_data
//@psx game-resume 0x80070AE0 sdk_pad::step_first_data
//@psx game-resume 0x80070AEC sdk_pad::step_first_data
//@psx game-resume 0x80070AFC sdk_pad::step_first_data
//@psx game-resume 0x80070B04 sdk_pad::step_first_data
//@psx game-resume 0x80070B0C sdk_pad::step_first_data
//@psx game-resume 0x80070B10 sdk_pad::step_first_data
void step_first_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_FIRST_DATA)
    // a1 = 0; receive[0] >> 4 != 8 -> slot 2
    PSX_BLOCK(ctx, 0x80070A94, 11) {
        if (!push_frame(ctx))
            PSX_LEAVE();
        li(ctx, A1, 0);
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        steps(ctx, 1);
        lb(ctx, V1, V1, 0, false);
        li(ctx, V0, 8);
        li(ctx, V1, reg(ctx, V1) >> 4, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80070ACC, 0x80070AC0);
    }
    // a1 = pending command == 0
    PSX_RESUME(0x80070AC0)
    PSX_BLOCK(ctx, 0x80070AC0, 3) {
        lb(ctx, V0, S0, REC_PENDING, false);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0) == 0, mask(A1, V0));
        PSX_GOTO(ctx, 0x80070ACC);
    }
    // slot 2 (a0 = record, a1)
    PSX_RESUME(0x80070ACC)
    PSX_BLOCK(ctx, 0x80070ACC, 5) {
        if (!load_global(ctx, V0, SLOT_BYTE_TO_SEND))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070AE0);
    }
    // andi a1, v0, 0xFF; jal exchange; move a0, s0
    PSX_RESUME(0x80070AE0)
    PSX_BLOCK(ctx, 0x80070AE0, 3) {
        li(ctx, A1, reg(ctx, V0) & 0xFF, mask(A1, V0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, EXCHANGE_BYTE, 0x80070AEC);
    }
    // 0x5A -> return it
    PSX_RESUME(0x80070AEC)
    PSX_BLOCK(ctx, 0x80070AEC, 4) {
        li(ctx, V1, 0x5A);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80070B10, 0x80070AFC);
    }
    PSX_RESUME(0x80070AFC)
    PSX_BLOCK(ctx, 0x80070AFC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070B10, 0x80070B04);
    }
    PSX_RESUME(0x80070B04)
    PSX_BLOCK(ctx, 0x80070B04, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070B10, 0x80070B0C);
    }
    PSX_RESUME(0x80070B0C)
    PSX_BLOCK(ctx, 0x80070B0C, 1) {
        li(ctx, V0, static_cast<uint32_t>(ERR_UNUSABLE));
        PSX_GOTO(ctx, 0x80070B10);
    }
    PSX_RESUME(0x80070B10)
    PSX_BLOCK(ctx, 0x80070B10, 4) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
