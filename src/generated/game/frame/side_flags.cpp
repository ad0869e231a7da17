// The side records' state bits (flag half +0x30) and their neighbours: compound state setters,
// single-bit setters and clearers, bit and gauge tests, two byte setters and the tint service
// (set, per-frame evaluation, reset). All are leaves on the record in a0.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr int16_t SIDE_FLAGS = 0x30, SIDE_BYTE_124 = 0x124, SIDE_TINT_BITS = 0x147, SIDE_TINT_PERIOD = 0x148,
                  SIDE_TINT_COUNTER = 0x14A, SIDE_TINT = 0x14C, SIDE_BYTE_279 = 0x279, SIDE_BYTE_2B8 = 0x2B8,
                  SIDE_COMPUTER = 0x2C0;
constexpr uint32_t UNTINTED = 0x7F;
constexpr uint32_t GAUGE_FULL = 0xBC;
constexpr int32_t GAUGE_LOW_LIMIT = 0x5F;

// lhu v0, +0x30(a0).
bool flags(CPUState* ctx) { return rk::lh(ctx, here(), V0, A0, SIDE_FLAGS, false); }
// lh v0, +0(a0).
bool gauge(CPUState* ctx) { return rk::lh(ctx, here(), V0, A0, 0, true); }
// lbu rt, offset(a0).
void lbu(CPUState* ctx, uint32_t rt, int16_t offset) { rk::lb(ctx, rt, A0, offset, false); }

} // namespace

// v0 = 1 when a0 (unsigned, a pool index) is below 2.
//@psx routine game_frame::is_side_object 0x800195C0:0x8
//@psx game 0x800195C0 game_frame::is_side_object
void is_side_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800195C0)
    PSX_BLOCK(ctx, 0x800195C0, 2) {
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, A0) < 2 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0181, set 0x0002; +0x124 := 0.
//@psx routine game_frame::enter_state_1 0x800195C8:0x18
//@psx game 0x800195C8 game_frame::enter_state_1
void enter_state_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800195C8)
    PSX_BLOCK(ctx, 0x800195C8, 6) {
        FRAME_TRY(flags(ctx));
        sb_at(ctx, ZERO, A0, SIDE_BYTE_124);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0181u));
        li(ctx, V0, reg(ctx, V0) | 0x0002);
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x016A, set 0x0001; +0x147 bit 0x20 set.
//@psx routine game_frame::enter_state_0 0x800195E0:0x20
//@psx game 0x800195E0 game_frame::enter_state_0
void enter_state_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800195E0)
    PSX_BLOCK(ctx, 0x800195E0, 8) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x016Au));
        li(ctx, V0, reg(ctx, V0) | 0x0001);
        li(ctx, V1, reg(ctx, V1) | 0x20);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x01E9, set 0x0006; +0x124 := 0, +0x2B8 := 0, +0x147 bit 0x20 set.
//@psx routine game_frame::enter_state_1_2 0x80019600:0x28
//@psx game 0x80019600 game_frame::enter_state_1_2
void enter_state_1_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019600)
    PSX_BLOCK(ctx, 0x80019600, 10) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_124);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x01E9u));
        li(ctx, V0, reg(ctx, V0) | 0x0006);
        li(ctx, V1, reg(ctx, V1) | 0x20);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x01ED, set 0x0002; +0x124 := 0, +0x2B8 := 0, +0x147 bit 0x20 set.
//@psx routine game_frame::enter_state_1_plain 0x80019628:0x28
//@psx game 0x80019628 game_frame::enter_state_1_plain
void enter_state_1_plain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019628)
    PSX_BLOCK(ctx, 0x80019628, 10) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_124);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x01EDu));
        li(ctx, V0, reg(ctx, V0) | 0x0002);
        li(ctx, V1, reg(ctx, V1) | 0x20);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0086, set 0x0069; +0x2B8 := 0, +0x147 bit 0x20 cleared.
//@psx routine game_frame::enter_state_0_3 0x80019650:0x24
//@psx game 0x80019650 game_frame::enter_state_0_3
void enter_state_0_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019650)
    PSX_BLOCK(ctx, 0x80019650, 9) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0086u));
        li(ctx, V0, reg(ctx, V0) | 0x0069);
        li(ctx, V1, reg(ctx, V1) & 0xDF);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0086, set 0x0169; +0x2B8 := 0, +0x147 bit 0x20 cleared.
