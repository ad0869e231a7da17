/*
 * Runs the guest's track clock and end-of-track routines on one planted track record and checks
 * what they leave in it. The fixture points the sequence's table entry at the record's array and
 * stubs the event reader, so a test scripts the waits through event_waits, runs an entry and reads
 * the record back. The tests cover time carried across events, the divider mode, repeating, ending
 * or chaining at the end of the data, and silencing. Stubbed routines log their calls, which is
 * how reads, voice releases and chained starts are counted.
 */
#include "sound_rig.h"

#include <deque>

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000;
constexpr uint32_t SEQ = 2, TRK = 3;
constexpr uint32_t REC = TRACKS + TRACK_BYTES * TRK;
constexpr uint32_t DATA = 0x80130000, LOOP = 0x80130040;

class TrackTimeTest : public SoundTest {
protected:
    std::deque<uint32_t> event_waits;  // the wait each read event leaves

    void SetUp() override
    {
        SoundTest::SetUp();
        poke(SEQUENCE_TRACKS + 4 * SEQ, TRACKS);
        // Each read takes one scripted wait into the record. With the queue empty the record keeps
        // its old wait, so a case must script as many waits as it expects reads.
        stub(READ_EVENT, {[this](CPUState&) {
                              if (!event_waits.empty()) {
                                  poke(REC + TR_WAIT, event_waits.front());
                                  event_waits.pop_front();
                              }
                          },
                          {0}, {}, false});
        stub_result(START_TRACK, 0);
        stub_result(RELEASE_TRACK_VOICES, 0);
        poke(REC + TR_DATA_START, DATA);
        poke(REC + TR_LOOP_PTR, LOOP);
        // 0xFF stands for no chained sequence. Left at 0, an ending track would name sequence 0 as
        // its successor and the START_TRACK counts would change.
        poke_byte(REC + TR_CHAIN_SEQUENCE, 0xFF);
    }
    void timing(uint32_t wait, int16_t step, int16_t divider)
    {
        poke(REC + TR_WAIT, wait);
        poke_half(REC + TR_TICK_STEP, static_cast<uint16_t>(step));
        poke_half(REC + TR_TICK_DIVIDER, static_cast<uint16_t>(divider));
    }
    // The upper half of the sequence argument is filled with ones, so the table lookup finds entry
    // 2 only if the routine narrows the number to 16 bits first.
    void tick() { run(ADVANCE_TRACK, {0xFFFF0000 | SEQ, TRK}); }
};

TEST_F(TrackTimeTest, AdvanceCarriesTheRestOfTheTick)
{
    struct Case {
        uint32_t wait;
        std::vector<uint32_t> waits;
        size_t reads;
        uint32_t after;
    };
    // With a step of 80, a wait above the step just shrinks: 100 - 80 = 20. Otherwise events are
    // read until the waits add up to the step: 20 + 0 + 50 + 40 = 110 leaves 30. A wait equal to
    // the step still reads one event, but a sum of exactly 80 inside the loop stops with 0 left.
    const Case cases[] = {
        {100, {}, 0, 20},
        {80, {30}, 1, 30},
        {20, {0, 50, 40}, 3, 30},
        {20, {0, 0, 60}, 3, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        timing(c.wait, 80, -1);
        event_waits.assign(c.waits.begin(), c.waits.end());
        tick();
        EXPECT_EQ(count(READ_EVENT), c.reads) << c.wait;
        EXPECT_EQ(peek(REC + TR_WAIT), c.after) << c.wait;
    }
    const auto reads = calls_to(READ_EVENT);
    EXPECT_EQ(reads[0].a[0], SEQ);  // sign-extended from 16 bits by the entry
    EXPECT_EQ(reads[0].a[1], TRK);
}

TEST_F(TrackTimeTest, DividerModeDropsOneUnitPerReload)
{
    // A divider that is not negative counts ticks. At 0 it reloads from the step and takes one
    // unit off the wait, so a step of 3 costs one unit every four ticks: 10 becomes 9, holds for
    // three ticks, then becomes 8.
    timing(10, 3, 0);
    std::vector<std::pair<uint32_t, uint32_t>> states;
    for (int i = 0; i < 5; ++i) {
        tick();
        states.emplace_back(peek_half(REC + TR_TICK_DIVIDER), peek(REC + TR_WAIT));
    }
    EXPECT_EQ(states, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 9}, {2, 9}, {1, 9}, {0, 9}, {3, 8}}));
    EXPECT_EQ(count(READ_EVENT), 0u);
}

TEST_F(TrackTimeTest, AWrappedSubtractionLeavesTheTrackAlone)
{
    // 0x7FFFFFF0 + 0x20 is 0x80000010, which is negative as a signed word. The tick must neither
    // store that result nor take it for an elapsed wait and read events.
    timing(0x7FFFFFF0, -0x20, -1);
    snapshot_ram();
    tick();
    EXPECT_EQ(count(READ_EVENT), 0u);
    EXPECT_EQ(peek(REC + TR_WAIT), 0x7FFFFFF0u);
}

