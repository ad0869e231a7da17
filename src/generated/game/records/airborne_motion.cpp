// A side's airborne motion: a ballistic arc (initial speed +0x08, deceleration +0x0C, step
// count half +0x12, flags half +0x14, horizontal speed +0x50) in its side record, an optional
// hover before it (+0x114-+0x120), landing on the floor line y = 0xD200 of its object, and the
// joined motion that moves the object towards the other side or takes over the other side's
// arc.
#include "records.h"

namespace game_records {

using namespace rk;

namespace {

constexpr int16_t ARC_SPEED = 0x08, ARC_DECEL = 0x0C, ARC_BYTE_10 = 0x10, ARC_STEPS = 0x12, ARC_FLAGS = 0x14,
                  SIDE_EXTENT = 0x38, MOTION_X = 0x48, MOTION_Y = 0x4C, ARC_X_SPEED = 0x50,
                  SIDE_BYTE_113 = 0x113, HOVER_FLAGS = 0x114, HOVER_COUNT = 0x118, HOVER_SPEED = 0x11C,
                  HOVER_LIMIT = 0x120, SLIDE_STATE = 0xFC, SLIDE_SPEED = 0x100;
constexpr int16_t OBJECT_X = 0x10, OBJECT_Y = 0x14, OBJECT_DEPTH = 0x18, OBJECT_POOL_INDEX = 0x58;
constexpr uint32_t OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t ARC_RISING = 0x2000;
constexpr int32_t FLOOR_Y = 0xD200;
constexpr int32_t JOIN_DISTANCE = 48;
constexpr uint32_t JOIN_RISE = 0x4400, JOIN_STEP = 0xD00;
constexpr uint32_t FACING_AWAY = 0x8000;

constexpr uint32_t SIDE_FLAG_0080 = 0x8001980C;
constexpr uint32_t SIDE_FLAG_0100 = 0x80019818;
constexpr uint32_t SIDES_DISTANCE = 0x80036790;
constexpr uint32_t START_DIRECTED = 0x8002159C;
constexpr uint32_t ADVANCE_DIRECTED = 0x80021698;
constexpr uint32_t QUOTIENT = 0x8002C574;

// Estimates: the side record of a0 (shift-and-add by 0x2D0 and the base), and, in the step,
// the other side and the four record and object addresses.
constexpr uint32_t SIDE_RECORD_PLAIN = 7;
constexpr uint32_t STEP_ADDRESSES_PLAIN = 14;
// The division's zero and overflow checks.
constexpr uint32_t DIVIDE_CHECKS = 2;

uint32_t side_record_of(uint32_t side) { return SIDE_RECORDS + side * SIDE_RECORD_SIZE; }

} // namespace

// Start a hover of side a0 with facing a1: slide cleared, counter 0, flags 5 (facing 0x8000)
// or 9; v0 = the flags.
//@psx routine game_records::start_hover 0x8002C104:0x50
//@psx game 0x8002C104 game_records::start_hover
//@psx game-resume 0x8002C138 game_records::start_hover
//@psx game-resume 0x8002C13C game_records::start_hover
void start_hover(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C104)
    PSX_BLOCK(ctx, 0x8002C104, 13) {
        steps(ctx, SIDE_RECORD_PLAIN);
        set(ctx, V1, side_record_of(reg(ctx, A0)));
        RECORDS_TRY(sw_at(ctx, ZERO, V1, SLIDE_SPEED));
        RECORDS_TRY(sw_at(ctx, ZERO, V1, SLIDE_STATE));
        RECORDS_TRY(sw_at(ctx, ZERO, V1, HOVER_COUNT));
        li(ctx, A2, FACING_AWAY);
        steps(ctx, 1);  // bne a1, a2
        li(ctx, V0, 9);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A2), 0x8002C13C, 0x8002C138);
    }
    PSX_RESUME(0x8002C138)
    PSX_BLOCK(ctx, 0x8002C138, 1) {
        li(ctx, V0, 5);
        PSX_GOTO(ctx, 0x8002C13C);
    }
    PSX_RESUME(0x8002C13C)
    PSX_BLOCK(ctx, 0x8002C13C, 2) {
        steps(ctx, 1);  // jr ra
        RECORDS_TRY(sw_at(ctx, V0, V1, HOVER_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// End the hover of side a0: hover bit cleared, step count := the apex step (speed / decel).
// Frame 24: s0 +0x10, ra +0x14.
//@psx routine game_records::end_hover 0x8002C154:0x60
//@psx game 0x8002C154 game_records::end_hover
//@psx game-resume 0x8002C19C game_records::end_hover
void end_hover(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C154)
    PSX_BLOCK(ctx, 0x8002C154, 18) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x14));
        steps(ctx, SIDE_RECORD_PLAIN);
        set(ctx, S0, side_record_of(reg(ctx, A0)));
        RECORDS_TRY(lw_at(ctx, V0, S0, HOVER_FLAGS));
        li(ctx, V1, 0xFFFFFFFEu);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        RECORDS_TRY(sw_at(ctx, V0, S0, HOVER_FLAGS));
        RECORDS_TRY(lw_at(ctx, A0, S0, ARC_SPEED));
        RECORDS_TRY(lw_at(ctx, A1, S0, ARC_DECEL));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, QUOTIENT, 0x8002C19C);
    }
    PSX_RESUME(0x8002C19C)
    PSX_BLOCK(ctx, 0x8002C19C, 5) {
        RECORDS_TRY(sh_at(ctx, V0, S0, ARC_STEPS));
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One airborne step for side a0; v0 = 0 in the air (or joined), 1 landed, 2 hover ended.
// s0 = side, s1 = its record, s2 = its object, s3 = the other record, s4 = the other object,
// s5 = the result. Frame 64: point q +0x10, s0-s6 +0x20-+0x38, ra +0x3C.
//@psx routine game_records::airborne_step 0x8002C1B4:0x3AC
//@psx game 0x8002C1B4 game_records::airborne_step
//@psx game-resume 0x8002C220 game_records::airborne_step
//@psx game-resume 0x8002C22C game_records::airborne_step
//@psx game-resume 0x8002C234 game_records::airborne_step
//@psx game-resume 0x8002C240 game_records::airborne_step
//@psx game-resume 0x8002C250 game_records::airborne_step
//@psx game-resume 0x8002C258 game_records::airborne_step
//@psx game-resume 0x8002C264 game_records::airborne_step
//@psx game-resume 0x8002C280 game_records::airborne_step
//@psx game-resume 0x8002C284 game_records::airborne_step
//@psx game-resume 0x8002C2B4 game_records::airborne_step
//@psx game-resume 0x8002C2C8 game_records::airborne_step
//@psx game-resume 0x8002C2D0 game_records::airborne_step
//@psx game-resume 0x8002C304 game_records::airborne_step
//@psx game-resume 0x8002C30C game_records::airborne_step
//@psx game-resume 0x8002C310 game_records::airborne_step
//@psx game-resume 0x8002C324 game_records::airborne_step
//@psx game-resume 0x8002C340 game_records::airborne_step
//@psx game-resume 0x8002C35C game_records::airborne_step
//@psx game-resume 0x8002C360 game_records::airborne_step
//@psx game-resume 0x8002C378 game_records::airborne_step
//@psx game-resume 0x8002C38C game_records::airborne_step
//@psx game-resume 0x8002C3A4 game_records::airborne_step
//@psx game-resume 0x8002C3AC game_records::airborne_step
//@psx game-resume 0x8002C3B0 game_records::airborne_step
//@psx game-resume 0x8002C3BC game_records::airborne_step
//@psx game-resume 0x8002C3D0 game_records::airborne_step
//@psx game-resume 0x8002C3EC game_records::airborne_step
//@psx game-resume 0x8002C400 game_records::airborne_step
//@psx game-resume 0x8002C410 game_records::airborne_step
//@psx game-resume 0x8002C418 game_records::airborne_step
//@psx game-resume 0x8002C424 game_records::airborne_step
//@psx game-resume 0x8002C428 game_records::airborne_step
//@psx game-resume 0x8002C44C game_records::airborne_step
//@psx game-resume 0x8002C45C game_records::airborne_step
//@psx game-resume 0x8002C478 game_records::airborne_step
void airborne_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C1B4)
    PSX_BLOCK(ctx, 0x8002C1B4, 27) {
        open_frame(ctx, 64);
        RECORDS_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, STEP_ADDRESSES_PLAIN);
        {
            const uint32_t side = reg(ctx, S0), other = side == 0 ? 1 : 0;
            set(ctx, S1, side_record_of(side));
            set(ctx, S2, OBJECTS + side * OBJECT_SIZE);
            set(ctx, S3, side_record_of(other));
            set(ctx, S4, OBJECTS + other * OBJECT_SIZE);
        }
        li(ctx, S5, 0);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SIDE_FLAG_0080, 0x8002C220);
    }
    // Joined motion: S flag 0x0080, T flag 0x0100 and T byte +0x113 = 0.
    PSX_RESUME(0x8002C220)
    PSX_BLOCK(ctx, 0x8002C220, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8002C310, 0x8002C22C);
    }
    PSX_RESUME(0x8002C22C)
    PSX_BLOCK(ctx, 0x8002C22C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, SIDE_FLAG_0100, 0x8002C234);
    }
    PSX_RESUME(0x8002C234)
    PSX_BLOCK(ctx, 0x8002C234, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8002C310, 0x8002C240);
    }
    PSX_RESUME(0x8002C240)
    PSX_BLOCK(ctx, 0x8002C240, 4) {
        lbu_at(ctx, V0, S3, SIDE_BYTE_113);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002C310, 0x8002C250);
    }
    PSX_RESUME(0x8002C250)
    PSX_BLOCK(ctx, 0x8002C250, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDES_DISTANCE, 0x8002C258);
    }
    PSX_RESUME(0x8002C258)
    PSX_BLOCK(ctx, 0x8002C258, 3) {
        li(ctx, V0, sreg(ctx, V0) < JOIN_DISTANCE + 1 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002C2D0, 0x8002C264);
    }
    // Far apart: directed motion towards the point beside and above the other object.
    PSX_RESUME(0x8002C264)
    PSX_BLOCK(ctx, 0x8002C264, 7) {
        RECORDS_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        RECORDS_TRY(lw_at(ctx, V1, S4, OBJECT_X));
        lbu_at(ctx, A0, S3, SIDE_EXTENT);
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        li(ctx, A0, reg(ctx, A0) << 8);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C284, 0x8002C280);
    }
    PSX_RESUME(0x8002C280)
    PSX_BLOCK(ctx, 0x8002C280, 1) {
        li(ctx, A0, 0u - reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002C284);
    }
    PSX_RESUME(0x8002C284)
    PSX_BLOCK(ctx, 0x8002C284, 12) {
        RECORDS_TRY(lw_at(ctx, V0, S4, OBJECT_X));
        RECORDS_TRY(lw_at(ctx, V1, S4, OBJECT_Y));
        RECORDS_TRY(lw_at(ctx, A1, S4, OBJECT_DEPTH));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        li(ctx, V1, reg(ctx, V1) - JOIN_RISE);
        RECORDS_TRY(sw_at(ctx, V0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, V1, SP, 0x14));
        RECORDS_TRY(sw_at(ctx, A1, SP, 0x18));
        lbu_at(ctx, A0, S2, OBJECT_POOL_INDEX);
        li(ctx, A1, reg(ctx, S2) + OBJECT_X);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, START_DIRECTED, 0x8002C2B4);
    }
    PSX_RESUME(0x8002C2B4)
    PSX_BLOCK(ctx, 0x8002C2B4, 5) {
        lbu_at(ctx, A0, S2, OBJECT_POOL_INDEX);
        li(ctx, A1, JOIN_STEP);
        li(ctx, A2, reg(ctx, S2) + OBJECT_X);
        steps(ctx, 1);  // jal
        li(ctx, A3, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, ADVANCE_DIRECTED, 0x8002C2C8);
    }
    PSX_RESUME(0x8002C2C8)
    PSX_BLOCK(ctx, 0x8002C2C8, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8002C478);
    }
    // Close: take over the other side's arc.
    PSX_RESUME(0x8002C2D0)
    PSX_BLOCK(ctx, 0x8002C2D0, 13) {
        RECORDS_TRY(lw_at(ctx, V0, S3, ARC_SPEED));
        RECORDS_TRY(lw_at(ctx, V1, S3, ARC_DECEL));
        RECORDS_TRY(lhu_at(ctx, A0, S3, ARC_STEPS));
        RECORDS_TRY(lhu_at(ctx, A1, S3, ARC_FLAGS));
        steps(ctx, 1);  // nop
        RECORDS_TRY(sw_at(ctx, V0, S1, ARC_SPEED));
        RECORDS_TRY(sw_at(ctx, V1, S1, ARC_DECEL));
        RECORDS_TRY(sh_at(ctx, A0, S1, ARC_STEPS));
        mult(ctx, V1, A0);
        mflo(ctx, V1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        steps(ctx, 2);  // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8002C30C, 0x8002C304);
    }
    PSX_RESUME(0x8002C304)
    PSX_BLOCK(ctx, 0x8002C304, 2) {
        li(ctx, V0, 0xFFFF & ~ARC_RISING);
        li(ctx, A1, reg(ctx, A1) & reg(ctx, V0));
        PSX_GOTO(ctx, 0x8002C30C);
    }
    PSX_RESUME(0x8002C30C)
    PSX_BLOCK(ctx, 0x8002C30C, 1) {
        RECORDS_TRY(sh_at(ctx, A1, S1, ARC_FLAGS));
        PSX_GOTO(ctx, 0x8002C310);
    }
    // Hover.
    PSX_RESUME(0x8002C310)
    PSX_BLOCK(ctx, 0x8002C310, 5) {
        RECORDS_TRY(lw_at(ctx, V0, S1, HOVER_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C3BC, 0x8002C324);
    }
    PSX_RESUME(0x8002C324)
    PSX_BLOCK(ctx, 0x8002C324, 7) {
        RECORDS_TRY(lw_at(ctx, V1, S1, HOVER_COUNT));
        RECORDS_TRY(lw_at(ctx, A0, S1, HOVER_LIMIT));
        li(ctx, V0, reg(ctx, V1) + 1);
        RECORDS_TRY(sw_at(ctx, V0, S1, HOVER_COUNT));
        li(ctx, V0, sreg(ctx, A0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C38C, 0x8002C340);
    }
    // The old count passed the limit: the hover ends, the arc starts falling from its apex.
    PSX_RESUME(0x8002C340)
    PSX_BLOCK(ctx, 0x8002C340, 7) {
        RECORDS_TRY(lw_at(ctx, V0, S1, HOVER_FLAGS));
        li(ctx, V1, 0xFFFFFFFEu);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        RECORDS_TRY(sw_at(ctx, V0, S1, HOVER_FLAGS));
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 1);  // beq v0, zero
        li(ctx, A0, 0x8002);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C360, 0x8002C35C);
    }
    PSX_RESUME(0x8002C35C)
    PSX_BLOCK(ctx, 0x8002C35C, 1) {
        li(ctx, A0, 0x8001);
        PSX_GOTO(ctx, 0x8002C360);
    }
    PSX_RESUME(0x8002C360)
    PSX_BLOCK(ctx, 0x8002C360, 6) {
        RECORDS_TRY(sh_at(ctx, A0, S1, ARC_FLAGS));
        li(ctx, S5, 2);
        RECORDS_TRY(lw_at(ctx, V1, S1, ARC_DECEL));
        RECORDS_TRY(lw_at(ctx, V0, S1, ARC_SPEED));
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8002C38C, 0x8002C378);
    }
    PSX_RESUME(0x8002C378)
    PSX_BLOCK(ctx, 0x8002C378, 5) {
        div(ctx, V0, V1);
        steps(ctx, DIVIDE_CHECKS);
        mflo(ctx, V0);
        RECORDS_TRY(sh_at(ctx, V0, S1, ARC_STEPS));
        PSX_GOTO(ctx, 0x8002C38C);
    }
    PSX_RESUME(0x8002C38C)
    PSX_BLOCK(ctx, 0x8002C38C, 6) {
        RECORDS_TRY(lw_at(ctx, V0, S1, HOVER_FLAGS));
        RECORDS_TRY(lw_at(ctx, V1, S1, MOTION_X));
        RECORDS_TRY(lw_at(ctx, A0, S1, HOVER_SPEED));
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C3AC, 0x8002C3A4);
    }
    PSX_RESUME(0x8002C3A4)
    PSX_BLOCK(ctx, 0x8002C3A4, 2) {
        steps(ctx, 1);  // b
        li(ctx, V1, reg(ctx, V1) - reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002C3B0);
    }
    PSX_RESUME(0x8002C3AC)
    PSX_BLOCK(ctx, 0x8002C3AC, 1) {
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002C3B0);
    }
    PSX_RESUME(0x8002C3B0)
    PSX_BLOCK(ctx, 0x8002C3B0, 3) {
        RECORDS_TRY(sw_at(ctx, V1, S1, MOTION_X));
        steps(ctx, 1);  // b
        li(ctx, V0, reg(ctx, S5));
        PSX_GOTO(ctx, 0x8002C478);
    }
    // Landing: the object's y at the start of the step.
    PSX_RESUME(0x8002C3BC)
    PSX_BLOCK(ctx, 0x8002C3BC, 5) {
        RECORDS_TRY(lw_at(ctx, V1, S2, OBJECT_Y));
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V1) <= FLOOR_Y ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002C3EC, 0x8002C3D0);
    }
    PSX_RESUME(0x8002C3D0)
    PSX_BLOCK(ctx, 0x8002C3D0, 7) {
        li(ctx, V0, FLOOR_Y);
        RECORDS_TRY(sw_at(ctx, V0, S2, OBJECT_Y));
        RECORDS_TRY(sw_at(ctx, ZERO, S1, ARC_SPEED));
        sb_at(ctx, ZERO, S1, ARC_BYTE_10);
        sb_at(ctx, ZERO, S1, SIDE_BYTE_113);
        steps(ctx, 1);  // b
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8002C478);
    }
    // Horizontal move while airborne (flag 0x8000): 0x0001 subtracts, else 0x0002 adds.
    PSX_RESUME(0x8002C3EC)
    PSX_BLOCK(ctx, 0x8002C3EC, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, S1, ARC_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) & 0x8000);
        steps(ctx, 1);  // beq v1, zero
        const bool airborne = reg(ctx, V1) != 0;
        li(ctx, V1, reg(ctx, V0) & 1);
        PSX_BRANCH(ctx, !airborne, 0x8002C428, 0x8002C400);
    }
    PSX_RESUME(0x8002C400)
    PSX_BLOCK(ctx, 0x8002C400, 4) {
        RECORDS_TRY(lw_at(ctx, A0, S1, MOTION_X));
        RECORDS_TRY(lw_at(ctx, A1, S1, ARC_X_SPEED));
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8002C418, 0x8002C410);
    }
    PSX_RESUME(0x8002C410)
    PSX_BLOCK(ctx, 0x8002C410, 2) {
        steps(ctx, 1);  // b
        li(ctx, A0, reg(ctx, A0) - reg(ctx, A1));
        PSX_GOTO(ctx, 0x8002C424);
    }
    PSX_RESUME(0x8002C418)
    PSX_BLOCK(ctx, 0x8002C418, 3) {
        li(ctx, V1, reg(ctx, V0) & 2);
        steps(ctx, 1);  // beq v1, zero
        li(ctx, A0, reg(ctx, A0) + reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8002C428, 0x8002C424);
    }
    PSX_RESUME(0x8002C424)
    PSX_BLOCK(ctx, 0x8002C424, 1) {
        RECORDS_TRY(sw_at(ctx, A0, S1, MOTION_X));
        PSX_GOTO(ctx, 0x8002C428);
    }
    // Vertical move v = speed - decel x t (t unsigned); falling once v < 0.
    PSX_RESUME(0x8002C428)
    PSX_BLOCK(ctx, 0x8002C428, 9) {
        RECORDS_TRY(lw_at(ctx, V0, S1, ARC_SPEED));
        RECORDS_TRY(lw_at(ctx, V1, S1, ARC_DECEL));
        RECORDS_TRY(lhu_at(ctx, A0, S1, ARC_STEPS));
        steps(ctx, 1);  // nop
        mult(ctx, V1, A0);
        mflo(ctx, V1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        steps(ctx, 2);  // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8002C45C, 0x8002C44C);
    }
    PSX_RESUME(0x8002C44C)
    PSX_BLOCK(ctx, 0x8002C44C, 4) {
        RECORDS_TRY(lhu_at(ctx, V1, S1, ARC_FLAGS));
        li(ctx, A1, 0xFFFF & ~ARC_RISING);
        li(ctx, V1, reg(ctx, V1) & reg(ctx, A1));
        RECORDS_TRY(sh_at(ctx, V1, S1, ARC_FLAGS));
        PSX_GOTO(ctx, 0x8002C45C);
    }
    PSX_RESUME(0x8002C45C)
    PSX_BLOCK(ctx, 0x8002C45C, 7) {
        RECORDS_TRY(lw_at(ctx, V1, S1, MOTION_Y));
        li(ctx, A0, reg(ctx, A0) + 1);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        RECORDS_TRY(sw_at(ctx, V1, S1, MOTION_Y));
        RECORDS_TRY(sh_at(ctx, A0, S1, ARC_STEPS));
        steps(ctx, 1);  // b
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8002C478);
    }
    PSX_RESUME(0x8002C478)
    PSX_BLOCK(ctx, 0x8002C478, 10) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x3C));
        RECORDS_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = (a0 / a1) & 0xFFFF, signed and truncated; a divisor 0 is taken as 1.
