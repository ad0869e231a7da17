// Questions about the two sides from their pool objects and side records: how far apart they
// are, the class of a distance, the x of one body edge, and the other side's frame flag.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t HI_0x8009 = 0x80090000;
constexpr int16_t OBJECT0_X = static_cast<int16_t>(0x80089040 - HI_0x8009);
constexpr int16_t OBJECT1_X = static_cast<int16_t>(0x8008913C - HI_0x8009);
constexpr int16_t OBJECT0_FRAME = static_cast<int16_t>(0x8008906C - HI_0x8009);
constexpr uint32_t FACING_LEFT = 0x8000;
constexpr int16_t OBJ_X = 0x10, OBJ_FACING = 8, REC_FRONT = 0x38, REC_BACK = 0x39, REC_EDGE = 0x138;
constexpr int16_t OBJ_FRAME = 0x3C, OBJ_SIDE = 0x58, REC_STATE_HALF = 0x36, REC_STATE_BYTE = 0x147;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_BYTES = 0x2D0;
constexpr uint32_t STATE_FRAME = 0x28;
constexpr uint32_t MASK_FLAG_2 = 0x400, MASK_FLAGS_2_4 = 0x800, MASK_FLAG_1 = 0x1000;
constexpr uint32_t CONDITION_2E = 0x2E;

} // namespace

