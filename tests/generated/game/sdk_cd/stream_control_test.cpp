/*
 * Checks the control side of the stream buffer, a ring of 32-byte slots: reset, handing a filled
 * slot to its consumer, position query, configuration and stop. The hand-off records the position
 * and value of the slot at the mark index, and the position query later builds its answer from
 * those two words. Configuration stores the callback that the hand-off invokes, and stop takes the
 * callbacks down again.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t STREAM = 0x80120000, CALLBACK = 0x80035000, LOC = 0x80100600;

class StreamControlTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke(STREAM_BUFFER, STREAM);
        poke(STREAM_SLOTS, 10);
    }
};

TEST_F(StreamControlTest, ResetClearsTheIndexesAndEverySlot)
{
    // Filled with ones, so every zero checked below was written by the reset.
    poke_words(STREAM_WORD_28, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    stub_result(CLEAR_STREAM_SLOTS, 0x44);
    EXPECT_EQ(run(STREAM_RESET), 0x44u);
    EXPECT_EQ(calls_to(CLEAR_STREAM_SLOTS)[0].a[0], 0u);
    // The range covers all slots, from 0 up to the count of 10 set by the fixture.
    EXPECT_EQ(calls_to(CLEAR_STREAM_SLOTS)[0].a[1], 10u);
    for (uint32_t w : {STREAM_WORD_28, STREAM_WORD_34, STREAM_FLAG, STREAM_TAKEOVER_INDEX, STREAM_MARK_INDEX, STREAM_WORD_54})
        EXPECT_EQ(peek(w), 0u) << std::hex << w;
    EXPECT_EQ(peek_half(STREAM_HALF_2C), 0u);
    // This word goes to 1 rather than 0, unlike its neighbours.
    EXPECT_EQ(peek(STREAM_START_FLAG), 1u);
}

TEST_F(StreamControlTest, HandOffMarksRecordsAdvancesAndCallsBack)
{
    for (uint32_t callback : {0u, CALLBACK}) {
        SetUp();
        poke(STREAM_MARK_INDEX, 7);
        poke(STREAM_TAKEOVER_INDEX, 8);
        poke(STREAM_FLAG, 1);
        poke(HAND_OFF_CALLBACK, callback);
        stub_result(CALLBACK, 0);
        // Index 7 places the slot 224 bytes into the buffer. Its word at offset 8 becomes the
        // handed value and the one at offset 28 the handed position.
        const uint32_t slot = STREAM + 32 * 7;
        poke(slot + 8, 0xABCD);
        poke(slot + 28, 0x00000200);
        EXPECT_EQ(run(STREAM_HAND_OFF), ctx.gpr[psx::V0]);
        EXPECT_EQ(peek_half(slot), SLOT_READY);
        EXPECT_EQ(peek(HANDED_POSITION), 0x00000200u);
        EXPECT_EQ(peek(HANDED_VALUE), 0xABCDu);
        // The mark index ends level with the takeover index.
        EXPECT_EQ(peek(STREAM_MARK_INDEX), 8u);
        EXPECT_EQ(peek(STREAM_FLAG), 0u);
        EXPECT_EQ(count(CALLBACK), callback ? 1u : 0u);
        if (callback) {
            // The callback receives its own address as first argument.
            EXPECT_EQ(calls_to(CALLBACK)[0].a[0], CALLBACK);
        }
    }
}

TEST_F(StreamControlTest, PositionQueryGivesTheNextSectorUnlessInReadMode)
{
    poke(HANDED_POSITION, 0x00000200);
    poke(HANDED_VALUE, 0x77);
    poke(LOC, 0xEEEEEEEE);
    EXPECT_EQ(run(STREAM_POSITION, {LOC}), 0x77u);
    // The stored 00:02:00 comes back one frame later, and the caller's fourth byte is left as it
    // was.
    EXPECT_EQ(bytes(LOC, 4), (std::vector<uint8_t>{0x00, 0x02, 0x01, 0xEE}));
    // A non-zero read mode makes the query return all ones and leave the caller's buffer
    // untouched.
    poke(STREAM_READ_MODE, 1);
    poke(LOC, 0xEEEEEEEE);
    EXPECT_EQ(run(STREAM_POSITION, {LOC}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LOC), 0xEEEEEEEEu);
}

TEST_F(StreamControlTest, ConfigureKeepsBitZeroAndTheFifthArgument)
{
    stub_result(STREAM_CONFIG_WORDS, 0);
    // The MIPS calling convention reserves 16 stack bytes for the four register arguments, so the
    // fifth one is found just above them.
    poke(STACK + 16, 0x5555);
    poke_words(STREAM_WORD_28, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    run(STREAM_CONFIGURE, {0xFF, 0x11, 0x22, CALLBACK});
    // Only bit 0 of the first argument is passed on: 0xFF becomes 1.
    EXPECT_EQ(calls_to(STREAM_CONFIG_WORDS)[0].a[0], 1u);
    EXPECT_EQ(calls_to(STREAM_CONFIG_WORDS)[0].a[1], 0x11u);
    EXPECT_EQ(calls_to(STREAM_CONFIG_WORDS)[0].a[2], 0x22u);
    EXPECT_EQ(peek(STREAM_START_FLAG), 1u);
    EXPECT_EQ(peek(HAND_OFF_CALLBACK), CALLBACK);
    EXPECT_EQ(peek(STREAM_FIFTH), 0x5555u);
    for (uint32_t w : {STREAM_WORD_28, STREAM_WORD_38, STREAM_WORD_40, STREAM_WORD_58})
        EXPECT_EQ(peek(w), 0u) << std::hex << w;
}

TEST_F(StreamControlTest, StopClearsCallbacksAndBytesInACriticalSection)
{
    // Selector 1 takes the stream down through the movie hook and movie DMA callback and keeps the
    // ready callback; selector 0 resets the DMA callback and clears the ready callback instead.
    for (uint32_t selector : {0u, 1u}) {
        SetUp();
        poke(STOP_SELECTOR, selector);
        poke(STOP_BYTE_1, 0x80100700);
        poke(STOP_BYTE_2, 0x80100701);
        // The two bytes to clear are neighbours in this word. The result 0xFFFF0000 shows that
        // both were cleared with byte stores that spared the upper half.
        poke(0x80100700, 0xFFFFFFFF);
        poke(READY_CALLBACK, 0x1234);
        for (uint32_t r : {ENTER_CRITICAL, EXIT_CRITICAL, MOVIE_HOOK, MOVIE_DMA_CALLBACK, SET_DMA_CALLBACK})
            stub_result(r, 0);
        run(STREAM_STOP);
        EXPECT_EQ(peek(0x80100700), 0xFFFF0000u);
        EXPECT_EQ(count(MOVIE_HOOK), selector);
        EXPECT_EQ(count(MOVIE_DMA_CALLBACK), selector);
        EXPECT_EQ(count(SET_DMA_CALLBACK), 1u - selector);
        EXPECT_EQ(peek(READY_CALLBACK), selector ? 0x1234u : 0u);
        // Entering first and leaving last keeps an interrupt from seeing the callbacks half
        // removed.
        EXPECT_EQ(calls.front().address, ENTER_CRITICAL);
        EXPECT_EQ(calls.back().address, EXIT_CRITICAL);
    }
}

} // namespace
