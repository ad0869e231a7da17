/*
 * Drives the stream player's step routine one state at a time and checks which disc call each
 * state makes and which state follows. The player is a state machine in emulated memory: issue
 * states send a command and advance once it is accepted, and poll states advance once it has
 * completed. State 27 decides between playing on, looping and stopping, and 28 to 31 form the stop
 * sequence, after which the read and write indices decide between idle and the next request. The
 * tests script the answers of the disc routines through stubs.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t TABLE = 0x800100CC;
constexpr uint32_t CD_ISSUE = 0x80063378;
constexpr uint32_t CD_POLL = 0x80063310;
constexpr uint32_t CD_FIND = 0x800650BC;
constexpr uint32_t BCD_TO_SECTOR = 0x800638DC;
constexpr uint32_t SECTOR_TO_BCD = 0x800637D8;
constexpr uint32_t B = STREAM_BASE;
// The two request slots of 256 bytes fill the first 0x200 bytes from B, so the player's working
// fields lie behind them.
constexpr uint32_t RESULT = B + 0x204;
constexpr uint32_t RECORD = B + 0x214;
constexpr uint32_t START_SECTOR = B + 0x234;

const uint32_t ENTRIES[33] = {
    0x80012DF8, 0x80012E00, 0x80012E1C, 0x80012EAC, 0x80012ECC, 0x80012EE8, 0x80012EF4, 0x80012F20, 0x80012F3C,
    0x80012F68, 0x80012F84, 0x80012FE0, 0x80012FFC, 0x80013004, 0x80013020, 0x80013028, 0x80013044, 0x80013044,
    0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013050,
    0x80013058, 0x800130D8, 0x800130E0, 0x800130FC, 0x80013138, 0x8001318C,
};

// Only printing is stubbed here; a test that reaches a disc routine sets that routine's answer
// itself.
class StreamPlayerTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t s = 0; s < 33; ++s)
            poke(TABLE + 4 * s, ENTRIES[s]);
        stub(PRINT, {});
    }

    // One step from state; returns v0 and checks the caller's registers are kept.
    uint32_t step_from(uint32_t state)
    {
        // The marker values in s0 and s1 show that the routine restores the registers it must
        // preserve for its caller. The new state has to be both stored and returned in v0.
        poke(STREAM_STATE, state);
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::S0] = 0x5050;
        ctx.gpr[psx::S1] = 0x5151;
        EXPECT_EQ(call(STREAM_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
        EXPECT_EQ(ctx.gpr[psx::S1], 0x5151u);
        EXPECT_EQ(ctx.gpr[psx::V0], peek(STREAM_STATE));
        return ctx.gpr[psx::V0];
    }
};

TEST_F(StreamPlayerTest, IdleStatesGoToTheIdleHandlerWithoutTheTable)
{
    // -1, 33 and 0x7FFFFFFF lie outside the 33-entry table, and 32 ends the same way as they do.
    // Equal indices mean that nothing is queued and give idle; different ones give state 0,
    // without a disc call in that step.
    for (uint32_t s : {0xFFFFFFFFu, 33u, 0x7FFFFFFFu, 32u}) {
        poke(STREAM_READ, 1);
        poke(STREAM_WRITE, 1);
        calls.clear();
        EXPECT_EQ(step_from(s), 0xFFFFFFFFu) << s;
        EXPECT_TRUE(calls.empty());
        poke(STREAM_WRITE, 0);  // a request waits
        EXPECT_EQ(step_from(s), 0u) << s;
        EXPECT_TRUE(calls.empty());
    }
}

struct IssueCase {
    uint32_t state, command, params;
};

// Only the answer 1 counts as accepted. Both 0 and 2 leave the state as it was, so the same
// command is issued again on the next step.
TEST_F(StreamPlayerTest, IssueStatesAdvanceOnlyWhenTheCommandIsAccepted)
{
    const IssueCase cases[] = {
        {0, 0x0B, 0},  {3, 0x0E, B + 0x20C}, {6, 0x02, RECORD}, {8, 0x15, RECORD}, {12, 0x1B, 0},
        {14, 0x0C, 0}, {26, 0x10, 0},        {28, 0x0B, 0},     {30, 0x09, 0},
    };
    for (const IssueCase& c : cases)
        for (uint32_t answer : {1u, 0u, 2u}) {
            calls.clear();
            stub_result(CD_ISSUE, answer);
            EXPECT_EQ(step_from(c.state), answer == 1 ? c.state + 1 : c.state) << c.state;
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].address, CD_ISSUE);
            EXPECT_EQ(calls[0].a[0], c.command);
            EXPECT_EQ(calls[0].a[1], c.params);
            EXPECT_EQ(calls[0].a[2], RESULT);
            // State 3 has to write its parameter byte before issuing, since the command receives
            // only the address.
            if (c.state == 3) {
                EXPECT_EQ(peek_byte(B + 0x20C), 0xC8u);
            }
        }
}

TEST_F(StreamPlayerTest, FilterStateSetsFileOneAndTheChannelByte)
{
    // With read index 1 the channel comes from the second slot, at B + 256. Only its low byte 0x07
    // is used, placed above the file number 1, which gives 0x0701; the prefilled ones show that
    // the upper two bytes are cleared.
    poke(STREAM_READ, 1);
    poke(B + 256 + 0xF4, 0x12345607);
    poke(B + 0x22C, 0xFFFFFFFF);
    stub_result(CD_ISSUE, 1);
    EXPECT_EQ(step_from(10), 11u);
    EXPECT_EQ(peek(B + 0x22C), 0x00000701u);
    EXPECT_EQ(calls_to(CD_ISSUE)[0].a[0], 0x0Du);
    EXPECT_EQ(calls_to(CD_ISSUE)[0].a[1], B + 0x22C);
}

TEST_F(StreamPlayerTest, PollStatesAdvanceOnlyOnCompletion)
{
    // Only the answer 2 means completed; 0 and 5 both keep the player polling. States 27 and 31
    // poll as well but do more on completion, so they have tests of their own.
    for (uint32_t state : {1u, 4u, 7u, 9u, 11u, 13u, 15u, 29u})
        for (uint32_t answer : {2u, 0u, 5u}) {
            calls.clear();
            stub_result(CD_POLL, answer);
            EXPECT_EQ(step_from(state), answer == 2 ? state + 1 : state) << state;
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].a[0], 1u);
            EXPECT_EQ(calls[0].a[1], RESULT);
        }
}

TEST_F(StreamPlayerTest, NoActionStatesAdvance)
{
    for (uint32_t state : {5u, 16u, 20u, 25u}) {
        calls.clear();
        EXPECT_EQ(step_from(state), state + 1);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(StreamPlayerTest, StateTwoFindsTheFileAndRunsStateThreeInTheSameCall)
{
    // The file's position converts to sector 1000, the slot's start offset 50 is added, and 1050
    // is both stored and converted back into RECORD for the later commands. The fourth call is
    // already state 3's command. If that is refused the state stays at 3, so the next step does
    // not repeat the search.
    poke(STREAM_READ, 1);
    poke_string(B + 256, "\\XA\\M.XA;1");
    poke(B + 256 + 0xEC, 50);
    stub_result(CD_FIND, 1);
    stub_result(BCD_TO_SECTOR, 1000);
    stub(SECTOR_TO_BCD, {});
    for (uint32_t answer : {1u, 0u}) {
        calls.clear();
        stub_result(CD_ISSUE, answer);
        EXPECT_EQ(step_from(2), answer == 1 ? 4u : 3u);
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].address, CD_FIND);
        EXPECT_EQ(calls[0].a[0], RECORD);
        EXPECT_EQ(calls[0].a[1], B + 256);
        EXPECT_EQ(calls[1].a[0], RECORD);
        EXPECT_EQ(calls[2].address, SECTOR_TO_BCD);
        EXPECT_EQ(calls[2].a[0], 1050u);
        EXPECT_EQ(calls[2].a[1], RECORD);
        EXPECT_EQ(peek(START_SECTOR), 1050u);
        EXPECT_EQ(calls[3].a[0], 0x0Eu);
    }
}

TEST_F(StreamPlayerTest, AMissingFileKeepsTheOldPosition)
{
    poke_string(B, "GONE;1");
    poke(START_SECTOR, 777);
    stub_result(CD_FIND, 0);
    stub_result(CD_ISSUE, 1);
    // The result is 3 although the command would be accepted, so unlike a found file this one does
    // not run state 3 in the same call.
    EXPECT_EQ(step_from(2), 3u);
    ASSERT_EQ(count(PRINT), 1u);
    EXPECT_EQ(calls_to(PRINT)[0].a[0], 0x80010030u);
    EXPECT_EQ(calls_to(PRINT)[0].a[1], B);
    EXPECT_EQ(peek(START_SECTOR), 777u);
    EXPECT_EQ(count(BCD_TO_SECTOR), 0u);
}

// next is the state expected after one step from 27.
struct PositionCase {
    uint32_t poll;
    int32_t cur_minus_start;
    uint32_t loop_flag;
    uint32_t next;
};

TEST_F(StreamPlayerTest, PositionTestLoopsStopsOrWaits)
{
    // The stream ends only when the distance exceeds the length of 300: 300 itself continues at
    // 18, while 301 ends it. The distance is signed, so a position 5 sectors before the start
    // continues too. At the end only a loop flag of exactly 1 restarts at 0; 0 and 2 go to 28.
    // Without a completed poll the position is not read and the state stays 27.
    const PositionCase cases[] = {
        {2, 300, 0, 18}, {2, 301, 0, 28}, {2, 301, 1, 0}, {2, 301, 2, 28},
        {2, -5, 1, 18},  {0, 999, 1, 27}, {5, 999, 1, 27},
    };
    poke(STREAM_READ, 1);
    poke(START_SECTOR, 5000);
    poke(B + 256 + 0xF0, 300);
    for (const PositionCase& c : cases) {
        calls.clear();
        poke(B + 256 + 0xF8, c.loop_flag);
        stub_result(CD_POLL, c.poll);
        stub_result(BCD_TO_SECTOR, static_cast<uint32_t>(5000 + c.cur_minus_start));
        EXPECT_EQ(step_from(27), c.next) << c.cur_minus_start << " " << c.loop_flag;
        if (c.poll == 2) {
            ASSERT_EQ(count(BCD_TO_SECTOR), 1u);
            EXPECT_EQ(calls_to(BCD_TO_SECTOR)[0].a[0], RESULT);
        } else {
            EXPECT_EQ(count(BCD_TO_SECTOR), 0u);
        }
    }
}

TEST_F(StreamPlayerTest, StopSequenceEndMovesTheReadIndex)
{
    for (uint32_t read : {0u, 1u}) {
        // The index flips between 0 and 1, and only on completion; moving it while still polling
        // would skip a request.
        poke(STREAM_READ, read);
        stub_result(CD_POLL, 0);
        EXPECT_EQ(step_from(31), 31u);
        EXPECT_EQ(peek(STREAM_READ), read);
        stub_result(CD_POLL, 2);
        EXPECT_EQ(step_from(31), 32u);
        EXPECT_EQ(peek(STREAM_READ), read ^ 1);
    }
}

// A looping stream forced to stop runs the stop sequence; the read index moves past it, so
// with nothing else queued the player goes idle.
TEST_F(StreamPlayerTest, AForcedStopOfALoopingStreamEndsIdle)
{
    poke(STREAM_READ, 0);
    poke(STREAM_WRITE, 1);
    // A loop flag of 1 matters only in state 27, which the stop sequence from 28 onwards does not
    // pass through.
    poke(B + 0xF8, 1);
    stub_result(CD_ISSUE, 1);
    stub_result(CD_POLL, 2);
    uint32_t s = 28;
    std::vector<uint32_t> seen;
    // The bound of six steps ends the loop even if the player never becomes idle.
    for (int i = 0; i < 6 && s != 0xFFFFFFFF; ++i)
        seen.push_back(s = step_from(s));
    EXPECT_EQ(seen, (std::vector<uint32_t>{29, 30, 31, 32, 0xFFFFFFFF}));
    EXPECT_EQ(peek(STREAM_READ), 1u);
}

TEST_F(StreamPlayerTest, ContinuationEntriesBehaveAsTheBody)
{
    // A refused command met at the accepted test leaves the state unchanged through the exit.
    poke(STREAM_STATE, 12);
    // Entering in the middle skips the prologue, so the test builds the 32-byte frame itself, with
    // the return address at offset 24. v0 is the refused answer 0 and v1 the value 1 it is
    // compared with.
    ctx.gpr[psx::SP] = STACK - 32;
    poke(STACK - 32 + 24, STOP);
    ctx.gpr[psx::V0] = 0;
    ctx.gpr[psx::V1] = 1;
    ctx.gpr[psx::S0] = RESULT;
    ASSERT_EQ(resume(0x80013118), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 12u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The delay slot entry of state 1's poll: a1 := s0, then the completed test.
    ctx.gpr[psx::SP] = STACK - 32;
    poke(STACK - 32 + 24, STOP);
    ctx.gpr[psx::V0] = 2;
    ctx.gpr[psx::S0] = RESULT;
    ASSERT_EQ(resume(0x80012E10), Outcome::RETURNED);
    // The state word still holds 12 from the first half, so a completed poll advances it to 13.
    EXPECT_EQ(ctx.gpr[psx::V0], 13u);
    EXPECT_EQ(ctx.gpr[psx::A1], RESULT);
}

} // namespace
