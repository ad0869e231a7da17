// Two small pool-object routines beside the frame draw: the wait count scaled by the object's
// timing mode, and the state-2 test of a pool object by index.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr int16_t OBJECT_STATE = 0x4A, OBJECT_WAIT = 0x4B, OBJECT_TIMING = 0xE0;
constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 252;
constexpr uint32_t TIMING_MODES = 4;

} // namespace

// Wait byte of the object a0 from a1 by its timing mode: 0 a1, 1 a1 + a1, 2 a1 >> 1
// (arithmetic), 3 the value 1; other modes leave it.
//@psx routine game_scene::set_wait_by_timing 0x8002084C:0x54
//@psx game 0x8002084C game_scene::set_wait_by_timing
//@psx game-resume 0x80020860 game_scene::set_wait_by_timing
//@psx game-resume 0x80020870 game_scene::set_wait_by_timing
//@psx game-resume 0x80020878 game_scene::set_wait_by_timing
//@psx game-resume 0x80020880 game_scene::set_wait_by_timing
//@psx game-resume 0x80020888 game_scene::set_wait_by_timing
//@psx game-resume 0x8002088C game_scene::set_wait_by_timing
//@psx game-resume 0x80020890 game_scene::set_wait_by_timing
void set_wait_by_timing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_WAIT_BY_TIMING)
    // lw v0, 0xE0(a0); nop; sltiu v1, v0, 4; beqz v1, out; nop
    PSX_BLOCK(ctx, 0x8002084C, 5) {
        SCENE_TRY(lw_at(ctx, V0, A0, OBJECT_TIMING));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) < TIMING_MODES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80020890, 0x80020860);
    }
    // By mode: the compare chain (4)
    PSX_RESUME(0x80020860)
    PSX_BLOCK(ctx, 0x80020860, 4) {
        steps(ctx, 4);
        switch (reg(ctx, V0)) {
        case 0: PSX_GOTO(ctx, 0x80020870);
        case 1: PSX_GOTO(ctx, 0x80020878);
        case 2: PSX_GOTO(ctx, 0x80020880);
        default: PSX_GOTO(ctx, 0x80020888);
        }
    }
    // b store; move v1, a1
    PSX_RESUME(0x80020870)
    PSX_BLOCK(ctx, 0x80020870, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, A1));
        PSX_GOTO(ctx, 0x8002088C);
    }
    // b store; addu v1, a1, a1
    PSX_RESUME(0x80020878)
    PSX_BLOCK(ctx, 0x80020878, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, A1) + reg(ctx, A1));
        PSX_GOTO(ctx, 0x8002088C);
    }
    // b store; sra v1, a1, 1
    PSX_RESUME(0x80020880)
    PSX_BLOCK(ctx, 0x80020880, 2) {
        steps(ctx, 1);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, A1) >> 1));
        PSX_GOTO(ctx, 0x8002088C);
    }
    // addiu v1, zero, 1
    PSX_RESUME(0x80020888)
    PSX_BLOCK(ctx, 0x80020888, 1) {
        li(ctx, V1, 1);
        PSX_GOTO(ctx, 0x8002088C);
    }
    // sb v1, 0x4B(a0)
    PSX_RESUME(0x8002088C)
    PSX_BLOCK(ctx, 0x8002088C, 1) {
        sb_at(ctx, V1, A0, OBJECT_WAIT);
        PSX_GOTO(ctx, 0x80020890);
    }
    // jr ra; nop
    PSX_RESUME(0x80020890)
    PSX_BLOCK(ctx, 0x80020890, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := 1 when pool object a0 (no bound) is in state 2, else 0.
//@psx routine game_scene::object_in_state_2 0x800208A0:0x2C
//@psx game 0x800208A0 game_scene::object_in_state_2
void object_in_state_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OBJECT_IN_STATE_2)
    // sll t0, a0, 8; sll t1, a0, 2; subu t0, t1; lui at; addu at, t0; lbu v0, state(at); nop;
    // xori v0, 2; jr ra; sltiu v0, v0, 1; nop
    PSX_BLOCK(ctx, 0x800208A0, 11) {
        li(ctx, T0, reg(ctx, A0) * OBJECT_SIZE);  // sll; sll; subu
        steps(ctx, 2);
        li(ctx, AT, hi_part(OBJECT_POOL + OBJECT_STATE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        rk::lb(ctx, V0, AT, lo_part(OBJECT_POOL + OBJECT_STATE), false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ 2);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
