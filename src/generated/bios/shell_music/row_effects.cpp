// Row-start effect handlers. They run inside the row tick's channel loop with its register
// context (t0 parameter, s5 x, t2 y, t4 period, t8 sample - 1, t1 channel, a3 its record, t5 its
// cell, t6 its voice, s0 the globals' page, s1 the samples) and end at the loop continuation, or
// after a call at its second entry with t5 already advanced. The effect-F routine also holds the
// row tick's order advance and pattern-delay step. Last, the print stub.
#include "music_kit.h"

using namespace music;

namespace {

constexpr uint32_t VOLUME_PARAMETER_MAX = 64, MAX_VOLUME = 63, FIRST_TEMPO = 32, EXTENDED_COUNT = 14;
constexpr uint32_t A0_VECTOR = 0xA0, PRINT_FUNCTION = 0x3F;

} // namespace

// Effect 3: speed from a nonzero parameter, target from the cell's note.
//@psx routine ZozoDIRA_func_1FC0DD00
//@psx bios 0x1FC0DD00 ZozoDIRA_func_1FC0DD00
//@psx cont ZozoDIRA_func_1FC0DD00 0x1FC0DD00 0xBFC0DD08
//@psx cont ZozoDIRA_func_1FC0DD00 0x1FC0DD00 0xBFC0DD0C
//@psx cont ZozoDIRA_func_1FC0DD00 0x1FC0DD00 0xBFC0DD14
void ZozoDIRA_func_1FC0DD00(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DD00)
    PSX_BLOCK(ctx, 0x80033800, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC0DD0C, 0xBFC0DD08);
    }
    PSX_RESUME(0xBFC0DD08)
    PSX_BLOCK(ctx, 0x80033808, 1) {
        sb(ctx, here(), T0, A3, C_PORTA_SPEED);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DD0C)
    PSX_BLOCK(ctx, 0x8003380C, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T4) == 0, NEXT_CELL, 0xBFC0DD14);
    }
    PSX_RESUME(0xBFC0DD14)
    PSX_BLOCK(ctx, 0x80033814, 8) {
        if (!lh(ctx, here(), V0, A3, C_NOTE, false))
            PSX_LEAVE();
        set(ctx, V0, PERIODS + (reg(ctx, V0) << 1));
        if (!lh(ctx, here(), V0, V0, 0, false) || !sh(ctx, here(), V0, A3, C_PORTA_TARGET))
            PSX_LEAVE();
        rest(ctx);
        PSX_RUN_ON(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 4: vibrato speed from x (low nibble), depth from y (high nibble), each when nonzero.
//@psx routine ZozoDIRA_func_1FC0DD48
//@psx bios 0x1FC0DD48 ZozoDIRA_func_1FC0DD48
//@psx cont ZozoDIRA_func_1FC0DD48 0x1FC0DD48 0xBFC0DD50
//@psx cont ZozoDIRA_func_1FC0DD48 0x1FC0DD48 0xBFC0DD64
//@psx cont ZozoDIRA_func_1FC0DD48 0x1FC0DD48 0xBFC0DD6C
void ZozoDIRA_func_1FC0DD48(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DD48)
    PSX_BLOCK(ctx, 0x80033848, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0xBFC0DD64, 0xBFC0DD50);
    }
    PSX_RESUME(0xBFC0DD50)
    PSX_BLOCK(ctx, 0x80033850, 5) {
        lb(ctx, V0, A3, C_VIB_CMD, false);
        set(ctx, V0, (reg(ctx, V0) & 0xF0) | reg(ctx, S5));
        sb(ctx, here(), V0, A3, C_VIB_CMD);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DD64)
    PSX_BLOCK(ctx, 0x80033864, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T2) == 0, NEXT_CELL, 0xBFC0DD6C);
    }
    PSX_RESUME(0xBFC0DD6C)
    PSX_BLOCK(ctx, 0x8003386C, 6) {
        lb(ctx, V0, A3, C_VIB_CMD, false);
        set(ctx, V0, (reg(ctx, V0) & 0x0F) | (reg(ctx, T2) << 4));
        sb(ctx, here(), V0, A3, C_VIB_CMD);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 7: the same on tremolo_cmd.
//@psx routine ZozoDIRA_func_1FC0DD84
//@psx bios 0x1FC0DD84 ZozoDIRA_func_1FC0DD84
//@psx cont ZozoDIRA_func_1FC0DD84 0x1FC0DD84 0xBFC0DD8C
//@psx cont ZozoDIRA_func_1FC0DD84 0x1FC0DD84 0xBFC0DDA0
//@psx cont ZozoDIRA_func_1FC0DD84 0x1FC0DD84 0xBFC0DDA8
void ZozoDIRA_func_1FC0DD84(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DD84)
    PSX_BLOCK(ctx, 0x80033884, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0xBFC0DDA0, 0xBFC0DD8C);
    }
    PSX_RESUME(0xBFC0DD8C)
    PSX_BLOCK(ctx, 0x8003388C, 5) {
        lb(ctx, V0, A3, C_TREM_CMD, false);
        set(ctx, V0, (reg(ctx, V0) & 0xF0) | reg(ctx, S5));
        sb(ctx, here(), V0, A3, C_TREM_CMD);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DDA0)
    PSX_BLOCK(ctx, 0x800338A0, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T2) == 0, NEXT_CELL, 0xBFC0DDA8);
    }
    PSX_RESUME(0xBFC0DDA8)
    PSX_BLOCK(ctx, 0x800338A8, 6) {
        lb(ctx, V0, A3, C_TREM_CMD, false);
        set(ctx, V0, (reg(ctx, V0) & 0x0F) | (reg(ctx, T2) << 4));
        sb(ctx, here(), V0, A3, C_TREM_CMD);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect 9: a nonzero parameter sets sample_offset = parameter x 128.
//@psx routine ZozoDIRA_func_1FC0DDC0
//@psx bios 0x1FC0DDC0 ZozoDIRA_func_1FC0DDC0
//@psx cont ZozoDIRA_func_1FC0DDC0 0x1FC0DDC0 0xBFC0DDC8
void ZozoDIRA_func_1FC0DDC0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DDC0)
    PSX_BLOCK(ctx, 0x800338C0, 2) {
        rest(ctx);
        set(ctx, V0, reg(ctx, T0) << 7);
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) == 0, NEXT_CELL, 0xBFC0DDC8);
    }
    PSX_RESUME(0xBFC0DDC8)
    PSX_BLOCK(ctx, 0x800338C8, 2) {
        if (!sh(ctx, here(), V0, A3, C_OFFSET))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect B: the first position jump of a row wins.
//@psx routine ZozoDIRA_func_1FC0DDD0
//@psx bios 0x1FC0DDD0 ZozoDIRA_func_1FC0DDD0
//@psx cont ZozoDIRA_func_1FC0DDD0 0x1FC0DDD0 0xBFC0DDE0
void ZozoDIRA_func_1FC0DDD0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DDD0)
    PSX_BLOCK(ctx, 0x800338D0, 4) {
        if (!lw(ctx, here(), V0, S0, JUMP_PENDING))
            PSX_LEAVE();
        rest(ctx);
        const bool pending = reg(ctx, V0) != 0;
        set(ctx, V0, 1);
        PSX_BRANCH_OUT(ctx, pending, NEXT_CELL, 0xBFC0DDE0);
    }
    PSX_RESUME(0xBFC0DDE0)
    PSX_BLOCK(ctx, 0x800338E0, 4) {
        if (!sw(ctx, here(), V0, S0, JUMP_PENDING) || !sw(ctx, here(), T0, S0, JUMP_TARGET))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect C: volume = parameter (above 64: 63), then the voice volume with the note start's
// panning; also the volume write of EAx and EBx (0x8003390C, v0 = the stored volume).
//@psx routine ZozoDIRA_func_1FC0DDF0
//@psx bios 0x1FC0DDF0 ZozoDIRA_func_1FC0DDF0
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE00
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE08
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE0C
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE28
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE38
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE40
//@psx cont ZozoDIRA_func_1FC0DDF0 0x1FC0DDF0 0xBFC0DE48
void ZozoDIRA_func_1FC0DDF0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DDF0)
    PSX_BLOCK(ctx, 0x800338F0, 4) {
        rest(ctx);
        set(ctx, V0, reg(ctx, T0));
        PSX_BRANCH(ctx, reg(ctx, T0) <= VOLUME_PARAMETER_MAX, 0xBFC0DE08, 0xBFC0DE00);
    }
    PSX_RESUME(0xBFC0DE00)
    PSX_BLOCK(ctx, 0x80033900, 2) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DE08)
    PSX_BLOCK(ctx, 0x80033908, 1) {
        sb(ctx, here(), V0, A3, C_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DE0C)
    PSX_BLOCK(ctx, 0x8003390C, 7) {
        if (!lw(ctx, here(), V1, S0, STEREO))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A1, volume_value(reg(ctx, V0)));
        set(ctx, A2, reg(ctx, A1));
        set(ctx, T5, reg(ctx, T5) + 4);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0DE48, 0xBFC0DE28);
    }
    PSX_RESUME(0xBFC0DE28)
    PSX_BLOCK(ctx, 0x80033928, 4) {
        rest(ctx);
        PSX_BRANCH(ctx, !pans_left(reg(ctx, T1)), 0xBFC0DE40, 0xBFC0DE38);
    }
    PSX_RESUME(0xBFC0DE38)
    PSX_BLOCK(ctx, 0x80033938, 2) {
        rest(ctx);
        set(ctx, A2, 0);
        PSX_GOTO(ctx, 0xBFC0DE48);
    }
    PSX_RESUME(0xBFC0DE40)
    PSX_BLOCK(ctx, 0x80033940, 2) {
        rest(ctx);
        set(ctx, A1, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DE48)
    PSX_BLOCK(ctx, 0x80033948, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, T1));
        PSX_CALL(ctx, VOICE_VOLUME, NEXT_CHANNEL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect D: the first pattern break of a row wins.
//@psx routine ZozoDIRA_func_1FC0DE50
//@psx bios 0x1FC0DE50 ZozoDIRA_func_1FC0DE50
//@psx cont ZozoDIRA_func_1FC0DE50 0x1FC0DE50 0xBFC0DE60
void ZozoDIRA_func_1FC0DE50(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DE50)
    PSX_BLOCK(ctx, 0x80033950, 4) {
        if (!lw(ctx, here(), V0, S0, BREAK_PENDING))
            PSX_LEAVE();
        rest(ctx);
        const bool pending = reg(ctx, V0) != 0;
        set(ctx, V0, 1);
        PSX_BRANCH_OUT(ctx, pending, NEXT_CELL, 0xBFC0DE60);
    }
    PSX_RESUME(0xBFC0DE60)
    PSX_BLOCK(ctx, 0x80033960, 4) {
        if (!sw(ctx, here(), V0, S0, BREAK_PENDING) || !sw(ctx, here(), T0, S0, BREAK_ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect E: E1x-EEx through the extended table; E0x and EFx do nothing.
//@psx routine ZozoDIRA_func_1FC0DE70
//@psx bios 0x1FC0DE70 ZozoDIRA_func_1FC0DE70
//@psx cont ZozoDIRA_func_1FC0DE70 0x1FC0DE70 0xBFC0DE84
void ZozoDIRA_func_1FC0DE70(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DE70)
    PSX_BLOCK(ctx, 0x80033970, 5) {
        rest(ctx);
        set(ctx, V0, (reg(ctx, S5) - 1) & 0xFF);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) >= EXTENDED_COUNT, NEXT_CELL, 0xBFC0DE84);
    }
    PSX_RESUME(0xBFC0DE84)
    PSX_BLOCK(ctx, 0x80033984, 7) {
        set(ctx, V1, EXTENDED_EFFECTS + (reg(ctx, V0) << 2));
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// E1x: period - y, then the pitch write shared with E2x (0x800339AC, v0 = the new period).
//@psx routine ZozoDIRA_func_1FC0DEA0
//@psx bios 0x1FC0DEA0 ZozoDIRA_func_1FC0DEA0
//@psx cont ZozoDIRA_func_1FC0DEA0 0x1FC0DEA0 0xBFC0DEAC
//@psx cont ZozoDIRA_func_1FC0DEA0 0x1FC0DEA0 0xBFC0DEC4
//@psx cont ZozoDIRA_func_1FC0DEA0 0x1FC0DEA0 0xBFC0DEC8
//@psx cont ZozoDIRA_func_1FC0DEA0 0x1FC0DEA0 0xBFC0DEE0
//@psx cont ZozoDIRA_func_1FC0DEA0 0x1FC0DEA0 0xBFC0DEE4
void ZozoDIRA_func_1FC0DEA0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DEA0)
    PSX_BLOCK(ctx, 0x800339A0, 3) {
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, T2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DEAC)
    PSX_BLOCK(ctx, 0x800339AC, 6) {
        if (!sh(ctx, here(), V0, A3, C_PERIOD))
            PSX_LEAVE();
        set(ctx, V1, AMIGA_CLOCK);
        set(ctx, A0, reg(ctx, V0) << 1);
        div(ctx, V1, A0);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0DEC8, 0xBFC0DEC4);
    }
    PSX_RESUME(0xBFC0DEC4)
    PSX_BLOCK(ctx, 0x800339C4, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0x800339C4);
    }
    PSX_RESUME(0xBFC0DEC8)
    PSX_BLOCK(ctx, 0x800339C8, 6) {
        mflo(ctx, V0);
        set(ctx, V0, reg(ctx, V0) << 12);
        set(ctx, V1, SPU_RATE);
        div(ctx, V0, V1);
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0DEE4, 0xBFC0DEE0);
    }
    PSX_RESUME(0xBFC0DEE0)
    PSX_BLOCK(ctx, 0x800339E0, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0x800339E0);
    }
    PSX_RESUME(0xBFC0DEE4)
    PSX_BLOCK(ctx, 0x800339E4, 4) {
        mflo(ctx, V0);
        if (!sh(ctx, here(), V0, T6, 4))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T5, reg(ctx, T5) + 4);
        PSX_JUMP(ctx, NEXT_CHANNEL);
    }
    PSX_ROUTINE_END(ctx)
}

