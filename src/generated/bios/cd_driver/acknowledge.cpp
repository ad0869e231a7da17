// Acknowledge (type 3): GetlocL and GetlocP are looked at before anything is read; otherwise
// the status byte is read into s1 and the current operation decides: commands 1-0x19 through
// the ROM's command table, 0x50 brings the parked operation back, the Setloc codes go on with
// the seek, the read codes mark the read acknowledged, the Setmode codes go on with the read.
// s0 holds the I/O base, v1 the current operation.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

//@psx routine ZozoDIRA_func_00000DF0 0xDF0:0x110
//@psx bios 0x00000DF0 ZozoDIRA_func_00000DF0
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE04
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE0C
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE1C
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE24
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE34
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE50
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE60
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xE90
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEAC
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEBC
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEC4
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xECC
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xED8
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEE0
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEEC
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEF4
//@psx cont ZozoDIRA_func_00000DF0 0xDF0 0xEF8
void ZozoDIRA_func_00000DF0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xDF0)
    CD_BLOCK(ctx, 0x0DF0, 0x0E04) {
        set(ctx, S0, IO);
        CD_CHECK(get(ctx, rom(0x0DF4), V1, CURRENT));
        rest(ctx);
        if (reg(ctx, V1) == CMD_GETLOCL)
            PSX_JUMP(ctx, 0x0F10);
        CD_GOTO(ctx, 0x0E04, 0xBFC1EDD8);
    }
    PSX_RESUME(0xBFC1EDD8)
    CD_BLOCK(ctx, 0x0E04, 0x0E0C) {
        rest(ctx);
        if (reg(ctx, V1) == CMD_GETLOCP)
            PSX_JUMP(ctx, 0x0F18);
        CD_GOTO(ctx, 0x0E0C, 0xBFC1EDE0);
    }
    PSX_RESUME(0xBFC1EDE0) // the status byte, kept for the cases
    CD_BLOCK(ctx, 0x0E0C, 0x0E1C) {
        lb(ctx, S1, S0, CD_COMMAND, false);
        rest(ctx);
        if (reg(ctx, V1) == 0)
            PSX_JUMP(ctx, EPILOGUE);
        CD_GOTO(ctx, 0x0E1C, 0xBFC1EDF0);
    }
    PSX_RESUME(0xBFC1EDF0)
    CD_BLOCK(ctx, 0x0E1C, 0x0E24) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0E24, 0xBFC1EDF8, 0x0E34, 0xBFC1EE08, reg(ctx, V1) < 0x1A);
    }
    PSX_RESUME(0xBFC1EDF8) // commands 1-0x19: the case the ROM's table names
    CD_BLOCK(ctx, 0x0E24, 0x0E34) {
        set(ctx, AT, COMMAND_TABLE + 4 * (reg(ctx, V1) - 1));
        CD_CHECK(lw(ctx, rom(0x0E2C), V0, AT, 0));
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0xBFC1EE08)
    CD_BLOCK(ctx, 0x0E34, 0x0E50) {
        rest(ctx);
        if (reg(ctx, V1) == OP_RESTORE)
            PSX_JUMP(ctx, 0x10A8);
        CD_GOTO(ctx, 0x0E50, 0xBFC1EE24);
    }
    PSX_RESUME(0xBFC1EE24)
    CD_BLOCK(ctx, 0x0E50, 0x0E60) {
        set(ctx, V0, CMD_SEEKP);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0EF4, 0xBFC1EEC8, 0x0E60, 0xBFC1EE34, reg(ctx, V1) == OP_SEEKP_SETLOC);
    }
    PSX_RESUME(0xBFC1EE34)
    CD_BLOCK(ctx, 0x0E60, 0x0E90) {
        set(ctx, V0, CMD_SEEKL);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0EF4, 0xBFC1EEC8, 0x0E90, 0xBFC1EE64, reg(ctx, V1) == OP_SEEKL_SETLOC);
    }
    PSX_RESUME(0xBFC1EE64)
    CD_BLOCK(ctx, 0x0E90, 0x0EAC) {
        rest(ctx);
        if (is_event_read(reg(ctx, V1)))
            PSX_JUMP(ctx, 0x10B8);
        CD_GOTO(ctx, 0x0EAC, 0xBFC1EE80);
    }
    PSX_RESUME(0xBFC1EE80)
    CD_BLOCK(ctx, 0x0EAC, 0x0EBC) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0EE0, 0xBFC1EEB4, 0x0EBC, 0xBFC1EE90, is_buffer_read(reg(ctx, V1)));
    }
    PSX_RESUME(0xBFC1EE90)
    CD_BLOCK(ctx, 0x0EBC, 0x0EC4) {
        rest(ctx);
        if (reg(ctx, V1) == OP_EVENT_READ_SETMODE)
            PSX_JUMP(ctx, 0x10C4);
        CD_GOTO(ctx, 0x0EC4, 0xBFC1EE98);
    }
    PSX_RESUME(0xBFC1EE98)
    CD_BLOCK(ctx, 0x0EC4, 0x0ECC) {
        rest(ctx);
        if (reg(ctx, V1) == OP_READ_SETMODE)
            PSX_JUMP(ctx, 0x10C4);
        CD_GOTO(ctx, 0x0ECC, 0xBFC1EEA0);
    }
    PSX_RESUME(0xBFC1EEA0)
    CD_BLOCK(ctx, 0x0ECC, 0x0ED8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0ED8, 0xBFC1EEAC, 0x0EEC, 0xBFC1EEC0, reg(ctx, V1) == OP_SESSION_TD);
    }
    PSX_RESUME(0xBFC1EEAC) // GetTD of track 0 after SetSession: its answer has no destination
    CD_BLOCK(ctx, 0x0ED8, 0x0EE0) {
        lb(ctx, V0, S0, CD_COMMAND, false);
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1EEB4) // a buffer read's command accepted
    CD_BLOCK(ctx, 0x0EE0, 0x0EEC) {
        CD_CHECK(put(ctx, rom(0x0EE4), V0, ACKNOWLEDGED, 1));
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1EEC0) // idle: unexpected; any other code passes
    CD_BLOCK(ctx, 0x0EEC, 0x0EF4) {
        rest(ctx);
        if (reg(ctx, V1) == OP_IDLE)
            PSX_JUMP(ctx, TAIL_UNEXPECTED);
        PSX_JUMP(ctx, 0x111C);
    }
    PSX_RESUME(0xBFC1EEC8) // the seek after Setloc: the new code, read back as the command
    CD_BLOCK(ctx, 0x0EF4, 0x0EF8) {
        CD_CHECK(sw(ctx, rom(0x0EF4), V0, ZERO, CURRENT));
        CD_GOTO(ctx, 0x0EF8, 0xBFC1EECC);
    }
    PSX_RESUME(0xBFC1EECC)
    CD_BLOCK(ctx, 0x0EF8, 0x0F00) {
        sb(ctx, rom(0x0EF8), ZERO, S0, CD_INDEX);
        CD_CHECK(get(ctx, rom(0x0EFC), V0, CURRENT));
        PSX_RUN_ON(ctx, 0x0F00);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000F00 0xF00:0x10
//@psx bios 0x00000F00 ZozoDIRA_func_00000F00
void ZozoDIRA_func_00000F00(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF00)
    CD_BLOCK(ctx, 0x0F00, 0x0F0C) {
        sb(ctx, rom(0x0F00), V0, S0, CD_COMMAND);
        rest(ctx);
        CD_GOTO(ctx, 0x0F0C, 0xBFC1EEE0);
    }
    PSX_RESUME(0xBFC1EEE0)
    CD_BLOCK(ctx, 0x0F0C, 0x0F10) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000F00_cont_BFC1EEE0 0xF0C:0x4
//@psx bios 0x00000F0C ZozoDIRA_func_00000F00_cont_BFC1EEE0
void ZozoDIRA_func_00000F00_cont_BFC1EEE0(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF00)
    CD_BLOCK(ctx, 0x0F0C, 0x0F10) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// GetlocL and GetlocP: their answers have no destination. GetlocL's one byte and GetlocP's
// five are read and dropped; nothing is stored and no event delivered.
//@psx routine ZozoDIRA_func_00000F10 0xF10:0x18
//@psx bios 0x00000F10 ZozoDIRA_func_00000F10
void ZozoDIRA_func_00000F10(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF10)
    CD_BLOCK(ctx, 0x0F10, 0x0F18) {
        lb(ctx, V0, S0, CD_COMMAND, false);
        rest(ctx);
        CD_GOTO(ctx, 0x0F20, 0xBFC1EEF4);
    }
    PSX_RESUME(0xBFC1EEEC)
    CD_BLOCK_N(ctx, 0x0F18, 6) {
        for (int i = 0; i < 5; ++i)
            lb(ctx, V0, S0, CD_COMMAND, false);
        rest(ctx);
        CD_GOTO(ctx, 0x0F20, 0xBFC1EEF4);
    }
    PSX_RESUME(0xBFC1EEF4)
    CD_BLOCK(ctx, 0x0F20, 0x0F28) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000F10_cont_BFC1EEEC 0xF18:0x8
//@psx bios 0x00000F18 ZozoDIRA_func_00000F10_cont_BFC1EEEC
void ZozoDIRA_func_00000F10_cont_BFC1EEEC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF10)
    CD_BLOCK_N(ctx, 0x0F18, 6) {
        for (int i = 0; i < 5; ++i)
            lb(ctx, V0, S0, CD_COMMAND, false);
        rest(ctx);
        PSX_JUMP(ctx, 0x0F20);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000F10_cont_BFC1EEF4 0xF20:0x8
//@psx bios 0x00000F20 ZozoDIRA_func_00000F10_cont_BFC1EEF4
void ZozoDIRA_func_00000F10_cont_BFC1EEF4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF10)
    CD_BLOCK(ctx, 0x0F20, 0x0F28) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// Table case: the answer has no destination; the byte at guest address 1 is read, nothing
