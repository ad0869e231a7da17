// The driver's calls through the A0 table: seek, get status, read sectors and set mode. Each
// starts from idle (the seek also while an acknowledged read with events runs, parking it),
// withdraws stale events, writes its first command and returns 1, or 0 when refused. Frame of
// 24 bytes (s0 at 0x10, ra at 0x14); the arguments go to the caller's argument area.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

namespace cdd {

static bool open_call_frame(CPUState* ctx, uint32_t pc)
{
    set(ctx, SP, reg(ctx, SP) - CALL_FRAME);
    return sw(ctx, pc + 4, RA, SP, CALL_RA) && sw(ctx, pc + 8, S0, SP, CALL_S0);
}

static bool close_call_frame(CPUState* ctx, uint32_t pc)
{
    if (!lw(ctx, pc, RA, SP, CALL_RA) || !lw(ctx, pc + 4, S0, SP, CALL_S0))
        return false;
    set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
    return true;
}

// v0 = the controller's status byte AND 0x10 (s0 := the I/O base).
static void param_fifo_ready(CPUState* ctx)
{
    set(ctx, S0, IO);
    lb(ctx, V0, S0, CD_INDEX, false);
    set(ctx, V0, reg(ctx, V0) & STATUS_PARAM_READY);
}

} // namespace cdd

