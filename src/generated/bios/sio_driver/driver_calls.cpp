// The driver calls: acknowledge setter, pad output and receive buffer registration, pad and card
// start and stop, card initialisation and the pad set-up.
#include "sio_blocks.h"

namespace sio {

namespace {

// Texts and the second print argument in the BIOS image, as lui 0xBFC1 + offset.
constexpr uint32_t IMAGE_HI = 0xBFC10000;
constexpr uint32_t TEXT_REGISTRATION = 0xBFC09B80, TEXT_REGISTRATION_ARG = 0xBFC09C70,
                   TEXT_PAD_ACCEPTED = 0xBFC09C88, TEXT_PAD_REFUSED_SHORT = 0xBFC09CB0,
                   TEXT_PAD_REFUSED = 0xBFC09CDC;
// The exception entry's call slot and the four words of the image planted there.
constexpr uint32_t SLOT = 0x281C, SLOT_CODE = 0xBFC076F4, SLOT_WORDS = 4;
constexpr uint32_t AUTO_ACK_VBLANK = 3;
constexpr uint32_t PAD_TYPE_REFUSED = 0x10000001, PAD_TYPE_BASE = 0x20000000, PAD_TYPES = 2;
constexpr uint32_t PAD_SETUP_RESULT = 2;
constexpr uint32_t FILL_BYTE = 0xFF;

// HandlerRecord words.
constexpr int16_t REC_NEXT = 0, REC_HANDLER = 4, REC_VERIFIER = 8, REC_FOURTH = 12;

// Frames.
constexpr int16_t REG_FRAME = 32, REG_S0 = 20, REG_S1 = 24, REG_RA = 28, REG_A2 = 40, REG_A3 = 44;
constexpr int16_t SMALL_FRAME = 24, SMALL_S0 = 16, SMALL_RA = 20;
constexpr int16_t SET_FRAME = 32, SET_S0 = 16, SET_S1 = 20, SET_S2 = 24, SET_RA = 28;

// li a0, n; syscall (false: the routine leaves).
bool critical(CPUState* ctx, uint32_t n)
{
    steps(ctx, 1);
    set(ctx, A0, n);
    return !bios_syscall(ctx, here_ram());
}

// The vertical-blank record 0xAECC: next 0, handler 0x3E6C, verifier 0x371C, fourth 0 (t1 = record).
bool fill_vblank_record(CPUState* ctx)
{
    steps(ctx, 2);
    set(ctx, T0, HI_BASE);
    set(ctx, T1, VBLANK_RECORD);
    if (!sw_(ctx, ZERO, T1, REC_NEXT))
        return false;
    steps(ctx, 1);
    set(ctx, T2, VBLANK_HANDLER);
    if (!sw_(ctx, T2, T1, REC_HANDLER))
        return false;
    steps(ctx, 1);
    set(ctx, T3, VBLANK_VERIFIER);
    return sw_(ctx, T3, T1, REC_VERIFIER) && sw_(ctx, ZERO, T1, REC_FOURTH);
}

} // namespace

// Acknowledge setter: v0 = old 0xAEC8, 0xAEC8 = a0.
// lui t0, 1; lw v0, -0x5138(t0); jr ra; sw a0, -0x5138(t0)
//@psx routine sio::set_vblank_ack 0x40A0:0x10
//@psx bios 0x000040A0 sio::set_vblank_ack
void set_vblank_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x40A0)
    S_BLOCK(ctx, 0x40A0, 0x40B0) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, V0, T0, lo(VBLANK_ACK)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, A0, T0, lo(VBLANK_ACK)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Port address registration: 0xAEC0 = a0, 0xAEC4 = a2 (v0 left at 0xAEC0).
