// The power meter (SideRecord half +0x20, 0 to 64): the add with its clamps and fill sound, the
// halving, and the four predicates.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr int16_t METER = 0x20;
constexpr uint32_t METER_FULL_VALUE = 64;
constexpr uint32_t FILL_SOUND = 0x21;

} // namespace

// a0 = SideRecord, a1 = signed amount. s0 the record; a1 kept in the caller's argument home.
//@psx routine game_gauges::add_to_meter 0x800451DC:0x98
//@psx game 0x800451DC game_gauges::add_to_meter
//@psx game-resume 0x80045200 game_gauges::add_to_meter
//@psx game-resume 0x80045210 game_gauges::add_to_meter
//@psx game-resume 0x80045220 game_gauges::add_to_meter
//@psx game-resume 0x80045244 game_gauges::add_to_meter
//@psx game-resume 0x80045248 game_gauges::add_to_meter
//@psx game-resume 0x80045258 game_gauges::add_to_meter
//@psx game-resume 0x8004525C game_gauges::add_to_meter
void add_to_meter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_ADD)
    // addiu sp, -24; sw s0; sw ra; sw a1, 28(sp); move s0, a0; lh v1, 0x20(a0); li v0, 64;
    // beq v1, v0, add; nop
    PSX_BLOCK(ctx, 0x800451DC, 9) {
        open_frame(ctx, 24);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        GAUGE_TRY(sw_at(ctx, A1, SP, 28));
        li(ctx, S0, reg(ctx, A0));
        GAUGE_TRY(lh_at(ctx, V1, A0, METER, true));
        li(ctx, V0, METER_FULL_VALUE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80045220, 0x80045200);
    }
    // addu v0, v1, a1; slti v0, v0, 64; bnez v0, add; nop
    PSX_RESUME(0x80045200)
    PSX_BLOCK(ctx, 0x80045200, 4) {
        li(ctx, V0, reg(ctx, V1) + reg(ctx, A1));
        li(ctx, V0, sreg(ctx, V0) < 64 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045220, 0x80045210);
    }
    // li a0, 3; li a1, 2; jal sound; li a2, 0x21
    PSX_RESUME(0x80045210)
    PSX_BLOCK(ctx, 0x80045210, 4) {
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        steps(ctx, 1);
        li(ctx, A2, FILL_SOUND);
        PSX_CALL(ctx, PLAY_SOUND, 0x80045220);
    }
    // lw a1, 28(sp); lhu v0, 0x20(s0); nop; addu v0, a1; sh v0, 0x20(s0); lh v0, 0x20(s0); nop;
    // slti v1, v0, 65; bnez v1, low; li v0, 64
    PSX_RESUME(0x80045220)
    PSX_BLOCK(ctx, 0x80045220, 9) {
        GAUGE_TRY(lw_at(ctx, A1, SP, 28));
        GAUGE_TRY(lh_at(ctx, V0, S0, METER, false));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        GAUGE_TRY(sh_at(ctx, V0, S0, METER));
        GAUGE_TRY(lh_at(ctx, V0, S0, METER, true));
        steps(ctx, 1);
        li(ctx, V1, sreg(ctx, V0) < 65 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, METER_FULL_VALUE);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80045248, 0x80045244);
    }
    PSX_RESUME(0x80045244)
    PSX_BLOCK(ctx, 0x80045244, 1) {
        GAUGE_TRY(sh_at(ctx, V0, S0, METER));
        PSX_GOTO(ctx, 0x80045248);
    }
    // lh v0, 0x20(s0); nop; bgez v0, done; nop
    PSX_RESUME(0x80045248)
    PSX_BLOCK(ctx, 0x80045248, 4) {
        GAUGE_TRY(lh_at(ctx, V0, S0, METER, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8004525C, 0x80045258);
    }
    PSX_RESUME(0x80045258)
    PSX_BLOCK(ctx, 0x80045258, 1) {
        GAUGE_TRY(sh_at(ctx, ZERO, S0, METER));
        PSX_GOTO(ctx, 0x8004525C);
    }
    // lw ra; lw s0; addiu sp, 24; jr ra; nop; nop
    PSX_RESUME(0x8004525C)
    PSX_BLOCK(ctx, 0x8004525C, 6) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 20));
        GAUGE_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 24);
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Meter := meter >> 1 (arithmetic).
//@psx routine game_gauges::halve_meter 0x80045274:0x18
//@psx game 0x80045274 game_gauges::halve_meter
void halve_meter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_HALVE)
    // lh v0, 0x20(a0); nop; sra v0, 1; sh v0, 0x20(a0); jr ra; nop
    PSX_BLOCK(ctx, 0x80045274, 6) {
        GAUGE_TRY(lh_at(ctx, V0, A0, METER, true));
        steps(ctx, 1);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 1));
        GAUGE_TRY(sh_at(ctx, V0, A0, METER));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = meter >= a1 (signed).