// stored, no event.
//@psx routine ZozoDIRA_func_00000F28 0xF28:0x8
//@psx bios 0x00000F28 ZozoDIRA_func_00000F28
void ZozoDIRA_func_00000F28(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xF28)
    CD_BLOCK(ctx, 0x0F28, 0x0F30) {
        lb(ctx, V0, ZERO, 1, false);
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// Table case: acknowledged, the operation stays; spec 0x20.
//@psx routine ZozoDIRA_func_00000F30 0xF30:0x10
//@psx bios 0x00000F30 ZozoDIRA_func_00000F30
void ZozoDIRA_func_00000F30(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xF30)
    CD_BLOCK(ctx, 0x0F30, 0x0F40) {
        CD_CHECK(cdd::put(ctx, rom(0x0F34), V0, cdd::ACKNOWLEDGED, 1));
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::TAIL_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

// Table case of Getstat: the status byte to the caller's byte; idle; spec 0x20.
//@psx routine ZozoDIRA_func_00000F40 0xF40:0x10
//@psx bios 0x00000F40 ZozoDIRA_func_00000F40
void ZozoDIRA_func_00000F40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xF40)
    CD_BLOCK(ctx, 0x0F40, 0x0F50) {
        CD_CHECK(cdd::get(ctx, rom(0x0F40), V0, cdd::STATUS_DEST));
        sb(ctx, rom(0x0F48), S1, V0, 0);
        set(ctx, V1, 0);
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::TAIL_IDLE_COMPLETE);
    }
    PSX_ROUTINE_END(ctx)
}

// Table case: the parked operation back, with spec 0x20.
//@psx routine ZozoDIRA_func_00000F50 0xF50:0x10
//@psx bios 0x00000F50 ZozoDIRA_func_00000F50
void ZozoDIRA_func_00000F50(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xF50)
    CD_BLOCK(ctx, 0x0F50, 0x0F58) {
        cdd::rest(ctx);
        PSX_CALL(ctx, cdd::RESTORE_PARKED, 0x0F58);
    }
    PSX_RESUME(0xBFC1EF2C)
    CD_BLOCK(ctx, 0x0F58, 0x0F60) {
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000F50_cont_BFC1EF2C 0xF58:0x8
//@psx bios 0x00000F58 ZozoDIRA_func_00000F50_cont_BFC1EF2C
void ZozoDIRA_func_00000F50_cont_BFC1EF2C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xF50)
    CD_BLOCK(ctx, 0x0F58, 0x0F60) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}
