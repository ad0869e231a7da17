// Sounds of game events: key-on and key-off routines over the sound library, the split of a
// sound number, stereo weights from a screen x, the random outcome of a mode (none or one of
// three sounds) and the two sound-slot players (a fixed sound of Q, then a random one on P's
// voice and bank).
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t LOADED_HEADERS = 0x8008F4F0;
constexpr uint32_t LOADED_IDS = 0x8007BDF8;
constexpr uint32_t TONE_RECORDS = 0x820;
constexpr uint32_t DIV100_MAGIC = 0x51EB851F;
constexpr uint32_t NO_OUTCOME = 0xFFFFFFFFu;

// Estimates: the remainder by 100 (multiply-high, shifts, sign correction, times 100,
// subtract) and the outcome compare chains.
constexpr uint32_t MOD100_PLAIN = 9;
constexpr uint32_t OUTCOME_PLAIN = 4;

// sll r, 16; sra r, 16 (2)
void sign_extend_half(CPUState* ctx, uint32_t dst, uint32_t src)
{
    li(ctx, dst, reg(ctx, src) << 16);
    li(ctx, dst, sx16(reg(ctx, dst) >> 16));
}

// s1 := v0 mod 100 (signed): mult v0, s2; mfhi t0; ... (2 + MOD100_PLAIN)
void remainder_100(CPUState* ctx)
{
    mult(ctx, V0, S2);
    mfhi(ctx, T0);
    steps(ctx, MOD100_PLAIN - 1);
    const int32_t v = sreg(ctx, V0);
    int32_t q = static_cast<int32_t>((static_cast<int64_t>(v) * static_cast<int32_t>(DIV100_MAGIC)) >> 32) >> 5;
    q -= v >> 31;
    li(ctx, S1, static_cast<uint32_t>(v - q * 100));
}

// Frame of the players: addiu sp, -32; sw s0, s1, s2, ra; move s2, a0; move s1, a1;
// lh a0, select(a1); jal bank select; move s0, zero (10)
bool open_player(CPUState* ctx, int16_t select)
{
    open_frame(ctx, 32);
    if (!save_regs(ctx, here(), 16, {S0, S1, S2, RA}))
        return false;
    li(ctx, S2, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    if (!lh_at(ctx, A0, A1, select, true))
        return false;
    steps(ctx, 1);
    li(ctx, S0, 0);
    return true;
}

// lw ra, s2, s1, s0; jr ra; addiu sp, 32; nop (7)
bool close_player(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 28) || !lw_at(ctx, S2, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 2);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// Keys on tone a2 of program a1 of loaded bank a0 at the tone's own note and fine value, with
// volumes a3 and the stack word (all signed halves).
//@psx routine game_layers::key_on_loaded_tone 0x80022634:0x98
//@psx game 0x80022634 game_layers::key_on_loaded_tone
//@psx game-resume 0x800226BC game_layers::key_on_loaded_tone
void key_on_loaded_tone(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_ON_LOADED_TONE)
    PSX_BLOCK(ctx, 0x80022634, 34) {
        open_frame(ctx, 40);
        LAYERS_TRY(sw_at(ctx, RA, SP, 32));
        for (uint32_t r : {A0, A1, A2, A3})
            sign_extend_half(ctx, r, r);
        // the tone record of loaded bank k
        li(ctx, T0, reg(ctx, A0) << 2);
        li(ctx, AT, hi_part(LOADED_HEADERS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        LAYERS_TRY(lw_at(ctx, T0, AT, lo_part(LOADED_HEADERS)));
        li(ctx, T1, reg(ctx, A1) << 4);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, A2));
        li(ctx, T1, reg(ctx, T1) << 5);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        lb_at(ctx, T2, T0, TONE_RECORDS + 4, false);
        lb_at(ctx, T3, T0, TONE_RECORDS + 5, false);
        LAYERS_TRY(sw_at(ctx, T3, SP, 16));
        LAYERS_TRY(sw_at(ctx, A3, SP, 20));
        LAYERS_TRY(lh_at(ctx, T4, SP, 40 + 16, true));
        LAYERS_TRY(sw_at(ctx, T4, SP, 24));
        // the bank id of loaded bank k
        li(ctx, T5, reg(ctx, A0) << 1);
        li(ctx, AT, hi_part(LOADED_IDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, T5));
        LAYERS_TRY(lh_at(ctx, A0, AT, lo_part(LOADED_IDS), true));
        li(ctx, A3, reg(ctx, T2));
        steps(ctx, 5);
        PSX_CALL(ctx, KEY_ON_TONE, 0x800226BC);
    }
    PSX_RESUME(0x800226BC)
    PSX_BLOCK(ctx, 0x800226BC, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 32));
        steps(ctx, 2);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Releases the voices of a0 (bank x 256 + program) at a1 (note x 256 + fine), then keys the
