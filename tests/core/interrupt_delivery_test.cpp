/*
 * Runs small guest routines through the interrupt check, the dispatcher and the system call entry,
 * then reads back what the delivery left behind. Each test sets SR, Cause, i_stat, i_mask and the
 * handler flags, and triggers a check. It then compares the hit counters, the COP0 registers and
 * often the newest record of the delivery ring. The cycle count and the cool-down time decide
 * whether a pending line may be taken, so tests that deliver more than once reset or step past the
 * cool-down first. Global counters are compared as differences where other activity could have
 * moved them.
 */
#include "guest_fixture.h"

#include "core/interrupt_quiet.h"

namespace {

using namespace test_bios;

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t SR_ON = 0x401; // IEc and IM2
constexpr uint32_t LINE_VBLANK = 0;

class DeliveryTest : public GuestTest {
protected:
    void SetUp() override
    {
        GuestTest::SetUp();
        install_vector();
        ctx.cop0[COP0_SR] = SR_ON;
        i_mask = 1;
    }

    // The sequence number counts records written, so the newest one sits one behind it: after the
    // first delivery it is 1 and slot 0 is read. Call this only after a delivery has been
    // recorded.
    const IrqCtxRecord& last_delivery() const { return g_irqctx_ring[(g_irqctx_seq - 1) % IRQCTX_RING_SIZE]; }
};

TEST_F(DeliveryTest, VblankAtBlockEndRunsHandlerAndReturnsThroughRfe)
{
    handler_flags = HF_ACK;
    psx_irq_raise(LINE_VBLANK, 0);
    // The vector code overwrites k0 on its way to the handler, so a marker that survives shows the
    // registers were restored, not merely left alone.
    ctx.gpr[REG_K0] = 0x55;
    // The leaf returns to ra, so TERMINAL is where the block end would go next and is the address
    // expected in EPC.
    ctx.gpr[REG_RA] = KSEG0 | TERMINAL;
    uint64_t vblanks = g_vblank_deliver_count;
    psx_dispatch(&ctx, KSEG0 | LEAF);

    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(handler_k0, KSEG0 | HANDLER); // the vector's lui/addiu pair loaded k0
    EXPECT_EQ(hits[H_TERMINAL], 1u);        // the interrupted routine went on to its successor
    EXPECT_EQ(ctx.cop0[COP0_EPC], KSEG0 | TERMINAL);
    EXPECT_EQ(ctx.gpr[REG_K0], 0x55u); // registers put back
    // Entry pushes the KU/IE stack and rfe pops it. An SR equal to its starting value shows the
    // two were balanced.
    EXPECT_EQ(ctx.cop0[COP0_SR], SR_ON);
    // 0x7C covers the exception code, bits 2 to 6 of Cause; code 0 is an interrupt.
    EXPECT_EQ(ctx.cop0[COP0_CAUSE] & 0x7C, 0u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(in_exception, 0u);
    EXPECT_EQ(exception_nest_depth, 0);
    EXPECT_EQ(g_vblank_deliver_count, vblanks + 1);
    EXPECT_EQ(last_delivery().epc, KSEG0 | TERMINAL);
    EXPECT_EQ(last_delivery().escape_reason, EXC_REASON_RFE);
    EXPECT_EQ(last_delivery().restored, 1u);
    EXPECT_EQ(g_psx_dispatch_depth, 0);
}

TEST_F(DeliveryTest, CoolDownAfterHandlerReturn)
{
    struct Case {
        uint32_t flags;
        uint64_t cooldown;
    };
    // An unacknowledged interrupt blocks redelivery for 8,192 cycles, an acknowledged one for 128.
    const Case cases[] = {{0, 0x2000}, {HF_ACK, 0x80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        reset_hits();
        handler_flags = c.flags;
        // The row before leaves a cool-down running, which would hold back this row's first
        // delivery.
        post_exception_cooldown_until = 0;
        psx_irq_raise(LINE_VBLANK, 0);
        psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
        ASSERT_EQ(hits[H_HANDLER], 1u);
        // The deadline is absolute and counts from the handler's return, so this equality also
        // needs the cycle count to stand still from then until it is read here.
        EXPECT_EQ(post_exception_cooldown_until, psx_get_cycle_count() + c.cooldown);

        // The line is pending again but the window is still open, so the hit count must stay at 1.
        psx_irq_raise(LINE_VBLANK, 0);
        psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
        EXPECT_EQ(hits[H_HANDLER], 1u);
        // Steps exactly to the deadline. The check there must deliver, so the window blocks cycles
        // before the deadline but not the deadline itself.
        psx_advance_cycles(uint32_t(c.cooldown));
        psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
        EXPECT_EQ(hits[H_HANDLER], 2u);
        // With flags 0 the handler leaves the line pending, so it is cleared by hand before the
        // next row.
        i_stat = 0;
    }
}

TEST_F(DeliveryTest, NestedDeliveryStopsAtTwoLevels)
{
    // Without HF_ACK the line stays pending, so once the handler sets IEc again a check inside it
    // can deliver once more. The second level tries the same and is refused, which the gate
    // counter shows; otherwise the nesting would not end.
    handler_flags = HF_REENABLE;
    psx_irq_raise(LINE_VBLANK, 0);
    uint64_t refused = g_nestgate_depth;
    psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
    EXPECT_EQ(hits[H_HANDLER], 2u);
    EXPECT_EQ(handler_depth, 2);
    EXPECT_EQ(exception_entries_total, 2u);
    EXPECT_GT(g_nestgate_depth, refused);
    EXPECT_EQ(in_exception, 0u);
    EXPECT_EQ(exception_nest_depth, 0);
    EXPECT_EQ(g_psx_dispatch_depth, 0);
}

TEST_F(DeliveryTest, NoResumePcUsesSentinelAndStillReturns)
{
    handler_flags = HF_ACK;
    // A non-zero word is planted at the sentinel address, so reading 0 afterwards proves the
    // delivery wrote it. A zero word is a MIPS nop.
    put_ram_word(0x48, 0xDEADBEEF);
    psx_irq_raise(LINE_VBLANK, 0);
    ctx.gpr[REG_A0] = 0x1234;
    // This form passes no resume address, so EPC has to be the sentinel at 0x80000048 and the
    // return is recognised by reaching it instead of a real guest address.
    psx_check_interrupts(&ctx);
    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(ctx.cop0[COP0_EPC], 0x80000048u);
    EXPECT_EQ(ram_word(0x48), 0u);
    EXPECT_EQ(last_delivery().escape_reason, EXC_REASON_SENTINEL);
    EXPECT_EQ(last_delivery().restored, 1u);
    EXPECT_EQ(ctx.gpr[REG_A0], 0x1234u);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(in_exception, 0u);
}

TEST_F(DeliveryTest, Gates)
{
    struct Case {
        const char* name;
        // Delivery needs IEc (SR bit 0) and a Cause pending bit whose SR mask bit is set. Software
        // interrupt 0 uses bit 8 in both: SR 0x101 with Cause 0x100 passes although i_stat is 0,
        // while SR 0x001 does not.
        uint32_t sr, cause, istat, imask;
        bool delivered;
    };
    const Case cases[] = {
        {"pending and enabled", SR_ON, 0, 1, 1, true},
        {"IEc clear", 0x400, 0, 1, 1, false},
        {"IM2 clear", 0x001, 0, 1, 1, false},
        {"masked by I_MASK", SR_ON, 0, 1, 0, false},
        {"nothing pending", SR_ON, 0, 0, 1, false},
        {"software interrupt", 0x101, 0x100, 0, 0, true},
        {"software interrupt not enabled", 0x001, 0x100, 0, 0, false},
    };
    handler_flags = HF_ACK;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_hits();
        // A delivered row starts a cool-down that would make the next row look gated for the wrong
        // reason.
        post_exception_cooldown_until = 0;
        ctx.cop0[COP0_SR] = c.sr;
        // The first row delivers with Cause written as 0, so the check must derive the hardware
        // line from i_stat and i_mask and not rely on IP2 being set beforehand.
        ctx.cop0[COP0_CAUSE] = c.cause;
        i_stat = c.istat;
        i_mask = c.imask;
        psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
        EXPECT_EQ(hits[H_HANDLER], c.delivered ? 1u : 0u);
    }
    // A vblank held back by IEc is taken at the first check after the guest sets IEc again.
    reset_hits();
    post_exception_cooldown_until = 0;
    ctx.cop0[COP0_CAUSE] = 0;
    i_mask = 1;
    i_stat = 1;
    ctx.cop0[COP0_SR] = 0x400;
    psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
    EXPECT_EQ(hits[H_HANDLER], 0u);
    ctx.cop0[COP0_SR] = SR_ON;
    psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
    EXPECT_EQ(hits[H_HANDLER], 1u);
}

TEST_F(DeliveryTest, RoutineEntryCheckSkippedAtSameCycleAndPc)
{
    psx_irq_raise(LINE_VBLANK, 0);
    post_exception_cooldown_until = psx_get_cycle_count() + 1000000; // pending but cooling down
    uint64_t before = 0, after = 0;
    // The first check at this cycle and address is remembered. 0x80010000, 0xA0010000 and
    // 0x00010000 are the same physical address, so the second call is skipped and the entry count
    // stays put; 0x80010004 is a different address and is checked.
    psx_check_interrupts_dispatch_entry(&ctx, 0x80010000);
    psx_interrupt_check_path_diag(&before, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(psx_interrupts_checked_at_current_cycle(0x00010000), 1);
    psx_check_interrupts_dispatch_entry(&ctx, 0xA0010000);
    psx_interrupt_check_path_diag(&after, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(after, before);
    psx_check_interrupts_dispatch_entry(&ctx, 0x80010004);
    psx_interrupt_check_path_diag(&after, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(hits[H_HANDLER], 0u);
}

int s_debug_polls = 0;
void count_debug_poll() { ++s_debug_polls; }

// What a check moved: its path counters, the poll counter, the host polls and the latch.
struct CheckTrace {
    uint64_t entries, fast_sr, fast_none, checks, maintenance, latch;
    int polls;
    // Compares every field, so a counter added to the struct joins the comparison by itself.
    bool operator==(const CheckTrace&) const = default;
};

// A block end's check takes, in place, the general check's passes that record and run nothing
// (inside a handler with IEc clear, a line pending but masked by SR) and moves what the general
// check moves; with a host poll due or the idle skip unread it leaves them to the general
// check. The same cases at a block end and through the general check after the flush.
TEST_F(DeliveryTest, ABlockEndsCheckMovesWhatTheGeneralCheckMoves)
{
    struct Case {
        const char* name;
        uint32_t in_handler, sr, istat;
        bool poll_due;
        // 0 is off, 1 is on and -1 means the setting has not been read yet.
        int idle_skip;
    };
    const Case cases[] = {
        {"handler, IEc clear", 1, 0x400, 0, false, 0},
        {"handler, IEc clear, line pending", 1, 0x400, 1, false, 0},
        {"handler, IEc clear, poll due", 1, 0x400, 1, true, 0},
        {"line pending, IEc clear", 0, 0x400, 1, false, 0},
        {"line pending, IM2 clear", 0, 0x001, 1, false, 0},
        {"line pending, masked, poll due", 0, 0x400, 1, true, 0},
        {"line pending, masked, idle skip on", 0, 0x400, 1, false, 1},
        {"line pending, masked, idle skip unread", 0, 0x400, 1, false, -1},
        {"nothing pending", 0, SR_ON, 0, false, 0},
    };
    // The hook and the idle skip are process-wide and are put back at the end. The code between
    // uses EXPECT only, because a fatal ASSERT would return early and leave them changed.
    void (*const saved_poll)() = g_diagnostics_hooks.debug_poll;
    const int saved_idle_skip = g_irq_idle_skip;
    g_diagnostics_hooks.debug_poll = count_debug_poll;
    auto run = [&](const Case& c, bool block_end) {
        post_exception_cooldown_until = 0;
        ctx.cop0[COP0_SR] = c.sr;
        ctx.cop0[COP0_CAUSE] = 0;
        i_stat = c.istat;
        i_mask = 1;
        in_exception = c.in_handler;
        g_irq_idle_skip = c.idle_skip;
        // Starting at the period mask makes the next count the one a host poll falls on; 5 is well
        // away from it.
        g_irq_fast_maintenance = c.poll_due ? PSX_IRQ_POLL_PERIOD_MASK : 5;
        s_debug_polls = 0;
        CheckTrace before{}, after{};
        psx_interrupt_check_path_diag(&before.entries, &before.fast_sr, &before.fast_none, &before.checks, nullptr,
                                      nullptr);
        // Three cycles wait in the batch. The block end has to account for them itself, while the
        // general path needs the explicit flush first.
        g_psx_cyc_batch += 3;
        if (block_end) {
            psx_block_end(&ctx, KSEG0 | LEAF);
        } else {
            psx_cyc_batch_flush();
            psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
        }
        psx_interrupt_check_path_diag(&after.entries, &after.fast_sr, &after.fast_none, &after.checks, nullptr,
                                      nullptr);
        in_exception = 0;
        i_stat = 0;
        // The two runs happen at different absolute cycles, so the latch is compared relative to
        // now: a check latched at the current cycle gives 0 in both. UINT64_MAX is kept as it is,
        // since subtracting from it would give a different number in each run.
        const uint64_t latch = psx_last_irq_check_cycle();
        return CheckTrace{after.entries - before.entries, after.fast_sr - before.fast_sr,
                          after.fast_none - before.fast_none, after.checks - before.checks, g_irq_fast_maintenance,
                          latch == UINT64_MAX ? latch : latch - psx_get_cycle_count(), s_debug_polls};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_hits();
        // Both runs must start without a latched check, or the second could be skipped because of
        // the first.
        psx_irq_clear_resume_latches();
        const CheckTrace at_block_end = run(c, true);
        psx_irq_clear_resume_latches();
        const CheckTrace general = run(c, false);
        EXPECT_TRUE(at_block_end == general);
        EXPECT_EQ(at_block_end.entries, 1u);
        EXPECT_EQ(hits[H_HANDLER], 0u);
    }
    g_diagnostics_hooks.debug_poll = saved_poll;
    g_irq_idle_skip = saved_idle_skip;
}

TEST_F(DeliveryTest, RestoreStateEscapeRestartsTheHandlerAtPc)
{
    handler_flags = HF_ACK | HF_RESTORE;
    psx_irq_raise(LINE_VBLANK, 0);
    psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(last_delivery().restore_escapes, 1u);
    EXPECT_EQ(last_delivery().escape_reason, EXC_REASON_RFE);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(in_exception, 0u);
    EXPECT_EQ(psx_restore_state_escape(), 0); // outside an exception it does nothing
    EXPECT_EQ(psx_rfe_mark_escape(), 0);
}

TEST_F(DeliveryTest, OtherSystemCallsGoToTheExceptionVector)
{
    ctx.gpr[REG_A0] = 0x10;
    // The leaf jumps to ra, so 0 ends the run after it instead of going on to another routine.
    ctx.gpr[REG_RA] = 0;
    ctx.pc = (KSEG0 | LEAF) - 4; // the syscall just before LEAF; the kernel returns to EPC + 4
    ctx.cop0[COP0_CAUSE] = 0;
    EXPECT_EQ(psx_syscall(&ctx, 0), 1);
    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(hits[H_LEAF], 1u);
    EXPECT_EQ(ctx.cop0[COP0_EPC], (KSEG0 | LEAF) - 4);
    // Code 8 is the system call exception; shifted into place it reads 0x20.
    EXPECT_EQ(ctx.cop0[COP0_CAUSE] & 0x7C, 8u << 2);
    // Entry shifts the low six bits left by two: 0x01 becomes 0x04, so the old IEc is now IEp and
    // interrupts are off.
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x3F, 0x04u); // the KU/IE stack was pushed
    EXPECT_EQ(exception_entries_total, 0u);     // not an interrupt delivery
}

} // namespace
