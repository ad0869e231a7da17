// Driver start, resume and stop, the priority-1 handler record with its verifier and handler,
// the two patches of the kernel code behind B0 0x5B, the hook jumps and the started flag.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t HANDLER_PRIORITY = 1;
constexpr uint32_t B0_FUNCTION_TABLE = 0x57;
constexpr int16_t B0_5B_ENTRY = 0x16C;         // the table's word for B0 0x5B
constexpr uint32_t HOOK_A_OFFSET = 0x884, HOOK_B_OFFSET = 0x894;
constexpr uint32_t PATCH_ONE_FIRST = 0x594, PATCH_ONE_END = 0x5C0;  // eleven words
constexpr uint32_t PATCH_TWO_FIRST = 0x62C, PATCH_TWO_END = 0x650;  // nine words
constexpr uint32_t PAD_CONTROL = 10;
constexpr uint32_t HANDLER_COUNTDOWN = 10;

// addiu sp, -24; sw ra, 16(sp)
bool push_ra_24(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

// lw ra, 16(sp); addiu v0, zero, 1; jr ra; addiu sp, 24
bool pop_ra_24_one(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    li(ctx, V0, 1);
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// addiu t2, zero, 0xB0; jalr t2; addiu t1, zero, 0x57
void b0_table_call_block(CPUState* ctx)
{
    li(ctx, T2, VECTOR_B0);
    step(ctx, mask(T2));
    li(ctx, T1, B0_FUNCTION_TABLE);
}

// sw zero, 0(v0); addiu v0, 4; bne v0, a0, loop; nop
bool zero_word_pass(CPUState* ctx)
{
    if (!sw(ctx, here(), ZERO, V0, 0))
        return false;
    li(ctx, V0, reg(ctx, V0) + 4, mask(V0));
    steps(ctx, 2);
    return true;
}

} // namespace

// Started flag: sw a0, flag(gp); jr ra; nop

//@psx routine sdk_system::set_started 0x8006C3FC:0xC
//@psx game 0x8006C3FC sdk_system::set_started
void set_started(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_STARTED)
    PSX_BLOCK(ctx, 0x8006C3FC, 3) {
        if (!sw(ctx, here(), A0, GP, gp(STARTED_FLAG)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::get_started 0x8006C408:0x10
//@psx game 0x8006C408 sdk_system::get_started
void get_started(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_STARTED)
    PSX_BLOCK(ctx, 0x8006C408, 4) {
        if (!lw(ctx, here(), V0, GP, gp(STARTED_FLAG)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start (B0 0x15 at 0x8006C418, B0 0x12 at 0x8006C4A8): patch 2; patch 1 inside a critical
// section; B0 0x5B(0); the handler record; the driver call with the caller's a0-a3; flag := 1.

//@psx shared sdk_system::start_driver 0x8006C418 0x8006C4A8 0x8006C418:0x90 0x8006C4A8:0x90
//@psx game 0x8006C418 sdk_system::start_driver
//@psx game-resume 0x8006C444 sdk_system::start_driver
//@psx game-resume 0x8006C44C sdk_system::start_driver
//@psx game-resume 0x8006C454 sdk_system::start_driver
//@psx game-resume 0x8006C45C sdk_system::start_driver
//@psx game-resume 0x8006C464 sdk_system::start_driver
//@psx game-resume 0x8006C46C sdk_system::start_driver
//@psx game-resume 0x8006C480 sdk_system::start_driver
//@psx game 0x8006C4A8 sdk_system::start_driver
//@psx game-resume 0x8006C4D4 sdk_system::start_driver
//@psx game-resume 0x8006C4DC sdk_system::start_driver
//@psx game-resume 0x8006C4E4 sdk_system::start_driver
//@psx game-resume 0x8006C4EC sdk_system::start_driver
//@psx game-resume 0x8006C4F4 sdk_system::start_driver
//@psx game-resume 0x8006C4FC sdk_system::start_driver
//@psx game-resume 0x8006C510 sdk_system::start_driver
void start_driver(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8006C418, 0x8006C4A8)
    // 40-byte frame, s0-s3 := a0-a3; patch 2
    PSX_BLOCK(ctx, PSX_AT(0x8006C418), 11) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 40);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), S3, SP, 28) || !sw(ctx, here(), RA, SP, 32))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        li(ctx, S1, reg(ctx, A1), mask(A1));
        li(ctx, S2, reg(ctx, A2), mask(A2));
        step(ctx, 0);
        li(ctx, S3, reg(ctx, A3), mask(A3));
        PSX_CALL(ctx, PATCH_TWO, PSX_AT(0x8006C444));
    }
    PSX_RESUME(0x8006C444)
    PSX_BLOCK(ctx, PSX_AT(0x8006C444), 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, PSX_AT(0x8006C44C));
    }
    PSX_RESUME(0x8006C44C)
    PSX_BLOCK(ctx, PSX_AT(0x8006C44C), 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PATCH_ONE, PSX_AT(0x8006C454));
    }
    PSX_RESUME(0x8006C454)
    PSX_BLOCK(ctx, PSX_AT(0x8006C454), 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, PSX_AT(0x8006C45C));
    }
    PSX_RESUME(0x8006C45C)
    PSX_BLOCK(ctx, PSX_AT(0x8006C45C), 2) {
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_VBLANK_SWITCH, PSX_AT(0x8006C464));
    }
    PSX_RESUME(0x8006C464)
    PSX_BLOCK(ctx, PSX_AT(0x8006C464), 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, INSTALL_HANDLER, PSX_AT(0x8006C46C));
    }
    // the driver call: B0 0x15 from the first copy, B0 0x12 from the second
    PSX_RESUME(0x8006C46C)
    PSX_BLOCK(ctx, PSX_AT(0x8006C46C), 5) {
        li(ctx, A0, reg(ctx, S0), mask(S0));
        li(ctx, A1, reg(ctx, S1), mask(S1));
        li(ctx, A2, reg(ctx, S2), mask(S2));
        step(ctx, 0);
        li(ctx, A3, reg(ctx, S3), mask(S3));
        PSX_CALL(ctx, psx_offset_ ? CALL_DRIVER_START_12 : CALL_DRIVER_START, PSX_AT(0x8006C480));
    }
    PSX_RESUME(0x8006C480)
    PSX_BLOCK(ctx, PSX_AT(0x8006C480), 9) {
        li(ctx, V0, 1);
        if (!sw(ctx, here(), V0, GP, gp(STARTED_FLAG)) || !lw(ctx, here(), RA, SP, 32) ||
            !lw(ctx, here(), S3, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Resume: B0 0x13, B0 0x5B(0), hook A; v0 = 1.

//@psx routine sdk_system::resume_driver 0x8006C538:0x30
//@psx game 0x8006C538 sdk_system::resume_driver
//@psx game-resume 0x8006C548 sdk_system::resume_driver
//@psx game-resume 0x8006C550 sdk_system::resume_driver
//@psx game-resume 0x8006C558 sdk_system::resume_driver
void resume_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESUME_DRIVER)
    PSX_BLOCK(ctx, 0x8006C538, 4) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_DRIVER_RESUME, 0x8006C548);
    }
    PSX_RESUME(0x8006C548)
    PSX_BLOCK(ctx, 0x8006C548, 2) {
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_VBLANK_SWITCH, 0x8006C550);
    }
    PSX_RESUME(0x8006C550)
    PSX_BLOCK(ctx, 0x8006C550, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, JUMP_HOOK_A, 0x8006C558);
    }
    PSX_RESUME(0x8006C558)
    PSX_BLOCK(ctx, 0x8006C558, 4) {
        if (!pop_ra_24_one(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: hook B with the caller's a0-a3, B0 0x14, record removed, flag := 0; v0 from the removal.

//@psx routine sdk_system::stop_driver 0x8006C568:0x38
//@psx game 0x8006C568 sdk_system::stop_driver
//@psx game-resume 0x8006C578 sdk_system::stop_driver
//@psx game-resume 0x8006C580 sdk_system::stop_driver
//@psx game-resume 0x8006C588 sdk_system::stop_driver
void stop_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_DRIVER)
    PSX_BLOCK(ctx, 0x8006C568, 4) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, JUMP_HOOK_B, 0x8006C578);
    }
    PSX_RESUME(0x8006C578)
    PSX_BLOCK(ctx, 0x8006C578, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_DRIVER_STOP, 0x8006C580);
    }
    PSX_RESUME(0x8006C580)
    PSX_BLOCK(ctx, 0x8006C580, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, REMOVE_HANDLER, 0x8006C588);
    }
    // lw ra, 16(sp); sw zero, flag(gp); jr ra; addiu sp, 24
    PSX_RESUME(0x8006C588)
    PSX_BLOCK(ctx, 0x8006C588, 4) {
        if (!lw(ctx, here(), RA, SP, 16) || !sw(ctx, here(), ZERO, GP, gp(STARTED_FLAG)))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Install the handler record at priority 1: filled (+4, +8, +0, +12), unlinked, then linked,
// inside a critical section; v0 = 1.

//@psx routine sdk_system::install_handler 0x8006C5A0:0x78
//@psx game 0x8006C5A0 sdk_system::install_handler
//@psx game-resume 0x8006C5B4 sdk_system::install_handler
//@psx game-resume 0x8006C5E4 sdk_system::install_handler
//@psx game-resume 0x8006C5F0 sdk_system::install_handler
//@psx game-resume 0x8006C5F8 sdk_system::install_handler
void install_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INSTALL_HANDLER)
    PSX_BLOCK(ctx, 0x8006C5A0, 5) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        step(ctx, 0);
        lui(ctx, S0, HANDLER_RECORD);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006C5B4);
    }
    PSX_RESUME(0x8006C5B4)
    PSX_BLOCK(ctx, 0x8006C5B4, 12) {
        li(ctx, S0, HANDLER_RECORD, mask(S0));
        lui(ctx, V0, PAD_HANDLER);
        li(ctx, V0, PAD_HANDLER, mask(V0));
        if (!sw(ctx, here(), V0, S0, 4))
            PSX_LEAVE();
        lui(ctx, V0, PAD_VERIFIER);
        li(ctx, V0, PAD_VERIFIER, mask(V0));
        if (!sw(ctx, here(), V0, S0, 8) || !sw(ctx, here(), ZERO, S0, 0) || !sw(ctx, here(), ZERO, S0, 12))
            PSX_LEAVE();
        li(ctx, A0, HANDLER_PRIORITY);
        step(ctx, 0);
        li(ctx, A1, reg(ctx, S0), mask(S0));
        PSX_CALL(ctx, CALL_UNLINK_HANDLER, 0x8006C5E4);
    }
    PSX_RESUME(0x8006C5E4)
    PSX_BLOCK(ctx, 0x8006C5E4, 3) {
        li(ctx, A0, HANDLER_PRIORITY);
        step(ctx, 0);
        li(ctx, A1, reg(ctx, S0), mask(S0));
        PSX_CALL(ctx, CALL_LINK_HANDLER, 0x8006C5F0);
    }
    PSX_RESUME(0x8006C5F0)
    PSX_BLOCK(ctx, 0x8006C5F0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006C5F8);
    }
    PSX_RESUME(0x8006C5F8)
    PSX_BLOCK(ctx, 0x8006C5F8, 5) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        li(ctx, V0, 1);
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Remove the handler record from priority 1 inside a critical section; v0 = 1.

