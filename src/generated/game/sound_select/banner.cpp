// The one-line banner of an in-play sequence: the build of its letters, band and draw mode in
// both buffer copies, and the frame step that links them for four frames.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x60, STEP_FRAME = 0x20;
constexpr uint32_t BANNER_TEXT = 0x80011DA8;
constexpr uint32_t TEXT_WORDS = 6;
constexpr int16_t STACK_TEXT = 0x18, STACK_U = 0x30, STACK_V = 0x31, STACK_CLUT = 0x32;
constexpr uint32_t FONT_KEY = 0x6F;
constexpr uint32_t LETTERS = 0x80096850, LETTER_COPY_BYTES = 500, LETTER_BYTES = 20;
constexpr uint32_t DRAW_MODES = 0x80096C40, DRAW_MODE_BYTES = 12;
constexpr uint32_t BANDS = 0x80096C60, BAND_BYTES = 16;
constexpr uint32_t OT_ENTRY_20 = 0x80081180;
constexpr uint32_t CENTRED_WIDTH = 288;
constexpr uint32_t BAND_Y = 104, BAND_W = 320, BAND_H = 24, LETTER_Y = 108, LETTER_W = 8, LETTER_H = 16;
constexpr int32_t BANNER_FRAMES = 4;
constexpr uint32_t HI_0x8009 = 0x80090000;
constexpr int16_t OBJECT0_WORD_6C = static_cast<int16_t>(0x8008909C - HI_0x8009);
constexpr int16_t OBJECT1_WORD_6C = static_cast<int16_t>(0x80089198 - HI_0x8009);

// a0 := the current buffer's entry 20: lw; li; mult; mflo; addu with s2 = entry 20 of buffer 0
// (5 instructions); v0 keeps the buffer index.
bool entry_20(CPUState* ctx)
{
    if (!lw_at(ctx, V0, GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, V1, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, V0, V1);
    mflo(ctx, A0);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, S2));
    return true;
}

} // namespace

