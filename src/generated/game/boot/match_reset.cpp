// The match's flags, counters and per-side switches back to their starting values: eighteen
// setter calls with constant arguments, and 0x00FF into half +0x3A of both side entries, each
// stored in the delay slot of the call after the one that returned the entry (+0x30).
#include "boot.h"

namespace boot {

using namespace rk;

#define MR_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// One call block: the arguments, jal, the delay slot (count: arguments + 2).
#define MR_CALL(ctx, at, target, a0v, a1v, args, ret)                                              \
    PSX_BLOCK(ctx, at, (args) + 2) {                                                               \
        steps(ctx, (args) + 2);                                                                    \
        set(ctx, A0, a0v);                                                                         \
        set(ctx, A1, a1v);                                                                         \
        PSX_CALL(ctx, target, ret);                                                                \
    }

// Frame 24: s0 at 16 (0x00FF for the side entries), ra at 20.
//@psx routine boot::reset_match 0x80013594:0xC8
//@psx game 0x80013594 boot::reset_match
//@psx game-resume 0x800135A8 boot::reset_match
//@psx game-resume 0x800135B4 boot::reset_match
//@psx game-resume 0x800135C0 boot::reset_match
//@psx game-resume 0x800135CC boot::reset_match
//@psx game-resume 0x800135D8 boot::reset_match
//@psx game-resume 0x800135E0 boot::reset_match
//@psx game-resume 0x800135E8 boot::reset_match
//@psx game-resume 0x800135F4 boot::reset_match
//@psx game-resume 0x80013600 boot::reset_match
//@psx game-resume 0x80013608 boot::reset_match
//@psx game-resume 0x80013610 boot::reset_match
//@psx game-resume 0x80013618 boot::reset_match
//@psx game-resume 0x80013620 boot::reset_match
//@psx game-resume 0x80013628 boot::reset_match
//@psx game-resume 0x80013630 boot::reset_match
//@psx game-resume 0x80013638 boot::reset_match
//@psx game-resume 0x80013640 boot::reset_match
//@psx game-resume 0x80013648 boot::reset_match
void reset_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATCH_RESET)
    // addiu sp, -24; sw ra, 20(sp); sw s0, 16(sp); jal; move a0, zero
    PSX_BLOCK(ctx, 0x80013594, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        MR_TRY(sw(ctx, 0x80013598, RA, SP, 20));
        MR_TRY(sw(ctx, 0x8001359C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x800369FC, 0x800135A8);
    }
    PSX_RESUME(0x800135A8)
    MR_CALL(ctx, 0x800135A8, 0x80036280, 0, 0, 1, 0x800135B4)
    PSX_RESUME(0x800135B4)
    MR_CALL(ctx, 0x800135B4, 0x80036280, 1, 0, 1, 0x800135C0)
    PSX_RESUME(0x800135C0)
    MR_CALL(ctx, 0x800135C0, 0x800362AC, 0, 0, 1, 0x800135CC)
    PSX_RESUME(0x800135CC)
    MR_CALL(ctx, 0x800135CC, 0x800362AC, 1, 0, 1, 0x800135D8)
    // jal freeze reset; addiu s0, zero, 0xFF
    PSX_RESUME(0x800135D8)
    PSX_BLOCK(ctx, 0x800135D8, 2) {
        steps(ctx, 2);
        set(ctx, S0, 0xFF);
        PSX_CALL(ctx, 0x80046074, 0x800135E0);
    }
    PSX_RESUME(0x800135E0)
    PSX_BLOCK(ctx, 0x800135E0, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x80032334, 0x800135E8);
    }
    // addiu a0, zero, 1; jal side entry; sh s0, 10(v0)
    PSX_RESUME(0x800135E8)
    PSX_BLOCK(ctx, 0x800135E8, 3) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        MR_TRY(sh(ctx, 0x800135F0, S0, V0, 10));
        PSX_CALL(ctx, 0x80032334, 0x800135F4);
    }
    // move a0, zero; jal; sh s0, 10(v0)
    PSX_RESUME(0x800135F4)
    PSX_BLOCK(ctx, 0x800135F4, 3) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        MR_TRY(sh(ctx, 0x800135FC, S0, V0, 10));
        PSX_CALL(ctx, 0x80036A58, 0x80013600);
    }
    PSX_RESUME(0x80013600)
    PSX_BLOCK(ctx, 0x80013600, 2) {
        steps(ctx, 2);
        set(ctx, A0, 2);
        PSX_CALL(ctx, 0x80036A7C, 0x80013608);
    }
    PSX_RESUME(0x80013608)
    PSX_BLOCK(ctx, 0x80013608, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x80036AFC, 0x80013610);
    }
    PSX_RESUME(0x80013610)
    PSX_BLOCK(ctx, 0x80013610, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x80036B18, 0x80013618);
    }
    PSX_RESUME(0x80013618)
    PSX_BLOCK(ctx, 0x80013618, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, 0x80037334, 0x80013620);
    }
    PSX_RESUME(0x80013620)
    PSX_BLOCK(ctx, 0x80013620, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x8002708C, 0x80013628);
    }
    PSX_RESUME(0x80013628)
    PSX_BLOCK(ctx, 0x80013628, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, 0x8003735C, 0x80013630);
    }
    PSX_RESUME(0x80013630)
    PSX_BLOCK(ctx, 0x80013630, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, 0x8002386C, 0x80013638);
    }
    PSX_RESUME(0x80013638)
    PSX_BLOCK(ctx, 0x80013638, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, 0x8003CD10, 0x80013640);
    }
    PSX_RESUME(0x80013640)
    PSX_BLOCK(ctx, 0x80013640, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, 0x80037AF4, 0x80013648);
    }
    // lw ra, 20(sp); lw s0, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80013648)
    PSX_BLOCK(ctx, 0x80013648, 5) {
        MR_TRY(lw(ctx, 0x80013648, RA, SP, 20));
        MR_TRY(lw(ctx, 0x8001364C, S0, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef MR_CALL
#undef MR_TRY

} // namespace boot