//@psx routine game_frame::enter_state_0_3_8 0x80019674:0x24
//@psx game 0x80019674 game_frame::enter_state_0_3_8
void enter_state_0_3_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019674)
    PSX_BLOCK(ctx, 0x80019674, 9) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0086u));
        li(ctx, V0, reg(ctx, V0) | 0x0169);
        li(ctx, V1, reg(ctx, V1) & 0xDF);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0180, set 0x0050; +0x2B8 := 0.
//@psx routine game_frame::mark_beaten 0x80019698:0x18
//@psx game 0x80019698 game_frame::mark_beaten
void mark_beaten(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019698)
    PSX_BLOCK(ctx, 0x80019698, 6) {
        FRAME_TRY(flags(ctx));
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0180u));
        li(ctx, V0, reg(ctx, V0) | 0x0050);
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0010.
//@psx routine game_frame::clear_flag_10 0x800196B0:0x14
//@psx game 0x800196B0 game_frame::clear_flag_10
void clear_flag_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800196B0)
    PSX_BLOCK(ctx, 0x800196B0, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0010u));
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0080, set 0x0060; +0x2B8 := 0, +0x147 bit 0x20 cleared.
//@psx routine game_frame::enter_state_5_6 0x800196C4:0x24
//@psx game 0x800196C4 game_frame::enter_state_5_6
void enter_state_5_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800196C4)
    PSX_BLOCK(ctx, 0x800196C4, 9) {
        FRAME_TRY(flags(ctx));
        lbu(ctx, V1, SIDE_TINT_BITS);
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0080u));
        li(ctx, V0, reg(ctx, V0) | 0x0060);
        li(ctx, V1, reg(ctx, V1) & 0xDF);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V1, A0, SIDE_TINT_BITS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: set 0x0040.
//@psx routine game_frame::set_flag_40 0x800196E8:0x14
//@psx game 0x800196E8 game_frame::set_flag_40
void set_flag_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800196E8)
    PSX_BLOCK(ctx, 0x800196E8, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) | 0x0040);
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0040.
//@psx routine game_frame::clear_flag_40 0x800196FC:0x14
//@psx game 0x800196FC game_frame::clear_flag_40
void clear_flag_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800196FC)
    PSX_BLOCK(ctx, 0x800196FC, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0040u));
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x006A, set 0x0081; +0x2B8 := 0.
//@psx routine game_frame::enter_state_0_7 0x80019710:0x18
//@psx game 0x80019710 game_frame::enter_state_0_7
void enter_state_0_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019710)
    PSX_BLOCK(ctx, 0x80019710, 6) {
        FRAME_TRY(flags(ctx));
        sb_at(ctx, ZERO, A0, SIDE_BYTE_2B8);
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x006Au));
        li(ctx, V0, reg(ctx, V0) | 0x0081);
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: set 0x0200.
//@psx routine game_frame::set_flag_200 0x80019728:0x14
//@psx game 0x80019728 game_frame::set_flag_200
void set_flag_200(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019728)
    PSX_BLOCK(ctx, 0x80019728, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) | 0x0200);
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flags: clear 0x0200.
//@psx routine game_frame::clear_flag_200 0x8001973C:0x14
//@psx game 0x8001973C game_frame::clear_flag_200
void clear_flag_200(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001973C)
    PSX_BLOCK(ctx, 0x8001973C, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & (0xFFFF & ~0x0200u));
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when flags bit 0 is set and bit 3 clear (v1 changes).
//@psx routine game_frame::is_state_0_without_3 0x80019750:0x28
//@psx game 0x80019750 game_frame::is_state_0_without_3
void is_state_0_without_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019750)
    PSX_BLOCK(ctx, 0x80019750, 7) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) & 8);
        li(ctx, V0, reg(ctx, V0) & 1);
        li(ctx, V1, reg(ctx, V1) == 0 ? 1 : 0);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flags bit 1.
//@psx routine game_frame::has_flag_2 0x80019778:0x14
//@psx game 0x80019778 game_frame::has_flag_2
void has_flag_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019778)
    PSX_BLOCK(ctx, 0x80019778, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) >> 1);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when (word +0x30 AND 6) = 2.
