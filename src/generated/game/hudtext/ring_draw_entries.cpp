// The hit-count draw entries of both sides: each loads its side's pending count and runs on
// into its side's draw body (the same code, side 1's copy 0x810 further).
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr int16_t GP_PENDING = 0x5BB;  // 0x8007BF67; side 1: 0x8007BF6B

} // namespace

// Draw entry: a0 := the side's pending count; runs on into the side's draw body.
//@psx shared game_hudtext::ring_draw 0x8003DAA4 0x8003E2B4 0x8003DAA4:0x4 0x8003E2B4:0x4
//@psx game 0x8003DAA4 game_hudtext::ring_draw
//@psx game 0x8003E2B4 game_hudtext::ring_draw
void ring_draw(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003DAA4, 0x8003E2B4)
    PSX_BLOCK(ctx, PSX_AT(0x8003DAA4), 1) {
        lbu_at(ctx, A0, GP, static_cast<int16_t>(GP_PENDING + (psx_offset_ ? 4 : 0)));
        PSX_RUN_ON_NATIVE_WITH(ctx, PSX_AT(RING_DRAW_BODY_0), ring_draw_body(ctx, PSX_AT(RING_DRAW_BODY_0)));
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
