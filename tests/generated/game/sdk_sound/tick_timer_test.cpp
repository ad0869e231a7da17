#include "sound_rig.h"

#include <map>

namespace {

using namespace sound_rig;

constexpr uint32_t HANDLER = 0x80041000;
constexpr uint32_t OLD_VBLANK = 0x80041100;

class TickTimerTest : public SoundTest {
protected:
    std::map<uint32_t, uint32_t> line_callback;
    uint32_t slot4 = 0;
    uint32_t standard = 0;

    void SetUp() override
    {
        SoundTest::SetUp();
        poke(TICK_HANDLER, HANDLER);
        poke_byte(TICK_LINE, NO_TICK_LINE);
        stub_result(HANDLER, 0);
        stub_result(OLD_VBLANK, 0);
        stub_result(COUNTER_CLEAR, 1);
        stub_result(COUNTER_SET, 1);
        stub(VIDEO_STANDARD, {[this](CPUState& c) { c.gpr[psx::V0] = standard; }, {}, {}, false});
        stub(SET_INTERRUPT_CALLBACK, {[this](CPUState& c) {
                                          const uint32_t line = c.gpr[psx::A0];
                                          // The old callback is returned before the new one is
                                          // stored, since the chained start saves it and the stop
                                          // puts it back.
                                          c.gpr[psx::V0] = line_callback[line];
                                          line_callback[line] = c.gpr[psx::A1];
                                      },
                                      {}, {}, false});
        stub(SET_SLOT4_HANDLER, {[this](CPUState& c) {
                                     slot4 = c.gpr[psx::A0];
                                     c.gpr[psx::V0] = 0;
                                 },
                                 {}, {}, false});
        // case table: code n -> the case at the same position
        const uint32_t cases[] = {0x8005C9C0, 0x8005C9E4, 0x8005CA04, 0x8005CA14, 0x8005CA24, 0x8005CA3C};
        for (uint32_t i = 0; i < 6; ++i)
            poke(TICK_MODE_TABLE + 4 * i, cases[i]);
    }
    // Plants the mode word directly, so the manual flag and the rate keep whatever values they
    // had.
    void start_with(uint32_t mode, uint32_t a0 = 1)
    {
        poke(TICK_MODE, mode);
        run(START_TICK, {a0});
    }
    // Needs a COUNTER_SET call since the last calls.clear(), as back() on an empty list is
    // undefined.
    uint32_t target() const { return calls_to(COUNTER_SET).back().a[1]; }
};

TEST_F(TickTimerTest, ModeWordSetsRateAndManualFlag)
{
    struct Case {
        uint32_t word, standard, mode, manual, rate;
    };
    // Bit 12 of the word is the manual flag, and with it the mode is the low 12 bits: 0x1078 gives
    // 120. Codes 0 to 5 go through the case table, values such as 200 serve as their own rate, and
    // 0x80000000 falls back to 60.
    const Case cases[] = {
        {0x1078, 0, 120, 1, 120},
        {200, 0, 200, 0, 200},
        {0x80000000, 0, 0x80000000, 0, 60},
        {0xFFFFFFFF, 0, 0xFFF, 1, 0xFFF},
        {0, 1, 5, 0, 50},   // case 0 of this table: 50, mode 5 under the 50-hertz standard
        {0, 0, 50, 0, 50},
        {1, 0, 5, 0, 60},   // case 1: mode 5 when the standard is 0
        {1, 1, 60, 0, 60},
        {2, 0, 2, 0, 120},
        {3, 0, 3, 0, 240},
        {4, 1, 4, 0, 50},
        {5, 0, 5, 0, 60},
        {0x1002, 0, 2, 1, 120},
    };
    for (const Case& c : cases) {
        standard = c.standard;
        poke(SEQUENCER_TICK_RATE, 0);
        run(SET_TICK_MODE, {c.word});
        EXPECT_EQ(peek(TICK_MODE), c.mode) << std::hex << c.word << " " << c.standard;
        EXPECT_EQ(peek(MANUAL_TICK), c.manual) << std::hex << c.word;
        EXPECT_EQ(peek(SEQUENCER_TICK_RATE), c.rate) << std::hex << c.word << " " << c.standard;
    }
}

TEST_F(TickTimerTest, StartTargetsAndCallbacks)
{
    struct Case {
        uint32_t mode, target, half;
        uint32_t callback;
    };
    // A mode taken as a rate has the target 4,233,600 / rate. At 60 that is 70,560, more than 16
    // bits hold, so the counter fires twice as often, at 35,280, and HALF_RATE_TICK passes on
    // every second interrupt. For mode 1 even the halved 2,116,800 exceeds 16 bits, and its low
    // half, 19,648, is the target.
    const Case cases[] = {
        {2, 17640, 0, HANDLER},        {3, 35280, 0, HANDLER},       {60, 35280, 1, HALF_RATE_TICK},
        {50, 42336, 1, HALF_RATE_TICK}, {120, 35280, 0, HANDLER},     {240, 17640, 0, HANDLER},
        {1, 19648, 1, HALF_RATE_TICK}, {4, 4912, 1, HALF_RATE_TICK},
    };
    for (const Case& c : cases) {
        calls.clear();
        line_callback.clear();
        start_with(c.mode);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        ASSERT_EQ(count(COUNTER_SET), 1u) << c.mode;
        EXPECT_EQ(calls_to(COUNTER_CLEAR)[0].a[0], ROOT_COUNTER_2);
        EXPECT_EQ(calls_to(COUNTER_SET)[0].a[0], ROOT_COUNTER_2);
        EXPECT_EQ(calls_to(COUNTER_SET)[0].a[2], 0x1000u);
        EXPECT_EQ(target(), c.target) << c.mode;
        EXPECT_EQ(peek_byte(HALF_RATE), c.half) << c.mode;
        EXPECT_EQ(peek_byte(TICK_LINE), 6u);
        EXPECT_EQ(line_callback[6], c.callback) << c.mode;
        EXPECT_EQ(count(CRITICAL_ENTER), 1u);
        EXPECT_EQ(count(CRITICAL_LEAVE), 1u);
    }
}

TEST_F(TickTimerTest, ModeZeroInstallsNothing)
{
    // No line is chosen, so the start returns 127 without entering a critical section.
    start_with(0);
    EXPECT_EQ(ctx.gpr[psx::V0], 127u);
    EXPECT_EQ(peek_byte(TICK_LINE), 127u);
    EXPECT_EQ(count(CRITICAL_ENTER), 0u);
}

TEST_F(TickTimerTest, ManualFlagStopsARateStartButNotCode2)
{
    poke(MANUAL_TICK, 1);
    poke_byte(HALF_RATE, 1);
    poke(CHAINED_VBLANK_HANDLER, OLD_VBLANK);
    start_with(120);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek_byte(TICK_LINE), 6u);
    EXPECT_EQ(peek_byte(HALF_RATE), 0u);
    EXPECT_EQ(peek(CHAINED_VBLANK_HANDLER), 0u);
    EXPECT_EQ(count(COUNTER_SET), 0u);
    EXPECT_EQ(count(SET_INTERRUPT_CALLBACK), 0u);
    // a stop with the flag changes nothing
    snapshot_ram();
    EXPECT_EQ(run(STOP_TICK, {}), 127u);
    expect_only_changed({{STACK - 24, 24}});  // its frame (the saved words are the caller's registers)

