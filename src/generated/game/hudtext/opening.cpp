// The zoom-in opening of a match: persistent drawing while the two background quads grow from
// the zoom centre with the view's zoom, back to double buffering at full zoom; then the wait
// until both sides' ready flags are exactly 1, which turns the HUD on.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 0x18, STEP_FRAME = 0x28;
constexpr int16_t GP_ZOOM_CALLS = 0x590;  // 0x8007BF3C
constexpr int16_t GP_ZOOM_PHASE = 0x592;  // 0x8007BF3E
constexpr int16_t GP_BACKGROUND_FLAG = 0x404;  // 0x8007BDB0
constexpr uint32_t OBJECT0_FLAG = 0x80089096, OBJECT1_FLAG = 0x80089192;  // byte +0x66
constexpr uint32_t OBJECT0_HALF = 0x8008904E, OBJECT1_HALF = 0x8008914A;  // half +0x1E
constexpr uint32_t ZOOM = 0x8007D064, CENTRE_X = 0x8007D06C, CENTRE_Y = 0x8007D070;
constexpr uint32_t BACKGROUND_QUADS = 0x80081090, QUAD_SIZE = 24;
constexpr uint32_t DRAW_ENV_0 = 0x800810C0, DISPLAY_ENV_0 = 0x8008111C, DRAW_ENV_1 = 0x80084EA8,
                   DISPLAY_ENV_1 = 0x80084F04;
constexpr int32_t FULL_ZOOM = 255;
constexpr int32_t LEFT = -160, TOP = -96, RIGHT = 496, BOTTOM = 240;

// lui; lh/sb/sh at an absolute address (2 instructions).
bool load_half_at(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rt, hi_part(address));
    return lh_at(ctx, rt, rt, lo_part(address));
}

// One lerp's arguments: a0 = the centre coordinate, a1 = the far edge, a2 = the zoom's low
// half; jal; nop (7 instructions).
bool lerp_arguments(CPUState* ctx, uint32_t centre, int32_t edge)
{
    if (!load_half_at(ctx, A0, centre))
        return false;
    li(ctx, A1, static_cast<uint32_t>(edge));
    if (!load_half_at(ctx, A2, ZOOM))
        return false;
    steps(ctx, 2);  // jal; nop
    return true;
}

// lui a0; jal; addiu a0 (3 instructions): an environment record's address.
void record_argument(CPUState* ctx, uint32_t record)
{
    li(ctx, A0, hi_part(record));
    steps(ctx, 1);
    li(ctx, A0, record);
}

} // namespace

