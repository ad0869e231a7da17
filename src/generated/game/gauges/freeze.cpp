// The freeze countdown: a 50-frame pause that side actions start; each step holds the round
// timer while it runs and releases it on its last frame. Starts, step, reset and accessors.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t FREEZE_FRAMES = 50, FREEZE_SOUND = 0x23;
constexpr int16_t RECORD_COUNTDOWN = 0x2C8;
constexpr int16_t ENTRY_CODE = 0x4C, ENTRY_LAST_CODE = 0x50;

// Both side entries' codes cleared, the side, 50 frames and the latch stored, then the first
// per-side byte cleared: sw zero x4; sb s3, side; li v0, 50; sh v0, count; sb zero, latch;
// move a0, zero; jal; move a1, zero (11).
bool arm_freeze(CPUState* ctx)
{
    if (!sw_at(ctx, ZERO, S1, ENTRY_LAST_CODE) || !sw_at(ctx, ZERO, S1, ENTRY_CODE) ||
        !sw_at(ctx, ZERO, S0, ENTRY_LAST_CODE) || !sw_at(ctx, ZERO, S0, ENTRY_CODE))
        return false;
    sb_gp(ctx, S3, FREEZE_SIDE);
    li(ctx, V0, FREEZE_FRAMES);
    if (!sh_gp(ctx, V0, FREEZE_COUNT))
        return false;
    sb_gp(ctx, ZERO, FREEZE_LATCH);
    li(ctx, A0, 0);
    steps(ctx, 1);
    li(ctx, A1, 0);
    return true;
}

// li a0, side; jal; move a1, zero
void side_byte_call(CPUState* ctx, uint32_t side)
{
    li(ctx, A0, side);
    steps(ctx, 1);
    li(ctx, A1, 0);
}

// li a0, 3; li a1, 2; li a2, 0x23; jal sound; nop
void freeze_sound(CPUState* ctx)
{
    li(ctx, A0, 3);
    li(ctx, A1, 2);
    li(ctx, A2, FREEZE_SOUND);
    steps(ctx, 2);
}

// addiu sp, -40; sw s0-s3, ra; move s3, a0; lh v0, side 0's vitality; nop; beqz v0, out; nop
bool open_start(CPUState* ctx)
{
    open_frame(ctx, 40);
    if (!save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}))
        return false;
    li(ctx, S3, reg(ctx, A0));
    if (!lh_gp(ctx, V0, SIDE_RECORDS, true))
        return false;
    steps(ctx, 3);
    return true;
}

// lh v0, side 1's vitality; nop; beqz v0, out; nop; jal side entry; move a0, zero
bool second_vitality(CPUState* ctx)
{
    if (!lh_gp(ctx, V0, SIDE_RECORD_1, true))
        return false;
    steps(ctx, 4);
    li(ctx, A0, 0);
    return true;
}

// lw ra; lw s3-s0; jr ra; addiu sp, 40
bool close_start(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 32) || !load_regs(ctx, here(), 16, {S0, S1, S2, S3}))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 40);
    return true;
}

} // namespace

