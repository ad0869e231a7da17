/*
 * Runs the play set-up and the restart with their neighbours stubbed, then checks call order,
 * arguments and the memory left behind. The game record planted by a test feeds both routines: the
 * two selections, the scene and the timer mode come from it as single bytes. In the set-up the
 * round number decides whether the sides are fully set up with start scripts or just reset,
 * whereas the restart resets them without asking. Both routines reset the object pool midway, and
 * the fixture's stub really wipes the object keys, so keys that are intact afterwards must have
 * been written back.
 */
#include "play_rig.h"

#include <tuple>

namespace {

using namespace play_rig;

constexpr uint32_t ENTRY_0 = 0x800912A0, ENTRY_1 = 0x800912A0 + 0xAC;
// The two sides lie 0xAC apart. The switch of side 0 is at 0x800912AA, which is 0x0A past ENTRY_0,
// the address the SIDE_ENTRY_30 stub returns for that side.
constexpr uint32_t SIDE_ENTRY_SWITCH_0 = 0x80091270 + 0x3A, SIDE_ENTRY_SWITCH_1 = 0x80091270 + 0xAC + 0x3A;

class SetUpTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // Answers by side, so a routine that used one entry for both sides would leave the other
        // side's switch untouched.
        stub(SIDE_ENTRY_30, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] ? ENTRY_1 : ENTRY_0; }, {}, {}, false});
        stub_result(GAME_RECORD_ADDRESS, GAME_RECORD);
        // The pool reset drops every key.
        stub(POOL_RESET, {[](CPUState&) {
                              // Overwrites the keys of all 96 objects. Without this, a routine
                              // that forgot to put the keys of objects 0 and 1 back would still
                              // pass.
                              for (uint32_t i = 0; i < 96; ++i)
                                  poke_half(OBJECT_0 + OBJECT_BYTES * i + O_KEY, 0xFF);
                          },
                          {},
                          {},
                          false});
        // The values name both table and index: 0x80 + i comes from the first table, 0xC0 + i from
        // the second.
        for (uint32_t i = 0; i < 13; ++i) {
            poke_byte(START_SCRIPTS_10 + i, 0x80 + i);
            poke_byte(START_SCRIPTS_11 + i, 0xC0 + i);
        }
        // The byte in front of each table is what a selection of 0xFF reaches, since as a signed
        // byte it is index -1.
        poke_byte(START_SCRIPTS_10 - 1, 0x7F);
        poke_byte(START_SCRIPTS_11 - 1, 0xBF);
    }

    // The selections are stored as bytes, so a value such as 0xFE reaches the routine with its top
    // bit set and shows whether it is sign-extended.
    void select(uint32_t side0, uint32_t side1)
    {
        poke_byte(GAME_RECORD + G_SIDE0, side0);
        poke_byte(GAME_RECORD + G_SIDE1, side1);
    }

    // Returns the fourth argument of the SIDE_SET_UP calls in call order, and checks on the way
    // that the second is 0 and the third 0x226.
    std::vector<uint32_t> start_scripts() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(SIDE_SET_UP)) {
            EXPECT_EQ(c.a[1], 0u);
            EXPECT_EQ(c.a[2], 0x226u);
            out.push_back(c.a[3]);
        }
        return out;
    }
};

// The pairs 3 with 2 and 1 with 7 have scripts of their own, which change places when the sides
// do. Otherwise an opponent of 10 or 11 picks the table and the side's own selection is the index:
// with 10 against 11, side 0 gets 0xC0 + 10 = 0xCA and side 1 gets 0x80 + 11 = 0x8B. The remaining
// opponents in these cases lead to 0x3F.
TEST_F(SetUpTest, FirstRoundStartScriptsFollowThePairingOfTheSelections)
{
    // side 0, side 1 -> side 0's script, side 1's script.
    const std::tuple<uint32_t, uint32_t, uint32_t, uint32_t> cases[] = {
        {3, 2, 0x57, 0x63},   {2, 3, 0x63, 0x57},   {1, 7, 0x54, 0x51},   {7, 1, 0x51, 0x54},
        {3, 10, 0x83, 0x3F},  {10, 10, 0x8A, 0x8A}, {11, 4, 0x3F, 0xC4},  {10, 11, 0xCA, 0x8B},
        {3, 3, 0x3F, 0x3F},   {2, 7, 0x3F, 0x3F},   {0xFF, 10, 0x7F, 0x3F}, {11, 0xFF, 0x3F, 0xBF},
    };
    for (const auto& [s0, s1, script0, script1] : cases) {
        calls.clear();
        select(s0, s1);
        run(SET_UP_PLAY, {GAME_RECORD});
        EXPECT_EQ(start_scripts(), (std::vector<uint32_t>{script0, script1})) << s0 << ", " << s1;
        EXPECT_EQ(first_args(SIDE_SET_UP), (std::vector<uint32_t>{0, 1}));
        // The rig answers 0 to MATCH_ROUND, which makes this a first round, so no side may be
        // reset.
        EXPECT_EQ(count(SIDE_RESET), 0u);
    }
}

