// The side-selection screen's frame update: the closing fade, the changing letters and bars,
// the scrolling background and the links of every group of the current buffer copy.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

// Runs one frame of a selection screen on emulated CPU registers, block by block, each block named
// by its start address. The first part advances the closing fade, then texture coordinates,
// letters and bar positions are written into primitive packets, and the packets are linked into an
// ordering table between or after those writes. S0 holds the buffer index throughout and picks the
// packet copy and the table to use, so it must survive to the last link. The flags pointer in S4
// is given up while the name lists link and is reloaded from the stack before the bars need it.
constexpr uint32_t UPDATE_FRAME = 0x48;
// Two neighbouring stack bytes that the glyph lookup fills with a letter's U and V. They sit just
// above the 8-byte rectangle at SP + 0x10 and below the result word at SP + 0x1C.
constexpr int16_t STACK_U = 0x18, STACK_V = 0x19;
// Upper half for addresses just below 0x80080000. The low halves paired with it are negative
// because the CPU sign-extends 16-bit offsets: 0x8007BC94 becomes 0x80080000 - 0x436C.
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t FILL_RECT_LO = static_cast<int16_t>(0x8007BC94 - HI_0x8008);
constexpr int16_t DIGITS_LO = static_cast<int16_t>(0x8007BC90 - HI_0x8008);
// The two entries are 0x48 bytes apart, which is 18 table entries of 4 bytes. These are the
// addresses in the table of buffer 0; the first block adds the offset for the current buffer.
constexpr uint32_t OT_ENTRY_12 = 0x80081160, OT_ENTRY_30 = 0x800811A8;
constexpr int16_t GP_FADE_LEVEL = 0x678;    // 0x8007C024, byte
constexpr int16_t GP_FRAME_COUNTER = 0x48;  // 0x8007B9F4
// With a step of 8 an 8-bit level that starts at 0 wraps to exactly 0 after 32 steps, and that
// wrap is what ends the fade. A step that does not divide 256 would miss the zero on the first
// pass.
constexpr uint32_t FADE_SOUND = 0x0E, FADE_STEP = 8;
// One length byte per name, indexed by name number. It serves both the single shared name and the
// two name lists, so the bytes must match the number of letter packets laid out for each name.
constexpr uint32_t NAME_LENGTHS = 0x80096570;
constexpr uint32_t FIELD_TEXT_3 = 0x80072FA8, FIELD_TEXT_4 = 0x80072FB0;
// The two side texts lie 4 bytes apart and the letter loop reads three characters from whichever
// is chosen.
constexpr uint32_t SIDE_TEXT = 0x8007BC18, SIDE_TEXT_ALT = 0x8007BC1C;
constexpr uint32_t FIXED_DRAW_MODE_1 = 0x80096350, FIXED_DRAW_MODE_2 = 0x80096550;
// The second header group starts 0xF0 = 240 bytes after the first, which is two buffer copies of
// six 20-byte packets. The link loop relies on this distance to reach both groups from one
// pointer.
constexpr uint32_t HEADER_TEXT_1 = 0x80096370, HEADER_TEXT_2 = 0x80096460;
constexpr uint32_t NAME_RECORD = 0x80046880;
constexpr uint32_t GLYPH_8X8 = 0x8003D0A4;
constexpr uint32_t DIGIT_GLYPH = 0x80045C34;
constexpr uint32_t FILL_VRAM_RECT = 0x800692BC;
constexpr uint32_t RESET_GPU_LIBRARY = 0x80068D2C;

} // namespace

