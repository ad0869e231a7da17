// Commands sent from inside the acknowledge handler: the track-time walk (GetTN's answer starts
// it, each GetTD answer asks for the next track), the recovery Init when the parameter FIFO is
// not ready, the return of a parked operation, and ReadN or ReadS after Setmode. The walk's
// entries lie at guest address 3t (minute) and 3t + 1 (second) for track t. s0 holds the I/O
// base, v1 the current operation.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

namespace cdd {

constexpr uint32_t bcd_to_plain(uint32_t bcd) { return (bcd >> 4) * 10 + (bcd & 0xF); }
constexpr uint32_t plain_to_bcd(uint32_t n) { return (n / 10) * 16 + n % 10; }

} // namespace cdd

// One GetTD answer: the two bytes to track n - 1's entry (n = 0x5EE3); past the last track the
// walk ends with spec 0x20, else GetTD of track n.
//@psx routine ZozoDIRA_func_00000F60 0xF60:0x90
//@psx bios 0x00000F60 ZozoDIRA_func_00000F60
//@psx cont ZozoDIRA_func_00000F60 0xF60 0xFA0
//@psx cont ZozoDIRA_func_00000F60 0xF60 0xFB4
//@psx cont ZozoDIRA_func_00000F60 0xF60 0xFD4
//@psx cont ZozoDIRA_func_00000F60 0xF60 0xFD8
void ZozoDIRA_func_00000F60(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF60)
    CD_BLOCK(ctx, 0x0F60, 0x0FA0) {
        lb(ctx, A0, ZERO, NEXT_TRACK, false);
        set(ctx, A2, 3 * (reg(ctx, A0) - 1));
        lb(ctx, V0, S0, CD_COMMAND, false);
        sb(ctx, rom(0x0F78), V0, A2, 0);
        lb(ctx, V0, S0, CD_COMMAND, false);
        sb(ctx, rom(0x0F84), V0, A2, 1);
        lb(ctx, V1, ZERO, LAST_TRACK, false);
        rest(ctx);
        if (reg(ctx, V1) < reg(ctx, A0)) {
            set(ctx, V1, 0);
            PSX_JUMP(ctx, TAIL_IDLE_COMPLETE);
        }
        CD_GOTO(ctx, 0x0FA0, 0xBFC1EF74);
    }
    PSX_RESUME(0xBFC1EF74)
    CD_BLOCK(ctx, 0x0FA0, 0x0FB4) {
        lb(ctx, V0, S0, CD_INDEX, false);
        set(ctx, V0, reg(ctx, V0) & STATUS_PARAM_READY);
        rest(ctx);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1070);
        CD_GOTO(ctx, 0x0FB4, 0xBFC1EF88);
    }
    PSX_RESUME(0xBFC1EF88)
    CD_BLOCK(ctx, 0x0FB4, 0x0FD4) {
        sb(ctx, rom(0x0FB4), ZERO, S0, CD_INDEX);
        set(ctx, V0, reg(ctx, A0) + 1);
        sb(ctx, rom(0x0FBC), V0, ZERO, NEXT_TRACK);
        set(ctx, V0, plain_to_bcd(reg(ctx, A0) & 0xFF));
        sb(ctx, rom(0x0FD0), V0, S0, CD_PARAM);
        rest(ctx);
        CD_GOTO(ctx, 0x0FD4, 0xBFC1EFA8);
    }
    PSX_RESUME(0xBFC1EFA8)
    CD_BLOCK(ctx, 0x0FD4, 0x0FD8) {
        set(ctx, V0, CMD_GETTD);
        rest(ctx);
        CD_GOTO(ctx, 0x0FD8, 0xBFC1EFAC);
    }
    PSX_RESUME(0xBFC1EFAC)
    CD_BLOCK(ctx, 0x0FD8, 0x0FF0) {
        CD_CHECK(sw(ctx, rom(0x0FD8), V0, ZERO, CURRENT));
        rest(ctx);
        PSX_RUN_ON(ctx, 0x0FF0);
    }
    PSX_ROUTINE_END(ctx)
}

