// A side's slide: state, speed, base speed and deceleration in four words of its side record
// (+0xFC, +0x100, +0x104, +0x108), moving the horizontal motion word +0x48 along the facing of
// the side's object. The restart scales the base speed by 358.4 through the SDK's software
// doubles.
#include "records.h"

namespace game_records {

using namespace rk;

namespace {

constexpr int16_t SLIDE_STATE = 0xFC, SLIDE_SPEED = 0x100, SLIDE_BASE = 0x104, SLIDE_DECEL = 0x108;
constexpr int16_t SIDE_MOTION_X = 0x48, SIDE_FLAGS = 0x30, SIDE_RESTART_HALF = 0x36, SIDE_EDGE = 0x126,
                  SIDE_RESTART_BYTE = 0x2B9;
constexpr int16_t OBJECT_FACING = 0x08, OBJECT_EFFECT_ARG = 0x0A, OBJECT_X = 0x10, OBJECT_Y = 0x14,
                  OBJECT_DEPTH = 0x18, OBJECT_ACTION = 0x46, OBJECT_BOXES = 0x6C;
constexpr uint32_t CANCEL_ACTION = 0x294;
constexpr uint32_t FACING_FORWARD = 0x2000;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4;
constexpr uint32_t FRAME_COUNTER_HI = 0x80080000;  // lui with the sign-extended low half
constexpr int16_t FRAME_COUNTER_LO = static_cast<int16_t>(FRAME_COUNTER - FRAME_COUNTER_HI);
// 358.4 as a double.
constexpr uint32_t SCALE_HIGH = 0x40766666, SCALE_LOW = 0x66666666;

constexpr uint32_t SIDE_IS_HELD = 0x80019750;      // flag 0x0001 set, 0x0008 clear
constexpr uint32_t SIDE_SHOWS_FLAG_2 = 0x80019778;
constexpr uint32_t SET_SIDE_COLOUR = 0x80019824;
constexpr uint32_t EFFECT_OBJECT_45 = 0x8003853C;
constexpr uint32_t EFFECT_OBJECT_46 = 0x80038590;
constexpr uint32_t SIDE_HALF_20_IS_40 = 0x800452A0;
constexpr uint32_t INT_TO_DOUBLE = 0x80058CFC;
constexpr uint32_t DOUBLE_MULTIPLY = 0x800591CC;
constexpr uint32_t DOUBLE_TO_INT = 0x80058BFC;

// Estimate: the side scaled by 0x2D0 and by 0xFC (shifts and adds) and the two bases.
constexpr uint32_t SIDE_ADDRESSES_PLAIN = 8;

} // namespace

// a0 = side: slide speed, deceleration and state := 0.
//@psx routine game_records::clear_slide 0x8002BE48:0x30
//@psx game 0x8002BE48 game_records::clear_slide
void clear_slide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BE48)
    PSX_BLOCK(ctx, 0x8002BE48, 12) {
        steps(ctx, 7);  // side x 0x2D0, record base
        set(ctx, V0, SIDE_RECORDS + reg(ctx, A0) * SIDE_RECORD_SIZE);
        RECORDS_TRY(sw_at(ctx, ZERO, V0, SLIDE_SPEED));
        RECORDS_TRY(sw_at(ctx, ZERO, V0, SLIDE_DECEL));
        steps(ctx, 1);  // jr ra
        RECORDS_TRY(sw_at(ctx, ZERO, V0, SLIDE_STATE));
        steps(ctx, 1);  // nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One slide step for side a0. s0 = the side record, s1 = the side's object. Frame 40 bytes:
// fifth and sixth call arguments +16, +20; s0 +0x18, s1 +0x1C, ra +0x20.
//@psx routine game_records::slide_step 0x8002BE78:0x28C
//@psx game 0x8002BE78 game_records::slide_step
//@psx game-resume 0x8002BEB8 game_records::slide_step
//@psx game-resume 0x8002BEC4 game_records::slide_step
//@psx game-resume 0x8002BED4 game_records::slide_step
//@psx game-resume 0x8002BEDC game_records::slide_step
//@psx game-resume 0x8002BEE4 game_records::slide_step
//@psx game-resume 0x8002BEEC game_records::slide_step
//@psx game-resume 0x8002BF04 game_records::slide_step
//@psx game-resume 0x8002BF14 game_records::slide_step
//@psx game-resume 0x8002BF18 game_records::slide_step
//@psx game-resume 0x8002BF1C game_records::slide_step
//@psx game-resume 0x8002BF2C game_records::slide_step
//@psx game-resume 0x8002BF40 game_records::slide_step
//@psx game-resume 0x8002BF54 game_records::slide_step
//@psx game-resume 0x8002BF5C game_records::slide_step
//@psx game-resume 0x8002BF64 game_records::slide_step
//@psx game-resume 0x8002BF7C game_records::slide_step
//@psx game-resume 0x8002BF84 game_records::slide_step
//@psx game-resume 0x8002BF98 game_records::slide_step
//@psx game-resume 0x8002BFA0 game_records::slide_step
//@psx game-resume 0x8002BFA8 game_records::slide_step
//@psx game-resume 0x8002BFC0 game_records::slide_step
//@psx game-resume 0x8002BFD4 game_records::slide_step
//@psx game-resume 0x8002BFDC game_records::slide_step
//@psx game-resume 0x8002BFF8 game_records::slide_step
//@psx game-resume 0x8002C004 game_records::slide_step
//@psx game-resume 0x8002C030 game_records::slide_step
//@psx game-resume 0x8002C038 game_records::slide_step
//@psx game-resume 0x8002C040 game_records::slide_step
//@psx game-resume 0x8002C044 game_records::slide_step
//@psx game-resume 0x8002C054 game_records::slide_step
//@psx game-resume 0x8002C074 game_records::slide_step
//@psx game-resume 0x8002C088 game_records::slide_step
//@psx game-resume 0x8002C08C game_records::slide_step
//@psx game-resume 0x8002C0A0 game_records::slide_step
//@psx game-resume 0x8002C0A8 game_records::slide_step
//@psx game-resume 0x8002C0AC game_records::slide_step
//@psx game-resume 0x8002C0B0 game_records::slide_step
void slide_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BE78)
    PSX_BLOCK(ctx, 0x8002BE78, 16) {
        open_frame(ctx, 40);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x18));
        RECORDS_TRY(sw_at(ctx, S1, SP, 0x1C));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x20));
        steps(ctx, SIDE_ADDRESSES_PLAIN);
        set(ctx, S0, SIDE_RECORDS + reg(ctx, A0) * SIDE_RECORD_SIZE);
        set(ctx, S1, 0x80089030 + reg(ctx, A0) * 0xFC);
        RECORDS_TRY(lhu_at(ctx, V1, S1, OBJECT_ACTION));
        li(ctx, V0, CANCEL_ACTION);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002BEC4, 0x8002BEB8);
    }
    // Cancelled.
    PSX_RESUME(0x8002BEB8)
    PSX_BLOCK(ctx, 0x8002BEB8, 3) {
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_SPEED));
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_DECEL));
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_STATE));
        PSX_GOTO(ctx, 0x8002BEC4);
    }
    PSX_RESUME(0x8002BEC4)
    PSX_BLOCK(ctx, 0x8002BEC4, 4) {
        RECORDS_TRY(lw_at(ctx, V1, S0, SLIDE_STATE));
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 1, 0x8002BF84, 0x8002BED4);
    }
    PSX_RESUME(0x8002BED4)
    PSX_BLOCK(ctx, 0x8002BED4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_IS_HELD, 0x8002BEDC);
    }
    PSX_RESUME(0x8002BEDC)
    PSX_BLOCK(ctx, 0x8002BEDC, 2) {
        const bool held = reg(ctx, V0) != 0;
        steps(ctx, 1);  // beq v0, zero
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, !held, 0x8002BEEC, 0x8002BEE4);
    }
    // Held: state 2, no deceleration in this step.
    PSX_RESUME(0x8002BEE4)
    PSX_BLOCK(ctx, 0x8002BEE4, 2) {
        steps(ctx, 1);  // b
        RECORDS_TRY(sw_at(ctx, V0, S0, SLIDE_STATE));
        PSX_GOTO(ctx, 0x8002BF1C);
    }
    PSX_RESUME(0x8002BEEC)
    PSX_BLOCK(ctx, 0x8002BEEC, 6) {
        RECORDS_TRY(lw_at(ctx, V1, S0, SLIDE_STATE));
        RECORDS_TRY(lw_at(ctx, V0, S0, SLIDE_SPEED));
        RECORDS_TRY(lw_at(ctx, A0, S0, SLIDE_DECEL));
        li(ctx, A1, 3);
        steps(ctx, 2);  // bne v1, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 3, 0x8002BF14, 0x8002BF04);
    }
    // Braking: three times the deceleration.
    PSX_RESUME(0x8002BF04)
    PSX_BLOCK(ctx, 0x8002BF04, 4) {
        li(ctx, A1, reg(ctx, A0) << 1);
        li(ctx, A0, reg(ctx, A1) + reg(ctx, A0));
        steps(ctx, 1);  // b
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002BF18);
    }
    PSX_RESUME(0x8002BF14)
    PSX_BLOCK(ctx, 0x8002BF14, 1) {
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002BF18);
    }
    PSX_RESUME(0x8002BF18)
    PSX_BLOCK(ctx, 0x8002BF18, 1) {
        RECORDS_TRY(sw_at(ctx, V0, S0, SLIDE_SPEED));
        PSX_GOTO(ctx, 0x8002BF1C);
    }
    PSX_RESUME(0x8002BF1C)
    PSX_BLOCK(ctx, 0x8002BF1C, 4) {
        RECORDS_TRY(lw_at(ctx, V0, S0, SLIDE_SPEED));
        steps(ctx, 3);  // nop; bgtz v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x8002BF40, 0x8002BF2C);
    }
    // Speed 0 or less: the slide ends without a move.
    PSX_RESUME(0x8002BF2C)
    PSX_BLOCK(ctx, 0x8002BF2C, 5) {
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_SPEED));
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_DECEL));
        RECORDS_TRY(sw_at(ctx, ZERO, S0, SLIDE_STATE));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002C0B0);
    }
    PSX_RESUME(0x8002BF40)
    PSX_BLOCK(ctx, 0x8002BF40, 5) {
        li(ctx, V0, FRAME_COUNTER_HI);
        RECORDS_TRY(lw_at(ctx, V0, V0, FRAME_COUNTER_LO));
        li(ctx, V0, reg(ctx, V0) & 7);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002C074, 0x8002BF54);
    }
    PSX_RESUME(0x8002BF54)
    PSX_BLOCK(ctx, 0x8002BF54, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_SHOWS_FLAG_2, 0x8002BF5C);
    }
    PSX_RESUME(0x8002BF5C)
    PSX_BLOCK(ctx, 0x8002BF5C, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C074, 0x8002BF64);
    }
    PSX_RESUME(0x8002BF64)
    PSX_BLOCK(ctx, 0x8002BF64, 6) {
        RECORDS_TRY(lh_at(ctx, A0, S1, OBJECT_EFFECT_ARG));
        RECORDS_TRY(lw_at(ctx, A1, S1, OBJECT_X));
        RECORDS_TRY(lw_at(ctx, A2, S1, OBJECT_Y));
        RECORDS_TRY(lw_at(ctx, A3, S1, OBJECT_DEPTH));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, EFFECT_OBJECT_45, 0x8002BF7C);
    }
    PSX_RESUME(0x8002BF7C)
    PSX_BLOCK(ctx, 0x8002BF7C, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002C074);
    }
    // Running (state 1): no deceleration.
    PSX_RESUME(0x8002BF84)
    PSX_BLOCK(ctx, 0x8002BF84, 5) {
        li(ctx, V0, FRAME_COUNTER_HI);
        RECORDS_TRY(lw_at(ctx, V0, V0, FRAME_COUNTER_LO));
        li(ctx, V0, reg(ctx, V0) & 7);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002BFC0, 0x8002BF98);
    }
    PSX_RESUME(0x8002BF98)
    PSX_BLOCK(ctx, 0x8002BF98, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_SHOWS_FLAG_2, 0x8002BFA0);
    }
    PSX_RESUME(0x8002BFA0)
    PSX_BLOCK(ctx, 0x8002BFA0, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002BFC0, 0x8002BFA8);
    }
    PSX_RESUME(0x8002BFA8)
    PSX_BLOCK(ctx, 0x8002BFA8, 6) {
        li(ctx, A0, 0);
        RECORDS_TRY(lw_at(ctx, A1, S1, OBJECT_X));
        RECORDS_TRY(lw_at(ctx, A2, S1, OBJECT_Y));
        RECORDS_TRY(lw_at(ctx, A3, S1, OBJECT_DEPTH));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, EFFECT_OBJECT_46, 0x8002BFC0);
    }
    PSX_RESUME(0x8002BFC0)
    PSX_BLOCK(ctx, 0x8002BFC0, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, S0, SIDE_RESTART_HALF));
        lbu_at(ctx, V1, S0, SIDE_RESTART_BYTE);
        steps(ctx, 3);  // nop; bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002C044, 0x8002BFD4);
    }
    // Restart: speed := trunc(base x 358.4) >> 8, colour white.
    PSX_RESUME(0x8002BFD4)
    PSX_BLOCK(ctx, 0x8002BFD4, 2) {
        steps(ctx, 1);  // jal
        RECORDS_TRY(lw_at(ctx, A0, S0, SLIDE_BASE));
        PSX_CALL(ctx, INT_TO_DOUBLE, 0x8002BFDC);
    }
    PSX_RESUME(0x8002BFDC)
    PSX_BLOCK(ctx, 0x8002BFDC, 7) {
        li(ctx, A0, reg(ctx, V0));
        li(ctx, A1, reg(ctx, V1));
        li(ctx, A3, SCALE_HIGH & 0xFFFF0000u);
        li(ctx, A3, SCALE_HIGH);
        li(ctx, A2, SCALE_LOW & 0xFFFF0000u);
        steps(ctx, 1);  // jal
        li(ctx, A2, SCALE_LOW);
        PSX_CALL(ctx, DOUBLE_MULTIPLY, 0x8002BFF8);
    }
    PSX_RESUME(0x8002BFF8)
    PSX_BLOCK(ctx, 0x8002BFF8, 3) {
        li(ctx, A0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, V1));
        PSX_CALL(ctx, DOUBLE_TO_INT, 0x8002C004);
    }
    PSX_RESUME(0x8002C004)
    PSX_BLOCK(ctx, 0x8002C004, 11) {
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 8));
        RECORDS_TRY(sw_at(ctx, V0, S0, SLIDE_SPEED));
        li(ctx, V0, 16);
        RECORDS_TRY(sw_at(ctx, V0, SP, 16));
        li(ctx, V0, 100);
        RECORDS_TRY(sw_at(ctx, V0, SP, 20));
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, 255);
        li(ctx, A2, 255);
        steps(ctx, 1);  // jal
        li(ctx, A3, 255);
        PSX_CALL(ctx, SET_SIDE_COLOUR, 0x8002C030);
    }
    PSX_RESUME(0x8002C030)
    PSX_BLOCK(ctx, 0x8002C030, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_HALF_20_IS_40, 0x8002C038);
    }
    PSX_RESUME(0x8002C038)
    PSX_BLOCK(ctx, 0x8002C038, 2) {
        const bool boxes = reg(ctx, V0) != 0;
        steps(ctx, 1);  // beq v0, zero
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, boxes, 0x8002C040, 0x8002C044);
    }
    PSX_RESUME(0x8002C040)
    PSX_BLOCK(ctx, 0x8002C040, 1) {
        RECORDS_TRY(sw_at(ctx, V0, S1, OBJECT_BOXES));
        PSX_GOTO(ctx, 0x8002C044);
    }
    PSX_RESUME(0x8002C044)
    PSX_BLOCK(ctx, 0x8002C044, 4) {
        lbu_at(ctx, V0, S0, SIDE_EDGE);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C074, 0x8002C054);
    }
    // At an edge: braking, three times the deceleration at once.
    PSX_RESUME(0x8002C054)
    PSX_BLOCK(ctx, 0x8002C054, 8) {
        li(ctx, V0, 3);
        RECORDS_TRY(sw_at(ctx, V0, S0, SLIDE_STATE));
        RECORDS_TRY(lw_at(ctx, V0, S0, SLIDE_SPEED));
        RECORDS_TRY(lw_at(ctx, V1, S0, SLIDE_DECEL));
        li(ctx, A0, reg(ctx, V1) << 1);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        RECORDS_TRY(sw_at(ctx, V0, S0, SLIDE_SPEED));
        PSX_GOTO(ctx, 0x8002C074);
    }
    // Move: the speed, a quarter of it while flag 0x0001 is set.
    PSX_RESUME(0x8002C074)
    PSX_BLOCK(ctx, 0x8002C074, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, S0, SIDE_FLAGS));
        RECORDS_TRY(lw_at(ctx, A0, S0, SLIDE_SPEED));
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C08C, 0x8002C088);
    }
    PSX_RESUME(0x8002C088)
    PSX_BLOCK(ctx, 0x8002C088, 1) {
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 2));
        PSX_GOTO(ctx, 0x8002C08C);
    }
    PSX_RESUME(0x8002C08C)
    PSX_BLOCK(ctx, 0x8002C08C, 5) {
        RECORDS_TRY(lhu_at(ctx, V1, S1, OBJECT_FACING));
        li(ctx, V0, FACING_FORWARD);
        RECORDS_TRY(lw_at(ctx, A1, S0, SIDE_MOTION_X));
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002C0A8, 0x8002C0A0);
    }
    PSX_RESUME(0x8002C0A0)
    PSX_BLOCK(ctx, 0x8002C0A0, 2) {
        steps(ctx, 1);  // b
        li(ctx, A1, reg(ctx, A1) + reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002C0AC);
    }
    PSX_RESUME(0x8002C0A8)
    PSX_BLOCK(ctx, 0x8002C0A8, 1) {
        li(ctx, A1, reg(ctx, A1) - reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002C0AC);
    }
    PSX_RESUME(0x8002C0AC)
    PSX_BLOCK(ctx, 0x8002C0AC, 1) {
        RECORDS_TRY(sw_at(ctx, A1, S0, SIDE_MOTION_X));
        PSX_GOTO(ctx, 0x8002C0B0);
    }
    PSX_RESUME(0x8002C0B0)
    PSX_BLOCK(ctx, 0x8002C0B0, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x20));
        RECORDS_TRY(lw_at(ctx, S1, SP, 0x1C));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x18));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Slide state word of the side record a0 := a1.
//@psx routine game_records::set_slide_state 0x8002C560:0x8
//@psx game 0x8002C560 game_records::set_slide_state
void set_slide_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C560)
    PSX_BLOCK(ctx, 0x8002C560, 2) {
        steps(ctx, 1);  // jr ra
        RECORDS_TRY(sw_at(ctx, A1, A0, SLIDE_STATE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := the slide state word of the side record a0.
//@psx routine game_records::slide_state 0x8002C568:0xC
//@psx game 0x8002C568 game_records::slide_state
void slide_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C568)
    PSX_BLOCK(ctx, 0x8002C568, 3) {
        RECORDS_TRY(lw_at(ctx, V0, A0, SLIDE_STATE));
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
