// The two gauges with their trails (value and trail words, flat-quad bars linked into
// ordering-table entry 7) and the two-digit countdown (seconds, mode, digit quads linked into
// entry 8).
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t GAUGE_VALUES = 0x8007BE60;                 // 2 words, then the 2 trail words
constexpr int16_t GP_GAUGE_0 = 0x4B4, GP_GAUGE_1 = 0x4B8, GP_TRAIL_0 = 0x4BC, GP_TRAIL_1 = 0x4C0;
constexpr int16_t GP_BUFFER_INDEX = 0x4C, GP_FRAME_COUNTER = 0x48;
constexpr int16_t GP_SECONDS = 0x4C4, GP_COUNTDOWN_MODE = 0x4C6;
constexpr uint32_t VALUE_BARS = 0x8008FE60, TRAIL_BARS_OFFSET = 0x60, BACKS = 0x8008FF20;
constexpr uint32_t GAUGE_OT_ENTRY = 0x80081130 + 0x1C, COUNTDOWN_OT_ENTRY = 0x80081130 + 0x20;
constexpr uint32_t BUFFER_SIZE = 0x3DE8;
constexpr uint32_t UNITS_QUADS = 0x80090010, TENS_QUADS = 0x8008FFC0;
constexpr uint32_t COUNTDOWN_OFF = 3;

// Estimate: the divide's zero and overflow tests.
constexpr uint32_t DIVIDE_TESTS = 5;

// The four corners of a bar at s0 + offset from L (the low half at gp+field): gauge 0 grows
// left from 138, gauge 1 right from 189; rows 31 and 39 (14 or 13 instructions).
bool bar_corners(CPUState* ctx, int16_t offset, int16_t field, bool left)
{
    if (!lh_at(ctx, T2, GP, field, false))
        return false;
    if (left) {
        li(ctx, T3, 138);
        li(ctx, T4, (reg(ctx, T3) - reg(ctx, T2)) & 0xFFFF);
        li(ctx, T6, (reg(ctx, T4) + reg(ctx, T2)) & 0xFFFF);
    } else {
        li(ctx, T4, 189);
        li(ctx, T6, (reg(ctx, T4) + reg(ctx, T2)) & 0xFFFF);
    }
    li(ctx, T5, 31);
    li(ctx, T7, 39);
    const uint32_t order[8] = {T4, T5, T6, T5, T4, T7, T6, T7};
    for (int16_t i = 0; i < 8; ++i)
        if (!sh_at(ctx, order[i], S0, static_cast<int16_t>(offset + 8 + 2 * i)))
            return false;
    return true;
}

// The page word (s7), colour 0x7F x 3 and the corners (x0, 28), (x1, 28), (x0, 44), (x1, 44) of
// the quad at q (17 instructions).
bool quad_fields(CPUState* ctx, uint32_t q, uint32_t x0, uint32_t x1)
{
    if (!sh_at(ctx, S7, q, 0x16))
        return false;
    li(ctx, T0, 0x7F);
    for (int16_t i = 4; i < 7; ++i)
        sb_at(ctx, T0, q, i);
    li(ctx, T1, x0);
    li(ctx, T2, x1);
    li(ctx, T3, 28);
    li(ctx, T4, 44);
    const struct {
        int16_t offset;
        uint32_t r;
    } halves[] = {{8, T1}, {0xA, T3}, {0x10, T2}, {0x12, T3}, {0x18, T1}, {0x1A, T4}, {0x20, T2}, {0x22, T4}};
    for (const auto& h : halves)
        if (!sh_at(ctx, h.r, q, h.offset))
            return false;
    return true;
}

} // namespace

