// Overlay graphic C: a banner that opens from a full-width line, narrows to its image, opens to
// full height, plays the winner's sound and holds. The step jumps through the game's phase
// table; the phase code runs in a second body reached through the table's entries.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x30, STEP_FRAME = 0x20;
constexpr uint32_t IMAGE_KEY = 0x56;
constexpr uint32_t PAGE_X = 0x2C0;
constexpr uint32_t FULL = 0xFF, LINE_Y = 120, SCREEN_W = 320, IMAGE_U = 0x97, IMAGE_V = 0x28;
constexpr uint32_t PHASES = 5;
constexpr uint32_t OPENING_HEIGHT = 4, INSET_STEP = 12, INSET_END = 76, FULL_HEIGHT = 28, HEIGHT_STEP = 4;
constexpr uint32_t LEVEL_STEP = 4, LEVEL_END = 127, HOLD_END = 0xBB;
constexpr uint32_t SOUND_OPENING = 0x2A, SOUND_WINNER = 9, SOUND_PAN = 0x40;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8009 = 0x80090000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t PACKET0_LO = static_cast<int16_t>(BANNER_C_PACKETS - HI_0x8009);
constexpr int16_t PACKET1_LO = static_cast<int16_t>(BANNER_C_PACKETS + QUAD_BYTES - HI_0x8009);
constexpr uint32_t DISPLAY_BUFFERS = 0x800810C0;
constexpr uint32_t OT_OFFSET = 0x70, ENTRY_20_OFFSET = 0x50;

// lbu v0, phase(gp); nop; addiu v0, 1; sb v0, phase(gp) (4 instructions)
bool next_phase(CPUState* ctx)
{
    lbu_at(ctx, V0, GP, GP_C_PHASE);
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) + 1);
    sb_at(ctx, V0, GP, GP_C_PHASE);
    return true;
}

} // namespace

