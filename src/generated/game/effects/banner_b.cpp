// Overlay graphic B: one image drawn on graphic A's centre quads, zooming in, brightening,
// darkening, holding, then shrinking while it turns. The step jumps through the game's phase
// table; the phase code runs in a second body reached through the table's entries.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x30, STEP_FRAME = 0x20;
constexpr uint32_t IMAGE_KEY = 0x55;
constexpr uint32_t PAGE_X = 0x300;
constexpr uint32_t START_SCALE = 640, NATURAL_SCALE = 256, ZOOM_STEP = 12, SHRINK_STEP = 20;
constexpr uint32_t DIM = 127, FULL = 255, BRIGHTEN_STEP = 12, DARKEN_STEP = 10;
constexpr uint32_t HOLD_FRAMES = 10, TURN_STEP = 256;
constexpr uint32_t PHASES = 5;
constexpr uint32_t SOUND_BRIGHT = 0x27, SOUND_DARK = 0x21, SOUND_VOICE = 3, SOUND_BANK = 2,
                   SOUND_PAN = 0x40;
constexpr uint32_t SCREEN_EFFECT_NUMBER = 2;
constexpr uint32_t CENTRE_X = 160, CENTRE_Y = 120, LEFT = 90, RIGHT = 230, TOP = 90, BOTTOM = 149;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8009 = 0x80090000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t QUAD0_LO = static_cast<int16_t>(CENTRE_QUADS - HI_0x8009);
constexpr int16_t QUAD1_LO = static_cast<int16_t>(CENTRE_QUADS + QUAD_BYTES - HI_0x8009);

// li a0, x; li a1, z; jal; lh a2, scale(gp) (4 instructions): one corner's interpolation.
bool interpolate_call(CPUState* ctx, uint32_t from, uint32_t to)
{
    li(ctx, A0, from);
    li(ctx, A1, to);
    steps(ctx, 1); // jal
    return lh_at(ctx, A2, GP, GP_SCALE);
}

// lhu v0, phase(gp); nop; addiu v0, 1; j; sh v0, phase(gp) (5 instructions)
bool next_phase(CPUState* ctx)
{
    if (!lhu_at(ctx, V0, GP, GP_B_PHASE))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) + 1);
    steps(ctx, 1); // j
    return sh_at(ctx, V0, GP, GP_B_PHASE);
}

} // namespace

