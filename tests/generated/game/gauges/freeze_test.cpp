/*
 * Drives the freeze countdown routines on guest memory and reads back what they leave there. A
 * start sets the count to 50 and clears per-side state; each later step lowers the count, holds
 * the match timer stopped and reports whether the freeze still runs. The steps depend on the
 * count, the seconds and the side values in shared guest memory, so a test has to lay down a
 * running match and call a start before it steps. Stubbed neighbours act on the same memory and
 * log their calls, which lets the tests check order as well as results.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t ENTRY0 = 0x80091270, ENTRY1 = ENTRY0 + 0xAC;
// Three pairs of bytes lie back to back, one byte per side, so six bytes from BYTES_EDA cover them
// all.
constexpr uint32_t BYTES_EDA = 0x8007BEDA, BYTES_EDC = 0x8007BEDC, BYTES_EDE = 0x8007BEDE;

class FreezeTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        prepare();
    }

    // Stand-ins for the neighbours and a match in progress with both sides up.
    void prepare()
    {
        // Emptied here because tests call prepare() again inside loops and then compare the whole
        // call log.
        calls.clear();
        // Side 1 gives 0x80091270 + 0xAC = 0x8009131C, which is ENTRY1.
        stub(SIDE_ENTRY, {[](CPUState& c) { c.gpr[psx::V0] = ENTRY0 + 0xAC * c.gpr[psx::A0]; }, {}, {}, false});
        stub(SET_FLAG_40, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, peek_half(c.gpr[psx::A0] + 0x30) | 0x40); },
                           {},
                           {},
                           false});
        for (uint32_t setter : {SET_BYTE_EDA, SET_BYTE_EDC, SET_BYTE_EDE}) {
            // The lambda captures base by value, since it runs long after this loop variable is
            // gone.
            const uint32_t base = setter == SET_BYTE_EDA ? BYTES_EDA : setter == SET_BYTE_EDC ? BYTES_EDC : BYTES_EDE;
            stub(setter, {[base](CPUState& c) { poke_byte(base + c.gpr[psx::A0], c.gpr[psx::A1]); }, {}, {}, false});
        }
        poke_half(SIDE0, 188);
        poke_half(SIDE1, 188);
        // The seconds must not be zero here, because a step that finds zero cancels the freeze.
        poke(TIMER_SECONDS, 30);
        poke_byte(TIMER_RUN, 1);
        // Non-zero seeds, so that the later checks for zero prove a write.
        for (uint32_t e : {ENTRY0, ENTRY1}) {
            poke(e + 0x4C, 7);
            poke(e + 0x50, 9);
        }
        for (uint32_t i = 0; i < 6; ++i)
            poke_byte(BYTES_EDA + i, 0x11);
        // Different values per side show that START_FREEZE_KEEP leaves both alone, where
        // START_FREEZE zeroes them.
        poke_half(SIDE0 + 0x2C8, 5);
        poke_half(SIDE1 + 0x2C8, 6);
    }
};

TEST_F(FreezeTest, AStartArmsFiftyFramesAndClearsTheSides)
{
    const struct {
        uint32_t entry;
        bool clears_countdowns;
    } starts[] = {{START_FREEZE, true}, {START_FREEZE_KEEP, false}};
    for (const auto& s : starts) {
        prepare();
        poke_byte(FREEZE_LATCH, 1);
        // The argument 0x101 ends up as 1 in FREEZE_SIDE: just its low byte is kept.
        run(s.entry, {0x101});
        EXPECT_EQ(shalf(FREEZE_COUNT), 50);
        EXPECT_EQ(peek_byte(FREEZE_SIDE), 1u);
        EXPECT_EQ(peek_byte(FREEZE_LATCH), 0u);
        for (uint32_t e : {ENTRY0, ENTRY1}) {
            EXPECT_EQ(peek(e + 0x4C), 0u);
            EXPECT_EQ(peek(e + 0x50), 0u);
        }
        EXPECT_EQ(peek_half(SIDE0 + 0x30) & 0x40, 0x40u);
        EXPECT_EQ(peek_half(SIDE1 + 0x30) & 0x40, 0x40u);
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(peek_byte(BYTES_EDA + i), 0u) << i;
        EXPECT_EQ(peek_half(SIDE0 + 0x2C8), s.clears_countdowns ? 0u : 5u);
        EXPECT_EQ(peek_half(SIDE1 + 0x2C8), s.clears_countdowns ? 0u : 6u);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{0x23});
        // the per-side setters, side 0 first each time
        std::vector<uint32_t> order;
        // Adding the side to the setter's address packs both into one number, so SET_BYTE_EDA + 1
        // means that setter called for side 1.
        for (const Call& c : calls)
            if (c.address == SET_BYTE_EDA || c.address == SET_BYTE_EDC || c.address == SET_BYTE_EDE)
                order.push_back(c.address + c.a[0]);
        EXPECT_EQ(order, (std::vector<uint32_t>{SET_BYTE_EDA, SET_BYTE_EDA + 1, SET_BYTE_EDC, SET_BYTE_EDC + 1,
                                                SET_BYTE_EDE, SET_BYTE_EDE + 1}));
    }
}

TEST_F(FreezeTest, NoStartWhileEitherSideIsOut)
{
    for (uint32_t side : {0u, 1u}) {
        prepare();
        poke_half(record_of(side), 0);
        // 0xFFFF is -1, the count an idle freeze rests at; a start that went ahead would replace
        // it with 50.
        poke_half(FREEZE_COUNT, 0xFFFF);
        snapshot_ram();
        run(START_FREEZE, {0});
        run(START_FREEZE_KEEP, {0});
        // The 40 bytes below STACK are the routines' own frame, the one area a refused start may
        // write.
        expect_only_changed({{STACK - 40, 40}});
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(FreezeTest, FiftyStepsReturnOneHoldingTheTimerThenReleaseIt)
{
    run(START_FREEZE, {0});
    std::vector<uint32_t> run_flags;
    uint32_t ones = 0;
    for (int i = 0; i < 49; ++i) {
        // 0xAA is neither 0 nor 1, so it tells a step that writes the flag from one that leaves
        // it.
        poke_byte(TIMER_RUN, 0xAA);
        ones += run(STEP_FREEZE);
        run_flags.push_back(peek_byte(TIMER_RUN));
        EXPECT_EQ(shalf(FREEZE_COUNT), 49 - i);
    }
    EXPECT_EQ(run_flags, std::vector<uint32_t>(49, 0));
    // The fiftieth step takes the count from 1 to 0, still returns 1, but now sets the run flag to
    // 1. The next one goes to -1 and returns 0.
    poke_byte(TIMER_RUN, 0xAA);
    ones += run(STEP_FREEZE);
    EXPECT_EQ(shalf(FREEZE_COUNT), 0);
    EXPECT_EQ(peek_byte(TIMER_RUN), 1u);
    EXPECT_EQ(ones, 50u);
    EXPECT_EQ(peek_byte(FREEZE_RUNNING), 1u);
    poke_byte(TIMER_RUN, 0xAA);
    EXPECT_EQ(run(STEP_FREEZE), 0u);
    EXPECT_EQ(shalf(FREEZE_COUNT), -1);
    EXPECT_EQ(peek_byte(TIMER_RUN), 0xAAu) << "idle steps leave the timer";
    EXPECT_EQ(peek_byte(FREEZE_RUNNING), 0u);
}

TEST_F(FreezeTest, ATimerAtZeroCancelsTheFreeze)
{
    run(START_FREEZE, {1});
    // The count drops from 50 straight to -1 in one step, and the run flag is not handed back as
    // it is at a normal end.
    poke(TIMER_SECONDS, 0);
    poke_byte(TIMER_RUN, 0xAA);
    EXPECT_EQ(run(STEP_FREEZE), 0u);
    EXPECT_EQ(shalf(FREEZE_COUNT), -1);
    EXPECT_EQ(peek_byte(TIMER_RUN), 0xAAu);
}

TEST_F(FreezeTest, ResetAccessorsAndARestart)
{
    run(START_FREEZE, {0});
    run(STEP_FREEZE);
    run(SET_FREEZE_LATCH, {0x301});
    EXPECT_EQ(run(FREEZE_LATCH_VALUE), 1u);
    run(START_FREEZE, {1});
    EXPECT_EQ(run(FREEZE_LATCH_VALUE), 0u) << "a second start re-arms the latch";
    EXPECT_EQ(shalf(FREEZE_COUNT), 50);

    // Set by hand before the snapshot, so the reset has something to clear.
    poke_byte(FREEZE_RUNNING, 1);
    snapshot_ram();
    run(RESET_FREEZE);
    expect_only_changed({{FREEZE_COUNT, 2}, {FREEZE_RUNNING, 1}});
    EXPECT_EQ(run(FREEZE_COUNTDOWN), 0u);
    EXPECT_EQ(peek_byte(FREEZE_SIDE), 1u);
    // After a reset the count is 0, so one step brings it to -1, which the accessor returns
    // sign-extended to 32 bits.
    run(STEP_FREEZE);
    EXPECT_EQ(run(FREEZE_COUNTDOWN), 0xFFFFFFFFu);

    snapshot_ram();
    run(FREEZE_IDLE);
    expect_only_changed({});
}

} // namespace
