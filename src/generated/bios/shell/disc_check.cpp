// The disc check's two decisions: the volume descriptor check (INT2 in state 9), which seeks
// the root directory, and the name search over its first sector (INT2 in state 13), whose loop
// body lies in the check's code. Both run in the service step's frame (s0 = the variable page,
// s3 = the record pointer p, s4 = the end bound, s5 = found) and leave through the epilogue.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t EPILOGUE = 0x80030E78, RESTART = 0x800310FC, BODY = 0x800311F0, SEARCH_HEAD = 0x80031270,
                   SEARCH_END = 0x80031288, A0_VECTOR = 0xA0, A0_COMPARE = 0x18;
constexpr int16_t SECTOR = 0x3D90, ROOT_LOCATION_LO = SECTOR + 158, ROOT_LOCATION_HI = SECTOR + 160;
constexpr int16_t NAME_9 = 0x34E8, NAME_12 = 0x34F4;
constexpr uint32_t SECTOR_BUFFER = 0x80043D90, SECTOR_BYTES = 0x800;
constexpr uint32_t LEAD_IN = 150, SECTORS_PER_MINUTE = 4500, SECTORS_PER_SECOND = 75, SECTORS_PER_TEN = 750;
constexpr uint32_t CMD_SETLOC = 0x02;

// bnez divisor, past the trap; divu (delay slot): true when the divisor is not zero.
inline bool guarded_divu(CPUState* ctx, uint32_t dividend, uint32_t divisor)
{
    steps(ctx, 1);
    divu(ctx, dividend, divisor);
    return reg(ctx, divisor) != 0;
}

// break 7 after a zero divisor (never reached: the divisors are constants).
[[noreturn]] inline void divide_trap(CPUState* ctx, uint32_t pc)
{
    steps(ctx, 1);
    psx_break(ctx, BREAK_DIV_ZERO, pc);
}

} // namespace