// Seek (A0:78): a0 = three BCD bytes (minute, second, frame); Setloc now (its code stored
// after the command), SeekL on its acknowledge. Labels 0x1354 and 0x1388 are this build's (result 0; restore and return).
//@psx routine ZozoDIRA_func_000012BC 0x12BC:0xDC
//@psx bios 0x000012BC ZozoDIRA_func_000012BC
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x12D8
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x12E4
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x12F8
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x12FC
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x130C
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1314
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1328
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1330
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1344
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x134C
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1354
//@psx cont ZozoDIRA_func_000012BC 0x12BC 0x1388
void ZozoDIRA_func_000012BC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x12BC)
    CD_BLOCK(ctx, 0x12BC, 0x12D8) {
        CD_CHECK(open_call_frame(ctx, rom(0x12BC)));
        CD_CHECK(sw(ctx, rom(0x12C8), A0, SP, CALL_ARG0));
        CD_CHECK(get(ctx, rom(0x12CC), V1, CURRENT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x12F8, 0xBFC1F2CC, 0x12D8, 0xBFC1F2AC, reg(ctx, V1) == OP_EVENT_READN);
    }
    PSX_RESUME(0xBFC1F2AC)
    CD_BLOCK(ctx, 0x12D8, 0x12E4) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x12F8, 0xBFC1F2CC, 0x12E4, 0xBFC1F2B8, reg(ctx, V1) == OP_EVENT_READS);
    }
    PSX_RESUME(0xBFC1F2B8)
    CD_BLOCK(ctx, 0x12E4, 0x12F8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x130C, 0xBFC1F2E0, 0x1354, 0xBFC1F328, reg(ctx, V1) == OP_IDLE);
    }
    PSX_RESUME(0xBFC1F2CC) // a read with events: only once the controller has acknowledged it
    CD_BLOCK(ctx, 0x12F8, 0x12FC) {
        CD_CHECK(get(ctx, rom(0x12F8), V0, ACKNOWLEDGED));
        CD_GOTO(ctx, 0x12FC, 0xBFC1F2D0);
    }
    PSX_RESUME(0xBFC1F2D0)
    CD_BLOCK(ctx, 0x12FC, 0x130C) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1354, 0xBFC1F328, 0x130C, 0xBFC1F2E0, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1F2E0)
    CD_BLOCK(ctx, 0x130C, 0x1314) {
        param_fifo_ready(ctx);
        rest(ctx);
        CD_GOTO(ctx, 0x1314, 0xBFC1F2E8);
    }
    PSX_RESUME(0xBFC1F2E8)
    CD_BLOCK(ctx, 0x1314, 0x1328) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1354, 0xBFC1F328, 0x1328, 0xBFC1F2FC, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1F2FC)
    CD_BLOCK(ctx, 0x1328, 0x1330) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_FIVE, 0x1330);
    }
    PSX_RESUME(0xBFC1F304) // after the withdrawal: park a running read with events
    CD_BLOCK(ctx, 0x1330, 0x1344) {
        CD_CHECK(get(ctx, rom(0x1330), V1, CURRENT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1344, 0xBFC1F318, 0x134C, 0xBFC1F320, is_event_read(reg(ctx, V1)));
    }
    PSX_RESUME(0xBFC1F318)
    CD_BLOCK(ctx, 0x1344, 0x134C) {
        CD_CHECK(sw(ctx, rom(0x1344), V1, ZERO, PARKED));
        rest(ctx);
        CD_GOTO(ctx, 0x134C, 0xBFC1F320);
    }
    PSX_RESUME(0xBFC1F320) // Setloc with the three bytes
    CD_BLOCK_N(ctx, 0x134C, 18) {
        set(ctx, S0, IO);
        CD_CHECK(lw(ctx, rom(0x1350), A0, SP, CALL_ARG0));
        sb(ctx, rom(0x1354), ZERO, S0, CD_INDEX);
        for (int16_t i = 0; i < 3; ++i) {
            lb(ctx, V0, A0, i, false);
            sb(ctx, rom(0x135C + 8 * i), V0, S0, CD_PARAM);
        }
        cd_write(ctx, rom(0x1374), V0, S0, CD_COMMAND, CMD_SETLOC);
        CD_CHECK(put(ctx, rom(0x137C), V0, CURRENT, OP_SEEKL_SETLOC));
        set(ctx, V0, 1);
        rest(ctx);
        CD_GOTO(ctx, 0x1388, 0xBFC1F35C);
    }
    PSX_RESUME(0xBFC1F328) // refused
    CD_BLOCK(ctx, 0x1354, 0x1358) {
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x1388, 0xBFC1F35C);
    }
    PSX_RESUME(0xBFC1F35C)
    CD_BLOCK(ctx, 0x1388, 0x1398) {
        CD_CHECK(close_call_frame(ctx, rom(0x1388)));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Get status (A0:7C): a0 = the byte that receives the drive status on the acknowledge. The
// parameter FIFO is not tested.
//@psx routine ZozoDIRA_func_00001398 0x1398:0x5C
//@psx bios 0x00001398 ZozoDIRA_func_00001398
void ZozoDIRA_func_00001398(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1398)
    CD_BLOCK(ctx, 0x1398, 0x13B8) {
        CD_CHECK(open_call_frame(ctx, rom(0x1398)));
        CD_CHECK(sw(ctx, rom(0x13A4), A0, SP, CALL_ARG0));
        CD_CHECK(get(ctx, rom(0x13A8), V1, CURRENT));
        set(ctx, V0, 0);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x13E4, 0xBFC1F3B8, 0x13B8, 0xBFC1F38C, reg(ctx, V1) != OP_IDLE);
    }
    PSX_RESUME(0xBFC1F38C)
    CD_BLOCK(ctx, 0x13B8, 0x13C0) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_ALL, 0x13C0);
    }
    PSX_RESUME(0xBFC1F394)
    CD_BLOCK(ctx, 0x13C0, 0x13E4) {
        set(ctx, S0, IO);
        sb(ctx, rom(0x13C4), ZERO, S0, CD_INDEX);
        CD_CHECK(put(ctx, rom(0x13CC), V0, CURRENT, CMD_GETSTAT));
        cd_write(ctx, rom(0x13D0), V0, S0, CD_COMMAND, CMD_GETSTAT);
        CD_CHECK(lw(ctx, rom(0x13D4), A0, SP, CALL_ARG0));
        CD_CHECK(sw(ctx, rom(0x13DC), A0, ZERO, STATUS_DEST));
        set(ctx, V0, 1);
        rest(ctx);
        CD_GOTO(ctx, 0x13E4, 0xBFC1F3B8);
    }
    PSX_RESUME(0xBFC1F3B8)
    CD_BLOCK(ctx, 0x13E4, 0x13F4) {
        CD_CHECK(close_call_frame(ctx, rom(0x13E4)));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001398_cont_BFC1F38C 0x13B8:0x8
//@psx bios 0x000013B8 ZozoDIRA_func_00001398_cont_BFC1F38C
void ZozoDIRA_func_00001398_cont_BFC1F38C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1398)
    CD_BLOCK(ctx, 0x13B8, 0x13C0) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_ALL, 0x13C0);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx cont ZozoDIRA_func_00001398 0x1398 0x13C0

