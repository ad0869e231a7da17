/*
 * Checks the routines that follow a play: AFTER_PLAY, which clears the computer control of both
 * sides and goes on to the selection, HAND_SIDE_OVER, which does so for one side and answers the
 * next state, and SET_PLAY_UP_AGAIN. The selection's body is a stub that closes the stack frame
 * AFTER_PLAY opened, because the head jumps into it and never returns by itself. prepare() puts
 * the state and the call log back, so each looped case must call it before its own pokes.
 */
#include "pause_side_rig.h"

namespace {

using namespace pause_side_rig;

constexpr uint32_t CPU_CONTROL = 0x80095DD0;

class AfterPlayTest : public PlayTest {
protected:
    // The odd start value keeps a body that was never entered from passing the later check for s0
    // = 0.
    uint32_t body_s0 = 0xDEAD, body_s3 = 0, body_v0 = 0, body_sp = 0;

    void SetUp() override
    {
        PlayTest::SetUp();
        prepare();
    }

    void prepare()
    {
        // order() and calls[0] look at the whole log, so calls of an earlier case have to go
        // first.
        calls.clear();
        // Both sides computer-played with the CPU flag set and their SideBlock byte +2 set.
        for (uint32_t side = 0; side < 2; ++side) {
            poke_half(LIVE_INPUT_0 + INPUT_SIZE * side + IN_CPU, 1);
            poke_byte(SIDE_RECORD_0 + SIDE_RECORD_SIZE * side + 0x2C0, 1);
            poke_byte(RECORD + REC_COMPUTER0 + BLOCK_SIZE * side, 1);
            // A marker that tells the routines apart: AFTER_PLAY leaves this word at 0x77, while
            // HAND_SIDE_OVER zeroes it for the side it hands over.
            poke(SIDE_RECORD_0 + SIDE_RECORD_SIZE * side + 0x24, 0x77);
        }
        stub_plain({BUILD_GAUGE_BARS, CLEAR_TRANSITION_COUNT, BLANK_TRANSITION, PLAY_SET_UP, SET_DRAW_CLASS,
                    SET_UP_SCENE, SET_CPU_INPUT_BYTE, SET_SEQUENCE_RESULT});
        stub_result(CPU_RECORD, CPU_CONTROL);
        // The selection's two entries go on to its body (v0 := 0x80080000 on the way).
        for (uint32_t a : {AFTER_PLAY_HUD, AFTER_PLAY_BARS_RETURN})
            stub(a, {[](CPUState& c) { c.gpr[psx::V0] = 0x80080000; },
                     {},
                     [](const CPUState&) { return AFTER_PLAY_BODY; },
                     false});
        // The body: records what it was entered with, releases the head's frame, answers 9.
        stub(AFTER_PLAY_BODY, {[this](CPUState& c) {
                                   body_s0 = c.gpr[psx::S0];
                                   body_s3 = c.gpr[psx::S3];
                                   body_v0 = c.gpr[psx::V0];
                                   body_sp = c.gpr[psx::SP];
                                   // Unwinds the 0x60-byte frame: the registers must be loaded
                                   // before sp moves, since their slots are addressed from it.
                                   c.gpr[psx::RA] = peek(c.gpr[psx::SP] + 0x58);
                                   c.gpr[psx::S3] = peek(c.gpr[psx::SP] + 0x54);
                                   c.gpr[psx::S2] = peek(c.gpr[psx::SP] + 0x50);
                                   c.gpr[psx::S1] = peek(c.gpr[psx::SP] + 0x4C);
                                   c.gpr[psx::S0] = peek(c.gpr[psx::SP] + 0x48);
                                   c.gpr[psx::SP] += 0x60;
                               },
                               {9}, {}, false});
    }
};

TEST_F(AfterPlayTest, ClearsBothSidesInEveryModeAndBuildsBarsOnlyInModeThree)
{
    struct Case {
        uint32_t mode;
        bool bars;
    };
    for (const Case& k : {Case{3, true}, Case{2, false}, Case{5, false}, Case{0, false}}) {
        prepare();
        poke_byte(RECORD + REC_MODE, k.mode);
        ctx.gpr[psx::S0] = 0x5050;
        ctx.gpr[psx::S3] = 0x3333;
        EXPECT_EQ(run(AFTER_PLAY, {RECORD}), 9u) << k.mode;
        for (uint32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(peek_half(LIVE_INPUT_0 + INPUT_SIZE * side + IN_CPU), 0u);
            EXPECT_EQ(peek_byte(SIDE_RECORD_0 + SIDE_RECORD_SIZE * side + 0x2C0), 0u);
            EXPECT_EQ(peek_byte(RECORD + REC_COMPUTER0 + BLOCK_SIZE * side), 0u);
            EXPECT_EQ(peek(SIDE_RECORD_0 + SIDE_RECORD_SIZE * side + 0x24), 0x77u);
        }
        const std::vector<uint32_t> expected =
            k.bars ? std::vector<uint32_t>{BUILD_GAUGE_BARS, AFTER_PLAY_BARS_RETURN, AFTER_PLAY_BODY}
                   : std::vector<uint32_t>{AFTER_PLAY_HUD, AFTER_PLAY_BODY};
        EXPECT_EQ(order(), expected) << k.mode;
        if (k.bars) {
            // The bar build is a real call, and its return address is the stubbed entry that leads
            // on to the body.
            EXPECT_EQ(calls[0].ra, AFTER_PLAY_BARS_RETURN);
            EXPECT_EQ(calls[0].sp, STACK - 0x60);
        }
        EXPECT_EQ(body_s3, RECORD);
        EXPECT_EQ(body_sp, STACK - 0x60);
        EXPECT_EQ(body_v0, 0x80080000u);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u); // restored from the frame
        EXPECT_EQ(ctx.gpr[psx::S3], 0x3333u);
    }
}

