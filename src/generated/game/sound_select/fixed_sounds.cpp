// Fixed sound effects played on the next rotation voice, the per-voice pan setter and the two
// per-voice routines of the bank release.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t FIXED_FRAME = 0x18;
constexpr uint32_t ROTATION_CHOICE = 3;
constexpr uint32_t COMMON_BANK = 2;
constexpr uint32_t IGNORED_A3 = 0x40;
constexpr uint32_t FULL_VOLUME = 0x7F;
constexpr uint32_t SIXTY_SHIFT = 5; // post-shift of the reciprocal division by 60

} // namespace

// One fixed-sound routine at base: frame, ra saved, a1 := the bank (the caller's a0 when
// bank_from_a0), a0 := 3, a2 := sound, a3 := 0x40, play returning to ret (base + 0x1C).
#define FIXED_SOUND_CALL(ctx, base, ret, bank_from_a0, sound)                                      \
    PSX_BLOCK(ctx, base, 7) {                                                                      \
        open_frame(ctx, FIXED_FRAME);                                                              \
        SOUND_TRY(sw_at(ctx, RA, SP, 0x10));                                                       \
        li(ctx, A1, (bank_from_a0) ? reg(ctx, A0) : COMMON_BANK);                                  \
        li(ctx, A0, ROTATION_CHOICE);                                                              \
        li(ctx, A2, sound);                                                                        \
        steps(ctx, 1); /* jal */                                                                   \
        li(ctx, A3, IGNORED_A3);                                                                   \
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, ret, play_sound);                                         \
    }

// The return: ra restored, frame closed; v0 is the play's.
#define FIXED_SOUND_RETURN(ctx, ret)                                                               \
    PSX_BLOCK(ctx, ret, 4) {                                                                       \
        SOUND_TRY(lw_at(ctx, RA, SP, 0x10));                                                       \
        steps(ctx, 2); /* nop; jr ra */                                                            \
        close_frame(ctx, FIXED_FRAME);                                                             \
        PSX_RETURN(ctx, RA);                                                                       \
    }

//@psx routine game_sound::play_1d 0x80050D54:0x2C
//@psx game 0x80050D54 game_sound::play_1d
//@psx game-resume 0x80050D70 game_sound::play_1d
void play_1d(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050D54)
    FIXED_SOUND_CALL(ctx, 0x80050D54, 0x80050D70, false, 0x1D)
    PSX_RESUME(0x80050D70)
    FIXED_SOUND_RETURN(ctx, 0x80050D70)
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_sound::play_2f 0x80050D80:0x2C
//@psx game 0x80050D80 game_sound::play_2f
//@psx game-resume 0x80050D9C game_sound::play_2f
void play_2f(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050D80)
    FIXED_SOUND_CALL(ctx, 0x80050D80, 0x80050D9C, false, 0x2F)
    PSX_RESUME(0x80050D9C)
    FIXED_SOUND_RETURN(ctx, 0x80050D9C)
    PSX_ROUTINE_END(ctx)
}

// a0 = the bank.
//@psx routine game_sound::play_10_of_bank 0x80050DAC:0x2C
//@psx game 0x80050DAC game_sound::play_10_of_bank
//@psx game-resume 0x80050DC8 game_sound::play_10_of_bank
void play_10_of_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050DAC)
    FIXED_SOUND_CALL(ctx, 0x80050DAC, 0x80050DC8, true, 0x10)
    PSX_RESUME(0x80050DC8)
    FIXED_SOUND_RETURN(ctx, 0x80050DC8)
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_sound::play_1d_again 0x80050DD8:0x2C
//@psx game 0x80050DD8 game_sound::play_1d_again
//@psx game-resume 0x80050DF4 game_sound::play_1d_again
void play_1d_again(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050DD8)
    FIXED_SOUND_CALL(ctx, 0x80050DD8, 0x80050DF4, false, 0x1D)
    PSX_RESUME(0x80050DF4)
    FIXED_SOUND_RETURN(ctx, 0x80050DF4)
    PSX_ROUTINE_END(ctx)
}

// a0 = the bank.
//@psx routine game_sound::play_0f_of_bank 0x80050E04:0x2C
//@psx game 0x80050E04 game_sound::play_0f_of_bank
//@psx game-resume 0x80050E20 game_sound::play_0f_of_bank
void play_0f_of_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050E04)
    FIXED_SOUND_CALL(ctx, 0x80050E04, 0x80050E20, true, 0x0F)
    PSX_RESUME(0x80050E20)
    FIXED_SOUND_RETURN(ctx, 0x80050E20)
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_sound::play_1f 0x80050E30:0x2C
//@psx game 0x80050E30 game_sound::play_1f
//@psx game-resume 0x80050E4C game_sound::play_1f
void play_1f(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050E30)
    FIXED_SOUND_CALL(ctx, 0x80050E30, 0x80050E4C, false, 0x1F)
    PSX_RESUME(0x80050E4C)
    FIXED_SOUND_RETURN(ctx, 0x80050E4C)
    PSX_ROUTINE_END(ctx)
}

