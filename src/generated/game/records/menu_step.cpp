// The two-page menu step, run once per frame by the menu mode routine.
#include "texts.h"

namespace game_records {

using namespace rk;

namespace {

constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t LINK_MENU_LABELS = 0x8002ACA8;
constexpr uint32_t MENU_SOUND = 0x24;
constexpr int16_t MENU_SELECTION_GP = 0xC0;
constexpr int16_t SIDE_1_ENABLE = 0x38 + 0xC;  // the caller's a3 slot
constexpr int16_t INPUT_NEWLY_SET = 0xE;
constexpr uint32_t BUTTON_UP = 0x1000, BUTTON_DOWN = 0x4000, CONFIRM_40 = 0x0040, CONFIRM_10 = 0x0010;
constexpr uint32_t ENTRY_20 = 4 * 20, ENTRY_31_FROM_20 = 4 * (31 - 20);
constexpr uint32_t HIGHLIGHT = 0x80090E30;
// The highlight row table 0x8007BA80 as lui + signed offset.
constexpr uint32_t ROWS_HI = 0x80080000;
constexpr int16_t ROWS_LO = static_cast<int16_t>(0x8007BA80 - ROWS_HI);

// Selection word += delta; sound := 1.
bool step_selection(CPUState* ctx, uint32_t delta)
{
    if (!lw_at(ctx, V0, GP, MENU_SELECTION_GP))
        return false;
    steps(ctx, 1);  // nop
    li(ctx, V0, reg(ctx, V0) + delta);
    if (!sw_at(ctx, V0, GP, MENU_SELECTION_GP))
        return false;
    li(ctx, S3, 1);
    return true;
}

} // namespace

// One frame of the two-page menu: both sides' new buttons move and wrap the selection and
// confirm (edge exactly 0x0040 or 0x0010, the flags shared by both passes), a sound on any
// accepted button, labels 2 and 3, the page's texts, the highlight bar over the selected item;
// v0 = 0, 1 or 2. s0/s2 = the input records, s1 = side 0's enable (side 1's in the caller's
// slot, sp + 0x44), s3 sound, s4 confirm 0x0040, s5 confirm 0x0010, s6 result, s7 = b,
// fp = entry 20. Frame 0x38: s0-s7 +0x10-+0x2C, fp +0x30, ra +0x34.
//@psx routine game_records::menu_step 0x8002A558:0x494
//@psx game 0x8002A558 game_records::menu_step
//@psx game-resume 0x8002A5C4 game_records::menu_step
//@psx game-resume 0x8002A5D8 game_records::menu_step
//@psx game-resume 0x8002A5EC game_records::menu_step
//@psx game-resume 0x8002A5F8 game_records::menu_step
//@psx game-resume 0x8002A60C game_records::menu_step
//@psx game-resume 0x8002A61C game_records::menu_step
//@psx game-resume 0x8002A624 game_records::menu_step
//@psx game-resume 0x8002A638 game_records::menu_step
//@psx game-resume 0x8002A63C game_records::menu_step
//@psx game-resume 0x8002A648 game_records::menu_step
//@psx game-resume 0x8002A650 game_records::menu_step
//@psx game-resume 0x8002A65C game_records::menu_step
//@psx game-resume 0x8002A664 game_records::menu_step
//@psx game-resume 0x8002A66C game_records::menu_step
//@psx game-resume 0x8002A680 game_records::menu_step
//@psx game-resume 0x8002A690 game_records::menu_step
//@psx game-resume 0x8002A6A4 game_records::menu_step
//@psx game-resume 0x8002A6B8 game_records::menu_step
//@psx game-resume 0x8002A6C4 game_records::menu_step
//@psx game-resume 0x8002A6D8 game_records::menu_step
//@psx game-resume 0x8002A6E8 game_records::menu_step
//@psx game-resume 0x8002A6F0 game_records::menu_step
//@psx game-resume 0x8002A704 game_records::menu_step
//@psx game-resume 0x8002A708 game_records::menu_step
//@psx game-resume 0x8002A714 game_records::menu_step
//@psx game-resume 0x8002A71C game_records::menu_step
//@psx game-resume 0x8002A728 game_records::menu_step
//@psx game-resume 0x8002A730 game_records::menu_step
//@psx game-resume 0x8002A738 game_records::menu_step
//@psx game-resume 0x8002A74C game_records::menu_step
//@psx game-resume 0x8002A754 game_records::menu_step
//@psx game-resume 0x8002A764 game_records::menu_step
//@psx game-resume 0x8002A770 game_records::menu_step
//@psx game-resume 0x8002A780 game_records::menu_step
//@psx game-resume 0x8002A78C game_records::menu_step
//@psx game-resume 0x8002A7A0 game_records::menu_step
//@psx game-resume 0x8002A7B0 game_records::menu_step
//@psx game-resume 0x8002A7BC game_records::menu_step
//@psx game-resume 0x8002A7D0 game_records::menu_step
//@psx game-resume 0x8002A7E4 game_records::menu_step
//@psx game-resume 0x8002A7F8 game_records::menu_step
//@psx game-resume 0x8002A80C game_records::menu_step
//@psx game-resume 0x8002A814 game_records::menu_step
//@psx game-resume 0x8002A81C game_records::menu_step
//@psx game-resume 0x8002A824 game_records::menu_step
//@psx game-resume 0x8002A834 game_records::menu_step
//@psx game-resume 0x8002A83C game_records::menu_step
//@psx game-resume 0x8002A848 game_records::menu_step
//@psx game-resume 0x8002A850 game_records::menu_step
//@psx game-resume 0x8002A860 game_records::menu_step
//@psx game-resume 0x8002A86C game_records::menu_step
//@psx game-resume 0x8002A880 game_records::menu_step
//@psx game-resume 0x8002A890 game_records::menu_step
//@psx game-resume 0x8002A89C game_records::menu_step
//@psx game-resume 0x8002A8B0 game_records::menu_step
//@psx game-resume 0x8002A8C4 game_records::menu_step
//@psx game-resume 0x8002A8CC game_records::menu_step
//@psx game-resume 0x8002A8D4 game_records::menu_step
//@psx game-resume 0x8002A8DC game_records::menu_step
//@psx game-resume 0x8002A8EC game_records::menu_step
//@psx game-resume 0x8002A8F4 game_records::menu_step
//@psx game-resume 0x8002A900 game_records::menu_step
//@psx game-resume 0x8002A908 game_records::menu_step
//@psx game-resume 0x8002A95C game_records::menu_step
void menu_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A558)
    PSX_BLOCK(ctx, 0x8002A558, 27) {
        open_frame(ctx, 0x38);
        RECORDS_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        RECORDS_TRY(sw_at(ctx, A3, SP, SIDE_1_ENABLE));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        RECORDS_TRY(lw_at(ctx, S7, GP, BUFFER_INDEX_GP));
        steps(ctx, ENTRY_ADDRESS_PLAIN);
        set(ctx, FP, ORDERING_TABLES + DISPLAY_BUFFER_SIZE * reg(ctx, S7) + ENTRY_20);
        li(ctx, S3, 0);
        li(ctx, S4, 0);
        li(ctx, S5, 0);
        li(ctx, S6, 0);
        steps(ctx, 2);  // beq s1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x8002A680, 0x8002A5C4);
    }
    PSX_RESUME(0x8002A5C4)
    PSX_BLOCK(ctx, 0x8002A5C4, 5) {
        RECORDS_TRY(lhu_at(ctx, A0, S0, INPUT_NEWLY_SET));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, A0) & BUTTON_UP);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A5EC, 0x8002A5D8);
    }
    PSX_RESUME(0x8002A5D8)
    PSX_BLOCK(ctx, 0x8002A5D8, 5) {
        RECORDS_TRY(step_selection(ctx, 0xFFFFFFFFu));
        PSX_GOTO(ctx, 0x8002A5EC);
    }
    PSX_RESUME(0x8002A5EC)
    PSX_BLOCK(ctx, 0x8002A5EC, 3) {
        li(ctx, V0, reg(ctx, A0) & BUTTON_DOWN);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A60C, 0x8002A5F8);
    }
    PSX_RESUME(0x8002A5F8)
    PSX_BLOCK(ctx, 0x8002A5F8, 5) {
        RECORDS_TRY(step_selection(ctx, 1));
        PSX_GOTO(ctx, 0x8002A60C);
    }
    PSX_RESUME(0x8002A60C)
    PSX_BLOCK(ctx, 0x8002A60C, 4) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 3);  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8002A624, 0x8002A61C);
    }
    PSX_RESUME(0x8002A61C)
    PSX_BLOCK(ctx, 0x8002A61C, 2) {
        li(ctx, V0, 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, MENU_SELECTION_GP));
        PSX_GOTO(ctx, 0x8002A624);
    }
    PSX_RESUME(0x8002A624)
    PSX_BLOCK(ctx, 0x8002A624, 5) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A63C, 0x8002A638);
    }
    PSX_RESUME(0x8002A638)
    PSX_BLOCK(ctx, 0x8002A638, 1) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_SELECTION_GP));
        PSX_GOTO(ctx, 0x8002A63C);
    }
    PSX_RESUME(0x8002A63C)
    PSX_BLOCK(ctx, 0x8002A63C, 3) {
        li(ctx, V0, CONFIRM_40);
        steps(ctx, 2);  // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8002A650, 0x8002A648);
    }
    PSX_RESUME(0x8002A648)
    PSX_BLOCK(ctx, 0x8002A648, 2) {
        li(ctx, S4, 1);
        li(ctx, S3, 1);
        PSX_GOTO(ctx, 0x8002A650);
    }
    PSX_RESUME(0x8002A650)
    PSX_BLOCK(ctx, 0x8002A650, 3) {
        li(ctx, V0, CONFIRM_10);
        steps(ctx, 2);  // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8002A664, 0x8002A65C);
    }
    PSX_RESUME(0x8002A65C)
    PSX_BLOCK(ctx, 0x8002A65C, 2) {
        li(ctx, S5, 1);
        li(ctx, S3, 1);
        PSX_GOTO(ctx, 0x8002A664);
    }
    PSX_RESUME(0x8002A664)
    PSX_BLOCK(ctx, 0x8002A664, 2) {
        steps(ctx, 2);  // beq s3, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8002A680, 0x8002A66C);
    }
    PSX_RESUME(0x8002A66C)
    PSX_BLOCK(ctx, 0x8002A66C, 5) {
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        li(ctx, A2, MENU_SOUND);
        steps(ctx, 1);  // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, PLAY_SOUND, 0x8002A680);
    }
    PSX_RESUME(0x8002A680)
    PSX_BLOCK(ctx, 0x8002A680, 4) {
        RECORDS_TRY(lw_at(ctx, V0, SP, SIDE_1_ENABLE));
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A74C, 0x8002A690);
    }
    PSX_RESUME(0x8002A690)
    PSX_BLOCK(ctx, 0x8002A690, 5) {
        RECORDS_TRY(lhu_at(ctx, A0, S2, INPUT_NEWLY_SET));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, A0) & BUTTON_UP);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A6B8, 0x8002A6A4);
    }
    PSX_RESUME(0x8002A6A4)
    PSX_BLOCK(ctx, 0x8002A6A4, 5) {
        RECORDS_TRY(step_selection(ctx, 0xFFFFFFFFu));
        PSX_GOTO(ctx, 0x8002A6B8);
    }
    PSX_RESUME(0x8002A6B8)
    PSX_BLOCK(ctx, 0x8002A6B8, 3) {
        li(ctx, V0, reg(ctx, A0) & BUTTON_DOWN);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A6D8, 0x8002A6C4);
    }
    PSX_RESUME(0x8002A6C4)
    PSX_BLOCK(ctx, 0x8002A6C4, 5) {
        RECORDS_TRY(step_selection(ctx, 1));
        PSX_GOTO(ctx, 0x8002A6D8);
    }
    PSX_RESUME(0x8002A6D8)
    PSX_BLOCK(ctx, 0x8002A6D8, 4) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 3);  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8002A6F0, 0x8002A6E8);
    }
    PSX_RESUME(0x8002A6E8)
    PSX_BLOCK(ctx, 0x8002A6E8, 2) {
        li(ctx, V0, 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, MENU_SELECTION_GP));
        PSX_GOTO(ctx, 0x8002A6F0);
    }
    PSX_RESUME(0x8002A6F0)
    PSX_BLOCK(ctx, 0x8002A6F0, 5) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A708, 0x8002A704);
    }
    PSX_RESUME(0x8002A704)
    PSX_BLOCK(ctx, 0x8002A704, 1) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_SELECTION_GP));
        PSX_GOTO(ctx, 0x8002A708);
    }
    PSX_RESUME(0x8002A708)
    PSX_BLOCK(ctx, 0x8002A708, 3) {
        li(ctx, V0, CONFIRM_40);
        steps(ctx, 2);  // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8002A71C, 0x8002A714);
    }
    PSX_RESUME(0x8002A714)
    PSX_BLOCK(ctx, 0x8002A714, 2) {
        li(ctx, S4, 1);
        li(ctx, S3, 1);
        PSX_GOTO(ctx, 0x8002A71C);
    }
    PSX_RESUME(0x8002A71C)
    PSX_BLOCK(ctx, 0x8002A71C, 3) {
        li(ctx, V0, CONFIRM_10);
        steps(ctx, 2);  // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8002A730, 0x8002A728);
    }
    PSX_RESUME(0x8002A728)
    PSX_BLOCK(ctx, 0x8002A728, 2) {
        li(ctx, S5, 1);
        li(ctx, S3, 1);
        PSX_GOTO(ctx, 0x8002A730);
    }
    PSX_RESUME(0x8002A730)
    PSX_BLOCK(ctx, 0x8002A730, 2) {
        steps(ctx, 2);  // beq s3, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8002A74C, 0x8002A738);
    }
    PSX_RESUME(0x8002A738)
    PSX_BLOCK(ctx, 0x8002A738, 5) {
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        li(ctx, A2, MENU_SOUND);
        steps(ctx, 1);  // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, PLAY_SOUND, 0x8002A74C);
    }
    PSX_RESUME(0x8002A74C)
    PSX_BLOCK(ctx, 0x8002A74C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_MENU_LABELS, 0x8002A754);
    }
    PSX_RESUME(0x8002A754)
    PSX_BLOCK(ctx, 0x8002A754, 4) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_PAGE_GP));
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A850, 0x8002A764);
    }
    PSX_RESUME(0x8002A764)
    PSX_BLOCK(ctx, 0x8002A764, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8002A908, 0x8002A770);
    }
    PSX_RESUME(0x8002A770)
    PSX_BLOCK(ctx, 0x8002A770, 4) {
        li(ctx, S1, 0);
        steps(ctx, 2);
        li(ctx, S0, 0x80090D40u + 48 * reg(ctx, S7));
        PSX_GOTO(ctx, 0x8002A780);
    }
    PSX_RESUME(0x8002A780)
    PSX_BLOCK(ctx, 0x8002A780, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A78C);
    }
    PSX_RESUME(0x8002A78C)
    PSX_BLOCK(ctx, 0x8002A78C, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + 16);
        li(ctx, V0, sreg(ctx, S1) < 3 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A780, 0x8002A7A0);
    }
    PSX_RESUME(0x8002A7A0)
    PSX_BLOCK(ctx, 0x8002A7A0, 4) {
        li(ctx, S1, 0);
        steps(ctx, 2);
        li(ctx, S0, 0x80090DA0u + 32 * reg(ctx, S7));
        PSX_GOTO(ctx, 0x8002A7B0);
    }
    PSX_RESUME(0x8002A7B0)
    PSX_BLOCK(ctx, 0x8002A7B0, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A7BC);
    }
    PSX_RESUME(0x8002A7BC)
    PSX_BLOCK(ctx, 0x8002A7BC, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + 16);
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A7B0, 0x8002A7D0);
    }
    PSX_RESUME(0x8002A7D0)
    PSX_BLOCK(ctx, 0x8002A7D0, 5) {
        steps(ctx, 2);
        li(ctx, A1, 0x80090BA0u + 12 * reg(ctx, S7));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, FP) + 0);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A7E4);
    }
    PSX_RESUME(0x8002A7E4)
    PSX_BLOCK(ctx, 0x8002A7E4, 5) {
        steps(ctx, 2);
        li(ctx, A1, 0x80090DE0u + 20 * reg(ctx, S7));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, FP) + ENTRY_31_FROM_20);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A7F8);
    }
    PSX_RESUME(0x8002A7F8)
    PSX_BLOCK(ctx, 0x8002A7F8, 5) {
        steps(ctx, 2);
        li(ctx, A1, 0x80090E10u + 12 * reg(ctx, S7));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, FP) + ENTRY_31_FROM_20);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A80C);
    }
    PSX_RESUME(0x8002A80C)
    PSX_BLOCK(ctx, 0x8002A80C, 2) {
        steps(ctx, 2);  // beq s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8002A81C, 0x8002A814);
    }
    PSX_RESUME(0x8002A814)
    PSX_BLOCK(ctx, 0x8002A814, 2) {
        steps(ctx, 1);  // b
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_PAGE_GP));
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A81C)
    PSX_BLOCK(ctx, 0x8002A81C, 2) {
        steps(ctx, 2);  // beq s4, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x8002A908, 0x8002A824);
    }
    PSX_RESUME(0x8002A824)
    PSX_BLOCK(ctx, 0x8002A824, 4) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 2);  // nop; beq v0, zero
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A848, 0x8002A834);
    }
    PSX_RESUME(0x8002A834)
    PSX_BLOCK(ctx, 0x8002A834, 2) {
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002A908, 0x8002A83C);
    }
    PSX_RESUME(0x8002A83C)
    PSX_BLOCK(ctx, 0x8002A83C, 3) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_PAGE_GP));
        steps(ctx, 1);  // b
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_SELECTION_GP));
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A848)
    PSX_BLOCK(ctx, 0x8002A848, 2) {
        steps(ctx, 1);  // b
        li(ctx, S6, 2);
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A850)
    PSX_BLOCK(ctx, 0x8002A850, 4) {
        li(ctx, S1, 0);
        steps(ctx, 2);
        li(ctx, S0, 0x80090BC0u + 128 * reg(ctx, S7));
        PSX_GOTO(ctx, 0x8002A860);
    }
    PSX_RESUME(0x8002A860)
    PSX_BLOCK(ctx, 0x8002A860, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A86C);
    }
    PSX_RESUME(0x8002A86C)
    PSX_BLOCK(ctx, 0x8002A86C, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + 16);
        li(ctx, V0, sreg(ctx, S1) < 8 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A860, 0x8002A880);
    }
    PSX_RESUME(0x8002A880)
    PSX_BLOCK(ctx, 0x8002A880, 4) {
        li(ctx, S1, 0);
        steps(ctx, 2);
        li(ctx, S0, 0x80090CC0u + 64 * reg(ctx, S7));
        PSX_GOTO(ctx, 0x8002A890);
    }
    PSX_RESUME(0x8002A890)
    PSX_BLOCK(ctx, 0x8002A890, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A89C);
    }
    PSX_RESUME(0x8002A89C)
    PSX_BLOCK(ctx, 0x8002A89C, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + 16);
        li(ctx, V0, sreg(ctx, S1) < 4 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A890, 0x8002A8B0);
    }
    PSX_RESUME(0x8002A8B0)
    PSX_BLOCK(ctx, 0x8002A8B0, 5) {
        steps(ctx, 2);
        li(ctx, A1, 0x80090BA0u + 12 * reg(ctx, S7));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, FP) + 0);
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A8C4);
    }
    PSX_RESUME(0x8002A8C4)
    PSX_BLOCK(ctx, 0x8002A8C4, 2) {
        steps(ctx, 2);  // beq s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8002A8D4, 0x8002A8CC);
    }
    PSX_RESUME(0x8002A8CC)
    PSX_BLOCK(ctx, 0x8002A8CC, 2) {
        steps(ctx, 1);  // b
        li(ctx, S6, 1);
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A8D4)
    PSX_BLOCK(ctx, 0x8002A8D4, 2) {
        steps(ctx, 2);  // beq s4, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x8002A908, 0x8002A8DC);
    }
    PSX_RESUME(0x8002A8DC)
    PSX_BLOCK(ctx, 0x8002A8DC, 4) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        steps(ctx, 2);  // nop; beq v0, zero
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002A900, 0x8002A8EC);
    }
    PSX_RESUME(0x8002A8EC)
    PSX_BLOCK(ctx, 0x8002A8EC, 2) {
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002A908, 0x8002A8F4);
    }
    PSX_RESUME(0x8002A8F4)
    PSX_BLOCK(ctx, 0x8002A8F4, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);  // b
        RECORDS_TRY(sw_at(ctx, V0, GP, MENU_PAGE_GP));
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A900)
    PSX_BLOCK(ctx, 0x8002A900, 2) {
        steps(ctx, 1);  // b
        li(ctx, S6, 1);
        PSX_GOTO(ctx, 0x8002A908);
    }
    PSX_RESUME(0x8002A908)
    PSX_BLOCK(ctx, 0x8002A908, 21) {
        RECORDS_TRY(lw_at(ctx, V0, GP, MENU_SELECTION_GP));
        li(ctx, V1, ROWS_HI);
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        RECORDS_TRY(lhu_at(ctx, V0, V1, ROWS_LO));
        steps(ctx, 2);
        li(ctx, A1, HIGHLIGHT + 24 * reg(ctx, S7));
        li(ctx, V1, 120);
        RECORDS_TRY(sh_at(ctx, V1, A1, 8));
        RECORDS_TRY(sh_at(ctx, V0, A1, 0xA));
        li(ctx, A0, 200);
        RECORDS_TRY(sh_at(ctx, A0, A1, 0xC));
        RECORDS_TRY(sh_at(ctx, V0, A1, 0xE));
        li(ctx, V0, reg(ctx, V0) + 16);
        RECORDS_TRY(sh_at(ctx, V1, A1, 0x10));
        RECORDS_TRY(sh_at(ctx, V0, A1, 0x12));
        RECORDS_TRY(sh_at(ctx, A0, A1, 0x14));
        RECORDS_TRY(sh_at(ctx, V0, A1, 0x16));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002A95C);
    }
    PSX_RESUME(0x8002A95C)
    PSX_BLOCK(ctx, 0x8002A95C, 13) {
        li(ctx, V0, reg(ctx, S6));
        RECORDS_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x38);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


} // namespace game_records
