// Small leaves: the empty per-table step, the frame stamp and the frames since it, the clear of
// both side records' byte +0x13B, and the absolute difference of two words.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr int16_t GP_FRAME_COUNTER = static_cast<int16_t>(FRAME_COUNTER - 0x8007B9AC);
constexpr int16_t RECORD_BYTE_13B = 0x13B;
constexpr uint32_t COUNTER_HIGH = 0x80080000;

} // namespace

// a0 = a side object table (not read): returns at once.
//@psx routine game_reaction::empty_table_step 0x80035058:0x8
//@psx game 0x80035058 game_reaction::empty_table_step
void empty_table_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_TABLE_STEP)
    PSX_BLOCK(ctx, 0x80035058, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame stamp := frame counter.
//@psx routine game_reaction::stamp_frame 0x800350CC:0x18
//@psx game 0x800350CC game_reaction::stamp_frame
void stamp_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STAMP_FRAME)
    // lui v1, 0x8008; lw v0, counter(v1); nop; sw v0, stamp(v1); jr ra; nop
    PSX_BLOCK(ctx, 0x800350CC, 6) {
        op(ctx, mask(V1), V1, COUNTER_HIGH);
        REACTION_TRY(lw_at(ctx, V0, V1, static_cast<int16_t>(FRAME_COUNTER - COUNTER_HIGH)));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V0, V1, static_cast<int16_t>(FRAME_STAMP - COUNTER_HIGH)));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := frame counter − frame stamp.
//@psx routine game_reaction::frames_since_stamp 0x800350E4:0x14
//@psx game 0x800350E4 game_reaction::frames_since_stamp
void frames_since_stamp(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FRAMES_SINCE_STAMP)
    // lw v0, counter(gp); lw v1, stamp(gp); nop; jr ra; subu v0, v0, v1
    PSX_BLOCK(ctx, 0x800350E4, 5) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        REACTION_TRY(lw_at(ctx, V1, GP, GP_FRAME_STAMP));
        steps(ctx, 1);
        step(ctx, mask(RA));
        op(ctx, mask(V0, V1), V0, reg(ctx, V0) - reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Byte +0x13B of side record 0, then of side record 1, := 0.
//@psx routine game_reaction::clear_record_bytes 0x800350F8:0x14
//@psx game 0x800350F8 game_reaction::clear_record_bytes
void clear_record_bytes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_RECORD_BYTES)
    // lui v0; addiu v0 (record 0); sb zero; jr ra; sb zero (record 1)
    PSX_BLOCK(ctx, 0x800350F8, 5) {
        op(ctx, mask(V0), V0, (SIDE_RECORDS + 0x8000) & 0xFFFF0000);
        op(ctx, mask(V0), V0, SIDE_RECORDS);
        sb_at(ctx, ZERO, V0, RECORD_BYTE_13B);
        step(ctx, mask(RA));
        sb_at(ctx, ZERO, V0, SIDE_RECORD_SIZE + RECORD_BYTE_13B);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := a0 − a1 when not negative, else a1 − a0 (wrapping).
//@psx routine game_reaction::abs_difference 0x80035458:0x18
//@psx game 0x80035458 game_reaction::abs_difference
//@psx game-resume 0x80035464 game_reaction::abs_difference
//@psx game-resume 0x80035468 game_reaction::abs_difference
void abs_difference(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ABS_DIFFERENCE)
    // subu v0, a0, a1; bgez v0, done; nop
    PSX_BLOCK(ctx, 0x80035458, 3) {
        op(ctx, mask(V0, A0, A1), V0, reg(ctx, A0) - reg(ctx, A1));
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80035468, 0x80035464);
    }
    PSX_RESUME(0x80035464)
    PSX_BLOCK(ctx, 0x80035464, 1) {
        op(ctx, mask(V0, A0, A1), V0, reg(ctx, A1) - reg(ctx, A0));
        PSX_GOTO(ctx, 0x80035468);
    }
    PSX_RESUME(0x80035468)
    PSX_BLOCK(ctx, 0x80035468, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