// Gauge a0 += a1; stored as 0 when negative; v0 = the sum.
//@psx routine game_layers::change_gauge 0x80027F34:0x30
//@psx game 0x80027F34 game_layers::change_gauge
//@psx game-resume 0x80027F58 game_layers::change_gauge
//@psx game-resume 0x80027F5C game_layers::change_gauge
void change_gauge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CHANGE_GAUGE)
    // sll t0, a0, 2; lui v1; addiu v1; addu t0, v1; lw v0, 0(t0); nop; addu v0, a1;
    // bgez v0, out; sw v0, 0(t0)
    PSX_BLOCK(ctx, 0x80027F34, 9) {
        li(ctx, T0, reg(ctx, A0) << 2);
        la(ctx, V1, GAUGE_VALUES);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        LAYERS_TRY(lw_at(ctx, V0, T0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        steps(ctx, 1);
        LAYERS_TRY(sw_at(ctx, V0, T0, 0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80027F5C, 0x80027F58);
    }
    PSX_RESUME(0x80027F58)
    PSX_BLOCK(ctx, 0x80027F58, 1) {
        LAYERS_TRY(sw_at(ctx, ZERO, T0, 0));
        PSX_GOTO(ctx, 0x80027F5C);
    }
    PSX_RESUME(0x80027F5C)
    PSX_BLOCK(ctx, 0x80027F5C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Trail a0 drops by one unless it equals its gauge; v0 = the trail before, less 1.
//@psx routine game_layers::step_trail 0x80027F64:0x3C
//@psx game 0x80027F64 game_layers::step_trail
//@psx game-resume 0x80027F88 game_layers::step_trail
//@psx game-resume 0x80027F8C game_layers::step_trail
void step_trail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_TRAIL)
    // sll t0, a0, 2; lui; addiu; addu t1, t0, base; lw v1, 0(t1); lw a2, 8(t1); nop;
    // beq v1, a2, out; addiu v0, a2, -1
    PSX_BLOCK(ctx, 0x80027F64, 9) {
        li(ctx, T0, reg(ctx, A0) << 2);
        la(ctx, T1, GAUGE_VALUES);
        li(ctx, T1, reg(ctx, T0) + reg(ctx, T1));
        LAYERS_TRY(lw_at(ctx, V1, T1, 0) && lw_at(ctx, A2, T1, 8));
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x80027F8C, 0x80027F88);
    }
    PSX_RESUME(0x80027F88)
    PSX_BLOCK(ctx, 0x80027F88, 1) {
        LAYERS_TRY(sw_at(ctx, V0, T1, 8));
        PSX_GOTO(ctx, 0x80027F8C);
    }
    PSX_RESUME(0x80027F8C)
    PSX_BLOCK(ctx, 0x80027F8C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Steps both trails (gauge 0's pair given in v0 and v1), writes the bars of the buffer being
// built and links value bar, trail bar and back primitive of each gauge into entry 7.
// s0 = value bar (0, b), s1 = the entry, s2 = back primitive (0, b).
//@psx routine game_layers::draw_gauges 0x80027FA8:0x304
//@psx game 0x80027FA8 game_layers::draw_gauges
//@psx game-resume 0x80027FC8 game_layers::draw_gauges
//@psx game-resume 0x80027FCC game_layers::draw_gauges
//@psx game-resume 0x8002806C game_layers::draw_gauges
//@psx game-resume 0x80028070 game_layers::draw_gauges
//@psx game-resume 0x80028114 game_layers::draw_gauges
//@psx game-resume 0x80028124 game_layers::draw_gauges
//@psx game-resume 0x80028130 game_layers::draw_gauges
//@psx game-resume 0x8002813C game_layers::draw_gauges
//@psx game-resume 0x80028148 game_layers::draw_gauges
//@psx game-resume 0x80028154 game_layers::draw_gauges
void draw_gauges(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_GAUGES)
    // addiu sp, -40; sw s0-s3, ra; beq v0, v1, on; addiu v1, -1
    PSX_BLOCK(ctx, 0x80027FA8, 8) {
        open_frame(ctx, 40);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        {
            const bool same = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V1, reg(ctx, V1) - 1);
            PSX_BRANCH(ctx, same, 0x80027FCC, 0x80027FC8);
        }
    }
    PSX_RESUME(0x80027FC8)
    PSX_BLOCK(ctx, 0x80027FC8, 1) {
        LAYERS_TRY(sw_at(ctx, V1, GP, GP_TRAIL_0));
        PSX_GOTO(ctx, 0x80027FCC);
    }
    // b; s0 = value bar (0, b); the bars of gauge 0; gauge 1's pair: beq v0, v1, on; addiu v1, -1
    PSX_RESUME(0x80027FCC)
    PSX_BLOCK(ctx, 0x80027FCC, 40) {
        LAYERS_TRY(lw_at(ctx, T0, GP, GP_BUFFER_INDEX));
        li(ctx, T1, reg(ctx, T0) << 1);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T0));
        li(ctx, T1, reg(ctx, T1) << 3);
        la(ctx, S0, VALUE_BARS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, T1));
        LAYERS_TRY(bar_corners(ctx, 0, GP_GAUGE_0, true));
        LAYERS_TRY(bar_corners(ctx, TRAIL_BARS_OFFSET, GP_TRAIL_0, true));
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_GAUGE_1) && lw_at(ctx, V1, GP, GP_TRAIL_1));
        steps(ctx, 2);
        {
            const bool same = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V1, reg(ctx, V1) - 1);
            PSX_BRANCH(ctx, same, 0x80028070, 0x8002806C);
        }
    }
    PSX_RESUME(0x8002806C)
    PSX_BLOCK(ctx, 0x8002806C, 1) {
        LAYERS_TRY(sw_at(ctx, V1, GP, GP_TRAIL_1));
        PSX_GOTO(ctx, 0x80028070);
    }
    // The bars of gauge 1; s1 = entry 7 of buffer b; s2 = back primitive (0, b); the first link
    PSX_RESUME(0x80028070)
    PSX_BLOCK(ctx, 0x80028070, 41) {
        LAYERS_TRY(bar_corners(ctx, 48, GP_GAUGE_1, false));
        LAYERS_TRY(bar_corners(ctx, TRAIL_BARS_OFFSET + 48, GP_TRAIL_1, false));
        li(ctx, T1, BUFFER_SIZE);
        mult(ctx, T0, T1);
        mflo(ctx, T1);
        la(ctx, S1, GAUGE_OT_ENTRY);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, T1));
        li(ctx, T2, reg(ctx, T0) << 2);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T0));
        li(ctx, T2, reg(ctx, T2) << 3);
        la(ctx, S2, BACKS);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, T2));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x80028114);
    }
    // move a0, s1; addiu a1, s0, 0x60; jal link; nop
    PSX_RESUME(0x80028114)
    PSX_BLOCK(ctx, 0x80028114, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S0) + TRAIL_BARS_OFFSET);
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80028124);
    }
    PSX_RESUME(0x80028124)
    PSX_BLOCK(ctx, 0x80028124, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LINK_PACKET, 0x80028130);
    }
    PSX_RESUME(0x80028130)
    PSX_BLOCK(ctx, 0x80028130, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0) + 48);
        PSX_CALL(ctx, LINK_PACKET, 0x8002813C);
    }
    PSX_RESUME(0x8002813C)
    PSX_BLOCK(ctx, 0x8002813C, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0) + TRAIL_BARS_OFFSET + 48);
        PSX_CALL(ctx, LINK_PACKET, 0x80028148);
    }
    PSX_RESUME(0x80028148)
    PSX_BLOCK(ctx, 0x80028148, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2) + 80);
        PSX_CALL(ctx, LINK_PACKET, 0x80028154);
    }
    PSX_RESUME(0x80028154)
    PSX_BLOCK(ctx, 0x80028154, 7) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 32) && lw_at(ctx, S3, SP, 28) && lw_at(ctx, S2, SP, 24) &&
                   lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Starts a countdown of mode a0 (0: 3 s, 1: 60 s, 2: 90 s, 3 or more: the seconds kept) and