//@psx routine ZozoDIRA_func_00001398_cont_BFC1F3B8 0x13E4:0x10
//@psx bios 0x000013E4 ZozoDIRA_func_00001398_cont_BFC1F3B8
void ZozoDIRA_func_00001398_cont_BFC1F3B8(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1398)
    CD_BLOCK(ctx, 0x13E4, 0x13F4) {
        CD_CHECK(close_call_frame(ctx, rom(0x13E4)));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read sectors (A0:7E): a0 = count (signed), a1 = destination, a2 = mode word. Setmode now,
// ReadN or ReadS on its acknowledge. The busy test; result 0; restore (runs on into 0x141C).
//@psx routine ZozoDIRA_func_000013F4 0x13F4:0x28
//@psx bios 0x000013F4 ZozoDIRA_func_000013F4
void ZozoDIRA_func_000013F4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x13F4)
    CD_BLOCK(ctx, 0x13F4, 0x1410) {
        CD_CHECK(open_call_frame(ctx, rom(0x13F4)));
        if (!sw(ctx, rom(0x1400), A0, SP, CALL_ARG0) || !sw(ctx, rom(0x1404), A1, SP, CALL_ARG1) ||
            !sw(ctx, rom(0x1408), A2, SP, CALL_ARG2))
            PSX_LEAVE();
        CD_CHECK(get(ctx, rom(0x140C), V1, CURRENT));
        rest(ctx);
        if (reg(ctx, V1) != OP_IDLE)
            CD_GOTO(ctx, 0x1410, 0xBFC1F3E4);
        PSX_RUN_ON(ctx, 0x1424);
    }
    PSX_RESUME(0xBFC1F3E4)
    CD_BLOCK(ctx, 0x1410, 0x1414) {
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x1414, 0xBFC1F3E8);
    }
    PSX_RESUME(0xBFC1F3E8)
    CD_BLOCK(ctx, 0x1414, 0x141C) {
        if (!lw(ctx, rom(0x1414), RA, SP, CALL_RA) || !lw(ctx, rom(0x1418), S0, SP, CALL_S0))
            PSX_LEAVE();
        PSX_RUN_ON(ctx, 0x141C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_000013F4_cont_BFC1F3E4 0x1410:0x4
//@psx bios 0x00001410 ZozoDIRA_func_000013F4_cont_BFC1F3E4
void ZozoDIRA_func_000013F4_cont_BFC1F3E4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x13F4)
    CD_BLOCK(ctx, 0x1410, 0x1414) {
        set(ctx, V0, 0);
        rest(ctx);
        PSX_JUMP(ctx, 0x1414);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_000013F4_cont_BFC1F3E8 0x1414:0x8
//@psx bios 0x00001414 ZozoDIRA_func_000013F4_cont_BFC1F3E8
void ZozoDIRA_func_000013F4_cont_BFC1F3E8(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x13F4)
    CD_BLOCK(ctx, 0x1414, 0x141C) {
        if (!lw(ctx, rom(0x1414), RA, SP, CALL_RA) || !lw(ctx, rom(0x1418), S0, SP, CALL_S0))
            PSX_LEAVE();
        PSX_RUN_ON(ctx, 0x141C);
    }
    PSX_ROUTINE_END(ctx)
}

// The calls' shared final return: the frame released in the delay slot.
//@psx routine ZozoDIRA_func_0000141C 0x141C:0x8
//@psx bios 0x0000141C ZozoDIRA_func_0000141C
void ZozoDIRA_func_0000141C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x141C)
    CD_BLOCK(ctx, 0x141C, 0x1424) {
        set(ctx, SP, reg(ctx, SP) + cdd::CALL_FRAME);
        cdd::rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A count of 0 or less is refused.
//@psx routine ZozoDIRA_func_00001424 0x1424:0x10
//@psx bios 0x00001424 ZozoDIRA_func_00001424
void ZozoDIRA_func_00001424(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1424)
    CD_BLOCK(ctx, 0x1424, 0x142C) {
        cdd::rest(ctx);
        if (static_cast<int32_t>(reg(ctx, A0)) <= 0)
            PSX_JUMP(ctx, 0x1410);
        CD_GOTO(ctx, 0x142C, 0xBFC1F400);
    }
    PSX_RESUME(0xBFC1F400)
    CD_BLOCK(ctx, 0x142C, 0x1434) {
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1434);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001424_cont_BFC1F400 0x142C:0x8
//@psx bios 0x0000142C ZozoDIRA_func_00001424_cont_BFC1F400
void ZozoDIRA_func_00001424_cont_BFC1F400(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1424)
    CD_BLOCK(ctx, 0x142C, 0x1434) {
        rest(ctx);
        PSX_RUN_ON(ctx, 0x1434);
    }
    PSX_ROUTINE_END(ctx)
}

