// The per-tick effect pass: a chain of pieces sharing one register context (t3 cell, t0 channel,
// a3 its record, t1 its voice, t6 channel_count, t4 the tick-effect table, t2 the Amiga clock,
// t7 = 1; per cell v0 = p, a0 = x, a1 = y, a2 = 1, v1 = effect) and one 24-byte frame opened at
// the first cell with an effect below 15.
#include "music_kit.h"

using namespace music;

namespace {

constexpr uint32_t NO_EFFECT = 15, PASS_FRAME = 24, CLOCK_HIGH = 0x6C0000, CLOCK_LOW = 0x3E1D;
constexpr uint32_t PERIOD_MIN = 108, PERIOD_MAX = 907, SLIDE_DOWN_MAX = 16, MAX_VOLUME = 63;
constexpr uint32_t ARPEGGIO_STEPS = 3, RETRIGGER = 9, NOTE_CUT = 12, WAVE_POSITIONS = 31, WAVE_WRAP = 64;
constexpr uint32_t RAMP = 1, SQUARE = 2, SQUARE_AMPLITUDE = 255;
constexpr uint32_t PASS_LOOP_TEST = 0x80032B60, PASS_DECODE = 0x80032B70, PASS_DISPATCH = 0x80032B8C;
constexpr uint32_t PITCH_WRITE = 0x80032BE0, PITCH_WRITE_STEP = 0x80032BE4, PITCH_WRITE_TAIL = 0x80032BFC;
constexpr uint32_t PASS_NEXT = 0x80032C1C, ARPEGGIO_X = 0x80032C40, ARPEGGIO_LOOKUP = 0x80032C4C;
constexpr uint32_t ARPEGGIO_Y = 0x80032C68, PERIOD_STORE = 0x80032C90;
constexpr uint32_t PORTAMENTO = 0x80032D14, PORTAMENTO_PITCH = 0x80032D50, VIBRATO = 0x80032DF8;
constexpr uint32_t SLIDE5_UP = 0x80032D64, SLIDE5_STORE = 0x80032CD4, SLIDE6_UP = 0x80032E78, SLIDE6_STORE = 0x80032DB8;
constexpr uint32_t VOLUME_WRITE = 0x80032F44, FIRST_DECODE = 0x8003304C;

// Cell decode at t3: v1 = effect, v0 = p, a0 = x, a1 = y, a2 = 1.
void decode(CPUState* ctx)
{
    lb(ctx, V1, T3, 2, false);
    lb(ctx, V0, T3, 3, false);
    set(ctx, V1, reg(ctx, V1) & 15);
    set(ctx, A0, reg(ctx, V0) >> 4);
    set(ctx, A1, reg(ctx, V0) & 15);
    set(ctx, A2, 1);
}

// Waveform amplitude of position pos (signed byte) for waveform w; wave-table read charged.
uint32_t amplitude_ramp(uint32_t pos)
{
    const uint32_t a = (pos & 31) << 3;
    return static_cast<int8_t>(pos) < 0 ? 255 - a : a;
}

// Position advanced by speed, wrapped from above 31 by 64.
uint32_t advance_position(uint32_t pos, uint32_t speed)
{
    uint32_t p = (pos + speed) & 0xFF;
    if (static_cast<int8_t>(p) > static_cast<int32_t>(WAVE_POSITIONS))
        p = (p - WAVE_WRAP) & 0xFF;
    return p;
}

} // namespace

// Set-up and the loop test before the frame is open.
//@psx routine ZozoDIRA_func_1FC0D024
//@psx bios 0x1FC0D024 ZozoDIRA_func_1FC0D024
//@psx cont ZozoDIRA_func_1FC0D024 0x1FC0D024 0xBFC0D060
//@psx cont ZozoDIRA_func_1FC0D024 0x1FC0D024 0xBFC0D068
void ZozoDIRA_func_1FC0D024(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D024)
    PSX_BLOCK(ctx, 0x80032B24, 15) {
        set(ctx, V0, VAR_PAGE);
        if (!lw(ctx, here(), T3, V0, ROW_CELLS) || !lw(ctx, here(), T6, V0, CHANNEL_COUNT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A3, CHANNELS);
        set(ctx, T1, VOICES);
        set(ctx, T4, TICK_EFFECTS);
        set(ctx, T2, AMIGA_CLOCK);
        set(ctx, T0, 0);
        set(ctx, T7, 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D060)
    PSX_BLOCK(ctx, 0x80032B60, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) != reg(ctx, T6), FIRST_DECODE, 0xBFC0D068);
    }
    PSX_RESUME(0xBFC0D068)
    PSX_BLOCK(ctx, 0x80032B68, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Cell decode with the frame open.
//@psx routine ZozoDIRA_func_1FC0D070
//@psx bios 0x1FC0D070 ZozoDIRA_func_1FC0D070
void ZozoDIRA_func_1FC0D070(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D070)
    PSX_BLOCK(ctx, 0x80032B70, 7) {
        decode(ctx);
        rest(ctx);
        if (reg(ctx, V1) == NO_EFFECT)
            PSX_JUMP(ctx, PASS_NEXT);
        PSX_RUN_ON(ctx, PASS_DISPATCH);
    }
    PSX_ROUTINE_END(ctx)
}