// d := |x of object 0 - x of object 1|; 2 when d >= a3, else 1 when d >= a2, else 0.
//@psx routine game_effects::distance_class 0x80036428:0x44
//@psx game 0x80036428 game_effects::distance_class
//@psx game-resume 0x80036444 game_effects::distance_class
//@psx game-resume 0x80036448 game_effects::distance_class
//@psx game-resume 0x80036454 game_effects::distance_class
//@psx game-resume 0x80036460 game_effects::distance_class
//@psx game-resume 0x80036464 game_effects::distance_class
void distance_class(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DISTANCE_CLASS)
    PSX_BLOCK(ctx, 0x80036428, 7) {
        li(ctx, V0, HI_0x8009);
        FX_TRY(lw_at(ctx, V1, V0, OBJECT0_X));
        FX_TRY(lw_at(ctx, V0, V0, OBJECT1_X));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        steps(ctx, 2); // bgez v1; nop
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0x80036448, 0x80036444);
    }
    PSX_RESUME(0x80036444)
    PSX_BLOCK(ctx, 0x80036444, 1) {
        li(ctx, V1, 0 - reg(ctx, V1));
        PSX_GOTO(ctx, 0x80036448);
    }
    PSX_RESUME(0x80036448)
    PSX_BLOCK(ctx, 0x80036448, 3) {
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, A3) ? 1 : 0);
        steps(ctx, 1); // beqz v0
        const bool far = reg(ctx, V0) == 0;
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, far, 0x80036464, 0x80036454);
    }
    PSX_RESUME(0x80036454)
    PSX_BLOCK(ctx, 0x80036454, 3) {
        li(ctx, V1, sreg(ctx, V1) < sreg(ctx, A2) ? 1 : 0);
        steps(ctx, 1); // beqz v1
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80036464, 0x80036460);
    }
    PSX_RESUME(0x80036460)
    PSX_BLOCK(ctx, 0x80036460, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80036464);
    }
    PSX_RESUME(0x80036464)
    PSX_BLOCK(ctx, 0x80036464, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The other side's object (entry 1 for a0 = 0, else entry 0): 1 when its frame attribute has
// bit 0x2000.
//@psx routine game_effects::other_frame_flag 0x8003646C:0x40
//@psx game 0x8003646C game_effects::other_frame_flag
//@psx game-resume 0x80036498 game_effects::other_frame_flag
void other_frame_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OTHER_FRAME_FLAG)
    PSX_BLOCK(ctx, 0x8003646C, 11) {
        open_frame(ctx, 0x18);
        FX_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, V0, reg(ctx, A0) < 1 ? 1 : 0);
        li(ctx, V1, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, V0, HI_0x8009);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, A0, V0, OBJECT0_FRAME));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FRAME_FLAG_2000, 0x80036498);
    }
    PSX_RESUME(0x80036498)
    PSX_BLOCK(ctx, 0x80036498, 5) {
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        FX_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 1 when a0 <= a3, else 2 when a0 <= a2, else 4 (signed).
//@psx routine game_effects::distance_bits 0x800367A0:0x28
//@psx game 0x800367A0 game_effects::distance_bits
//@psx game-resume 0x800367AC game_effects::distance_bits
//@psx game-resume 0x800367B8 game_effects::distance_bits
//@psx game-resume 0x800367C0 game_effects::distance_bits
void distance_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DISTANCE_BITS)
    PSX_BLOCK(ctx, 0x800367A0, 3) {
        li(ctx, V0, sreg(ctx, A3) < sreg(ctx, A0) ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800367C0, 0x800367AC);
    }
    PSX_RESUME(0x800367AC)
    PSX_BLOCK(ctx, 0x800367AC, 3) {
        li(ctx, V0, sreg(ctx, A2) < sreg(ctx, A0) ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800367C0, 0x800367B8);
    }
    PSX_RESUME(0x800367B8)
    PSX_BLOCK(ctx, 0x800367B8, 2) {
        steps(ctx, 1); // j
        li(ctx, V1, 4);
        PSX_GOTO(ctx, 0x800367C0);
    }
    PSX_RESUME(0x800367C0)
    PSX_BLOCK(ctx, 0x800367C0, 2) {
        steps(ctx, 1); // jr ra
        li(ctx, V0, reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Edge x in whole pixels of the object a0 with its side record a1: toward smaller x when the
// record's half +0x138 is 0x8000, else toward larger x, with half-width +0x38 on the side the
// object faces and +0x39 on the other. s0 = object, s1 = record.
//@psx routine game_effects::body_edge 0x800367C8:0xA0
//@psx game 0x800367C8 game_effects::body_edge
//@psx game-resume 0x800367EC game_effects::body_edge
//@psx game-resume 0x80036800 game_effects::body_edge
//@psx game-resume 0x8003680C game_effects::body_edge
//@psx game-resume 0x8003681C game_effects::body_edge
//@psx game-resume 0x8003682C game_effects::body_edge
//@psx game-resume 0x80036838 game_effects::body_edge
//@psx game-resume 0x80036840 game_effects::body_edge
//@psx game-resume 0x8003684C game_effects::body_edge
void body_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BODY_EDGE)
    PSX_BLOCK(ctx, 0x800367C8, 9) {
        open_frame(ctx, 0x20);
        FX_TRY(sw_at(ctx, S0, SP, 0x10));
        FX_TRY(sw_at(ctx, S1, SP, 0x14));
        FX_TRY(sw_at(ctx, RA, SP, 0x18));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        FX_TRY(lw_at(ctx, A0, A0, OBJ_X));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x800367EC);
    }
    PSX_RESUME(0x800367EC)
    PSX_BLOCK(ctx, 0x800367EC, 5) {
        FX_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        FX_TRY(lhu_at(ctx, A1, S1, REC_EDGE));
        li(ctx, A0, FACING_LEFT);
        steps(ctx, 2); // bne v1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x8003682C, 0x80036800);
    }
    PSX_RESUME(0x80036800)
    PSX_BLOCK(ctx, 0x80036800, 3) {
        steps(ctx, 3); // nop; bne a1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A0), 0x8003681C, 0x8003680C);
    }
    PSX_RESUME(0x8003680C)
    PSX_BLOCK(ctx, 0x8003680C, 4) {
        lbu_at(ctx, V1, S1, REC_FRONT);
        steps(ctx, 2); // nop; j
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        PSX_GOTO(ctx, 0x8003684C);
    }
    PSX_RESUME(0x8003681C)
    PSX_BLOCK(ctx, 0x8003681C, 4) {
        lbu_at(ctx, V1, S1, REC_BACK);
        steps(ctx, 2); // nop; j
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_GOTO(ctx, 0x8003684C);
    }
    PSX_RESUME(0x8003682C)
    PSX_BLOCK(ctx, 0x8003682C, 3) {
        lbu_at(ctx, V1, S1, REC_BACK);
        steps(ctx, 2); // bne a1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A0), 0x80036840, 0x80036838);
    }
    PSX_RESUME(0x80036838)
    PSX_BLOCK(ctx, 0x80036838, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        PSX_GOTO(ctx, 0x8003684C);
    }
    PSX_RESUME(0x80036840)
    PSX_BLOCK(ctx, 0x80036840, 3) {
        lbu_at(ctx, V1, S1, REC_FRONT);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_GOTO(ctx, 0x8003684C);
    }
    PSX_RESUME(0x8003684C)
    PSX_BLOCK(ctx, 0x8003684C, 5) {
        FX_TRY(lw_at(ctx, RA, SP, 0x18));
        FX_TRY(lw_at(ctx, S1, SP, 0x14));
        FX_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 2 when the frame attribute of the object a1 meets condition 0x12, else 0 when bit 0x20 of the
// record a2's flag half is set and 1 when it is clear; both tests are always made.
// s0 = record, s1 = the condition's answer.
//@psx routine game_effects::frame_and_flag 0x80036868:0x58
//@psx game 0x80036868 game_effects::frame_and_flag
//@psx game-resume 0x8003688C game_effects::frame_and_flag
//@psx game-resume 0x80036898 game_effects::frame_and_flag
//@psx game-resume 0x800368A4 game_effects::frame_and_flag
//@psx game-resume 0x800368A8 game_effects::frame_and_flag
void frame_and_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FRAME_AND_FLAG)
    PSX_BLOCK(ctx, 0x80036868, 9) {
        open_frame(ctx, 0x20);
        FX_TRY(sw_at(ctx, S0, SP, 0x10));
        FX_TRY(sw_at(ctx, S1, SP, 0x14));
        FX_TRY(sw_at(ctx, RA, SP, 0x18));
        li(ctx, S0, reg(ctx, A2));
        FX_TRY(lw_at(ctx, A0, A1, 0x3C));
        steps(ctx, 2); // nop; jal
        li(ctx, A1, 0x12);
        PSX_CALL(ctx, ATTRIBUTE_TEST, 0x8003688C);
    }
    PSX_RESUME(0x8003688C)
    PSX_BLOCK(ctx, 0x8003688C, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RECORD_FLAG_20, 0x80036898);
    }
    PSX_RESUME(0x80036898)
    PSX_BLOCK(ctx, 0x80036898, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne s1, v1
        li(ctx, V0, reg(ctx, V0) ^ 1);
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V1), 0x800368A8, 0x800368A4);
    }
    PSX_RESUME(0x800368A4)
    PSX_BLOCK(ctx, 0x800368A4, 1) {
        li(ctx, V0, 2);
        PSX_GOTO(ctx, 0x800368A8);
    }
    PSX_RESUME(0x800368A8)
    PSX_BLOCK(ctx, 0x800368A8, 5) {
        FX_TRY(lw_at(ctx, RA, SP, 0x18));
        FX_TRY(lw_at(ctx, S1, SP, 0x14));
        FX_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame test of the object a0 against a mask chosen by the flag tests of the side record of
// a1's side (0x400, 0x800, 0x1000 or 0); side condition 0x2E sets bit 0x04 of the record's
// byte +0x147 on the way. 1 when the attribute meets the mask and the byte has 0x02 or 0x04
// and 0x20: then bit 0x02 is set, half +0x36 cleared first when 0x02 was clear.
// s0 = record, s1 = side, s2 = object, s3 = mask.
//@psx routine game_effects::state_test 0x800368C0:0x120
//@psx game 0x800368C0 game_effects::state_test
//@psx game-resume 0x80036900 game_effects::state_test
//@psx game-resume 0x8003690C game_effects::state_test
//@psx game-resume 0x80036914 game_effects::state_test
//@psx game-resume 0x80036920 game_effects::state_test
//@psx game-resume 0x80036928 game_effects::state_test
//@psx game-resume 0x80036938 game_effects::state_test
//@psx game-resume 0x80036944 game_effects::state_test
//@psx game-resume 0x80036950 game_effects::state_test
//@psx game-resume 0x80036960 game_effects::state_test
//@psx game-resume 0x8003697C game_effects::state_test
//@psx game-resume 0x80036990 game_effects::state_test
//@psx game-resume 0x80036998 game_effects::state_test
//@psx game-resume 0x800369A0 game_effects::state_test
//@psx game-resume 0x800369A4 game_effects::state_test
//@psx game-resume 0x800369BC game_effects::state_test
//@psx game-resume 0x800369C0 game_effects::state_test
void state_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STATE_TEST)
    PSX_BLOCK(ctx, 0x800368C0, 16) {
        open_frame(ctx, STATE_FRAME);
        for (uint32_t r = S0; r <= S3; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x20));
        li(ctx, S2, reg(ctx, A0));
        lbu_at(ctx, S1, A1, OBJ_SIDE);
        li(ctx, V0, SIDE_RECORD_BYTES);
        rk::mult(ctx, S1, V0);
        mflo(ctx, V0);
        la(ctx, S0, SIDE_RECORDS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RECORD_FLAG_2, 0x80036900);
    }
    PSX_RESUME(0x80036900)
    PSX_BLOCK(ctx, 0x80036900, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // beq v0, v1
        li(ctx, S3, MASK_FLAG_2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036938, 0x8003690C);
    }
    PSX_RESUME(0x8003690C)
    PSX_BLOCK(ctx, 0x8003690C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RECORD_FLAGS_2_4, 0x80036914);
    }
    PSX_RESUME(0x80036914)
    PSX_BLOCK(ctx, 0x80036914, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // beq v0, v1
        li(ctx, S3, MASK_FLAGS_2_4);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80036938, 0x80036920);
    }
    PSX_RESUME(0x80036920)
    PSX_BLOCK(ctx, 0x80036920, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RECORD_FLAG_1, 0x80036928);
    }
    // the last test gives 0x1000 or 0 without a branch
    PSX_RESUME(0x80036928)
    PSX_BLOCK(ctx, 0x80036928, 4) {
        li(ctx, V1, 1);
        li(ctx, V0, reg(ctx, V0) ^ reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) < 1 ? 1 : 0);
        li(ctx, S3, reg(ctx, V0) * MASK_FLAG_1);
        PSX_GOTO(ctx, 0x80036938);
    }
    PSX_RESUME(0x80036938)
    PSX_BLOCK(ctx, 0x80036938, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, CONDITION_2E);
        PSX_CALL(ctx, SIDE_CONDITION, 0x80036944);
    }
    PSX_RESUME(0x80036944)
    PSX_BLOCK(ctx, 0x80036944, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80036960, 0x80036950);
    }
    PSX_RESUME(0x80036950)
    PSX_BLOCK(ctx, 0x80036950, 4) {
        lbu_at(ctx, V0, S0, REC_STATE_BYTE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) | 0x04);
        sb_at(ctx, V0, S0, REC_STATE_BYTE);
        PSX_GOTO(ctx, 0x80036960);
    }
    PSX_RESUME(0x80036960)
    PSX_BLOCK(ctx, 0x80036960, 7) {
        FX_TRY(lw_at(ctx, V0, S2, OBJ_FRAME));
        steps(ctx, 1); // nop
        FX_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & reg(ctx, S3));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800369BC, 0x8003697C);
    }
    PSX_RESUME(0x8003697C)
    PSX_BLOCK(ctx, 0x8003697C, 5) {
        lbu_at(ctx, V1, S0, REC_STATE_BYTE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V1) & 0x06);
        steps(ctx, 1); // beqz v0
        const bool none = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, V1) & 0x20);
        PSX_BRANCH(ctx, none, 0x800369BC, 0x80036990);
    }
    PSX_RESUME(0x80036990)
    PSX_BLOCK(ctx, 0x80036990, 2) {
        steps(ctx, 1); // beqz v0
        const bool none = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, V1) & 0x02);
        PSX_BRANCH(ctx, none, 0x800369BC, 0x80036998);
    }
    PSX_RESUME(0x80036998)
    PSX_BLOCK(ctx, 0x80036998, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800369A4, 0x800369A0);
    }
    PSX_RESUME(0x800369A0)
    PSX_BLOCK(ctx, 0x800369A0, 1) {
        FX_TRY(sh_at(ctx, ZERO, S0, REC_STATE_HALF));
        PSX_GOTO(ctx, 0x800369A4);
    }
    PSX_RESUME(0x800369A4)
    PSX_BLOCK(ctx, 0x800369A4, 6) {
        lbu_at(ctx, V0, S0, REC_STATE_BYTE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) | 0x02);
        sb_at(ctx, V0, S0, REC_STATE_BYTE);
        steps(ctx, 1); // j
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800369C0);
    }
    PSX_RESUME(0x800369BC)
    PSX_BLOCK(ctx, 0x800369BC, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800369C0);
    }
    PSX_RESUME(0x800369C0)
    PSX_BLOCK(ctx, 0x800369C0, 7) {
        FX_TRY(lw_at(ctx, RA, SP, 0x20));
        for (uint32_t r = S3; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STATE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
