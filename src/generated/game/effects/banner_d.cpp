// Overlay graphic D: a banner that grows from its left edge while a wide translucent copy sweeps
// across, the copy then shrinking onto it, a bright flash, and a translucent growth around the
// screen centre while it fades. Its image depends on the round winner's object type. The step
// jumps through the game's phase table; the phase code runs in a second body reached through
// the table's entries.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, STEP_FRAME = 0x20;
constexpr uint32_t PHASES = 5;
constexpr uint32_t LEFT = 16, TOP = 100, BOTTOM = 125, START_ZOOM = 512, SWEEP_START = 0xFD80; // -640
constexpr uint32_t GREY = 127, IMAGE_V0 = 224, IMAGE_V2 = 248;
constexpr uint32_t WIDE_TYPE = 5;
constexpr uint32_t WIDE_KEY = 0x80, NARROW_KEY = 0x57;
constexpr uint32_t WIDE_PAGE_X = 0x54, NARROW_PAGE_X = 0x95, PAGE_Y = 0x1E0;
constexpr uint32_t WIDE_U0 = 80, WIDE_U1_V1 = (IMAGE_V0 << 8) | 251, NARROW_U0 = 84, NARROW_U1 = 255;
constexpr uint32_t PACKET_WORDS = 10;
constexpr uint32_t OBJECTS = 0x80089030;
// phase 0
constexpr uint32_t SOUND_OPENING = 0x2B, SOUND_WINNER = 9, SOUND_PAN = 0x40;
constexpr int32_t FULL_WIDTH = 172, WINNER_CALL = 15, SWEEP_CALLS = 48;
constexpr uint32_t WIDTH_STEP = 4, SWEEP_MOVE = 24, COPY_WIDTH = 640, COPY_BOTTOM = 210, HEIGHT = 25;
// phase 1
constexpr int32_t ZOOM_END = 256;
constexpr uint32_t ZOOM_IN_STEP = 8, FULL_BRIGHT = 255;
constexpr uint32_t COPY_CENTRE_X = 102, COPY_CENTRE_Y = 112;
// phase 2
constexpr int32_t FLASH_END = 128;
constexpr uint32_t FLASH_STEP = 4, FLASH_REST = 126, FADE_ZOOM = 255;
// phase 3
constexpr uint32_t FADE_STEP = 3, ZOOM_OUT_STEP = 4, CENTRE_X = 160, CENTRE_Y = 120, RIGHT = 188;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr uint32_t DISPLAY_BUFFERS = 0x800810C0;
constexpr uint32_t OT_OFFSET = 0x70, ENTRY_20_OFFSET = 0x50;
// estimate: the copy loop's address arithmetic, count and compare of one word (sll, addu,
// addu, addiu, slti) and its branch with the slots
constexpr uint32_t COPY_PASS_PLAIN = 9;
// estimate: the buffer loop's compare and branch with its slots
constexpr uint32_t BUFFER_LOOP_TEST = 5;

// The eight coordinate halves of the packet in base := 0 (8 instructions).
bool collapse(CPUState* ctx, uint32_t base)
{
    for (int16_t v = 0; v < 4; ++v)
        if (!sh_at(ctx, ZERO, base, static_cast<int16_t>(0x08 + 8 * v)) ||
            !sh_at(ctx, ZERO, base, static_cast<int16_t>(0x0A + 8 * v)))
            return false;
    return true;
}

// P at the banner's rectangle: top and left read, v0 = width; y0, y1, y2, y3, x0, x2, x1, x3
// (12 instructions).
bool banner_rect(CPUState* ctx)
{
    if (!lhu_at(ctx, V1, GP, GP_DE_TOP) || !lhu_at(ctx, A0, GP, GP_DE_LEFT))
        return false;
    if (!sh_at(ctx, V1, S0, 0x0A) || !sh_at(ctx, V1, S0, 0x12))
        return false;
    li(ctx, V1, reg(ctx, V1) + HEIGHT);
    if (!sh_at(ctx, V1, S0, 0x1A) || !sh_at(ctx, V1, S0, 0x22) || !sh_at(ctx, A0, S0, 0x08) ||
        !sh_at(ctx, A0, S0, 0x18))
        return false;
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
    return sh_at(ctx, A0, S0, 0x10);
}