// Hides the HUD, marks both side objects, zeroes the zoom, the step's counter and phase,
// switches both buffers to persistent drawing and applies them, collapses the quads.
//@psx routine game_hudtext::opening_setup 0x8003C5F0:0xC4
//@psx game 0x8003C5F0 game_hudtext::opening_setup
//@psx game-resume 0x8003C610 game_hudtext::opening_setup
//@psx game-resume 0x8003C634 game_hudtext::opening_setup
//@psx game-resume 0x8003C640 game_hudtext::opening_setup
//@psx game-resume 0x8003C64C game_hudtext::opening_setup
//@psx game-resume 0x8003C658 game_hudtext::opening_setup
//@psx game-resume 0x8003C664 game_hudtext::opening_setup
//@psx game-resume 0x8003C66C game_hudtext::opening_setup
void opening_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPENING_SETUP)
    PSX_BLOCK(ctx, 0x8003C5F0, 8) {
        open_frame(ctx, FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, V1, hi_part(OBJECT0_FLAG));
        li(ctx, V0, 1);
        sb_at(ctx, V0, V1, lo_part(OBJECT0_FLAG));
        sb_at(ctx, V0, V1, lo_part(OBJECT1_FLAG));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_HUD_FLAG, 0x8003C610);
    }
    PSX_RESUME(0x8003C610)
    PSX_BLOCK(ctx, 0x8003C610, 9) {
        li(ctx, V0, hi_part(ZOOM));
        HUD_TRY(sw_at(ctx, ZERO, V0, lo_part(ZOOM)));
        li(ctx, V1, hi_part(OBJECT0_HALF));
        HUD_TRY(sh_at(ctx, ZERO, V1, lo_part(OBJECT0_HALF)));
        HUD_TRY(sh_at(ctx, ZERO, V1, lo_part(OBJECT1_HALF)));
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_ZOOM_CALLS));
        sb_at(ctx, ZERO, GP, GP_ZOOM_PHASE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PERSISTENT_BUFFERS, 0x8003C634);
    }
    PSX_RESUME(0x8003C634)
    PSX_BLOCK(ctx, 0x8003C634, 3) {
        record_argument(ctx, DRAW_ENV_0);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8003C640);
    }
    PSX_RESUME(0x8003C640)
    PSX_BLOCK(ctx, 0x8003C640, 3) {
        record_argument(ctx, DISPLAY_ENV_0);
        PSX_CALL(ctx, APPLY_DISPLAY_ENV, 0x8003C64C);
    }
    PSX_RESUME(0x8003C64C)
    PSX_BLOCK(ctx, 0x8003C64C, 3) {
        record_argument(ctx, DRAW_ENV_1);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8003C658);
    }
    PSX_RESUME(0x8003C658)
    PSX_BLOCK(ctx, 0x8003C658, 3) {
        record_argument(ctx, DISPLAY_ENV_1);
        PSX_CALL(ctx, APPLY_DISPLAY_ENV, 0x8003C664);
    }
    PSX_RESUME(0x8003C664)
    PSX_BLOCK(ctx, 0x8003C664, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FLOW_BYTE, 0x8003C66C);
    }
    // The corner words (x, y pairs) of both quads.
    PSX_RESUME(0x8003C66C)
    PSX_BLOCK(ctx, 0x8003C66C, 13) {
        la(ctx, V0, BACKGROUND_QUADS);
        for (int16_t q = 0; q < 2; ++q)
            for (int16_t k = 0; k < 4; ++k)
                HUD_TRY(sw_at(ctx, ZERO, V0, static_cast<int16_t>(QUAD_SIZE * q + 8 + 4 * k)));
        HUD_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Zoom-in step entry: v0 := the call counter (signed half), v1 := the phase; runs on into the
// body. a0/a1 (the input records) are not read.
//@psx routine game_hudtext::zoom_step 0x8003C6B4:0x8
//@psx game 0x8003C6B4 game_hudtext::zoom_step
void zoom_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ZOOM_STEP)
    PSX_BLOCK(ctx, 0x8003C6B4, 2) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_ZOOM_CALLS));
        lbu_at(ctx, V1, GP, GP_ZOOM_PHASE);
        PSX_RUN_ON_NATIVE_WITH(ctx, ZOOM_STEP_BODY, zoom_step_body(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = counter, v1 = phase. Phase 0 below zoom 255 stretches both quads to
// lerp(centre, edge, zoom) and returns 0; at 255 or more (signed) restores double buffering,
// sets phase 1 and returns 0 without redrawing. Phase 1 clears +0x66 of object 1, then
// object 0, and returns 1. s0-s2 = left, top, right; s3 = the result.
//@psx routine game_hudtext::zoom_step_body 0x8003C6BC:0x180
//@psx game 0x8003C6BC game_hudtext::zoom_step_body
//@psx game-resume 0x8003C6E8 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C6FC game_hudtext::zoom_step_body
//@psx game-resume 0x8003C718 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C738 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C758 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C778 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C7D0 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C7D8 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C7EC game_hudtext::zoom_step_body
//@psx game-resume 0x8003C7F8 game_hudtext::zoom_step_body
//@psx game-resume 0x8003C808 game_hudtext::zoom_step_body
void zoom_step_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ZOOM_STEP_BODY)
    PSX_BLOCK(ctx, 0x8003C6BC, 11) {
        open_frame(ctx, STEP_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_ZOOM_CALLS));
        li(ctx, S3, 0);
        steps(ctx, 2);  // bnez v1, not phase 0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003C7EC, 0x8003C6E8);
    }
    PSX_RESUME(0x8003C6E8)
    PSX_BLOCK(ctx, 0x8003C6E8, 5) {
        li(ctx, V0, hi_part(ZOOM));
        HUD_TRY(lw_at(ctx, V0, V0, lo_part(ZOOM)));
        li(ctx, V0, sreg(ctx, V0) < FULL_ZOOM ? 1 : 0);
        steps(ctx, 2);  // beqz v0, full; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003C7D0, 0x8003C6FC);
    }
    PSX_RESUME(0x8003C6FC)
    PSX_BLOCK(ctx, 0x8003C6FC, 7) {
        HUD_TRY(lerp_arguments(ctx, CENTRE_X, LEFT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003C718);
    }
    PSX_RESUME(0x8003C718)
    PSX_BLOCK(ctx, 0x8003C718, 8) {
        li(ctx, S0, reg(ctx, V0));
        HUD_TRY(lerp_arguments(ctx, CENTRE_Y, TOP));
        PSX_CALL(ctx, INTERPOLATE, 0x8003C738);
    }
    PSX_RESUME(0x8003C738)
    PSX_BLOCK(ctx, 0x8003C738, 8) {
        li(ctx, S1, reg(ctx, V0));
        HUD_TRY(lerp_arguments(ctx, CENTRE_X, RIGHT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003C758);
    }
    PSX_RESUME(0x8003C758)
    PSX_BLOCK(ctx, 0x8003C758, 8) {
        li(ctx, S2, reg(ctx, V0));
        HUD_TRY(lerp_arguments(ctx, CENTRE_Y, BOTTOM));
        PSX_CALL(ctx, INTERPOLATE, 0x8003C778);
    }
    PSX_RESUME(0x8003C778)
    PSX_BLOCK(ctx, 0x8003C778, 22) {
        la(ctx, T0, BACKGROUND_QUADS);
        for (int16_t q = 0; q < 2; ++q) {
            const int16_t o = static_cast<int16_t>(QUAD_SIZE * q);
            for (auto [r, offset] : {std::pair<uint32_t, int16_t>{S0, 8}, {S1, 10}, {S2, 12}, {S1, 14}, {S0, 16},
                                     {V0, 18}, {S2, 20}, {V0, 22}})
                HUD_TRY(sh_at(ctx, r, T0, static_cast<int16_t>(o + offset)));
        }
        li(ctx, V1, 1);
        HUD_TRY(sh_at(ctx, V1, GP, GP_BACKGROUND_FLAG));
        steps(ctx, 2);  // b exit; nop
        PSX_GOTO(ctx, 0x8003C808);
    }
    PSX_RESUME(0x8003C7D0)
    PSX_BLOCK(ctx, 0x8003C7D0, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, NORMAL_BUFFERS, 0x8003C7D8);
    }
    PSX_RESUME(0x8003C7D8)
    PSX_BLOCK(ctx, 0x8003C7D8, 5) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_ZOOM_PHASE);
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_BACKGROUND_FLAG));
        steps(ctx, 2);  // b exit; nop
        PSX_GOTO(ctx, 0x8003C808);
    }
    PSX_RESUME(0x8003C7EC)
    PSX_BLOCK(ctx, 0x8003C7EC, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);  // bne v1, v0, exit; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003C808, 0x8003C7F8);
    }
    PSX_RESUME(0x8003C7F8)
    PSX_BLOCK(ctx, 0x8003C7F8, 4) {
        li(ctx, V0, hi_part(OBJECT1_FLAG));
        sb_at(ctx, ZERO, V0, lo_part(OBJECT1_FLAG));
        sb_at(ctx, ZERO, V0, lo_part(OBJECT0_FLAG));
        li(ctx, S3, 1);
        PSX_GOTO(ctx, 0x8003C808);
    }
    PSX_RESUME(0x8003C808)
    PSX_BLOCK(ctx, 0x8003C808, 8) {
        li(ctx, V0, reg(ctx, S3));
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ready flags of both sides := 0, then match byte 0x80091FD9 := 0.
//@psx routine game_hudtext::ready_clear 0x8003C83C:0x38
//@psx game 0x8003C83C game_hudtext::ready_clear
//@psx game-resume 0x8003C850 game_hudtext::ready_clear
//@psx game-resume 0x8003C85C game_hudtext::ready_clear
//@psx game-resume 0x8003C864 game_hudtext::ready_clear
void ready_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READY_CLEAR)
    PSX_BLOCK(ctx, 0x8003C83C, 5) {
        open_frame(ctx, FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, A0, 0);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_READY, 0x8003C850);
    }
    PSX_RESUME(0x8003C850)
    PSX_BLOCK(ctx, 0x8003C850, 3) {
        li(ctx, A0, 1);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_READY, 0x8003C85C);
    }
    PSX_RESUME(0x8003C85C)
    PSX_BLOCK(ctx, 0x8003C85C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FLOW_BYTE, 0x8003C864);
    }
    PSX_RESUME(0x8003C864)
    PSX_BLOCK(ctx, 0x8003C864, 3) {
        HUD_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 1, and the HUD flag set, when side 0's and then side 1's ready flag are exactly 1; side 1
// is not read when side 0's is not 1.
//@psx routine game_hudtext::both_ready 0x8003C874:0x68
//@psx game 0x8003C874 game_hudtext::both_ready
//@psx game-resume 0x8003C884 game_hudtext::both_ready
//@psx game-resume 0x8003C890 game_hudtext::both_ready
//@psx game-resume 0x8003C898 game_hudtext::both_ready
//@psx game-resume 0x8003C8A4 game_hudtext::both_ready
//@psx game-resume 0x8003C8AC game_hudtext::both_ready
//@psx game-resume 0x8003C8B4 game_hudtext::both_ready
//@psx game-resume 0x8003C8B8 game_hudtext::both_ready
void both_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BOTH_READY)
    PSX_BLOCK(ctx, 0x8003C874, 4) {
        open_frame(ctx, FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, GET_READY, 0x8003C884);
    }
    PSX_RESUME(0x8003C884)
    PSX_BLOCK(ctx, 0x8003C884, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1, not ready; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003C8B4, 0x8003C890);
    }
    PSX_RESUME(0x8003C890)
    PSX_BLOCK(ctx, 0x8003C890, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, GET_READY, 0x8003C898);
    }
    PSX_RESUME(0x8003C898)
    PSX_BLOCK(ctx, 0x8003C898, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1, not ready; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003C8B4, 0x8003C8A4);
    }
    PSX_RESUME(0x8003C8A4)
    PSX_BLOCK(ctx, 0x8003C8A4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_HUD_FLAG, 0x8003C8AC);
    }
    PSX_RESUME(0x8003C8AC)
    PSX_BLOCK(ctx, 0x8003C8AC, 2) {
        steps(ctx, 1);  // b out
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8003C8B8);
    }
    PSX_RESUME(0x8003C8B4)
    PSX_BLOCK(ctx, 0x8003C8B4, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8003C8B8);
    }
    PSX_RESUME(0x8003C8B8)
    PSX_BLOCK(ctx, 0x8003C8B8, 3) {
        HUD_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
