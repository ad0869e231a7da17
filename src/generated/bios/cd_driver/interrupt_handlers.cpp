// The driver's two verifier and handler pairs of interrupt chain 0 (DMA records sectors, the CD
// verifier acknowledges the controller and dispatches by response type), and the data-end and
// error type routines.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

// DMA verifier: counts one sector on any DMA interrupt and delivers spec 0x10 when the count
// reaches exactly 0. Returns 1 when it took the interrupt.
//@psx routine ZozoDIRA_func_00000978 0x978:0x9C
//@psx bios 0x00000978 ZozoDIRA_func_00000978
//@psx cont ZozoDIRA_func_00000978 0x978 0x990
//@psx cont ZozoDIRA_func_00000978 0x978 0x9A4
//@psx cont ZozoDIRA_func_00000978 0x978 0x9D8
//@psx cont ZozoDIRA_func_00000978 0x978 0x9F8
//@psx cont ZozoDIRA_func_00000978 0x978 0xA08
//@psx cont ZozoDIRA_func_00000978 0x978 0xA0C
void ZozoDIRA_func_00000978(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x978)
    CD_BLOCK(ctx, 0x0978, 0x0990) {
        set(ctx, SP, reg(ctx, SP) - CALL_FRAME);
        CD_CHECK(sw(ctx, rom(0x097C), RA, SP, CALL_RA));
        set(ctx, V1, IO_UNCACHED);
        CD_CHECK(lw(ctx, rom(0x0984), V0, V1, I_MASK));
        set(ctx, V0, reg(ctx, V0) & IRQ_DMA);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0A08, 0xBFC1E9DC, 0x0990, 0xBFC1E964, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1E964)
    CD_BLOCK(ctx, 0x0990, 0x09A4) {
        CD_CHECK(lw(ctx, rom(0x0990), V0, V1, I_STAT));
        set(ctx, V0, reg(ctx, V0) & IRQ_DMA);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0A08, 0xBFC1E9DC, 0x09A4, 0xBFC1E978, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1E978) // acknowledge channel 3's flag, whichever channel it was; count the sector
    CD_BLOCK(ctx, 0x09A4, 0x09D8) {
        set(ctx, A0, IO);
        CD_CHECK(lw(ctx, rom(0x09A8), V0, A0, DICR));
        set(ctx, V0, (reg(ctx, V0) & DICR_KEEP) | DICR_ACK_CH3);
        CD_CHECK(sw(ctx, rom(0x09B8), V0, A0, DICR));
        CD_CHECK(get(ctx, rom(0x09BC), V0, DMA_COUNT));
        set(ctx, V0, reg(ctx, V0) - 1);
        CD_CHECK(sw(ctx, rom(0x09C8), V0, ZERO, DMA_COUNT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x09F8, 0xBFC1E9CC, 0x09D8, 0xBFC1E9AC, reg(ctx, V0) != 0);
    }
    PSX_RESUME(0xBFC1E9AC)
    CD_BLOCK(ctx, 0x09D8, 0x09F8) {
        event_args(ctx, SPEC_DMA_DONE, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x09F8);
    }
    PSX_RESUME(0xBFC1E9CC)
    CD_BLOCK(ctx, 0x09F8, 0x0A08) {
        CD_CHECK(lw(ctx, rom(0x09F8), RA, SP, CALL_RA));
        set(ctx, V0, 1);
        rest(ctx);
        CD_GOTO(ctx, 0x0A0C, 0xBFC1E9E0);
    }
    PSX_RESUME(0xBFC1E9DC)
    CD_BLOCK(ctx, 0x0A08, 0x0A0C) {
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x0A0C, 0xBFC1E9E0);
    }
    PSX_RESUME(0xBFC1E9E0)
    CD_BLOCK(ctx, 0x0A0C, 0x0A14) {
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace cdd {

// A handler's end: with its exit flag set, acknowledge the line in I_STAT and leave the
// exception through B0:17 (return point at_return, never reached); else return.
static void handler_exit_args(CPUState* ctx, uint32_t ack)
{
    set(ctx, V1, IO_UNCACHED);
    set(ctx, V0, ack);
    set(ctx, T1, B0_RETURN_FROM_EXCEPTION);
}

} // namespace cdd

//@psx routine ZozoDIRA_func_00000A14 0xA14:0x3C
//@psx bios 0x00000A14 ZozoDIRA_func_00000A14
//@psx cont ZozoDIRA_func_00000A14 0xA14 0xA28
void ZozoDIRA_func_00000A14(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xA14)
    CD_BLOCK(ctx, 0x0A14, 0x0A28) {
        set(ctx, SP, reg(ctx, SP) - CALL_FRAME);
        CD_CHECK(sw(ctx, rom(0x0A18), RA, SP, CALL_RA));
        CD_CHECK(get(ctx, rom(0x0A1C), V0, CD_EXIT_FLAG));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0A48, 0xBFC1EA1C, 0x0A28, 0xBFC1E9FC, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1E9FC)
    CD_BLOCK(ctx, 0x0A28, 0x0A48) {
        handler_exit_args(ctx, ~IRQ_CD);
        CD_CHECK(sw(ctx, rom(0x0A30), V0, V1, I_STAT));
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x0A48);
    }
    PSX_RESUME(0xBFC1EA1C)
    CD_BLOCK(ctx, 0x0A48, 0x0A50) {
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000A14_cont_BFC1EA1C 0xA48:0x8
//@psx bios 0x00000A48 ZozoDIRA_func_00000A14_cont_BFC1EA1C
void ZozoDIRA_func_00000A14_cont_BFC1EA1C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xA14)
    CD_BLOCK(ctx, 0x0A48, 0x0A50) {
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000A50 0xA50:0x3C
//@psx bios 0x00000A50 ZozoDIRA_func_00000A50
//@psx cont ZozoDIRA_func_00000A50 0xA50 0xA64
void ZozoDIRA_func_00000A50(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xA50)
    CD_BLOCK(ctx, 0x0A50, 0x0A64) {
        set(ctx, SP, reg(ctx, SP) - CALL_FRAME);
        CD_CHECK(sw(ctx, rom(0x0A54), RA, SP, CALL_RA));
        CD_CHECK(get(ctx, rom(0x0A58), V0, DMA_EXIT_FLAG));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0A84, 0xBFC1EA58, 0x0A64, 0xBFC1EA38, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1EA38)
    CD_BLOCK(ctx, 0x0A64, 0x0A84) {
        handler_exit_args(ctx, ~IRQ_DMA);
        CD_CHECK(sw(ctx, rom(0x0A6C), V0, V1, I_STAT));
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x0A84);
    }
    PSX_RESUME(0xBFC1EA58)
    CD_BLOCK(ctx, 0x0A84, 0x0A8C) {
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000A50_cont_BFC1EA58 0xA84:0x8
//@psx bios 0x00000A84 ZozoDIRA_func_00000A50_cont_BFC1EA58
void ZozoDIRA_func_00000A50_cont_BFC1EA58(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xA50)
    CD_BLOCK(ctx, 0x0A84, 0x0A8C) {
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace cdd {

// Four zero words to guest address 0 after an acknowledge.
static bool clear_word_zero(CPUState* ctx, uint32_t pc)
{
    for (uint32_t i = 0; i < 4; ++i)
        if (!sw(ctx, pc + 4 * i, ZERO, ZERO, 0))
            return false;
    return true;
}

} // namespace cdd

// CD verifier: reads and acknowledges the controller's flags, then opens the type routines'
// frame and jumps to the routine of the response type named by the ROM's type table. Leaves
// through the error routine's two exits (0x12B0 result 1, 0x12B4 result in v0).
//@psx routine ZozoDIRA_func_00000A8C 0xA8C:0xF0
//@psx bios 0x00000A8C ZozoDIRA_func_00000A8C
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xAA4
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xAB8
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xADC
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xAF8
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xB0C
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xB38
//@psx cont ZozoDIRA_func_00000A8C 0xA8C 0xB58
void ZozoDIRA_func_00000A8C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xA8C)
    CD_BLOCK(ctx, 0x0A8C, 0x0AA4) {
        set(ctx, V1, IO_UNCACHED);
        CD_CHECK(lw(ctx, rom(0x0A90), V0, V1, I_MASK));
        set(ctx, V0, reg(ctx, V0) & IRQ_CD);
        rest(ctx);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, VERIFIER_EXIT);
        CD_GOTO(ctx, 0x0AA4, 0xBFC1EA78);
    }
    PSX_RESUME(0xBFC1EA78)
    CD_BLOCK(ctx, 0x0AA4, 0x0AB8) {
        CD_CHECK(lw(ctx, rom(0x0AA4), V0, V1, I_STAT));
        set(ctx, V0, reg(ctx, V0) & IRQ_CD);
        rest(ctx);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, VERIFIER_EXIT);
        CD_GOTO(ctx, 0x0AB8, 0xBFC1EA8C);
    }
    PSX_RESUME(0xBFC1EA8C) // the flag byte, kept in 0x5EE0; v0 = 1 from the branch's delay slot
    CD_BLOCK(ctx, 0x0AB8, 0x0ADC) {
        set(ctx, A0, IO);
        select_bank(ctx, rom(0x0AC0), V0, A0, 1);
        lb(ctx, V0, A0, CD_REQUEST, false);
        sb(ctx, rom(0x0ACC), V0, ZERO, IRQ_FLAGS);
        set(ctx, V1, reg(ctx, V0) & 7);
        set(ctx, V0, 1);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0AF8, 0xBFC1EACC, 0x0ADC, 0xBFC1EAB0, reg(ctx, V1) == 0);
    }
    PSX_RESUME(0xBFC1EAB0) // acknowledge the response type
    CD_BLOCK(ctx, 0x0ADC, 0x0AF8) {
        sb(ctx, rom(0x0ADC), V0, A0, CD_INDEX);
        cd_write(ctx, rom(0x0AE4), V0, A0, CD_REQUEST, 7);
        CD_CHECK(clear_word_zero(ctx, rom(0x0AE8)));
        rest(ctx);
        CD_GOTO(ctx, 0x0AF8, 0xBFC1EACC);
    }
    PSX_RESUME(0xBFC1EACC)
    CD_BLOCK(ctx, 0x0AF8, 0x0B0C) {
        lb(ctx, V0, ZERO, IRQ_FLAGS, false);
        set(ctx, V0, reg(ctx, V0) & 0x18);
        set(ctx, V1, 1);
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x0B38, 0xBFC1EB0C, 0x0B0C, 0xBFC1EAE0, reg(ctx, V0) == 0);
    }
    PSX_RESUME(0xBFC1EAE0) // acknowledge the further flags
    CD_BLOCK(ctx, 0x0B0C, 0x0B38) {
        sb(ctx, rom(0x0B0C), V1, A0, CD_INDEX);
        lb(ctx, V0, ZERO, IRQ_FLAGS, false);
        set(ctx, V0, reg(ctx, V0) & 0x18);
        sb(ctx, rom(0x0B1C), V0, A0, CD_REQUEST);
        CD_CHECK(clear_word_zero(ctx, rom(0x0B20)));
        rest(ctx);
        CD_GOTO(ctx, 0x0B38, 0xBFC1EB0C);
    }
    PSX_RESUME(0xBFC1EB0C) // types 0, 6 and 7 have no routine
    CD_BLOCK(ctx, 0x0B38, 0x0B58) {
        lb(ctx, V0, ZERO, IRQ_FLAGS, false);
        set(ctx, V0, ((reg(ctx, V0) & 7) - 1) & 0xFF);
        set(ctx, V1, reg(ctx, V0) < 5 ? 1 : 0);
        set(ctx, V0, reg(ctx, V0) << 2);
        rest(ctx);
        if (reg(ctx, V1) == 0)
            PSX_JUMP(ctx, VERIFIER_EXIT_TRUE);
        CD_GOTO(ctx, 0x0B58, 0xBFC1EB2C);
    }
    PSX_RESUME(0xBFC1EB2C)
    CD_BLOCK(ctx, 0x0B58, 0x0B7C) {
        set(ctx, AT, (TYPE_TABLE + 0x5F90) + reg(ctx, V0));
        CD_CHECK(lw(ctx, rom(0x0B60), V0, AT, -0x5F90));
        set(ctx, SP, reg(ctx, SP) - TYPE_FRAME);
        if (!sw(ctx, rom(0x0B68), RA, SP, TYPE_RA) || !sw(ctx, rom(0x0B6C), S1, SP, TYPE_S1) ||
            !sw(ctx, rom(0x0B70), S0, SP, TYPE_S0))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// Data end (type 4): a counted read gets spec 0x80 while sectors were outstanding, then 0x200,
// and ends; a read with events ends with 0x200; play and forward get 0x80 alone and end. The
// working copy W of the current operation is v0.
//@psx routine ZozoDIRA_func_00001128 0x1128:0xF4
//@psx bios 0x00001128 ZozoDIRA_func_00001128
//@psx cont ZozoDIRA_func_00001128 0x1128 0x113C
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1148
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1158
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1160
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1174
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1188
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1198
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11A0
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11A8
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11B8
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11C0
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11C8
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11D8
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11EC
//@psx cont ZozoDIRA_func_00001128 0x1128 0x11F8
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1200
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1208
//@psx cont ZozoDIRA_func_00001128 0x1128 0x1210
void ZozoDIRA_func_00001128(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1128)
    CD_BLOCK(ctx, 0x1128, 0x113C) { // a counted read parked or current?
        CD_CHECK(get(ctx, rom(0x1128), V1, PARKED));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1160, 0xBFC1F134, 0x113C, 0xBFC1F110, reg(ctx, V1) == OP_READN);
    }
    PSX_RESUME(0xBFC1F110)
    CD_BLOCK(ctx, 0x113C, 0x1148) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1160, 0xBFC1F134, 0x1148, 0xBFC1F11C, reg(ctx, V1) == OP_READS);
    }
    PSX_RESUME(0xBFC1F11C)
    CD_BLOCK(ctx, 0x1148, 0x1158) {
        CD_CHECK(get(ctx, rom(0x1148), V0, CURRENT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1160, 0xBFC1F134, 0x1158, 0xBFC1F12C, reg(ctx, V0) == OP_READN);
    }
    PSX_RESUME(0xBFC1F12C)
    CD_BLOCK(ctx, 0x1158, 0x1160) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1160, 0xBFC1F134, 0x11B8, 0xBFC1F18C, reg(ctx, V0) == OP_READS);
    }
    PSX_RESUME(0xBFC1F134) // sectors outstanding?
    CD_BLOCK(ctx, 0x1160, 0x1174) {
        CD_CHECK(get(ctx, rom(0x1160), V0, DMA_COUNT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1174, 0xBFC1F148, 0x1188, 0xBFC1F15C, static_cast<int32_t>(reg(ctx, V0)) > 0);
    }
    PSX_RESUME(0xBFC1F148)
    CD_BLOCK(ctx, 0x1174, 0x1188) {
        event_args(ctx, SPEC_DATA_END, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x1188);
    }
    PSX_RESUME(0xBFC1F15C)
    CD_BLOCK(ctx, 0x1188, 0x1198) {
        CD_CHECK(get(ctx, rom(0x1188), V0, CURRENT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11A0, 0xBFC1F174, 0x1198, 0xBFC1F16C, reg(ctx, V0) == OP_READN);
    }
    PSX_RESUME(0xBFC1F16C)
    CD_BLOCK(ctx, 0x1198, 0x11A0) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11A0, 0xBFC1F174, 0x11A8, 0xBFC1F17C, reg(ctx, V0) == OP_READS);
    }
    PSX_RESUME(0xBFC1F174) // the counted read was current: idle, W = idle
    CD_BLOCK(ctx, 0x11A0, 0x11A8) {
        CD_CHECK(put(ctx, rom(0x11A0), V0, CURRENT, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x11C8, 0xBFC1F19C);
    }
    PSX_RESUME(0xBFC1F17C) // it was parked: drop it
    CD_BLOCK(ctx, 0x11A8, 0x11B8) {
        CD_CHECK(put(ctx, rom(0x11A8), V1, PARKED, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x11B8, 0xBFC1F18C);
    }
    PSX_RESUME(0xBFC1F18C) // a read with events ends here
    CD_BLOCK(ctx, 0x11B8, 0x11C0) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11D8, 0xBFC1F1AC, 0x11C0, 0xBFC1F194, reg(ctx, V0) == OP_EVENT_READN);
    }
    PSX_RESUME(0xBFC1F194)
    CD_BLOCK(ctx, 0x11C0, 0x11C8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11D8, 0xBFC1F1AC, 0x11C8, 0xBFC1F19C, reg(ctx, V0) == OP_EVENT_READS);
    }
    PSX_RESUME(0xBFC1F19C) // a parked read with events is dropped
    CD_BLOCK(ctx, 0x11C8, 0x11D8) {
        CD_CHECK(get(ctx, rom(0x11C8), V1, PARKED));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11F8, 0xBFC1F1CC, 0x11EC, 0xBFC1F1C0, reg(ctx, V1) == OP_EVENT_READN);
    }
    PSX_RESUME(0xBFC1F1AC)
    CD_BLOCK(ctx, 0x11D8, 0x11EC) {
        CD_CHECK(put(ctx, rom(0x11D8), V1, CURRENT, OP_IDLE));
        rest(ctx);
        PSX_JUMP(ctx, TAIL_UNEXPECTED);
    }
    PSX_RESUME(0xBFC1F1C0)
    CD_BLOCK(ctx, 0x11EC, 0x11F8) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x11F8, 0xBFC1F1CC, 0x1200, 0xBFC1F1D4, reg(ctx, V1) == OP_EVENT_READS);
    }
    PSX_RESUME(0xBFC1F1CC)
    CD_BLOCK(ctx, 0x11F8, 0x1200) {
        CD_CHECK(put(ctx, rom(0x11F8), V1, PARKED, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x1200, 0xBFC1F1D4);
    }
    PSX_RESUME(0xBFC1F1D4) // play or forward: spec 0x80 alone
    CD_BLOCK(ctx, 0x1200, 0x1208) {
        event_args(ctx, SPEC_DATA_END, B0_DELIVER_EVENT);
        rest(ctx);
        if (reg(ctx, V0) != CMD_PLAY && reg(ctx, V0) != CMD_FORWARD)
            PSX_JUMP(ctx, TAIL_UNEXPECTED);
        CD_GOTO(ctx, 0x1208, 0xBFC1F1DC);
    }
    PSX_RESUME(0xBFC1F1DC)
    CD_BLOCK(ctx, 0x1208, 0x1210) {
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x1210);
    }
    PSX_RESUME(0xBFC1F1E4)
    CD_BLOCK(ctx, 0x1210, 0x121C) {
        CD_CHECK(put(ctx, rom(0x1218), V0, CURRENT, OP_IDLE));
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// Error (type 5): the two response bytes are kept; a start-up Init's error becomes its result
// 2, a first error sends a recovery Init, a second gives up with spec 0x8000 and idle. The
// verifier's exits lie at its end.
//@psx routine ZozoDIRA_func_0000121C 0x121C:0xA0
//@psx bios 0x0000121C ZozoDIRA_func_0000121C
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x124C
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x1254
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x1264
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x128C
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x1294
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x12A0
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x12B0
//@psx cont ZozoDIRA_func_0000121C 0x121C 0x12B4
void ZozoDIRA_func_0000121C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x121C)
    CD_BLOCK(ctx, 0x121C, 0x124C) {
        set(ctx, A0, IO);
        lb(ctx, V0, A0, CD_COMMAND, false);
        sb(ctx, rom(0x1228), V0, ZERO, ERROR_STATUS);
        lb(ctx, V0, A0, CD_COMMAND, false);
        sb(ctx, rom(0x1234), V0, ZERO, ERROR_CODE);
        CD_CHECK(get(ctx, rom(0x1238), V1, CURRENT));
        // No handling of its own for GetID: it goes on as any other operation.
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1264, 0xBFC1F238, 0x124C, 0xBFC1F220, reg(ctx, V1) == CMD_GETID);
    }
    PSX_RESUME(0xBFC1F220)
    CD_BLOCK(ctx, 0x124C, 0x1254) {
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1254, 0xBFC1F228, 0x1264, 0xBFC1F238, reg(ctx, V1) == OP_STARTUP_INIT);
    }
    PSX_RESUME(0xBFC1F228) // the start-up Init failed: its result word := 2, no event
    CD_BLOCK(ctx, 0x1254, 0x1264) {
        set(ctx, V1, 2);
        set(ctx, V0, 0);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_INIT_RESULT);
    }
    PSX_RESUME(0xBFC1F238)
    CD_BLOCK(ctx, 0x1264, 0x128C) {
        CD_CHECK(get(ctx, rom(0x1264), V0, RECOVERING));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x1294, 0xBFC1F268, 0x128C, 0xBFC1F260, reg(ctx, V0) != 0);
    }
    PSX_RESUME(0xBFC1F260) // first error: recovery Init
    CD_BLOCK_N(ctx, 0x128C, 11) {
        CD_CHECK(put(ctx, rom(0x128C), V0, RECOVERING, 1));
        CD_CHECK(put(ctx, rom(0x1294), V0, PARKED, OP_IDLE));
        select_bank(ctx, rom(0x1298), V0, A0, 0);
        cd_write(ctx, rom(0x12A0), V0, A0, CD_COMMAND, CMD_INIT);
        CD_CHECK(put(ctx, rom(0x12A8), V0, CURRENT, OP_RECOVERY_INIT));
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC1F268) // second error: give up
    CD_BLOCK(ctx, 0x1294, 0x12A0) {
        CD_CHECK(sw(ctx, rom(0x1294), ZERO, ZERO, RECOVERING));
        CD_CHECK(put(ctx, rom(0x129C), V0, PARKED, OP_IDLE));
        rest(ctx);
        CD_GOTO(ctx, 0x12A0, 0xBFC1F274);
    }
    PSX_RESUME(0xBFC1F274)
    CD_BLOCK(ctx, 0x12A0, 0x12B0) {
        set(ctx, V0, OP_IDLE);
        set(ctx, V1, 0);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_ERROR);
    }
    PSX_RESUME(0xBFC1F284)
    CD_BLOCK(ctx, 0x12B0, 0x12B4) {
        set(ctx, V0, 1);
        rest(ctx);
        CD_GOTO(ctx, 0x12B4, 0xBFC1F288);
    }
    PSX_RESUME(0xBFC1F288)
    CD_BLOCK(ctx, 0x12B4, 0x12BC) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
