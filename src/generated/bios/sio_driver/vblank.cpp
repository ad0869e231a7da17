// The vertical-blank handler (both pads exchanged, the pad-state word built, line 0
// acknowledged; with card service on, the card events re-armed and then either a stuck transfer
// aborted or the next port's queued request handed to the card handler), and the pad-state
// word build with its per-buffer conversion.
#include "sio_blocks.h"

namespace sio {

namespace {

constexpr int16_t FRAME = 32, F_S0 = 20, F_S1 = 24, F_RA = 28;
constexpr int16_t BUILD_FRAME = 24, BUILD_RA = 20;
constexpr uint32_t HANDOFF = 0x4010, RETURN = 0x3FF0, CONVERT_RETURN = 0x4478;
constexpr uint32_t PAD_DIGITAL = 0x41, PAD_ANALOG = 0x23;
constexpr uint32_t ANALOG_BITS = 0x07C7, ANALOG_BITS_NO_6 = 0x0787, CLEAR_BIT_6 = 0xFFBF, CLEAR_BIT_7 = 0xFF7F;
constexpr uint32_t AXIS_LIMIT = 17; // a value above 16 clears its bit

// move a0, s0 (the card class); jal 0x26E4; ori a1, zero, spec
#define SIO_UNDELIVER(ctx, spec, return_ram)                                                       \
    do {                                                                                           \
        rest(ctx);                                                                                 \
        set(ctx, A0, reg(ctx, S0));                                                                \
        set(ctx, A1, spec);                                                                        \
        PSX_CALL(ctx, UNDELIVER_EVENT, ret(return_ram));                                           \
    } while (0)

} // namespace

//@psx routine sio::vblank_handler 0x3E6C:0x194
//@psx bios 0x00003E6C sio::vblank_handler
//@psx cont sio::vblank_handler 0x3E6C 0x3E88
//@psx cont sio::vblank_handler 0x3E6C 0x3E90
//@psx cont sio::vblank_handler 0x3E6C 0x3E98
//@psx cont sio::vblank_handler 0x3E6C 0x3EAC
//@psx cont sio::vblank_handler 0x3E6C 0x3EB4
//@psx cont sio::vblank_handler 0x3E6C 0x3EC8
//@psx cont sio::vblank_handler 0x3E6C 0x3ED8
//@psx cont sio::vblank_handler 0x3E6C 0x3EE0
//@psx cont sio::vblank_handler 0x3E6C 0x3EF4
//@psx cont sio::vblank_handler 0x3E6C 0x3F00
//@psx cont sio::vblank_handler 0x3E6C 0x3F0C
//@psx cont sio::vblank_handler 0x3E6C 0x3F18
//@psx cont sio::vblank_handler 0x3E6C 0x3F24
//@psx cont sio::vblank_handler 0x3E6C 0x3F30
//@psx cont sio::vblank_handler 0x3E6C 0x3F48
//@psx cont sio::vblank_handler 0x3E6C 0x3FA4
//@psx cont sio::vblank_handler 0x3E6C 0x3FB0
//@psx cont sio::vblank_handler 0x3E6C 0x3FC0
//@psx cont sio::vblank_handler 0x3E6C 0x3FDC
//@psx cont sio::vblank_handler 0x3E6C 0x3FF0
void vblank_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3E6C)
    // lui t0, 1; lw t1, -0x5118(t0); addiu sp, sp, -32; sw s0; sw s1; beqz t1, 0x3EB4; sw ra
    S_BLOCK(ctx, 0x3E6C, 0x3E88) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, T1, T0, lo(PAD_ENABLED)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!sw_(ctx, S0, SP, F_S0) || !sw_(ctx, S1, SP, F_S1))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, RA, SP, F_RA))
            PSX_LEAVE();
        S_BRANCH(ctx, reg(ctx, T1) == 0, 0x3EB4, 0xBFC21E88, 0x3E88, 0xBFC21E5C);
    }
    PSX_RESUME(0xBFC21E5C)
    S_BLOCK(ctx, 0x3E88, 0x3E90) {
        rest(ctx);
        set(ctx, A0, 0);
        PSX_CALL(ctx, PAD_EXCHANGE, ret(0x3E90));
    }
    PSX_RESUME(0xBFC21E64)
    S_BLOCK(ctx, 0x3E90, 0x3E98) {
        rest(ctx);
        set(ctx, A0, 1);
        PSX_CALL(ctx, PAD_EXCHANGE, ret(0x3E98));
    }
    PSX_RESUME(0xBFC21E6C)
    S_BLOCK(ctx, 0x3E98, 0x3EAC) {
        if (!lw_(ctx, T2, ZERO, W_PAD_STATE))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T2) == 0, 0x3EB4, 0xBFC21E88, 0x3EAC, 0xBFC21E80);
    }
    PSX_RESUME(0xBFC21E80)
    S_BLOCK(ctx, 0x3EAC, 0x3EB4) {
        rest(ctx);
        PSX_CALL(ctx, PAD_STATE_BUILD, ret(0x3EB4));
    }
    // Line 0: acknowledged here unless vetoed (0xAEF4) or not owned (0xAEC8).
    PSX_RESUME(0xBFC21E88)
    S_BLOCK(ctx, 0x3EB4, 0x3EC8) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, T3, T0, lo(VBLANK_ACK_VETO)))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T3) != 0, 0x3EE0, 0xBFC21EB4, 0x3EC8, 0xBFC21E9C);
    }
    // lw t4, -0x5138(t0); lui t5, 0xBF80; beqz t4, 0x3EE0; li t6, -2
    PSX_RESUME(0xBFC21E9C)
    S_BLOCK(ctx, 0x3EC8, 0x3ED8) {
        if (!lw_(ctx, T4, T0, lo(VBLANK_ACK)))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T5, IO_UNCACHED);
        set(ctx, T6, IRQ_VBLANK_CLEAR);
        S_BRANCH(ctx, reg(ctx, T4) == 0, 0x3EE0, 0xBFC21EB4, 0x3ED8, 0xBFC21EAC);
    }
    PSX_RESUME(0xBFC21EAC)
    S_BLOCK(ctx, 0x3ED8, 0x3EE0) {
        if (!sw_(ctx, T6, T5, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3EE0, 0xBFC21EB4);
    }
    // Card service: lw t7, -0x511C(t0); lui s0, 0xF000; ori s0, s0, 0x11; beqz t7, 0x3FF0; nop
    PSX_RESUME(0xBFC21EB4)
    S_BLOCK(ctx, 0x3EE0, 0x3EF4) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, T7, T0, lo(CARD_SERVICE)))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, S0, CARD_CLASS);
        S_BRANCH(ctx, reg(ctx, T7) == 0, 0x3FF0, 0xBFC21FC4, 0x3EF4, 0xBFC21EC8);
    }
    PSX_RESUME(0xBFC21EC8)
    S_BLOCK(ctx, 0x3EF4, 0x3F00) { SIO_UNDELIVER(ctx, SPEC_DONE, 0x3F00); }
    PSX_RESUME(0xBFC21ED4)
    S_BLOCK(ctx, 0x3F00, 0x3F0C) { SIO_UNDELIVER(ctx, SPEC_FAILED, 0x3F0C); }
    PSX_RESUME(0xBFC21EE0)
    S_BLOCK(ctx, 0x3F0C, 0x3F18) { SIO_UNDELIVER(ctx, SPEC_TIMEOUT, 0x3F18); }
    PSX_RESUME(0xBFC21EEC)
    S_BLOCK(ctx, 0x3F18, 0x3F24) { SIO_UNDELIVER(ctx, SPEC_WITHDRAWN, 0x3F24); }
    PSX_RESUME(0xBFC21EF8)
    S_BLOCK(ctx, 0x3F24, 0x3F30) { SIO_UNDELIVER(ctx, SPEC_NEW_CARD, 0x3F30); }
    // A transfer still active is aborted; otherwise the hand-off. s1 = p.
    PSX_RESUME(0xBFC21F04)
    S_BLOCK(ctx, 0x3F30, 0x3F48) {
        if (!lw_(ctx, T0, ZERO, W_ACTIVE) || !lw_(ctx, S1, ZERO, W_PORT))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T0) == 0, HANDOFF, 0x3F48, 0xBFC21F1C);
    }
    // The abort.
    PSX_RESUME(0xBFC21F1C)
    S_BLOCK(ctx, 0x3F48, 0x3FA4) {
        if (!sw_(ctx, ZERO, ZERO, W_ACTIVE) || !sw_(ctx, ZERO, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T1, IO_UNCACHED);
        set(ctx, T2, IRQ_SIO_CLEAR);
        if (!sw_(ctx, T2, T1, I_STAT) || !lw_(ctx, T3, T1, I_MASK))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T3, reg(ctx, T3) & reg(ctx, T2));
        if (!sw_(ctx, T3, T1, I_MASK))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T4, IO_BASE);
        if (!sh_(ctx, ZERO, T4, SIO_CTRL) || !sw_(ctx, ZERO, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, A0, STATUS_ABORTED);
        sb_(ctx, A0, S1, B_PORT_STATUS);
        if (!sw_(ctx, S1, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, 0xA9);
        PSX_CALL(ctx, CALL_A0, ret(0x3FA4));
    }
    PSX_RESUME(0xBFC21F78)
    S_BLOCK(ctx, 0x3FA4, 0x3FB0) {
        rest(ctx);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, SPEC_TIMEOUT);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x3FB0));
    }
    PSX_RESUME(0xBFC21F84)
    S_BLOCK(ctx, 0x3FB0, 0x3FC0) {
        rest(ctx);
        set(ctx, A0, CARD_CHAIN);
        set(ctx, A1, CARD_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x3FC0));
    }
    // The port reset: control 0x40, baud 0x88, mode 0x0D, control 0.
    PSX_RESUME(0xBFC21F94)
    S_BLOCK(ctx, 0x3FC0, 0x3FDC) {
        steps(ctx, 2);
        set(ctx, T4, IO_BASE);
        set(ctx, T5, CTRL_RESET);
        if (!sh_(ctx, T5, T4, SIO_CTRL))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T6, BAUD_RESET);
        if (!sh_(ctx, T6, T4, SIO_BAUD))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T7, MODE_RESET);
        if (!sh_(ctx, T7, T4, SIO_MODE))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3FDC, 0xBFC21FB0);
    }
    PSX_RESUME(0xBFC21FB0)
    S_BLOCK(ctx, 0x3FDC, 0x3FF0) {
        if (!sh_(ctx, ZERO, T4, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3FF0, 0xBFC21FC4);
    }
    // The return: lw ra, 28(sp); lw s1, 24(sp); nop; nop, running on.
    PSX_RESUME(0xBFC21FC4)
    S_BLOCK(ctx, 0x3FF0, 0x4000) {
        if (!lw_(ctx, RA, SP, F_RA) || !lw_(ctx, S1, SP, F_S1))
            PSX_LEAVE();
        rest(ctx);
        S_RUN_ON(ctx, 0x4000);
    }
    PSX_ROUTINE_END(ctx)
}

