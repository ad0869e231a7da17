// Memory-card probe (the first bytes of a read command, to learn whether a card answers and
// what its flag byte says) and the two port status calls.
#include "sio_blocks.h"

namespace sio {

namespace {

constexpr uint32_t ADDRESS_BYTE = 0x81;
constexpr uint32_t CMD_READ = 0x52;
constexpr uint32_t REPLY_ID1 = 0x5A;
constexpr uint32_t FLAG_CARD_ERROR = 0x04, FLAG_NEW_CARD = 0x08, FLAGS = FLAG_CARD_ERROR | FLAG_NEW_CARD;
constexpr int16_t FRAME = 24, FRAME_RA = 20;
// A0:A8's first argument from the probe.
constexpr uint32_t PROBE_ERROR_CODE = 4;

} // namespace

// Probe step entry: t0 = s, a0 = p, v1 = 0x1F800000; s = 3, s >= 4 (only 4), 1, 2, else -1.
//@psx routine sio::probe_step 0x330C:0x200
//@psx bios 0x0000330C sio::probe_step
//@psx cont sio::probe_step 0x330C 0x3328
//@psx cont sio::probe_step 0x330C 0x3330
//@psx cont sio::probe_step 0x330C 0x3338
//@psx cont sio::probe_step 0x330C 0x3344
//@psx cont sio::probe_step 0x330C 0x334C
//@psx cont sio::probe_step 0x330C 0x3358
//@psx cont sio::probe_step 0x330C 0x3370
//@psx cont sio::probe_step 0x330C 0x3374
//@psx cont sio::probe_step 0x330C 0x33A0
//@psx cont sio::probe_step 0x330C 0x33A8
//@psx cont sio::probe_step 0x330C 0x3404
//@psx cont sio::probe_step 0x330C 0x340C
//@psx cont sio::probe_step 0x330C 0x3440
//@psx cont sio::probe_step 0x330C 0x347C
//@psx cont sio::probe_step 0x330C 0x3488
//@psx cont sio::probe_step 0x330C 0x34B8
//@psx cont sio::probe_step 0x330C 0x34C8
//@psx cont sio::probe_step 0x330C 0x34CC
//@psx cont sio::probe_step 0x330C 0x34D8
//@psx cont sio::probe_step 0x330C 0x34F4
//@psx cont sio::probe_step 0x330C 0x3504
void probe_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x330C)
    // lw t0, 0x4C48; lw a0, 0x4C58; li t1, 3; slti t2, t0, 4; li t5, 1; beq t0, t1, 0x3440;
    // lui v1, 0x1F80
    S_BLOCK(ctx, 0x330C, 0x3328) {
        if (!lw_(ctx, T0, ZERO, W_STEP) || !lw_(ctx, A0, ZERO, W_PORT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, 3);
        set(ctx, T2, int32_t(reg(ctx, T0)) < 4 ? 1 : 0);
        set(ctx, T5, 1);
        set(ctx, V1, IO_BASE);
        S_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0x3440, 0xBFC21414, 0x3328, 0xBFC212FC);
    }
    // beqz t2, 0x334C; nop
    PSX_RESUME(0xBFC212FC)
    S_BLOCK(ctx, 0x3328, 0x3330) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T2) == 0, 0x334C, 0xBFC21320, 0x3330, 0xBFC21304);
    }
    // beq t0, t5, 0x33A8; nop
    PSX_RESUME(0xBFC21304)
    S_BLOCK(ctx, 0x3330, 0x3338) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T5), 0x33A8, 0xBFC2137C, 0x3338, 0xBFC2130C);
    }
    // li t6, 2; beq t0, t6, 0x340C; nop
    PSX_RESUME(0xBFC2130C)
    S_BLOCK(ctx, 0x3338, 0x3344) {
        rest(ctx);
        set(ctx, T6, 2);
        S_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T6), 0x340C, 0xBFC213E0, 0x3344, 0xBFC21318);
    }
    // jr ra; li v0, -1
    PSX_RESUME(0xBFC21318)
    S_BLOCK(ctx, 0x3344, 0x334C) {
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        PSX_RETURN(ctx, RA);
    }
    // li t7, 4; bne t0, t7, 0x3344; nop
    PSX_RESUME(0xBFC21320)
    S_BLOCK(ctx, 0x334C, 0x3358) {
        rest(ctx);
        set(ctx, T7, 4);
        S_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T7), 0x3344, 0xBFC21318, 0x3358, 0xBFC2132C);
    }
    // Step 4: the reply to the third byte; the fourth byte only without the short-end option.
    PSX_RESUME(0xBFC2132C)
    S_BLOCK(ctx, 0x3358, 0x3370) {
        lbu_(ctx, T0, V1, SIO_DATA);
        if (!lw_(ctx, T1, ZERO, W_PROBE_SHORT))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T1) != 0, 0x3374, 0xBFC21348, 0x3370, 0xBFC21344);
    }
    PSX_RESUME(0xBFC21344)
    S_BLOCK(ctx, 0x3370, 0x3374) {
        sb_(ctx, ZERO, V1, SIO_DATA);
        S_GOTO(ctx, 0x3374, 0xBFC21348);
    }
    // The acknowledge, then v0 = 1 - 2 * (reply != 0x5A).
    PSX_RESUME(0xBFC21348)
    S_BLOCK(ctx, 0x3374, 0x33A0) {
        if (!byte_ack(ctx, V1, T2, T3))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, T0) == REPLY_ID1 ? 1 : uint32_t(-1));
        S_GOTO(ctx, 0x33A0, 0xBFC21374);
    }
    PSX_RESUME(0xBFC21374)
    S_BLOCK(ctx, 0x33A0, 0x33A8) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    // Step 1: select the port, drain the receiver, send the address byte.
    PSX_RESUME(0xBFC2137C)
    S_BLOCK(ctx, 0x33A8, 0x3404) {
        steps(ctx, 2);
        set(ctx, T0, port_select(reg(ctx, A0)));
        if (!sw_(ctx, T0, ZERO, W_PORT_SELECT))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, T0) | CTRL_CARD_START);
        set(ctx, A1, reg(ctx, A0) << 2);
        if (!sh_(ctx, T1, V1, SIO_CTRL) || !lw_(ctx, T2, A1, T_PORT_VALUE))
            PSX_LEAVE();
        lbu_(ctx, T3, V1, SIO_DATA);
        steps(ctx, 2);
        set(ctx, T2, (reg(ctx, T2) & 0x0F) + ADDRESS_BYTE);
        sb_(ctx, T2, V1, SIO_DATA);
        if (!byte_ack(ctx, V1, T3, T4))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, 1);
        if (!sw_(ctx, T5, ZERO, W_ACTIVE))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3404, 0xBFC213D8);
    }
    // jr ra; move v0, zero
    PSX_RESUME(0xBFC213D8)
    S_BLOCK(ctx, 0x3404, 0x340C) {
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    // Step 2: the read command.
    PSX_RESUME(0xBFC213E0)
    S_BLOCK(ctx, 0x340C, 0x3440) {
        lbu_(ctx, T0, V1, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T1, CMD_READ);
        sb_(ctx, T1, V1, SIO_DATA);
        if (!byte_ack(ctx, V1, T2, T3))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3404, 0xBFC213D8);
    }
    // Step 3: the flag byte, acted on unless bypassed.
    PSX_RESUME(0xBFC21414)
    S_BLOCK(ctx, 0x3440, 0x347C) {
        lbu_(ctx, T0, V1, SIO_DATA);
        sb_(ctx, ZERO, V1, SIO_DATA);
        if (!byte_ack(ctx, V1, T2, T3) || !lw_(ctx, T1, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        rest(ctx); // nop; bnez t1, 0x3404; andi t2, t0, 0x0C
        set(ctx, T2, reg(ctx, T0) & FLAGS);
        S_BRANCH(ctx, reg(ctx, T1) != 0, 0x3404, 0xBFC213D8, 0x347C, 0xBFC21450);
    }
    PSX_RESUME(0xBFC21450)
    S_BLOCK(ctx, 0x347C, 0x3488) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T2) == 0, 0x3404, 0xBFC213D8, 0x3488, 0xBFC2145C);
    }
    // Flag report: the frame, status 1, the port index; bit 2 decides.
    PSX_RESUME(0xBFC2145C)
    S_BLOCK(ctx, 0x3488, 0x34B8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!sw_(ctx, RA, SP, FRAME_RA))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T3, STATUS_IDLE);
        sb_(ctx, T3, A0, B_PORT_STATUS);
        if (!lw_(ctx, T4, ZERO, W_PORT) || !sw_(ctx, T4, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx); // andi a1, t0, 0x0C; andi t5, t0, 4; beqz t5, 0x34F4; nop
        set(ctx, A1, reg(ctx, T0) & FLAGS);
        set(ctx, T5, reg(ctx, T0) & FLAG_CARD_ERROR);
        S_BRANCH(ctx, reg(ctx, T5) == 0, 0x34F4, 0xBFC214C8, 0x34B8, 0xBFC2148C);
    }
    // li a0, 4; li t1, 0xA8; jal 0xA0; nop
    PSX_RESUME(0xBFC2148C)
    S_BLOCK(ctx, 0x34B8, 0x34C8) {
        rest(ctx);
        set(ctx, A0, PROBE_ERROR_CODE);
        set(ctx, T1, 0xA8);
        PSX_CALL(ctx, CALL_A0, ret(0x34C8));
    }
    // ori a1, zero, 0x8000
    PSX_RESUME(0xBFC2149C)
    S_BLOCK(ctx, 0x34C8, 0x34CC) {
        rest(ctx);
        set(ctx, A1, SPEC_FAILED);
        S_GOTO(ctx, 0x34CC, 0xBFC214A0);
    }
    // lui a0, 0xF000; jal 0x2610; ori a0, a0, 0x11
    PSX_RESUME(0xBFC214A0)
    S_BLOCK(ctx, 0x34CC, 0x34D8) {
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x34D8));
    }
    PSX_RESUME(0xBFC214AC)
    S_BLOCK(ctx, 0x34D8, 0x34F4) {
        steps(ctx, 1);
        set(ctx, T0, 1);
        if (!sw_(ctx, T0, ZERO, W_EVENT_DELIVERED) || !lw_(ctx, RA, SP, FRAME_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    // New card alone: li t1, 0xAA; move a0, zero; jal 0xA0; li a1, 8
    PSX_RESUME(0xBFC214C8)
    S_BLOCK(ctx, 0x34F4, 0x3504) {
        rest(ctx);
        set(ctx, T1, 0xAA);
        set(ctx, A0, 0);
        set(ctx, A1, FLAG_NEW_CARD);
        PSX_CALL(ctx, CALL_A0, ret(0x3504));
    }
    // j 0x34CC; ori a1, zero, 0x2000
    PSX_RESUME(0xBFC214D8)
    S_BLOCK(ctx, 0x3504, 0x350C) {
        rest(ctx);
        set(ctx, A1, SPEC_NEW_CARD);
        S_GOTO(ctx, 0x34CC, 0xBFC214A0);
    }
    PSX_ROUTINE_END(ctx)
}

// Port status read: v0 = the status byte of port a0.
//@psx routine sio::port_status 0x350C:0x18
//@psx bios 0x0000350C sio::port_status
void port_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x350C)
    S_BLOCK(ctx, 0x350C, 0x3524) {
        lbu_(ctx, V0, A0, B_PORT_STATUS);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Port status wait: rereads the status byte of port a0 until its bit 0 is set.
//@psx routine sio::port_status_wait 0x3524:0x30
//@psx bios 0x00003524 sio::port_status_wait
//@psx cont sio::port_status_wait 0x3524 0x3530
//@psx cont sio::port_status_wait 0x3524 0x3544
//@psx cont sio::port_status_wait 0x3524 0x354C
void port_status_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3524)
    S_BLOCK(ctx, 0x3524, 0x3530) {
        rest(ctx);
        S_GOTO(ctx, 0x3530, 0xBFC21504);
    }
    // lbu v0, 0x4C4C(a0); nop; andi t0, v0, 1; bnez t0, 0x3544; nop
    PSX_RESUME(0xBFC21504)
    S_BLOCK(ctx, 0x3530, 0x3544) {
        lbu_(ctx, V0, A0, B_PORT_STATUS);
        rest(ctx);
        set(ctx, T0, reg(ctx, V0) & STATUS_IDLE);
        S_BRANCH(ctx, reg(ctx, T0) != 0, 0x3544, 0xBFC21518, 0x354C, 0xBFC21520);
    }
    PSX_RESUME(0xBFC21518)
    S_BLOCK(ctx, 0x3544, 0x354C) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    // b 0x3530; nop
    PSX_RESUME(0xBFC21520)
    S_BLOCK(ctx, 0x354C, 0x3554) {
        rest(ctx);
        S_GOTO(ctx, 0x3530, 0xBFC21504);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
