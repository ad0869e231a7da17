// The closing screen of an in-play sequence: the build of its caption, draw modes and
// letterbox bars with the start of a background file load, and the frame step (fade phase with
// random spawns, then the closing bars).
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

// Layout of the build frame: sp+0x10 holds the fifth call argument, 0x18 to 0x20 the caption copy,
// 0x28 and 0x29 the glyph's u and v, and 0x30 to 0x54 the saved registers. A larger stack buffer
// has to move what lies above it.
constexpr uint32_t BUILD_FRAME = 0x58, STEP_FRAME = 0x40;
constexpr uint32_t CAPTION = 0x80011D9C;
constexpr int16_t STACK_CAPTION = 0x18, STACK_U = 0x28, STACK_V = 0x29;
constexpr uint32_t FONT_KEY = 0x6F;
// Two sets of 8 sprites, one per display buffer, take 2 * 8 * 20 = 320 bytes, which ends exactly
// at CLOSING_DRAW_MODES (0x800966B0 + 0x140). More letters would run into the draw modes.
constexpr uint32_t CAPTION_SPRITES = 0x800966B0, SPRITE_BYTES = 20, CAPTION_LETTERS = 8;
constexpr uint32_t CLOSING_DRAW_MODES = 0x800967F0, DRAW_MODE_BYTES = 12;
// Four 16-byte tiles: the two copies of the top bar come first, then the two copies of the bottom
// bar 32 bytes on. A bar is picked by band and a copy by buffer index * 16.
constexpr uint32_t BARS = 0x80096810, TILE_BYTES = 16, BAND_BYTES = 32;
constexpr uint32_t BOTTOM_BARS = BARS + BAND_BYTES;
constexpr uint32_t FILE_NAME = 0x8007BCA8;
constexpr uint32_t LOAD_ROW_17 = 0x80072688;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8007 = 0x80070000;
// These low halves are signed offsets from 0x80080000, because 0x8007C8DC has a low half above
// 0x7FFF: 0x8007C8DC - 0x80080000 = -0x3724. Pairing them with HI_0x8007 would give the wrong
// address.
constexpr int16_t SIDE0_WORD24_LO = static_cast<int16_t>(0x8007C8DC - HI_0x8008);
constexpr int16_t SIDE1_WORD24_LO = static_cast<int16_t>(0x8007CBAC - HI_0x8008);
constexpr int16_t VIEW_X_LO = static_cast<int16_t>(0x8007D058 - HI_0x8008);
constexpr int16_t VIEW_Y_LO = static_cast<int16_t>(0x8007D05C - HI_0x8008);
constexpr uint32_t LOADER_READY = 18;
constexpr uint32_t FIRST_X = 124, SECOND_GROUP_GAP = 8, LETTER_Y = 108;
constexpr uint32_t BOTTOM_Y = 240, BOTTOM_H = 120, BAR_W = 320;
constexpr uint32_t TOP_LIMIT = 80, BOTTOM_LIMIT = 144, CLOSING_FRAMES = 180;
constexpr uint32_t OBJECT_TYPE = 0x43, OBJECT_DEPTH = 21, OBJECT_RAISE = 60;
constexpr int32_t SPAWN_WIDTH = 480, SPAWN_HEIGHT = 280, SPAWN_TOP = 32;
constexpr uint32_t SUBTRACTIVE = 2;
constexpr uint32_t GREY_TURN = 127, GREY_HELD = 128, GREY_STEP = 2, RED_STEP = 4;
constexpr int32_t RED_FLOOR = 5;
constexpr uint32_t CLOSING_PHASE = 2;
// The entries are 4 bytes apart: 0x80081180 - 0x80081164 = 0x1C, seven entries. Both addresses
// belong to buffer 0; the step adds the buffer offset.
constexpr uint32_t OT_ENTRY_13 = 0x80081164, OT_ENTRY_20 = 0x80081180;

// a0 := the current buffer's entry, entry of buffer 0 in reg (lw; li; mult; mflo; addu), v0
// keeps the buffer index.
bool buffer_entry(CPUState* ctx, uint32_t base_reg)
{
    // Buffer 0 gives the base itself, buffer 1 the base plus DISPLAY_BUFFER_BYTES. A failed load
    // returns false before any register arithmetic, for the caller's SOUND_TRY to handle.
    if (!lw_at(ctx, V0, GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, V1, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, V0, V1);
    mflo(ctx, A0);
    // The base is read only here, after v0, v1 and a0 have been overwritten, so base_reg must be
    // none of those three. Callers go on to use v0 as the buffer index.
    li(ctx, A0, reg(ctx, A0) + reg(ctx, base_reg));
    return true;
}

} // namespace

