// Driver start-up: the controller's interrupts acknowledged and enabled, I_MASK, I_STAT and DMA
// channel 3 reset inside a critical section, then Init sent and its completion polled for.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

namespace cdd {

constexpr uint32_t INIT_POLLS = 30000;
constexpr uint32_t ALL_CD_IRQS = 0x1F;
constexpr uint32_t SYS_ENTER_CRITICAL = 1, SYS_EXIT_CRITICAL = 2;
constexpr uint32_t INIT_DONE = 1, INIT_FAILED = 2;

// Selects bank 1 and writes value to the register at offset (base in v1); changes v0, v1.
static void bank1_write(CPUState* ctx, uint32_t pc, int16_t offset, uint32_t value)
{
    set(ctx, V1, IO);
    set(ctx, V0, 1);
    sb(ctx, pc, V0, V1, CD_INDEX);
    set(ctx, V0, value);
    sb(ctx, pc + 8, V0, V1, offset);
}

// I_STAT or I_MASK (base in a1) := its value AND mask OR bits; scratch a3.
static bool modify_irq(CPUState* ctx, uint32_t pc, int16_t reg_offset, uint32_t and_mask, uint32_t or_bits)
{
    if (!lw(ctx, pc, A3, A1, reg_offset))
        return false;
    set(ctx, A3, (reg(ctx, A3) & and_mask) | or_bits);
    return sw(ctx, pc + 8, A3, A1, reg_offset);
}

} // namespace cdd

