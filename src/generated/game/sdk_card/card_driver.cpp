// The kernel card driver's initialisation (with the kernel patches inside one critical
// section), start and stop.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

// a0 = the flag for B0 0x4A, taken only while the pad driver is started. v0: what leaving the
// critical section left.
//@psx routine sdk_card::driver_init 0x8006EB7C:0x6C
//@psx game 0x8006EB7C sdk_card::driver_init
//@psx game-resume 0x8006EB94 sdk_card::driver_init
//@psx game-resume 0x8006EB9C sdk_card::driver_init
//@psx game-resume 0x8006EBA4 sdk_card::driver_init
//@psx game-resume 0x8006EBAC sdk_card::driver_init
//@psx game-resume 0x8006EBB0 sdk_card::driver_init
//@psx game-resume 0x8006EBB8 sdk_card::driver_init
//@psx game-resume 0x8006EBC0 sdk_card::driver_init
//@psx game-resume 0x8006EBC8 sdk_card::driver_init
//@psx game-resume 0x8006EBD0 sdk_card::driver_init
//@psx game-resume 0x8006EBD8 sdk_card::driver_init
void driver_init(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIOS_CARD_START)
    // addiu sp, -0x18; sw s0, 0x10(sp); move s0, a0; sw ra, 0x14(sp); jal B0 0x5B; move a0, zero
    PSX_BLOCK(ctx, 0x8006EB7C, 6) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        CARD_SW(ctx, RA, SP, 0x14);
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_B0_5B, 0x8006EB94);
    }
    PSX_RESUME(0x8006EB94)
    PSX_BLOCK(ctx, 0x8006EB94, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006EB9C);
    }
    PSX_RESUME(0x8006EB9C)
    PSX_BLOCK(ctx, 0x8006EB9C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PAD_DRIVER_STARTED, 0x8006EBA4);
    }
    // bne v0, zero, keep; nop
    PSX_RESUME(0x8006EBA4)
    PSX_BLOCK(ctx, 0x8006EBA4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006EBB0, 0x8006EBAC);
    }
    // move s0, zero
    PSX_RESUME(0x8006EBAC)
    PSX_BLOCK(ctx, 0x8006EBAC, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8006EBB0);
    }
    // jal B0 0x4A; move a0, s0
    PSX_RESUME(0x8006EBB0)
    PSX_BLOCK(ctx, 0x8006EBB0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, CALL_B0_4A, 0x8006EBB8);
    }
    PSX_RESUME(0x8006EBB8)
    PSX_BLOCK(ctx, 0x8006EBB8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, COPY_FRAGMENTS, 0x8006EBC0);
    }
    PSX_RESUME(0x8006EBC0)
    PSX_BLOCK(ctx, 0x8006EBC0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, INSTALL_HOOK, 0x8006EBC8);
    }
    PSX_RESUME(0x8006EBC8)
    PSX_BLOCK(ctx, 0x8006EBC8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PATCH_B0_5B, 0x8006EBD0);
    }
    PSX_RESUME(0x8006EBD0)
    PSX_BLOCK(ctx, 0x8006EBD0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006EBD8);
    }
    // lw ra, 0x14(sp); lw s0, 0x10(sp); jr ra; addiu sp, 0x18
    PSX_RESUME(0x8006EBD8)
    PSX_BLOCK(ctx, 0x8006EBD8, 4) {
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start: B0 0x4B and B0 0x5B (a0 0) inside a critical section.
//@psx routine sdk_card::driver_start 0x8006EBE8:0x38
//@psx game 0x8006EBE8 sdk_card::driver_start
//@psx game-resume 0x8006EBF8 sdk_card::driver_start
//@psx game-resume 0x8006EC00 sdk_card::driver_start
//@psx game-resume 0x8006EC08 sdk_card::driver_start
//@psx game-resume 0x8006EC10 sdk_card::driver_start
void driver_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIOS_CARD_START_2)
    // addiu sp, -0x18; sw ra, 0x10(sp); jal enter; nop
    PSX_BLOCK(ctx, 0x8006EBE8, 4) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006EBF8);
    }
    PSX_RESUME(0x8006EBF8)
    PSX_BLOCK(ctx, 0x8006EBF8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_B0_4B, 0x8006EC00);
    }
    // jal B0 0x5B; move a0, zero
    PSX_RESUME(0x8006EC00)
    PSX_BLOCK(ctx, 0x8006EC00, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_B0_5B, 0x8006EC08);
    }
    PSX_RESUME(0x8006EC08)
    PSX_BLOCK(ctx, 0x8006EC08, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006EC10);
    }
    // lw ra, 0x10(sp); nop; jr ra; addiu sp, 0x18
    PSX_RESUME(0x8006EC10)
    PSX_BLOCK(ctx, 0x8006EC10, 4) {
        CARD_LW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: B0 0x4C with the caller's registers, then the stop-time rewrite; its v0.
//@psx routine sdk_card::driver_stop 0x8006EC20:0x2C
//@psx game 0x8006EC20 sdk_card::driver_stop
//@psx game-resume 0x8006EC30 sdk_card::driver_stop
//@psx game-resume 0x8006EC38 sdk_card::driver_stop
void driver_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIOS_CARD_STOP)
    // addiu sp, -0x18; sw ra, 0x10(sp); jal B0 0x4C; nop
    PSX_BLOCK(ctx, 0x8006EC20, 4) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_B0_4C, 0x8006EC30);
    }
    PSX_RESUME(0x8006EC30)
    PSX_BLOCK(ctx, 0x8006EC30, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STOP_REWRITE, 0x8006EC38);
    }
    // lw ra, 0x10(sp); nop; jr ra; addiu sp, 0x18
    PSX_RESUME(0x8006EC38)
    PSX_BLOCK(ctx, 0x8006EC38, 4) {
        CARD_LW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