// Empty.
//@psx routine game_gauges::freeze_idle 0x80046054:0x8
//@psx game 0x80046054 game_gauges::freeze_idle
void freeze_idle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_IDLE)
    PSX_BLOCK(ctx, 0x80046054, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First-frame latch := low byte of a0.
//@psx routine game_gauges::set_freeze_latch 0x8004605C:0xC
//@psx game 0x8004605C game_gauges::set_freeze_latch
void set_freeze_latch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FREEZE_LATCH)
    // jr ra; sb a0, latch; nop
    PSX_BLOCK(ctx, 0x8004605C, 3) {
        steps(ctx, 1);
        sb_gp(ctx, A0, FREEZE_LATCH);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the latch.
//@psx routine game_gauges::freeze_latch 0x80046068:0xC
//@psx game 0x80046068 game_gauges::freeze_latch
void freeze_latch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_LATCH_VALUE)
    // lbu v0, latch; jr ra; nop
    PSX_BLOCK(ctx, 0x80046068, 3) {
        lb_gp(ctx, V0, FREEZE_LATCH, false);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Countdown := 0, running flag := 0.
//@psx routine game_gauges::reset_freeze 0x80046074:0x10
//@psx game 0x80046074 game_gauges::reset_freeze
void reset_freeze(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_FREEZE)
    // sh zero, count; jr ra; sb zero, running; nop
    PSX_BLOCK(ctx, 0x80046074, 4) {
        GAUGE_TRY(sh_gp(ctx, ZERO, FREEZE_COUNT));
        steps(ctx, 1);
        sb_gp(ctx, ZERO, FREEZE_RUNNING);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the countdown, sign-extended.
//@psx routine game_gauges::freeze_countdown 0x80046084:0xC
//@psx game 0x80046084 game_gauges::freeze_countdown
void freeze_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_COUNTDOWN)
    // lh v0, count; jr ra; nop
    PSX_BLOCK(ctx, 0x80046084, 3) {
        GAUGE_TRY(lh_gp(ctx, V0, FREEZE_COUNT, true));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side. Starts a freeze when both vitalities are non-zero; clears both records' +0x2C8.
// s0/s1 the side entries 1/0, s3 the side.
//@psx routine game_gauges::start_freeze 0x80046090:0x108
//@psx game 0x80046090 game_gauges::start_freeze
//@psx game-resume 0x800460BC game_gauges::start_freeze
//@psx game-resume 0x800460D4 game_gauges::start_freeze
//@psx game-resume 0x800460E0 game_gauges::start_freeze
//@psx game-resume 0x800460F4 game_gauges::start_freeze
//@psx game-resume 0x800460FC game_gauges::start_freeze
//@psx game-resume 0x80046128 game_gauges::start_freeze
//@psx game-resume 0x80046134 game_gauges::start_freeze
//@psx game-resume 0x80046140 game_gauges::start_freeze
//@psx game-resume 0x8004614C game_gauges::start_freeze
//@psx game-resume 0x80046158 game_gauges::start_freeze
//@psx game-resume 0x80046164 game_gauges::start_freeze
//@psx game-resume 0x80046178 game_gauges::start_freeze
//@psx game-resume 0x8004617C game_gauges::start_freeze
void start_freeze(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_FREEZE)
    PSX_BLOCK(ctx, 0x80046090, 11) {
        GAUGE_TRY(open_start(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004617C, 0x800460BC);
    }
    PSX_RESUME(0x800460BC)
    PSX_BLOCK(ctx, 0x800460BC, 6) {
        GAUGE_TRY(second_vitality(ctx));
        if (reg(ctx, V0) == 0)
            PSX_GOTO(ctx, 0x8004617C);
        PSX_CALL(ctx, SIDE_ENTRY, 0x800460D4);
    }
    // move s1, v0; jal side entry; li a0, 1
    PSX_RESUME(0x800460D4)
    PSX_BLOCK(ctx, 0x800460D4, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_ENTRY, 0x800460E0);
    }
    // move s0, v0; sh zero, +0x2C8 of both records; jal flag 0x40; addiu a0, gp, record 0
    PSX_RESUME(0x800460E0)
    PSX_BLOCK(ctx, 0x800460E0, 5) {
        li(ctx, S0, reg(ctx, V0));
        GAUGE_TRY(sh_gp(ctx, ZERO, SIDE_RECORDS + RECORD_COUNTDOWN));
        GAUGE_TRY(sh_gp(ctx, ZERO, SIDE_RECORD_1 + RECORD_COUNTDOWN));
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS);
        PSX_CALL(ctx, SET_FLAG_40, 0x800460F4);
    }
    // jal flag 0x40; addiu a0, gp, record 1
    PSX_RESUME(0x800460F4)
    PSX_BLOCK(ctx, 0x800460F4, 2) {
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORD_1);
        PSX_CALL(ctx, SET_FLAG_40, 0x800460FC);
    }
    PSX_RESUME(0x800460FC)
    PSX_BLOCK(ctx, 0x800460FC, 11) {
        GAUGE_TRY(arm_freeze(ctx));
        PSX_CALL(ctx, SET_BYTE_EDA, 0x80046128);
    }
    PSX_RESUME(0x80046128)
    PSX_BLOCK(ctx, 0x80046128, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDA, 0x80046134);
    }
    PSX_RESUME(0x80046134)
    PSX_BLOCK(ctx, 0x80046134, 3) {
        side_byte_call(ctx, 0);
        PSX_CALL(ctx, SET_BYTE_EDC, 0x80046140);
    }
    PSX_RESUME(0x80046140)
    PSX_BLOCK(ctx, 0x80046140, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDC, 0x8004614C);
    }
    PSX_RESUME(0x8004614C)
    PSX_BLOCK(ctx, 0x8004614C, 3) {
        side_byte_call(ctx, 0);
        PSX_CALL(ctx, SET_BYTE_EDE, 0x80046158);
    }
    PSX_RESUME(0x80046158)
    PSX_BLOCK(ctx, 0x80046158, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDE, 0x80046164);
    }
    PSX_RESUME(0x80046164)
    PSX_BLOCK(ctx, 0x80046164, 5) {
        freeze_sound(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80046178);
    }
    PSX_RESUME(0x80046178)
    PSX_BLOCK(ctx, 0x80046178, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8004617C);
    }
    PSX_RESUME(0x8004617C)
    PSX_BLOCK(ctx, 0x8004617C, 7) {
        GAUGE_TRY(close_start(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The same start without clearing the records' +0x2C8.
//@psx routine game_gauges::start_freeze_keeping_countdowns 0x80046198:0x100
//@psx game 0x80046198 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x800461C4 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x800461DC game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x800461E8 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x800461F4 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x800461FC game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046228 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046234 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046240 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x8004624C game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046258 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046264 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x80046278 game_gauges::start_freeze_keeping_countdowns
//@psx game-resume 0x8004627C game_gauges::start_freeze_keeping_countdowns
void start_freeze_keeping_countdowns(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_FREEZE_KEEP)
    PSX_BLOCK(ctx, 0x80046198, 11) {
        GAUGE_TRY(open_start(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004627C, 0x800461C4);
    }
    PSX_RESUME(0x800461C4)
    PSX_BLOCK(ctx, 0x800461C4, 6) {
        GAUGE_TRY(second_vitality(ctx));
        if (reg(ctx, V0) == 0)
            PSX_GOTO(ctx, 0x8004627C);
        PSX_CALL(ctx, SIDE_ENTRY, 0x800461DC);
    }
    PSX_RESUME(0x800461DC)
    PSX_BLOCK(ctx, 0x800461DC, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_ENTRY, 0x800461E8);
    }
    // move s0, v0; jal flag 0x40; addiu a0, gp, record 0
    PSX_RESUME(0x800461E8)
    PSX_BLOCK(ctx, 0x800461E8, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS);
        PSX_CALL(ctx, SET_FLAG_40, 0x800461F4);
    }
    PSX_RESUME(0x800461F4)
    PSX_BLOCK(ctx, 0x800461F4, 2) {
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORD_1);
        PSX_CALL(ctx, SET_FLAG_40, 0x800461FC);
    }
    PSX_RESUME(0x800461FC)
    PSX_BLOCK(ctx, 0x800461FC, 11) {
        GAUGE_TRY(arm_freeze(ctx));
        PSX_CALL(ctx, SET_BYTE_EDA, 0x80046228);
    }
    PSX_RESUME(0x80046228)
    PSX_BLOCK(ctx, 0x80046228, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDA, 0x80046234);
    }
    PSX_RESUME(0x80046234)
    PSX_BLOCK(ctx, 0x80046234, 3) {
        side_byte_call(ctx, 0);
        PSX_CALL(ctx, SET_BYTE_EDC, 0x80046240);
    }
    PSX_RESUME(0x80046240)
    PSX_BLOCK(ctx, 0x80046240, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDC, 0x8004624C);
    }
    PSX_RESUME(0x8004624C)
    PSX_BLOCK(ctx, 0x8004624C, 3) {
        side_byte_call(ctx, 0);
        PSX_CALL(ctx, SET_BYTE_EDE, 0x80046258);
    }
    PSX_RESUME(0x80046258)
    PSX_BLOCK(ctx, 0x80046258, 3) {
        side_byte_call(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_EDE, 0x80046264);
    }
    PSX_RESUME(0x80046264)
    PSX_BLOCK(ctx, 0x80046264, 5) {
        freeze_sound(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80046278);
    }
    PSX_RESUME(0x80046278)
    PSX_BLOCK(ctx, 0x80046278, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8004627C);
    }
    PSX_RESUME(0x8004627C)
    PSX_BLOCK(ctx, 0x8004627C, 7) {
        GAUGE_TRY(close_start(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One step: v0 = the running flag. The round timer is held while the countdown is above 0 and
// let run when it reaches 0; a timer at 0 ends the freeze (-1).
//@psx routine game_gauges::step_freeze 0x80046298:0x74
//@psx game 0x80046298 game_gauges::step_freeze
//@psx game-resume 0x800462AC game_gauges::step_freeze
//@psx game-resume 0x800462B4 game_gauges::step_freeze
//@psx game-resume 0x800462BC game_gauges::step_freeze
//@psx game-resume 0x800462CC game_gauges::step_freeze
//@psx game-resume 0x800462D0 game_gauges::step_freeze
//@psx game-resume 0x800462D8 game_gauges::step_freeze
//@psx game-resume 0x800462E0 game_gauges::step_freeze
//@psx game-resume 0x800462F0 game_gauges::step_freeze
//@psx game-resume 0x800462F8 game_gauges::step_freeze
void step_freeze(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_FREEZE)
    // addiu sp, -24; sw ra; sb zero, running; jal seconds left; nop
    PSX_BLOCK(ctx, 0x80046298, 5) {
        open_frame(ctx, 24);
        GAUGE_TRY(sw_at(ctx, RA, SP, 16));
        sb_gp(ctx, ZERO, FREEZE_RUNNING);
        steps(ctx, 2);
        PSX_CALL(ctx, TIMER_SECONDS_LEFT, 0x800462AC);
    }
    // bnez v0, count; li v1, -1
    PSX_RESUME(0x800462AC)
    PSX_BLOCK(ctx, 0x800462AC, 2) {
        steps(ctx, 1);
        li(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800462BC, 0x800462B4);
    }
    // sh v1, count; nop
    PSX_RESUME(0x800462B4)
    PSX_BLOCK(ctx, 0x800462B4, 2) {
        GAUGE_TRY(sh_gp(ctx, V1, FREEZE_COUNT));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800462BC);
    }
    // lh v0, count; li v1, -1; beq v0, v1, test; addiu v0, -1
    PSX_RESUME(0x800462BC)
    PSX_BLOCK(ctx, 0x800462BC, 4) {
        GAUGE_TRY(lh_gp(ctx, V0, FREEZE_COUNT, true));
        li(ctx, V1, 0xFFFFFFFFu);
        const bool idle = reg(ctx, V0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, idle, 0x800462D0, 0x800462CC);
    }
    PSX_RESUME(0x800462CC)
    PSX_BLOCK(ctx, 0x800462CC, 1) {
        GAUGE_TRY(sh_gp(ctx, V0, FREEZE_COUNT));
        PSX_GOTO(ctx, 0x800462D0);
    }
    // lh v0, count; nop
    PSX_RESUME(0x800462D0)
    PSX_BLOCK(ctx, 0x800462D0, 2) {
        GAUGE_TRY(lh_gp(ctx, V0, FREEZE_COUNT, true));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800462D8);
    }
    // bltz v0, out; nop
    PSX_RESUME(0x800462D8)
    PSX_BLOCK(ctx, 0x800462D8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0x800462F8, 0x800462E0);
    }
    // sltiu a0, v0, 1; jal run flag; nop; nop (0 holds the timer above 0, 1 releases it at 0)
    PSX_RESUME(0x800462E0)
    PSX_BLOCK(ctx, 0x800462E0, 4) {
        li(ctx, A0, reg(ctx, V0) == 0 ? 1 : 0);
        steps(ctx, 3);
        PSX_CALL(ctx, SET_TIMER_RUN, 0x800462F0);
    }
    // li v0, 1; sb v0, running
    PSX_RESUME(0x800462F0)
    PSX_BLOCK(ctx, 0x800462F0, 2) {
        li(ctx, V0, 1);
        sb_gp(ctx, V0, FREEZE_RUNNING);
        PSX_GOTO(ctx, 0x800462F8);
    }
    // lbu v0, running; lw ra; addiu sp, 24; jr ra; nop
    PSX_RESUME(0x800462F8)
    PSX_BLOCK(ctx, 0x800462F8, 5) {
        lb_gp(ctx, V0, FREEZE_RUNNING, false);
        GAUGE_TRY(lw_at(ctx, RA, SP, 16));
        close_frame(ctx, 24);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