// Volume descriptor check: bytes 1-6 "CD001", 1, then Setloc of the root directory's extent.
//@psx routine ZozoDIRA_func_1FC0B594
//@psx bios 0x1FC0B594 ZozoDIRA_func_1FC0B594
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5A4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5B4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5C4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5D4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5E4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5F4
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B5FC
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B604
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B60C
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B630
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B634
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B648
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B64C
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B660
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B664
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B674
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B678
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B68C
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B690
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B6A8
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B6AC
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B6F0
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B700
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B714
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B71C
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B728
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B73C
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B740
//@psx cont ZozoDIRA_func_1FC0B594 0x1FC0B594 0xBFC0B758
void ZozoDIRA_func_1FC0B594(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B594)
    PSX_BLOCK(ctx, 0x80031094, 4) {
        lb(ctx, V0, S0, SECTOR + 1, false);
        rest(ctx);                                      // li v1, 'C'; bne; nop
        set(ctx, V1, 0x43);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5A4);
    }
    PSX_RESUME(0xBFC0B5A4)
    PSX_BLOCK(ctx, 0x800310A4, 4) {
        lb(ctx, V0, S0, SECTOR + 2, false);
        rest(ctx);
        set(ctx, V1, 0x44);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5B4);
    }
    PSX_RESUME(0xBFC0B5B4)
    PSX_BLOCK(ctx, 0x800310B4, 4) {
        lb(ctx, V0, S0, SECTOR + 3, false);
        rest(ctx);
        set(ctx, V1, 0x30);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5C4);
    }
    PSX_RESUME(0xBFC0B5C4)
    PSX_BLOCK(ctx, 0x800310C4, 4) {
        lb(ctx, V0, S0, SECTOR + 4, false);
        rest(ctx);
        set(ctx, V1, 0x30);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5D4);
    }
    PSX_RESUME(0xBFC0B5D4)
    PSX_BLOCK(ctx, 0x800310D4, 4) {
        lb(ctx, V0, S0, SECTOR + 5, false);
        rest(ctx);
        set(ctx, V1, 0x31);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5E4);
    }
    PSX_RESUME(0xBFC0B5E4)
    PSX_BLOCK(ctx, 0x800310E4, 4) {
        lb(ctx, V0, S0, SECTOR + 6, false);
        rest(ctx);
        set(ctx, V1, 0x01);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B5FC, 0xBFC0B5F4);
    }
    PSX_RESUME(0xBFC0B5F4)
    PSX_BLOCK(ctx, 0x800310F4, 2) {
        rest(ctx);                                      // b seek; nop
        PSX_GOTO(ctx, 0xBFC0B60C);
    }
    PSX_RESUME(0xBFC0B5FC)                              // restart: state 1, retry pending
    PSX_BLOCK(ctx, 0x800310FC, 2) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        if (!sw(ctx, 0x80031100, V0, S0, CD_STATE))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B604)
    PSX_BLOCK(ctx, 0x80031104, 2) {
        steps(ctx, 1);                                  // j epilogue
        if (!sw(ctx, 0x80031108, V0, S0, CD_RETRY_DELAY))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC0B60C)                              // Setloc of the root extent + 150, in BCD;
    PSX_BLOCK(ctx, 0x8003110C, 9) {                     // each division guarded against a zero divisor
        if (!lh(ctx, 0x8003110C, V0, S0, ROOT_LOCATION_LO, false) ||
            !lh(ctx, 0x80031110, V1, S0, ROOT_LOCATION_HI, false))
            PSX_LEAVE();
        steps(ctx, 5);                                  // nop; sll; or; addiu 150; li a0, 4500
        set(ctx, V0, (reg(ctx, V0) | reg(ctx, V1) << 16) + LEAD_IN);
        set(ctx, A0, SECTORS_PER_MINUTE);
        const bool nonzero = guarded_divu(ctx, V0, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B634, 0xBFC0B630);
    }
    PSX_RESUME(0xBFC0B630)
    PSX_BLOCK(ctx, 0x80031130, 1) {
        divide_trap(ctx, 0x80031130);
    }
    PSX_RESUME(0xBFC0B634)
    PSX_BLOCK(ctx, 0x80031134, 5) {
        mflo(ctx, A1);                                  // minute
        mfhi(ctx, A2);                                  // r
        steps(ctx, 1);
        set(ctx, A0, SECTORS_PER_SECOND);
        const bool nonzero = guarded_divu(ctx, A2, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B64C, 0xBFC0B648);
    }
    PSX_RESUME(0xBFC0B648)
    PSX_BLOCK(ctx, 0x80031148, 1) {
        divide_trap(ctx, 0x80031148);
    }
    PSX_RESUME(0xBFC0B64C)
    PSX_BLOCK(ctx, 0x8003114C, 5) {
        mflo(ctx, A3);                                  // second
        mfhi(ctx, T0);                                  // sector
        steps(ctx, 1);
        set(ctx, A0, SECTORS_PER_TEN);
        const bool nonzero = guarded_divu(ctx, A2, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B664, 0xBFC0B660);
    }
    PSX_RESUME(0xBFC0B660)
    PSX_BLOCK(ctx, 0x80031160, 1) {
        divide_trap(ctx, 0x80031160);
    }
    PSX_RESUME(0xBFC0B664)
    PSX_BLOCK(ctx, 0x80031164, 4) {
        mflo(ctx, T1);                                  // tens of the second
        steps(ctx, 1);
        set(ctx, A0, 10);
        const bool nonzero = guarded_divu(ctx, A3, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B678, 0xBFC0B674);
    }
    PSX_RESUME(0xBFC0B674)
    PSX_BLOCK(ctx, 0x80031174, 1) {
        divide_trap(ctx, 0x80031174);
    }
    PSX_RESUME(0xBFC0B678)
    PSX_BLOCK(ctx, 0x80031178, 5) {
        mfhi(ctx, T2);                                  // ones of the second
        steps(ctx, 2);                                  // sll t1, t1, 4; or t1, t1, t2
        set(ctx, T1, reg(ctx, T1) << 4 | reg(ctx, T2));
        const bool nonzero = guarded_divu(ctx, A1, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B690, 0xBFC0B68C);
    }
    PSX_RESUME(0xBFC0B68C)
    PSX_BLOCK(ctx, 0x8003118C, 1) {
        divide_trap(ctx, 0x8003118C);
    }
    PSX_RESUME(0xBFC0B690)
    PSX_BLOCK(ctx, 0x80031190, 6) {
        mflo(ctx, T2);
        mfhi(ctx, T3);
        steps(ctx, 2);                                  // sll t2, t2, 4; or a1, t2, t3
        set(ctx, A1, reg(ctx, T2) << 4 | reg(ctx, T3));
        const bool nonzero = guarded_divu(ctx, T0, A0);
        PSX_BRANCH(ctx, nonzero, 0xBFC0B6AC, 0xBFC0B6A8);
    }
    PSX_RESUME(0xBFC0B6A8)
    PSX_BLOCK(ctx, 0x800311A8, 1) {
        divide_trap(ctx, 0x800311A8);
    }
    PSX_RESUME(0xBFC0B6AC)
    PSX_BLOCK(ctx, 0x800311AC, 14) {
        mflo(ctx, T2);
        mfhi(ctx, T3);
        steps(ctx, 3);                                  // sll t2, t2, 4; or t0, t2, t3; lui a0, 0x1F80
        set(ctx, T0, reg(ctx, T2) << 4 | reg(ctx, T3));
        set(ctx, A0, IO_PAGE);
        sb(ctx, 0x800311C0, ZERO, A0, CD_INDEX);
        sb(ctx, 0x800311C4, A1, A0, CD_REG2);
        sb(ctx, 0x800311C8, T1, A0, CD_REG2);
        sb(ctx, 0x800311CC, T0, A0, CD_REG2);
        steps(ctx, 1);
        set(ctx, V0, CMD_SETLOC);
        sb(ctx, 0x800311D4, V0, A0, CD_REG1);
        steps(ctx, 2);                                  // li v0, 10; j epilogue
        set(ctx, V0, 10);
        if (!sw(ctx, 0x800311E0, V0, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC0B6F0)                              // name search body: identifier length
    PSX_BLOCK(ctx, 0x800311F0, 4) {
        lb(ctx, V0, S3, 32, false);
        rest(ctx);                                      // li v1, 9; bne; addiu a0, s3, 33
        set(ctx, V1, 9);
        set(ctx, A0, reg(ctx, S3) + 33);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B71C, 0xBFC0B700);
    }
    PSX_RESUME(0xBFC0B700)
    PSX_BLOCK(ctx, 0x80031200, 5) {
        rest(ctx);                                      // a1 = name 9; li a2, 9; jal 0xA0; li t1, 0x18
        set(ctx, A1, VAR_PAGE + static_cast<uint32_t>(NAME_9));
        set(ctx, A2, 9);
        set(ctx, T1, A0_COMPARE);
        PSX_CALL(ctx, A0_VECTOR, 0x80031214);
    }
    PSX_RESUME(0xBFC0B714)
    PSX_BLOCK(ctx, 0x80031214, 2) {
        rest(ctx);                                      // b advance; sltiu s5, v0, 1
        set(ctx, S5, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_GOTO(ctx, 0xBFC0B740);
    }
    PSX_RESUME(0xBFC0B71C)
    PSX_BLOCK(ctx, 0x8003121C, 3) {
        rest(ctx);                                      // li v1, 12; bne; nop
        set(ctx, V1, 12);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0B740, 0xBFC0B728);
    }
    PSX_RESUME(0xBFC0B728)
    PSX_BLOCK(ctx, 0x80031228, 5) {
        rest(ctx);
        set(ctx, A1, VAR_PAGE + static_cast<uint32_t>(NAME_12));
        set(ctx, A2, 12);
        set(ctx, T1, A0_COMPARE);
        PSX_CALL(ctx, A0_VECTOR, 0x8003123C);
    }
    PSX_RESUME(0xBFC0B73C)
    PSX_BLOCK(ctx, 0x8003123C, 1) {
        rest(ctx);                                      // sltiu s5, v0, 1
        set(ctx, S5, reg(ctx, V0) == 0 ? 1 : 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B740)                              // p += the record length; on while p < end
    PSX_BLOCK(ctx, 0x80031240, 6) {
        lb(ctx, V0, S3, 0, false);
        rest(ctx);                                      // nop; addu; sltu; bnez; nop
        set(ctx, S3, reg(ctx, S3) + reg(ctx, V0));
        set(ctx, V0, reg(ctx, S3) < reg(ctx, S4) ? 1 : 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, SEARCH_HEAD, 0xBFC0B758);
    }
    PSX_RESUME(0xBFC0B758)
    PSX_BLOCK(ctx, 0x80031258, 2) {
        rest(ctx);
        PSX_JUMP(ctx, SEARCH_END);
    }
    PSX_ROUTINE_END(ctx)
}

// Name search set-up and loop head: records of the first root-directory sector until a zero
// length byte or the end bound; state 14 once a name matched, else a restart.
//@psx routine ZozoDIRA_func_1FC0B760
//@psx bios 0x1FC0B760 ZozoDIRA_func_1FC0B760
//@psx cont ZozoDIRA_func_1FC0B760 0x1FC0B760 0xBFC0B770
//@psx cont ZozoDIRA_func_1FC0B760 0x1FC0B760 0xBFC0B780
//@psx cont ZozoDIRA_func_1FC0B760 0x1FC0B760 0xBFC0B788
//@psx cont ZozoDIRA_func_1FC0B760 0x1FC0B760 0xBFC0B790
void ZozoDIRA_func_1FC0B760(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B760)
    PSX_BLOCK(ctx, 0x80031260, 4) {
        rest(ctx);                                      // lui/addiu s3; addiu s4, s3, 0x800; move s5, zero
        set(ctx, S3, SECTOR_BUFFER);
        set(ctx, S4, SECTOR_BUFFER + SECTOR_BYTES);
        set(ctx, S5, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B770)
    PSX_BLOCK(ctx, 0x80031270, 4) {
        lb(ctx, V0, S3, 0, false);
        rest(ctx);                                      // nop; beqz v0, end; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0B788, 0xBFC0B780);
    }
    PSX_RESUME(0xBFC0B780)
    PSX_BLOCK(ctx, 0x80031280, 2) {
        rest(ctx);                                      // beqz s5, body; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, S5) == 0, BODY, 0xBFC0B788);
    }
    PSX_RESUME(0xBFC0B788)
    PSX_BLOCK(ctx, 0x80031288, 2) {
        rest(ctx);                                      // beqz s5, restart; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, S5) == 0, RESTART, 0xBFC0B790);
    }
    PSX_RESUME(0xBFC0B790)
    PSX_BLOCK(ctx, 0x80031290, 3) {
        steps(ctx, 2);                                  // li v0, 14; j epilogue
        set(ctx, V0, 14);
        if (!sw(ctx, 0x80031298, V0, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}