// Words per sector from the mode (0x10 first, then 0x20); the parameters stored; Setmode sent
// when the parameter FIFO is ready. Labels 0x1454, 0x1460, 0x1464 choose and store the size.
//@psx routine ZozoDIRA_func_00001434 0x1434:0x94
//@psx bios 0x00001434 ZozoDIRA_func_00001434
//@psx cont ZozoDIRA_func_00001434 0x1434 0x143C
//@psx cont ZozoDIRA_func_00001434 0x1434 0x1454
//@psx cont ZozoDIRA_func_00001434 0x1434 0x1460
//@psx cont ZozoDIRA_func_00001434 0x1434 0x1464
//@psx cont ZozoDIRA_func_00001434 0x1434 0x14AC
void ZozoDIRA_func_00001434(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1434)
    CD_BLOCK(ctx, 0x1434, 0x143C) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_ALL, 0x143C);
    }
    PSX_RESUME(0xBFC1F410)
    CD_BLOCK(ctx, 0x143C, 0x1454) {
        CD_CHECK(lw(ctx, rom(0x143C), A2, SP, CALL_ARG2));
        set(ctx, V0, 0x246);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1464, 0xBFC1F438, 0x1454, 0xBFC1F428, (reg(ctx, A2) & 0x10) != 0);
    }
    PSX_RESUME(0xBFC1F428)
    CD_BLOCK(ctx, 0x1454, 0x1460) {
        set(ctx, V0, 0x249);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1464, 0xBFC1F438, 0x1460, 0xBFC1F434, (reg(ctx, A2) & 0x20) != 0);
    }
    PSX_RESUME(0xBFC1F434)
    CD_BLOCK(ctx, 0x1460, 0x1464) {
        set(ctx, V0, 0x200);
        rest(ctx);
        CD_GOTO(ctx, 0x1464, 0xBFC1F438);
    }
    PSX_RESUME(0xBFC1F438) // stored whether or not the FIFO is ready
    CD_BLOCK(ctx, 0x1464, 0x14AC) {
        if (!lw(ctx, rom(0x1464), A0, SP, CALL_ARG0) || !lw(ctx, rom(0x1468), A1, SP, CALL_ARG1))
            PSX_LEAVE();
        CD_CHECK(sw(ctx, rom(0x146C), ZERO, ZERO, ACKNOWLEDGED));
        CD_CHECK(sw(ctx, rom(0x1470), V0, ZERO, SECTOR_WORDS));
        CD_CHECK(sw(ctx, rom(0x1474), A0, ZERO, TRANSFER_COUNT));
        CD_CHECK(sw(ctx, rom(0x1478), A0, ZERO, DMA_COUNT));
        CD_CHECK(sw(ctx, rom(0x147C), A1, ZERO, DEST));
        CD_CHECK(sw(ctx, rom(0x1480), A2, ZERO, MODE));
        param_fifo_ready(ctx);
        rest(ctx);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1410);
        CD_GOTO(ctx, 0x14AC, 0xBFC1F480);
    }
    PSX_RESUME(0xBFC1F480)
    CD_BLOCK(ctx, 0x14AC, 0x14C8) {
        CD_CHECK(put(ctx, rom(0x14B0), V0, CURRENT, OP_READ_SETMODE));
        sb(ctx, rom(0x14B4), ZERO, S0, CD_INDEX);
        sb(ctx, rom(0x14B8), A2, S0, CD_PARAM);
        cd_write(ctx, rom(0x14C0), V0, S0, CD_COMMAND, CMD_SETMODE);
        set(ctx, V0, 1);
        rest(ctx);
        PSX_JUMP(ctx, 0x1414);
    }
    PSX_ROUTINE_END(ctx)
}

