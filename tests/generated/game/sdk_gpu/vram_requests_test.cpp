/*
 * Calls the guest routines that request VRAM fills, transfers and copies, and checks what each
 * hands to the driver's enqueue slot: a driver routine, a data pointer, a byte count and one
 * argument. The rectangle is first passed to a check routine together with the caller's name. The
 * drawing work itself never runs here; the recorded calls are the result, so loops clear that
 * record before each case.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t RECT = 0x80100000;

class VramRequestTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        poke_words(RECT, {0x00200010, 0x00400030});  // (16, 32, 48, 64)
    }
    Call enqueue() const { return calls_to(slot(SLOT_ENQUEUE)).at(0); }
};

TEST_F(VramRequestTest, FillsQueueTheColourWord)
{
    // The colour word takes the low byte of each component, red lowest: 0x1FF, 0xFFFFFF80 and
    // 0x100 give FF, 80 and 00, hence 0x000080FF. The on-display form also sets bit 31.
    struct Case {
        uint32_t entry, name, r, g, b, colour;
    } cases[] = {
        {QUEUE_FILL, FILL_NAME, 1, 2, 3, 0x00030201},
        {QUEUE_FILL_ON_DISPLAY, FILL_ON_DISPLAY_NAME, 1, 2, 3, 0x80030201},
        {QUEUE_FILL, FILL_NAME, 0x1FF, 0xFFFFFF80, 0x100, 0x000080FF},
    };
    for (const Case& c : cases) {
        calls.clear();
        stub_result(slot(SLOT_ENQUEUE), 4);
        EXPECT_EQ(run(c.entry, {RECT, c.r, c.g, c.b}), 4u);
        const Call check = calls_to(RECT_CHECK).at(0);
        EXPECT_EQ(check.a[0], c.name);
        EXPECT_EQ(check.a[1], RECT);
        const Call e = enqueue();
        EXPECT_EQ(e.a[0], slot(SLOT_FILL));
        EXPECT_EQ(e.a[1], RECT);
        EXPECT_EQ(e.a[2], 8u);
        EXPECT_EQ(e.a[3], c.colour);
    }
}

TEST_F(VramRequestTest, TransfersQueueTheirDriverRoutine)
{
    struct Case {
        uint32_t entry, name;
        int16_t slot_offset;
    } cases[] = {
        {QUEUE_UPLOAD, RAM_TO_VRAM_NAME, SLOT_RAM_TO_VRAM},
        {QUEUE_READ_BACK, READBACK_NAME, SLOT_VRAM_TO_RAM},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(run(c.entry, {RECT, 0x80140000}), 0x100u + SLOT_ENQUEUE);
        EXPECT_EQ(calls_to(RECT_CHECK).at(0).a[0], c.name);
        const Call e = enqueue();
        EXPECT_EQ(e.a[0], slot(c.slot_offset));
        EXPECT_EQ(e.a[1], RECT);
        EXPECT_EQ(e.a[2], 8u);
        EXPECT_EQ(e.a[3], 0x80140000u);
    }
    // An empty rectangle is queued all the same.
    poke(RECT + 4, 0);
    calls.clear();
    run(QUEUE_UPLOAD, {RECT, 0x80140000});
    EXPECT_EQ(count(slot(SLOT_ENQUEUE)), 1u);
}

TEST_F(VramRequestTest, CopyWritesThePacketAndQueuesTheSender)
{
    poke_words(COPY_PACKET, {0x04FFFFFF, 0x80000000, 0, 0, 0});
    EXPECT_EQ(run(QUEUE_COPY, {RECT, 0xFFFFFFFF, 0x10005}), 0x100u + SLOT_ENQUEUE);
    EXPECT_EQ(calls_to(RECT_CHECK).at(0).a[0], COPY_NAME);
    EXPECT_EQ(peek(COPY_SOURCE), 0x00200010u);
    // Only the low halves of x and y survive: 0xFFFFFFFF and 0x10005 pack into 0x0005FFFF.
    EXPECT_EQ(peek(COPY_DEST), 0x0005FFFFu);
    EXPECT_EQ(peek(COPY_SIZE), 0x00400030u);
    EXPECT_EQ(peek(COPY_PACKET), 0x04FFFFFFu);
    const Call e = enqueue();
    EXPECT_EQ(e.a[0], slot(SLOT_LIST));
    EXPECT_EQ(e.a[1], COPY_PACKET);
    // The whole packet is queued: the header and the four words it announces, 20 bytes.
    EXPECT_EQ(e.a[2], 20u);
    EXPECT_EQ(e.a[3], 0u);
}

TEST_F(VramRequestTest, CopyOfAnEmptyRectangleReturnsMinusOne)
{
    // The first size has width 0 and the second height 0; either one is enough to refuse the copy.
    for (uint32_t size : {0x00400000u, 0x00000030u}) {
        calls.clear();
        poke(RECT + 4, size);
        snapshot_ram();
        EXPECT_EQ(run(QUEUE_COPY, {RECT, 1, 2}), 0xFFFFFFFFu);
        EXPECT_EQ(count(RECT_CHECK), 1u);
        EXPECT_EQ(count(slot(SLOT_ENQUEUE)), 0u);
        // The stack frame is the only memory touched, so a refused copy leaves the shared packet
        // as it was.
        expect_only_changed({{STACK - 32, 32}});
    }
}

} // namespace
