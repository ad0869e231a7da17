// The automatic back-hold response: while active (flag 0x0020 of the side, a listed variant with
// the counter running, or the side's byte +0x147 & 3), an overlapping object of the other side
// whose frame is flagged 0x400 or 0x800 makes the side hold away from its facing (0x800: and
// down).
#include "options.h"

namespace game_options {

using namespace rk;

// estimate: frame, seven saves, the side's three record addresses by index, the call
constexpr uint32_t BACK_HOLD_PROLOGUE = 20;
// estimate: load the variant, four compares and their branches
constexpr uint32_t BACK_HOLD_VARIANTS = 8;

namespace {

bool listed_variant(uint32_t variant) { return variant == 0 || variant == 10 || variant == 60 || variant == 50; }

} // namespace

// a0 = the relative hold word (a half), a1 = side n. v0 = 1 when active and an overlapping
// object of the other side was found. s0 = r, s1 = n, s2 = side record, s3 = object,
// s4 = input record, s5 = result.
//@psx routine game_options::back_hold 0x8005495C:0x24C
//@psx game 0x8005495C game_options::back_hold
//@psx game-resume 0x800549AC game_options::back_hold
//@psx game-resume 0x800549B4 game_options::back_hold
//@psx game-resume 0x800549C0 game_options::back_hold
//@psx game-resume 0x800549E0 game_options::back_hold
//@psx game-resume 0x800549F8 game_options::back_hold
//@psx game-resume 0x80054A04 game_options::back_hold
//@psx game-resume 0x80054A14 game_options::back_hold
//@psx game-resume 0x80054A20 game_options::back_hold
//@psx game-resume 0x80054A30 game_options::back_hold
//@psx game-resume 0x80054A38 game_options::back_hold
//@psx game-resume 0x80054A54 game_options::back_hold
//@psx game-resume 0x80054A88 game_options::back_hold
//@psx game-resume 0x80054A9C game_options::back_hold
//@psx game-resume 0x80054AA8 game_options::back_hold
//@psx game-resume 0x80054AB4 game_options::back_hold
//@psx game-resume 0x80054AE0 game_options::back_hold
//@psx game-resume 0x80054AF8 game_options::back_hold
void back_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BACK_HOLD)
    PSX_BLOCK(ctx, 0x8005495C, BACK_HOLD_PROLOGUE) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 48);
        OPT_TRY(save_regs(ctx, 0x80054960, 16, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, BACK_HOLD_PROLOGUE - 8);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, S1));
        set(ctx, S3, SIDE_OBJECTS + OBJECT_SIZE * reg(ctx, S1));
        set(ctx, S4, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        set(ctx, S5, 0);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SIDE_FLAG_0020, 0x800549AC);
    }
    // beq v0, zero, variants; li v0, 30
    PSX_RESUME(0x800549AC)
    PSX_BLOCK(ctx, 0x800549AC, 2) {
        steps(ctx, 1);
        const bool clear = reg(ctx, V0) == 0;
        steps(ctx, 1);
        set(ctx, V0, 30);
        PSX_BRANCH(ctx, clear, 0x800549C0, 0x800549B4);
    }
    // sw v0, counter(gp); b active; nop
    PSX_RESUME(0x800549B4)
    PSX_BLOCK(ctx, 0x800549B4, 3) {
        OPT_TRY(sw(ctx, 0x800549B4, V0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054A20);
    }
    // lhu v0, 0x46(s3); the listed variants count down, the others test byte +0x147
    PSX_RESUME(0x800549C0)
    PSX_BLOCK(ctx, 0x800549C0, BACK_HOLD_VARIANTS) {
        OPT_TRY(lh(ctx, 0x800549C0, V0, S3, 0x46, false));
        steps(ctx, BACK_HOLD_VARIANTS - 1);
        PSX_BRANCH(ctx, listed_variant(reg(ctx, V0)), 0x800549E0, 0x80054A04);
    }
    // lw v0, counter(gp); nop; addiu v0, -1; sw v0, counter(gp); bgez v0, active; nop
    PSX_RESUME(0x800549E0)
    PSX_BLOCK(ctx, 0x800549E0, 6) {
        OPT_TRY(lw(ctx, 0x800549E0, V0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        OPT_TRY(sw(ctx, 0x800549EC, V0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80054A20, 0x800549F8);
    }
    // li v0, -1; b feed; sw v0, counter(gp)
    PSX_RESUME(0x800549F8)
    PSX_BLOCK(ctx, 0x800549F8, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        OPT_TRY(sw(ctx, 0x80054A00, V0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        PSX_GOTO(ctx, 0x80054AE0);
    }
    // lbu v0, 0x147(s2); nop; andi v0, v0, 3; beq v0, zero, feed
    PSX_RESUME(0x80054A04)
    PSX_BLOCK(ctx, 0x80054A04, 4) {
        lb(ctx, V0, S2, 0x147, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054AE0, 0x80054A14);
    }
    // li v0, 30; b active; sw v0, counter(gp)
    PSX_RESUME(0x80054A14)
    PSX_BLOCK(ctx, 0x80054A14, 3) {
        steps(ctx, 2);
        set(ctx, V0, 30);
        OPT_TRY(sw(ctx, 0x80054A1C, V0, GP, static_cast<int16_t>(BACK_HOLD_COUNTER - 0x8007B9AC)));
        PSX_GOTO(ctx, 0x80054A20);
    }
    // move a0, s1; sltiu a1, s1, 1; jal find overlap; nop
    PSX_RESUME(0x80054A20)
    PSX_BLOCK(ctx, 0x80054A20, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S1) == 0 ? 1 : 0);
        PSX_CALL(ctx, FIND_OVERLAP, 0x80054A30);
    }
    // beq v0, zero, feed; nop
    PSX_RESUME(0x80054A30)
    PSX_BLOCK(ctx, 0x80054A30, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054AE0, 0x80054A38);
    }
    // li s5, 1; lw v0, 0x3C(v0); nop; lw v1, 0(v0); nop; andi v0, v1, 0x400; beq v0, zero, 0x800 test
    PSX_RESUME(0x80054A38)
    PSX_BLOCK(ctx, 0x80054A38, 7) {
        steps(ctx, 1);
        set(ctx, S5, 1);
        OPT_TRY(lw(ctx, 0x80054A3C, V0, V0, 0x3C));
        steps(ctx, 1);
        OPT_TRY(lw(ctx, 0x80054A44, V1, V0, 0));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) & 0x400);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054AA8, 0x80054A54);
    }
    // flag 0x400: I+0xF4 := frame counter - 5; I+6 |= 0x8000; r := 0x8000; then the 0x800 test
    PSX_RESUME(0x80054A54)
    PSX_BLOCK(ctx, 0x80054A54, 13) {
        OPT_TRY(lw(ctx, 0x80054A54, V0, GP, static_cast<int16_t>(FRAME_COUNTER - 0x8007B9AC)));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 5);
        OPT_TRY(sw(ctx, 0x80054A60, V0, S4, 0xF4));
        OPT_TRY(lh(ctx, 0x80054A64, V0, S4, 6, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x8000);
        OPT_TRY(sh(ctx, 0x80054A70, V0, S4, 6));
        steps(ctx, 1);
        set(ctx, V0, 0x8000);
        OPT_TRY(sh(ctx, 0x80054A78, V0, S0, 0));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) & 0x800);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054AE0, 0x80054A88);
    }
    // lb v0, option 1(gp); nop; li at, 1; bne v0, at, feed; nop
    PSX_RESUME(0x80054A88)
    PSX_BLOCK(ctx, 0x80054A88, 5) {
        lb(ctx, V0, GP, static_cast<int16_t>(OPTION_1 - 0x8007B9AC), true);
        steps(ctx, 4);
        set(ctx, AT, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80054AE0, 0x80054A9C);
    }
    // li v0, 0xC000; b feed; sh v0, 0(s0)
    PSX_RESUME(0x80054A9C)
    PSX_BLOCK(ctx, 0x80054A9C, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0xC000);
        OPT_TRY(sh(ctx, 0x80054AA4, V0, S0, 0));
        PSX_GOTO(ctx, 0x80054AE0);
    }
    // andi v0, v1, 0x800; beq v0, zero, feed; nop
    PSX_RESUME(0x80054AA8)
    PSX_BLOCK(ctx, 0x80054AA8, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) & 0x800);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054AE0, 0x80054AB4);
    }
    // flag 0x800: I+0xF4 := frame counter - 5; I+6 |= 0xC000; r := 0xC000
    PSX_RESUME(0x80054AB4)
    PSX_BLOCK(ctx, 0x80054AB4, 11) {
        OPT_TRY(lw(ctx, 0x80054AB4, V0, GP, static_cast<int16_t>(FRAME_COUNTER - 0x8007B9AC)));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) - 5);
        OPT_TRY(sw(ctx, 0x80054AC4, V0, S4, 0xF4));
        OPT_TRY(lh(ctx, 0x80054AC8, V0, S4, 6, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0xC000);
        OPT_TRY(sh(ctx, 0x80054AD4, V0, S4, 6));
        steps(ctx, 1);
        set(ctx, V0, 0xC000);
        OPT_TRY(sh(ctx, 0x80054ADC, V0, S0, 0));
        PSX_GOTO(ctx, 0x80054AE0);
    }
    // move a0, s4; lhu a1, 8(s3); lh a2, 0(s0); move a3, zero; jal pad feed; nop
    PSX_RESUME(0x80054AE0)
    PSX_BLOCK(ctx, 0x80054AE0, 6) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S4));
        OPT_TRY(lh(ctx, 0x80054AE4, A1, S3, 8, false));
        OPT_TRY(lh(ctx, 0x80054AE8, A2, S0, 0, true));
        steps(ctx, 3);
        set(ctx, A3, 0);
        PSX_CALL(ctx, PAD_FEED, 0x80054AF8);
    }
    // move v0, s5; restore s0-s5, ra; jr ra; addiu sp, 48
    PSX_RESUME(0x80054AF8)
    PSX_BLOCK(ctx, 0x80054AF8, 10) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S5));
        OPT_TRY(load_regs(ctx, 0x80054AFC, 16, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_options
