/*
 * Checks how the reload turns a match result into a new entry for one side and then loads sides
 * and scene in one of two orders. The result picks the side, the record's list and position give
 * the entry, and the two computer flags pick the order, the opponent load or an early exit with a
 * text. Loaders are stubs, so the tests read the outcome from the record bytes, the call sequence
 * and the arguments. prepare() must run before each case, because a reload changes the record and
 * adds to the call list.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t REC = GAME_RECORD;

class MatchReloadTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        prepare();
    }
    // Stubs and record contents of every case.
    void prepare()
    {
        calls.clear();
        // Answers from the record's own list, with the low byte of a1 as index, so the position
        // that the routine passes decides the entry it gets.
        stub(LIST_ENTRY, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(REC + REC_LIST + (c.gpr[psx::A1] & 0xFF)); },
                          {}, {}, false});
        // Two different answers in call order, so a check can tell which of the two pointer reads
        // an argument came from.
        stub(GET_LOAD_POINTER, {{}, {0x8015D000, 0x8015E800}, {}, false});
        for (uint32_t a : {SET_SIDE_ENTRIES, SHOW_TEXT, LOAD_SIDE, RELEASE_GROUP, SCENE_LIMITS, SET_AREA_START,
                           SET_LOAD_POINTER, COMPOSE_NAME, LOAD_SCENE, LOAD_LAYERS, SET_LAYER_END, LOAD_OPPONENT})
            stub(a, {});
        // The last field makes the stub escape instead of returning, which call() reports as
        // ESCAPED.
        stub(FATAL_ERROR, {{}, {}, {}, true});
        // Entry k holds 0x20 + k, so a value tells its position: position 4 gives 0x24.
        for (uint32_t k = 0; k < 13; ++k)
            poke_byte(REC + REC_LIST + k, 0x20 + k);
        poke_byte(REC + REC_POSITION, 4);
        poke_byte(REC + REC_SIDE0, 1);
        // The top bit is set so that sign extension shows in the call arguments.
        poke_byte(REC + REC_SIDE1, 0x85);
        poke_byte(REC + REC_SCENE, 3);
        // Neither of the orders 0 and 1, so a 7 found afterwards means that the routine did not
        // write the byte.
        poke_byte(REC + REC_ORDER, 7);
    }
    void flags(uint8_t c0, uint8_t c1)
    {
        poke_byte(COMPUTER_FLAG0, c0);
        poke_byte(COMPUTER_FLAG1, c1);
    }
};

TEST_F(MatchReloadTest, ResultChoosesTheSideThatTakesTheEntry)
{
    struct Case {
        uint32_t result;
        uint32_t side0, side1;
    };
    // Result 0 keeps side 0 and gives side 1 the entry 0x24; result 1 does the reverse and keeps
    // 0x85.
    for (const Case& c : {Case{0, 1, 0x24}, Case{1, 0x24, 0x85}}) {
        prepare();
        flags(0, 0);
        stub(MATCH_RESULT, {{}, {c.result}, {}, false});
        EXPECT_EQ(run(MATCH_RELOAD, {REC}), 9u);
        EXPECT_EQ(peek_byte(REC + REC_RESULT), c.result);
        EXPECT_EQ(peek_byte(REC + REC_SIDE0), c.side0);
        EXPECT_EQ(peek_byte(REC + REC_SIDE1), c.side1);
        EXPECT_EQ(peek_byte(REC + REC_SCENE), 0x24u);
        EXPECT_EQ(peek_byte(REC + REC_SCENE_COPY), 0x24u);
        EXPECT_EQ(peek_byte(REC + REC_POSITION), 4u);
        const auto entries = calls_to(SET_SIDE_ENTRIES);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].a[0], int32_t(int8_t(c.side0)) == 0 ? 0u : uint32_t(int32_t(int8_t(c.side0))));
        // Selections are passed sign-extended: 0x85 arrives as 0xFFFFFF85, 0x24 unchanged.
        EXPECT_EQ(entries[0].a[1], uint32_t(int32_t(int8_t(c.side1))));
        EXPECT_EQ(count(FATAL_ERROR), 0u);
    }
}

TEST_F(MatchReloadTest, ResultTwoOrMoreIsFatal)
{
    for (uint32_t r : {2u, 0xFFu}) {
        prepare();
        stub(MATCH_RESULT, {{}, {r}, {}, false});
        // Taken after prepare(), whose pokes would otherwise count as changes made by the routine.
        snapshot_ram();
        // run() expects a normal return, so the argument is set and the call made by hand here.
        ctx.gpr[psx::A0] = REC;
        EXPECT_EQ(call(MATCH_RELOAD), Outcome::ESCAPED);
        const auto fatal = calls_to(FATAL_ERROR);
        ASSERT_EQ(fatal.size(), 1u);
        EXPECT_EQ(fatal[0].a[0], BAD_RESULT_TEXT);
        EXPECT_EQ(fatal[0].a[1], 0u);
        // The result byte is stored before the fatal call, even when it is out of range.
        EXPECT_EQ(peek_byte(REC + REC_RESULT), r);
        expect_only_changed({{REC + REC_RESULT, 1}, {STACK - 0x100, 0x100}}); // the frame and the escape's stack use
    }
}

TEST_F(MatchReloadTest, LoadOrderAndLoadSequence)
{
    // Name buffer 16 bytes into the routine's 88-byte frame; it depends on run() starting with sp
    // at STACK.
    const uint32_t name = STACK - 88 + 16;
    struct Case {
        uint8_t c0, c1;
        uint32_t order;
        std::vector<uint32_t> sequence;
    };
    const std::vector<uint32_t> scene = {RELEASE_GROUP, SCENE_LIMITS, SET_AREA_START, SET_LOAD_POINTER, SCENE_LIMITS,
                                         COMPOSE_NAME, LOAD_SCENE, COMPOSE_NAME, GET_LOAD_POINTER, LOAD_LAYERS,
                                         GET_LOAD_POINTER, SET_LAYER_END};
    auto join = [](std::vector<std::vector<uint32_t>> parts) {
        std::vector<uint32_t> out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // Order 0 comes up here for flag 0 clear with flag 1 equal to 1. The value 2 is treated
    // differently by side: in flag 0 it still brings the opponent load, in flag 1 it brings
    // neither that load nor order 0.
    for (const Case& c : {
             Case{0, 1, 0, join({{LOAD_SIDE}, scene, {LOAD_OPPONENT, LOAD_SIDE}})},
             Case{1, 0, 1, join({scene, {LOAD_OPPONENT, LOAD_SIDE, LOAD_SIDE}})},
             Case{0, 0, 1, join({scene, {LOAD_SIDE, LOAD_SIDE}})},
             Case{2, 1, 1, join({scene, {LOAD_OPPONENT, LOAD_SIDE, LOAD_SIDE}})},
             Case{0, 2, 1, join({scene, {LOAD_SIDE, LOAD_SIDE}})},
         }) {
        prepare();
        flags(c.c0, c.c1);
        poke_byte(REC + REC_POSITION, 9); // entry 0x29 for side 1 (result 0)
        // Replaces the prepared 0x29 by a value with the top bit set, which reaches the calls
        // below as 0xFFFFFF91.
        poke_byte(REC + REC_LIST + 9, 0x91);
        stub(MATCH_RESULT, {{}, {0}, {}, false});
        EXPECT_EQ(run(MATCH_RELOAD, {REC}), 9u);
        EXPECT_EQ(peek_byte(REC + REC_ORDER), c.order);
        std::vector<uint32_t> o = order();
        ASSERT_GE(o.size(), 4u);
        o.erase(o.begin(), o.begin() + 4); // result, two list entries, side entries
        EXPECT_EQ(o, c.sequence) << int(c.c0) << int(c.c1);
        const size_t base = 4;
        // Index of the first scene call: 5 when side 0 is loaded ahead of the scene, otherwise 4.
        // The offsets from s below follow the order of the scene vector, so a change there moves
        // them.
        const size_t s = base + (c.order == 0 ? 1 : 0);
        EXPECT_EQ(calls[s].a[0], 3u);
        EXPECT_EQ(calls[s + 2].a[0], c.order == 0 ? AREA_ORDER0 : AREA_ORDER1);
        EXPECT_EQ(calls[s + 3].a[0], c.order == 0 ? POINTER_ORDER0 : POINTER_ORDER1);
        const Call& scene_name = calls[s + 5];
        EXPECT_EQ((std::vector<uint32_t>{scene_name.a[0], scene_name.a[1], scene_name.a[2], scene_name.a[3]}),
                  (std::vector<uint32_t>{0, 0xFFFFFF91, 9, name}));
        const Call& load = calls[s + 6];
        EXPECT_EQ((std::vector<uint32_t>{load.a[0], load.a[1], load.a[2], load.a[3]}),
                  (std::vector<uint32_t>{name, 0, 0x10000, 3}));
        EXPECT_EQ(calls[s + 7].a[2], 8u);
        // 0x1000 above the first pointer answer, 0x8015D000. The layer end two calls later gets
        // the second answer unchanged.
        EXPECT_EQ(calls[s + 9].a[1], 0x8015E000u);
        EXPECT_EQ(calls[s + 9].a[2], name);
        EXPECT_EQ(calls[s + 11].a[0], 0x8015E800u);
        for (const Call& side : calls_to(LOAD_SIDE))
            EXPECT_EQ(side.a[1], REC);
        const auto sides = calls_to(LOAD_SIDE);
        if (c.order == 0) {
            EXPECT_EQ(sides[0].a[0], 0u);
            EXPECT_EQ(sides[1].a[0], 1u);
        }
        for (const Call& opp : calls_to(LOAD_OPPONENT)) {
            // The call takes the computer's side and that side's selection: side 1 with the new
            // entry for order 0, side 0 with its kept 1 otherwise.
            EXPECT_EQ(opp.a[0], c.order == 0 ? 1u : 0u);
            EXPECT_EQ(opp.a[1], c.order == 0 ? 0xFFFFFF91u : 1u);
        }
        EXPECT_EQ(peek_byte(REC + REC_SCENE_COPY), 0x91u);
    }
}

TEST_F(MatchReloadTest, BothComputerShowsTheTextAndLoadsNothing)
{
    flags(1, 1);
    stub(MATCH_RESULT, {{}, {1}, {}, false});
    EXPECT_EQ(run(MATCH_RELOAD, {REC}), 11u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{MATCH_RESULT, LIST_ENTRY, LIST_ENTRY, SET_SIDE_ENTRIES, SHOW_TEXT}));
    EXPECT_EQ(calls[4].a[0], BOTH_COMPUTER_TEXT);
    EXPECT_EQ(calls[4].a[1], 0u);
    // Still the prepared 7: the exit comes before an order is stored, but after the side and the
    // scene took the entry.
    EXPECT_EQ(peek_byte(REC + REC_ORDER), 7u);
    EXPECT_EQ(peek_byte(REC + REC_SIDE0), 0x24u);
    EXPECT_EQ(peek_byte(REC + REC_SCENE), 0x24u);
}

} // namespace
