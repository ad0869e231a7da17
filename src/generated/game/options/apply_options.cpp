// Applies the option bytes in a frame without a menu request: the held word (option 1), the
// back-hold response (option 2 = 0), the side-record value held at its top (option 3) and the
// byte copied from option 4.
#include "options.h"

namespace game_options {

using namespace rk;

// estimate: lb, the three-way choice of the word and the range branch
constexpr uint32_t HELD_WORD_CHOICE = 8;
// estimate: sltiu, side-record address by index (shifts and adds), li, sh
constexpr uint32_t TOP_VALUE_STORE = 8;

namespace {

constexpr int16_t gp_offset(uint32_t address) { return static_cast<int16_t>(address - 0x8007B9AC); }

uint32_t held_word(uint32_t option) { return option == 1 ? 0x4000 : option == 2 ? 0x1000 : 0; }

} // namespace

// a0 = input record R, a1 = k. s0 = R, s1 = k.
//@psx routine game_options::apply_options 0x80054BA8:0x168
//@psx game 0x80054BA8 game_options::apply_options
//@psx game-resume 0x80054BC0 game_options::apply_options
//@psx game-resume 0x80054BE0 game_options::apply_options
//@psx game-resume 0x80054BE4 game_options::apply_options
//@psx game-resume 0x80054BFC game_options::apply_options
//@psx game-resume 0x80054C04 game_options::apply_options
//@psx game-resume 0x80054C14 game_options::apply_options
//@psx game-resume 0x80054C20 game_options::apply_options
//@psx game-resume 0x80054C28 game_options::apply_options
//@psx game-resume 0x80054C38 game_options::apply_options
//@psx game-resume 0x80054C58 game_options::apply_options
//@psx game-resume 0x80054C5C game_options::apply_options
//@psx game-resume 0x80054C6C game_options::apply_options
//@psx game-resume 0x80054C8C game_options::apply_options
void apply_options(CPUState* ctx)
{
    PSX_ROUTINE(ctx, APPLY_OPTIONS)
    // addiu sp, -32; sw s0, 16(sp); sw s1, 20(sp); sw ra, 24(sp); move s0, a0; move s1, a1
    PSX_BLOCK(ctx, 0x80054BA8, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        OPT_TRY(save_regs(ctx, 0x80054BAC, 16, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_GOTO(ctx, 0x80054BC0);
    }
    // lb v0, option 1(gp); the word by the value; options outside 0..2 (unsigned) skip the store
    PSX_RESUME(0x80054BC0)
    PSX_BLOCK(ctx, 0x80054BC0, HELD_WORD_CHOICE) {
        lb(ctx, V0, GP, gp_offset(OPTION_1), true);
        steps(ctx, HELD_WORD_CHOICE - 1);
        set(ctx, V1, held_word(reg(ctx, V0)));
        PSX_BRANCH(ctx, reg(ctx, V0) >= 3, 0x80054BE4, 0x80054BE0);
    }
    PSX_RESUME(0x80054BE0)
    PSX_BLOCK(ctx, 0x80054BE0, 1) {
        OPT_TRY(sh(ctx, 0x80054BE0, V1, S0, 0));
        PSX_GOTO(ctx, 0x80054BE4);
    }
    // lb v0, option 4(gp); nop; addiu v0, -1; sltiu v1, v0, 3; beq v1, zero, option 2; nop
    PSX_RESUME(0x80054BE4)
    PSX_BLOCK(ctx, 0x80054BE4, 6) {
        lb(ctx, V0, GP, gp_offset(OPTION_4), true);
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, V0) - 1);
        set(ctx, V1, reg(ctx, V0) < 3 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80054C04, 0x80054BFC);
    }
    // lui at; sb v0, target(at)
    PSX_RESUME(0x80054BFC)
    PSX_BLOCK(ctx, 0x80054BFC, 2) {
        steps(ctx, 1);
        set(ctx, AT, hi_part(OPTION_4_TARGET));
        sb(ctx, 0x80054C00, V0, AT, lo_part(OPTION_4_TARGET));
        PSX_GOTO(ctx, 0x80054C04);
    }
    // lb v0, option 2(gp); nop; bne v0, zero, option 3; nop
    PSX_RESUME(0x80054C04)
    PSX_BLOCK(ctx, 0x80054C04, 4) {
        lb(ctx, V0, GP, gp_offset(OPTION_2), true);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054C5C, 0x80054C14);
    }
    // addiu a0, s0, 8; jal back-hold; li a1, 1
    PSX_RESUME(0x80054C14)
    PSX_BLOCK(ctx, 0x80054C14, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0) + 8);
        set(ctx, A1, 1);
        PSX_CALL(ctx, BACK_HOLD, 0x80054C20);
    }
    // bne v0, zero, option 3; nop
    PSX_RESUME(0x80054C20)
    PSX_BLOCK(ctx, 0x80054C20, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80054C5C, 0x80054C28);
    }
    // lhu v0, 8(s0); nop; andi v0, 0x7FFF; sh v0, 8(s0)
    PSX_RESUME(0x80054C28)
    PSX_BLOCK(ctx, 0x80054C28, 4) {
        OPT_TRY(lh(ctx, 0x80054C28, V0, S0, 8, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & 0x7FFF);
        OPT_TRY(sh(ctx, 0x80054C34, V0, S0, 8));
        PSX_GOTO(ctx, 0x80054C38);
    }
    // the held word again
    PSX_RESUME(0x80054C38)
    PSX_BLOCK(ctx, 0x80054C38, HELD_WORD_CHOICE) {
        lb(ctx, V0, GP, gp_offset(OPTION_1), true);
        steps(ctx, HELD_WORD_CHOICE - 1);
        set(ctx, V1, held_word(reg(ctx, V0)));
        PSX_BRANCH(ctx, reg(ctx, V0) >= 3, 0x80054C5C, 0x80054C58);
    }
    PSX_RESUME(0x80054C58)
    PSX_BLOCK(ctx, 0x80054C58, 1) {
        OPT_TRY(sh(ctx, 0x80054C58, V1, S0, 0));
        PSX_GOTO(ctx, 0x80054C5C);
    }
    // lb v0, option 3(gp); li v1, 1; bne v0, v1, out; nop
    PSX_RESUME(0x80054C5C)
    PSX_BLOCK(ctx, 0x80054C5C, 4) {
        lb(ctx, V0, GP, gp_offset(OPTION_3), true);
        steps(ctx, 3);
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80054C8C, 0x80054C6C);
    }
    // half +0x20 of side record (k = 0 ? 1 : 0) := 0x40
    PSX_RESUME(0x80054C6C)
    PSX_BLOCK(ctx, 0x80054C6C, TOP_VALUE_STORE) {
        steps(ctx, TOP_VALUE_STORE - 1);
        set(ctx, V0, SIDE_RECORDS + SIDE_RECORD_SIZE * (reg(ctx, S1) == 0 ? 1 : 0));
        set(ctx, V1, 0x40);
        OPT_TRY(sh(ctx, rk::here(), V1, V0, 0x20));
        PSX_GOTO(ctx, 0x80054C8C);
    }
    // restore s0, s1, ra; jr ra; addiu sp, 32
    PSX_RESUME(0x80054C8C)
    PSX_BLOCK(ctx, 0x80054C8C, 5) {
        OPT_TRY(load_regs(ctx, 0x80054C8C, 16, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_options