TEST_F(SetUpTest, LaterRoundsOnlyResetBothSides)
{
    // The round counter is taken as a byte: 0x100 is a first round.
    for (const auto& [round, later] : {std::pair{1u, true}, {0x100u, false}, {0xFFu, true}}) {
        calls.clear();
        select(3, 2);
        stub_result(MATCH_ROUND, round);
        run(SET_UP_PLAY, {GAME_RECORD});
        EXPECT_EQ(count(SIDE_SET_UP), later ? 0u : 2u) << round;
        // The two paths exclude each other: a later round resets side 0, then side 1, and a first
        // round resets neither.
        EXPECT_EQ(first_args(SIDE_RESET), later ? (std::vector<uint32_t>{0, 1}) : std::vector<uint32_t>{});
        for (const Call& c : calls_to(SIDE_RESET)) {
            EXPECT_EQ(c.a[1], 0u);
            EXPECT_EQ(c.a[2], 0u);
        }
        // The captions are built once on either path, from the fields inside the two side records.
        ASSERT_EQ(count(CAPTIONS_BUILD), 1u);
        EXPECT_EQ(calls_to(CAPTIONS_BUILD)[0].a[0], SIDE_RECORD_0 + S_CAPTION);
        EXPECT_EQ(calls_to(CAPTIONS_BUILD)[0].a[1], SIDE_RECORD_1 + S_CAPTION);
    }
}

TEST_F(SetUpTest, CallsItsNeighboursInOrderWithTheirArguments)
{
    // 0xFE and the timer mode 0x81 have their top bit set and must arrive as 0xFFFFFFFE and
    // 0xFFFFFF81, while 5 stays 5.
    select(0xFE, 5);
    poke_byte(GAME_RECORD + G_TIMER_MODE, 0x81);
    run(SET_UP_PLAY, {GAME_RECORD});
    // The whole list is compared, so an added, dropped or moved call fails the test. The two
    // POOL_TAKE calls have to come after POOL_RESET, and the round is asked for before the sides
    // are set up.
    EXPECT_EQ(order(), (std::vector<uint32_t>{
                           ROUND_TIMER_START, MATCH_RESET, SIDE_HUD_BUILD, POPUP_CLEAR, MODULE_SET_UP, MODULE_SET_UP,
                           SIDE_FLAGS_START, SIDE_FLAGS_START, MATCH_ROUND, SIDE_SET_UP, SIDE_SET_UP, CAPTIONS_BUILD,
                           SET_PUSH_BYTE, VIEW_INIT, SEED_RANDOM, POOL_RESET, POOL_TAKE, POOL_TAKE,
                           COUNTDOWN_WORD_CLEAR, RING_RESET_0, RING_RESET_1, BURST_BUILD, SET_MATCH_FCF, SET_BYTE_BEDA,
                           SET_BYTE_BEDA, SET_BYTE_BEDC, SET_BYTE_BEDC, FREEZE_CLEAR, SIDE_ENTRY_30, SIDE_ENTRY_30,
                           SET_MATCH_FD0, SET_MATCH_FD1, SET_MATCH_FD4, SET_MATCH_FD5, SET_MATCH_FD6, COUNTDOWN_SET,
                           SET_MATCH_FD8, EFFECT_END, BYTES_BF58_CLEAR, PARTICLES_CLEAR}));
    EXPECT_EQ(first_args(ROUND_TIMER_START), (std::vector<uint32_t>{0xFFFFFF81}));
    EXPECT_EQ(first_args(MODULE_SET_UP), (std::vector<uint32_t>{0xFFFFFFFE, 5}));
    // The second argument is the side, which ties each selection to its own module.
    EXPECT_EQ(calls_to(MODULE_SET_UP)[0].a[1], 0u);
    EXPECT_EQ(calls_to(MODULE_SET_UP)[1].a[1], 1u);
    EXPECT_EQ(first_args(SIDE_FLAGS_START), (std::vector<uint32_t>{SIDE_RECORD_0, SIDE_RECORD_1}));
    EXPECT_EQ(first_args(SET_PUSH_BYTE), (std::vector<uint32_t>{1}));
    // Match bytes, per-side bytes and the countdown.
    for (const auto& [address, value] : {std::pair{SET_MATCH_FCF, 0u}, {SET_MATCH_FD0, 0u}, {SET_MATCH_FD1, 2u},
                                         {SET_MATCH_FD4, 0u}, {SET_MATCH_FD5, 0u}, {SET_MATCH_FD6, 1u},
                                         {SET_MATCH_FD8, 1u}, {COUNTDOWN_SET, 0u}})
        EXPECT_EQ(first_args(address), (std::vector<uint32_t>{value})) << std::hex << address;
    // Both setters run for side 0 and then side 1, storing 0 for each.
    for (uint32_t setter : {SET_BYTE_BEDA, SET_BYTE_BEDC}) {
        EXPECT_EQ(first_args(setter), (std::vector<uint32_t>{0, 1}));
        for (const Call& c : calls_to(setter))
            EXPECT_EQ(c.a[1], 0u);
    }
    EXPECT_EQ(first_args(SIDE_ENTRY_30), (std::vector<uint32_t>{0, 1}));
}