// Builds the banner text at 0x80011DA8 (copied to the stack) in the 8x16 font on a black band,
// in both copies; sets the sequence lock; length and counter into their halves; v0 = 0.
// s0 = copy, s1 = letter, s2 = gaps, s3 = left, s4 = letter sprite, s5 = draw mode, s6 = band,
// s7 = the font's CLUT.
//@psx routine game_sound::build_banner 0x80051734:0x274
//@psx game 0x80051734 game_sound::build_banner
//@psx game-resume 0x8005176C game_sound::build_banner
//@psx game-resume 0x800517DC game_sound::build_banner
//@psx game-resume 0x800517EC game_sound::build_banner
//@psx game-resume 0x8005182C game_sound::build_banner
//@psx game-resume 0x80051844 game_sound::build_banner
//@psx game-resume 0x8005184C game_sound::build_banner
//@psx game-resume 0x800518A8 game_sound::build_banner
//@psx game-resume 0x800518BC game_sound::build_banner
//@psx game-resume 0x80051930 game_sound::build_banner
//@psx game-resume 0x8005193C game_sound::build_banner
void build_banner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER)
    PSX_BLOCK(ctx, 0x80051734, 14) {
        open_frame(ctx, BUILD_FRAME);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x5C));
        SOUND_TRY(sw_at(ctx, FP, SP, 0x58));
        for (uint32_t r = S7; r >= S0; --r)
            SOUND_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x38 + 4 * (r - S0))));
        li(ctx, A0, FONT_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x8005176C);
    }
    PSX_RESUME(0x8005176C)
    PSX_BLOCK(ctx, 0x8005176C, 28) {
        li(ctx, T0, hi_part(BANNER_TEXT));
        for (uint32_t w = 0; w < TEXT_WORDS; ++w) {
            // lwl; lwr; swl; swr: both ends are word-aligned here, so one word each
            SOUND_TRY(lw_at(ctx, T1, T0, static_cast<int16_t>((BANNER_TEXT & 0xFFFF) + 4 * w)));
            steps(ctx, 1);
            SOUND_TRY(sw_at(ctx, T1, SP, static_cast<int16_t>(STACK_TEXT + 4 * w)));
            steps(ctx, 1);
        }
        li(ctx, S7, reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_SEQUENCE_LOCK, 0x800517DC);
    }
    PSX_RESUME(0x800517DC)
    PSX_BLOCK(ctx, 0x800517DC, 4) {
        SOUND_TRY(sh_at(ctx, S7, SP, STACK_CLUT));
        li(ctx, A0, reg(ctx, SP) + STACK_TEXT);
        steps(ctx, 1); // jal
        li(ctx, S0, 0);
        PSX_CALL(ctx, STRING_LENGTH, 0x800517EC);
    }
    PSX_RESUME(0x800517EC)
    PSX_BLOCK(ctx, 0x800517EC, 11) {
        SOUND_TRY(sh_at(ctx, V0, GP, GP_BANNER_LENGTH));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, reg(ctx, V0) << 3);
        li(ctx, V1, CENTRED_WIDTH);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, S3, static_cast<uint32_t>(sreg(ctx, V1) >> 1));
        la(ctx, S5, DRAW_MODES);
        la(ctx, S6, BANDS);
        PSX_GOTO(ctx, 0x80051818);
    }
    PSX_RESUME(0x80051818)
    PSX_BLOCK(ctx, 0x80051818, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 0xC0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0x1E0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8005182C);
    }
    PSX_RESUME(0x8005182C)
    PSX_BLOCK(ctx, 0x8005182C, 6) {
        li(ctx, A0, reg(ctx, S5));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x80051844);
    }
    PSX_RESUME(0x80051844)
    PSX_BLOCK(ctx, 0x80051844, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, INIT_FLAT_RECT, 0x8005184C);
    }
    PSX_RESUME(0x8005184C)
    PSX_BLOCK(ctx, 0x8005184C, 21) {
        li(ctx, V0, BAND_Y);
        SOUND_TRY(sh_at(ctx, V0, S6, 0x0A));
        li(ctx, V0, BAND_W);
        SOUND_TRY(sh_at(ctx, V0, S6, 0x0C));
        SOUND_TRY(sh_at(ctx, ZERO, S6, 0x08));
        li(ctx, V0, BAND_H);
        SOUND_TRY(sh_at(ctx, V0, S6, 0x0E));
        sb_at(ctx, ZERO, S6, 4);
        sb_at(ctx, ZERO, S6, 5);
        sb_at(ctx, ZERO, S6, 6);
        li(ctx, V0, LETTER_COPY_BYTES);
        rk::mult(ctx, S0, V0);
        mflo(ctx, V0);
        la(ctx, S4, LETTERS);
        li(ctx, S4, reg(ctx, S4) + reg(ctx, V0));
        lbu_at(ctx, V0, SP, STACK_TEXT);
        li(ctx, S2, 0);
        li(ctx, S1, 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051954, 0x800518A0);
    }
    PSX_RESUME(0x800518A0)
    PSX_BLOCK(ctx, 0x800518A0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, INIT_FREE_SPRITE, 0x800518A8);
    }
    PSX_RESUME(0x800518A8)
    PSX_BLOCK(ctx, 0x800518A8, 5) {
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, A0, V0, STACK_TEXT);
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, GLYPH_8X16, 0x800518BC);
    }
    PSX_RESUME(0x800518BC)
    PSX_BLOCK(ctx, 0x800518BC, 3) {
        li(ctx, V0, 4);
        steps(ctx, 1); // beq s1, v0
        const bool gap = reg(ctx, S1) == reg(ctx, V0);
        li(ctx, V0, 9);
        PSX_BRANCH(ctx, gap, 0x800518E0, 0x800518C8);
    }
    PSX_RESUME(0x800518C8)
    PSX_BLOCK(ctx, 0x800518C8, 2) {
        steps(ctx, 1); // beq s1, v0
        const bool gap = reg(ctx, S1) == reg(ctx, V0);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, gap, 0x800518E0, 0x800518D0);
    }
    PSX_RESUME(0x800518D0)
    PSX_BLOCK(ctx, 0x800518D0, 2) {
        steps(ctx, 1); // beq s1, v0
        const bool gap = reg(ctx, S1) == reg(ctx, V0);
        li(ctx, V0, 13);
        PSX_BRANCH(ctx, gap, 0x800518E0, 0x800518D8);
    }
    PSX_RESUME(0x800518D8)
    PSX_BLOCK(ctx, 0x800518D8, 2) {
        steps(ctx, 2); // bne s1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V0), 0x800518E4, 0x800518E0);
    }
    PSX_RESUME(0x800518E0)
    PSX_BLOCK(ctx, 0x800518E0, 1) {
        li(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0x800518E4);
    }
    PSX_RESUME(0x800518E4)
    PSX_BLOCK(ctx, 0x800518E4, 19) {
        li(ctx, V0, reg(ctx, S1) + reg(ctx, S2));
        li(ctx, V0, reg(ctx, V0) << 3);
        li(ctx, V0, reg(ctx, S3) + reg(ctx, V0));
        SOUND_TRY(sh_at(ctx, V0, S4, 0x08));
        li(ctx, V0, LETTER_Y);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x0A));
        lbu_at(ctx, V1, SP, STACK_U);
        li(ctx, V0, LETTER_W);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x10));
        sb_at(ctx, V1, S4, 0x0C);
        SOUND_TRY(lhu_at(ctx, V1, SP, STACK_CLUT));
        li(ctx, V0, LETTER_H);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x12));
        SOUND_TRY(sh_at(ctx, V1, S4, 0x0E));
        lbu_at(ctx, V0, SP, STACK_V);
        li(ctx, A0, reg(ctx, S4));
        sb_at(ctx, V0, S4, 0x0D);
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80051930);
    }
    PSX_RESUME(0x80051930)
    PSX_BLOCK(ctx, 0x80051930, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8005193C);
    }
    PSX_RESUME(0x8005193C)
    PSX_BLOCK(ctx, 0x8005193C, 6) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, V0, V0, STACK_TEXT);
        li(ctx, S4, reg(ctx, S4) + LETTER_BYTES);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800518A0, 0x80051954);
    }
    PSX_RESUME(0x80051954)
    PSX_BLOCK(ctx, 0x80051954, 6) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S5, reg(ctx, S5) + DRAW_MODE_BYTES);
        li(ctx, S6, reg(ctx, S6) + BAND_BYTES);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051818, 0x8005196C);
    }
    PSX_RESUME(0x8005196C)
    PSX_BLOCK(ctx, 0x8005196C, 14) {
        SOUND_TRY(sh_at(ctx, ZERO, GP, GP_BANNER_COUNTER));
        SOUND_TRY(lw_at(ctx, RA, SP, 0x5C));
        SOUND_TRY(lw_at(ctx, FP, SP, 0x58));
        for (uint32_t r = S7; r >= S0; --r)
            SOUND_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x38 + 4 * (r - S0))));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the banner counter, running on into the step.