// Dispatch through the tick-effect table.
//@psx routine ZozoDIRA_func_1FC0D08C
//@psx bios 0x1FC0D08C ZozoDIRA_func_1FC0D08C
void ZozoDIRA_func_1FC0D08C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D08C)
    PSX_BLOCK(ctx, 0x80032B8C, 6) {
        set(ctx, T5, reg(ctx, T4) + (reg(ctx, V1) << 2));
        if (!lw(ctx, here(), T5, T5, 0))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, T5));
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 0, arpeggio, and the pitch write W from 0x80032BE0.
//@psx routine ZozoDIRA_func_1FC0D0A4
//@psx bios 0x1FC0D0A4 ZozoDIRA_func_1FC0D0A4
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0AC
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0BC
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0C0
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0D0
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0DC
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0E0
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0E4
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0F4
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0F8
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D0FC
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D110
//@psx cont ZozoDIRA_func_1FC0D0A4 0x1FC0D0A4 0xBFC0D114
void ZozoDIRA_func_1FC0D0A4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D0A4)
    PSX_BLOCK(ctx, 0x80032BA4, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, PASS_NEXT, 0xBFC0D0AC);
    }
    PSX_RESUME(0xBFC0D0AC)
    PSX_BLOCK(ctx, 0x80032BAC, 4) {
        set(ctx, V1, VAR_PAGE);
        lb(ctx, V1, V1, TICK, false);
        set(ctx, T5, ARPEGGIO_STEPS);
        divu(ctx, V1, T5);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0BC)
    PSX_BLOCK(ctx, 0x80032BBC, 1) {
        mfhi(ctx, T5);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0C0)
    PSX_BLOCK(ctx, 0x80032BC0, 4) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T5) == 1, ARPEGGIO_X, 0xBFC0D0D0);
    }
    PSX_RESUME(0xBFC0D0D0)
    PSX_BLOCK(ctx, 0x80032BD0, 3) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T5) == 2, ARPEGGIO_Y, 0xBFC0D0DC);
    }
    PSX_RESUME(0xBFC0D0DC)
    PSX_BLOCK(ctx, 0x80032BDC, 1) {
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0E0)                              // W: period in v0
    PSX_BLOCK(ctx, 0x80032BE0, 1) {
        rest(ctx);
        set(ctx, V1, CLOCK_HIGH);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0E4)
    PSX_BLOCK(ctx, 0x80032BE4, 4) {
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + CLOCK_LOW);
        set(ctx, V0, reg(ctx, V0) << 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0F4)
    PSX_BLOCK(ctx, 0x80032BF4, 1) {
        div(ctx, V1, V0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0F8)
    PSX_BLOCK(ctx, 0x80032BF8, 1) {
        rest(ctx);
        if (reg(ctx, V0) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0x80032BF8);
        set(ctx, V1, SPU_RATE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D0FC)                              // first quotient in lo, v1 = 44,100
    PSX_BLOCK(ctx, 0x80032BFC, 5) {
        mflo(ctx, V0);
        set(ctx, V0, reg(ctx, V0) << 12);
        checked_div(ctx, V0, V1, 0x80032C0C);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D110)
    PSX_BLOCK(ctx, 0x80032C10, 1) {
        mflo(ctx, V0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D114)
    PSX_BLOCK(ctx, 0x80032C14, 2) {
        if (!sh(ctx, here(), V0, T1, 4))
            PSX_LEAVE();
        rest(ctx);
        PSX_RUN_ON(ctx, PASS_NEXT);
    }
    PSX_ROUTINE_END(ctx)
}

// Next channel, with the frame open; after the last, the frame is released and the pass returns.
//@psx routine ZozoDIRA_func_1FC0D11C
//@psx bios 0x1FC0D11C ZozoDIRA_func_1FC0D11C
//@psx cont ZozoDIRA_func_1FC0D11C 0x1FC0D11C 0xBFC0D120
//@psx cont ZozoDIRA_func_1FC0D11C 0x1FC0D11C 0xBFC0D130
void ZozoDIRA_func_1FC0D11C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D11C)
    PSX_BLOCK(ctx, 0x80032C1C, 1) {
        rest(ctx);
        set(ctx, T0, reg(ctx, T0) + 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D120)
    PSX_BLOCK(ctx, 0x80032C20, 4) {
        rest(ctx);
        set(ctx, T3, reg(ctx, T3) + 4);
        set(ctx, A3, reg(ctx, A3) + 16);
        set(ctx, T1, reg(ctx, T1) + 16);
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) != reg(ctx, T6), PASS_DECODE, 0xBFC0D130);
    }
    PSX_RESUME(0xBFC0D130)
    PSX_BLOCK(ctx, 0x80032C30, 4) {
        if (!lw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + PASS_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Arpeggio step +x, and the period lookup note_index + v0 (0x80032C4C).
//@psx routine ZozoDIRA_func_1FC0D140
//@psx bios 0x1FC0D140 ZozoDIRA_func_1FC0D140
//@psx cont ZozoDIRA_func_1FC0D140 0x1FC0D140 0xBFC0D14C
void ZozoDIRA_func_1FC0D140(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D140)
    PSX_BLOCK(ctx, 0x80032C40, 3) {
        rest(ctx);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D14C)
    PSX_BLOCK(ctx, 0x80032C4C, 7) {
        if (!lh(ctx, here(), V1, A3, C_NOTE, false))
            PSX_LEAVE();
        set(ctx, V0, PERIODS + ((reg(ctx, V1) + reg(ctx, V0)) << 1));
        if (!lh(ctx, here(), V0, V0, 0, false))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V1, CLOCK_HIGH);
        PSX_JUMP(ctx, PITCH_WRITE_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Arpeggio step +y.
//@psx routine ZozoDIRA_func_1FC0D168
//@psx bios 0x1FC0D168 ZozoDIRA_func_1FC0D168
void ZozoDIRA_func_1FC0D168(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D168)
    PSX_BLOCK(ctx, 0x80032C68, 3) {
        rest(ctx);
        set(ctx, V0, reg(ctx, A1));
        PSX_JUMP(ctx, ARPEGGIO_LOOKUP);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 1: period - p, floor 108; the store and pitch write from 0x80032C90.
//@psx routine ZozoDIRA_func_1FC0D174
//@psx bios 0x1FC0D174 ZozoDIRA_func_1FC0D174
//@psx cont ZozoDIRA_func_1FC0D174 0x1FC0D174 0xBFC0D18C
//@psx cont ZozoDIRA_func_1FC0D174 0x1FC0D174 0xBFC0D190
void ZozoDIRA_func_1FC0D174(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D174)
    PSX_BLOCK(ctx, 0x80032C74, 6) {
        if (!lh(ctx, here(), V1, A3, C_PERIOD, true))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) - reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) < static_cast<int32_t>(PERIOD_MIN), 0xBFC0D18C, 0xBFC0D190);
    }
    PSX_RESUME(0xBFC0D18C)
    PSX_BLOCK(ctx, 0x80032C8C, 1) {
        rest(ctx);
        set(ctx, V0, PERIOD_MIN);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D190)
    PSX_BLOCK(ctx, 0x80032C90, 2) {
        if (!sh(ctx, here(), V0, A3, C_PERIOD))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, PITCH_WRITE);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 2: period + p, 907 from 908 on.
//@psx routine ZozoDIRA_func_1FC0D198
//@psx bios 0x1FC0D198 ZozoDIRA_func_1FC0D198
//@psx cont ZozoDIRA_func_1FC0D198 0x1FC0D198 0xBFC0D1B0
void ZozoDIRA_func_1FC0D198(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D198)
    PSX_BLOCK(ctx, 0x80032C98, 6) {
        if (!lh(ctx, here(), V1, A3, C_PERIOD, true))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
        PSX_BRANCH_OUT(ctx, sreg(ctx, V0) <= static_cast<int32_t>(PERIOD_MAX), PERIOD_STORE, 0xBFC0D1B0);
    }
    PSX_RESUME(0xBFC0D1B0)
    PSX_BLOCK(ctx, 0x80032CB0, 2) {
        rest(ctx);
        set(ctx, V0, PERIOD_MAX);
        PSX_JUMP(ctx, PERIOD_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 5: volume slide with the voice volume, returning into the tone portamento.
//@psx routine ZozoDIRA_func_1FC0D1B8
//@psx bios 0x1FC0D1B8 ZozoDIRA_func_1FC0D1B8
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D1C8
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D1D0
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D1D4
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D1F4
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D204
//@psx cont ZozoDIRA_func_1FC0D1B8 0x1FC0D1B8 0xBFC0D20C
void ZozoDIRA_func_1FC0D1B8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D1B8)
    PSX_BLOCK(ctx, 0x80032CB8, 4) {
        lb(ctx, V1, A3, C_VOLUME, false);
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) > SLIDE_DOWN_MAX, SLIDE5_UP, 0xBFC0D1C8);
    }
    PSX_RESUME(0xBFC0D1C8)
    PSX_BLOCK(ctx, 0x80032CC8, 2) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) - reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0D1D4, 0xBFC0D1D0);
    }
    PSX_RESUME(0xBFC0D1D0)
    PSX_BLOCK(ctx, 0x80032CD0, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D1D4)                              // volume = v0, then VW
    PSX_BLOCK(ctx, 0x80032CD4, 8) {
        sb(ctx, here(), V0, A3, C_VOLUME);
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, STEREO))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A1, volume_value(reg(ctx, V0)));
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0D20C, 0xBFC0D1F4);
    }
    PSX_RESUME(0xBFC0D1F4)
    PSX_BLOCK(ctx, 0x80032CF4, 4) {
        rest(ctx);
        if (!pans_left(reg(ctx, T0))) {
            set(ctx, A1, 0);
            PSX_GOTO(ctx, 0xBFC0D20C);
        }
        PSX_GOTO(ctx, 0xBFC0D204);
    }
    PSX_RESUME(0xBFC0D204)
    PSX_BLOCK(ctx, 0x80032D04, 2) {
        rest(ctx);
        set(ctx, A2, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D20C)
    PSX_BLOCK(ctx, 0x80032D0C, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, T0));
        PSX_CALL(ctx, VOICE_VOLUME, PORTAMENTO);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 3: tone portamento toward porta_target, never past it; the store-and-pitch tail from