// lw s0, 20(sp)
//@psx routine sio::vblank_restore_s0 0x4000:0x4
//@psx bios 0x00004000 sio::vblank_restore_s0
void vblank_restore_s0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4000)
    S_BLOCK(ctx, 0x4000, 0x4004) {
        if (!lw_(ctx, S0, SP, F_S0))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x4004);
    }
    PSX_ROUTINE_END(ctx)
}

// nop (the load's delay)
//@psx routine sio::vblank_restore_wait 0x4004:0x4
//@psx bios 0x00004004 sio::vblank_restore_wait
void vblank_restore_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4004)
    S_BLOCK(ctx, 0x4004, 0x4008) {
        rest(ctx);
        S_RUN_ON(ctx, 0x4008);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; addiu sp, sp, 32
//@psx routine sio::vblank_return 0x4008:0x8
//@psx bios 0x00004008 sio::vblank_return
void vblank_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4008)
    S_BLOCK(ctx, 0x4008, 0x4010) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The frame release entered on its own: addiu sp, sp, 32, running on into the hand-off.
//@psx routine sio::vblank_release_frame 0x400C:0x4
//@psx bios 0x0000400C sio::vblank_release_frame
void vblank_release_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x400C)
    S_BLOCK(ctx, 0x400C, 0x4010) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        S_RUN_ON(ctx, 0x4010);
    }
    PSX_ROUTINE_END(ctx)
}