//@psx routine game_sound::banner_step_entry 0x800519A8:0x4
//@psx game 0x800519A8 game_sound::banner_step_entry
void banner_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x800519A8, 1) {
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_BANNER_COUNTER));
        PSX_RUN_ON(ctx, BANNER_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Counter v0 + 1; from 5 on v0 = 1; otherwise the letters, the band and the draw mode linked
// into entry 20 of the current buffer, the side objects' word +0x6C cleared, v0 = 0.
// s0 = letter, s1 = letter offset, s2 = entry 20 of buffer 0.
//@psx routine game_sound::banner_step 0x800519AC:0x13C
//@psx game 0x800519AC game_sound::banner_step
//@psx game-resume 0x80051A3C game_sound::banner_step
//@psx game-resume 0x80051A7C game_sound::banner_step
//@psx game-resume 0x80051AB0 game_sound::banner_step
void banner_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_STEP)
    PSX_BLOCK(ctx, 0x800519AC, 12) {
        open_frame(ctx, STEP_FRAME);
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_BANNER_COUNTER));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < BANNER_FRAMES + 1 ? 1 : 0);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x1C));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800519E4, 0x800519DC);
    }
    PSX_RESUME(0x800519DC)
    PSX_BLOCK(ctx, 0x800519DC, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80051AC0);
    }
    PSX_RESUME(0x800519E4)
    PSX_BLOCK(ctx, 0x800519E4, 7) {
        SOUND_TRY(lh_at(ctx, V0, GP, GP_BANNER_LENGTH));
        li(ctx, S0, 0);
        li(ctx, S1, 0);
        la(ctx, S2, OT_ENTRY_20);
        steps(ctx, 2); // blez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80051A50, 0x80051A00);
    }
    PSX_RESUME(0x80051A00)
    PSX_BLOCK(ctx, 0x80051A00, 15) {
        SOUND_TRY(entry_20(ctx));
        li(ctx, V1, LETTER_COPY_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, A1);
        la(ctx, V1, LETTERS);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        li(ctx, A1, reg(ctx, A1) + reg(ctx, S1));
        li(ctx, S1, reg(ctx, S1) + LETTER_BYTES);
        steps(ctx, 1); // jal
        li(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, LINK_PACKET, 0x80051A3C);
    }
    PSX_RESUME(0x80051A3C)
    PSX_BLOCK(ctx, 0x80051A3C, 5) {
        SOUND_TRY(lh_at(ctx, V0, GP, GP_BANNER_LENGTH));
        steps(ctx, 1); // nop
        li(ctx, V0, sreg(ctx, S0) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051A00, 0x80051A50);
    }
    PSX_RESUME(0x80051A50)
    PSX_BLOCK(ctx, 0x80051A50, 11) {
        SOUND_TRY(entry_20(ctx));
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, A1, BANDS);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80051A7C);
    }
    PSX_RESUME(0x80051A7C)
    PSX_BLOCK(ctx, 0x80051A7C, 13) {
        SOUND_TRY(entry_20(ctx));
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80051AB0);
    }
    PSX_RESUME(0x80051AB0)
    PSX_BLOCK(ctx, 0x80051AB0, 4) {
        li(ctx, V0, HI_0x8009);
        SOUND_TRY(sw_at(ctx, ZERO, V0, OBJECT0_WORD_6C));
        SOUND_TRY(sw_at(ctx, ZERO, V0, OBJECT1_WORD_6C));
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80051AC0);
    }
    PSX_RESUME(0x80051AC0)
    PSX_BLOCK(ctx, 0x80051AC0, 6) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
