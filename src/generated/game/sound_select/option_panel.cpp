// The option panel of the side-selection screen: one frame links its texts, applies the pad
// to the two levels, the row index and the two-way option, and places the digits and cursors.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

// Six saved words at 0x10 to 0x24 fill the frame exactly to 0x28. The first 16 bytes stay free
// because the MIPS calling convention lets a callee use them as its argument area.
constexpr uint32_t PANEL_FRAME = 0x28;
constexpr uint32_t OT_ENTRY_30 = 0x800811A8;
constexpr uint32_t PANEL_DRAW_MODES = 0x80096550;
// Upper half for the absolute addresses below, paired with a signed 16-bit offset. Those addresses
// have bit 15 set in their low half, so the offset is negative and the base must be one step
// higher than 0x8007. For LEVEL0, 0x80080000 - 0x347C = 0x8007CB84.
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t LEVEL0_LO = static_cast<int16_t>(0x8007CB84 - HI_0x8008);
constexpr int16_t LEVEL1_LO = static_cast<int16_t>(0x8007CE54 - HI_0x8008);
// The row tables hold halfwords indexed by the panel row, so an entry is at table + 2 * row. Row 1
// reads x at 0x8007BC26, y at 0x8007BC2E and width at 0x8007BC36.
constexpr int16_t ROW_X_LO = static_cast<int16_t>(0x8007BC24 - HI_0x8008);
constexpr int16_t ROW_Y_LO = static_cast<int16_t>(0x8007BC2C - HI_0x8008);
constexpr int16_t ROW_W_LO = static_cast<int16_t>(0x8007BC34 - HI_0x8008);
// The option tables lie 4 bytes apart, which leaves room for exactly two halfwords in the x table.
// The index must therefore be 0 or 1, as index 2 would read the first width as an x.
constexpr int16_t OPTION_X_LO = static_cast<int16_t>(0x8007BC3C - HI_0x8008);
constexpr int16_t OPTION_W_LO = static_cast<int16_t>(0x8007BC40 - HI_0x8008);
constexpr int16_t GP_PANEL_ROW = 0x274;      // 0x8007BC20
constexpr int16_t GP_TWO_WAY_OPTION = 0x3E2; // 0x8007BD8E, half
// The digit names count rows from 1 while the stored panel row counts from 0. ROW1_DIGIT shows
// LEVEL0, which is edited on row 0, and ROW2_DIGIT shows LEVEL1, which is edited on row 1.
constexpr int16_t GP_ROW1_DIGIT = 0x694;     // 0x8007C040
constexpr int16_t GP_ROW2_DIGIT = 0x6A4;     // 0x8007C050
constexpr int16_t GP_OPTION_CURSOR = 0x6B8;  // 0x8007C064
constexpr int16_t GP_ROW_CURSOR = 0x6BC;     // 0x8007C068
constexpr int16_t INPUT_NEW_BUTTONS = 0xE;
// The option cursor has a fixed y, since both choices sit on one line and differ only in x and
// width. The row cursor takes its y from a table and only its height is fixed.
constexpr uint32_t ROW_CURSOR_H = 12, OPTION_CURSOR_Y = 119, OPTION_CURSOR_H = 10;
constexpr uint32_t DIGIT_GLYPH = 0x80045C34;

} // namespace