//@psx routine game_frame::is_state_1_without_2 0x8001978C:0x18
//@psx game 0x8001978C game_frame::is_state_1_without_2
void is_state_1_without_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001978C)
    PSX_BLOCK(ctx, 0x8001978C, 6) {
        FRAME_TRY(lw_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 6);
        li(ctx, V0, reg(ctx, V0) ^ 2);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when (word +0x30 AND 6) = 6.
//@psx routine game_frame::is_state_1_with_2 0x800197A4:0x18
//@psx game 0x800197A4 game_frame::is_state_1_with_2
void is_state_1_with_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800197A4)
    PSX_BLOCK(ctx, 0x800197A4, 6) {
        FRAME_TRY(lw_at(ctx, V0, A0, SIDE_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 6);
        li(ctx, V0, reg(ctx, V0) ^ 6);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flags bit 3.
//@psx routine game_frame::has_flag_8 0x800197BC:0x14
//@psx game 0x800197BC game_frame::has_flag_8
void has_flag_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800197BC)
    PSX_BLOCK(ctx, 0x800197BC, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) >> 3);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flags bit 4.
//@psx routine game_frame::has_flag_10 0x800197D0:0x14
//@psx game 0x800197D0 game_frame::has_flag_10
void has_flag_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800197D0)
    PSX_BLOCK(ctx, 0x800197D0, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) >> 4);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flags bit 5.
//@psx routine game_frame::has_flag_20 0x800197E4:0x14
//@psx game 0x800197E4 game_frame::has_flag_20
void has_flag_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800197E4)
    PSX_BLOCK(ctx, 0x800197E4, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) >> 5);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flags bit 6.
//@psx routine game_frame::has_flag_40 0x800197F8:0x14
//@psx game 0x800197F8 game_frame::has_flag_40
void has_flag_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800197F8)
    PSX_BLOCK(ctx, 0x800197F8, 5) {
        FRAME_TRY(flags(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) >> 6);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = byte +0x30 >> 7 (flags bit 7).
//@psx routine game_frame::has_flag_80 0x8001980C:0xC
//@psx game 0x8001980C game_frame::has_flag_80
void has_flag_80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001980C)
    PSX_BLOCK(ctx, 0x8001980C, 3) {
        lbu(ctx, V0, SIDE_FLAGS);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) >> 7);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = byte +0x31 AND 1 (flags bit 8).
