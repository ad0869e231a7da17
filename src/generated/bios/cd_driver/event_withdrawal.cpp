// Stale CD events withdrawn before a command (B0:20 for each spec, the last as a tail call),
// the recovery Init, and the return of a parked operation with its completion event.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

namespace cdd {

// One withdrawal call: a0 = s1 OR 3, a1 = spec, jalr s0 with t1 = 0x20 in its delay slot.
static void withdraw_args(CPUState* ctx, uint32_t spec)
{
    set(ctx, A0, reg(ctx, S1) | 3);
    set(ctx, A1, spec);
    set(ctx, T1, B0_WITHDRAW_EVENT);
}

// Opens the 32-byte frame (ra, s1, s0) and loads s1 = 0xF0000000, s0 = the B0 vector.
static bool open_withdraw_frame(CPUState* ctx, uint32_t pc)
{
    set(ctx, SP, reg(ctx, SP) - TYPE_FRAME);
    if (!sw(ctx, pc + 4, RA, SP, TYPE_RA) || !sw(ctx, pc + 8, S1, SP, TYPE_S1) || !sw(ctx, pc + 12, S0, SP, TYPE_S0))
        return false;
    set(ctx, S1, EVENT_CLASS_HIGH);
    set(ctx, S0, VECTOR_B0);
    return true;
}

// Restores ra, s1, s0; the caller releases the frame in the tail call's delay slot.
static bool close_withdraw_frame(CPUState* ctx, uint32_t pc)
{
    set(ctx, T9, reg(ctx, S0));
    return lw(ctx, pc, RA, SP, TYPE_RA) && lw(ctx, pc + 4, S1, SP, TYPE_S1) && lw(ctx, pc + 8, S0, SP, TYPE_S0);
}

} // namespace cdd

// Withdraws specs 0x20, 0x80, 0x8000, 0x100 and 0x200; 0x40 and 0x10 stay delivered.
//@psx routine ZozoDIRA_func_000006F8 0x6F8:0x14
//@psx bios 0x000006F8 ZozoDIRA_func_000006F8
void ZozoDIRA_func_000006F8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x6F8)
    CD_BLOCK(ctx, 0x06F8, 0x070C) {
        CD_CHECK(cdd::open_withdraw_frame(ctx, rom(0x06F8)));
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x070C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000070C 0x70C:0x68
//@psx bios 0x0000070C ZozoDIRA_func_0000070C
void ZozoDIRA_func_0000070C(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x70C)
    CD_BLOCK(ctx, 0x070C, 0x0720) {
        withdraw_args(ctx, SPEC_COMPLETE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0720);
    }
    PSX_RESUME(0xBFC1E6F4)
    CD_BLOCK(ctx, 0x0720, 0x0730) {
        withdraw_args(ctx, SPEC_DATA_END);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0730);
    }
    PSX_RESUME(0xBFC1E704)
    CD_BLOCK(ctx, 0x0730, 0x0740) {
        withdraw_args(ctx, SPEC_ERROR);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0740);
    }
    PSX_RESUME(0xBFC1E714)
    CD_BLOCK(ctx, 0x0740, 0x0750) {
        withdraw_args(ctx, SPEC_STALE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0750);
    }
    PSX_RESUME(0xBFC1E724) // the last one as a tail call, the frame released in its delay slot
    CD_BLOCK(ctx, 0x0750, 0x0774) {
        withdraw_args(ctx, SPEC_UNEXPECTED);
        CD_CHECK(close_withdraw_frame(ctx, rom(0x0758)));
        set(ctx, SP, reg(ctx, SP) + TYPE_FRAME);
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    PSX_ROUTINE_END(ctx)
}

// Own copies of the withdrawal calls from their return points.
//@psx routine ZozoDIRA_func_0000070C_cont_BFC1E6F4 0x720:0x10
//@psx bios 0x00000720 ZozoDIRA_func_0000070C_cont_BFC1E6F4
void ZozoDIRA_func_0000070C_cont_BFC1E6F4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x70C)
    CD_BLOCK(ctx, 0x0720, 0x0730) {
        withdraw_args(ctx, SPEC_DATA_END);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0730);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000070C_cont_BFC1E704 0x730:0x10
//@psx bios 0x00000730 ZozoDIRA_func_0000070C_cont_BFC1E704
void ZozoDIRA_func_0000070C_cont_BFC1E704(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x70C)
    CD_BLOCK(ctx, 0x0730, 0x0740) {
        withdraw_args(ctx, SPEC_ERROR);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0740);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000070C_cont_BFC1E714 0x740:0x10