// Hand-off: the port flips first (li t0, 1; subu s1, t0, s1), then its status byte is read.
//@psx routine sio::handoff_flip 0x4010:0x10
//@psx bios 0x00004010 sio::handoff_flip
//@psx cont sio::handoff_flip 0x4010 0x4018
void handoff_flip(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4010)
    S_BLOCK(ctx, 0x4010, 0x4018) {
        rest(ctx);
        set(ctx, S1, 1 - reg(ctx, S1));
        S_GOTO(ctx, 0x4018, 0xBFC21FEC);
    }
    // sw s1, 0x4C58(zero); lbu t1, 0x4C4C(s1)
    PSX_RESUME(0xBFC21FEC)
    S_BLOCK(ctx, 0x4018, 0x4020) {
        if (!sw_(ctx, S1, ZERO, W_PORT))
            PSX_LEAVE();
        lbu_(ctx, T1, S1, B_PORT_STATUS);
        S_RUN_ON(ctx, 0x4020);
    }
    PSX_ROUTINE_END(ctx)
}

// Nothing queued (bit 0 set): return. nop; andi t1, t1, 1; bnez t1, 0x3FF0; nop
//@psx routine sio::handoff_check 0x4020:0x10
//@psx bios 0x00004020 sio::handoff_check
void handoff_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4020)
    S_BLOCK(ctx, 0x4020, 0x4030) {
        rest(ctx);
        set(ctx, T1, reg(ctx, T1) & STATUS_IDLE);
        if (reg(ctx, T1) != 0)
            PSX_JUMP(ctx, RETURN);
        S_RUN_ON(ctx, 0x4030);
    }
    PSX_ROUTINE_END(ctx)
}

