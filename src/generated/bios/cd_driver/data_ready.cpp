// Data ready (type 1): a parked read is served first, then the current operation decides:
// a buffer read moves the sector by DMA, a read with events delivers spec 0x40, play, forward
// and backward store their 8-byte report and deliver 0x40, anything else is unexpected (0x200).
// s0 holds the I/O base, s1 the first answer byte.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

//@psx routine ZozoDIRA_func_00000B7C 0xB7C:0x84
//@psx bios 0x00000B7C ZozoDIRA_func_00000B7C
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xB98
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBA0
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBA8
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBB0
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBB4
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBC4
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBCC
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBD4
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBE0
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBE4
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBEC
//@psx cont ZozoDIRA_func_00000B7C 0xB7C 0xBF8
void ZozoDIRA_func_00000B7C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xB7C)
    CD_BLOCK(ctx, 0x0B7C, 0x0B98) {
        set(ctx, S0, IO);
        lb(ctx, S1, S0, CD_COMMAND, false);
        CD_CHECK(get(ctx, rom(0x0B84), V1, PARKED));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0BF8, 0xBFC1EBCC, 0x0B98, 0xBFC1EB6C, reg(ctx, V1) == OP_READN);
    }
    PSX_RESUME(0xBFC1EB6C)
    CD_BLOCK(ctx, 0x0B98, 0x0BA0) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0BF8, 0xBFC1EBCC, 0x0BA0, 0xBFC1EB74, reg(ctx, V1) == OP_READS);
    }
    PSX_RESUME(0xBFC1EB74)
    CD_BLOCK(ctx, 0x0BA0, 0x0BA8) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READN)
            PSX_JUMP(ctx, 0x0C18);
        CD_GOTO(ctx, 0x0BA8, 0xBFC1EB7C);
    }
    PSX_RESUME(0xBFC1EB7C)
    CD_BLOCK(ctx, 0x0BA8, 0x0BB0) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READS)
            PSX_JUMP(ctx, 0x0C18);
        CD_GOTO(ctx, 0x0BB0, 0xBFC1EB84);
    }
    PSX_RESUME(0xBFC1EB84)
    CD_BLOCK(ctx, 0x0BB0, 0x0BB4) {
        CD_CHECK(get(ctx, rom(0x0BB0), V1, CURRENT));
        CD_GOTO(ctx, 0x0BB4, 0xBFC1EB88);
    }
    PSX_RESUME(0xBFC1EB88)
    CD_BLOCK(ctx, 0x0BB4, 0x0BC4) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0BF8, 0xBFC1EBCC, 0x0BC4, 0xBFC1EB98, reg(ctx, V1) == OP_READN);
    }
    PSX_RESUME(0xBFC1EB98)
    CD_BLOCK(ctx, 0x0BC4, 0x0BCC) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0BF8, 0xBFC1EBCC, 0x0BCC, 0xBFC1EBA0, reg(ctx, V1) == OP_READS);
    }
    PSX_RESUME(0xBFC1EBA0)
    CD_BLOCK(ctx, 0x0BCC, 0x0BD4) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READN)
            PSX_JUMP(ctx, TAIL_DATA_READY);
        CD_GOTO(ctx, 0x0BD4, 0xBFC1EBA8);
    }
    PSX_RESUME(0xBFC1EBA8)
    CD_BLOCK(ctx, 0x0BD4, 0x0BE0) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READS)
            PSX_JUMP(ctx, TAIL_DATA_READY);
        CD_GOTO(ctx, 0x0BEC, 0xBFC1EBC0);
    }
    PSX_RESUME(0xBFC1EBB4) // tail: spec 0x200
    CD_BLOCK(ctx, 0x0BE0, 0x0BE4) {
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        CD_GOTO(ctx, 0x0BE4, 0xBFC1EBB8);
    }
    PSX_RESUME(0xBFC1EBB8) // tail: spec 0x200 with t1 = 7
    CD_BLOCK(ctx, 0x0BE4, 0x0BEC) {
        set(ctx, A1, SPEC_UNEXPECTED);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_RESUME(0xBFC1EBC0) // play, forward, backward: the report
    CD_BLOCK(ctx, 0x0BEC, 0x0BF8) {
        rest(ctx);
        if (is_play(reg(ctx, V1)))
            PSX_JUMP(ctx, 0x0C70);
        CD_GOTO(ctx, 0x0BE0, 0xBFC1EBB4);
    }
    PSX_RESUME(0xBFC1EBCC) // one sector by DMA; the transfer returns into the epilogue
    CD_BLOCK(ctx, 0x0BF8, 0x0C00) {
        rest(ctx);
        PSX_CALL(ctx, SECTOR_TRANSFER, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// The play report: the first answer byte to 0x4BE8 and seven more to 0x4BE9-0x4BEF (a0 the
// next byte's address), then spec 0x40. Parked reads with events deliver 0x40 through 0x0C18.
//@psx routine ZozoDIRA_func_00000C18 0xC18:0x4
//@psx bios 0x00000C18 ZozoDIRA_func_00000C18
void ZozoDIRA_func_00000C18(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC18)
    CD_BLOCK(ctx, 0x0C18, 0x0C1C) {
        set(ctx, A1, cdd::SPEC_DATA_READY);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x0C1C);
    }
    PSX_ROUTINE_END(ctx)
}

// b 0x0C2C with t1 = 7 in its delay slot.
//@psx routine ZozoDIRA_func_00000C1C 0xC1C:0x8
//@psx bios 0x00000C1C ZozoDIRA_func_00000C1C
void ZozoDIRA_func_00000C1C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC1C)
    CD_BLOCK(ctx, 0x0C1C, 0x0C24) {
        set(ctx, T1, cdd::B0_DELIVER_EVENT);
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::TAIL_EVENT_A1);
    }
    PSX_ROUTINE_END(ctx)
}

