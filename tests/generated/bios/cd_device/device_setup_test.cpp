// Start-up, set-up and removal, the handler records, the registration and the two accessors.
#include "cd_rig.h"

namespace {

using namespace cdt;
using Outcome = routine_test::RoutineTest::Outcome;

// Index of the status register in coprocessor 0; its bit 0 enables interrupts.
constexpr uint32_t SR = 12;
constexpr uint32_t CD_RECORD = 0x5EC8, DMA_RECORD = 0x5EB8, OLD_HEAD = 0x6000;

class DeviceSetupTest : public CdRig {
protected:
    // The status register at the moment of each event close, which shows whether interrupts were
    // off then.
    std::vector<uint32_t> sr_at_close;

    void SetUp() override
    {
        CdRig::SetUp();
        a0_calls[0xA2] = [this](CPUState* c) {
            order.push_back("A0:A2");
            c->gpr[2] = 0x1234;
        };
        a0_calls[0xA3] = [this](CPUState* c) {
            order.push_back("A0:A3");
            c->gpr[2] = 0x77;
        };
        // Pushes the record in a1 on the front of the chain numbered by a0: its first word takes
        // the old head, then the head points to it. The record linked last therefore comes first.
        c0_calls[0x02] = [this](CPUState* c) {
            order.push_back("C0:02 " + std::to_string(c->gpr[4]));
            uint32_t head = CHAINS + 8 * c->gpr[4];
            poke(c->gpr[5], peek(head));
            poke(head, c->gpr[5]);
            c->gpr[2] = 0;
        };
        // The two records get different answers, so a test can tell whose result a routine passed
        // on. The chains themselves are not changed.
        c0_calls[0x03] = [this](CPUState* c) {
            order.push_back("C0:03 " + std::to_string(c->gpr[5]));
            c->gpr[2] = c->gpr[5] == DMA_RECORD ? 0x55 : 0x44;
        };
        // The fixture's own close fake is copied before its entry is replaced, so the wrapper can
        // still log and free the block. This relies on CdRig::SetUp having run first.
        auto close = b0_calls[0x09];
        b0_calls[0x09] = [this, close](CPUState* c) {
            sr_at_close.push_back(c->cop0[SR]);
            close(c);
        };
    }
};

TEST_F(DeviceSetupTest, StartupRepeatsTheDriveInitialisationThenSettlesAndLoadsTheVolume)
{
    std::vector<uint32_t> answers = {0, 0, 1};
    size_t inits = 0;
    // Fails twice, then succeeds; further calls would repeat the last answer.
    a0_calls[0x95] = [&](CPUState* c) { c->gpr[2] = answers[std::min(inits++, answers.size() - 1)]; };
    // Starts nonzero, so the check for 0 below also fails if the volume load is not reached.
    uint32_t settle_left = 0xFFFFFFFF;
    stub(VOLUME_LOAD, Stub{[&](CPUState& c) {
                               // v0 still holds the settle loop's counter on entry to the volume
                               // load, so it is saved before the stub stores its own result there.
                               settle_left = c.gpr[2];
                               c.gpr[2] = 1;
                           },
                           {}, {}, false});
    ASSERT_EQ(run(START), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(inits, 3u);
    EXPECT_EQ(settle_left, 0u);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().address & 0x1FFFFFFF, VOLUME_LOAD & 0x1FFFFFFF);
    EXPECT_EQ(calls.back().ra, STOP);  // a tail jump: the volume load returns to the boot
    EXPECT_EQ(order.front(), "A0:A2");
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, SettleLoopRunsItsPassesFromTheLoopHead)
{
    stub_result(VOLUME_LOAD, 0);
    // Entering in mid-routine skips the prologue, so its frame is built by hand: 24 bytes of stack
    // with the return address at offset 20, which is STACK - 4. The counter in v0 then stands at 3
    // instead of its full start value.
    ctx.gpr[29] = STACK - 24;
    poke(STACK - 4, STOP);
    ctx.gpr[2] = 3;
    ASSERT_EQ(resume(0xBFC02FE4), Outcome::RETURNED);
    EXPECT_EQ(count(VOLUME_LOAD), 1u);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, SetupOpensAndEnablesFiveEventsInOrder)
{
    poke_string(CURRENT_DIR, "\\DATA");
    // Cleared beforehand, so the two bits checked after the run must have been set by the routine.
    ctx.cop0[SR] = 0;
    ASSERT_EQ(run(SETUP), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    // The whole call order is compared: the handler call, the five opens, then the five enables,
    // not open and enable in pairs.
    std::vector<std::string> expected = {"A0:A2"};
    for (uint32_t s : SPECS) {
        char b[32];
        std::snprintf(b, sizeof b, "B0:08 %X", s);
        expected.push_back(b);
    }
    for (uint32_t i = 0; i < 5; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "B0:0C %X", 0xF1000000 | i);
        expected.push_back(b);
    }
    EXPECT_EQ(order, expected);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(peek(HANDLE_WORDS[i]), 0xF1000000 | i);
        uint32_t e = event(i);
        EXPECT_EQ(peek(e), CD_CLASS);
        EXPECT_EQ(peek(e + 4), 0x2000u);
        EXPECT_EQ(peek(e + 8), SPECS[i]);
        EXPECT_EQ(peek(e + 12), 0x2000u);
        EXPECT_EQ(peek(e + 16), 0u);
    }
    // The current directory is emptied by clearing its first byte; the rest of the old string
    // stays in memory.
    EXPECT_EQ(peek_byte(CURRENT_DIR), 0u);
    EXPECT_EQ(peek_byte(CURRENT_DIR + 1), uint32_t('D'));
    EXPECT_EQ(ctx.cop0[SR] & 0x401, 0x401u);  // left the critical section
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, SetupStoresFailedOpensUnchecked)
{
    // With no block free, each open returns 0xFFFFFFFF, and that value must end up in all five
    // handle words.
    for (uint32_t i = 0; i < EVENT_COUNT; ++i)
        poke(event(i) + 4, 0x1000);
    b0_calls[0x0C] = [](CPUState* c) { c->gpr[2] = 1; };
    ASSERT_EQ(run(SETUP), Outcome::RETURNED);
    for (uint32_t w : HANDLE_WORDS)
        EXPECT_EQ(peek(w), 0xFFFFFFFFu);
}