//@psx bios 0x00000740 ZozoDIRA_func_0000070C_cont_BFC1E714
void ZozoDIRA_func_0000070C_cont_BFC1E714(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x70C)
    CD_BLOCK(ctx, 0x0740, 0x0750) {
        withdraw_args(ctx, SPEC_STALE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x0750);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx cont ZozoDIRA_func_0000070C 0x70C 0x750

// Withdraws every spec: 0x40, 0x10, 0x20, 0x80, 0x8000, 0x100 and 0x200.
//@psx routine ZozoDIRA_func_00000774 0x774:0x8C
//@psx bios 0x00000774 ZozoDIRA_func_00000774
//@psx cont ZozoDIRA_func_00000774 0x774 0x79C
//@psx cont ZozoDIRA_func_00000774 0x774 0x7AC
//@psx cont ZozoDIRA_func_00000774 0x774 0x7BC
//@psx cont ZozoDIRA_func_00000774 0x774 0x7CC
//@psx cont ZozoDIRA_func_00000774 0x774 0x7DC
//@psx cont ZozoDIRA_func_00000774 0x774 0x7EC
void ZozoDIRA_func_00000774(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x774)
    CD_BLOCK(ctx, 0x0774, 0x079C) {
        CD_CHECK(open_withdraw_frame(ctx, rom(0x0774)));
        withdraw_args(ctx, SPEC_DATA_READY);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x079C);
    }
    PSX_RESUME(0xBFC1E770)
    CD_BLOCK(ctx, 0x079C, 0x07AC) {
        withdraw_args(ctx, SPEC_DMA_DONE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x07AC);
    }
    PSX_RESUME(0xBFC1E780)
    CD_BLOCK(ctx, 0x07AC, 0x07BC) {
        withdraw_args(ctx, SPEC_COMPLETE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x07BC);
    }
    PSX_RESUME(0xBFC1E790)
    CD_BLOCK(ctx, 0x07BC, 0x07CC) {
        withdraw_args(ctx, SPEC_DATA_END);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x07CC);
    }
    PSX_RESUME(0xBFC1E7A0)
    CD_BLOCK(ctx, 0x07CC, 0x07DC) {
        withdraw_args(ctx, SPEC_ERROR);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x07DC);
    }
    PSX_RESUME(0xBFC1E7B0)
    CD_BLOCK(ctx, 0x07DC, 0x07EC) {
        withdraw_args(ctx, SPEC_STALE);
        rest(ctx);
        PSX_CALL(ctx, reg(ctx, S0), 0x07EC);
    }
    PSX_RESUME(0xBFC1E7C0)
    CD_BLOCK(ctx, 0x07EC, 0x0800) {
        withdraw_args(ctx, SPEC_UNEXPECTED);
        set(ctx, T9, reg(ctx, S0));
        if (!lw(ctx, rom(0x07F4), RA, SP, TYPE_RA) || !lw(ctx, rom(0x07F8), S1, SP, TYPE_S1) ||
            !lw(ctx, rom(0x07FC), S0, SP, TYPE_S0))
            PSX_LEAVE();
        rest(ctx);
        PSX_RUN_ON(ctx, 0x0800);
    }
    PSX_ROUTINE_END(ctx)
}

// The function number of the final withdrawal.
//@psx routine ZozoDIRA_func_00000800 0x800:0x8
//@psx bios 0x00000800 ZozoDIRA_func_00000800
void ZozoDIRA_func_00000800(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800)
    CD_BLOCK(ctx, 0x0800, 0x0808) {
        set(ctx, T1, cdd::B0_WITHDRAW_EVENT);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x0808);
    }
    PSX_ROUTINE_END(ctx)
}

// jr t9, the frame released in the delay slot.
//@psx routine ZozoDIRA_func_00000808 0x808:0x8
//@psx bios 0x00000808 ZozoDIRA_func_00000808
void ZozoDIRA_func_00000808(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x808)
    CD_BLOCK(ctx, 0x0808, 0x0810) {
        set(ctx, SP, reg(ctx, SP) + cdd::TYPE_FRAME);
        cdd::rest(ctx);
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    PSX_ROUTINE_END(ctx)
}

// Sends Init to recover from an error and records the error state the CD device reports.
//@psx routine ZozoDIRA_func_000008F8 0x8F8:0x50
//@psx bios 0x000008F8 ZozoDIRA_func_000008F8
void ZozoDIRA_func_000008F8(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x8F8)
    CD_BLOCK(ctx, 0x08F8, 0x0948) {
        set(ctx, V1, IO);
        select_bank(ctx, rom(0x0900), V0, V1, 0);
        cd_write(ctx, rom(0x0908), V0, V1, CD_COMMAND, CMD_INIT);
        if (!put(ctx, rom(0x0910), V0, CURRENT, OP_RECOVERY_INIT) || !put(ctx, rom(0x0918), V0, PARKED, OP_IDLE))
            PSX_LEAVE();
        set(ctx, V0, 0x01);
        sb(ctx, rom(0x0920), V0, ZERO, ERROR_STATUS);
        set(ctx, V0, 0x80);
        sb(ctx, rom(0x0928), V0, ZERO, ERROR_CODE);
        CD_CHECK(put(ctx, rom(0x0930), V0, RECOVERING, 1));
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Brings the parked operation back as the current one and delivers the completion event
// (B0:07 as a tail call).
//@psx routine ZozoDIRA_func_00000948 0x948:0x30
//@psx bios 0x00000948 ZozoDIRA_func_00000948
void ZozoDIRA_func_00000948(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x948)
    CD_BLOCK(ctx, 0x0948, 0x0978) {
        CD_CHECK(get(ctx, rom(0x0948), V0, PARKED));
        CD_CHECK(sw(ctx, rom(0x0950), V0, ZERO, CURRENT));
        CD_CHECK(put(ctx, rom(0x0958), V1, PARKED, OP_IDLE));
        event_args(ctx, SPEC_COMPLETE, B0_DELIVER_EVENT);
        rest(ctx);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_ROUTINE_END(ctx)
}
