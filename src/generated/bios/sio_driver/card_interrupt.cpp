// The interrupt side of the card transfers: the data-phase service called from the exception
// entry's slot, the two verifiers and the card interrupt handler that runs one step per
// acknowledge and ends the transfer on the step's result.
#include "sio_blocks.h"

namespace sio {

namespace {

// The data phase receives bytes 0-126 (step 12 reads the last) and sends all 128.
constexpr uint32_t RECEIVE_BYTES = 127, SEND_BYTES = 128;
// Current TCB: the word at 0x108 points to a block whose first word is the TCB.
constexpr int16_t W_PROCESS = 0x108;
constexpr int16_t TCB_AT = 0x0C, TCB_V0 = 0x10, TCB_V1 = 0x14, TCB_RA = 0x84, TCB_EPC = 0x88;
// The handler's frame: s0-s4 at 16-32, ra at 36.
constexpr int16_t FRAME = 40, F_S0 = 16, F_S1 = 20, F_S2 = 24, F_S3 = 28, F_S4 = 32, F_RA = 36;
constexpr uint32_t FAILURE_CODE = 0x21;

constexpr uint32_t DECLINE = 0x369C, EXCEPTION_RETURN = 0x36A4;
constexpr uint32_t HANDLER_STEP_DONE = 0x3970, HANDLER_SUCCESS = 0x39AC, HANDLER_SILENT_FAILURE = 0x3938,
                   HANDLER_RETURN = 0x398C;

// The XOR of v0's byte into the checksum word named at 0x4C34, the I_STAT acknowledge and the
// byte count; at = (count < limit). Uses only at, v0 and v1.
bool fold_and_count(CPUState* ctx, uint32_t limit)
{
    if (!lw_(ctx, V1, ZERO, W_DATA_CHECKSUM) || !lw_(ctx, AT, V1, 0))
        return false;
    steps(ctx, 1);
    set(ctx, AT, reg(ctx, AT) ^ reg(ctx, V0));
    if (!sw_(ctx, AT, V1, 0))
        return false;
    steps(ctx, 2);
    set(ctx, V1, IO_UNCACHED);
    set(ctx, AT, IRQ_SIO_CLEAR);
    if (!sw_(ctx, AT, V1, I_STAT) || !lw_(ctx, V0, ZERO, W_DATA_COUNT))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) + 1);
    if (!sw_(ctx, V0, ZERO, W_DATA_COUNT))
        return false;
    steps(ctx, 1);
    set(ctx, AT, int32_t(reg(ctx, V0)) < int32_t(limit) ? 1 : 0);
    return true;
}

// CTRL |= 0x10 through at; v1 holds 0x1F800000.
bool data_ack(CPUState* ctx)
{
    if (!lhu_(ctx, AT, V1, SIO_CTRL))
        return false;
    steps(ctx, 1);
    set(ctx, AT, reg(ctx, AT) | CTRL_ACK);
    return sh_(ctx, AT, V1, SIO_CTRL);
}

// I_STAT = 0xFFFFFF7F; t2 = I_MASK (t0 = 0xBF800000, t1 = 0xFFFFFF7F).
bool clear_line_read_mask(CPUState* ctx)
{
    steps(ctx, 2);
    set(ctx, T0, IO_UNCACHED);
    set(ctx, T1, IRQ_SIO_CLEAR);
    return sw_(ctx, T1, T0, I_STAT) && lw_(ctx, T2, T0, I_MASK);
}

} // namespace

