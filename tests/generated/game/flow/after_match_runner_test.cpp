/*
 * Runs the after-match routine on a planted game record, with its callees stubbed, and checks the
 * state it returns, the record bytes it changes and the order of its calls. In mode 0 the match
 * result picks the side that receives a list entry, and the position picks the next state and
 * whether the extra screen runs. Mode 1 takes a short path past all of that. prepare() puts the
 * record and stubs back, so cases in a loop don't inherit each other's changes.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t REC = GAME_RECORD;
// The routine's stack frame is taken as 104 bytes below STACK; the rectangle copy is looked for at
// offset 72 in it.
constexpr uint32_t FRAME_BASE = GameRoutineTest::STACK - 104;

class AfterMatchTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        prepare();
    }
    void prepare()
    {
        calls.clear();
        for (uint32_t a : {STREAM_STEP, FRAME_SYNC, COMPOSE_NAME, READ_FILE, COPY_VRAM, MODULE_5_ENTRY})
            stub(a, {});
        // The last flag marks a call that does not come back, which the fatal case sees as
        // ESCAPED.
        stub(FATAL_ERROR, {{}, {}, {}, true});
        stub(MATCH_RESULT, {{}, {0}, {}, false});
        // Returns the planted byte at the index in A1, cut to 8 bits, so position 3 yields 0x33.
        stub(LIST_ENTRY, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(REC + REC_LIST + (c.gpr[psx::A1] & 0xFF)); },
                          {}, {}, false});
        for (uint32_t k = 0; k < 14; ++k)
            poke_byte(REC + REC_LIST + k, 0x30 + k);
        poke(LOADER_STATE, 0xFFFFFFFF);
        // As halfwords the rectangle reads 0x20, 0x10, 0x50, 0x40.
        poke(GP + GP_COPY_RECT, 0x00100020);
        poke(GP + GP_COPY_RECT + 4, 0x00400050);
        poke_byte(REC + REC_MODE, 0);
        poke_byte(REC + REC_SIDE0, 1);
        poke_byte(REC + REC_SIDE1, 2);
        poke_byte(REC + REC_SCENE, 9);
        poke_byte(REC + REC_MODULE_RESIDENT, 1);
        poke_byte(REC + REC_SELECTOR, 0x77);
    }
};

TEST_F(AfterMatchTest, NextStateByPosition)
{
    struct Case {
        uint8_t position;
        uint16_t limit_before;
        uint32_t state;
        uint16_t limit_after;
        bool screen;
    };
    // Positions 10 to 13 have states of their own and the others give 16; the screen runs only for
    // the positions up to 10. Position 12 raises the limit to at least 12 and compares it as
    // signed, so 0xFFFF counts as -1 and becomes 12 while 20 stays. Position 13 stores 13 even
    // over 20.
    for (const Case& c : {Case{0, 5, 16, 5, true}, Case{9, 5, 16, 5, true}, Case{10, 5, 3, 5, true},
                          Case{11, 5, 4, 5, false}, Case{12, 5, 6, 12, false}, Case{12, 20, 6, 20, false},
                          Case{12, 0xFFFF, 6, 12, false}, Case{13, 20, 25, 13, false}, Case{14, 5, 16, 5, false},
                          Case{0xFF, 5, 16, 5, false}}) {
        prepare();
        poke_byte(REC + REC_POSITION, c.position);
        poke_half(REC + REC_LIMIT, c.limit_before);
        EXPECT_EQ(run(AFTER_MATCH_RUNNER, {REC}), c.state) << int(c.position);
        EXPECT_EQ(peek_half(REC + REC_LIMIT), c.limit_after);
        EXPECT_EQ(count(READ_FILE), 1u);
        EXPECT_EQ(peek_byte(REC + REC_MODULE_RESIDENT), 0u);
        if (c.screen) {
            EXPECT_EQ(order(), (std::vector<uint32_t>{MATCH_RESULT, COMPOSE_NAME, READ_FILE, FRAME_SYNC, COPY_VRAM,
                                                      MODULE_5_ENTRY, LIST_ENTRY}));
            EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 5u);
            const Call& copy = calls[4];
            EXPECT_EQ((std::vector<uint32_t>{copy.a[0], copy.a[1], copy.a[2]}),
                      (std::vector<uint32_t>{FRAME_BASE + 72, 0, 224}));
            EXPECT_EQ(peek(FRAME_BASE + 72), 0x00100020u);
            EXPECT_EQ(peek(FRAME_BASE + 76), 0x00400050u);
            EXPECT_EQ(calls[5].a[0], REC);
        } else {
            EXPECT_EQ(order(), (std::vector<uint32_t>{MATCH_RESULT, COMPOSE_NAME, READ_FILE, LIST_ENTRY}));
            EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 0x77u);
        }
        // These indexes hold on both paths, because the screen's calls come after READ_FILE.
        EXPECT_EQ(calls[1].a[2], 10u);
        EXPECT_EQ(calls[2].a[1], MODULE_ADDRESS);
        // result 0: side 1 takes the entry at the position
        EXPECT_EQ(peek_byte(REC + REC_SIDE0), 1u);
        // Positions 14 and 0xFF lie past the 14 planted entries, so the expected value is read
        // from the same address instead of being worked out.
        EXPECT_EQ(peek_byte(REC + REC_SIDE1), peek_byte(REC + REC_LIST + c.position));
        EXPECT_EQ(peek_byte(REC + REC_SCENE), peek_byte(REC + REC_LIST + c.position));
    }
}

TEST_F(AfterMatchTest, ResultOneGivesSideZeroTheEntryAndTwoIsFatal)
{
    poke_byte(REC + REC_POSITION, 3);
    stub(MATCH_RESULT, {{}, {1}, {}, false});
    EXPECT_EQ(run(AFTER_MATCH_RUNNER, {REC}), 16u);
    EXPECT_EQ(peek_byte(REC + REC_SIDE0), 0x33u);
    EXPECT_EQ(peek_byte(REC + REC_SIDE1), 2u);
    EXPECT_EQ(peek_byte(REC + REC_RESULT), 1u);

    prepare();
    stub(MATCH_RESULT, {{}, {2}, {}, false});
    ctx.gpr[psx::A0] = REC;
    // The result byte is stored before the fatal call, and no file has been read by then.
    EXPECT_EQ(call(AFTER_MATCH_RUNNER), Outcome::ESCAPED);
    EXPECT_EQ(calls_to(FATAL_ERROR).at(0).a[0], BAD_RESULT_TEXT);
    EXPECT_EQ(peek_byte(REC + REC_RESULT), 2u);
    EXPECT_EQ(count(READ_FILE), 0u);
}

TEST_F(AfterMatchTest, RectangleCopiedFromAnyAlignment)
{
    const uint8_t rect[8] = {0x20, 0x00, 0x10, 0x00, 0x50, 0x00, 0x40, 0x00};
    for (uint32_t shift : {0u, 1u, 2u, 3u}) {
        prepare();
        poke_byte(REC + REC_POSITION, 10);
        ctx.gpr[psx::GP] = GP + shift;
        // Written byte by byte because a shifted GP leaves the rectangle off a word boundary; the
        // copy on the stack must come out the same for all four shifts.
        for (uint32_t i = 0; i < 8; ++i)
            poke_byte(GP + GP_COPY_RECT + shift + i, rect[i]);
        EXPECT_EQ(run(AFTER_MATCH_RUNNER, {REC}), 3u) << shift;
        EXPECT_EQ(peek(FRAME_BASE + 72), 0x00100020u) << shift;
        EXPECT_EQ(peek(FRAME_BASE + 76), 0x00400050u) << shift;
    }
}

TEST_F(AfterMatchTest, ModeOneShortPath)
{
    struct Case {
        uint8_t skip;
        uint32_t state;
    };
    // Only a skip byte of exactly 1 gives state 11; 2 is treated like 0.
    for (const Case& c : {Case{1, 11}, Case{0, 10}, Case{2, 10}}) {
        prepare();
        poke_byte(REC + REC_MODE, 1);
        poke_byte(REC + REC_SKIP, c.skip);
        poke(LOADER_STATE, 12);
        // The first step marks the loader as done, so the wait takes one STREAM_STEP and one
        // FRAME_SYNC. MATCH_RESULT is not called, and side 1 keeps its 2.
        stub(STREAM_STEP, {[](CPUState&) { poke(LOADER_STATE, 0xFFFFFFFF); }, {}, {}, false});
        EXPECT_EQ(run(AFTER_MATCH_RUNNER, {REC}), c.state);
        EXPECT_EQ(order(), (std::vector<uint32_t>{STREAM_STEP, FRAME_SYNC}));
        EXPECT_EQ(peek_byte(REC + REC_SIDE1), 2u);
    }
}

} // namespace
