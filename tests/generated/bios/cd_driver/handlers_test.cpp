// The interrupt side: the two verifiers and handlers, the data-end and error type routines, the
// event withdrawals, the recovery Init and the return of a parked operation.
#include "cd_driver_rig.h"

namespace cd_driver_test {
namespace {

class Handlers : public CdDriverTest {};

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(Handlers, WithdrawalsTakeTheSpecsBackInOrder)
{
    struct Case {
        uint32_t entry;
        std::vector<uint32_t> specs;
    };
    // The longer list is 0x40 and 0x10 followed by the same five specs. These lengths are the 5
    // and 7 withdrawals that the driver call tests count.
    const Case cases[] = {
        {WITHDRAW_FIVE, {0x20, 0x80, 0x8000, 0x100, 0x200}},
        {WITHDRAW_ALL, {0x40, 0x10, 0x20, 0x80, 0x8000, 0x100, 0x200}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Both are callee-saved registers, marked so that a routine that fails to restore them is
        // caught.
        ctx.gpr[S0] = 0x5050;
        ctx.gpr[S1] = 0x5151;
        ASSERT_EQ(call(c.entry), Outcome::RETURNED);
        std::vector<uint32_t> specs;
        for (const Event& e : b0()) {
            EXPECT_EQ(e.function, 0x20u);
            EXPECT_EQ(e.event_class, CD_CLASS);
            specs.push_back(e.spec);
        }
        EXPECT_EQ(specs, c.specs) << std::hex << c.entry;
        EXPECT_EQ(ctx.gpr[S0], 0x5050u);
        EXPECT_EQ(ctx.gpr[S1], 0x5151u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(Handlers, CdVerifierAcknowledgesAndDispatchesByType)
{
    struct Case {
        uint32_t flags;
        Writes acks;       // after the flag read's bank select
        uint32_t routine;  // 0: none, the verifier returns 1
    };
    // The low three bits select the routine, so 0x13 is type 3 and goes to ACKNOWLEDGE. They are
    // acknowledged by writing 7, and the higher bits by a second write of their own, 0x10 here.
    // 0x08 has type 0: it is acknowledged but dispatched nowhere, like types 6 and 7.
    const Case cases[] = {
        {0x13, {{CD_INDEX, 1}, {CD_REQ, 7}, {CD_INDEX, 1}, {CD_REQ, 0x10}}, ACKNOWLEDGE},
        {0x01, {{CD_INDEX, 1}, {CD_REQ, 7}}, DATA_READY},
        {0x05, {{CD_INDEX, 1}, {CD_REQ, 7}}, ERROR},
        {0x00, {}, 0},
        {0x06, {{CD_INDEX, 1}, {CD_REQ, 7}}, 0},
        {0x07, {{CD_INDEX, 1}, {CD_REQ, 7}}, 0},
        {0x08, {{CD_INDEX, 1}, {CD_REQ, 8}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        io.clear();
        calls.clear();
        for (uint32_t r : {DATA_READY, COMPLETION, ACKNOWLEDGE, DATA_END, ERROR})
            stub(r, {[](CPUState& s) { s.gpr[V0] = 1; s.gpr[SP] += 0x20; }, {}, {}, false});
        // Word 0 of RAM is a marker: it must read back as 0 when something was acknowledged and
        // stay untouched when no flag was set.
        poke(0, 0x12345678);
        seam_values(CD_REQ, {c.flags});
        i_mask = 4;
        i_stat = 4;
        ASSERT_EQ(call(CD_VERIFIER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        // The flags are stored whole, not reduced to the type.
        EXPECT_EQ(peek_byte(FLAGS), c.flags);
        Writes expected{{CD_INDEX, 1}};
        expected.insert(expected.end(), c.acks.begin(), c.acks.end());
        EXPECT_EQ(cd_writes(), expected);
        EXPECT_EQ(peek(0), c.acks.empty() ? 0x12345678u : 0u);
        if (c.routine) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].address, c.routine);
            EXPECT_EQ(calls[0].sp, STACK - 0x20);
            // The saved return address in the open frame is the verifier's own caller, so a type
            // routine returns straight there.
            EXPECT_EQ(peek(STACK - 0x20 + 0x1C), STOP);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(ctx.gpr[SP], STACK);
        }
    }
}

TEST_F(Handlers, VerifiersIgnoreMaskedOrQuietLines)
{
    for (uint32_t entry : {CD_VERIFIER, DMA_VERIFIER}) {
        const uint32_t bit = entry == CD_VERIFIER ? 4 : 8;
        // Each pair sets the line's bit in only one of I_MASK and I_STAT; a verifier must see both
        // before it acts.
        for (auto [mask, stat] : {std::pair{0u, bit}, std::pair{bit, 0u}}) {
            io.clear();
            // A DMA verifier that wrongly accepted the interrupt would lower this to 4.
            poke(DMA_COUNT, 5);
            i_mask = mask;
            i_stat = stat;
            ASSERT_EQ(call(entry), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[V0], 0u);
            EXPECT_TRUE(cd_writes().empty());
            EXPECT_EQ(peek(DMA_COUNT), 5u);
        }
    }
}

TEST_F(Handlers, DmaVerifierCountsDownAndReportsExactlyAtZero)
{
    // From 1 the count reaches 0 and event 0x10 is delivered. The second interrupt takes it to
    // minus one: still claimed with a result of 1, but without another event.
    poke(DMA_COUNT, 1);
    i_mask = 8;
    i_stat = 8;
    ASSERT_EQ(call(DMA_VERIFIER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(peek(DMA_COUNT), 0u);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x10}));
    ASSERT_EQ(writes_to(DICR).size(), 1u);
    // Bit 27 is the channel 3 interrupt flag, which is cleared by writing a one to it.
    EXPECT_EQ(writes_to(DICR)[0] & 0xFF000000u, 0x88000000u);
    calls.clear();
    i_stat = 8;
    ASSERT_EQ(call(DMA_VERIFIER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(peek(DMA_COUNT), 0xFFFFFFFFu);
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(Handlers, ExitFlagsDecideWhetherTheHandlerEndsTheException)
{
    struct Case {
        uint32_t handler, flag_word, ack;
    };
    // I_STAT is acknowledged by writing zeros, so each value clears just one line: bit 2 for the
    // CD, bit 3 for DMA.
    for (const Case& c : {Case{CD_HANDLER, CD_EXIT, 0xFFFFFFFB}, Case{DMA_HANDLER, DMA_EXIT, 0xFFFFFFF7}}) {
        for (uint32_t flag : {1u, 0u}) {
            io.clear();
            calls.clear();
            poke(c.flag_word, flag);
            // Both lines are pending, so the write has to spare the other device's interrupt.
            i_stat = 0xC;
            // An escaped handler never returns to its caller, so the stack pointer is set afresh
            // before each run.
            ctx.gpr[SP] = STACK;
            const Outcome o = call(c.handler);
            if (flag) {
                EXPECT_EQ(o, Outcome::ESCAPED);
                EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{c.ack}));
                ASSERT_EQ(b0().size(), 1u);
                EXPECT_EQ(b0()[0].function, 0x17u);
            } else {
                EXPECT_EQ(o, Outcome::RETURNED);
                EXPECT_TRUE(writes_to(I_STAT).empty());
                EXPECT_TRUE(b0().empty());
                EXPECT_EQ(ctx.gpr[SP], STACK);
            }
        }
    }
}

TEST_F(Handlers, DataEnd)
{
    struct Case {
        uint32_t current, parked;
        int32_t dma;
        std::vector<uint32_t> events;
        uint32_t current_after, parked_after;
    };
    // Event 0x80 goes out when sector transfers are still outstanding (a positive DMA_COUNT), or
    // when CURRENT is 0x03 or 0x04, which then get no 0x200. Operations 0x05 and 0x15 stay
    // current, while PARKED ends idle in each case, even where it held a read.
    const Case cases[] = {
        {0xF6, IDLE, 2, {0x80, 0x200}, IDLE, IDLE},
        {0xF6, IDLE, 0, {0x200}, IDLE, IDLE},
        {0xFB, 0xE6, 1, {0x80, 0x200}, IDLE, IDLE},
        {0x15, 0xF6, 3, {0x80, 0x200}, 0x15, IDLE},
        {0xE6, IDLE, 0, {0x200}, IDLE, IDLE},
        {0x03, IDLE, 0, {0x80}, IDLE, IDLE},
        {0x04, 0xEB, 0, {0x80}, IDLE, IDLE},
        {0x05, IDLE, 0, {0x200}, 0x05, IDLE},
        {IDLE, IDLE, 0, {0x200}, IDLE, IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        calls.clear();
        poke(CURRENT, c.current);
        poke(PARKED, c.parked);
        poke(DMA_COUNT, static_cast<uint32_t>(c.dma));
        ASSERT_EQ(run_type(4), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(delivered(), c.events);
        EXPECT_EQ(peek(CURRENT), c.current_after);
        EXPECT_EQ(peek(PARKED), c.parked_after);
    }
}

TEST_F(Handlers, StartUpInitErrorSetsItsResultAndStaysCurrent)
{
    poke(CURRENT, 0xCCC);
    // The response delivers the status byte first and the error code second, matching the two
    // variables checked below.
    answer({0x11, 0x80});
    ASSERT_EQ(run_type(5), Outcome::RETURNED);
    EXPECT_EQ(peek(INIT_RESULT), 2u);
    EXPECT_EQ(peek(CURRENT), 0xCCCu);
    EXPECT_EQ(peek_byte(ERROR_STATUS), 0x11u);
    EXPECT_EQ(peek_byte(ERROR_CODE), 0x80u);
    EXPECT_TRUE(calls.empty());
    // run_type has already dropped the verifier's bank selects and acknowledgement from the log,
    // so an empty list means the error routine itself sent nothing: no recovery Init here.
    EXPECT_TRUE(cd_writes().empty());
}

TEST_F(Handlers, TwoErrorsInARowRecoverThenGiveUp)
{
    // GetID has no handling of its own and goes the same way.
    for (uint32_t op : {0xF6u, 0x1Au}) {
        SCOPED_TRACE(op);
        calls.clear();
        io.clear();
        poke(CURRENT, op);
        poke(PARKED, 0xE6);
        // Zero means the next error is the first in a row. The routine answers it with an Init and
        // sets the flag, which then decides how the second error is treated.
        poke(RECOVERING, 0);
        answer({0x03, 0x20});
        ASSERT_EQ(run_type(5), Outcome::RETURNED);
        EXPECT_EQ(peek(CURRENT), 0xDDDu);
        EXPECT_EQ(peek(RECOVERING), 1u);
        // Recovery discards the parked read; it is not resumed later.
        EXPECT_EQ(peek(PARKED), IDLE);
        EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_CMD, 0x0A}}));
        EXPECT_TRUE(delivered().empty());
        EXPECT_EQ(peek_byte(ERROR_STATUS), 0x03u);
        EXPECT_EQ(peek_byte(ERROR_CODE), 0x20u);

        answer({0x05, 0x40});
        ASSERT_EQ(run_type(5), Outcome::RETURNED);
        EXPECT_EQ(peek(CURRENT), IDLE);
        EXPECT_EQ(peek(RECOVERING), 0u);
        // The call log is not cleared between the two errors, so this also proves that the first
        // one delivered no event.
        EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x8000}));
        EXPECT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(Handlers, RecoveryInitRecordsTheErrorState)
{
    poke(CURRENT, 0x14);
    poke(PARKED, 0xE6);
    ASSERT_EQ(call(RECOVERY_INIT), Outcome::RETURNED);
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_CMD, 0x0A}}));
    EXPECT_EQ(peek(CURRENT), 0xDDDu);
    EXPECT_EQ(peek(PARKED), IDLE);
    // No response is scripted here: the routine writes status 0x01 and code 0x80 itself, whereas
    // the error path above ends with the bytes the controller answered.
    EXPECT_EQ(peek_byte(ERROR_STATUS), 0x01u);
    EXPECT_EQ(peek_byte(ERROR_CODE), 0x80u);
    EXPECT_EQ(peek(RECOVERING), 1u);
}

TEST_F(Handlers, RestoreParkedBringsTheReadBackWithCompletion)
{
    // The reverse of what a seek does when it interrupts a read: the parked value replaces 0x15 in
    // CURRENT, and PARKED becomes idle so it cannot be restored twice.
    poke(CURRENT, 0x15);
    poke(PARKED, 0xE6);
    ASSERT_EQ(call(RESTORE_PARKED), Outcome::RETURNED);
    EXPECT_EQ(peek(CURRENT), 0xE6u);
    EXPECT_EQ(peek(PARKED), IDLE);
    // Comparing the full B0 log also rules out withdrawals alongside the single delivery.
    EXPECT_EQ(b0(), (std::vector<Event>{{0x07, CD_CLASS, 0x20}}));
}

} // namespace
} // namespace cd_driver_test
