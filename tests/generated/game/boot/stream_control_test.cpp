/*
 * Runs the boot routines that steer the stream player from outside, one at a time, against
 * emulated memory and registers, and compares the state word, v0 and the recorded calls. The
 * fixture first fills the table of state addresses, because the drain and music tests let the real
 * step routine run underneath, while the wait tests replace it with scripted results. Where calls
 * are counted in a loop, the record is cleared for each case.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t PLAYER_TABLE = 0x800100CC;
constexpr uint32_t CD_ISSUE = 0x80063378;
constexpr uint32_t CD_POLL = 0x80063310;
constexpr uint32_t REC = 0x80096298;
constexpr uint32_t IDLE = 0xFFFFFFFF;

// Indexed by player state, 0 to 32; states 16 to 25 share one address.
const uint32_t ENTRIES[33] = {
    0x80012DF8, 0x80012E00, 0x80012E1C, 0x80012EAC, 0x80012ECC, 0x80012EE8, 0x80012EF4, 0x80012F20, 0x80012F3C,
    0x80012F68, 0x80012F84, 0x80012FE0, 0x80012FFC, 0x80013004, 0x80013020, 0x80013028, 0x80013044, 0x80013044,
    0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013050,
    0x80013058, 0x800130D8, 0x800130E0, 0x800130FC, 0x80013138, 0x8001318C,
};

class StreamControlTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t s = 0; s < 33; ++s)
            poke(PLAYER_TABLE + 4 * s, ENTRIES[s]);
        stub(PRINT, {});
        stub(FRAME_SYNC, {});
        stub_result(CD_APPLY_MIX, 1);
        ctx.gpr[psx::SP] = STACK;
    }

    // Resets the stack pointer before the call, so repeated runs in a loop start from the same
    // frame and a later check against STACK shows that the routine restored it.
    Outcome run(uint32_t entry)
    {
        ctx.gpr[psx::SP] = STACK;
        return call(entry);
    }
};

struct StopCase {
    uint32_t state, result, after;
};

TEST_F(StreamControlTest, StopRequestWritesTheStopStateBelow28UnlessIdle)
{
    // The comparison with 28 is signed: 0xFFFFFFFE is -2 and becomes 28, while 0x7FFFFFFF lies
    // above 28 and stays. IDLE is negative too (-1), but it is singled out and left alone.
    const StopCase cases[] = {{IDLE, IDLE, IDLE}, {0, 0, 28}, {27, 0, 28}, {28, 0, 28},
                              {32, 0, 32},        {0x7FFFFFFF, 0, 0x7FFFFFFF}, {0xFFFFFFFE, 0, 28}};
    for (const StopCase& c : cases) {
        poke(STREAM_STATE, c.state);
        ASSERT_EQ(run(STREAM_STOP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result) << c.state;
        EXPECT_EQ(peek(STREAM_STATE), c.after) << c.state;
    }
}

TEST_F(StreamControlTest, MixRecordHasNoCrossMix)
{
    // Starting from all ones proves that the zero bytes are written. The first argument keeps only
    // its low byte, 0x180 giving 0x80 in byte 0, and 0x40 lands in byte 2.
    poke(CD_MIX, 0xFFFFFFFF);
    ctx.gpr[psx::A0] = 0x180;
    ctx.gpr[psx::A1] = 0x40;
    ASSERT_EQ(run(STREAM_MIX), Outcome::RETURNED);
    EXPECT_EQ(peek(CD_MIX), 0x00400080u);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(calls_to(CD_APPLY_MIX)[0].a[0], CD_MIX);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(StreamControlTest, SwitchTrackStopsQueuesAndSetsTheVolume)
{
    // A track record is three words, 12 bytes: start, length and channel.
    poke_words(TRACK_TABLE + 12 * 3, {1000, 200, 7});
    stub(STREAM_QUEUE, {});
    for (uint32_t state : {IDLE, 5u, 30u}) {
        calls.clear();
        poke(STREAM_STATE, state);
        ctx.gpr[psx::A0] = 3;
        ctx.gpr[psx::A1] = 0;
        ctx.gpr[psx::A2] = 0x155;
        ctx.gpr[psx::S0] = 0xA0;
        ctx.gpr[psx::S1] = 0xA1;
        ASSERT_EQ(run(STREAM_TRACK), Outcome::RETURNED);
        EXPECT_EQ(peek(STREAM_STATE), state == 5 ? 28u : state);
        ASSERT_EQ(count(STREAM_QUEUE), 1u);
        const Call q = calls_to(STREAM_QUEUE)[0];
        EXPECT_EQ(q.a[0], STREAM_FILE_NAME);
        EXPECT_EQ(q.a[1], 1000u);
        EXPECT_EQ(q.a[2], 200u);
        EXPECT_EQ(q.a[3], 7u);
        // The fifth argument travels on the stack and becomes the loop flag of the queued slot.
        EXPECT_EQ(q.stack[0], 0u);
        EXPECT_EQ(peek(CD_MIX), 0x00550055u);
        EXPECT_EQ(ctx.gpr[psx::V0], 1u);
        EXPECT_EQ(ctx.gpr[psx::S0], 0xA0u);
        EXPECT_EQ(ctx.gpr[psx::S1], 0xA1u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

class StreamDrainTest : public StreamControlTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(StreamDrainTest, AnIdlePlayerReturns28AtOnce)
{
    poke(STREAM_STATE, IDLE);
    ASSERT_EQ(run(GetParam()), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 28u);
    EXPECT_EQ(count(FRAME_SYNC), 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_P(StreamDrainTest, AStuckPlayerIsForcedIdleAfter240Steps)
{
    // The stop request turns 3 into 28, whose command is never accepted, so each step issues once
    // and waits one frame until the limit. The v0 of 0 tells this forced end from a finished
    // drain, which gives 28.
    poke(STREAM_STATE, 3);
    stub_result(CD_ISSUE, 0);  // the mute is refused for ever
    cycle_budget = 20000000;
    ASSERT_EQ(run(GetParam()), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(STREAM_STATE), IDLE);
    EXPECT_EQ(count(CD_ISSUE), DRAIN_STEPS);
    EXPECT_EQ(count(FRAME_SYNC), DRAIN_STEPS);
}

TEST_P(StreamDrainTest, APlayingAndAQueuedStreamAreBothStopped)
{
    // The stop sequence from 28 issues 0x0B and 0x09, then moves the read index from 0 to 1. That
    // differs from the write index 0, so the player would start again at state 0; it is sent back
    // to 28 before state 0 can issue its own 0x0B. The second sequence returns the read index to
    // 0, the indices match and the player goes idle.
    poke(STREAM_STATE, 20);
    poke(STREAM_READ, 0);
    poke(STREAM_WRITE, 0);  // the second request brought the write index back
    stub_result(CD_ISSUE, 1);
    stub_result(CD_POLL, 2);
    ASSERT_EQ(run(GetParam()), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 28u);
    EXPECT_EQ(peek(STREAM_STATE), IDLE);
    EXPECT_EQ(peek(STREAM_READ), peek(STREAM_WRITE));
    std::vector<uint32_t> commands;
    for (const Call& c : calls_to(CD_ISSUE))
        commands.push_back(c.a[0]);
    EXPECT_EQ(commands, (std::vector<uint32_t>{0x0B, 0x09, 0x0B, 0x09}));
}

INSTANTIATE_TEST_SUITE_P(BothCopies, StreamDrainTest, ::testing::Values(STREAM_DRAIN, STREAM_DRAIN_TWIN));

struct WaitCase {
    std::vector<uint32_t> states;  // results of the steps, the last repeating
    uint32_t result;
    size_t steps, frames;
};

TEST_F(StreamControlTest, WaitUntilRunning)
{
    // Only 14 or IDLE ends the wait. Reached on the first step, either gives 14; reached later, it
    // gives 1, so {3, 5, 14} takes three steps with a frame between them. A player stuck at 3 gets
    // the first step plus one after each of 240 frames, then 0.
    const WaitCase cases[] = {
        {{14}, 14, 1, 0},        {{IDLE}, 14, 1, 0},     {{3, 5, 14}, 1, 3, 2},
        {{3, IDLE}, 1, 2, 1},    {{3}, 0, 241, 240},     {{13, 15, 14}, 1, 3, 2},
    };
    for (const WaitCase& c : cases) {
        calls.clear();
        stub(STREAM_STEP, {{}, c.states, {}, false});
        cycle_budget = 20000000;
        ASSERT_EQ(run(STREAM_WAIT_RUNNING), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result) << c.states.size();
        EXPECT_EQ(count(STREAM_STEP), c.steps);
        EXPECT_EQ(count(FRAME_SYNC), c.frames);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(StreamControlTest, SingleStepReturns20)
{
    // The state returned by the step does not reach the caller.
    for (uint32_t state : {IDLE, 7u}) {
        calls.clear();
        stub_result(STREAM_STEP, state);
        ASSERT_EQ(run(STREAM_STEP_ONCE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 20u);
        EXPECT_EQ(count(STREAM_STEP), 1u);
    }
}

TEST_F(StreamControlTest, StartMusicQueuesALoopingTrackAndStepsOnce)
{
    poke_string(STREAM_PREFIX, "\\XA\\");
    poke_string(STREAM_FILE_NAME, "M.XA");
    poke_words(TRACK_TABLE + 12 * 2, {300, 40, 5});
    poke(GAME_STATE_POINTER, REC);
    stub(SPU_CD_VOLUME, {});
    stub(SPU_CD_MIX, {});
    stub_result(CD_ISSUE, 1);
    struct Case {
        uint32_t state, volume, after;
    };
    // From IDLE the stop does nothing, and the single step finds the new request and enters state
    // 0 without a command. From 16 the stop sets 28, and the step issues 0x0B and reaches 29,
    // leaving the new track queued.
    for (Case c : {Case{IDLE, 0x60, 0}, Case{16, 0, 29}}) {
        calls.clear();
        poke(STREAM_STATE, c.state);
        // Each run advances the write index, so both indices are reset to make slot 0 the target
        // again.
        poke(STREAM_READ, 0);
        poke(STREAM_WRITE, 0);
        poke_byte(REC + 0x9A, c.volume);
        ctx.gpr[psx::A0] = 2;
        ASSERT_EQ(run(STREAM_MUSIC), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        EXPECT_EQ(peek(STREAM_STATE), c.after);
        const Call volume = calls_to(SPU_CD_VOLUME)[0];
        EXPECT_EQ(volume.a[0], 0u);
        EXPECT_EQ(volume.a[1], 127u);
        EXPECT_EQ(volume.a[2], 127u);
        const Call mix = calls_to(SPU_CD_MIX)[0];
        EXPECT_EQ(mix.a[0], 0u);
        EXPECT_EQ(mix.a[1], 0u);
        EXPECT_EQ(mix.a[2], 1u);
        EXPECT_EQ(peek_string(STREAM_BASE), "\\XA\\M.XA;1");
        EXPECT_EQ(peek(STREAM_BASE + 0xEC), 300u);
        EXPECT_EQ(peek(STREAM_BASE + 0xF0), 40u);
        EXPECT_EQ(peek(STREAM_BASE + 0xF4), 5u);
        EXPECT_EQ(peek(STREAM_BASE + 0xF8), 1u);
        EXPECT_EQ(peek(CD_MIX), c.volume | (c.volume << 16));
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        if (c.state == 16) {
            ASSERT_EQ(count(CD_ISSUE), 1u);
            EXPECT_EQ(calls_to(CD_ISSUE)[0].a[0], 0x0Bu);
        } else {
            EXPECT_EQ(count(CD_ISSUE), 0u);
        }
    }
}

} // namespace
