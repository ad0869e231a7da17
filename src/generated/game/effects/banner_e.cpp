// Overlay graphic E: a fixed banner in the middle of the screen for 32 frames, its sound played
// by the build. It shares graphic D's state halves and packets.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x28, STEP_FRAME = 0x18;
constexpr uint32_t IMAGE_KEY = 0x58;
constexpr uint32_t PAGE_X = 0x100, PAGE_Y = 0x1E0;
constexpr uint32_t LEFT = 84, RIGHT = 236, TOP = 104, BOTTOM = 135, WIDTH = 152;
constexpr uint32_t GREY = 0x7F, IMAGE_U = 0x97, IMAGE_V0 = 0xE0, IMAGE_V2 = 0xFE;
constexpr uint32_t PACKET_WORDS = 10;
constexpr int32_t SHOWN_FRAMES = 31;
constexpr uint32_t ZOOM_STEP = 4;
constexpr uint32_t SOUND_BANNER = 0x0C, SOUND_VOICE = 3, SOUND_BANK = 2, SOUND_PAN = 0x40;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8009 = 0x80090000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr uint32_t DISPLAY_BUFFERS = 0x800810C0;
constexpr uint32_t OT_OFFSET = 0x70, ENTRY_20_OFFSET = 0x50;
// estimate: address arithmetic, count and compare of one word copied (sll, addu, addu, addiu,
// slti) and the branch with its delay slot
constexpr uint32_t COPY_PASS_PLAIN = 9;
// estimate: the buffer loop's compare and branch with its slots
constexpr uint32_t BUFFER_LOOP_TEST = 5;

} // namespace

