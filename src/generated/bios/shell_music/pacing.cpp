// The shell's music pacing on root counter 1 (music start, tick and stop), the order-position
// requests of the main routine, and the byte fill the module start uses.
#include "music_kit.h"

using namespace music;

namespace {

constexpr int16_t T1_COUNT = 0x1110, T1_MODE = 0x1114;
constexpr uint32_t HBLANK_CLOCK = 0x0100, SHELL_MODULE = 0x80033B6C, PACING_FRAME = 24;
constexpr uint32_t HELD_ROW = 60, LAST_ROW_HELD = 59, INTRO_ROWS = 30;
constexpr uint32_t LOOP_ORDER = 2, ENDING_ORDER = 3, PROBLEM_ORDER = 4;

} // namespace

// Byte fill: a2 bytes of the low byte of a1 from a0 up; v0 = a0.
//@psx routine ZozoDIRA_func_1FC0B160
//@psx bios 0x1FC0B160 ZozoDIRA_func_1FC0B160
//@psx cont ZozoDIRA_func_1FC0B160 0x1FC0B160 0xBFC0B16C
//@psx cont ZozoDIRA_func_1FC0B160 0x1FC0B160 0xBFC0B174
//@psx cont ZozoDIRA_func_1FC0B160 0x1FC0B160 0xBFC0B17C
void ZozoDIRA_func_1FC0B160(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B160)
    PSX_BLOCK(ctx, 0x80030C60, 3) {
        rest(ctx);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC0B17C, 0xBFC0B16C);
    }
    PSX_RESUME(0xBFC0B16C)
    PSX_BLOCK(ctx, 0x80030C6C, 2) {
        sb(ctx, here(), A1, A0, 0);
        rest(ctx);
        set(ctx, A2, reg(ctx, A2) - 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B174)
    PSX_BLOCK(ctx, 0x80030C74, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC0B16C, 0xBFC0B17C);
    }
    PSX_RESUME(0xBFC0B17C)
    PSX_BLOCK(ctx, 0x80030C7C, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
// Music start: root counter 1 on horizontal retraces, the shell's module, the first deadline.
//@psx routine ZozoDIRA_func_1FC0CC40
//@psx bios 0x1FC0CC40 ZozoDIRA_func_1FC0CC40
//@psx cont ZozoDIRA_func_1FC0CC40 0x1FC0CC40 0xBFC0CC70
void ZozoDIRA_func_1FC0CC40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CC40)
    PSX_BLOCK(ctx, 0x80032740, 12) {
        set(ctx, SP, reg(ctx, SP) - PACING_FRAME);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        set(ctx, V0, IO_PAGE_UNCACHED);
        set(ctx, A1, VAR_PAGE);
        if (!lh(ctx, here(), V1, V0, T1_MODE, false) || !sh(ctx, here(), V1, A1, SAVED_TIMER1_MODE))
            PSX_LEAVE();
        set(ctx, V1, HBLANK_CLOCK);
        if (!sh(ctx, here(), V1, V0, T1_MODE))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, SHELL_MODULE);
        PSX_CALL(ctx, START_ENTRY, 0x80032770);
    }
    PSX_RESUME(0xBFC0CC70)
    PSX_BLOCK(ctx, 0x80032770, 10) {
        set(ctx, V0, IO_PAGE_UNCACHED);
        set(ctx, A1, VAR_PAGE);
        if (!lh(ctx, here(), V0, V0, T1_COUNT, false) || !lw(ctx, here(), V1, A1, TICK_INTERVAL))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        if (!sh(ctx, here(), V0, A1, MUSIC_DEADLINE) || !lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + PACING_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Music tick: one row tick when the deadline has come (16-bit signed difference), the deadline
// one interval on; row 60 becomes 59 past order position 0.
//@psx routine ZozoDIRA_func_1FC0CC98
//@psx bios 0x1FC0CC98 ZozoDIRA_func_1FC0CC98
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CCCC
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CCD4
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD00
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD10
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD18
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD1C
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD38
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD48
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD58
//@psx cont ZozoDIRA_func_1FC0CC98 0x1FC0CC98 0xBFC0CD64
void ZozoDIRA_func_1FC0CC98(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CC98)
    PSX_BLOCK(ctx, 0x80032798, 13) {
        set(ctx, SP, reg(ctx, SP) - PACING_FRAME);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        set(ctx, V0, IO_PAGE_UNCACHED);
        set(ctx, A1, VAR_PAGE);
        if (!lh(ctx, here(), V0, V0, T1_COUNT, false) || !lh(ctx, here(), V1, A1, MUSIC_DEADLINE, false))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(reg(ctx, V1) - reg(ctx, V0)))));
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0xBFC0CCCC, 0xBFC0CCD4);
    }
    PSX_RESUME(0xBFC0CCCC)
    PSX_BLOCK(ctx, 0x800327CC, 2) {
        rest(ctx);
        PSX_GOTO(ctx, 0xBFC0CD64);
    }
    PSX_RESUME(0xBFC0CCD4)
    PSX_BLOCK(ctx, 0x800327D4, 11) {
        rest(ctx);
        PSX_CALL(ctx, ROW_TICK, 0x80032800);
    }
    PSX_RESUME(0xBFC0CD00)
    PSX_BLOCK(ctx, 0x80032800, 4) {
        set(ctx, A1, VAR_PAGE);
        if (!lh(ctx, here(), V0, A1, MUSIC_DEADLINE, false) || !lw(ctx, here(), V1, A1, TICK_INTERVAL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CD10)
    PSX_BLOCK(ctx, 0x80032810, 2) {
        if (!sh(ctx, here(), V0, A1, MUSIC_DEADLINE))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CD18)
    PSX_BLOCK(ctx, 0x80032818, 1) {
        if (!lw(ctx, here(), V0, A1, ORDER_POS))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CD1C)
    PSX_BLOCK(ctx, 0x8003281C, 7) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0CD64, 0xBFC0CD38);
    }
    PSX_RESUME(0xBFC0CD38)
    PSX_BLOCK(ctx, 0x80032838, 4) {
        if (!lw(ctx, here(), V0, A1, ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != HELD_ROW, 0xBFC0CD64, 0xBFC0CD48);
    }
    PSX_RESUME(0xBFC0CD48)
    PSX_BLOCK(ctx, 0x80032848, 4) {
        rest(ctx);
        set(ctx, V0, LAST_ROW_HELD);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CD58)
    PSX_BLOCK(ctx, 0x80032858, 3) {
        if (!sw(ctx, here(), V0, A1, ROW))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CD64)
    PSX_BLOCK(ctx, 0x80032864, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + PACING_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Music stop: root counter 1's mode back, then the sound stop returns to our caller.
//@psx routine ZozoDIRA_func_1FC0CD74
//@psx bios 0x1FC0CD74 ZozoDIRA_func_1FC0CD74
void ZozoDIRA_func_1FC0CD74(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CD74)
    PSX_BLOCK(ctx, 0x80032874, 6) {
        set(ctx, V1, VAR_PAGE);
        set(ctx, V0, IO_PAGE_UNCACHED);
        if (!lh(ctx, here(), V1, V1, SAVED_TIMER1_MODE, false) || !sh(ctx, here(), V1, V0, T1_MODE))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, SOUND_STOP);
    }
    PSX_ROUTINE_END(ctx)
}

