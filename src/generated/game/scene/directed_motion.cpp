// Directed motion of a side: the start records the start point and the direction toward a
// target as a cosine and a sine; each step adds a distance and writes the point that far from
// the start along the direction.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t MOTION_COSINE = 0x8007BDC8, MOTION_SINE = 0x8007BDD0, MOTION_DISTANCE = 0x8007BDD8;
constexpr uint32_t MOTION_START = 0x8008F180;
constexpr uint32_t BAD_SIDE_MESSAGE = 0x80010464;
constexpr uint32_t STRAIGHT_DOWN = 0x400;
constexpr uint32_t FRAME = 32;

// lui at; addu at, index; then the access at the array's low half (2 + the access).
void array_base(CPUState* ctx, uint32_t array, uint32_t index)
{
    li(ctx, AT, hi_part(array));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, index));
}

// One axis of the step: c := the array word of the side; m := (|c| * d) >> 4 with the sign
// applied after; out word := start word +/- m (20 instructions).
bool step_axis(CPUState* ctx, uint32_t array, int16_t start_word, int16_t out_word)
{
    array_base(ctx, array, S0);
    if (!lw_at(ctx, V1, AT, lo_part(array)))
        return false;
    steps(ctx, 1);
    li(ctx, T0, static_cast<uint32_t>(sreg(ctx, V1) >> 31));
    li(ctx, T1, reg(ctx, V1) ^ reg(ctx, T0));
    li(ctx, T1, reg(ctx, T1) - reg(ctx, T0));
    mult(ctx, T1, V0);
    mflo(ctx, T1);
    li(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 4));
    li(ctx, T2, reg(ctx, S1) * 12);  // sll; addu; sll
    steps(ctx, 2);
    array_base(ctx, MOTION_START, T2);
    if (!lw_at(ctx, T3, AT, static_cast<int16_t>(lo_part(MOTION_START) + start_word)))
        return false;
    li(ctx, T1, (reg(ctx, T1) ^ reg(ctx, T0)) - reg(ctx, T0));  // xor; subu
    steps(ctx, 1);
    li(ctx, T3, reg(ctx, T3) + reg(ctx, T1));
    return sw_at(ctx, T3, S2, out_word);
}

} // namespace

