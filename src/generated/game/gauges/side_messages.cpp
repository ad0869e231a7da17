// Side messages: a line of capital letters in place of a side's score counter, stepped through
// the four texts of a table every 100 frames (80 for the second table). Glyphs are set for the
// whole text, then the non-space characters are placed, centred in the side's field, and linked.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t OT_ENTRY = 10;
constexpr uint32_t FRAME = 56;
constexpr int16_t SAVES = 0x18, LOCAL_U = 16, LOCAL_V = 17;
constexpr uint32_t TEXT_SIZE = 17, FIELD = 104, SPACE = 0x20, LINE_Y = 24;

// Registers: s0 side, s1 the text table, s2 entry 10 of buffer b, s3 the side's sprites in
// buffer b, s4 the length, s5 x, s6 the character index.

// Prologue: frame, saves; s0..s4.
bool open_message(CPUState* ctx, uint32_t table)
{
    open_frame(ctx, FRAME);
    if (!save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, table);
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, S2, ORDERING_TABLES + 4 * OT_ENTRY + DISPLAY_BUFFER_SIZE * reg(ctx, V0));
    li(ctx, S3, (reg(ctx, S0) ? MESSAGE_AREA_B : MESSAGE_AREA_A) + 0x100 * reg(ctx, V0));
    li(ctx, S4, 0);
    return true;
}

// t2 := the text of the current index (index byte read anew) + character n; a0 := its byte.
void character(CPUState* ctx, uint32_t n_reg)
{
    lb_gp(ctx, T0, MESSAGE_INDEX, false);
    li(ctx, T1, TEXT_SIZE * reg(ctx, T0));
    li(ctx, T1, reg(ctx, T1) + reg(ctx, S1));
    li(ctx, T2, reg(ctx, T1) + reg(ctx, n_reg));
    lb_at(ctx, A0, T2, 0, false);
}

// The glyph bytes of character len into its sprite; len + 1.
void copy_glyph(CPUState* ctx)
{
    lb_at(ctx, T0, SP, LOCAL_U, false);
    li(ctx, T1, reg(ctx, S4) << 4);
    li(ctx, T1, reg(ctx, T1) + reg(ctx, S3));
    sb_at(ctx, T0, T1, 12);
    lb_at(ctx, T0, SP, LOCAL_V, false);
    sb_at(ctx, T0, T1, 13);
    li(ctx, S4, reg(ctx, S4) + 1);
}

// byte := (byte + 1) AND 3
void step_index(CPUState* ctx, uint32_t address)
{
    lb_gp(ctx, T0, address, false);
    li(ctx, T0, reg(ctx, T0) + 1);
    li(ctx, T0, reg(ctx, T0) & 3);
    sb_gp(ctx, T0, address);
}

// s5 := base + (104 - 8 len) >> 1 (arithmetic); s6 := 0
void first_x(CPUState* ctx)
{
    li(ctx, T0, FIELD);
    li(ctx, T1, reg(ctx, S4) << 3);
    li(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
    li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 1));
    li(ctx, S5, (reg(ctx, S0) ? 182 : 36) + reg(ctx, T0));
    li(ctx, S6, 0);
}

// x and y 24 into sprite i (t1)
bool place(CPUState* ctx)
{
    li(ctx, T1, reg(ctx, S6) << 4);
    li(ctx, T1, reg(ctx, T1) + reg(ctx, S3));
    if (!sh_at(ctx, S5, T1, 8))
        return false;
    li(ctx, T0, LINE_Y);
    return sh_at(ctx, T0, T1, 10);
}

bool close_message(CPUState* ctx)
{
    if (!load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}))
        return false;
    close_frame(ctx, FRAME);
    return true;
}

} // namespace