TEST_F(SetUpTest, WritesTheStartValuesKeepsTheKeysAndSeedsFromTheFrameCounter)
{
    select(4, 9);
    poke_half(OBJECT_0 + O_KEY, 4);
    poke_half(OBJECT_1 + O_KEY, 9);
    poke(FRAME_COUNTER, 0x1234);
    // The fields start nonzero, so a clear that was left out would be noticed.
    for (uint32_t s : {SIDE_RECORD_0, SIDE_RECORD_1}) {
        poke_half(s + S_FLAGS, 0xFFFF);
        poke_byte(s + S_OPTION_4, 3);
        poke_byte(s + S_BYTE_2C3, 4);
    }
    poke_byte(BYTE_B9BE, 7);
    poke_half(SIDE_ENTRY_SWITCH_0, 0xFE);
    poke_half(SIDE_ENTRY_SWITCH_1, 0xFE);
    snapshot_ram();
    run(SET_UP_PLAY, {GAME_RECORD});
    EXPECT_EQ(first_args(SEED_RANDOM), (std::vector<uint32_t>{0x1234}));
    EXPECT_EQ(peek_half(OBJECT_0 + O_KEY), 4u);
    EXPECT_EQ(peek_half(OBJECT_1 + O_KEY), 9u);
    // Just the first two objects get their keys back; the third still holds the 0xFF written by
    // the pool reset.
    EXPECT_EQ(peek_half(OBJECT_0 + 2 * OBJECT_BYTES + O_KEY), 0xFFu);
    EXPECT_EQ(peek(VIEW + 0x0C), 0xFFu);
    // Here the set-up writes the two bounds itself, unlike the restart, which leaves them to
    // VIEW_INIT.
    EXPECT_EQ(peek(VIEW + 0x28), 0x80u);
    EXPECT_EQ(peek(VIEW + 0x2C), 0x27F80u);
    for (uint32_t s : {SIDE_RECORD_0, SIDE_RECORD_1}) {
        EXPECT_EQ(peek_half(s + S_FLAGS), 0u);
        EXPECT_EQ(peek_byte(s + S_OPTION_4), 0u);
        EXPECT_EQ(peek_byte(s + S_BYTE_2C3), 0u);
    }
    EXPECT_EQ(peek_byte(BYTE_B9BE), 0u);
    EXPECT_EQ(peek_half(SIDE_ENTRY_SWITCH_0), 0xFFu);
    EXPECT_EQ(peek_half(SIDE_ENTRY_SWITCH_1), 0xFFu);
    // The 0x28 bytes below the stack pointer are the stack area the routine may use, and the
    // object range makes room for the keys written by the POOL_RESET stub. A change outside the
    // listed ranges fails the test.
    expect_only_changed({{STACK - 0x28, 0x28},
                         {OBJECT_0 + O_KEY, 96 * OBJECT_BYTES},
                         {VIEW + 0x0C, 4},
                         {VIEW + 0x28, 8},
                         {SIDE_RECORD_0 + S_FLAGS, 2},
                         {SIDE_RECORD_1 + S_FLAGS, 2},
                         {SIDE_RECORD_0 + S_OPTION_4, 3},
                         {SIDE_RECORD_1 + S_OPTION_4, 3},
                         {BYTE_B9BE, 1},
                         {SIDE_ENTRY_SWITCH_0, 2},
                         {SIDE_ENTRY_SWITCH_1, 2}});
}