//@psx routine game_records::apex_quotient 0x8002C574:0x40
//@psx game 0x8002C574 game_records::apex_quotient
//@psx game-resume 0x8002C57C game_records::apex_quotient
//@psx game-resume 0x8002C580 game_records::apex_quotient
void apex_quotient(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUOTIENT)
    PSX_BLOCK(ctx, 0x8002C574, 2) {
        steps(ctx, 2);  // bne a1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8002C580, 0x8002C57C);
    }
    PSX_RESUME(0x8002C57C)
    PSX_BLOCK(ctx, 0x8002C57C, 1) {
        li(ctx, A1, 1);
        PSX_GOTO(ctx, 0x8002C580);
    }
    PSX_RESUME(0x8002C580)
    PSX_BLOCK(ctx, 0x8002C580, 7) {
        div(ctx, A0, A1);
        steps(ctx, DIVIDE_CHECKS);
        mflo(ctx, V0);
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's arc flags: airborne and both direction bits cleared (& 0x7FFC).
//@psx routine game_records::clear_arc_direction 0x8002C5B4:0x34
//@psx game 0x8002C5B4 game_records::clear_arc_direction
void clear_arc_direction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002C5B4)
    PSX_BLOCK(ctx, 0x8002C5B4, 12) {
        steps(ctx, SIDE_RECORD_PLAIN);
        set(ctx, V1, side_record_of(reg(ctx, A0)));
        RECORDS_TRY(lhu_at(ctx, V0, V1, ARC_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x7FFC);
        steps(ctx, 1);  // jr ra
        RECORDS_TRY(sh_at(ctx, V0, V1, ARC_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
