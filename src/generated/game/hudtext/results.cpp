// The results table: 114 font sprites (57 per buffer, in eleven groups) and two draw modes,
// the six labels and the fixed bonus rows, the score word (100 x the winner's gauge, 300 x the
// time left unless the time-limit setting is 3, 5000 and 8000 for the bonus flags that are
// exactly 1), and the digit rows: gauge and time figures (five digits of 100 x and 300 x the
// value), the two bonus rows (four digits) and the score row (five digits).
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t SPRITE_FRAME = 0x20, BUILD_FRAME = 0x58, ROW_FRAME = 0x18;
constexpr uint32_t SPRITES = 0x80093E98, SPRITE_COUNT = 114;
constexpr uint32_t RESULT_MODE = 0x80094788, MODE_STRIDE = 12;

// Groups (buffer 0's first sprite, the stride between the buffers' copies).
constexpr uint32_t GROUP_1 = 0x80093E98, GROUP_3 = 0x80094000, GROUP_5 = 0x80094168, GROUP_6 = 0x80094230,
                   GROUP_7 = 0x80094348, GROUP_8 = 0x80094410, GROUP_9 = 0x80094528, GROUP_10 = 0x800945F0;
constexpr uint32_t STRIDE_4 = 80, STRIDE_5 = 100, STRIDE_7 = 140;

// Label texts in the small-data area, and where the build copies them on its stack.
struct Label {
    int16_t gp, bytes, stack;
};
constexpr Label LABELS[] = {{0x15C, 5, 0x18}, {0x164, 5, 0x20}, {0x16C, 6, 0x28},
                            {0x174, 8, 0x30}, {0x17C, 8, 0x38}, {0x184, 6, 0x40}};

constexpr int16_t GP_SCORE = 0x5CC;          // 0x8007BF78
constexpr int16_t GP_SCORE_SPLIT = 0x5D2;    // 0x8007BF7E
constexpr int16_t GP_GAUGE_SPLIT = 0x5D0;    // 0x8007BF7C (time row: 0x8007BF7D)
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr int16_t TIME_SETTING = 0x84;
constexpr int32_t NO_TIME_TERM = 3;
constexpr uint32_t NO_WINNER = 2;
constexpr uint32_t GAUGE_POINTS = 100, TIME_POINTS = 300, FIRST_BONUS_POINTS = 5000, SECOND_BONUS_POINTS = 8000;

// A digit row: its sprites (buffer 0), scratch, digits drawn, x of the first, y.
struct Row {
    uint32_t sprites, scratch, digits, x, y;
};
constexpr Row GAUGE_DIGITS{0x80093F38, 0x800947A8, 5, 200, 72}, TIME_DIGITS{0x800940A0, 0x800947B8, 5, 200, 92},
              FIRST_BONUS_DIGITS{0x80094348, 0x8007BF80, 4, 184, 140},
              SECOND_BONUS_DIGITS{0x80094528, 0x8007BF88, 4, 184, 160},
              SCORE_DIGITS{0x800946B8, 0x800947C8, 5, 192, 184};

// a0 := s1; jal; li a1, flag (3).
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S1));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// x := x0 + 8 t2, y into sprite p (5 instructions).
bool place(CPUState* ctx, uint32_t p, uint32_t x0, uint32_t y)
{
    li(ctx, V0, reg(ctx, T2) << 3);
    li(ctx, V0, reg(ctx, V0) + x0);
    if (!sh_at(ctx, V0, p, 8))
        return false;
    li(ctx, V0, y);
    return sh_at(ctx, V0, p, 10);
}

// Letter t2 of the label copied at sp + stack into sprite p (12 instructions).
bool letter_sprite(CPUState* ctx, uint32_t p, int16_t stack, uint32_t x0, uint32_t y)
{
    if (!place(ctx, p, x0, y))
        return false;
    li(ctx, V0, reg(ctx, SP) + reg(ctx, T2));
    lbu_at(ctx, V0, V0, stack);
    li(ctx, V0, reg(ctx, V0) - LETTER);
    li(ctx, V0, reg(ctx, V0) << 3);
    sb_at(ctx, V0, p, 12);
    li(ctx, V0, LARGE_LETTER_V);
    sb_at(ctx, V0, p, 13);
    return true;
}

