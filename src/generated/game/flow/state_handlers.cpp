// Small mode routines of the game-state machine: two screen runners that drain the disc loader
// and call a screen loaded at run time, the effect state and the plain next state 16.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 40;
constexpr int16_t FRAME_S0 = 16, FRAME_RA = 32;
constexpr uint32_t NEXT_STATE = 16;

// addiu sp, -40; sw s0-s3, ra; move s3, a0; la s2, loader state; li s1, -1; move s0, zero
bool open_runner(CPUState* ctx)
{
    open_frame(ctx, FRAME);
    if (!save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3, RA}))
        return false;
    li(ctx, S3, reg(ctx, A0));
    la(ctx, S2, LOADER_STATE);
    li(ctx, S1, 0xFFFFFFFF);
    li(ctx, S0, 0);
    return true;
}

// lw v0, 0(s2); nop; beq v0, s1; slti v1, v0, 28
bool drain_read(CPUState* ctx)
{
    if (!lw_at(ctx, V0, S2, 0))
        return false;
    steps(ctx, 2);
    li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LOADER_STOP) ? 1 : 0);
    return true;
}

// li v0, 16; lw ra, s0-s3; jr ra; addiu sp, 40
bool close_runner(CPUState* ctx)
{
    li(ctx, V0, NEXT_STATE);
    if (!lw_at(ctx, RA, SP, FRAME_RA) || !load_regs(ctx, here(), FRAME_S0 + 12, {S3}) ||
        !load_regs(ctx, here(), FRAME_S0 + 8, {S2}) || !load_regs(ctx, here(), FRAME_S0 + 4, {S1}) ||
        !load_regs(ctx, here(), FRAME_S0, {S0}))
        return false;
    steps(ctx, 1);
    close_frame(ctx, FRAME);
    return true;
}

} // namespace

// Loader drain; selector 6; the screen at 0x800B4154 with a0 = the record; next state 16.
//@psx routine game_flow::module_screen_6 0x80017150:0xAC
//@psx game 0x80017150 game_flow::module_screen_6
//@psx game-resume 0x8001717C game_flow::module_screen_6
//@psx game-resume 0x800171A4 game_flow::module_screen_6
//@psx game-resume 0x800171AC game_flow::module_screen_6
//@psx game-resume 0x800171CC game_flow::module_screen_6
void module_screen_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODULE_SCREEN_6)
    PSX_BLOCK(ctx, 0x80017150, 11) {
        FLOW_TRY(open_runner(ctx));
        PSX_GOTO(ctx, 0x8001717C);
    }
    PSX_RESUME(0x8001717C) // drain: pass head
    PSX_BLOCK(ctx, 0x8001717C, 4) {
        FLOW_TRY(drain_read(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x800171BC, 0x8001718C);
    }
    PSX_RESUME(0x8001718C)
    PSX_BLOCK(ctx, 0x8001718C, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017198, 0x80017194);
    }
    PSX_RESUME(0x80017194)
    PSX_BLOCK(ctx, 0x80017194, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x80017198);
    }
    PSX_RESUME(0x80017198)
    PSX_BLOCK(ctx, 0x80017198, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x800171A4);
    }
    PSX_RESUME(0x800171A4)
    PSX_BLOCK(ctx, 0x800171A4, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x800171AC);
    }
    PSX_RESUME(0x800171AC)
    PSX_BLOCK(ctx, 0x800171AC, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001717C, 0x800171B8);
    }
    PSX_RESUME(0x800171B8)
    PSX_BLOCK(ctx, 0x800171B8, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, 0));
        PSX_GOTO(ctx, 0x800171BC);
    }
    PSX_RESUME(0x800171BC)
    PSX_BLOCK(ctx, 0x800171BC, 4) {
        li(ctx, V0, 6);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_6_ENTRY, 0x800171CC);
    }
    PSX_RESUME(0x800171CC)
    PSX_BLOCK(ctx, 0x800171CC, 8) {
        FLOW_TRY(close_runner(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Loader drain; selector 7; the screen at 0x800B47D0 with a0 = the record; next state 16.
//@psx routine game_flow::module_screen_7 0x800171FC:0xAC
//@psx game 0x800171FC game_flow::module_screen_7
//@psx game-resume 0x80017228 game_flow::module_screen_7
//@psx game-resume 0x80017250 game_flow::module_screen_7
//@psx game-resume 0x80017258 game_flow::module_screen_7
//@psx game-resume 0x80017278 game_flow::module_screen_7
void module_screen_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODULE_SCREEN_7)
    PSX_BLOCK(ctx, 0x800171FC, 11) {
        FLOW_TRY(open_runner(ctx));
        PSX_GOTO(ctx, 0x80017228);
    }
    PSX_RESUME(0x80017228) // drain: pass head
    PSX_BLOCK(ctx, 0x80017228, 4) {
        FLOW_TRY(drain_read(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80017268, 0x80017238);
    }
    PSX_RESUME(0x80017238)
    PSX_BLOCK(ctx, 0x80017238, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017244, 0x80017240);
    }
    PSX_RESUME(0x80017240)
    PSX_BLOCK(ctx, 0x80017240, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x80017244);
    }
    PSX_RESUME(0x80017244)
    PSX_BLOCK(ctx, 0x80017244, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x80017250);
    }
    PSX_RESUME(0x80017250)
    PSX_BLOCK(ctx, 0x80017250, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80017258);
    }
    PSX_RESUME(0x80017258)
    PSX_BLOCK(ctx, 0x80017258, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80017228, 0x80017264);
    }
    PSX_RESUME(0x80017264)
    PSX_BLOCK(ctx, 0x80017264, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, 0));
        PSX_GOTO(ctx, 0x80017268);
    }
    PSX_RESUME(0x80017268)
    PSX_BLOCK(ctx, 0x80017268, 4) {
        li(ctx, V0, 7);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_7_ENTRY, 0x80017278);
    }
    PSX_RESUME(0x80017278)
    PSX_BLOCK(ctx, 0x80017278, 8) {
        FLOW_TRY(close_runner(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Calls 0x800513DC, ignores its answer; next state 14.
//@psx routine game_flow::effect_state 0x800172A8:0x20
//@psx game 0x800172A8 game_flow::effect_state
//@psx game-resume 0x800172B8 game_flow::effect_state
void effect_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_STATE)
    PSX_BLOCK(ctx, 0x800172A8, 4) {
        open_frame(ctx, 24);
        FLOW_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, EFFECT_STEP, 0x800172B8);
    }
    PSX_RESUME(0x800172B8)
    PSX_BLOCK(ctx, 0x800172B8, 4) {
        FLOW_TRY(lw_at(ctx, RA, SP, 16));
        li(ctx, V0, 14);
        steps(ctx, 1); // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Next state 16.
//@psx routine game_flow::state_16 0x800172C8:0x8
//@psx game 0x800172C8 game_flow::state_16
void state_16(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STATE_16)
    PSX_BLOCK(ctx, 0x800172C8, 2) {
        steps(ctx, 1); // jr ra
        li(ctx, V0, NEXT_STATE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
