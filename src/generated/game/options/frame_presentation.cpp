// The option menu's own frame: links the menu screen of the current buffer into entry 10 of its
// ordering table (text runs, draw modes, item lines with the animated cursor line, option markers,
// highlight box), draws, waits for the vertical blank and flips the buffers.
#include "options.h"

namespace game_options {

using namespace rk;

// estimate: run index test, the run's first primitive and text, the mode/run branch
constexpr uint32_t RUN_SETUP = 8;
// estimate: item-line fields (cursor compare, counter remainder by 26, parity, three colours, x1)
constexpr uint32_t LINE_FIELDS = 20;
// estimate: marker primitive, base y, option byte, y
constexpr uint32_t MARKER_FIELDS = 10;
// estimate: box primitive, cursor, the two table halves, lift, height, eight vertex halves
constexpr uint32_t BOX_FIELDS = 24;

namespace {

constexpr int16_t gp_offset(uint32_t address) { return static_cast<int16_t>(address - 0x8007B9AC); }
constexpr uint32_t display_buffer(uint32_t index) { return DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * index; }

} // namespace

// s0 = link / item / marker index, s1 = primitive, s2 = text, s3 = buffer index, s4 = the
// entry, s5 = the display buffer.
//@psx routine game_options::present_frame 0x800537C4:0x260
//@psx game 0x800537C4 game_options::present_frame
//@psx game-resume 0x80053800 game_options::present_frame
//@psx game-resume 0x8005380C game_options::present_frame
//@psx game-resume 0x8005382C game_options::present_frame
//@psx game-resume 0x80053838 game_options::present_frame
//@psx game-resume 0x80053848 game_options::present_frame
//@psx game-resume 0x80053854 game_options::present_frame
//@psx game-resume 0x80053860 game_options::present_frame
//@psx game-resume 0x80053868 game_options::present_frame
//@psx game-resume 0x8005386C game_options::present_frame
//@psx game-resume 0x80053878 game_options::present_frame
//@psx game-resume 0x800538C8 game_options::present_frame
//@psx game-resume 0x800538D4 game_options::present_frame
//@psx game-resume 0x800538DC game_options::present_frame
//@psx game-resume 0x800538E0 game_options::present_frame
//@psx game-resume 0x800538EC game_options::present_frame
//@psx game-resume 0x80053914 game_options::present_frame
//@psx game-resume 0x80053920 game_options::present_frame
//@psx game-resume 0x80053928 game_options::present_frame
//@psx game-resume 0x80053988 game_options::present_frame
//@psx game-resume 0x80053994 game_options::present_frame
//@psx game-resume 0x8005399C game_options::present_frame
//@psx game-resume 0x800539A4 game_options::present_frame
//@psx game-resume 0x800539AC game_options::present_frame
//@psx game-resume 0x800539C0 game_options::present_frame
//@psx game-resume 0x800539C8 game_options::present_frame
//@psx game-resume 0x800539D0 game_options::present_frame
//@psx game-resume 0x800539F8 game_options::present_frame
void present_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PRESENT_FRAME)
    // addiu sp, -48; save s0-s5, ra; lw s3, index(gp); s4 := entry 10 of its table; s0 := 0
    PSX_BLOCK(ctx, 0x800537C4, 15) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 48);
        OPT_TRY(save_regs(ctx, 0x800537C8, 16, {S0, S1, S2, S3, S4, S5, RA}));
        OPT_TRY(lw(ctx, 0x800537E4, S3, GP, gp_offset(BUFFER_INDEX)));
        steps(ctx, 6);
        set(ctx, S4, display_buffer(reg(ctx, S3)) + OT_OFFSET + 4 * MENU_OT_ENTRY);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80053800);
    }
    // sltiu v0, s0, 22; beq v0, zero, item lines; nop
    PSX_RESUME(0x80053800)
    PSX_BLOCK(ctx, 0x80053800, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S0) < 22 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80053868, 0x8005380C);
    }
    // a draw mode: s1 := its primitive of the buffer; a run: s1 := pair word, s2 := the text
    PSX_RESUME(0x8005380C)
    PSX_BLOCK(ctx, 0x8005380C, RUN_SETUP) {
        const MenuLink& link = MENU_LINKS[reg(ctx, S0)];
        if (link.pair == 0) {
            steps(ctx, RUN_SETUP);
            set(ctx, S1, link.text + 12 * reg(ctx, S3));
        } else {
            steps(ctx, 3);
            set(ctx, V0, link.pair + 4 * reg(ctx, S3));
            OPT_TRY(lw(ctx, rk::here(), S1, V0, 0));
            steps(ctx, RUN_SETUP - 4);
            set(ctx, S2, link.text);
        }
        PSX_BRANCH(ctx, link.pair == 0, 0x8005382C, 0x80053838);
    }
    // move a0, s4; jal link; move a1, s1
    PSX_RESUME(0x8005382C)
    PSX_BLOCK(ctx, 0x8005382C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80053860);
    }
    // lbu v0, 0(s2); nop; beq v0, zero, next; nop
    PSX_RESUME(0x80053838)
    PSX_BLOCK(ctx, 0x80053838, 4) {
        lb(ctx, V0, S2, 0, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80053860, 0x80053848);
    }
    // move a0, s4; jal link; move a1, s1
    PSX_RESUME(0x80053848)
    PSX_BLOCK(ctx, 0x80053848, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80053854);
    }
    // addiu s1, s1, glyph size; b character; addiu s2, s2, 1
    PSX_RESUME(0x80053854)
    PSX_BLOCK(ctx, 0x80053854, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, S1) + MENU_LINKS[reg(ctx, S0)].stride);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0x80053838);
    }
    // b run; addiu s0, s0, 1
    PSX_RESUME(0x80053860)
    PSX_BLOCK(ctx, 0x80053860, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0x80053800);
    }
    // move s0, zero
    PSX_RESUME(0x80053868)
    PSX_BLOCK(ctx, 0x80053868, 1) {
        steps(ctx, 1);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8005386C);
    }
    // sltiu v0, s0, 6; beq v0, zero, markers; nop
    PSX_RESUME(0x8005386C)
    PSX_BLOCK(ctx, 0x8005386C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S0) < 6 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800538DC, 0x80053878);
    }
    // the item line: the selected one grows with the counter and blinks, the others are full
    PSX_RESUME(0x80053878)
    PSX_BLOCK(ctx, 0x80053878, LINE_FIELDS) {
        set(ctx, V0, ITEM_LINES + 24 * reg(ctx, S3) + 4 * reg(ctx, S0));
        OPT_TRY(lw(ctx, 0x80053878, S1, V0, 0));
        lb(ctx, V1, GP, gp_offset(CURSOR), true);
        OPT_TRY(lw(ctx, 0x80053880, T0, GP, gp_offset(FRAME_COUNTER)));
        OPT_TRY(lh(ctx, 0x80053884, T1, S1, 8, false));
        steps(ctx, LINE_FIELDS - 8);
        if (sreg(ctx, S0) == sreg(ctx, V1)) {
            set(ctx, T1, reg(ctx, T1) + 4 * static_cast<uint32_t>(sreg(ctx, T0) % 26));
            set(ctx, V0, (reg(ctx, T0) & 1) ? 255 : 15);
        } else {
            set(ctx, T1, reg(ctx, T1) + 104);
            set(ctx, V0, 15);
        }
        set(ctx, V1, 255);
        sb(ctx, rk::here(), V0, S1, 4);
        sb(ctx, rk::here(), V0, S1, 5);
        sb(ctx, rk::here(), V1, S1, 6);
        OPT_TRY(sh(ctx, rk::here(), T1, S1, 0x0C));
        PSX_GOTO(ctx, 0x800538C8);
    }
    // move a0, s4; jal link; move a1, s1
    PSX_RESUME(0x800538C8)
    PSX_BLOCK(ctx, 0x800538C8, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x800538D4);
    }
    // b line; addiu s0, s0, 1
    PSX_RESUME(0x800538D4)
    PSX_BLOCK(ctx, 0x800538D4, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0x8005386C);
    }
    // li s0, 1
    PSX_RESUME(0x800538DC)
    PSX_BLOCK(ctx, 0x800538DC, 1) {
        steps(ctx, 1);
        set(ctx, S0, 1);
        PSX_GOTO(ctx, 0x800538E0);
    }
    // slti v0, s0, 5; beq v0, zero, box; nop
    PSX_RESUME(0x800538E0)
    PSX_BLOCK(ctx, 0x800538E0, 3) {
        steps(ctx, 3);
        set(ctx, V0, sreg(ctx, S0) < 5 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80053928, 0x800538EC);
    }
    // marker k: y := base y k + 12 * option byte k
    PSX_RESUME(0x800538EC)
    PSX_BLOCK(ctx, 0x800538EC, MARKER_FIELDS) {
        set(ctx, V0, MARKER_PAIRS + 8 * (reg(ctx, S0) - 1) + 4 * reg(ctx, S3));
        OPT_TRY(lw(ctx, 0x800538EC, S1, V0, 0));
        set(ctx, V0, MARKER_BASE_Y + 2 * (reg(ctx, S0) - 1));
        OPT_TRY(lh(ctx, 0x800538F0, V1, V0, 0, false));
        set(ctx, V0, CURSOR + reg(ctx, S0));
        lb(ctx, V0, V0, 0, true);
        steps(ctx, MARKER_FIELDS - 4);
        set(ctx, V1, reg(ctx, V1) + 12 * reg(ctx, V0));
        OPT_TRY(sh(ctx, rk::here(), V1, S1, 0x0A));
        PSX_GOTO(ctx, 0x80053914);
    }
    // move a0, s4; jal link; move a1, s1
    PSX_RESUME(0x80053914)
    PSX_BLOCK(ctx, 0x80053914, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80053920);
    }
    // b marker; addiu s0, s0, 1
    PSX_RESUME(0x80053920)
    PSX_BLOCK(ctx, 0x80053920, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0x800538E0);
    }
    // the highlight box from the cursor's table entries (the cursor byte read signed)
    PSX_RESUME(0x80053928)
    PSX_BLOCK(ctx, 0x80053928, BOX_FIELDS) {
        set(ctx, V0, BOX_PAIR + 4 * reg(ctx, S3));
        OPT_TRY(lw(ctx, 0x80053928, S1, V0, 0));
        lb(ctx, V1, GP, gp_offset(CURSOR), true);
        set(ctx, V0, BOX_X_TABLE + 2 * reg(ctx, V1));
        OPT_TRY(lh(ctx, 0x80053930, T0, V0, 0, false));
        set(ctx, V0, BOX_Y_TABLE + 2 * reg(ctx, V1));
        OPT_TRY(lh(ctx, 0x80053934, T1, V0, 0, false));
        steps(ctx, BOX_FIELDS - 12);
        {
            const int32_t c = sreg(ctx, V1);
            const uint32_t lift = c >= 4 ? 4 : 0, height = c == 3 ? 72 : c < 4 ? 60 : 16;
            set(ctx, T1, reg(ctx, T1) - lift);
            set(ctx, T2, reg(ctx, T0) + 112);
            set(ctx, T3, reg(ctx, T1) + height);
        }
        OPT_TRY(sh(ctx, rk::here(), T0, S1, 0x08));
        OPT_TRY(sh(ctx, rk::here(), T1, S1, 0x0A));
        OPT_TRY(sh(ctx, rk::here(), T2, S1, 0x10));
        OPT_TRY(sh(ctx, rk::here(), T1, S1, 0x12));
        OPT_TRY(sh(ctx, rk::here(), T0, S1, 0x18));
        OPT_TRY(sh(ctx, rk::here(), T3, S1, 0x1A));
        OPT_TRY(sh(ctx, rk::here(), T2, S1, 0x20));
        OPT_TRY(sh(ctx, rk::here(), T3, S1, 0x22));
        PSX_GOTO(ctx, 0x80053988);
    }
    // move a0, s4; jal link; move a1, s1
    PSX_RESUME(0x80053988)
    PSX_BLOCK(ctx, 0x80053988, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80053994);
    }
    // jal debug text; li a0, -1
    PSX_RESUME(0x80053994)
    PSX_BLOCK(ctx, 0x80053994, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, DRAW_DEBUG_TEXT, 0x8005399C);
    }
    // jal draw sync; move a0, zero
    PSX_RESUME(0x8005399C)
    PSX_BLOCK(ctx, 0x8005399C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x800539A4);
    }
    // jal vsync; move a0, zero
    PSX_RESUME(0x800539A4)
    PSX_BLOCK(ctx, 0x800539A4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, VSYNC, 0x800539AC);
    }
    // sw v0, frame time(gp); s5 := the display buffer; jal put draw env; move a0, s5
    PSX_RESUME(0x800539AC)
    PSX_BLOCK(ctx, 0x800539AC, 5) {
        OPT_TRY(sw(ctx, 0x800539AC, V0, GP, gp_offset(FRAME_TIME)));
        steps(ctx, 4);
        set(ctx, S5, display_buffer(reg(ctx, S3)));
        set(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, PUT_DRAW_ENV, 0x800539C0);
    }
    // jal put display env; addiu a0, s5, 0x5C
    PSX_RESUME(0x800539C0)
    PSX_BLOCK(ctx, 0x800539C0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S5) + 0x5C);
        PSX_CALL(ctx, PUT_DISP_ENV, 0x800539C8);
    }
    // jal draw ot; addiu a0, s5, 0x70
    PSX_RESUME(0x800539C8)
    PSX_BLOCK(ctx, 0x800539C8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S5) + OT_OFFSET);
        PSX_CALL(ctx, DRAW_OT, 0x800539D0);
    }
    // counter + 1; index := its parity; clear the table of the buffer it selects
    PSX_RESUME(0x800539D0)
    PSX_BLOCK(ctx, 0x800539D0, 10) {
        OPT_TRY(lw(ctx, 0x800539D0, V0, GP, gp_offset(FRAME_COUNTER)));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        OPT_TRY(sw(ctx, 0x800539DC, V0, GP, gp_offset(FRAME_COUNTER)));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V0) & 1);
        OPT_TRY(sw(ctx, 0x800539E4, V1, GP, gp_offset(BUFFER_INDEX)));
        steps(ctx, 4);
        set(ctx, A0, display_buffer(reg(ctx, V1)) + OT_OFFSET);
        set(ctx, A1, 32);
        PSX_CALL(ctx, CLEAR_OT, 0x800539F8);
    }
    // restore s0-s5, ra; jr ra; addiu sp, 48
    PSX_RESUME(0x800539F8)
    PSX_BLOCK(ctx, 0x800539F8, 9) {
        OPT_TRY(load_regs(ctx, 0x800539F8, 16, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_options
