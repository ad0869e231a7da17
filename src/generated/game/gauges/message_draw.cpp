// The message element's frame draw: the side mark with its draw mode, the glyphs of the text's
// non-space characters, the box with its pulsing red level, and draw mode B through the tail
// that pops the draw's frame.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t ENTRY_23 = 0x70 + 0x5C, ENTRY_24 = 0x70 + 0x60;
constexpr uint32_t DISPLAY_BUFFERS = 0x800810C0;
constexpr uint32_t SPACE = 0x20;
constexpr uint32_t MARK_FRAME = 24, DRAW_FRAME = 32;

uint32_t entry_of(uint32_t b, uint32_t offset) { return DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * b + offset; }

} // namespace

// The side mark: side 0's when its pad type's low bits are 0 and the game mode is 3 or its side
// byte is 0; else side 1's when its pad bits and side byte are 0; then draw mode A.
// s0 entry 24 of the current buffer.
//@psx routine game_gauges::link_side_mark 0x8004252C:0x134
//@psx game 0x8004252C game_gauges::link_side_mark
//@psx game-resume 0x80042570 game_gauges::link_side_mark
//@psx game-resume 0x80042588 game_gauges::link_side_mark
//@psx game-resume 0x80042598 game_gauges::link_side_mark
//@psx game-resume 0x800425A8 game_gauges::link_side_mark
//@psx game-resume 0x800425C0 game_gauges::link_side_mark
//@psx game-resume 0x800425D0 game_gauges::link_side_mark
//@psx game-resume 0x800425E0 game_gauges::link_side_mark
//@psx game-resume 0x800425F0 game_gauges::link_side_mark
//@psx game-resume 0x80042608 game_gauges::link_side_mark
//@psx game-resume 0x80042624 game_gauges::link_side_mark
//@psx game-resume 0x80042638 game_gauges::link_side_mark
//@psx game-resume 0x8004264C game_gauges::link_side_mark
void link_side_mark(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_MARK)
    PSX_BLOCK(ctx, 0x8004252C, 17) {
        open_frame(ctx, MARK_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, S0, entry_of(reg(ctx, V0), ENTRY_24));
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x80042570);
    }
    // side 0's pad type
    PSX_RESUME(0x80042570)
    PSX_BLOCK(ctx, 0x80042570, 6) {
        li(ctx, V1, reg(ctx, V0));
        lb_at(ctx, T0, V1, 0x25, false);
        li(ctx, T0, reg(ctx, T0) & 0xF);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800425A8, 0x80042588);
    }
    PSX_RESUME(0x80042588)
    PSX_BLOCK(ctx, 0x80042588, 4) {
        lb_at(ctx, T0, V1, 4, false);
        li(ctx, T1, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0x800425E0, 0x80042598);
    }
    PSX_RESUME(0x80042598)
    PSX_BLOCK(ctx, 0x80042598, 4) {
        lb_at(ctx, T0, V1, 0x1E, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x800425E0, 0x800425A8);
    }
    // side 1: pad type and side byte in every mode
    PSX_RESUME(0x800425A8)
    PSX_BLOCK(ctx, 0x800425A8, 6) {
        lb_at(ctx, T0, V1, 0x59, false);
        li(ctx, T0, reg(ctx, T0) & 0xF);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80042624, 0x800425C0);
    }
    PSX_RESUME(0x800425C0)
    PSX_BLOCK(ctx, 0x800425C0, 4) {
        lb_at(ctx, T0, V1, 0x52, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80042624, 0x800425D0);
    }
    PSX_RESUME(0x800425D0)
    PSX_BLOCK(ctx, 0x800425D0, 4) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A1, SIDE1_MARK + 16 * reg(ctx, V0));
        fill(ctx);
        PSX_GOTO(ctx, 0x800425F0);
    }
    PSX_RESUME(0x800425E0)
    PSX_BLOCK(ctx, 0x800425E0, 4) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A1, SIDE0_MARK + 16 * reg(ctx, V0));
        fill(ctx);
        PSX_GOTO(ctx, 0x800425F0);
    }
    PSX_RESUME(0x800425F0)
    PSX_BLOCK(ctx, 0x800425F0, 6) {
        li(ctx, A0, reg(ctx, S0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042608);
    }
    PSX_RESUME(0x80042608)
    PSX_BLOCK(ctx, 0x80042608, 7) {
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80042624);
    }
    // draw mode A of the current buffer
    PSX_RESUME(0x80042624)
    PSX_BLOCK(ctx, 0x80042624, 5) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A1, MESSAGE_MODE_A + 12 * reg(ctx, V0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042638);
    }
    PSX_RESUME(0x80042638)
    PSX_BLOCK(ctx, 0x80042638, 5) {
        li(ctx, A0, reg(ctx, S0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x8004264C);
    }
    PSX_RESUME(0x8004264C)
    PSX_BLOCK(ctx, 0x8004264C, 5) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 20));
        GAUGE_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, MARK_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The draw: s0 the glyph packet, s1 the buffer, s2 the text. Runs on into the tail.