// sw zero, 0x4C30; sw zero, 0x4C40; sll t2, s1, 2; lw t3, 0x4C28(t2)
//@psx routine sio::handoff_reset 0x4030:0x10
//@psx bios 0x00004030 sio::handoff_reset
void handoff_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4030)
    S_BLOCK(ctx, 0x4030, 0x4040) {
        if (!sw_(ctx, ZERO, ZERO, W_DATA_COUNT) || !sw_(ctx, ZERO, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S1) << 2);
        if (!lw_(ctx, T3, T2, T_BUFFER))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x4040);
    }
    PSX_ROUTINE_END(ctx)
}

// sw t3, 0x4C38; addiu t4, s1, 0x4C4C; sw t4, 0x4C3C
//@psx routine sio::handoff_pointers 0x4040:0xC
//@psx bios 0x00004040 sio::handoff_pointers
void handoff_pointers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4040)
    S_BLOCK(ctx, 0x4040, 0x404C) {
        if (!sw_(ctx, T3, ZERO, W_DATA_CURSOR))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T4, reg(ctx, S1) + uint32_t(B_PORT_STATUS));
        if (!sw_(ctx, T4, ZERO, W_DATA_DIRECTION))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x404C);
    }
    PSX_ROUTINE_END(ctx)
}

// addiu t5, t2, 0x4C20; sw t5, 0x4C34; li a0, 1; ori a1, zero, 0xAEB0; nop
//@psx routine sio::handoff_checksum 0x404C:0x14
//@psx bios 0x0000404C sio::handoff_checksum
void handoff_checksum(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x404C)
    S_BLOCK(ctx, 0x404C, 0x4060) {
        steps(ctx, 1);
        set(ctx, T5, reg(ctx, T2) + uint32_t(T_CHECKSUM));
        if (!sw_(ctx, T5, ZERO, W_DATA_CHECKSUM))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, CARD_CHAIN);
        set(ctx, A1, CARD_RECORD);
        S_RUN_ON(ctx, 0x4060);
    }
    PSX_ROUTINE_END(ctx)
}

