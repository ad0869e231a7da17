/*
 * Checks both ends of a frame's stay in the stream ring: get hands out the frame at the read slot
 * and marks it taken, and release frees its slots and moves the read slot past them. The first
 * halfword of each 32-byte slot header holds the state they share, so a frame must be ready before
 * get and taken before release; otherwise they return 1.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

// The data area follows the 16 headers, at RING + 0x200.
constexpr uint32_t RING = 0x80100000, SLOTS = 16, DATA = RING + 32 * SLOTS;
constexpr uint32_t DATA_OUT = 0x80180000, HEADER_OUT = 0x80180004;

class FrameConsumerTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke(STREAM_BUFFER, RING);
        poke(STREAM_SLOTS, SLOTS);
        for (uint32_t i = 0; i < SLOTS; ++i)
            poke(RING + 32 * i, 0);
        poke(STREAM_READ_SLOT, 0);
        poke(STREAM_END_FRAME, 0);
    }
    static uint32_t header(uint32_t i) { return RING + 32 * i; }
};

TEST_F(FrameConsumerTest, GetHandsOutAReadyFrameOnce)
{
    poke(STREAM_READ_SLOT, 3);
    poke_half(header(3), 3);
    EXPECT_EQ(run(STREAM_GET_FRAME, {DATA_OUT, HEADER_OUT}), 1u);
    poke_half(header(3), SLOT_READY);
    EXPECT_EQ(run(STREAM_GET_FRAME, {DATA_OUT, HEADER_OUT}), 0u);
    // Slot 3 of the data area: 0x80100200 + 3 * 2016.
    EXPECT_EQ(peek(DATA_OUT), 0x801019A0u);
    EXPECT_EQ(peek(HEADER_OUT), header(3));
    EXPECT_EQ(peek_half(header(3)), SLOT_TAKEN);
    EXPECT_EQ(run(STREAM_GET_FRAME, {DATA_OUT, HEADER_OUT}), 1u);
}

TEST_F(FrameConsumerTest, AWrapMarkerSendsTheReaderToSlotZero)
{
    // With an end frame of 0 the wrap marker stays in place; otherwise it is cleared once the
    // reader has passed it.
    for (uint32_t end : {0u, 50u}) {
        SetUp();
        poke(STREAM_END_FRAME, end);
        poke(STREAM_READ_SLOT, 7);
        poke_half(header(7), SLOT_WRAP);
        poke_half(header(0), SLOT_READY);
        EXPECT_EQ(run(STREAM_GET_FRAME, {DATA_OUT, HEADER_OUT}), 0u);
        EXPECT_EQ(peek(HEADER_OUT), header(0));
        EXPECT_EQ(peek(STREAM_READ_SLOT), 0u);
        EXPECT_EQ(peek_half(header(7)), end ? 0u : SLOT_WRAP);
    }
}

TEST_F(FrameConsumerTest, ReleaseFreesTheFramesSlotsOnce)
{
    poke_half(header(5), SLOT_TAKEN);
    // The halfword at offset 6 is the frame's slot count, so this frame covers slots 5 to 8, and
    // slot 9 must keep its state.
    poke_half(header(5) + 6, 4);
    for (uint32_t i = 6; i < 9; ++i)
        poke_half(header(i), 3);
    poke_half(header(9), 3);
    const uint32_t data = DATA + STREAM_DATA_BYTES * 5;
    EXPECT_EQ(run(STREAM_RELEASE_FRAME, {data}), 0u);
    for (uint32_t i = 5; i < 9; ++i)
        EXPECT_EQ(peek_half(header(i)), 0u) << i;
    EXPECT_EQ(peek_half(header(9)), 3u);
    EXPECT_EQ(peek(STREAM_READ_SLOT), 9u);
    EXPECT_EQ(run(STREAM_RELEASE_FRAME, {data}), 1u);
}

} // namespace
