#include "pad_test.h"

namespace {

using namespace pad_test;

class PollingHookTest : public PadTest {};

// ---- wrappers ----

struct WrapperCase {
    uint32_t wrapper, callee;
};

TEST_F(PollingHookTest, EachWrapperReturnsItsCalleesResultAndRestoresTheStack)
{
    for (const WrapperCase& w : {WrapperCase{WRAP_VBLANK_SEEN, TAKE_VBLANK_SEEN},
                                 WrapperCase{WRAP_START, START_POLLING}, WrapperCase{WRAP_STOP, STOP_POLLING}}) {
        SCOPED_TRACE(w.wrapper);
        calls.clear();
        // The stub changes a scratch register and returns 0x1234, which the wrapper must hand back
        // untouched.
        stub(w.callee, effect([](CPUState& c) { c.gpr[psx::A2] = 0x55; }, {0x1234}));
        ctx.gpr[psx::A0] = 0x77;
        ctx.gpr[psx::S0] = 0x99;
        ASSERT_EQ(call(w.wrapper), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x1234u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x99u);
        ASSERT_EQ(count(w.callee), 1u);
        EXPECT_EQ(calls_to(w.callee)[0].a[0], 0x77u);
        // A MIPS call links to its own address plus 8, so this return address puts the call at
        // wrapper + 8.
        EXPECT_EQ(calls_to(w.callee)[0].ra, w.wrapper + 0x10);
        unstub(w.callee);
    }
}

TEST_F(PollingHookTest, TheSeenFlagIsReportedOnceThroughTheWrapper)
{
    // Reading the flag also clears it, which is why the second call reports 0 with no new vertical
    // blank.
    poke(VBLANK_SEEN, 1);
    ASSERT_EQ(call(WRAP_VBLANK_SEEN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    ASSERT_EQ(call(WRAP_VBLANK_SEEN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(VBLANK_SEEN), 0u);
}

// ---- handler record ----

TEST_F(PollingHookTest, FillsTheHandlerRecord)
{
    // The nines make the zeros in the first and last words visible as real writes. The snapshot
    // must follow them, or they would count as changes themselves.
    poke_words(HANDLER_RECORD, {9, 9, 9, 9});
    snapshot_ram();
    ASSERT_EQ(call(FILL_HANDLER_RECORD), Outcome::RETURNED);
    EXPECT_EQ(peek(HANDLER_RECORD), 0u);
    EXPECT_EQ(peek(HANDLER_RECORD + 4), VBLANK_HANDLER);
    EXPECT_EQ(peek(HANDLER_RECORD + 8), VBLANK_VERIFIER);
    EXPECT_EQ(peek(HANDLER_RECORD + 12), 0u);
    expect_only_changed({{HANDLER_RECORD, 16}});
}

// ---- verifier ----

struct VerifierCase {
    uint32_t i_mask, i_stat, hook;
    uint32_t accept;
    size_t hook_calls;
};

TEST_F(PollingHookTest, VerifierAcceptsAVerticalBlankPendingAndEnabled)
{
    constexpr uint32_t HOOK = 0x80090420;
    // Bit 0 must be set in both mask and status: 0xFFFE in either is refused although the other
    // lines are up. The hook runs just on acceptance and is skipped when its word is 0. Its
    // result, 0x42, does not replace the verifier's 1.
    const VerifierCase cases[] = {
        {0, 1, 0, 0, 0},           {1, 0, 0, 0, 0},         {1, 1, 0, 1, 0},
        {0xFFFE, 1, HOOK, 0, 0},   {1, 0xFFFE, HOOK, 0, 0}, {1, 1, HOOK, 1, 1},
        {0xFFFFFFFF, 0x1, HOOK, 1, 1},
    };
    for (const VerifierCase& v : cases) {
        SCOPED_TRACE(testing::Message() << v.i_mask << " " << v.i_stat << " " << v.hook);
        calls.clear();
        poke_words(IRQ_STANDIN, {v.i_stat, v.i_mask});
        poke(VERIFIER_HOOK, v.hook);
        stub_result(HOOK, 0x42);
        snapshot_ram();
        ASSERT_EQ(call(VBLANK_VERIFIER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], v.accept);
        EXPECT_EQ(count(HOOK), v.hook_calls);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        // Nothing but the 24-byte stack frame may change, so the verifier leaves the pending bit
        // for others to acknowledge.
        expect_only_changed({{STACK - 24, 24}});
    }
}

// ---- handler ----

struct HandlerCase {
    uint32_t first, last, active;
    int32_t idle1, idle2;
    int32_t idle1_after, idle2_after;
    std::vector<uint32_t> steps;  // records the exchange steps were called with
};

TEST_F(PollingHookTest, HandlerCountsIdlePortsAndExchangesWithThePolledOnes)
{
    // A port outside first..last gains one idle count per blank while below 150: 149 becomes 150,
    // 150 and 200 stay, and -5 becomes -4, so the comparison is signed. First 1 with last 0 is an
    // empty range, where both ports count and no exchange starts. The rows with active 0 show that
    // idle counting goes on while exchanges stop.
    const HandlerCase cases[] = {
        {0, 1, 1, 3, 4, 3, 4, {PORT_1, PORT_2}},
        {0, 0, 1, 3, 149, 3, 150, {PORT_1}},
        {1, 1, 1, 150, 3, 150, 3, {PORT_2}},
        {1, 0, 1, 149, 150, 150, 150, {}},
        {1, 0, 1, 200, -5, 200, -4, {}},
        {0, 1, 0, 7, 7, 7, 7, {}},
        {1, 0, 0, 7, 7, 8, 8, {}},
    };
    for (const HandlerCase& h : cases) {
        SCOPED_TRACE(testing::Message() << h.first << h.last << h.active << " " << h.idle1 << " " << h.idle2);
        calls.clear();
        poke_words(FIRST_PORT, {h.first, h.last});
        poke(LIBRARY_ACTIVE, h.active);
        poke(IDLE_COUNT_1, static_cast<uint32_t>(h.idle1));
        poke(IDLE_COUNT_2, static_cast<uint32_t>(h.idle2));
        poke(VBLANK_SEEN, 0);
        // Nonzero leftovers show that an exchange begins with the step word and the power total
        // cleared.
        poke(EXCHANGE_STEP_WORD, 5);
        poke(POWER_TOTAL, 33);
        // This planted value must survive a blank without an exchange; after one, the idle baud
        // value replaces it.
        poke_half(SIO_STANDIN + 0xE, 0x1234);
        stub_result(EXCHANGE_START, 1);
        // Each step finishes its port: the current index moves on.
        stub(EXCHANGE_STEP, effect([](CPUState&) { poke(CURRENT_PORT, peek(CURRENT_PORT) + 1); }, {0}));
        ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        EXPECT_EQ(peek(VBLANK_SEEN), 1u);
        EXPECT_EQ(static_cast<int32_t>(peek(IDLE_COUNT_1)), h.idle1_after);
        EXPECT_EQ(static_cast<int32_t>(peek(IDLE_COUNT_2)), h.idle2_after);
        std::vector<uint32_t> seen;
        for (const Call& c : calls_to(EXCHANGE_STEP))
            seen.push_back(c.a[0]);
        EXPECT_EQ(seen, h.steps);
        const bool exchanged = !h.steps.empty();
        // The handler starts the exchange once, for the first polled port, even with two ports
        // polled; the steps move the current index on to the next.
        EXPECT_EQ(count(EXCHANGE_START), exchanged ? 1u : 0u);
        if (exchanged) {
            EXPECT_EQ(calls_to(EXCHANGE_START)[0].a[0], h.steps[0]);
            EXPECT_EQ(peek(EXCHANGE_STEP_WORD), 0u);
            EXPECT_EQ(peek(POWER_TOTAL), 0u);
        }
        EXPECT_EQ(peek_half(SIO_STANDIN + 0xE), exchanged ? SIO_BAUD_IDLE : 0x1234u);
        EXPECT_EQ(count(FINISH_STUB), 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(PollingHookTest, ARefusedStartCallsTheFinishRoutineWithFFFF)
{
    poke_words(FIRST_PORT, {0, 1});
    poke(LIBRARY_ACTIVE, 1);
    // A start result of 0 means refusal: port 1 gets no step, and the finish routine, told
    // REFUSED_START, has to move the exchange on.
    stub_result(EXCHANGE_START, 0);
    // The finish routine moves on to port 2; its step finishes it.
    stub(FINISH_STUB, effect([](CPUState&) { poke(CURRENT_PORT, 1); }, {0}));
    stub(EXCHANGE_STEP, effect([](CPUState&) { poke(CURRENT_PORT, 2); }, {0}));
    ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
    ASSERT_EQ(count(FINISH_STUB), 1u);
    EXPECT_EQ(calls_to(FINISH_STUB)[0].a[0], REFUSED_START);
    ASSERT_EQ(count(EXCHANGE_STEP), 1u);
    EXPECT_EQ(calls_to(EXCHANGE_STEP)[0].a[0], PORT_2);
}

TEST_F(PollingHookTest, TheLoopRunsStepsUntilTheExchangeMovesPastTheLastPort)
{
    poke_words(FIRST_PORT, {0, 0});
    poke(LIBRARY_ACTIVE, 1);
    stub_result(EXCHANGE_START, 1);
    // Two steps leave the current port at 0, so the loop calls again; the third sets it to 1, past
    // the last port 0, and the loop ends.
    int steps = 0;
    stub(EXCHANGE_STEP, effect([&](CPUState&) {
             if (++steps == 3)
                 poke(CURRENT_PORT, 1);
         }, {0}));
    ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(count(EXCHANGE_STEP), 3u);
}

// ---- start and stop ----

TEST_F(PollingHookTest, StartLinksTheRecordAcknowledgesAndEnablesTheVerticalBlankThenResetsThePorts)
{
    // Status and mask both have another line set, which shows how start treats bits that are not
    // its own: the mask goes from 0x4 to 0x5.
    poke_words(IRQ_STANDIN, {0x5, 0x4});
    poke(LIBRARY_ACTIVE, 1);
    poke(IDLE_COUNT_1, 150);
    poke(IDLE_COUNT_2, 20);
    // Values are sampled inside the stubs because the order matters: the flag has to be down
    // before the critical section, and status and mask written before the auto-acknowledge call.
    uint32_t active_at_enter = 9, stat_at_ack = 0, mask_at_ack = 0;
    stub(ENTER_CRITICAL, effect([&](CPUState&) { active_at_enter = peek(LIBRARY_ACTIVE); }, {0}));
    stub(CALL_SET_AUTO_ACK, effect([&](CPUState&) {
             stat_at_ack = peek(IRQ_STANDIN);
             mask_at_ack = peek(IRQ_STANDIN + 4);
         }, {0}));
    uint32_t active_at_reset = 9;
    stub(RESET_STUB, effect([&](CPUState&) { active_at_reset = peek(LIBRARY_ACTIVE); }, {0}));
    ASSERT_EQ(call(START_POLLING), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    // Unlinking before linking keeps a repeated start from entering the record twice. The ports
    // are reset after the critical section is left, with the library still inactive.
    EXPECT_EQ(call_order(), (std::vector<uint32_t>{ENTER_CRITICAL, CALL_UNLINK_HANDLER, CALL_LINK_HANDLER,
                                                   CALL_SET_AUTO_ACK, LEAVE_CRITICAL, RESET_STUB, RESET_STUB}));
    EXPECT_EQ(active_at_enter, 0u);
    EXPECT_EQ(active_at_reset, 0u);
    for (uint32_t chain_call : {CALL_UNLINK_HANDLER, CALL_LINK_HANDLER}) {
        EXPECT_EQ(calls_to(chain_call)[0].a[0], HANDLER_CHAIN);
        EXPECT_EQ(calls_to(chain_call)[0].a[1], HANDLER_RECORD);
    }
    EXPECT_EQ(calls_to(CALL_SET_AUTO_ACK)[0].a[0], 3u);
    EXPECT_EQ(calls_to(CALL_SET_AUTO_ACK)[0].a[1], 0u);
    EXPECT_EQ(stat_at_ack, 0xFFFFFFFEu);
    EXPECT_EQ(mask_at_ack, 0x5u);
    EXPECT_EQ(calls_to(RESET_STUB)[0].a[0], PORT_1);
    EXPECT_EQ(calls_to(RESET_STUB)[1].a[0], PORT_2);
    EXPECT_EQ(peek(IDLE_COUNT_1), 0u);
    EXPECT_EQ(peek(IDLE_COUNT_2), 0u);
    EXPECT_EQ(peek(LIBRARY_ACTIVE), 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(PollingHookTest, StartAcknowledgesOnlyTheVerticalBlankAtTheInterruptController)
{
    // With the real register behind the pointer, 0x5 drops to 0x4. The mask changes too, since it
    // is reached from the same pointer, 4 bytes further on.
    poke(I_STAT_PTR, I_STAT_REG);
    i_stat = 0x5;
    i_mask = 0x8;
    ASSERT_EQ(call(START_POLLING), Outcome::RETURNED);
    EXPECT_EQ(i_stat, 0x4u);
    EXPECT_EQ(i_mask & 0x9u, 0x9u);
}

TEST_F(PollingHookTest, StopHandsTheAcknowledgementBackAndUnlinksTheRecord)
{
    poke_words(IRQ_STANDIN, {0, 1});
    poke(LIBRARY_ACTIVE, 1);
    poke(IDLE_COUNT_1, 44);
    stub_result(LEAVE_CRITICAL, 0);
    snapshot_ram();
    ASSERT_EQ(call(STOP_POLLING), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(call_order(),
              (std::vector<uint32_t>{ENTER_CRITICAL, CALL_SET_AUTO_ACK, CALL_UNLINK_HANDLER, LEAVE_CRITICAL}));
    EXPECT_EQ(calls_to(CALL_SET_AUTO_ACK)[0].a[0], 3u);
    // Start passes 0 here and stop passes 1, which gives the acknowledgement back to the system.
    EXPECT_EQ(calls_to(CALL_SET_AUTO_ACK)[0].a[1], 1u);
    EXPECT_EQ(calls_to(CALL_UNLINK_HANDLER)[0].a[0], HANDLER_CHAIN);
    EXPECT_EQ(calls_to(CALL_UNLINK_HANDLER)[0].a[1], HANDLER_RECORD);
    // Stop leaves the active flag, the idle counts and the interrupt mask as they were; start
    // clears the flag and the counts itself.
    expect_only_changed({{STACK - 24, 24}});
}

// ---- polled ports ----

struct PortsCase {
    // a0 is the request as a bit mask, bit 0 for port 1 and bit 1 for port 2; previous is the old
    // range returned in the same form.
    uint32_t first, last, a0;
    int32_t idle1, idle2;
    uint32_t previous, first_after, last_after;
    int32_t idle1_after, idle2_after;
    std::vector<uint32_t> resets;
};

TEST_F(PollingHookTest, PolledPortsRoutineSetsTheRangeAndResetsPortsIdleTooLong)
{
    // Masks map to first and last as 0 to (1, 0), 1 to (0, 0), 2 to (1, 1) and 3 to (0, 1), with
    // higher bits ignored, so 7 and 0x103 both select two ports. A selected port has its idle
    // count zeroed, and is reset first if that count had reached 150: 149 gives no reset. A port
    // left out keeps its count, as port 1 keeps 150 in the row with mask 2.
    const PortsCase cases[] = {
        {0, 1, 1, 5, 5, 3, 0, 0, 0, 5, {}},
        {1, 0, 3, 149, 150, 0, 0, 1, 0, 0, {PORT_2}},
        {1, 0, 3, 150, 149, 0, 0, 1, 0, 0, {PORT_1}},
        {1, 0, 2, 150, 150, 0, 1, 1, 150, 0, {PORT_2}},
        {1, 1, 0, 9, 9, 2, 1, 0, 9, 9, {}},
        {0, 0, 7, 150, 150, 1, 0, 1, 0, 0, {PORT_1, PORT_2}},
        {0, 1, 0x103, 1, 1, 3, 0, 1, 0, 0, {}},
    };
    for (const PortsCase& p : cases) {
        SCOPED_TRACE(testing::Message() << p.first << p.last << " a0 " << p.a0);
        calls.clear();
        poke_words(FIRST_PORT, {p.first, p.last});
        poke(IDLE_COUNT_1, static_cast<uint32_t>(p.idle1));
        poke(IDLE_COUNT_2, static_cast<uint32_t>(p.idle2));
        poke(LIBRARY_ACTIVE, 0);
        uint32_t active_at_reset = 9;
        stub(RESET_STUB, effect([&](CPUState&) { active_at_reset = peek(LIBRARY_ACTIVE); }, {0}));
        ctx.gpr[psx::A0] = p.a0;
        ASSERT_EQ(call(SET_POLLED_PORTS), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], p.previous);
        EXPECT_EQ(peek(FIRST_PORT), p.first_after);
        EXPECT_EQ(peek(LAST_PORT), p.last_after);
        EXPECT_EQ(static_cast<int32_t>(peek(IDLE_COUNT_1)), p.idle1_after);
        EXPECT_EQ(static_cast<int32_t>(peek(IDLE_COUNT_2)), p.idle2_after);
        std::vector<uint32_t> resets;
        for (const Call& c : calls_to(RESET_STUB))
            resets.push_back(c.a[0]);
        EXPECT_EQ(resets, p.resets);
        if (!p.resets.empty()) {
            EXPECT_EQ(active_at_reset, 0u);
        }
        // The whole argument is compared here, not its low two bits: 0x103 differs from a previous
        // 3, so the flag, planted as 0, is expected at 1.
        EXPECT_EQ(peek(LIBRARY_ACTIVE), p.a0 == p.previous ? 0u : 1u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

} // namespace