// On to the command-write tail.
//@psx routine ZozoDIRA_func_00000FF0 0xFF0:0x8
//@psx bios 0x00000FF0 ZozoDIRA_func_00000FF0
void ZozoDIRA_func_00000FF0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xFF0)
    CD_BLOCK(ctx, 0x0FF0, 0x0FF8) {
        cdd::rest(ctx);
        PSX_JUMP(ctx, 0x0D74);
    }
    PSX_ROUTINE_END(ctx)
}

// Table case: the answer has no destination; one byte after the status is read and dropped,
// nothing stored, no event.
//@psx routine ZozoDIRA_func_00000FF8 0xFF8:0x8
//@psx bios 0x00000FF8 ZozoDIRA_func_00000FF8
void ZozoDIRA_func_00000FF8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xFF8)
    CD_BLOCK(ctx, 0x0FF8, 0x1000) {
        lb(ctx, V0, S0, cdd::CD_COMMAND, false);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1000);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001000 0x1000:0x4
//@psx bios 0x00001000 ZozoDIRA_func_00001000
void ZozoDIRA_func_00001000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1000)
    CD_BLOCK(ctx, 0x1000, 0x1004) {
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1004);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001004 0x1004:0x4
//@psx bios 0x00001004 ZozoDIRA_func_00001004
void ZozoDIRA_func_00001004(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1004)
    CD_BLOCK_N(ctx, 0x1004, 2) {
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// GetTN's answer starts the walk: first and last track (BCD) kept as plain numbers; GetTD of
// the first track with its byte as received. One routine per step, each running on.
//@psx routine ZozoDIRA_func_00001008 0x1008:0x8
//@psx bios 0x00001008 ZozoDIRA_func_00001008
void ZozoDIRA_func_00001008(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1008)
    CD_BLOCK(ctx, 0x1008, 0x1010) {
        lb(ctx, A0, S0, cdd::CD_COMMAND, false);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1010);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001010 0x1010:0x8
//@psx bios 0x00001010 ZozoDIRA_func_00001010
void ZozoDIRA_func_00001010(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1010)
    CD_BLOCK(ctx, 0x1010, 0x1018) {
        lb(ctx, A1, S0, cdd::CD_COMMAND, false);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1018);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001018 0x1018:0x4
//@psx bios 0x00001018 ZozoDIRA_func_00001018
void ZozoDIRA_func_00001018(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1018)
    CD_BLOCK(ctx, 0x1018, 0x101C) {
        set(ctx, V0, reg(ctx, A0) >> 4);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x101C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000101C 0x101C:0x4
//@psx bios 0x0000101C ZozoDIRA_func_0000101C
void ZozoDIRA_func_0000101C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x101C)
    CD_BLOCK(ctx, 0x101C, 0x1020) {
        set(ctx, V0, reg(ctx, V0) * 10);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1020);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001020 0x1020:0x10
//@psx bios 0x00001020 ZozoDIRA_func_00001020
void ZozoDIRA_func_00001020(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1020)
    CD_BLOCK(ctx, 0x1020, 0x1030) {
        set(ctx, V0, reg(ctx, V0) + (reg(ctx, A0) & 0xF));
        sb(ctx, rom(0x102C), V0, ZERO, cdd::FIRST_TRACK);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x1030);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001030 0x1030:0xC
//@psx bios 0x00001030 ZozoDIRA_func_00001030
void ZozoDIRA_func_00001030(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1030)
    CD_BLOCK(ctx, 0x1030, 0x103C) {
        set(ctx, V1, cdd::bcd_to_plain(reg(ctx, A1)));
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x103C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000103C 0x103C:0x4
//@psx bios 0x0000103C ZozoDIRA_func_0000103C
void ZozoDIRA_func_0000103C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x103C)
    CD_BLOCK(ctx, 0x103C, 0x1040) {
        sb(ctx, rom(0x103C), V1, ZERO, cdd::LAST_TRACK);
        PSX_RUN_ON(ctx, 0x1040);
    }
    PSX_ROUTINE_END(ctx)
}

