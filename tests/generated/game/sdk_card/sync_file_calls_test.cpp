/*
 * Tests two blocking file calls that build a device path on the stack, call the BIOS and, on
 * failure, run a card check to decide whether to try again. The first fixture stubs the check, so
 * a list of outcomes steers the retry loop. The second runs the real check, with its steps driven
 * by simulated card interrupts while the collection waits. In both, the hook is switched off for
 * the length of the check and put back afterwards.
 */
#include "sdk_card_test.h"

#include <string>

namespace {

using namespace card_test;

constexpr uint32_t NAME = 0x80062000;

// The card check (operation 2) answered by a stubbed collection with a list of outcomes.
class SyncFileCallTest : public CardTest {
protected:
    // Both routines use a 0x50-byte frame: the path is at +0x10, the word that receives the
    // check's outcome at +0x30 and the saved s0 at +0x38.
    static constexpr uint32_t FRAME = STACK - 0x50;
    // Outcomes handed out one per check, the last one repeating for any further checks. The list
    // must not be empty, since its last index is computed as size minus one.
    std::vector<uint32_t> outcomes{0};
    size_t next_outcome = 0;

    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(NAME, "SAVE01");
        // Appends a1's string at the end of a0's, which is how the file name gets behind the
        // device prefix.
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    poke_string(dest + uint32_t(peek_string(dest).size()), peek_string(c.gpr[psx::A1]));
                                },
                                {},
                                {},
                                false});
        stub_result(HOOK_OFF, 0);
        stub_result(HOOK_ON, 0);
        stub_result(START_INFO, 1);
        stub(COLLECT, {[this](CPUState& c) {
                           // The outcome goes through the pointer in a2; v0 is a fixed 1.
                           poke(c.gpr[psx::A2], outcomes[std::min(next_outcome, outcomes.size() - 1)]);
                           ++next_outcome;
                       },
                       {1},
                       {},
                       false});
        fake_bios(0xB0, 0x36, {{}, {1}, {}, false});
        // The channel word differs from the 0x10 that run() passes in a0, so a test can tell which
        // of the two a routine used. Bit 1 added to the planted 0x100 gives 0x102.
        poke(CHANNEL, 0x01);
        poke(PORT_BITS, 0x100);
    }
    std::vector<Call> b0(uint32_t number) const
    {
        std::vector<Call> out;
        // The mask drops the address segment bits, so a call through any mirror of 0xB0 counts; t1
        // carries the function number.
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }
    uint32_t run(uint32_t routine, uint32_t channel = 0x10, uint32_t size = 3)
    {
        ctx.gpr[psx::A0] = channel;
        ctx.gpr[psx::A1] = NAME;
        ctx.gpr[psx::A2] = size;
        EXPECT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // A check is one hook-off, one start and one hook-on, so the three counts must agree. The
    // start gets the caller's channel, and the collection gets two zeros and the address of the
    // frame's outcome word.
    void expect_checks(size_t n)
    {
        EXPECT_EQ(count(START_INFO), n);
        EXPECT_EQ(count(HOOK_OFF), n);
        EXPECT_EQ(count(HOOK_ON), n);
        for (const Call& c : calls_to(START_INFO))
            EXPECT_EQ(c.a[0], 0x10u);
        for (const Call& c : calls_to(COLLECT)) {
            EXPECT_EQ(c.a[0], 0u);
            EXPECT_EQ(c.a[1], 0u);
            EXPECT_EQ(c.a[2], FRAME + 0x30);
        }
    }
};

TEST_F(SyncFileCallTest, BothRefuseWhileAnOperationIsSet)
{
    for (uint32_t routine : {CREATE_FILE, PATH_CALL_45})
        for (uint32_t operation : {2u, 0xFFFFFFFFu}) {
            calls.clear();
            poke(OPERATION, operation);
            snapshot_ram();
            EXPECT_EQ(run(routine), 0xFFFFFFFFu);
            ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
            EXPECT_EQ(calls[0].a[0], MSG_BUSY_2);
            EXPECT_EQ(calls[0].a[1], NAME);
            expect_only_changed({{FRAME, 0x50}});
        }
}

TEST_F(SyncFileCallTest, CreateFindsAnExistingFile)
{
    // The first open, with mode 1, only asks whether the file exists. A handle means it does, so
    // it is closed again and the result is 6, with no creating open and no check.
    fake_bios(0xB0, 0x32, {{}, {4}, {}, false});
    EXPECT_EQ(run(CREATE_FILE), 6u);
    ASSERT_EQ(b0(0x32).size(), 1u);
    EXPECT_EQ(b0(0x32)[0].a[0], FRAME + 0x10);
    EXPECT_EQ(b0(0x32)[0].a[1], 1u);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 4u);
    EXPECT_EQ(peek_string(FRAME + 0x10), "bu10:SAVE01");
    EXPECT_EQ(peek(PORT_BITS), 0x102u);  // the channel word's bit, not a0's
    expect_checks(0);
}

