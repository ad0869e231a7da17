// One frame of the match picture drawn without the match update, and the copy of an input
// record with Start and Select taken out of its button words (marked in the previous mapped
// word). Both are entered through the dispatcher by code loaded at run time.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

constexpr uint32_t REDRAW_FRAME_SIZE = 0x20;
constexpr uint32_t NO_OBJECT = 0xFF;
constexpr uint32_t BLOCKS_END = 0x120;
constexpr uint32_t WITHOUT_START_SELECT = 0xF6FF, START_SELECT = 0x0900;

// lhu v0, off(t0); nop; andi/ori v0; sh v0, off(t1) (4).
bool copy_half(CPUState* ctx, int16_t offset, bool mark)
{
    if (!lhu_at(ctx, V0, T0, offset))
        return false;
    steps(ctx, 1);
    li(ctx, V0, mark ? (reg(ctx, V0) | START_SELECT) : (reg(ctx, V0) & WITHOUT_START_SELECT));
    return sh_at(ctx, V0, T1, offset);
}

} // namespace

// HUD parts while the match HUD is up, layers, the background quad while its flag is set, the
// live objects newest first, the flip and the slow-down step. s0 = the object index, s1 = 0xFF,
// s2 = the object pool.
//@psx routine game_pause_side::redraw_frame 0x80014078:0x130
//@psx game 0x80014078 game_pause_side::redraw_frame
//@psx game-resume 0x80014094 game_pause_side::redraw_frame
//@psx game-resume 0x800140AC game_pause_side::redraw_frame
//@psx game-resume 0x800140B4 game_pause_side::redraw_frame
//@psx game-resume 0x800140BC game_pause_side::redraw_frame
//@psx game-resume 0x800140C4 game_pause_side::redraw_frame
//@psx game-resume 0x800140CC game_pause_side::redraw_frame
//@psx game-resume 0x800140D4 game_pause_side::redraw_frame
//@psx game-resume 0x800140DC game_pause_side::redraw_frame
//@psx game-resume 0x8001412C game_pause_side::redraw_frame
//@psx game-resume 0x80014134 game_pause_side::redraw_frame
//@psx game-resume 0x8001415C game_pause_side::redraw_frame
//@psx game-resume 0x80014164 game_pause_side::redraw_frame
//@psx game-resume 0x80014178 game_pause_side::redraw_frame
//@psx game-resume 0x80014180 game_pause_side::redraw_frame
void redraw_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REDRAW_FRAME)
    PSX_BLOCK(ctx, 0x80014078, 7) {
        open_frame(ctx, REDRAW_FRAME_SIZE);
        PAUSE_SIDE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 2);
        PSX_CALL(ctx, HUD_UP, 0x80014094);
    }
    // andi v0, 0xFF; li v1, 1; bne v0, v1, layers; nop
    PSX_RESUME(0x80014094)
    PSX_BLOCK(ctx, 0x80014094, 4) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800140D4, 0x800140A4);
    }
    PSX_RESUME(0x800140A4)
    PSX_BLOCK(ctx, 0x800140A4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_0, 0x800140AC);
    }
    PSX_RESUME(0x800140AC)
    PSX_BLOCK(ctx, 0x800140AC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_1, 0x800140B4);
    }
    PSX_RESUME(0x800140B4)
    PSX_BLOCK(ctx, 0x800140B4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CAPTIONS, 0x800140BC);
    }
    PSX_RESUME(0x800140BC)
    PSX_BLOCK(ctx, 0x800140BC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, COUNTER_ROWS, 0x800140C4);
    }
    PSX_RESUME(0x800140C4)
    PSX_BLOCK(ctx, 0x800140C4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MATCH_HUD, 0x800140CC);
    }
    PSX_RESUME(0x800140CC)
    PSX_BLOCK(ctx, 0x800140CC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GAUGES, 0x800140D4);
    }
    PSX_RESUME(0x800140D4)
    PSX_BLOCK(ctx, 0x800140D4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LAYER_STEP, 0x800140DC);
    }
    // lui v0; lh v0, flag; nop; beqz v0, objects; nop
    PSX_RESUME(0x800140DC)
    PSX_BLOCK(ctx, 0x800140DC, 5) {
        li(ctx, V0, hi_part(BACKGROUND_FLAG));
        PAUSE_SIDE_TRY(lh_at(ctx, V0, V0, lo_part(BACKGROUND_FLAG)));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001412C, 0x800140F0);
    }
    PSX_RESUME(0x800140F0)
    PSX_BLOCK(ctx, 0x800140F0, 15) {
        PAUSE_SIDE_TRY(background_link_arguments(ctx));
        PSX_CALL(ctx, LINK_PACKET, 0x8001412C);
    }
    PSX_RESUME(0x8001412C)
    PSX_BLOCK(ctx, 0x8001412C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NEWEST_OBJECT, 0x80014134);
    }
    // andi s0, v0, 0xFF; li s1, 0xFF; lui s2; beq s0, s1, flip; addiu s2
    PSX_RESUME(0x80014134)
    PSX_BLOCK(ctx, 0x80014134, 5) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        li(ctx, S1, NO_OBJECT);
        li(ctx, S2, hi_part(OBJECTS));
        steps(ctx, 1);
        li(ctx, S2, OBJECTS);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, S1), 0x80014170, 0x80014148);
    }
    PSX_RESUME(0x80014148)
    PSX_BLOCK(ctx, 0x80014148, 5) {
        object_draw_argument(ctx, S0, S2);
        PSX_CALL(ctx, DRAW_OBJECT_FRAME, 0x8001415C);
    }
    PSX_RESUME(0x8001415C)
    PSX_BLOCK(ctx, 0x8001415C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OBJECT_BEFORE, 0x80014164);
    }
    PSX_RESUME(0x80014164)
    PSX_BLOCK(ctx, 0x80014164, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0x80014148, 0x80014170);
    }
    PSX_RESUME(0x80014170)
    PSX_BLOCK(ctx, 0x80014170, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FRAME_FLIP, 0x80014178);
    }
    PSX_RESUME(0x80014178)
    PSX_BLOCK(ctx, 0x80014178, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SLOW_DOWN, 0x80014180);
    }
    PSX_RESUME(0x80014180)
    PSX_BLOCK(ctx, 0x80014180, 6) {
        PAUSE_SIDE_TRY(lw_at(ctx, RA, SP, 0x1C));
        PAUSE_SIDE_TRY(lw_at(ctx, S2, SP, 0x18));
        PAUSE_SIDE_TRY(lw_at(ctx, S1, SP, 0x14));
        PAUSE_SIDE_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);
        close_frame(ctx, REDRAW_FRAME_SIZE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Source a0, destination a1 (kept in t0, t1): 0x120 bytes in 16-byte blocks, four words read
// then four written; the first word of the last 8 bytes is read before running on.
//@psx routine game_pause_side::copy_input 0x800141A8:0x40
//@psx game 0x800141A8 game_pause_side::copy_input
void copy_input(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_INPUT)
    PSX_BLOCK(ctx, 0x800141A8, 3) {
        li(ctx, T0, reg(ctx, A0));
        li(ctx, T1, reg(ctx, A1));
        li(ctx, T2, reg(ctx, A0) + BLOCKS_END);
        PSX_GOTO(ctx, 0x800141B4);
    }
    PSX_RESUME(0x800141B4)
    PSX_BLOCK(ctx, 0x800141B4, 12) {
        PAUSE_SIDE_TRY(lw_at(ctx, V0, A0, 0));
        PAUSE_SIDE_TRY(lw_at(ctx, V1, A0, 4));
        PAUSE_SIDE_TRY(lw_at(ctx, A2, A0, 8));
        PAUSE_SIDE_TRY(lw_at(ctx, A3, A0, 12));
        PAUSE_SIDE_TRY(sw_at(ctx, V0, A1, 0));
        PAUSE_SIDE_TRY(sw_at(ctx, V1, A1, 4));
        PAUSE_SIDE_TRY(sw_at(ctx, A2, A1, 8));
        PAUSE_SIDE_TRY(sw_at(ctx, A3, A1, 12));
        li(ctx, A0, reg(ctx, A0) + 16);
        li(ctx, A1, reg(ctx, A1) + 16);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, T2), 0x800141B4, 0x800141E4);
    }
    PSX_RESUME(0x800141E4)
    PSX_BLOCK(ctx, 0x800141E4, 1) {
        PAUSE_SIDE_TRY(lw_at(ctx, V0, A0, 0));
        PSX_RUN_ON_NATIVE(ctx, COPY_INPUT_TAIL, copy_input_tail);
    }
    PSX_ROUTINE_END(ctx)
}

