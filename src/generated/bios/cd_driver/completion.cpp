// Completion (type 2): the status byte is dropped and the current operation decides, compared
// in the order 0x1A; 0x1B and up (0xDDD, 0xFFFF, 0xCCC, else); 0x12; 0x13-0x19; below 0x12.
// Then the completion tails (idle and spec 0x20; the start-up result; error and spec 0x8000)
// and the session step. s0 holds the I/O base, v1 the current operation.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

//@psx routine ZozoDIRA_func_00000CC0 0xCC0:0xC
//@psx bios 0x00000CC0 ZozoDIRA_func_00000CC0
void ZozoDIRA_func_00000CC0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xCC0)
    CD_BLOCK(ctx, 0x0CC0, 0x0CCC) {
        set(ctx, S0, IO);
        lb(ctx, V0, S0, CD_COMMAND, false);
        rest(ctx);
        PSX_RUN_ON(ctx, 0x0CCC);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000CCC 0xCCC:0x34
//@psx bios 0x00000CCC ZozoDIRA_func_00000CCC
//@psx cont ZozoDIRA_func_00000CCC 0xCCC 0xCDC
//@psx cont ZozoDIRA_func_00000CCC 0xCCC 0xCE4
void ZozoDIRA_func_00000CCC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xCCC)
    CD_BLOCK(ctx, 0x0CCC, 0x0CDC) {
        CD_CHECK(get(ctx, rom(0x0CCC), V1, CURRENT));
        rest(ctx);
        if (reg(ctx, V1) == CMD_GETID)
            PSX_JUMP(ctx, 0x0D00);
        CD_GOTO(ctx, 0x0CDC, 0xBFC1ECB0);
    }
    PSX_RESUME(0xBFC1ECB0)
    CD_BLOCK(ctx, 0x0CDC, 0x0CE4) {
        rest(ctx);
        if (reg(ctx, V1) >= 0x1B)
            PSX_JUMP(ctx, 0x0D1C);
        CD_GOTO(ctx, 0x0CE4, 0xBFC1ECB8);
    }
    PSX_RESUME(0xBFC1ECB8)
    CD_BLOCK(ctx, 0x0CE4, 0x0CEC) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_SETSESSION)
            PSX_JUMP(ctx, 0x0D50);
        CD_GOTO(ctx, 0x0CEC, 0xBFC1ECC0);
    }
    PSX_RESUME(0xBFC1ECC0)
    CD_BLOCK(ctx, 0x0CEC, 0x0CF8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0CF8, 0xBFC1ECCC, 0x0CFC, 0xBFC1ECD0, reg(ctx, V1) >= CMD_GETTN);
    }
    PSX_RESUME(0xBFC1ECCC) // 0x13-0x19: SeekL and SeekP end a parked read with events or a play
    CD_BLOCK(ctx, 0x0CF8, 0x0CFC) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_SEEKL || reg(ctx, V1) == CMD_SEEKP)
            PSX_JUMP(ctx, 0x0D80);
        set(ctx, V1, 0);
        PSX_JUMP(ctx, cdd::TAIL_IDLE_COMPLETE);
    }
    PSX_RESUME(0xBFC1ECD0) // below 0x12: Stop and Pause likewise
    CD_BLOCK(ctx, 0x0CFC, 0x0D00) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_STOP || reg(ctx, V1) == CMD_PAUSE)
            PSX_JUMP(ctx, 0x0D80);
        set(ctx, V1, 0);
        PSX_JUMP(ctx, cdd::TAIL_IDLE_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000CCC_cont_BFC1ECC0 0xCEC:0xC
//@psx bios 0x00000CEC ZozoDIRA_func_00000CCC_cont_BFC1ECC0
void ZozoDIRA_func_00000CCC_cont_BFC1ECC0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xCCC)
    CD_BLOCK(ctx, 0x0CEC, 0x0CF8) {
        rest(ctx);
        if (reg(ctx, V1) >= CMD_GETTN)
            PSX_JUMP(ctx, 0x0CF8);
        PSX_JUMP(ctx, 0x0CFC);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000CCC_cont_BFC1ECCC 0xCF8:0x4
//@psx bios 0x00000CF8 ZozoDIRA_func_00000CCC_cont_BFC1ECCC
void ZozoDIRA_func_00000CCC_cont_BFC1ECCC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xCCC)
    CD_BLOCK(ctx, 0x0CF8, 0x0CFC) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_SEEKL || reg(ctx, V1) == CMD_SEEKP)
            PSX_JUMP(ctx, 0x0D80);
        set(ctx, V1, 0);
        PSX_JUMP(ctx, TAIL_IDLE_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000CCC_cont_BFC1ECD0 0xCFC:0x4
//@psx bios 0x00000CFC ZozoDIRA_func_00000CCC_cont_BFC1ECD0
void ZozoDIRA_func_00000CCC_cont_BFC1ECD0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xCCC)
    CD_BLOCK(ctx, 0x0CFC, 0x0D00) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_STOP || reg(ctx, V1) == CMD_PAUSE)
            PSX_JUMP(ctx, 0x0D80);
        set(ctx, V1, 0);
        PSX_JUMP(ctx, TAIL_IDLE_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

// GetID's answer has no destination: its one byte is read and dropped, no event.
//@psx routine ZozoDIRA_func_00000D00 0xD00:0x8
//@psx bios 0x00000D00 ZozoDIRA_func_00000D00
void ZozoDIRA_func_00000D00(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xD00)
    CD_BLOCK(ctx, 0x0D00, 0x0D08) {
        lb(ctx, V0, S0, cdd::CD_COMMAND, false);
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// 0x0D08 idle and spec 0x20 (v1 = 0); 0x0D0C current := v0 and 0x20; 0x0D10 spec 0x20; the
// high codes; 0x0D48 start-up result := v1 (base v0 = 0); the session step (GetTD of track 0,
// recovery when the FIFO is not ready; 0x0D74 writes the command byte: the low byte of v0);
// the end of Stop, Pause and the seeks; the recovery Init's completion; 0x0DE0 current := v0
// and spec 0x8000 (v1 = 0).
//@psx routine ZozoDIRA_func_00000D08 0xD08:0xE8
//@psx bios 0x00000D08 ZozoDIRA_func_00000D08
void ZozoDIRA_func_00000D08(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xD08)
    CD_BLOCK(ctx, 0x0D08, 0x0D0C) {
        set(ctx, V0, OP_IDLE);
        rest(ctx);
        CD_GOTO(ctx, 0x0D0C, 0xBFC1ECE0);
    }
    PSX_RESUME(0xBFC1ECE0)
    CD_BLOCK(ctx, 0x0D0C, 0x0D10) {
        CD_CHECK(sw(ctx, rom(0x0D0C), V0, V1, CURRENT));
        CD_GOTO(ctx, 0x0D10, 0xBFC1ECE4);
    }
    PSX_RESUME(0xBFC1ECE4)
    CD_BLOCK(ctx, 0x0D10, 0x0D1C) {
        set(ctx, A1, SPEC_COMPLETE);
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_RESUME(0xBFC1ECF0) // 0x1B and up
    CD_BLOCK(ctx, 0x0D1C, 0x0D24) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0DC0, 0xBFC1ED94, 0x0D24, 0xBFC1ECF8, reg(ctx, V1) == OP_RECOVERY_INIT);
    }
    PSX_RESUME(0xBFC1ECF8)
    CD_BLOCK(ctx, 0x0D24, 0x0D30) {
        rest(ctx);
        if (reg(ctx, V1) == OP_IDLE)
            PSX_JUMP(ctx, TAIL_UNEXPECTED);
        CD_GOTO(ctx, 0x0D30, 0xBFC1ED04);
    }
    PSX_RESUME(0xBFC1ED04)
    CD_BLOCK(ctx, 0x0D30, 0x0D38) {
        set(ctx, V1, reg(ctx, V1) == OP_STARTUP_INIT ? 1 : 0);
        rest(ctx);
        if (reg(ctx, V1) == 0)
            PSX_JUMP(ctx, TAIL_IDLE_COMPLETE);
        CD_GOTO(ctx, 0x0D38, 0xBFC1ED0C);
    }
    PSX_RESUME(0xBFC1ED0C) // the start-up Init completed
    CD_BLOCK(ctx, 0x0D38, 0x0D40) {
        CD_CHECK(put(ctx, rom(0x0D3C), V0, CURRENT, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x0D40, 0xBFC1ED14);
    }
    PSX_RESUME(0xBFC1ED14)
    CD_BLOCK(ctx, 0x0D40, 0x0D48) {
        set(ctx, V1, 1);
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x0D48, 0xBFC1ED1C);
    }
    PSX_RESUME(0xBFC1ED1C)
    CD_BLOCK(ctx, 0x0D48, 0x0D50) {
        CD_CHECK(sw(ctx, rom(0x0D48), V1, V0, INIT_RESULT));
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1ED24) // session step: GetTD of track 0
    CD_BLOCK(ctx, 0x0D50, 0x0D64) {
        lb(ctx, V0, S0, CD_INDEX, false);
        set(ctx, V0, reg(ctx, V0) & STATUS_PARAM_READY);
        rest(ctx);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1070);
        CD_GOTO(ctx, 0x0D64, 0xBFC1ED38);
    }
    PSX_RESUME(0xBFC1ED38)
    CD_BLOCK(ctx, 0x0D64, 0x0D74) {
        CD_CHECK(put(ctx, rom(0x0D68), V0, CURRENT, OP_SESSION_TD));
        sb(ctx, rom(0x0D6C), ZERO, S0, CD_INDEX);
        sb(ctx, rom(0x0D70), ZERO, S0, CD_PARAM);
        rest(ctx);
        CD_GOTO(ctx, 0x0D74, 0xBFC1ED48);
    }
    PSX_RESUME(0xBFC1ED48) // the command byte, always the last write
    CD_BLOCK(ctx, 0x0D74, 0x0D80) {
        sb(ctx, rom(0x0D74), V0, S0, CD_COMMAND);
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1ED54) // Stop, Pause, SeekL, SeekP: a parked read with events or play is dropped
    CD_BLOCK(ctx, 0x0D80, 0x0D90) {
        CD_CHECK(get(ctx, rom(0x0D80), V0, PARKED));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0DA8, 0xBFC1ED7C, 0x0D90, 0xBFC1ED64, reg(ctx, V0) == OP_EVENT_READN);
    }
    PSX_RESUME(0xBFC1ED64)
    CD_BLOCK(ctx, 0x0D90, 0x0D98) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0DA8, 0xBFC1ED7C, 0x0D98, 0xBFC1ED6C, reg(ctx, V0) == OP_EVENT_READS);
    }
    PSX_RESUME(0xBFC1ED6C)
    CD_BLOCK(ctx, 0x0D98, 0x0DA8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0DA8, 0xBFC1ED7C, 0x0DB4, 0xBFC1ED88, is_play(reg(ctx, V0)));
    }
    PSX_RESUME(0xBFC1ED7C)
    CD_BLOCK(ctx, 0x0DA8, 0x0DB4) {
        CD_CHECK(put(ctx, rom(0x0DAC), V0, PARKED, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x0DB4, 0xBFC1ED88);
    }
    PSX_RESUME(0xBFC1ED88)
    CD_BLOCK(ctx, 0x0DB4, 0x0DC0) {
        set(ctx, V1, 0);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_IDLE_COMPLETE);
    }
    PSX_RESUME(0xBFC1ED94) // the recovery Init completed: the error is reported
    CD_BLOCK(ctx, 0x0DC0, 0x0DC8) {
        CD_CHECK(sw(ctx, rom(0x0DC0), ZERO, ZERO, RECOVERING));
        rest(ctx);
        CD_GOTO(ctx, 0x0DC8, 0xBFC1ED9C);
    }
    PSX_RESUME(0xBFC1ED9C)
    CD_BLOCK(ctx, 0x0DC8, 0x0DD4) {
        set(ctx, V0, OP_IDLE);
        rest(ctx);
        CD_GOTO(ctx, 0x0DD4, 0xBFC1EDA8);
    }
    PSX_RESUME(0xBFC1EDA8)
    CD_BLOCK(ctx, 0x0DD4, 0x0DE0) {
        set(ctx, V1, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x0DE0, 0xBFC1EDB4);
    }
    PSX_RESUME(0xBFC1EDB4)
    CD_BLOCK(ctx, 0x0DE0, 0x0DF0) {
        CD_CHECK(sw(ctx, rom(0x0DE0), V0, V1, CURRENT));
        set(ctx, A1, SPEC_ERROR);
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000D08_cont_BFC1ECE0 0xD0C:0x4
//@psx bios 0x00000D0C ZozoDIRA_func_00000D08_cont_BFC1ECE0
void ZozoDIRA_func_00000D08_cont_BFC1ECE0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xD08)
    CD_BLOCK(ctx, 0x0D0C, 0x0D10) {
        CD_CHECK(sw(ctx, rom(0x0D0C), V0, V1, CURRENT));
        PSX_JUMP(ctx, TAIL_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000D08_cont_BFC1ECE4 0xD10:0xC
//@psx bios 0x00000D10 ZozoDIRA_func_00000D08_cont_BFC1ECE4
void ZozoDIRA_func_00000D08_cont_BFC1ECE4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xD08)
    CD_BLOCK(ctx, 0x0D10, 0x0D1C) {
        set(ctx, A1, SPEC_COMPLETE);
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_ROUTINE_END(ctx)
}

// The later resume points of the completion tails.
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD1C
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD24
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD30
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD38
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD40
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD48
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD50
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD64
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD74
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD80
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD90
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xD98
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDA8
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDB4
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDC0
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDC8
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDD4
//@psx cont ZozoDIRA_func_00000D08 0xD08 0xDE0