TEST_F(SyncFileCallTest, CreateOutcomes)
{
    // The first open answer belongs to the existence test and the rest to creating opens. Outcome
    // 2 allows four counted attempts, and outcome 3 repeats without counting, so five 3s and four
    // 2s make nine creates. Outcome 0 means the check found nothing wrong, yet the open failed,
    // and gives 7. Outcome 1 and codes with the high bit set, such as 0x8001, are returned at
    // once.
    const struct {
        std::vector<uint32_t> opens, outcomes;
        uint32_t result;
        size_t creates, checks;
    } cases[] = {
        {{0xFFFFFFFF, 5}, {0}, 0, 1, 0},
        {{0xFFFFFFFF}, {2}, 2, 4, 4},
        {{0xFFFFFFFF, 0xFFFFFFFF, 5}, {3}, 0, 2, 1},
        {{0xFFFFFFFF}, {3, 3, 3, 3, 3, 2, 2, 2, 2}, 2, 9, 9},  // 3 does not count
        {{0xFFFFFFFF}, {0}, 7, 1, 1},
        {{0xFFFFFFFF}, {1}, 1, 1, 1},
        {{0xFFFFFFFF}, {2, 0x8001}, 0x8001, 2, 2},
        {{0xFFFFFFFF}, {2, 0}, 7, 2, 2},
    };
    for (const auto& c : cases) {
        calls.clear();
        outcomes = c.outcomes;
        next_outcome = 0;
        fake_bios(0xB0, 0x32, {{}, c.opens, {}, false});
        EXPECT_EQ(run(CREATE_FILE, 0x10, 0x0003), c.result);
        const auto opens = b0(0x32);
        // One open more than the creates, for the existence test that comes first.
        ASSERT_EQ(opens.size(), c.creates + 1);
        EXPECT_EQ(opens[0].a[1], 1u);
        for (size_t i = 1; i < opens.size(); ++i)
            EXPECT_EQ(opens[i].a[1], 0x30200u);
        expect_checks(c.checks);
        EXPECT_EQ(b0(0x36).size(), c.result == 0 ? 1u : 0u);
        if (c.result == 0) {
            EXPECT_EQ(b0(0x36)[0].a[0], 5u);
        }
    }
}

TEST_F(SyncFileCallTest, PathCallOutcomes)
{
    // Any non-zero answer counts as success, -1 included; only 0 leads to a check. The retry rules
    // match the create's, but a clean check after a failed call gives 5 instead of 7.
    const struct {
        std::vector<uint32_t> answers, outcomes;
        uint32_t result;
        size_t calls, checks;
    } cases[] = {
        {{1}, {0}, 0, 1, 0},
        {{0xFFFFFFFF}, {0}, 0, 1, 0},
        {{0}, {0}, 5, 1, 1},
        {{0}, {2}, 2, 4, 4},
        {{0, 0, 7}, {3, 3}, 0, 3, 2},
        {{0}, {0x8004}, 0x8004, 1, 1},
        {{0}, {4}, 4, 1, 1},
    };
    for (const auto& c : cases) {
        calls.clear();
        outcomes = c.outcomes;
        next_outcome = 0;
        fake_bios(0xB0, 0x45, {{}, c.answers, {}, false});
        EXPECT_EQ(run(PATH_CALL_45), c.result);
        const auto made = b0(0x45);
        ASSERT_EQ(made.size(), c.calls);
        for (const Call& m : made)
            EXPECT_EQ(m.a[0], FRAME + 0x10);
        expect_checks(c.checks);
        EXPECT_EQ(peek(PORT_BITS), 0x102u);
    }
}

TEST_F(SyncFileCallTest, ALongNameRunsOverTheSavedRegisters)
{
    // 5 device bytes and 36 name bytes: the zero lands at +0x39, in the saved s0's second byte
    poke_string(NAME, std::string(36, 'N'));
    fake_bios(0xB0, 0x32, {{}, {4}, {}, false});
    ctx.gpr[psx::S0] = 0x11223344;
    EXPECT_EQ(run(CREATE_FILE), 6u);
    EXPECT_EQ(peek_string(FRAME + 0x10).size(), 41u);
    // The 41 characters fill +0x10 to +0x38. Stored low byte first, 0x11223344 is 44 33 22 11: the
    // last N (4E) replaces the 44 and the ending zero the 33, which leaves 0x1122004E.
    EXPECT_EQ(peek(FRAME + 0x38), 0x1122004Eu);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x1122004Eu);  // restored from the overwritten word
}

