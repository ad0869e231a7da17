// The interrupt-service manager: start-up (which hooks the kernel's exception exit), the
// interrupt dispatcher, the line setter, shut-down and restart, and the vertical-blank part.
//
// Register use: s0 = the state record 0x80073428 in the start-up, shut-down, restart and the
// dispatcher; the dispatcher keeps pending in s1, the line in s2 and the callback word's
// address in s3; the line setter keeps line, routine, record, old routine and mask in s0-s4.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

// pending := I_STAT & enabled lines & I_MASK into s1 (status read first):
// lw v0, stat(gp); lw v1, mask(gp); lhu v0, 0(v0); lhu a0, 0x30(s0); lhu v1, 0(v1);
// and v0, v0, a0; and s1, v0, v1
bool read_pending(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, GP, gp(I_STAT_PTR)) || !lw(ctx, here(), V1, GP, gp(I_MASK_PTR)) ||
        !lh(ctx, here(), V0, V0, 0, false) || !lh(ctx, here(), A0, S0, 0x30, false) ||
        !lh(ctx, here(), V1, V1, 0, false))
        return false;
    step(ctx, mask(V0, A0));
    set(ctx, V0, reg(ctx, V0) & reg(ctx, A0));
    step(ctx, mask(V0, V1));
    set(ctx, S1, reg(ctx, V0) & reg(ctx, V1));
    return true;
}

// lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
bool pop_s0_ra_24(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); lui s0; addiu s0; lhu v0, 0(s0)
bool push_s0_ra_24_and_flag(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
        return false;
    lui(ctx, S0, SERVICE_STATE);
    li(ctx, S0, SERVICE_STATE, mask(S0));
    return lh(ctx, here(), V0, S0, 0, false);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up: returns 0x80073428, or 0 when already running. Its resume at 0x800627E8 is also
// where the kernel's exception exit comes back (v0 = 1, sp = the private stack) to dispatch.

//@psx routine sdk_system::start_service 0x80062780:0xD8
//@psx game 0x80062780 sdk_system::start_service
//@psx game-resume 0x800627A0 sdk_system::start_service
//@psx game-resume 0x800627D8 sdk_system::start_service
//@psx game-resume 0x800627E8 sdk_system::start_service
//@psx game-resume 0x800627F0 sdk_system::start_service
//@psx game-resume 0x800627F8 sdk_system::start_service
//@psx game-resume 0x8006280C sdk_system::start_service
//@psx game-resume 0x8006281C sdk_system::start_service
//@psx game-resume 0x80062828 sdk_system::start_service
//@psx game-resume 0x80062834 sdk_system::start_service
//@psx game-resume 0x8006283C sdk_system::start_service
//@psx game-resume 0x80062840 sdk_system::start_service
void start_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SERVICE_START)
    // frame, running flag; bnez v0, return; move v0, zero
    PSX_BLOCK(ctx, 0x80062780, 8) {
        if (!push_s0_ra_24_and_flag(ctx))
            PSX_LEAVE();
        const bool running = reg(ctx, V0) != 0;
        step(ctx, mask(V0));
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, running, 0x80062840, 0x800627A0);
    }
    // I_MASK := 0, read back into I_STAT; DPCR := 0x33333333; clear the record
    PSX_RESUME(0x800627A0)
    PSX_BLOCK(ctx, 0x800627A0, 14) {
        if (!lw(ctx, here(), V1, GP, gp(I_MASK_PTR)) || !lw(ctx, here(), V0, GP, gp(I_STAT_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sh(ctx, here(), ZERO, V1, 0) || !lh(ctx, here(), V1, V1, 0, false))
            PSX_LEAVE();
        if (!lw(ctx, here(), A1, GP, gp(DPCR_PTR)) || !sh(ctx, here(), V1, V0, 0))
            PSX_LEAVE();
        lui(ctx, V1, 0x33330000);
        li(ctx, V1, 0x33333333, mask(V1));
        steps(ctx, 1);
        if (!sw(ctx, here(), V1, A1, 0))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(S0));
        step(ctx, 0);
        li(ctx, A1, SERVICE_STATE_WORDS);
        PSX_CALL(ctx, CLEAR_WORDS_1, 0x800627D8);
    }
    // save the jump buffer (A0 0x13)
    PSX_RESUME(0x800627D8)
    PSX_BLOCK(ctx, 0x800627D8, 4) {
        lui(ctx, A0, SERVICE_JUMP_BUFFER);
        li(ctx, A0, SERVICE_JUMP_BUFFER, mask(A0));
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_SAVE_JUMP_BUFFER, SERVICE_EXIT_RESUME);
    }
    // beqz v0, go on; nop (non-zero: the kernel's exception exit came back here)
    PSX_RESUME(0x800627E8)
    PSX_BLOCK(ctx, 0x800627E8, 2) {
        const bool direct = reg(ctx, V0) == 0;
        steps(ctx, 2);
        PSX_BRANCH(ctx, direct, 0x800627F8, 0x800627F0);
    }
    // jal dispatcher; nop
    PSX_RESUME(0x800627F0)
    PSX_BLOCK(ctx, 0x800627F0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SERVICE_DISPATCH, 0x800627F8);
    }
    // buffer's sp := private stack; B0 0x19 with the buffer
    PSX_RESUME(0x800627F8)
    PSX_BLOCK(ctx, 0x800627F8, 5) {
        lui(ctx, V0, SERVICE_STACK_TOP);
        li(ctx, V0, SERVICE_STACK_TOP, mask(V0));
        if (!sw(ctx, here(), V0, S0, 0x3C))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A0, reg(ctx, S0) + 0x38, mask(S0));
        PSX_CALL(ctx, CALL_SET_EXCEPTION_EXIT, 0x8006280C);
    }
    // running := 1 before the parts install their lines; vertical-blank part
    PSX_RESUME(0x8006280C)
    PSX_BLOCK(ctx, 0x8006280C, 4) {
        li(ctx, V0, 1);
        if (!sh(ctx, here(), V0, S0, 0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, VBLANK_START, 0x8006281C);
    }
    // table +0x14 := slot setter; DMA part
    PSX_RESUME(0x8006281C)
    PSX_BLOCK(ctx, 0x8006281C, 3) {
        if (!lw(ctx, here(), V1, GP, gp(SERVICE_TABLE_PTR)))
            PSX_LEAVE();
        step(ctx, 0);
        if (!sw(ctx, here(), V0, V1, 0x14))
            PSX_LEAVE();
        PSX_CALL(ctx, DMA_START, 0x80062828);
    }
    // table +0x04 := channel setter; A0 0x72 (a0 = the table)
    PSX_RESUME(0x80062828)
    PSX_BLOCK(ctx, 0x80062828, 3) {
        if (!lw(ctx, here(), A0, GP, gp(SERVICE_TABLE_PTR)))
            PSX_LEAVE();
        step(ctx, 0);
        if (!sw(ctx, here(), V0, A0, 0x04))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_A0_72, 0x80062834);
    }
    PSX_RESUME(0x80062834)
    PSX_BLOCK(ctx, 0x80062834, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006283C);
    }
    // move v0, s0
    PSX_RESUME(0x8006283C)
    PSX_BLOCK(ctx, 0x8006283C, 1) {
        li(ctx, V0, reg(ctx, S0), mask(S0));
        PSX_GOTO(ctx, 0x80062840);
    }
    PSX_RESUME(0x80062840)
    PSX_BLOCK(ctx, 0x80062840, 4) {
        if (!pop_s0_ra_24(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Interrupt dispatcher: serves lines 0-10 in rising order, acknowledging each just before its
// callback, counts dispatches that end with an unserved line, then returns from the exception.

constexpr uint32_t UNSERVED_LIMIT = 0x801;

//@psx routine sdk_system::dispatch_interrupts 0x80062858:0x1D0
//@psx game 0x80062858 sdk_system::dispatch_interrupts
//@psx game-resume 0x8006288C sdk_system::dispatch_interrupts
//@psx game-resume 0x800628A0 sdk_system::dispatch_interrupts
//@psx game-resume 0x800628A8 sdk_system::dispatch_interrupts
//@psx game-resume 0x800628D4 sdk_system::dispatch_interrupts
//@psx game-resume 0x800628DC sdk_system::dispatch_interrupts
//@psx game-resume 0x800628E8 sdk_system::dispatch_interrupts
//@psx game-resume 0x800628F4 sdk_system::dispatch_interrupts
//@psx game-resume 0x800628FC sdk_system::dispatch_interrupts
//@psx game-resume 0x80062920 sdk_system::dispatch_interrupts
//@psx game-resume 0x80062928 sdk_system::dispatch_interrupts
//@psx game-resume 0x80062934 sdk_system::dispatch_interrupts
//@psx game-resume 0x80062958 sdk_system::dispatch_interrupts
//@psx game-resume 0x80062978 sdk_system::dispatch_interrupts
//@psx game-resume 0x80062984 sdk_system::dispatch_interrupts
//@psx game-resume 0x8006299C sdk_system::dispatch_interrupts
//@psx game-resume 0x800629B8 sdk_system::dispatch_interrupts
//@psx game-resume 0x800629C4 sdk_system::dispatch_interrupts
//@psx game-resume 0x800629D0 sdk_system::dispatch_interrupts
void dispatch_interrupts(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SERVICE_DISPATCH)
    // 40-byte frame, s0-s4 and ra; s0 = record; running flag
    PSX_BLOCK(ctx, 0x80062858, 13) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 40);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), S3, SP, 28) || !sw(ctx, here(), S4, SP, 32) || !sw(ctx, here(), RA, SP, 36))
            PSX_LEAVE();
        lui(ctx, S0, SERVICE_STATE);
        li(ctx, S0, SERVICE_STATE, mask(S0));
        if (!lh(ctx, here(), V0, S0, 0, false))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800628A8, 0x8006288C);
    }
    // not running: report the status (A0 0x3F)
    PSX_RESUME(0x8006288C)
    PSX_BLOCK(ctx, 0x8006288C, 5) {
        if (!lw(ctx, here(), V0, GP, gp(I_STAT_PTR)))
            PSX_LEAVE();
        lui(ctx, A0, MSG_NOT_RUNNING);
        if (!lh(ctx, here(), A1, V0, 0, false))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A0, MSG_NOT_RUNNING, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x800628A0);
    }
    // return from the exception (B0 0x17)
    PSX_RESUME(0x800628A0)
    PSX_BLOCK(ctx, 0x800628A0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_RETURN_FROM_EXCEPTION, 0x800628A8);
    }
    // in-dispatch := 1; pending
    PSX_RESUME(0x800628A8)
    PSX_BLOCK(ctx, 0x800628A8, 11) {
        li(ctx, V0, 1);
        if (!sh(ctx, here(), V0, S0, 2) || !read_pending(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80062958, 0x800628D4);
    }
    // one pass: line := 0; s3 := the line-0 callback word
    PSX_RESUME(0x800628D4)
    PSX_BLOCK(ctx, 0x800628D4, 2) {
        li(ctx, S2, 0);
        li(ctx, S3, reg(ctx, S0) + 4, mask(S0));
        PSX_GOTO(ctx, 0x800628DC);
    }
    // slti v0, s2, 11; beqz v0, pass end; nop
    PSX_RESUME(0x800628DC)
    PSX_BLOCK(ctx, 0x800628DC, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < 11 ? 1 : 0, mask(S2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062934, 0x800628E8);
    }
    // srlv v0, s1, s2; beqz v0, pass end; andi v0, v0, 1
    PSX_RESUME(0x800628E8)
    PSX_BLOCK(ctx, 0x800628E8, 3) {
        li(ctx, V0, reg(ctx, S1) >> (reg(ctx, S2) & 31), mask(S1, S2));
        const bool rest = reg(ctx, V0) != 0;
        step(ctx, mask(V0));
        li(ctx, V0, reg(ctx, V0) & 1, mask(V0));
        PSX_BRANCH(ctx, !rest, 0x80062934, 0x800628F4);
    }
    // beqz v0, next line; nop
    PSX_RESUME(0x800628F4)
    PSX_BLOCK(ctx, 0x800628F4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062928, 0x800628FC);
    }
    // acknowledge the line alone: I_STAT := ~(1 << line); then its callback word
    PSX_RESUME(0x800628FC)
    PSX_BLOCK(ctx, 0x800628FC, 9) {
        if (!lw(ctx, here(), V1, GP, gp(I_STAT_PTR)))
            PSX_LEAVE();
        li(ctx, V0, 1);
        li(ctx, V0, 1u << (reg(ctx, S2) & 31), mask(V0, S2));
        li(ctx, V0, ~reg(ctx, V0), mask(V0));
        if (!sh(ctx, here(), V0, V1, 0) || !lw(ctx, here(), V0, S3, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062928, 0x80062920);
    }
    // jalr v0; nop
    PSX_RESUME(0x80062920)
    PSX_BLOCK(ctx, 0x80062920, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80062928);
    }
    // addiu s2, 1; b test; addiu s3, 4
    PSX_RESUME(0x80062928)
    PSX_BLOCK(ctx, 0x80062928, 3) {
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        steps(ctx, 1);
        li(ctx, S3, reg(ctx, S3) + 4, mask(S3));
        PSX_GOTO(ctx, 0x800628DC);
    }
    // pending again; another pass while not 0
    PSX_RESUME(0x80062934)
    PSX_BLOCK(ctx, 0x80062934, 9) {
        if (!read_pending(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x800628D4, 0x80062958);
    }
    // unserved lines: I_STAT & I_MASK
    PSX_RESUME(0x80062958)
    PSX_BLOCK(ctx, 0x80062958, 8) {
        if (!lw(ctx, here(), V0, GP, gp(I_STAT_PTR)) || !lw(ctx, here(), V1, GP, gp(I_MASK_PTR)) ||
            !lh(ctx, here(), V0, V0, 0, false) || !lh(ctx, here(), V1, V1, 0, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062984, 0x80062978);
    }
    // none: count := 0
    PSX_RESUME(0x80062978)
    PSX_BLOCK(ctx, 0x80062978, 3) {
        if (!sw(ctx, here(), ZERO, GP, gp(UNSERVED_COUNT)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800629C4);
    }
    // old := count; count := old + 1; report from old >= 0x801 on
    PSX_RESUME(0x80062984)
    PSX_BLOCK(ctx, 0x80062984, 6) {
        if (!lw(ctx, here(), V0, GP, gp(UNSERVED_COUNT)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) + 1, mask(V0));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(UNSERVED_LIMIT) ? 1 : 0,
           mask(V0));
        step(ctx, mask(V0));
        if (!sw(ctx, here(), V1, GP, gp(UNSERVED_COUNT)))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800629C4, 0x8006299C);
    }
    // report the status and the mask (A0 0x3F)
    PSX_RESUME(0x8006299C)
    PSX_BLOCK(ctx, 0x8006299C, 7) {
        if (!lw(ctx, here(), V0, GP, gp(I_STAT_PTR)) || !lw(ctx, here(), V1, GP, gp(I_MASK_PTR)) ||
            !lh(ctx, here(), A1, V0, 0, false) || !lh(ctx, here(), A2, V1, 0, false))
            PSX_LEAVE();
        lui(ctx, A0, MSG_UNSERVED);
        step(ctx, 0);
        li(ctx, A0, MSG_UNSERVED, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x800629B8);
    }
    // count := 0; I_STAT := 0 (every line acknowledged)
    PSX_RESUME(0x800629B8)
    PSX_BLOCK(ctx, 0x800629B8, 3) {
        if (!lw(ctx, here(), V0, GP, gp(I_STAT_PTR)) || !sw(ctx, here(), ZERO, GP, gp(UNSERVED_COUNT)) ||
            !sh(ctx, here(), ZERO, V0, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x800629C4);
    }
    // in-dispatch := 0; return from the exception (B0 0x17)
    PSX_RESUME(0x800629C4)
    PSX_BLOCK(ctx, 0x800629C4, 3) {
        if (!sh(ctx, here(), ZERO, S0, 2))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_RETURN_FROM_EXCEPTION, 0x800629D0);
    }
    // should it come back: restore and return
    PSX_RESUME(0x800629D0)
    PSX_BLOCK(ctx, 0x800629D0, 8) {
        if (!lw(ctx, here(), RA, SP, 36) || !lw(ctx, here(), S4, SP, 32) || !lw(ctx, here(), S3, SP, 28) ||
            !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Line setter (a0 line, a1 routine or 0): returns the previous routine. While the slot and
// masks change, I_MASK is 0; the kernel's own acknowledging of lines 0 and 4-6 is switched.

//@psx routine sdk_system::set_line_callback 0x80062A28:0x148
//@psx game 0x80062A28 sdk_system::set_line_callback
//@psx game-resume 0x80062A6C sdk_system::set_line_callback
//@psx game-resume 0x80062A7C sdk_system::set_line_callback
//@psx game-resume 0x80062A94 sdk_system::set_line_callback
//@psx game-resume 0x80062AB8 sdk_system::set_line_callback
//@psx game-resume 0x80062ADC sdk_system::set_line_callback
//@psx game-resume 0x80062AE4 sdk_system::set_line_callback
//@psx game-resume 0x80062AEC sdk_system::set_line_callback
//@psx game-resume 0x80062AF8 sdk_system::set_line_callback
//@psx game-resume 0x80062B00 sdk_system::set_line_callback
//@psx game-resume 0x80062B10 sdk_system::set_line_callback
//@psx game-resume 0x80062B1C sdk_system::set_line_callback
//@psx game-resume 0x80062B2C sdk_system::set_line_callback
void set_line_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_LINE)
    // frame; s0 = line, s1 = routine, s2 = record, s3 = old; equal: return old
    PSX_BLOCK(ctx, 0x80062A28, 17) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 40);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), S3, SP, 28) || !sw(ctx, here(), S4, SP, 32) || !sw(ctx, here(), RA, SP, 36))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        li(ctx, S1, reg(ctx, A1), mask(A1));
        lui(ctx, S2, SERVICE_STATE);
        li(ctx, S2, SERVICE_STATE, mask(S2));
        li(ctx, V0, reg(ctx, A0) << 2, mask(A0));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S2), mask(V0, S2));
        if (!lw(ctx, here(), S3, V0, 4))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, S1), 0x80062B2C, 0x80062A6C);
    }
    // not running: installs are dropped
    PSX_RESUME(0x80062A6C)
    PSX_BLOCK(ctx, 0x80062A6C, 4) {
        if (!lh(ctx, here(), V0, S2, 0, false))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062B2C, 0x80062A7C);
    }
    // s4 := I_MASK; I_MASK := 0
    PSX_RESUME(0x80062A7C)
    PSX_BLOCK(ctx, 0x80062A7C, 6) {
        if (!lw(ctx, here(), V0, GP, gp(I_MASK_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lh(ctx, here(), S4, V0, 0, false) || !sh(ctx, here(), ZERO, V0, 0))
            PSX_LEAVE();
        step(ctx, mask(S1));
        li(ctx, V0, reg(ctx, S0) << 2, mask(S0));
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80062AB8, 0x80062A94);
    }
    // install: slot := routine; the line's bit set in both masks
    PSX_RESUME(0x80062A94)
    PSX_BLOCK(ctx, 0x80062A94, 9) {
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S2), mask(V0, S2));
        if (!sw(ctx, here(), S1, V0, 4))
            PSX_LEAVE();
        li(ctx, V1, 1);
        li(ctx, V1, 1u << (reg(ctx, S0) & 31), mask(V1, S0));
        if (!lh(ctx, here(), V0, S2, 0x30, false))
            PSX_LEAVE();
        li(ctx, S4, reg(ctx, S4) | reg(ctx, V1), mask(S4, V1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1), mask(V0, V1));
        steps(ctx, 1);
        if (!sh(ctx, here(), V0, S2, 0x30))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80062ADC);
    }
    // remove: slot := 0; the line's bit cleared in both masks
    PSX_RESUME(0x80062AB8)
    PSX_BLOCK(ctx, 0x80062AB8, 9) {
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S2), mask(V0, S2));
        if (!sw(ctx, here(), ZERO, V0, 4))
            PSX_LEAVE();
        li(ctx, V1, 1);
        li(ctx, V1, 1u << (reg(ctx, S0) & 31), mask(V1, S0));
        li(ctx, V1, ~reg(ctx, V1), mask(V1));
        if (!lh(ctx, here(), V0, S2, 0x30, false))
            PSX_LEAVE();
        li(ctx, S4, reg(ctx, S4) & reg(ctx, V1), mask(S4, V1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1), mask(V0, V1));
        if (!sh(ctx, here(), V0, S2, 0x30))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80062ADC);
    }
    // bnez s0, root counters; nop
    PSX_RESUME(0x80062ADC)
    PSX_BLOCK(ctx, 0x80062ADC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80062B00, 0x80062AE4);
    }
    // line 0: B0 0x5B(flag)
    PSX_RESUME(0x80062AE4)
    PSX_BLOCK(ctx, 0x80062AE4, 2) {
        step(ctx, 0);
        li(ctx, A0, reg(ctx, S1) == 0 ? 1 : 0, mask(S1));
        PSX_CALL(ctx, CALL_VBLANK_SWITCH, 0x80062AEC);
    }
    // C0 0x0A(3, flag)
    PSX_RESUME(0x80062AEC)
    PSX_BLOCK(ctx, 0x80062AEC, 3) {
        li(ctx, A0, 3);
        step(ctx, 0);
        li(ctx, A1, reg(ctx, S1) == 0 ? 1 : 0, mask(S1));
        PSX_CALL(ctx, CALL_SET_AUTO_ACK, 0x80062AF8);
    }
    PSX_RESUME(0x80062AF8)
    PSX_BLOCK(ctx, 0x80062AF8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80062B1C);
    }
    // lines 4-6 only
    PSX_RESUME(0x80062B00)
    PSX_BLOCK(ctx, 0x80062B00, 4) {
        li(ctx, V0, reg(ctx, S0) - 4, mask(S0));
        li(ctx, V0, reg(ctx, V0) < 3 ? 1 : 0, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062B1C, 0x80062B10);
    }
    // C0 0x0A(line - 4, flag)
    PSX_RESUME(0x80062B10)
    PSX_BLOCK(ctx, 0x80062B10, 3) {
        li(ctx, A0, reg(ctx, S0) - 4, mask(S0));
        step(ctx, 0);
        li(ctx, A1, reg(ctx, S1) == 0 ? 1 : 0, mask(S1));
        PSX_CALL(ctx, CALL_SET_AUTO_ACK, 0x80062B1C);
    }
    // I_MASK := s4
    PSX_RESUME(0x80062B1C)
    PSX_BLOCK(ctx, 0x80062B1C, 4) {
        if (!lw(ctx, here(), V0, GP, gp(I_MASK_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sh(ctx, here(), S4, V0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80062B2C);
    }
    // v0 := old; restore and return
    PSX_RESUME(0x80062B2C)
    PSX_BLOCK(ctx, 0x80062B2C, 9) {
        li(ctx, V0, reg(ctx, S3), mask(S3));
        if (!lw(ctx, here(), RA, SP, 36) || !lw(ctx, here(), S4, SP, 32) || !lw(ctx, here(), S3, SP, 28) ||
            !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Shut-down: parks the manager inside a critical section; returns 0x80073428, or 0.

//@psx routine sdk_system::stop_service 0x80062B70:0xA0
//@psx game 0x80062B70 sdk_system::stop_service
//@psx game-resume 0x80062B94 sdk_system::stop_service
//@psx game-resume 0x80062B9C sdk_system::stop_service
//@psx game-resume 0x80062BE4 sdk_system::stop_service
//@psx game-resume 0x80062BEC sdk_system::stop_service
void stop_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SERVICE_STOP)
    PSX_BLOCK(ctx, 0x80062B70, 9) {
        if (!push_s0_ra_24_and_flag(ctx))
            PSX_LEAVE();
        steps(ctx, 1);
        const bool stopped = reg(ctx, V0) == 0;
        step(ctx, mask(V0));
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, stopped, 0x80062BEC, 0x80062B94);
    }
    PSX_RESUME(0x80062B94)
    PSX_BLOCK(ctx, 0x80062B94, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x80062B9C);
    }
    // save I_MASK and DPCR; I_MASK := 0, read back into I_STAT; DPCR &= 0x77777777; B0 0x18
    PSX_RESUME(0x80062B9C)
    PSX_BLOCK(ctx, 0x80062B9C, 18) {
        if (!lw(ctx, here(), V0, GP, gp(I_MASK_PTR)) || !lw(ctx, here(), V1, GP, gp(DPCR_PTR)) ||
            !lh(ctx, here(), A0, V0, 0, false) || !lw(ctx, here(), A1, V1, 0) ||
            !sh(ctx, here(), A0, S0, 0x32) || !sw(ctx, here(), A1, S0, 0x34))
            PSX_LEAVE();
        if (!sh(ctx, here(), ZERO, V0, 0) || !lw(ctx, here(), V1, GP, gp(I_STAT_PTR)) ||
            !lh(ctx, here(), A0, V0, 0, false) || !sh(ctx, here(), A0, V1, 0))
            PSX_LEAVE();
        if (!lw(ctx, here(), V1, GP, gp(DPCR_PTR)))
            PSX_LEAVE();
        lui(ctx, A1, 0x77770000);
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        li(ctx, A1, 0x77777777, mask(A1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A1), mask(V0, A1));
        if (!sw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_DEFAULT_EXCEPTION_EXIT, 0x80062BE4);
    }
    // running := 0; v0 := s0
    PSX_RESUME(0x80062BE4)
    PSX_BLOCK(ctx, 0x80062BE4, 2) {
        if (!sh(ctx, here(), ZERO, S0, 0))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S0), mask(S0));
        PSX_GOTO(ctx, 0x80062BEC);
    }
    PSX_RESUME(0x80062BEC)
    PSX_BLOCK(ctx, 0x80062BEC, 4) {
        if (!pop_s0_ra_24(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Restart: the saved buffer, mask and DPCR again; leaves the critical section.

//@psx routine sdk_system::restart_service 0x80062C10:0x78
//@psx game 0x80062C10 sdk_system::restart_service
//@psx game-resume 0x80062C34 sdk_system::restart_service
//@psx game-resume 0x80062C3C sdk_system::restart_service
//@psx game-resume 0x80062C68 sdk_system::restart_service
//@psx game-resume 0x80062C6C sdk_system::restart_service
void restart_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SERVICE_RESTART)
    PSX_BLOCK(ctx, 0x80062C10, 9) {
        if (!push_s0_ra_24_and_flag(ctx))
            PSX_LEAVE();
        steps(ctx, 1);
        const bool running = reg(ctx, V0) != 0;
        step(ctx, mask(V0));
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, running, 0x80062C6C, 0x80062C34);
    }
    // B0 0x19 with the buffer
    PSX_RESUME(0x80062C34)
    PSX_BLOCK(ctx, 0x80062C34, 2) {
        step(ctx, 0);
        li(ctx, A0, reg(ctx, S0) + 0x38, mask(S0));
        PSX_CALL(ctx, CALL_SET_EXCEPTION_EXIT, 0x80062C3C);
    }
    // running := 1; I_MASK := saved mask; DPCR := saved word; leave the critical section
    PSX_RESUME(0x80062C3C)
    PSX_BLOCK(ctx, 0x80062C3C, 11) {
        li(ctx, V0, 1);
        if (!sh(ctx, here(), V0, S0, 0) || !lw(ctx, here(), V0, GP, gp(I_MASK_PTR)) ||
            !lh(ctx, here(), V1, S0, 0x32, false) || !lw(ctx, here(), A0, GP, gp(DPCR_PTR)) ||
            !sh(ctx, here(), V1, V0, 0) || !lw(ctx, here(), V1, S0, 0x34))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), V1, A0, 0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x80062C68);
    }
    PSX_RESUME(0x80062C68)
    PSX_BLOCK(ctx, 0x80062C68, 1) {
        li(ctx, V0, reg(ctx, S0), mask(S0));
        PSX_GOTO(ctx, 0x80062C6C);
    }
    PSX_RESUME(0x80062C6C)
    PSX_BLOCK(ctx, 0x80062C6C, 4) {
        if (!pop_s0_ra_24(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Vertical-blank part start-up: register := 263, counter := 0, slots cleared, line 0 installed;
// returns the slot setter.

constexpr uint32_t VBLANK_REG_VALUE = 0x107;

//@psx routine sdk_system::start_vblank_part 0x80062CAC:0x58
//@psx game 0x80062CAC sdk_system::start_vblank_part
//@psx game-resume 0x80062CD4 sdk_system::start_vblank_part
//@psx game-resume 0x80062CE4 sdk_system::start_vblank_part
void start_vblank_part(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VBLANK_START)
    PSX_BLOCK(ctx, 0x80062CAC, 10) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16) || !lw(ctx, here(), V1, GP, gp(VBLANK_REG_PTR)))
            PSX_LEAVE();
        li(ctx, V0, VBLANK_REG_VALUE);
        if (!sw(ctx, here(), V0, V1, 0) || !sw(ctx, here(), ZERO, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        lui(ctx, A0, VBLANK_SLOTS);
        li(ctx, A0, VBLANK_SLOTS, mask(A0));
        step(ctx, 0);
        li(ctx, A1, 8);
        PSX_CALL(ctx, CLEAR_WORDS_2, 0x80062CD4);
    }
    // line 0 := the line-0 routine (through the forwarder)
    PSX_RESUME(0x80062CD4)
    PSX_BLOCK(ctx, 0x80062CD4, 4) {
        lui(ctx, A1, VBLANK_LINE);
        li(ctx, A1, VBLANK_LINE, mask(A1));
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, FORWARD_SET_LINE, 0x80062CE4);
    }
    PSX_RESUME(0x80062CE4)
    PSX_BLOCK(ctx, 0x80062CE4, 5) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        lui(ctx, V0, SET_VBLANK_SLOT);
        li(ctx, V0, SET_VBLANK_SLOT, mask(V0));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Line-0 routine: counter + 1, then the non-empty slots 0-7 in order.

//@psx routine sdk_system::count_vblank 0x80062D04:0x6C
//@psx game 0x80062D04 sdk_system::count_vblank
//@psx game-resume 0x80062D2C sdk_system::count_vblank
//@psx game-resume 0x80062D3C sdk_system::count_vblank
//@psx game-resume 0x80062D44 sdk_system::count_vblank
//@psx game-resume 0x80062D54 sdk_system::count_vblank
void count_vblank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VBLANK_LINE)
    // frame (s0, s1, ra); counter += 1; s0 = slot 0, s1 = 0
    PSX_BLOCK(ctx, 0x80062D04, 10) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), RA, SP, 24) ||
            !lw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        lui(ctx, S0, VBLANK_SLOTS);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        if (!sw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        li(ctx, S0, VBLANK_SLOTS, mask(S0));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80062D2C);
    }
    PSX_RESUME(0x80062D2C)
    PSX_BLOCK(ctx, 0x80062D2C, 4) {
        if (!lw(ctx, here(), V0, S0, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062D44, 0x80062D3C);
    }
    PSX_RESUME(0x80062D3C)
    PSX_BLOCK(ctx, 0x80062D3C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80062D44);
    }
    PSX_RESUME(0x80062D44)
    PSX_BLOCK(ctx, 0x80062D44, 4) {
        li(ctx, S1, reg(ctx, S1) + 1, mask(S1));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S1)) < 8 ? 1 : 0, mask(S1));
        step(ctx, mask(V0));
        li(ctx, S0, reg(ctx, S0) + 4, mask(S0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062D2C, 0x80062D54);
    }
    PSX_RESUME(0x80062D54)
    PSX_BLOCK(ctx, 0x80062D54, 5) {
        if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Vertical-blank slot setter (a0 slot, a1 routine): one store when it differs; returns the old.

//@psx routine sdk_system::set_vblank_slot 0x80062D70:0x2C
//@psx game 0x80062D70 sdk_system::set_vblank_slot
//@psx game-resume 0x80062D8C sdk_system::set_vblank_slot
//@psx game-resume 0x80062D90 sdk_system::set_vblank_slot
void set_vblank_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_VBLANK_SLOT)
    // sll v1, a0, 2; lui at; addu at, at, v1; lw v0, slots(at); nop; beq v0, a1, return; nop
    PSX_BLOCK(ctx, 0x80062D70, 7) {
        li(ctx, V1, reg(ctx, A0) << 2, mask(A0));
        lui(ctx, AT, VBLANK_SLOTS);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1), mask(AT, V1));
        if (!lw(ctx, here(), V0, AT, lo(VBLANK_SLOTS)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x80062D90, 0x80062D8C);
    }
    PSX_RESUME(0x80062D8C)
    PSX_BLOCK(ctx, 0x80062D8C, 1) {
        if (!sw(ctx, here(), A1, AT, lo(VBLANK_SLOTS)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80062D90);
    }
    PSX_RESUME(0x80062D90)
    PSX_BLOCK(ctx, 0x80062D90, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