TEST_F(TrackTimeTest, EndOfTrackRepeatsOrEnds)
{
    poke(REC + TR_FLAGS, FLAG_PLAYING | FLAG_RESUME | FLAG_SILENCE | FLAG_LOOP);
    poke_byte(REC + TR_PLAY_LIMIT, 2);
    poke_byte(REC + TR_SOUNDING, 1);
    poke_half(REC + TR_TICK_STEP, 80);
    poke(REC + TR_WAIT, 55);
    poke(REC + TR_ELAPSED_TIME, 999);
    // The first end makes the play count 1, below the limit of 2, so the track repeats. FLAG_LOOP
    // selects the loop pointer, and both times restart at 0.
    run(END_OF_TRACK, {SEQ, TRK, 0x1234});
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 1u);
    EXPECT_EQ(peek(REC + TR_READ_PTR), LOOP);
    EXPECT_EQ(peek(REC + TR_REWIND_PTR), LOOP);
    EXPECT_EQ(peek(REC + TR_WAIT), 0u);
    EXPECT_EQ(peek(REC + TR_ELAPSED_TIME), 0u);
    EXPECT_EQ(count(RELEASE_TRACK_VOICES), 0u);

    // An odd read pointer is planted to show that the second end, where the count reaches the
    // limit, does not rewind. The wait is refilled from the step (80), and of the old flags only
    // FLAG_LOOP survives.
    poke(REC + TR_READ_PTR, 0x80130077);
    run(END_OF_TRACK, {SEQ, TRK, 0});
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 2u);
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_LOOP | FLAG_FINISHED | FLAG_STOP);
    EXPECT_EQ(peek_byte(REC + TR_SOUNDING), 0u);
    EXPECT_EQ(peek(REC + TR_READ_PTR), 0x80130077u);
    EXPECT_EQ(peek(REC + TR_WAIT), 80u);
    EXPECT_EQ(count(START_TRACK), 0u);
    const auto release = calls_to(RELEASE_TRACK_VOICES);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].a[0], SEQ | (TRK << 8));
}

TEST_F(TrackTimeTest, EndlessTracksRepeatWithoutTouchingTheRewindPointer)
{
    poke(REC + TR_FLAGS, FLAG_PLAYING);
    poke_byte(REC + TR_PLAY_LIMIT, 0);
    // A limit of 0 means no limit. The count still advances and wraps from 255 to 0, and without
    // FLAG_LOOP the track restarts at its data start.
    poke_byte(REC + TR_PLAY_COUNT, 255);
    poke(REC + TR_REWIND_PTR, 0x80135555);
    run(END_OF_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 0u);
    EXPECT_EQ(peek(REC + TR_READ_PTR), DATA);
    EXPECT_EQ(peek(REC + TR_REWIND_PTR), 0x80135555u);
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
}

TEST_F(TrackTimeTest, PlayCountComparesAsSignedBytes)
{
    // a negative limit ends the track at its first end; a count wrapping to -128 repeats
    poke(REC + TR_FLAGS, FLAG_PLAYING);
    poke_byte(REC + TR_PLAY_LIMIT, 0xFF);
    run(END_OF_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek(REC + TR_FLAGS) & FLAG_STOP, FLAG_STOP);

    poke(REC + TR_FLAGS, FLAG_PLAYING);
    // An unsigned compare would see 128 against 5 and end the track here.
    poke_byte(REC + TR_PLAY_LIMIT, 5);
    poke_byte(REC + TR_PLAY_COUNT, 127);
    run(END_OF_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 128u);
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
}

TEST_F(TrackTimeTest, TheLastPlayStartsTheChainedTrack)
{
    poke(REC + TR_FLAGS, FLAG_PLAYING);
    poke_byte(REC + TR_PLAY_LIMIT, 1);
    poke_byte(REC + TR_CHAIN_SEQUENCE, 1);
    // The chained track number is a signed byte, so 0xFE must arrive as 0xFFFFFFFE. The start
    // comes before the release of the old track's voices, hence the check on the last call.
    poke_byte(REC + TR_CHAIN_TRACK, 0xFE);
    run(END_OF_TRACK, {SEQ, TRK});
    const auto start = calls_to(START_TRACK);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[0], 1u);
    EXPECT_EQ(start[0].a[1], 0xFFFFFFFEu);
    EXPECT_EQ(peek(REC + TR_REWIND_PTR), DATA);
    EXPECT_EQ(calls.back().address, RELEASE_TRACK_VOICES);
}

TEST_F(TrackTimeTest, SilenceReleasesTheVoicesAndLeavesPlaying)
{
    poke(REC + TR_FLAGS, FLAG_PLAYING | FLAG_SILENCE | FLAG_STOP);
    poke_byte(REC + TR_SOUNDING, 1);
    run(SILENCE_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING | FLAG_STOP);
    EXPECT_EQ(peek_byte(REC + TR_SOUNDING), 0u);
    ASSERT_EQ(count(RELEASE_TRACK_VOICES), 1u);
    // 0x302 packs track 3 in the high byte and sequence 2 in the low byte.
    EXPECT_EQ(calls_to(RELEASE_TRACK_VOICES)[0].a[0], 0x302u);
}

TEST_F(TrackTimeTest, AnEndlessSectionOfZeroWaitsNeverLeavesTheTick)
{
    timing(0, 80, -1);
    // Zero waits never add up to the step of 80, so the read loop has no exit of its own. The
    // cycle budget has to stop it, and the outcome is compared directly because the routine does
    // not return.
    event_waits.assign(100000, 0);
    cycle_budget = 200000;
    ctx.gpr[psx::A0] = SEQ;
    ctx.gpr[psx::A1] = TRK;
    EXPECT_EQ(call(ADVANCE_TRACK), Outcome::RUNAWAY);
}

} // namespace
