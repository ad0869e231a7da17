// The four option bytes' getters and the back-hold counter's setter.
#include "options.h"

namespace game_options {

using namespace rk;

// v0 = the address of option byte 1: lui v0; jr ra; ori v0, v0, lo; nop
//@psx routine game_options::option_1_address 0x80054910:0x10
//@psx game 0x80054910 game_options::option_1_address
void option_1_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPTION_1_ADDRESS)
    PSX_BLOCK(ctx, 0x80054910, 4) {
        steps(ctx, 4);
        set(ctx, V0, OPTION_1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the address of option byte 2: lui v0; jr ra; ori v0, v0, lo; nop
//@psx routine game_options::option_2_address 0x80054920:0x10
//@psx game 0x80054920 game_options::option_2_address
void option_2_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPTION_2_ADDRESS)
    PSX_BLOCK(ctx, 0x80054920, 4) {
        steps(ctx, 4);
        set(ctx, V0, OPTION_2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the address of option byte 3: lui v0; jr ra; ori v0, v0, lo; nop
//@psx routine game_options::option_3_address 0x80054930:0x10
//@psx game 0x80054930 game_options::option_3_address
void option_3_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPTION_3_ADDRESS)
    PSX_BLOCK(ctx, 0x80054930, 4) {
        steps(ctx, 4);
        set(ctx, V0, OPTION_3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the address of option byte 4: lui v0; jr ra; ori v0, v0, lo; nop
//@psx routine game_options::option_4_address 0x80054940:0x10
//@psx game 0x80054940 game_options::option_4_address
void option_4_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPTION_4_ADDRESS)
    PSX_BLOCK(ctx, 0x80054940, 4) {
        steps(ctx, 4);
        set(ctx, V0, OPTION_4);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the new back-hold counter: sw a0, counter(gp); jr ra; nop
//@psx routine game_options::set_back_hold_counter 0x80054950:0xC
//@psx game 0x80054950 game_options::set_back_hold_counter
void set_back_hold_counter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_BACK_HOLD_COUNTER)
    PSX_BLOCK(ctx, 0x80054950, 3) {
        OPT_TRY(sw(ctx, 0x80054950, A0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_options