// The last 8 bytes (v0 holds the first word), then halves +0 and +2 without Start and Select.
//@psx routine game_pause_side::copy_input_tail 0x800141E8:0x30
//@psx game 0x800141E8 game_pause_side::copy_input_tail
void copy_input_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_INPUT_TAIL)
    PSX_BLOCK(ctx, 0x800141E8, 12) {
        PAUSE_SIDE_TRY(lw_at(ctx, V1, A0, 4));
        steps(ctx, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, A1, 0));
        PAUSE_SIDE_TRY(sw_at(ctx, V1, A1, 4));
        PAUSE_SIDE_TRY(copy_half(ctx, IN_NOW, false));
        PAUSE_SIDE_TRY(copy_half(ctx, IN_BEFORE, false));
        PSX_RUN_ON_NATIVE(ctx, COPY_INPUT_HALVES, copy_input_halves);
    }
    PSX_ROUTINE_END(ctx)
}

// Halves +6, +8, +0xA without Start and Select, +0xC with both set, then +0xE, +0x10, +0x12,
// +0x16, +0x18, +0x1A without them (the last store in the return's delay slot).
//@psx routine game_pause_side::copy_input_halves 0x80014218:0xA4
//@psx game 0x80014218 game_pause_side::copy_input_halves
void copy_input_halves(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_INPUT_HALVES)
    PSX_BLOCK(ctx, 0x80014218, 41) {
        for (int16_t offset : {0x06, 0x08, 0x0A, 0x0C, 0x0E, 0x10, 0x12, 0x16, 0x18})
            PAUSE_SIDE_TRY(copy_half(ctx, offset, offset == IN_MAPPED_BEFORE));
        PAUSE_SIDE_TRY(lhu_at(ctx, V0, T0, 0x1A));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & WITHOUT_START_SELECT);
        steps(ctx, 1); // jr ra
        PAUSE_SIDE_TRY(sh_at(ctx, V0, T1, 0x1A));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
