// CD-audio music: the start of a repeating one-track list with its mix volumes, the mix-volume
// change and the fade-out that ramps both volumes to 0 and sets the drive mode.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t MUSIC_FRAME = 0x30, MIX_FRAME = 0x20, FADE_FRAME = 0x30;
constexpr int16_t MIX_LEFT = GP_CD_MIX, MIX_RIGHT = GP_CD_MIX + 1, MIX_FADED_OUT = GP_CD_MIX + 2;
constexpr uint32_t FULL_INPUT_VOLUME = 0x7F;
constexpr uint32_t PLAY_REPEATING = 2;
constexpr uint32_t FADE_STEP = 2;
constexpr uint32_t VOLUME_MODULUS = 255;
constexpr uint32_t SET_MODE = 0x0E, DRIVE_MODE = 0x80;
constexpr uint32_t FADE_VBLANKS = 3;

// A pass takes each volume x to x - 2, 1 to 0 and 0 to 254, so both ceil(x / 2) fall by 1
// modulo 128 per pass: the two reach 0 in the same pass only when those are equal modulo 128.
constexpr bool ramp_meets(uint32_t left, uint32_t right)
{
    return ((left + 1) / 2 + 128 - (right + 1) / 2) % 128 == 0;
}

// The step of one volume in a pass. Where the two would never reach 0 together, a volume
// already at 0 stays 0 while the other ramps on, so the ramp still ends with both 0.
constexpr uint32_t fade_step(uint32_t volume, uint32_t other, uint32_t left, uint32_t right)
{
    return volume == 0 && other != 0 && !ramp_meets(left, right) ? 0 : FADE_STEP;
}

} // namespace

