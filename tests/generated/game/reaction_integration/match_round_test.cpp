// 200 frames of a stand-in in-play loop: the match update (round judgement, both reaction steps)
// and the push-apart through the dispatcher, with the real routines of the areas they call.
// Side 1 is knocked down at frame 100.
#include "generated/game/match/match_test.h"
#include "generated/game/match_integration/match_world.h"
#include "generated/game/reaction/reaction.h"

namespace {

constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270,
                   SE1 = 0x8009131C, FREEZE_HALF = 0x8007BB5C, TIMER_WORD = 0x8007BF9C,
                   TIMER_RUN = 0x8007BFA0;

class MatchRoundTest : public match_world::MatchWorld<match_test::MatchTest> {
protected:
    void SetUp() override
    {
        MatchWorld::SetUp();
        plant_world();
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

    std::vector<int> loss_frames, timer_stopped_frames;
    for (int f = 0; f < 200; ++f) {
        if (f == 100) {
            // The loop's part: side 1 down, its round-loss request.
            poke_half(SR1, 0);
            run(game_reaction::SET_PAIR_4, {1});
        }
        poke_byte(TIMER_RUN, 1);
        run(game_match::MATCH_FRAME_UPDATE);
        if (peek_byte(TIMER_RUN) == 0)
            timer_stopped_frames.push_back(f);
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
    // The knock-down stops the timer in every frame from 100 on (the judgement; in 100 the loss too).
    std::vector<int> expected;
    for (int f = 100; f < 200; ++f)
        expected.push_back(f);
    EXPECT_EQ(timer_stopped_frames, expected);
}

} // namespace