// a0 = side: a message of the first table.
//@psx routine game_gauges::draw_side_message 0x800455B0:0x228
//@psx game 0x800455B0 game_gauges::draw_side_message
//@psx game-resume 0x80045600 game_gauges::draw_side_message
//@psx game-resume 0x80045638 game_gauges::draw_side_message
//@psx game-resume 0x8004566C game_gauges::draw_side_message
//@psx game-resume 0x80045690 game_gauges::draw_side_message
//@psx game-resume 0x800456A8 game_gauges::draw_side_message
//@psx game-resume 0x800456C0 game_gauges::draw_side_message
//@psx game-resume 0x800456D8 game_gauges::draw_side_message
//@psx game-resume 0x800456E8 game_gauges::draw_side_message
//@psx game-resume 0x80045708 game_gauges::draw_side_message
//@psx game-resume 0x80045738 game_gauges::draw_side_message
//@psx game-resume 0x80045764 game_gauges::draw_side_message
//@psx game-resume 0x80045794 game_gauges::draw_side_message
//@psx game-resume 0x800457A4 game_gauges::draw_side_message
void draw_side_message(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_FIRST)
    PSX_BLOCK(ctx, 0x800455B0, 20) {
        GAUGE_TRY(open_message(ctx, MESSAGE_TEXTS_FIRST));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045600);
    }
    // glyph pass: up to the zero byte
    PSX_RESUME(0x80045600)
    PSX_BLOCK(ctx, 0x80045600, 14) {
        character(ctx, S4);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80045690, 0x80045638);
    }
    PSX_RESUME(0x80045638)
    PSX_BLOCK(ctx, 0x80045638, 13) {
        li(ctx, A1, reg(ctx, SP) + LOCAL_U);
        li(ctx, A2, reg(ctx, SP) + LOCAL_V);
        fill(ctx);
        PSX_CALL(ctx, LETTER_GLYPH, 0x8004566C);
    }
    PSX_RESUME(0x8004566C)
    PSX_BLOCK(ctx, 0x8004566C, 9) {
        copy_glyph(ctx);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045600);
    }
    // every 100th frame the index steps (signed remainder)
    PSX_RESUME(0x80045690)
    PSX_BLOCK(ctx, 0x80045690, 6) {
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        li(ctx, T1, 100);
        div(ctx, T0, T1);
        fill(ctx);
        PSX_GOTO(ctx, 0x800456A8);
    }
    PSX_RESUME(0x800456A8)
    PSX_BLOCK(ctx, 0x800456A8, 6) {
        mfhi(ctx, T0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800456D8, 0x800456C0);
    }
    PSX_RESUME(0x800456C0)
    PSX_BLOCK(ctx, 0x800456C0, 6) {
        step_index(ctx, MESSAGE_INDEX);
        fill(ctx);
        PSX_GOTO(ctx, 0x800456D8);
    }
    PSX_RESUME(0x800456D8)
    PSX_BLOCK(ctx, 0x800456D8, 4) {
        fill(ctx);
        PSX_BRANCH(ctx, sreg(ctx, S4) < 1, 0x800457A4, 0x800456E8);
    }
    PSX_RESUME(0x800456E8)
    PSX_BLOCK(ctx, 0x800456E8, 8) {
        first_x(ctx);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045708);
    }
    // place-and-link pass: spaces keep their place but are not linked
    PSX_RESUME(0x80045708)
    PSX_BLOCK(ctx, 0x80045708, 12) {
        character(ctx, S6);
        li(ctx, T3, SPACE);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, T3), 0x80045794, 0x80045738);
    }
    PSX_RESUME(0x80045738)
    PSX_BLOCK(ctx, 0x80045738, 11) {
        GAUGE_TRY(place(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045764);
    }
    PSX_RESUME(0x80045764)
    PSX_BLOCK(ctx, 0x80045764, 12) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, T1));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045794);
    }
    PSX_RESUME(0x80045794)
    PSX_BLOCK(ctx, 0x80045794, 4) {
        li(ctx, S5, reg(ctx, S5) + 8);
        li(ctx, S6, reg(ctx, S6) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, sreg(ctx, S6) < sreg(ctx, S4), 0x80045708, 0x800457A4);
    }
    PSX_RESUME(0x800457A4)
    PSX_BLOCK(ctx, 0x800457A4, 13) {
        GAUGE_TRY(close_message(ctx));
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side: a message of the second table; a0 != 0 steps the index every 80th frame, a0 = 0
// steps the spare byte every 90th.
//@psx routine game_gauges::draw_second_message 0x800457D8:0x2B4
//@psx game 0x800457D8 game_gauges::draw_second_message
//@psx game-resume 0x80045828 game_gauges::draw_second_message
//@psx game-resume 0x80045860 game_gauges::draw_second_message
//@psx game-resume 0x80045884 game_gauges::draw_second_message
//@psx game-resume 0x800458A8 game_gauges::draw_second_message
//@psx game-resume 0x800458CC game_gauges::draw_second_message
//@psx game-resume 0x800458DC game_gauges::draw_second_message
//@psx game-resume 0x800458F4 game_gauges::draw_second_message
//@psx game-resume 0x80045904 game_gauges::draw_second_message
//@psx game-resume 0x80045920 game_gauges::draw_second_message
//@psx game-resume 0x80045938 game_gauges::draw_second_message
//@psx game-resume 0x80045948 game_gauges::draw_second_message
//@psx game-resume 0x8004595C game_gauges::draw_second_message
//@psx game-resume 0x8004596C game_gauges::draw_second_message
//@psx game-resume 0x8004597C game_gauges::draw_second_message
//@psx game-resume 0x8004598C game_gauges::draw_second_message
//@psx game-resume 0x800459BC game_gauges::draw_second_message
//@psx game-resume 0x800459E8 game_gauges::draw_second_message
//@psx game-resume 0x80045A18 game_gauges::draw_second_message
//@psx game-resume 0x80045A48 game_gauges::draw_second_message
//@psx game-resume 0x80045A58 game_gauges::draw_second_message
void draw_second_message(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_SECOND)
    PSX_BLOCK(ctx, 0x800457D8, 20) {
        GAUGE_TRY(open_message(ctx, MESSAGE_TEXTS_SECOND));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045828);
    }
    PSX_RESUME(0x80045828)
    PSX_BLOCK(ctx, 0x80045828, 14) {
        character(ctx, S4);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x800458CC, 0x80045860);
    }
    PSX_RESUME(0x80045860)
    PSX_BLOCK(ctx, 0x80045860, 9) {
        li(ctx, A1, reg(ctx, SP) + LOCAL_U);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045884);
    }
    PSX_RESUME(0x80045884)
    PSX_BLOCK(ctx, 0x80045884, 9) {
        li(ctx, A2, reg(ctx, SP) + LOCAL_V);
        fill(ctx);
        PSX_CALL(ctx, LETTER_GLYPH, 0x800458A8);
    }
    PSX_RESUME(0x800458A8)
    PSX_BLOCK(ctx, 0x800458A8, 9) {
        copy_glyph(ctx);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045828);
    }
    // the step by the side argument
    PSX_RESUME(0x800458CC)
    PSX_BLOCK(ctx, 0x800458CC, 4) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80045920, 0x800458DC);
    }
    PSX_RESUME(0x800458DC)
    PSX_BLOCK(ctx, 0x800458DC, 6) {
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        li(ctx, T1, 80);
        div(ctx, T0, T1);
        fill(ctx);
        PSX_GOTO(ctx, 0x800458F4);
    }
    PSX_RESUME(0x800458F4)
    PSX_BLOCK(ctx, 0x800458F4, 4) {
        mfhi(ctx, T0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8004595C, 0x80045904);
    }
    PSX_RESUME(0x80045904)
    PSX_BLOCK(ctx, 0x80045904, 7) {
        step_index(ctx, MESSAGE_INDEX);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004595C);
    }
    PSX_RESUME(0x80045920)
    PSX_BLOCK(ctx, 0x80045920, 6) {
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        li(ctx, T1, 90);
        div(ctx, T0, T1);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045938);
    }
    PSX_RESUME(0x80045938)
    PSX_BLOCK(ctx, 0x80045938, 4) {
        mfhi(ctx, T0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8004595C, 0x80045948);
    }
    PSX_RESUME(0x80045948)
    PSX_BLOCK(ctx, 0x80045948, 5) {
        step_index(ctx, MESSAGE_INDEX_SPARE);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004595C);
    }
    PSX_RESUME(0x8004595C)
    PSX_BLOCK(ctx, 0x8004595C, 4) {
        fill(ctx);
        PSX_BRANCH(ctx, sreg(ctx, S4) < 1, 0x80045A58, 0x8004596C);
    }
    PSX_RESUME(0x8004596C)
    PSX_BLOCK(ctx, 0x8004596C, 4) {
        li(ctx, T0, FIELD);
        li(ctx, T1, reg(ctx, S4) << 3);
        li(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 1));
        PSX_GOTO(ctx, 0x8004597C);
    }
    PSX_RESUME(0x8004597C)
    PSX_BLOCK(ctx, 0x8004597C, 4) {
        li(ctx, S5, (reg(ctx, S0) ? 182 : 36) + reg(ctx, T0));
        li(ctx, S6, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004598C);
    }
    PSX_RESUME(0x8004598C)
    PSX_BLOCK(ctx, 0x8004598C, 12) {
        character(ctx, S6);
        li(ctx, T3, SPACE);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, T3), 0x80045A48, 0x800459BC);
    }
    PSX_RESUME(0x800459BC)
    PSX_BLOCK(ctx, 0x800459BC, 11) {
        GAUGE_TRY(place(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x800459E8);
    }
    PSX_RESUME(0x800459E8)
    PSX_BLOCK(ctx, 0x800459E8, 12) {
        li(ctx, A0, reg(ctx, S2));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045A18);
    }
    PSX_RESUME(0x80045A18)
    PSX_BLOCK(ctx, 0x80045A18, 12) {
        li(ctx, A1, reg(ctx, T1));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045A48);
    }
    PSX_RESUME(0x80045A48)
    PSX_BLOCK(ctx, 0x80045A48, 4) {
        li(ctx, S5, reg(ctx, S5) + 8);
        li(ctx, S6, reg(ctx, S6) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, sreg(ctx, S6) < sreg(ctx, S4), 0x8004598C, 0x80045A58);
    }
    PSX_RESUME(0x80045A58)
    PSX_BLOCK(ctx, 0x80045A58, 13) {
        GAUGE_TRY(close_message(ctx));
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
