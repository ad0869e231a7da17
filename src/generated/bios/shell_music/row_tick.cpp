// The player's row tick: counts ticks, starts rows (jumps, breaks, cell decode, note starts) and
// hands each cell's effect to its row-start handler; and the channel loop's continuation.
#include "music_kit.h"

using namespace music;

namespace {

constexpr int16_t FRAME = 64, F_TABLE = 16, F_SAVED = 24;   // s0-s7 at +24, fp +56, ra +60
constexpr uint32_t ROW_EFFECT_FIRST = 3, ROW_EFFECT_COUNT = 13, ROWS = 64;
constexpr uint32_t NO_VOICE_VOLUME = 7, SAMPLE_OFFSET_KEPT = 9, PORTA = 3, PORTA_SLIDE = 5;
constexpr uint32_t LAST_PERIOD = 35, PERIODS_PER_ROW = 36, MAX_VOLUME = 63;

// The row tick's view of the channel loop: s1 samples, s6 channel_count, t1 channel, a3 its
// record, t5 its cell, t6 its voice; s0, s2-s4, s7, t7, t9 the globals' page.
void context_pages(CPUState* ctx)
{
    for (uint32_t r : {S0, S2, S3, S4, S7, T7, T9})
        set(ctx, r, VAR_PAGE);
}

} // namespace