// 0x80032D48 (0x80032D50: doubled period in v0); effect 5's upward slide from 0x80032D64.
//@psx routine ZozoDIRA_func_1FC0D214
//@psx bios 0x1FC0D214 ZozoDIRA_func_1FC0D214
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D22C
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D23C
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D244
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D248
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D250
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D258
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D25C
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D264
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D274
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D27C
//@psx cont ZozoDIRA_func_1FC0D214 0x1FC0D214 0xBFC0D288
void ZozoDIRA_func_1FC0D214(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D214)
    PSX_BLOCK(ctx, 0x80032D14, 6) {
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true) || !lh(ctx, here(), V1, A3, C_PORTA_TARGET, false))
            PSX_LEAVE();
        lb(ctx, A0, A3, C_PORTA_SPEED, false);
        rest(ctx);
        if (sreg(ctx, V0) == sreg(ctx, V1))
            PSX_GOTO(ctx, 0xBFC0D248);
        PSX_BRANCH(ctx, sreg(ctx, V0) < sreg(ctx, V1), 0xBFC0D22C, 0xBFC0D23C);
    }
    PSX_RESUME(0xBFC0D22C)                              // up toward the target
    PSX_BLOCK(ctx, 0x80032D2C, 4) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, V0) > sreg(ctx, V1), 0xBFC0D244, 0xBFC0D248);
    }
    PSX_RESUME(0xBFC0D23C)                              // down toward the target
    PSX_BLOCK(ctx, 0x80032D3C, 2) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, V0) < sreg(ctx, V1), 0xBFC0D244, 0xBFC0D248);
    }
    PSX_RESUME(0xBFC0D244)
    PSX_BLOCK(ctx, 0x80032D44, 1) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D248)
    PSX_BLOCK(ctx, 0x80032D48, 2) {
        if (!sh(ctx, here(), V0, A3, C_PERIOD))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) << 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D250)                              // W: doubled period in v0
    PSX_BLOCK(ctx, 0x80032D50, 2) {
        div(ctx, T2, V0);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D258)
    PSX_BLOCK(ctx, 0x80032D58, 1) {
        rest(ctx);
        if (reg(ctx, V0) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0x80032D58);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D25C)
    PSX_BLOCK(ctx, 0x80032D5C, 2) {
        rest(ctx);
        set(ctx, V1, SPU_RATE);
        PSX_JUMP(ctx, PITCH_WRITE_TAIL);
    }
    PSX_RESUME(0xBFC0D264)                              // effect 5 upward: volume + x
    PSX_BLOCK(ctx, 0x80032D64, 4) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) + reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D274)
    PSX_BLOCK(ctx, 0x80032D74, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, sreg(ctx, V0) > static_cast<int32_t>(MAX_VOLUME), 0xBFC0D27C, 0xBFC0D288);
    }
    PSX_RESUME(0xBFC0D27C)
    PSX_BLOCK(ctx, 0x80032D7C, 3) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D288)
    PSX_BLOCK(ctx, 0x80032D88, 5) {
        rest(ctx);
        PSX_JUMP(ctx, SLIDE5_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 6: volume slide with the voice volume, returning into the vibrato.
//@psx routine ZozoDIRA_func_1FC0D29C
//@psx bios 0x1FC0D29C ZozoDIRA_func_1FC0D29C
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2AC
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2B4
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2B8
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2D8
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2E8
//@psx cont ZozoDIRA_func_1FC0D29C 0x1FC0D29C 0xBFC0D2F0
void ZozoDIRA_func_1FC0D29C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D29C)
    PSX_BLOCK(ctx, 0x80032D9C, 4) {
        lb(ctx, V1, A3, C_VOLUME, false);
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) > SLIDE_DOWN_MAX, SLIDE6_UP, 0xBFC0D2AC);
    }
    PSX_RESUME(0xBFC0D2AC)
    PSX_BLOCK(ctx, 0x80032DAC, 2) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) - reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0D2B8, 0xBFC0D2B4);
    }
    PSX_RESUME(0xBFC0D2B4)
    PSX_BLOCK(ctx, 0x80032DB4, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D2B8)
    PSX_BLOCK(ctx, 0x80032DB8, 8) {
        sb(ctx, here(), V0, A3, C_VOLUME);
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, STEREO))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A1, volume_value(reg(ctx, V0)));
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0D2F0, 0xBFC0D2D8);
    }
    PSX_RESUME(0xBFC0D2D8)
    PSX_BLOCK(ctx, 0x80032DD8, 4) {
        rest(ctx);
        if (!pans_left(reg(ctx, T0))) {
            set(ctx, A1, 0);
            PSX_GOTO(ctx, 0xBFC0D2F0);
        }
        PSX_GOTO(ctx, 0xBFC0D2E8);
    }
    PSX_RESUME(0xBFC0D2E8)
    PSX_BLOCK(ctx, 0x80032DE8, 2) {
        rest(ctx);
        set(ctx, A2, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D2F0)
    PSX_BLOCK(ctx, 0x80032DF0, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, T0));
        PSX_CALL(ctx, VOICE_VOLUME, VIBRATO);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 4: vibrato on the played period (period itself unchanged); effect 6's upward slide