// E2x: period + y, then E1x's pitch write.
//@psx routine ZozoDIRA_func_1FC0DEF4
//@psx bios 0x1FC0DEF4 ZozoDIRA_func_1FC0DEF4
void ZozoDIRA_func_1FC0DEF4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DEF4)
    PSX_BLOCK(ctx, 0x800339F4, 3) {
        if (!lh(ctx, here(), V0, A3, C_PERIOD, true))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
        PSX_JUMP(ctx, FINE_PITCH_WRITE);
    }
    PSX_ROUTINE_END(ctx)
}

// E4x: vibrato waveform (low nibble of wave_control) = y.
//@psx routine ZozoDIRA_func_1FC0DF00
//@psx bios 0x1FC0DF00 ZozoDIRA_func_1FC0DF00
void ZozoDIRA_func_1FC0DF00(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DF00)
    PSX_BLOCK(ctx, 0x80033A00, 6) {
        lb(ctx, V0, A3, C_WAVE, false);
        set(ctx, V0, (reg(ctx, V0) & 0xF0) | reg(ctx, T2));
        sb(ctx, here(), V0, A3, C_WAVE);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// E5x: finetune of sample entry t8 = y.
//@psx routine ZozoDIRA_func_1FC0DF18
//@psx bios 0x1FC0DF18 ZozoDIRA_func_1FC0DF18
void ZozoDIRA_func_1FC0DF18(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DF18)
    PSX_BLOCK(ctx, 0x80033A18, 6) {
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, T8) << 2));
        sb(ctx, here(), T2, V0, S_FINETUNE);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// E6x: pattern loop back to loop_row.
