// Whether an object's y in whole units, less half of the vertical extent of the 8-byte record
// it points to (+0x30, any alignment), has reached a limit.
#include "match.h"

namespace game_match {

using namespace rk;

// a0 = object, a1 = limit (low half, signed); v0 = 1 when y - extent / 2 >= limit.
//@psx routine game_match::height_reached 0x800317C8:0x6C
//@psx game 0x800317C8 game_match::height_reached
//@psx game-resume 0x800317F0 game_match::height_reached
//@psx game-resume 0x800317FC game_match::height_reached
void height_reached(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HEIGHT_REACHED)
    // Frame; s0 = object, s1 = limit; copy the extent record to sp+0x10.
    PSX_BLOCK(ctx, 0x800317C8, 10) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x18, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1) << 16);
        li(ctx, S1, static_cast<uint32_t>(sreg(ctx, S1) >> 16));
        MATCH_TRY(lw_at(ctx, A1, A0, OBJECT_EXTENT_RECORD));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, COPY_8_BYTES, 0x800317F0);
    }
    // y in whole units.
    PSX_RESUME(0x800317F0)
    PSX_BLOCK(ctx, 0x800317F0, 3) {
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_Y));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WHOLE_UNITS, 0x800317FC);
    }
    PSX_RESUME(0x800317FC)
    PSX_BLOCK(ctx, 0x800317FC, 11) {
        MATCH_TRY(lh_at(ctx, V1, SP, 0x16, true));
        steps(ctx, 1);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 1));
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, S1) ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        MATCH_TRY(lw_at(ctx, RA, SP, 0x20));
        MATCH_TRY(lw_at(ctx, S1, SP, 0x1C));
        MATCH_TRY(lw_at(ctx, S0, SP, 0x18));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