// from 0x80032E78.
//@psx routine ZozoDIRA_func_1FC0D2F8
//@psx bios 0x1FC0D2F8 ZozoDIRA_func_1FC0D2F8
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D30C
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D318
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D328
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D348
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D34C
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D368
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D36C
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D378
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D388
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D390
//@psx cont ZozoDIRA_func_1FC0D2F8 0x1FC0D2F8 0xBFC0D398
void ZozoDIRA_func_1FC0D2F8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D2F8)
    PSX_BLOCK(ctx, 0x80032DF8, 5) {                     // a1 = waveform, a2 = position
        lb(ctx, A1, A3, C_WAVE, false);
        lb(ctx, A2, A3, C_VIB_POS, true);
        rest(ctx);
        set(ctx, A1, reg(ctx, A1) & 3);
        PSX_BRANCH(ctx, reg(ctx, A1) == RAMP, 0xBFC0D328, 0xBFC0D30C);
    }
    PSX_RESUME(0xBFC0D30C)
    PSX_BLOCK(ctx, 0x80032E0C, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) == SQUARE, 0xBFC0D348, 0xBFC0D318);
    }
    PSX_RESUME(0xBFC0D318)
    PSX_BLOCK(ctx, 0x80032E18, 4) {
        set(ctx, V1, WAVE + (reg(ctx, A2) & 31));
        lb(ctx, V1, V1, 0, false);
        rest(ctx);
        PSX_GOTO(ctx, 0xBFC0D34C);
    }
    PSX_RESUME(0xBFC0D328)
    PSX_BLOCK(ctx, 0x80032E28, 8) {
        rest(ctx);
        set(ctx, V1, amplitude_ramp(reg(ctx, A2)));
        PSX_GOTO(ctx, 0xBFC0D34C);
    }
    PSX_RESUME(0xBFC0D348)
    PSX_BLOCK(ctx, 0x80032E48, 1) {
        rest(ctx);
        set(ctx, V1, SQUARE_AMPLITUDE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D34C)                              // delta = (A x depth) >> 7
    PSX_BLOCK(ctx, 0x80032E4C, 7) {
        lb(ctx, A0, A3, C_VIB_CMD, false);
        set(ctx, A1, reg(ctx, A0) >> 4);
        mult(ctx, V1, A1);
        mflo(ctx, V1);
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V1, sreg(ctx, V1) >> 7);
        PSX_BRANCH(ctx, static_cast<int8_t>(reg(ctx, A2)) >= 0, 0xBFC0D36C, 0xBFC0D368);
    }
    PSX_RESUME(0xBFC0D368)
    PSX_BLOCK(ctx, 0x80032E68, 1) {
        rest(ctx);
        set(ctx, V1, 0 - reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D36C)                              // position on; pitch of the played period
    PSX_BLOCK(ctx, 0x80032E6C, 3) {
        set(ctx, A2, advance_position(reg(ctx, A2), reg(ctx, A0) & 15));
        sb(ctx, here(), A2, A3, C_VIB_POS);
        rest(ctx);
        set(ctx, V0, (reg(ctx, V0) + reg(ctx, V1)) << 1);
        PSX_JUMP(ctx, PORTAMENTO_PITCH);
    }
    PSX_RESUME(0xBFC0D378)                              // effect 6 upward: volume + x
    PSX_BLOCK(ctx, 0x80032E78, 4) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) + reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D388)
    PSX_BLOCK(ctx, 0x80032E88, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, sreg(ctx, V0) > static_cast<int32_t>(MAX_VOLUME), 0xBFC0D390, 0xBFC0D398);
    }
    PSX_RESUME(0xBFC0D390)
    PSX_BLOCK(ctx, 0x80032E90, 2) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D398)
    PSX_BLOCK(ctx, 0x80032E98, 4) {
        rest(ctx);
        PSX_JUMP(ctx, SLIDE6_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 7: tremolo on the written volume (volume itself unchanged), depth from wave_control's
// high nibble; the shared volume write VW (0x80032F44, v0 = volume) and next channel.
//@psx routine ZozoDIRA_func_1FC0D3A8
//@psx bios 0x1FC0D3A8 ZozoDIRA_func_1FC0D3A8
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D3C8
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D3D4
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D3E4
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D404
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D408
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D42C
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D430
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D440
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D444
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D460
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D470
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D478
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D480
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D488
//@psx cont ZozoDIRA_func_1FC0D3A8 0x1FC0D3A8 0xBFC0D490
void ZozoDIRA_func_1FC0D3A8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D3A8)
    PSX_BLOCK(ctx, 0x80032EA8, 8) {                     // a1 = waveform, a2 = position, t5 = wave_control
        lb(ctx, T5, A3, C_WAVE, false);
        lb(ctx, A2, A3, C_TREM_POS, true);
        rest(ctx);
        set(ctx, A1, reg(ctx, T5) & 3);
        PSX_BRANCH(ctx, reg(ctx, A1) == RAMP, 0xBFC0D3E4, 0xBFC0D3C8);
    }
    PSX_RESUME(0xBFC0D3C8)
    PSX_BLOCK(ctx, 0x80032EC8, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) == SQUARE, 0xBFC0D404, 0xBFC0D3D4);
    }
    PSX_RESUME(0xBFC0D3D4)
    PSX_BLOCK(ctx, 0x80032ED4, 4) {
        set(ctx, V1, WAVE + (reg(ctx, A2) & 31));
        lb(ctx, V1, V1, 0, false);
        rest(ctx);
        PSX_GOTO(ctx, 0xBFC0D408);
    }
    PSX_RESUME(0xBFC0D3E4)
    PSX_BLOCK(ctx, 0x80032EE4, 8) {
        rest(ctx);
        set(ctx, V1, amplitude_ramp(reg(ctx, A2)));
        PSX_GOTO(ctx, 0xBFC0D408);
    }
    PSX_RESUME(0xBFC0D404)
    PSX_BLOCK(ctx, 0x80032F04, 1) {
        rest(ctx);
        set(ctx, V1, SQUARE_AMPLITUDE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D408)                              // delta = (A x D) >> 6, D = wave_control >> 4
    PSX_BLOCK(ctx, 0x80032F08, 9) {
        set(ctx, A1, reg(ctx, T5) >> 4);
        mult(ctx, V1, A1);
        mflo(ctx, V1);
        lb(ctx, V0, A3, C_VOLUME, false);
        rest(ctx);
        set(ctx, V1, sreg(ctx, V1) >> 6);
        PSX_BRANCH(ctx, static_cast<int8_t>(reg(ctx, A2)) >= 0, 0xBFC0D430, 0xBFC0D42C);
    }
    PSX_RESUME(0xBFC0D42C)
    PSX_BLOCK(ctx, 0x80032F2C, 1) {
        rest(ctx);
        set(ctx, V1, 0 - reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D430)
    PSX_BLOCK(ctx, 0x80032F30, 4) {
        lb(ctx, A0, A3, C_TREM_CMD, false);
        set(ctx, A2, advance_position(reg(ctx, A2), reg(ctx, A0) & 15));
        sb(ctx, here(), A2, A3, C_TREM_POS);
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D440)
    PSX_BLOCK(ctx, 0x80032F40, 1) {
        rest(ctx);
        if (sreg(ctx, V0) > static_cast<int32_t>(MAX_VOLUME))
            set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D444)                              // VW(v0)
    PSX_BLOCK(ctx, 0x80032F44, 7) {
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, STEREO))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A1, volume_value(reg(ctx, V0)));
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0D480, 0xBFC0D460);
    }
    PSX_RESUME(0xBFC0D460)
    PSX_BLOCK(ctx, 0x80032F60, 4) {
        rest(ctx);
        PSX_BRANCH(ctx, pans_left(reg(ctx, T0)), 0xBFC0D470, 0xBFC0D478);
    }
    PSX_RESUME(0xBFC0D470)
    PSX_BLOCK(ctx, 0x80032F70, 2) {
        rest(ctx);
        set(ctx, A2, 0);
        PSX_GOTO(ctx, 0xBFC0D480);
    }
    PSX_RESUME(0xBFC0D478)
    PSX_BLOCK(ctx, 0x80032F78, 2) {
        rest(ctx);
        set(ctx, A1, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D480)
    PSX_BLOCK(ctx, 0x80032F80, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, T0));
        PSX_CALL(ctx, VOICE_VOLUME, 0x80032F88);
    }
    PSX_RESUME(0xBFC0D488)
    PSX_BLOCK(ctx, 0x80032F88, 2) {
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D490)
    PSX_BLOCK(ctx, 0x80032F90, 4) {
        rest(ctx);
        PSX_JUMP(ctx, PASS_NEXT);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 10: volume slide, then VW.
//@psx routine ZozoDIRA_func_1FC0D4A0
//@psx bios 0x1FC0D4A0 ZozoDIRA_func_1FC0D4A0
//@psx cont ZozoDIRA_func_1FC0D4A0 0x1FC0D4A0 0xBFC0D4B0
//@psx cont ZozoDIRA_func_1FC0D4A0 0x1FC0D4A0 0xBFC0D4B8
//@psx cont ZozoDIRA_func_1FC0D4A0 0x1FC0D4A0 0xBFC0D4BC
//@psx cont ZozoDIRA_func_1FC0D4A0 0x1FC0D4A0 0xBFC0D4C4
//@psx cont ZozoDIRA_func_1FC0D4A0 0x1FC0D4A0 0xBFC0D4D4
void ZozoDIRA_func_1FC0D4A0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D4A0)
    PSX_BLOCK(ctx, 0x80032FA0, 4) {
        lb(ctx, V1, A3, C_VOLUME, false);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) > SLIDE_DOWN_MAX, 0xBFC0D4C4, 0xBFC0D4B0);
    }
    PSX_RESUME(0xBFC0D4B0)
    PSX_BLOCK(ctx, 0x80032FB0, 2) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) - reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0D4BC, 0xBFC0D4B8);
    }
    PSX_RESUME(0xBFC0D4B8)
    PSX_BLOCK(ctx, 0x80032FB8, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D4BC)
    PSX_BLOCK(ctx, 0x80032FBC, 2) {
        sb(ctx, here(), V0, A3, C_VOLUME);
        rest(ctx);
        PSX_JUMP(ctx, VOLUME_WRITE);
    }
    PSX_RESUME(0xBFC0D4C4)
    PSX_BLOCK(ctx, 0x80032FC4, 4) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) + reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, V0) <= static_cast<int32_t>(MAX_VOLUME), 0xBFC0D4BC, 0xBFC0D4D4);
    }
    PSX_RESUME(0xBFC0D4D4)
    PSX_BLOCK(ctx, 0x80032FD4, 2) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
        PSX_GOTO(ctx, 0xBFC0D4BC);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 14: E9y retrigger on ticks that are multiples of y, ECy note cut on tick y; also the
