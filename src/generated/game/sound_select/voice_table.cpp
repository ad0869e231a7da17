// The sound-effect voice table: the play routine with its voice rotation over voices 3-23,
// the rotation alone, the sound start-up that fills the table, the output-mode switch, the
// per-frame aging and an empty step.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t ROTATION_MULTIPLIER = 0xAAAAAAAB; // high word >> 4: division by 24
constexpr uint32_t FIRST_ROTATING_VOICE = 3;
constexpr uint32_t KEY_ON_NOTE = 60;
constexpr uint32_t PLAY_FRAME = 0x28, START_FRAME = 0x18, MODE_FRAME = 0x18;

// Rotation counter := (c + 1) as a byte, then that mod 24; v0 := (remainder < 3). HI and LO
// keep the product. 15 instructions.
void advance_rotation(CPUState* ctx)
{
    lbu_at(ctx, V0, GP, GP_ROTATION);
    li(ctx, V0, reg(ctx, V0) + 1);
    sb_at(ctx, V0, GP, GP_ROTATION);
    lbu_at(ctx, V1, GP, GP_ROTATION);
    li(ctx, T0, ROTATION_MULTIPLIER & 0xFFFF0000);
    li(ctx, T0, ROTATION_MULTIPLIER);
    multu(ctx, V1, T0);
    mfhi(ctx, T0);
    li(ctx, T0, reg(ctx, T0) >> 4);
    li(ctx, V0, reg(ctx, T0) << 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, T0));
    li(ctx, V0, reg(ctx, V0) << 3);
    li(ctx, V0, reg(ctx, V1) - reg(ctx, V0));
    sb_at(ctx, V0, GP, GP_ROTATION);
    li(ctx, V0, reg(ctx, V0) < FIRST_ROTATING_VOICE ? 1 : 0);
}

} // namespace

