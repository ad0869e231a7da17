/*
 * Runs the two wait routines and the flush over scripted kinds and checks what they return, copy
 * and print. A wait given 0 as its first argument goes through frame syncs until a kind arrives or
 * the time-out fires; given 1 it looks and returns 0 if nothing is there. The kinds are shared
 * bytes that a pending cause, a test hook or the wait itself can change, so the tests set them
 * before each run. A time-out leaves them at 2, 0, 0, as the flush does.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t READY_CB = 0x80030000, COMPLETION_CB = 0x80030100;

class CompletionWaitsTest : public CdLibraryTest {};

TEST_F(CompletionWaitsTest, CheckModeReturnsZeroWhileAcknowledgedThenTheCompletion)
{
    // An acknowledge does not satisfy the wait: it returns 0 and leaves both the kind and the
    // buffer as they were.
    set_kinds(KIND_ACKNOWLEDGED, 0, 0);
    poke_words(COMPLETION_RESPONSE, {0x04030201, 0x08070605});
    EXPECT_EQ(run(COMPLETION_WAIT, {1, BUFFER}), 0u);
    EXPECT_EQ(peek_byte(COMPLETION_KIND), KIND_ACKNOWLEDGED);
    EXPECT_EQ(peek(BUFFER), 0u);
    poke_byte(COMPLETION_KIND, KIND_COMPLETE);
    EXPECT_EQ(run(COMPLETION_WAIT, {1, BUFFER}), 2u);
    EXPECT_EQ(bytes(BUFFER, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(peek(TIMEOUT_NAME), COMPLETION_WAIT_NAME);
    EXPECT_EQ(count(BIOS_PRINTF), 0u);
}

TEST_F(CompletionWaitsTest, AnErrorIsReturnedOnceThenComplete)
{
    // Reporting the error also rewrites the kind to complete, so the second wait returns 2 with no
    // new response.
    set_kinds(KIND_ERROR, 0, 0);
    EXPECT_EQ(run(COMPLETION_WAIT, {0, 0}), 5u);
    EXPECT_EQ(run(COMPLETION_WAIT, {0, 0}), 2u);
    EXPECT_EQ(peek_byte(COMPLETION_KIND), KIND_COMPLETE);
}

TEST_F(CompletionWaitsTest, WaitModeLoopsUntilTheKindArrives)
{
    set_kinds(0, 0, 0);
    // Plays the part of the interrupt: the kind changes in the middle of the loop, so the wait
    // ends by the kind and not by the time-out.
    on_frame_sync = [this](CPUState&) {
        if (vblank == 5010)
            poke_byte(COMPLETION_KIND, KIND_COMPLETE);
    };
    EXPECT_EQ(run(COMPLETION_WAIT, {0, 0}), 2u);
    EXPECT_EQ(peek(TIMEOUT_PASSES), 9u);
}

TEST_F(CompletionWaitsTest, DataEndIsReturnedTwiceFromBothAreas)
{
    // With both kinds at data end, the first wait takes the data-end area and clears only that
    // kind; the second finds the ready kind still set and takes the ready area. The third has
    // nothing left and returns 0.
    set_kinds(2, KIND_DATA_END, KIND_DATA_END);
    poke_words(DATA_END_RESPONSE, {0x11111111, 0x11111111});
    poke_words(READY_RESPONSE, {0x22222222, 0x22222222});
    EXPECT_EQ(run(DATA_READY_WAIT, {0, BUFFER}), 4u);
    EXPECT_EQ(peek(BUFFER), 0x11111111u);
    EXPECT_EQ(peek_byte(DATA_END_KIND), 0u);
    EXPECT_EQ(run(DATA_READY_WAIT, {0, BUFFER}), 4u);
    EXPECT_EQ(peek(BUFFER + 4), 0x22222222u);
    EXPECT_EQ(peek_byte(READY_KIND), 0u);
    EXPECT_EQ(run(DATA_READY_WAIT, {1, BUFFER}), 0u);
    EXPECT_EQ(peek(TIMEOUT_NAME), DATA_READY_WAIT_NAME);
}

TEST_F(CompletionWaitsTest, InsideDispatchTheWaitPollsTheHandlerReadyCallbackFirst)
{
    for (uint32_t wait : {COMPLETION_WAIT, DATA_READY_WAIT}) {
        SCOPED_TRACE(wait);
        SetUp();
        set_kinds(0, 0, 0);
        in_dispatch = 1;
        index = 2;
        poke(READY_CALLBACK, READY_CB);
        poke(COMPLETION_CALLBACK, COMPLETION_CB);
        stub_result(READY_CB, 0);
        stub_result(COMPLETION_CB, 0);
        // A cause of 5 sets the completion and the ready kind alike, so this one entry must reach
        // both callbacks, each with its own response area.
        pending.push_back({5, {0x01, 0x50}});
        EXPECT_EQ(run(wait, {0, 0}), 5u);
        std::vector<uint32_t> order;
        for (const Call& c : calls)
            if (c.address == READY_CB || c.address == COMPLETION_CB)
                order.push_back(c.address);
        EXPECT_EQ(order, (std::vector<uint32_t>{READY_CB, COMPLETION_CB}));
        EXPECT_EQ(calls_to(READY_CB)[0].a[0], 5u);
        EXPECT_EQ(calls_to(READY_CB)[0].a[1], READY_RESPONSE);
        EXPECT_EQ(calls_to(COMPLETION_CB)[0].a[0], 5u);
        EXPECT_EQ(calls_to(COMPLETION_CB)[0].a[1], COMPLETION_RESPONSE);
        EXPECT_EQ(writes_to(CD_REG0).back(), 2u);  // the kept index restored
    }
}

TEST_F(CompletionWaitsTest, TimeOutAfter960VblanksPrintsFlushesAndReturnsMinusOne)
{
    for (uint32_t wait : {COMPLETION_WAIT, DATA_READY_WAIT}) {
        SCOPED_TRACE(wait);
        SetUp();
        set_kinds(0, 0, 0);
        poke_byte(LAST_COMMAND, 0x15);
        // A marker that must survive, because a timed-out wait copies no response.
        poke(BUFFER, 0xCAFEF00D);
        EXPECT_EQ(run(wait, {0, BUFFER}), 0xFFFFFFFFu);
        EXPECT_EQ(count(FRAME_SYNC), 962u);  // the arm, 960 passes in time, the late one
        ASSERT_EQ(count(BIOS_PRINTF), 1u);
        EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], TIMEOUT_TEXT);
        const Call p = calls_to(BIOS_PRINTF)[0];
        EXPECT_EQ(p.a[0], TIMEOUT_FORMAT);
        EXPECT_EQ(p.a[1], wait == COMPLETION_WAIT ? COMPLETION_WAIT_NAME : DATA_READY_WAIT_NAME);
        EXPECT_EQ(p.a[2], COMMAND_TEXT + 16 * 0x15);
        EXPECT_EQ(p.a[3], KIND_TEXT);
        // The fifth argument goes on the stack, since only four fit in registers. Both kinds are 0
        // here, so both texts are the first entry.
        EXPECT_EQ(p.stack[0], KIND_TEXT);
        EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
        EXPECT_EQ(peek(BUFFER), 0xCAFEF00Du);
    }
}

TEST_F(CompletionWaitsTest, PassLimitEndsTheWaitWhenVblanksStop)
{
    set_kinds(0, 0, 0);
    // With the vblank count standing still the deadline is never reached, which leaves the pass
    // count as the only way out.
    vblank_step = 0;
    // Moves the pass count straight to the limit instead of looping that often. The nonzero
    // deadline shows that the time-out is armed; the count then rises by two before the wait gives
    // up.
    on_frame_sync = [this](CPUState&) {
        if (peek(TIMEOUT_PASSES) == 0 && peek(TIMEOUT_DEADLINE) != 0)
            poke(TIMEOUT_PASSES, TIMEOUT_PASS_LIMIT);
    };
    EXPECT_EQ(run(COMPLETION_WAIT, {0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(TIMEOUT_PASSES), static_cast<uint32_t>(TIMEOUT_PASS_LIMIT) + 2);
}

TEST_F(CompletionWaitsTest, FlushAcknowledgesEveryPendingCauseAndIdlesTheKinds)
{
    struct Case {
        size_t pending;
        // One 7 for each pending cause, then a closing 0; with nothing pending only the 0 is
        // written.
        std::vector<uint32_t> reg3;
    } cases[] = {{0, {0}}, {2, {7, 7, 0}}};
    for (const Case& c : cases) {
        SetUp();
        set_kinds(5, 1, 4);
        for (size_t i = 0; i < c.pending; ++i)
            pending.push_back({3, {0x02}});
        EXPECT_EQ(run(FLUSH), BUS_DELAY_NORMAL);
        EXPECT_EQ(writes_to(CD_REG3), c.reg3);
        EXPECT_EQ(writes_to(CD_REG0).back(), 0u);
        EXPECT_EQ(writes_to(BUS_DELAY), std::vector<uint32_t>{BUS_DELAY_NORMAL});
        EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
        EXPECT_TRUE(pending.empty());
    }
}

} // namespace
