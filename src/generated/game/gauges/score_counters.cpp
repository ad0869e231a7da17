// The score counters: the frame draw of both sides (seven digits, or the side's message), the
// digits of a value written into a counter's current sprites, and one digit's glyph.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t OT_ENTRY = 10;
constexpr int16_t RECORD_SCORE = 0x24, RECORD_MESSAGE_FLAG = 0x2C0;
constexpr uint32_t FRAME = 0x28;
constexpr int16_t SAVES = 0x10;
constexpr uint32_t COUNTER_SIZE = 0xE0, DIGITS = 7;

// lw v0, buffer index; a1 := digit k of counter c in buffer b; move a0, s0
bool link_digit_args(CPUState* ctx, uint32_t counter)
{
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, A1, COUNTER_DIGITS + COUNTER_SIZE * counter + 0x20 * reg(ctx, S2) + 0x10 * reg(ctx, V0));
    li(ctx, A0, reg(ctx, S0));
    return true;
}

} // namespace

// s0 entry 10 of the current buffer, s1 the GameStateRecord, s2 the digit.
//@psx routine game_gauges::draw_score_counters 0x80045A8C:0x1A8
//@psx game 0x80045A8C game_gauges::draw_score_counters
//@psx game-resume 0x80045AEC game_gauges::draw_score_counters
//@psx game-resume 0x80045AFC game_gauges::draw_score_counters
//@psx game-resume 0x80045B0C game_gauges::draw_score_counters
//@psx game-resume 0x80045B1C game_gauges::draw_score_counters
//@psx game-resume 0x80045B24 game_gauges::draw_score_counters
//@psx game-resume 0x80045B48 game_gauges::draw_score_counters
//@psx game-resume 0x80045B50 game_gauges::draw_score_counters
//@psx game-resume 0x80045B58 game_gauges::draw_score_counters
//@psx game-resume 0x80045B64 game_gauges::draw_score_counters
//@psx game-resume 0x80045B74 game_gauges::draw_score_counters
//@psx game-resume 0x80045B84 game_gauges::draw_score_counters
//@psx game-resume 0x80045B8C game_gauges::draw_score_counters
//@psx game-resume 0x80045B90 game_gauges::draw_score_counters
//@psx game-resume 0x80045BA0 game_gauges::draw_score_counters
//@psx game-resume 0x80045BA8 game_gauges::draw_score_counters
//@psx game-resume 0x80045BCC game_gauges::draw_score_counters
//@psx game-resume 0x80045BD4 game_gauges::draw_score_counters
//@psx game-resume 0x80045BDC game_gauges::draw_score_counters
//@psx game-resume 0x80045BE8 game_gauges::draw_score_counters
//@psx game-resume 0x80045C10 game_gauges::draw_score_counters
void draw_score_counters(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCORE_DRAW)
    PSX_BLOCK(ctx, 0x80045A8C, 24) {
        open_frame(ctx, FRAME);
        GAUGE_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, RA}));
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, V1, DISPLAY_BUFFER_SIZE * reg(ctx, V0));
        li(ctx, S0, ORDERING_TABLES + 4 * OT_ENTRY);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V1));
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x80045AEC);
    }
    // side 0: the message flag
    PSX_RESUME(0x80045AEC)
    PSX_BLOCK(ctx, 0x80045AEC, 4) {
        li(ctx, S1, reg(ctx, V0));
        lb_gp(ctx, V0, SIDE_RECORDS + RECORD_MESSAGE_FLAG, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045B58, 0x80045AFC);
    }
    // game mode 3 shows nothing for side 0
    PSX_RESUME(0x80045AFC)
    PSX_BLOCK(ctx, 0x80045AFC, 4) {
        lb_at(ctx, V1, S1, 4, false);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80045B64, 0x80045B0C);
    }
    PSX_RESUME(0x80045B0C)
    PSX_BLOCK(ctx, 0x80045B0C, 4) {
        GAUGE_TRY(lw_gp(ctx, A1, SIDE_RECORDS + RECORD_SCORE));
        li(ctx, A0, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_COUNTER_DIGITS, 0x80045B1C);
    }
    PSX_RESUME(0x80045B1C)
    PSX_BLOCK(ctx, 0x80045B1C, 2) {
        li(ctx, S2, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045B24);
    }
    PSX_RESUME(0x80045B24)
    PSX_BLOCK(ctx, 0x80045B24, 9) {
        GAUGE_TRY(link_digit_args(ctx, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045B48);
    }
    PSX_RESUME(0x80045B48)
    PSX_BLOCK(ctx, 0x80045B48, 2) {
        li(ctx, S2, reg(ctx, S2) + 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) < DIGITS, 0x80045B24, 0x80045B50);
    }
    PSX_RESUME(0x80045B50)
    PSX_BLOCK(ctx, 0x80045B50, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80045B64);
    }
    // move a0, zero; jal message; nop
    PSX_RESUME(0x80045B58)
    PSX_BLOCK(ctx, 0x80045B58, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2);
        PSX_CALL(ctx, MESSAGE_FIRST, 0x80045B64);
    }
    // side 1: the message flag, then game mode 3's second-table message
    PSX_RESUME(0x80045B64)
    PSX_BLOCK(ctx, 0x80045B64, 4) {
        lb_gp(ctx, V0, SIDE_RECORD_1 + RECORD_MESSAGE_FLAG, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045BDC, 0x80045B74);
    }
    PSX_RESUME(0x80045B74)
    PSX_BLOCK(ctx, 0x80045B74, 4) {
        lb_at(ctx, V1, S1, 4, false);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80045B90, 0x80045B84);
    }
    PSX_RESUME(0x80045B84)
    PSX_BLOCK(ctx, 0x80045B84, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, MESSAGE_SECOND, 0x80045B8C);
    }
    PSX_RESUME(0x80045B8C)
    PSX_BLOCK(ctx, 0x80045B8C, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045BE8);
    }
    PSX_RESUME(0x80045B90)
    PSX_BLOCK(ctx, 0x80045B90, 4) {
        GAUGE_TRY(lw_gp(ctx, A1, SIDE_RECORD_1 + RECORD_SCORE));
        li(ctx, A0, 1);
        fill(ctx);
        PSX_CALL(ctx, SET_COUNTER_DIGITS, 0x80045BA0);
    }
    PSX_RESUME(0x80045BA0)
    PSX_BLOCK(ctx, 0x80045BA0, 2) {
        li(ctx, S2, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045BA8);
    }
    PSX_RESUME(0x80045BA8)
    PSX_BLOCK(ctx, 0x80045BA8, 9) {
        GAUGE_TRY(link_digit_args(ctx, 1));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045BCC);
    }
    PSX_RESUME(0x80045BCC)
    PSX_BLOCK(ctx, 0x80045BCC, 2) {
        li(ctx, S2, reg(ctx, S2) + 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) < DIGITS, 0x80045BA8, 0x80045BD4);
    }
    PSX_RESUME(0x80045BD4)
    PSX_BLOCK(ctx, 0x80045BD4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80045BE8);
    }
    PSX_RESUME(0x80045BDC)
    PSX_BLOCK(ctx, 0x80045BDC, 3) {
        li(ctx, A0, 1);
        steps(ctx, 2);
        PSX_CALL(ctx, MESSAGE_FIRST, 0x80045BE8);
    }
    // the draw-mode packet of buffer b, linked last
    PSX_RESUME(0x80045BE8)
    PSX_BLOCK(ctx, 0x80045BE8, 10) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, A1, COUNTER_MODES + 12 * reg(ctx, V0));
        li(ctx, A0, reg(ctx, S0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045C10);
    }
    PSX_RESUME(0x80045C10)
    PSX_BLOCK(ctx, 0x80045C10, 9) {
        GAUGE_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, RA}));
        close_frame(ctx, FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = sprite packet, a1 = digit: u := base u + 8 x (signed half) digit, v := base v.
//@psx routine game_gauges::set_digit_glyph 0x80045C34:0x20
//@psx game 0x80045C34 game_gauges::set_digit_glyph
void set_digit_glyph(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DIGIT_GLYPH)
    // lbu v0, u; sll a1, 16; sra a1, 13; addu v0, a1; sb v0, 12(a0); lbu v0, v; jr ra; sb v0, 13(a0)
    PSX_BLOCK(ctx, 0x80045C34, 8) {
        lb_gp(ctx, V0, GLYPH_BASE_U, false);
        li(ctx, A1, reg(ctx, A1) << 16);
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 13));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        sb_at(ctx, V0, A0, 12);
        lb_gp(ctx, V0, GLYPH_BASE_V, false);
        steps(ctx, 1);
        sb_at(ctx, V0, A0, 13);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = counter, a1 = signed value: seven digits from the millions down into the current
