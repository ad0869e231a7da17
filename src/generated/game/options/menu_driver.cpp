// The in-play option menu's driver: a modal loop of its own frames that moves the cursor over
// six items, changes the four option bytes on items 0-3 and returns how the menu was left
// (0, 4, 5, or 3 on the reset combination).
#include "options.h"

namespace game_options {

using namespace rk;

// estimate: lb, the remainder of a division by 6 (multiply by the reciprocal, shifts, subtract), sb
constexpr uint32_t CURSOR_NORMALISE = 12;

namespace {

constexpr int16_t gp_offset(uint32_t address) { return static_cast<int16_t>(address - 0x8007B9AC); }

} // namespace

void menu_items(CPUState* ctx, uint32_t entry);

// a0 = side 0's input record (r0), a1 = side 1's (r1). s0 = r0, s1 = r1, s2 = the game-state
// record, s3 = cursor moved, s4 = value changed.
//@psx routine game_options::option_menu 0x800544B4:0x45C
//@psx game 0x800544B4 game_options::option_menu
//@psx game-resume 0x800544E0 game_options::option_menu
//@psx game-resume 0x800544EC game_options::option_menu
//@psx game-resume 0x8005451C game_options::option_menu
//@psx game-resume 0x80054524 game_options::option_menu
//@psx game-resume 0x8005452C game_options::option_menu
//@psx game-resume 0x80054538 game_options::option_menu
//@psx game-resume 0x8005454C game_options::option_menu
//@psx game-resume 0x80054560 game_options::option_menu
//@psx game-resume 0x8005457C game_options::option_menu
//@psx game-resume 0x80054588 game_options::option_menu
//@psx game-resume 0x80054594 game_options::option_menu
//@psx game-resume 0x800545B8 game_options::option_menu
//@psx game-resume 0x800545BC game_options::option_menu
//@psx game-resume 0x800545C4 game_options::option_menu
//@psx game-resume 0x800545D8 game_options::option_menu
//@psx game-resume 0x800545EC game_options::option_menu
void option_menu(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPTION_MENU)
    // addiu sp, -40; save s0-s4, ra; move s0, a0; move s1, a1; jal game state; nop
    PSX_BLOCK(ctx, 0x800544B4, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        OPT_TRY(save_regs(ctx, 0x800544B8, 16, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, GAME_STATE_GET, 0x800544E0);
    }
    // move s2, v0; jal build screen; nop
    PSX_RESUME(0x800544E0)
    PSX_BLOCK(ctx, 0x800544E0, 3) {
        steps(ctx, 3);
        set(ctx, S2, reg(ctx, V0));
        PSX_CALL(ctx, BUILD_MENU_SCREEN, 0x800544EC);
    }
    // cursor := c - 6 * trunc(c / 6)
    PSX_RESUME(0x800544EC)
    PSX_BLOCK(ctx, 0x800544EC, CURSOR_NORMALISE) {
        lb(ctx, V1, GP, gp_offset(CURSOR), true);
        steps(ctx, CURSOR_NORMALISE - 2);
        set(ctx, V0, static_cast<uint32_t>(sreg(ctx, V1) - 6 * (sreg(ctx, V1) / 6)));
        sb(ctx, rk::here(), V0, GP, gp_offset(CURSOR));
        PSX_GOTO(ctx, 0x8005451C);
    }
    // the pass: jal text frame step; nop
    PSX_RESUME(0x8005451C)
    PSX_BLOCK(ctx, 0x8005451C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TEXT_FRAME_STEP, 0x80054524);
    }
    // jal present frame; nop
    PSX_RESUME(0x80054524)
    PSX_BLOCK(ctx, 0x80054524, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PRESENT_MENU_FRAME, 0x8005452C);
    }
    // move a0, s0; jal read records; move a1, s1
    PSX_RESUME(0x8005452C)
    PSX_BLOCK(ctx, 0x8005452C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_INPUT_RECORDS, 0x80054538);
    }
    // move a0, s0; li a1, 0x8000; move a2, s1; jal map records; li a3, 0x8000
    PSX_RESUME(0x80054538)
    PSX_BLOCK(ctx, 0x80054538, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 0x8000);
        set(ctx, A2, reg(ctx, S1));
        set(ctx, A3, 0x8000);
        PSX_CALL(ctx, MAP_INPUT_RECORDS, 0x8005454C);
    }
    // lhu v1, 0x10(s0); move s3, zero; li v0, 0x2000; bne v1, v0, right; nop
    PSX_RESUME(0x8005454C)
    PSX_BLOCK(ctx, 0x8005454C, 5) {
        OPT_TRY(lh(ctx, 0x8005454C, V1, S0, 0x10, false));
        steps(ctx, 4);
        set(ctx, S3, 0);
        set(ctx, V0, 0x2000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054588, 0x80054560);
    }
    // lbu v0, cursor(gp); nop; addiu v0, -1; sb v0, cursor(gp); sll v0, 24; bgez v0, moved; li s3, 1
    PSX_RESUME(0x80054560)
    PSX_BLOCK(ctx, 0x80054560, 7) {
        lb(ctx, V0, GP, gp_offset(CURSOR), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        sb(ctx, 0x8005456C, V0, GP, gp_offset(CURSOR));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 24);
        set(ctx, S3, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800545BC, 0x8005457C);
    }
    // li v0, 5; b moved; sb v0, cursor(gp)
    PSX_RESUME(0x8005457C)
    PSX_BLOCK(ctx, 0x8005457C, 3) {
        steps(ctx, 2);
        set(ctx, V0, 5);
        sb(ctx, 0x80054584, V0, GP, gp_offset(CURSOR));
        PSX_GOTO(ctx, 0x800545BC);
    }
    // li v0, 0x8000; bne v1, v0, items; nop
    PSX_RESUME(0x80054588)
    PSX_BLOCK(ctx, 0x80054588, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x8000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800545D8, 0x80054594);
    }
    // lbu v0, cursor(gp); nop; addiu v0, 1; sb v0, cursor(gp); sll 24; sra 24; slti v0, v0, 6;
    // bne v0, zero, moved; li s3, 1
    PSX_RESUME(0x80054594)
    PSX_BLOCK(ctx, 0x80054594, 9) {
        lb(ctx, V0, GP, gp_offset(CURSOR), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x800545A0, V0, GP, gp_offset(CURSOR));
        steps(ctx, 5);
        set(ctx, V0, static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF)) < 6 ? 1 : 0);
        set(ctx, S3, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800545BC, 0x800545B8);
    }
    // sb zero, cursor(gp)
    PSX_RESUME(0x800545B8)
    PSX_BLOCK(ctx, 0x800545B8, 1) {
        sb(ctx, 0x800545B8, ZERO, GP, gp_offset(CURSOR));
        PSX_GOTO(ctx, 0x800545BC);
    }
    // beq s3, zero, items; nop
    PSX_RESUME(0x800545BC)
    PSX_BLOCK(ctx, 0x800545BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x800545D8, 0x800545C4);
    }
    // li a0, 3; li a1, 2; li a2, 0x24; jal sound; li a3, 0x40
    PSX_RESUME(0x800545C4)
    PSX_BLOCK(ctx, 0x800545C4, 5) {
        steps(ctx, 5);
        set(ctx, A0, 3);
        set(ctx, A1, 2);
        set(ctx, A2, 0x24);
        set(ctx, A3, 0x40);
        PSX_CALL(ctx, PLAY_SOUND, 0x800545D8);
    }
    // lb v0, cursor(gp); move s4, zero; sltiu v1, v0, 6; beq v1, zero, after; sll v0, v0, 2
    PSX_RESUME(0x800545D8)
    PSX_BLOCK(ctx, 0x800545D8, 5) {
        lb(ctx, V0, GP, gp_offset(CURSOR), true);
        steps(ctx, 4);
        set(ctx, S4, 0);
        set(ctx, V1, reg(ctx, V0) < 6 ? 1 : 0);
        set(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 0, MENU_AFTER_ITEM, 0x800545EC);
    }
    // lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x800545EC)
    PSX_BLOCK(ctx, 0x800545EC, 6) {
        steps(ctx, 2);
        set(ctx, AT, hi_part(ITEM_TABLE) + reg(ctx, V0));
        OPT_TRY(lw(ctx, 0x800545F4, V0, AT, lo_part(ITEM_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The item blocks (reached through the item table) and the rest of the pass: the value sound,
// the loader step, the reset and close tests; the next pass goes on in the driver.
//@psx alias game_options::menu_items 0x800544B4:0x45C
//@psx game 0x80054620 game_options::menu_items
//@psx game-resume 0x80054630 game_options::menu_items
//@psx game-resume 0x8005464C game_options::menu_items
//@psx game-resume 0x80054658 game_options::menu_items
//@psx game-resume 0x80054664 game_options::menu_items
//@psx game-resume 0x80054688 game_options::menu_items
//@psx game 0x8005469C game_options::menu_items
//@psx game-resume 0x800546AC game_options::menu_items
//@psx game-resume 0x800546C8 game_options::menu_items
//@psx game-resume 0x800546D4 game_options::menu_items
//@psx game-resume 0x800546E0 game_options::menu_items
//@psx game-resume 0x80054704 game_options::menu_items
//@psx game 0x80054714 game_options::menu_items
//@psx game-resume 0x80054724 game_options::menu_items
//@psx game-resume 0x80054740 game_options::menu_items
//@psx game-resume 0x8005474C game_options::menu_items
//@psx game-resume 0x80054758 game_options::menu_items
//@psx game-resume 0x8005477C game_options::menu_items
//@psx game 0x8005478C game_options::menu_items
//@psx game-resume 0x8005479C game_options::menu_items
//@psx game-resume 0x800547B8 game_options::menu_items
//@psx game-resume 0x800547C4 game_options::menu_items
//@psx game-resume 0x800547D0 game_options::menu_items
//@psx game-resume 0x800547F4 game_options::menu_items
//@psx game 0x80054800 game_options::menu_items
//@psx game-resume 0x80054808 game_options::menu_items
//@psx game-resume 0x80054810 game_options::menu_items
//@psx game-resume 0x80054824 game_options::menu_items
//@psx game-resume 0x8005482C game_options::menu_items
//@psx game-resume 0x80054834 game_options::menu_items
//@psx game-resume 0x8005483C game_options::menu_items
//@psx game-resume 0x80054844 game_options::menu_items
//@psx game-resume 0x8005484C game_options::menu_items
//@psx game-resume 0x8005486C game_options::menu_items
//@psx game-resume 0x80054880 game_options::menu_items
//@psx game-resume 0x80054888 game_options::menu_items
//@psx game-resume 0x80054898 game_options::menu_items
//@psx game-resume 0x800548A0 game_options::menu_items
//@psx game-resume 0x800548AC game_options::menu_items
//@psx game-resume 0x800548C4 game_options::menu_items
//@psx game-resume 0x800548D0 game_options::menu_items
//@psx game-resume 0x800548E4 game_options::menu_items
//@psx game-resume 0x800548E8 game_options::menu_items
void menu_items(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // option 1 (3 values): lhu v1, 0x10(s0); li v0, 0x1000; bne v1, v0, down; nop
    PSX_ALIAS_ENTRY(0x80054620)
    PSX_BLOCK(ctx, 0x80054620, 4) {
        OPT_TRY(lh(ctx, 0x80054620, V1, S0, 0x10, false));
        steps(ctx, 3);
        set(ctx, V0, 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054658, 0x80054630);
    }
    // lbu v0, option(gp); nop; addiu v0, -1; sb v0, option(gp); sll v0, 24; bgez v0, after; li s4, 1
    PSX_RESUME(0x80054630)
    PSX_BLOCK(ctx, 0x80054630, 7) {
        lb(ctx, V0, GP, gp_offset(OPTION_1), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        sb(ctx, 0x8005463C, V0, GP, gp_offset(OPTION_1));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 24);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80054808, 0x8005464C);
    }
    // li v0, 2; b after; sb v0, option(gp)
    PSX_RESUME(0x8005464C)
    PSX_BLOCK(ctx, 0x8005464C, 3) {
        steps(ctx, 2);
        set(ctx, V0, 2);
        sb(ctx, 0x80054654, V0, GP, gp_offset(OPTION_1));
        PSX_GOTO(ctx, 0x80054808);
    }
    // li v0, 0x4000; bne v1, v0, after; nop
    PSX_RESUME(0x80054658)
    PSX_BLOCK(ctx, 0x80054658, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054808, 0x80054664);
    }
    // lbu v0, option(gp); nop; addiu v0, 1; sb v0, option(gp); sll 24; sra 24; slti v0, v0, 3;
    // bne v0, zero, after; li s4, 1
    PSX_RESUME(0x80054664)
    PSX_BLOCK(ctx, 0x80054664, 9) {
        lb(ctx, V0, GP, gp_offset(OPTION_1), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x80054670, V0, GP, gp_offset(OPTION_1));
        steps(ctx, 5);
        set(ctx, V0, static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF)) < 3 ? 1 : 0);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054808, 0x80054688);
    }
    // b after; sb zero, option(gp)
    PSX_RESUME(0x80054688)
    PSX_BLOCK(ctx, 0x80054688, 2) {
        steps(ctx, 1);
        sb(ctx, 0x8005468C, ZERO, GP, gp_offset(OPTION_1));
        PSX_GOTO(ctx, 0x80054808);
    }
    // option 2 (2 values): lhu v1, 0x10(s0); li v0, 0x1000; bne v1, v0, down; nop
    PSX_ALIAS_ENTRY(0x8005469C)
    PSX_BLOCK(ctx, 0x8005469C, 4) {
        OPT_TRY(lh(ctx, 0x8005469C, V1, S0, 0x10, false));
        steps(ctx, 3);
        set(ctx, V0, 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800546D4, 0x800546AC);
    }
    // lbu v0, option(gp); nop; addiu v0, -1; sb v0, option(gp); sll v0, 24; bgez v0, after; li s4, 1
    PSX_RESUME(0x800546AC)
    PSX_BLOCK(ctx, 0x800546AC, 7) {
        lb(ctx, V0, GP, gp_offset(OPTION_2), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        sb(ctx, 0x800546B8, V0, GP, gp_offset(OPTION_2));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 24);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80054808, 0x800546C8);
    }
    // li v0, 1; b after; sb v0, option(gp)
    PSX_RESUME(0x800546C8)
    PSX_BLOCK(ctx, 0x800546C8, 3) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        sb(ctx, 0x800546D0, V0, GP, gp_offset(OPTION_2));
        PSX_GOTO(ctx, 0x80054808);
    }
    // li v0, 0x4000; bne v1, v0, after; nop
    PSX_RESUME(0x800546D4)
    PSX_BLOCK(ctx, 0x800546D4, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054808, 0x800546E0);
    }
    // lbu v0, option(gp); nop; addiu v0, 1; sb v0, option(gp); sll 24; sra 24; slti v0, v0, 2;
    // bne v0, zero, after; li s4, 1
    PSX_RESUME(0x800546E0)
    PSX_BLOCK(ctx, 0x800546E0, 9) {
        lb(ctx, V0, GP, gp_offset(OPTION_2), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x800546EC, V0, GP, gp_offset(OPTION_2));
        steps(ctx, 5);
        set(ctx, V0, static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF)) < 2 ? 1 : 0);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054808, 0x80054704);
    }
    // b after; sb zero, option(gp)
    PSX_RESUME(0x80054704)
    PSX_BLOCK(ctx, 0x80054704, 2) {
        steps(ctx, 1);
        sb(ctx, 0x80054708, ZERO, GP, gp_offset(OPTION_2));
        PSX_GOTO(ctx, 0x80054808);
    }
    // option 3 (2 values): lhu v1, 0x10(s0); li v0, 0x1000; bne v1, v0, down; nop
    PSX_ALIAS_ENTRY(0x80054714)
    PSX_BLOCK(ctx, 0x80054714, 4) {
        OPT_TRY(lh(ctx, 0x80054714, V1, S0, 0x10, false));
        steps(ctx, 3);
        set(ctx, V0, 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005474C, 0x80054724);
    }
    // lbu v0, option(gp); nop; addiu v0, -1; sb v0, option(gp); sll v0, 24; bgez v0, after; li s4, 1
    PSX_RESUME(0x80054724)
    PSX_BLOCK(ctx, 0x80054724, 7) {
        lb(ctx, V0, GP, gp_offset(OPTION_3), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        sb(ctx, 0x80054730, V0, GP, gp_offset(OPTION_3));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 24);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80054808, 0x80054740);
    }
    // li v0, 1; b after; sb v0, option(gp)
    PSX_RESUME(0x80054740)
    PSX_BLOCK(ctx, 0x80054740, 3) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        sb(ctx, 0x80054748, V0, GP, gp_offset(OPTION_3));
        PSX_GOTO(ctx, 0x80054808);
    }
    // li v0, 0x4000; bne v1, v0, after; nop
    PSX_RESUME(0x8005474C)
    PSX_BLOCK(ctx, 0x8005474C, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054808, 0x80054758);
    }
    // lbu v0, option(gp); nop; addiu v0, 1; sb v0, option(gp); sll 24; sra 24; slti v0, v0, 2;
    // bne v0, zero, after; li s4, 1
    PSX_RESUME(0x80054758)
    PSX_BLOCK(ctx, 0x80054758, 9) {
        lb(ctx, V0, GP, gp_offset(OPTION_3), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x80054764, V0, GP, gp_offset(OPTION_3));
        steps(ctx, 5);
        set(ctx, V0, static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF)) < 2 ? 1 : 0);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054808, 0x8005477C);
    }
    // b after; sb zero, option(gp)
    PSX_RESUME(0x8005477C)
    PSX_BLOCK(ctx, 0x8005477C, 2) {
        steps(ctx, 1);
        sb(ctx, 0x80054780, ZERO, GP, gp_offset(OPTION_3));
        PSX_GOTO(ctx, 0x80054808);
    }
    // option 4 (4 values): lhu v1, 0x10(s0); li v0, 0x1000; bne v1, v0, down; nop
    PSX_ALIAS_ENTRY(0x8005478C)
    PSX_BLOCK(ctx, 0x8005478C, 4) {
        OPT_TRY(lh(ctx, 0x8005478C, V1, S0, 0x10, false));
        steps(ctx, 3);
        set(ctx, V0, 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800547C4, 0x8005479C);
    }
    // lbu v0, option(gp); nop; addiu v0, -1; sb v0, option(gp); sll v0, 24; bgez v0, after; li s4, 1
    PSX_RESUME(0x8005479C)
    PSX_BLOCK(ctx, 0x8005479C, 7) {
        lb(ctx, V0, GP, gp_offset(OPTION_4), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        sb(ctx, 0x800547A8, V0, GP, gp_offset(OPTION_4));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 24);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80054808, 0x800547B8);
    }
    // li v0, 3; b after; sb v0, option(gp)
    PSX_RESUME(0x800547B8)
    PSX_BLOCK(ctx, 0x800547B8, 3) {
        steps(ctx, 2);
        set(ctx, V0, 3);
        sb(ctx, 0x800547C0, V0, GP, gp_offset(OPTION_4));
        PSX_GOTO(ctx, 0x80054808);
    }
    // li v0, 0x4000; bne v1, v0, after; nop
    PSX_RESUME(0x800547C4)
    PSX_BLOCK(ctx, 0x800547C4, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80054808, 0x800547D0);
    }
    // lbu v0, option(gp); nop; addiu v0, 1; sb v0, option(gp); sll 24; sra 24; slti v0, v0, 4;
    // bne v0, zero, after; li s4, 1
    PSX_RESUME(0x800547D0)
    PSX_BLOCK(ctx, 0x800547D0, 9) {
        lb(ctx, V0, GP, gp_offset(OPTION_4), false);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x800547DC, V0, GP, gp_offset(OPTION_4));
        steps(ctx, 5);
        set(ctx, V0, static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF)) < 4 ? 1 : 0);
        set(ctx, S4, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054808, 0x800547F4);
    }
    // b after; sb zero, option(gp)
    PSX_RESUME(0x800547F4)
    PSX_BLOCK(ctx, 0x800547F4, 2) {
        steps(ctx, 1);
        sb(ctx, 0x800547F8, ZERO, GP, gp_offset(OPTION_4));
        PSX_GOTO(ctx, 0x80054808);
    }
    // items 4 and 5: b after; nop
    PSX_ALIAS_ENTRY(0x80054800)
    PSX_BLOCK(ctx, 0x80054800, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054808);
    }
    // beq s4, zero, loader; nop
    PSX_RESUME(0x80054808)
    PSX_BLOCK(ctx, 0x80054808, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80054824, 0x80054810);
    }
    // li a0, 3; li a1, 2; move a2, zero; jal sound; li a3, 0x40
    PSX_RESUME(0x80054810)
    PSX_BLOCK(ctx, 0x80054810, 5) {
        steps(ctx, 5);
        set(ctx, A0, 3);
        set(ctx, A1, 2);
        set(ctx, A2, 0);
        set(ctx, A3, 0x40);
        PSX_CALL(ctx, PLAY_SOUND, 0x80054824);
    }
    // jal loader step; nop
    PSX_RESUME(0x80054824)
    PSX_BLOCK(ctx, 0x80054824, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOADER_STEP, 0x8005482C);
    }
    // jal reset test; move a0, s0
    PSX_RESUME(0x8005482C)
    PSX_BLOCK(ctx, 0x8005482C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RESET_HELD, 0x80054834);
    }
    // bne v0, zero, reset; nop
    PSX_RESUME(0x80054834)
    PSX_BLOCK(ctx, 0x80054834, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005484C, 0x8005483C);
    }
    // jal reset test; move a0, s1
    PSX_RESUME(0x8005483C)
    PSX_BLOCK(ctx, 0x8005483C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, RESET_HELD, 0x80054844);
    }
    // beq v0, zero, type test; nop
    PSX_RESUME(0x80054844)
    PSX_BLOCK(ctx, 0x80054844, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005486C, 0x8005484C);
    }
    // li v0, 1; sb v0, 0x9B(s2); lui at; sw zero, side 1 +0x24; lui at; sw zero, side 0 +0x24;
    // b out; li v0, 3
    PSX_RESUME(0x8005484C)
    PSX_BLOCK(ctx, 0x8005484C, 8) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        sb(ctx, 0x80054850, V0, S2, 0x9B);
        steps(ctx, 1);
        set(ctx, AT, hi_part(SIDE_1_WORD_24));
        OPT_TRY(sw(ctx, 0x80054858, ZERO, AT, lo_part(SIDE_1_WORD_24)));
        steps(ctx, 1);
        set(ctx, AT, hi_part(SIDE_0_WORD_24));
        OPT_TRY(sw(ctx, 0x80054860, ZERO, AT, lo_part(SIDE_0_WORD_24)));
        steps(ctx, 2);
        set(ctx, V0, 3);
        PSX_GOTO(ctx, 0x800548E8);
    }
    // lbu v0, 0x25(s2); nop; andi v0, 0xF; bne v0, zero, close test; nop
    PSX_RESUME(0x8005486C)
    PSX_BLOCK(ctx, 0x8005486C, 5) {
        lb(ctx, V0, S2, 0x25, false);
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & 0xF);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054888, 0x80054880);
    }
    // jal message text; nop
    PSX_RESUME(0x80054880)
    PSX_BLOCK(ctx, 0x80054880, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MESSAGE_TEXT, 0x80054888);
    }
    // lhu v1, 0xE(s0); li v0, 0x10; bne v1, v0, 0x40 test; nop
    PSX_RESUME(0x80054888)
    PSX_BLOCK(ctx, 0x80054888, 4) {
        OPT_TRY(lh(ctx, 0x80054888, V1, S0, 0x0E, false));
        steps(ctx, 3);
        set(ctx, V0, 0x0010);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800548A0, 0x80054898);
    }
    // b leave; sb zero, cursor(gp)
    PSX_RESUME(0x80054898)
    PSX_BLOCK(ctx, 0x80054898, 2) {
        steps(ctx, 1);
        sb(ctx, 0x8005489C, ZERO, GP, gp_offset(CURSOR));
        PSX_GOTO(ctx, 0x800548C4);
    }
    // li v0, 0x40; bne v1, v0, next pass; nop
    PSX_RESUME(0x800548A0)
    PSX_BLOCK(ctx, 0x800548A0, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x0040);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) != reg(ctx, V0), MENU_PASS, 0x800548AC);
    }
    // lbu v0, cursor(gp); nop; addiu v0, -4; sltiu v0, v0, 2; beq v0, zero, next pass; nop
    PSX_RESUME(0x800548AC)
    PSX_BLOCK(ctx, 0x800548AC, 6) {
        lb(ctx, V0, GP, gp_offset(CURSOR), false);
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, V0) - 4 < 2 ? 1 : 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, MENU_PASS, 0x800548C4);
    }
    // move a0, s0; jal read records; move a1, s1
    PSX_RESUME(0x800548C4)
    PSX_BLOCK(ctx, 0x800548C4, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_INPUT_RECORDS, 0x800548D0);
    }
    // move a0, s0; li a1, 0x8000; move a2, s1; jal map records; li a3, 0x8000
    PSX_RESUME(0x800548D0)
    PSX_BLOCK(ctx, 0x800548D0, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 0x8000);
        set(ctx, A2, reg(ctx, S1));
        set(ctx, A3, 0x8000);
        PSX_CALL(ctx, MAP_INPUT_RECORDS, 0x800548E4);
    }
    // lb v0, cursor(gp)
    PSX_RESUME(0x800548E4)
    PSX_BLOCK(ctx, 0x800548E4, 1) {
        lb(ctx, V0, GP, gp_offset(CURSOR), true);
        PSX_GOTO(ctx, 0x800548E8);
    }
    // restore s0-s4, ra; jr ra; addiu sp, 40
    PSX_RESUME(0x800548E8)
    PSX_BLOCK(ctx, 0x800548E8, 8) {
        OPT_TRY(load_regs(ctx, 0x800548E8, 16, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_options