// Builds the caption (8 letters of the 8x16 font at 0x80011D9C), the draw modes and the bars
// in both copies, resets the screen state and queues the file at 0x8007BCA8 with row 17 of
// the load rows; v0 = 0.
// s0 = pass, s1 = letter, s4 = sprite, s5 = draw mode, s6 = bar pair, s7 = the font's CLUT.
//@psx routine game_sound::build_closing 0x8005113C:0x2A0
//@psx game 0x8005113C game_sound::build_closing
//@psx game-resume 0x80051174 game_sound::build_closing
//@psx game-resume 0x800511F0 game_sound::build_closing
//@psx game-resume 0x80051208 game_sound::build_closing
//@psx game-resume 0x80051210 game_sound::build_closing
//@psx game-resume 0x80051224 game_sound::build_closing
//@psx game-resume 0x8005123C game_sound::build_closing
//@psx game-resume 0x80051250 game_sound::build_closing
//@psx game-resume 0x800512A4 game_sound::build_closing
//@psx game-resume 0x800512B0 game_sound::build_closing
//@psx game-resume 0x80051338 game_sound::build_closing
//@psx game-resume 0x80051340 game_sound::build_closing
//@psx game-resume 0x80051360 game_sound::build_closing
//@psx game-resume 0x80051378 game_sound::build_closing
//@psx game-resume 0x80051380 game_sound::build_closing
void build_closing(CPUState* ctx)
{
    // The number in each PSX_BLOCK is its count of guest instructions, and four times that count
    // leads to the next block: 0x8005113C + 14 * 4 = 0x80051174. Each helper counts as one, la as
    // two and steps(n) as n, so an edit has to keep the sum.
    PSX_ROUTINE(ctx, BUILD_CLOSING)
    PSX_BLOCK(ctx, 0x8005113C, 14) {
        open_frame(ctx, BUILD_FRAME);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x54));
        SOUND_TRY(sw_at(ctx, FP, SP, 0x50));
        // Stores s7 at 0x4C down to s0 at 0x30. The restoring loop at the end uses the same offset
        // formula, so the two must change together.
        for (uint32_t r = S7; r >= S0; --r)
            SOUND_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        li(ctx, A0, FONT_KEY);
        steps(ctx, 1); // jal
        // This is the delay slot of the jal counted just above, so it takes effect before the
        // callee runs. The same holds for the line after each later jal step.
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x80051174);
    }
    // The address matches the return address given to the PSX_CALL above. Values needed beyond a
    // call are kept in s registers or on the guest stack, not in host locals.
    PSX_RESUME(0x80051174)
    PSX_BLOCK(ctx, 0x80051174, 26) {
        li(ctx, T0, hi_part(CAPTION));
        for (uint32_t w = 0; w < 2; ++w) {
            // lwl; lwr; swl; swr: both ends are word-aligned here, so one word each
            SOUND_TRY(lw_at(ctx, T1, T0, static_cast<int16_t>((CAPTION & 0xFFFF) + 4 * w)));
            steps(ctx, 1);
            SOUND_TRY(sw_at(ctx, T1, SP, static_cast<int16_t>(STACK_CAPTION + 4 * w)));
            steps(ctx, 1);
        }
        // The ninth byte completes the copy, though the letter loop reads only indices 0 to 7.
        lbu_at(ctx, T1, T0, static_cast<int16_t>((CAPTION & 0xFFFF) + 8));
        sb_at(ctx, T1, SP, STACK_CAPTION + 8);
        // The result of FIND_KEY has to leave v0 here, since the next line reuses v0. It stays in
        // s7 through both passes and goes into all 16 sprites.
        li(ctx, S7, reg(ctx, V0));
        li(ctx, V0, HI_0x8008);
        SOUND_TRY(sw_at(ctx, ZERO, V0, SIDE0_WORD24_LO));
        SOUND_TRY(sw_at(ctx, ZERO, V0, SIDE1_WORD24_LO));
        // Starting state for closing_step: both levels 0, phase 0 to select the fade, and counter
        // 0 so that the bars start with their smallest step.
        sb_at(ctx, ZERO, GP, GP_GREY_LEVEL);
        sb_at(ctx, ZERO, GP, GP_RED_LEVEL);
        sb_at(ctx, ZERO, GP, GP_CLOSING_PHASE);
        SOUND_TRY(sh_at(ctx, ZERO, GP, GP_CLOSING_COUNTER));
        li(ctx, S0, 0);
        la(ctx, S5, CLOSING_DRAW_MODES);
        la(ctx, S6, BARS);
        // The sprite pointer is set once, outside both loops. The second pass therefore carries on
        // at 0x80096750, the set for buffer 1.
        la(ctx, S4, CAPTION_SPRITES);
        PSX_GOTO(ctx, 0x800511DC);
    }
    PSX_RESUME(0x800511DC)
    PSX_BLOCK(ctx, 0x800511DC, 5) {
        // The arguments do not depend on the pass, so the draw modes of both buffers are built
        // from the same texture page request.
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 0xC0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0x1E0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800511F0);
    }
    PSX_RESUME(0x800511F0)
    PSX_BLOCK(ctx, 0x800511F0, 6) {
        li(ctx, A0, reg(ctx, S5));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        // Only the low 16 bits of the page value are passed on. The zero stored at sp+0x10 below
        // is the fifth argument, which the MIPS convention places on the stack.
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x80051208);
    }
    PSX_RESUME(0x80051208)
    PSX_BLOCK(ctx, 0x80051208, 2) {
        steps(ctx, 1); // jal
        // For the bars a pass means a band, not a buffer: pass 0 prepares both copies of the top
        // bar and pass 1 both copies of the bottom bar. For sprites and draw modes a pass is one
        // buffer.
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, INIT_FLAT_RECT, 0x80051210);
    }
    PSX_RESUME(0x80051210)
    PSX_BLOCK(ctx, 0x80051210, 5) {
        // Bytes 4 to 6 of a packet are its red, green and blue, so the bar is black.
        sb_at(ctx, ZERO, S6, 4);
        sb_at(ctx, ZERO, S6, 5);
        sb_at(ctx, ZERO, S6, 6);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S6) + TILE_BYTES);
        PSX_CALL(ctx, INIT_FLAT_RECT, 0x80051224);
    }
    PSX_RESUME(0x80051224)
    PSX_BLOCK(ctx, 0x80051224, 4) {
        sb_at(ctx, ZERO, S6, TILE_BYTES + 4);
        sb_at(ctx, ZERO, S6, TILE_BYTES + 5);
        sb_at(ctx, ZERO, S6, TILE_BYTES + 6);
        // The letter index restarts in each pass while s4 does not.
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80051234);
    }
    PSX_RESUME(0x80051234)
    PSX_BLOCK(ctx, 0x80051234, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, INIT_FREE_SPRITE, 0x8005123C);
    }
    PSX_RESUME(0x8005123C)
    PSX_BLOCK(ctx, 0x8005123C, 5) {
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, A0, V0, STACK_CAPTION);
        // GLYPH_8X16 gets the addresses of two stack bytes for its results. They are read back
        // further down, so those reads must stay after this call.
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, GLYPH_8X16, 0x80051250);
    }
    PSX_RESUME(0x80051250)
    PSX_BLOCK(ctx, 0x80051250, 5) {
        // x = 124 + 8 * letter, and 8 more from letter 4 on: 124, 132, 140, 148, then 164, 172,
        // 180, 188. The caption spans 124 to 196, which is centred on 160, the middle of the
        // 320-wide bars.
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V0, reg(ctx, V0) + FIRST_X);
        li(ctx, V1, sreg(ctx, S1) < 4 ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80051268, 0x80051264);
    }
    PSX_RESUME(0x80051264)
    PSX_BLOCK(ctx, 0x80051264, 1) {
        li(ctx, V0, reg(ctx, V0) + SECOND_GROUP_GAP);
        PSX_GOTO(ctx, 0x80051268);
    }
    PSX_RESUME(0x80051268)
    PSX_BLOCK(ctx, 0x80051268, 15) {
        SOUND_TRY(sh_at(ctx, V0, S4, 0x08));
        li(ctx, V0, LETTER_Y);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x0A));
        // v0 carries y, width, height and v in turn, so each store must come before the next load
        // of v0.
        li(ctx, V0, 8);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x10));
        lbu_at(ctx, V1, SP, STACK_U);
        li(ctx, V0, 16);
        sb_at(ctx, V1, S4, 0x0C);
        SOUND_TRY(sh_at(ctx, V0, S4, 0x12));
        // The halfword store keeps the low 16 bits of s7 in the packet's CLUT field.
        SOUND_TRY(sh_at(ctx, S7, S4, 0x0E));
        lbu_at(ctx, V0, SP, STACK_V);
        li(ctx, A0, reg(ctx, S4));
        sb_at(ctx, V0, S4, 0x0D);
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800512A4);
    }
    PSX_RESUME(0x800512A4)
    PSX_BLOCK(ctx, 0x800512A4, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        // Raw texture mode shows the texels without blending in the packet's colour, so the loop
        // stores no colour for the letters.
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800512B0);
    }
    PSX_RESUME(0x800512B0)
    PSX_BLOCK(ctx, 0x800512B0, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S4, reg(ctx, S4) + SPRITE_BYTES);
        li(ctx, V0, sreg(ctx, S1) < static_cast<int32_t>(CAPTION_LETTERS) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051234, 0x800512C4);
    }
    PSX_RESUME(0x800512C4)
    PSX_BLOCK(ctx, 0x800512C4, 6) {
        // One pass moves the draw mode by 12 bytes and the bars by 32. The sprite pointer has
        // already moved by 8 * 20 = 160 in the letter loop.
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S5, reg(ctx, S5) + DRAW_MODE_BYTES);
        li(ctx, S6, reg(ctx, S6) + BAND_BYTES);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800511DC, 0x800512DC);
    }
    PSX_RESUME(0x800512DC)
    PSX_BLOCK(ctx, 0x800512DC, 23) {
        // Both top copies start at y 0 with height 0, so they cover nothing until closing_step
        // makes them taller.
        la(ctx, V1, BARS);
        li(ctx, V0, BAR_W);
        for (int16_t copy = 0; copy < 2; ++copy) {
            const int16_t t = static_cast<int16_t>(TILE_BYTES * copy);
            SOUND_TRY(sh_at(ctx, ZERO, V1, t + 0x8));
            SOUND_TRY(sh_at(ctx, ZERO, V1, t + 0xA));
            SOUND_TRY(sh_at(ctx, V0, V1, t + 0xC));
            SOUND_TRY(sh_at(ctx, ZERO, V1, t + 0xE));
        }
        // The bottom bars start at y 240 at their full height of 120. The step changes their y and
        // never their height, the reverse of the top bars.
        li(ctx, A0, BOTTOM_Y);
        li(ctx, A1, BOTTOM_H);
        for (int16_t copy = 0; copy < 2; ++copy) {
            const int16_t t = static_cast<int16_t>(BAND_BYTES + TILE_BYTES * copy);
            SOUND_TRY(sh_at(ctx, ZERO, V1, t + 0x8));
            SOUND_TRY(sh_at(ctx, A0, V1, t + 0xA));
            SOUND_TRY(sh_at(ctx, V0, V1, t + 0xC));
            SOUND_TRY(sh_at(ctx, A1, V1, t + 0xE));
        }
        steps(ctx, 2); // jal; nop
        // Both loader calls come before the new file is queued, and neither result is read.
        PSX_CALL(ctx, DRAIN_DISC_LOADER, 0x80051338);
    }
    PSX_RESUME(0x80051338)
    PSX_BLOCK(ctx, 0x80051338, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, IDLE_DISC_LOADER, 0x80051340);
    }
    PSX_RESUME(0x80051340)
    PSX_BLOCK(ctx, 0x80051340, 8) {
        li(ctx, V0, HI_0x8007);
        // The three words of the row become a1 to a3, and the zero at sp+0x10 is the fifth
        // argument.
        SOUND_TRY(lw_at(ctx, A1, V0, static_cast<int16_t>(LOAD_ROW_17 & 0xFFFF)));
        SOUND_TRY(lw_at(ctx, A2, V0, static_cast<int16_t>((LOAD_ROW_17 + 4) & 0xFFFF)));
        SOUND_TRY(lw_at(ctx, A3, V0, static_cast<int16_t>((LOAD_ROW_17 + 8) & 0xFFFF)));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x10));
        // This first half of the address is replaced in full two lines below. It stands for a
        // guest instruction and keeps the block's count at 8.
        li(ctx, A0, hi_part(FILE_NAME));
        steps(ctx, 1); // jal
        li(ctx, A0, FILE_NAME);
        PSX_CALL(ctx, QUEUE_DISC_LOAD, 0x80051360);
    }
    PSX_RESUME(0x80051360)
    PSX_BLOCK(ctx, 0x80051360, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_RECORD_WORD));
        steps(ctx, 1); // nop
        // The byte at 0x9A is passed twice, in a0 and a1, so both arguments are equal.
        lbu_at(ctx, A0, V0, 0x9A);
        steps(ctx, 2); // nop; jal
        li(ctx, A1, reg(ctx, A0));
        PSX_CALL(ctx, SET_CD_MIX_RECORD, 0x80051378);
    }
    PSX_RESUME(0x80051378)
    PSX_BLOCK(ctx, 0x80051378, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STEP_DISC_LOADER, 0x80051380);
    }
    PSX_RESUME(0x80051380)
    PSX_BLOCK(ctx, 0x80051380, 3) {
        // The loader is stepped until it returns 18 or more, and only then does the routine
        // return. The comparison is signed, so 17 or a negative result goes round again.
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(LOADER_READY) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80051378, 0x8005138C);
    }
    PSX_RESUME(0x8005138C)
    PSX_BLOCK(ctx, 0x8005138C, 13) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x54));
        SOUND_TRY(lw_at(ctx, FP, SP, 0x50));
        for (uint32_t r = S7; r >= S0; --r)
            SOUND_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the phase, running on into the step.