// Digit d for t2 = 0, else 0, into sprite p: sltiu; negu; andi (11 instructions).
bool fixed_digit_sprite(CPUState* ctx, uint32_t p, uint32_t d, uint32_t x0, uint32_t y)
{
    if (!place(ctx, p, x0, y))
        return false;
    li(ctx, V0, reg(ctx, T2) < 1 ? 1 : 0);
    li(ctx, V0, 0u - reg(ctx, V0));
    li(ctx, V0, reg(ctx, V0) & (8 * d));
    sb_at(ctx, V0, p, 12);
    li(ctx, V0, DIGIT_V);
    sb_at(ctx, V0, p, 13);
    return true;
}

// t2 += 1; slti v0, t2, count; bnez; nop (4).
bool next_t2(CPUState* ctx, uint32_t count)
{
    li(ctx, T2, reg(ctx, T2) + 1);
    li(ctx, V0, sreg(ctx, T2) < static_cast<int32_t>(count) ? 1 : 0);
    steps(ctx, 2);
    return reg(ctx, V0) != 0;
}

// One digit sprite of a row: t3 = sprite, t2 = i. x, u (digit digits-1-i of the scratch),
// y, v; the loop test; t3 += 20 in the delay slot (17 instructions).
bool row_digit(CPUState* ctx, const Row& row, bool& ok)
{
    li(ctx, V0, reg(ctx, T2) << 3);
    li(ctx, V0, reg(ctx, V0) + row.x);
    ok = sh_at(ctx, V0, T3, 8);
    la(ctx, V1, row.scratch + row.digits - 1);
    li(ctx, V1, reg(ctx, V1) - reg(ctx, T2));
    lbu_at(ctx, V1, V1, 0);
    li(ctx, V1, reg(ctx, V1) << 3);
    sb_at(ctx, V1, T3, 12);
    li(ctx, V0, row.y);
    ok = ok && sh_at(ctx, V0, T3, 10);
    li(ctx, V0, DIGIT_V);
    sb_at(ctx, V0, T3, 13);
    li(ctx, T2, reg(ctx, T2) + 1);
    li(ctx, V0, sreg(ctx, T2) < static_cast<int32_t>(row.digits) ? 1 : 0);
    steps(ctx, 1);  // bnez v0, loop
    li(ctx, T3, reg(ctx, T3) + SPRITE_BYTES);
    return reg(ctx, V0) != 0;
}

// t0 += 1; slti v0, t0, 2; bnez; t1 += 100 (4): the next buffer's row.
bool next_row_buffer(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, T0) + 1);
    li(ctx, V0, sreg(ctx, T0) < 2 ? 1 : 0);
    steps(ctx, 1);
    li(ctx, T1, reg(ctx, T1) + 100);
    return reg(ctx, V0) != 0;
}

// lw ra; jr ra; addiu sp (3).
bool row_return(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x10))
        return false;
    steps(ctx, 1);
    close_frame(ctx, ROW_FRAME);
    return true;
}

} // namespace