// Parameter FIFO ready: send (0x1080); else the first track is kept as the next and the drive
// recovers (runs on into 0x1060).
//@psx routine ZozoDIRA_func_00001040 0x1040:0x20
//@psx bios 0x00001040 ZozoDIRA_func_00001040
void ZozoDIRA_func_00001040(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1040)
    CD_BLOCK(ctx, 0x1040, 0x1060) {
        lb(ctx, V0, S0, cdd::CD_INDEX, false);
        set(ctx, V0, reg(ctx, V0) & cdd::STATUS_PARAM_READY);
        cdd::rest(ctx);
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, 0x1080);
        PSX_RUN_ON(ctx, 0x1060);
    }
    PSX_ROUTINE_END(ctx)
}

// 0x1060 the walk's next track := the first; 0x1070 the recovery Init (returns to 0x1078);
// 0x1080 GetTD of the first track; 0x10A8 the parked operation back (returns to 0x10B0);
// 0x10B8 a read with events acknowledged; 0x10C4 ReadN or ReadS after Setmode: F6/FB for a
// buffer read, E6/EB for one with events.
//@psx routine ZozoDIRA_func_00001060 0x1060:0x90
//@psx bios 0x00001060 ZozoDIRA_func_00001060
//@psx cont ZozoDIRA_func_00001060 0x1060 0x106C
//@psx cont ZozoDIRA_func_00001060 0x1060 0x1070
//@psx cont ZozoDIRA_func_00001060 0x1060 0x1078
//@psx cont ZozoDIRA_func_00001060 0x1060 0x1080
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10A8
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10B0
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10B8
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10C4
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10E0
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10E8
//@psx cont ZozoDIRA_func_00001060 0x1060 0x10EC
void ZozoDIRA_func_00001060(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1060)
    CD_BLOCK(ctx, 0x1060, 0x106C) {
        lb(ctx, V0, ZERO, FIRST_TRACK, false);
        sb(ctx, rom(0x1068), V0, ZERO, NEXT_TRACK);
        rest(ctx);
        CD_GOTO(ctx, 0x106C, 0xBFC1F040);
    }
    PSX_RESUME(0xBFC1F040)
    CD_BLOCK(ctx, 0x106C, 0x1070) {
        rest(ctx);
        CD_GOTO(ctx, 0x1070, 0xBFC1F044);
    }
    PSX_RESUME(0xBFC1F044) // recovery: the parameter FIFO is not ready
    CD_BLOCK(ctx, 0x1070, 0x1078) {
        rest(ctx);
        PSX_CALL(ctx, RECOVERY_INIT, 0x1078);
    }
    PSX_RESUME(0xBFC1F04C)
    CD_BLOCK(ctx, 0x1078, 0x1080) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1F054)
    CD_BLOCK(ctx, 0x1080, 0x10A8) {
        sb(ctx, rom(0x1080), ZERO, S0, CD_INDEX);
        lb(ctx, V0, ZERO, FIRST_TRACK, false);
        set(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, rom(0x108C), V0, ZERO, NEXT_TRACK);
        sb(ctx, rom(0x1090), A0, S0, CD_PARAM);
        CD_CHECK(put(ctx, rom(0x1098), V0, CURRENT, CMD_GETTD));
        rest(ctx);
        PSX_JUMP(ctx, 0x0D74);
    }
    PSX_RESUME(0xBFC1F07C)
    CD_BLOCK(ctx, 0x10A8, 0x10B0) {
        rest(ctx);
        PSX_CALL(ctx, RESTORE_PARKED, 0x10B0);
    }
    PSX_RESUME(0xBFC1F084)
    CD_BLOCK(ctx, 0x10B0, 0x10B8) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1F08C) // a read with events accepted
    CD_BLOCK(ctx, 0x10B8, 0x10C4) {
        CD_CHECK(put(ctx, rom(0x10BC), V0, ACKNOWLEDGED, 1));
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1F098) // bit 8 of the mode chooses ReadS
    CD_BLOCK(ctx, 0x10C4, 0x10E0) {
        sb(ctx, rom(0x10C4), ZERO, S0, CD_INDEX);
        CD_CHECK(get(ctx, rom(0x10C8), V0, MODE));
        set(ctx, V0, reg(ctx, V0) & 0x100);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x10E8, 0xBFC1F0BC, 0x10E0, 0xBFC1F0B4, reg(ctx, V0) != 0);
    }
    PSX_RESUME(0xBFC1F0B4) // ReadN: F6 after the buffer read's Setmode, E6 after the other
    CD_BLOCK(ctx, 0x10E0, 0x10E8) {
        set(ctx, A0, CMD_READN);
        rest(ctx);
        if (reg(ctx, V1) == OP_READ_SETMODE)
            PSX_JUMP(ctx, 0x10F8);
        PSX_JUMP(ctx, 0x1100);
    }
    PSX_RESUME(0xBFC1F0BC) // ReadS
    CD_BLOCK(ctx, 0x10E8, 0x10EC) {
        set(ctx, A0, CMD_READS);
        rest(ctx);
        CD_GOTO(ctx, 0x10EC, 0xBFC1F0C0);
    }
    PSX_RESUME(0xBFC1F0C0)
    CD_BLOCK(ctx, 0x10EC, 0x10F0) {
        rest(ctx);
        PSX_RUN_ON(ctx, 0x10F0);
    }
    PSX_ROUTINE_END(ctx)
}

