// The curtain's left polygon between bouts: the cover step (a strip wipes across, then the
// screen darkens), the full-cover set-up and the reveal step (the screen lightens, then the
// strip's left edge slides off). Both steps draw the current buffer's polygon in the last
// ordering-table entry with the draw mode in front of it.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t STEP_FRAME = 0x20, SET_UP_FRAME = 0x18;
constexpr uint32_t STATES = 5;
constexpr uint32_t SLOW = 8, FAST = 16;
constexpr int16_t INPUT_BUTTONS = 6;
constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;
constexpr uint32_t LIGHT = 10, DARK = 255, DARKNESS_STEP = 6;
constexpr int32_t REVEAL_END = 321, LIGHT_END = 11;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8001 = 0x80010000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t TABLE_LO = static_cast<int16_t>(PHASE_TABLE_COVER - HI_0x8001);
constexpr uint32_t OT_ENTRY_31 = 0x80081130 + 0x7C;

// Frame with s0, s1, ra; a3 := second input record; s0 := buffer index; a1 := the left polygon
// of that buffer; s1 := 0; v0 = scratch, t1 = 24 x buffer; v1 = the state byte (18 instructions,
// the branch on the state and its delay slot not included).
bool open_step(CPUState* ctx)
{
    open_frame(ctx, STEP_FRAME);
    if (!sw_at(ctx, S0, SP, 0x10))
        return false;
    lbu_at(ctx, V1, GP, GP_DE_PHASE);
    if (!sw_at(ctx, S1, SP, 0x14) || !sw_at(ctx, RA, SP, 0x18))
        return false;
    li(ctx, A3, reg(ctx, A1));
    li(ctx, V0, HI_0x8008);
    if (!lw_at(ctx, S0, V0, BUFFER_LO))
        return false;
    return true;
}

// sll t1, s0, 1; addu; sll t1, 3; lui a1; addiu a1; addu a1, t1 (6 instructions)
void left_polygon(CPUState* ctx)
{
    li(ctx, T1, reg(ctx, S0) << 1);
    li(ctx, T1, reg(ctx, T1) + reg(ctx, S0));
    li(ctx, T1, reg(ctx, T1) << 3);
    la(ctx, A1, CURTAIN_LEFT);
    li(ctx, A1, reg(ctx, A1) + reg(ctx, T1));
}

// The left corner set into the polygon at a1 (16 instructions).
bool copy_left_corners(CPUState* ctx)
{
    for (uint32_t v = 0; v < 4; ++v) {
        if (!lhu_at(ctx, V0, GP, corner(LEFT_X0 + v)) || !sh_at(ctx, V0, A1, static_cast<int16_t>(8 + 4 * v)))
            return false;
        if (!lhu_at(ctx, V0, GP, corner(LEFT_Y0 + v)) || !sh_at(ctx, V0, A1, static_cast<int16_t>(0xA + 4 * v)))
            return false;
    }
    return true;
}

// a0 := entry 31 of buffer s0: li; mult; mflo; lui; addiu; addu (6 instructions)
void entry_31_of_s0(CPUState* ctx)
{
    li(ctx, V1, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, S0, V1);
    mflo(ctx, V1);
    la(ctx, A0, OT_ENTRY_31);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
}

// a1 := the draw-mode packet of buffer s0 (6 instructions)
void draw_mode_of_s0(CPUState* ctx)
{
    li(ctx, V1, reg(ctx, S0) << 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
    li(ctx, V1, reg(ctx, V1) << 2);
    la(ctx, A1, OVERLAY_DRAW_MODES);
    li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
}

// move v0, s1; lw ra; lw s1; lw s0; jr ra; addiu sp (6 instructions)
bool close_step(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, S1));
    if (!lw_at(ctx, RA, SP, 0x18) || !lw_at(ctx, S1, SP, 0x14) || !lw_at(ctx, S0, SP, 0x10))
        return false;
    steps(ctx, 1); // jr ra
    close_frame(ctx, STEP_FRAME);
    return true;
}

