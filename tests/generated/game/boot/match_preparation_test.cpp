/*
 * Runs the match preparation routine with its modules and loaders stubbed, and checks which exit
 * it takes, which sides it marks as requested, which scene it picks and in what order it loads.
 * record() fills the game record and flags with marker values, then run() calls the routine and
 * checks that the saved registers and stack pointer come back. The two module stubs are entered in
 * turn, and either can leave a command of 1, which makes the routine return 14 instead of 9. Tests
 * set leave_after or the record first, because run() changes neither.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;
constexpr uint32_t MODULE_B261C = 0x800B261C;
constexpr uint32_t SCENE_OF_STEP = 0x80051CD8;
constexpr uint32_t SIDE_RESOURCES = 0x8001501C;
constexpr uint32_t SET_SIDE_IDS = 0x800363E0;
constexpr uint32_t SIDE_ID = 0x800363F4;
constexpr uint32_t RELEASE_GROUP = 0x8002C884;
constexpr uint32_t RESET_LOADER = 0x80021878;
constexpr uint32_t SET_LOAD_BASE = 0x8001F86C;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t LOAD_POINTER = 0x8001F768;
constexpr uint32_t SET_LOAD_MARK = 0x8001F878;
constexpr uint32_t LOAD_SCENE = 0x8001FD18;
constexpr uint32_t LOAD_BACKGROUND = 0x80022E7C;
constexpr uint32_t OPPONENT_DATA = 0x80048984;
constexpr uint32_t SIDE0_FLAG = 0x8007CB78, SIDE1_FLAG = 0x8007CE48;
constexpr uint32_t INPUT0_FLAG = 0x80088F00, INPUT1_FLAG = 0x80089028;

class MatchPreparationTest : public GameRoutineTest {
protected:
    int leave_after = 0;  // 1: the first entry leaves 1 in the command byte; 2: the second
    // The command byte as each module finds it, sampled on entry because the stub may overwrite
    // it.
    uint32_t command_at_first = 0, command_at_second = 0;
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t r : {FILE_NAME, READ_FILE, SET_SIDE_IDS, RELEASE_GROUP, RESET_LOADER, SET_LOAD_BASE,
                           SET_LOAD_POINTER, SET_LOAD_MARK, LOAD_SCENE, LOAD_BACKGROUND, SIDE_RESOURCES,
                           OPPONENT_DATA, FRAME_SYNC})
            stub(r, {});
        // record() does not set the command byte, so what is seen here was put there by the
        // routine or left by an earlier run.
        stub(MODULE_B261C, {[this](CPUState&) {
                                command_at_first = peek_byte(REC + 0x8C);
                                if (leave_after == 1)
                                    poke_byte(REC + 0x8C, 1);
                            },
                            {}, {}, false});
        stub(MODULE_2FDC, {[this](CPUState&) {
                               command_at_second = peek_byte(REC + 0x8C);
                               if (leave_after == 2)
                                   poke_byte(REC + 0x8C, 1);
                           },
                           {}, {}, false});
        // Looks the scene up in the eight bytes at REC + 8, using only the low byte of the step
        // argument. With the table filled below, step 2 gives 0x62.
        stub(SCENE_OF_STEP, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(REC + 8 + (c.gpr[psx::A1] & 0xFF)); },
                             {}, {}, false});
        // Hands back the ids stored in the record as plain bytes, so side 1's -7 comes back as
        // 0xF9 without sign extension.
        stub(SIDE_ID, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(REC + (c.gpr[psx::A0] ? 0x50 : 0x1C)); },
                       {}, {}, false});
        stub_result(LOAD_POINTER, 0x80120000);
        stub(STREAM_STEP, {[](CPUState&) { poke(STREAM_STATE, 0xFFFFFFFF); }, {}, {}, false});
        poke(STREAM_STATE, 0xFFFFFFFF);
        for (uint32_t i = 0; i < 8; ++i)
            poke_byte(REC + 8 + i, 0x60 + i);
    }

    // Fills the fields with values the routine would not leave by itself, such as 9 in the flags,
    // which should end as 0 or 1. A field still holding its marker was not touched.
    void record(uint8_t mode, uint8_t step, uint8_t req0, uint8_t req1, int8_t count8d)
    {
        poke_byte(REC + 4, mode);
        poke_byte(REC + 0x16, step);
        poke_byte(REC + 0x1C, 4);
        poke_byte(REC + 0x50, 0xF9);  // -7
        poke_byte(REC + 0x1D, 0x31);
        poke_byte(REC + 0x51, 0x32);
        poke_byte(REC + 0x1E, req0);
        poke_byte(REC + 0x52, req1);
        poke_byte(REC + 0x8D, static_cast<uint8_t>(count8d));
        poke_byte(REC + 0x19, 0x44);
        poke_byte(REC + 0x18, 0x77);
        poke_byte(REC + 0x8B, 0x55);
        poke_byte(REC + 0x9B, 0x55);
        poke_byte(SIDE0_FLAG, 9);
        poke_byte(SIDE1_FLAG, 9);
        poke_half(INPUT0_FLAG, 9);
        poke_half(INPUT1_FLAG, 9);
    }

    // The register and stack checks sit here so that each test makes them on both exits.
    Outcome run()
    {
        calls.clear();
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
        for (uint32_t r = psx::S0; r <= psx::S3; ++r)
            ctx.gpr[r] = 0x5000 + r;
        const Outcome o = call(MATCH_PREPARATION);
        for (uint32_t r = psx::S0; r <= psx::S3; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x5000 + r);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return o;
    }

    // Reduces the call log to the loads whose order matters: 0 or 1 for a side's resources, 0x5C
    // for the scene, 0xD0 or 0xD1 for a side's opponent data.
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            if (c.address == SIDE_RESOURCES || c.address == LOAD_SCENE || c.address == OPPONENT_DATA)
                out.push_back(c.address == SIDE_RESOURCES ? c.a[0] : c.address == LOAD_SCENE ? 0x5C : 0x0D0 + c.a[0]);
        return out;
    }
};

TEST_F(MatchPreparationTest, ModuleCommandOneLeavesWith14)
{
    for (int when : {1, 2}) {
        leave_after = when;
        record(0, 2, 1, 0, 3);
        ASSERT_EQ(run(), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 14u);
        EXPECT_EQ(command_at_first, 3u);
        // A command of 1 from the first module ends the routine before the second is entered.
        EXPECT_EQ(count(MODULE_2FDC), when == 1 ? 0u : 1u);
        // steps 4 and 5 ran
        EXPECT_EQ(peek_byte(REC + 0x9B), 0u);
        // The count drops from 3 to 1 even on this exit, so that step comes before the routine
        // leaves.
        EXPECT_EQ(peek_byte(REC + 0x8D), 1u);
        EXPECT_EQ(peek_half(SIDE_OBJECT + 0x5C), 4u);
        // The id -7 is sign-extended to 16 bits, giving 0xFFF9.
        EXPECT_EQ(peek_half(SIDE_OBJECT + 0xFC + 0x5C), 0xFFF9u);
        // nothing of the control flags or the loading
        EXPECT_EQ(peek_byte(SIDE0_FLAG), 9u);
        // A run that goes on would have put 0x31 here; zero shows that it left earlier.
        EXPECT_EQ(peek_byte(SIDE_RECORD + 0x2BE), 0u);
        EXPECT_EQ(count(SIDE_RESOURCES), 0u);
        EXPECT_EQ(calls_to(FILE_NAME)[0].a[2], 10u);
        EXPECT_EQ(calls_to(READ_FILE)[0].a[1], MODULE_LOAD);
    }
}

TEST_F(MatchPreparationTest, CountByteTwoOrMoreLosesTwoAndClearsTheRequests)
{
    struct Case {
        int8_t before, after;
        bool copied;
    };
    // The count is compared as a signed number: -1 is stored as 0xFF, yet it is left alone and not
    // taken for a large count. Only 2 is taken off, so 3 becomes 1.
    for (Case c : {Case{3, 1, true}, Case{2, 0, true}, Case{1, 1, false}, Case{-1, -1, false}}) {
        record(0, 2, 1, 1, c.before);
        // The marker 0xEE is replaced by side 0's id, 4, only when the count was at least 2.
        poke_byte(REC + 0x88, 0xEE);
        ASSERT_EQ(run(), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 9u);
        EXPECT_EQ(static_cast<int8_t>(peek_byte(REC + 0x8D)), c.after);
        EXPECT_EQ(peek_byte(REC + 0x88), c.copied ? 4u : 0xEEu);
        EXPECT_EQ(peek_byte(REC + 0x1E), c.copied ? 0u : 1u);
        EXPECT_EQ(peek_byte(REC + 0x52), c.copied ? 0u : 1u);
        // cleared requests leave both sides player-controlled
        EXPECT_EQ(peek_byte(SIDE0_FLAG), c.copied ? 0u : 1u);
    }
}

struct ControlCase {
    uint8_t mode, step, req0, req1;
    uint32_t flag0, flag1, scene, load_order;
    std::vector<uint32_t> order;  // side numbers, 0x5C the scene, 0xD0 + side the opponent data
};

TEST_F(MatchPreparationTest, ControlFlagsSceneAndLoadOrder)
{
    // A request from side 0 loads the scene first, then its opponent data, then both sides. A
    // request from side 1 alone loads side 0 before the scene. The scene comes from the step table
    // when there is a request or the mode is 2; otherwise the record's 0x44 stays.
    const ControlCase cases[] = {
        {0, 2, 1, 0, 1, 0, 0x62, 1, {0x5C, 0xD0, 0, 1}},
        {0, 3, 0, 1, 0, 1, 0x63, 0, {0, 0x5C, 0xD1, 1}},
        {0, 0, 0, 1, 0, 1, 0x61, 0, {0, 0x5C, 0xD1, 1}},  // step 0 becomes 1
        {0, 2, 0, 0, 0, 0, 0x44, 1, {0x5C, 0, 1}},        // no request, mode not 2: scene kept
        {2, 5, 0, 0, 0, 0, 0x65, 1, {0x5C, 0, 1}},
        {0, 2, 1, 1, 1, 0, 0x62, 1, {0x5C, 0xD0, 0, 1}},  // side 0's request wins
    };
    for (const ControlCase& c : cases) {
        // The count is 0, so the requests are not cleared before the flags are worked out.
        record(c.mode, c.step, c.req0, c.req1, 0);
        ASSERT_EQ(run(), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 9u);
        EXPECT_EQ(peek_byte(SIDE0_FLAG), c.flag0);
        // The input flag is a half word and the side flag a byte, but both must carry the same
        // value.
        EXPECT_EQ(peek_half(INPUT0_FLAG), c.flag0);
        EXPECT_EQ(peek_byte(SIDE1_FLAG), c.flag1);
        EXPECT_EQ(peek_half(INPUT1_FLAG), c.flag1);
        EXPECT_EQ(peek_byte(REC + 0x19), c.scene);
        EXPECT_EQ(peek_byte(REC + 0x8A), c.scene);
        EXPECT_EQ(peek_byte(REC + 0x16), c.step == 0 ? 1u : c.step);
        EXPECT_EQ(peek_byte(REC + 0x18), c.load_order);
        EXPECT_EQ(order(), c.order);
        // Load order 0 moves the load base up to 0x8015C000; in both cases the load pointer starts
        // 0x200 above the base.
        EXPECT_EQ(calls_to(SET_LOAD_BASE).at(0).a[0], c.load_order == 0 ? 0x8015C000u : 0x800B4000u);
        EXPECT_EQ(calls_to(SET_LOAD_POINTER).at(0).a[0], c.load_order == 0 ? 0x8015C200u : 0x800B4200u);
        EXPECT_EQ(calls_to(SET_SIDE_IDS)[0].a[0], 4u);
        EXPECT_EQ(calls_to(SET_SIDE_IDS)[0].a[1], 0xFFFFFFF9u);
        // The bytes at 0x1D and 0x51 of the record go to the two side records, which are 0x2D0
        // bytes apart.
        EXPECT_EQ(peek_byte(SIDE_RECORD + 0x2BE), 0x31u);
        EXPECT_EQ(peek_byte(SIDE_RECORD + 0x2D0 + 0x2BE), 0x32u);
        // This loop also passes when there was no such call; whether one was made is settled by
        // the order check.
        for (const Call& o : calls_to(OPPONENT_DATA))
            EXPECT_EQ(o.a[1], o.a[0] == 0 ? 4u : 0xFFFFFFF9u);
        const Call scene = calls_to(LOAD_SCENE).at(0);
        EXPECT_EQ(scene.a[0], STACK - 0x98 + 72);
        EXPECT_EQ(scene.a[2], 0x10000u);
        EXPECT_EQ(scene.a[3], 3u);
        EXPECT_EQ(calls_to(LOAD_BACKGROUND).at(0).a[1], 0x80121000u);
        EXPECT_EQ(calls_to(FILE_NAME).at(1).a[1], c.scene);
        EXPECT_EQ(calls_to(FILE_NAME).at(1).a[2], 9u);
        EXPECT_EQ(calls_to(FILE_NAME).at(2).a[2], 8u);
    }
}

TEST_F(MatchPreparationTest, AnIdlePlayerIsNotSteppedAndAPlayingOneIsDrained)
{
    for (uint32_t state : {0xFFFFFFFFu, 12u}) {
        record(0, 2, 0, 0, 0);
        // Must be set on each pass, since the step stub leaves the player idle.
        poke(STREAM_STATE, state);
        ASSERT_EQ(run(), Outcome::RETURNED);
        // State 12 counts as playing: one step turns it idle, followed by one frame sync.
        EXPECT_EQ(count(STREAM_STEP), state == 12 ? 1u : 0u);
        EXPECT_EQ(count(FRAME_SYNC), state == 12 ? 1u : 0u);
        EXPECT_EQ(peek(STREAM_STATE), 0xFFFFFFFFu);
    }
}

} // namespace