// The read's code (0x10F0 ReadS: EB, or FB at 0x1108; 0x10F8 F6; 0x1100 E6), then at 0x110C
// the code stored and the command written; 0x111C a plain end of the acknowledge handler.
//@psx routine ZozoDIRA_func_000010F0 0x10F0:0x34
//@psx bios 0x000010F0 ZozoDIRA_func_000010F0
//@psx cont ZozoDIRA_func_000010F0 0x10F0 0x10F8
//@psx cont ZozoDIRA_func_000010F0 0x10F0 0x1100
//@psx cont ZozoDIRA_func_000010F0 0x10F0 0x1108
//@psx cont ZozoDIRA_func_000010F0 0x10F0 0x110C
void ZozoDIRA_func_000010F0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x10F0)
    CD_BLOCK(ctx, 0x10F0, 0x10F8) {
        set(ctx, V0, OP_EVENT_READS);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1108, 0xBFC1F0DC, 0x110C, 0xBFC1F0E0, reg(ctx, V1) == OP_READ_SETMODE);
    }
    PSX_RESUME(0xBFC1F0CC)
    CD_BLOCK(ctx, 0x10F8, 0x1100) {
        set(ctx, V0, OP_READN);
        rest(ctx);
        CD_GOTO(ctx, 0x110C, 0xBFC1F0E0);
    }
    PSX_RESUME(0xBFC1F0D4)
    CD_BLOCK(ctx, 0x1100, 0x1108) {
        set(ctx, V0, OP_EVENT_READN);
        rest(ctx);
        CD_GOTO(ctx, 0x110C, 0xBFC1F0E0);
    }
    PSX_RESUME(0xBFC1F0DC)
    CD_BLOCK(ctx, 0x1108, 0x110C) {
        set(ctx, V0, OP_READS);
        rest(ctx);
        CD_GOTO(ctx, 0x110C, 0xBFC1F0E0);
    }
    PSX_RESUME(0xBFC1F0E0)
    CD_BLOCK(ctx, 0x110C, 0x111C) {
        CD_CHECK(sw(ctx, rom(0x110C), V0, ZERO, CURRENT));
        sb(ctx, rom(0x1110), A0, S0, CD_COMMAND);
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1F0F0)
    CD_BLOCK(ctx, 0x111C, 0x1124) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_000010F0_cont_BFC1F0F0 0x111C:0x8
//@psx bios 0x0000111C ZozoDIRA_func_000010F0_cont_BFC1F0F0
void ZozoDIRA_func_000010F0_cont_BFC1F0F0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x10F0)
    CD_BLOCK(ctx, 0x111C, 0x1124) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}