    start_with(2);
    EXPECT_EQ(target(), 17640u);
    EXPECT_EQ(line_callback[6], HANDLER);
}

TEST_F(TickTimerTest, VerticalBlankChainAndItsStop)
{
    line_callback[0] = OLD_VBLANK;
    start_with(5, 1);
    EXPECT_EQ(peek_byte(TICK_LINE), 0u);
    EXPECT_EQ(peek(CHAINED_VBLANK_HANDLER), OLD_VBLANK);
    EXPECT_EQ(line_callback[0], VBLANK_CHAIN);
    EXPECT_EQ(calls_to(COUNTER_CLEAR)[0].a[0], ROOT_COUNTER_3);
    EXPECT_EQ(target(), 1u);

    // the chain runs the old callback, then the handler
    calls.clear();
    run(VBLANK_CHAIN, {});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].address, OLD_VBLANK);
    EXPECT_EQ(calls[1].address, HANDLER);

    calls.clear();
    EXPECT_EQ(run(STOP_TICK, {}), 127u);
    EXPECT_EQ(line_callback[0], OLD_VBLANK);
    EXPECT_EQ(peek(CHAINED_VBLANK_HANDLER), 0u);
    EXPECT_EQ(peek_byte(TICK_LINE), 127u);
}

TEST_F(TickTimerTest, ASecondChainedStartChainsItself)
{
    line_callback[0] = OLD_VBLANK;
    start_with(5, 1);
    start_with(5, 1);
    EXPECT_EQ(peek(CHAINED_VBLANK_HANDLER), VBLANK_CHAIN);
}

TEST_F(TickTimerTest, VerticalBlankSlotAndItsStop)
{
    // The slot start goes through SET_SLOT4_HANDLER, so the stop empties slot 4 and makes no
    // change to the line callbacks.
    poke(TICK_MODE, 5);
    EXPECT_EQ(run(START_TICK_SLOT, {}), 0u);
    EXPECT_EQ(peek_byte(TICK_LINE), 0u);
    EXPECT_EQ(peek_byte(IN_VBLANK_SLOT), 1u);
    EXPECT_EQ(slot4, HANDLER);
    EXPECT_EQ(count(COUNTER_SET), 0u);
    EXPECT_EQ(run(STOP_TICK, {}), 127u);
    EXPECT_EQ(slot4, 0u);
    EXPECT_EQ(peek_byte(IN_VBLANK_SLOT), 0u);
    EXPECT_EQ(count(SET_INTERRUPT_CALLBACK), 0u);
}

TEST_F(TickTimerTest, TimerStopTakesLineSixDown)
{
    poke(TICK_MODE, 60);
    run(START_TICK_CHAINED, {});
    EXPECT_EQ(line_callback[6], HALF_RATE_TICK);
    EXPECT_EQ(run(STOP_TICK, {}), 127u);
    EXPECT_EQ(line_callback[6], 0u);
    EXPECT_EQ(peek_byte(HALF_RATE), 0u);
    EXPECT_EQ(peek_byte(TICK_LINE), 127u);
    // stopped: nothing more
    calls.clear();
    EXPECT_EQ(run(STOP_TICK, {}), 127u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TickTimerTest, HalfRateRunsTheHandlerEverySecondCall)
{
    // The phase flips on each call, so four calls from 0 run the handler twice and end on 0 again.
    poke(HALF_PHASE, 0);
    for (int i = 0; i < 4; ++i)
        run(HALF_RATE_TICK, {});
    EXPECT_EQ(count(HANDLER), 2u);
    EXPECT_EQ(peek(HALF_PHASE), 0u);
}

} // namespace
