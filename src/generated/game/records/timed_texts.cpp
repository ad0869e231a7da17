// Pop-up texts (8x8 font, near a side's object, moving with the view) and typed texts (8x16
// font, revealed one character a frame), one slot per side: set a slot's text and time, draw a
// slot while its time lasts. Glyphs are linked into the text entry before the draw mode, so the
// draw mode is reached first. The slot copies have no bound of their own.
#include "texts.h"

#include <algorithm>

namespace game_records {

using namespace rk;

namespace {

constexpr int32_t POPUP_X_OFFSET = 20, POPUP_Y_OFFSET = 48;
constexpr uint32_t TYPED_X = 32, TYPED_Y = 198;
// Estimate: the x of a revealed glyph, min(8i, 8c) + 32, as compare, branch and move.
constexpr uint32_t REVEAL_PLAIN = 7;

} // namespace

// Typed-text draw for slot a0. s0 = slot, s3 = glyph index, s4 = the text byte. Frame 56:
// s0-s7 +0x10-+0x2C, fp +0x30, ra +0x34.
//@psx routine game_records::draw_typed_text 0x800295A8:0x228
//@psx game 0x800295A8 game_records::draw_typed_text
//@psx game-resume 0x800295EC game_records::draw_typed_text
//@psx game-resume 0x80029610 game_records::draw_typed_text
//@psx game-resume 0x80029694 game_records::draw_typed_text
//@psx game-resume 0x800296AC game_records::draw_typed_text
//@psx game-resume 0x800296E0 game_records::draw_typed_text
//@psx game-resume 0x800296FC game_records::draw_typed_text
void draw_typed_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800295A8)
    PSX_BLOCK(ctx, 0x800295A8, 17) {
        open_frame(ctx, 56);
        RECORDS_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V1, reg(ctx, A0) + reg(ctx, GP));
        lbu_at(ctx, V0, V1, TYPED_TIMER_GP);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800296FC, 0x800295EC);
    }
    PSX_RESUME(0x800295EC)
    PSX_BLOCK(ctx, 0x800295EC, 9) {
        li(ctx, S3, 0);
        steps(ctx, 4);
        set(ctx, S4, TYPED_SLOTS + TEXT_SLOT_SIZE * reg(ctx, S0));
        lbu_at(ctx, V0, S4, 0);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800296AC, 0x80029610);
    }
    PSX_RESUME(0x80029610)
    PSX_BLOCK(ctx, 0x80029610, 33) {
        li(ctx, V1, reg(ctx, S0) + reg(ctx, GP));
        lbu_at(ctx, V0, V1, TYPED_COUNTER_GP);
        steps(ctx, REVEAL_PLAIN);
        set(ctx, A2, TYPED_X + 8 * std::min(reg(ctx, S3), reg(ctx, V0)));
        RECORDS_TRY(lw_at(ctx, V1, GP, BUFFER_INDEX_GP));
        steps(ctx, PRIMITIVE_ADDRESS_PLAIN + 2);
        set(ctx, A1, typed_glyph(reg(ctx, S0), reg(ctx, S3), reg(ctx, V1)));
        RECORDS_TRY(sh_at(ctx, A2, A1, GLYPH_X));
        li(ctx, V0, TYPED_Y);
        RECORDS_TRY(sh_at(ctx, V0, A1, GLYPH_Y));
        li(ctx, V0, LARGE_FONT_V);
        sb_at(ctx, V0, A1, GLYPH_V);
        lbu_at(ctx, V0, S4, 0);
        li(ctx, V0, reg(ctx, V0) - 0x41);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, A1, GLYPH_U);
        steps(ctx, ENTRY_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V1)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029694);
    }
    PSX_RESUME(0x80029694)
    PSX_BLOCK(ctx, 0x80029694, 6) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S4, reg(ctx, S4) + 1);
        lbu_at(ctx, V0, S4, 0);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029610, 0x800296AC);
    }
    PSX_RESUME(0x800296AC)
    PSX_BLOCK(ctx, 0x800296AC, 13) {
        RECORDS_TRY(lw_at(ctx, V1, GP, BUFFER_INDEX_GP));
        steps(ctx, PRIMITIVE_ADDRESS_PLAIN + ENTRY_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A1, typed_mode(reg(ctx, S0), reg(ctx, V1)));
        set(ctx, A0, text_entry(reg(ctx, V1)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x800296E0);
    }
    // Time down, reveal counter up.
    PSX_RESUME(0x800296E0)
    PSX_BLOCK(ctx, 0x800296E0, 7) {
        li(ctx, V1, reg(ctx, S0) + reg(ctx, GP));
        lbu_at(ctx, V0, V1, TYPED_TIMER_GP);
        lbu_at(ctx, A0, V1, TYPED_COUNTER_GP);
        li(ctx, V0, reg(ctx, V0) - 1);
        li(ctx, A0, reg(ctx, A0) + 1);
        sb_at(ctx, V0, V1, TYPED_TIMER_GP);
        sb_at(ctx, A0, V1, TYPED_COUNTER_GP);
        PSX_GOTO(ctx, 0x800296FC);
    }
    PSX_RESUME(0x800296FC)
    PSX_BLOCK(ctx, 0x800296FC, 12) {
        RECORDS_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Typed-text set: a0 text, a1 time, a2 slot; length, time, counter 0, then the copy.
// Frame 40: s0-s3 +16-+28, ra +32.
//@psx routine game_records::set_typed_text 0x800297D0:0xDC
//@psx game 0x800297D0 game_records::set_typed_text
//@psx game-resume 0x800297FC game_records::set_typed_text
//@psx game-resume 0x80029830 game_records::set_typed_text
//@psx game-resume 0x8002984C game_records::set_typed_text
void set_typed_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800297D0)
    PSX_BLOCK(ctx, 0x800297D0, 11) {
        open_frame(ctx, 40);
        RECORDS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, TEXT_LENGTH, 0x800297FC);
    }
    PSX_RESUME(0x800297FC)
    PSX_BLOCK(ctx, 0x800297FC, 13) {
        li(ctx, V1, reg(ctx, S2) + reg(ctx, GP));
        sb_at(ctx, V0, V1, TYPED_LENGTH_GP);
        sb_at(ctx, S1, V1, TYPED_TIMER_GP);
        sb_at(ctx, ZERO, V1, TYPED_COUNTER_GP);
        steps(ctx, 5);
        set(ctx, A1, TYPED_SLOTS + TEXT_SLOT_SIZE * reg(ctx, S2));
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002984C, 0x80029830);
    }
    PSX_RESUME(0x80029830)
    PSX_BLOCK(ctx, 0x80029830, 7) {
        sb_at(ctx, V0, A1, 0);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, A1, reg(ctx, A1) + 1);
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029830, 0x8002984C);
    }
    PSX_RESUME(0x8002984C)
    PSX_BLOCK(ctx, 0x8002984C, 8) {
        sb_at(ctx, ZERO, A1, 0);
        RECORDS_TRY(lw_at(ctx, RA, SP, 32));
        RECORDS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Both pop-up timers := 0 (side 1's first).
//@psx routine game_records::clear_popup_timers 0x80029ACC:0x10
//@psx game 0x80029ACC game_records::clear_popup_timers
void clear_popup_timers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80029ACC)
    PSX_BLOCK(ctx, 0x80029ACC, 4) {
        sb_at(ctx, ZERO, GP, POPUP_TIMER_GP + 1);
        sb_at(ctx, ZERO, GP, POPUP_TIMER_GP);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pop-up draw for side a0 at the play-area point (a1, a2): timer down first, then the glyphs
// 20 left of and 48 above the point on screen. s0 = side, s1 = X, s2 = Y, s3 = glyph index,
// s4 = the text byte. Frame 56 as the typed-text draw.
//@psx routine game_records::draw_popup_text 0x80029ADC:0x1F4
//@psx game 0x80029ADC game_records::draw_popup_text
//@psx game-resume 0x80029B28 game_records::draw_popup_text
//@psx game-resume 0x80029B34 game_records::draw_popup_text
//@psx game-resume 0x80029B44 game_records::draw_popup_text
//@psx game-resume 0x80029B54 game_records::draw_popup_text
//@psx game-resume 0x80029B64 game_records::draw_popup_text
//@psx game-resume 0x80029B90 game_records::draw_popup_text
//@psx game-resume 0x80029BF0 game_records::draw_popup_text
//@psx game-resume 0x80029C08 game_records::draw_popup_text
//@psx game-resume 0x80029C3C game_records::draw_popup_text
void draw_popup_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80029ADC)
    PSX_BLOCK(ctx, 0x80029ADC, 19) {
        open_frame(ctx, 56);
        RECORDS_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, V1, reg(ctx, A0) + reg(ctx, GP));
        lbu_at(ctx, V0, V1, POPUP_TIMER_GP);
        steps(ctx, 2);  // nop; beq v0, zero
        const bool shown = reg(ctx, V0) != 0;
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, !shown, 0x80029C3C, 0x80029B28);
    }
    PSX_RESUME(0x80029B28)
    PSX_BLOCK(ctx, 0x80029B28, 3) {
        sb_at(ctx, V0, V1, POPUP_TIMER_GP);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FIXED_TO_INT, 0x80029B34);
    }
    PSX_RESUME(0x80029B34)
    PSX_BLOCK(ctx, 0x80029B34, 4) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, V0, VIEW_HI);
        steps(ctx, 1);  // jal
        RECORDS_TRY(lw_at(ctx, A0, V0, static_cast<int16_t>(VIEW_X - VIEW_HI)));
        PSX_CALL(ctx, FIXED_TO_INT, 0x80029B44);
    }
    PSX_RESUME(0x80029B44)
    PSX_BLOCK(ctx, 0x80029B44, 4) {
        li(ctx, S1, reg(ctx, S1) - reg(ctx, V0));
        li(ctx, S1, reg(ctx, S1) - POPUP_X_OFFSET);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FIXED_TO_INT, 0x80029B54);
    }
    PSX_RESUME(0x80029B54)
    PSX_BLOCK(ctx, 0x80029B54, 4) {
        li(ctx, S2, reg(ctx, V0));
        li(ctx, V0, VIEW_HI);
        steps(ctx, 1);  // jal
        RECORDS_TRY(lw_at(ctx, A0, V0, static_cast<int16_t>(VIEW_X + 4 - VIEW_HI)));
        PSX_CALL(ctx, FIXED_TO_INT, 0x80029B64);
    }
    PSX_RESUME(0x80029B64)
    PSX_BLOCK(ctx, 0x80029B64, 11) {
        li(ctx, S2, reg(ctx, S2) - reg(ctx, V0));
        li(ctx, S2, reg(ctx, S2) - POPUP_Y_OFFSET);
        li(ctx, S3, 0);
        steps(ctx, 4);
        set(ctx, S4, POPUP_SLOTS + TEXT_SLOT_SIZE * reg(ctx, S0));
        lbu_at(ctx, V0, S4, 0);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80029C08, 0x80029B90);
    }
    PSX_RESUME(0x80029B90)
    PSX_BLOCK(ctx, 0x80029B90, 24) {
        RECORDS_TRY(lw_at(ctx, V1, GP, BUFFER_INDEX_GP));
        steps(ctx, PRIMITIVE_ADDRESS_PLAIN + 1);
        set(ctx, A1, popup_glyph(reg(ctx, S0), reg(ctx, S3), reg(ctx, V1)));
        li(ctx, V0, reg(ctx, S3) << 3);
        li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
        RECORDS_TRY(sh_at(ctx, V0, A1, GLYPH_X));
        RECORDS_TRY(sh_at(ctx, S2, A1, GLYPH_Y));
        li(ctx, V0, SMALL_FONT_V);
        sb_at(ctx, V0, A1, GLYPH_V);
        lbu_at(ctx, V0, S4, 0);
        li(ctx, V0, reg(ctx, V0) - 0x41);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, A1, GLYPH_U);
        steps(ctx, ENTRY_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V1)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029BF0);
    }
    PSX_RESUME(0x80029BF0)
    PSX_BLOCK(ctx, 0x80029BF0, 6) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S4, reg(ctx, S4) + 1);
        lbu_at(ctx, V0, S4, 0);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029B90, 0x80029C08);
    }
    PSX_RESUME(0x80029C08)
    PSX_BLOCK(ctx, 0x80029C08, 13) {
        RECORDS_TRY(lw_at(ctx, V1, GP, BUFFER_INDEX_GP));
        steps(ctx, PRIMITIVE_ADDRESS_PLAIN + ENTRY_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A1, popup_mode(reg(ctx, S0), reg(ctx, V1)));
        set(ctx, A0, text_entry(reg(ctx, V1)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029C3C);
    }
    PSX_RESUME(0x80029C3C)
    PSX_BLOCK(ctx, 0x80029C3C, 12) {
        RECORDS_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pop-up set: a0 text, a1 time, a2 slot; the time, then the copy.
//@psx routine game_records::set_popup_text 0x80029CD0:0x74
//@psx game 0x80029CD0 game_records::set_popup_text
//@psx game-resume 0x80029CFC game_records::set_popup_text
//@psx game-resume 0x80029D18 game_records::set_popup_text
void set_popup_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80029CD0)
    PSX_BLOCK(ctx, 0x80029CD0, 11) {
        li(ctx, V0, reg(ctx, A2) + reg(ctx, GP));
        sb_at(ctx, A1, V0, POPUP_TIMER_GP);
        steps(ctx, 5);
        set(ctx, V1, POPUP_SLOTS + TEXT_SLOT_SIZE * reg(ctx, A2));
        lbu_at(ctx, V0, A0, 0);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80029D18, 0x80029CFC);
    }
    PSX_RESUME(0x80029CFC)
    PSX_BLOCK(ctx, 0x80029CFC, 7) {
        sb_at(ctx, V0, V1, 0);
        li(ctx, A0, reg(ctx, A0) + 1);
        li(ctx, V1, reg(ctx, V1) + 1);
        lbu_at(ctx, V0, A0, 0);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029CFC, 0x80029D18);
    }
    PSX_RESUME(0x80029D18)
    PSX_BLOCK(ctx, 0x80029D18, 2) {
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, V1, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