//@psx routine ZozoDIRA_func_1FC0DF30
//@psx bios 0x1FC0DF30 ZozoDIRA_func_1FC0DF30
//@psx cont ZozoDIRA_func_1FC0DF30 0x1FC0DF30 0xBFC0DF44
//@psx cont ZozoDIRA_func_1FC0DF30 0x1FC0DF30 0xBFC0DF48
//@psx cont ZozoDIRA_func_1FC0DF30 0x1FC0DF30 0xBFC0DF50
//@psx cont ZozoDIRA_func_1FC0DF30 0x1FC0DF30 0xBFC0DF60
void ZozoDIRA_func_1FC0DF30(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DF30)
    PSX_BLOCK(ctx, 0x80033A30, 5) {
        if (!lw(ctx, here(), V0, S0, LOOP_COUNT))
            PSX_LEAVE();
        rest(ctx);
        const bool idle = reg(ctx, V0) == 0;
        set(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, idle, 0xBFC0DF50, 0xBFC0DF44);
    }
    PSX_RESUME(0xBFC0DF44)
    PSX_BLOCK(ctx, 0x80033A44, 1) {
        if (!sw(ctx, here(), V0, S0, LOOP_COUNT))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DF48)
    PSX_BLOCK(ctx, 0x80033A48, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, NEXT_CELL, 0xBFC0DF60);
    }
    PSX_RESUME(0xBFC0DF50)
    PSX_BLOCK(ctx, 0x80033A50, 4) {
        if (!sw(ctx, here(), T2, S0, LOOP_COUNT))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T2) == 0, NEXT_CELL, 0xBFC0DF60);
    }
    PSX_RESUME(0xBFC0DF60)
    PSX_BLOCK(ctx, 0x80033A60, 2) {
        if (!lw(ctx, here(), V0, S0, LOOP_ROW) || !sw(ctx, here(), V0, S0, ROW))
            PSX_LEAVE();
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// E7x: tremolo control (high nibble of wave_control) = y.
//@psx routine ZozoDIRA_func_1FC0DF68
//@psx bios 0x1FC0DF68 ZozoDIRA_func_1FC0DF68
void ZozoDIRA_func_1FC0DF68(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DF68)
    PSX_BLOCK(ctx, 0x80033A68, 6) {
        lb(ctx, V0, A3, C_WAVE, false);
        set(ctx, V0, (reg(ctx, T2) << 4) | (reg(ctx, V0) & 0x0F));
        sb(ctx, here(), V0, A3, C_WAVE);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// EAx: volume + y (63 when the 16-bit sum reaches 64); the volume store shared with EBx
// (0x80033AA4) goes on into effect C's voice-volume write.
//@psx routine ZozoDIRA_func_1FC0DF80
//@psx bios 0x1FC0DF80 ZozoDIRA_func_1FC0DF80
//@psx cont ZozoDIRA_func_1FC0DF80 0x1FC0DF80 0xBFC0DFA0
//@psx cont ZozoDIRA_func_1FC0DF80 0x1FC0DF80 0xBFC0DFA4
void ZozoDIRA_func_1FC0DF80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DF80)
    PSX_BLOCK(ctx, 0x80033A80, 8) {
        lb(ctx, V0, A3, C_VOLUME, false);
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
        PSX_BRANCH(ctx, (reg(ctx, V0) & 0xFFFF) < 64, 0xBFC0DFA4, 0xBFC0DFA0);
    }
    PSX_RESUME(0xBFC0DFA0)
    PSX_BLOCK(ctx, 0x80033AA0, 1) {
        rest(ctx);
        set(ctx, V0, MAX_VOLUME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DFA4)
    PSX_BLOCK(ctx, 0x80033AA4, 2) {
        sb(ctx, here(), V0, A3, C_VOLUME);
        rest(ctx);
        PSX_JUMP(ctx, EFFECT_C_VOLUME_WRITE);
    }
    PSX_ROUTINE_END(ctx)
}

// EBx: volume - y (0 when the 16-bit difference is negative), then EAx's store.
//@psx routine ZozoDIRA_func_1FC0DFAC
//@psx bios 0x1FC0DFAC ZozoDIRA_func_1FC0DFAC
//@psx cont ZozoDIRA_func_1FC0DFAC 0x1FC0DFAC 0xBFC0DFCC
void ZozoDIRA_func_1FC0DFAC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DFAC)
    PSX_BLOCK(ctx, 0x80033AAC, 8) {
        lb(ctx, V0, A3, C_VOLUME, false);
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, T2));
        PSX_BRANCH_OUT(ctx, static_cast<int16_t>(reg(ctx, V0)) >= 0, FINE_VOLUME_STORE, 0xBFC0DFCC);
    }
    PSX_RESUME(0xBFC0DFCC)
    PSX_BLOCK(ctx, 0x80033ACC, 2) {
        rest(ctx);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, FINE_VOLUME_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// EEx: pattern_delay = y.
//@psx routine ZozoDIRA_func_1FC0DFD4
//@psx bios 0x1FC0DFD4 ZozoDIRA_func_1FC0DFD4
void ZozoDIRA_func_1FC0DFD4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DFD4)
    PSX_BLOCK(ctx, 0x80033AD4, 2) {
        sb(ctx, here(), T2, S0, PATTERN_DELAY);
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_ROUTINE_END(ctx)
}