// buffer's sprites. t0 the divisor, v1 the digit index, v0 the digit, t3 the sprite.
//@psx routine game_gauges::set_counter_digits 0x80045C54:0xE4
//@psx game 0x80045C54 game_gauges::set_counter_digits
//@psx game-resume 0x80045C64 game_gauges::set_counter_digits
//@psx game-resume 0x80045C70 game_gauges::set_counter_digits
//@psx game-resume 0x80045C80 game_gauges::set_counter_digits
//@psx game-resume 0x80045C98 game_gauges::set_counter_digits
//@psx game-resume 0x80045CA4 game_gauges::set_counter_digits
//@psx game-resume 0x80045CB0 game_gauges::set_counter_digits
//@psx game-resume 0x80045CC4 game_gauges::set_counter_digits
//@psx game-resume 0x80045CE4 game_gauges::set_counter_digits
//@psx game-resume 0x80045D04 game_gauges::set_counter_digits
//@psx game-resume 0x80045D14 game_gauges::set_counter_digits
//@psx game-resume 0x80045D20 game_gauges::set_counter_digits
//@psx game-resume 0x80045D30 game_gauges::set_counter_digits
void set_counter_digits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COUNTER_DIGITS)
    // lui/ori t0, 1000000; move v1, zero; nop
    PSX_BLOCK(ctx, 0x80045C54, 4) {
        li(ctx, T0, 1000000 & 0xFFFF0000);
        li(ctx, T0, 1000000);
        li(ctx, V1, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045C64);
    }
    // move v0, zero; beqz a1, subtract; nop
    PSX_RESUME(0x80045C64)
    PSX_BLOCK(ctx, 0x80045C64, 3) {
        li(ctx, V0, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80045CA4, 0x80045C70);
    }
    // div a1, t0 with its zero-divisor check
    PSX_RESUME(0x80045C70)
    PSX_BLOCK(ctx, 0x80045C70, 4) {
        div(ctx, A1, T0);
        steps(ctx, 2);
        if (reg(ctx, T0) == 0) {
            steps(ctx, 1);
            psx_break(ctx, BREAK_DIV_ZERO, 0x80045C7C);
        }
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045C80);
    }
    // the overflow check (divisor -1 and INT_MIN): not met by powers of ten
    PSX_RESUME(0x80045C80)
    PSX_BLOCK(ctx, 0x80045C80, 6) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80045C98);
    }
    PSX_RESUME(0x80045C98)
    PSX_BLOCK(ctx, 0x80045C98, 3) {
        mflo(ctx, V0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045CA4);
    }
    // a1 -= digit x divisor
    PSX_RESUME(0x80045CA4)
    PSX_BLOCK(ctx, 0x80045CA4, 3) {
        mult(ctx, V0, T0);
        mflo(ctx, T2);
        li(ctx, A1, reg(ctx, A1) - reg(ctx, T2));
        PSX_GOTO(ctx, 0x80045CB0);
    }
    // divisor /= 10
    PSX_RESUME(0x80045CB0)
    PSX_BLOCK(ctx, 0x80045CB0, 5) {
        li(ctx, AT, 10);
        div(ctx, T0, AT);
        mflo(ctx, T0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045CC4);
    }
    // t3 := counter a0's digit v1 in buffer b
    PSX_RESUME(0x80045CC4)
    PSX_BLOCK(ctx, 0x80045CC4, 8) {
        GAUGE_TRY(lw_gp(ctx, T4, BUFFER_INDEX));
        li(ctx, T3, COUNTER_DIGITS + 0xE0 * reg(ctx, A0) + 0x20 * reg(ctx, V1) + 0x10 * reg(ctx, T4));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045CE4);
    }
    // u := base u + 8 x digit (signed half); v := base v
    PSX_RESUME(0x80045CE4)
    PSX_BLOCK(ctx, 0x80045CE4, 8) {
        lb_gp(ctx, T5, GLYPH_BASE_U, false);
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 13));
        li(ctx, T5, reg(ctx, T5) + reg(ctx, V0));
        sb_at(ctx, T5, T3, 12);
        lb_gp(ctx, T5, GLYPH_BASE_V, false);
        sb_at(ctx, T5, T3, 13);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045D04);
    }
    PSX_RESUME(0x80045D04)
    PSX_BLOCK(ctx, 0x80045D04, 4) {
        li(ctx, V1, reg(ctx, V1) + 1);
        li(ctx, AT, sreg(ctx, V1) < 7 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80045C64, 0x80045D14);
    }
    PSX_RESUME(0x80045D14)
    PSX_BLOCK(ctx, 0x80045D14, 3) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80045D20);
    }
    PSX_RESUME(0x80045D20)
    PSX_BLOCK(ctx, 0x80045D20, 4) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80045D30);
    }
    PSX_RESUME(0x80045D30)
    PSX_BLOCK(ctx, 0x80045D30, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
