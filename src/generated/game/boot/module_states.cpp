// Two state routines that run a module entry with its command byte (the state loop carries the
// same steps inline); the command is stored in the delay slot of the module call.
#include "boot.h"

namespace boot {

using namespace rk;

#define MS_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// rec+0x8E := the match byte, command 4, module 0x800B2FDC; returns 15. s0 = rec.
//@psx routine boot::match_byte_state 0x80017D34:0x40
//@psx game 0x80017D34 boot::match_byte_state
//@psx game-resume 0x80017D48 boot::match_byte_state
//@psx game-resume 0x80017D5C boot::match_byte_state
void match_byte_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATCH_BYTE_STATE)
    // addiu sp, -24; sw ra, 20(sp); sw s0, 16(sp); jal match byte; move s0, a0
    PSX_BLOCK(ctx, 0x80017D34, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        MS_TRY(sw(ctx, 0x80017D38, RA, SP, 20));
        MS_TRY(sw(ctx, 0x80017D3C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, MATCH_BYTE, 0x80017D48);
    }
    // sb v0, 0x8E(s0); addiu v0, zero, 4; move a0, s0; jal module; sb v0, 0x8C(s0)
    PSX_RESUME(0x80017D48)
    PSX_BLOCK(ctx, 0x80017D48, 5) {
        sb(ctx, 0x80017D48, V0, S0, static_cast<int16_t>(0x8E));
        steps(ctx, 3);
        set(ctx, V0, 4);
        set(ctx, A0, reg(ctx, S0));
        sb(ctx, 0x80017D58, V0, S0, static_cast<int16_t>(0x8C));
        PSX_CALL(ctx, MODULE_2FDC, 0x80017D5C);
    }
    // addiu v0, zero, 15; lw ra; lw s0; nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80017D5C)
    PSX_BLOCK(ctx, 0x80017D5C, 6) {
        steps(ctx, 1);
        set(ctx, V0, 15);
        MS_TRY(lw(ctx, 0x80017D60, RA, SP, 20));
        MS_TRY(lw(ctx, 0x80017D64, S0, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Command 2, module 0x800B9370; returns 14.
//@psx routine boot::module_command_2_state 0x80017D74:0x24
//@psx game 0x80017D74 boot::module_command_2_state
//@psx game-resume 0x80017D88 boot::module_command_2_state
void module_command_2_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODULE_COMMAND_2_STATE)
    // addiu sp, -24; sw ra, 16(sp); addiu v0, zero, 2; jal module; sb v0, 0x8C(a0)
    PSX_BLOCK(ctx, 0x80017D74, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        MS_TRY(sw(ctx, 0x80017D78, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, V0, 2);
        sb(ctx, 0x80017D84, V0, A0, static_cast<int16_t>(0x8C));
        PSX_CALL(ctx, MODULE_9370, 0x80017D88);
    }
    // lw ra, 16(sp); addiu v0, zero, 14; jr ra; addiu sp, 24
    PSX_RESUME(0x80017D88)
    PSX_BLOCK(ctx, 0x80017D88, 4) {
        MS_TRY(lw(ctx, 0x80017D88, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, 14);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef MS_TRY

} // namespace boot