// The card record moved to the head of chain 1, then step 1 through the card handler, which
// returns to the vertical-blank handler's caller.
//@psx routine sio::handoff_start 0x4060:0x40
//@psx bios 0x00004060 sio::handoff_start
//@psx cont sio::handoff_start 0x4060 0x406C
//@psx cont sio::handoff_start 0x4060 0x4078
void handoff_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4060)
    S_BLOCK(ctx, 0x4060, 0x406C) {
        rest(ctx);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x406C));
    }
    PSX_RESUME(0xBFC22040)
    S_BLOCK(ctx, 0x406C, 0x4078) {
        rest(ctx);
        set(ctx, A0, CARD_CHAIN);
        set(ctx, A1, CARD_RECORD);
        PSX_CALL(ctx, CHAIN_LINK, ret(0x4078));
    }
    PSX_RESUME(0xBFC2204C)
    S_BLOCK(ctx, 0x4078, 0x40A0) {
        if (!lw_(ctx, RA, SP, F_RA) || !lw_(ctx, S1, SP, F_S1) || !lw_(ctx, S0, SP, F_S0) ||
            !sw_(ctx, ZERO, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        if (!sw_(ctx, ZERO, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, 1);
        PSX_JUMP(ctx, CARD_HANDLER);
    }
    PSX_ROUTINE_END(ctx)
}

// Conversion (a0 = destination half-word, a1 = receive buffer): lbu v0, 0(a1); nop;
// bnez v0, 0x4478; nop. Changes only v0, v1 and a2.
//@psx routine sio::convert_pad 0x4428:0x10
//@psx bios 0x00004428 sio::convert_pad
void convert_pad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4428)
    S_BLOCK(ctx, 0x4428, 0x4438) {
        lbu_(ctx, V0, A1, 0);
        rest(ctx);
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, CONVERT_RETURN);
        S_RUN_ON(ctx, 0x4438);
    }
    PSX_ROUTINE_END(ctx)
}

// lbu v1, 1(a1); li a2, 0x41
//@psx routine sio::convert_pad_id 0x4438:0x8
//@psx bios 0x00004438 sio::convert_pad_id
void convert_pad_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4438)
    S_BLOCK(ctx, 0x4438, 0x4440) {
        lbu_(ctx, V1, A1, 1);
        rest(ctx);
        set(ctx, A2, PAD_DIGITAL);
        S_RUN_ON(ctx, 0x4440);
    }
    PSX_ROUTINE_END(ctx)
}