// The create's card check run for real: operation 2 started, its steps run by line-7
// interrupts taken while the collection waits, the BIOS answering through the card events.
class SyncFileCallIntegrationTest : public CardInterruptTest {
protected:
    static constexpr uint32_t SAVED_HOOK = 0x800A048C, HOOK_ROUTINE = 0x80050200;
    static constexpr uint32_t NAME = 0x80062000;

    void SetUp() override
    {
        CardInterruptTest::SetUp();
        plant_state_table();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(NAME, "SAVE01");
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    poke_string(dest + uint32_t(peek_string(dest).size()), peek_string(c.gpr[psx::A1]));
                                },
                                {},
                                {},
                                false});
        // the system layer's hook switches, as they behave; the card line goes up with the check
        // and stays up until the check has completed
        line_stays_up = [] { return peek(DONE) == 0; };
        // Switching off keeps the old hook in its own word and leaves 0 in the hook word, so the
        // check completes without calling anyone. The card line is raised here, just before the
        // check starts, so interrupts are there to run its steps.
        stub(HOOK_OFF, {[this](CPUState&) {
                            poke(SAVED_HOOK, peek(HOOK));
                            poke(HOOK, 0);
                            raise_card_line();
                        },
                        {},
                        {},
                        false});
        stub(HOOK_ON, {[](CPUState&) { poke(HOOK, peek(SAVED_HOOK)); }, {}, {}, false});
        stub_result(HOOK_ROUTINE, 0);
        poke(HOOK, HOOK_ROUTINE);
        // Each faked request raises the first flag of its group at once, so the step's next
        // interrupt already finds a good answer. A0 calls answer in group A, B0 0x4E in group B,
        // 0x10 bytes further on.
        fake_bios(0xA0, 0xAB, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        fake_bios(0xA0, 0xAC, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        fake_bios(0xB0, 0x50, {{}, {1}, {}, false});
        fake_bios(0xB0, 0x4E, {[](CPUState&) { poke(EVENT_FLAGS + 0x10, 1); }, {1}, {}, false});
        // The existence test fails, the first creating open fails and the second one gets handle
        // 5.
        fake_bios(0xB0, 0x32, {{}, {0xFFFFFFFF, 0xFFFFFFFF, 5}, {}, false});
        fake_bios(0xB0, 0x36, {{}, {1}, {}, false});
        poke(CHANNEL, 0x10);
        // No port bit is set, so the check takes the card in channel 0x01 for a new one and ends
        // with result 3, the outcome that lets the create try again.
        poke(PORT_BITS, 0);
        poke_words(OPERATION, {0, 0, 0});
    }
    std::vector<Call> b0(uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }
};

TEST_F(SyncFileCallIntegrationTest, ANewCardFoundByTheCheckLetsTheCreateTryAgain)
{
    // Bit 0 enables interrupts and bit 10 unmasks the hardware interrupt line. Without both, no
    // card interrupt would be taken and the check would never advance.
    ctx.cop0[COP0_SR] = 0x401;
    ctx.gpr[psx::A0] = 0x01;
    ctx.gpr[psx::A1] = NAME;
    ctx.gpr[psx::A2] = 1;
    ASSERT_EQ(call(CREATE_FILE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);  // created at the second creating open
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(peek(LAST_OPERATION), 2u);
    EXPECT_EQ(peek(LAST_RESULT), 3u);  // the check saw a new card
    EXPECT_EQ(peek(DONE), 0u);         // collected
    EXPECT_EQ(peek(OPERATION), 0u);
    EXPECT_EQ(peek(HOOK), HOOK_ROUTINE);
    EXPECT_GE(interrupts, 6u);              // six steps, each on an interrupt of its own
    EXPECT_EQ(count(HOOK_ROUTINE), 0u);     // the check's completion called no hook
    // Channel word 0x10 sets bit 16 and the check's channel 0x01 sets bit 1: 0x10000 + 2.
    EXPECT_EQ(peek(PORT_BITS), 0x10002u);  // the channel word's bit, then the check's own channel
    const auto opens = b0(0x32);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].a[1], 1u);
    EXPECT_EQ(opens[1].a[1], 0x10200u);
    EXPECT_EQ(opens[2].a[1], 0x10200u);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 5u);
}

} // namespace
