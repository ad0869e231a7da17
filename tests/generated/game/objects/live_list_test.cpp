/*
 * Checks the small routines that read, extend and shorten the doubly linked list of live objects.
 * Links are byte indices in the PREV and NEXT arrays, with NO_OBJECT marking an end, and new
 * objects join at the tail. The fixture resets the pool first, because linking relies on the head
 * and tail values the reset leaves behind.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

class LiveListTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        reset_pool();
    }
    void link(uint32_t a0) { run(LINK_AT_TAIL, a0); }
};

TEST_F(LiveListTest, IndexAndTailReads)
{
    poke_byte(psx::GAME_GP + GP_READ_INDEX, 7);
    poke_byte(psx::GAME_GP + GP_WRITE_INDEX, 0x5F);
    poke_byte(psx::GAME_GP + GP_TAIL, 0x21);
    EXPECT_EQ(run(RING_READ_INDEX), 7u);
    EXPECT_EQ(run(RING_WRITE_INDEX), 0x5Fu);
    EXPECT_EQ(run(LIVE_TAIL), 0x21u);
}

TEST_F(LiveListTest, LinkReadsUseTheLowByte)
{
    // Both arguments below reduce to index 5: 0x105 and 0xFFFFFF05 share the low byte 0x05.
    poke_byte(PREV + 5, 0x33);
    poke_byte(NEXT + 5, 0x44);
    EXPECT_EQ(run(LIVE_PREV, 0x105), 0x33u);
    EXPECT_EQ(run(LIVE_NEXT, 0xFFFFFF05), 0x44u);
}

TEST_F(LiveListTest, LinkingObjectZeroIntoTheResetState)
{
    // The reset already leaves head and tail at 0, so linking object 0 must not make it its own
    // neighbour.
    link(0);
    EXPECT_EQ(head(), 0u);
    EXPECT_EQ(tail(), 0u);
    EXPECT_EQ(prev(0), NO_OBJECT);
    EXPECT_EQ(next(0), NO_OBJECT);
}

TEST_F(LiveListTest, AWalkVisitsTheNewestFirst)
{
    for (uint32_t i : {0u, 1u, 0x107u})
        link(i);
    std::vector<uint32_t> seen;
    // The walk ends because the oldest object's prev is NO_OBJECT; a wrong link there would keep
    // it running.
    for (uint32_t j = run(LIVE_TAIL); j != NO_OBJECT; j = run(LIVE_PREV, j))
        seen.push_back(j);
    // 0x107 was linked as 7, its low byte.
    EXPECT_EQ(seen, (std::vector<uint32_t>{7, 1, 0}));
    EXPECT_EQ(run(LIVE_NEXT, 1), 7u);
}

TEST_F(LiveListTest, UnlinkCases)
{
    struct Case {
        uint32_t removed;
        std::vector<uint32_t> walk;
        uint32_t head, tail;
    };
    // With 0, 1 and 7 linked in that order, removing an end moves head or tail to the neighbour,
    // and removing 1 joins 7 directly to 0.
    const Case cases[] = {
        {0, {7, 1}, 1, 7},
        {7, {1, 0}, 0, 1},
        {1, {7, 0}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        reset_pool();
        for (uint32_t i : {0u, 1u, 7u})
            link(i);
        run(UNLINK, c.removed);
        EXPECT_EQ(walk_from_tail(), c.walk);
        EXPECT_EQ(head(), c.head);
        EXPECT_EQ(tail(), c.tail);
        EXPECT_EQ(prev(c.head), NO_OBJECT);
        EXPECT_EQ(next(c.tail), NO_OBJECT);
        EXPECT_EQ(live_count(), 0u);  // the count is not the accessors' business
    }
}

TEST_F(LiveListTest, UnlinkingTheOnlyObjectLeavesTheHeadEmpty)
{
    link(0);
    poke_byte(PREV + NO_OBJECT, 0x11);
    run(UNLINK, 0);
    EXPECT_EQ(head(), NO_OBJECT);
    // The tail keeps the removed index, which is why the next link records 0 as the predecessor of
    // 3.
    EXPECT_EQ(tail(), 0u);
    EXPECT_EQ(peek_byte(PREV + NO_OBJECT), 0x11u);  // no store for a head of 0xFF
    // linking afterwards does not make a head
    link(3);
    EXPECT_EQ(head(), NO_OBJECT);
    EXPECT_EQ(prev(3), 0u);
}

} // namespace
