// The countdown choice screen: a heading with a digit counting down from 9, two option rows
// with a cursor box over a moving green gradient, all in ordering-table entry 20. The build
// fills both display buffers' packets; the frame reads both sides, advances the countdown and
// the cursor, and answers 0 while the screen runs, then 1, 2 or 3.
#include "core/routine_kit_unaligned.h"
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

// estimate: sll/addu/sll for the stride, lui, addiu, addu (packet of buffer b)
constexpr uint32_t PACKET_OF = 6;
// estimate: li 0x3DE8, mult, mflo, lui, addiu, addu (entry 20 of buffer b)
constexpr uint32_t ENTRY_OF = 6;
constexpr uint32_t DIGIT_X = 204, HEADING_X = 108, ROW1_X = 128, LINE_Y = 112, ROW1_Y = 144, ROW2_Y = 160;
constexpr uint32_t ROW2_X_SIX = 136, ROW2_X_FOUR = 144;
constexpr uint32_t BOX_LEFT = 120, BOX_RIGHT = 200, BOX_TOP = 140, BOX_HEIGHT = 16;
constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;
constexpr uint32_t PERIOD = 130, START_COUNT = 9, EXIT_START = 0x80, EXIT_DONE = 0x83, END_STATE = 5;
constexpr uint32_t SOUND_VOICE = 3, SOUND_BANK = 2, SOUND_SPARE = 0x40;
constexpr uint32_t CURSOR_BITS = 0x5000, ACCEPT_BIT = 0x40;
constexpr int16_t IR_HELD = 4, IR_NEW_HIGH = 0x10, IR_NEW_LOW = 0x12;
// build frame: strings at +0x18, +0x28, +0x30; glyph u, v at +0x38
constexpr int16_t HEADING_COPY = 0x18, SIX_COPY = 0x28, FOUR_COPY = 0x30, GLYPH_U = 0x38;
constexpr uint32_t BUILD_FRAME = 0x68;
// frame routine: glyph u, v at +0x10
constexpr int16_t FRAME_U = 0x10;
constexpr uint32_t RUN_FRAME = 0x38;

// rd := base + stride * b (b in register breg).
void packet_of(CPUState* ctx, uint32_t rd, uint32_t base, uint32_t stride, uint32_t breg)
{
    steps(ctx, PACKET_OF);
    set(ctx, rd, base + stride * reg(ctx, breg));
}

// move a0, p; jal; li a1, on (3).
void flag_args(CPUState* ctx, uint32_t p, uint32_t on)
{
    li(ctx, A0, reg(ctx, p));
    steps(ctx, 1);
    li(ctx, A1, on);
}

// a0 = voice 3, a1 = bank 2, a2 = id, a3 = 0x40; jal (5).
void sound_args(CPUState* ctx, uint32_t id)
{
    li(ctx, A0, SOUND_VOICE);
    li(ctx, A1, SOUND_BANK);
    li(ctx, A2, id);
    steps(ctx, 1);
    li(ctx, A3, SOUND_SPARE);
}

// a0 = character byte at s, a1/a2 = the u, v locals; jal (4).
void glyph_args(CPUState* ctx, uint32_t s, int16_t u_local)
{
    lbu_at(ctx, A0, s, 0);
    li(ctx, A1, reg(ctx, SP) + u_local);
    steps(ctx, 1);
    li(ctx, A2, reg(ctx, SP) + u_local + 1);
}

// u, v locals into +0xC, +0xD of packet p (4).
void glyph_copy(CPUState* ctx, uint32_t p, int16_t u_local)
{
    lbu_at(ctx, V0, SP, u_local);
    lbu_at(ctx, V1, SP, u_local + 1);
    sb_at(ctx, V0, p, 0xC);
    sb_at(ctx, V1, p, 0xD);
}

// li a0, key; jal; li a1, 2 (3).
void key_args(CPUState* ctx, uint32_t key)
{
    li(ctx, A0, key);
    steps(ctx, 1);
    li(ctx, A1, 2);
}

// a3 := the texture page's low half, a0 = the packet, a1 = a2 = 0, stack word 0; jal (6 + PACKET_OF).
bool draw_mode_args(CPUState* ctx, uint32_t modes)
{
    packet_of(ctx, A0, modes, 12, S0);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    li(ctx, A3, reg(ctx, V0) & 0xFFFF);
    steps(ctx, 1);
    return sw_at(ctx, ZERO, SP, 16);
}

// The countdown (v0) read as signed 16-bit is -1: sll; sra; li v1, -1; bne; nop (5).
bool ran_out(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, V0) << 16);
    li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
    li(ctx, V1, 0xFFFFFFFF);
    steps(ctx, 2);
    return reg(ctx, V0) == reg(ctx, V1);
}

} // namespace

