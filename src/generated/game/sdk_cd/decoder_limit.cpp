// The bitstream decoder's output limit per call, in halfwords: n words give 2n, n <= 1 no
// practical limit (through the tail, which runs on the parent's t0 and v0).
#include "movie_library.h"

namespace sdk_cd {

using namespace rk;

// a0 = n words; v0 = the previous raw limit word.
//@psx routine sdk_cd::set_decode_limit 0x800720DC:0x20
//@psx game 0x800720DC sdk_cd::set_decode_limit
//@psx game-resume 0x800720F4 sdk_cd::set_decode_limit
void set_decode_limit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DECODE_LIMIT)
    // lui t0; addiu t0; lw v0, 0(t0); addiu t1, a0, -1; blez t1, tail; sll a0, a0, 1
    PSX_BLOCK(ctx, 0x800720DC, 6) {
        steps(ctx, 2);
        set(ctx, T0, DECODE_LIMIT);
        CD_TRY(lw(ctx, here(), V0, T0, 0));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, A0) - 1);
        set(ctx, A0, reg(ctx, A0) << 1);
        PSX_BRANCH_OUT(ctx, static_cast<int32_t>(reg(ctx, T1)) <= 0, DECODE_LIMIT_TAIL, 0x800720F4);
    }
    // jr ra; sw a0, 0(t0)
    PSX_RESUME(0x800720F4)
    PSX_BLOCK(ctx, 0x800720F4, 2) {
        steps(ctx, 1);
        CD_TRY(sw(ctx, here(), A0, T0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tail: the limit word at t0 := 0x00FFFFFF; v0 as the parent loaded it.
//@psx routine sdk_cd::decode_limit_none 0x800720FC:0x10
//@psx game 0x800720FC sdk_cd::decode_limit_none
void decode_limit_none(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_LIMIT_TAIL)
    // lui t1, 0xFF; ori t1, 0xFFFF; jr ra; sw t1, 0(t0)
    PSX_BLOCK(ctx, 0x800720FC, 4) {
        steps(ctx, 3);
        set(ctx, T1, DECODE_NO_LIMIT);
        CD_TRY(sw(ctx, here(), T1, T0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
