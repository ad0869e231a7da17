/*
 * Tests the sequencer's tick handler and the tempo ramp service it calls. A tick sets SOUND_BUSY,
 * runs the voice service once, then walks the open sequences and their tracks, calling the
 * services whose flags are set, and clears SOUND_BUSY at the end. In the handler tests the
 * services are stubbed, so the checks cover which are called, in what order and with which
 * sequence and track. The ramp tests run TEMPO_RAMP itself on one planted track record.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000;

uint32_t record(uint32_t s, uint32_t t) { return TRACKS + 0x1000 * s + TRACK_BYTES * t; }

class TickHandlerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t a : {VOICE_SERVICE, ADVANCE_TRACK, VOLUME_RAMP_UP, VOLUME_RAMP_DOWN, TEMPO_RAMP, SILENCE_TRACK,
                           RESUME_TRACK, STOP_TRACK})
            stub_result(a, 0);
        // 40 slots, more than the 32 bits of the open mask, for the test that walks past slot 31.
        for (uint32_t s = 0; s < 40; ++s)
            poke(SEQUENCE_TRACKS + 4 * s, TRACKS + 0x1000 * s);
        poke_half(SEQUENCE_COUNT, 2);
        poke_half(TRACKS_PER_SEQUENCE, 2);
        poke(OPEN_SEQUENCE_MASK, 0);
    }
    std::vector<std::pair<uint32_t, uint32_t>> service_calls(uint32_t address) const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Call& c : calls_to(address))
            out.emplace_back(c.a[0], c.a[1]);
        return out;
    }
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }
};

TEST_F(TickHandlerTest, ABusyTickIsDroppedWhole)
{
    poke(SOUND_BUSY, 1);
    poke(OPEN_SEQUENCE_MASK, 1);
    poke(record(0, 0) + TR_FLAGS, FLAG_PLAYING);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(SOUND_BUSY), 1u);
}

TEST_F(TickHandlerTest, ServicesRunInFlagOrderOnlyWhilePlaying)
{
    // The value 2 does not count as busy: the tick runs and holds the word at 1 meanwhile.
    poke(SOUND_BUSY, 2);
    poke(OPEN_SEQUENCE_MASK, 0b10);
    poke(record(1, 0) + TR_FLAGS, 0xFF);
    poke(record(1, 1) + TR_FLAGS, 0xFE);  // not playing: the ramps are skipped
    stub(VOICE_SERVICE, {[](CPUState&) { EXPECT_EQ(peek(SOUND_BUSY), 1u); }, {0}, {}, false});
    run(TICK_HANDLER_ROUTINE, {});
    // Track 0 has both tempo bits set, hence two TEMPO_RAMP calls; track 1 gets only the silence,
    // resume and stop services, which do not depend on the playing bit.
    EXPECT_EQ(order(), (std::vector<uint32_t>{VOICE_SERVICE, ADVANCE_TRACK, VOLUME_RAMP_UP, VOLUME_RAMP_DOWN,
                                              TEMPO_RAMP, TEMPO_RAMP, SILENCE_TRACK, RESUME_TRACK, STOP_TRACK,
                                              SILENCE_TRACK, RESUME_TRACK, STOP_TRACK}));
    EXPECT_EQ(service_calls(ADVANCE_TRACK), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}}));
    EXPECT_EQ(service_calls(STOP_TRACK), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {1, 1}}));
    // STOP_TRACK is a stub here, so it is the handler that clears the flags after the stop.
    EXPECT_EQ(peek(record(1, 0) + TR_FLAGS), 0u);
    EXPECT_EQ(peek(record(1, 1) + TR_FLAGS), 0u);
    EXPECT_EQ(peek(SOUND_BUSY), 0u);
    EXPECT_EQ(count(VOICE_SERVICE), 1u);
}

TEST_F(TickHandlerTest, EachTestSeesWhatTheServiceBeforeItChanged)
{
    poke(OPEN_SEQUENCE_MASK, 1);
    poke_half(TRACKS_PER_SEQUENCE, 1);
    poke(record(0, 0) + TR_FLAGS, FLAG_PLAYING | FLAG_TEMPO_RAMP | FLAG_TEMPO_RAMP_2);
    // the advance ends the track's last play; the first tempo call ends both ramp bits
    stub(ADVANCE_TRACK, {[](CPUState&) { poke(record(0, 0) + TR_FLAGS, peek(record(0, 0) + TR_FLAGS) | FLAG_STOP); },
                         {0}, {}, false});
    stub(TEMPO_RAMP, {[](CPUState&) { poke(record(0, 0) + TR_FLAGS, peek(record(0, 0) + TR_FLAGS) & ~0xC0u); },
                      {0}, {}, false});
    // The odd value shows that the handler zeroes the whole word after the stop rather than
    // removing known bits.
    stub(STOP_TRACK, {[](CPUState&) { poke(record(0, 0) + TR_FLAGS, 0x1234); }, {0}, {}, false});
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(count(TEMPO_RAMP), 1u);
    EXPECT_EQ(count(STOP_TRACK), 1u);
    EXPECT_EQ(peek(record(0, 0) + TR_FLAGS), 0u);
}

TEST_F(TickHandlerTest, SlotsAbove31TestTheirBitModulo32AndCountsAreReadAgain)
{
    poke_half(SEQUENCE_COUNT, 34);
    poke_half(TRACKS_PER_SEQUENCE, 1);
    // 33 modulo 32 is 1, so this one bit opens both slot 1 and slot 33.
    poke(OPEN_SEQUENCE_MASK, 1u << 1);
    for (uint32_t s = 0; s < 34; ++s)
        poke(record(s, 0) + TR_FLAGS, FLAG_SILENCE);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(service_calls(SILENCE_TRACK), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {33, 0}}));

    // a service that lowers the sequence count ends the walk early
    calls.clear();
    poke(OPEN_SEQUENCE_MASK, 0b11);
    stub(SILENCE_TRACK, {[](CPUState&) { poke_half(SEQUENCE_COUNT, 1); }, {0}, {}, false});
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(service_calls(SILENCE_TRACK), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
}

TEST_F(TickHandlerTest, NoSequencesStillClearsBusy)
{
    // The count is read as a signed halfword, so 0xFFFF is -1 and the walk never begins although
    // every mask bit is set.
    poke_half(SEQUENCE_COUNT, 0xFFFF);
    poke(OPEN_SEQUENCE_MASK, 0xFFFFFFFF);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(order(), (std::vector<uint32_t>{VOICE_SERVICE}));
    EXPECT_EQ(peek(SOUND_BUSY), 0u);
    poke_half(SEQUENCE_COUNT, 1);
    poke_half(TRACKS_PER_SEQUENCE, 0);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(count(VOICE_SERVICE), 2u);
    EXPECT_EQ(calls.size(), 2u);
}

class TempoRampTest : public SoundTest {
protected:
    uint32_t rec = record(0, 1);
    void SetUp() override
    {
        SoundTest::SetUp();
        poke(SEQUENCE_TRACKS, TRACKS);
        poke(SEQUENCER_TICK_RATE, 240);
        poke_half(rec + TR_RESOLUTION, 96);
    }
    // The sign of step picks the pace: a positive n moves the tempo one unit on every nth tick, a
    // negative -n moves it up to n units on every tick. left counts the remaining ticks.
    void ramp(uint32_t tempo, uint32_t target, int16_t step, uint32_t left)
    {
        poke(rec + TR_TEMPO, tempo);
        poke(rec + TR_TEMPO_RAMP_TARGET, target);
        poke_half(rec + TR_TEMPO_RAMP_STEP, static_cast<uint16_t>(step));
        poke(rec + TR_TEMPO_RAMP_LEFT, left);
        poke(rec + TR_FLAGS, FLAG_PLAYING | FLAG_TEMPO_RAMP | FLAG_TEMPO_RAMP_2);
    }
    // Only the low halves of the arguments, 0 and 1, select the record; the bits above are
    // ignored.
    void tick() { run(TEMPO_RAMP, {0x10000, 0x10001}); }
};

TEST_F(TempoRampTest, StepThreeMovesEveryThirdTick)
{
    // The count is lowered first, and the tempo moves when 3 divides it: at 6, 3 and 0, on ticks
    // 1, 4 and 7. The ramp ends with the count, though 130 was not reached.
    ramp(119, 130, 3, 7);
    std::vector<uint32_t> tempos;
    for (int i = 0; i < 7; ++i) {
        tick();
        tempos.push_back(peek(rec + TR_TEMPO));
    }
    EXPECT_EQ(tempos, (std::vector<uint32_t>{120, 120, 120, 121, 121, 121, 122}));
    EXPECT_EQ(peek(rec + TR_FLAGS), FLAG_PLAYING);
    EXPECT_EQ(peek(rec + TR_TEMPO_RAMP_LEFT), 0u);
}

TEST_F(TempoRampTest, TickStepFollowsTheTempo)
{
    struct Case {
        uint32_t rate, tempo;
        uint16_t step;
    };
    // The step is resolution * tempo * 10 / (rate * 60), truncated: 96 * 120 * 10 / 14,400 = 8. A
    // result whose low 16 bits are zero or negative becomes 1; tempo 0x6000 at rate 1 gives
    // 0x60000, whose low half is 0. A rate of 0 also gives 1.
    const Case cases[] = {{240, 120, 8}, {60, 120, 32}, {0, 120, 1}, {60, 0, 1}, {60, 1000, 266}, {1, 0x7FFF, 1},  // 524,272: the low 16 bits read negative
                          {1, 0x6000, 1}};
    for (const Case& c : cases) {
        poke(SEQUENCER_TICK_RATE, c.rate);
        ramp(c.tempo, c.tempo, 1, 5);
        tick();
        EXPECT_EQ(peek_half(rec + TR_TICK_STEP), c.step) << c.rate << " " << c.tempo;
        EXPECT_EQ(peek(rec + TR_FLAGS), FLAG_PLAYING);  // tempo equals the target: the ramp ends
    }
}

TEST_F(TempoRampTest, NegativeStepsMoveSeveralUnitsWithoutPassingTheTarget)
{
    ramp(100, 110, -4, 10);
    tick();
    EXPECT_EQ(peek(rec + TR_TEMPO), 104u);
    tick();
    tick();
    // The tempo went 104, 108, then stopped at 110 instead of 112.
    EXPECT_EQ(peek(rec + TR_TEMPO), 110u);
    EXPECT_EQ(peek(rec + TR_FLAGS), FLAG_PLAYING);
    ramp(100, 95, -4, 10);
    tick();
    tick();
    EXPECT_EQ(peek(rec + TR_TEMPO), 95u);
}

TEST_F(TempoRampTest, ARampThatRanOutOnlyClearsItsBits)
{
    // The count drops from 0 to -1 before it is tested, so the ramp ends without touching the
    // tempo or the tick step.
    ramp(100, 110, 1, 0);
    poke_half(rec + TR_TICK_STEP, 77);
    tick();
    EXPECT_EQ(peek(rec + TR_TEMPO), 100u);
    EXPECT_EQ(peek(rec + TR_TEMPO_RAMP_LEFT), 0xFFFFFFFFu);
    EXPECT_EQ(peek_half(rec + TR_TICK_STEP), 77u);
    EXPECT_EQ(peek(rec + TR_FLAGS), FLAG_PLAYING);
}

} // namespace