// Clears fight_active, writes both buffers' packets as a 320-wide line of height 0 at y 120,
// then resets the phase bytes. s0 = packet, s1 = buffer, s2..s5 = 0xFF, 120, 320, 0x97.
//@psx routine game_effects::build_banner_c 0x8003A728:0x12C
//@psx game 0x8003A728 game_effects::build_banner_c
//@psx game-resume 0x8003A750 game_effects::build_banner_c
//@psx game-resume 0x8003A76C game_effects::build_banner_c
//@psx game-resume 0x8003A774 game_effects::build_banner_c
//@psx game-resume 0x8003A780 game_effects::build_banner_c
//@psx game-resume 0x8003A798 game_effects::build_banner_c
//@psx game-resume 0x8003A7A8 game_effects::build_banner_c
//@psx game-resume 0x8003A7B4 game_effects::build_banner_c
//@psx game-resume 0x8003A814 game_effects::build_banner_c
void build_banner_c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER_C)
    PSX_BLOCK(ctx, 0x8003A728, 10) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S5; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x28));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003A750);
    }
    PSX_RESUME(0x8003A750)
    PSX_BLOCK(ctx, 0x8003A750, 7) {
        la(ctx, S0, BANNER_C_PACKETS);
        li(ctx, S1, 0);
        li(ctx, S2, FULL);
        li(ctx, S3, LINE_Y);
        li(ctx, S4, SCREEN_W);
        li(ctx, S5, IMAGE_U);
        PSX_GOTO(ctx, 0x8003A76C);
    }
    PSX_RESUME(0x8003A76C)
    PSX_BLOCK(ctx, 0x8003A76C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x8003A774);
    }
    PSX_RESUME(0x8003A774)
    PSX_BLOCK(ctx, 0x8003A774, 3) {
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8003A780);
    }
    PSX_RESUME(0x8003A780)
    PSX_BLOCK(ctx, 0x8003A780, 6) {
        FX_TRY(sh_at(ctx, V0, S0, 0x0E));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003A798);
    }
    PSX_RESUME(0x8003A798)
    PSX_BLOCK(ctx, 0x8003A798, 4) {
        FX_TRY(sh_at(ctx, V0, S0, 0x16));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A7A8);
    }
    PSX_RESUME(0x8003A7A8)
    PSX_BLOCK(ctx, 0x8003A7A8, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003A7B4);
    }
    PSX_RESUME(0x8003A7B4)
    PSX_BLOCK(ctx, 0x8003A7B4, 24) {
        sb_at(ctx, S2, S0, 4);
        sb_at(ctx, S2, S0, 5);
        sb_at(ctx, S2, S0, 6);
        FX_TRY(sh_at(ctx, ZERO, S0, 0x08));
        FX_TRY(sh_at(ctx, S3, S0, 0x0A));
        FX_TRY(sh_at(ctx, S4, S0, 0x10));
        FX_TRY(sh_at(ctx, S3, S0, 0x12));
        FX_TRY(sh_at(ctx, ZERO, S0, 0x18));
        FX_TRY(sh_at(ctx, S3, S0, 0x1A));
        FX_TRY(sh_at(ctx, S4, S0, 0x20));
        FX_TRY(sh_at(ctx, S3, S0, 0x22));
        sb_at(ctx, ZERO, S0, 0x0C);
        sb_at(ctx, ZERO, S0, 0x0D);
        sb_at(ctx, S5, S0, 0x14);
        sb_at(ctx, ZERO, S0, 0x15);
        sb_at(ctx, ZERO, S0, 0x1C);
        li(ctx, V0, IMAGE_V);
        sb_at(ctx, V0, S0, 0x1D);
        sb_at(ctx, S5, S0, 0x24);
        sb_at(ctx, V0, S0, 0x25);
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S0, reg(ctx, S0) + QUAD_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A76C, 0x8003A814);
    }
    PSX_RESUME(0x8003A814)
    PSX_BLOCK(ctx, 0x8003A814, 15) {
        sb_at(ctx, ZERO, GP, GP_C_PHASE);
        sb_at(ctx, ZERO, GP, GP_C_INSET);
        sb_at(ctx, ZERO, GP, GP_C_HALF_HEIGHT);
        li(ctx, V0, FULL);
        sb_at(ctx, V0, GP, GP_C_LEVEL);
        sb_at(ctx, ZERO, GP, GP_SOUND_ONCE);
        FX_TRY(lw_at(ctx, RA, SP, 0x28));
        for (uint32_t r = S5; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the buffer index, a0 := the phase byte, running on into the step.
//@psx routine game_effects::banner_c_step_entry 0x8003A854:0xC
//@psx game 0x8003A854 game_effects::banner_c_step_entry
void banner_c_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_C_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x8003A854, 3) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        lbu_at(ctx, A0, GP, GP_C_PHASE);
        PSX_RUN_ON(ctx, BANNER_C_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame, packet of buffer v0, result s2 := 0; phase a0 below 5 jumps through the phase table,
// any other value goes straight to the draw. s0 = packet, s2 = result.
//@psx routine game_effects::banner_c_step 0x8003A860:0x58
//@psx game 0x8003A860 game_effects::banner_c_step
//@psx game-resume 0x8003A898 game_effects::banner_c_step
void banner_c_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_C_STEP)
    PSX_BLOCK(ctx, 0x8003A860, 14) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x1C));
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 3);
        la(ctx, S0, BANNER_C_PACKETS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, A0) < PHASES ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, S2, 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, BANNER_C_DRAW, 0x8003A898);
    }
    PSX_RESUME(0x8003A898)
    PSX_BLOCK(ctx, 0x8003A898, 8) {
        la(ctx, V1, PHASE_TABLE_C);
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The phase code of the step (the same guest code as banner_c_step, entered at a phase table
// entry or at one of its resume points), then the draw and the link; v0 = s2.
//@psx alias game_effects::banner_c_phases 0x8003A860:0x244
//@psx game 0x8003A8B8 game_effects::banner_c_phases
//@psx game-resume 0x8003A8C8 game_effects::banner_c_phases
//@psx game-resume 0x8003A8E0 game_effects::banner_c_phases
//@psx game 0x8003A8F0 game_effects::banner_c_phases
//@psx game-resume 0x8003A910 game_effects::banner_c_phases
//@psx game 0x8003A918 game_effects::banner_c_phases
//@psx game-resume 0x8003A924 game_effects::banner_c_phases
//@psx game-resume 0x8003A934 game_effects::banner_c_phases
//@psx game 0x8003A94C game_effects::banner_c_phases
//@psx game-resume 0x8003A96C game_effects::banner_c_phases
//@psx game-resume 0x8003A984 game_effects::banner_c_phases
//@psx game-resume 0x8003A990 game_effects::banner_c_phases
//@psx game-resume 0x8003A9A8 game_effects::banner_c_phases
//@psx game-resume 0x8003A9C0 game_effects::banner_c_phases
//@psx game 0x8003A9E4 game_effects::banner_c_phases
//@psx game-resume 0x8003AA00 game_effects::banner_c_phases
//@psx game-resume 0x8003AA04 game_effects::banner_c_phases
//@psx game-resume 0x8003AA08 game_effects::banner_c_phases
//@psx game-resume 0x8003AA84 game_effects::banner_c_phases
void banner_c_phases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // ---- phase 0: opening line ----
    PSX_ALIAS_ENTRY(0x8003A8B8)
    PSX_BLOCK(ctx, 0x8003A8B8, 4) {
        lbu_at(ctx, V0, GP, GP_SOUND_ONCE);
        steps(ctx, 2); // nop; bnez v0
        const bool played = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, played, 0x8003A8E0, 0x8003A8C8);
    }
    PSX_RESUME(0x8003A8C8)
    PSX_BLOCK(ctx, 0x8003A8C8, 6) {
        sb_at(ctx, V0, GP, GP_SOUND_ONCE);
        li(ctx, A0, 2);
        li(ctx, A1, 2);
        li(ctx, A2, SOUND_OPENING);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003A8E0);
    }
    PSX_RESUME(0x8003A8E0)
    PSX_BLOCK(ctx, 0x8003A8E0, 4) {
        lbu_at(ctx, V0, GP, GP_C_HALF_HEIGHT);
        li(ctx, V1, OPENING_HEIGHT);
        steps(ctx, 1); // j
        li(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x8003A924);
    }
    // ---- phase 1: narrowing ----
    PSX_ALIAS_ENTRY(0x8003A8F0)
    PSX_BLOCK(ctx, 0x8003A8F0, 8) {
        lbu_at(ctx, V0, GP, GP_C_INSET);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + INSET_STEP);
        sb_at(ctx, V0, GP, GP_C_INSET);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) < INSET_END ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003AA04, 0x8003A910);
    }
    PSX_RESUME(0x8003A910)
    PSX_BLOCK(ctx, 0x8003A910, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003A934);
    }
    // ---- phase 2: opening to full height ----
    PSX_ALIAS_ENTRY(0x8003A918)
    PSX_BLOCK(ctx, 0x8003A918, 3) {
        lbu_at(ctx, V0, GP, GP_C_HALF_HEIGHT);
        li(ctx, V1, FULL_HEIGHT);
        li(ctx, V0, reg(ctx, V0) + HEIGHT_STEP);
        PSX_GOTO(ctx, 0x8003A924);
    }
    // half-height stored; the phase moves on when it reached v1
    PSX_RESUME(0x8003A924)
    PSX_BLOCK(ctx, 0x8003A924, 4) {
        sb_at(ctx, V0, GP, GP_C_HALF_HEIGHT);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003AA04, 0x8003A934);
    }
    PSX_RESUME(0x8003A934)
    PSX_BLOCK(ctx, 0x8003A934, 6) {
        next_phase(ctx);
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003AA04);
    }
    // ---- phase 3: winner sound ----
    PSX_ALIAS_ENTRY(0x8003A94C)
    PSX_BLOCK(ctx, 0x8003A94C, 8) {
        lbu_at(ctx, V0, GP, GP_C_LEVEL);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - LEVEL_STEP);
        sb_at(ctx, V0, GP, GP_C_LEVEL);
        li(ctx, V1, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V1) < LEVEL_END ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A9C0, 0x8003A96C);
    }
    PSX_RESUME(0x8003A96C)
    PSX_BLOCK(ctx, 0x8003A96C, 6) {
        li(ctx, V0, LEVEL_END);
        sb_at(ctx, V0, GP, GP_C_LEVEL);
        li(ctx, S1, HI_0x8009);
        li(ctx, A0, reg(ctx, S1) + static_cast<uint32_t>(static_cast<int32_t>(PACKET0_LO)));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A984);
    }
    PSX_RESUME(0x8003A984)
    PSX_BLOCK(ctx, 0x8003A984, 3) {
        li(ctx, A0, reg(ctx, S1) + static_cast<uint32_t>(static_cast<int32_t>(PACKET1_LO)));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A990);
    }
    PSX_RESUME(0x8003A990)
    PSX_BLOCK(ctx, 0x8003A990, 6) {
        next_phase(ctx);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_ROUND_WINNER, 0x8003A9A8);
    }
    PSX_RESUME(0x8003A9A8)
    PSX_BLOCK(ctx, 0x8003A9A8, 6) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, A0, reg(ctx, V0) < 1 ? 1 : 0);
        li(ctx, A1, reg(ctx, A0));
        li(ctx, A2, SOUND_WINNER);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003A9C0);
    }
    PSX_RESUME(0x8003A9C0)
    PSX_BLOCK(ctx, 0x8003A9C0, 7) {
        lbu_at(ctx, V0, GP, GP_C_LEVEL);
        steps(ctx, 1); // nop
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, V0, S0, 5);
        sb_at(ctx, V0, S0, 6);
        steps(ctx, 1); // j
        lbu_at(ctx, V0, GP, GP_C_INSET);
        PSX_GOTO(ctx, 0x8003AA08);
    }
    // ---- phase 4: hold ----
    PSX_ALIAS_ENTRY(0x8003A9E4)
    PSX_BLOCK(ctx, 0x8003A9E4, 7) {
        lbu_at(ctx, V0, GP, GP_C_LEVEL);
        li(ctx, V1, HOLD_END);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_C_LEVEL);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003AA04, 0x8003AA00);
    }
    PSX_RESUME(0x8003AA00)
    PSX_BLOCK(ctx, 0x8003AA00, 1) {
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x8003AA04);
    }
    // ---- draw ----
    PSX_RESUME(0x8003AA04)
    PSX_BLOCK(ctx, 0x8003AA04, 1) {
        lbu_at(ctx, V0, GP, GP_C_INSET);
        PSX_GOTO(ctx, 0x8003AA08);
    }
    PSX_RESUME(0x8003AA08)
    PSX_BLOCK(ctx, 0x8003AA08, 31) {
        FX_TRY(sh_at(ctx, V0, S0, 0x08));
        FX_TRY(sh_at(ctx, V0, S0, 0x18));
        lbu_at(ctx, V1, GP, GP_C_INSET);
        li(ctx, V0, SCREEN_W);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, S0, 0x10));
        FX_TRY(sh_at(ctx, V0, S0, 0x20));
        lbu_at(ctx, V1, GP, GP_C_HALF_HEIGHT);
        li(ctx, V0, LINE_Y);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, S0, 0x0A));
        FX_TRY(sh_at(ctx, V0, S0, 0x12));
        lbu_at(ctx, V1, GP, GP_C_HALF_HEIGHT);
        li(ctx, V0, LINE_Y);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(sh_at(ctx, V0, S0, 0x1A));
        FX_TRY(sh_at(ctx, V0, S0, 0x22));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        steps(ctx, 1); // nop
        li(ctx, V1, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V1);
        la(ctx, A0, DISPLAY_BUFFERS);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, A0) + OT_OFFSET);
        li(ctx, A0, reg(ctx, A0) + ENTRY_20_OFFSET);
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003AA84);
    }
    PSX_RESUME(0x8003AA84)
    PSX_BLOCK(ctx, 0x8003AA84, 7) {
        li(ctx, V0, reg(ctx, S2));
        FX_TRY(lw_at(ctx, RA, SP, 0x1C));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_effects