// program on again with volume a2 and pan a3 (low halves).
//@psx routine game_layers::retrigger 0x800226CC:0x60
//@psx game 0x800226CC game_layers::retrigger
//@psx game-resume 0x800226F8 game_layers::retrigger
//@psx game-resume 0x8002270C game_layers::retrigger
void retrigger(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RETRIGGER)
    // addiu sp, -40; sw s0-s3, ra; move s0-s2; jal release; move s3, a3
    PSX_BLOCK(ctx, 0x800226CC, 11) {
        open_frame(ctx, 40);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        steps(ctx, 1);
        li(ctx, S3, reg(ctx, A3));
        PSX_CALL(ctx, RELEASE_VOICES, 0x800226F8);
    }
    // move a0, s0; move a1, s1; andi a2, s2, 0xFFFF; jal key on; andi a3, s3, 0xFFFF
    PSX_RESUME(0x800226F8)
    PSX_BLOCK(ctx, 0x800226F8, 5) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S1));
        li(ctx, A2, reg(ctx, S2) & 0xFFFF);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, S3) & 0xFFFF);
        PSX_CALL(ctx, KEY_ON_PROGRAM, 0x8002270C);
    }
    PSX_RESUME(0x8002270C)
    PSX_BLOCK(ctx, 0x8002270C, 8) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 32) && lw_at(ctx, S3, SP, 28) && lw_at(ctx, S2, SP, 24) &&
                   lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Keys off voice 0 when it plays bank a0, program a1, tone a2 at note a3, then keys that tone