// Both buffers' packets; cursor 0, countdown 9, reference := the frame counter, state 1.
//@psx routine game_flow::countdown_build 0x8004B570:0x5E8
//@psx game 0x8004B570 game_flow::countdown_build
//@psx game-resume 0x8004B5FC game_flow::countdown_build
//@psx game-resume 0x8004B628 game_flow::countdown_build
//@psx game-resume 0x8004B630 game_flow::countdown_build
//@psx game-resume 0x8004B670 game_flow::countdown_build
//@psx game-resume 0x8004B67C game_flow::countdown_build
//@psx game-resume 0x8004B6BC game_flow::countdown_build
//@psx game-resume 0x8004B6DC game_flow::countdown_build
//@psx game-resume 0x8004B6E8 game_flow::countdown_build
//@psx game-resume 0x8004B6F4 game_flow::countdown_build
//@psx game-resume 0x8004B724 game_flow::countdown_build
//@psx game-resume 0x8004B740 game_flow::countdown_build
//@psx game-resume 0x8004B758 game_flow::countdown_build
//@psx game-resume 0x8004B784 game_flow::countdown_build
//@psx game-resume 0x8004B798 game_flow::countdown_build
//@psx game-resume 0x8004B7C4 game_flow::countdown_build
//@psx game-resume 0x8004B7E4 game_flow::countdown_build
//@psx game-resume 0x8004B7F0 game_flow::countdown_build
//@psx game-resume 0x8004B7FC game_flow::countdown_build
//@psx game-resume 0x8004B87C game_flow::countdown_build
//@psx game-resume 0x8004B884 game_flow::countdown_build
//@psx game-resume 0x8004B890 game_flow::countdown_build
//@psx game-resume 0x8004B89C game_flow::countdown_build
//@psx game-resume 0x8004B8C8 game_flow::countdown_build
//@psx game-resume 0x8004B8E4 game_flow::countdown_build
//@psx game-resume 0x8004B8F0 game_flow::countdown_build
//@psx game-resume 0x8004B8FC game_flow::countdown_build
//@psx game-resume 0x8004B908 game_flow::countdown_build
//@psx game-resume 0x8004B924 game_flow::countdown_build
//@psx game-resume 0x8004B940 game_flow::countdown_build
//@psx game-resume 0x8004B9A8 game_flow::countdown_build
//@psx game-resume 0x8004B9B0 game_flow::countdown_build
//@psx game-resume 0x8004B9BC game_flow::countdown_build
//@psx game-resume 0x8004B9C8 game_flow::countdown_build
//@psx game-resume 0x8004B9E4 game_flow::countdown_build
//@psx game-resume 0x8004BA00 game_flow::countdown_build
void countdown_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTDOWN_BUILD)
    PSX_BLOCK(ctx, 0x8004B570, 35) {
        open_frame(ctx, BUILD_FRAME);
        FLOW_TRY(save_regs(ctx, here(), 0x40, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        li(ctx, AT, hi_part(HEADING_TEXT));
        load_unaligned(ctx, T0, AT, lo_part(HEADING_TEXT));
        load_unaligned(ctx, T1, AT, lo_part(HEADING_TEXT + 4));
        lbu_at(ctx, T2, AT, lo_part(HEADING_TEXT + 8));
        FLOW_TRY(sw_at(ctx, T0, SP, HEADING_COPY));
        FLOW_TRY(sw_at(ctx, T1, SP, HEADING_COPY + 4));
        sb_at(ctx, T2, SP, HEADING_COPY + 8);
        load_unaligned(ctx, T0, GP, GP_SIX_LETTERS);
        lbu_at(ctx, T1, GP, GP_SIX_LETTERS + 4);
        lbu_at(ctx, T2, GP, GP_SIX_LETTERS + 5);
        lbu_at(ctx, T3, GP, GP_SIX_LETTERS + 6);
        FLOW_TRY(sw_at(ctx, T0, SP, SIX_COPY));
        sb_at(ctx, T1, SP, SIX_COPY + 4);
        sb_at(ctx, T2, SP, SIX_COPY + 5);
        sb_at(ctx, T3, SP, SIX_COPY + 6);
        load_unaligned(ctx, T0, GP, GP_FOUR_LETTERS);
        lbu_at(ctx, T1, GP, GP_FOUR_LETTERS + 4);
        FLOW_TRY(sw_at(ctx, T0, SP, FOUR_COPY));
        sb_at(ctx, T1, SP, FOUR_COPY + 4);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_GAME_RECORD, 0x8004B5FC);
    }
    PSX_RESUME(0x8004B5FC)
    PSX_BLOCK(ctx, 0x8004B5FC, 11) {
        li(ctx, S7, reg(ctx, V0));
        sb_at(ctx, ZERO, GP, GP_CURSOR);
        sb_at(ctx, ZERO, GP, GP_SCREEN_SPARE);
        li(ctx, V0, START_COUNT);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_COUNTDOWN));
        FLOW_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        steps(ctx, 1); // nop
        FLOW_TRY(sw_at(ctx, V0, GP, GP_REFERENCE));
        li(ctx, S0, 0);
        la(ctx, S1, GRADIENT_PACKETS);
        PSX_GOTO(ctx, 0x8004B628);
    }
    PSX_RESUME(0x8004B628)
    PSX_BLOCK(ctx, 0x8004B628, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_GOURAUD_QUAD, 0x8004B630);
    }
    PSX_RESUME(0x8004B630)
    PSX_BLOCK(ctx, 0x8004B630, 16) {
        li(ctx, V0, 0xFF);
        for (int16_t vertex : {4, 0xC, 0x14, 0x1C}) {
            const bool green = vertex == 4 || vertex == 0x1C;
            sb_at(ctx, ZERO, S1, vertex);
            sb_at(ctx, green ? V0 : ZERO, S1, vertex + 1);
            sb_at(ctx, ZERO, S1, vertex + 2);
        }
        flag_args(ctx, S1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B670);
    }
    PSX_RESUME(0x8004B670)
    PSX_BLOCK(ctx, 0x8004B670, 3) {
        flag_args(ctx, S1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B67C);
    }
    PSX_RESUME(0x8004B67C)
    PSX_BLOCK(ctx, 0x8004B67C, 15) {
        li(ctx, V1, SCREEN_W);
        li(ctx, V0, SCREEN_H);
        FLOW_TRY(sh_at(ctx, ZERO, S1, 8));
        FLOW_TRY(sh_at(ctx, ZERO, S1, 0xA));
        FLOW_TRY(sh_at(ctx, V1, S1, 0x10));
        FLOW_TRY(sh_at(ctx, ZERO, S1, 0x12));
        FLOW_TRY(sh_at(ctx, ZERO, S1, 0x18));
        FLOW_TRY(sh_at(ctx, V0, S1, 0x1A));
        FLOW_TRY(sh_at(ctx, V1, S1, 0x20));
        FLOW_TRY(sh_at(ctx, V0, S1, 0x22));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S1, reg(ctx, S1) + 0x24);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B628, 0x8004B6B8);
    }
    PSX_RESUME(0x8004B6B8)
    PSX_BLOCK(ctx, 0x8004B6B8, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004B6BC);
    }
    PSX_RESUME(0x8004B6BC) // digit packet
    PSX_BLOCK(ctx, 0x8004B6BC, PACKET_OF + 2) {
        packet_of(ctx, S1, DIGIT_PACKETS, 0x14, S0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_SPRITE, 0x8004B6DC);
    }
    PSX_RESUME(0x8004B6DC)
    PSX_BLOCK(ctx, 0x8004B6DC, 3) {
        flag_args(ctx, S1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B6E8);
    }
    PSX_RESUME(0x8004B6E8)
    PSX_BLOCK(ctx, 0x8004B6E8, 3) {
        flag_args(ctx, S1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B6F4);
    }
    PSX_RESUME(0x8004B6F4)
    PSX_BLOCK(ctx, 0x8004B6F4, 12) {
        li(ctx, V0, DIGIT_X);
        FLOW_TRY(sh_at(ctx, V0, S1, 8));
        li(ctx, V0, LINE_Y);
        FLOW_TRY(sh_at(ctx, V0, S1, 0xA));
        li(ctx, V0, 8);
        FLOW_TRY(sh_at(ctx, V0, S1, 0x10));
        li(ctx, V0, 16);
        FLOW_TRY(sh_at(ctx, V0, S1, 0x12));
        li(ctx, A0, START_COUNT);
        li(ctx, A1, reg(ctx, SP) + GLYPH_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + GLYPH_U + 1);
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004B724);
    }
    PSX_RESUME(0x8004B724)
    PSX_BLOCK(ctx, 0x8004B724, 7) {
        glyph_copy(ctx, S1, GLYPH_U);
        key_args(ctx, KEY_LARGE_CLUT);
        PSX_CALL(ctx, KEY_VALUE, 0x8004B740);
    }
    PSX_RESUME(0x8004B740)
    PSX_BLOCK(ctx, 0x8004B740, 6) {
        FLOW_TRY(sh_at(ctx, V0, S1, 0xE));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 192);
        steps(ctx, 1); // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8004B758);
    }
    PSX_RESUME(0x8004B758)
    PSX_BLOCK(ctx, 0x8004B758, PACKET_OF + 5) {
        FLOW_TRY(draw_mode_args(ctx, LARGE_MODES));
        PSX_CALL(ctx, SET_DRAW_MODE, 0x8004B784);
    }
    PSX_RESUME(0x8004B784)
    PSX_BLOCK(ctx, 0x8004B784, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 704);
        steps(ctx, 1); // jal
        li(ctx, A3, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8004B798);
    }
    PSX_RESUME(0x8004B798)
    PSX_BLOCK(ctx, 0x8004B798, PACKET_OF + 5) {
        FLOW_TRY(draw_mode_args(ctx, SMALL_MODES));
        PSX_CALL(ctx, SET_DRAW_MODE, 0x8004B7C4);
    }
    PSX_RESUME(0x8004B7C4) // cursor box
    PSX_BLOCK(ctx, 0x8004B7C4, PACKET_OF + 2) {
        packet_of(ctx, S1, CURSOR_PACKETS, 0x18, S0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_FLAT_QUAD, 0x8004B7E4);
    }
    PSX_RESUME(0x8004B7E4)
    PSX_BLOCK(ctx, 0x8004B7E4, 3) {
        flag_args(ctx, S1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B7F0);
    }
    PSX_RESUME(0x8004B7F0)
    PSX_BLOCK(ctx, 0x8004B7F0, 3) {
        flag_args(ctx, S1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B7FC);
    }
    PSX_RESUME(0x8004B7FC)
    PSX_BLOCK(ctx, 0x8004B7FC, 20 + 2 * PACKET_OF) {
        sb_at(ctx, ZERO, S1, 4);
        sb_at(ctx, ZERO, S1, 5);
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, S1, 6);
        li(ctx, V0, BOX_LEFT);
        li(ctx, V1, BOX_TOP);
        FLOW_TRY(sh_at(ctx, V0, S1, 8));
        FLOW_TRY(sh_at(ctx, V1, S1, 0xA));
        li(ctx, A0, BOX_RIGHT);
        FLOW_TRY(sh_at(ctx, A0, S1, 0xC));
        FLOW_TRY(sh_at(ctx, V1, S1, 0xE));
        li(ctx, V1, BOX_TOP + BOX_HEIGHT);
        FLOW_TRY(sh_at(ctx, V0, S1, 0x10));
        FLOW_TRY(sh_at(ctx, V1, S1, 0x12));
        FLOW_TRY(sh_at(ctx, A0, S1, 0x14));
        FLOW_TRY(sh_at(ctx, V1, S1, 0x16));
        li(ctx, S1, 0);
        packet_of(ctx, S2, HEADING_PACKETS, 0xA0, S0);
        packet_of(ctx, S3, ROW1_PACKETS, 0x80, S0);
        li(ctx, S4, reg(ctx, SP) + HEADING_COPY);
        li(ctx, S5, HEADING_X);
        li(ctx, S6, ROW1_X);
        PSX_GOTO(ctx, 0x8004B87C);
    }
    PSX_RESUME(0x8004B87C) // heading letter k, then first-row letter k
    PSX_BLOCK(ctx, 0x8004B87C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_SPRITE, 0x8004B884);
    }
    PSX_RESUME(0x8004B884)
    PSX_BLOCK(ctx, 0x8004B884, 3) {
        flag_args(ctx, S2, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B890);
    }
    PSX_RESUME(0x8004B890)
    PSX_BLOCK(ctx, 0x8004B890, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B89C);
    }
    PSX_RESUME(0x8004B89C)
    PSX_BLOCK(ctx, 0x8004B89C, 11) {
        FLOW_TRY(sh_at(ctx, S5, S2, 8));
        li(ctx, V0, LINE_Y);
        FLOW_TRY(sh_at(ctx, V0, S2, 0xA));
        li(ctx, V0, 8);
        FLOW_TRY(sh_at(ctx, V0, S2, 0x10));
        li(ctx, V0, 16);
        FLOW_TRY(sh_at(ctx, V0, S2, 0x12));
        glyph_args(ctx, S4, GLYPH_U);
        PSX_CALL(ctx, LARGE_GLYPH, 0x8004B8C8);
    }
    PSX_RESUME(0x8004B8C8)
    PSX_BLOCK(ctx, 0x8004B8C8, 7) {
        glyph_copy(ctx, S2, GLYPH_U);
        key_args(ctx, KEY_LARGE_CLUT);
        PSX_CALL(ctx, KEY_VALUE, 0x8004B8E4);
    }
    PSX_RESUME(0x8004B8E4)
    PSX_BLOCK(ctx, 0x8004B8E4, 3) {
        FLOW_TRY(sh_at(ctx, V0, S2, 0xE));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, SET_SPRITE_8, 0x8004B8F0);
    }
    PSX_RESUME(0x8004B8F0)
    PSX_BLOCK(ctx, 0x8004B8F0, 3) {
        flag_args(ctx, S3, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B8FC);
    }
    PSX_RESUME(0x8004B8FC)
    PSX_BLOCK(ctx, 0x8004B8FC, 3) {
        flag_args(ctx, S3, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B908);
    }
    PSX_RESUME(0x8004B908)
    PSX_BLOCK(ctx, 0x8004B908, 7) {
        FLOW_TRY(sh_at(ctx, S6, S3, 8));
        li(ctx, V0, ROW1_Y);
        FLOW_TRY(sh_at(ctx, V0, S3, 0xA));
        glyph_args(ctx, S4, GLYPH_U);
        PSX_CALL(ctx, SMALL_GLYPH, 0x8004B924);
    }
    PSX_RESUME(0x8004B924)
    PSX_BLOCK(ctx, 0x8004B924, 7) {
        glyph_copy(ctx, S3, GLYPH_U);
        key_args(ctx, KEY_SMALL_CLUT);
        PSX_CALL(ctx, KEY_VALUE, 0x8004B940);
    }
    PSX_RESUME(0x8004B940)
    PSX_BLOCK(ctx, 0x8004B940, 10) {
        FLOW_TRY(sh_at(ctx, V0, S3, 0xE));
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S2, reg(ctx, S2) + 0x14);
        li(ctx, S3, reg(ctx, S3) + 0x10);
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, S5, reg(ctx, S5) + 8);
        li(ctx, S6, reg(ctx, S6) + 8);
        li(ctx, V0, sreg(ctx, S1) < 8 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B87C, 0x8004B968);
    }
    PSX_RESUME(0x8004B968) // second row: six letters in game mode 1, else four
    PSX_BLOCK(ctx, 0x8004B968, PACKET_OF + 7) {
        li(ctx, S1, 0);
        packet_of(ctx, S3, ROW2_PACKETS, 0x80, S0);
        lbu_at(ctx, V0, S7, REC_MODE);
        li(ctx, V1, 1);
        li(ctx, S5, 4);
        li(ctx, S4, reg(ctx, SP) + FOUR_COPY);
        steps(ctx, 1); // bne v0, v1
        const bool four = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, S6, ROW2_X_FOUR);
        PSX_BRANCH(ctx, four, 0x8004B9A8, 0x8004B99C);
    }
    PSX_RESUME(0x8004B99C)
    PSX_BLOCK(ctx, 0x8004B99C, 3) {
        li(ctx, S5, 6);
        li(ctx, S4, reg(ctx, SP) + SIX_COPY);
        li(ctx, S6, ROW2_X_SIX);
        PSX_GOTO(ctx, 0x8004B9A8);
    }
    PSX_RESUME(0x8004B9A8)
    PSX_BLOCK(ctx, 0x8004B9A8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, SET_SPRITE_8, 0x8004B9B0);
    }
    PSX_RESUME(0x8004B9B0)
    PSX_BLOCK(ctx, 0x8004B9B0, 3) {
        flag_args(ctx, S3, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004B9BC);
    }
    PSX_RESUME(0x8004B9BC)
    PSX_BLOCK(ctx, 0x8004B9BC, 3) {
        flag_args(ctx, S3, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004B9C8);
    }
    PSX_RESUME(0x8004B9C8)
    PSX_BLOCK(ctx, 0x8004B9C8, 7) {
        FLOW_TRY(sh_at(ctx, S6, S3, 8));
        li(ctx, V0, ROW2_Y);
        FLOW_TRY(sh_at(ctx, V0, S3, 0xA));
        glyph_args(ctx, S4, GLYPH_U);
        PSX_CALL(ctx, SMALL_GLYPH, 0x8004B9E4);
    }
    PSX_RESUME(0x8004B9E4)
    PSX_BLOCK(ctx, 0x8004B9E4, 7) {
        glyph_copy(ctx, S3, GLYPH_U);
        key_args(ctx, KEY_SMALL_CLUT);
        PSX_CALL(ctx, KEY_VALUE, 0x8004BA00);
    }
    PSX_RESUME(0x8004BA00)
    PSX_BLOCK(ctx, 0x8004BA00, 8) {
        FLOW_TRY(sh_at(ctx, V0, S3, 0xE));
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S3, reg(ctx, S3) + 0x10);
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, S6, reg(ctx, S6) + 8);
        li(ctx, V0, sreg(ctx, S1) < sreg(ctx, S5) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B9A8, 0x8004BA20);
    }
    PSX_RESUME(0x8004BA20)
    PSX_BLOCK(ctx, 0x8004BA20, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B6BC, 0x8004BA30);
    }
    PSX_RESUME(0x8004BA30)
    PSX_BLOCK(ctx, 0x8004BA30, 15) {
        FLOW_TRY(sw_at(ctx, ZERO, GP, GP_INSET));
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_SCREEN_STATE);
        sb_at(ctx, ZERO, GP, GP_EXIT);
        FLOW_TRY(load_regs(ctx, here(), 0x40, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of the screen (a0, a1 = the sides' input records): 0 while it runs, 1 or 2 for the
// second row, 2 when the countdown has run out, 3 on the fourth frame after the first row.
//@psx routine game_flow::countdown_frame 0x8004BB58:0x5F8
//@psx game 0x8004BB58 game_flow::countdown_frame
//@psx game-resume 0x8004BBA8 game_flow::countdown_frame
//@psx game-resume 0x8004BC1C game_flow::countdown_frame
//@psx game-resume 0x8004BC50 game_flow::countdown_frame
//@psx game-resume 0x8004BD94 game_flow::countdown_frame
//@psx game-resume 0x8004BDD0 game_flow::countdown_frame
//@psx game-resume 0x8004BE4C game_flow::countdown_frame
//@psx game-resume 0x8004BE94 game_flow::countdown_frame
//@psx game-resume 0x8004BEB0 game_flow::countdown_frame
//@psx game-resume 0x8004BEBC game_flow::countdown_frame
//@psx game-resume 0x8004BEEC game_flow::countdown_frame
//@psx game-resume 0x8004BF0C game_flow::countdown_frame
//@psx game-resume 0x8004BF28 game_flow::countdown_frame
//@psx game-resume 0x8004BF34 game_flow::countdown_frame
//@psx game-resume 0x8004BF70 game_flow::countdown_frame
//@psx game-resume 0x8004BF7C game_flow::countdown_frame
//@psx game-resume 0x8004BFA8 game_flow::countdown_frame
//@psx game-resume 0x8004BFC8 game_flow::countdown_frame
//@psx game-resume 0x8004C02C game_flow::countdown_frame
void countdown_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTDOWN_FRAME)
    PSX_BLOCK(ctx, 0x8004BB58, 14 + ENTRY_OF) {
        open_frame(ctx, RUN_FRAME);
        FLOW_TRY(save_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        FLOW_TRY(lw_at(ctx, S3, GP, GP_BUFFER_INDEX));
        li(ctx, S2, 0);
        steps(ctx, ENTRY_OF);
        set(ctx, S4, OT_ENTRY_20 + DISPLAY_BUFFER_BYTES * reg(ctx, S3));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_GAME_RECORD, 0x8004BBA8);
    }
    PSX_RESUME(0x8004BBA8) // exit delay
    PSX_BLOCK(ctx, 0x8004BBA8, 6) {
        li(ctx, S5, reg(ctx, V0));
        lbu_at(ctx, V0, GP, GP_EXIT);
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V0) & EXIT_START);
        steps(ctx, 1); // beqz v1
        const bool idle = reg(ctx, V1) == 0;
        li(ctx, A0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, idle, 0x8004BBDC, 0x8004BBC0);
    }
    PSX_RESUME(0x8004BBC0)
    PSX_BLOCK(ctx, 0x8004BBC0, 7) {
        sb_at(ctx, A0, GP, GP_EXIT);
        li(ctx, V1, reg(ctx, V0) < EXIT_DONE ? 1 : 0);
        li(ctx, V1, reg(ctx, V1) ^ 1);
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 2); // b RET; nop
        PSX_GOTO(ctx, 0x8004C030);
    }
    PSX_RESUME(0x8004BBDC) // end delay
    PSX_BLOCK(ctx, 0x8004BBDC, 5) {
        lbu_at(ctx, V0, GP, GP_SCREEN_STATE);
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1); // bnez v1
        const bool running = reg(ctx, V1) != 0;
        li(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, running, 0x8004BC1C, 0x8004BBF0);
    }
    PSX_RESUME(0x8004BBF0)
    PSX_BLOCK(ctx, 0x8004BBF0, 5) {
        sb_at(ctx, V0, GP, GP_SCREEN_STATE);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) < END_STATE ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BC1C, 0x8004BC04);
    }
    PSX_RESUME(0x8004BC04)
    PSX_BLOCK(ctx, 0x8004BC04, 6) {
        li(ctx, S2, 2);
        sound_args(ctx, SOUND_END);
        PSX_CALL(ctx, PLAY_SOUND, 0x8004BC1C);
    }
    PSX_RESUME(0x8004BC1C) // a period ends every 130 frames from the reference
    PSX_BLOCK(ctx, 0x8004BC1C, 8) {
        FLOW_TRY(lw_at(ctx, V0, GP, GP_REFERENCE));
        FLOW_TRY(lw_at(ctx, V1, GP, GP_FRAME_COUNTER));
        li(ctx, T0, PERIOD);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        rk::div(ctx, V0, T0);
        mfhi(ctx, V0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BC80, 0x8004BC3C);
    }
    PSX_RESUME(0x8004BC3C)
    PSX_BLOCK(ctx, 0x8004BC3C, 5) {
        sound_args(ctx, SOUND_TICK);
        PSX_CALL(ctx, PLAY_SOUND, 0x8004BC50);
    }
    PSX_RESUME(0x8004BC50)
    PSX_BLOCK(ctx, 0x8004BC50, 9) {
        FLOW_TRY(lhu_at(ctx, V0, GP, GP_COUNTDOWN));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_COUNTDOWN));
        PSX_BRANCH(ctx, ran_out(ctx), 0x8004BC74, 0x8004BC80);
    }
    PSX_RESUME(0x8004BC74)
    PSX_BLOCK(ctx, 0x8004BC74, 3) {
        FLOW_TRY(sh_at(ctx, ZERO, GP, GP_COUNTDOWN));
        li(ctx, V0, 2);
        sb_at(ctx, V0, GP, GP_SCREEN_STATE);
        PSX_GOTO(ctx, 0x8004BC80);
    }
    PSX_RESUME(0x8004BC80) // accept: side 0, then side 1
    PSX_BLOCK(ctx, 0x8004BC80, 5) {
        FLOW_TRY(lhu_at(ctx, V0, S0, IR_HELD));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & ACCEPT_BIT);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BCA4, 0x8004BC94);
    }
    PSX_RESUME(0x8004BC94)
    PSX_BLOCK(ctx, 0x8004BC94, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S0, IR_COMPUTER));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BCC8, 0x8004BCA4);
    }
    PSX_RESUME(0x8004BCA4)
    PSX_BLOCK(ctx, 0x8004BCA4, 5) {
        FLOW_TRY(lhu_at(ctx, V0, S1, IR_HELD));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & ACCEPT_BIT);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BCFC, 0x8004BCB8);
    }
    PSX_RESUME(0x8004BCB8)
    PSX_BLOCK(ctx, 0x8004BCB8, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S1, IR_COMPUTER));
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BCFC, 0x8004BCC8);
    }
    PSX_RESUME(0x8004BCC8)
    PSX_BLOCK(ctx, 0x8004BCC8, 4) {
        lbu_at(ctx, V0, GP, GP_CURSOR);
        steps(ctx, 2); // nop; bnez v0
        const bool second = reg(ctx, V0) != 0;
        li(ctx, V0, EXIT_START);
        PSX_BRANCH(ctx, second, 0x8004BCE4, 0x8004BCD8);
    }
    PSX_RESUME(0x8004BCD8)
    PSX_BLOCK(ctx, 0x8004BCD8, 3) {
        sb_at(ctx, V0, GP, GP_EXIT);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004BD6C);
    }
    PSX_RESUME(0x8004BCE4)
    PSX_BLOCK(ctx, 0x8004BCE4, 4) {
        lbu_at(ctx, V0, S5, REC_MODE);
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1
        const bool other = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, S2, 2);
        PSX_BRANCH(ctx, other, 0x8004BD6C, 0x8004BCF4);
    }
    PSX_RESUME(0x8004BCF4)
    PSX_BLOCK(ctx, 0x8004BCF4, 2) {
        steps(ctx, 1); // b
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x8004BD6C);
    }
    PSX_RESUME(0x8004BCFC) // a human side's new press hurries the countdown
    PSX_BLOCK(ctx, 0x8004BCFC, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S0, IR_COMPUTER));
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BD1C, 0x8004BD0C);
    }
    PSX_RESUME(0x8004BD0C)
    PSX_BLOCK(ctx, 0x8004BD0C, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S0, IR_NEW_LOW));
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BD3C, 0x8004BD1C);
    }
    PSX_RESUME(0x8004BD1C)
    PSX_BLOCK(ctx, 0x8004BD1C, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S1, IR_COMPUTER));
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004BD6C, 0x8004BD2C);
    }
    PSX_RESUME(0x8004BD2C)
    PSX_BLOCK(ctx, 0x8004BD2C, 4) {
        FLOW_TRY(lhu_at(ctx, V0, S1, IR_NEW_LOW));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BD6C, 0x8004BD3C);
    }
    PSX_RESUME(0x8004BD3C)
    PSX_BLOCK(ctx, 0x8004BD3C, 10) {
        FLOW_TRY(lhu_at(ctx, V0, GP, GP_COUNTDOWN));
        FLOW_TRY(lw_at(ctx, V1, GP, GP_FRAME_COUNTER));
        li(ctx, V0, reg(ctx, V0) - 1);
        FLOW_TRY(sh_at(ctx, V0, GP, GP_COUNTDOWN));
        FLOW_TRY(sw_at(ctx, V1, GP, GP_REFERENCE));
        PSX_BRANCH(ctx, ran_out(ctx), 0x8004BD64, 0x8004BD6C);
    }
    PSX_RESUME(0x8004BD64)
    PSX_BLOCK(ctx, 0x8004BD64, 2) {
        FLOW_TRY(sh_at(ctx, ZERO, GP, GP_COUNTDOWN));
        li(ctx, S2, 2);
        PSX_GOTO(ctx, 0x8004BD6C);
    }
    PSX_RESUME(0x8004BD6C) // cursor: side 0, then side 1
    PSX_BLOCK(ctx, 0x8004BD6C, 5) {
        FLOW_TRY(lhu_at(ctx, V0, S0, IR_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & CURSOR_BITS);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BDA8, 0x8004BD80);
    }
    PSX_RESUME(0x8004BD80)
    PSX_BLOCK(ctx, 0x8004BD80, 5) {
        sound_args(ctx, SOUND_CURSOR);
        PSX_CALL(ctx, PLAY_SOUND, 0x8004BD94);
    }
    PSX_RESUME(0x8004BD94)
    PSX_BLOCK(ctx, 0x8004BD94, 5) {
        lbu_at(ctx, V0, GP, GP_CURSOR);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        sb_at(ctx, V0, GP, GP_CURSOR);
        PSX_GOTO(ctx, 0x8004BDA8);
    }
    PSX_RESUME(0x8004BDA8)
    PSX_BLOCK(ctx, 0x8004BDA8, 5) {
        FLOW_TRY(lhu_at(ctx, V0, S1, IR_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & CURSOR_BITS);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004BDE4, 0x8004BDBC);
    }
    PSX_RESUME(0x8004BDBC)
    PSX_BLOCK(ctx, 0x8004BDBC, 5) {
        sound_args(ctx, SOUND_CURSOR);
        PSX_CALL(ctx, PLAY_SOUND, 0x8004BDD0);
    }
    PSX_RESUME(0x8004BDD0)
    PSX_BLOCK(ctx, 0x8004BDD0, 5) {
        lbu_at(ctx, V0, GP, GP_CURSOR);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        sb_at(ctx, V0, GP, GP_CURSOR);
        PSX_GOTO(ctx, 0x8004BDE4);
    }
    PSX_RESUME(0x8004BDE4) // cursor box at the row's top; digit
    PSX_BLOCK(ctx, 0x8004BDE4, 20 + PACKET_OF) {
        lbu_at(ctx, V0, GP, GP_CURSOR);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V0, reg(ctx, GP) + reg(ctx, V0));
        FLOW_TRY(lh_at(ctx, V1, V0, GP_CURSOR_ROWS));
        packet_of(ctx, T0, CURSOR_PACKETS, 0x18, S3);
        li(ctx, V0, BOX_LEFT);
        li(ctx, A0, BOX_RIGHT);
        li(ctx, A1, reg(ctx, V1) + BOX_HEIGHT);
        FLOW_TRY(sh_at(ctx, V0, T0, 8));
        FLOW_TRY(sh_at(ctx, V1, T0, 0xA));
        FLOW_TRY(sh_at(ctx, A0, T0, 0xC));
        FLOW_TRY(sh_at(ctx, V1, T0, 0xE));
        FLOW_TRY(sh_at(ctx, V0, T0, 0x10));
        FLOW_TRY(sh_at(ctx, A1, T0, 0x12));
        FLOW_TRY(sh_at(ctx, A0, T0, 0x14));
        FLOW_TRY(sh_at(ctx, A1, T0, 0x16));
        lbu_at(ctx, A0, GP, GP_COUNTDOWN);
        li(ctx, A1, reg(ctx, SP) + FRAME_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + FRAME_U + 1);
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004BE4C);
    }
    PSX_RESUME(0x8004BE4C)
    PSX_BLOCK(ctx, 0x8004BE4C, 4 + PACKET_OF) {
        packet_of(ctx, T0, DIGIT_PACKETS, 0x14, S3);
        glyph_copy(ctx, T0, FRAME_U);
        PSX_GOTO(ctx, 0x8004BE74);
    }
    PSX_RESUME(0x8004BE74) // nothing is linked unless running with no result
    PSX_BLOCK(ctx, 0x8004BE74, 4) {
        lbu_at(ctx, V0, GP, GP_SCREEN_STATE);
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004C02C, 0x8004BE84);
    }
    PSX_RESUME(0x8004BE84)
    PSX_BLOCK(ctx, 0x8004BE84, 2) {
        steps(ctx, 2); // bnez s2; nop
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8004C02C, 0x8004BE8C);
    }
    PSX_RESUME(0x8004BE8C)
    PSX_BLOCK(ctx, 0x8004BE8C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, PLACE_SPRITE, 0x8004BE94);
    }
    PSX_RESUME(0x8004BE94)
    PSX_BLOCK(ctx, 0x8004BE94, PACKET_OF + 1) {
        packet_of(ctx, S1, HEADING_PACKETS, 0xA0, S3);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004BEB0);
    }
    PSX_RESUME(0x8004BEB0)
    PSX_BLOCK(ctx, 0x8004BEB0, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BEBC);
    }
    PSX_RESUME(0x8004BEBC)
    PSX_BLOCK(ctx, 0x8004BEBC, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 8 ? 1 : 0);
        steps(ctx, 1); // bnez v0
        const bool more = reg(ctx, V0) != 0;
        li(ctx, S1, reg(ctx, S1) + 0x14);
        PSX_BRANCH(ctx, more, 0x8004BEB0, 0x8004BECC);
    }
    PSX_RESUME(0x8004BECC)
    PSX_BLOCK(ctx, 0x8004BECC, PACKET_OF + 2) {
        packet_of(ctx, A1, DIGIT_PACKETS, 0x14, S3);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BEEC);
    }
    PSX_RESUME(0x8004BEEC)
    PSX_BLOCK(ctx, 0x8004BEEC, PACKET_OF + 2) {
        packet_of(ctx, A1, LARGE_MODES, 12, S3);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BF0C);
    }
    PSX_RESUME(0x8004BF0C)
    PSX_BLOCK(ctx, 0x8004BF0C, PACKET_OF + 1) {
        packet_of(ctx, S1, ROW1_PACKETS, 0x80, S3);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004BF28);
    }
    PSX_RESUME(0x8004BF28)
    PSX_BLOCK(ctx, 0x8004BF28, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BF34);
    }
    PSX_RESUME(0x8004BF34)
    PSX_BLOCK(ctx, 0x8004BF34, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 8 ? 1 : 0);
        steps(ctx, 1); // bnez v0
        const bool more = reg(ctx, V0) != 0;
        li(ctx, S1, reg(ctx, S1) + 0x10);
        PSX_BRANCH(ctx, more, 0x8004BF28, 0x8004BF44);
    }
    PSX_RESUME(0x8004BF44)
    PSX_BLOCK(ctx, 0x8004BF44, PACKET_OF + 4) {
        packet_of(ctx, S1, ROW2_PACKETS, 0x80, S3);
        lbu_at(ctx, V0, S5, REC_MODE);
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1
        const bool four = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, S0, 4);
        PSX_BRANCH(ctx, four, 0x8004BF70, 0x8004BF6C);
    }
    PSX_RESUME(0x8004BF6C)
    PSX_BLOCK(ctx, 0x8004BF6C, 1) {
        li(ctx, S0, 6);
        PSX_GOTO(ctx, 0x8004BF70);
    }
    PSX_RESUME(0x8004BF70)
    PSX_BLOCK(ctx, 0x8004BF70, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BF7C);
    }
    PSX_RESUME(0x8004BF7C)
    PSX_BLOCK(ctx, 0x8004BF7C, 3) {
        li(ctx, S0, reg(ctx, S0) - 1);
        steps(ctx, 1); // bnez s0
        const bool more = reg(ctx, S0) != 0;
        li(ctx, S1, reg(ctx, S1) + 0x10);
        PSX_BRANCH(ctx, more, 0x8004BF70, 0x8004BF88);
    }
    PSX_RESUME(0x8004BF88)
    PSX_BLOCK(ctx, 0x8004BF88, PACKET_OF + 2) {
        packet_of(ctx, A1, CURSOR_PACKETS, 0x18, S3);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BFA8);
    }
    PSX_RESUME(0x8004BFA8)
    PSX_BLOCK(ctx, 0x8004BFA8, PACKET_OF + 2) {
        packet_of(ctx, A1, SMALL_MODES, 12, S3);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004BFC8);
    }
    PSX_RESUME(0x8004BFC8) // inset 2, 4, ... 322, then 0; linked last
    PSX_BLOCK(ctx, 0x8004BFC8, 15 + PACKET_OF) {
        FLOW_TRY(lw_at(ctx, V0, GP, GP_INSET));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 2);
        FLOW_TRY(sw_at(ctx, V0, GP, GP_INSET));
        packet_of(ctx, T0, GRADIENT_PACKETS, 0x24, S3);
        FLOW_TRY(sh_at(ctx, V0, T0, 8));
        FLOW_TRY(sh_at(ctx, V0, T0, 0xA));
        li(ctx, V1, SCREEN_W);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        FLOW_TRY(sh_at(ctx, V1, T0, 0x20));
        li(ctx, V1, SCREEN_H);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        FLOW_TRY(sh_at(ctx, V1, T0, 0x22));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(SCREEN_W + 1) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C020, 0x8004C01C);
    }
    PSX_RESUME(0x8004C01C)
    PSX_BLOCK(ctx, 0x8004C01C, 1) {
        FLOW_TRY(sw_at(ctx, ZERO, GP, GP_INSET));
        PSX_GOTO(ctx, 0x8004C020);
    }
    PSX_RESUME(0x8004C020)
    PSX_BLOCK(ctx, 0x8004C020, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, T0));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8004C02C);
    }
    PSX_RESUME(0x8004C02C)
    PSX_BLOCK(ctx, 0x8004C02C, 1) {
        li(ctx, V0, reg(ctx, S2));
        PSX_GOTO(ctx, 0x8004C030);
    }
    PSX_RESUME(0x8004C030)
    PSX_BLOCK(ctx, 0x8004C030, 9) {
        FLOW_TRY(load_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1); // jr ra
        close_frame(ctx, RUN_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