//@psx routine game_frame::has_flag_100 0x80019818:0xC
//@psx game 0x80019818 game_frame::has_flag_100
void has_flag_100(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019818)
    PSX_BLOCK(ctx, 0x80019818, 3) {
        lbu(ctx, V0, SIDE_FLAGS + 1);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tint: colour a1, a2, a3; counter (sp+0x10) and period (sp+0x14) as halves (v1 changes).
//@psx routine game_frame::set_tint 0x80019824:0x20
//@psx game 0x80019824 game_frame::set_tint
void set_tint(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019824)
    PSX_BLOCK(ctx, 0x80019824, 8) {
        FRAME_TRY(lw_at(ctx, V0, SP, 0x10));
        FRAME_TRY(lw_at(ctx, V1, SP, 0x14));
        sb_at(ctx, A1, A0, SIDE_TINT);
        sb_at(ctx, A2, A0, SIDE_TINT + 1);
        sb_at(ctx, A3, A0, SIDE_TINT + 2);
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_TINT_COUNTER));
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, V1, A0, SIDE_TINT_PERIOD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tint evaluation: a1, a2, a3 receive the colour for this frame. Counter 0: untinted;
// counter -1: held, nothing written; else the counter counts down, and with a period the
// frame counter's remainder picks the tint (non-zero) or untinted (zero). v1, t0, hi and lo
// change.
//@psx routine game_frame::evaluate_tint 0x80019844:0xA8
//@psx game 0x80019844 game_frame::evaluate_tint
//@psx game-resume 0x80019854 game_frame::evaluate_tint
//@psx game-resume 0x8001985C game_frame::evaluate_tint
//@psx game-resume 0x80019870 game_frame::evaluate_tint
//@psx game-resume 0x80019888 game_frame::evaluate_tint
//@psx game-resume 0x800198AC game_frame::evaluate_tint
//@psx game-resume 0x800198C0 game_frame::evaluate_tint
void evaluate_tint(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019844)
    PSX_BLOCK(ctx, 0x80019844, 4) {
        FRAME_TRY(rk::lh(ctx, here(), V0, A0, SIDE_TINT_COUNTER, true));
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800198AC, 0x80019854);
    }
    PSX_RESUME(0x80019854)
    PSX_BLOCK(ctx, 0x80019854, 2) {
        steps(ctx, 1);  // beq
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, held, 0x800198C0, 0x8001985C);
    }
    PSX_RESUME(0x8001985C)
    PSX_BLOCK(ctx, 0x8001985C, 5) {
        FRAME_TRY(sh_at(ctx, V0, A0, SIDE_TINT_COUNTER));
        FRAME_TRY(rk::lh(ctx, here(), V1, A0, SIDE_TINT_PERIOD, false));
        steps(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800198C0, 0x80019870);
    }
    PSX_RESUME(0x80019870)
    PSX_BLOCK(ctx, 0x80019870, 6) {
        FRAME_TRY(lw_at(ctx, T0, GP, GP_FRAME_COUNTER));
        steps(ctx, 1);  // nop
        rk::div(ctx, T0, V1);
        mfhi(ctx, T0);
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x800198AC, 0x80019888);
    }
    PSX_RESUME(0x80019888)
    PSX_BLOCK(ctx, 0x80019888, 9) {
        lbu(ctx, V0, SIDE_TINT);
        steps(ctx, 1);  // nop
        sb_at(ctx, V0, A1, 0);
        lbu(ctx, V0, SIDE_TINT + 1);
        steps(ctx, 1);  // nop
        sb_at(ctx, V0, A2, 0);
        lbu(ctx, V0, SIDE_TINT + 2);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A3, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800198AC)
    PSX_BLOCK(ctx, 0x800198AC, 5) {
        li(ctx, V0, UNTINTED);
        sb_at(ctx, V0, A1, 0);
        sb_at(ctx, V0, A2, 0);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A3, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800198C0)
    PSX_BLOCK(ctx, 0x800198C0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
// Tint off: colour 0x7F x 3, counter and period 0.
//@psx routine game_frame::reset_tint 0x800198EC:0x1C
//@psx game 0x800198EC game_frame::reset_tint
void reset_tint(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800198EC)
    PSX_BLOCK(ctx, 0x800198EC, 7) {
        li(ctx, V0, UNTINTED);
        sb_at(ctx, V0, A0, SIDE_TINT);
        sb_at(ctx, V0, A0, SIDE_TINT + 1);
        sb_at(ctx, V0, A0, SIDE_TINT + 2);
        FRAME_TRY(sh_at(ctx, ZERO, A0, SIDE_TINT_COUNTER));
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sh_at(ctx, ZERO, A0, SIDE_TINT_PERIOD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the gauge (signed half +0) is 0xBC.
//@psx routine game_frame::is_gauge_full 0x80019908:0x14
//@psx game 0x80019908 game_frame::is_gauge_full
void is_gauge_full(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019908)
    PSX_BLOCK(ctx, 0x80019908, 5) {
        FRAME_TRY(gauge(ctx));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) ^ GAUGE_FULL);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the gauge is at most 94.
//@psx routine game_frame::is_gauge_low 0x8001991C:0xC
//@psx game 0x8001991C game_frame::is_gauge_low
void is_gauge_low(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001991C)
    PSX_BLOCK(ctx, 0x8001991C, 3) {
        FRAME_TRY(gauge(ctx));
        steps(ctx, 1);  // jr ra
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < GAUGE_LOW_LIMIT ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when byte +0x2C0 is 1.
//@psx routine game_frame::is_computer_side 0x80019928:0x14
//@psx game 0x80019928 game_frame::is_computer_side
void is_computer_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019928)
    PSX_BLOCK(ctx, 0x80019928, 5) {
        lbu(ctx, V0, SIDE_COMPUTER);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) ^ 1);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the gauge is 0 or below.
//@psx routine game_frame::is_gauge_empty 0x8001993C:0xC
//@psx game 0x8001993C game_frame::is_gauge_empty
void is_gauge_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001993C)
    PSX_BLOCK(ctx, 0x8001993C, 3) {
        FRAME_TRY(gauge(ctx));
        steps(ctx, 1);  // jr ra
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < 1 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Byte +0x279 := 1.
//@psx routine game_frame::set_side_byte_279 0x80019948:0xC
//@psx game 0x80019948 game_frame::set_side_byte_279
void set_side_byte_279(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019948)
    PSX_BLOCK(ctx, 0x80019948, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A0, SIDE_BYTE_279);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Byte +0x279 := 0 (no register changes).
//@psx routine game_frame::clear_side_byte_279 0x80019954:0x8
//@psx game 0x80019954 game_frame::clear_side_byte_279
void clear_side_byte_279(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019954)
    PSX_BLOCK(ctx, 0x80019954, 2) {
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, A0, SIDE_BYTE_279);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
