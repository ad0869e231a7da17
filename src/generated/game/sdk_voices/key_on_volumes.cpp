// The last key-on step: left and right volumes from the bank, key-on, program, tone and track
// volumes, three pans, the mono flag and the track curve; the pitch, the reverb bit and the key
// masks staged. Its noise-generator variant sets the noise clock and the noise voice instead of
// a pitch, and the noise clock setter itself.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;

namespace {

constexpr uint32_t FULL_16129 = 127 * 127;
constexpr uint32_t CENTRE_PAN = 64;

// L = R = (((k * (m * 16383)) / 16129 signed) * program * tone) / 16129 unsigned (25).
void base_volume(CPUState* ctx, uint32_t left, uint32_t right)
{
    load_word(ctx, V0, SELECTED_HEADER);
    lb(ctx, V0, V0, BH_MASTER_VOLUME, false);
    op(ctx, V1, reg(ctx, V0) << 14);
    op(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
    load_s8(ctx, T0, KB_VOLUME);
    mult(ctx, T0, V1);
    mflo(ctx, V1);
    op(ctx, AT, FULL_16129);
    div(ctx, V1, AT);
    mflo(ctx, V1);
    load_s8(ctx, T0, KB_PROGRAM_VOLUME);
    mult(ctx, V1, T0);
    mflo(ctx, V1);
    load_s8(ctx, T0, KB_TONE_VOLUME);
    mult(ctx, V1, T0);
    mflo(ctx, V1);
    divu(ctx, V1, AT);
    mflo(ctx, left);
    op(ctx, right, reg(ctx, left));
}

// The track of owner code w: L = (L * track left) / 127, R = (R * track right) / 127 (23).
bool track_volumes(CPUState* ctx, uint32_t w, uint32_t left, uint32_t right)
{
    op(ctx, V0, reg(ctx, w) & 0xFF);
    op(ctx, V0, reg(ctx, V0) << 2);
    op(ctx, AT, hi_part(sdk_sound::SEQUENCE_TRACKS));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    if (!lw(ctx, here(), V0, AT, lo_part(sdk_sound::SEQUENCE_TRACKS)))
        return false;
    op(ctx, V1, reg(ctx, w) & 0xFF00);
    op(ctx, V1, reg(ctx, V1) >> 8);
    op(ctx, T0, sdk_sound::TRACK_BYTES);
    mult(ctx, V1, T0);
    mflo(ctx, V1);
    op(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    if (!lh(ctx, here(), T0, V0, sdk_sound::TR_VOLUME_LEFT, false))
        return false;
    multu(ctx, left, T0);
    mflo(ctx, T0);
    op(ctx, AT, 127);
    divu(ctx, T0, AT);
    mflo(ctx, T0);
    if (!lh(ctx, here(), T1, V0, sdk_sound::TR_VOLUME_RIGHT, false))
        return false;
    multu(ctx, right, T1);
    mflo(ctx, T1);
    divu(ctx, T1, AT);
    mflo(ctx, right);
    op(ctx, left, reg(ctx, T0));
    return true;
}

// v0 := the pan byte, at := v0 < 64 unsigned (3; the branch follows).
void pan_test(CPUState* ctx, uint32_t address, bool sign_extended)
{
    load_byte(ctx, V0, address, sign_extended);
    op(ctx, AT, reg(ctx, V0) < CENTRE_PAN ? 1 : 0);
}

// R = (R * p) / 63 (5).
void pan_right(CPUState* ctx, uint32_t right)
{
    multu(ctx, right, V0);
    mflo(ctx, right);
    op(ctx, AT, 63);
    divu(ctx, right, AT);
    mflo(ctx, right);
}

// L = (L * (127 - p)) / 63 (7).
void pan_left(CPUState* ctx, uint32_t left)
{
    op(ctx, AT, 127);
    op(ctx, V0, reg(ctx, AT) - reg(ctx, V0));
    multu(ctx, left, V0);
    mflo(ctx, left);
    op(ctx, AT, 63);
    divu(ctx, left, AT);
    mflo(ctx, left);
}

// L = L * L / 16383, R = R * R / 16383 (9).
void curve(CPUState* ctx, uint32_t left, uint32_t right)
{
    multu(ctx, left, left);
    mflo(ctx, left);
    op(ctx, AT, 0x3FFF);
    divu(ctx, left, AT);
    mflo(ctx, left);
    multu(ctx, right, right);
    mflo(ctx, right);
    divu(ctx, right, AT);
    mflo(ctx, right);
}

// t3, t4 := the low and high mask bits of voice v (4 each way, with the branch's 3 before).
void low_bit(CPUState* ctx, uint32_t v)
{
    op(ctx, T3, 1);
    op(ctx, T3, reg(ctx, T3) << (reg(ctx, v) & 31));
    steps(ctx, 1);
    op(ctx, T4, 0);
}

void high_bit(CPUState* ctx, uint32_t v)
{
    op(ctx, V0, reg(ctx, v) - 16);
    op(ctx, T4, 1);
    op(ctx, T4, reg(ctx, T4) << (reg(ctx, V0) & 31));
    op(ctx, T3, 0);
}

// Reverb mask pair OR t3/t4 (7) or AND NOT t3/t4 (9).
bool reverb_set(CPUState* ctx)
{
    op(ctx, AT, hi_part(REVERB_LO));
    if (!lh(ctx, here(), V0, AT, lo_part(REVERB_LO), false))
        return false;
    op(ctx, V0, reg(ctx, V0) | reg(ctx, T3));
    if (!sh(ctx, here(), V0, AT, lo_part(REVERB_LO)))
        return false;
    if (!lh(ctx, here(), V0, AT, lo_part(REVERB_HI), false))
        return false;
    op(ctx, V0, reg(ctx, V0) | reg(ctx, T4));
    return sh(ctx, here(), V0, AT, lo_part(REVERB_HI));
}

bool reverb_clear(CPUState* ctx)
{
    op(ctx, T5, ~reg(ctx, T3));
    op(ctx, T6, ~reg(ctx, T4));
    op(ctx, AT, hi_part(REVERB_LO));
    if (!lh(ctx, here(), V0, AT, lo_part(REVERB_LO), false))
        return false;
    op(ctx, V0, reg(ctx, V0) & reg(ctx, T5));
    if (!sh(ctx, here(), V0, AT, lo_part(REVERB_LO)))
        return false;
    if (!lh(ctx, here(), V0, AT, lo_part(REVERB_HI), false))
        return false;
    op(ctx, V0, reg(ctx, V0) & reg(ctx, T6));
    return sh(ctx, here(), V0, AT, lo_part(REVERB_HI));
}

// The halfword at address op= bits (lhu; op; sh with the base in at: 3).
bool half_or(CPUState* ctx, uint32_t address, uint32_t bits, uint32_t rt)
{
    if (!lh(ctx, here(), rt, AT, lo_part(address), false))
        return false;
    op(ctx, rt, reg(ctx, rt) | reg(ctx, bits));
    return sh(ctx, here(), rt, AT, lo_part(address));
}

bool half_and(CPUState* ctx, uint32_t address, uint32_t bits, uint32_t rt)
{
    if (!lh(ctx, here(), rt, AT, lo_part(address), false))
        return false;
    op(ctx, rt, reg(ctx, rt) & reg(ctx, bits));
    return sh(ctx, here(), rt, AT, lo_part(address));
}

} // namespace

// a0 = voice (low byte): volumes as the key-on step (pans read sign-extended, compared
// unsigned), the noise clock from the note's distance to the centre note, the voice the only
// noise voice. s0 = left, s1 = right, s2 = voice. Frame 0x20: s0-s2 at sp+0x10.., ra at sp+0x1C.
//@psx routine sdk_voices::noise_key_on 0x8005FEFC:0x580
//@psx game 0x8005FEFC sdk_voices::noise_key_on
//@psx game-resume 0x8005FF14 sdk_voices::noise_key_on
//@psx game-resume 0x8005FF70 sdk_voices::noise_key_on
//@psx game-resume 0x8005FF84 sdk_voices::noise_key_on
//@psx game-resume 0x8005FFE0 sdk_voices::noise_key_on
//@psx game-resume 0x8005FFF4 sdk_voices::noise_key_on
//@psx game-resume 0x80060010 sdk_voices::noise_key_on
//@psx game-resume 0x8006002C sdk_voices::noise_key_on
//@psx game-resume 0x80060040 sdk_voices::noise_key_on
//@psx game-resume 0x8006005C sdk_voices::noise_key_on
//@psx game-resume 0x80060078 sdk_voices::noise_key_on
//@psx game-resume 0x8006008C sdk_voices::noise_key_on
//@psx game-resume 0x800600A8 sdk_voices::noise_key_on
//@psx game-resume 0x800600C4 sdk_voices::noise_key_on
//@psx game-resume 0x800600D8 sdk_voices::noise_key_on
//@psx game-resume 0x800600E4 sdk_voices::noise_key_on
//@psx game-resume 0x800600EC sdk_voices::noise_key_on
//@psx game-resume 0x800600F0 sdk_voices::noise_key_on
//@psx game-resume 0x80060104 sdk_voices::noise_key_on
//@psx game-resume 0x80060128 sdk_voices::noise_key_on
//@psx game-resume 0x80060148 sdk_voices::noise_key_on
//@psx game-resume 0x8006017C sdk_voices::noise_key_on
//@psx game-resume 0x8006018C sdk_voices::noise_key_on
//@psx game-resume 0x8006019C sdk_voices::noise_key_on
//@psx game-resume 0x800601D8 sdk_voices::noise_key_on
//@psx game-resume 0x800601F0 sdk_voices::noise_key_on
//@psx game-resume 0x8006021C sdk_voices::noise_key_on
//@psx game-resume 0x8006022C sdk_voices::noise_key_on
//@psx game-resume 0x800602A4 sdk_voices::noise_key_on
//@psx game-resume 0x800602C8 sdk_voices::noise_key_on
//@psx game-resume 0x800602EC sdk_voices::noise_key_on
void noise_key_on(CPUState* ctx)
{
    constexpr uint32_t LEFT = S0, RIGHT = S1;
    PSX_ROUTINE(ctx, NOISE_KEY_ON)
    PSX_BLOCK(ctx, 0x8005FEFC, 6) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        op(ctx, S2, reg(ctx, A0) & 0xFF);
        PSX_GOTO(ctx, 0x8005FF14);
    }
    PSX_RESUME(0x8005FF14)
    PSX_BLOCK(ctx, 0x8005FF14, 23) {
        base_volume(ctx, LEFT, RIGHT);
        PSX_GOTO(ctx, 0x8005FF70);
    }
    PSX_RESUME(0x8005FF70)
    PSX_BLOCK(ctx, 0x8005FF70, 5) {
        SND_TRY(load_half(ctx, T9, KEY_ON_OWNER, true));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, AT), 0x8005FFE0, 0x8005FF84);
    }
    // A track's voice: the track's left and right volumes.
    PSX_RESUME(0x8005FF84)
    PSX_BLOCK(ctx, 0x8005FF84, 23) {
        SND_TRY(track_volumes(ctx, T9, LEFT, RIGHT));
        PSX_GOTO(ctx, 0x8005FFE0);
    }
    // Pans of the tone, the program and the key-on.
    PSX_RESUME(0x8005FFE0)
    PSX_BLOCK(ctx, 0x8005FFE0, 5) {
        pan_test(ctx, KB_TONE_PAN, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060010, 0x8005FFF4);
    }
    PSX_RESUME(0x8005FFF4)
    PSX_BLOCK(ctx, 0x8005FFF4, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006002C);
    }
    PSX_RESUME(0x80060010)
    PSX_BLOCK(ctx, 0x80060010, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x8006002C);
    }
    PSX_RESUME(0x8006002C)
    PSX_BLOCK(ctx, 0x8006002C, 5) {
        pan_test(ctx, KB_PROGRAM_PAN, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8006005C, 0x80060040);
    }
    PSX_RESUME(0x80060040)
    PSX_BLOCK(ctx, 0x80060040, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80060078);
    }
    PSX_RESUME(0x8006005C)
    PSX_BLOCK(ctx, 0x8006005C, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x80060078);
    }
    PSX_RESUME(0x80060078)
    PSX_BLOCK(ctx, 0x80060078, 5) {
        pan_test(ctx, KB_PAN, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800600A8, 0x8006008C);
    }
    PSX_RESUME(0x8006008C)
    PSX_BLOCK(ctx, 0x8006008C, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800600C4);
    }
    PSX_RESUME(0x800600A8)
    PSX_BLOCK(ctx, 0x800600A8, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x800600C4);
    }
    PSX_RESUME(0x800600C4)
    PSX_BLOCK(ctx, 0x800600C4, 5) {
        SND_TRY(load_half(ctx, V0, MONO_FLAG, true));
        op(ctx, AT, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x800600F0, 0x800600D8);
    }
    PSX_RESUME(0x800600D8)
    PSX_BLOCK(ctx, 0x800600D8, 3) {
        op(ctx, AT, reg(ctx, LEFT) < reg(ctx, RIGHT) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800600EC, 0x800600E4);
    }
    PSX_RESUME(0x800600E4)
    PSX_BLOCK(ctx, 0x800600E4, 2) {
        steps(ctx, 1);
        op(ctx, LEFT, reg(ctx, RIGHT));
        PSX_GOTO(ctx, 0x800600F0);
    }
    PSX_RESUME(0x800600EC)
    PSX_BLOCK(ctx, 0x800600EC, 1) {
        op(ctx, RIGHT, reg(ctx, LEFT));
        PSX_GOTO(ctx, 0x800600F0);
    }
    PSX_RESUME(0x800600F0)
    PSX_BLOCK(ctx, 0x800600F0, 5) {
        SND_TRY(load_half(ctx, T9, KEY_ON_OWNER, true));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, AT), 0x80060128, 0x80060104);
    }
    // A track's voice: the squared curve.
    PSX_RESUME(0x80060104)
    PSX_BLOCK(ctx, 0x80060104, 9) {
        curve(ctx, LEFT, RIGHT);
        PSX_GOTO(ctx, 0x80060128);
    }
    PSX_RESUME(0x80060128)
    PSX_BLOCK(ctx, 0x80060128, 8) {
        load_s8(ctx, V0, KB_NOTE);
        load_s8(ctx, V1, KB_CENTRE);
        op(ctx, A0, reg(ctx, V0) - reg(ctx, V1));
        op(ctx, A0, reg(ctx, A0) & 0x3F);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_NOISE_CLOCK, 0x80060148, set_noise_clock);
    }
    // Pending volumes only, no pitch.
    PSX_RESUME(0x80060148)
    PSX_BLOCK(ctx, 0x80060148, 13) {
        op(ctx, T1, reg(ctx, S2) << 4);
        op(ctx, AT, hi_part(CHANGE_ENTRIES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T1));
        SND_TRY(sh(ctx, here(), RIGHT, AT, lo_part(CHANGE_ENTRIES + VC_RIGHT)));
        SND_TRY(sh(ctx, here(), LEFT, AT, lo_part(CHANGE_ENTRIES + VC_LEFT)));
        op(ctx, AT, hi_part(CHANGE_FLAGS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, S2));
        lb(ctx, V0, AT, lo_part(CHANGE_FLAGS), false);
        op(ctx, V0, reg(ctx, V0) | CHANGE_VOLUME | 0x02);
        sb(ctx, here(), V0, AT, lo_part(CHANGE_FLAGS));
        op(ctx, AT, sreg(ctx, S2) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8006018C, 0x8006017C);
    }
    PSX_RESUME(0x8006017C)
    PSX_BLOCK(ctx, 0x8006017C, 4) {
        low_bit(ctx, S2);
        PSX_GOTO(ctx, 0x8006019C);
    }
    PSX_RESUME(0x8006018C)
    PSX_BLOCK(ctx, 0x8006018C, 4) {
        high_bit(ctx, S2);
        PSX_GOTO(ctx, 0x8006019C);
    }
    PSX_RESUME(0x8006019C)
    PSX_BLOCK(ctx, 0x8006019C, 15) {
        voice_record(ctx, T2, S2);
        op(ctx, V0, 10);
        SND_TRY(sh(ctx, here(), V0, T2, VR_PITCH));
        load_s8(ctx, A1, VOICE_COUNT);
        op(ctx, A2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, A1) <= 0, 0x8006022C, 0x800601D8);
    }
    // Every unreserved voice keeps only state bit 0: an earlier noise voice ends.
    PSX_RESUME(0x800601D8)
    PSX_BLOCK(ctx, 0x800601D8, 6) {
        SND_TRY(load_word(ctx, V0, sdk_sound::RESERVED_VOICES));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, A2) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006021C, 0x800601F0);
    }
    PSX_RESUME(0x800601F0)
    PSX_BLOCK(ctx, 0x800601F0, 11) {
        voice_record(ctx, T2, A2);
        lb(ctx, V0, T2, VR_STATE, false);
        op(ctx, V0, reg(ctx, V0) & 1);
        sb(ctx, here(), V0, T2, VR_STATE);
        PSX_GOTO(ctx, 0x8006021C);
    }
    PSX_RESUME(0x8006021C)
    PSX_BLOCK(ctx, 0x8006021C, 4) {
        op(ctx, A2, reg(ctx, A2) + 1);
        op(ctx, AT, sreg(ctx, A2) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x800601D8, 0x8006022C);
    }
    PSX_RESUME(0x8006022C)
    PSX_BLOCK(ctx, 0x8006022C, 30) {
        voice_record(ctx, T2, S2);
        op(ctx, V0, STATE_NOISE);
        sb(ctx, here(), V0, T2, VR_STATE);
        op(ctx, AT, hi_part(KEY_ON_LO));
        SND_TRY(half_or(ctx, KEY_ON_LO, T3, V0));
        SND_TRY(half_or(ctx, KEY_ON_HI, T4, V1));
        SND_TRY(lh(ctx, here(), T5, AT, lo_part(KEY_OFF_LO), false));
        op(ctx, T6, ~reg(ctx, V0));
        op(ctx, T5, reg(ctx, T5) & reg(ctx, T6));
        SND_TRY(sh(ctx, here(), T5, AT, lo_part(KEY_OFF_LO)));
        SND_TRY(lh(ctx, here(), T5, AT, lo_part(KEY_OFF_HI), false));
        op(ctx, T6, ~reg(ctx, V1));
        op(ctx, T5, reg(ctx, T5) & reg(ctx, T6));
        SND_TRY(sh(ctx, here(), T5, AT, lo_part(KEY_OFF_HI)));
        load_u8(ctx, V0, KB_MODE);
        op(ctx, V0, reg(ctx, V0) & MODE_REVERB);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800602C8, 0x800602A4);
    }
    PSX_RESUME(0x800602A4)
    PSX_BLOCK(ctx, 0x800602A4, 9) {
        SND_TRY(reverb_set(ctx));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800602EC);
    }
    PSX_RESUME(0x800602C8)
    PSX_BLOCK(ctx, 0x800602C8, 9) {
        SND_TRY(reverb_clear(ctx));
        PSX_GOTO(ctx, 0x800602EC);
    }
    // The noise mask is replaced: this voice only.
    PSX_RESUME(0x800602EC)
    PSX_BLOCK(ctx, 0x800602EC, 9) {
        op(ctx, AT, hi_part(NOISE_LO));
        SND_TRY(sh(ctx, here(), T3, AT, lo_part(NOISE_LO)));
        SND_TRY(sh(ctx, here(), T4, AT, lo_part(NOISE_HI)));
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = clock value (s32), clamped to 0-63, into bits 8-13 of the SPU control register.
//@psx routine sdk_voices::set_noise_clock 0x8006047C:0x50
//@psx game 0x8006047C sdk_voices::set_noise_clock
//@psx game-resume 0x80060484 sdk_voices::set_noise_clock
//@psx game-resume 0x8006048C sdk_voices::set_noise_clock
//@psx game-resume 0x80060498 sdk_voices::set_noise_clock
//@psx game-resume 0x8006049C sdk_voices::set_noise_clock
void set_noise_clock(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_NOISE_CLOCK)
    PSX_BLOCK(ctx, 0x8006047C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0x8006048C, 0x80060484);
    }
    PSX_RESUME(0x80060484)
    PSX_BLOCK(ctx, 0x80060484, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_GOTO(ctx, 0x8006049C);
    }
    PSX_RESUME(0x8006048C)
    PSX_BLOCK(ctx, 0x8006048C, 3) {
        op(ctx, AT, sreg(ctx, A0) < 64 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8006049C, 0x80060498);
    }
    PSX_RESUME(0x80060498)
    PSX_BLOCK(ctx, 0x80060498, 1) {
        op(ctx, A0, 63);
        PSX_GOTO(ctx, 0x8006049C);
    }
    PSX_RESUME(0x8006049C)
    PSX_BLOCK(ctx, 0x8006049C, 10) {
        SND_TRY(sdk_sound::spu_base(ctx, V1));
        SND_TRY(lh(ctx, here(), V0, V1, sdk_sound::SPU_CONTROL, false));
        op(ctx, V0, reg(ctx, V0) & 0xC0FF);
        op(ctx, A0, reg(ctx, A0) & 0x3F);
        op(ctx, A0, reg(ctx, A0) << 8);
        op(ctx, V0, reg(ctx, V0) | reg(ctx, A0));
        SND_TRY(sh(ctx, here(), V0, V1, sdk_sound::SPU_CONTROL));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = pitch word (a0 not read); works on the current voice. a2 = left, a3 = right, t9 = owner
// code, t0 = voice, t3/t4 = the voice's low and high mask bits. No frame.
//@psx routine sdk_voices::key_on_volumes 0x800605DC:0x4D0
//@psx game 0x800605DC sdk_voices::key_on_volumes
//@psx game-resume 0x80060638 sdk_voices::key_on_volumes
//@psx game-resume 0x8006064C sdk_voices::key_on_volumes
//@psx game-resume 0x800606A8 sdk_voices::key_on_volumes
//@psx game-resume 0x800606BC sdk_voices::key_on_volumes
//@psx game-resume 0x800606D8 sdk_voices::key_on_volumes
//@psx game-resume 0x800606F4 sdk_voices::key_on_volumes
//@psx game-resume 0x80060708 sdk_voices::key_on_volumes
//@psx game-resume 0x80060724 sdk_voices::key_on_volumes
//@psx game-resume 0x80060740 sdk_voices::key_on_volumes
//@psx game-resume 0x80060754 sdk_voices::key_on_volumes
//@psx game-resume 0x80060770 sdk_voices::key_on_volumes
//@psx game-resume 0x8006078C sdk_voices::key_on_volumes
//@psx game-resume 0x800607A0 sdk_voices::key_on_volumes
//@psx game-resume 0x800607AC sdk_voices::key_on_volumes
//@psx game-resume 0x800607B4 sdk_voices::key_on_volumes
//@psx game-resume 0x800607B8 sdk_voices::key_on_volumes
//@psx game-resume 0x800607CC sdk_voices::key_on_volumes
//@psx game-resume 0x800607F0 sdk_voices::key_on_volumes
//@psx game-resume 0x80060854 sdk_voices::key_on_volumes
//@psx game-resume 0x80060864 sdk_voices::key_on_volumes
//@psx game-resume 0x80060874 sdk_voices::key_on_volumes
//@psx game-resume 0x80060888 sdk_voices::key_on_volumes
//@psx game-resume 0x800608AC sdk_voices::key_on_volumes
//@psx game-resume 0x800608D0 sdk_voices::key_on_volumes
void key_on_volumes(CPUState* ctx)
{
    constexpr uint32_t LEFT = A2, RIGHT = A3;
    PSX_ROUTINE(ctx, KEY_ON_VOLUMES)
    PSX_BLOCK(ctx, 0x800605DC, 23) {
        base_volume(ctx, LEFT, RIGHT);
        PSX_GOTO(ctx, 0x80060638);
    }
    PSX_RESUME(0x80060638)
    PSX_BLOCK(ctx, 0x80060638, 5) {
        SND_TRY(load_half(ctx, T9, KEY_ON_OWNER, true));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, AT), 0x800606A8, 0x8006064C);
    }
    // A track's voice: the track's left and right volumes.
    PSX_RESUME(0x8006064C)
    PSX_BLOCK(ctx, 0x8006064C, 23) {
        SND_TRY(track_volumes(ctx, T9, LEFT, RIGHT));
        PSX_GOTO(ctx, 0x800606A8);
    }
    // Pans of the tone, the program and the key-on.
    PSX_RESUME(0x800606A8)
    PSX_BLOCK(ctx, 0x800606A8, 5) {
        pan_test(ctx, KB_TONE_PAN, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800606D8, 0x800606BC);
    }
    PSX_RESUME(0x800606BC)
    PSX_BLOCK(ctx, 0x800606BC, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800606F4);
    }
    PSX_RESUME(0x800606D8)
    PSX_BLOCK(ctx, 0x800606D8, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x800606F4);
    }
    PSX_RESUME(0x800606F4)
    PSX_BLOCK(ctx, 0x800606F4, 5) {
        pan_test(ctx, KB_PROGRAM_PAN, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060724, 0x80060708);
    }
    PSX_RESUME(0x80060708)
    PSX_BLOCK(ctx, 0x80060708, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80060740);
    }
    PSX_RESUME(0x80060724)
    PSX_BLOCK(ctx, 0x80060724, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x80060740);
    }
    PSX_RESUME(0x80060740)
    PSX_BLOCK(ctx, 0x80060740, 5) {
        pan_test(ctx, KB_PAN, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060770, 0x80060754);
    }
    PSX_RESUME(0x80060754)
    PSX_BLOCK(ctx, 0x80060754, 7) {
        pan_right(ctx, RIGHT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006078C);
    }
    PSX_RESUME(0x80060770)
    PSX_BLOCK(ctx, 0x80060770, 7) {
        pan_left(ctx, LEFT);
        PSX_GOTO(ctx, 0x8006078C);
    }
    PSX_RESUME(0x8006078C)
    PSX_BLOCK(ctx, 0x8006078C, 5) {
        SND_TRY(load_half(ctx, V0, MONO_FLAG, true));
        op(ctx, AT, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x800607B8, 0x800607A0);
    }
    PSX_RESUME(0x800607A0)
    PSX_BLOCK(ctx, 0x800607A0, 3) {
        op(ctx, AT, reg(ctx, LEFT) < reg(ctx, RIGHT) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800607B4, 0x800607AC);
    }
    PSX_RESUME(0x800607AC)
    PSX_BLOCK(ctx, 0x800607AC, 2) {
        steps(ctx, 1);
        op(ctx, LEFT, reg(ctx, RIGHT));
        PSX_GOTO(ctx, 0x800607B8);
    }
    PSX_RESUME(0x800607B4)
    PSX_BLOCK(ctx, 0x800607B4, 1) {
        op(ctx, RIGHT, reg(ctx, LEFT));
        PSX_GOTO(ctx, 0x800607B8);
    }
    PSX_RESUME(0x800607B8)
    PSX_BLOCK(ctx, 0x800607B8, 5) {
        SND_TRY(load_half(ctx, T9, KEY_ON_OWNER, true));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, AT), 0x800607F0, 0x800607CC);
    }
    // A track's voice: the squared curve.
    PSX_RESUME(0x800607CC)
    PSX_BLOCK(ctx, 0x800607CC, 9) {
        curve(ctx, LEFT, RIGHT);
        PSX_GOTO(ctx, 0x800607F0);
    }
    // Pending pitch and volumes, the pitch in the voice's record.
    PSX_RESUME(0x800607F0)
    PSX_BLOCK(ctx, 0x800607F0, 25) {
        SND_TRY(load_half(ctx, T0, CURRENT_VOICE, true));
        op(ctx, T1, reg(ctx, T0) << 4);
        op(ctx, AT, hi_part(CHANGE_ENTRIES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T1));
        SND_TRY(sh(ctx, here(), A1, AT, lo_part(CHANGE_ENTRIES + VC_PITCH)));
        SND_TRY(sh(ctx, here(), LEFT, AT, lo_part(CHANGE_ENTRIES + VC_LEFT)));
        SND_TRY(sh(ctx, here(), RIGHT, AT, lo_part(CHANGE_ENTRIES + VC_RIGHT)));
        op(ctx, AT, hi_part(CHANGE_FLAGS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        lb(ctx, V0, AT, lo_part(CHANGE_FLAGS), false);
        op(ctx, V0, reg(ctx, V0) | 0x07);
        sb(ctx, here(), V0, AT, lo_part(CHANGE_FLAGS));
        voice_record(ctx, T2, T0);
        SND_TRY(sh(ctx, here(), A1, T2, VR_PITCH));
        op(ctx, AT, sreg(ctx, T0) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060864, 0x80060854);
    }
    PSX_RESUME(0x80060854)
    PSX_BLOCK(ctx, 0x80060854, 4) {
        low_bit(ctx, T0);
        PSX_GOTO(ctx, 0x80060874);
    }
    PSX_RESUME(0x80060864)
    PSX_BLOCK(ctx, 0x80060864, 4) {
        high_bit(ctx, T0);
        PSX_GOTO(ctx, 0x80060874);
    }
    PSX_RESUME(0x80060874)
    PSX_BLOCK(ctx, 0x80060874, 5) {
        load_u8(ctx, V0, KB_MODE);
        op(ctx, V0, reg(ctx, V0) & MODE_REVERB);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800608AC, 0x80060888);
    }
    PSX_RESUME(0x80060888)
    PSX_BLOCK(ctx, 0x80060888, 9) {
        SND_TRY(reverb_set(ctx));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800608D0);
    }
    PSX_RESUME(0x800608AC)
    PSX_BLOCK(ctx, 0x800608AC, 9) {
        SND_TRY(reverb_clear(ctx));
        PSX_GOTO(ctx, 0x800608D0);
    }
    // Out of the noise mask, into the key-on mask; every keyed-on voice leaves the key-off mask.
    PSX_RESUME(0x800608D0)
    PSX_BLOCK(ctx, 0x800608D0, 26) {
        op(ctx, T5, ~reg(ctx, T3));
        op(ctx, T6, ~reg(ctx, T4));
        op(ctx, AT, hi_part(KEY_ON_LO));
        SND_TRY(half_and(ctx, NOISE_LO, T5, V0));
        SND_TRY(half_or(ctx, KEY_ON_HI, T4, V0));
        SND_TRY(half_and(ctx, NOISE_HI, T6, V0));
        SND_TRY(half_or(ctx, KEY_ON_LO, T3, V0));
        SND_TRY(lh(ctx, here(), V1, AT, lo_part(KEY_OFF_LO), false));
        op(ctx, V0, ~reg(ctx, V0));
        op(ctx, V1, reg(ctx, V1) & reg(ctx, V0));
        SND_TRY(sh(ctx, here(), V1, AT, lo_part(KEY_OFF_LO)));
        SND_TRY(lh(ctx, here(), V0, AT, lo_part(KEY_ON_HI), false));
        SND_TRY(lh(ctx, here(), V1, AT, lo_part(KEY_OFF_HI), false));
        op(ctx, V0, ~reg(ctx, V0));
        op(ctx, V1, reg(ctx, V1) & reg(ctx, V0));
        SND_TRY(sh(ctx, here(), V1, AT, lo_part(KEY_OFF_HI)));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
