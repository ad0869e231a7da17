// The reaction motion of a hit side: a slide by a speed in a full-speed and a half-speed phase, with
// dust, handed to the other side when the sliding side is held at an edge of the play area.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t RECORD_EDGE = 0x126, RECORD_FULL_FRAMES = 0x12C, RECORD_HALF_FRAMES = 0x12D, RECORD_SPEED = 0x130,
                  RECORD_PENDING_X = 0x134, RECORD_MOTION_STARTED = 0x254;
constexpr int16_t OBJECT_FLAGS = 0x0A, OBJECT_X = 0x10, OBJECT_DEPTH = 0x18, OBJECT_POOL_INDEX = 0x58;
constexpr int16_t CONTACT_ATTRIBUTE = 4;
constexpr uint32_t HELD_AT_EDGE = 0x20000;  // attribute bit of the last hit: no hand-over at an edge
constexpr uint32_t DIRECTION_FORWARD = 0x8000;
constexpr int16_t GP_MOTION_ENABLE = 0x4FC;  // 0x8007BEA8
constexpr int16_t GP_FRAME_COUNTER = 0x48;   // 0x8007B9F4
constexpr uint32_t DUST_TYPE = 0x45;
constexpr uint32_t FLAG_BIT_2 = 0x80019778;
constexpr uint32_t BIT_0_CLEAR = 0x8001D1B8;
constexpr uint32_t CREATE_OBJECT = 0x80026DA8;
constexpr uint32_t NOT_HELD_AT_EDGE = 0x80030FD0;

} // namespace