TEST_F(AfterPlayTest, TheSlotAfterTheModeTestGoesOnIntoTheBarBuild)
{
    // Entered as the head leaves it: its frame open, s0 counting.
    ctx.gpr[psx::SP] = STACK - 0x60;
    // The body stub loads ra from this slot, so STOP here is what ends the run.
    poke(STACK - 0x60 + 0x58, STOP);
    poke(STACK - 0x60 + 0x54, 0x3333);
    poke(STACK - 0x60 + 0x48, 0x5050);
    // Starts at 2 so that the 0 seen by the body proves that s0 was cleared on the way from the
    // slot.
    ctx.gpr[psx::S0] = 2;
    ctx.gpr[psx::S3] = RECORD;
    ASSERT_EQ(resume(AFTER_PLAY_TEST_SLOT), Outcome::RETURNED);
    EXPECT_EQ(order(), (std::vector<uint32_t>{BUILD_GAUGE_BARS, AFTER_PLAY_BARS_RETURN, AFTER_PLAY_BODY}));
    EXPECT_EQ(body_s0, 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(AfterPlayTest, HandsOnlyTheNamedSideOverAndPicksTheNextState)
{
    struct Case {
        uint8_t side;
        uint8_t skip;
        uint32_t next;
    };
    // Only a skip byte of exactly 1 gives 0x0B; 0 and 2 give 0x0A. Sides 2, 0x80 and 0xFF name
    // nobody, so the side byte is compared whole and not by its low bit or sign.
    for (const Case& k : {Case{0, 1, 0x0B}, Case{1, 0, 0x0A}, Case{2, 1, 0x0B}, Case{0x80, 2, 0x0A},
                          Case{0xFF, 0, 0x0A}}) {
        prepare();
        poke_byte(RECORD + REC_HAND_OVER, k.side);
        poke_byte(RECORD + REC_NEXT_SKIP, k.skip);
        poke_byte(RECORD + REC_SIDE0, 9);
        poke_byte(RECORD + REC_SIDE1, 9);
        // Taken after the pokes, so that only what the routine itself writes counts as a change.
        snapshot_ram();
        EXPECT_EQ(run(HAND_SIDE_OVER, {RECORD}), k.next) << int(k.side);
        EXPECT_EQ(order(), (std::vector<uint32_t>{CLEAR_TRANSITION_COUNT, BLANK_TRANSITION}));
        if (k.side == 0) {
            // The two sides get different values, 2 for side 0 and 3 for side 1; both start at 9
            // so that the write shows.
            EXPECT_EQ(peek_byte(RECORD + REC_SIDE0), 2u);
            EXPECT_EQ(peek_byte(RECORD + REC_COMPUTER0), 0u);
            EXPECT_EQ(peek_byte(SIDE_RECORD_0 + 0x2C0), 0u);
            EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_CPU), 0u);
            EXPECT_EQ(peek(SIDE_RECORD_0 + 0x24), 0u);
            // Three bytes from REC_SIDE0 take in the computer flag, and the last range is the
            // routine's own 0x18-byte stack frame. Any write to the other side fails here.
            expect_only_changed({{RECORD + REC_SIDE0, 3}, {SIDE_RECORD_0 + 0x24, 4}, {SIDE_RECORD_0 + 0x2C0, 1},
                                 {LIVE_INPUT_0 + IN_CPU, 2}, {STACK - 0x18, 0x18}});
        } else if (k.side == 1) {
            EXPECT_EQ(peek_byte(RECORD + REC_SIDE1), 3u);
            EXPECT_EQ(peek_byte(RECORD + REC_COMPUTER1), 0u);
            EXPECT_EQ(peek_byte(SIDE_RECORD_1 + 0x2C0), 0u);
            EXPECT_EQ(peek_half(LIVE_INPUT_1 + IN_CPU), 0u);
            EXPECT_EQ(peek(SIDE_RECORD_1 + 0x24), 0u);
            expect_only_changed({{RECORD + REC_SIDE1, 3}, {SIDE_RECORD_1 + 0x24, 4}, {SIDE_RECORD_1 + 0x2C0, 1},
                                 {LIVE_INPUT_1 + IN_CPU, 2}, {STACK - 0x18, 0x18}});
        } else {
            // With no side named, the two transition calls still run and the next state is still
            // chosen, but no record changes.
            expect_only_changed({{STACK - 0x18, 0x18}});
        }
    }
}