// a0 := the current buffer's ordering-table entry 20, buffer index read now (11 instructions
// with the load delay).
bool entry_of_buffer(CPUState* ctx)
{
    li(ctx, V0, HI_0x8008);
    if (!lw_at(ctx, V0, V0, BUFFER_LO))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V1, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, V0, V1);
    mflo(ctx, V1);
    la(ctx, A0, DISPLAY_BUFFERS);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    li(ctx, A0, reg(ctx, A0) + OT_OFFSET);
    li(ctx, A0, reg(ctx, A0) + ENTRY_20_OFFSET);
    return true;
}

// lbu v0, phase(gp); nop; addiu v0, 1; sb v0, phase(gp) (4 instructions)
void next_phase(CPUState* ctx)
{
    lbu_at(ctx, V0, GP, GP_DE_PHASE);
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) + 1);
    sb_at(ctx, V0, GP, GP_DE_PHASE);
}

} // namespace

// Clears fight_active, sets the state halves, then for both buffers writes P from the winner
// object's type (key, texture page and u, v by type 5 or not), a zero-width banner at x 16,
// and Q as a copy of P made semi-transparent; clears the sound-once byte.
// s0 = P, s1 = Q, s2 = buffer, s3 = winner, s4 = 0xFC x winner, s5 = 224, s6 = 248, s7 = 127.
//@psx routine game_effects::build_banner_d 0x8003AAA4:0x250
//@psx game 0x8003AAA4 game_effects::build_banner_d
//@psx game-resume 0x8003AAD8 game_effects::build_banner_d
//@psx game-resume 0x8003AB10 game_effects::build_banner_d
//@psx game-resume 0x8003AB34 game_effects::build_banner_d
//@psx game-resume 0x8003AB48 game_effects::build_banner_d
//@psx game-resume 0x8003AB68 game_effects::build_banner_d
//@psx game-resume 0x8003AB74 game_effects::build_banner_d
//@psx game-resume 0x8003AB8C game_effects::build_banner_d
//@psx game-resume 0x8003ABAC game_effects::build_banner_d
//@psx game-resume 0x8003ABB4 game_effects::build_banner_d
//@psx game-resume 0x8003ABCC game_effects::build_banner_d
//@psx game-resume 0x8003ABEC game_effects::build_banner_d
//@psx game-resume 0x8003AC04 game_effects::build_banner_d
//@psx game-resume 0x8003AC10 game_effects::build_banner_d
//@psx game-resume 0x8003AC60 game_effects::build_banner_d
//@psx game-resume 0x8003AC8C game_effects::build_banner_d
//@psx game-resume 0x8003ACA8 game_effects::build_banner_d
//@psx game-resume 0x8003ACBC game_effects::build_banner_d
void build_banner_d(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER_D)
    PSX_BLOCK(ctx, 0x8003AAA4, 13) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S7; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, FP, SP, 0x30));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003AAD8);
    }
    PSX_RESUME(0x8003AAD8)
    PSX_BLOCK(ctx, 0x8003AAD8, 14) {
        li(ctx, V0, LEFT);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_LEFT));
        li(ctx, V0, TOP);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_TOP));
        li(ctx, V0, START_ZOOM);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_ZOOM));
        sb_at(ctx, ZERO, GP, GP_DE_PHASE);
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_WIDTH));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_COUNT));
        li(ctx, V0, SWEEP_START);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_SWEEP));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_SPARE));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_ROUND_WINNER, 0x8003AB10);
    }
    PSX_RESUME(0x8003AB10)
    PSX_BLOCK(ctx, 0x8003AB10, 9) {
        li(ctx, S3, reg(ctx, V0) & 0xFF);
        li(ctx, S2, 0);
        la(ctx, S0, BANNER_DE_P);
        la(ctx, S1, BANNER_DE_Q);
        li(ctx, V0, reg(ctx, S3) << 6);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S3));
        li(ctx, S4, reg(ctx, V0) << 2);
        PSX_GOTO(ctx, 0x8003AB34);
    }
    // ---- buffer loop ----
    PSX_RESUME(0x8003AB34)
    PSX_BLOCK(ctx, 0x8003AB34, 5) {
        li(ctx, S5, IMAGE_V0);
        li(ctx, S6, IMAGE_V2);
        li(ctx, S7, GREY);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x8003AB48);
    }
    // the winner object's type; the narrow key is set in the delay slot
    PSX_RESUME(0x8003AB48)
    PSX_BLOCK(ctx, 0x8003AB48, 8) {
        la(ctx, V0, OBJECTS);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S4));
        FX_TRY(lhu_at(ctx, V1, V0, 0x5C));
        steps(ctx, 1); // nop
        li(ctx, V0, WIDE_TYPE);
        steps(ctx, 1); // bne v1, v0
        const bool narrow = reg(ctx, V1) != reg(ctx, V0);
        li(ctx, A0, NARROW_KEY);
        PSX_BRANCH(ctx, narrow, 0x8003ABAC, 0x8003AB68);
    }
    // ---- type 5 ----
    PSX_RESUME(0x8003AB68)
    PSX_BLOCK(ctx, 0x8003AB68, 3) {
        li(ctx, A0, WIDE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8003AB74);
    }
    PSX_RESUME(0x8003AB74)
    PSX_BLOCK(ctx, 0x8003AB74, 6) {
        FX_TRY(sh_at(ctx, V0, S0, 0x0E));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, WIDE_PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, PAGE_Y);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003AB8C);
    }
    // u1 and v1 in one half store; a0 keeps u1 for u3
    PSX_RESUME(0x8003AB8C)
    PSX_BLOCK(ctx, 0x8003AB8C, 8) {
        FX_TRY(sh_at(ctx, V0, S0, 0x16));
        li(ctx, V1, WIDE_U0);
        sb_at(ctx, V1, S0, 0x0C);
        sb_at(ctx, S5, S0, 0x0D);
        li(ctx, A0, WIDE_U1_V1);
        FX_TRY(sh_at(ctx, A0, S0, 0x14));
        steps(ctx, 1); // j
        sb_at(ctx, V1, S0, 0x1C);
        PSX_GOTO(ctx, 0x8003ABEC);
    }
    // ---- any other type ----
    PSX_RESUME(0x8003ABAC)
    PSX_BLOCK(ctx, 0x8003ABAC, 2) {
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8003ABB4);
    }
    PSX_RESUME(0x8003ABB4)
    PSX_BLOCK(ctx, 0x8003ABB4, 6) {
        FX_TRY(sh_at(ctx, V0, S0, 0x0E));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, NARROW_PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, PAGE_Y);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003ABCC);
    }
    PSX_RESUME(0x8003ABCC)
    PSX_BLOCK(ctx, 0x8003ABCC, 8) {
        FX_TRY(sh_at(ctx, V0, S0, 0x16));
        li(ctx, V1, NARROW_U0);
        sb_at(ctx, V1, S0, 0x0C);
        sb_at(ctx, S5, S0, 0x0D);
        li(ctx, A0, NARROW_U1);
        sb_at(ctx, A0, S0, 0x14);
        sb_at(ctx, S5, S0, 0x15);
        sb_at(ctx, V1, S0, 0x1C);
        PSX_GOTO(ctx, 0x8003ABEC);
    }
    // v2, u3 := u1, v3; then opaque and modulated
    PSX_RESUME(0x8003ABEC)
    PSX_BLOCK(ctx, 0x8003ABEC, 6) {
        sb_at(ctx, S6, S0, 0x1D);
        sb_at(ctx, A0, S0, 0x24);
        sb_at(ctx, S6, S0, 0x25);
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003AC04);
    }
    PSX_RESUME(0x8003AC04)
    PSX_BLOCK(ctx, 0x8003AC04, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003AC10);
    }
    PSX_RESUME(0x8003AC10)
    PSX_BLOCK(ctx, 0x8003AC10, 20) {
        sb_at(ctx, S7, S0, 4);
        sb_at(ctx, S7, S0, 5);
        sb_at(ctx, S7, S0, 6);
        li(ctx, V0, LEFT);
        FX_TRY(sh_at(ctx, V0, S0, 0x08));
        FX_TRY(sh_at(ctx, V0, S0, 0x18));
        li(ctx, V0, TOP);
        FX_TRY(sh_at(ctx, V0, S0, 0x0A));
        FX_TRY(sh_at(ctx, V0, S0, 0x12));
        li(ctx, V0, BOTTOM);
        FX_TRY(sh_at(ctx, V0, S0, 0x1A));
        FX_TRY(sh_at(ctx, V0, S0, 0x22));
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_WIDTH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + LEFT);
        FX_TRY(sh_at(ctx, V0, S0, 0x10));
        FX_TRY(sh_at(ctx, V0, S0, 0x20));
        li(ctx, A2, 0);
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S1));
        PSX_GOTO(ctx, 0x8003AC60);
    }
    // copy P to Q, ten words in ascending order; a2 = word
    PSX_RESUME(0x8003AC60)
    PSX_BLOCK(ctx, 0x8003AC60, 11) {
        li(ctx, V0, reg(ctx, A2) << 2);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, T0, V1, 0));
        li(ctx, V1, reg(ctx, A1) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, T0, V1, 0));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < static_cast<int32_t>(PACKET_WORDS) ? 1 : 0);
        steps(ctx, COPY_PASS_PLAIN - 5);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003AC60, 0x8003AC8C);
    }
    PSX_RESUME(0x8003AC8C)
    PSX_BLOCK(ctx, 0x8003AC8C, 7) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 1);
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, S0, reg(ctx, S0) + QUAD_BYTES);
        li(ctx, S1, reg(ctx, S1) + QUAD_BYTES);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003ACA8);
    }
    PSX_RESUME(0x8003ACA8)
    PSX_BLOCK(ctx, 0x8003ACA8, 5) {
        li(ctx, V0, sreg(ctx, S2) < 2 ? 1 : 0);
        steps(ctx, BUFFER_LOOP_TEST - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003AB34, 0x8003ACBC);
    }
    PSX_RESUME(0x8003ACBC)
    PSX_BLOCK(ctx, 0x8003ACBC, 14) {
        sb_at(ctx, ZERO, GP, GP_SOUND_ONCE);
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        FX_TRY(lw_at(ctx, FP, SP, 0x30));
        for (uint32_t r = S7; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the buffer index, a0 := the phase byte, running on into the step.
//@psx routine game_effects::banner_d_step_entry 0x8003ACF4:0xC
//@psx game 0x8003ACF4 game_effects::banner_d_step_entry
void banner_d_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_D_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x8003ACF4, 3) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        lbu_at(ctx, A0, GP, GP_DE_PHASE);
        PSX_RUN_ON_NATIVE(ctx, BANNER_D_STEP, banner_d_step);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame, P and Q of buffer v0, result s2 := 0; phase a0 below 5 jumps through the phase table,
// any other value goes straight to the draw. s0 = P, s1 = Q, s2 = result.
//@psx routine game_effects::banner_d_step 0x8003AD00:0x64
//@psx game 0x8003AD00 game_effects::banner_d_step
//@psx game-resume 0x8003AD44 game_effects::banner_d_step
void banner_d_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_D_STEP)
    PSX_BLOCK(ctx, 0x8003AD00, 17) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x1C));
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 3);
        la(ctx, S0, BANNER_DE_P);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V1));
        la(ctx, S1, BANNER_DE_Q);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, A0) < PHASES ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, S2, 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, BANNER_D_DRAW, 0x8003AD44);
    }
    PSX_RESUME(0x8003AD44)
    PSX_BLOCK(ctx, 0x8003AD44, 8) {
        la(ctx, V1, PHASE_TABLE_D);
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The phase code of the step (the same guest code as banner_d_step, entered at a phase table
// entry or at one of its resume points), then the two links; v0 = s2.
//@psx alias game_effects::banner_d_phases 0x8003AD00:0x498
//@psx game 0x8003AD64 game_effects::banner_d_phases
//@psx game-resume 0x8003AD74 game_effects::banner_d_phases
//@psx game-resume 0x8003AD8C game_effects::banner_d_phases
//@psx game-resume 0x8003ADB8 game_effects::banner_d_phases
//@psx game-resume 0x8003ADBC game_effects::banner_d_phases
//@psx game-resume 0x8003AE30 game_effects::banner_d_phases
//@psx game-resume 0x8003AE38 game_effects::banner_d_phases
//@psx game-resume 0x8003AE50 game_effects::banner_d_phases
//@psx game-resume 0x8003AE60 game_effects::banner_d_phases
//@psx game 0x8003AE78 game_effects::banner_d_phases
//@psx game-resume 0x8003AE8C game_effects::banner_d_phases
//@psx game-resume 0x8003AE9C game_effects::banner_d_phases
//@psx game-resume 0x8003AEB8 game_effects::banner_d_phases
//@psx game-resume 0x8003AEC4 game_effects::banner_d_phases
//@psx game-resume 0x8003AEE0 game_effects::banner_d_phases
//@psx game-resume 0x8003AEF4 game_effects::banner_d_phases
//@psx game-resume 0x8003AF08 game_effects::banner_d_phases
//@psx game-resume 0x8003AF1C game_effects::banner_d_phases
//@psx game-resume 0x8003AF30 game_effects::banner_d_phases
//@psx game-resume 0x8003AF44 game_effects::banner_d_phases
//@psx game-resume 0x8003AF58 game_effects::banner_d_phases
//@psx game 0x8003AF94 game_effects::banner_d_phases
//@psx game-resume 0x8003AFA8 game_effects::banner_d_phases
//@psx game-resume 0x8003AFB8 game_effects::banner_d_phases
//@psx game-resume 0x8003AFD0 game_effects::banner_d_phases
//@psx game 0x8003AFF4 game_effects::banner_d_phases
//@psx game-resume 0x8003B000 game_effects::banner_d_phases
//@psx game-resume 0x8003B02C game_effects::banner_d_phases
//@psx game-resume 0x8003B048 game_effects::banner_d_phases
//@psx game-resume 0x8003B058 game_effects::banner_d_phases
//@psx game-resume 0x8003B088 game_effects::banner_d_phases
//@psx game-resume 0x8003B09C game_effects::banner_d_phases
//@psx game-resume 0x8003B0C0 game_effects::banner_d_phases
//@psx game-resume 0x8003B0D8 game_effects::banner_d_phases
//@psx game 0x8003B0E4 game_effects::banner_d_phases
//@psx game-resume 0x8003B108 game_effects::banner_d_phases
//@psx game-resume 0x8003B10C game_effects::banner_d_phases
//@psx game-resume 0x8003B110 game_effects::banner_d_phases
//@psx game-resume 0x8003B144 game_effects::banner_d_phases
//@psx game-resume 0x8003B178 game_effects::banner_d_phases
void banner_d_phases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // ---- phase 0: growth and sweep ----
    PSX_ALIAS_ENTRY(0x8003AD64)
    PSX_BLOCK(ctx, 0x8003AD64, 4) {
        lbu_at(ctx, V0, GP, GP_SOUND_ONCE);
        steps(ctx, 2); // nop; bnez v0
        const bool played = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, played, 0x8003AD8C, 0x8003AD74);
    }
    PSX_RESUME(0x8003AD74)
    PSX_BLOCK(ctx, 0x8003AD74, 6) {
        sb_at(ctx, V0, GP, GP_SOUND_ONCE);
        li(ctx, A0, 2);
        li(ctx, A1, 2);
        li(ctx, A2, SOUND_OPENING);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003AD8C);
    }
    // counter + 1, sweep + 24 (kept in a0), width + 4 below 172 else 172
    PSX_RESUME(0x8003AD8C)
    PSX_BLOCK(ctx, 0x8003AD8C, 11) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        FX_TRY(lhu_at(ctx, A0, GP, GP_DE_SWEEP));
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        FX_TRY(lh_at(ctx, V1, GP, GP_DE_WIDTH));
        li(ctx, A0, reg(ctx, A0) + SWEEP_MOVE);
        FX_TRY(sh_at(ctx, A0, GP, GP_DE_SWEEP));
        steps(ctx, 1); // nop
        li(ctx, V0, sreg(ctx, V1) < FULL_WIDTH ? 1 : 0);
        steps(ctx, 1); // beqz v0
        const bool full = reg(ctx, V0) == 0;
        li(ctx, V0, FULL_WIDTH);
        PSX_BRANCH(ctx, full, 0x8003ADBC, 0x8003ADB8);
    }
    PSX_RESUME(0x8003ADB8)
    PSX_BLOCK(ctx, 0x8003ADB8, 1) {
        li(ctx, V0, reg(ctx, V1) + WIDTH_STEP);
        PSX_GOTO(ctx, 0x8003ADBC);
    }
    // width stored; Q across the screen at the sweep, P at the banner; winner sound on call 15
    PSX_RESUME(0x8003ADBC)
    PSX_BLOCK(ctx, 0x8003ADBC, 29) {
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_WIDTH));
        li(ctx, V1, TOP);
        FX_TRY(sh_at(ctx, V1, S1, 0x0A));
        FX_TRY(sh_at(ctx, V1, S1, 0x12));
        li(ctx, V1, COPY_BOTTOM);
        FX_TRY(sh_at(ctx, V1, S1, 0x1A));
        FX_TRY(sh_at(ctx, V1, S1, 0x22));
        FX_TRY(sh_at(ctx, A0, S1, 0x08));
        FX_TRY(sh_at(ctx, A0, S1, 0x18));
        li(ctx, A0, reg(ctx, A0) + COPY_WIDTH);
        FX_TRY(sh_at(ctx, A0, S1, 0x10));
        FX_TRY(sh_at(ctx, A0, S1, 0x20));
        FX_TRY(banner_rect(ctx));
        FX_TRY(sh_at(ctx, A0, S0, 0x20));
        steps(ctx, 1); // nop
        FX_TRY(lh_at(ctx, V1, GP, GP_DE_COUNT));
        li(ctx, V0, WINNER_CALL);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003AE50, 0x8003AE30);
    }
    PSX_RESUME(0x8003AE30)
    PSX_BLOCK(ctx, 0x8003AE30, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_ROUND_WINNER, 0x8003AE38);
    }
    PSX_RESUME(0x8003AE38)
    PSX_BLOCK(ctx, 0x8003AE38, 6) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, A0, reg(ctx, V0) < 1 ? 1 : 0);
        li(ctx, A1, reg(ctx, A0));
        li(ctx, A2, SOUND_WINNER);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003AE50);
    }
    PSX_RESUME(0x8003AE50)
    PSX_BLOCK(ctx, 0x8003AE50, 4) {
        FX_TRY(lh_at(ctx, V1, GP, GP_DE_COUNT));
        li(ctx, V0, SWEEP_CALLS);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003B108, 0x8003AE60);
    }
    PSX_RESUME(0x8003AE60)
    PSX_BLOCK(ctx, 0x8003AE60, 6) {
        next_phase(ctx);
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003B108);
    }
    // ---- phase 1: the copy zooms in; a0, a1 set for the first interpolation ----
    PSX_ALIAS_ENTRY(0x8003AE78)
    PSX_BLOCK(ctx, 0x8003AE78, 5) {
        FX_TRY(lh_at(ctx, V0, GP, GP_DE_ZOOM));
        li(ctx, A0, COPY_CENTRE_X);
        li(ctx, V1, sreg(ctx, V0) < ZOOM_END + 1 ? 1 : 0);
        steps(ctx, 1); // bnez v1
        li(ctx, A1, LEFT);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003AE9C, 0x8003AE8C);
    }
    PSX_RESUME(0x8003AE8C)
    PSX_BLOCK(ctx, 0x8003AE8C, 4) {
        li(ctx, V0, reg(ctx, V0) - ZOOM_IN_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_ZOOM));
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003AEB8);
    }
    // t := 256, brightness := 255, phase + 1 (the phase read first)
    PSX_RESUME(0x8003AE9C)
    PSX_BLOCK(ctx, 0x8003AE9C, 7) {
        lbu_at(ctx, V1, GP, GP_DE_PHASE);
        li(ctx, V0, ZOOM_END);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_ZOOM));
        li(ctx, T0, FULL_BRIGHT);
        FX_TRY(sh_at(ctx, T0, GP, GP_DE_COUNT));
        li(ctx, V1, reg(ctx, V1) + 1);
        sb_at(ctx, V1, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003AEB8);
    }
    PSX_RESUME(0x8003AEB8)
    PSX_BLOCK(ctx, 0x8003AEB8, 3) {
        li(ctx, A2, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, INTERPOLATE, 0x8003AEC4);
    }
    // Q.x0 stored and read back; x1 from x0 + 172
    PSX_RESUME(0x8003AEC4)
    PSX_BLOCK(ctx, 0x8003AEC4, 7) {
        FX_TRY(sh_at(ctx, V0, S1, 0x08));
        FX_TRY(lh_at(ctx, V0, S1, 0x08));
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        li(ctx, A0, COPY_CENTRE_X);
        li(ctx, A1, reg(ctx, V0) + FULL_WIDTH);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, INTERPOLATE, 0x8003AEE0);
    }
    PSX_RESUME(0x8003AEE0)
    PSX_BLOCK(ctx, 0x8003AEE0, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x10));
        FX_TRY(lh_at(ctx, A1, S1, 0x08));
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_X);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AEF4);
    }
    PSX_RESUME(0x8003AEF4)
    PSX_BLOCK(ctx, 0x8003AEF4, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x18));
        FX_TRY(lh_at(ctx, A1, S1, 0x10));
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_X);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AF08);
    }
    PSX_RESUME(0x8003AF08)
    PSX_BLOCK(ctx, 0x8003AF08, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x20));
        li(ctx, A1, TOP);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AF1C);
    }
    PSX_RESUME(0x8003AF1C)
    PSX_BLOCK(ctx, 0x8003AF1C, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x0A));
        li(ctx, A1, TOP);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AF30);
    }
    PSX_RESUME(0x8003AF30)
    PSX_BLOCK(ctx, 0x8003AF30, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x12));
        li(ctx, A1, BOTTOM);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AF44);
    }
    PSX_RESUME(0x8003AF44)
    PSX_BLOCK(ctx, 0x8003AF44, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x1A));
        li(ctx, A1, BOTTOM);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, COPY_CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003AF58);
    }
    // Q.y3, then P at the banner
    PSX_RESUME(0x8003AF58)
    PSX_BLOCK(ctx, 0x8003AF58, 15) {
        FX_TRY(sh_at(ctx, V0, S1, 0x22));
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_WIDTH));
        FX_TRY(banner_rect(ctx));
        steps(ctx, 1); // j
        FX_TRY(sh_at(ctx, A0, S0, 0x20));
        PSX_GOTO(ctx, 0x8003B108);
    }
    // ---- phase 2: flash; the phase read and brightness - 4 made on the way ----
    PSX_ALIAS_ENTRY(0x8003AF94)
    PSX_BLOCK(ctx, 0x8003AF94, 5) {
        FX_TRY(lh_at(ctx, V0, GP, GP_DE_COUNT));
        lbu_at(ctx, V1, GP, GP_DE_PHASE);
        li(ctx, A0, sreg(ctx, V0) < FLASH_END ? 1 : 0);
        steps(ctx, 1); // bnez a0
        li(ctx, V0, reg(ctx, V0) - FLASH_STEP);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8003AFB8, 0x8003AFA8);
    }
    PSX_RESUME(0x8003AFA8)
    PSX_BLOCK(ctx, 0x8003AFA8, 4) {
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 3); // j; nop; nop
        PSX_GOTO(ctx, 0x8003AFD0);
    }
    // brightness := 126, t := 255, phase + 1
    PSX_RESUME(0x8003AFB8)
    PSX_BLOCK(ctx, 0x8003AFB8, 6) {
        li(ctx, V0, FLASH_REST);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, A0, FADE_ZOOM);
        FX_TRY(sh_at(ctx, A0, GP, GP_DE_ZOOM));
        li(ctx, V1, reg(ctx, V1) + 1);
        sb_at(ctx, V1, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003AFD0);
    }
    PSX_RESUME(0x8003AFD0)
    PSX_BLOCK(ctx, 0x8003AFD0, 9) {
        lbu_at(ctx, V0, GP, GP_DE_COUNT);
        steps(ctx, 1); // nop
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, V0, S0, 5);
        sb_at(ctx, V0, S0, 6);
        steps(ctx, 4); // j; nop; nop; nop
        PSX_GOTO(ctx, 0x8003B108);
    }
    // ---- phase 3: zoom-out and fade ----
    PSX_ALIAS_ENTRY(0x8003AFF4)
    PSX_BLOCK(ctx, 0x8003AFF4, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003B000);
    }
    // Q collapsed; brightness - 3 made in the delay slot
    PSX_RESUME(0x8003B000)
    PSX_BLOCK(ctx, 0x8003B000, 11) {
        FX_TRY(lh_at(ctx, V0, GP, GP_DE_COUNT));
        FX_TRY(collapse(ctx, S1));
        steps(ctx, 1); // bnez v0
        const bool lit = reg(ctx, V0) != 0;
        li(ctx, V0, reg(ctx, V0) - FADE_STEP);
        PSX_BRANCH(ctx, lit, 0x8003B048, 0x8003B02C);
    }
    PSX_RESUME(0x8003B02C)
    PSX_BLOCK(ctx, 0x8003B02C, 7) {
        next_phase(ctx);
        steps(ctx, 3); // j; nop; nop
        PSX_GOTO(ctx, 0x8003B058);
    }
    PSX_RESUME(0x8003B048)
    PSX_BLOCK(ctx, 0x8003B048, 4) {
        FX_TRY(lhu_at(ctx, V1, GP, GP_DE_ZOOM));
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, V1, reg(ctx, V1) + ZOOM_OUT_STEP);
        FX_TRY(sh_at(ctx, V1, GP, GP_DE_ZOOM));
        PSX_GOTO(ctx, 0x8003B058);
    }
    PSX_RESUME(0x8003B058)
    PSX_BLOCK(ctx, 0x8003B058, 12) {
        lbu_at(ctx, V0, GP, GP_DE_COUNT);
        steps(ctx, 1); // nop
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, V0, S0, 5);
        sb_at(ctx, V0, S0, 6);
        li(ctx, A0, CENTRE_X);
        li(ctx, A1, LEFT);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 4); // nop; nop; jal; nop
        PSX_CALL(ctx, INTERPOLATE, 0x8003B088);
    }
    PSX_RESUME(0x8003B088)
    PSX_BLOCK(ctx, 0x8003B088, 5) {
        FX_TRY(sh_at(ctx, V0, S0, 0x08));
        li(ctx, A1, RIGHT);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, CENTRE_X);
        PSX_CALL(ctx, INTERPOLATE, 0x8003B09C);
    }
    // x1; x2 := x0 read back; x3 := x1
    PSX_RESUME(0x8003B09C)
    PSX_BLOCK(ctx, 0x8003B09C, 9) {
        FX_TRY(sh_at(ctx, V0, S0, 0x10));
        FX_TRY(lh_at(ctx, V1, S0, 0x08));
        steps(ctx, 1); // nop
        FX_TRY(sh_at(ctx, V1, S0, 0x18));
        FX_TRY(sh_at(ctx, V0, S0, 0x20));
        li(ctx, A1, TOP);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003B0C0);
    }
    PSX_RESUME(0x8003B0C0)
    PSX_BLOCK(ctx, 0x8003B0C0, 6) {
        FX_TRY(sh_at(ctx, V0, S0, 0x0A));
        FX_TRY(sh_at(ctx, V0, S0, 0x12));
        li(ctx, A1, BOTTOM);
        FX_TRY(lh_at(ctx, A2, GP, GP_DE_ZOOM));
        steps(ctx, 1); // jal
        li(ctx, A0, CENTRE_Y);
        PSX_CALL(ctx, INTERPOLATE, 0x8003B0D8);
    }
    PSX_RESUME(0x8003B0D8)
    PSX_BLOCK(ctx, 0x8003B0D8, 3) {
        FX_TRY(sh_at(ctx, V0, S0, 0x1A));
        steps(ctx, 1); // j
        FX_TRY(sh_at(ctx, V0, S0, 0x22));
        PSX_GOTO(ctx, 0x8003B108);
    }
    // ---- phase 4: done, P collapsed ----
    PSX_ALIAS_ENTRY(0x8003B0E4)
    PSX_BLOCK(ctx, 0x8003B0E4, 9) {
        li(ctx, S2, 1);
        FX_TRY(collapse(ctx, S0));
        PSX_GOTO(ctx, 0x8003B108);
    }
    // ---- draw: P, then Q, at entry 20 of the buffer read before each link ----
    PSX_RESUME(0x8003B108)
    PSX_BLOCK(ctx, 0x8003B108, 1) {
        steps(ctx, 1); // nop
        PSX_GOTO(ctx, 0x8003B10C);
    }
    PSX_RESUME(0x8003B10C)
    PSX_BLOCK(ctx, 0x8003B10C, 1) {
        steps(ctx, 1); // nop
        PSX_GOTO(ctx, 0x8003B110);
    }
    PSX_RESUME(0x8003B110)
    PSX_BLOCK(ctx, 0x8003B110, 13) {
        FX_TRY(entry_of_buffer(ctx));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x8003B144);
    }
    PSX_RESUME(0x8003B144)
    PSX_BLOCK(ctx, 0x8003B144, 13) {
        FX_TRY(entry_of_buffer(ctx));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8003B178);
    }
    PSX_RESUME(0x8003B178)
    PSX_BLOCK(ctx, 0x8003B178, 8) {
        li(ctx, V0, reg(ctx, S2));
        FX_TRY(lw_at(ctx, RA, SP, 0x1C));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_effects
