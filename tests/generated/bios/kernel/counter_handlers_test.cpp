/*
 * Checks the two halves of a counter interrupt separately, for four counters. A verifier tests its
 * line in the mask and status, delivers an event and returns 1, but leaves the line pending. The
 * handler then looks at the counter's word in the acknowledge table: 0 makes it return with the
 * line untouched, 1 makes it clear the line and leave through the return from exception. The
 * recorded calls and I/O accumulate, so each case clears what it will examine.
 */
#include "irq_counter_fixture.h"

namespace kernel_irq_test {
namespace {

constexpr uint32_t COUNTER_SPEC = 2;
constexpr uint32_t HANDLER_FRAME = 0x18;

struct Pair {
    uint32_t k, line, verifier, handler, handler_return;
};

constexpr Pair PAIRS[] = {
    {0, 4, 0x1B7C, 0x1C6C, 0x1C98},
    {1, 5, 0x1B24, 0x1C38, 0x1C64},
    {2, 6, 0x1ACC, 0x1C04, 0x1C30},
    {3, 0, 0x1A74, 0x1BD0, 0x1BFC},
};

using CounterHandlersTest = KernelIrqTest;

TEST_F(CounterHandlersTest, AVerifierDeliversOnlyWhenItsLineIsEnabledAndPending)
{
    struct Case {
        bool enabled, pending;
    };
    for (const Pair& p : PAIRS) {
        for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
            SCOPED_TRACE(::testing::Message() << "counter " << p.k << " enabled " << c.enabled << " pending "
                                              << c.pending);
            calls.clear();
            // The other lines stay enabled, so a verifier that tested the wrong bit would show up.
            i_mask = c.enabled ? ALL_LINES : ALL_LINES & ~(1u << p.line);
            i_stat = c.pending ? 1u << p.line : 0;
            poke(COUNTER_ACK_TABLE + 4 * p.k, 0);  // the word does not matter here
            ASSERT_EQ(call(p.verifier), Outcome::RETURNED);
            const bool delivered = c.enabled && c.pending;
            EXPECT_EQ(ctx.gpr[V0], delivered ? 1u : 0u);
            if (delivered) {
                EXPECT_EQ(events(), (std::vector<Event>{{0xF2000000 + p.k, COUNTER_SPEC}}));
            } else {
                EXPECT_TRUE(events().empty());
            }
            EXPECT_EQ(i_stat, c.pending ? 1u << p.line : 0u);  // never acknowledged here
            EXPECT_EQ(ctx.gpr[SP], STACK);
            EXPECT_EQ(ctx.gpr[RA], STOP);
        }
    }
}

TEST_F(CounterHandlersTest, AHandlerWithWordZeroReturnsWithTheLineStillPending)
{
    for (const Pair& p : PAIRS) {
        SCOPED_TRACE(::testing::Message() << "counter " << p.k);
        calls.clear();
        io.clear();
        i_mask = ALL_LINES;
        i_stat = 1u << p.line;
        poke(COUNTER_ACK_TABLE + 4 * p.k, 0);
        ASSERT_EQ(call(p.handler), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], IO_BASE);
        EXPECT_EQ(i_stat, 1u << p.line);
        EXPECT_EQ(count(RETURN_FROM_EXCEPTION), 0u);
        EXPECT_TRUE(io.empty());
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(CounterHandlersTest, AHandlerWithItsWordSetClearsItsLineAndEndsTheException)
{
    stub(RETURN_FROM_EXCEPTION, {{}, {}, {}, true});
    for (const Pair& p : PAIRS) {
        SCOPED_TRACE(::testing::Message() << "counter " << p.k);
        calls.clear();
        io.clear();
        // An escaped handler never closes its frame, so SP must be put back for each counter.
        ctx.gpr[SP] = STACK;
        i_mask = ALL_LINES;
        i_stat = ALL_LINES;
        poke(COUNTER_ACK_TABLE + 4 * p.k, 1);
        ASSERT_EQ(call(p.handler), Outcome::ESCAPED);
        EXPECT_EQ(i_stat, ALL_LINES & ~(1u << p.line));
        // I_STAT is written without being read first.
        ASSERT_EQ(io.size(), 1u);
        EXPECT_TRUE(io[0].write);
        EXPECT_EQ(io[0].address, I_STAT_REG);
        // I_STAT keeps the bits written as 1, so a single 0 clears one line: counter 0 writes
        // 0xFFFFFFEF.
        EXPECT_EQ(io[0].value, ~(1u << p.line));
        ASSERT_EQ(count(RETURN_FROM_EXCEPTION), 1u);
        const Call rfe = calls_to(RETURN_FROM_EXCEPTION)[0];
        EXPECT_EQ(rfe.ra, p.handler_return);
        EXPECT_EQ(rfe.sp, STACK - HANDLER_FRAME);
        EXPECT_EQ(peek(STACK - HANDLER_FRAME + 0x14), STOP);
    }
}

} // namespace
} // namespace kernel_irq_test
