// 120 frames of the match update through the dispatcher with the real routines of the areas it
// calls (reaction steps, side scripts, sparks, object pool, keyed records); the sides' boxes meet
// from frame 30; the BIOS's random numbers come from its own generator.
#include "generated/game/match/match_test.h"
#include "match_world.h"

namespace {

using namespace match_test;

constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270,
                   SE1 = 0x8009131C, OT0 = 0x800913C8, OT1 = 0x800919C8, FREEZE_HALF = 0x8007BB5C;
constexpr uint32_t FA = 0x80100000, FB = 0x80100010, FT = 0x80100020;
// The table objects: the pool's third and fourth, taken with the sides'.
constexpr uint32_t TABLE_A = OBJECTS + OBJECT_SIZE * 2, TABLE_B = OBJECTS + OBJECT_SIZE * 3;

class MatchIntegrationTest : public match_world::MatchWorld<MatchTest> {
protected:
    void SetUp() override
    {
        MatchWorld::SetUp();
        plant_world();
        poke_half(FREEZE_HALF, 0xFFFF);
    }
    static void box(uint32_t obj, int16_t x0, int16_t x1)
    {
        poke(obj + 0x70, 1);
        poke_half(obj + 0x74, uint16_t(x0));
        poke_half(obj + 0x76, 0);
        poke_half(obj + 0x78, uint16_t(x1));
        poke_half(obj + 0x7A, 40);
        poke_half(obj + 0x7C, 0);
    }
};

TEST_F(MatchIntegrationTest, BoxesMeetFromFrameThirty)
{
    run(RESET_MATCH);
    run(BIND_SIDE, {0, OBJ0});
    run(BIND_SIDE, {1, OBJ1});
    EXPECT_EQ(run(REGISTER_OBJECT, {0, TABLE_A}), 0u);
    EXPECT_EQ(run(REGISTER_OBJECT, {1, TABLE_B}), 0u);
    poke(OBJ0 + 0x3C, FA);
    poke(OBJ1 + 0x3C, FB);
    poke(TABLE_A + 0x3C, FT);
    poke(TABLE_B + 0x3C, FT);
    poke(FA, 0x40);  // the attacker's class 1
    poke(OBJ0 + 0x6C, 3);
    poke(OBJ1 + 0x6C, 3);
    poke(TABLE_A + 0x6C, 3);
    poke(TABLE_B + 0x6C, 3);
    box(OBJ1, 60, 80);
    box(TABLE_B, 60, 80);

    std::vector<int> clash_frames, contact_frames, countdown_frames, reaction_frames;
    for (int f = 0; f < 120; ++f) {
        // The object boxes as the box builder would leave them: side 0 moves right by one unit.
        box(OBJ0, int16_t(f + 11), int16_t(f + 31));
        box(TABLE_A, int16_t(f + 11), int16_t(f + 31));
        run(STEP_COUNTDOWN);
        poke_half(SE0 + 0x3A, 0);
        poke_half(SE1 + 0x3A, 0);
        run(MATCH_FRAME_UPDATE);
        // Each side's reaction step starts by setting its reaction code 0xFF.
        if (peek_half(SE0 + 0x3A) == 0xFF && peek_half(SE1 + 0x3A) == 0xFF)
            reaction_frames.push_back(f);
        if (peek_byte(SE0 + 0x30) & 8)
            clash_frames.push_back(f);
        if (peek_byte(OT0 + 0x100) == 3 && peek_byte(OT1 + 0x100) == 3)
            contact_frames.push_back(f);
        if (run(COUNTDOWN_RUNS))
            countdown_frames.push_back(f);
    }
    // One clash, at frame 30: it disarms box 0 of both main objects for good (their side scripts'
    // start in frame 0 armed boxes 0-2; no script re-arms them).
    EXPECT_EQ(clash_frames, std::vector<int>{30});
    EXPECT_EQ(peek(OBJ0 + 0x6C), 6u);
    EXPECT_EQ(peek(OBJ1 + 0x6C), 6u);
    // The table objects touch while their boxes overlap: frames 30 to 68 (x0 = f + 11 below 80).
    ASSERT_FALSE(contact_frames.empty());
    EXPECT_EQ(contact_frames.front(), 30);
    EXPECT_EQ(contact_frames.back(), 68);
    EXPECT_EQ(contact_frames.size(), 39u);
    EXPECT_EQ(peek(OT0 + 0x100 + 0x10), TABLE_B);
    // The countdown set in frame 30 (the reaction step sets class 0's 9 over the match's 11: the
    // clash leaves the entries' hit attributes 0) runs through frame 38, ends with the step of 39.
    std::vector<int> expected;
    for (int f = 30; f <= 38; ++f)
        expected.push_back(f);
    EXPECT_EQ(countdown_frames, expected);
    EXPECT_EQ(reaction_frames.size(), 120u);
    // The clash's spark cluster made one spark object beside the four taken before.
    EXPECT_EQ(peek_byte(GP + game_objects::GP_LIVE_COUNT), 5u);
    // The spark took its numbers from the BIOS's generator, whose seed moved on.
    EXPECT_NE(peek(match_world::RANDOM_SEED), match_world::FIRST_SEED);
}

} // namespace