// One frame of the side-selection screen: a2 = game-state record, a3 = the done flags;
// v0 = 1 on the frame the closing fade ends.
// s0 = buffer, s1 = entry 12, s2 = entry 30, s3 = record, s4 = flags (the letter count of a
// name while the lists link), s5 / s7 = counters, s6 = element, fp = text or list position.
//@psx routine game_sound::update_selection_screen 0x8004ECB8:0xC74
//@psx game 0x8004ECB8 game_sound::update_selection_screen
//@psx game-resume 0x8004ED74 game_sound::update_selection_screen
//@psx game-resume 0x8004EDA4 game_sound::update_selection_screen
//@psx game-resume 0x8004EDAC game_sound::update_selection_screen
//@psx game-resume 0x8004EDB4 game_sound::update_selection_screen
//@psx game-resume 0x8004EE04 game_sound::update_selection_screen
//@psx game-resume 0x8004EE5C game_sound::update_selection_screen
//@psx game-resume 0x8004EEA4 game_sound::update_selection_screen
//@psx game-resume 0x8004EEC0 game_sound::update_selection_screen
//@psx game-resume 0x8004EF2C game_sound::update_selection_screen
//@psx game-resume 0x8004EF40 game_sound::update_selection_screen
//@psx game-resume 0x8004EF58 game_sound::update_selection_screen
//@psx game-resume 0x8004EFA0 game_sound::update_selection_screen
//@psx game-resume 0x8004EFBC game_sound::update_selection_screen
//@psx game-resume 0x8004F040 game_sound::update_selection_screen
//@psx game-resume 0x8004F0C4 game_sound::update_selection_screen
//@psx game-resume 0x8004F104 game_sound::update_selection_screen
//@psx game-resume 0x8004F18C game_sound::update_selection_screen
//@psx game-resume 0x8004F1E0 game_sound::update_selection_screen
//@psx game-resume 0x8004F21C game_sound::update_selection_screen
//@psx game-resume 0x8004F24C game_sound::update_selection_screen
//@psx game-resume 0x8004F26C game_sound::update_selection_screen
//@psx game-resume 0x8004F294 game_sound::update_selection_screen
//@psx game-resume 0x8004F2A0 game_sound::update_selection_screen
//@psx game-resume 0x8004F2D4 game_sound::update_selection_screen
//@psx game-resume 0x8004F418 game_sound::update_selection_screen
//@psx game-resume 0x8004F448 game_sound::update_selection_screen
//@psx game-resume 0x8004F464 game_sound::update_selection_screen
//@psx game-resume 0x8004F480 game_sound::update_selection_screen
//@psx game-resume 0x8004F4A0 game_sound::update_selection_screen
//@psx game-resume 0x8004F4BC game_sound::update_selection_screen
//@psx game-resume 0x8004F4D8 game_sound::update_selection_screen
//@psx game-resume 0x8004F4F4 game_sound::update_selection_screen
//@psx game-resume 0x8004F510 game_sound::update_selection_screen
//@psx game-resume 0x8004F52C game_sound::update_selection_screen
void update_selection_screen(CPUState* ctx)
{
    // Each block states its start address and instruction count, and the count has to agree with
    // the address of the next block: 31 instructions of 4 bytes lead from 0x8004ECB8 to
    // 0x8004ED34. An la counts as two, and steps() accounts for branches, jumps and nops that have
    // no other effect here. Adding or removing an operation upsets that balance.
    PSX_ROUTINE(ctx, UPDATE_SELECTION_SCREEN)
    PSX_BLOCK(ctx, 0x8004ECB8, 31) {
        open_frame(ctx, UPDATE_FRAME);
        // S0 to S7 go to SP + 0x20 up to SP + 0x3C, one word each. The epilogue reads the same
        // slots with the same formula, so the two loops must change together.
        for (uint32_t r = S0; r <= S7; ++r)
            SOUND_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x20 + 4 * (r - S0))));
        SOUND_TRY(sw_at(ctx, FP, SP, 0x40));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x44));
        // A2 and A3 are stored above this 0x48-byte frame, in the argument slots the caller
        // provides. The copy of A3 at SP + 0x54 is needed later, because S4 is reused as a letter
        // counter.
        SOUND_TRY(sw_at(ctx, A2, SP, 0x50));
        SOUND_TRY(sw_at(ctx, A3, SP, 0x54));
        // The return value lives in this stack word, starting at 0. Only the end of the fade
        // changes it, and the epilogue loads it into V0.
        SOUND_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        li(ctx, T0, HI_0x8008);
        // Copies the 8-byte fill rectangle to the stack, since the fill call at the end of the
        // fade is given the address of this copy.
        SOUND_TRY(lw_at(ctx, T1, T0, FILL_RECT_LO));
        SOUND_TRY(lw_at(ctx, T2, T0, FILL_RECT_LO + 4));
        SOUND_TRY(sw_at(ctx, T1, SP, 0x10));
        SOUND_TRY(sw_at(ctx, T2, SP, 0x14));
        li(ctx, S3, reg(ctx, A2));
        li(ctx, S4, reg(ctx, A3));
        // The buffer index is read once and kept in S0 for the whole frame. The packet groups hold
        // two copies, so it must be 0 or 1; a larger value would run past a group into whatever
        // follows it.
        SOUND_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        li(ctx, V0, DISPLAY_BUFFER_BYTES);
        // Moves both table entries to the current buffer by adding index * DISPLAY_BUFFER_BYTES.
        // From here on S1 and S2 are ready to pass as the first argument of every link call.
        rk::mult(ctx, S0, V0);
        mflo(ctx, V0);
        la(ctx, S1, OT_ENTRY_12);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        la(ctx, S2, OT_ENTRY_30);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, V0));
        PSX_GOTO(ctx, 0x8004ED34);
    }
    PSX_RESUME(0x8004ED34)
    PSX_BLOCK(ctx, 0x8004ED34, 4) {
        // The fade runs only when both flag bytes are exactly 1. If either side is still choosing,
        // control jumps to the link of the fade packet and its colour stays untouched.
        lbu_at(ctx, V0, S4, 0);
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004EDE8, 0x8004ED44);
    }
    PSX_RESUME(0x8004ED44)
    PSX_BLOCK(ctx, 0x8004ED44, 4) {
        lbu_at(ctx, V0, S4, 1);
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004EDE8, 0x8004ED54);
    }
    PSX_RESUME(0x8004ED54)
    PSX_BLOCK(ctx, 0x8004ED54, 4) {
        // A level of 0 means that the fade has not begun, so the sound is requested on the first
        // fade frame only. On later frames the level is nonzero and the call is skipped.
        lbu_at(ctx, V0, GP, GP_FADE_LEVEL);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004ED74, 0x8004ED64);
    }
    PSX_RESUME(0x8004ED64)
    PSX_BLOCK(ctx, 0x8004ED64, 4) {
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        steps(ctx, 1); // jal
        // The last argument is set after the jal because it belongs to the delay slot, which
        // executes before the callee starts. The same order appears at the other calls in this
        // routine.
        li(ctx, A2, FADE_SOUND);
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, 0x8004ED74, play_sound);
    }
    PSX_RESUME(0x8004ED74)
    PSX_BLOCK(ctx, 0x8004ED74, 7) {
        lbu_at(ctx, V0, GP, GP_FADE_LEVEL);
        steps(ctx, 1); // nop
        // The mask keeps the level in one byte, and the result is tested for the wrap. Starting at
        // 0, the level reads 8 after the first frame, 248 after the 31st, and 248 + 8 = 256
        // becomes 0 on the 32nd, which takes the finishing path.
        li(ctx, V0, reg(ctx, V0) + FADE_STEP);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        sb_at(ctx, V0, GP, GP_FADE_LEVEL);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004EDC4, 0x8004ED90);
    }
    PSX_RESUME(0x8004ED90)
    PSX_BLOCK(ctx, 0x8004ED90, 5) {
        // On the wrap, the rectangle copied at entry is filled with all three colour arguments at
        // 255, so the screen area ends fully white instead of falling back to the wrapped level of
        // 0.
        li(ctx, A0, reg(ctx, SP) + 0x10);
        li(ctx, A1, 255);
        li(ctx, A2, 255);
        steps(ctx, 1); // jal
        li(ctx, A3, 255);
        PSX_CALL(ctx, FILL_VRAM_RECT, 0x8004EDA4);
    }
    PSX_RESUME(0x8004EDA4)
    PSX_BLOCK(ctx, 0x8004EDA4, 2) {
        steps(ctx, 1); // jal
        // Waits for outstanding drawing before the graphics library is reset in the next block.
        // Resetting first could cut off the fill that was just requested.
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8004EDAC);
    }
    PSX_RESUME(0x8004EDAC)
    PSX_BLOCK(ctx, 0x8004EDAC, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, RESET_GPU_LIBRARY, 0x8004EDB4);
    }
    PSX_RESUME(0x8004EDB4)
    PSX_BLOCK(ctx, 0x8004EDB4, 4) {
        // Replaces the wrapped 0 with 255, so the packet below is still written at full brightness
        // and a further call would not start the sound again. From 255 the steps give 7, 15 and so
        // on back to 255, never 0, so a new fade needs the level to be set to 0 first.
        li(ctx, V0, 255);
        sb_at(ctx, V0, GP, GP_FADE_LEVEL);
        // Marks the frame as the last one. The routine does not leave early: the packets are still
        // linked and the flag is returned at the end.
        li(ctx, V0, 1);
        SOUND_TRY(sw_at(ctx, V0, SP, 0x1C));
        PSX_GOTO(ctx, 0x8004EDC4);
    }
    PSX_RESUME(0x8004EDC4)
    PSX_BLOCK(ctx, 0x8004EDC4, 9) {
        // The fade packet takes 24 bytes per buffer. Writing the level to bytes 4, 5 and 6 gives
        // equal red, green and blue, so the overlay is a grey that rises towards white.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x674));
        li(ctx, V1, 24);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        lbu_at(ctx, V1, GP, GP_FADE_LEVEL);
        sb_at(ctx, V1, V0, 4);
        sb_at(ctx, V1, V0, 5);
        sb_at(ctx, V1, V0, 6);
        PSX_GOTO(ctx, 0x8004EDE8);
    }
    PSX_RESUME(0x8004EDE8)
    PSX_BLOCK(ctx, 0x8004EDE8, 7) {
        // The fade packet is linked on every frame, even before the fade starts, and it is the
        // only one that goes to entry 30. The address is computed again because the path that
        // skips the fade arrives here without it.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x674));
        li(ctx, V1, 24);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, LINK_PACKET, 0x8004EE04);
    }
    PSX_RESUME(0x8004EE04)
    PSX_BLOCK(ctx, 0x8004EE04, 22) {
        // The remainder of the frame counter by 64 is the scroll position, so the background moves
        // one texel per frame in both directions and repeats after 64 frames. The pattern has to
        // repeat every 64 texels for the jump from 63 to 0 to go unnoticed.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        li(ctx, V1, 64);
        rk::div(ctx, V0, V1);
        mfhi(ctx, V0);
        SOUND_TRY(lw_at(ctx, A0, GP, 0x658));
        li(ctx, V1, 40);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        sb_at(ctx, V0, A0, 0x0C);
        sb_at(ctx, V0, A0, 0x0D);
        // Byte arithmetic makes -88 the same as +168, and -96 below the same as +160, so the four
        // corners span a window of 168 by 160 texels. At position 10 U runs from 10 to 178 and V
        // from 10 to 170; at 63 the far edges are 231 and 223, still within a byte.
        li(ctx, V1, reg(ctx, V0) - 88);
        sb_at(ctx, V1, A0, 0x14);
        sb_at(ctx, V0, A0, 0x15);
        sb_at(ctx, V0, A0, 0x1C);
        li(ctx, T0, reg(ctx, V0) - 96);
        sb_at(ctx, T0, A0, 0x1D);
        sb_at(ctx, V1, A0, 0x24);
        sb_at(ctx, T0, A0, 0x25);
        // The shared selection is read as a signed byte and passed to the record lookup. The
        // pointer that comes back in V0 is used as the start of the name's characters.
        rk::lb(ctx, A0, S3, REC_SHARED, true);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, NAME_RECORD, 0x8004EE5C);
    }
    PSX_RESUME(0x8004EE5C)
    PSX_BLOCK(ctx, 0x8004EE5C, 13) {
        // V0 has to be moved to FP before anything else, since the next loads overwrite it and the
        // letter loop makes calls that need not preserve it.
        li(ctx, FP, reg(ctx, V0));
        rk::lb(ctx, V1, S3, REC_SHARED, true);
        li(ctx, A0, hi_part(NAME_LENGTHS));
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        // The number of letters comes from the length table, not from a terminator in the text.
        // The packets take 144 bytes per buffer, 16 each, so a name may have at most 9 letters
        // before it spills out of its copy.
        lbu_at(ctx, S7, A0, static_cast<int16_t>(NAME_LENGTHS & 0xFFFF));
        SOUND_TRY(lw_at(ctx, V0, GP, 0x648));
        li(ctx, V1, 144);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S5, 0);
        // The loop below tests its count at the bottom, so an empty name must be skipped here or
        // one letter would still be written and linked.
        steps(ctx, 2); // beqz s7; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x8004EED4, 0x8004EE90);
    }
    PSX_RESUME(0x8004EE90)
    PSX_BLOCK(ctx, 0x8004EE90, 5) {
        li(ctx, V0, reg(ctx, FP) + reg(ctx, S5));
        lbu_at(ctx, A0, V0, 0);
        // The lookup gets the character and the addresses of the two stack bytes, and delivers the
        // texture position through them.
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, GLYPH_8X8, 0x8004EEA4);
    }
    PSX_RESUME(0x8004EEA4)
    PSX_BLOCK(ctx, 0x8004EEA4, 7) {
        // The coordinates are copied into bytes 0x0C and 0x0D of the packet before it is linked.
        // Only the letter's image changes here; its screen position is left as it was.
        lbu_at(ctx, V0, SP, STACK_U);
        lbu_at(ctx, V1, SP, STACK_V);
        sb_at(ctx, V0, S6, 0x0C);
        sb_at(ctx, V1, S6, 0x0D);
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, LINK_PACKET, 0x8004EEC0);
    }
    PSX_RESUME(0x8004EEC0)
    PSX_BLOCK(ctx, 0x8004EEC0, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        // Packet and character advance together, 16 bytes and one letter at a time. Packets beyond
        // the name's length are not linked, so leftovers of a longer name do not show.
        li(ctx, S6, reg(ctx, S6) + 16);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004EE90, 0x8004EED4);
    }
    PSX_RESUME(0x8004EED4)
    PSX_BLOCK(ctx, 0x8004EED4, 4) {
        // Mode 3 has no option field, so neither digits nor a word is linked. The same test
        // further down drops a group of four packets as well.
        lbu_at(ctx, V0, S3, REC_MODE);
        li(ctx, V1, 3);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004EFD0, 0x8004EEE4);
    }
    PSX_RESUME(0x8004EEE4)
    PSX_BLOCK(ctx, 0x8004EEE4, 4) {
        // The option byte is signed. Values 3 and 4 are shown as words, 0 to 2 as digits.
        rk::lb(ctx, V0, S3, REC_OPTION, true);
        li(ctx, V1, 3);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004EF60, 0x8004EEF4);
    }
    PSX_RESUME(0x8004EEF4)
    PSX_BLOCK(ctx, 0x8004EEF4, 3) {
        li(ctx, V1, 4);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004EF70, 0x8004EF00);
    }
    PSX_RESUME(0x8004EF00)
    PSX_BLOCK(ctx, 0x8004EF00, 3) {
        // The comparison is unsigned, so a negative option such as -1 becomes 0xFFFFFFFF and fails
        // it like 5 or more does. Such values skip the field entirely and never index the digit
        // table.
        li(ctx, V1, reg(ctx, V0) < 3 ? 1 : 0);
        steps(ctx, 2); // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8004EFD0, 0x8004EF0C);
    }
    PSX_RESUME(0x8004EF0C)
    PSX_BLOCK(ctx, 0x8004EF0C, 8) {
        SOUND_TRY(lw_at(ctx, A0, GP, 0x650));
        // Shifting by 5 selects the 32-byte copy of the current buffer, which holds two 16-byte
        // packets. The option then picks one byte from the digit table as the second argument of
        // the glyph call.
        li(ctx, V1, reg(ctx, S0) << 5);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, V1, HI_0x8008);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lbu_at(ctx, A1, V1, DIGITS_LO);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004EF2C);
    }
    PSX_RESUME(0x8004EF2C)
    PSX_BLOCK(ctx, 0x8004EF2C, 5) {
        // The packet address is worked out again after each call, because A0, V0 and V1 are not
        // preserved across calls.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x650));
        li(ctx, V1, reg(ctx, S0) << 5);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004EF40);
    }
    PSX_RESUME(0x8004EF40)
    PSX_BLOCK(ctx, 0x8004EF40, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x650));
        li(ctx, V1, reg(ctx, S0) << 5);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        // The second packet of the pair follows 16 bytes after the first, and both are linked for
        // a single option value.
        li(ctx, A1, reg(ctx, A1) + 16);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004EF58);
    }
    PSX_RESUME(0x8004EF58)
    PSX_BLOCK(ctx, 0x8004EF58, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8004EFD0);
    }
    PSX_RESUME(0x8004EF60)
    PSX_BLOCK(ctx, 0x8004EF60, 4) {
        la(ctx, FP, FIELD_TEXT_3);
        steps(ctx, 1); // j
        // Sets the letter count in the jump's delay slot. Eight letters fill the 128-byte packet
        // copy completely, at 16 bytes each.
        li(ctx, S7, 8);
        PSX_GOTO(ctx, 0x8004EF7C);
    }
    PSX_RESUME(0x8004EF70)
    PSX_BLOCK(ctx, 0x8004EF70, 3) {
        la(ctx, FP, FIELD_TEXT_4);
        // Five letters use only the first five packets of the copy. The last three are not linked
        // this frame, whatever they still contain.
        li(ctx, S7, 5);
        PSX_GOTO(ctx, 0x8004EF7C);
    }
    PSX_RESUME(0x8004EF7C)
    PSX_BLOCK(ctx, 0x8004EF7C, 4) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x654));
        // Both words share one packet group, 128 bytes per buffer. No check for an empty text is
        // needed before the loop, as the count is either 8 or 5 on the two ways in.
        li(ctx, V1, reg(ctx, S0) << 7);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004EF8C);
    }
    PSX_RESUME(0x8004EF8C)
    PSX_BLOCK(ctx, 0x8004EF8C, 5) {
        li(ctx, V0, reg(ctx, FP) + reg(ctx, S5));
        lbu_at(ctx, A0, V0, 0);
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, GLYPH_8X8, 0x8004EFA0);
    }
    PSX_RESUME(0x8004EFA0)
    PSX_BLOCK(ctx, 0x8004EFA0, 7) {
        lbu_at(ctx, V0, SP, STACK_U);
        lbu_at(ctx, V1, SP, STACK_V);
        sb_at(ctx, V0, S6, 0x0C);
        sb_at(ctx, V1, S6, 0x0D);
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, LINK_PACKET, 0x8004EFBC);
    }
    PSX_RESUME(0x8004EFBC)
    PSX_BLOCK(ctx, 0x8004EFBC, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, S6, reg(ctx, S6) + 16);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004EF8C, 0x8004EFD0);
    }
    PSX_RESUME(0x8004EFD0)
    PSX_BLOCK(ctx, 0x8004EFD0, 1) {
        // S5 becomes the side number for the next loops. Both the skipped field and the finished
        // word loop arrive here, so it has to be cleared on this common path.
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004EFD4);
    }
    PSX_RESUME(0x8004EFD4)
    PSX_BLOCK(ctx, 0x8004EFD4, 8) {
        // Side data is found at side * SIDE_BLOCK_BYTES from the start of the record. A value of 1
        // in the tested byte selects the alternative text at once.
        li(ctx, V1, SIDE_BLOCK_BYTES);
        rk::mult(ctx, S5, V1);
        mflo(ctx, V1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S3));
        lbu_at(ctx, V0, V1, REC_SIDE0 + SIDE_COMPUTER);
        li(ctx, V1, 1);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004F010, 0x8004EFF4);
    }
    PSX_RESUME(0x8004EFF4)
    PSX_BLOCK(ctx, 0x8004EFF4, 4) {
        // Outside mode 3, a side whose byte is not 1 gets the normal text. In mode 3 the side
        // number decides: side 1 takes the alternative text even though its byte is not 1, and
        // side 0 keeps the normal one.
        lbu_at(ctx, V0, S3, REC_MODE);
        li(ctx, V1, 3);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004F020, 0x8004F004);
    }
    PSX_RESUME(0x8004F004)
    PSX_BLOCK(ctx, 0x8004F004, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2); // bne s5, v1; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != reg(ctx, V1), 0x8004F020, 0x8004F010);
    }
    PSX_RESUME(0x8004F010)
    PSX_BLOCK(ctx, 0x8004F010, 4) {
        la(ctx, FP, SIDE_TEXT_ALT);
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8004F028);
    }
    PSX_RESUME(0x8004F020)
    PSX_BLOCK(ctx, 0x8004F020, 2) {
        la(ctx, FP, SIDE_TEXT);
        PSX_GOTO(ctx, 0x8004F028);
    }
    PSX_RESUME(0x8004F028)
    PSX_BLOCK(ctx, 0x8004F028, 1) {
        // S7 counts the letters of one side while S5 keeps the side, so it restarts for each side.
        li(ctx, S7, 0);
        PSX_GOTO(ctx, 0x8004F02C);
    }
    PSX_RESUME(0x8004F02C)
    PSX_BLOCK(ctx, 0x8004F02C, 5) {
        li(ctx, V0, reg(ctx, FP) + reg(ctx, S7));
        lbu_at(ctx, A0, V0, 0);
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1); // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, GLYPH_8X8, 0x8004F040);
    }
    PSX_RESUME(0x8004F040)
    PSX_BLOCK(ctx, 0x8004F040, 18) {
        // The packet number is buffer * 6 + side * 3 + letter, then times 16 for bytes. Buffer 1,
        // side 1, letter 2 gives 6 + 3 + 2 = 11, or byte 176, the last of the twelve packets.
        li(ctx, V0, reg(ctx, S0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, S5) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S5));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S7));
        li(ctx, V0, reg(ctx, V0) << 4);
        SOUND_TRY(lw_at(ctx, V1, GP, 0x684));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        lbu_at(ctx, A0, SP, STACK_U);
        lbu_at(ctx, A1, SP, STACK_V);
        sb_at(ctx, A0, V0, 0x0C);
        sb_at(ctx, A1, V0, 0x0D);
        li(ctx, S7, reg(ctx, S7) + 1);
        li(ctx, V1, sreg(ctx, S7) < 3 ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004F02C, 0x8004F088);
    }
    PSX_RESUME(0x8004F088)
    PSX_BLOCK(ctx, 0x8004F088, 4) {
        // This part only writes coordinates. Linking waits until both sides are done and then
        // covers the six packets in one run.
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004EFD4, 0x8004F098);
    }
    PSX_RESUME(0x8004F098)
    PSX_BLOCK(ctx, 0x8004F098, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x684));
        // One copy is 96 bytes, six packets of 16, which matches the buffer * 6 term used when the
        // letters were written.
        li(ctx, V1, 96);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S7, 6);
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F0B4);
    }
    PSX_RESUME(0x8004F0B4)
    PSX_BLOCK(ctx, 0x8004F0B4, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S6));
        steps(ctx, 1); // jal
        // The pointer moves on in the delay slot, after A1 has taken the current packet. Moving
        // this step before the copy to A1 would skip the first packet and link one past the end.
        li(ctx, S6, reg(ctx, S6) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F0C4);
    }
    PSX_RESUME(0x8004F0C4)
    PSX_BLOCK(ctx, 0x8004F0C4, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F0B4, 0x8004F0D8);
    }
    PSX_RESUME(0x8004F0D8)
    PSX_BLOCK(ctx, 0x8004F0D8, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x680));
        // A fixed group of four 16-byte packets per buffer, linked without changing their
        // contents.
        li(ctx, V1, 64);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S7, 4);
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F0F4);
    }
    PSX_RESUME(0x8004F0F4)
    PSX_BLOCK(ctx, 0x8004F0F4, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S6));
        steps(ctx, 1); // jal
        li(ctx, S6, reg(ctx, S6) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F104);
    }
    PSX_RESUME(0x8004F104)
    PSX_BLOCK(ctx, 0x8004F104, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F0F4, 0x8004F118);
    }
    PSX_RESUME(0x8004F118)
    PSX_BLOCK(ctx, 0x8004F118, 1) {
        // S5 now selects one of the two name lists, S7 the name within it, and FP the letter
        // position counted from the start of the list.
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F11C);
    }
    PSX_RESUME(0x8004F11C)
    PSX_BLOCK(ctx, 0x8004F11C, 2) {
        // The letter position restarts for each list, because the list offset is added separately
        // when the packet address is formed.
        li(ctx, FP, 0);
        li(ctx, S7, 0);
        PSX_GOTO(ctx, 0x8004F124);
    }
    PSX_RESUME(0x8004F124)
    PSX_BLOCK(ctx, 0x8004F124, 8) {
        li(ctx, V0, hi_part(NAME_LENGTHS));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S7));
        // S4 takes the letter count and so loses the flags pointer until it is reloaded after both
        // lists.
        lbu_at(ctx, S4, V0, static_cast<int16_t>(NAME_LENGTHS & 0xFFFF));
        // Only names with a number below the signed count are linked. With a count of 12, names 0
        // to 11 appear and name 12 is passed over.
        SOUND_TRY(lh_at(ctx, V1, S3, REC_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V1, sreg(ctx, S7) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004F150, 0x8004F144);
    }
    PSX_RESUME(0x8004F144)
    PSX_BLOCK(ctx, 0x8004F144, 3) {
        // A name that is not shown still moves the position by its length, so FP keeps matching
        // the fixed layout of letters in the packet group.
        li(ctx, FP, reg(ctx, FP) + reg(ctx, S4));
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8004F19C);
    }
    PSX_RESUME(0x8004F150)
    PSX_BLOCK(ctx, 0x8004F150, 2) {
        // The letter loop counts down and tests at the end. Entering it with 0 would decrement to
        // -1 and keep linking far beyond the list.
        steps(ctx, 2); // beqz s4; nop
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x8004F19C, 0x8004F158);
    }
    PSX_RESUME(0x8004F158)
    PSX_BLOCK(ctx, 0x8004F158, 13) {
        // Each list has 69 letter packets per buffer, and the two buffer copies of one list lie
        // together, giving 138 per list. List 1, buffer 1, letter 68 is packet 138 + 69 + 68 =
        // 275, at byte 4400. The list comes before the buffer here, unlike the side letters above.
        li(ctx, V0, 138);
        rk::mult(ctx, S5, V0);
        mflo(ctx, V0);
        li(ctx, V1, 69);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, FP));
        li(ctx, V0, reg(ctx, V0) << 4);
        SOUND_TRY(lw_at(ctx, V1, GP, 0x63C));
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F18C);
    }
    PSX_RESUME(0x8004F18C)
    PSX_BLOCK(ctx, 0x8004F18C, 4) {
        // Position goes up while the remaining count goes down, so FP ends on the first letter of
        // the next name without further correction.
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, S4, reg(ctx, S4) - 1);
        steps(ctx, 2); // bnez s4; nop
        PSX_BRANCH(ctx, reg(ctx, S4) != 0, 0x8004F158, 0x8004F19C);
    }
    PSX_RESUME(0x8004F19C)
    PSX_BLOCK(ctx, 0x8004F19C, 4) {
        li(ctx, S7, reg(ctx, S7) + 1);
        // The loop passes over 13 names whatever the count is; the test inside decides which ones
        // are linked. The length table needs at least 13 entries.
        li(ctx, V0, sreg(ctx, S7) < 13 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F124, 0x8004F1AC);
    }
    PSX_RESUME(0x8004F1AC)
    PSX_BLOCK(ctx, 0x8004F1AC, 4) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F11C, 0x8004F1BC);
    }
    PSX_RESUME(0x8004F1BC)
    PSX_BLOCK(ctx, 0x8004F1BC, 9) {
        // Restores the flags pointer from the caller's argument slot, since S4 is 0 or a name
        // length at this point. The bar loop below reads through S4 and would use a wrong address
        // without it.
        SOUND_TRY(lw_at(ctx, S4, SP, 0x54));
        // Three times the index, shifted by 2, is index * 12, the size of one draw-mode packet.
        // Links to the same entry decide the drawing order among its packets, so this packet must
        // keep its place between the groups.
        li(ctx, V1, reg(ctx, S0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, FIXED_DRAW_MODE_2);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F1E0);
    }
    PSX_RESUME(0x8004F1E0)
    PSX_BLOCK(ctx, 0x8004F1E0, 4) {
        // In mode 3 these four packets are left out, in step with the option field that was
        // skipped earlier.
        lbu_at(ctx, V0, S3, REC_MODE);
        li(ctx, V1, 3);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004F230, 0x8004F1F0);
    }
    PSX_RESUME(0x8004F1F0)
    PSX_BLOCK(ctx, 0x8004F1F0, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x64C));
        // One copy is 80 bytes, four packets of 20, hence the step of 20 in the loop instead of
        // the 16 used for letters.
        li(ctx, V1, 80);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S7, 4);
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F20C);
    }
    PSX_RESUME(0x8004F20C)
    PSX_BLOCK(ctx, 0x8004F20C, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S6));
        steps(ctx, 1); // jal
        li(ctx, S6, reg(ctx, S6) + 20);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F21C);
    }
    PSX_RESUME(0x8004F21C)
    PSX_BLOCK(ctx, 0x8004F21C, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F20C, 0x8004F230);
    }
    PSX_RESUME(0x8004F230)
    PSX_BLOCK(ctx, 0x8004F230, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x644));
        li(ctx, V1, 20);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F24C);
    }
    PSX_RESUME(0x8004F24C)
    PSX_BLOCK(ctx, 0x8004F24C, 8) {
        // This group keeps the two buffer copies of its first packet together, 40 bytes, followed
        // by the two copies of the second. Adding 40 after the buffer offset therefore reaches the
        // second packet in the same buffer.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x644));
        li(ctx, V1, 20);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A1, reg(ctx, A1) + 40);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F26C);
    }
    PSX_RESUME(0x8004F26C)
    PSX_BLOCK(ctx, 0x8004F26C, 7) {
        // Six packets of 20 bytes make 120 per buffer. S6 walks the first header group and also
        // serves as the base for the second.
        li(ctx, V0, 120);
        rk::mult(ctx, S0, V0);
        mflo(ctx, V0);
        la(ctx, S6, HEADER_TEXT_1);
        li(ctx, S6, reg(ctx, S6) + reg(ctx, V0));
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F288);
    }
    PSX_RESUME(0x8004F288)
    PSX_BLOCK(ctx, 0x8004F288, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F294);
    }
    PSX_RESUME(0x8004F294)
    PSX_BLOCK(ctx, 0x8004F294, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        // Links the matching packet of the second group, 240 bytes further on, so the two groups
        // alternate in the list. The offset already contains the buffer, because S6 does.
        li(ctx, A1, reg(ctx, S6) + (HEADER_TEXT_2 - HEADER_TEXT_1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F2A0);
    }
    PSX_RESUME(0x8004F2A0)
    PSX_BLOCK(ctx, 0x8004F2A0, 5) {
        li(ctx, S6, reg(ctx, S6) + 20);
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < 6 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F288, 0x8004F2B4);
    }
    PSX_RESUME(0x8004F2B4)
    PSX_BLOCK(ctx, 0x8004F2B4, 8) {
        // Again 12 bytes per buffer, now for the other draw-mode packet, linked after the header
        // groups.
        li(ctx, V1, reg(ctx, S0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, FIXED_DRAW_MODE_1);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F2D4);
    }
    PSX_RESUME(0x8004F2D4)
    PSX_BLOCK(ctx, 0x8004F2D4, 1) {
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F2D8);
    }
    PSX_RESUME(0x8004F2D8)
    PSX_BLOCK(ctx, 0x8004F2D8, 5) {
        // The flag of side S5 is read directly as byte S5 of the flags. A finished side keeps the
        // full level 255, which is set in the delay slot and therefore holds on both ways out of
        // the branch.
        li(ctx, V0, reg(ctx, S4) + reg(ctx, S5));
        lbu_at(ctx, V0, V0, 0);
        li(ctx, V1, 1);
        steps(ctx, 1); // beq v0, v1
        li(ctx, T4, 255);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004F304, 0x8004F2EC);
    }
    PSX_RESUME(0x8004F2EC)
    PSX_BLOCK(ctx, 0x8004F2EC, 5) {
        // While a side is unfinished, odd frames keep 255 and even frames drop to 128, so its bar
        // flickers from frame to frame. It turns steady as soon as the flag becomes 1.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F304, 0x8004F300);
    }
    PSX_RESUME(0x8004F300)
    PSX_BLOCK(ctx, 0x8004F300, 1) {
        li(ctx, T4, 128);
        PSX_GOTO(ctx, 0x8004F304);
    }
    PSX_RESUME(0x8004F304)
    PSX_BLOCK(ctx, 0x8004F304, 5) {
        // T5 is a vertical offset that grows as the list gets shorter: 0 for 13 or more names, 10
        // for exactly 12 and 20 for fewer. It has to agree with where the names themselves are
        // placed, or the bar would sit beside its name.
        SOUND_TRY(lh_at(ctx, V0, S3, REC_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V1, sreg(ctx, V0) < 13 ? 1 : 0);
        steps(ctx, 1); // beqz v1
        li(ctx, T5, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8004F32C, 0x8004F318);
    }
    PSX_RESUME(0x8004F318)
    PSX_BLOCK(ctx, 0x8004F318, 4) {
        li(ctx, T5, 10);
        // Exactly 12 names keep the offset of 10 set just above; any smaller count goes on to
        // replace it with 20.
        li(ctx, V1, 12);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004F32C, 0x8004F328);
    }
    PSX_RESUME(0x8004F328)
    PSX_BLOCK(ctx, 0x8004F328, 1) {
        li(ctx, T5, 20);
        PSX_GOTO(ctx, 0x8004F32C);
    }
    PSX_RESUME(0x8004F32C)
    PSX_BLOCK(ctx, 0x8004F32C, 45) {
        li(ctx, V1, SIDE_BLOCK_BYTES);
        rk::mult(ctx, S5, V1);
        mflo(ctx, V1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S3));
        // The selected row is a signed byte, and three times the row shifted by 2 makes 12 pixels
        // per row. With row 3 and 12 names the top is 36 + 10 + 49 = 95 and the bottom 105, so a
        // bar is 10 pixels high.
        rk::lb(ctx, V0, V1, REC_SIDE0 + SIDE_SELECTION, true);
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T5));
        li(ctx, T6, reg(ctx, V1) + 49);
        li(ctx, T7, reg(ctx, V1) + 59);
        // Adding side * 32 and side * 128 gives side * 160 without a multiplication. Side 0 spans
        // x from 42 to 118 and side 1 from 202 to 278, both 76 pixels wide.
        li(ctx, V0, reg(ctx, S5) << 5);
        li(ctx, V1, reg(ctx, S5) << 7);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, T8, reg(ctx, V0) + 42);
        li(ctx, T9, reg(ctx, V0) + 118);
        SOUND_TRY(lw_at(ctx, A0, GP, 0x640));
        // The bar packets are grouped by side, with two 24-byte buffer copies each, so side 1
        // starts at byte 48. The links below use the same layout.
        li(ctx, V0, reg(ctx, S5) << 1);
        li(ctx, V1, 24);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V0);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        // Both buffer copies receive the new position and colour, not just the current one. The
        // corners are written as top left, top right, bottom left, bottom right, and only the
        // green byte carries the level.
        for (int16_t c = 0; c < 2; ++c) {
            const int16_t o = static_cast<int16_t>(24 * c);
            SOUND_TRY(sh_at(ctx, T8, A0, o + 0x08));
            SOUND_TRY(sh_at(ctx, T6, A0, o + 0x0A));
            SOUND_TRY(sh_at(ctx, T9, A0, o + 0x0C));
            SOUND_TRY(sh_at(ctx, T6, A0, o + 0x0E));
            SOUND_TRY(sh_at(ctx, T8, A0, o + 0x10));
            SOUND_TRY(sh_at(ctx, T7, A0, o + 0x12));
            SOUND_TRY(sh_at(ctx, T9, A0, o + 0x14));
            SOUND_TRY(sh_at(ctx, T7, A0, o + 0x16));
            sb_at(ctx, ZERO, A0, o + 4);
            sb_at(ctx, T4, A0, o + 5);
            sb_at(ctx, ZERO, A0, o + 6);
        }
        // The bar loop makes no calls, which is why the level and coordinates can stay in
        // temporary registers across its blocks.
        li(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0x8004F3E0);
    }
    PSX_RESUME(0x8004F3E0)
    PSX_BLOCK(ctx, 0x8004F3E0, 3) {
        li(ctx, V0, sreg(ctx, S5) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F2D8, 0x8004F3EC);
    }
    PSX_RESUME(0x8004F3EC)
    PSX_BLOCK(ctx, 0x8004F3EC, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x67C));
        // Two packets of 36 bytes per buffer, so the loop steps by 36 and one copy takes 72.
        li(ctx, V1, 72);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, S6, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S7, 2);
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8004F408);
    }
    PSX_RESUME(0x8004F408)
    PSX_BLOCK(ctx, 0x8004F408, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S6));
        steps(ctx, 1); // jal
        li(ctx, S6, reg(ctx, S6) + 36);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F418);
    }
    PSX_RESUME(0x8004F418)
    PSX_BLOCK(ctx, 0x8004F418, 5) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S7) ? 1 : 0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F408, 0x8004F42C);
    }
    PSX_RESUME(0x8004F42C)
    PSX_BLOCK(ctx, 0x8004F42C, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x66C));
        li(ctx, V1, 20);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F448);
    }
    PSX_RESUME(0x8004F448)
    PSX_BLOCK(ctx, 0x8004F448, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x670));
        // At 12 bytes per buffer this packet is smaller than its neighbours. It is linked right
        // before the selection bars and must keep that place, as the shared table entry makes link
        // order matter.
        li(ctx, V1, 12);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F464);
    }
    PSX_RESUME(0x8004F464)
    PSX_BLOCK(ctx, 0x8004F464, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x640));
        li(ctx, V1, 24);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F480);
    }
    PSX_RESUME(0x8004F480)
    PSX_BLOCK(ctx, 0x8004F480, 8) {
        // Side 0's bar for the current buffer. It is linked only now, after the loop above has
        // updated position and level, so the frame shows the present selection.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x640));
        li(ctx, V1, 24);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        // Skips both buffer copies of side 0, 2 * 24 = 48 bytes, to reach side 1's bar in the same
        // buffer.
        li(ctx, A1, reg(ctx, A1) + 48);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F4A0);
    }
    PSX_RESUME(0x8004F4A0)
    PSX_BLOCK(ctx, 0x8004F4A0, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x664));
        // Each remaining group has one packet per buffer, and the multiplier is the size of that
        // packet. The sizes differ from group to group, so a multiplier cannot be carried over
        // from one to the next.
        li(ctx, V1, 16);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F4BC);
    }
    PSX_RESUME(0x8004F4BC)
    PSX_BLOCK(ctx, 0x8004F4BC, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x668));
        li(ctx, V1, 36);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F4D8);
    }
    PSX_RESUME(0x8004F4D8)
    PSX_BLOCK(ctx, 0x8004F4D8, 7) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x660));
        li(ctx, V1, 12);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F4F4);
    }
    PSX_RESUME(0x8004F4F4)
    PSX_BLOCK(ctx, 0x8004F4F4, 7) {
        // The background packet, whose texture window was moved near the start of the frame. It
        // uses the same 40-byte stride as that update, so the copy linked is the copy just
        // changed.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x658));
        li(ctx, V1, 40);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F510);
    }
    PSX_RESUME(0x8004F510)
    PSX_BLOCK(ctx, 0x8004F510, 7) {
        // The last link of the frame, a 12-byte packet placed straight after the background in the
        // same table entry.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x65C));
        li(ctx, V1, 12);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004F52C);
    }
    PSX_RESUME(0x8004F52C)
    PSX_BLOCK(ctx, 0x8004F52C, 13) {
        // Fetches the result before the frame is released. It is 0 on ordinary frames and 1 when
        // the fade wrapped during this call.
        SOUND_TRY(lw_at(ctx, V0, SP, 0x1C));
        // Restores the registers from the slots used at entry, which gives the caller back its own
        // S0 to S7 after their use here as index, pointers and counters.
        for (uint32_t r = S0; r <= S7; ++r)
            SOUND_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x20 + 4 * (r - S0))));
        SOUND_TRY(lw_at(ctx, FP, SP, 0x40));
        SOUND_TRY(lw_at(ctx, RA, SP, 0x44));
        steps(ctx, 1); // jr ra
        // The stack is released in the delay slot of the return, so the loads above must come
        // first while SP still points at this frame.
        close_frame(ctx, UPDATE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