// lhu v0, 6(input); nop; bnez v0, fast; li v1, 16 (4 instructions): true when the buttons are down
bool buttons_down(CPUState* ctx, uint32_t input, bool* down)
{
    if (!lhu_at(ctx, V0, input, INPUT_BUTTONS))
        return false;
    steps(ctx, 2); // nop; bnez v0
    *down = reg(ctx, V0) != 0;
    li(ctx, V1, FAST);
    return true;
}

} // namespace

// One frame of the cover: state below 5 jumps through the game's table at 0x80011480 (wipe,
// darken, done, draw only), any other state only draws; v0 = s1.
//@psx routine game_effects::curtain_cover 0x8003B954:0x64
//@psx game 0x8003B954 game_effects::curtain_cover
//@psx game-resume 0x8003B99C game_effects::curtain_cover
void curtain_cover(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CURTAIN_COVER)
    PSX_BLOCK(ctx, 0x8003B954, 18) {
        FX_TRY(open_step(ctx));
        li(ctx, V0, reg(ctx, V1) < STATES ? 1 : 0);
        left_polygon(ctx);
        li(ctx, S1, 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, COVER_DRAW, 0x8003B99C);
    }
    PSX_RESUME(0x8003B99C)
    PSX_BLOCK(ctx, 0x8003B99C, 7) {
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V0, HI_0x8001);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, V0, TABLE_LO));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The cover step's code from its wipe case on (entered at a table entry or at one of its
// resume points, with the frame, a0, a1, a3, s0 and s1 the first block left).
//@psx alias game_effects::cover_states 0x8003B9B8:0x1A0
//@psx game 0x8003B9B8 game_effects::cover_states
//@psx game-resume 0x8003B9C8 game_effects::cover_states
//@psx game-resume 0x8003B9D8 game_effects::cover_states
//@psx game-resume 0x8003B9DC game_effects::cover_states
//@psx game-resume 0x8003BA04 game_effects::cover_states
//@psx game 0x8003BA20 game_effects::cover_states
//@psx game-resume 0x8003BA44 game_effects::cover_states
//@psx game-resume 0x8003BA5C game_effects::cover_states
//@psx game 0x8003BA78 game_effects::cover_states
//@psx game 0x8003BA7C game_effects::cover_states
//@psx game-resume 0x8003BA80 game_effects::cover_states
//@psx game-resume 0x8003BAE0 game_effects::cover_states
//@psx game-resume 0x8003BB18 game_effects::cover_states
void cover_states(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // ---- state 0: wipe, the right edge advances ----
    PSX_ALIAS_ENTRY(0x8003B9B8)
    PSX_BLOCK(ctx, 0x8003B9B8, 4) {
        bool down = false;
        FX_TRY(buttons_down(ctx, A0, &down));
        PSX_BRANCH(ctx, down, 0x8003B9DC, 0x8003B9C8);
    }
    PSX_RESUME(0x8003B9C8)
    PSX_BLOCK(ctx, 0x8003B9C8, 4) {
        bool down = false;
        FX_TRY(buttons_down(ctx, A3, &down));
        PSX_BRANCH(ctx, down, 0x8003B9DC, 0x8003B9D8);
    }
    PSX_RESUME(0x8003B9D8)
    PSX_BLOCK(ctx, 0x8003B9D8, 1) {
        li(ctx, V1, SLOW);
        PSX_GOTO(ctx, 0x8003B9DC);
    }
    PSX_RESUME(0x8003B9DC)
    PSX_BLOCK(ctx, 0x8003B9DC, 10) {
        FX_TRY(lhu_at(ctx, V0, GP, corner(LEFT_X0 + 1)));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_X0 + 1)));
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_X0 + 3)));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(SCREEN_W) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003BA80, 0x8003BA04);
    }
    PSX_RESUME(0x8003BA04)
    PSX_BLOCK(ctx, 0x8003BA04, 7) {
        li(ctx, V0, LIGHT);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        lbu_at(ctx, V0, GP, GP_DE_PHASE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003BA80);
    }
    // ---- state 1: darken ----
    PSX_ALIAS_ENTRY(0x8003BA20)
    PSX_BLOCK(ctx, 0x8003BA20, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + DARKNESS_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(DARK) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003BA5C, 0x8003BA44);
    }
    PSX_RESUME(0x8003BA44)
    PSX_BLOCK(ctx, 0x8003BA44, 6) {
        li(ctx, V0, DARK);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        lbu_at(ctx, V0, GP, GP_DE_PHASE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003BA5C);
    }
    PSX_RESUME(0x8003BA5C)
    PSX_BLOCK(ctx, 0x8003BA5C, 6) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // nop
        sb_at(ctx, V0, A1, 4);
        sb_at(ctx, V0, A1, 5);
        steps(ctx, 1); // j
        sb_at(ctx, V0, A1, 6);
        PSX_GOTO(ctx, 0x8003BA80);
    }
    // ---- state 2: done ----
    PSX_ALIAS_ENTRY(0x8003BA78)
    PSX_BLOCK(ctx, 0x8003BA78, 1) {
        li(ctx, S1, 1);
        PSX_GOTO(ctx, 0x8003BA7C);
    }
    // ---- draw only ----
    PSX_ALIAS_ENTRY(0x8003BA7C)
    PSX_BLOCK(ctx, 0x8003BA7C, 1) {
        steps(ctx, 1); // nop
        PSX_GOTO(ctx, 0x8003BA80);
    }
    PSX_RESUME(0x8003BA80)
    PSX_BLOCK(ctx, 0x8003BA80, 24) {
        FX_TRY(copy_left_corners(ctx));
        entry_31_of_s0(ctx);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003BAE0);
    }
    PSX_RESUME(0x8003BAE0)
    PSX_BLOCK(ctx, 0x8003BAE0, 14) {
        entry_31_of_s0(ctx);
        draw_mode_of_s0(ctx);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003BB18);
    }
    PSX_RESUME(0x8003BB18)
    PSX_BLOCK(ctx, 0x8003BB18, 6) {
        FX_TRY(close_step(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// The left corner set over the whole screen, state 0, darkness 255, then fight_active := 0.
//@psx routine game_effects::curtain_full_cover 0x8003BB58:0x54
//@psx game 0x8003BB58 game_effects::curtain_full_cover
//@psx game-resume 0x8003BB9C game_effects::curtain_full_cover
void curtain_full_cover(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CURTAIN_FULL_COVER)
    PSX_BLOCK(ctx, 0x8003BB58, 17) {
        open_frame(ctx, SET_UP_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, V0, SCREEN_H);
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0 + 2)));
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0 + 3)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_Y0)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_X0)));
        li(ctx, V1, SCREEN_W);
        FX_TRY(sh_at(ctx, V1, GP, corner(LEFT_X0 + 1)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_Y0 + 1)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_X0 + 2)));
        FX_TRY(sh_at(ctx, V1, GP, corner(LEFT_X0 + 3)));
        sb_at(ctx, ZERO, GP, GP_DE_PHASE);
        li(ctx, V0, DARK);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003BB9C);
    }
    PSX_RESUME(0x8003BB9C)
    PSX_BLOCK(ctx, 0x8003BB9C, 4) {
        FX_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, SET_UP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of the reveal: state 0 lightens to 10, state 1 moves the left edge until it
// passes 320, state 2 gives 1; every call colours, copies and links the current polygon.
//@psx routine game_effects::curtain_reveal 0x8003BBAC:0x208
//@psx game 0x8003BBAC game_effects::curtain_reveal
//@psx game-resume 0x8003BBF4 game_effects::curtain_reveal
//@psx game-resume 0x8003BC00 game_effects::curtain_reveal
//@psx game-resume 0x8003BC24 game_effects::curtain_reveal
//@psx game-resume 0x8003BC38 game_effects::curtain_reveal
//@psx game-resume 0x8003BC44 game_effects::curtain_reveal
//@psx game-resume 0x8003BC4C game_effects::curtain_reveal
//@psx game-resume 0x8003BC5C game_effects::curtain_reveal
//@psx game-resume 0x8003BC6C game_effects::curtain_reveal
//@psx game-resume 0x8003BC70 game_effects::curtain_reveal
//@psx game-resume 0x8003BC9C game_effects::curtain_reveal
//@psx game-resume 0x8003BCAC game_effects::curtain_reveal
//@psx game-resume 0x8003BD20 game_effects::curtain_reveal
//@psx game-resume 0x8003BD58 game_effects::curtain_reveal
void curtain_reveal(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CURTAIN_REVEAL)
    PSX_BLOCK(ctx, 0x8003BBAC, 18) {
        FX_TRY(open_step(ctx));
        li(ctx, V0, 1);
        left_polygon(ctx);
        li(ctx, S1, 0);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8003BC4C, 0x8003BBF4);
    }
    PSX_RESUME(0x8003BBF4)
    PSX_BLOCK(ctx, 0x8003BBF4, 3) {
        li(ctx, V0, reg(ctx, V1) < 2 ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003BC38, 0x8003BC00);
    }
    // ---- state 0: lighten ----
    PSX_RESUME(0x8003BC00)
    PSX_BLOCK(ctx, 0x8003BC00, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - DARKNESS_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < LIGHT_END ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003BCAC, 0x8003BC24);
    }
    PSX_RESUME(0x8003BC24)
    PSX_BLOCK(ctx, 0x8003BC24, 5) {
        li(ctx, V0, LIGHT);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, V0, 1);
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003BCAC);
    }
    // ---- state 2: done; others: nothing ----
    PSX_RESUME(0x8003BC38)
    PSX_BLOCK(ctx, 0x8003BC38, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003BCAC, 0x8003BC44);
    }
    PSX_RESUME(0x8003BC44)
    PSX_BLOCK(ctx, 0x8003BC44, 2) {
        steps(ctx, 1); // j
        li(ctx, S1, 1);
        PSX_GOTO(ctx, 0x8003BCAC);
    }
    // ---- state 1: wipe away, the left edge advances ----
    PSX_RESUME(0x8003BC4C)
    PSX_BLOCK(ctx, 0x8003BC4C, 4) {
        bool down = false;
        FX_TRY(buttons_down(ctx, A0, &down));
        PSX_BRANCH(ctx, down, 0x8003BC70, 0x8003BC5C);
    }
    PSX_RESUME(0x8003BC5C)
    PSX_BLOCK(ctx, 0x8003BC5C, 4) {
        bool down = false;
        FX_TRY(buttons_down(ctx, A3, &down));
        PSX_BRANCH(ctx, down, 0x8003BC70, 0x8003BC6C);
    }
    PSX_RESUME(0x8003BC6C)
    PSX_BLOCK(ctx, 0x8003BC6C, 1) {
        li(ctx, V1, SLOW);
        PSX_GOTO(ctx, 0x8003BC70);
    }
    PSX_RESUME(0x8003BC70)
    PSX_BLOCK(ctx, 0x8003BC70, 11) {
        FX_TRY(lhu_at(ctx, V0, GP, corner(LEFT_X0)));
        FX_TRY(lhu_at(ctx, T0, GP, corner(LEFT_X0 + 2)));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_X0)));
        FX_TRY(sh_at(ctx, T0, GP, corner(LEFT_X0 + 2)));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < REVEAL_END ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003BCAC, 0x8003BC9C);
    }
    PSX_RESUME(0x8003BC9C)
    PSX_BLOCK(ctx, 0x8003BC9C, 4) {
        lbu_at(ctx, V0, GP, GP_DE_PHASE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003BCAC);
    }
    // ---- every state: colour, corners, links ----
    PSX_RESUME(0x8003BCAC)
    PSX_BLOCK(ctx, 0x8003BCAC, 29) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // nop
        sb_at(ctx, V0, A1, 4);
        sb_at(ctx, V0, A1, 5);
        sb_at(ctx, V0, A1, 6);
        FX_TRY(copy_left_corners(ctx));
        entry_31_of_s0(ctx);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003BD20);
    }
    PSX_RESUME(0x8003BD20)
    PSX_BLOCK(ctx, 0x8003BD20, 14) {
        entry_31_of_s0(ctx);
        draw_mode_of_s0(ctx);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003BD58);
    }
    PSX_RESUME(0x8003BD58)
    PSX_BLOCK(ctx, 0x8003BD58, 6) {
        FX_TRY(close_step(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