//@psx routine sio::register_pad_output 0x40B0:0x14
//@psx bios 0x000040B0 sio::register_pad_output
void register_pad_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x40B0)
    S_BLOCK(ctx, 0x40B0, 0x40C4) {
        steps(ctx, 2);
        set(ctx, V0, PAD_OUTPUT);
        if (!sw_(ctx, A0, V0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, A2, V0, 4))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Buffer registration (a0, a1 = port 0's buffer and length; a2, a3 = port 1's): clears each
// buffer given with a positive length, fills the vertical-blank record, enables the exchange.
//@psx routine sio::register_pad_buffers 0x40C4:0xF4
//@psx bios 0x000040C4 sio::register_pad_buffers
//@psx cont sio::register_pad_buffers 0x40C4 0x40F8
//@psx cont sio::register_pad_buffers 0x40C4 0x412C
//@psx cont sio::register_pad_buffers 0x40C4 0x4134
//@psx cont sio::register_pad_buffers 0x40C4 0x4138
//@psx cont sio::register_pad_buffers 0x40C4 0x4148
//@psx cont sio::register_pad_buffers 0x40C4 0x4150
//@psx cont sio::register_pad_buffers 0x40C4 0x4158
//@psx cont sio::register_pad_buffers 0x40C4 0x415C
//@psx cont sio::register_pad_buffers 0x40C4 0x416C
void register_pad_buffers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x40C4)
    S_BLOCK(ctx, 0x40C4, 0x40F8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - REG_FRAME);
        if (!sw_(ctx, S0, SP, REG_S0) || !sw_(ctx, S1, SP, REG_S1) || !sw_(ctx, RA, SP, REG_RA))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        if (!sw_(ctx, A2, SP, REG_A2) || !sw_(ctx, A3, SP, REG_A3))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, TEXT_REGISTRATION);
        set(ctx, A1, TEXT_REGISTRATION_ARG);
        PSX_CALL(ctx, PRINT, ret(0x40F8));
    }
    PSX_RESUME(0xBFC220CC)
    S_BLOCK(ctx, 0x40F8, 0x412C) {
        if (!lw_(ctx, A2, SP, REG_A2) || !lw_(ctx, A3, SP, REG_A3))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!sw_(ctx, ZERO, ZERO, W_PAD_STATE) || !sw_(ctx, ZERO, T0, lo(PAD_OUTPUT)) ||
            !sw_(ctx, ZERO, T0, lo(PAD_OUTPUT + 4)) || !sw_(ctx, S0, T0, lo(PAD_RECEIVE)) ||
            !sw_(ctx, A2, T0, lo(PAD_RECEIVE + 4)))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, S0) == 0, 0x4148, 0xBFC2211C, 0x412C, 0xBFC22100);
    }
    // blez s1, 0x4148; move v1, s0
    PSX_RESUME(0xBFC22100)
    S_BLOCK(ctx, 0x412C, 0x4134) {
        rest(ctx);
        set(ctx, V1, reg(ctx, S0));
        S_BRANCH(ctx, int32_t(reg(ctx, S1)) <= 0, 0x4148, 0xBFC2211C, 0x4134, 0xBFC22108);
    }
    // addu t2, s0, s1
    PSX_RESUME(0xBFC22108)
    S_BLOCK(ctx, 0x4134, 0x4138) {
        rest(ctx);
        set(ctx, T2, reg(ctx, S0) + reg(ctx, S1));
        S_GOTO(ctx, 0x4138, 0xBFC2210C);
    }
    // sb zero, 0(v1); addiu v1, v1, 1; bne v1, t2, 0x4138; nop
    PSX_RESUME(0xBFC2210C)
    S_BLOCK(ctx, 0x4138, 0x4148) {
        sb_(ctx, ZERO, V1, 0);
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + 1);
        S_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T2), 0x4138, 0xBFC2210C, 0x4148, 0xBFC2211C);
    }
    PSX_RESUME(0xBFC2211C)
    S_BLOCK(ctx, 0x4148, 0x4150) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, A2) == 0, 0x416C, 0xBFC22140, 0x4150, 0xBFC22124);
    }
    PSX_RESUME(0xBFC22124)
    S_BLOCK(ctx, 0x4150, 0x4158) {
        rest(ctx);
        set(ctx, V1, reg(ctx, A2));
        S_BRANCH(ctx, int32_t(reg(ctx, A3)) <= 0, 0x416C, 0xBFC22140, 0x4158, 0xBFC2212C);
    }
    PSX_RESUME(0xBFC2212C)
    S_BLOCK(ctx, 0x4158, 0x415C) {
        rest(ctx);
        set(ctx, T2, reg(ctx, A2) + reg(ctx, A3));
        S_GOTO(ctx, 0x415C, 0xBFC22130);
    }
    PSX_RESUME(0xBFC22130)
    S_BLOCK(ctx, 0x415C, 0x416C) {
        sb_(ctx, ZERO, V1, 0);
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + 1);
        S_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T2), 0x415C, 0xBFC22130, 0x416C, 0xBFC22140);
    }
    PSX_RESUME(0xBFC22140)
    S_BLOCK(ctx, 0x416C, 0x41B8) {
        if (!fill_vblank_record(ctx))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, 1);
        if (!sw_(ctx, T5, T0, lo(PAD_ENABLED)) || !lw_(ctx, RA, SP, REG_RA) || !lw_(ctx, S1, SP, REG_S1) ||
            !lw_(ctx, S0, SP, REG_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, 1);
        set(ctx, SP, reg(ctx, SP) + REG_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad start: SIO0 reset; in a critical section the vertical-blank record re-linked at the
// head of chain 2, line 0 cleared and enabled, 0xAEC8 = 1, auto-acknowledge word 3 = 0.
//@psx routine sio::pad_start 0x41B8:0x7C
//@psx bios 0x000041B8 sio::pad_start
//@psx cont sio::pad_start 0x41B8 0x41C8
//@psx cont sio::pad_start 0x41B8 0x41E0
//@psx cont sio::pad_start 0x41B8 0x41EC
//@psx cont sio::pad_start 0x41B8 0x421C
void pad_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x41B8)
    S_BLOCK(ctx, 0x41B8, 0x41C8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        PSX_CALL(ctx, SIO_RESET, ret(0x41C8));
    }
    PSX_RESUME(0xBFC2219C)
    S_BLOCK(ctx, 0x41C8, 0x41E0) {
        if (!critical(ctx, ENTER_CRITICAL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x41E0));
    }
    PSX_RESUME(0xBFC221B4)
    S_BLOCK(ctx, 0x41E0, 0x41EC) {
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_LINK, ret(0x41EC));
    }
    PSX_RESUME(0xBFC221C0)
    S_BLOCK(ctx, 0x41EC, 0x421C) {
        steps(ctx, 2);
        set(ctx, S0, IO_UNCACHED);
        set(ctx, T0, IRQ_VBLANK_CLEAR);
        if (!sw_(ctx, T0, S0, I_STAT) || !lw_(ctx, T1, S0, I_MASK))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) | IRQ_VBLANK);
        if (!sw_(ctx, T1, S0, I_MASK))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T2, HI_BASE);
        set(ctx, T3, 1);
        if (!sw_(ctx, T3, T2, lo(VBLANK_ACK)))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, AUTO_ACK_VBLANK);
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_AUTO_ACK, ret(0x421C));
    }
    PSX_RESUME(0xBFC221F0)
    S_BLOCK(ctx, 0x421C, 0x4234) {
        if (!critical(ctx, LEAVE_CRITICAL))
            PSX_LEAVE();
        if (!lw_(ctx, RA, SP, SMALL_RA) || !lw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad stop: in a critical section auto-acknowledge word 3 = 1 and the record unlinked.
//@psx routine sio::pad_stop 0x4234:0x44
//@psx bios 0x00004234 sio::pad_stop
//@psx cont sio::pad_stop 0x4234 0x4250
//@psx cont sio::pad_stop 0x4234 0x4260
void pad_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4234)
    S_BLOCK(ctx, 0x4234, 0x4250) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, RA, SP, SMALL_RA) || !critical(ctx, ENTER_CRITICAL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, AUTO_ACK_VBLANK);
        set(ctx, A1, 1);
        PSX_CALL(ctx, SET_AUTO_ACK, ret(0x4250));
    }
    PSX_RESUME(0xBFC22224)
    S_BLOCK(ctx, 0x4250, 0x4260) {
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x4260));
    }
    PSX_RESUME(0xBFC22234)
    S_BLOCK(ctx, 0x4260, 0x4278) {
        if (!critical(ctx, LEAVE_CRITICAL) || !lw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Card initialisation (a0 = the pad-exchange word): both records filled, both ports idle, the
// data-phase call planted in the exception entry, A0:44; v0 = the old 0xAEAC, which becomes 1.
//@psx routine sio::card_init 0x4278:0xE4
//@psx bios 0x00004278 sio::card_init
//@psx cont sio::card_init 0x4278 0x430C
//@psx cont sio::card_init 0x4278 0x4324
//@psx cont sio::card_init 0x4278 0x4334
void card_init(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4278)
    S_BLOCK(ctx, 0x4278, 0x430C) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, S0, SP, SMALL_S0) || !sw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        if (!fill_vblank_record(ctx) || !sw_(ctx, ZERO, ZERO, W_ACTIVE) || !sw_(ctx, ZERO, ZERO, W_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T4, 0x0101);
        if (!sh_(ctx, T4, ZERO, B_PORT_STATUS))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T5, CARD_RECORD);
        set(ctx, T6, CARD_HANDLER);
        if (!sw_(ctx, T6, T5, REC_HANDLER))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T7, CARD_VERIFIER);
        if (!sw_(ctx, T7, T5, REC_VERIFIER) || !sw_(ctx, ZERO, T5, REC_NEXT) || !sw_(ctx, ZERO, T5, REC_FOURTH))
            PSX_LEAVE();
        rest(ctx); // a2 = the image's words, a3 = the slot, t9 = a2's end
        set(ctx, A2, SLOT_CODE);
        set(ctx, A3, 0x80000000u | SLOT);
        set(ctx, T9, SLOT_CODE + 4 * SLOT_WORDS);
        S_GOTO(ctx, 0x430C, 0xBFC222E0);
    }
    // lw t8, 0(a2); addiu a2, a2, 4; sw t8, 0(a3); addiu a3, a3, 4; bne a2, t9, 0x430C; nop
    PSX_RESUME(0xBFC222E0)
    S_BLOCK(ctx, 0x430C, 0x4324) {
        if (!lw_(ctx, T8, A2, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, A2) + 4);
        if (!sw_(ctx, T8, A3, 0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A3, reg(ctx, A3) + 4);
        S_BRANCH(ctx, reg(ctx, A2) != reg(ctx, T9), 0x430C, 0xBFC222E0, 0x4324, 0xBFC222F8);
    }
    PSX_RESUME(0xBFC222F8)
    S_BLOCK(ctx, 0x4324, 0x4334) {
        rest(ctx);
        set(ctx, T1, 0x44);
        PSX_CALL(ctx, CALL_A0, ret(0x4334));
    }
    PSX_RESUME(0xBFC22308)
    S_BLOCK(ctx, 0x4334, 0x435C) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, V0, T0, lo(CARD_INITIALISED)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, 1);
        if (!sw_(ctx, T1, T0, lo(CARD_INITIALISED)) || !sw_(ctx, S0, T0, lo(PAD_ENABLED)) ||
            !lw_(ctx, RA, SP, SMALL_RA) || !lw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Card start: the pad start without the line-0 clear, then card service on; v0 = 1.
//@psx routine sio::card_start 0x435C:0x80
//@psx bios 0x0000435C sio::card_start
//@psx cont sio::card_start 0x435C 0x436C
//@psx cont sio::card_start 0x435C 0x4384
//@psx cont sio::card_start 0x435C 0x4390
//@psx cont sio::card_start 0x435C 0x43B8
void card_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x435C)
    S_BLOCK(ctx, 0x435C, 0x436C) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        PSX_CALL(ctx, SIO_RESET, ret(0x436C));
    }
    PSX_RESUME(0xBFC22340)
    S_BLOCK(ctx, 0x436C, 0x4384) {
        if (!critical(ctx, ENTER_CRITICAL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x4384));
    }
    PSX_RESUME(0xBFC22358)
    S_BLOCK(ctx, 0x4384, 0x4390) {
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_LINK, ret(0x4390));
    }
    // s0 = 0xBF800000 for I_MASK, then 0x10000 for the words above 0x8000.
    PSX_RESUME(0xBFC22364)
    S_BLOCK(ctx, 0x4390, 0x43B8) {
        steps(ctx, 1);
        set(ctx, S0, IO_UNCACHED);
        if (!lw_(ctx, T1, S0, I_MASK))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) | IRQ_VBLANK);
        if (!sw_(ctx, T1, S0, I_MASK))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, S0, HI_BASE);
        set(ctx, T3, 1);
        if (!sw_(ctx, T3, S0, lo(VBLANK_ACK)))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, AUTO_ACK_VBLANK);
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_AUTO_ACK, ret(0x43B8));
    }
    PSX_RESUME(0xBFC2238C)
    S_BLOCK(ctx, 0x43B8, 0x43DC) {
        steps(ctx, 1);
        set(ctx, T3, 1);
        if (!sw_(ctx, T3, S0, lo(CARD_SERVICE)) || !critical(ctx, LEAVE_CRITICAL) ||
            !lw_(ctx, RA, SP, SMALL_RA) || !lw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Card stop: in a critical section auto-acknowledge word 3 = 1, the record unlinked, card
// service off; ends in the routine at 0x4414.
//@psx routine sio::card_stop 0x43DC:0x38
//@psx bios 0x000043DC sio::card_stop
//@psx cont sio::card_stop 0x43DC 0x43F8
//@psx cont sio::card_stop 0x43DC 0x4408
void card_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x43DC)
    S_BLOCK(ctx, 0x43DC, 0x43F8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, RA, SP, SMALL_RA) || !critical(ctx, ENTER_CRITICAL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, AUTO_ACK_VBLANK);
        set(ctx, A1, 1);
        PSX_CALL(ctx, SET_AUTO_ACK, ret(0x43F8));
    }
    PSX_RESUME(0xBFC223CC)
    S_BLOCK(ctx, 0x43F8, 0x4408) {
        rest(ctx);
        set(ctx, A0, VBLANK_CHAIN);
        set(ctx, A1, VBLANK_RECORD);
        PSX_CALL(ctx, CHAIN_UNLINK, ret(0x4408));
    }
    // lui t0, 1; sw zero, -0x511C(t0); li a0, 2
    PSX_RESUME(0xBFC223DC)
    S_BLOCK(ctx, 0x4408, 0x4414) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!sw_(ctx, ZERO, T0, lo(CARD_SERVICE)))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, LEAVE_CRITICAL);
        S_RUN_ON(ctx, 0x4414);
    }
    PSX_ROUTINE_END(ctx)
}