// Ids 0x41 and 0x23: v = (b[2] << 8) | b[3]; 0x23 adds 0x07C7 and clears bit 6 for b[5] > 16
// and bit 7 for b[6] > 16.
//@psx routine sio::convert_pad_buttons 0x4440:0x88
//@psx bios 0x00004440 sio::convert_pad_buttons
//@psx cont sio::convert_pad_buttons 0x4440 0x444C
//@psx cont sio::convert_pad_buttons 0x4440 0x4454
//@psx cont sio::convert_pad_buttons 0x4440 0x4478
//@psx cont sio::convert_pad_buttons 0x4440 0x447C
//@psx cont sio::convert_pad_buttons 0x4440 0x4484
//@psx cont sio::convert_pad_buttons 0x4440 0x449C
//@psx cont sio::convert_pad_buttons 0x4440 0x44A8
//@psx cont sio::convert_pad_buttons 0x4440 0x44BC
void convert_pad_buttons(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4440)
    // beq v1, a2, 0x4454; li a2, 0x23; nop
    S_BLOCK(ctx, 0x4440, 0x444C) {
        rest(ctx);
        const bool digital = reg(ctx, V1) == reg(ctx, A2);
        set(ctx, A2, PAD_ANALOG);
        S_BRANCH(ctx, digital, 0x4454, 0xBFC22428, 0x444C, 0xBFC22420);
    }
    PSX_RESUME(0xBFC22420)
    S_BLOCK(ctx, 0x444C, 0x4454) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A2), 0x4478, 0xBFC2244C, 0x4454, 0xBFC22428);
    }
    // v0 = v, stored in the branch's delay slot for both ids.
    PSX_RESUME(0xBFC22428)
    S_BLOCK(ctx, 0x4454, 0x4478) {
        lbu_(ctx, V0, A1, 2);
        lbu_(ctx, A2, A1, 3);
        steps(ctx, 3); // sll v0, v0, 8; or v0, v0, a2; li a2, 0x41
        set(ctx, V0, (reg(ctx, V0) << 8) | reg(ctx, A2));
        set(ctx, A2, PAD_DIGITAL);
        rest(ctx, 1); // bne v1, a2, 0x447C; sh v0, 0(a0)
        if (!sh_(ctx, V0, A0, 0))
            PSX_LEAVE();
        S_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A2), 0x447C, 0xBFC22450, 0x4478, 0xBFC2244C);
    }
    // Shared return: jr ra; ori v1, v0, 0x7C7 (the next instruction, in the delay slot)
    PSX_RESUME(0xBFC2244C)
    S_BLOCK(ctx, 0x4478, 0x4480) {
        rest(ctx);
        set(ctx, V1, reg(ctx, V0) | ANALOG_BITS);
        PSX_RETURN(ctx, RA);
    }
    // ori v1, v0, 0x7C7; sh v1, 0(a0)
    PSX_RESUME(0xBFC22450)
    S_BLOCK(ctx, 0x447C, 0x4484) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V0) | ANALOG_BITS);
        if (!sh_(ctx, V1, A0, 0))
            PSX_LEAVE();
        S_GOTO(ctx, 0x4484, 0xBFC22458);
    }
    // lbu a2, 5(a1); nop; sltiu a2, a2, 17; bnez a2, 0x44A8; andi v1, v0, 0xFFBF
    PSX_RESUME(0xBFC22458)
    S_BLOCK(ctx, 0x4484, 0x449C) {
        lbu_(ctx, A2, A1, 5);
        rest(ctx);
        set(ctx, A2, reg(ctx, A2) < AXIS_LIMIT ? 1 : 0);
        set(ctx, V1, reg(ctx, V0) & CLEAR_BIT_6);
        S_BRANCH(ctx, reg(ctx, A2) != 0, 0x44A8, 0xBFC2247C, 0x449C, 0xBFC22470);
    }
    // ori v1, v1, 0x787; sh v1, 0(a0); nop
    PSX_RESUME(0xBFC22470)
    S_BLOCK(ctx, 0x449C, 0x44A8) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) | ANALOG_BITS_NO_6);
        if (!sh_(ctx, V1, A0, 0))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x44A8, 0xBFC2247C);
    }
    // lbu a2, 6(a1); nop; sltiu a2, a2, 17; bnez a2, 0x4478; lhu v1, 0(a0)
    PSX_RESUME(0xBFC2247C)
    S_BLOCK(ctx, 0x44A8, 0x44BC) {
        lbu_(ctx, A2, A1, 6);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A2) < AXIS_LIMIT ? 1 : 0);
        if (!lhu_(ctx, V1, A0, 0))
            PSX_LEAVE();
        S_BRANCH(ctx, reg(ctx, A2) != 0, 0x4478, 0xBFC2244C, 0x44BC, 0xBFC22490);
    }
    // andi v1, v1, 0xFF7F; jr ra; sh v1, 0(a0)
    PSX_RESUME(0xBFC22490)
    S_BLOCK(ctx, 0x44BC, 0x44C8) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) & CLEAR_BIT_7);
        if (!sh_(ctx, V1, A0, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad-state word build: the word at 0x4C64 cleared, port 0's fixed buffer into its low half,
// port 1's into its high half (a3 keeps the address across the conversions); v0 = the word.
//@psx routine sio::build_pad_state 0x45A4:0x48
//@psx bios 0x000045A4 sio::build_pad_state
//@psx cont sio::build_pad_state 0x45A4 0x45CC
//@psx cont sio::build_pad_state 0x45A4 0x45DC
void build_pad_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x45A4)
    S_BLOCK(ctx, 0x45A4, 0x45CC) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - BUILD_FRAME);
        if (!sw_(ctx, RA, SP, BUILD_RA) || !lw_(ctx, A3, ZERO, W_PAD_STATE))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, ZERO, A3, 0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, reg(ctx, A3));
        set(ctx, A1, PAD_BUFFER_0);
        PSX_CALL(ctx, CONVERT_PAD, ret(0x45CC));
    }
    PSX_RESUME(0xBFC225A0)
    S_BLOCK(ctx, 0x45CC, 0x45DC) {
        rest(ctx);
        set(ctx, A0, reg(ctx, A3) + 2);
        set(ctx, A1, PAD_BUFFER_1);
        PSX_CALL(ctx, CONVERT_PAD, ret(0x45DC));
    }
    // lw v0, 0(a3); lw ra, 20(sp); jr ra; addiu sp, sp, 24
    PSX_RESUME(0xBFC225B0)
    S_BLOCK(ctx, 0x45DC, 0x45EC) {
        if (!lw_(ctx, V0, A3, 0) || !lw_(ctx, RA, SP, BUILD_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