// Clears fight_active, sets the zoom state and rewrites both centre quads for image 0x55.
// s0 = buffer, s1 = quad.
//@psx routine game_effects::build_banner_b 0x8003A2B0:0x130
//@psx game 0x8003A2B0 game_effects::build_banner_b
//@psx game-resume 0x8003A2D8 game_effects::build_banner_b
//@psx game-resume 0x8003A308 game_effects::build_banner_b
//@psx game-resume 0x8003A314 game_effects::build_banner_b
//@psx game-resume 0x8003A32C game_effects::build_banner_b
//@psx game-resume 0x8003A33C game_effects::build_banner_b
//@psx game-resume 0x8003A348 game_effects::build_banner_b
//@psx game-resume 0x8003A3B8 game_effects::build_banner_b
void build_banner_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER_B)
    PSX_BLOCK(ctx, 0x8003A2B0, 10) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S5; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x28));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003A2D8);
    }
    PSX_RESUME(0x8003A2D8)
    PSX_BLOCK(ctx, 0x8003A2D8, 12) {
        li(ctx, V0, START_SCALE);
        FX_TRY(sw_at(ctx, V0, GP, GP_SCALE));
        li(ctx, V0, DIM);
        FX_TRY(sh_at(ctx, V0, GP, GP_BRIGHTNESS));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_B_PHASE));
        li(ctx, V0, HOLD_FRAMES);
        FX_TRY(sh_at(ctx, V0, GP, GP_HOLD));
        FX_TRY(sw_at(ctx, ZERO, GP, GP_ANGLE));
        sb_at(ctx, ZERO, GP, GP_SOUND_ONCE);
        li(ctx, S0, 0);
        la(ctx, S1, CENTRE_QUADS);
        PSX_GOTO(ctx, 0x8003A308);
    }
    PSX_RESUME(0x8003A308)
    PSX_BLOCK(ctx, 0x8003A308, 3) {
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8003A314);
    }
    PSX_RESUME(0x8003A314)
    PSX_BLOCK(ctx, 0x8003A314, 6) {
        FX_TRY(sh_at(ctx, V0, S1, 0x0E));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003A32C);
    }
    PSX_RESUME(0x8003A32C)
    PSX_BLOCK(ctx, 0x8003A32C, 4) {
        FX_TRY(sh_at(ctx, V0, S1, 0x16));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A33C);
    }
    PSX_RESUME(0x8003A33C)
    PSX_BLOCK(ctx, 0x8003A33C, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003A348);
    }
    PSX_RESUME(0x8003A348)
    PSX_BLOCK(ctx, 0x8003A348, 28) {
        li(ctx, V0, DIM);
        sb_at(ctx, V0, S1, 4);
        sb_at(ctx, V0, S1, 5);
        sb_at(ctx, V0, S1, 6);
        li(ctx, V1, 320);
        li(ctx, A0, 240);
        FX_TRY(sh_at(ctx, ZERO, S1, 0x08));
        FX_TRY(sh_at(ctx, ZERO, S1, 0x0A));
        FX_TRY(sh_at(ctx, V1, S1, 0x10));
        FX_TRY(sh_at(ctx, ZERO, S1, 0x12));
        FX_TRY(sh_at(ctx, ZERO, S1, 0x18));
        FX_TRY(sh_at(ctx, A0, S1, 0x1A));
        FX_TRY(sh_at(ctx, V1, S1, 0x20));
        FX_TRY(sh_at(ctx, A0, S1, 0x22));
        sb_at(ctx, ZERO, S1, 0x0C);
        sb_at(ctx, ZERO, S1, 0x0D);
        li(ctx, V0, 138);
        sb_at(ctx, V0, S1, 0x14);
        sb_at(ctx, ZERO, S1, 0x15);
        sb_at(ctx, ZERO, S1, 0x1C);
        li(ctx, A1, 57);
        sb_at(ctx, A1, S1, 0x1D);
        sb_at(ctx, V0, S1, 0x24);
        sb_at(ctx, A1, S1, 0x25);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S1, reg(ctx, S1) + QUAD_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A308, 0x8003A3B8);
    }
    PSX_RESUME(0x8003A3B8)
    PSX_BLOCK(ctx, 0x8003A3B8, 10) {
        FX_TRY(lw_at(ctx, RA, SP, 0x28));
        for (uint32_t r = S5; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the buffer index, a0 := the phase, running on into the step.
//@psx routine game_effects::banner_b_step_entry 0x8003A3E0:0xC
//@psx game 0x8003A3E0 game_effects::banner_b_step_entry
void banner_b_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_B_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x8003A3E0, 3) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        FX_TRY(lh_at(ctx, A0, GP, GP_B_PHASE));
        PSX_RUN_ON(ctx, BANNER_B_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame, quad of buffer v0, result s2 := 0; phase a0 below 5 jumps through the phase table,
// any other value goes straight to the draw test. s0 = quad, s2 = result.
//@psx routine game_effects::banner_b_step 0x8003A3EC:0x58
//@psx game 0x8003A3EC game_effects::banner_b_step
//@psx game-resume 0x8003A424 game_effects::banner_b_step
void banner_b_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_B_STEP)
    PSX_BLOCK(ctx, 0x8003A3EC, 14) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x1C));
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 3);
        la(ctx, S0, CENTRE_QUADS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, A0) < PHASES ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, S2, 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, BANNER_B_DRAW_TEST, 0x8003A424);
    }
    PSX_RESUME(0x8003A424)
    PSX_BLOCK(ctx, 0x8003A424, 8) {
        la(ctx, V1, PHASE_TABLE_B);
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The phase code of the step (the same guest code as banner_b_step, entered at a phase
// table entry or at one of its resume points): each phase, then the draw test, the eight
// interpolated corners, the turn and the link; v0 = s2.
//@psx alias game_effects::banner_b_phases 0x8003A3EC:0x33C
//@psx game 0x8003A444 game_effects::banner_b_phases
//@psx game-resume 0x8003A44C game_effects::banner_b_phases
//@psx game-resume 0x8003A460 game_effects::banner_b_phases
//@psx game-resume 0x8003A478 game_effects::banner_b_phases
//@psx game-resume 0x8003A488 game_effects::banner_b_phases
//@psx game 0x8003A4A0 game_effects::banner_b_phases
//@psx game-resume 0x8003A4B0 game_effects::banner_b_phases
//@psx game-resume 0x8003A4C8 game_effects::banner_b_phases
//@psx game-resume 0x8003A4EC game_effects::banner_b_phases
//@psx game-resume 0x8003A508 game_effects::banner_b_phases
//@psx game 0x8003A524 game_effects::banner_b_phases
//@psx game-resume 0x8003A548 game_effects::banner_b_phases
//@psx game-resume 0x8003A55C game_effects::banner_b_phases
//@psx game-resume 0x8003A57C game_effects::banner_b_phases
//@psx game-resume 0x8003A58C game_effects::banner_b_phases
//@psx game-resume 0x8003A5A0 game_effects::banner_b_phases
//@psx game 0x8003A5AC game_effects::banner_b_phases
//@psx game-resume 0x8003A5C8 game_effects::banner_b_phases
//@psx game 0x8003A5E4 game_effects::banner_b_phases
//@psx game-resume 0x8003A5F4 game_effects::banner_b_phases
//@psx game-resume 0x8003A600 game_effects::banner_b_phases
//@psx game-resume 0x8003A618 game_effects::banner_b_phases
//@psx game-resume 0x8003A628 game_effects::banner_b_phases
//@psx game-resume 0x8003A638 game_effects::banner_b_phases
//@psx game-resume 0x8003A64C game_effects::banner_b_phases
//@psx game-resume 0x8003A660 game_effects::banner_b_phases
//@psx game-resume 0x8003A674 game_effects::banner_b_phases
//@psx game-resume 0x8003A688 game_effects::banner_b_phases
//@psx game-resume 0x8003A69C game_effects::banner_b_phases
//@psx game-resume 0x8003A6B0 game_effects::banner_b_phases
//@psx game-resume 0x8003A6C4 game_effects::banner_b_phases
//@psx game-resume 0x8003A6D4 game_effects::banner_b_phases
//@psx game-resume 0x8003A700 game_effects::banner_b_phases
//@psx game-resume 0x8003A71C game_effects::banner_b_phases
void banner_b_phases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // ---- phase 0: zoom in, semi-transparent ----
    PSX_ALIAS_ENTRY(0x8003A444)
    PSX_BLOCK(ctx, 0x8003A444, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, SCREEN_EFFECT_NUMBER);
        PSX_CALL(ctx, SCREEN_EFFECT, 0x8003A44C);
    }
    PSX_RESUME(0x8003A44C)
    PSX_BLOCK(ctx, 0x8003A44C, 5) {
        FX_TRY(lw_at(ctx, V0, GP, GP_SCALE));
        steps(ctx, 1); // nop
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(NATURAL_SCALE + 1) ? 1 : 0);
        steps(ctx, 1); // beqz v1
        li(ctx, V0, reg(ctx, V0) - ZOOM_STEP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8003A71C, 0x8003A460);
    }
    PSX_RESUME(0x8003A460)
    PSX_BLOCK(ctx, 0x8003A460, 6) {
        li(ctx, V0, NATURAL_SCALE);
        FX_TRY(sw_at(ctx, V0, GP, GP_SCALE));
        li(ctx, A0, HI_0x8009);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, A0) + static_cast<uint32_t>(static_cast<int32_t>(QUAD0_LO)));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A478);
    }
    PSX_RESUME(0x8003A478)
    PSX_BLOCK(ctx, 0x8003A478, 4) {
        li(ctx, A0, HI_0x8009);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, A0) + static_cast<uint32_t>(static_cast<int32_t>(QUAD1_LO)));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A488);
    }
    PSX_RESUME(0x8003A488)
    PSX_BLOCK(ctx, 0x8003A488, 5) {
        FX_TRY(next_phase(ctx));
        PSX_GOTO(ctx, 0x8003A618);
    }
    // ---- phase 1: brighten, sound 0x27 once ----
    PSX_ALIAS_ENTRY(0x8003A4A0)
    PSX_BLOCK(ctx, 0x8003A4A0, 4) {
        lbu_at(ctx, V0, GP, GP_SOUND_ONCE);
        steps(ctx, 2); // nop; bnez v0
        const bool played = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, played, 0x8003A4C8, 0x8003A4B0);
    }
    PSX_RESUME(0x8003A4B0)
    PSX_BLOCK(ctx, 0x8003A4B0, 6) {
        sb_at(ctx, V0, GP, GP_SOUND_ONCE);
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_BRIGHT);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003A4C8);
    }
    PSX_RESUME(0x8003A4C8)
    PSX_BLOCK(ctx, 0x8003A4C8, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_BRIGHTNESS));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + BRIGHTEN_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_BRIGHTNESS));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < 256 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A508, 0x8003A4EC);
    }
    PSX_RESUME(0x8003A4EC)
    PSX_BLOCK(ctx, 0x8003A4EC, 7) {
        li(ctx, V0, FULL);
        FX_TRY(sh_at(ctx, V0, GP, GP_BRIGHTNESS));
        sb_at(ctx, ZERO, GP, GP_SOUND_ONCE);
        FX_TRY(lhu_at(ctx, V0, GP, GP_B_PHASE));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_B_PHASE));
        PSX_GOTO(ctx, 0x8003A508);
    }
    PSX_RESUME(0x8003A508)
    PSX_BLOCK(ctx, 0x8003A508, 6) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_BRIGHTNESS));
        steps(ctx, 1); // nop
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, V0, S0, 5);
        steps(ctx, 1); // j
        sb_at(ctx, V0, S0, 6);
        PSX_GOTO(ctx, 0x8003A618);
    }
    // ---- phase 2: darken, sound 0x21 once ----
    PSX_ALIAS_ENTRY(0x8003A524)
    PSX_BLOCK(ctx, 0x8003A524, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_BRIGHTNESS));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - DARKEN_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_BRIGHTNESS));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(DIM) ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, V1, DIM);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003A55C, 0x8003A548);
    }
    PSX_RESUME(0x8003A548)
    PSX_BLOCK(ctx, 0x8003A548, 5) {
        FX_TRY(sh_at(ctx, V1, GP, GP_BRIGHTNESS));
        FX_TRY(lhu_at(ctx, V0, GP, GP_B_PHASE));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_B_PHASE));
        PSX_GOTO(ctx, 0x8003A55C);
    }
    PSX_RESUME(0x8003A55C)
    PSX_BLOCK(ctx, 0x8003A55C, 8) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_BRIGHTNESS));
        li(ctx, V1, HI_0x8009);
        for (int16_t c = 4; c <= 6; ++c)
            sb_at(ctx, V0, V1, static_cast<int16_t>(QUAD0_LO + c));
        for (int16_t c = 4; c <= 6; ++c)
            sb_at(ctx, V0, V1, static_cast<int16_t>(QUAD1_LO + c));
        PSX_GOTO(ctx, 0x8003A57C);
    }
    PSX_RESUME(0x8003A57C)
    PSX_BLOCK(ctx, 0x8003A57C, 4) {
        lbu_at(ctx, V0, GP, GP_SOUND_ONCE);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A618, 0x8003A58C);
    }
    PSX_RESUME(0x8003A58C)
    PSX_BLOCK(ctx, 0x8003A58C, 5) {
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_DARK);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003A5A0);
    }
    PSX_RESUME(0x8003A5A0)
    PSX_BLOCK(ctx, 0x8003A5A0, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_SOUND_ONCE);
        PSX_GOTO(ctx, 0x8003A618);
    }
    // ---- phase 3: hold ----
    PSX_ALIAS_ENTRY(0x8003A5AC)
    PSX_BLOCK(ctx, 0x8003A5AC, 7) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_HOLD));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_HOLD));
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A628, 0x8003A5C8);
    }
    PSX_RESUME(0x8003A5C8)
    PSX_BLOCK(ctx, 0x8003A5C8, 7) {
        li(ctx, V0, 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_HOLD));
        FX_TRY(next_phase(ctx));
        PSX_GOTO(ctx, 0x8003A618);
    }
    // ---- phase 4: shrink and turn ----
    PSX_ALIAS_ENTRY(0x8003A5E4)
    PSX_BLOCK(ctx, 0x8003A5E4, 4) {
        FX_TRY(lw_at(ctx, V0, GP, GP_SCALE));
        steps(ctx, 3); // nop; bgtz v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x8003A600, 0x8003A5F4);
    }
    PSX_RESUME(0x8003A5F4)
    PSX_BLOCK(ctx, 0x8003A5F4, 3) {
        FX_TRY(sh_at(ctx, ZERO, GP, GP_HOLD));
        steps(ctx, 1); // j
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x8003A618);
    }
    PSX_RESUME(0x8003A600)
    PSX_BLOCK(ctx, 0x8003A600, 6) {
        li(ctx, V0, reg(ctx, V0) - SHRINK_STEP);
        FX_TRY(sw_at(ctx, V0, GP, GP_SCALE));
        FX_TRY(lw_at(ctx, V0, GP, GP_ANGLE));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + TURN_STEP);
        FX_TRY(sw_at(ctx, V0, GP, GP_ANGLE));
        PSX_GOTO(ctx, 0x8003A618);
    }
    // ---- draw test and draw ----
    PSX_RESUME(0x8003A618)
    PSX_BLOCK(ctx, 0x8003A618, 4) {
        FX_TRY(lh_at(ctx, V0, GP, GP_HOLD));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003A700, 0x8003A628);
    }
    PSX_RESUME(0x8003A628)
    PSX_BLOCK(ctx, 0x8003A628, 4) {
        FX_TRY(interpolate_call(ctx, CENTRE_X, LEFT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A638);
    }
    PSX_RESUME(0x8003A638)
    PSX_BLOCK(ctx, 0x8003A638, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x08));
        FX_TRY(interpolate_call(ctx, CENTRE_X, RIGHT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A64C);
    }
    PSX_RESUME(0x8003A64C)
    PSX_BLOCK(ctx, 0x8003A64C, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x10));
        FX_TRY(interpolate_call(ctx, CENTRE_X, LEFT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A660);
    }
    PSX_RESUME(0x8003A660)
    PSX_BLOCK(ctx, 0x8003A660, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x18));
        FX_TRY(interpolate_call(ctx, CENTRE_X, RIGHT));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A674);
    }
    PSX_RESUME(0x8003A674)
    PSX_BLOCK(ctx, 0x8003A674, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x20));
        FX_TRY(interpolate_call(ctx, CENTRE_Y, TOP));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A688);
    }
    PSX_RESUME(0x8003A688)
    PSX_BLOCK(ctx, 0x8003A688, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x0A));
        FX_TRY(interpolate_call(ctx, CENTRE_Y, TOP));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A69C);
    }
    PSX_RESUME(0x8003A69C)
    PSX_BLOCK(ctx, 0x8003A69C, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x12));
        FX_TRY(interpolate_call(ctx, CENTRE_Y, BOTTOM));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A6B0);
    }
    PSX_RESUME(0x8003A6B0)
    PSX_BLOCK(ctx, 0x8003A6B0, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x1A));
        FX_TRY(interpolate_call(ctx, CENTRE_Y, BOTTOM));
        PSX_CALL(ctx, INTERPOLATE, 0x8003A6C4);
    }
    PSX_RESUME(0x8003A6C4)
    PSX_BLOCK(ctx, 0x8003A6C4, 4) {
        FX_TRY(sh_at(ctx, V0, S0, 0x22));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        FX_TRY(lh_at(ctx, A1, GP, GP_ANGLE));
        PSX_CALL(ctx, ROTATE_QUAD, 0x8003A6D4);
    }
    PSX_RESUME(0x8003A6D4)
    PSX_BLOCK(ctx, 0x8003A6D4, 11) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        entry_20(ctx, A0, V0, V1);
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003A700);
    }
    PSX_RESUME(0x8003A700)
    PSX_BLOCK(ctx, 0x8003A700, 7) {
        li(ctx, V0, reg(ctx, S2));
        FX_TRY(lw_at(ctx, RA, SP, 0x1C));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // phase 0 still zooming: the smaller scale stored, then the draw test
    PSX_RESUME(0x8003A71C)
    PSX_BLOCK(ctx, 0x8003A71C, 2) {
        steps(ctx, 1); // j
        FX_TRY(sw_at(ctx, V0, GP, GP_SCALE));
        PSX_GOTO(ctx, 0x8003A618);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_effects