// Track a0 repeating at volumes a2 (left) and a3 (right); SPU CD input at full volume with
// mixing on. v0 = the play call's.
//@psx routine game_sound::start_music 0x80050F70:0x98
//@psx game 0x80050F70 game_sound::start_music
//@psx game-resume 0x80050FA0 game_sound::start_music
//@psx game-resume 0x80050FB0 game_sound::start_music
//@psx game-resume 0x80050FDC game_sound::start_music
//@psx game-resume 0x80050FEC game_sound::start_music
void start_music(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_MUSIC)
    PSX_BLOCK(ctx, 0x80050F70, 12) {
        open_frame(ctx, MUSIC_FRAME);
        SOUND_TRY(sw_at(ctx, S0, SP, 0x20));
        li(ctx, S0, reg(ctx, A0));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x24));
        li(ctx, S1, reg(ctx, A2));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x28));
        li(ctx, S2, reg(ctx, A3));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x2C));
        li(ctx, A0, 0);
        li(ctx, A1, FULL_INPUT_VOLUME);
        steps(ctx, 1); // jal
        li(ctx, A2, FULL_INPUT_VOLUME);
        PSX_CALL(ctx, SET_INPUT_VOLUME, 0x80050FA0);
    }
    PSX_RESUME(0x80050FA0)
    PSX_BLOCK(ctx, 0x80050FA0, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A2, 1);
        PSX_CALL(ctx, SET_INPUT_SWITCH, 0x80050FB0);
    }
    PSX_RESUME(0x80050FB0)
    PSX_BLOCK(ctx, 0x80050FB0, 11) {
        sb_at(ctx, ZERO, GP, MIX_FADED_OUT);
        sb_at(ctx, S1, GP, MIX_LEFT);
        sb_at(ctx, S2, GP, MIX_RIGHT);
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x14));
        sb_at(ctx, S1, SP, 0x18);
        sb_at(ctx, ZERO, SP, 0x19);
        sb_at(ctx, S2, SP, 0x1A);
        sb_at(ctx, ZERO, SP, 0x1B);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, SP) + 0x18);
        PSX_CALL(ctx, CD_MIX, 0x80050FDC);
    }
    PSX_RESUME(0x80050FDC)
    PSX_BLOCK(ctx, 0x80050FDC, 4) {
        li(ctx, A0, PLAY_REPEATING);
        li(ctx, A1, reg(ctx, SP) + 0x10);
        steps(ctx, 1); // jal
        li(ctx, A2, 0);
        PSX_CALL(ctx, CD_PLAY, 0x80050FEC);
    }
    PSX_RESUME(0x80050FEC)
    PSX_BLOCK(ctx, 0x80050FEC, 6) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x2C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x28));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x20));
        steps(ctx, 1); // jr ra
        close_frame(ctx, MUSIC_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ramps both mix volumes to 0 (x -> x - 2, then mod 255), sets drive mode 0x80 until the
// command completes and waits 3 vblanks; once per started track. Unequal volumes that the
// guest's ramp would never bring to 0 together end with the one at 0 held there.
//@psx routine game_sound::fade_out_music 0x80051008:0xFC
//@psx game 0x80051008 game_sound::fade_out_music
//@psx game-resume 0x80051098 game_sound::fade_out_music
//@psx game-resume 0x800510C8 game_sound::fade_out_music
//@psx game-resume 0x800510D8 game_sound::fade_out_music
void fade_out_music(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_OUT_MUSIC)
    PSX_BLOCK(ctx, 0x80051008, 6) {
        open_frame(ctx, FADE_FRAME);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x28));
        lbu_at(ctx, V1, GP, MIX_FADED_OUT);
        li(ctx, V0, 1);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800510D8, 0x80051020);
    }
    PSX_RESUME(0x80051020)
    PSX_BLOCK(ctx, 0x80051020, 5) {
        lbu_at(ctx, V0, GP, MIX_LEFT);
        li(ctx, V1, 1);
        sb_at(ctx, V1, GP, MIX_FADED_OUT);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051044, 0x80051034);
    }
    PSX_RESUME(0x80051034)
    PSX_BLOCK(ctx, 0x80051034, 4) {
        lbu_at(ctx, V0, GP, MIX_RIGHT);
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800510B0, 0x80051044);
    }
    PSX_RESUME(0x80051044)
    PSX_BLOCK(ctx, 0x80051044, 21) {
        lbu_at(ctx, V0, GP, MIX_LEFT);
        lbu_at(ctx, V1, GP, MIX_RIGHT);
        {
            const uint32_t left = reg(ctx, V0), right = reg(ctx, V1);
            li(ctx, V0, left - fade_step(left, right, left, right));
            li(ctx, V1, right - fade_step(right, left, left, right));
        }
        sb_at(ctx, V0, GP, MIX_LEFT);
        sb_at(ctx, V1, GP, MIX_RIGHT);
        sb_at(ctx, ZERO, SP, 0x21);
        sb_at(ctx, ZERO, SP, 0x23);
        lbu_at(ctx, V0, GP, MIX_LEFT);
        li(ctx, A0, VOLUME_MODULUS);
        divu(ctx, V0, A0);
        mfhi(ctx, V0);
        sb_at(ctx, V0, GP, MIX_LEFT);
        sb_at(ctx, V0, SP, 0x20);
        lbu_at(ctx, V1, GP, MIX_RIGHT);
        divu(ctx, V1, A0);
        mfhi(ctx, V1);
        sb_at(ctx, V1, GP, MIX_RIGHT);
        sb_at(ctx, V1, SP, 0x22);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, SP) + 0x20);
        PSX_CALL(ctx, CD_MIX, 0x80051098);
    }
    PSX_RESUME(0x80051098)
    PSX_BLOCK(ctx, 0x80051098, 4) {
        lbu_at(ctx, V0, GP, MIX_LEFT);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051044, 0x800510A8);
    }
    PSX_RESUME(0x800510A8)
    PSX_BLOCK(ctx, 0x800510A8, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x80051034);
    }
    PSX_RESUME(0x800510B0)
    PSX_BLOCK(ctx, 0x800510B0, 2) {
        li(ctx, V0, DRIVE_MODE);
        sb_at(ctx, V0, SP, 0x18);
        PSX_GOTO(ctx, 0x800510B8);
    }
    PSX_RESUME(0x800510B8)
    PSX_BLOCK(ctx, 0x800510B8, 4) {
        li(ctx, A0, SET_MODE);
        li(ctx, A1, reg(ctx, SP) + 0x18);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, CD_COMMAND, 0x800510C8);
    }
    PSX_RESUME(0x800510C8)
    PSX_BLOCK(ctx, 0x800510C8, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800510B8, 0x800510D0);
    }
    PSX_RESUME(0x800510D0)
    PSX_BLOCK(ctx, 0x800510D0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, FADE_VBLANKS);
        PSX_CALL(ctx, FRAME_SYNC, 0x800510D8);
    }
    PSX_RESUME(0x800510D8)
    PSX_BLOCK(ctx, 0x800510D8, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x28));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, FADE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Mix volumes a0 (left) and a1 (right) recorded and sent to the controller; v0 = its result.
//@psx routine game_sound::set_music_volumes 0x80051104:0x38
//@psx game 0x80051104 game_sound::set_music_volumes
//@psx game-resume 0x8005112C game_sound::set_music_volumes
void set_music_volumes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_MUSIC_VOLUMES)
    PSX_BLOCK(ctx, 0x80051104, 10) {
        open_frame(ctx, MIX_FRAME);
        sb_at(ctx, A0, GP, MIX_LEFT);
        sb_at(ctx, A0, SP, 0x10);
        li(ctx, A0, reg(ctx, SP) + 0x10);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x18));
        sb_at(ctx, A1, GP, MIX_RIGHT);
        sb_at(ctx, ZERO, SP, 0x11);
        sb_at(ctx, A1, SP, 0x12);
        steps(ctx, 1); // jal
        sb_at(ctx, ZERO, SP, 0x13);
        PSX_CALL(ctx, CD_MIX, 0x8005112C);
    }
    PSX_RESUME(0x8005112C)
    PSX_BLOCK(ctx, 0x8005112C, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x18));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, MIX_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