// first cell decode (0x8003304C) and the frame opening (0x8003307C).
//@psx routine ZozoDIRA_func_1FC0D4DC
//@psx bios 0x1FC0D4DC ZozoDIRA_func_1FC0D4DC
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D4E8
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D4F0
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D500
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D50C
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D520
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D524
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D530
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D54C
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D568
//@psx cont ZozoDIRA_func_1FC0D4DC 0x1FC0D4DC 0xBFC0D57C
void ZozoDIRA_func_1FC0D4DC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D4DC)
    PSX_BLOCK(ctx, 0x80032FDC, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) == NOTE_CUT, 0xBFC0D4F0, 0xBFC0D4E8);
    }
    PSX_RESUME(0xBFC0D4E8)
    PSX_BLOCK(ctx, 0x80032FE8, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, A0) != RETRIGGER, PASS_NEXT, 0xBFC0D50C);
    }
    PSX_RESUME(0xBFC0D4F0)                              // note cut on tick y
    PSX_BLOCK(ctx, 0x80032FF0, 4) {
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, TICK))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) != reg(ctx, A1), PASS_NEXT, 0xBFC0D500);
    }
    PSX_RESUME(0xBFC0D500)
    PSX_BLOCK(ctx, 0x80033000, 3) {
        sb(ctx, here(), ZERO, A3, C_VOLUME);
        rest(ctx);
        set(ctx, A0, reg(ctx, T0));
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, VOICE_VOLUME, PASS_NEXT);
    }
    PSX_RESUME(0xBFC0D50C)                              // retrigger when tick mod y is 0
    PSX_BLOCK(ctx, 0x8003300C, 5) {
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, TICK))
            PSX_LEAVE();
        divu(ctx, V1, A1);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC0D524, 0xBFC0D520);
    }
    PSX_RESUME(0xBFC0D520)
    PSX_BLOCK(ctx, 0x80033020, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0x80033020);
    }
    PSX_RESUME(0xBFC0D524)
    PSX_BLOCK(ctx, 0x80033024, 3) {
        mfhi(ctx, V1);
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) != 0, PASS_NEXT, 0xBFC0D530);
    }
    PSX_RESUME(0xBFC0D530)
    PSX_BLOCK(ctx, 0x80033030, 7) {
        set(ctx, V0, reg(ctx, T7) << (reg(ctx, T0) & 31));
        set(ctx, V1, IO_PAGE);
        if (!sh(ctx, here(), V0, V1, KON_LO))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) >> 16);
        if (!sh(ctx, here(), V0, V1, KON_HI))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, PASS_NEXT);
    }
    PSX_RESUME(0xBFC0D54C)                              // first decode, frame not yet open
    PSX_BLOCK(ctx, 0x8003304C, 7) {
        decode(ctx);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == NO_EFFECT, 0xBFC0D568, 0xBFC0D57C);
    }
    PSX_RESUME(0xBFC0D568)
    PSX_BLOCK(ctx, 0x80033068, 5) {
        rest(ctx);
        set(ctx, T3, reg(ctx, T3) + 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, A3, reg(ctx, A3) + 16);
        set(ctx, T1, reg(ctx, T1) + 16);
        PSX_JUMP(ctx, PASS_LOOP_TEST);
    }
    PSX_RESUME(0xBFC0D57C)                              // open the frame, then dispatch
    PSX_BLOCK(ctx, 0x8003307C, 3) {
        set(ctx, SP, reg(ctx, SP) - PASS_FRAME);
        if (!sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, PASS_DISPATCH);
    }
    PSX_ROUTINE_END(ctx)
}