//@psx routine game_gauges::meter_at_least 0x8004528C:0x14
//@psx game 0x8004528C game_gauges::meter_at_least
void meter_at_least(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_AT_LEAST)
    // lh v0, 0x20(a0); nop; slt v0, v0, a1; jr ra; xori v0, 1
    PSX_BLOCK(ctx, 0x8004528C, 5) {
        GAUGE_TRY(lh_at(ctx, V0, A0, METER, true));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = meter == 64.
//@psx routine game_gauges::meter_full 0x800452A0:0x14
//@psx game 0x800452A0 game_gauges::meter_full
void meter_full(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_FULL)
    // lh v0, 0x20(a0); nop; xori v0, 64; jr ra; sltiu v0, v0, 1
    PSX_BLOCK(ctx, 0x800452A0, 5) {
        GAUGE_TRY(lh_at(ctx, V0, A0, METER, true));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ METER_FULL_VALUE);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = meter == 0.
//@psx routine game_gauges::meter_empty 0x800452B4:0xC
//@psx game 0x800452B4 game_gauges::meter_empty
void meter_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_EMPTY)
    // lh v0, 0x20(a0); jr ra; sltiu v0, v0, 1
    PSX_BLOCK(ctx, 0x800452B4, 3) {
        GAUGE_TRY(lh_at(ctx, V0, A0, METER, true));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the vitality is at most 0x5E (the meter then unread) or the meter is full.
//@psx routine game_gauges::low_or_full_meter 0x800452C0:0x48
//@psx game 0x800452C0 game_gauges::low_or_full_meter
//@psx game-resume 0x800452D4 game_gauges::low_or_full_meter
//@psx game-resume 0x800452DC game_gauges::low_or_full_meter
//@psx game-resume 0x800452F0 game_gauges::low_or_full_meter
//@psx game-resume 0x800452F4 game_gauges::low_or_full_meter
void low_or_full_meter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOW_OR_FULL)
    // addiu sp, -24; sw s0; sw ra; jal low vitality; move s0, a0
    PSX_BLOCK(ctx, 0x800452C0, 5) {
        open_frame(ctx, 24);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, LOW_VITALITY, 0x800452D4);
    }
    // bnez v0, one; nop
    PSX_RESUME(0x800452D4)
    PSX_BLOCK(ctx, 0x800452D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800452F0, 0x800452DC);
    }
    // lh v0, 0x20(s0); nop; xori v0, 64; j out; sltiu v0, v0, 1
    PSX_RESUME(0x800452DC)
    PSX_BLOCK(ctx, 0x800452DC, 5) {
        GAUGE_TRY(lh_at(ctx, V0, S0, METER, true));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ METER_FULL_VALUE);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_GOTO(ctx, 0x800452F4);
    }
    PSX_RESUME(0x800452F0)
    PSX_BLOCK(ctx, 0x800452F0, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800452F4);
    }
    // lw ra; lw s0; addiu sp, 24; jr ra; nop
    PSX_RESUME(0x800452F4)
    PSX_BLOCK(ctx, 0x800452F4, 5) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 20));
        GAUGE_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 24);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