//@psx routine game_gauges::draw_message 0x80042894:0x1C0
//@psx game 0x80042894 game_gauges::draw_message
//@psx game-resume 0x800428D0 game_gauges::draw_message
//@psx game-resume 0x800428E8 game_gauges::draw_message
//@psx game-resume 0x800428F8 game_gauges::draw_message
//@psx game-resume 0x80042930 game_gauges::draw_message
//@psx game-resume 0x80042940 game_gauges::draw_message
//@psx game-resume 0x80042948 game_gauges::draw_message
//@psx game-resume 0x80042968 game_gauges::draw_message
//@psx game-resume 0x80042978 game_gauges::draw_message
//@psx game-resume 0x80042988 game_gauges::draw_message
//@psx game-resume 0x80042990 game_gauges::draw_message
//@psx game-resume 0x800429D4 game_gauges::draw_message
//@psx game-resume 0x80042A18 game_gauges::draw_message
void draw_message(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_DRAW)
    PSX_BLOCK(ctx, 0x80042894, 15) {
        open_frame(ctx, DRAW_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        GAUGE_TRY(lw_gp(ctx, S1, BUFFER_INDEX));
        li(ctx, S0, MESSAGE_GLYPHS + 0x3C0 * reg(ctx, S1));
        li(ctx, A0, 0);
        fill(ctx);
        PSX_CALL_NATIVE(ctx, MESSAGE_MARK, 0x800428D0, link_side_mark);
    }
    PSX_RESUME(0x800428D0)
    PSX_BLOCK(ctx, 0x800428D0, 6) {
        li(ctx, S2, MESSAGE_TEXT);
        lb_at(ctx, V0, S2, 0, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80042948, 0x800428E8);
    }
    // each non-space character's glyph linked into entry 24
    PSX_RESUME(0x800428E8)
    PSX_BLOCK(ctx, 0x800428E8, 4) {
        lb_at(ctx, V0, S2, 0, false);
        li(ctx, T0, SPACE);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0x80042940, 0x800428F8);
    }
    PSX_RESUME(0x800428F8)
    PSX_BLOCK(ctx, 0x800428F8, 14) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A0, entry_of(reg(ctx, V0), ENTRY_24));
        li(ctx, A1, reg(ctx, S0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80042930);
    }
    PSX_RESUME(0x80042930)
    PSX_BLOCK(ctx, 0x80042930, 4) {
        li(ctx, S0, reg(ctx, S0) + 16);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042940);
    }
    PSX_RESUME(0x80042940)
    PSX_BLOCK(ctx, 0x80042940, 2) {
        li(ctx, S2, reg(ctx, S2) + 1);
        lb_at(ctx, V0, S2, 0, false);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800428E8, 0x80042948);
    }
    // pulse: level += step; 256 or more: 255 and -4; 0 or below: 0 and 4
    PSX_RESUME(0x80042948)
    PSX_BLOCK(ctx, 0x80042948, 8) {
        GAUGE_TRY(lh_gp(ctx, V0, BOX_LEVEL, false));
        GAUGE_TRY(lh_gp(ctx, V1, BOX_STEP, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        GAUGE_TRY(sh_gp(ctx, V0, BOX_LEVEL));
        GAUGE_TRY(lh_gp(ctx, V0, BOX_LEVEL, true));
        steps(ctx, 1);
        li(ctx, T0, sreg(ctx, V0) < 256 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x80042968, 0x80042978);
    }
    PSX_RESUME(0x80042968)
    PSX_BLOCK(ctx, 0x80042968, 4) {
        li(ctx, T0, 255);
        GAUGE_TRY(sh_gp(ctx, T0, BOX_LEVEL));
        li(ctx, T1, static_cast<uint32_t>(-4));
        GAUGE_TRY(sh_gp(ctx, T1, BOX_STEP));
        PSX_GOTO(ctx, 0x80042990);
    }
    // lh v0, level; bgtz v0, colour; li t1, 4; nop
    PSX_RESUME(0x80042978)
    PSX_BLOCK(ctx, 0x80042978, 4) {
        GAUGE_TRY(lh_gp(ctx, V0, BOX_LEVEL, true));
        steps(ctx, 1);
        li(ctx, T1, 4);
        steps(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x80042990, 0x80042988);
    }
    PSX_RESUME(0x80042988)
    PSX_BLOCK(ctx, 0x80042988, 2) {
        GAUGE_TRY(sh_gp(ctx, ZERO, BOX_LEVEL));
        GAUGE_TRY(sh_gp(ctx, T1, BOX_STEP));
        PSX_GOTO(ctx, 0x80042990);
    }
    // the box: (level, 0, 0)
    PSX_RESUME(0x80042990)
    PSX_BLOCK(ctx, 0x80042990, 17) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, T2, MESSAGE_BOX + 16 * reg(ctx, V0));
        lb_gp(ctx, T0, BOX_LEVEL, false);
        sb_at(ctx, T0, T2, 4);
        sb_at(ctx, ZERO, T2, 5);
        sb_at(ctx, ZERO, T2, 6);
        fill(ctx);
        PSX_GOTO(ctx, 0x800429D4);
    }
    PSX_RESUME(0x800429D4)
    PSX_BLOCK(ctx, 0x800429D4, 17) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A0, entry_of(reg(ctx, V0), ENTRY_23));
        li(ctx, A1, reg(ctx, T2));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80042A18);
    }
    // v0 := 3 x b; a0 := entry 24; a1 := draw mode B; run on into the tail
    PSX_RESUME(0x80042A18)
    PSX_BLOCK(ctx, 0x80042A18, 15) {
        GAUGE_TRY(lw_gp(ctx, V1, BUFFER_INDEX));
        li(ctx, A0, entry_of(reg(ctx, V1), ENTRY_24));
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A1, MESSAGE_MODE_B);
        fill(ctx);
        PSX_RUN_ON_NATIVE(ctx, MESSAGE_DRAW_TAIL, message_draw_tail);
    }
    PSX_ROUTINE_END(ctx)
}

// Links a1 + 4 x v0 into a0, then pops the draw's 32-byte frame and returns for it.
//@psx routine game_gauges::message_draw_tail 0x80042A54:0x28
//@psx game 0x80042A54 game_gauges::message_draw_tail
//@psx game-resume 0x80042A60 game_gauges::message_draw_tail
void message_draw_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_DRAW_TAIL)
    // sll v0, 2; jal link; addu a1, v0
    PSX_BLOCK(ctx, 0x80042A54, 3) {
        li(ctx, V0, reg(ctx, V0) << 2);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        PSX_CALL(ctx, LINK_PACKET, 0x80042A60);
    }
    // lw ra, 0x1C; lw s2, 0x18; lw s1, 0x14; lw s0, 0x10; addiu sp, 32; jr ra; nop
    PSX_RESUME(0x80042A60)
    PSX_BLOCK(ctx, 0x80042A60, 7) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 0x1C));
        GAUGE_TRY(lw_at(ctx, S2, SP, 0x18));
        GAUGE_TRY(lw_at(ctx, S1, SP, 0x14));
        GAUGE_TRY(lw_at(ctx, S0, SP, 0x10));
        close_frame(ctx, DRAW_FRAME);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