// a0 = side, a1 = direction, a2 = class: full-speed and half-speed frames and the speed of the class
// (classes outside 0-3 keep the counters and give speed 0), negated unless a1 is 0x8000; v0 = 1.
//@psx routine game_match::start_motion 0x80030BB4:0xD4
//@psx game 0x80030BB4 game_match::start_motion
//@psx game-resume 0x80030BD8 game_match::start_motion
//@psx game-resume 0x80030BE0 game_match::start_motion
//@psx game-resume 0x80030BE8 game_match::start_motion
//@psx game-resume 0x80030BF0 game_match::start_motion
//@psx game-resume 0x80030C08 game_match::start_motion
//@psx game-resume 0x80030C20 game_match::start_motion
//@psx game-resume 0x80030C38 game_match::start_motion
//@psx game-resume 0x80030C50 game_match::start_motion
//@psx game-resume 0x80030C5C game_match::start_motion
//@psx game-resume 0x80030C60 game_match::start_motion
void start_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030BB4)
    PSX_BLOCK(ctx, 0x80030BB4, 9) {
        steps(ctx, 4);
        li(ctx, T0, record_of(reg(ctx, A0)));
        li(ctx, V0, 0);
        li(ctx, V1, reg(ctx, A2) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80030C50, 0x80030BD8);
    }
    PSX_RESUME(0x80030BD8)
    PSX_BLOCK(ctx, 0x80030BD8, 2) {
        steps(ctx, 1);
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80030C08, 0x80030BE0);
    }
    PSX_RESUME(0x80030BE0)
    PSX_BLOCK(ctx, 0x80030BE0, 2) {
        const bool one = reg(ctx, A2) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, one, 0x80030C20, 0x80030BE8);
    }
    PSX_RESUME(0x80030BE8)
    PSX_BLOCK(ctx, 0x80030BE8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == reg(ctx, V1), 0x80030C38, 0x80030BF0);
    }
    PSX_RESUME(0x80030BF0)
    PSX_BLOCK(ctx, 0x80030BF0, 6) {
        li(ctx, V0, 5);
        sb_at(ctx, V0, T0, RECORD_FULL_FRAMES);
        li(ctx, V0, 16);
        sb_at(ctx, V0, T0, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 0x700);
        PSX_GOTO(ctx, 0x80030C50);
    }
    PSX_RESUME(0x80030C08)
    PSX_BLOCK(ctx, 0x80030C08, 6) {
        li(ctx, V0, 4);
        sb_at(ctx, V0, T0, RECORD_FULL_FRAMES);
        li(ctx, V0, 7);
        sb_at(ctx, V0, T0, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 0x300);
        PSX_GOTO(ctx, 0x80030C50);
    }
    PSX_RESUME(0x80030C20)
    PSX_BLOCK(ctx, 0x80030C20, 6) {
        li(ctx, V0, 5);
        sb_at(ctx, V0, T0, RECORD_FULL_FRAMES);
        li(ctx, V0, 9);
        sb_at(ctx, V0, T0, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 0x400);
        PSX_GOTO(ctx, 0x80030C50);
    }
    PSX_RESUME(0x80030C38)
    PSX_BLOCK(ctx, 0x80030C38, 6) {
        li(ctx, V0, 5);
        sb_at(ctx, V0, T0, RECORD_FULL_FRAMES);
        li(ctx, V0, 10);
        sb_at(ctx, V0, T0, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 0x500);
        PSX_GOTO(ctx, 0x80030C50);
    }
    PSX_RESUME(0x80030C50)
    PSX_BLOCK(ctx, 0x80030C50, 3) {
        li(ctx, V1, DIRECTION_FORWARD);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V1), 0x80030C60, 0x80030C5C);
    }
    PSX_RESUME(0x80030C5C)
    PSX_BLOCK(ctx, 0x80030C5C, 1) {
        li(ctx, V0, 0u - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80030C60);
    }
    PSX_RESUME(0x80030C60)
    PSX_BLOCK(ctx, 0x80030C60, 5) {
        MATCH_TRY(sw_at(ctx, V0, T0, RECORD_SPEED));
        li(ctx, V1, 1);
        sb_at(ctx, V1, T0, RECORD_MOTION_STARTED);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = direction, a2 = speed, a3 = full-speed frames: one half-speed frame, and bit
// 0x20000 ORed into the side's own contact word +4 so the motion is not passed on; v0 = that word.
//@psx routine game_match::start_motion_held 0x80030C88:0xA8
//@psx game 0x80030C88 game_match::start_motion_held
//@psx game-resume 0x80030CC8 game_match::start_motion_held
//@psx game-resume 0x80030CE0 game_match::start_motion_held
//@psx game-resume 0x80030CE8 game_match::start_motion_held
//@psx game-resume 0x80030CEC game_match::start_motion_held
void start_motion_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030C88)
    PSX_BLOCK(ctx, 0x80030C88, 16) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 4);
        li(ctx, S0, record_of(reg(ctx, A0)));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SIDE_CONTACT, 0x80030CC8, side_contact);
    }
    PSX_RESUME(0x80030CC8)
    PSX_BLOCK(ctx, 0x80030CC8, 6) {
        sb_at(ctx, S3, S0, RECORD_FULL_FRAMES);
        li(ctx, V1, 1);
        sb_at(ctx, V1, S0, RECORD_HALF_FRAMES);
        li(ctx, V1, DIRECTION_FORWARD);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V1), 0x80030CE8, 0x80030CE0);
    }
    PSX_RESUME(0x80030CE0)
    PSX_BLOCK(ctx, 0x80030CE0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80030CEC);
    }
    PSX_RESUME(0x80030CE8)
    PSX_BLOCK(ctx, 0x80030CE8, 1) {
        li(ctx, A0, 0u - reg(ctx, S2));
        PSX_GOTO(ctx, 0x80030CEC);
    }
    PSX_RESUME(0x80030CEC)
    PSX_BLOCK(ctx, 0x80030CEC, 15) {
        MATCH_TRY(sw_at(ctx, A0, S0, RECORD_SPEED));
        li(ctx, V1, 1);
        sb_at(ctx, V1, S0, RECORD_MOTION_STARTED);
        MATCH_TRY(lw_at(ctx, V1, V0, CONTACT_ATTRIBUTE));
        li(ctx, A0, HELD_AT_EDGE);
        li(ctx, V1, reg(ctx, V1) | reg(ctx, A0));
        MATCH_TRY(sw_at(ctx, V1, V0, CONTACT_ATTRIBUTE));
        li(ctx, V0, reg(ctx, V1));
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side: half-speed frames := 0.
//@psx routine game_match::stop_motion 0x80030D30:0x28
//@psx game 0x80030D30 game_match::stop_motion
void stop_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030D30)
    PSX_BLOCK(ctx, 0x80030D30, 8) {
        steps(ctx, 4);
        li(ctx, V0, record_of(reg(ctx, A0)));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, V0, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side: one frame of its reaction motion. v0 = 1 when it stepped or was passed on, 0 when none
// runs (or the enable byte ends it).
//@psx routine game_match::step_motion 0x80030D58:0x204
//@psx game 0x80030D58 game_match::step_motion
//@psx game-resume 0x80030DA4 game_match::step_motion
//@psx game-resume 0x80030DB0 game_match::step_motion
//@psx game-resume 0x80030DC0 game_match::step_motion
//@psx game-resume 0x80030DD0 game_match::step_motion
//@psx game-resume 0x80030DD8 game_match::step_motion
//@psx game-resume 0x80030DE0 game_match::step_motion
//@psx game-resume 0x80030DEC game_match::step_motion
//@psx game-resume 0x80030E38 game_match::step_motion
//@psx game-resume 0x80030E54 game_match::step_motion
//@psx game-resume 0x80030E6C game_match::step_motion
//@psx game-resume 0x80030E78 game_match::step_motion
//@psx game-resume 0x80030E90 game_match::step_motion
//@psx game-resume 0x80030E98 game_match::step_motion
//@psx game-resume 0x80030EB4 game_match::step_motion
//@psx game-resume 0x80030EBC game_match::step_motion
//@psx game-resume 0x80030EC8 game_match::step_motion
//@psx game-resume 0x80030F10 game_match::step_motion
//@psx game-resume 0x80030F14 game_match::step_motion
void step_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030D58)
    PSX_BLOCK(ctx, 0x80030D58, 19) {
        open_frame(ctx, 0x48);
        MATCH_TRY(save_regs(ctx, here(), 0x38, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 4);
        li(ctx, S1, record_of(reg(ctx, A0)));
        steps(ctx, 3);
        li(ctx, S2, OBJECTS + OBJECT_SIZE * reg(ctx, A0));
        lb(ctx, V0, GP, GP_MOTION_ENABLE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80030DB0, 0x80030DA4);
    }
    PSX_RESUME(0x80030DA4)
    PSX_BLOCK(ctx, 0x80030DA4, 3) {
        sb_at(ctx, ZERO, S1, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80030F14);
    }
    PSX_RESUME(0x80030DB0)
    PSX_BLOCK(ctx, 0x80030DB0, 4) {
        lb(ctx, V0, S1, RECORD_HALF_FRAMES, false);
        steps(ctx, 2);
        const bool idle = reg(ctx, V0) == 0;
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, idle, 0x80030F14, 0x80030DC0);
    }
    PSX_RESUME(0x80030DC0)
    PSX_BLOCK(ctx, 0x80030DC0, 4) {
        lb(ctx, V0, S1, RECORD_EDGE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80030E38, 0x80030DD0);
    }
    PSX_RESUME(0x80030DD0)
    PSX_BLOCK(ctx, 0x80030DD0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, SIDE_CONTACT, 0x80030DD8, side_contact);
    }
    PSX_RESUME(0x80030DD8)
    PSX_BLOCK(ctx, 0x80030DD8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL_NATIVE(ctx, NOT_HELD_AT_EDGE, 0x80030DE0, not_held_at_edge);
    }
    PSX_RESUME(0x80030DE0)
    PSX_BLOCK(ctx, 0x80030DE0, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80030E38, 0x80030DEC);
    }
    PSX_RESUME(0x80030DEC)
    PSX_BLOCK(ctx, 0x80030DEC, 19) {
        li(ctx, T0, reg(ctx, S0) ^ 1);
        steps(ctx, 3);
        li(ctx, T1, record_of(reg(ctx, T0)));
        MATCH_TRY(lw_at(ctx, V0, S1, RECORD_SPEED));
        steps(ctx, 1);
        li(ctx, V0, 0u - reg(ctx, V0));
        MATCH_TRY(sw_at(ctx, V0, T1, RECORD_SPEED));
        lb(ctx, V0, S1, RECORD_HALF_FRAMES, false);
        steps(ctx, 1);
        sb_at(ctx, V0, T1, RECORD_HALF_FRAMES);
        lb(ctx, V0, S1, RECORD_FULL_FRAMES, false);
        steps(ctx, 1);
        sb_at(ctx, V0, T1, RECORD_FULL_FRAMES);
        sb_at(ctx, ZERO, S1, RECORD_HALF_FRAMES);
        sb_at(ctx, ZERO, S1, RECORD_FULL_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80030F14);
    }
    PSX_RESUME(0x80030E38)
    PSX_BLOCK(ctx, 0x80030E38, 7) {
        MATCH_TRY(lw_at(ctx, V0, S1, RECORD_PENDING_X));
        MATCH_TRY(lw_at(ctx, V1, S1, RECORD_SPEED));
        lb(ctx, T0, S1, RECORD_FULL_FRAMES, false);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        MATCH_TRY(sw_at(ctx, V0, S1, RECORD_PENDING_X));
        steps(ctx, 1);
        const bool first_phase = reg(ctx, T0) != 0;
        li(ctx, T0, reg(ctx, T0) - 1);
        PSX_BRANCH(ctx, first_phase, 0x80030E6C, 0x80030E54);
    }
    PSX_RESUME(0x80030E54)
    PSX_BLOCK(ctx, 0x80030E54, 6) {
        lb(ctx, V0, S1, RECORD_HALF_FRAMES, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S1, RECORD_HALF_FRAMES);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80030F14);
    }
    PSX_RESUME(0x80030E6C)
    PSX_BLOCK(ctx, 0x80030E6C, 3) {
        sb_at(ctx, T0, S1, RECORD_FULL_FRAMES);
        steps(ctx, 2);
        PSX_BRANCH(ctx, (reg(ctx, T0) & 0xFF) != 0, 0x80030E90, 0x80030E78);
    }
    PSX_RESUME(0x80030E78)
    PSX_BLOCK(ctx, 0x80030E78, 6) {
        MATCH_TRY(lw_at(ctx, V0, S1, RECORD_SPEED));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) >> 31);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 1));
        MATCH_TRY(sw_at(ctx, V0, S1, RECORD_SPEED));
        PSX_GOTO(ctx, 0x80030E90);
    }
    PSX_RESUME(0x80030E90)
    PSX_BLOCK(ctx, 0x80030E90, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_BIT_2, 0x80030E98);
    }
    PSX_RESUME(0x80030E98)
    PSX_BLOCK(ctx, 0x80030E98, 7) {
        li(ctx, T0, 6);
        MATCH_TRY(lw_at(ctx, V1, GP, GP_FRAME_COUNTER));
        steps(ctx, 1);
        div(ctx, V1, T0);
        mfhi(ctx, T1);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80030F10, 0x80030EB4);
    }
    PSX_RESUME(0x80030EB4)
    PSX_BLOCK(ctx, 0x80030EB4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80030F10, 0x80030EBC);
    }
    PSX_RESUME(0x80030EBC)
    PSX_BLOCK(ctx, 0x80030EBC, 3) {
        MATCH_TRY(lh_at(ctx, A0, S2, OBJECT_FLAGS, false));
        steps(ctx, 2);
        PSX_CALL(ctx, BIT_0_CLEAR, 0x80030EC8);
    }
    PSX_RESUME(0x80030EC8)
    PSX_BLOCK(ctx, 0x80030EC8, 18) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        MATCH_TRY(sw_at(ctx, V0, SP, 0x18));
        MATCH_TRY(sw_at(ctx, ZERO, SP, 0x10));
        lb(ctx, V1, S2, OBJECT_POOL_INDEX, false);
        MATCH_TRY(sw_at(ctx, V1, SP, 0x14));
        MATCH_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        for (int16_t offset : {OBJECT_X, OBJECT_Y, OBJECT_DEPTH}) {
            MATCH_TRY(lw_at(ctx, V1, S2, offset));
            MATCH_TRY(sw_at(ctx, V1, SP, static_cast<int16_t>(0x20 + (offset - OBJECT_X))));
        }
        li(ctx, A0, DUST_TYPE);
        li(ctx, A1, DUST_TYPE);
        li(ctx, A2, 0);
        steps(ctx, 1);
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030F10);
    }
    PSX_RESUME(0x80030F10)
    PSX_BLOCK(ctx, 0x80030F10, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80030F14);
    }
    PSX_RESUME(0x80030F14)
    PSX_BLOCK(ctx, 0x80030F14, 6) {
        MATCH_TRY(load_regs(ctx, here(), 0x38, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = class: v0 = 0x300, 0x400, 0x500, 0x700 for 0-3, else 0.
//@psx routine game_match::class_speed 0x80030F5C:0x68
//@psx game 0x80030F5C game_match::class_speed
//@psx game-resume 0x80030F68 game_match::class_speed
//@psx game-resume 0x80030F70 game_match::class_speed
//@psx game-resume 0x80030F78 game_match::class_speed
//@psx game-resume 0x80030F80 game_match::class_speed
//@psx game-resume 0x80030F88 game_match::class_speed
//@psx game-resume 0x80030F90 game_match::class_speed
//@psx game-resume 0x80030F98 game_match::class_speed
//@psx game-resume 0x80030F9C game_match::class_speed
void class_speed(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030F5C)
    PSX_BLOCK(ctx, 0x80030F5C, 3) {
        li(ctx, V0, reg(ctx, A0) < 4 ? 1 : 0);
        const bool other = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, other, 0x80030F9C, 0x80030F68);
    }
    PSX_RESUME(0x80030F68)
    PSX_BLOCK(ctx, 0x80030F68, 2) {
        steps(ctx, 1);
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80030F88, 0x80030F70);
    }
    PSX_RESUME(0x80030F70)
    PSX_BLOCK(ctx, 0x80030F70, 2) {
        const bool one = reg(ctx, A0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, one, 0x80030F90, 0x80030F78);
    }
    PSX_RESUME(0x80030F78)
    PSX_BLOCK(ctx, 0x80030F78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x80030F98, 0x80030F80);
    }
    PSX_RESUME(0x80030F80)
    PSX_BLOCK(ctx, 0x80030F80, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x700);
        PSX_GOTO(ctx, 0x80030F9C);
    }
    PSX_RESUME(0x80030F88)
    PSX_BLOCK(ctx, 0x80030F88, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x300);
        PSX_GOTO(ctx, 0x80030F9C);
    }
    PSX_RESUME(0x80030F90)
    PSX_BLOCK(ctx, 0x80030F90, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x400);
        PSX_GOTO(ctx, 0x80030F9C);
    }
    PSX_RESUME(0x80030F98)
    PSX_BLOCK(ctx, 0x80030F98, 1) {
        li(ctx, V0, 0x500);
        PSX_GOTO(ctx, 0x80030F9C);
    }
    PSX_RESUME(0x80030F9C)
    PSX_BLOCK(ctx, 0x80030F9C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Motion enable byte := a0.
//@psx routine game_match::set_motion_enable 0x80030FC4:0xC
//@psx game 0x80030FC4 game_match::set_motion_enable
void set_motion_enable(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030FC4)
    PSX_BLOCK(ctx, 0x80030FC4, 3) {
        steps(ctx, 1);
        sb_at(ctx, A0, GP, GP_MOTION_ENABLE);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = address: v0 = 1 when bit 0x20000 of the word at a0 + 4 is clear.
//@psx routine game_match::not_held_at_edge 0x80030FD0:0x14
//@psx game 0x80030FD0 game_match::not_held_at_edge
void not_held_at_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030FD0)
    PSX_BLOCK(ctx, 0x80030FD0, 5) {
        MATCH_TRY(lw_at(ctx, V0, A0, CONTACT_ATTRIBUTE));
        li(ctx, V1, HELD_AT_EDGE);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