TEST_F(DeviceSetupTest, RemovalClosesInOrderInsideTheCriticalSectionThenTailCallsTheUnlink)
{
    plant_events();
    // Interrupts start enabled, so the clear bit 0 seen at the closes comes from the routine.
    ctx.cop0[SR] = 0x401;
    ASSERT_EQ(run(REMOVE), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0x77u);
    std::vector<std::string> expected;
    for (uint32_t i = 0; i < 5; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "B0:09 %X", 0xF1000000 | i);
        expected.push_back(b);
    }
    expected.push_back("A0:A3");
    EXPECT_EQ(order, expected);
    ASSERT_EQ(sr_at_close.size(), 5u);
    for (uint32_t sr : sr_at_close)
        EXPECT_EQ(sr & 1, 0u);
    EXPECT_EQ(ctx.cop0[SR] & 1, 0u);  // not left
    // The last call carries the caller's return address, so its result 0x77 goes straight back in
    // v0.
    EXPECT_EQ(calls.back().ra, STOP);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(peek(HANDLE_WORDS[i]), 0xF1000000 | i);  // the closed handles stay
        EXPECT_EQ(peek(event(i) + 4), 0u);
    }
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, HandlerRegistrationPutsTheDmaRecordFirstInChainZero)
{
    // The CD record is linked first and the DMA record second, so the chain reads DMA record, CD
    // record, old head.
    poke(CHAINS, OLD_HEAD);
    // Marks in the fourth word of both records; registration writes the first three words and must
    // leave these as they are.
    poke(CD_RECORD + 12, 0xDEAD);
    poke(DMA_RECORD + 12, 0xBEEF);
    ASSERT_EQ(run(LINK), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"C0:02 0", "C0:02 0"}));
    EXPECT_EQ(peek(CHAINS), DMA_RECORD);
    EXPECT_EQ(peek(DMA_RECORD), CD_RECORD);
    EXPECT_EQ(peek(CD_RECORD), OLD_HEAD);
    EXPECT_EQ(peek(CD_RECORD + 4), 0x0A14u);
    EXPECT_EQ(peek(CD_RECORD + 8), 0x0A8Cu);
    EXPECT_EQ(peek(DMA_RECORD + 4), 0x0A50u);
    EXPECT_EQ(peek(DMA_RECORD + 8), 0x0978u);
    EXPECT_EQ(peek(CD_RECORD + 12), 0xDEADu);
    EXPECT_EQ(peek(DMA_RECORD + 12), 0xBEEFu);
    EXPECT_EQ(calls.back().ra, STOP);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, HandlerRemovalUnlinksBothAndPassesTheSecondResultOn)
{
    ASSERT_EQ(run(UNLINK), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0x55u);
    EXPECT_EQ(order, (std::vector<std::string>{"C0:03 " + std::to_string(CD_RECORD),
                                               "C0:03 " + std::to_string(DMA_RECORD)}));
    // Both removals pass through the fake above, but v0 keeps the answer for the DMA record
    // because that call is made last; a0 is chain 0.
    EXPECT_EQ(calls.back().a[0], 0u);
    EXPECT_EQ(calls.back().ra, STOP);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

TEST_F(DeviceSetupTest, DeviceRegistrationTailCallsAddDeviceWithTheDescriptor)
{
    b0_calls[0x47] = [](CPUState* c) { c->gpr[2] = 1; };
    ASSERT_EQ(run(REGISTER), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].t1, 0x47u);
    EXPECT_EQ(calls[0].a[0], 0xBFC0A020u);
    EXPECT_EQ(calls[0].ra, STOP);
}