// Sound start-up: the library, tick mode 1, the table header and entries, stereo output,
// main volume, CD input at 127 with mixing on, the sequencer tick.
//@psx routine game_sound::start_sound 0x8005083C:0x100
//@psx game 0x8005083C game_sound::start_sound
//@psx game-resume 0x80050850 game_sound::start_sound
//@psx game-resume 0x80050858 game_sound::start_sound
//@psx game-resume 0x800508E0 game_sound::start_sound
//@psx game-resume 0x800508F0 game_sound::start_sound
//@psx game-resume 0x80050900 game_sound::start_sound
//@psx game-resume 0x80050910 game_sound::start_sound
//@psx game-resume 0x80050918 game_sound::start_sound
void start_sound(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SOUND)
    PSX_BLOCK(ctx, 0x8005083C, 5) {
        open_frame(ctx, START_FRAME);
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x14));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SOUND_LIBRARY_START, 0x80050850);
    }
    PSX_RESUME(0x80050850)
    PSX_BLOCK(ctx, 0x80050850, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_TICK_MODE, 0x80050858);
    }
    PSX_RESUME(0x80050858)
    PSX_BLOCK(ctx, 0x80050858, 13) {
        la(ctx, V1, VOICE_TABLE);
        li(ctx, V0, 1);
        SOUND_TRY(sw_at(ctx, V0, V1, TABLE_STEREO));
        SOUND_TRY(sw_at(ctx, ZERO, V1, TABLE_NEXT_SPU));
        li(ctx, V0, 0x7F);
        SOUND_TRY(sh_at(ctx, V0, V1, TABLE_MAIN_VOLUME));
        li(ctx, S0, 0);
        li(ctx, A1, 0xFFFFFFFF);
        li(ctx, A2, PAN_CENTRE);
        li(ctx, A3, 1);
        la(ctx, V1, VOICE_ENTRIES);
        PSX_GOTO(ctx, 0x8005088C);
    }
    PSX_RESUME(0x8005088C)
    PSX_BLOCK(ctx, 0x8005088C, 10) {
        SOUND_TRY(sh_at(ctx, A1, V1, ENTRY_SDK_VOICE));
        SOUND_TRY(sw_at(ctx, ZERO, V1, ENTRY_AGE));
        SOUND_TRY(sh_at(ctx, A2, V1, ENTRY_PAN));
        SOUND_TRY(sh_at(ctx, A3, V1, ENTRY_INIT));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, reg(ctx, S0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(VOICE_COUNT) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, V1, reg(ctx, V1) + VOICE_ENTRY_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005088C, 0x800508B4);
    }
    PSX_RESUME(0x800508B4)
    PSX_BLOCK(ctx, 0x800508B4, 11) {
        la(ctx, V1, VOICE_ENTRIES);
        li(ctx, V0, 1);
        SOUND_TRY(sh_at(ctx, V0, V1, VOICE_ENTRY_BYTES + ENTRY_SDK_VOICE));
        SOUND_TRY(sh_at(ctx, ZERO, V1, ENTRY_SDK_VOICE));
        li(ctx, V0, 2);
        SOUND_TRY(sh_at(ctx, V0, V1, 2 * VOICE_ENTRY_BYTES + ENTRY_SDK_VOICE));
        li(ctx, A0, hi_part(VOICE_TABLE));
        SOUND_TRY(lw_at(ctx, A0, A0, static_cast<int16_t>(VOICE_TABLE & 0xFFFF)));
        steps(ctx, 2); // jal; nop
        PSX_CALL_NATIVE(ctx, SET_OUTPUT_MODE, 0x800508E0, set_output_mode);
    }
    PSX_RESUME(0x800508E0)
    PSX_BLOCK(ctx, 0x800508E0, 4) {
        li(ctx, A0, hi_part(VOICE_TABLE + TABLE_MAIN_VOLUME));
        SOUND_TRY(lh_at(ctx, A0, A0, static_cast<int16_t>((VOICE_TABLE + TABLE_MAIN_VOLUME) & 0xFFFF)));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, A0));
        PSX_CALL(ctx, SET_MAIN_VOLUME, 0x800508F0);
    }
    PSX_RESUME(0x800508F0)
    PSX_BLOCK(ctx, 0x800508F0, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0x7F);
        steps(ctx, 1); // jal
        li(ctx, A2, 0x7F);
        PSX_CALL(ctx, SET_INPUT_VOLUME, 0x80050900);
    }
    PSX_RESUME(0x80050900)
    PSX_BLOCK(ctx, 0x80050900, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A2, 1);
        PSX_CALL(ctx, SET_INPUT_SWITCH, 0x80050910);
    }
    PSX_RESUME(0x80050910)
    PSX_BLOCK(ctx, 0x80050910, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, START_TICK, 0x80050918);
    }
    PSX_RESUME(0x80050918)
    PSX_BLOCK(ctx, 0x80050918, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, START_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Adds 1 to the age of all 24 entries.
//@psx routine game_sound::age_voices 0x8005093C:0x50
//@psx game 0x8005093C game_sound::age_voices
void age_voices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AGE_VOICES)
    PSX_BLOCK(ctx, 0x8005093C, 3) {
        li(ctx, A1, 0);
        la(ctx, A0, VOICE_ENTRIES + ENTRY_AGE);
        PSX_GOTO(ctx, 0x80050948);
    }
    PSX_RESUME(0x80050948)
    PSX_BLOCK(ctx, 0x80050948, 9) {
        SOUND_TRY(lw_at(ctx, V0, A0, 0));
        li(ctx, A1, reg(ctx, A1) + 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sw_at(ctx, V0, A0, 0));
        li(ctx, V1, reg(ctx, A1) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V1, sreg(ctx, V1) < static_cast<int32_t>(VOICE_COUNT) ? 1 : 0);
        steps(ctx, 1); // bnez v1
        li(ctx, A0, reg(ctx, A0) + VOICE_ENTRY_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80050948, 0x8005096C);
    }
    PSX_RESUME(0x8005096C)
    PSX_BLOCK(ctx, 0x8005096C, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns at once.
//@psx routine game_sound::empty_sound_step 0x8005098C:0x8
//@psx game 0x8005098C game_sound::empty_sound_step
void empty_sound_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_SOUND_STEP)
    PSX_BLOCK(ctx, 0x8005098C, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = 1: stereo output, else mono; v0 = 1.
//@psx routine game_sound::set_output_mode 0x80050994:0x38
//@psx game 0x80050994 game_sound::set_output_mode
//@psx game-resume 0x800509AC game_sound::set_output_mode
//@psx game-resume 0x800509BC game_sound::set_output_mode
void set_output_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_OUTPUT_MODE)
    PSX_BLOCK(ctx, 0x80050994, 4) {
        open_frame(ctx, MODE_FRAME);
        li(ctx, V0, 1);
        steps(ctx, 1); // bne a0, v0
        SOUND_TRY(sw_at(ctx, RA, SP, 0x10));
        PSX_BRANCH(ctx, reg(ctx, A0) != 1, 0x800509B4, 0x800509A4);
    }
    PSX_RESUME(0x800509A4)
    PSX_BLOCK(ctx, 0x800509A4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_STEREO, 0x800509AC);
    }
    PSX_RESUME(0x800509AC)
    PSX_BLOCK(ctx, 0x800509AC, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x800509BC);
    }
    PSX_RESUME(0x800509B4)
    PSX_BLOCK(ctx, 0x800509B4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_MONO, 0x800509BC);
    }
    PSX_RESUME(0x800509BC)
    PSX_BLOCK(ctx, 0x800509BC, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, MODE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Picks the next rotation voice (3..23) and writes its entry's library voice, index and pan;
// starts nothing. v0 = the voice.
//@psx routine game_sound::next_voice 0x80050BC0:0x80
//@psx game 0x80050BC0 game_sound::next_voice
void next_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEXT_VOICE)
    PSX_BLOCK(ctx, 0x80050BC0, 17) {
        advance_rotation(ctx);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050C0C, 0x80050C04);
    }
    PSX_RESUME(0x80050C04)
    PSX_BLOCK(ctx, 0x80050C04, 2) {
        li(ctx, V0, FIRST_ROTATING_VOICE);
        sb_at(ctx, V0, GP, GP_ROTATION);
        PSX_GOTO(ctx, 0x80050C0C);
    }
    PSX_RESUME(0x80050C0C)
    PSX_BLOCK(ctx, 0x80050C0C, 12) {
        lbu_at(ctx, V0, GP, GP_ROTATION);
        entry_address(ctx, V1, V0, A0);
        SOUND_TRY(sh_at(ctx, V0, V1, ENTRY_SDK_VOICE));
        SOUND_TRY(sh_at(ctx, V0, V1, ENTRY_INDEX));
        li(ctx, A0, PAN_CENTRE);
        steps(ctx, 1); // jr ra
        SOUND_TRY(sh_at(ctx, A0, V1, ENTRY_PAN));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Plays sound a2 (program bits 4-15, tone bits 0-3) of bank a1 on voice a0 (0-2) or on the
// next rotation voice, at the game's sound-effect volume; v0 = the table index used.
//@psx routine game_sound::play_sound 0x80050C40:0x114
//@psx game 0x80050C40 game_sound::play_sound
//@psx game-resume 0x80050D28 game_sound::play_sound
void play_sound(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SOUND)
    PSX_BLOCK(ctx, 0x80050C40, 12) {
        open_frame(ctx, PLAY_FRAME);
        SOUND_TRY(sw_at(ctx, S0, SP, 0x20));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, reg(ctx, A2) & 0xFFF0);
        li(ctx, A3, reg(ctx, A2) & 0xF);
        li(ctx, A2, reg(ctx, V0) >> 4);
        SOUND_TRY(lw_at(ctx, V0, GP, GP_RECORD_WORD));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x24));
        lbu_at(ctx, T2, V0, RECORD_SOUND_VOLUME);
        li(ctx, V0, reg(ctx, S0) < FIRST_ROTATING_VOICE ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80050CE8, 0x80050C70);
    }
    PSX_RESUME(0x80050C70)
    PSX_BLOCK(ctx, 0x80050C70, 17) {
        advance_rotation(ctx);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050CBC, 0x80050CB4);
    }
    PSX_RESUME(0x80050CB4)
    PSX_BLOCK(ctx, 0x80050CB4, 2) {
        li(ctx, V0, FIRST_ROTATING_VOICE);
        sb_at(ctx, V0, GP, GP_ROTATION);
        PSX_GOTO(ctx, 0x80050CBC);
    }
    PSX_RESUME(0x80050CBC)
    PSX_BLOCK(ctx, 0x80050CBC, 11) {
        lbu_at(ctx, S0, GP, GP_ROTATION);
        entry_address(ctx, V1, S0, V0);
        SOUND_TRY(sh_at(ctx, S0, V1, ENTRY_SDK_VOICE));
        SOUND_TRY(sh_at(ctx, S0, V1, ENTRY_INDEX));
        li(ctx, V0, PAN_CENTRE);
        SOUND_TRY(sh_at(ctx, V0, V1, ENTRY_PAN));
        PSX_GOTO(ctx, 0x80050CE8);
    }
    PSX_RESUME(0x80050CE8)
    PSX_BLOCK(ctx, 0x80050CE8, 16) {
        entry_address(ctx, V1, S0, V0);
        SOUND_TRY(sw_at(ctx, ZERO, V1, ENTRY_AGE));
        SOUND_TRY(lh_at(ctx, A0, V1, ENTRY_SDK_VOICE));
        li(ctx, V0, KEY_ON_NOTE);
        SOUND_TRY(sw_at(ctx, V0, SP, 0x10));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x14));
        SOUND_TRY(sw_at(ctx, T2, SP, 0x18));
        SOUND_TRY(sw_at(ctx, T2, SP, 0x1C));
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1); // jal
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, KEY_ON, 0x80050D28);
    }
    PSX_RESUME(0x80050D28)
    PSX_BLOCK(ctx, 0x80050D28, 5) {
        li(ctx, V0, reg(ctx, S0));
        SOUND_TRY(lw_at(ctx, RA, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x20));
        steps(ctx, 1); // jr ra
        close_frame(ctx, PLAY_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
