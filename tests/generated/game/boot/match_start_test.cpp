/*
 * Runs the match start routine against stubs and inspects what it queues, clears and calls. The
 * fixture fills the track table with recognisable rows and imitates a stream player that goes idle
 * after its stop states, so the routine's drain loop can finish. Each test sets the mode, the two
 * selections and the scene number through one helper, then reads the call log, where the stream
 * queue call shows the chosen track. The routine has to drain the player before it queues a new
 * stream.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;
constexpr uint32_t HUD_PRIMITIVES = 0x80043044;
constexpr uint32_t TEXT_SPRITES = 0x800298AC;
constexpr uint32_t NAME_SPRITES = 0x800288EC;

class MatchStartTest : public GameRoutineTest {
protected:
    // Starts at 0xFF so that a 0 must come from the SEQUENCE_NUMBER hook, which reads side 1's
    // byte at +0x27A at the moment of that call.
    uint32_t wins1_at_sequence = 0xFF;
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t r : {HUD_PRIMITIVES, SPU_CD_VOLUME, SPU_CD_MIX, STREAM_QUEUE, FRAME_SYNC, TEXT_SPRITES,
                           NAME_SPRITES, 0x80036A20u, 0x800369E0u, 0x80037340u, 0x80036A98u, 0x80036AB4u,
                           SEQUENCE_ARGUMENT})
            stub(r, {});
        stub(SEQUENCE_NUMBER, {[this](CPUState&) { wins1_at_sequence = peek_byte(SIDE_RECORD + 0x2D0 + 0x27A); },
                               {}, {}, false});
        stub_result(CD_APPLY_MIX, 1);
        // the stopping player goes idle after two steps
        stub(STREAM_STEP, {[](CPUState&) {
                               const uint32_t s = peek(STREAM_STATE);
                               poke(STREAM_STATE, s == 29 ? 0xFFFFFFFF : s + 1);
                           },
                           {}, {}, false});
        poke(GAME_STATE_POINTER, REC);
        // Row t holds 1000 + t, 100 + t and t, so the queued arguments reveal their row: row 13
        // gives 1013, 113 and 13.
        for (uint32_t t = 0; t < 20; ++t)
            poke_words(TRACK_TABLE + 12 * t, {1000 + t, 100 + t, t});
        poke(STREAM_STATE, 0xFFFFFFFF);
    }

    Outcome run(uint32_t mode, int8_t sel0, int8_t sel1, int8_t scene)
    {
        calls.clear();
        poke_byte(REC + 4, mode);
        poke_byte(REC + 0x1C, static_cast<uint8_t>(sel0));
        poke_byte(REC + 0x50, static_cast<uint8_t>(sel1));
        poke_byte(REC + 0x19, static_cast<uint8_t>(scene));
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
        return call(MATCH_START);
    }

    uint32_t queued_track() const
    {
        const Call q = calls_to(STREAM_QUEUE).at(0);
        EXPECT_EQ(q.a[0], STREAM_FILE_NAME);
        EXPECT_EQ(q.stack[0], 1u);
        // The first two words of a row differ by 900, so this fails if the two arguments come from
        // different rows.
        EXPECT_EQ(q.a[2], q.a[1] - 900);
        return q.a[3];
    }
};

TEST_F(MatchStartTest, PairingsSelectTrack13)
{
    struct Case {
        int8_t a, b;
        uint32_t track;
    };
    // Selections 2 with 3 and 1 with 7 give track 13 in either order. The other pairs, equal ones
    // and the mixed 3 with 7 included, give 5, the scene number passed in.
    for (Case c : {Case{3, 2, 13}, Case{2, 3, 13}, Case{1, 7, 13}, Case{7, 1, 13}, Case{3, 3, 5}, Case{2, 2, 5},
                   Case{7, 7, 5}, Case{1, 1, 5}, Case{3, 7, 5}, Case{0, 0, 5}}) {
        ASSERT_EQ(run(0, c.a, c.b, 5), Outcome::RETURNED);
        EXPECT_EQ(queued_track(), c.track) << int(c.a) << "," << int(c.b);
        EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    }
}

TEST_F(MatchStartTest, GameMode3SkipsTheHudPrimitives)
{
    for (uint32_t mode : {3u, 2u}) {
        ASSERT_EQ(run(mode, 0, 0, 1), Outcome::RETURNED);
        EXPECT_EQ(count(HUD_PRIMITIVES), mode == 3 ? 0u : 1u);
        EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    }
}

TEST_F(MatchStartTest, DrainsTheStreamBeforeQueuing)
{
    // An idle player must skip the drain loop, while state 16 is first replaced by the stop state
    // 28.
    for (uint32_t state : {0xFFFFFFFFu, 16u}) {
        poke(STREAM_STATE, state);
        ASSERT_EQ(run(0, 0, 0, 2), Outcome::RETURNED);
        EXPECT_EQ(count(FRAME_SYNC), state == 16 ? 2u : 0u);  // 28 -> 29 -> idle
        EXPECT_EQ(count(STREAM_STEP), state == 16 ? 2u : 0u);
        EXPECT_EQ(peek(STREAM_STATE), 0xFFFFFFFFu);
    }
}

TEST_F(MatchStartTest, SetsMixSpritesRulesAndCounts)
{
    for (uint32_t volume : {0x50u, 0u}) {
        poke_byte(REC + 0x9A, volume);
        poke_byte(SIDE_RECORD + 0x27A, 3);
        poke_byte(SIDE_RECORD + 0x2D0 + 0x27A, 3);
        poke_half(SIDE_RECORD + 0x20, 0xFFFF);
        poke_half(SIDE_RECORD + 0x2D0 + 0x20, 0xFFFF);
        poke(CD_MIX, 0xFFFFFFFF);
        ASSERT_EQ(run(0, 4, 5, 6), Outcome::RETURNED);
        // The volume byte goes into both halves, so 0x50 gives 0x00500050. CD_MIX was preset to
        // all ones to expose bits left over from before.
        EXPECT_EQ(peek(CD_MIX), volume | volume << 16);
        EXPECT_EQ(calls_to(CD_APPLY_MIX)[0].a[0], CD_MIX);
        EXPECT_EQ(calls_to(SPU_CD_VOLUME)[0].a[1], 127u);
        EXPECT_EQ(calls_to(SPU_CD_VOLUME)[0].a[2], 127u);
        EXPECT_EQ(calls_to(SPU_CD_MIX)[0].a[2], 1u);
        EXPECT_EQ(calls_to(NAME_SPRITES)[0].a[0], 0x8007CB37u);
        // The two addresses are 0x2D0 apart, the stride of the side records.
        EXPECT_EQ(calls_to(NAME_SPRITES)[0].a[1], 0x8007CE07u);
        EXPECT_EQ(calls_to(0x800369E0)[0].a[0], 4u);
        EXPECT_EQ(calls_to(0x80037340)[0].a[0], 2u);
        EXPECT_EQ(calls_to(0x80036A98)[0].a[0], 2u);
        EXPECT_EQ(calls_to(0x80036AB4)[0].a[0], 0u);
        EXPECT_EQ(calls_to(SEQUENCE_NUMBER)[0].a[0], 0u);
        EXPECT_EQ(calls_to(SEQUENCE_ARGUMENT)[0].a[0], 40u);
        // Side 1's byte must be zero by the time SEQUENCE_NUMBER is called, not just on return.
        EXPECT_EQ(wins1_at_sequence, 0u);
        EXPECT_EQ(peek_byte(SIDE_RECORD + 0x27A), 0u);
        EXPECT_EQ(peek_half(SIDE_RECORD + 0x20), 0u);
        EXPECT_EQ(peek_half(SIDE_RECORD + 0x2D0 + 0x20), 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        // the order of the calls after the queue
        std::vector<uint32_t> order;
        // Drain calls are left out because their number depends on the stream state and not on the
        // order tested here.
        for (const Call& c : calls)
            if (c.address != FRAME_SYNC && c.address != STREAM_STEP)
                order.push_back(c.address);
        const std::vector<uint32_t> expected = {
            HUD_PRIMITIVES, SPU_CD_VOLUME, SPU_CD_MIX,  STREAM_QUEUE, CD_APPLY_MIX, TEXT_SPRITES,    NAME_SPRITES,
            0x80036A20,     0x800369E0,    0x80037340, 0x80036A98,   0x80036AB4,   SEQUENCE_NUMBER, SEQUENCE_ARGUMENT};
        EXPECT_EQ(order, expected);
    }
}

} // namespace