TEST_F(DeviceSetupTest, ErrorGetterCopiesOneByteThroughEachPointer)
{
    // The byte at 0x5EED goes through the first pointer and the one at 0x5EEC through the second.
    // The latter is also left in v0, and 0x80 shows that it is loaded without sign extension.
    poke_byte(0x5EED, 0x11);
    poke_byte(0x5EEC, 0x80);
    snapshot_ram();
    // Odd destinations, together with the change check below, show that single bytes are stored.
    ASSERT_EQ(run(ERROR_GETTER, {DATA + 1, DATA + 9}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0x80u);
    EXPECT_EQ(peek_byte(DATA + 1), 0x11u);
    EXPECT_EQ(peek_byte(DATA + 9), 0x80u);
    expect_only_changed({{DATA + 1, 1}, {DATA + 9, 1}});
}

// Index 0 selects the word at 0x5ED8 and index 1 the one at 0x5EDC; word names the address
// expected to change.
struct FlagCase {
    uint32_t index, value, word;
};

class ExitFlagTest : public DeviceSetupTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ExitFlagTest, ExchangesTheIndexedFlag)
{
    const FlagCase& c = GetParam();
    // Different old values, so the returned one identifies the word that was exchanged.
    poke(0x5ED8, 0xA);
    poke(0x5EDC, 0xB);
    uint32_t old = peek(c.word);
    snapshot_ram();
    ASSERT_EQ(run(FLAG_SETTER, {c.index, c.value}), Outcome::RETURNED);
    EXPECT_EQ(v0(), old);
    EXPECT_EQ(peek(c.word), c.value);
    expect_only_changed({{c.word, 4}});
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitFlagTest,
                         ::testing::Values(FlagCase{1, 5, 0x5EDC}, FlagCase{0, 9, 0x5ED8}, FlagCase{0, 0, 0x5ED8}));

} // namespace