// Effect F: 0 nothing, 1-31 speed, 32-255 tempo. Then the row tick's order advance
// (0x80033B04: row 0, next order position, its pattern) and its held-row step (0x80033B40:
// the delay copy in fp counts down, the per-tick pass runs), both returning to the row tick's exit.
//@psx routine ZozoDIRA_func_1FC0DFDC
//@psx bios 0x1FC0DFDC ZozoDIRA_func_1FC0DFDC
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0DFE4
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0DFEC
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0DFF4
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0DFFC
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0E004
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0E020
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0E024
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0E040
//@psx cont ZozoDIRA_func_1FC0DFDC 0x1FC0DFDC 0xBFC0E048
void ZozoDIRA_func_1FC0DFDC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0DFDC)
    PSX_BLOCK(ctx, 0x80033ADC, 2) {
        rest(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) == 0, NEXT_CELL, 0xBFC0DFE4);
    }
    PSX_RESUME(0xBFC0DFE4)
    PSX_BLOCK(ctx, 0x80033AE4, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) < FIRST_TEMPO, 0xBFC0DFEC, 0xBFC0DFF4);
    }
    PSX_RESUME(0xBFC0DFEC)
    PSX_BLOCK(ctx, 0x80033AEC, 2) {
        if (!sw(ctx, here(), T0, S0, SPEED))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, NEXT_CELL);
    }
    PSX_RESUME(0xBFC0DFF4)
    PSX_BLOCK(ctx, 0x80033AF4, 2) {
        rest(ctx);
        set(ctx, T5, reg(ctx, T5) + 4);
        set(ctx, A0, reg(ctx, T0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0DFFC)
    PSX_BLOCK(ctx, 0x80033AFC, 2) {
        rest(ctx);
        PSX_CALL(ctx, TEMPO_SET, NEXT_CHANNEL);
    }
    PSX_RESUME(0xBFC0E004)                              // row tick: the next order position
    PSX_BLOCK(ctx, 0x80033B04, 7) {
        if (!sw(ctx, here(), ZERO, S0, ROW) || !lw(ctx, here(), V0, S0, ORDER_POS) ||
            !lw(ctx, here(), V1, S0, SONG_LENGTH))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0E024, 0xBFC0E020);
    }
    PSX_RESUME(0xBFC0E020)
    PSX_BLOCK(ctx, 0x80033B20, 1) {
        rest(ctx);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0E024)
    PSX_BLOCK(ctx, 0x80033B24, 7) {
        if (!sw(ctx, here(), V0, S0, ORDER_POS) || !lw(ctx, here(), V1, S0, ORDER_TABLE))
            PSX_LEAVE();
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lb(ctx, V1, V1, 0, false);
        if (!sw(ctx, here(), V1, S0, PATTERN))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, ROW_TICK_EXIT);
    }
    PSX_RESUME(0xBFC0E040)                              // row tick: a held row
    PSX_BLOCK(ctx, 0x80033B40, 2) {
        rest(ctx);
        set(ctx, FP, reg(ctx, FP) - 1);
        PSX_CALL(ctx, TICK_PASS, 0x80033B48);
    }
    PSX_RESUME(0xBFC0E048)
    PSX_BLOCK(ctx, 0x80033B48, 2) {
        rest(ctx);
        PSX_JUMP(ctx, ROW_TICK_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// Print stub: A0 function 0x3F with the caller's a0.
//@psx routine ZozoDIRA_func_1FC0E050
//@psx bios 0x1FC0E050 ZozoDIRA_func_1FC0E050
void ZozoDIRA_func_1FC0E050(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0E050)
    PSX_BLOCK(ctx, 0x80033B50, 3) {
        rest(ctx);
        set(ctx, T1, PRINT_FUNCTION);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}
