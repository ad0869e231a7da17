/*
 * Checks the pool of 96 objects: reset, allocation and release. Free indices wait in a ring read
 * by allocation and written by release, while objects in use sit in a doubly linked list with the
 * newest at the tail. A wrap flag tells a full ring from an empty one when both ring indices are
 * equal. Both operations check ring order afterwards and stop the game through the fatal screen
 * when it is broken, so tests must set up a consistent state or expect that stop.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

class PoolTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        reset_pool();
    }
    // Prints logged so far: (format, a1, a2).
    std::vector<std::vector<uint32_t>> prints() const
    {
        std::vector<std::vector<uint32_t>> out;
        for (const Call& c : calls_to(PRINT))
            out.push_back({c.a[0], c.a[1], c.a[2]});
        return out;
    }
};

TEST_F(PoolTest, ResetSetsEveryRecordAndTheBookkeeping)
{
    // Fields are dirtied beforehand, so the checks below separate what the reset writes from what
    // it leaves alone.
    for (uint32_t i = 0; i < OBJECT_COUNT; ++i) {
        poke(object_address(i) + OBJ_X, 0x1234 + i);
        poke_byte(object_address(i) + OBJ_EFFECT_FLAG, 0);
        poke_half(object_address(i) + OBJ_KEY, 0x4444);
    }
    poke_byte(NEXT + OBJECT_COUNT, 0x5A);  // the byte after the arrays belongs to others
    reset_pool();
    EXPECT_EQ(read_index(), 0u);
    EXPECT_EQ(write_index(), 0u);
    // Equal indices with the flag at 1 mean that the ring is full of free objects.
    EXPECT_EQ(wrap_flag(), 1u);
    EXPECT_EQ(live_count(), 0u);
    EXPECT_EQ(tail(), 0u);
    EXPECT_EQ(head(), 0u);
    for (uint32_t i = 0; i < OBJECT_COUNT; ++i) {
        const uint32_t o = object_address(i);
        EXPECT_EQ(peek_byte(o + OBJ_INDEX), i);
        EXPECT_EQ(peek_half(o + OBJ_KEY), 0xFFu);
        EXPECT_EQ(peek(o + OBJ_X), 0x1234 + i);  // untouched
        EXPECT_EQ(peek_byte(o + OBJ_OWNER), i == 1 ? 1u : 0u);
        EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), i < 2 ? 7u : 0u);
        EXPECT_EQ(peek_byte(o + OBJ_EFFECT_FLAG), 1u);
        // Slot i offers index i, which makes the first allocations come out in ascending order.
        EXPECT_EQ(ring(i), i);
        EXPECT_EQ(prev(i), NO_OBJECT);
        EXPECT_EQ(next(i), NO_OBJECT);
    }
    EXPECT_EQ(peek_byte(NEXT + OBJECT_COUNT), 0x5Au);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(PoolTest, TwoAllocationsAfterAResetAreTheSideObjects)
{
    poke(object_address(0) + OBJ_CLEARED, 0xDEAD);
    // The two addresses are 0xFC bytes apart, the size of one record.
    EXPECT_EQ(allocate_one(), 0x80089030u);
    EXPECT_EQ(allocate_one(), 0x8008912Cu);
    EXPECT_EQ(peek(object_address(0) + OBJ_CLEARED), 0u);
    EXPECT_EQ(head(), 0u);
    EXPECT_EQ(tail(), 1u);
    EXPECT_EQ(prev(0), NO_OBJECT);
    EXPECT_EQ(next(0), 1u);
    EXPECT_EQ(prev(1), 0u);
    EXPECT_EQ(next(1), NO_OBJECT);
    EXPECT_EQ(live_count(), 2u);
    EXPECT_EQ(read_index(), 2u);
    EXPECT_EQ(write_index(), 0u);
    EXPECT_EQ(wrap_flag(), 1u);
    // A slot is emptied as its index is taken, so a later read of it can be recognised.
    EXPECT_EQ(ring(0), NO_OBJECT);
    EXPECT_EQ(ring(1), NO_OBJECT);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(PoolTest, TheNinetySeventhAllocationStopsTheGame)
{
    for (uint32_t i = 0; i < OBJECT_COUNT; ++i)
        ASSERT_EQ(allocate_index(), i);
    // The read index passes slot 95 and returns to 0, and the flag drops to 0. The indices are
    // equal again, but now the ring is empty.
    EXPECT_EQ(read_index(), 0u);
    EXPECT_EQ(wrap_flag(), 0u);
    EXPECT_EQ(live_count(), 96u);
    for (uint32_t s = 0; s < OBJECT_COUNT; ++s)
        EXPECT_EQ(ring(s), NO_OBJECT);
    EXPECT_TRUE(calls_to(PRINT).empty());
    EXPECT_EQ(call(ALLOCATE), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_POOL_FULL);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    // the count went up before the stop, the read index too
    EXPECT_EQ(live_count(), 97u);
    EXPECT_EQ(read_index(), 1u);
}

TEST_F(PoolTest, FreedIndicesComeBackAfterThoseStillInTheRing)
{
    // Objects 0 to 9 are in use and the read index is 10. The two releases go into slots 0 and 1,
    // behind the 86 indices still waiting.
    for (uint32_t i = 0; i < 10; ++i)
        allocate_index();
    free_index(5);
    free_index(3);
    EXPECT_EQ(live_count(), 8u);
    EXPECT_EQ(ring(0), 5u);
    EXPECT_EQ(ring(1), 3u);
    EXPECT_EQ(write_index(), 2u);
    for (uint32_t i = 10; i < OBJECT_COUNT; ++i)
        ASSERT_EQ(allocate_index(), i);
    EXPECT_EQ(wrap_flag(), 0u);
    EXPECT_EQ(allocate_index(), 5u);
    EXPECT_EQ(allocate_index(), 3u);
    // 8 live objects plus 86 from the rest of the ring plus the 2 reused ones make 96.
    EXPECT_EQ(live_count(), 96u);
    EXPECT_EQ(read_index(), 2u);
    // oldest first from the head; 5 and 3 are the newest
    std::vector<uint32_t> walk = walk_from_tail();
    ASSERT_EQ(walk.size(), 96u);
    EXPECT_EQ(walk[0], 3u);
    EXPECT_EQ(walk[1], 5u);
    EXPECT_EQ(walk.back(), 0u);
}

TEST_F(PoolTest, UnlinkingTheHeadTheTailAndAnInnerObject)
{
    struct Case {
        uint32_t freed;
        std::vector<uint32_t> walk;  // from the tail
        uint32_t head, tail;
    };
    // Objects 0 to 3 are in use. Freeing an end moves head or tail inwards, and freeing 2 joins 3
    // to 1.
    const Case cases[] = {
        {0, {3, 2, 1}, 1, 3},
        {3, {2, 1, 0}, 0, 2},
        {2, {3, 1, 0}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freed);
        reset_pool();
        for (int i = 0; i < 4; ++i)
            allocate_index();
        free_index(c.freed);
        EXPECT_EQ(walk_from_tail(), c.walk);
        EXPECT_EQ(head(), c.head);
        EXPECT_EQ(tail(), c.tail);
        EXPECT_EQ(prev(c.head), NO_OBJECT);
        EXPECT_EQ(next(c.tail), NO_OBJECT);
        EXPECT_EQ(live_count(), 3u);
        EXPECT_EQ(peek_byte(object_address(c.freed) + OBJ_SCRIPT_WAIT), NO_OBJECT);
    }
}

TEST_F(PoolTest, FreeingKeepsTheRecordAndReleasesTheSideSlotLast)
{
    for (int i = 0; i < 3; ++i)
        allocate_index();
    const uint32_t o = object_address(2);
    poke_half(o + OBJ_TYPE, 1800);
    poke(o + OBJ_X, 0x6400);
    // The release call needs the owner and the slot, 1 and 7 here, both read from the freed
    // record.
    poke_byte(o + OBJ_OWNER, 1);
    poke_half(o + OBJ_SIDE_SLOT, 7);
    poke_half(object_address(1) + OBJ_SIDE_SLOT, 0xFFFF);
    free_index(2);
    ASSERT_EQ(count(SIDE_UNREGISTER), 1u);
    EXPECT_EQ(calls_to(SIDE_UNREGISTER)[0].a[0], 1u);
    EXPECT_EQ(calls_to(SIDE_UNREGISTER)[0].a[1], 7u);
    EXPECT_EQ(calls_to(SIDE_UNREGISTER)[0].ra, FREE_RETURN);
    EXPECT_EQ(tail(), 1u);  // unlinked before the release
    EXPECT_EQ(peek_half(o + OBJ_TYPE), 1800u);
    EXPECT_EQ(peek(o + OBJ_X), 0x6400u);
    EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_WAIT), NO_OBJECT);
    // slot -1: no release
    free_index(1);
    EXPECT_EQ(count(SIDE_UNREGISTER), 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(PoolTest, FreeingAnObjectTwiceChangesNothing)
{
    for (int i = 0; i < 3; ++i)
        allocate_index();
    free_index(1);
    snapshot_ram();
    free_index(1);
    // The 32 bytes below STACK may change as the call's own stack frame; the count, ring and list
    // must not.
    expect_only_changed({{STACK - 32, 32}});
    EXPECT_EQ(count(PRINT), 0u);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
}

TEST_F(PoolTest, FreeingTheLastLiveObjectFailsTheRingCheck)
{
    allocate_index();
    poke_half(object_address(0) + OBJ_TYPE, 0x1234);
    ctx.gpr[psx::A0] = object_address(0);
    EXPECT_EQ(call(FREE), Outcome::ESCAPED);
    // After the release the write index is 1, equal to the read index, while the flag is still 1.
    // That state fails the order check, and the values are printed before the stop.
    const std::vector<std::vector<uint32_t>> expected = {
        {FMT_FREE_TYPE, 0x1234, 0},
        {FMT_FREE_INDEX, 0, 0},
        {FMT_LIVE_COUNT, 0, 0},
        {FMT_RING_INDICES, 1, 1},
    };
    std::vector<std::vector<uint32_t>> got = prints();
    ASSERT_EQ(got.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(got[k][0], expected[k][0]) << k;
        EXPECT_EQ(got[k][1], expected[k][1]) << k;
    }
    // The ring line is the one whose second value matters, so a2 is compared for it alone.
    EXPECT_EQ(got[3][2], 1u);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_FREE_RING_1);
}

TEST_F(PoolTest, FreeingInTheResetStatePassesTheWalkAndStopsOnTheCount)
{
    // After a reset, tail 0 with no predecessor looks like a list holding object 0, although
    // nothing was handed out. The search for the object therefore succeeds, and the live count of
    // 0 is what stops the release.
    EXPECT_EQ(walk_from_tail(), std::vector<uint32_t>{0});
    ctx.gpr[psx::A0] = object_address(0);
    EXPECT_EQ(call(FREE), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_FREE_EMPTY);
}

TEST_F(PoolTest, AnAllocationOutOfRingOrderPrintsAndStops)
{
    // wrap flag 1 with the read index behind the write index
    allocate_index();
    // The allocation moves the read index from 1 to 2. With the flag at 1 it should be ahead of
    // the write index, but 2 is behind 5.
    poke_byte(psx::GAME_GP + GP_WRITE_INDEX, 5);
    EXPECT_EQ(call(ALLOCATE), Outcome::ESCAPED);
    std::vector<std::vector<uint32_t>> got = prints();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0][0], FMT_RING_ENTRY);
    EXPECT_EQ(got[0][1], ring(2));
    EXPECT_EQ(got[1][0], FMT_LIVE_COUNT);
    EXPECT_EQ(got[1][1], 2u);
    EXPECT_EQ(got[2][0], FMT_RING_INDICES);
    // The ring line gives the write index first and the read index second.
    EXPECT_EQ(got[2][1], 5u);
    EXPECT_EQ(got[2][2], 2u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_ALLOC_RING_1);
}

TEST_F(PoolTest, FreeingTheOnlyListedObjectWritesPastThePrevArray)
{
    // Two handed out, one taken out of the list by the stand-alone unlink: freeing the other,
    // the head with next 0xFF, stores 0xFF into prev[0xFF] without a test.
    allocate_index();
    // The second allocation keeps the ring in order: after the release the write index is 1 and
    // the read index 2. With one allocation they would be equal and the release would stop the
    // game.
    allocate_index();
    run(UNLINK, 1);
    poke_byte(PREV + NO_OBJECT, 0x11);
    free_index(0);
    EXPECT_EQ(head(), NO_OBJECT);
    // The stand-alone unlink leaves this byte alone when the list becomes empty; the release
    // overwrites it.
    EXPECT_EQ(peek_byte(PREV + NO_OBJECT), NO_OBJECT);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
    EXPECT_EQ(live_count(), 1u);
}

} // namespace