// on at the note with fine value 60 and the two stack volumes (all signed halves).
//@psx routine game_layers::key_off_and_on 0x8002272C:0xBC
//@psx game 0x8002272C game_layers::key_off_and_on
//@psx game-resume 0x8002278C game_layers::key_off_and_on
//@psx game-resume 0x800227C0 game_layers::key_off_and_on
void key_off_and_on(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_OFF_AND_ON)
    PSX_BLOCK(ctx, 0x8002272C, 24) {
        open_frame(ctx, 64);
        LAYERS_TRY(save_regs(ctx, here(), 32, {S0, S1, S2, S3, S4, S5, RA}));
        sign_extend_half(ctx, S0, A0);
        sign_extend_half(ctx, S1, A1);
        sign_extend_half(ctx, S2, A2);
        sign_extend_half(ctx, S3, A3);
        LAYERS_TRY(lh_at(ctx, S4, SP, 64 + 16, true) && lh_at(ctx, S5, SP, 64 + 20, true));
        li(ctx, A1, reg(ctx, S0));
        li(ctx, A2, reg(ctx, S1));
        li(ctx, A3, reg(ctx, S2));
        LAYERS_TRY(sw_at(ctx, S3, SP, 16));
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, KEY_OFF_VOICE, 0x8002278C);
    }
    PSX_RESUME(0x8002278C)
    PSX_BLOCK(ctx, 0x8002278C, 13) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S1));
        li(ctx, A2, reg(ctx, S2));
        li(ctx, A3, reg(ctx, S3));
        li(ctx, V0, 60);
        LAYERS_TRY(sw_at(ctx, V0, SP, 16) && sw_at(ctx, S4, SP, 20) && sw_at(ctx, S5, SP, 24));
        steps(ctx, 5);
        PSX_CALL(ctx, KEY_ON_TONE, 0x800227C0);
    }
    PSX_RESUME(0x800227C0)
    PSX_BLOCK(ctx, 0x800227C0, 10) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 56));
        LAYERS_TRY(load_regs(ctx, here(), 32, {S0, S1, S2, S3, S4, S5}));
        steps(ctx, 2);
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// *a1 := v >> 4 (arithmetic), *a2 := v - 16 x (v / 16 truncated), v = a0's low half signed;
// v0 = the second.
//@psx routine game_layers::split_sound_number 0x800227E8:0x30
//@psx game 0x800227E8 game_layers::split_sound_number
//@psx game-resume 0x80022800 game_layers::split_sound_number
//@psx game-resume 0x80022804 game_layers::split_sound_number
void split_sound_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SPLIT_SOUND_NUMBER)
    // sll a0, 16; sra v0, a0, 16; sra t0, v0, 4; sh t0, 0(a1); bgez v0, on; move t1, v0
    PSX_BLOCK(ctx, 0x800227E8, 6) {
        sign_extend_half(ctx, V0, A0);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        LAYERS_TRY(sh_at(ctx, T0, A1, 0));
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80022804, 0x80022800);
    }
    // addiu t1, v0, 15
    PSX_RESUME(0x80022800)
    PSX_BLOCK(ctx, 0x80022800, 1) {
        li(ctx, T1, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0x80022804);
    }
    // sra t1, 4; sll t1, 4; subu v0, v0, t1; jr ra; sh v0, 0(a2)
    PSX_RESUME(0x80022804)
    PSX_BLOCK(ctx, 0x80022804, 5) {
        li(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 4));
        li(ctx, T1, reg(ctx, T1) << 4);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, T1));
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V0, A2, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Left and right weights from screen x: k = int(((27 x (160 - x)) as a signed 14-bit value)
// x 4); *a1 := 128 + k, *a2 := 256 - (128 + k); v0 = 128 + k.
//@psx routine game_layers::stereo_weights 0x80022818:0x70
//@psx game 0x80022818 game_layers::stereo_weights
//@psx game-resume 0x8002285C game_layers::stereo_weights
void stereo_weights(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEREO_WEIGHTS)
    PSX_BLOCK(ctx, 0x80022818, 17) {
        open_frame(ctx, 32);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, V0, 160);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        sign_extend_half(ctx, V0, V0);
        li(ctx, A0, reg(ctx, V0) << 3);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, A0) << 1);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, A0) << 18);
        steps(ctx, 1);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        PSX_CALL(ctx, TO_INTEGER, 0x8002285C);
    }
    PSX_RESUME(0x8002285C)
    PSX_BLOCK(ctx, 0x8002285C, 11) {
        li(ctx, V0, reg(ctx, V0) + 128);
        LAYERS_TRY(sh_at(ctx, V0, S0, 0));
        li(ctx, V1, 256);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        LAYERS_TRY(sh_at(ctx, V1, S1, 0));
        LAYERS_TRY(lw_at(ctx, RA, SP, 24) && lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The outcome of mode a0 (low half, signed): a first random number mod 100 always; modes 0-2
// below 30/40/70 draw a second one: mode 0 gives 2/1/0 up to 9/29/99, mode 1 2/1/0 up to
// 9/79/99, mode 2 0/1/2 up to 9/29/99; otherwise -1. s0 = the mode, s1 = the number,
// s2 = 0x51EB851F.
//@psx routine game_layers::random_outcome 0x80022888:0x1B4
//@psx game 0x80022888 game_layers::random_outcome
//@psx game-resume 0x800228A4 game_layers::random_outcome
//@psx game-resume 0x80022918 game_layers::random_outcome
//@psx game-resume 0x80022924 game_layers::random_outcome
//@psx game-resume 0x8002292C game_layers::random_outcome
//@psx game-resume 0x8002296C game_layers::random_outcome
//@psx game-resume 0x80022978 game_layers::random_outcome
//@psx game-resume 0x80022980 game_layers::random_outcome
//@psx game-resume 0x800229C0 game_layers::random_outcome
//@psx game-resume 0x800229CC game_layers::random_outcome
//@psx game-resume 0x800229D4 game_layers::random_outcome
//@psx game-resume 0x80022A14 game_layers::random_outcome
//@psx game-resume 0x80022A18 game_layers::random_outcome
void random_outcome(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RANDOM_OUTCOME)
    // addiu sp, -32; sw s0-s2, ra; jal random; move s0, a0
    PSX_BLOCK(ctx, 0x80022888, 7) {
        open_frame(ctx, 32);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, RANDOM_NUMBER, 0x800228A4);
    }
    // s2 = 0x51EB851F; s1 = v0 mod 100; the mode as a signed half; the mode chain
    PSX_RESUME(0x800228A4)
    PSX_BLOCK(ctx, 0x800228A4, 29) {
        la(ctx, S2, DIV100_MAGIC);
        remainder_100(ctx);
        sign_extend_half(ctx, S0, S0);
        steps(ctx, 29 - 2 - (2 + MOD100_PLAIN) - 2);
        switch (reg(ctx, S0)) {
        case 0: PSX_GOTO(ctx, 0x80022918);
        case 1: PSX_GOTO(ctx, 0x8002296C);
        case 2: PSX_GOTO(ctx, 0x800229C0);
        default: PSX_GOTO(ctx, 0x80022A14);
        }
    }
    // Mode 0: slti v0, s1, 30; beq v0, zero, none; nop
    PSX_RESUME(0x80022918)
    PSX_BLOCK(ctx, 0x80022918, 3) {
        li(ctx, V0, sreg(ctx, S1) <= 29 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80022A14, 0x80022924);
    }
    PSX_RESUME(0x80022924)
    PSX_BLOCK(ctx, 0x80022924, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_NUMBER, 0x8002292C);
    }
    PSX_RESUME(0x8002292C)
    PSX_BLOCK(ctx, 0x8002292C, 16) {
        remainder_100(ctx);
        steps(ctx, OUTCOME_PLAIN);
        li(ctx, V0, sreg(ctx, S1) <= 9 ? 2 : sreg(ctx, S1) <= 29 ? 1 : 0);
        PSX_GOTO(ctx, 0x80022A18);
    }
    // Mode 1: slti v0, s1, 40
    PSX_RESUME(0x8002296C)
    PSX_BLOCK(ctx, 0x8002296C, 3) {
        li(ctx, V0, sreg(ctx, S1) <= 39 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80022A14, 0x80022978);
    }
    PSX_RESUME(0x80022978)
    PSX_BLOCK(ctx, 0x80022978, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_NUMBER, 0x80022980);
    }
    PSX_RESUME(0x80022980)
    PSX_BLOCK(ctx, 0x80022980, 16) {
        remainder_100(ctx);
        steps(ctx, OUTCOME_PLAIN);
        li(ctx, V0, sreg(ctx, S1) <= 9 ? 2 : sreg(ctx, S1) <= 79 ? 1 : 0);
        PSX_GOTO(ctx, 0x80022A18);
    }
    // Mode 2: slti v0, s1, 70
    PSX_RESUME(0x800229C0)
    PSX_BLOCK(ctx, 0x800229C0, 3) {
        li(ctx, V0, sreg(ctx, S1) <= 69 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80022A14, 0x800229CC);
    }
    PSX_RESUME(0x800229CC)
    PSX_BLOCK(ctx, 0x800229CC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_NUMBER, 0x800229D4);
    }
    PSX_RESUME(0x800229D4)
    PSX_BLOCK(ctx, 0x800229D4, 16) {
        remainder_100(ctx);
        steps(ctx, OUTCOME_PLAIN);
        li(ctx, V0, sreg(ctx, S1) <= 9 ? 0 : sreg(ctx, S1) <= 29 ? 1 : 2);
        PSX_GOTO(ctx, 0x80022A18);
    }
    // li v0, -1
    PSX_RESUME(0x80022A14)
    PSX_BLOCK(ctx, 0x80022A14, 1) {
        li(ctx, V0, NO_OUTCOME);
        PSX_GOTO(ctx, 0x80022A18);
    }
    PSX_RESUME(0x80022A18)
    PSX_BLOCK(ctx, 0x80022A18, 6) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 28) && lw_at(ctx, S2, SP, 24) && lw_at(ctx, S1, SP, 20) &&
                   lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; li v0, -1