TEST_F(SetUpTest, TheRestartRepeatsTheResetsAndAddsTheSceneGaugesAndModulesLast)
{
    select(6, 0xFD);
    poke_byte(GAME_RECORD + G_SCENE, 0xF0);
    poke_half(OBJECT_0 + O_KEY, 6);
    // This key differs from side 1's selection 0xFD, so finding 2 afterwards shows that the key
    // was kept and not derived from the selection.
    poke_half(OBJECT_1 + O_KEY, 2);
    // The stub plants recognisable bounds; they would be lost if the restart wrote bounds after
    // VIEW_INIT as the set-up does.
    stub(VIEW_INIT, {[](CPUState&) {
                         poke(VIEW + 0x28, 0x1111);
                         poke(VIEW + 0x2C, 0x2222);
                     },
                     {},
                     {},
                     false});
    for (uint32_t s : {SIDE_RECORD_0, SIDE_RECORD_1}) {
        poke_half(s + S_FLAGS, 0xFFFF);
        poke_byte(s + S_OPTION_4, 3);
        poke_byte(s + S_BYTE_2C3, 4);
    }
    // The restart takes no argument and asks GAME_RECORD_ADDRESS for the record; with a0 at 0, an
    // address left there by chance cannot help it.
    ctx.gpr[psx::A0] = 0;
    run(RESTART_PLAY);
    // Compared with the set-up, the timer start, the HUD build, the captions and the random seed
    // are absent, the sides are reset without a MATCH_ROUND call, and SET_BYTE_BEA8 is added. The
    // two MODULE_SET_UP calls move from near the start to the very end.
    EXPECT_EQ(order(), (std::vector<uint32_t>{
                           GAME_RECORD_ADDRESS, MATCH_RESET, SIDE_RESET, SIDE_RESET, SET_PUSH_BYTE, VIEW_INIT,
                           POOL_RESET, POOL_TAKE, POOL_TAKE, COUNTDOWN_WORD_CLEAR, RING_RESET_0, RING_RESET_1,
                           BURST_BUILD, SET_BYTE_BEA8, SET_MATCH_FCF, SET_BYTE_BEDA, SET_BYTE_BEDA, SET_BYTE_BEDC,
                           SET_BYTE_BEDC, FREEZE_CLEAR, SIDE_ENTRY_30, SIDE_ENTRY_30, SET_MATCH_FD0, SET_MATCH_FD1,
                           SET_MATCH_FD4, SET_MATCH_FD5, SET_MATCH_FD6, COUNTDOWN_SET, SET_MATCH_FD8, EFFECT_END,
                           BYTES_BF58_CLEAR, PARTICLES_CLEAR, SCENE_SET_UP, SEQUENCE_RESULT_SET, GAUGES_BUILD,
                           SLOW_DOWN_CANCEL, MODULE_SET_UP, MODULE_SET_UP}));
    EXPECT_EQ(first_args(SIDE_RESET), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(first_args(SET_BYTE_BEA8), (std::vector<uint32_t>{1}));
    // The scene byte is sign-extended like the selections: 0xF0 arrives as 0xFFFFFFF0.
    EXPECT_EQ(first_args(SCENE_SET_UP), (std::vector<uint32_t>{0xFFFFFFF0}));
    EXPECT_EQ(first_args(SEQUENCE_RESULT_SET), (std::vector<uint32_t>{0}));
    EXPECT_EQ(first_args(MODULE_SET_UP), (std::vector<uint32_t>{6, 0xFFFFFFFD}));
    EXPECT_EQ(first_args(SET_MATCH_FD1), (std::vector<uint32_t>{2}));
    // Scale only: the bounds stay as the view initialisation left them.
    EXPECT_EQ(peek(VIEW + 0x0C), 0xFFu);
    EXPECT_EQ(peek(VIEW + 0x28), 0x1111u);
    EXPECT_EQ(peek(VIEW + 0x2C), 0x2222u);
    EXPECT_EQ(peek_half(OBJECT_0 + O_KEY), 6u);
    EXPECT_EQ(peek_half(OBJECT_1 + O_KEY), 2u);
    // Of the three planted fields the restart clears just the last; the flags and the option keep
    // their values, where the set-up clears all three.
    for (uint32_t s : {SIDE_RECORD_0, SIDE_RECORD_1}) {
        EXPECT_EQ(peek_half(s + S_FLAGS), 0xFFFFu);
        EXPECT_EQ(peek_byte(s + S_OPTION_4), 3u);
        EXPECT_EQ(peek_byte(s + S_BYTE_2C3), 0u);
    }
    EXPECT_EQ(peek_half(SIDE_ENTRY_SWITCH_1), 0xFFu);
}

TEST_F(SetUpTest, TheEmptyRoutineReturnsAtOnce)
{
    snapshot_ram();
    run(PLAY_HOOK);
    EXPECT_TRUE(calls.empty());
    // The empty list allows no change to RAM at all, not even in the stack area.
    expect_only_changed({});
}

} // namespace
