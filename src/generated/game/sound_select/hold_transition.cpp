// The hold between game modes: the counter clear, and the hold that copies the picture,
// points both environments at it and waits 120 frames stepping the disc loader.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t HOLD_FRAME = 0xC0;
constexpr int16_t DRAW_ENV = 0x18, DISP_ENV = 0x78, COPY_RECT = 0xA8;
constexpr uint32_t PICTURE_WIDTH = 320, PICTURE_HEIGHT = 224;
constexpr uint32_t SCREEN_Y = 8, DRAW_OFFSET_Y = 216;
constexpr int32_t HOLD_FRAMES = 120;

} // namespace

// Transition counter := 0.
//@psx routine game_sound::clear_hold 0x80051AE8:0xC
//@psx game 0x80051AE8 game_sound::clear_hold
void clear_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_HOLD)
    PSX_BLOCK(ctx, 0x80051AE8, 3) {
        SOUND_TRY(sh_at(ctx, ZERO, GP, GP_HOLD_COUNTER));
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copies the picture at VRAM (0, 0) to (320, 0), shows it, waits until the counter passes 120
// (one vblank and one loader step a pass) and clears the sequence lock; v0 = 1.
//@psx routine game_sound::hold 0x80051AF4:0x16C
//@psx game 0x80051AF4 game_sound::hold
//@psx game-resume 0x80051B30 game_sound::hold
//@psx game-resume 0x80051B38 game_sound::hold
//@psx game-resume 0x80051B58 game_sound::hold
//@psx game-resume 0x80051B74 game_sound::hold
//@psx game-resume 0x80051BB4 game_sound::hold
//@psx game-resume 0x80051BBC game_sound::hold
//@psx game-resume 0x80051BE8 game_sound::hold
//@psx game-resume 0x80051BF0 game_sound::hold
//@psx game-resume 0x80051C00 game_sound::hold
void hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HOLD)
    PSX_BLOCK(ctx, 0x80051AF4, 15) {
        open_frame(ctx, HOLD_FRAME);
        SOUND_TRY(sw_at(ctx, S2, SP, 0xB8));
        SOUND_TRY(sw_at(ctx, S1, SP, 0xB4));
        SOUND_TRY(sw_at(ctx, RA, SP, 0xBC));
        SOUND_TRY(sw_at(ctx, S0, SP, 0xB0));
        li(ctx, A0, reg(ctx, SP) + COPY_RECT);
        li(ctx, A1, PICTURE_WIDTH);
        li(ctx, A2, 0);
        SOUND_TRY(sh_at(ctx, ZERO, SP, COPY_RECT));
        SOUND_TRY(sh_at(ctx, ZERO, SP, COPY_RECT + 2));
        SOUND_TRY(sh_at(ctx, A1, SP, COPY_RECT + 4));
        li(ctx, V0, PICTURE_HEIGHT);
        SOUND_TRY(sh_at(ctx, V0, SP, COPY_RECT + 6));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, COPY_VRAM, 0x80051B30);
    }
    PSX_RESUME(0x80051B30)
    PSX_BLOCK(ctx, 0x80051B30, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80051B38);
    }
    PSX_RESUME(0x80051B38)
    PSX_BLOCK(ctx, 0x80051B38, 8) {
        li(ctx, S0, reg(ctx, SP) + DRAW_ENV);
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, PICTURE_WIDTH);
        li(ctx, S2, PICTURE_HEIGHT);
        steps(ctx, 1); // jal
        SOUND_TRY(sw_at(ctx, S2, SP, 0x10));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80051B58);
    }
    PSX_RESUME(0x80051B58)
    PSX_BLOCK(ctx, 0x80051B58, 7) {
        li(ctx, S1, reg(ctx, SP) + DISP_ENV);
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, PICTURE_WIDTH);
        steps(ctx, 1); // jal
        SOUND_TRY(sw_at(ctx, S2, SP, 0x10));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80051B74);
    }
    PSX_RESUME(0x80051B74)
    PSX_BLOCK(ctx, 0x80051B74, 16) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S0, 0x16);
        sb_at(ctx, V0, S0, 0x17);
        li(ctx, V0, SCREEN_Y);
        SOUND_TRY(sh_at(ctx, V0, S1, 0x0A));
        sb_at(ctx, ZERO, S0, 0x19);
        sb_at(ctx, ZERO, S0, 0x1A);
        sb_at(ctx, ZERO, S0, 0x1B);
        sb_at(ctx, ZERO, S0, 0x18);
        SOUND_TRY(sh_at(ctx, S2, S1, 0x0E));
        SOUND_TRY(sh_at(ctx, ZERO, S0, 0x08));
        li(ctx, V0, DRAW_OFFSET_Y);
        SOUND_TRY(sh_at(ctx, V0, S0, 0x0A));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x80051BB4);
    }
    PSX_RESUME(0x80051BB4)
    PSX_BLOCK(ctx, 0x80051BB4, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x80051BBC);
    }
    PSX_RESUME(0x80051BBC)
    PSX_BLOCK(ctx, 0x80051BBC, 9) {
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_HOLD_COUNTER));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_HOLD_COUNTER));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < HOLD_FRAMES + 1 ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051BF8, 0x80051BE0);
    }
    PSX_RESUME(0x80051BE0)
    PSX_BLOCK(ctx, 0x80051BE0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80051BE8);
    }
    PSX_RESUME(0x80051BE8)
    PSX_BLOCK(ctx, 0x80051BE8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STEP_DISC_LOADER, 0x80051BF0);
    }
    PSX_RESUME(0x80051BF0)
    PSX_BLOCK(ctx, 0x80051BF0, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x80051BBC);
    }
    PSX_RESUME(0x80051BF8)
    PSX_BLOCK(ctx, 0x80051BF8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_SEQUENCE_LOCK, 0x80051C00);
    }
    PSX_RESUME(0x80051C00)
    PSX_BLOCK(ctx, 0x80051C00, 7) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0xBC));
        SOUND_TRY(lw_at(ctx, S2, SP, 0xB8));
        SOUND_TRY(lw_at(ctx, S1, SP, 0xB4));
        SOUND_TRY(lw_at(ctx, S0, SP, 0xB0));
        li(ctx, V0, 1);
        steps(ctx, 1); // jr ra
        close_frame(ctx, HOLD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
