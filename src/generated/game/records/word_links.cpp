// The two centre words linked into the text entry of the buffer being built, and the menu page
// word set with both ordering tables emptied.
#include "texts.h"

namespace game_records {

using namespace rk;

// The five-letter centre word of the buffer being built, unless the menu page word is 1.
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28; s0 = the glyph index.
//@psx routine game_records::link_five_letter_word 0x80029D44:0xF0
//@psx game 0x80029D44 game_records::link_five_letter_word
//@psx game-resume 0x80029D68 game_records::link_five_letter_word
//@psx game-resume 0x80029D9C game_records::link_five_letter_word
//@psx game-resume 0x80029DAC game_records::link_five_letter_word
//@psx game-resume 0x80029DD8 game_records::link_five_letter_word
void link_five_letter_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80029D44)
    PSX_BLOCK(ctx, 0x80029D44, 9) {
        open_frame(ctx, 32);
        RECORDS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        RECORDS_TRY(lw_at(ctx, V1, GP, MENU_PAGE_GP));
        li(ctx, V0, 1);
        steps(ctx, 1);  // beq v1, v0
        li(ctx, S0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 1, 0x80029DD8, 0x80029D68);
    }
    PSX_RESUME(0x80029D68)
    PSX_BLOCK(ctx, 0x80029D68, 13) {
        RECORDS_TRY(lw_at(ctx, V0, GP, BUFFER_INDEX_GP));
        steps(ctx, ENTRY_ADDRESS_PLAIN + PRIMITIVE_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V0)));
        set(ctx, A1, five_word_glyph(reg(ctx, V0), reg(ctx, S0)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029D9C);
    }
    PSX_RESUME(0x80029D9C)
    PSX_BLOCK(ctx, 0x80029D9C, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 5 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029D68, 0x80029DAC);
    }
    PSX_RESUME(0x80029DAC)
    PSX_BLOCK(ctx, 0x80029DAC, 11) {
        RECORDS_TRY(lw_at(ctx, V0, GP, BUFFER_INDEX_GP));
        steps(ctx, ENTRY_ADDRESS_PLAIN + 3 + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V0)));
        set(ctx, A1, five_word_mode(reg(ctx, V0)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029DD8);
    }
    PSX_RESUME(0x80029DD8)
    PSX_BLOCK(ctx, 0x80029DD8, 6) {
        RECORDS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The four-letter centre word of the buffer being built. Frame 32 as above.
//@psx routine game_records::link_four_letter_word 0x80029F8C:0xDC
//@psx game 0x80029F8C game_records::link_four_letter_word
//@psx game-resume 0x80029FA4 game_records::link_four_letter_word
//@psx game-resume 0x80029FD8 game_records::link_four_letter_word
//@psx game-resume 0x80029FE8 game_records::link_four_letter_word
//@psx game-resume 0x8002A014 game_records::link_four_letter_word
void link_four_letter_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80029F8C)
    PSX_BLOCK(ctx, 0x80029F8C, 6) {
        open_frame(ctx, 32);
        RECORDS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80029FA4);
    }
    PSX_RESUME(0x80029FA4)
    PSX_BLOCK(ctx, 0x80029FA4, 13) {
        RECORDS_TRY(lw_at(ctx, V0, GP, BUFFER_INDEX_GP));
        steps(ctx, ENTRY_ADDRESS_PLAIN + PRIMITIVE_ADDRESS_PLAIN + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V0)));
        set(ctx, A1, four_word_glyph(reg(ctx, V0), reg(ctx, S0)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x80029FD8);
    }
    PSX_RESUME(0x80029FD8)
    PSX_BLOCK(ctx, 0x80029FD8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 4 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029FA4, 0x80029FE8);
    }
    PSX_RESUME(0x80029FE8)
    PSX_BLOCK(ctx, 0x80029FE8, 11) {
        RECORDS_TRY(lw_at(ctx, V0, GP, BUFFER_INDEX_GP));
        steps(ctx, ENTRY_ADDRESS_PLAIN + 3 + 2);  // ...; jal; nop
        set(ctx, A0, text_entry(reg(ctx, V0)));
        set(ctx, A1, four_word_mode(reg(ctx, V0)));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A014);
    }
    PSX_RESUME(0x8002A014)
    PSX_BLOCK(ctx, 0x8002A014, 6) {
        RECORDS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Menu page word := a0; both ordering tables emptied. Frame 24: s0 +16, ra +20.
//@psx routine game_records::reset_menu_page 0x8002A068:0x44
//@psx game 0x8002A068 game_records::reset_menu_page
//@psx game-resume 0x8002A088 game_records::reset_menu_page
//@psx game-resume 0x8002A098 game_records::reset_menu_page
void reset_menu_page(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A068)
    PSX_BLOCK(ctx, 0x8002A068, 8) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 16));
        RECORDS_TRY(sw_at(ctx, RA, SP, 20));
        RECORDS_TRY(sw_at(ctx, A0, GP, MENU_PAGE_GP));
        li(ctx, A0, ORDERING_TABLES & 0xFFFF0000u);
        li(ctx, A0, ORDERING_TABLES);
        steps(ctx, 1);  // jal
        li(ctx, A1, 32);
        PSX_CALL(ctx, CLEAR_ORDERING_TABLE, 0x8002A088);
    }
    PSX_RESUME(0x8002A088)
    PSX_BLOCK(ctx, 0x8002A088, 4) {
        li(ctx, A0, ORDERING_TABLE_1 & 0xFFFF0000u);
        li(ctx, A0, ORDERING_TABLE_1);
        steps(ctx, 1);  // jal
        li(ctx, A1, 32);
        PSX_CALL(ctx, CLEAR_ORDERING_TABLE, 0x8002A098);
    }
    PSX_RESUME(0x8002A098)
    PSX_BLOCK(ctx, 0x8002A098, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 20));
        RECORDS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