// Data-phase service: while 0x4C40 is set and line 7 is pending and enabled, one data byte
// per interrupt, then the return from the exception; otherwise it declines (v0, v1 changed).
//@psx routine sio::data_phase 0x3554:0x184
//@psx bios 0x00003554 sio::data_phase
//@psx cont sio::data_phase 0x3554 0x3568
//@psx cont sio::data_phase 0x3554 0x357C
//@psx cont sio::data_phase 0x3554 0x3590
//@psx cont sio::data_phase 0x3554 0x35AC
//@psx cont sio::data_phase 0x3554 0x35B4
//@psx cont sio::data_phase 0x3554 0x3620
//@psx cont sio::data_phase 0x3554 0x3628
//@psx cont sio::data_phase 0x3554 0x3694
//@psx cont sio::data_phase 0x3554 0x369C
//@psx cont sio::data_phase 0x3554 0x36A4
void data_phase(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3554)
    S_BLOCK(ctx, 0x3554, 0x3568) {
        if (!lw_(ctx, V0, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x369C, 0xBFC21670, 0x3568, 0xBFC2153C);
    }
    PSX_RESUME(0xBFC2153C)
    S_BLOCK(ctx, 0x3568, 0x357C) {
        steps(ctx, 1);
        set(ctx, V1, IO_UNCACHED);
        if (!lw_(ctx, V0, V1, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x369C, 0xBFC21670, 0x357C, 0xBFC21550);
    }
    PSX_RESUME(0xBFC21550)
    S_BLOCK(ctx, 0x357C, 0x3590) {
        if (!lw_(ctx, V0, V1, I_MASK))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x369C, 0xBFC21670, 0x3590, 0xBFC21564);
    }
    // The direction: the port status byte named at 0x4C3C; 2 receives, 4 sends.
    PSX_RESUME(0xBFC21564)
    S_BLOCK(ctx, 0x3590, 0x35AC) {
        if (!lw_(ctx, V0, ZERO, W_DATA_DIRECTION))
            PSX_LEAVE();
        lbu_(ctx, V0, V0, 0);
        rest(ctx); // li v1, 2; beq v0, v1, 0x3628; addiu v1, v1, 2
        const bool receiving = reg(ctx, V0) == STATUS_READ;
        set(ctx, V1, STATUS_WRITE);
        S_BRANCH(ctx, receiving, 0x3628, 0xBFC215FC, 0x35AC, 0xBFC21580);
    }
    // Any other status declines.
    PSX_RESUME(0xBFC21580)
    S_BLOCK(ctx, 0x35AC, 0x35B4) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x369C, 0xBFC21670, 0x35B4, 0xBFC21588);
    }
    // Sending: the next buffer byte out, folded into the checksum.
    PSX_RESUME(0xBFC21588)
    S_BLOCK(ctx, 0x35B4, 0x3620) {
        if (!lw_(ctx, AT, ZERO, W_DATA_CURSOR))
            PSX_LEAVE();
        lbu_(ctx, V0, AT, 0);
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, AT) + 1);
        if (!sw_(ctx, AT, ZERO, W_DATA_CURSOR))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V1, IO_BASE);
        lbu_(ctx, ZERO, V1, SIO_DATA);
        sb_(ctx, V0, V1, SIO_DATA);
        if (!data_ack(ctx) || !fold_and_count(ctx, SEND_BYTES))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, AT) != 0, 0x36A4, 0xBFC21678, 0x3620, 0xBFC215F4);
    }
    // j 0x36A4; sw zero, 0x4C40(zero)
    PSX_RESUME(0xBFC215F4)
    S_BLOCK(ctx, 0x3620, 0x3628) {
        steps(ctx, 1);
        if (!sw_(ctx, ZERO, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        S_GOTO(ctx, 0x36A4, 0xBFC21678);
    }
    // Receiving: the card's byte into the buffer, 0x00 out to clock the next one.
    PSX_RESUME(0xBFC215FC)
    S_BLOCK(ctx, 0x3628, 0x3694) {
        steps(ctx, 1);
        set(ctx, V1, IO_BASE);
        lbu_(ctx, V0, V1, SIO_DATA);
        if (!lw_(ctx, AT, ZERO, W_DATA_CURSOR))
            PSX_LEAVE();
        sb_(ctx, V0, AT, 0);
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, AT) + 1);
        if (!sw_(ctx, AT, ZERO, W_DATA_CURSOR))
            PSX_LEAVE();
        sb_(ctx, ZERO, V1, SIO_DATA);
        if (!data_ack(ctx) || !fold_and_count(ctx, RECEIVE_BYTES))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, AT) != 0, 0x36A4, 0xBFC21678, 0x3694, 0xBFC21668);
    }
    // j 0x36A4; sw zero, 0x4C40(zero)
    PSX_RESUME(0xBFC21668)
    S_BLOCK(ctx, 0x3694, 0x369C) {
        steps(ctx, 1);
        if (!sw_(ctx, ZERO, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        S_GOTO(ctx, 0x36A4, 0xBFC21678);
    }
    // Declined: jr ra; nop
    PSX_RESUME(0xBFC21670)
    S_BLOCK(ctx, 0x369C, 0x36A4) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    // Return from the exception with at, v0, v1 and ra of the current TCB.
    PSX_RESUME(0xBFC21678)
    S_BLOCK(ctx, 0x36A4, 0x36D8) {
        if (!lw_(ctx, K0, ZERO, W_PROCESS) || !lw_(ctx, K0, K0, 0) || !lw_(ctx, AT, K0, TCB_AT) ||
            !lw_(ctx, V0, K0, TCB_V0) || !lw_(ctx, V1, K0, TCB_V1) || !lw_(ctx, RA, K0, TCB_RA) ||
            !lw_(ctx, K0, K0, TCB_EPC))
            PSX_LEAVE();
        rest(ctx); // nop; jr k0; rfe (and the estimate's padding)
        const uint32_t sr = ctx->cop0[COP0_SR];
        ctx->cop0[COP0_SR] = (sr & ~0x0Fu) | ((sr >> 2) & 0x0Fu);
        psx_rfe_mark_escape();
        PSX_JUMP(ctx, reg(ctx, K0));
    }
    PSX_ROUTINE_END(ctx)
}

// Card verifier: 1 when line 7 is enabled and pending and the data phase is off.
//@psx routine sio::card_verifier 0x36D8:0x44
//@psx bios 0x000036D8 sio::card_verifier
//@psx cont sio::card_verifier 0x36D8 0x36F0
//@psx cont sio::card_verifier 0x36D8 0x3704
//@psx cont sio::card_verifier 0x36D8 0x3714
void card_verifier(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x36D8)
    S_BLOCK(ctx, 0x36D8, 0x36F0) {
        steps(ctx, 1);
        set(ctx, V1, IO_UNCACHED);
        if (!lw_(ctx, V0, V1, I_MASK))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x3714, 0xBFC216E8, 0x36F0, 0xBFC216C4);
    }
    PSX_RESUME(0xBFC216C4)
    S_BLOCK(ctx, 0x36F0, 0x3704) {
        if (!lw_(ctx, V0, V1, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x3714, 0xBFC216E8, 0x3704, 0xBFC216D8);
    }
    // lw v0, 0x4C40; nop; jr ra; sltiu v0, v0, 1
    PSX_RESUME(0xBFC216D8)
    S_BLOCK(ctx, 0x3704, 0x3714) {
        if (!lw_(ctx, V0, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC216E8)
    S_BLOCK(ctx, 0x3714, 0x371C) {
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Vertical-blank verifier: 0 when line 0 is masked, else I_STAT & 1.
//@psx routine sio::vblank_verifier 0x371C:0x2C
//@psx bios 0x0000371C sio::vblank_verifier
//@psx cont sio::vblank_verifier 0x371C 0x3734
//@psx cont sio::vblank_verifier 0x371C 0x3740
void vblank_verifier(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x371C)
    S_BLOCK(ctx, 0x371C, 0x3734) {
        steps(ctx, 1);
        set(ctx, V1, IO_UNCACHED);
        if (!lw_(ctx, V0, V1, I_MASK))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_VBLANK);
        S_BRANCH(ctx, reg(ctx, V0) == 0, 0x3740, 0xBFC21714, 0x3734, 0xBFC21708);
    }
    // lw v0, I_STAT(v1); jr ra; andi v0, v0, 1
    PSX_RESUME(0xBFC21708)
    S_BLOCK(ctx, 0x3734, 0x3740) {
        if (!lw_(ctx, V0, V1, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & IRQ_VBLANK);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC21714)
    S_BLOCK(ctx, 0x3740, 0x3748) {
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Card interrupt handler, frame allocation: addiu sp, sp, -40.
//@psx routine sio::card_handler 0x3834:0x4
//@psx bios 0x00003834 sio::card_handler
void card_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3834)
    S_BLOCK(ctx, 0x3834, 0x3838) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        S_RUN_ON(ctx, 0x3838);
    }
    PSX_ROUTINE_END(ctx)
}

// The saves, p in s0, the port-select bit; t1 = CTRL | bit | 0x12 (written next).
//@psx routine sio::card_handler_select 0x3838:0x38
//@psx bios 0x00003838 sio::card_handler_select
void card_handler_select(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3838)
    S_BLOCK(ctx, 0x3838, 0x3870) {
        if (!sw_(ctx, S0, SP, F_S0) || !sw_(ctx, S1, SP, F_S1) || !sw_(ctx, S2, SP, F_S2) ||
            !sw_(ctx, S3, SP, F_S3) || !sw_(ctx, S4, SP, F_S4) || !sw_(ctx, RA, SP, F_RA) ||
            !lw_(ctx, S0, ZERO, W_PORT))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T0, port_select(reg(ctx, S0)));
        if (!sw_(ctx, T0, ZERO, W_PORT_SELECT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, S1, IO_BASE);
        if (!lhu_(ctx, T1, S1, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, reg(ctx, T1) | reg(ctx, T0) | CTRL_HANDLER);
        S_RUN_ON(ctx, 0x3870);
    }
    PSX_ROUTINE_END(ctx)
}

// CTRL written, the pre-step wait, the step, and the outcome's first decisions.
//@psx routine sio::card_handler_step 0x3870:0xCC
//@psx bios 0x00003870 sio::card_handler_step
//@psx cont sio::card_handler_step 0x3870 0x388C
//@psx cont sio::card_handler_step 0x3870 0x3894
//@psx cont sio::card_handler_step 0x3870 0x38C0
//@psx cont sio::card_handler_step 0x3870 0x38C8
//@psx cont sio::card_handler_step 0x3870 0x38E0
//@psx cont sio::card_handler_step 0x3870 0x38F8
//@psx cont sio::card_handler_step 0x3870 0x392C
void card_handler_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3870)
    // sh t1, CTRL(s1); lw s2, 0x4C04; ...; beqz s2, 0x3894; li s3, 1
    S_BLOCK(ctx, 0x3870, 0x388C) {
        if (!sh_(ctx, T1, S1, SIO_CTRL) || !lw_(ctx, S2, ZERO, W_PRE_STEP_WAIT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, S3, 1);
        S_BRANCH(ctx, reg(ctx, S2) == 0, 0x3894, 0xBFC21868, 0x388C, 0xBFC21860);
    }
    // One turn of the wait: bne s3, s2, 0x388C; addiu s3, s3, 1
    PSX_RESUME(0xBFC21860)
    S_BLOCK(ctx, 0x388C, 0x3894) {
        rest(ctx);
        const bool again = reg(ctx, S3) != reg(ctx, S2);
        set(ctx, S3, reg(ctx, S3) + 1);
        S_BRANCH(ctx, again, 0x388C, 0xBFC21860, 0x3894, 0xBFC21868);
    }
    // The step counter advanced, the port's step called.
    PSX_RESUME(0xBFC21868)
    S_BLOCK(ctx, 0x3894, 0x38C0) {
        if (!lw_(ctx, T1, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) + 1);
        if (!sw_(ctx, T1, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S0) << 2);
        if (!lw_(ctx, T3, T2, T_STEP_ENTRY))
            PSX_LEAVE();
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, T3), ret(0x38C0));
    }
    // beqz v0, 0x3970; nop
    PSX_RESUME(0xBFC21894)
    S_BLOCK(ctx, 0x38C0, 0x38C8) {
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, V0) == 0, HANDLER_STEP_DONE, 0x38C8, 0xBFC2189C);
    }
    // The transfer ends: sw zero, 0x4C5C; sh zero, CTRL(s1); li t0, 1; beq v0, t0, 0x39AC; nop
    PSX_RESUME(0xBFC2189C)
    S_BLOCK(ctx, 0x38C8, 0x38E0) {
        if (!sw_(ctx, ZERO, ZERO, W_ACTIVE) || !sh_(ctx, ZERO, S1, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T0, 1);
        S_BRANCH_OUT(ctx, reg(ctx, V0) == reg(ctx, T0), HANDLER_SUCCESS, 0x38E0, 0xBFC218B4);
    }
    // Failure: silent when the step delivered its own event.
    PSX_RESUME(0xBFC218B4)
    S_BLOCK(ctx, 0x38E0, 0x38F8) {
        if (!lw_(ctx, T1, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T1) != 0, HANDLER_SILENT_FAILURE, 0x38F8, 0xBFC218CC);
    }
    PSX_RESUME(0xBFC218CC)
    S_BLOCK(ctx, 0x38F8, 0x392C) {
        if (!sw_(ctx, ZERO, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T0, STATUS_FAILED);
        sb_(ctx, T0, S0, B_PORT_STATUS);
        if (!sw_(ctx, S0, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx); // li a0, 0x21; li t1, 0xA8; jal 0xA0; nop
        set(ctx, A0, FAILURE_CODE);
        set(ctx, T1, 0xA8);
        PSX_CALL(ctx, CALL_A0, ret(0x392C));
    }
    // lui a0, 0xF000; ori a1, zero, 0x8000; jal 0x2610; ori a0, a0, 0x11 (at 0x3938)
    PSX_RESUME(0xBFC21900)
    S_BLOCK(ctx, 0x392C, 0x393C) {
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_FAILED);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x393C));
    }
    PSX_ROUTINE_END(ctx)
}