// The side check of the start: a side of 2 or more (signed) goes to the fatal-error screen.
// s1 = side, s0 = start point, s2 = target point, in the frame the body releases.
//@psx routine game_scene::start_motion 0x8002159C:0x38
//@psx game 0x8002159C game_scene::start_motion
//@psx game-resume 0x800215C8 game_scene::start_motion
void start_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_MOTION)
    // addiu sp, -32; sw s1, 20; move s1, a0; sw s0, 16; move s0, a1; sw s2, 24; move s2, a2;
    // sw ra, 28; slti v0, s1, 2; bnez v0, body; lui a0 (message)
    PSX_BLOCK(ctx, 0x8002159C, 11) {
        open_frame(ctx, FRAME);
        SCENE_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A0));
        SCENE_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A1));
        SCENE_TRY(sw_at(ctx, S2, SP, 24));
        li(ctx, S2, reg(ctx, A2));
        SCENE_TRY(sw_at(ctx, RA, SP, 28));
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, hi_part(BAD_SIDE_MESSAGE));
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, START_MOTION_BODY, 0x800215C8);
    }
    // addiu a0, message; jal fatal screen; move a1, zero (the next routine's one word)
    PSX_RESUME(0x800215C8)
    PSX_BLOCK(ctx, 0x800215C8, 3) {
        li(ctx, A0, BAD_SIDE_MESSAGE);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, START_MOTION_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// The fatal call's delay slot as an entry: a1 := 0, on into the start's body.
//@psx routine game_scene::start_motion_delay_slot 0x800215D0:0x4
//@psx game 0x800215D0 game_scene::start_motion_delay_slot
void start_motion_delay_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_MOTION_DELAY_SLOT)
    PSX_BLOCK(ctx, 0x800215D0, 1) {
        li(ctx, A1, 0);
        PSX_RUN_ON(ctx, START_MOTION_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// The start in the side check's frame: distance 0, start point copied, direction toward the
// target (straight down when dx is 0), its cosine and sine; returns for the side check.
//@psx routine game_scene::start_motion_body 0x800215D4:0xC4
//@psx game 0x800215D4 game_scene::start_motion_body
//@psx game-resume 0x80021630 game_scene::start_motion_body
//@psx game-resume 0x80021638 game_scene::start_motion_body
//@psx game-resume 0x80021644 game_scene::start_motion_body
//@psx game-resume 0x80021650 game_scene::start_motion_body
//@psx game-resume 0x8002166C game_scene::start_motion_body
void start_motion_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_MOTION_BODY)
    PSX_BLOCK(ctx, 0x800215D4, 23) {
        li(ctx, V1, reg(ctx, S1) << 2);
        array_base(ctx, MOTION_DISTANCE, V1);
        SCENE_TRY(sw_at(ctx, ZERO, AT, lo_part(MOTION_DISTANCE)));
        li(ctx, V0, reg(ctx, S1) * 12);  // sll; addu; sll
        steps(ctx, 2);
        array_base(ctx, MOTION_START, V0);
        for (int16_t w = 0; w < 12; w += 4) {
            SCENE_TRY(lw_at(ctx, T0, S0, w));
            SCENE_TRY(sw_at(ctx, T0, AT, static_cast<int16_t>(lo_part(MOTION_START) + w)));
        }
        SCENE_TRY(lw_at(ctx, V0, S2, 0));
        SCENE_TRY(lw_at(ctx, V1, S0, 0));
        SCENE_TRY(lw_at(ctx, A0, S2, 4));
        SCENE_TRY(lw_at(ctx, A2, S0, 4));
        li(ctx, A1, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, A0, reg(ctx, A0) - reg(ctx, A2));
        steps(ctx, 1);
        li(ctx, V0, STRAIGHT_DOWN);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80021638, 0x80021630);
    }
    // b cosine; nop (v0 = 0x400)
    PSX_RESUME(0x80021630)
    PSX_BLOCK(ctx, 0x80021630, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80021644);
    }
    // nop; jal arctangent(dy, dx); nop
    PSX_RESUME(0x80021638)
    PSX_BLOCK(ctx, 0x80021638, 3) {
        steps(ctx, 3);
        PSX_CALL(ctx, ARCTANGENT, 0x80021644);
    }
    // move s0, v0; jal cosine; move a0, v0
    PSX_RESUME(0x80021644)
    PSX_BLOCK(ctx, 0x80021644, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, COSINE, 0x80021650);
    }
    // sll v1, s1, 2; lui at; addu at, v1; sw v0, cosine(at); nop; jal sine; move a0, s0
    PSX_RESUME(0x80021650)
    PSX_BLOCK(ctx, 0x80021650, 7) {
        li(ctx, V1, reg(ctx, S1) << 2);
        array_base(ctx, MOTION_COSINE, V1);
        SCENE_TRY(sw_at(ctx, V0, AT, lo_part(MOTION_COSINE)));
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SINE, 0x8002166C);
    }
    // sll v1, s1, 2; lui at; addu at, v1; sw v0, sine(at); restore; jr ra; addiu sp, 32
    PSX_RESUME(0x8002166C)
    PSX_BLOCK(ctx, 0x8002166C, 10) {
        li(ctx, V1, reg(ctx, S1) << 2);
        array_base(ctx, MOTION_SINE, V1);
        SCENE_TRY(sw_at(ctx, V0, AT, lo_part(MOTION_SINE)));
        SCENE_TRY(lw_at(ctx, RA, SP, 28));
        SCENE_TRY(lw_at(ctx, S2, SP, 24));
        SCENE_TRY(lw_at(ctx, S1, SP, 20));
        SCENE_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One step of side a0's motion by a1 (8 fraction bits) into the point at a2 (x, y); v0 = y.
// s1 = side, s0 = 4 x side, s2 = the output point.
//@psx routine game_scene::step_motion 0x80021698:0x114
//@psx game 0x80021698 game_scene::step_motion
//@psx game-resume 0x800216D4 game_scene::step_motion
void step_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_MOTION)
    // frame; s1 := a0; s0 := a0 << 2; distance += a1; jal to pixels (distance); move s2, a2
    PSX_BLOCK(ctx, 0x80021698, 15) {
        open_frame(ctx, FRAME);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S1, reg(ctx, A0));
        li(ctx, S0, reg(ctx, A0) << 2);
        array_base(ctx, MOTION_DISTANCE, S0);
        SCENE_TRY(lw_at(ctx, V0, AT, lo_part(MOTION_DISTANCE)));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0) + reg(ctx, A1));
        SCENE_TRY(sw_at(ctx, A0, AT, lo_part(MOTION_DISTANCE)));
        steps(ctx, 1);
        li(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, TO_PIXELS, 0x800216D4);
    }
    PSX_RESUME(0x800216D4)
    PSX_BLOCK(ctx, 0x800216D4, 47) {
        SCENE_TRY(step_axis(ctx, MOTION_COSINE, 0, 0));
        SCENE_TRY(step_axis(ctx, MOTION_SINE, 4, 4));
        li(ctx, V0, reg(ctx, T3));
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