// From the delay slot of the branch to the epilogue at 0x0C3C; 0x0C44 reads one report byte
// and stores it in the delay slot of the branch to 0x0C50.
//@psx routine ZozoDIRA_func_00000C40 0xC40:0xC
//@psx bios 0x00000C40 ZozoDIRA_func_00000C40
void ZozoDIRA_func_00000C40(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC40)
    CD_BLOCK(ctx, 0x0C40, 0x0C44) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1EC18)
    CD_BLOCK(ctx, 0x0C44, 0x0C50) {
        lb(ctx, V0, S0, CD_COMMAND, false);
        sb(ctx, rom(0x0C4C), V0, A0, 0);
        rest(ctx);
        PSX_JUMP(ctx, 0x0C50);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C40_cont_BFC1EC18 0xC44:0xC
//@psx bios 0x00000C44 ZozoDIRA_func_00000C40_cont_BFC1EC18
void ZozoDIRA_func_00000C40_cont_BFC1EC18(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC40)
    CD_BLOCK(ctx, 0x0C44, 0x0C50) {
        lb(ctx, V0, S0, CD_COMMAND, false);
        sb(ctx, rom(0x0C4C), V0, A0, 0);
        rest(ctx);
        PSX_JUMP(ctx, 0x0C50);
    }
    PSX_ROUTINE_END(ctx)
}

// From the delay slot at 0x0C4C; 0x0C50 moves on to the next byte until 0x4BF0.
//@psx routine ZozoDIRA_func_00000C4C 0xC4C:0x10
//@psx bios 0x00000C4C ZozoDIRA_func_00000C4C
void ZozoDIRA_func_00000C4C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC4C)
    CD_BLOCK(ctx, 0x0C4C, 0x0C50) {
        sb(ctx, rom(0x0C4C), V0, A0, 0);
        CD_GOTO(ctx, 0x0C50, 0xBFC1EC24);
    }
    PSX_RESUME(0xBFC1EC24)
    CD_BLOCK(ctx, 0x0C50, 0x0C5C) {
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, V1, reg(ctx, A0) < PLAY_REPORT + 8 ? 1 : 0);
        rest(ctx);
        if (reg(ctx, V1) != 0)
            PSX_JUMP(ctx, 0x0C44);
        PSX_RUN_ON(ctx, 0x0C5C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C4C_cont_BFC1EC24 0xC50:0xC
//@psx bios 0x00000C50 ZozoDIRA_func_00000C4C_cont_BFC1EC24
void ZozoDIRA_func_00000C4C_cont_BFC1EC24(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC4C)
    CD_BLOCK(ctx, 0x0C50, 0x0C5C) {
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, V1, reg(ctx, A0) < PLAY_REPORT + 8 ? 1 : 0);
        rest(ctx);
        if (reg(ctx, V1) != 0)
            PSX_JUMP(ctx, 0x0C44);
        PSX_RUN_ON(ctx, 0x0C5C);
    }
    PSX_ROUTINE_END(ctx)
}

// b 0x0C64 with the event spec in its delay slot.
//@psx routine ZozoDIRA_func_00000C5C 0xC5C:0x4
//@psx bios 0x00000C5C ZozoDIRA_func_00000C5C
void ZozoDIRA_func_00000C5C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC5C)
    CD_BLOCK(ctx, 0x0C5C, 0x0C64) {
        set(ctx, A1, cdd::SPEC_DATA_READY);
        cdd::rest(ctx);
        PSX_JUMP(ctx, 0x0C64);
    }
    PSX_ROUTINE_END(ctx)
}

// From the delay slot at 0x0C60; 0x0C64 delivers spec 0x40 (a1) with t1 = 7.
//@psx routine ZozoDIRA_func_00000C60 0xC60:0x10
//@psx bios 0x00000C60 ZozoDIRA_func_00000C60
//@psx cont ZozoDIRA_func_00000C60 0xC60 0xC64
void ZozoDIRA_func_00000C60(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC60)
    CD_BLOCK(ctx, 0x0C60, 0x0C64) {
        set(ctx, A1, SPEC_DATA_READY);
        rest(ctx);
        CD_GOTO(ctx, 0x0C64, 0xBFC1EC38);
    }
    PSX_RESUME(0xBFC1EC38)
    CD_BLOCK(ctx, 0x0C64, 0x0C70) {
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_ROUTINE_END(ctx)
}

// The report's first byte; the rest through the loop at 0x0C44.
//@psx routine ZozoDIRA_func_00000C70 0xC70:0x4C
//@psx bios 0x00000C70 ZozoDIRA_func_00000C70
void ZozoDIRA_func_00000C70(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC70)
    CD_BLOCK(ctx, 0x0C70, 0x0C7C) {
        sb(ctx, rom(0x0C70), S1, ZERO, PLAY_REPORT);
        set(ctx, A0, PLAY_REPORT + 1);
        rest(ctx);
        PSX_JUMP(ctx, 0x0C44);
    }
    PSX_ROUTINE_END(ctx)
}