// The failure's common end, the end of a step that returned 0, and the handler's return.
//@psx routine sio::card_handler_finish 0x3938:0x74
//@psx bios 0x00003938 sio::card_handler_finish
//@psx cont sio::card_handler_finish 0x3938 0x393C
//@psx cont sio::card_handler_finish 0x3938 0x3950
//@psx cont sio::card_handler_finish 0x3938 0x3968
//@psx cont sio::card_handler_finish 0x3938 0x3970
//@psx cont sio::card_handler_finish 0x3938 0x3988
//@psx cont sio::card_handler_finish 0x3938 0x398C
void card_handler_finish(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3938)
    // ori a0, a0, 0x11 (the delivery call's delay slot)
    S_BLOCK(ctx, 0x3938, 0x393C) {
        rest(ctx);
        set(ctx, A0, reg(ctx, A0) | 0x11);
        S_GOTO(ctx, 0x393C, 0xBFC21910);
    }
    // sw zero, 0x4C48; sw zero, 0x4C50; li a0, 1; jal 0x1EDC; ori a1, zero, 0xAEB0
    PSX_RESUME(0xBFC21910)
    S_BLOCK(ctx, 0x393C, 0x3950) {
        if (!sw_(ctx, ZERO, ZERO, W_STEP) || !sw_(ctx, ZERO, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, CARD_CHAIN);
        set(ctx, A1, CARD_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x3950));
    }
    // Line 7 acknowledged and masked.
    PSX_RESUME(0xBFC21924)
    S_BLOCK(ctx, 0x3950, 0x3968) {
        if (!clear_line_read_mask(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T2, reg(ctx, T2) & reg(ctx, T1));
        S_GOTO(ctx, 0x3968, 0xBFC2193C);
    }
    PSX_RESUME(0xBFC2193C)
    S_BLOCK(ctx, 0x3968, 0x3970) {
        rest(ctx);
        S_GOTO(ctx, 0x3988, 0xBFC2195C);
    }
    // Step returned 0: line 7 acknowledged and enabled again.
    PSX_RESUME(0xBFC21944)
    S_BLOCK(ctx, 0x3970, 0x3988) {
        if (!clear_line_read_mask(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T2, reg(ctx, T2) | IRQ_SIO);
        S_GOTO(ctx, 0x3988, 0xBFC2195C);
    }
    PSX_RESUME(0xBFC2195C)
    S_BLOCK(ctx, 0x3988, 0x398C) {
        if (!sw_(ctx, T2, T0, I_MASK))
            PSX_LEAVE();
        S_GOTO(ctx, 0x398C, 0xBFC21960);
    }
    PSX_RESUME(0xBFC21960)
    S_BLOCK(ctx, 0x398C, 0x39AC) {
        if (!lw_(ctx, RA, SP, F_RA) || !lw_(ctx, S4, SP, F_S4) || !lw_(ctx, S3, SP, F_S3) ||
            !lw_(ctx, S2, SP, F_S2) || !lw_(ctx, S1, SP, F_S1) || !lw_(ctx, S0, SP, F_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Success: counter 0, record unlinked, line 7 masked; unless the step reported, the status,
// A0:A7 and the event, delivered last by running into the delivery with the caller's ra.
//@psx routine sio::card_handler_success 0x39AC:0x84
//@psx bios 0x000039AC sio::card_handler_success
//@psx cont sio::card_handler_success 0x39AC 0x39C4
//@psx cont sio::card_handler_success 0x39AC 0x39F0
//@psx cont sio::card_handler_success 0x39AC 0x3A20
void card_handler_success(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x39AC)
    S_BLOCK(ctx, 0x39AC, 0x39C4) {
        if (!sw_(ctx, ZERO, ZERO, W_STEP))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, CARD_CHAIN);
        set(ctx, A1, CARD_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x39C4));
    }
    PSX_RESUME(0xBFC21998)
    S_BLOCK(ctx, 0x39C4, 0x39F0) {
        if (!clear_line_read_mask(ctx))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) & reg(ctx, T1));
        if (!sw_(ctx, T2, T0, I_MASK) || !lw_(ctx, T3, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T3) != 0, HANDLER_RETURN, 0x39F0, 0xBFC219C4);
    }
    PSX_RESUME(0xBFC219C4)
    S_BLOCK(ctx, 0x39F0, 0x3A20) {
        if (!sw_(ctx, ZERO, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T4, STATUS_IDLE);
        sb_(ctx, T4, S0, B_PORT_STATUS);
        if (!sw_(ctx, S0, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, 0xA7);
        PSX_CALL(ctx, CALL_A0, ret(0x3A20));
    }
    PSX_RESUME(0xBFC219F4)
    S_BLOCK(ctx, 0x3A20, 0x3A30) {
        if (!lw_(ctx, RA, SP, F_RA) || !lw_(ctx, S4, SP, F_S4) || !lw_(ctx, S3, SP, F_S3) ||
            !lw_(ctx, S2, SP, F_S2))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3A30);
    }
    PSX_ROUTINE_END(ctx)
}

// lw s1; lw s0; lui a0, 0xF000; ori a0, a0, 0x11; addiu sp, sp, 40; j 0x2610; ori a1, zero, 4
//@psx routine sio::card_handler_deliver 0x3A30:0x1C
//@psx bios 0x00003A30 sio::card_handler_deliver
void card_handler_deliver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3A30)
    S_BLOCK(ctx, 0x3A30, 0x3A4C) {
        if (!lw_(ctx, S1, SP, F_S1) || !lw_(ctx, S0, SP, F_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        set(ctx, A1, SPEC_DONE);
        PSX_JUMP(ctx, DELIVER_EVENT);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