// Clears fight_active, sets the shared state halves, writes P for both buffers and its
// semi-transparent copy Q, clears the call count and plays sound 0x0C. s0 = P, s1 = buffer,
// s2 = Q, s3 = 84, s4 = 236.
//@psx routine game_effects::build_banner_e 0x8003B198:0x1BC
//@psx game 0x8003B198 game_effects::build_banner_e
//@psx game-resume 0x8003B1BC game_effects::build_banner_e
//@psx game-resume 0x8003B204 game_effects::build_banner_e
//@psx game-resume 0x8003B20C game_effects::build_banner_e
//@psx game-resume 0x8003B218 game_effects::build_banner_e
//@psx game-resume 0x8003B230 game_effects::build_banner_e
//@psx game-resume 0x8003B240 game_effects::build_banner_e
//@psx game-resume 0x8003B24C game_effects::build_banner_e
//@psx game-resume 0x8003B2BC game_effects::build_banner_e
//@psx game-resume 0x8003B2E8 game_effects::build_banner_e
//@psx game-resume 0x8003B304 game_effects::build_banner_e
//@psx game-resume 0x8003B318 game_effects::build_banner_e
//@psx game-resume 0x8003B330 game_effects::build_banner_e
void build_banner_e(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER_E)
    PSX_BLOCK(ctx, 0x8003B198, 9) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x24));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003B1BC);
    }
    PSX_RESUME(0x8003B1BC)
    PSX_BLOCK(ctx, 0x8003B1BC, 18) {
        li(ctx, V0, LEFT);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_LEFT));
        li(ctx, V0, TOP);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_TOP));
        sb_at(ctx, ZERO, GP, GP_DE_PHASE);
        li(ctx, V0, WIDTH);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_WIDTH));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_COUNT));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_ZOOM));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_SWEEP));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_DE_SPARE));
        li(ctx, S1, 0);
        la(ctx, S0, BANNER_DE_P);
        la(ctx, S2, BANNER_DE_Q);
        li(ctx, S3, LEFT);
        li(ctx, S4, RIGHT);
        PSX_GOTO(ctx, 0x8003B204);
    }
    PSX_RESUME(0x8003B204)
    PSX_BLOCK(ctx, 0x8003B204, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x8003B20C);
    }
    PSX_RESUME(0x8003B20C)
    PSX_BLOCK(ctx, 0x8003B20C, 3) {
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8003B218);
    }
    // each result stored in the next call's delay slot
    PSX_RESUME(0x8003B218)
    PSX_BLOCK(ctx, 0x8003B218, 6) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        li(ctx, A3, PAGE_Y);
        steps(ctx, 1); // jal
        FX_TRY(sh_at(ctx, V0, S0, 0x0E));
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003B230);
    }
    PSX_RESUME(0x8003B230)
    PSX_BLOCK(ctx, 0x8003B230, 4) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        FX_TRY(sh_at(ctx, V0, S0, 0x16));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003B240);
    }
    PSX_RESUME(0x8003B240)
    PSX_BLOCK(ctx, 0x8003B240, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003B24C);
    }
    PSX_RESUME(0x8003B24C)
    PSX_BLOCK(ctx, 0x8003B24C, 28) {
        li(ctx, V0, GREY);
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, V0, S0, 5);
        sb_at(ctx, V0, S0, 6);
        li(ctx, V0, TOP);
        FX_TRY(sh_at(ctx, V0, S0, 0x0A));
        FX_TRY(sh_at(ctx, V0, S0, 0x12));
        li(ctx, V0, BOTTOM);
        FX_TRY(sh_at(ctx, V0, S0, 0x1A));
        FX_TRY(sh_at(ctx, V0, S0, 0x22));
        li(ctx, V0, IMAGE_V0);
        sb_at(ctx, V0, S0, 0x0D);
        sb_at(ctx, V0, S0, 0x15);
        FX_TRY(sh_at(ctx, S3, S0, 0x08));
        FX_TRY(sh_at(ctx, S4, S0, 0x10));
        FX_TRY(sh_at(ctx, S3, S0, 0x18));
        FX_TRY(sh_at(ctx, S4, S0, 0x20));
        sb_at(ctx, ZERO, S0, 0x0C);
        li(ctx, V0, IMAGE_U);
        sb_at(ctx, V0, S0, 0x14);
        sb_at(ctx, ZERO, S0, 0x1C);
        li(ctx, V1, IMAGE_V2);
        sb_at(ctx, V1, S0, 0x1D);
        sb_at(ctx, V0, S0, 0x24);
        sb_at(ctx, V1, S0, 0x25);
        li(ctx, A2, 0);
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S2));
        PSX_GOTO(ctx, 0x8003B2BC);
    }
    // copy P to Q, ten words in ascending order; a2 = word
    PSX_RESUME(0x8003B2BC)
    PSX_BLOCK(ctx, 0x8003B2BC, 11) {
        li(ctx, V0, reg(ctx, A2) << 2);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, T0, V1, 0));
        li(ctx, V1, reg(ctx, A1) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, T0, V1, 0));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < static_cast<int32_t>(PACKET_WORDS) ? 1 : 0);
        steps(ctx, COPY_PASS_PLAIN - 5);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003B2BC, 0x8003B2E8);
    }
    PSX_RESUME(0x8003B2E8)
    PSX_BLOCK(ctx, 0x8003B2E8, 7) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, 1);
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + QUAD_BYTES);
        li(ctx, S2, reg(ctx, S2) + QUAD_BYTES);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003B304);
    }
    PSX_RESUME(0x8003B304)
    PSX_BLOCK(ctx, 0x8003B304, 5) {
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, BUFFER_LOOP_TEST - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003B204, 0x8003B318);
    }
    PSX_RESUME(0x8003B318)
    PSX_BLOCK(ctx, 0x8003B318, 6) {
        FX_TRY(sw_at(ctx, ZERO, GP, GP_ANGLE));
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_BANNER);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003B330);
    }
    PSX_RESUME(0x8003B330)
    PSX_BLOCK(ctx, 0x8003B330, 8) {
        FX_TRY(lw_at(ctx, RA, SP, 0x24));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the call count, running on into the step.
//@psx routine game_effects::banner_e_step_entry 0x8003B354:0x4
//@psx game 0x8003B354 game_effects::banner_e_step_entry
void banner_e_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_E_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x8003B354, 1) {
        FX_TRY(lw_at(ctx, V0, GP, GP_ANGLE));
        PSX_RUN_ON(ctx, BANNER_E_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Call count v0 + 1, zoom half + 4, P's vertices rewritten; phase 0 counts its frames up to
// 31 and then sets phase 1, phase 1 gives 1; P linked. t3 = P, t2 = result (kept at sp+0x14
// across the link).
//@psx routine game_effects::banner_e_step 0x8003B358:0x118
//@psx game 0x8003B358 game_effects::banner_e_step
//@psx game-resume 0x8003B3D4 game_effects::banner_e_step
//@psx game-resume 0x8003B3E0 game_effects::banner_e_step
//@psx game-resume 0x8003B3E8 game_effects::banner_e_step
//@psx game-resume 0x8003B40C game_effects::banner_e_step
//@psx game-resume 0x8003B418 game_effects::banner_e_step
//@psx game-resume 0x8003B41C game_effects::banner_e_step
//@psx game-resume 0x8003B458 game_effects::banner_e_step
void banner_e_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_E_STEP)
    PSX_BLOCK(ctx, 0x8003B358, 31) {
        open_frame(ctx, STEP_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, V1, V1, BUFFER_LO));
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sw_at(ctx, V0, GP, GP_ANGLE));
        FX_TRY(lhu_at(ctx, A0, GP, GP_DE_ZOOM));
        steps(ctx, 1); // nop
        li(ctx, A0, reg(ctx, A0) + ZOOM_STEP);
        FX_TRY(sh_at(ctx, A0, GP, GP_DE_ZOOM));
        li(ctx, T3, reg(ctx, V1) << 2);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, V1));
        li(ctx, T3, reg(ctx, T3) << 3);
        la(ctx, A2, BANNER_DE_P);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, A2));
        li(ctx, V0, LEFT);
        FX_TRY(sh_at(ctx, V0, T3, 0x08));
        FX_TRY(sh_at(ctx, V0, T3, 0x18));
        lbu_at(ctx, A3, GP, GP_DE_PHASE);
        li(ctx, V0, TOP);
        FX_TRY(sh_at(ctx, V0, T3, 0x0A));
        FX_TRY(sh_at(ctx, V0, T3, 0x12));
        li(ctx, T0, RIGHT);
        li(ctx, T1, BOTTOM);
        FX_TRY(sh_at(ctx, T0, T3, 0x10));
        FX_TRY(sh_at(ctx, T1, T3, 0x1A));
        FX_TRY(sh_at(ctx, T0, T3, 0x20));
        FX_TRY(sh_at(ctx, T1, T3, 0x22));
        steps(ctx, 1); // beqz a3
        li(ctx, T2, 0);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x8003B3E8, 0x8003B3D4);
    }
    PSX_RESUME(0x8003B3D4)
    PSX_BLOCK(ctx, 0x8003B3D4, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2); // bne a3, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A3) != reg(ctx, V0), 0x8003B41C, 0x8003B3E0);
    }
    PSX_RESUME(0x8003B3E0)
    PSX_BLOCK(ctx, 0x8003B3E0, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8003B418);
    }
    PSX_RESUME(0x8003B3E8)
    PSX_BLOCK(ctx, 0x8003B3E8, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_DE_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_DE_COUNT));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < SHOWN_FRAMES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003B41C, 0x8003B40C);
    }
    PSX_RESUME(0x8003B40C)
    PSX_BLOCK(ctx, 0x8003B40C, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1); // b
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003B41C);
    }
    PSX_RESUME(0x8003B418)
    PSX_BLOCK(ctx, 0x8003B418, 1) {
        li(ctx, T2, 1);
        PSX_GOTO(ctx, 0x8003B41C);
    }
    PSX_RESUME(0x8003B41C)
    PSX_BLOCK(ctx, 0x8003B41C, 15) {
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
        FX_TRY(sw_at(ctx, T2, SP, 0x14));
        li(ctx, A1, reg(ctx, T3));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003B458);
    }
    PSX_RESUME(0x8003B458)
    PSX_BLOCK(ctx, 0x8003B458, 5) {
        FX_TRY(lw_at(ctx, V0, SP, 0x14));
        FX_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