// One frame of the option panel for input record a0.
// s0 = input, s1 = entry 30 of the current buffer, s2 = buffer index, s3 = packet, s4 = count.
//@psx routine game_sound::option_panel_step 0x8004F92C:0x7FC
//@psx game 0x8004F92C game_sound::option_panel_step
//@psx game-resume 0x8004F990 game_sound::option_panel_step
//@psx game-resume 0x8004F9C8 game_sound::option_panel_step
//@psx game-resume 0x8004FA00 game_sound::option_panel_step
//@psx game-resume 0x8004FA38 game_sound::option_panel_step
//@psx game-resume 0x8004FA70 game_sound::option_panel_step
//@psx game-resume 0x8004FAA8 game_sound::option_panel_step
//@psx game-resume 0x8004FAE0 game_sound::option_panel_step
//@psx game-resume 0x8004FB18 game_sound::option_panel_step
//@psx game-resume 0x8004FB50 game_sound::option_panel_step
//@psx game-resume 0x8004FB88 game_sound::option_panel_step
//@psx game-resume 0x8004FBC0 game_sound::option_panel_step
//@psx game-resume 0x8004FBF8 game_sound::option_panel_step
//@psx game-resume 0x8004FC30 game_sound::option_panel_step
//@psx game-resume 0x8004FC68 game_sound::option_panel_step
//@psx game-resume 0x8004FCA0 game_sound::option_panel_step
//@psx game-resume 0x8004FCD8 game_sound::option_panel_step
//@psx game-resume 0x8004FD10 game_sound::option_panel_step
//@psx game-resume 0x8004FE4C game_sound::option_panel_step
//@psx game-resume 0x8004FE70 game_sound::option_panel_step
//@psx game-resume 0x8004FE94 game_sound::option_panel_step
//@psx game-resume 0x8004FEB8 game_sound::option_panel_step
//@psx game-resume 0x8004FECC game_sound::option_panel_step
//@psx game-resume 0x8004FEE0 game_sound::option_panel_step
//@psx game-resume 0x80050048 game_sound::option_panel_step
//@psx game-resume 0x8005005C game_sound::option_panel_step
//@psx game-resume 0x8005007C game_sound::option_panel_step
void option_panel_step(CPUState* ctx)
{
    // Control runs straight down: link seventeen packet groups, edit a level if its row is
    // selected, refresh and link the digits, move the row, edit the option if row 2 is selected,
    // place and link the cursors, then link the draw mode. A value needed after a call lives in s0
    // to s4 or in guest memory, and no C++ local crosses a block, so execution can pick up again
    // at a resume address.
    PSX_ROUTINE(ctx, OPTION_PANEL_STEP)
    PSX_BLOCK(ctx, 0x8004F92C, 15) {
        open_frame(ctx, PANEL_FRAME);
        // The caller's s registers are stored before the first of them is overwritten below. They
        // are used here because, by the calling convention, they keep their values across the many
        // calls in this routine, and ra is stored because each call replaces it.
        SOUND_TRY(sw_at(ctx, S4, SP, 0x20));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x24));
        SOUND_TRY(sw_at(ctx, S3, SP, 0x1C));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        // The input record moves out of a0 at once, since a0 is reused as the first argument of
        // the calls that follow.
        li(ctx, S0, reg(ctx, A0));
        // The buffer index is read once and kept in s2 for the whole routine. Ordering table
        // entry, texts, digits, cursors and draw mode are thus picked for the same buffer.
        SOUND_TRY(lw_at(ctx, S2, GP, GP_BUFFER_INDEX));
        li(ctx, V0, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, S2, V0);
        mflo(ctx, V0);
        // s1 = 0x800811A8 + index * DISPLAY_BUFFER_BYTES. Each LINK_PACKET call below passes this
        // one entry, so the order of the calls is what settles the drawing order within it. Keep
        // that order when adding or moving packets.
        la(ctx, S1, OT_ENTRY_30);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        PSX_GOTO(ctx, 0x8004F968);
    }
    PSX_RESUME(0x8004F968)
    PSX_BLOCK(ctx, 0x8004F968, 6) {
        // Each text group is one array behind a gp pointer, with the packets of buffer 0 first and
        // those of buffer 1 after them. The stride is count * 16 bytes: two packets give 32, so
        // index 1 starts at base + 32. The stride here and the loop limit below must change
        // together.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x688));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004F980);
    }
    PSX_RESUME(0x8004F980)
    PSX_BLOCK(ctx, 0x8004F980, 4) {
        // a1 takes the packet address before s3 advances. The increment comes after the jal
        // because it is the delay slot instruction, which runs before the callee does, yet the
        // callee still gets the old address in a1.
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F990);
    }
    PSX_RESUME(0x8004F990)
    PSX_BLOCK(ctx, 0x8004F990, 4) {
        // The test comes after the link, so a group links at least one packet. With limit 2 the
        // count goes 1 (1 < 2, go round again) and then 2 (fall through to the next group).
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F980, 0x8004F9A0);
    }
    PSX_RESUME(0x8004F9A0)
    PSX_BLOCK(ctx, 0x8004F9A0, 6) {
        // Eight packets per buffer, so the stride is 128. Buffer 1 uses offsets 128 to 240. The
        // count in s4 restarts at 0 for each group, as the previous loop leaves it at its own
        // limit.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x68C));
        li(ctx, V1, 128);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004F9B8);
    }
    PSX_RESUME(0x8004F9B8)
    PSX_BLOCK(ctx, 0x8004F9B8, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004F9C8);
    }
    PSX_RESUME(0x8004F9C8)
    PSX_BLOCK(ctx, 0x8004F9C8, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 8 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F9B8, 0x8004F9D8);
    }
    PSX_RESUME(0x8004F9D8)
    PSX_BLOCK(ctx, 0x8004F9D8, 6) {
        // Two packets per buffer again. The pointer after this one, at gp + 0x694, is not taken
        // next: it holds the first level's digit, which is linked only after its glyph has been
        // set for this frame.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x690));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004F9F0);
    }
    PSX_RESUME(0x8004F9F0)
    PSX_BLOCK(ctx, 0x8004F9F0, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FA00);
    }
    PSX_RESUME(0x8004FA00)
    PSX_BLOCK(ctx, 0x8004FA00, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004F9F0, 0x8004FA10);
    }
    PSX_RESUME(0x8004FA10)
    PSX_BLOCK(ctx, 0x8004FA10, 6) {
        // The next three groups repeat the 2, 8, 2 pattern of the first three, with strides 32,
        // 128 and 32.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x698));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FA28);
    }
    PSX_RESUME(0x8004FA28)
    PSX_BLOCK(ctx, 0x8004FA28, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FA38);
    }
    PSX_RESUME(0x8004FA38)
    PSX_BLOCK(ctx, 0x8004FA38, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FA28, 0x8004FA48);
    }
    PSX_RESUME(0x8004FA48)
    PSX_BLOCK(ctx, 0x8004FA48, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x69C));
        li(ctx, V1, 128);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FA60);
    }
    PSX_RESUME(0x8004FA60)
    PSX_BLOCK(ctx, 0x8004FA60, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FA70);
    }
    PSX_RESUME(0x8004FA70)
    PSX_BLOCK(ctx, 0x8004FA70, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 8 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FA60, 0x8004FA80);
    }
    PSX_RESUME(0x8004FA80)
    PSX_BLOCK(ctx, 0x8004FA80, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6A0));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FA98);
    }
    PSX_RESUME(0x8004FA98)
    PSX_BLOCK(ctx, 0x8004FA98, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FAA8);
    }
    PSX_RESUME(0x8004FAA8)
    PSX_BLOCK(ctx, 0x8004FAA8, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FA98, 0x8004FAB8);
    }
    PSX_RESUME(0x8004FAB8)
    PSX_BLOCK(ctx, 0x8004FAB8, 6) {
        // Five packets at 16 bytes give a stride of 80. The skipped pointer at gp + 0x6A4 is the
        // second level's digit, linked later for the same reason as the first.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6A8));
        li(ctx, V1, 80);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FAD0);
    }
    PSX_RESUME(0x8004FAD0)
    PSX_BLOCK(ctx, 0x8004FAD0, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FAE0);
    }
    PSX_RESUME(0x8004FAE0)
    PSX_BLOCK(ctx, 0x8004FAE0, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 5 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FAD0, 0x8004FAF0);
    }
    PSX_RESUME(0x8004FAF0)
    PSX_BLOCK(ctx, 0x8004FAF0, 6) {
        // Four packets, stride 64: buffer 0 covers offsets 0 to 48 and buffer 1 covers 64 to 112.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6AC));
        li(ctx, V1, 64);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FB08);
    }
    PSX_RESUME(0x8004FB08)
    PSX_BLOCK(ctx, 0x8004FB08, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FB18);
    }
    PSX_RESUME(0x8004FB18)
    PSX_BLOCK(ctx, 0x8004FB18, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 4 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FB08, 0x8004FB28);
    }
    PSX_RESUME(0x8004FB28)
    PSX_BLOCK(ctx, 0x8004FB28, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6B0));
        li(ctx, V1, 128);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FB40);
    }
    PSX_RESUME(0x8004FB40)
    PSX_BLOCK(ctx, 0x8004FB40, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FB50);
    }
    PSX_RESUME(0x8004FB50)
    PSX_BLOCK(ctx, 0x8004FB50, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 8 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FB40, 0x8004FB60);
    }
    PSX_RESUME(0x8004FB60)
    PSX_BLOCK(ctx, 0x8004FB60, 6) {
        // Three packets, stride 48. Buffer 0 uses offsets 0, 16 and 32, and buffer 1 uses 48, 64
        // and 80.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6B4));
        li(ctx, V1, 48);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FB78);
    }
    PSX_RESUME(0x8004FB78)
    PSX_BLOCK(ctx, 0x8004FB78, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FB88);
    }
    PSX_RESUME(0x8004FB88)
    PSX_BLOCK(ctx, 0x8004FB88, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 3 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FB78, 0x8004FB98);
    }
    PSX_RESUME(0x8004FB98)
    PSX_BLOCK(ctx, 0x8004FB98, 6) {
        // The pointers at gp + 0x6B8 and gp + 0x6BC are passed over here. They are the two
        // cursors, whose position depends on the input handled further down, so they are linked
        // after that.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6C0));
        li(ctx, V1, 64);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FBB0);
    }
    PSX_RESUME(0x8004FBB0)
    PSX_BLOCK(ctx, 0x8004FBB0, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FBC0);
    }
    PSX_RESUME(0x8004FBC0)
    PSX_BLOCK(ctx, 0x8004FBC0, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 4 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FBB0, 0x8004FBD0);
    }
    PSX_RESUME(0x8004FBD0)
    PSX_BLOCK(ctx, 0x8004FBD0, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6C4));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FBE8);
    }
    PSX_RESUME(0x8004FBE8)
    PSX_BLOCK(ctx, 0x8004FBE8, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FBF8);
    }
    PSX_RESUME(0x8004FBF8)
    PSX_BLOCK(ctx, 0x8004FBF8, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FBE8, 0x8004FC08);
    }
    PSX_RESUME(0x8004FC08)
    PSX_BLOCK(ctx, 0x8004FC08, 6) {
        // From here to the end of the texts the groups hold 3, 2, 2, 4 and 1 packets, with strides
        // 48, 32, 32, 64 and 16.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6C8));
        li(ctx, V1, 48);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FC20);
    }
    PSX_RESUME(0x8004FC20)
    PSX_BLOCK(ctx, 0x8004FC20, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FC30);
    }
    PSX_RESUME(0x8004FC30)
    PSX_BLOCK(ctx, 0x8004FC30, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 3 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FC20, 0x8004FC40);
    }
    PSX_RESUME(0x8004FC40)
    PSX_BLOCK(ctx, 0x8004FC40, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6CC));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FC58);
    }
    PSX_RESUME(0x8004FC58)
    PSX_BLOCK(ctx, 0x8004FC58, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FC68);
    }
    PSX_RESUME(0x8004FC68)
    PSX_BLOCK(ctx, 0x8004FC68, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FC58, 0x8004FC78);
    }
    PSX_RESUME(0x8004FC78)
    PSX_BLOCK(ctx, 0x8004FC78, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6D0));
        li(ctx, V1, 32);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FC90);
    }
    PSX_RESUME(0x8004FC90)
    PSX_BLOCK(ctx, 0x8004FC90, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FCA0);
    }
    PSX_RESUME(0x8004FCA0)
    PSX_BLOCK(ctx, 0x8004FCA0, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FC90, 0x8004FCB0);
    }
    PSX_RESUME(0x8004FCB0)
    PSX_BLOCK(ctx, 0x8004FCB0, 6) {
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6D4));
        li(ctx, V1, 64);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FCC8);
    }
    PSX_RESUME(0x8004FCC8)
    PSX_BLOCK(ctx, 0x8004FCC8, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FCD8);
    }
    PSX_RESUME(0x8004FCD8)
    PSX_BLOCK(ctx, 0x8004FCD8, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 4 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FCC8, 0x8004FCE8);
    }
    PSX_RESUME(0x8004FCE8)
    PSX_BLOCK(ctx, 0x8004FCE8, 6) {
        // The last text group has a single packet per buffer. The loop form is kept, but its test
        // 1 < 1 fails after the first pass, so the body runs once.
        SOUND_TRY(lw_at(ctx, V0, GP, 0x6D8));
        li(ctx, V1, 16);
        rk::mult(ctx, S2, V1);
        mflo(ctx, V1);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8004FD00);
    }
    PSX_RESUME(0x8004FD00)
    PSX_BLOCK(ctx, 0x8004FD00, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 16);
        PSX_CALL(ctx, LINK_PACKET, 0x8004FD10);
    }
    PSX_RESUME(0x8004FD10)
    PSX_BLOCK(ctx, 0x8004FD10, 4) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < 1 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FD00, 0x8004FD20);
    }
    PSX_RESUME(0x8004FD20)
    PSX_BLOCK(ctx, 0x8004FD20, 4) {
        // Row 0 owns the first level. On another row the whole edit is skipped, including the
        // range clamp, so the level is then left just as it was stored.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_PANEL_ROW));
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004FDA4, 0x8004FD30);
    }
    PSX_RESUME(0x8004FD30)
    PSX_BLOCK(ctx, 0x8004FD30, 4) {
        // The new-button halfword is compared as a whole, not masked. 0x8000 alone steps the level
        // down, while 0x8000 together with 0x4000 gives 0xC000 and matches nothing.
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x8000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FD54, 0x8004FD40);
    }
    PSX_RESUME(0x8004FD40)
    PSX_BLOCK(ctx, 0x8004FD40, 5) {
        li(ctx, A0, HI_0x8008);
        // The level is stepped without a range check and stored as a halfword. From 0 this leaves
        // 0xFFFF in memory for a moment, and the clamp below must run before the level is used for
        // its digit.
        SOUND_TRY(lhu_at(ctx, V0, A0, LEVEL0_LO));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL0_LO));
        PSX_GOTO(ctx, 0x8004FD54);
    }
    PSX_RESUME(0x8004FD54)
    PSX_BLOCK(ctx, 0x8004FD54, 4) {
        // The buttons are read again because v0 may now hold the stepped level. As both tests want
        // the exact value, an unchanged record steps the level at most once a frame.
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x2000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FD78, 0x8004FD64);
    }
    PSX_RESUME(0x8004FD64)
    PSX_BLOCK(ctx, 0x8004FD64, 5) {
        li(ctx, A0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, V0, A0, LEVEL0_LO));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL0_LO));
        PSX_GOTO(ctx, 0x8004FD78);
    }
    PSX_RESUME(0x8004FD78)
    PSX_BLOCK(ctx, 0x8004FD78, 5) {
        li(ctx, A0, HI_0x8008);
        // The signed load turns 0xFFFF back into -1, which an unsigned load would show as 65535
        // and send to the upper limit. The clamp runs on each frame spent on this row, even with
        // no button pressed, and holds the level in 0 to 7.
        SOUND_TRY(lh_at(ctx, V0, A0, LEVEL0_LO));
        steps(ctx, 3); // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8004FD94, 0x8004FD8C);
    }
    PSX_RESUME(0x8004FD8C)
    PSX_BLOCK(ctx, 0x8004FD8C, 2) {
        steps(ctx, 1); // j
        // The store of zero is in the delay slot of the jump, so it takes place before control
        // leaves. a0 still holds the base set in the block above.
        SOUND_TRY(sh_at(ctx, ZERO, A0, LEVEL0_LO));
        PSX_GOTO(ctx, 0x8004FDA4);
    }
    PSX_RESUME(0x8004FD94)
    PSX_BLOCK(ctx, 0x8004FD94, 3) {
        // The comparison goes to v1 so that v0 can be loaded with 7 in the delay slot. That load
        // happens on both paths, but only the fall-through stores it: level 8 becomes 7, while
        // level 5 stays in memory and the 7 in v0 is dropped.
        li(ctx, V1, sreg(ctx, V0) < 8 ? 1 : 0);
        steps(ctx, 1); // bnez v1
        li(ctx, V0, 7);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004FDA4, 0x8004FDA0);
    }
    PSX_RESUME(0x8004FDA0)
    PSX_BLOCK(ctx, 0x8004FDA0, 1) {
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL0_LO));
        PSX_GOTO(ctx, 0x8004FDA4);
    }
    PSX_RESUME(0x8004FDA4)
    PSX_BLOCK(ctx, 0x8004FDA4, 4) {
        // The row is still the one the frame began with, because it is moved only after both
        // levels are handled. At most one of the two levels can therefore change in a frame.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_PANEL_ROW));
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FE28, 0x8004FDB4);
    }
    PSX_RESUME(0x8004FDB4)
    PSX_BLOCK(ctx, 0x8004FDB4, 4) {
        // Same edit as for row 0, on the second level: 0x8000 alone steps down and 0x2000 alone
        // steps up.
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x8000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FDD8, 0x8004FDC4);
    }
    PSX_RESUME(0x8004FDC4)
    PSX_BLOCK(ctx, 0x8004FDC4, 5) {
        li(ctx, A0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, V0, A0, LEVEL1_LO));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL1_LO));
        PSX_GOTO(ctx, 0x8004FDD8);
    }
    PSX_RESUME(0x8004FDD8)
    PSX_BLOCK(ctx, 0x8004FDD8, 4) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x2000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FDFC, 0x8004FDE8);
    }
    PSX_RESUME(0x8004FDE8)
    PSX_BLOCK(ctx, 0x8004FDE8, 5) {
        li(ctx, A0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, V0, A0, LEVEL1_LO));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL1_LO));
        PSX_GOTO(ctx, 0x8004FDFC);
    }
    PSX_RESUME(0x8004FDFC)
    PSX_BLOCK(ctx, 0x8004FDFC, 5) {
        li(ctx, A0, HI_0x8008);
        // Same signed clamp to 0 to 7 for the second level. Stepping up from 7 stores 8 and the
        // clamp puts 7 back; stepping down from 0 stores 0xFFFF, which reads as -1 and becomes 0.
        SOUND_TRY(lh_at(ctx, V0, A0, LEVEL1_LO));
        steps(ctx, 3); // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8004FE18, 0x8004FE10);
    }
    PSX_RESUME(0x8004FE10)
    PSX_BLOCK(ctx, 0x8004FE10, 2) {
        steps(ctx, 1); // j
        SOUND_TRY(sh_at(ctx, ZERO, A0, LEVEL1_LO));
        PSX_GOTO(ctx, 0x8004FE28);
    }
    PSX_RESUME(0x8004FE18)
    PSX_BLOCK(ctx, 0x8004FE18, 3) {
        li(ctx, V1, sreg(ctx, V0) < 8 ? 1 : 0);
        steps(ctx, 1); // bnez v1
        li(ctx, V0, 7);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004FE28, 0x8004FE24);
    }
    PSX_RESUME(0x8004FE24)
    PSX_BLOCK(ctx, 0x8004FE24, 1) {
        SOUND_TRY(sh_at(ctx, V0, A0, LEVEL1_LO));
        PSX_GOTO(ctx, 0x8004FE28);
    }
    PSX_RESUME(0x8004FE28)
    PSX_BLOCK(ctx, 0x8004FE28, 9) {
        // The digit shown is the level plus one, so a stored 0 to 7 appears as 1 to 8. The shift
        // pair sign-extends the halfword into the second argument. This must follow the clamps, or
        // a level of 8 would reach the glyph call as 9.
        SOUND_TRY(lw_at(ctx, A0, GP, GP_ROW1_DIGIT));
        li(ctx, A0, reg(ctx, A0) + 0);
        li(ctx, V0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, A1, V0, LEVEL0_LO));
        steps(ctx, 1); // nop
        li(ctx, A1, reg(ctx, A1) + 1);
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1); // jal
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004FE4C);
    }
    PSX_RESUME(0x8004FE4C)
    PSX_BLOCK(ctx, 0x8004FE4C, 9) {
        SOUND_TRY(lw_at(ctx, A0, GP, GP_ROW2_DIGIT));
        li(ctx, A0, reg(ctx, A0) + 0);
        li(ctx, V0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, A1, V0, LEVEL1_LO));
        steps(ctx, 1); // nop
        li(ctx, A1, reg(ctx, A1) + 1);
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1); // jal
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004FE70);
    }
    PSX_RESUME(0x8004FE70)
    PSX_BLOCK(ctx, 0x8004FE70, 9) {
        SOUND_TRY(lw_at(ctx, A0, GP, GP_ROW1_DIGIT));
        // The same digit goes into the second packet of the pair, 16 bytes on. The glyph is set in
        // the copies of both buffers, though only one of them is linked this frame.
        li(ctx, A0, reg(ctx, A0) + 16);
        li(ctx, V0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, A1, V0, LEVEL0_LO));
        steps(ctx, 1); // nop
        li(ctx, A1, reg(ctx, A1) + 1);
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1); // jal
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004FE94);
    }
    PSX_RESUME(0x8004FE94)
    PSX_BLOCK(ctx, 0x8004FE94, 9) {
        SOUND_TRY(lw_at(ctx, A0, GP, GP_ROW2_DIGIT));
        li(ctx, A0, reg(ctx, A0) + 16);
        li(ctx, V0, HI_0x8008);
        SOUND_TRY(lhu_at(ctx, A1, V0, LEVEL1_LO));
        steps(ctx, 1); // nop
        li(ctx, A1, reg(ctx, A1) + 1);
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1); // jal
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8004FEB8);
    }
    PSX_RESUME(0x8004FEB8)
    PSX_BLOCK(ctx, 0x8004FEB8, 5) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_ROW1_DIGIT));
        // One 16-byte packet per buffer, so index * 16 selects the copy: offset 0 for buffer 0 and
        // 16 for buffer 1. It is linked only now that its glyph is up to date.
        li(ctx, V1, reg(ctx, S2) << 4);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004FECC);
    }
    PSX_RESUME(0x8004FECC)
    PSX_BLOCK(ctx, 0x8004FECC, 5) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_ROW2_DIGIT));
        li(ctx, V1, reg(ctx, S2) << 4);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8004FEE0);
    }
    PSX_RESUME(0x8004FEE0)
    PSX_BLOCK(ctx, 0x8004FEE0, 5) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        // The row is loaded into v1 and stays there through the two button tests and the wrap.
        // Nothing is written back until it is in range, so memory never holds a half-finished row.
        SOUND_TRY(lw_at(ctx, V1, GP, GP_PANEL_ROW));
        li(ctx, A0, 0x1000);
        steps(ctx, 2); // bne v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8004FEF8, 0x8004FEF4);
    }
    PSX_RESUME(0x8004FEF4)
    PSX_BLOCK(ctx, 0x8004FEF4, 1) {
        li(ctx, V1, reg(ctx, V1) - 1);
        PSX_GOTO(ctx, 0x8004FEF8);
    }
    PSX_RESUME(0x8004FEF8)
    PSX_BLOCK(ctx, 0x8004FEF8, 5) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        // Only v0 and a0 are reloaded, so a step already made in v1 is kept. 0x4000 alone moves
        // the row forward, as 0x1000 alone moves it back.
        li(ctx, A0, 0x4000);
        steps(ctx, 3); // nop; bne v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8004FF10, 0x8004FF0C);
    }
    PSX_RESUME(0x8004FF0C)
    PSX_BLOCK(ctx, 0x8004FF0C, 1) {
        li(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0x8004FF10);
    }
    PSX_RESUME(0x8004FF10)
    PSX_BLOCK(ctx, 0x8004FF10, 2) {
        // A negative row has to be caught before the division, because a signed remainder keeps
        // the sign of the dividend: -1 divided by 3 would leave -1, not 2.
        steps(ctx, 2); // bgez v1; nop
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0x8004FF1C, 0x8004FF18);
    }
    PSX_RESUME(0x8004FF18)
    PSX_BLOCK(ctx, 0x8004FF18, 1) {
        li(ctx, V1, 2);
        PSX_GOTO(ctx, 0x8004FF1C);
    }
    PSX_RESUME(0x8004FF1C)
    PSX_BLOCK(ctx, 0x8004FF1C, 23) {
        li(ctx, A0, 3);
        // The remainder, taken from HI, wraps the top end: 2 + 1 = 3 leaves 0. Rows 0 to 2 pass
        // through unchanged, and the -1 replaced by 2 above stays 2.
        rk::div(ctx, V1, A0);
        mfhi(ctx, V1);
        SOUND_TRY(sw_at(ctx, V1, GP, GP_PANEL_ROW));
        SOUND_TRY(lw_at(ctx, V1, GP, GP_PANEL_ROW));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) << 1);
        li(ctx, A0, HI_0x8008);
        // The row is doubled because the table entries are halfwords, then added to the shared
        // base. One address in a0 thus serves the x, y and width tables, each through its own
        // offset.
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        SOUND_TRY(lhu_at(ctx, T0, A0, ROW_X_LO));
        SOUND_TRY(lhu_at(ctx, T1, A0, ROW_Y_LO));
        SOUND_TRY(lhu_at(ctx, T2, A0, ROW_W_LO));
        // The bar starts two units above the table's y and is 12 high, so it covers from y - 2 up
        // to, but not including, y + 10.
        li(ctx, T1, reg(ctx, T1) - 2);
        SOUND_TRY(lw_at(ctx, A1, GP, GP_ROW_CURSOR));
        li(ctx, T3, ROW_CURSOR_H);
        // Both buffers' packets get the same rectangle: x at +8, y at +0xA, width at +0xC and
        // height at +0xE. For k = 1 these are 0x18, 0x1A, 0x1C and 0x1E. Whichever copy is linked
        // below then holds the current row.
        for (int16_t k = 0; k < 2; ++k) {
            SOUND_TRY(sh_at(ctx, T0, A1, 16 * k + 0x8));
            SOUND_TRY(sh_at(ctx, T1, A1, 16 * k + 0xA));
            SOUND_TRY(sh_at(ctx, T3, A1, 16 * k + 0xE));
            SOUND_TRY(sh_at(ctx, T2, A1, 16 * k + 0xC));
        }
        PSX_GOTO(ctx, 0x8004FF78);
    }
    PSX_RESUME(0x8004FF78)
    PSX_BLOCK(ctx, 0x8004FF78, 4) {
        // This test sees the row just stored, not the one the frame began with. Arriving on row 2
        // does not also change the option, since the press that moves the row is 0x1000 or 0x4000
        // and the option answers only to 0x8000 or 0x2000.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_PANEL_ROW));
        li(ctx, V1, 2);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FFEC, 0x8004FF88);
    }
    PSX_RESUME(0x8004FF88)
    PSX_BLOCK(ctx, 0x8004FF88, 4) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x8000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FFA8, 0x8004FF98);
    }
    PSX_RESUME(0x8004FF98)
    PSX_BLOCK(ctx, 0x8004FF98, 4) {
        // Stepping down from 0 stores 0xFFFF for the moment. Unlike the levels, the option wraps
        // round instead of stopping at its ends, which is done in the blocks below.
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        PSX_GOTO(ctx, 0x8004FFA8);
    }
    PSX_RESUME(0x8004FFA8)
    PSX_BLOCK(ctx, 0x8004FFA8, 4) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_BUTTONS));
        li(ctx, V1, 0x2000);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004FFC8, 0x8004FFB8);
    }
    PSX_RESUME(0x8004FFB8)
    PSX_BLOCK(ctx, 0x8004FFB8, 4) {
        SOUND_TRY(lhu_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        PSX_GOTO(ctx, 0x8004FFC8);
    }
    PSX_RESUME(0x8004FFC8)
    PSX_BLOCK(ctx, 0x8004FFC8, 4) {
        // The signed load makes a stored 0xFFFF read as -1, which is replaced by 1. Without this
        // the signed remainder by 2 would be -1 and would index in front of the tables.
        SOUND_TRY(lh_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        steps(ctx, 3); // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8004FFDC, 0x8004FFD8);
    }
    PSX_RESUME(0x8004FFD8)
    PSX_BLOCK(ctx, 0x8004FFD8, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8004FFDC);
    }
    PSX_RESUME(0x8004FFDC)
    PSX_BLOCK(ctx, 0x8004FFDC, 4) {
        li(ctx, A0, 2);
        // The remainder by 2 wraps the upper end: 1 + 1 = 2 leaves 0. The values 0 and 1 are
        // stored back unchanged.
        rk::div(ctx, V0, A0);
        mfhi(ctx, V0);
        SOUND_TRY(sh_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        PSX_GOTO(ctx, 0x8004FFEC);
    }
    PSX_RESUME(0x8004FFEC)
    PSX_BLOCK(ctx, 0x8004FFEC, 18) {
        // The option cursor is placed on each frame, whichever row is selected. The wrap above
        // runs only on row 2, so on other rows the stored option is used as it is and must already
        // be 0 or 1.
        SOUND_TRY(lh_at(ctx, V0, GP, GP_TWO_WAY_OPTION));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, A0, HI_0x8008);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        SOUND_TRY(lhu_at(ctx, T0, A0, OPTION_X_LO));
        SOUND_TRY(lhu_at(ctx, T2, A0, OPTION_W_LO));
        SOUND_TRY(lw_at(ctx, A1, GP, GP_OPTION_CURSOR));
        li(ctx, T1, OPTION_CURSOR_Y);
        li(ctx, T3, OPTION_CURSOR_H);
        // As with the row cursor, both copies are written. Only x and width depend on the choice;
        // y is 119 and the height 10 for both.
        for (int16_t k = 0; k < 2; ++k) {
            SOUND_TRY(sh_at(ctx, T1, A1, 16 * k + 0xA));
            SOUND_TRY(sh_at(ctx, T0, A1, 16 * k + 0x8));
            SOUND_TRY(sh_at(ctx, T3, A1, 16 * k + 0xE));
            SOUND_TRY(sh_at(ctx, T2, A1, 16 * k + 0xC));
        }
        PSX_GOTO(ctx, 0x80050034);
    }
    PSX_RESUME(0x80050034)
    PSX_BLOCK(ctx, 0x80050034, 5) {
        // The option cursor is linked before the row cursor, and both come after the texts and
        // digits. As they share one entry, swapping these calls would change which is drawn over
        // the other where they overlap.
        SOUND_TRY(lw_at(ctx, V0, GP, GP_OPTION_CURSOR));
        li(ctx, V1, reg(ctx, S2) << 4);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80050048);
    }
    PSX_RESUME(0x80050048)
    PSX_BLOCK(ctx, 0x80050048, 5) {
        SOUND_TRY(lw_at(ctx, V0, GP, GP_ROW_CURSOR));
        li(ctx, V1, reg(ctx, S2) << 4);
        li(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8005005C);
    }
    PSX_RESUME(0x8005005C)
    PSX_BLOCK(ctx, 0x8005005C, 8) {
        // index * 3 * 4 gives a stride of 12 bytes, as these packets are shorter than the 16-byte
        // ones above. Buffer 0 uses 0x80096550 and buffer 1 uses 0x8009655C.
        li(ctx, V1, reg(ctx, S2) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S2));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, PANEL_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        steps(ctx, 1); // jal
        // This is the last packet put into the entry, after all the texts, digits and cursors. Its
        // place in the sequence decides which of them it acts on, so new packets should be linked
        // before it.
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x8005007C);
    }
    PSX_RESUME(0x8005007C)
    PSX_BLOCK(ctx, 0x8005007C, 8) {
        // The offsets mirror the stores at entry, and the reloads must come before the frame is
        // closed. No result is set: v0 is left as the last link call returned it.
        SOUND_TRY(lw_at(ctx, RA, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S4, SP, 0x20));
        SOUND_TRY(lw_at(ctx, S3, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, PANEL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