//@psx routine game_layers::no_sound_a 0x80022A3C:0x8
//@psx game 0x80022A3C game_layers::no_sound_a
void no_sound_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NO_SOUND_A)
    PSX_BLOCK(ctx, 0x80022A3C, 2) {
        steps(ctx, 1);
        li(ctx, V0, NO_OUTCOME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; li v0, -1
//@psx routine game_layers::no_sound_b 0x80022A44:0x8
//@psx game 0x80022A44 game_layers::no_sound_b
void no_sound_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NO_SOUND_B)
    PSX_BLOCK(ctx, 0x80022A44, 2) {
        steps(ctx, 1);
        li(ctx, V0, NO_OUTCOME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot B of Q (a1) and its random mode, the random sound on P's (a0) voice and bank
// +0x58 as outcome + 6. The bank choice runs on through the chain entries into the tail.
//@psx routine game_layers::play_slot_b 0x80022A4C:0x54
//@psx game 0x80022A4C game_layers::play_slot_b
//@psx game-resume 0x80022A74 game_layers::play_slot_b
//@psx game-resume 0x80022A84 game_layers::play_slot_b
void play_slot_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_B)
    PSX_BLOCK(ctx, 0x80022A4C, 10) {
        LAYERS_TRY(open_player(ctx, 0xEC));
        PSX_CALL(ctx, BANK_SELECT, 0x80022A74);
    }
    // li v1, 2; nop; beq v0, v1, common bank; nop
    PSX_RESUME(0x80022A74)
    PSX_BLOCK(ctx, 0x80022A74, 4) {
        li(ctx, V1, 2);
        steps(ctx, 3);
        if (reg(ctx, V0) == reg(ctx, V1))
            PSX_RUN_ON_NATIVE_WITH(ctx, PLAY_SLOT_B_VOICE, play_slot_b_voice(ctx));
        PSX_GOTO(ctx, 0x80022A84);
    }
    // lbu s0, 5(s1); nop; li a0, 3; nop; j bank; nop
    PSX_RESUME(0x80022A84)
    PSX_BLOCK(ctx, 0x80022A84, 6) {
        lb_at(ctx, S0, S1, 5, false);
        steps(ctx, 1);
        li(ctx, A0, 3);
        steps(ctx, 3);
        PSX_RUN_ON_NATIVE_WITH(ctx, PLAY_SLOT_B_BANK, play_slot_b_bank(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// li a0, 3
//@psx routine game_layers::play_slot_b_voice 0x80022A9C:0x4
//@psx game 0x80022A9C game_layers::play_slot_b_voice
void play_slot_b_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_B_VOICE)
    PSX_BLOCK(ctx, 0x80022A9C, 1) {
        li(ctx, A0, 3);
        PSX_RUN_ON_NATIVE_WITH(ctx, PLAY_SLOT_B_COMMON, play_slot_b_common(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// li s0, 2 (the common bank)
//@psx routine game_layers::play_slot_b_common 0x80022AA0:0x4
//@psx game 0x80022AA0 game_layers::play_slot_b_common
void play_slot_b_common(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_B_COMMON)
    PSX_BLOCK(ctx, 0x80022AA0, 1) {
        li(ctx, S0, 2);
        PSX_RUN_ON_NATIVE_WITH(ctx, PLAY_SLOT_B_BANK, play_slot_b_bank(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// move a1, s0
//@psx routine game_layers::play_slot_b_bank 0x80022AA4:0x4
//@psx game 0x80022AA4 game_layers::play_slot_b_bank
void play_slot_b_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_B_BANK)
    PSX_BLOCK(ctx, 0x80022AA4, 1) {
        li(ctx, A1, reg(ctx, S0));
        PSX_RUN_ON_NATIVE_WITH(ctx, PLAY_SLOT_B_TAIL, play_slot_b_tail(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Plays Q's sound B (a0 = 3, a1 = the bank), draws the outcome of its random mode B and plays
// outcome + 6 on voice and bank P +0x58; v0 = that voice or -1. Frame of the player.
//@psx routine game_layers::play_slot_b_tail 0x80022AA8:0x64
//@psx game 0x80022AA8 game_layers::play_slot_b_tail
//@psx game-resume 0x80022AB4 game_layers::play_slot_b_tail
//@psx game-resume 0x80022AC0 game_layers::play_slot_b_tail
//@psx game-resume 0x80022AD4 game_layers::play_slot_b_tail
//@psx game-resume 0x80022AF0 game_layers::play_slot_b_tail
void play_slot_b_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_B_TAIL)
    // lhu a2, 0xEE(s1); jal play; nop
    PSX_BLOCK(ctx, 0x80022AA8, 3) {
        LAYERS_TRY(lh_at(ctx, A2, S1, 0xEE, false));
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_EFFECT, 0x80022AB4);
    }
    // lh a0, 0xF2(s1); jal outcome; nop
    PSX_RESUME(0x80022AB4)
    PSX_BLOCK(ctx, 0x80022AB4, 3) {
        LAYERS_TRY(lh_at(ctx, A0, S1, 0xF2, true));
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_OUTCOME, 0x80022AC0);
    }
    // sll v0, 16; sra v0, 16; li v1, -1; beq v0, v1, out; nop
    PSX_RESUME(0x80022AC0)
    PSX_BLOCK(ctx, 0x80022AC0, 5) {
        sign_extend_half(ctx, V0, V0);
        li(ctx, V1, NO_OUTCOME);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80022AF0, 0x80022AD4);
    }
    // lbu a0, 0x58(s2); addiu a2, v0, 6; sll a2, 16; sra a2, 16; move a1, a0; jal play; nop
    PSX_RESUME(0x80022AD4)
    PSX_BLOCK(ctx, 0x80022AD4, 7) {
        lb_at(ctx, A0, S2, 0x58, false);
        li(ctx, A2, reg(ctx, V0) + 6);
        sign_extend_half(ctx, A2, A2);
        li(ctx, A1, reg(ctx, A0));
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_EFFECT, 0x80022AF0);
    }
    PSX_RESUME(0x80022AF0)
    PSX_BLOCK(ctx, 0x80022AF0, 7) {
        LAYERS_TRY(close_player(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot A of Q (a1) and its random mode A, the random sound on P's (a0) voice and bank
// +4 as the outcome itself.
//@psx routine game_layers::play_slot_a 0x80022B0C:0xB0
//@psx game 0x80022B0C game_layers::play_slot_a
//@psx game-resume 0x80022B34 game_layers::play_slot_a
//@psx game-resume 0x80022B40 game_layers::play_slot_a
//@psx game-resume 0x80022B4C game_layers::play_slot_a
//@psx game-resume 0x80022B54 game_layers::play_slot_a
//@psx game-resume 0x80022B74 game_layers::play_slot_a
//@psx game-resume 0x80022B80 game_layers::play_slot_a
//@psx game-resume 0x80022B94 game_layers::play_slot_a
//@psx game-resume 0x80022BA0 game_layers::play_slot_a
void play_slot_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_SLOT_A)
    PSX_BLOCK(ctx, 0x80022B0C, 10) {
        LAYERS_TRY(open_player(ctx, 0xE8));
        PSX_CALL(ctx, BANK_SELECT, 0x80022B34);
    }
    // li v1, 2; bne v0, v1, own bank; nop
    PSX_RESUME(0x80022B34)
    PSX_BLOCK(ctx, 0x80022B34, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80022B4C, 0x80022B40);
    }
    // li s0, 2; j play; nop
    PSX_RESUME(0x80022B40)
    PSX_BLOCK(ctx, 0x80022B40, 3) {
        li(ctx, S0, 2);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80022B54);
    }
    // lbu s0, 5(s1); nop
    PSX_RESUME(0x80022B4C)
    PSX_BLOCK(ctx, 0x80022B4C, 2) {
        lb_at(ctx, S0, S1, 5, false);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80022B54);
    }
    // li a0, 3; move a1, s0; lhu a2, 0xEA(s1); the guest's moves (estimate); jal play; nop
    PSX_RESUME(0x80022B54)
    PSX_BLOCK(ctx, 0x80022B54, 8) {
        li(ctx, A0, 3);
        li(ctx, A1, reg(ctx, S0));
        LAYERS_TRY(lh_at(ctx, A2, S1, 0xEA, false));
        steps(ctx, 5);
        PSX_CALL(ctx, PLAY_EFFECT, 0x80022B74);
    }
    PSX_RESUME(0x80022B74)
    PSX_BLOCK(ctx, 0x80022B74, 3) {
        LAYERS_TRY(lh_at(ctx, A0, S1, 0xF6, true));
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_OUTCOME, 0x80022B80);
    }
    // sll v0, 16; li v1, -1; sra v0, 16; beq v0, v1, out; move a2, v0
    PSX_RESUME(0x80022B80)
    PSX_BLOCK(ctx, 0x80022B80, 5) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V1, NO_OUTCOME);
        li(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80022BA0, 0x80022B94);
    }
    // lbu a0, 4(s2); jal play; move a1, a0
    PSX_RESUME(0x80022B94)
    PSX_BLOCK(ctx, 0x80022B94, 3) {
        lb_at(ctx, A0, S2, 4, false);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A0));
        PSX_CALL(ctx, PLAY_EFFECT, 0x80022BA0);
    }
    PSX_RESUME(0x80022BA0)
    PSX_BLOCK(ctx, 0x80022BA0, 7) {
        LAYERS_TRY(close_player(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