// prepares the four digit quads from the template (units quad copy 0): page 0x74, colour
// 0x7F, opaque raw texture, their corners. s0 = the mode, s1 = the buffer, s2 = the tens quad,
// s3 = the units quad, s7 = the page word.
//@psx routine game_layers::start_countdown 0x800282AC:0x2AC
//@psx game 0x800282AC game_layers::start_countdown
//@psx game-resume 0x800282F0 game_layers::start_countdown
//@psx game-resume 0x8002831C game_layers::start_countdown
//@psx game-resume 0x80028328 game_layers::start_countdown
//@psx game-resume 0x80028334 game_layers::start_countdown
//@psx game-resume 0x80028340 game_layers::start_countdown
//@psx game-resume 0x80028368 game_layers::start_countdown
//@psx game-resume 0x8002839C game_layers::start_countdown
//@psx game-resume 0x800283CC game_layers::start_countdown
//@psx game-resume 0x800283D8 game_layers::start_countdown
//@psx game-resume 0x800283E4 game_layers::start_countdown
//@psx game-resume 0x80028434 game_layers::start_countdown
//@psx game-resume 0x80028440 game_layers::start_countdown
//@psx game-resume 0x8002844C game_layers::start_countdown
//@psx game-resume 0x800284A0 game_layers::start_countdown
void start_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_COUNTDOWN)
    // addiu sp, -56; sw s0-s7, fp, ra; move s0, a0; page(0, 255, 0x100, 0x1E0)
    PSX_BLOCK(ctx, 0x800282AC, 17) {
        open_frame(ctx, 56);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, A0, 0);
        li(ctx, A1, 255);
        li(ctx, A2, 0x100);
        steps(ctx, 1);
        li(ctx, A3, 0x1E0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800282F0);
    }
    // move s7, v0; the mode byte := a0; read back; the mode chain
    PSX_RESUME(0x800282F0)
    PSX_BLOCK(ctx, 0x800282F0, 11) {
        li(ctx, S7, reg(ctx, V0));
        li(ctx, T0, reg(ctx, S0) & 0xFF);
        sb_at(ctx, T0, GP, GP_COUNTDOWN_MODE);
        lb_at(ctx, T0, GP, GP_COUNTDOWN_MODE, false);
        steps(ctx, 7);
        switch (reg(ctx, T0)) {
        case 1: PSX_GOTO(ctx, 0x8002831C);
        case 2: PSX_GOTO(ctx, 0x80028328);
        case 0: PSX_GOTO(ctx, 0x80028334);
        default: PSX_GOTO(ctx, 0x80028340);
        }
    }
    // li t1, seconds; j copy; sh t1, seconds
    PSX_RESUME(0x8002831C)
    PSX_BLOCK(ctx, 0x8002831C, 3) {
        li(ctx, T1, 60);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T1, GP, GP_SECONDS));
        PSX_GOTO(ctx, 0x80028340);
    }
    PSX_RESUME(0x80028328)
    PSX_BLOCK(ctx, 0x80028328, 3) {
        li(ctx, T1, 90);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T1, GP, GP_SECONDS));
        PSX_GOTO(ctx, 0x80028340);
    }
    PSX_RESUME(0x80028334)
    PSX_BLOCK(ctx, 0x80028334, 3) {
        li(ctx, T1, 3);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T1, GP, GP_SECONDS));
        PSX_GOTO(ctx, 0x80028340);
    }
    // The three 40-byte copies word by word: units 0 to units 1, units 1 to tens 0, tens 0 to
    // tens 1. a0-a3 the four quads, t9 the words left; move s1, zero
    PSX_RESUME(0x80028340)
    PSX_BLOCK(ctx, 0x80028340, 10) {
        la(ctx, A0, UNITS_QUADS);
        la(ctx, A1, UNITS_QUADS + 40);
        la(ctx, A2, TENS_QUADS);
        la(ctx, A3, TENS_QUADS + 40);
        li(ctx, T9, 10);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80028368);
    }
    PSX_RESUME(0x80028368)
    PSX_BLOCK(ctx, 0x80028368, 13) {
        LAYERS_TRY(lw_at(ctx, T0, A0, 0) && sw_at(ctx, T0, A1, 0) && lw_at(ctx, T0, A1, 0) &&
                   sw_at(ctx, T0, A2, 0) && lw_at(ctx, T0, A2, 0) && sw_at(ctx, T0, A3, 0));
        for (uint32_t r : {A0, A1, A2, A3})
            li(ctx, r, reg(ctx, r) + 4);
        li(ctx, T9, reg(ctx, T9) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) != 0, 0x80028368, 0x8002839C);
    }
    // Buffer s1: s2 = tens quad, s3 = units quad; init the tens quad
    PSX_RESUME(0x8002839C)
    PSX_BLOCK(ctx, 0x8002839C, 12) {
        li(ctx, T0, reg(ctx, S1) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S1));
        li(ctx, T0, reg(ctx, T0) << 3);
        la(ctx, T1, TENS_QUADS);
        li(ctx, S2, reg(ctx, T1) + reg(ctx, T0));
        la(ctx, T2, UNITS_QUADS);
        li(ctx, S3, reg(ctx, T2) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x800283CC);
    }
    PSX_RESUME(0x800283CC)
    PSX_BLOCK(ctx, 0x800283CC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800283D8);
    }
    PSX_RESUME(0x800283D8)
    PSX_BLOCK(ctx, 0x800283D8, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800283E4);
    }
    // The tens quad's page, colour and corners; init the units quad
    PSX_RESUME(0x800283E4)
    PSX_BLOCK(ctx, 0x800283E4, 20) {
        LAYERS_TRY(quad_fields(ctx, S2, 148, 164));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x80028434);
    }
    PSX_RESUME(0x80028434)
    PSX_BLOCK(ctx, 0x80028434, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80028440);
    }
    PSX_RESUME(0x80028440)
    PSX_BLOCK(ctx, 0x80028440, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002844C);
    }
    // The units quad's fields; addiu s1, 1; slti v0, s1, 2; bne v0, zero, buffer; nop
    PSX_RESUME(0x8002844C)
    PSX_BLOCK(ctx, 0x8002844C, 21) {
        LAYERS_TRY(quad_fields(ctx, S3, 164, 180));
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002839C, 0x800284A0);
    }
    PSX_RESUME(0x800284A0)
    PSX_BLOCK(ctx, 0x800284A0, 12) {
        LAYERS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One countdown tick: mode 3 returns 0; at a non-zero multiple of 60 frames a second is
// taken off; a count below 0 is stored as 0 and returns 1.
//@psx routine game_layers::tick_countdown 0x80028558:0x84
//@psx game 0x80028558 game_layers::tick_countdown
//@psx game-resume 0x80028568 game_layers::tick_countdown
//@psx game-resume 0x80028578 game_layers::tick_countdown
//@psx game-resume 0x80028598 game_layers::tick_countdown
//@psx game-resume 0x800285A8 game_layers::tick_countdown
//@psx game-resume 0x800285B8 game_layers::tick_countdown
//@psx game-resume 0x800285C4 game_layers::tick_countdown
void tick_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TICK_COUNTDOWN)
    // lbu v0, mode; li v1, 3; beq v0, v1, zero; move v0, zero
    PSX_BLOCK(ctx, 0x80028558, 4) {
        lb_at(ctx, V0, GP, GP_COUNTDOWN_MODE, false);
        li(ctx, V1, COUNTDOWN_OFF);
        steps(ctx, 1);
        {
            const bool off = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V0, 0);
            PSX_BRANCH(ctx, off, 0x800285C4, 0x80028568);
        }
    }
    // lw t0, frames; nop; beq t0, zero, check; li t1, 60
    PSX_RESUME(0x80028568)
    PSX_BLOCK(ctx, 0x80028568, 4) {
        LAYERS_TRY(lw_at(ctx, T0, GP, GP_FRAME_COUNTER));
        steps(ctx, 2);
        li(ctx, T1, 60);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x800285A8, 0x80028578);
    }
    // div t0, t1; the tests; mfhi t2; bne t2, zero, check; nop
    PSX_RESUME(0x80028578)
    PSX_BLOCK(ctx, 0x80028578, 8) {
        div(ctx, T0, T1);
        steps(ctx, DIVIDE_TESTS);
        mfhi(ctx, T2);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0x800285A8, 0x80028598);
    }
    // lh t3, seconds; nop; addiu t3, -1; sh t3, seconds
    PSX_RESUME(0x80028598)
    PSX_BLOCK(ctx, 0x80028598, 4) {
        LAYERS_TRY(lh_at(ctx, T3, GP, GP_SECONDS, true));
        steps(ctx, 1);
        li(ctx, T3, reg(ctx, T3) - 1);
        LAYERS_TRY(sh_at(ctx, T3, GP, GP_SECONDS));
        PSX_GOTO(ctx, 0x800285A8);
    }
    // lh t3, seconds; nop; bgez t3, zero; move v0, zero
    PSX_RESUME(0x800285A8)
    PSX_BLOCK(ctx, 0x800285A8, 4) {
        LAYERS_TRY(lh_at(ctx, T3, GP, GP_SECONDS, true));
        steps(ctx, 2);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, sreg(ctx, T3) >= 0, 0x800285C4, 0x800285B8);
    }
    // sh zero, seconds; jr ra; li v0, 1
    PSX_RESUME(0x800285B8)
    PSX_BLOCK(ctx, 0x800285B8, 3) {
        LAYERS_TRY(sh_at(ctx, ZERO, GP, GP_SECONDS));
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800285C4)
    PSX_BLOCK(ctx, 0x800285C4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = (a0 & 0xFF) << 4.
//@psx routine game_layers::digit_u 0x800285DC:0xC
//@psx game 0x800285DC game_layers::digit_u
void digit_u(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIGIT_U)
    PSX_BLOCK(ctx, 0x800285DC, 3) {
        li(ctx, V0, reg(ctx, A0) & 0xFF);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 4);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Shows n (v0 = v1 = n, HI = the high word of n x 0x66666667 given): the digit cells of the
// tens and units into the quads of the buffer being built, linked units first into entry 8.
// s0 = the entry, s1 = the tens quad.
//@psx routine game_layers::draw_countdown 0x80028600:0x2DC
//@psx game 0x80028600 game_layers::draw_countdown
//@psx game-resume 0x800286E0 game_layers::draw_countdown
//@psx game-resume 0x800286EC game_layers::draw_countdown
void draw_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_COUNTDOWN)
    PSX_BLOCK(ctx, 0x80028600, 56) {
        open_frame(ctx, 32);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        mfhi(ctx, T0);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 2));
        li(ctx, T1, static_cast<uint32_t>(sreg(ctx, V1) >> 31));
        li(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
        li(ctx, T2, reg(ctx, T0) << 2);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T0));
        li(ctx, T2, reg(ctx, T2) << 1);
        li(ctx, T3, reg(ctx, V0) - reg(ctx, T2));
        li(ctx, T3, reg(ctx, T3) & 0xFF);
        li(ctx, T3, reg(ctx, T3) << 4);
        li(ctx, T4, reg(ctx, T0) & 0xFF);
        li(ctx, T4, reg(ctx, T4) << 4);
        LAYERS_TRY(lw_at(ctx, T5, GP, GP_BUFFER_INDEX));
        li(ctx, T6, reg(ctx, T5) << 2);
        li(ctx, T6, reg(ctx, T6) + reg(ctx, T5));
        li(ctx, T6, reg(ctx, T6) << 3);
        la(ctx, T7, UNITS_QUADS);
        li(ctx, T7, reg(ctx, T7) + reg(ctx, T6));
        la(ctx, T8, TENS_QUADS);
        li(ctx, T8, reg(ctx, T8) + reg(ctx, T6));
        li(ctx, T9, 0xE0);
        li(ctx, V0, 0xF0);
        li(ctx, A2, reg(ctx, T3) + 16);
        li(ctx, A3, reg(ctx, T4) + 16);
        const struct {
            uint32_t quad, u, u16;
        } quads[] = {{T7, T3, A2}, {T8, T4, A3}};
        for (const auto& q : quads) {
            const uint32_t quad = q.quad, u = q.u, u16 = q.u16;
            const uint32_t bytes[8] = {u, T9, u16, T9, u, V0, u16, V0};
            const int16_t offsets[8] = {0xC, 0xD, 0x14, 0x15, 0x1C, 0x1D, 0x24, 0x25};
            for (int i = 0; i < 8; ++i)
                sb_at(ctx, bytes[i], quad, offsets[i]);
        }
        li(ctx, T1, BUFFER_SIZE);
        mult(ctx, T5, T1);
        mflo(ctx, T1);
        la(ctx, S0, COUNTDOWN_OT_ENTRY);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, T1));
        li(ctx, S1, reg(ctx, T8));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, T7));
        PSX_CALL(ctx, LINK_PACKET, 0x800286E0);
    }
    // move a0, s0; jal link; move a1, s1
    PSX_RESUME(0x800286E0)
    PSX_BLOCK(ctx, 0x800286E0, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x800286EC);
    }
    PSX_RESUME(0x800286EC)
    PSX_BLOCK(ctx, 0x800286EC, 5) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 24) && lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Countdown seconds := a0 & 0xFF.
//@psx routine game_layers::set_countdown 0x800288DC:0x10
//@psx game 0x800288DC game_layers::set_countdown
void set_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COUNTDOWN)
    PSX_BLOCK(ctx, 0x800288DC, 4) {
        li(ctx, A0, reg(ctx, A0) & 0xFF);
        LAYERS_TRY(sh_at(ctx, A0, GP, GP_SECONDS));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
