// From the entry point through main (stubbed) into the state loop, whose states step the real
// stream player until a looping stream has played twice and stopped: the stop state is out of
// the state table's range, so the loop shows its bad-state text, where the run escapes.
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;
constexpr uint32_t PLAYER_TABLE = 0x800100CC;
constexpr uint32_t CD_ISSUE = 0x80063378;
constexpr uint32_t CD_POLL = 0x80063310;
constexpr uint32_t CD_FIND = 0x800650BC;
constexpr uint32_t BCD_TO_SECTOR = 0x800638DC;
constexpr uint32_t SECTOR_TO_BCD = 0x800637D8;
constexpr uint32_t RESULT = STREAM_BASE + 0x204;

const uint32_t ENTRIES[33] = {
    0x80012DF8, 0x80012E00, 0x80012E1C, 0x80012EAC, 0x80012ECC, 0x80012EE8, 0x80012EF4, 0x80012F20, 0x80012F3C,
    0x80012F68, 0x80012F84, 0x80012FE0, 0x80012FFC, 0x80013004, 0x80013020, 0x80013028, 0x80013044, 0x80013044,
    0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013044, 0x80013050,
    0x80013058, 0x800130D8, 0x800130E0, 0x800130FC, 0x80013138, 0x8001318C,
};

class BootIntegrationTest : public GameRoutineTest {};

TEST_F(BootIntegrationTest, BootsIntoTheStateLoopAndPlaysALoopingStreamUntilItStops)
{
    cycle_budget = 50000000;
    text_word(RAM_TOP_WORD, 0x00200000);
    for (uint32_t s = 0; s < 33; ++s)
        poke(PLAYER_TABLE + 4 * s, ENTRIES[s]);
    // Every state plays one frame; the stubbed frame routine steps the player instead and
    // hands back its state as the next state.
    for (uint32_t n = 0; n < STATE_COUNT; ++n)
        poke(STATE_TABLE + 4 * n, 0x80018D58);
    stub(HEAP_INIT, {});
    stub(MAIN, {[](CPUState& c) {
                    poke(GAME_STATE_POINTER, REC);
                    poke_string(STREAM_BASE, "\\XA\\M.XA;1");
                    poke(STREAM_BASE + 0xF0, 0);  // length 0: ends at its first position test
                    poke(STREAM_BASE + 0xF8, 1);  // looping
                    c.gpr[psx::A0] = REC;
                },
                {}, [](const CPUState&) { return STATE_MACHINE; }, false});
    stub(PLAY_FRAMES, {{}, {}, [](const CPUState&) { return STREAM_STEP; }, false});
    stub_result(CD_ISSUE, 1);
    stub_result(CD_POLL, 2);
    stub_result(CD_FIND, 1);
    stub(SECTOR_TO_BCD, {});
    int ends = 0;
    stub(BCD_TO_SECTOR, {[&](CPUState& c) {
                             if (c.gpr[psx::A0] == RESULT && ++ends == 2)
                                 poke(STREAM_BASE + 0xF8, 0);  // the second end stops
                             c.gpr[psx::V0] = c.gpr[psx::A0] == RESULT ? 1001 : 1000;
                         },
                         {}, {}, false});
    stub(SHOW_TEXT, {{}, {}, {}, true});

    ASSERT_EQ(call(START), Outcome::ESCAPED);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(ctx.gpr[psx::S0], 28u);  // the stop state, out of the table's range
    EXPECT_EQ(calls_to(SHOW_TEXT)[0].a[0], BAD_STATE_TEXT);
    std::vector<uint32_t> commands;
    for (const Call& c : calls_to(CD_ISSUE))
        commands.push_back(c.a[0]);
    const std::vector<uint32_t> one_play = {0x0B, 0x0E, 0x02, 0x15, 0x0D, 0x1B, 0x0C, 0x10};
    std::vector<uint32_t> expected = one_play;
    expected.insert(expected.end(), one_play.begin(), one_play.end());
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(count(CD_FIND), 2u);
    EXPECT_EQ(calls_to(CD_FIND)[0].a[1], STREAM_BASE);
    EXPECT_EQ(peek(STREAM_BASE + 0x234), 1000u);
    EXPECT_EQ(peek(STREAM_STATE), 28u);
    // the state loop's first dispatch came from main's call
    EXPECT_EQ(calls_to(MAIN)[0].ra, MAIN_RETURN);
    // two plays of 27 steps each: 0..27, state 2 running state 3 in the same step
    EXPECT_EQ(count(PLAY_FRAMES), 54u);
}

} // namespace