// syscall; lw ra, 20(sp); li v0, 1; jr ra; addiu sp, sp, 24
//@psx routine sio::card_stop_end 0x4414:0x14
//@psx bios 0x00004414 sio::card_stop_end
void card_stop_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x4414)
    S_BLOCK(ctx, 0x4414, 0x4428) {
        if (bios_syscall(ctx, here_ram()) || !lw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, 1);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad set-up (a0 = type, a1 = the caller's pad-state word): only 0x20000000 and 0x20000001 are
// accepted; both fixed buffers filled with 0xFF, registered (which clears them again), 0x4C64
// set, the pad start; v0 = 2, or 0 after a refusal's print.
//@psx routine sio::pad_setup 0x44C8:0xDC
//@psx bios 0x000044C8 sio::pad_setup
//@psx cont sio::pad_setup 0x44C8 0x44F8
//@psx cont sio::pad_setup 0x44C8 0x4508
//@psx cont sio::pad_setup 0x44C8 0x451C
//@psx cont sio::pad_setup 0x44C8 0x452C
//@psx cont sio::pad_setup 0x44C8 0x453C
//@psx cont sio::pad_setup 0x44C8 0x4550
//@psx cont sio::pad_setup 0x44C8 0x455C
//@psx cont sio::pad_setup 0x44C8 0x4560
//@psx cont sio::pad_setup 0x44C8 0x4578
//@psx cont sio::pad_setup 0x44C8 0x4584
//@psx cont sio::pad_setup 0x44C8 0x458C
//@psx cont sio::pad_setup 0x44C8 0x459C
void pad_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x44C8)
    S_BLOCK(ctx, 0x44C8, 0x44F8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SET_FRAME);
        if (!sw_(ctx, S0, SP, SET_S0) || !sw_(ctx, S1, SP, SET_S1) || !sw_(ctx, S2, SP, SET_S2) ||
            !sw_(ctx, RA, SP, SET_RA))
            PSX_LEAVE();
        rest(ctx); // move s0, a0; move s1, a1; lui/ori t0; beq s0, t0, 0x4578; lui t1, 0xE000
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, T0, PAD_TYPE_REFUSED);
        set(ctx, T1, 0 - PAD_TYPE_BASE);
        S_BRANCH(ctx, reg(ctx, S0) == reg(ctx, T0), 0x4578, 0xBFC2254C, 0x44F8, 0xBFC224CC);
    }
    // addu t1, s0, t1; sltiu t2, t1, 2; beqz t2, 0x458C; lui a0, 0xBFC1
    PSX_RESUME(0xBFC224CC)
    S_BLOCK(ctx, 0x44F8, 0x4508) {
        rest(ctx);
        set(ctx, T1, reg(ctx, S0) + reg(ctx, T1));
        set(ctx, T2, reg(ctx, T1) < PAD_TYPES ? 1 : 0);
        set(ctx, A0, IMAGE_HI);
        S_BRANCH(ctx, reg(ctx, T2) == 0, 0x458C, 0xBFC22560, 0x4508, 0xBFC224DC);
    }
    // The accepted text, with a1-a3 as the caller passed them.
    PSX_RESUME(0xBFC224DC)
    S_BLOCK(ctx, 0x4508, 0x451C) {
        rest(ctx);
        set(ctx, A0, TEXT_PAD_ACCEPTED);
        PSX_CALL(ctx, PRINT, ret(0x451C));
    }
    PSX_RESUME(0xBFC224F0)
    S_BLOCK(ctx, 0x451C, 0x452C) {
        rest(ctx);
        set(ctx, A0, PAD_BUFFER_0);
        set(ctx, A1, FILL_BYTE);
        set(ctx, A2, PAD_BUFFER_BYTES);
        PSX_CALL(ctx, FILL, ret(0x452C));
    }
    PSX_RESUME(0xBFC22500)
    S_BLOCK(ctx, 0x452C, 0x453C) {
        rest(ctx);
        set(ctx, A0, PAD_BUFFER_1);
        set(ctx, A1, FILL_BYTE);
        set(ctx, A2, PAD_BUFFER_BYTES);
        PSX_CALL(ctx, FILL, ret(0x453C));
    }
    PSX_RESUME(0xBFC22510)
    S_BLOCK(ctx, 0x453C, 0x4550) {
        rest(ctx);
        set(ctx, A0, PAD_BUFFER_0);
        set(ctx, A1, PAD_BUFFER_BYTES);
        set(ctx, A2, PAD_BUFFER_1);
        set(ctx, A3, PAD_BUFFER_BYTES);
        PSX_CALL(ctx, BUFFER_REGISTRATION, ret(0x4550));
    }
    // sw s1, 0x4C64(zero); jal 0x41B8; nop
    PSX_RESUME(0xBFC22524)
    S_BLOCK(ctx, 0x4550, 0x455C) {
        if (!sw_(ctx, S1, ZERO, W_PAD_STATE))
            PSX_LEAVE();
        rest(ctx);
        PSX_CALL(ctx, PAD_START, ret(0x455C));
    }
    // li v0, 2
    PSX_RESUME(0xBFC22530)
    S_BLOCK(ctx, 0x455C, 0x4560) {
        rest(ctx);
        set(ctx, V0, PAD_SETUP_RESULT);
        S_GOTO(ctx, 0x4560, 0xBFC22534);
    }
    PSX_RESUME(0xBFC22534)
    S_BLOCK(ctx, 0x4560, 0x4578) {
        if (!lw_(ctx, RA, SP, SET_RA) || !lw_(ctx, S2, SP, SET_S2) || !lw_(ctx, S1, SP, SET_S1) ||
            !lw_(ctx, S0, SP, SET_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SET_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // Type 0x10000001: lui a0, 0xBFC1; jal 0x2B14; addiu a0, a0, -0x6350
    PSX_RESUME(0xBFC2254C)
    S_BLOCK(ctx, 0x4578, 0x4584) {
        rest(ctx);
        set(ctx, A0, TEXT_PAD_REFUSED_SHORT);
        PSX_CALL(ctx, PRINT, ret(0x4584));
    }
    // b 0x4560; move v0, zero
    PSX_RESUME(0xBFC22558)
    S_BLOCK(ctx, 0x4584, 0x458C) {
        rest(ctx);
        set(ctx, V0, 0);
        S_GOTO(ctx, 0x4560, 0xBFC22534);
    }
    // Other types: lui a0, 0xBFC1; move a1, s0; jal 0x2B14; addiu a0, a0, -0x6324
    PSX_RESUME(0xBFC22560)
    S_BLOCK(ctx, 0x458C, 0x459C) {
        rest(ctx);
        set(ctx, A0, TEXT_PAD_REFUSED);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, PRINT, ret(0x459C));
    }
    PSX_RESUME(0xBFC22570)
    S_BLOCK(ctx, 0x459C, 0x45A4) {
        rest(ctx);
        set(ctx, V0, 0);
        S_GOTO(ctx, 0x4560, 0xBFC22534);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