// Sound 0x20 when a0 is a multiple of 60. The quotient comes from HI as the caller left it
// (the high word of a0 x 0x88888889 when the caller formed it).
//@psx routine game_sound::play_20_every_60 0x80050E68:0x50
//@psx game 0x80050E68 game_sound::play_20_every_60
//@psx game-resume 0x80050EA8 game_sound::play_20_every_60
void play_20_every_60(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_20_EVERY_60)
    PSX_BLOCK(ctx, 0x80050E68, 11) {
        open_frame(ctx, FIXED_FRAME);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, A0) >> 31));
        mfhi(ctx, T0);
        li(ctx, V1, reg(ctx, T0) + reg(ctx, A0));
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> SIXTY_SHIFT));
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, V0, reg(ctx, V1) << 4);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 2);
        steps(ctx, 1); // bne a0, v0
        SOUND_TRY(sw_at(ctx, RA, SP, 0x10));
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80050EA8, 0x80050E94);
    }
    PSX_RESUME(0x80050E94)
    PSX_BLOCK(ctx, 0x80050E94, 5) {
        li(ctx, A0, ROTATION_CHOICE);
        li(ctx, A1, COMMON_BANK);
        li(ctx, A2, 0x20);
        steps(ctx, 1); // jal
        li(ctx, A3, IGNORED_A3);
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, 0x80050EA8, play_sound);
    }
    PSX_RESUME(0x80050EA8)
    PSX_BLOCK(ctx, 0x80050EA8, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, FIXED_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_sound::play_21 0x80050EB8:0x2C
//@psx game 0x80050EB8 game_sound::play_21
//@psx game-resume 0x80050ED4 game_sound::play_21
void play_21(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80050EB8)
    FIXED_SOUND_CALL(ctx, 0x80050EB8, 0x80050ED4, false, 0x21)
    PSX_RESUME(0x80050ED4)
    FIXED_SOUND_RETURN(ctx, 0x80050ED4)
    PSX_ROUTINE_END(ctx)
}

#undef FIXED_SOUND_CALL
#undef FIXED_SOUND_RETURN

// Entry a0's pan := a1; its library voice gets left 0x7F - pan, right pan (pending); v0 = 0.
//@psx routine game_sound::set_pan 0x80050EE4:0x58
//@psx game 0x80050EE4 game_sound::set_pan
//@psx game-resume 0x80050F2C game_sound::set_pan
void set_pan(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_PAN)
    PSX_BLOCK(ctx, 0x80050EE4, 18) {
        open_frame(ctx, FIXED_FRAME);
        li(ctx, A2, reg(ctx, A1));
        entry_address(ctx, V1, A0, V0);
        li(ctx, A1, FULL_VOLUME);
        li(ctx, A1, reg(ctx, A1) - reg(ctx, A2));
        li(ctx, A1, reg(ctx, A1) << 16);
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x10));
        SOUND_TRY(sh_at(ctx, A2, V1, ENTRY_PAN));
        li(ctx, A2, reg(ctx, A2) << 16);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, A2) >> 16));
        steps(ctx, 1); // jal
        SOUND_TRY(lh_at(ctx, A0, V1, ENTRY_SDK_VOICE));
        PSX_CALL(ctx, SET_VOICE_VOLUME, 0x80050F2C);
    }
    PSX_RESUME(0x80050F2C)
    PSX_BLOCK(ctx, 0x80050F2C, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x10));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        close_frame(ctx, FIXED_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 0.
//@psx routine game_sound::voice_nothing 0x80050F3C:0x8
//@psx game 0x80050F3C game_sound::voice_nothing
void voice_nothing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VOICE_NOTHING)
    PSX_BLOCK(ctx, 0x80050F3C, 2) {
        steps(ctx, 1); // jr ra
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry a0: pan := 0x40, age := 0; v0 = 0, v1 = the entry.
//@psx routine game_sound::reset_voice 0x80050F44:0x2C
//@psx game 0x80050F44 game_sound::reset_voice
void reset_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_VOICE)
    PSX_BLOCK(ctx, 0x80050F44, 11) {
        entry_address(ctx, V1, A0, V0);
        li(ctx, V0, PAN_CENTRE);
        SOUND_TRY(sh_at(ctx, V0, V1, ENTRY_PAN));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        SOUND_TRY(sw_at(ctx, ZERO, V1, ENTRY_AGE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