TEST_F(AfterPlayTest, SetsPlayUpAgainWithTheRecordIdle)
{
    poke_byte(RECORD + REC_DRAW_CLASS, 7);
    poke_byte(RECORD + REC_SCENE, 0xFE);
    poke_words(CPU_CONTROL, {0x04030201});
    poke_byte(CPU_CONTROL + 0x1B, 0);
    // The set-up fills the control word again, so the bytes can only end up zero if they are
    // cleared after this call.
    stub(PLAY_SET_UP, {[](CPUState&) { poke_words(CPU_CONTROL, {0x04030201}); }, {}, {}, false});
    EXPECT_EQ(run(SET_PLAY_UP_AGAIN, {RECORD}), 0x0Du);
    EXPECT_EQ(order(), (std::vector<uint32_t>{CPU_RECORD, PLAY_SET_UP, SET_DRAW_CLASS, SET_UP_SCENE,
                                              SET_CPU_INPUT_BYTE, SET_SEQUENCE_RESULT}));
    EXPECT_EQ(calls[1].a[0], RECORD);
    // The word is little-endian: 0x04030201 holds 1 at byte +0, which stays, and 2, 3 and 4 at the
    // cleared bytes.
    EXPECT_EQ(peek(CPU_CONTROL), 0x01u); // bytes +1, +2, +3 cleared after the set-up
    EXPECT_EQ(peek_byte(CPU_CONTROL + 0x1B), 10u);
    EXPECT_EQ(calls[2].a[0], CPU_CONTROL);
    EXPECT_EQ(calls[2].a[1], 7u);
    // The byte 0xFE must arrive sign-extended, as -2, not as 254.
    EXPECT_EQ(calls[3].a[0], 0xFFFFFFFEu); // the scene number signed
    EXPECT_EQ(calls[4].a[0], 0u);
    EXPECT_EQ(calls[5].a[0], 0u);
}

} // namespace