//@psx routine sdk_system::remove_handler 0x8006C618:0x38
//@psx game 0x8006C618 sdk_system::remove_handler
//@psx game-resume 0x8006C628 sdk_system::remove_handler
//@psx game-resume 0x8006C638 sdk_system::remove_handler
//@psx game-resume 0x8006C640 sdk_system::remove_handler
void remove_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REMOVE_HANDLER)
    PSX_BLOCK(ctx, 0x8006C618, 4) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006C628);
    }
    PSX_RESUME(0x8006C628)
    PSX_BLOCK(ctx, 0x8006C628, 4) {
        lui(ctx, A1, HANDLER_RECORD);
        li(ctx, A1, HANDLER_RECORD, mask(A1));
        step(ctx, 0);
        li(ctx, A0, HANDLER_PRIORITY);
        PSX_CALL(ctx, CALL_UNLINK_HANDLER, 0x8006C638);
    }
    PSX_RESUME(0x8006C638)
    PSX_BLOCK(ctx, 0x8006C638, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006C640);
    }
    PSX_RESUME(0x8006C640)
    PSX_BLOCK(ctx, 0x8006C640, 4) {
        if (!pop_ra_24_one(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler: a 16-bit zero to the pad port's control register, then a stack word counted from
// 10 down to -1; v0 = 0.

//@psx routine sdk_system::pad_handler 0x8006C650:0x68
//@psx game 0x8006C650 sdk_system::pad_handler
//@psx game-resume 0x8006C668 sdk_system::pad_handler
//@psx game-resume 0x8006C688 sdk_system::pad_handler
void pad_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAD_HANDLER)
    PSX_BLOCK(ctx, 0x8006C650, 6) {
        if (!lw(ctx, here(), V0, GP, gp(PAD_REGS_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sh(ctx, here(), ZERO, V0, PAD_CONTROL))
            PSX_LEAVE();
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 16);
        li(ctx, V0, HANDLER_COUNTDOWN);
        if (!sw(ctx, here(), V0, SP, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006C668);
    }
    // lw v0, 0(sp); nop; addiu v0, -1; sw v0, 0(sp); lw v1, 0(sp); addiu v0, zero, -1;
    // bne v1, v0, loop; nop
    PSX_RESUME(0x8006C668)
    PSX_BLOCK(ctx, 0x8006C668, 8) {
        if (!lw(ctx, here(), V0, SP, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        if (!sw(ctx, here(), V0, SP, 0) || !lw(ctx, here(), V1, SP, 0))
            PSX_LEAVE();
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8006C668, 0x8006C688);
    }
    PSX_RESUME(0x8006C688)
    PSX_BLOCK(ctx, 0x8006C688, 3) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 16);
        step(ctx, mask(RA));
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verifier: 1 when bit 0 is set in the interrupt mask and then in the status; nothing written.

//@psx routine sdk_system::pad_verifier 0x8006C6B8:0x40
//@psx game 0x8006C6B8 sdk_system::pad_verifier
//@psx game-resume 0x8006C6D4 sdk_system::pad_verifier
//@psx game-resume 0x8006C6E8 sdk_system::pad_verifier
//@psx game-resume 0x8006C6F0 sdk_system::pad_verifier
void pad_verifier(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAD_VERIFIER)
    PSX_BLOCK(ctx, 0x8006C6B8, 7) {
        if (!lw(ctx, here(), V0, GP, gp(HANDLER_ISTAT_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, here(), V1, V0, 4))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 1, mask(V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006C6F0, 0x8006C6D4);
    }
    PSX_RESUME(0x8006C6D4)
    PSX_BLOCK(ctx, 0x8006C6D4, 5) {
        if (!lw(ctx, here(), V0, V0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006C6F0, 0x8006C6E8);
    }
    PSX_RESUME(0x8006C6E8)
    PSX_BLOCK(ctx, 0x8006C6E8, 2) {
        step(ctx, mask(RA));
        li(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006C6F0)
    PSX_BLOCK(ctx, 0x8006C6F0, 2) {
        step(ctx, mask(RA));
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Hook jumps: lui t1; lw t1, hook(t1); nop; jr t1; nop (ra and a0-a3 untouched; a hook word of
// 0 is jumped to all the same).

//@psx routine sdk_system::jump_hook_a 0x8006C75C:0x14
//@psx game 0x8006C75C sdk_system::jump_hook_a
void jump_hook_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, JUMP_HOOK_A)
    PSX_BLOCK(ctx, 0x8006C75C, 5) {
        lui(ctx, T1, HOOK_A);
        if (!lw(ctx, here(), T1, T1, lo(HOOK_A)))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(T1));
        steps(ctx, 1);
        PSX_JUMP(ctx, reg(ctx, T1));
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::jump_hook_b 0x8006C770:0x14
//@psx game 0x8006C770 sdk_system::jump_hook_b
void jump_hook_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, JUMP_HOOK_B)
    PSX_BLOCK(ctx, 0x8006C770, 5) {
        lui(ctx, T1, HOOK_B);
        if (!lw(ctx, here(), T1, T1, lo(HOOK_B)))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(T1));
        steps(ctx, 1);
        PSX_JUMP(ctx, reg(ctx, T1));
    }
    PSX_ROUTINE_END(ctx)
}

// Patch 1 (caller inside a critical section): ra kept in a fixed word; a nested entry; the B0
// table through the vector; hooks A and B, then eleven zero words at R + 0x594; A0 0x44.

//@psx routine sdk_system::patch_hooks 0x8006C784:0x70
//@psx game 0x8006C784 sdk_system::patch_hooks
//@psx game-resume 0x8006C794 sdk_system::patch_hooks
//@psx game-resume 0x8006C7A0 sdk_system::patch_hooks
//@psx game-resume 0x8006C7C0 sdk_system::patch_hooks
//@psx game-resume 0x8006C7D0 sdk_system::patch_hooks
//@psx game-resume 0x8006C7D8 sdk_system::patch_hooks
void patch_hooks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PATCH_ONE)
    PSX_BLOCK(ctx, 0x8006C784, 4) {
        lui(ctx, AT, PATCH_ONE_RA);
        if (!sw(ctx, here(), RA, AT, lo(PATCH_ONE_RA)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006C794);
    }
    PSX_RESUME(0x8006C794)
    PSX_BLOCK(ctx, 0x8006C794, 3) {
        b0_table_call_block(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x8006C7A0);
    }
    // R := T[0x5B]; hooks; v0 = R + 0x594, a0 = R + 0x5C0
    PSX_RESUME(0x8006C7A0)
    PSX_BLOCK(ctx, 0x8006C7A0, 8) {
        if (!lw(ctx, here(), V1, V0, B0_5B_ENTRY))
            PSX_LEAVE();
        lui(ctx, AT, HOOK_A);
        li(ctx, V0, reg(ctx, V1) + HOOK_A_OFFSET, mask(V1));
        if (!sw(ctx, here(), V0, AT, lo(HOOK_A)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V1) + HOOK_B_OFFSET, mask(V1));
        if (!sw(ctx, here(), V0, AT, lo(HOOK_B)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V1) + PATCH_ONE_FIRST, mask(V1));
        li(ctx, A0, reg(ctx, V1) + PATCH_ONE_END, mask(V1));
        PSX_GOTO(ctx, 0x8006C7C0);
    }
    PSX_RESUME(0x8006C7C0)
    PSX_BLOCK(ctx, 0x8006C7C0, 4) {
        if (!zero_word_pass(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8006C7C0, 0x8006C7D0);
    }
    PSX_RESUME(0x8006C7D0)
    PSX_BLOCK(ctx, 0x8006C7D0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FLUSH_ICACHE, 0x8006C7D8);
    }
    // lui ra; lw ra, kept(ra); nop; jr ra; nop
    PSX_RESUME(0x8006C7D8)
    PSX_BLOCK(ctx, 0x8006C7D8, 5) {
        lui(ctx, RA, PATCH_ONE_RA);
        if (!lw(ctx, here(), RA, RA, lo(PATCH_ONE_RA)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Patch 2: ra kept in a fixed word; critical section; the B0 table through the vector; nine
// zero words at R + 0x62C; A0 0x44; leave.

//@psx routine sdk_system::patch_ack 0x8006C7FC:0x68
//@psx game 0x8006C7FC sdk_system::patch_ack
//@psx game-resume 0x8006C80C sdk_system::patch_ack
//@psx game-resume 0x8006C818 sdk_system::patch_ack
//@psx game-resume 0x8006C828 sdk_system::patch_ack
//@psx game-resume 0x8006C838 sdk_system::patch_ack
//@psx game-resume 0x8006C840 sdk_system::patch_ack
//@psx game-resume 0x8006C848 sdk_system::patch_ack
void patch_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PATCH_TWO)
    PSX_BLOCK(ctx, 0x8006C7FC, 4) {
        lui(ctx, AT, PATCH_TWO_RA);
        if (!sw(ctx, here(), RA, AT, lo(PATCH_TWO_RA)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006C80C);
    }
    PSX_RESUME(0x8006C80C)
    PSX_BLOCK(ctx, 0x8006C80C, 3) {
        b0_table_call_block(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x8006C818);
    }
    PSX_RESUME(0x8006C818)
    PSX_BLOCK(ctx, 0x8006C818, 4) {
        if (!lw(ctx, here(), V1, V0, B0_5B_ENTRY))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) + PATCH_TWO_FIRST, mask(V1));
        li(ctx, A0, reg(ctx, V1) + PATCH_TWO_END, mask(V1));
        PSX_GOTO(ctx, 0x8006C828);
    }
    PSX_RESUME(0x8006C828)
    PSX_BLOCK(ctx, 0x8006C828, 4) {
        if (!zero_word_pass(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8006C828, 0x8006C838);
    }
    PSX_RESUME(0x8006C838)
    PSX_BLOCK(ctx, 0x8006C838, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FLUSH_ICACHE, 0x8006C840);
    }
    PSX_RESUME(0x8006C840)
    PSX_BLOCK(ctx, 0x8006C840, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006C848);
    }
    PSX_RESUME(0x8006C848)
    PSX_BLOCK(ctx, 0x8006C848, 5) {
        lui(ctx, RA, PATCH_TWO_RA);
        if (!lw(ctx, here(), RA, RA, lo(PATCH_TWO_RA)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