// The 114 sprites: free-size, raw texture, opaque, at (0, 0), 8 x 16, CLUT of record 0x6E
// looked up for each; the draw modes (page 0x13); then the results build.
// s0 = sprite count or buffer, s1 = sprite.
//@psx routine game_hudtext::results_sprite_build 0x8003F974:0x108
//@psx game 0x8003F974 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F990 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F998 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F9A4 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F9B0 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F9D4 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F9E8 game_hudtext::results_sprite_build
//@psx game-resume 0x8003F9EC game_hudtext::results_sprite_build
//@psx game-resume 0x8003FA00 game_hudtext::results_sprite_build
//@psx game-resume 0x8003FA2C game_hudtext::results_sprite_build
//@psx game-resume 0x8003FA3C game_hudtext::results_sprite_build
//@psx game-resume 0x8003FA44 game_hudtext::results_sprite_build
void results_sprite_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESULTS_SPRITE_BUILD)
    PSX_BLOCK(ctx, 0x8003F974, 7) {
        open_frame(ctx, SPRITE_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x14, {S0, S1, RA}));
        li(ctx, S0, 0);
        la(ctx, S1, SPRITES);
        PSX_GOTO(ctx, 0x8003F990);
    }
    PSX_RESUME(0x8003F990)
    PSX_BLOCK(ctx, 0x8003F990, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003F998);
    }
    PSX_RESUME(0x8003F998)
    PSX_BLOCK(ctx, 0x8003F998, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003F9A4);
    }
    PSX_RESUME(0x8003F9A4)
    PSX_BLOCK(ctx, 0x8003F9A4, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003F9B0);
    }
    PSX_RESUME(0x8003F9B0)
    PSX_BLOCK(ctx, 0x8003F9B0, 9) {
        HUD_TRY(sh_at(ctx, ZERO, S1, 8));
        HUD_TRY(sh_at(ctx, ZERO, S1, 10));
        li(ctx, V0, 8);
        HUD_TRY(sh_at(ctx, V0, S1, 16));
        li(ctx, V0, 16);
        HUD_TRY(sh_at(ctx, V0, S1, 18));
        li(ctx, A0, SMALL_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003F9D4);
    }
    PSX_RESUME(0x8003F9D4)
    PSX_BLOCK(ctx, 0x8003F9D4, 5) {
        HUD_TRY(sh_at(ctx, V0, S1, 14));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(SPRITE_COUNT) ? 1 : 0);
        steps(ctx, 1);  // bnez v0, loop
        li(ctx, S1, reg(ctx, S1) + SPRITE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003F990, 0x8003F9E8);
    }
    PSX_RESUME(0x8003F9E8)
    PSX_BLOCK(ctx, 0x8003F9E8, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003F9EC);
    }
    PSX_RESUME(0x8003F9EC)
    PSX_BLOCK(ctx, 0x8003F9EC, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003FA00);
    }
    PSX_RESUME(0x8003FA00)
    PSX_BLOCK(ctx, 0x8003FA00, 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, RESULT_MODE, MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8003FA2C);
    }
    PSX_RESUME(0x8003FA2C)
    PSX_BLOCK(ctx, 0x8003FA2C, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003F9EC, 0x8003FA3C);
    }
    PSX_RESUME(0x8003FA3C)
    PSX_BLOCK(ctx, 0x8003FA3C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RESULTS_BUILD, 0x8003FA44);
    }
    PSX_RESUME(0x8003FA44)
    PSX_BLOCK(ctx, 0x8003FA44, 5) {
        HUD_TRY(load_regs(ctx, here(), 0x14, {S0, S1, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, SPRITE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Gauge row (a0 x 100, group 2, y 72, split result at 0x8007BF7C) and its twin the time row
// (a0 x 300, group 4, y 92, 0x8007BF7D): five digits, ten-thousands first, both buffers.
// t0 = buffer, t1 = the buffer's row, t2 = digit, t3 = sprite.
//@psx shared game_hudtext::figure_row 0x8003FA7C 0x8003FB3C 0x8003FA7C:0xC0 0x8003FB3C:0xC0
//@psx game 0x8003FA7C game_hudtext::figure_row
//@psx game-resume 0x8003FAA0 game_hudtext::figure_row
//@psx game-resume 0x8003FAB0 game_hudtext::figure_row
//@psx game-resume 0x8003FAB8 game_hudtext::figure_row
//@psx game-resume 0x8003FAFC game_hudtext::figure_row
//@psx game-resume 0x8003FB0C game_hudtext::figure_row
//@psx game 0x8003FB3C game_hudtext::figure_row
//@psx game-resume 0x8003FB60 game_hudtext::figure_row
//@psx game-resume 0x8003FB70 game_hudtext::figure_row
//@psx game-resume 0x8003FB78 game_hudtext::figure_row
//@psx game-resume 0x8003FBBC game_hudtext::figure_row
//@psx game-resume 0x8003FBCC game_hudtext::figure_row
void figure_row(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003FA7C, 0x8003FB3C)
    PSX_BLOCK(ctx, PSX_AT(0x8003FA7C), 9) {
        const Row& row = psx_offset_ ? TIME_DIGITS : GAUGE_DIGITS;
        open_frame(ctx, ROW_FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, V0, psx_offset_ ? TIME_POINTS : GAUGE_POINTS);
        rk::mult(ctx, A0, V0);
        mflo(ctx, A1);
        la(ctx, A0, row.scratch);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, DECIMAL_SPLIT, PSX_AT(0x8003FAA0));
    }
    PSX_RESUME(0x8003FAA0)
    PSX_BLOCK(ctx, PSX_AT(0x8003FAA0), 4) {
        sb_at(ctx, V0, GP, static_cast<int16_t>(GP_GAUGE_SPLIT + (psx_offset_ ? 1 : 0)));
        li(ctx, T0, 0);
        la(ctx, T1, (psx_offset_ ? TIME_DIGITS : GAUGE_DIGITS).sprites);
        PSX_GOTO(ctx, 0x8003FAB0);
    }
    PSX_RESUME(0x8003FAB0)
    PSX_BLOCK(ctx, PSX_AT(0x8003FAB0), 2) {
        li(ctx, T2, 0);
        li(ctx, T3, reg(ctx, T1));
        PSX_GOTO(ctx, 0x8003FAB8);
    }
    PSX_RESUME(0x8003FAB8)
    PSX_BLOCK(ctx, PSX_AT(0x8003FAB8), 17) {
        bool ok = true;
        const bool more = row_digit(ctx, psx_offset_ ? TIME_DIGITS : GAUGE_DIGITS, ok);
        HUD_TRY(ok);
        PSX_BRANCH(ctx, more, 0x8003FAB8, 0x8003FAFC);
    }
    PSX_RESUME(0x8003FAFC)
    PSX_BLOCK(ctx, PSX_AT(0x8003FAFC), 4) {
        const bool more = next_row_buffer(ctx);
        PSX_BRANCH(ctx, more, 0x8003FAB0, 0x8003FB0C);
    }
    PSX_RESUME(0x8003FB0C)
    PSX_BLOCK(ctx, PSX_AT(0x8003FB0C), 3) {
        HUD_TRY(row_return(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First bonus row (group 7, y 140, scratch 0x8007BF80) and its twin the second (group 9,
// y 160, scratch 0x8007BF88, whose byte 8 is the low byte of the timer word 0x8007BF90):
// four digits, thousands first; the split's result is dropped.
//@psx shared game_hudtext::bonus_row 0x8003FBFC 0x8003FCA4 0x8003FBFC:0xA8 0x8003FCA4:0xA8
//@psx game 0x8003FBFC game_hudtext::bonus_row
//@psx game-resume 0x8003FC18 game_hudtext::bonus_row
//@psx game-resume 0x8003FC24 game_hudtext::bonus_row
//@psx game-resume 0x8003FC2C game_hudtext::bonus_row
//@psx game-resume 0x8003FC70 game_hudtext::bonus_row
//@psx game-resume 0x8003FC80 game_hudtext::bonus_row
//@psx game 0x8003FCA4 game_hudtext::bonus_row
//@psx game-resume 0x8003FCC0 game_hudtext::bonus_row
//@psx game-resume 0x8003FCCC game_hudtext::bonus_row
//@psx game-resume 0x8003FCD4 game_hudtext::bonus_row
//@psx game-resume 0x8003FD18 game_hudtext::bonus_row
//@psx game-resume 0x8003FD28 game_hudtext::bonus_row
void bonus_row(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003FBFC, 0x8003FCA4)
    PSX_BLOCK(ctx, PSX_AT(0x8003FBFC), 7) {
        open_frame(ctx, ROW_FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, A1, reg(ctx, A0));
        la(ctx, A0, (psx_offset_ ? SECOND_BONUS_DIGITS : FIRST_BONUS_DIGITS).scratch);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, DECIMAL_SPLIT, PSX_AT(0x8003FC18));
    }
    PSX_RESUME(0x8003FC18)
    PSX_BLOCK(ctx, PSX_AT(0x8003FC18), 3) {
        li(ctx, T0, 0);
        la(ctx, T1, (psx_offset_ ? SECOND_BONUS_DIGITS : FIRST_BONUS_DIGITS).sprites);
        PSX_GOTO(ctx, 0x8003FC24);
    }
    PSX_RESUME(0x8003FC24)
    PSX_BLOCK(ctx, PSX_AT(0x8003FC24), 2) {
        li(ctx, T2, 0);
        li(ctx, T3, reg(ctx, T1));
        PSX_GOTO(ctx, 0x8003FC2C);
    }
    PSX_RESUME(0x8003FC2C)
    PSX_BLOCK(ctx, PSX_AT(0x8003FC2C), 17) {
        bool ok = true;
        const bool more = row_digit(ctx, psx_offset_ ? SECOND_BONUS_DIGITS : FIRST_BONUS_DIGITS, ok);
        HUD_TRY(ok);
        PSX_BRANCH(ctx, more, 0x8003FC2C, 0x8003FC70);
    }
    PSX_RESUME(0x8003FC70)
    PSX_BLOCK(ctx, PSX_AT(0x8003FC70), 4) {
        const bool more = next_row_buffer(ctx);
        PSX_BRANCH(ctx, more, 0x8003FC24, 0x8003FC80);
    }
    PSX_RESUME(0x8003FC80)
    PSX_BLOCK(ctx, PSX_AT(0x8003FC80), 3) {
        HUD_TRY(row_return(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Score row: a0 split unsigned into 0x800947C8, the split's result kept at 0x8007BF7E; five
// digits at x 192.., y 184 (group 11).
//@psx routine game_hudtext::score_row 0x8003FD4C:0xB0
//@psx game 0x8003FD4C game_hudtext::score_row
//@psx game-resume 0x8003FD68 game_hudtext::score_row
//@psx game-resume 0x8003FD78 game_hudtext::score_row
//@psx game-resume 0x8003FD80 game_hudtext::score_row
//@psx game-resume 0x8003FDC4 game_hudtext::score_row
//@psx game-resume 0x8003FDD4 game_hudtext::score_row
void score_row(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCORE_ROW)
    PSX_BLOCK(ctx, 0x8003FD4C, 7) {
        open_frame(ctx, ROW_FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        li(ctx, A1, reg(ctx, A0));
        la(ctx, A0, SCORE_DIGITS.scratch);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, DECIMAL_SPLIT, 0x8003FD68);
    }
    PSX_RESUME(0x8003FD68)
    PSX_BLOCK(ctx, 0x8003FD68, 4) {
        sb_at(ctx, V0, GP, GP_SCORE_SPLIT);
        li(ctx, T0, 0);
        la(ctx, T1, SCORE_DIGITS.sprites);
        PSX_GOTO(ctx, 0x8003FD78);
    }
    PSX_RESUME(0x8003FD78)
    PSX_BLOCK(ctx, 0x8003FD78, 2) {
        li(ctx, T2, 0);
        li(ctx, T3, reg(ctx, T1));
        PSX_GOTO(ctx, 0x8003FD80);
    }
    PSX_RESUME(0x8003FD80)
    PSX_BLOCK(ctx, 0x8003FD80, 17) {
        bool ok = true;
        const bool more = row_digit(ctx, SCORE_DIGITS, ok);
        HUD_TRY(ok);
        PSX_BRANCH(ctx, more, 0x8003FD80, 0x8003FDC4);
    }
    PSX_RESUME(0x8003FDC4)
    PSX_BLOCK(ctx, 0x8003FDC4, 4) {
        const bool more = next_row_buffer(ctx);
        PSX_BRANCH(ctx, more, 0x8003FD78, 0x8003FDD4);
    }
    PSX_RESUME(0x8003FDD4)
    PSX_BLOCK(ctx, 0x8003FDD4, 3) {
        HUD_TRY(row_return(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Results build: the labels (copied to the stack) and the fixed rows 5000 and 8000 in both
// buffers; then, unless the winner byte is 2, the score word and its row. s0 = buffer,
// s1 = winner, s2 = score; t2 = letter, t4-t7 = the group sprites.
//@psx routine game_hudtext::results_build 0x8003FDFC:0x47C
//@psx game 0x8003FDFC game_hudtext::results_build
//@psx game-resume 0x8003FE74 game_hudtext::results_build
//@psx game-resume 0x8003FED8 game_hudtext::results_build
//@psx game-resume 0x8003FFB0 game_hudtext::results_build
//@psx game-resume 0x8003FFE4 game_hudtext::results_build
//@psx game-resume 0x8004005C game_hudtext::results_build
//@psx game-resume 0x80040090 game_hudtext::results_build
//@psx game-resume 0x80040108 game_hudtext::results_build
//@psx game-resume 0x80040118 game_hudtext::results_build
//@psx game-resume 0x80040120 game_hudtext::results_build
//@psx game-resume 0x80040130 game_hudtext::results_build
//@psx game-resume 0x80040164 game_hudtext::results_build
//@psx game-resume 0x80040174 game_hudtext::results_build
//@psx game-resume 0x8004017C game_hudtext::results_build
//@psx game-resume 0x80040190 game_hudtext::results_build
//@psx game-resume 0x80040198 game_hudtext::results_build
//@psx game-resume 0x800401A4 game_hudtext::results_build
//@psx game-resume 0x800401AC game_hudtext::results_build
//@psx game-resume 0x800401B4 game_hudtext::results_build
//@psx game-resume 0x800401C0 game_hudtext::results_build
//@psx game-resume 0x800401C8 game_hudtext::results_build
//@psx game-resume 0x800401D0 game_hudtext::results_build
void results_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESULTS_BUILD)
    PSX_BLOCK(ctx, 0x8003FDFC, 30) {
        open_frame(ctx, BUILD_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x48, {S0, S1, S2, RA}));
        for (const Label& l : LABELS) {
            const int16_t tail = static_cast<int16_t>(l.bytes - 4);
            HUD_TRY(lw_at(ctx, T0, GP, l.gp));
            if (tail == 1)
                lbu_at(ctx, T1, GP, static_cast<int16_t>(l.gp + 4));
            else if (tail == 2)
                HUD_TRY(lhu_at(ctx, T1, GP, static_cast<int16_t>(l.gp + 4)));
            else
                HUD_TRY(lw_at(ctx, T1, GP, static_cast<int16_t>(l.gp + 4)));
            HUD_TRY(sw_at(ctx, T0, SP, l.stack));
            if (tail == 1)
                sb_at(ctx, T1, SP, static_cast<int16_t>(l.stack + 4));
            else if (tail == 2)
                HUD_TRY(sh_at(ctx, T1, SP, static_cast<int16_t>(l.stack + 4)));
            else
                HUD_TRY(sw_at(ctx, T1, SP, static_cast<int16_t>(l.stack + 4)));
        }
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003FE74);
    }
    PSX_RESUME(0x8003FE74)
    PSX_BLOCK(ctx, 0x8003FE74, 25) {
        element(ctx, T4, GROUP_1, STRIDE_4);
        element(ctx, T5, GROUP_3, STRIDE_4);
        element(ctx, T6, GROUP_7, STRIDE_5);
        element(ctx, T7, GROUP_9, STRIDE_5);
        li(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8003FED8);
    }
    // i = 0..3: labels 1 and 2, the rows 5000 and 8000.
    PSX_RESUME(0x8003FED8)
    PSX_BLOCK(ctx, 0x8003FED8, 54) {
        HUD_TRY(letter_sprite(ctx, T4, LABELS[0].stack, 88, 72));
        HUD_TRY(letter_sprite(ctx, T5, LABELS[1].stack, 88, 92));
        HUD_TRY(fixed_digit_sprite(ctx, T6, 5, 184, 140));
        HUD_TRY(fixed_digit_sprite(ctx, T7, 8, 184, 160));
        for (uint32_t r : {T4, T5, T6, T7})
            li(ctx, r, reg(ctx, r) + SPRITE_BYTES);
        const bool more = next_t2(ctx, 4);
        PSX_BRANCH(ctx, more, 0x8003FED8, 0x8003FFB0);
    }
    PSX_RESUME(0x8003FFB0)
    PSX_BLOCK(ctx, 0x8003FFB0, 13) {
        element(ctx, T4, GROUP_5, STRIDE_5);
        element(ctx, T5, GROUP_10, STRIDE_5);
        li(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8003FFE4);
    }
    // i = 0..4: labels 3 and 6.
    PSX_RESUME(0x8003FFE4)
    PSX_BLOCK(ctx, 0x8003FFE4, 30) {
        HUD_TRY(letter_sprite(ctx, T4, LABELS[2].stack, 88, 116));
        HUD_TRY(letter_sprite(ctx, T5, LABELS[5].stack, 88, 184));
        li(ctx, T4, reg(ctx, T4) + SPRITE_BYTES);
        li(ctx, T5, reg(ctx, T5) + SPRITE_BYTES);
        const bool more = next_t2(ctx, 5);
        PSX_BRANCH(ctx, more, 0x8003FFE4, 0x8004005C);
    }
    PSX_RESUME(0x8004005C)
    PSX_BLOCK(ctx, 0x8004005C, 13) {
        element(ctx, T4, GROUP_6, STRIDE_7);
        element(ctx, T5, GROUP_8, STRIDE_7);
        li(ctx, T2, 0);
        PSX_GOTO(ctx, 0x80040090);
    }
    // i = 0..6: labels 4 and 5.
    PSX_RESUME(0x80040090)
    PSX_BLOCK(ctx, 0x80040090, 30) {
        HUD_TRY(letter_sprite(ctx, T4, LABELS[3].stack, 104, 140));
        HUD_TRY(letter_sprite(ctx, T5, LABELS[4].stack, 104, 160));
        li(ctx, T4, reg(ctx, T4) + SPRITE_BYTES);
        li(ctx, T5, reg(ctx, T5) + SPRITE_BYTES);
        const bool more = next_t2(ctx, 7);
        PSX_BRANCH(ctx, more, 0x80040090, 0x80040108);
    }
    PSX_RESUME(0x80040108)
    PSX_BLOCK(ctx, 0x80040108, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003FE74, 0x80040118);
    }
    PSX_RESUME(0x80040118)
    PSX_BLOCK(ctx, 0x80040118, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WINNER, 0x80040120);
    }
    PSX_RESUME(0x80040120)
    PSX_BLOCK(ctx, 0x80040120, 4) {
        li(ctx, S1, reg(ctx, V0) & 0xFF);
        li(ctx, V1, NO_WINNER);
        steps(ctx, 2);  // beq s1, v1, return; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == reg(ctx, V1), 0x800401D0, 0x80040130);
    }
    PSX_RESUME(0x80040130)
    PSX_BLOCK(ctx, 0x80040130, 13) {
        li(ctx, V0, SIDE_RECORD_SIZE);
        rk::mult(ctx, S1, V0);
        mflo(ctx, V0);
        la(ctx, V1, SIDE_RECORDS);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        HUD_TRY(lh_at(ctx, V0, V0, 0));
        li(ctx, V1, GAUGE_POINTS);
        rk::mult(ctx, V0, V1);
        mflo(ctx, S2);
        HUD_TRY(sw_at(ctx, S2, GP, GP_SCORE));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, GAME_STATE, 0x80040164);
    }
    PSX_RESUME(0x80040164)
    PSX_BLOCK(ctx, 0x80040164, 4) {
        lb_at(ctx, V0, V0, TIME_SETTING);
        li(ctx, V1, NO_TIME_TERM);
        steps(ctx, 2);  // beq v0, v1, first bonus; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80040190, 0x80040174);
    }
    PSX_RESUME(0x80040174)
    PSX_BLOCK(ctx, 0x80040174, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, TIME_LEFT, 0x8004017C);
    }
    PSX_RESUME(0x8004017C)
    PSX_BLOCK(ctx, 0x8004017C, 5) {
        li(ctx, V1, TIME_POINTS);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V0);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, V0));
        HUD_TRY(sw_at(ctx, S2, GP, GP_SCORE));
        PSX_GOTO(ctx, 0x80040190);
    }
    PSX_RESUME(0x80040190)
    PSX_BLOCK(ctx, 0x80040190, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FIRST_BONUS, 0x80040198);
    }
    PSX_RESUME(0x80040198)
    PSX_BLOCK(ctx, 0x80040198, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);  // beqz v0, second bonus; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800401AC, 0x800401A4);
    }
    PSX_RESUME(0x800401A4)
    PSX_BLOCK(ctx, 0x800401A4, 2) {
        li(ctx, S2, reg(ctx, S2) + FIRST_BONUS_POINTS);
        HUD_TRY(sw_at(ctx, S2, GP, GP_SCORE));
        PSX_GOTO(ctx, 0x800401AC);
    }
    PSX_RESUME(0x800401AC)
    PSX_BLOCK(ctx, 0x800401AC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SECOND_BONUS, 0x800401B4);
    }
    PSX_RESUME(0x800401B4)
    PSX_BLOCK(ctx, 0x800401B4, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);  // beqz v0, score row; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800401C8, 0x800401C0);
    }
    PSX_RESUME(0x800401C0)
    PSX_BLOCK(ctx, 0x800401C0, 2) {
        li(ctx, S2, reg(ctx, S2) + SECOND_BONUS_POINTS);
        HUD_TRY(sw_at(ctx, S2, GP, GP_SCORE));
        PSX_GOTO(ctx, 0x800401C8);
    }
    PSX_RESUME(0x800401C8)
    PSX_BLOCK(ctx, 0x800401C8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SCORE_ROW, 0x800401D0);
    }
    PSX_RESUME(0x800401D0)
    PSX_BLOCK(ctx, 0x800401D0, 6) {
        HUD_TRY(load_regs(ctx, here(), 0x48, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