// Acknowledges every controller interrupt flag; the words 0 to 3 go to address 0 in turn.
//@psx routine ZozoDIRA_func_0000153C 0x153C:0x3C
//@psx bios 0x0000153C ZozoDIRA_func_0000153C
void ZozoDIRA_func_0000153C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x153C)
    CD_BLOCK(ctx, 0x153C, 0x1578) {
        cdd::bank1_write(ctx, rom(0x1544), cdd::CD_REQUEST, cdd::ALL_CD_IRQS);
        for (uint32_t i = 0; i < 4; ++i) {
            set(ctx, V0, i);
            CD_CHECK(sw(ctx, rom(0x1558 + 8 * i), V0, ZERO, 0));
        }
        cdd::rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Enables the controller's five interrupt sources.
//@psx routine ZozoDIRA_func_00001578 0x1578:0x1C
//@psx bios 0x00001578 ZozoDIRA_func_00001578
void ZozoDIRA_func_00001578(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1578)
    CD_BLOCK(ctx, 0x1578, 0x1594) {
        cdd::bank1_write(ctx, rom(0x1580), cdd::CD_PARAM, cdd::ALL_CD_IRQS);
        cdd::rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A0:95. Returns 1 once the start-up Init has completed, 0 on its error or when 30,000 polls of
// the result word pass without an answer. a1 holds the uncached I/O base, a2 the I/O base.
//@psx routine ZozoDIRA_func_00001594 0x1594:0x14C
//@psx bios 0x00001594 ZozoDIRA_func_00001594
//@psx cont ZozoDIRA_func_00001594 0x1594 0x1658
//@psx cont ZozoDIRA_func_00001594 0x1594 0x1660
//@psx cont ZozoDIRA_func_00001594 0x1594 0x16AC
//@psx cont ZozoDIRA_func_00001594 0x1594 0x16BC
//@psx cont ZozoDIRA_func_00001594 0x1594 0x16C4
//@psx cont ZozoDIRA_func_00001594 0x1594 0x16D0
//@psx cont ZozoDIRA_func_00001594 0x1594 0x16D4
void ZozoDIRA_func_00001594(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x1594)
    CD_BLOCK(ctx, 0x1594, 0x1658) {
        set(ctx, SP, reg(ctx, SP) - CALL_FRAME);
        CD_CHECK(sw(ctx, rom(0x1598), RA, SP, CALL_RA));
        CD_CHECK(sw(ctx, rom(0x159C), ZERO, ZERO, INIT_RESULT));
        CD_CHECK(sw(ctx, rom(0x15A0), ZERO, ZERO, RECOVERING));
        set(ctx, A0, SYS_ENTER_CRITICAL);
        if (bios_syscall(ctx, rom(0x15B0)))
            PSX_LEAVE();
        set(ctx, A1, IO_UNCACHED);
        set(ctx, A2, IO);
        if (!modify_irq(ctx, rom(0x15B8), I_MASK, ~IRQ_CD, 0) || !modify_irq(ctx, rom(0x15C8), I_MASK, ~IRQ_DMA, 0) ||
            !modify_irq(ctx, rom(0x15D8), I_STAT, ~IRQ_CD, 0) || !modify_irq(ctx, rom(0x15E8), I_STAT, ~IRQ_DMA, 0))
            PSX_LEAVE();
        set(ctx, A3, 1);
        CD_CHECK(sw(ctx, rom(0x15FC), A3, ZERO, CD_EXIT_FLAG));
        CD_CHECK(sw(ctx, rom(0x1600), A3, ZERO, DMA_EXIT_FLAG));
        set(ctx, A3, DPCR_INIT);
        CD_CHECK(sw(ctx, rom(0x160C), A3, A2, DPCR));
        CD_CHECK(lw(ctx, rom(0x1610), A3, A2, DICR));
        set(ctx, A3, (reg(ctx, A3) & DICR_KEEP) | DICR_ACK_CH3);
        CD_CHECK(sw(ctx, rom(0x1624), A3, A2, DICR));
        set(ctx, A3, OP_IDLE);
        CD_CHECK(sw(ctx, rom(0x162C), A3, ZERO, PARKED));
        set(ctx, A3, OP_STARTUP_INIT);
        CD_CHECK(sw(ctx, rom(0x1638), A3, ZERO, CURRENT));
        CD_CHECK(sw(ctx, rom(0x163C), ZERO, ZERO, ACKNOWLEDGED));
        rest(ctx);
        PSX_CALL(ctx, ACK_ALL, 0x1658);
    }
    PSX_RESUME(0xBFC1F62C) // after the acknowledge-all routine
    CD_BLOCK(ctx, 0x1658, 0x1660) {
        rest(ctx);
        PSX_CALL(ctx, ENABLE_ALL, 0x1660);
    }
    PSX_RESUME(0xBFC1F634) // after the enable-all routine
    CD_BLOCK(ctx, 0x1660, 0x16AC) {
        if (!modify_irq(ctx, rom(0x1660), I_STAT, ~IRQ_CD, 0) || !modify_irq(ctx, rom(0x1670), I_MASK, ~0u, IRQ_CD) ||
            !modify_irq(ctx, rom(0x1680), I_MASK, ~0u, IRQ_DMA))
            PSX_LEAVE();
        set(ctx, A0, SYS_EXIT_CRITICAL);
        if (bios_syscall(ctx, rom(0x1694)))
            PSX_LEAVE();
        sb(ctx, rom(0x1698), ZERO, A2, CD_INDEX);
        set(ctx, A3, CMD_INIT);
        sb(ctx, rom(0x16A0), A3, A2, CD_COMMAND);
        set(ctx, V1, INIT_POLLS);
        set(ctx, A0, INIT_FAILED);
        set(ctx, A3, INIT_DONE);
        rest(ctx);
        CD_GOTO(ctx, 0x16AC, 0xBFC1F680);
    }
    PSX_RESUME(0xBFC1F680) // poll-loop head
    CD_BLOCK(ctx, 0x16AC, 0x16BC) {
        CD_CHECK(lw(ctx, rom(0x16AC), V0, ZERO, INIT_RESULT));
        rest(ctx);
        CD_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x16D0, 0xBFC1F6A4, 0x16BC, 0xBFC1F690);
    }
    PSX_RESUME(0xBFC1F690) // completed: v0 = 1 is the result
    CD_BLOCK(ctx, 0x16BC, 0x16C4) {
        rest(ctx);
        CD_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A3), 0x16D4, 0xBFC1F6A8, 0x16C4, 0xBFC1F698);
    }
    PSX_RESUME(0xBFC1F698)
    CD_BLOCK(ctx, 0x16C4, 0x16D0) {
        set(ctx, V1, reg(ctx, V1) - 1);
        rest(ctx);
        CD_BRANCH(ctx, reg(ctx, V1) != 0, 0x16AC, 0xBFC1F680, 0x16D0, 0xBFC1F6A4);
    }
    PSX_RESUME(0xBFC1F6A4) // failed or timed out
    CD_BLOCK(ctx, 0x16D0, 0x16D4) {
        set(ctx, V0, 0);
        rest(ctx);
        CD_GOTO(ctx, 0x16D4, 0xBFC1F6A8);
    }
    PSX_RESUME(0xBFC1F6A8)
    CD_BLOCK(ctx, 0x16D4, 0x16E0) {
        CD_CHECK(lw(ctx, rom(0x16D4), RA, SP, CALL_RA));
        set(ctx, SP, reg(ctx, SP) + CALL_FRAME);
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
