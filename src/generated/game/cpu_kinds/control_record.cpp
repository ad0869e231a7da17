// The control record's helpers: the option-menu request test of the in-play frame loop, the
// clear of the per-command fields and the idle reset.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// a0 = the game-state record. v0 = 1 when the match byte is 1 and port 1's select is down.
//@psx routine cpu_kinds::menu_request 0x80054D10:0x5C
//@psx game 0x80054D10 cpu_kinds::menu_request
//@psx game-resume 0x80054D28 cpu_kinds::menu_request
//@psx game-resume 0x80054D38 cpu_kinds::menu_request
//@psx game-resume 0x80054D40 cpu_kinds::menu_request
//@psx game-resume 0x80054D48 cpu_kinds::menu_request
void menu_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MENU_REQUEST)
    // addiu sp, -32; sw s0, 16(sp); move s0, a0; sw ra, 24(sp); jal match byte; sw s1, 20(sp)
    PSX_BLOCK(ctx, 0x80054D10, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CPU_TRY(sw(ctx, 0x80054D14, S0, SP, 16));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        CPU_TRY(sw(ctx, 0x80054D1C, RA, SP, 24));
        steps(ctx, 1);
        CPU_TRY(sw(ctx, 0x80054D24, S1, SP, 20));
        PSX_CALL(ctx, MATCH_BYTE_GET, 0x80054D28);
    }
    // li v1, 1; move s1, zero; bne v0, v1, out; nop
    PSX_RESUME(0x80054D28)
    PSX_BLOCK(ctx, 0x80054D28, 4) {
        steps(ctx, 4);
        set(ctx, V1, 1);
        set(ctx, S1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80054D48, 0x80054D38);
    }
    // jal read pads; move a0, s0
    PSX_RESUME(0x80054D38)
    PSX_BLOCK(ctx, 0x80054D38, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, READ_PADS, 0x80054D40);
    }
    // andi v0, v0, 0x0100; sltu s1, zero, v0
    PSX_RESUME(0x80054D40)
    PSX_BLOCK(ctx, 0x80054D40, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & 0x0100);
        set(ctx, S1, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_GOTO(ctx, 0x80054D48);
    }
    // move v0, s1; lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
    PSX_RESUME(0x80054D48)
    PSX_BLOCK(ctx, 0x80054D48, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1));
        CPU_TRY(lw(ctx, 0x80054D4C, RA, SP, 24));
        CPU_TRY(lw(ctx, 0x80054D50, S1, SP, 20));
        CPU_TRY(lw(ctx, 0x80054D54, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the control record: bytes +0x31..+0x2E, then words +0x40..+0x34 := 0.
//@psx routine cpu_kinds::clear_command_fields 0x80054D6C:0x24
//@psx game 0x80054D6C cpu_kinds::clear_command_fields
void clear_command_fields(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_COMMAND_FIELDS)
    PSX_BLOCK(ctx, 0x80054D6C, 9) {
        sb(ctx, 0x80054D6C, ZERO, A0, 0x31);
        sb(ctx, 0x80054D70, ZERO, A0, 0x30);
        sb(ctx, 0x80054D74, ZERO, A0, 0x2F);
        sb(ctx, 0x80054D78, ZERO, A0, 0x2E);
        CPU_TRY(sw(ctx, 0x80054D7C, ZERO, A0, 0x40));
        CPU_TRY(sw(ctx, 0x80054D80, ZERO, A0, 0x3C));
        CPU_TRY(sw(ctx, 0x80054D84, ZERO, A0, 0x38));
        steps(ctx, 1);  // jr ra
        CPU_TRY(sw(ctx, 0x80054D8C, ZERO, A0, 0x34));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the control record: bytes +1, +3, +2 := 0, +0x1B := 10 (v0 keeps 10).
//@psx routine cpu_kinds::idle_reset 0x80054D90:0x18
//@psx game 0x80054D90 cpu_kinds::idle_reset
void idle_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, IDLE_RESET)
    PSX_BLOCK(ctx, 0x80054D90, 6) {
        steps(ctx, 1);
        set(ctx, V0, 10);
        sb(ctx, 0x80054D94, ZERO, A0, 1);
        sb(ctx, 0x80054D98, ZERO, A0, 3);
        sb(ctx, 0x80054D9C, ZERO, A0, 2);
        steps(ctx, 1);  // jr ra
        sb(ctx, 0x80054DA4, V0, A0, 0x1B);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
