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
            PSX_JUMP(ctx, TAIL_DATA_READY);
        CD_GOTO(ctx, 0x0BA8, 0xBFC1EB7C);
    }
    PSX_RESUME(0xBFC1EB7C)
    CD_BLOCK(ctx, 0x0BA8, 0x0BB0) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READS)
            PSX_JUMP(ctx, TAIL_DATA_READY);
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

// The play report: the first answer byte and seven more to 0x4BE8-0x4BEF, then spec 0x40.
//@psx routine ZozoDIRA_func_00000C70 0xC70:0x4C
//@psx bios 0x00000C70 ZozoDIRA_func_00000C70
void ZozoDIRA_func_00000C70(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC70)
    CD_BLOCK(ctx, 0x0C70, 0x0CBC) {
        sb(ctx, rom(0x0C70), S1, ZERO, PLAY_REPORT);
        for (int16_t i = 1; i < 8; ++i) {
            lb(ctx, V0, S0, CD_COMMAND, false);
            sb(ctx, rom(0x0C70 + 8 * i), V0, ZERO, static_cast<int16_t>(PLAY_REPORT + i));
        }
        rest(ctx);
        PSX_JUMP(ctx, TAIL_DATA_READY);
    }
    PSX_ROUTINE_END(ctx)
}