// Set mode: a0 = mode word, stored before the FIFO test; Setmode with its low byte.
//@psx routine ZozoDIRA_func_000014C8 0x14C8:0x74
//@psx bios 0x000014C8 ZozoDIRA_func_000014C8
//@psx cont ZozoDIRA_func_000014C8 0x14C8 0x14E4
void ZozoDIRA_func_000014C8(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x14C8)
    CD_BLOCK(ctx, 0x14C8, 0x14E4) {
        CD_CHECK(open_call_frame(ctx, rom(0x14C8)));
        CD_CHECK(sw(ctx, rom(0x14D4), A0, SP, CALL_ARG0));
        CD_CHECK(get(ctx, rom(0x14D8), V1, CURRENT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x14E4, 0xBFC1F4B8, 0x14F8, 0xBFC1F4CC, reg(ctx, V1) != OP_IDLE);
    }
    PSX_RESUME(0xBFC1F4B8)
    CD_BLOCK(ctx, 0x14E4, 0x14E8) {
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x14E8, 0xBFC1F4BC);
    }
    PSX_RESUME(0xBFC1F4BC)
    CD_BLOCK(ctx, 0x14E8, 0x14F8) {
        CD_CHECK(close_call_frame(ctx, rom(0x14E8)));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC1F4CC)
    CD_BLOCK(ctx, 0x14F8, 0x1500) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_ALL, 0x1500);
    }
    PSX_RESUME(0xBFC1F4D4)
    CD_BLOCK(ctx, 0x1500, 0x1524) {
        CD_CHECK(lw(ctx, rom(0x1500), A0, SP, CALL_ARG0));
        CD_CHECK(sw(ctx, rom(0x1508), A0, ZERO, MODE));
        param_fifo_ready(ctx);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x14E4, 0xBFC1F4B8, 0x1524, 0xBFC1F4F8, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1F4F8)
    CD_BLOCK_N(ctx, 0x1524, 8) {
        sb(ctx, rom(0x1524), ZERO, S0, CD_INDEX);
        sb(ctx, rom(0x1528), A0, S0, CD_PARAM);
        CD_CHECK(put(ctx, rom(0x1530), V0, CURRENT, CMD_SETMODE));
        cd_write(ctx, rom(0x1534), V0, S0, CD_COMMAND, CMD_SETMODE);
        set(ctx, V0, 1);
        rest(ctx);
        CD_GOTO(ctx, 0x14E8, 0xBFC1F4BC);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_000014C8_cont_BFC1F4BC 0x14E8:0x10
//@psx bios 0x000014E8 ZozoDIRA_func_000014C8_cont_BFC1F4BC
void ZozoDIRA_func_000014C8_cont_BFC1F4BC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x14C8)
    CD_BLOCK(ctx, 0x14E8, 0x14F8) {
        CD_CHECK(close_call_frame(ctx, rom(0x14E8)));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_000014C8_cont_BFC1F4CC 0x14F8:0x8
//@psx bios 0x000014F8 ZozoDIRA_func_000014C8_cont_BFC1F4CC
void ZozoDIRA_func_000014C8_cont_BFC1F4CC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x14C8)
    CD_BLOCK(ctx, 0x14F8, 0x1500) {
        rest(ctx);
        PSX_CALL(ctx, WITHDRAW_ALL, 0x1500);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx cont ZozoDIRA_func_000014C8 0x14C8 0x1500
//@psx cont ZozoDIRA_func_000014C8 0x14C8 0x1524
