// 200 frames of a stand-in in-play loop: the match update (round judgement, both reaction steps)
// and the push-apart through the dispatcher, with stand-ins for the neighbours of other areas.
// Side 1 is knocked down at frame 100.
#include "generated/game/match/match.h"
#include "generated/game/reaction/reaction.h"
#include "routine_fixture.h"

namespace {

using namespace routine_test;

constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270,
                   SE1 = 0x8009131C, FREEZE_HALF = 0x8007BB5C, TIMER_WORD = 0x8007BF9C;

class MatchRoundTest : public GameRoutineTest {
protected:
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Neighbours of other areas and issues.
        for (uint32_t a : {0x8001BD44u, 0x8001C7C0u, 0x80046298u, 0x8001C720u, 0x80039BD4u, 0x80038224u, 0x800475DCu,
                           0x80050C40u, 0x80023958u, 0x80030034u, 0x800196E8u, 0x800196FCu, 0x80019698u, 0x80044628u,
                           0x8004A5FCu, 0x8004A624u, 0x8002EAD4u, 0x80029ADCu, 0x800451DCu})
            stub(a, {});
        for (uint32_t a : {0x8002779Cu, 0x800197F8u, 0x8002BD6Cu, 0x8004630Cu, 0x8002F064u, 0x8002EDDCu, 0x8002EF8Cu,
                           0x8002F078u, 0x8002F08Cu, 0x8006C0FCu, 0x800217ACu, 0x80019750u, 0x80019778u})
            stub_result(a, 0);
        stub_result(0x80046084, 0xFFFFFFFF);
        stub_result(0x800367A0, 4);
        stub(0x800367C8, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(peek(c.gpr[psx::A0] + 0x10)) / 256); }, {}, {}, false});
        stub(game_match::WHOLE_UNITS, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(c.gpr[psx::A0]) / 256); }, {}, {}, false});
        stub(0x8001D1A4, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub(0x8002EF2C, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(c.gpr[psx::A0]) >> 6; }, {}, {}, false});
        stub(0x8001993C, {[](CPUState& c) { c.gpr[psx::V0] = int16_t(peek_half(c.gpr[psx::A0])) <= 0 ? 1 : 0; }, {}, {}, false});
        stub(0x800197D0, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) & 0x10) ? 1 : 0; }, {}, {}, false});
        stub(0x8004461C, {[](CPUState& c) { c.gpr[psx::V0] = peek(TIMER_WORD); }, {}, {}, false});
        stub(game_match::FATAL_SCREEN, {{}, {}, {}, true});
        poke_half(FREEZE_HALF, 0xFFFF);
    }
};

TEST_F(MatchRoundTest, SideOneKnockedDownAtFrameHundred)
{
    run(game_match::RESET_MATCH);
    run(game_match::BIND_SIDE, {0, OBJ0});
    run(game_match::BIND_SIDE, {1, OBJ1});
    poke_byte(game_reaction::match_byte(game_reaction::WINS_NEEDED), 2);
    poke_byte(game_reaction::match_byte(game_reaction::ROUND_WINNER), 2);
    poke_byte(game_reaction::match_byte(game_reaction::MATCH_WINNER), 2);
    poke_byte(OBJ1 + 0x58, 1);
    poke_byte(SR0 + 0x27A, 1);  // side 0 won a round before
    poke_half(SR0, 100);
    poke_half(SR1, 100);
    poke(TIMER_WORD, 60);
    // Far apart, each 20 pixels wide: no contact.
    poke(OBJ0 + 0x10, 60 * 256);
    poke(OBJ1 + 0x10, 260 * 256);
    for (uint32_t r : {SR0, SR1}) {
        poke_byte(r + 0x38, 20);
        poke_byte(r + 0x39, 20);
    }

    std::vector<int> loss_frames;
    for (int f = 0; f < 200; ++f) {
        if (f == 100) {
            // The loop's part: side 1 down, its round-loss request.
            poke_half(SR1, 0);
            run(game_reaction::SET_PAIR_4, {1});
        }
        run(game_match::MATCH_FRAME_UPDATE);
        if (peek_half(SE1 + 0x3A) == 0x12)
            loss_frames.push_back(f);
        EXPECT_EQ(peek_half(SE0 + 0x3A), 0xFFu) << f;
        run(game_reaction::PUSH_APART);
    }
    EXPECT_EQ(loss_frames, std::vector<int>{100});
    EXPECT_EQ(peek_byte(SR0 + 0x27A), 2u);  // counted once
    EXPECT_EQ(peek_byte(SR1 + 0x27A), 0u);
    EXPECT_EQ(peek_byte(game_reaction::match_byte(game_reaction::ROUND_WINNER)), 0u);
    EXPECT_EQ(peek_byte(game_reaction::match_byte(game_reaction::MATCH_WINNER)), 0u);
    EXPECT_EQ(peek_byte(game_reaction::match_byte(game_reaction::ROUND_DECIDED)), 1u);
    EXPECT_EQ(peek_byte(game_reaction::match_byte(game_reaction::KO_HANDLED)), 1u);
    EXPECT_EQ(peek(game_reaction::SLOW_FRAMES), 30u);  // started; the loop's step is not run here
    EXPECT_EQ(peek_byte(0x8007BEE1), 0u);
    EXPECT_EQ(peek(OBJ0 + 0x10), 60u * 256);  // never pushed
    // The knock-down stopped the timer from frame 100 on, twice: the judgement and the loss.
    EXPECT_EQ(calls_to(0x80044628).size(), 100u + 1u);
}

} // namespace