// Row tick. fp holds the working copy of pattern_delay across the tick.
//@psx routine ZozoDIRA_func_1FC0D8C4
//@psx bios 0x1FC0D8C4 ZozoDIRA_func_1FC0D8C4
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D918
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D920
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D954
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D960
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D968
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D984
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D988
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D9A4
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D9B4
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D9DC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D9E0
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0D9EC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DA04
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DA08
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DA24
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DA78
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DA80
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DAD0
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DAD4
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DADC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DAFC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB00
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB10
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB24
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB34
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB3C
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB40
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB48
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB74
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB7C
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DB8C
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DBA8
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DBE8
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DBEC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DBF8
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DBFC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC08
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC14
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC20
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC4C
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC70
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DC94
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DCA4
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DCC0
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DCDC
//@psx cont ZozoDIRA_func_1FC0D8C4 0x1FC0D8C4 0xBFC0DCE4
void ZozoDIRA_func_1FC0D8C4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D8C4)
    PSX_BLOCK(ctx, 0x800333C4, 21) {                    // frame, tick += 1, tick < speed?
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!save_regs(ctx, here(), F_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}))
            PSX_LEAVE();
        set(ctx, S0, VAR_PAGE);
        lb(ctx, FP, S0, PATTERN_DELAY, false);
        if (!lw(ctx, here(), V0, S0, TICK) || !lw(ctx, here(), V1, S0, SPEED))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) + 1);
        if (!sw(ctx, here(), V0, S0, TICK))
            PSX_LEAVE();
        rest(ctx);
        const bool between = reg(ctx, V0) < reg(ctx, V1);
        PSX_BRANCH(ctx, between, 0xBFC0D918, 0xBFC0D954);
    }
    PSX_RESUME(0xBFC0D918)                              // a tick between rows
    PSX_BLOCK(ctx, 0x80033418, 2) {
        rest(ctx);
        PSX_CALL(ctx, TICK_PASS, 0x80033420);
    }
    PSX_RESUME(0xBFC0D920)                              // keep the delay copy, restore, return
    PSX_BLOCK(ctx, 0x80033420, 13) {
        set(ctx, S0, VAR_PAGE);
        sb(ctx, here(), FP, S0, PATTERN_DELAY);
        if (!load_regs(ctx, here(), F_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0D954)                              // row time: tick = 0; a held row?
    PSX_BLOCK(ctx, 0x80033454, 3) {
        if (!sw(ctx, here(), ZERO, S0, TICK))
            PSX_LEAVE();
        if (!lw(ctx, here(), A2, S0, JUMP_PENDING))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, FP) != 0, DELAY_STEP, 0xBFC0D960);
    }
    PSX_RESUME(0xBFC0D960)
    PSX_BLOCK(ctx, 0x80033460, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC0D9A4, 0xBFC0D968);
    }
    PSX_RESUME(0xBFC0D968)                              // position jump: row 0, the target order
    PSX_BLOCK(ctx, 0x80033468, 7) {
        if (!sw(ctx, here(), ZERO, S0, ROW) || !lw(ctx, here(), V0, S0, JUMP_TARGET) ||
            !lw(ctx, here(), V1, S0, SONG_LENGTH))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) < reg(ctx, V1), 0xBFC0D988, 0xBFC0D984);
    }
    PSX_RESUME(0xBFC0D984)
    PSX_BLOCK(ctx, 0x80033484, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D988)
    PSX_BLOCK(ctx, 0x80033488, 7) {
        if (!sw(ctx, here(), V0, S0, ORDER_POS) || !lw(ctx, here(), V1, S0, ORDER_TABLE))
            PSX_LEAVE();
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lb(ctx, V1, V1, 0, false);
        if (!sw(ctx, here(), V1, S0, PATTERN))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D9A4)
    PSX_BLOCK(ctx, 0x800334A4, 4) {
        if (!lw(ctx, here(), V0, S0, BREAK_PENDING))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0DA24, 0xBFC0D9B4);
    }
    PSX_RESUME(0xBFC0D9B4)                              // pattern break: row from the BCD parameter
    PSX_BLOCK(ctx, 0x800334B4, 10) {
        if (!lw(ctx, here(), V0, S0, BREAK_ROW))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, 10 * (reg(ctx, V0) >> 4) + (reg(ctx, V0) & 15));
        PSX_BRANCH(ctx, reg(ctx, V0) < ROWS, 0xBFC0D9E0, 0xBFC0D9DC);
    }
    PSX_RESUME(0xBFC0D9DC)
    PSX_BLOCK(ctx, 0x800334DC, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D9E0)
    PSX_BLOCK(ctx, 0x800334E0, 3) {
        if (!sw(ctx, here(), V0, S0, ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC0DA24, 0xBFC0D9EC);
    }
    PSX_RESUME(0xBFC0D9EC)                              // jump and break: one order further
    PSX_BLOCK(ctx, 0x800334EC, 6) {
        if (!lw(ctx, here(), V0, S0, ORDER_POS) || !lw(ctx, here(), V1, S0, SONG_LENGTH))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0DA08, 0xBFC0DA04);
    }
    PSX_RESUME(0xBFC0DA04)
    PSX_BLOCK(ctx, 0x80033504, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DA08)
    PSX_BLOCK(ctx, 0x80033508, 7) {
        if (!sw(ctx, here(), V0, S0, ORDER_POS) || !lw(ctx, here(), V1, S0, ORDER_TABLE))
            PSX_LEAVE();
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lb(ctx, V1, V1, 0, false);
        if (!sw(ctx, here(), V1, S0, PATTERN))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DA24)                              // requests consumed; row_cells; context
    PSX_BLOCK(ctx, 0x80033524, 21) {
        if (!sw(ctx, here(), ZERO, S0, BREAK_PENDING) || !sw(ctx, here(), ZERO, S0, JUMP_PENDING) ||
            !lw(ctx, here(), V0, S0, PATTERN) || !lw(ctx, here(), V1, S0, ROW) ||
            !lw(ctx, here(), S6, S0, CHANNEL_COUNT))
            PSX_LEAVE();
        set(ctx, V0, (reg(ctx, V0) << 6) + reg(ctx, V1));
        mult(ctx, V0, S6);
        if (!lw(ctx, here(), V1, S0, ORDER_TABLE))
            PSX_LEAVE();
        mflo(ctx, V0);
        set(ctx, T5, reg(ctx, V1) + ((reg(ctx, V0) + 33) << 2));
        if (!sw(ctx, here(), T5, S0, ROW_CELLS))
            PSX_LEAVE();
        set(ctx, A3, CHANNELS);
        set(ctx, T6, VOICES);
        set(ctx, T1, 0);
        set(ctx, S1, SAMPLES);
        context_pages(ctx);
        set(ctx, T3, ROW_EFFECTS);
        if (!sw(ctx, here(), T3, SP, F_TABLE))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DA78)                              // channel loop head
    PSX_BLOCK(ctx, 0x80033578, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) == reg(ctx, S6), 0xBFC0DCC0, 0xBFC0DA80);
    }
    PSX_RESUME(0xBFC0DA80)                              // decode: v0 sample, t4 period, t3 effect
    PSX_BLOCK(ctx, 0x80033580, 20) {
        lb(ctx, A0, T5, 0, false);
        lb(ctx, V1, T5, 2, false);
        lb(ctx, T4, T5, 1, false);
        lb(ctx, T0, T5, 3, false);
        rest(ctx);
        set(ctx, V0, (reg(ctx, A0) & 0xF0) | (reg(ctx, V1) >> 4));
        set(ctx, T4, ((reg(ctx, A0) & 15) << 8) | reg(ctx, T4));
        set(ctx, T3, reg(ctx, V1) & 15);
        set(ctx, S5, reg(ctx, T0) >> 4);
        set(ctx, T2, reg(ctx, T0) & 15);
        set(ctx, T8, 0);
        PSX_BRANCH(ctx, reg(ctx, T3) == SAMPLE_OFFSET_KEPT, 0xBFC0DAD4, 0xBFC0DAD0);
    }
    PSX_RESUME(0xBFC0DAD0)
    PSX_BLOCK(ctx, 0x800335D0, 1) {
        if (!sh(ctx, here(), ZERO, A3, C_OFFSET))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DAD4)
    PSX_BLOCK(ctx, 0x800335D4, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0DB74, 0xBFC0DADC);
    }
    PSX_RESUME(0xBFC0DADC)                              // a sample: its volume, capped at 63
    PSX_BLOCK(ctx, 0x800335DC, 8) {
        set(ctx, T8, reg(ctx, V0) - 1);
        sb(ctx, here(), T8, A3, C_SAMPLE);
        set(ctx, V1, reg(ctx, S1) + ((reg(ctx, T8) & 0xFF) << 2));
        lb(ctx, V0, V1, S_VOLUME, false);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) < 64, 0xBFC0DB00, 0xBFC0DAFC);
    }
    PSX_RESUME(0xBFC0DAFC)
    PSX_BLOCK(ctx, 0x800335FC, 1) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DB00)
    PSX_BLOCK(ctx, 0x80033600, 4) {
        sb(ctx, here(), V0, A3, C_VOLUME);
        rest(ctx);
        set(ctx, A1, volume_value(reg(ctx, V0)));
        PSX_BRANCH(ctx, reg(ctx, T3) == NO_VOICE_VOLUME, 0xBFC0DB48, 0xBFC0DB10);
    }
    PSX_RESUME(0xBFC0DB10)
    PSX_BLOCK(ctx, 0x80033610, 5) {
        if (!lw(ctx, here(), V0, S0, STEREO))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0DB40, 0xBFC0DB24);
    }
    PSX_RESUME(0xBFC0DB24)
    PSX_BLOCK(ctx, 0x80033624, 4) {
        rest(ctx);
        PSX_BRANCH(ctx, !pans_left(reg(ctx, T1)), 0xBFC0DB3C, 0xBFC0DB34);
    }
    PSX_RESUME(0xBFC0DB34)
    PSX_BLOCK(ctx, 0x80033634, 2) {
        rest(ctx);
        set(ctx, A2, 0);
        PSX_GOTO(ctx, 0xBFC0DB40);
    }
    PSX_RESUME(0xBFC0DB3C)
    PSX_BLOCK(ctx, 0x8003363C, 1) {
        rest(ctx);
        set(ctx, A1, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DB40)
    PSX_BLOCK(ctx, 0x80033640, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, T1));
        PSX_CALL(ctx, VOICE_VOLUME, 0x80033648);
    }
    PSX_RESUME(0xBFC0DB48)                              // the voice's start address
    PSX_BLOCK(ctx, 0x80033648, 11) {
        lb(ctx, V0, A3, C_SAMPLE, false);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V0) << 2));
        if (!lh(ctx, here(), V1, V0, S_BLOCK, false) || !lh(ctx, here(), A0, A3, C_OFFSET, false))
            PSX_LEAVE();
        set(ctx, V1, ((reg(ctx, V1) << 4) + reg(ctx, A0)) >> 3);
        if (!sh(ctx, here(), V1, T6, 6))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DB74)
    PSX_BLOCK(ctx, 0x80033674, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0xBFC0DC94, 0xBFC0DB7C);
    }
    PSX_RESUME(0xBFC0DB7C)                              // search row 0 of the periods from 35 down
    PSX_BLOCK(ctx, 0x8003367C, 4) {
        rest(ctx);
        set(ctx, A0, PERIODS);
        set(ctx, V1, LAST_PERIOD);
        set(ctx, V0, PERIODS + 2 * LAST_PERIOD);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DB8C)
    PSX_BLOCK(ctx, 0x8003368C, 7) {
        if (!lh(ctx, here(), A1, V0, 0, false))
            PSX_LEAVE();
        rest(ctx);
        if (reg(ctx, A1) == reg(ctx, T4))
            PSX_GOTO(ctx, 0xBFC0DBA8);
        set(ctx, V1, reg(ctx, V1) - 1);
        set(ctx, V0, reg(ctx, V0) - 2);
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0xBFC0DB8C, 0xBFC0DBA8);
    }
    PSX_RESUME(0xBFC0DBA8)                              // note_index; waveform positions
    PSX_BLOCK(ctx, 0x800336A8, 16) {
        lb(ctx, V0, A3, C_SAMPLE, false);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V0) << 2));
        lb(ctx, V0, V0, S_FINETUNE, false);
        set(ctx, V0, reg(ctx, V0) * PERIODS_PER_ROW + reg(ctx, V1));
        if (!sh(ctx, here(), V0, A3, C_NOTE))
            PSX_LEAVE();
        lb(ctx, A1, A3, C_WAVE, false);
        rest(ctx);
        PSX_BRANCH(ctx, (reg(ctx, A1) & 0x0C) != 0, 0xBFC0DBEC, 0xBFC0DBE8);
    }
    PSX_RESUME(0xBFC0DBE8)
    PSX_BLOCK(ctx, 0x800336E8, 1) {
        sb(ctx, here(), ZERO, A3, C_VIB_POS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DBEC)
    PSX_BLOCK(ctx, 0x800336EC, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) >= 64, 0xBFC0DBFC, 0xBFC0DBF8);
    }
    PSX_RESUME(0xBFC0DBF8)
    PSX_BLOCK(ctx, 0x800336F8, 1) {
        sb(ctx, here(), ZERO, A3, C_TREM_POS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DBFC)
    PSX_BLOCK(ctx, 0x800336FC, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T3) == PORTA, 0xBFC0DC4C, 0xBFC0DC08);
    }
    PSX_RESUME(0xBFC0DC08)
    PSX_BLOCK(ctx, 0x80033708, 3) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T3) == PORTA_SLIDE, 0xBFC0DC4C, 0xBFC0DC14);
    }
    PSX_RESUME(0xBFC0DC14)                              // key-on: wait first (a0, a1 kept)
    PSX_BLOCK(ctx, 0x80033714, 3) {
        rest(ctx);
        set(ctx, A1, IO_PAGE);
        PSX_CALL(ctx, KEY_ON_WAIT, 0x80033720);
    }
    PSX_RESUME(0xBFC0DC20)
    PSX_BLOCK(ctx, 0x80033720, 11) {
        set(ctx, V0, 1u << (reg(ctx, T1) & 31));
        if (!sh(ctx, here(), V0, A1, KON_LO))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) >> 16);
        if (!sh(ctx, here(), V0, A1, KON_HI) || !lh(ctx, here(), V0, A3, C_NOTE, false))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, A0) + (reg(ctx, V0) << 1));
        if (!lh(ctx, here(), V0, V0, 0, false) || !sh(ctx, here(), V0, A3, C_PERIOD))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DC4C)                              // pitch from the period
    PSX_BLOCK(ctx, 0x8003374C, 9) {
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) << 1);
        set(ctx, V1, AMIGA_CLOCK);
        checked_div(ctx, V1, V0, 0x8003376C);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DC70)
    PSX_BLOCK(ctx, 0x80033770, 9) {
        mflo(ctx, V0);
        set(ctx, V0, reg(ctx, V0) << 12);
        set(ctx, V1, SPU_RATE);
        checked_div(ctx, V0, V1, 0x80033788);
        mflo(ctx, V0);
        if (!sh(ctx, here(), V0, T6, 4))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DC94)                              // effects 3-15 have a row-start handler
    PSX_BLOCK(ctx, 0x80033794, 4) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T3) - ROW_EFFECT_FIRST >= ROW_EFFECT_COUNT, NEXT_CELL, 0xBFC0DCA4);
    }
    PSX_RESUME(0xBFC0DCA4)
    PSX_BLOCK(ctx, 0x800337A4, 7) {
        if (!lw(ctx, here(), V1, SP, F_TABLE))
            PSX_LEAVE();
        set(ctx, T3, reg(ctx, V1) + ((reg(ctx, T3) - ROW_EFFECT_FIRST) << 2));
        if (!lw(ctx, here(), V0, T3, 0))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0xBFC0DCC0)                              // after the channels: next row or next order
    PSX_BLOCK(ctx, 0x800337C0, 7) {
        set(ctx, S0, VAR_PAGE);
        lb(ctx, FP, S0, PATTERN_DELAY, false);
        if (!lw(ctx, here(), V0, S0, ROW) || !lw(ctx, here(), V1, S0, BREAK_PENDING))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) >= ROWS, ORDER_ADVANCE, 0xBFC0DCDC);
    }
    PSX_RESUME(0xBFC0DCDC)
    PSX_BLOCK(ctx, 0x800337DC, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) != 0, ORDER_ADVANCE, 0xBFC0DCE4);
    }
    PSX_RESUME(0xBFC0DCE4)
    PSX_BLOCK(ctx, 0x800337E4, 2) {
        if (!sw(ctx, here(), V0, S0, ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_GOTO(ctx, 0xBFC0D920);
    }
    PSX_ROUTINE_END(ctx)
}

// Channel-loop continuation: t5 to the next cell, then the next channel (0x80033838, also the
// return of the handlers' calls) and back to the loop head.
//@psx routine ZozoDIRA_func_1FC0DD34
//@psx bios 0x1FC0DD34 ZozoDIRA_func_1FC0DD34
//@psx cont ZozoDIRA_func_1FC0DD34 0x1FC0DD34 0xBFC0DD38
void ZozoDIRA_func_1FC0DD34(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DD34)
    PSX_BLOCK(ctx, 0x80033834, 1) {
        rest(ctx);
        set(ctx, T5, reg(ctx, T5) + 4);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DD38)
    PSX_BLOCK(ctx, 0x80033838, 4) {
        rest(ctx);
        set(ctx, T1, reg(ctx, T1) + 1);
        set(ctx, A3, reg(ctx, A3) + 16);
        set(ctx, T6, reg(ctx, T6) + 16);
        PSX_JUMP(ctx, ROW_LOOP_HEAD);
    }
    PSX_ROUTINE_END(ctx)
}
