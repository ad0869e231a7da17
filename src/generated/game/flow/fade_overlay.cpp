// The fade overlay: a full-screen flat quad with subtractive semi-transparency in the last
// ordering-table entry, its set-up for both display buffers, the fade step that raises its
// level by 16 up to 255, and the hold that keeps it at full level.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t FULL_LEVEL = 255, LEVEL_STEP = 16, HOLD_FRAMES = 3;
constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;
constexpr uint32_t QUAD_BYTES = 24, MODE_BYTES = 12;
constexpr uint32_t DRAW_PAGE_MODE = 2; // background minus foreground
// estimate: lw index; sll/addu/sll, lui, addu for the quad (or mode) and the entry: 8 more
constexpr uint32_t LINK_ARGS = 8;

// Stores the low byte of the fade level into colour byte +offset of the current buffer's quad
// (index and level read again): lw v1; lbu v0; sll; addu; sll; lui at; addu; sb (8).
void colour_byte(CPUState* ctx, int16_t offset)
{
    lw(ctx, here(), V1, GP, GP_BUFFER_INDEX);
    lbu_at(ctx, V0, GP, GP_FADE_LEVEL);
    li(ctx, A0, reg(ctx, V1) << 1);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    li(ctx, A0, reg(ctx, A0) << 3);
    li(ctx, AT, hi_part(FADE_QUADS));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, A0));
    sb_at(ctx, V0, AT, static_cast<int16_t>((FADE_QUADS & 0xFFFF) + offset));
}

// The three colour bytes (24 instructions).
void colour_quad(CPUState* ctx)
{
    colour_byte(ctx, 4);
    colour_byte(ctx, 5);
    colour_byte(ctx, 6);
}

// a0 = entry 31 of the current buffer, a1 = its quad (or draw mode); jal; nop (11).
void link_args(CPUState* ctx, bool mode)
{
    lw(ctx, here(), V1, GP, GP_BUFFER_INDEX);
    steps(ctx, LINK_ARGS);
    const uint32_t b = reg(ctx, V1);
    set(ctx, A0, OT_LAST_ENTRY + DISPLAY_BUFFER_BYTES * b);
    set(ctx, A1, mode ? FADE_MODES + MODE_BYTES * b : FADE_QUADS + QUAD_BYTES * b);
    steps(ctx, 2);
}