//@psx routine game_sound::closing_step_entry 0x800513DC:0x4
//@psx game 0x800513DC game_sound::closing_step_entry
void closing_step_entry(CPUState* ctx)
{
    // closing_step never loads the phase itself but takes it from v0. Code that enters it directly
    // must set v0 first, as this one-instruction entry does; it ends at 0x800513E0, where the step
    // begins.
    PSX_ROUTINE(ctx, CLOSING_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x800513DC, 1) {
        lbu_at(ctx, V0, GP, GP_CLOSING_PHASE);
        PSX_RUN_ON(ctx, CLOSING_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of the closing screen for phase v0: fade (random spawns, subtractive quad, level
// update) or closing (bars, quad; v0 = 1 after 180 frames); caption and bars linked; v0 = 0.
//@psx routine game_sound::closing_step 0x800513E0:0x354
//@psx game 0x800513E0 game_sound::closing_step
//@psx game-resume 0x800514B0 game_sound::closing_step
//@psx game-resume 0x800514C0 game_sound::closing_step
//@psx game-resume 0x800514C8 game_sound::closing_step
//@psx game-resume 0x800514D0 game_sound::closing_step
//@psx game-resume 0x800514E4 game_sound::closing_step
//@psx game-resume 0x80051508 game_sound::closing_step
//@psx game-resume 0x8005155C game_sound::closing_step
//@psx game-resume 0x80051580 game_sound::closing_step
//@psx game-resume 0x80051630 game_sound::closing_step
//@psx game-resume 0x80051670 game_sound::closing_step
//@psx game-resume 0x800516A4 game_sound::closing_step
//@psx game-resume 0x800516D8 game_sound::closing_step
void closing_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSING_STEP)
    PSX_BLOCK(ctx, 0x800513E0, 7) {
        open_frame(ctx, STEP_FRAME);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x3C));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x38));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x34));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x30));
        steps(ctx, 2); // beqz v0; nop
        // Only phase 0 takes the fade. Any other value, such as the 2 that the fade stores at its
        // end, goes to the closing bars.
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800514B8, 0x800513FC);
    }
    PSX_RESUME(0x800513FC)
    PSX_BLOCK(ctx, 0x800513FC, 8) {
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_CLOSING_COUNTER));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_CLOSING_COUNTER));
        // The bars move by twice the counter, so they speed up: after n frames the distance is n *
        // (n + 1). The top height goes 2, 6, 12, 20, 30, 42, 56, 72 and is then cut from 90 to 80
        // in frame 9.
        li(ctx, S0, reg(ctx, V0) << 1);
        la(ctx, S1, BARS);
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x8005141C);
    }
    PSX_RESUME(0x8005141C)
    PSX_BLOCK(ctx, 0x8005141C, 9) {
        // The loop moves the copies of both buffers by the same amount in every frame, so they
        // stay equal whichever one is linked.
        SOUND_TRY(lhu_at(ctx, V0, S1, 0x0E));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        SOUND_TRY(sh_at(ctx, V0, S1, 0x0E));
        // The two shifts sign-extend the stored halfword before the signed comparison.
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(TOP_LIMIT + 1) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        // The outcome is saved first because the next line, the delay slot, overwrites v0 with the
        // limit. The following block stores that limit if the bar went too far.
        const bool within = reg(ctx, V0) != 0;
        li(ctx, V0, TOP_LIMIT);
        PSX_BRANCH(ctx, within, 0x80051444, 0x80051440);
    }
    PSX_RESUME(0x80051440)
    PSX_BLOCK(ctx, 0x80051440, 1) {
        SOUND_TRY(sh_at(ctx, V0, S1, 0x0E));
        PSX_GOTO(ctx, 0x80051444);
    }
    PSX_RESUME(0x80051444)
    PSX_BLOCK(ctx, 0x80051444, 9) {
        SOUND_TRY(lhu_at(ctx, V0, S1, BAND_BYTES + 0x0A));
        steps(ctx, 1); // nop
        // The same distance is taken from the bottom bar's y: after frame 9 it is 240 - 90 = 150,
        // and frame 10 gives 130, which is set back to 144. Later frames can go below 0 here
        // before the limit applies, so the sign extension matters.
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S0));
        SOUND_TRY(sh_at(ctx, V0, S1, BAND_BYTES + 0x0A));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(BOTTOM_LIMIT) ? 1 : 0);
        steps(ctx, 1); // beqz v0
        // The sense is reversed from the top bar: a comparison result of 0 means y is still 144 or
        // more and needs no correction.
        const bool within = reg(ctx, V0) == 0;
        li(ctx, V0, BOTTOM_LIMIT);
        PSX_BRANCH(ctx, within, 0x8005146C, 0x80051468);
    }
    PSX_RESUME(0x80051468)
    PSX_BLOCK(ctx, 0x80051468, 1) {
        SOUND_TRY(sh_at(ctx, V0, S1, BAND_BYTES + 0x0A));
        PSX_GOTO(ctx, 0x8005146C);
    }
    PSX_RESUME(0x8005146C)
    PSX_BLOCK(ctx, 0x8005146C, 5) {
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, S1, reg(ctx, S1) + TILE_BYTES);
        li(ctx, V0, sreg(ctx, S2) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005141C, 0x80051480);
    }
    PSX_RESUME(0x80051480)
    PSX_BLOCK(ctx, 0x80051480, 5) {
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_CLOSING_COUNTER));
        steps(ctx, 1); // nop
        // Counter values 1 to 180 still draw. At 181 the step returns 1 straight away, with the
        // bars moved but no quad drawn and no packet linked.
        li(ctx, V0, reg(ctx, V0) < CLOSING_FRAMES + 1 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005149C, 0x80051494);
    }
    PSX_RESUME(0x80051494)
    PSX_BLOCK(ctx, 0x80051494, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800516DC);
    }
    PSX_RESUME(0x8005149C)
    PSX_BLOCK(ctx, 0x8005149C, 5) {
        // The fade passes the red level in a0 and the grey level in a1 and a2. Here they are fixed
        // at 0 and 255, so the stored levels are no longer read.
        li(ctx, A0, 0);
        li(ctx, A1, 255);
        li(ctx, A2, 255);
        steps(ctx, 1); // jal
        li(ctx, A3, SUBTRACTIVE);
        PSX_CALL(ctx, SCREEN_QUAD, 0x800514B0);
    }
    PSX_RESUME(0x800514B0)
    PSX_BLOCK(ctx, 0x800514B0, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x800515E0);
    }
    PSX_RESUME(0x800514B8)
    PSX_BLOCK(ctx, 0x800514B8, 2) {
        // RANDOM is called three times and only the third result is tested. Removing the first two
        // calls would change which draw decides.
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800514C0);
    }
    PSX_RESUME(0x800514C0)
    PSX_BLOCK(ctx, 0x800514C0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800514C8);
    }
    PSX_RESUME(0x800514C8)
    PSX_BLOCK(ctx, 0x800514C8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800514D0);
    }
    PSX_RESUME(0x800514D0)
    PSX_BLOCK(ctx, 0x800514D0, 3) {
        // A spawn happens when the low two bits are 0, one value in four.
        li(ctx, V0, reg(ctx, V0) & 3);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005156C, 0x800514DC);
    }
    PSX_RESUME(0x800514DC)
    PSX_BLOCK(ctx, 0x800514DC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800514E4);
    }
    PSX_RESUME(0x800514E4)
    PSX_BLOCK(ctx, 0x800514E4, 9) {
        // The x offset is the draw modulo 480, times 256, added to the view word: a draw of 1000
        // gives 40 and then 10240. The sum waits in s0 because the next RANDOM call replaces v0.
        li(ctx, V1, SPAWN_WIDTH);
        rk::div(ctx, V0, V1);
        mfhi(ctx, V0);
        li(ctx, V1, HI_0x8008);
        SOUND_TRY(lw_at(ctx, V1, V1, VIEW_X_LO));
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, S0, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80051508);
    }
    PSX_RESUME(0x80051508)
    PSX_BLOCK(ctx, 0x80051508, 21) {
        li(ctx, V1, SPAWN_HEIGHT);
        rk::div(ctx, V0, V1);
        mfhi(ctx, V0);
        // The y offset runs from -32 to 247 for non-negative draws, so an object can start above
        // the view: remainder 0 gives -32 * 256 = -8192.
        li(ctx, V0, reg(ctx, V0) - SPAWN_TOP);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V1, HI_0x8008);
        SOUND_TRY(lw_at(ctx, V1, V1, VIEW_Y_LO));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SOUND_TRY(sw_at(ctx, V1, SP, 0x24));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x20));
        li(ctx, V0, OBJECT_DEPTH);
        SOUND_TRY(sw_at(ctx, V0, SP, 0x28));
        // The seven words from sp+0x10 to sp+0x28 follow a0 to a3 as stack arguments: four zeros,
        // then x, y and the depth.
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x10));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x14));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x18));
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        li(ctx, A0, OBJECT_TYPE);
        li(ctx, A1, OBJECT_TYPE);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x8005155C);
    }
    PSX_RESUME(0x8005155C)
    PSX_BLOCK(ctx, 0x8005155C, 4) {
        // v0 is used as the address of the new object, whose halfword at 0x1E is increased by 60
        // with 16-bit wrap.
        SOUND_TRY(lhu_at(ctx, V1, V0, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) + OBJECT_RAISE);
        SOUND_TRY(sh_at(ctx, V1, V0, 0x1E));
        PSX_GOTO(ctx, 0x8005156C);
    }
    PSX_RESUME(0x8005156C)
    PSX_BLOCK(ctx, 0x8005156C, 5) {
        // The quad is drawn with the levels left by the previous frame, and they are updated
        // afterwards. The first frame therefore passes 0 for all three.
        lbu_at(ctx, A0, GP, GP_RED_LEVEL);
        lbu_at(ctx, A1, GP, GP_GREY_LEVEL);
        li(ctx, A3, SUBTRACTIVE);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, A1));
        PSX_CALL(ctx, SCREEN_QUAD, 0x80051580);
    }
    PSX_RESUME(0x80051580)
    PSX_BLOCK(ctx, 0x80051580, 5) {
        lbu_at(ctx, V0, GP, GP_GREY_LEVEL);
        steps(ctx, 1); // nop
        // While grey is below 127, red takes the old grey and grey then gains 2. From 0 this lasts
        // 64 frames and ends with red 126 and grey 128.
        li(ctx, V1, reg(ctx, V0) < GREY_TURN ? 1 : 0);
        steps(ctx, 2); // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005159C, 0x80051594);
    }
    PSX_RESUME(0x80051594)
    PSX_BLOCK(ctx, 0x80051594, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_RED_LEVEL);
        PSX_GOTO(ctx, 0x800515D0);
    }
    PSX_RESUME(0x8005159C)
    PSX_BLOCK(ctx, 0x8005159C, 8) {
        // Grey is put back to 128 each frame, but the shared code below still adds 2, so it rests
        // at 130 between frames.
        li(ctx, V0, GREY_HELD);
        sb_at(ctx, V0, GP, GP_GREY_LEVEL);
        lbu_at(ctx, V0, GP, GP_RED_LEVEL);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - RED_STEP);
        // Red falls from 126 in steps of 4, through 122 and 118 to 6; the 31st step gives 2 and
        // ends the fade. The test uses the full register, so a red below 4 becomes negative and
        // also ends it, not a wrapped byte.
        li(ctx, V1, sreg(ctx, V0) < RED_FLOOR ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800515C4, 0x800515BC);
    }
    PSX_RESUME(0x800515BC)
    PSX_BLOCK(ctx, 0x800515BC, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_RED_LEVEL);
        PSX_GOTO(ctx, 0x800515D0);
    }
    PSX_RESUME(0x800515C4)
    PSX_BLOCK(ctx, 0x800515C4, 3) {
        // The branch for this frame has already been taken, so the bars start to move on the next
        // call, with the counter still at 0 from build_closing.
        li(ctx, V0, CLOSING_PHASE);
        sb_at(ctx, V0, GP, GP_CLOSING_PHASE);
        sb_at(ctx, ZERO, GP, GP_RED_LEVEL);
        PSX_GOTO(ctx, 0x800515D0);
    }
    PSX_RESUME(0x800515D0)
    PSX_BLOCK(ctx, 0x800515D0, 4) {
        lbu_at(ctx, V0, GP, GP_GREY_LEVEL);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + GREY_STEP);
        sb_at(ctx, V0, GP, GP_GREY_LEVEL);
        PSX_GOTO(ctx, 0x800515E0);
    }
    PSX_RESUME(0x800515E0)
    PSX_BLOCK(ctx, 0x800515E0, 3) {
        // Both phases meet here. The bars are linked during the fade as well, where they still
        // have height 0 and y 240.
        li(ctx, S0, 0);
        la(ctx, S2, OT_ENTRY_20);
        PSX_GOTO(ctx, 0x800515EC);
    }
    PSX_RESUME(0x800515EC)
    PSX_BLOCK(ctx, 0x800515EC, 17) {
        SOUND_TRY(buffer_entry(ctx, S2));
        // The sprite is at buffer * 160 + letter * 20, with the 20 built as (letter * 4 + letter)
        // * 4. Buffer 1, letter 3 gives 160 + 60 = 220, address 0x8009678C.
        li(ctx, V1, CAPTION_LETTERS * SPRITE_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, A1);
        li(ctx, V1, reg(ctx, S0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        la(ctx, V1, CAPTION_SPRITES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 1); // jal
        // The increment sits in the delay slot, after the address is complete, so the loop test
        // already sees the next letter.
        li(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, LINK_PACKET, 0x80051630);
    }
    PSX_RESUME(0x80051630)
    PSX_BLOCK(ctx, 0x80051630, 3) {
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(CAPTION_LETTERS) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800515EC, 0x8005163C);
    }
    PSX_RESUME(0x8005163C)
    PSX_BLOCK(ctx, 0x8005163C, 13) {
        SOUND_TRY(buffer_entry(ctx, S2));
        // The draw mode offset is index * 12, as (index * 2 + index) * 4. It goes into the same
        // entry as the letters, and its place in the link order decides whether its texture page
        // applies to them.
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, CLOSING_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80051670);
    }
    PSX_RESUME(0x80051670)
    PSX_BLOCK(ctx, 0x80051670, 13) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        li(ctx, V1, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, A0);
        // buffer_entry does not fit here: the base goes into v1, which that helper overwrites with
        // the buffer size. v1 is free for it only after the multiplication.
        la(ctx, V1, OT_ENTRY_13);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, A1, BARS);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x800516A4);
    }
    PSX_RESUME(0x800516A4)
    PSX_BLOCK(ctx, 0x800516A4, 13) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        li(ctx, V1, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, A0);
        la(ctx, V1, OT_ENTRY_13);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        // index * 16 selects the copy within the bottom band: 0x80096830 for buffer 0 and
        // 0x80096840 for buffer 1.
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, A1, BOTTOM_BARS);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x800516D8);
    }
    PSX_RESUME(0x800516D8)
    PSX_BLOCK(ctx, 0x800516D8, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800516DC);
    }
    PSX_RESUME(0x800516DC)
    PSX_BLOCK(ctx, 0x800516DC, 6) {
        // The restore leaves v0 alone, so both the 0 for going on and the 1 for finished reach the
        // caller.
        SOUND_TRY(lw_at(ctx, RA, SP, 0x3C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x38));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x34));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x30));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
