/*
 * Checks how ordering tables are cleared, sent at once and queued. A table is a chain of words
 * whose low 24 bits address the next entry, and both clears finish it with a link to a shared end
 * tag that they also write. Sending and queueing go through the driver's slots, so those tests
 * read the logged calls instead of memory.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t TABLE = 0x80100000;

class OrderingTableTest : public LibraryTest {};

// With count 3, entry 0 becomes 0x00100004, entry 1 0x00100008, entry 2 the link to the end tag,
// and 0x80100008 is returned. Whole words are written, so the old length byte 0x03 disappears too.
// With count 1 the sole entry is also the last.
TEST_F(OrderingTableTest, ForwardClearLinksEachEntryToTheNext)
{
    for (uint32_t count : {1u, 3u, 32u}) {
        SCOPED_TRACE(count);
        for (uint32_t i = 0; i < count + 1; ++i)
            poke(TABLE + 4 * i, 0x03ABCDEF);  // old packet tags, one beyond the table
        // Zeroed on each pass, so that every clear has to write the end tag itself.
        poke(END_TAG_ADDRESS, 0);
        snapshot_ram();
        EXPECT_EQ(run(CLEAR_TABLE, {TABLE, count}), TABLE + 4 * (count - 1));
        for (uint32_t i = 0; i + 1 < count; ++i)
            EXPECT_EQ(peek(TABLE + 4 * i), (TABLE + 4 * (i + 1)) & 0x00FFFFFF) << i;
        EXPECT_EQ(peek(TABLE + 4 * (count - 1)), LINK_TO_END);
        EXPECT_EQ(peek(TABLE + 4 * count), 0x03ABCDEFu);
        EXPECT_EQ(peek(END_TAG_ADDRESS), END_TAG);
        expect_only_changed({{TABLE, 4 * count}, {END_TAG_ADDRESS, 4}, {STACK - 32, 32}});
    }
    EXPECT_TRUE(prints().empty());
}

TEST_F(OrderingTableTest, ClearsTraceAtLevelTwo)
{
    level(2);
    run(CLEAR_TABLE, {TABLE, 32});
    run(CLEAR_TABLE_REVERSE, {TABLE, 4});
    ASSERT_EQ(prints().size(), 2u);
    // The fourth value is compared with itself because the format takes only the table and the
    // count; whatever the register held is accepted.
    EXPECT_EQ(prints()[0], (std::array<uint32_t, 4>{CLEAR_FORMAT, TABLE, 32, prints()[0][3]}));
    EXPECT_EQ(prints()[1][0], REVERSE_CLEAR_FORMAT);
    EXPECT_EQ(prints()[1][1], TABLE);
    EXPECT_EQ(prints()[1][2], 4u);
}

TEST_F(OrderingTableTest, ReverseClearThroughTheDriverSlot)
{
    // The slot as the driver's clear leaves a table: links downwards, entry 0 the terminator.
    stub(slot(SLOT_REVERSE_CLEAR), {[](CPUState& c) {
                                         const uint32_t t = c.gpr[psx::A0], n = c.gpr[psx::A1];
                                         for (uint32_t i = 1; i < n; ++i)
                                             poke(t + 4 * i, (t + 4 * (i - 1)) & 0xFFFFFF);
                                         poke(t, 0x00FFFFFF);
                                     },
                                     {}, {}, false});
    EXPECT_EQ(run(CLEAR_TABLE_REVERSE, {TABLE, 3}), TABLE);
    ASSERT_EQ(count(slot(SLOT_REVERSE_CLEAR)), 1u);
    EXPECT_EQ(calls_to(slot(SLOT_REVERSE_CLEAR))[0].a[1], 3u);
    // The library replaces the terminator 0x00FFFFFF left by the slot with the link to the end
    // tag, so it has to write entry 0 after the slot has returned.
    EXPECT_EQ(peek(TABLE), LINK_TO_END);
    EXPECT_EQ(peek(TABLE + 4), TABLE & 0xFFFFFF);
    EXPECT_EQ(peek(TABLE + 8), (TABLE + 4) & 0xFFFFFF);
    EXPECT_EQ(peek(END_TAG_ADDRESS), END_TAG);
}

TEST_F(OrderingTableTest, DrawPacketNowWaitsThenWritesItsWords)
{
    stub_result(slot(SLOT_GP0_WORDS), 0);
    for (uint32_t length : {0u, 3u}) {
        calls.clear();
        poke(TABLE, length << 24 | 0x123456);
        EXPECT_EQ(run(DRAW_PACKET_NOW, {TABLE}), 0u);
        // The sync with argument 0 must come first, so that the words go out after queued drawing
        // has ended. The count is the tag's top byte, and a length of 0 still makes the call.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].address & psx::PHYS_MASK, slot(SLOT_SYNC) & psx::PHYS_MASK);
        EXPECT_EQ(calls[0].a[0], 0u);
        EXPECT_EQ(calls[1].a[0], TABLE + 4);
        EXPECT_EQ(calls[1].a[1], length);
    }
}

TEST_F(OrderingTableTest, QueueChainEnqueuesTheSenderUncopied)
{
    stub_result(slot(SLOT_ENQUEUE), 3);
    EXPECT_EQ(run(QUEUE_CHAIN, {TABLE}), 3u);
    const Call e = calls_to(slot(SLOT_ENQUEUE)).at(0);
    EXPECT_EQ(e.a[0], slot(SLOT_LIST));
    EXPECT_EQ(e.a[1], TABLE);
    // A size of 0 makes the queue keep the table's address instead of copying its words, so the
    // table has to stay intact until it is sent.
    EXPECT_EQ(e.a[2], 0u);
    EXPECT_EQ(e.a[3], 0u);
    EXPECT_TRUE(prints().empty());
    level(1);
    run(QUEUE_CHAIN, {TABLE});
    EXPECT_TRUE(prints().empty());
    level(2);
    run(QUEUE_CHAIN, {TABLE});
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], LIST_TRACE_FORMAT);
    EXPECT_EQ(prints()[0][1], TABLE);
}

} // namespace