// move v0, s1; lw ra, s1, s0; jr ra; addiu sp, 32 (6).
bool close_result(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, S1));
    if (!lw_at(ctx, RA, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// Both buffers' quad and draw mode; fade level and hold counter := 0.
//@psx routine game_flow::fade_setup 0x8004C150:0xF4
//@psx game 0x8004C150 game_flow::fade_setup
//@psx game-resume 0x8004C188 game_flow::fade_setup
//@psx game-resume 0x8004C19C game_flow::fade_setup
//@psx game-resume 0x8004C1B4 game_flow::fade_setup
//@psx game-resume 0x8004C1BC game_flow::fade_setup
//@psx game-resume 0x8004C1C8 game_flow::fade_setup
//@psx game-resume 0x8004C1D4 game_flow::fade_setup
void fade_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_SETUP)
    PSX_BLOCK(ctx, 0x8004C150, 14) {
        open_frame(ctx, 48);
        FLOW_TRY(save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, RA}));
        FLOW_TRY(sh_at(ctx, ZERO, GP, GP_FADE_LEVEL));
        FLOW_TRY(sh_at(ctx, ZERO, GP, GP_FADE_HOLD));
        li(ctx, S0, 0);
        la(ctx, S1, FADE_MODES);
        la(ctx, S2, FADE_QUADS);
        PSX_GOTO(ctx, 0x8004C188);
    }
    PSX_RESUME(0x8004C188) // per buffer
    PSX_BLOCK(ctx, 0x8004C188, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, DRAW_PAGE_MODE);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8004C19C);
    }
    PSX_RESUME(0x8004C19C)
    PSX_BLOCK(ctx, 0x8004C19C, 6) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        FLOW_TRY(sw_at(ctx, ZERO, SP, 16));
        PSX_CALL(ctx, SET_DRAW_MODE, 0x8004C1B4);
    }
    PSX_RESUME(0x8004C1B4)
    PSX_BLOCK(ctx, 0x8004C1B4, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_FLAT_QUAD, 0x8004C1BC);
    }
    PSX_RESUME(0x8004C1BC)
    PSX_BLOCK(ctx, 0x8004C1BC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004C1C8);
    }
    PSX_RESUME(0x8004C1C8)
    PSX_BLOCK(ctx, 0x8004C1C8, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004C1D4);
    }
    PSX_RESUME(0x8004C1D4)
    PSX_BLOCK(ctx, 0x8004C1D4, 20) {
        li(ctx, V0, FULL_LEVEL);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, V0, S2, 5);
        sb_at(ctx, V0, S2, 6);
        li(ctx, V1, SCREEN_W);
        FLOW_TRY(sh_at(ctx, ZERO, S2, 8));
        FLOW_TRY(sh_at(ctx, ZERO, S2, 0xA));
        FLOW_TRY(sh_at(ctx, V1, S2, 0xC));
        FLOW_TRY(sh_at(ctx, ZERO, S2, 0xE));
        FLOW_TRY(sh_at(ctx, ZERO, S2, 0x10));
        li(ctx, V0, SCREEN_H);
        FLOW_TRY(sh_at(ctx, V0, S2, 0x12));
        FLOW_TRY(sh_at(ctx, V1, S2, 0x14));
        FLOW_TRY(sh_at(ctx, V0, S2, 0x16));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S1, reg(ctx, S1) + MODE_BYTES);
        li(ctx, S2, reg(ctx, S2) + QUAD_BYTES);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C188, 0x8004C224);
    }
    PSX_RESUME(0x8004C224)
    PSX_BLOCK(ctx, 0x8004C224, 8) {
        FLOW_TRY(lw_at(ctx, RA, SP, 44));
        FLOW_TRY(lw_at(ctx, S4, SP, 40));
        FLOW_TRY(lw_at(ctx, S3, SP, 36));
        FLOW_TRY(lw_at(ctx, S2, SP, 32));
        FLOW_TRY(lw_at(ctx, S1, SP, 28));
        FLOW_TRY(lw_at(ctx, S0, SP, 24));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := the fade level; runs on into the fade step.
//@psx routine game_flow::fade_step_entry 0x8004C244:0x4
//@psx game 0x8004C244 game_flow::fade_step_entry
void fade_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x8004C244, 1) {
        FLOW_TRY(lhu_at(ctx, V0, GP, GP_FADE_LEVEL));
        PSX_RUN_ON(ctx, FADE_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Level := v0 + 16 (held at 255, answer 1 there); colours and links the current buffer's overlay.
//@psx routine game_flow::fade_step 0x8004C248:0x150
//@psx game 0x8004C248 game_flow::fade_step
//@psx game-resume 0x8004C310 game_flow::fade_step
//@psx game-resume 0x8004C33C game_flow::fade_step
void fade_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_STEP)
    PSX_BLOCK(ctx, 0x8004C248, 12) {
        open_frame(ctx, 32);
        FLOW_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, V0, reg(ctx, V0) + LEVEL_STEP);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_FADE_LEVEL));
        li(ctx, S1, 0);
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(FULL_LEVEL) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C284, 0x8004C278);
    }
    PSX_RESUME(0x8004C278)
    PSX_BLOCK(ctx, 0x8004C278, 3) {
        li(ctx, V0, FULL_LEVEL);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_FADE_LEVEL));
        li(ctx, S1, 1);
        PSX_GOTO(ctx, 0x8004C284);
    }
    PSX_RESUME(0x8004C284)
    PSX_BLOCK(ctx, 0x8004C284, 24) {
        colour_quad(ctx);
        PSX_GOTO(ctx, 0x8004C2E4);
    }
    PSX_RESUME(0x8004C2E4)
    PSX_BLOCK(ctx, 0x8004C2E4, 11) {
        link_args(ctx, false);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004C310);
    }
    PSX_RESUME(0x8004C310)
    PSX_BLOCK(ctx, 0x8004C310, 11) {
        link_args(ctx, true);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004C33C);
    }
    PSX_RESUME(0x8004C33C)
    PSX_BLOCK(ctx, 0x8004C33C, 6) {
        FLOW_TRY(close_result(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Level := 255; from the second call after the set-up draws the overlay; counts its calls and
// answers 1 from the third; flips the frame every call.
//@psx routine game_flow::fade_hold 0x8004C398:0x16C
//@psx game 0x8004C398 game_flow::fade_hold
//@psx game-resume 0x8004C44C game_flow::fade_hold
//@psx game-resume 0x8004C478 game_flow::fade_hold
//@psx game-resume 0x8004C4A8 game_flow::fade_hold
void fade_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_HOLD)
    PSX_BLOCK(ctx, 0x8004C398, 10) {
        open_frame(ctx, 32);
        FLOW_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        FLOW_TRY(lh_at(ctx, V1, GP, GP_FADE_HOLD));
        li(ctx, V0, FULL_LEVEL);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_FADE_LEVEL));
        li(ctx, S1, 0);
        steps(ctx, 2); // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8004C478, 0x8004C3C0);
    }
    PSX_RESUME(0x8004C3C0)
    PSX_BLOCK(ctx, 0x8004C3C0, 24) {
        colour_quad(ctx);
        PSX_GOTO(ctx, 0x8004C420);
    }
    PSX_RESUME(0x8004C420)
    PSX_BLOCK(ctx, 0x8004C420, 11) {
        link_args(ctx, false);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004C44C);
    }
    PSX_RESUME(0x8004C44C)
    PSX_BLOCK(ctx, 0x8004C44C, 11) {
        link_args(ctx, true);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004C478);
    }
    PSX_RESUME(0x8004C478) // count
    PSX_BLOCK(ctx, 0x8004C478, 9) {
        FLOW_TRY(lhu_at(ctx, V0, GP, GP_FADE_HOLD));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_FADE_HOLD));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(HOLD_FRAMES) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C4A0, 0x8004C49C);
    }
    PSX_RESUME(0x8004C49C)
    PSX_BLOCK(ctx, 0x8004C49C, 1) {
        li(ctx, S1, 1);
        PSX_GOTO(ctx, 0x8004C4A0);
    }
    PSX_RESUME(0x8004C4A0)
    PSX_BLOCK(ctx, 0x8004C4A0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FLIP, 0x8004C4A8);
    }
    PSX_RESUME(0x8004C4A8)
    PSX_BLOCK(ctx, 0x8004C4A8, 6) {
        FLOW_TRY(close_result(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