// Periodic request: back to order 2 when armed and past row 30 of order 1.
//@psx routine ZozoDIRA_func_1FC0CD8C
//@psx bios 0x1FC0CD8C ZozoDIRA_func_1FC0CD8C
//@psx cont ZozoDIRA_func_1FC0CD8C 0x1FC0CD8C 0xBFC0CDA0
//@psx cont ZozoDIRA_func_1FC0CD8C 0x1FC0CD8C 0xBFC0CDB0
//@psx cont ZozoDIRA_func_1FC0CD8C 0x1FC0CD8C 0xBFC0CDB8
//@psx cont ZozoDIRA_func_1FC0CD8C 0x1FC0CD8C 0xBFC0CDCC
//@psx cont ZozoDIRA_func_1FC0CD8C 0x1FC0CD8C 0xBFC0CDE4
void ZozoDIRA_func_1FC0CD8C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CD8C)
    PSX_BLOCK(ctx, 0x8003288C, 5) {
        set(ctx, A1, VAR_PAGE);
        if (!lw(ctx, here(), V0, A1, LOOP_ARMED))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0CDE4, 0xBFC0CDA0);
    }
    PSX_RESUME(0xBFC0CDA0)
    PSX_BLOCK(ctx, 0x800328A0, 4) {
        if (!lw(ctx, here(), V1, A1, ORDER_POS))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0CDE4, 0xBFC0CDB0);
    }
    PSX_RESUME(0xBFC0CDB0)
    PSX_BLOCK(ctx, 0x800328B0, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0xBFC0CDCC, 0xBFC0CDB8);
    }
    PSX_RESUME(0xBFC0CDB8)
    PSX_BLOCK(ctx, 0x800328B8, 5) {
        if (!lw(ctx, here(), V0, A1, ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) <= INTRO_ROWS, 0xBFC0CDE4, 0xBFC0CDCC);
    }
    PSX_RESUME(0xBFC0CDCC)
    PSX_BLOCK(ctx, 0x800328CC, 6) {
        set(ctx, V0, 1);
        if (!sw(ctx, here(), V0, A1, JUMP_PENDING))
            PSX_LEAVE();
        set(ctx, V0, LOOP_ORDER);
        if (!sw(ctx, here(), V0, A1, JUMP_TARGET))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CDE4)
    PSX_BLOCK(ctx, 0x800328E4, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Resume request: when not armed, arm and go back to order 2.
//@psx routine ZozoDIRA_func_1FC0CDEC
//@psx bios 0x1FC0CDEC ZozoDIRA_func_1FC0CDEC
//@psx cont ZozoDIRA_func_1FC0CDEC 0x1FC0CDEC 0xBFC0CE00
//@psx cont ZozoDIRA_func_1FC0CDEC 0x1FC0CDEC 0xBFC0CE18
void ZozoDIRA_func_1FC0CDEC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CDEC)
    PSX_BLOCK(ctx, 0x800328EC, 5) {
        set(ctx, A1, VAR_PAGE);
        if (!lw(ctx, here(), V0, A1, LOOP_ARMED))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0CE18, 0xBFC0CE00);
    }
    PSX_RESUME(0xBFC0CE00)
    PSX_BLOCK(ctx, 0x80032900, 6) {
        set(ctx, V0, 1);
        if (!sw(ctx, here(), V0, A1, LOOP_ARMED) || !sw(ctx, here(), V0, A1, JUMP_PENDING))
            PSX_LEAVE();
        set(ctx, V0, LOOP_ORDER);
        if (!sw(ctx, here(), V0, A1, JUMP_TARGET))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CE18)
    PSX_BLOCK(ctx, 0x80032918, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ending request: disarm; order 3 unless still in order 0 or up to row 30 of order 1.
//@psx routine ZozoDIRA_func_1FC0CE20
//@psx bios 0x1FC0CE20 ZozoDIRA_func_1FC0CE20
//@psx cont ZozoDIRA_func_1FC0CE20 0x1FC0CE20 0xBFC0CE3C
//@psx cont ZozoDIRA_func_1FC0CE20 0x1FC0CE20 0xBFC0CE44
//@psx cont ZozoDIRA_func_1FC0CE20 0x1FC0CE20 0xBFC0CE58
//@psx cont ZozoDIRA_func_1FC0CE20 0x1FC0CE20 0xBFC0CE70
void ZozoDIRA_func_1FC0CE20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CE20)
    PSX_BLOCK(ctx, 0x80032920, 7) {
        set(ctx, A1, VAR_PAGE);
        if (!sw(ctx, here(), ZERO, A1, LOOP_ARMED) || !lw(ctx, here(), V1, A1, ORDER_POS))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0CE70, 0xBFC0CE3C);
    }
    PSX_RESUME(0xBFC0CE3C)
    PSX_BLOCK(ctx, 0x8003293C, 2) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0xBFC0CE58, 0xBFC0CE44);
    }
    PSX_RESUME(0xBFC0CE44)
    PSX_BLOCK(ctx, 0x80032944, 5) {
        if (!lw(ctx, here(), V0, A1, ROW))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) <= INTRO_ROWS, 0xBFC0CE70, 0xBFC0CE58);
    }
    PSX_RESUME(0xBFC0CE58)
    PSX_BLOCK(ctx, 0x80032958, 6) {
        set(ctx, V0, 1);
        if (!sw(ctx, here(), V0, A1, JUMP_PENDING))
            PSX_LEAVE();
        set(ctx, V0, ENDING_ORDER);
        if (!sw(ctx, here(), V0, A1, JUMP_TARGET))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CE70)
    PSX_BLOCK(ctx, 0x80032970, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Problem request: disarm and go to order 4.
//@psx routine ZozoDIRA_func_1FC0CE78
//@psx bios 0x1FC0CE78 ZozoDIRA_func_1FC0CE78
void ZozoDIRA_func_1FC0CE78(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CE78)
    PSX_BLOCK(ctx, 0x80032978, 9) {
        set(ctx, A1, VAR_PAGE);
        set(ctx, V0, 1);
        if (!sw(ctx, here(), ZERO, A1, LOOP_ARMED) || !sw(ctx, here(), V0, A1, JUMP_PENDING))
            PSX_LEAVE();
        set(ctx, V0, PROBLEM_ORDER);
        if (!sw(ctx, here(), V0, A1, JUMP_TARGET))
            PSX_LEAVE();
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

