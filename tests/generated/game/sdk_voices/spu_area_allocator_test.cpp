/*
 * Checks the allocator that hands out areas of SPU RAM from a table of 8-byte entries, a flagged
 * address word followed by a size. The table is kept in address order and closed by an end marker
 * that stands for the free tail; AREA_LAST holds the marker's index. Allocation takes a free entry
 * or cuts from the tail, freeing flags an entry, and the upkeep merges, sorts and compacts. The
 * table must be started before any other call, which SetUp does.
 */
#include "voice_rig.h"

namespace {

using namespace voice_rig;

// Size of the tail while nothing is allocated: 0x80000 - 0x1010 = 0x7EFF0 bytes.
constexpr uint32_t FULL = SPU_RAM_BYTES - SPU_RAM_FIRST;

class AllocatorTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        EXPECT_EQ(run(AREA_TABLE_START, {AREA_SETUP_CAPACITY, AREA_ENTRIES}), AREA_SETUP_CAPACITY);
    }
    static uint32_t word(uint32_t i) { return peek(AREA_ENTRIES + 8 * i); }
    static uint32_t size(uint32_t i) { return peek(AREA_ENTRIES + 8 * i + 4); }
    // Lays out a table by hand. The list must not be empty and its last element must be the end
    // marker, because AREA_LAST is set to that element's index.
    static void entries(std::initializer_list<std::pair<uint32_t, uint32_t>> list)
    {
        uint32_t i = 0;
        for (auto [w, s] : list)
            poke_words(AREA_ENTRIES + 8 * i++, {w, s});
        poke(AREA_LAST, i - 1);
    }
    // In use 0x1010 (0x100), free 0x1110 (0x200), in use 0x1310 (0x100), the tail from 0x1410.
    static void three_areas()
    {
        entries({{0x1010, 0x100}, {AREA_FREE | 0x1110, 0x200}, {0x1310, 0x100}, {AREA_END | 0x1410, 0x80000 - 0x1410}});
    }
};

TEST_F(AllocatorTest, StartLaysDownTheEndMarker)
{
    EXPECT_EQ(word(0), AREA_END | SPU_RAM_FIRST);
    EXPECT_EQ(size(0), FULL);
    EXPECT_EQ(peek(AREA_ARRAY), AREA_ENTRIES);
    EXPECT_EQ(peek(AREA_LAST), 0u);
    EXPECT_EQ(peek(AREA_CAPACITY), AREA_SETUP_CAPACITY);
    snapshot_ram();
    // Counts of 0 and -1 are refused with 0. The snapshot shows that the table started earlier
    // stays as it was and that the refused calls touch just their stack.
    for (uint32_t n : {0u, 0xFFFFFFFFu})
        EXPECT_EQ(run(AREA_TABLE_START, {n, 0x80120000}), 0u);
    expect_only_changed({{STACK - 0x100, 0x100}});
}

TEST_F(AllocatorTest, TailAllocationRoundsUpAndFreeFoldsBack)
{
    // 0x1234 is rounded up to the next multiple of 8, 0x1238. The marker moves behind the new
    // area, to 0x1010 + 0x1238 = 0x2248, and loses that much of its size.
    EXPECT_EQ(run(ALLOCATE_AREA, {0x1234}), 0x1010u);
    EXPECT_EQ(word(0), 0x1010u);
    EXPECT_EQ(size(0), 0x1238u);
    EXPECT_EQ(word(1), AREA_END | 0x2248);
    EXPECT_EQ(size(1), FULL - 0x1238);
    EXPECT_EQ(peek(AREA_LAST), 1u);
    // The freed area borders on the tail, so the two become one marker again and the table shrinks
    // to one entry.
    run(FREE_AREA, {0x1010});
    EXPECT_EQ(word(0), AREA_END | 0x1010);
    EXPECT_EQ(size(0), FULL);
    EXPECT_EQ(peek(AREA_LAST), 0u);
}

TEST_F(AllocatorTest, FiveBytesBecomeAnEmptyEntryThatTheUpkeepDrops)
{
    // The returned value is the end marker's word, flag included, and not a plain address. The
    // table ends up as it was before the call.
    EXPECT_EQ(run(ALLOCATE_AREA, {5}), AREA_END | 0x1010);
    EXPECT_EQ(word(0), AREA_END | 0x1010);
    EXPECT_EQ(size(0), FULL);
    EXPECT_EQ(peek(AREA_LAST), 0u);
}

TEST_F(AllocatorTest, AnExactFitIsReusedWithoutASplit)
{
    three_areas();
    // The free flag goes and the index of the marker stays 3, since no entry was added.
    EXPECT_EQ(run(ALLOCATE_AREA, {0x200}), 0x1110u);
    EXPECT_EQ(word(1), 0x1110u);
    EXPECT_EQ(size(1), 0x200u);
    EXPECT_EQ(peek(AREA_LAST), 3u);
}

TEST_F(AllocatorTest, ALargerFreeAreaIsSplitAndTheRestSorted)
{
    three_areas();
    // The free 0x200 bytes at 0x1110 are cut in two: the first 0x100 are handed out and the rest,
    // at 0x1210, needs an entry of its own. Sorting puts it between its neighbours, so the later
    // entries move up by one.
    EXPECT_EQ(run(ALLOCATE_AREA, {0x100}), 0x1110u);
    EXPECT_EQ(word(1), 0x1110u);
    EXPECT_EQ(size(1), 0x100u);
    EXPECT_EQ(word(2), AREA_FREE | 0x1210);
    EXPECT_EQ(size(2), 0x100u);
    EXPECT_EQ(word(3), 0x1310u);
    EXPECT_EQ(word(4), AREA_END | 0x1410);
    EXPECT_EQ(peek(AREA_LAST), 4u);
}

TEST_F(AllocatorTest, WithNoSlotLeftTheSplitIsRefusedAndTheRestLost)
{
    three_areas();
    // The marker's index 3 is not below a capacity of 3, so there is no slot for the remainder.
    // The request is still met, but the 0x100 bytes at 0x1210 stand in no entry afterwards.
    poke(AREA_CAPACITY, 3);
    EXPECT_EQ(run(ALLOCATE_AREA, {0x100}), 0x1110u);
    EXPECT_EQ(size(1), 0x100u);
    EXPECT_EQ(word(2), 0x1310u);
    EXPECT_EQ(word(3), AREA_END | 0x1410);
    EXPECT_EQ(peek(AREA_LAST), 3u);
}

TEST_F(AllocatorTest, TheReservedTopIsKeptFromTheTail)
{
    poke(sdk_sound::ALLOCATOR_FLAG, 1);
    // The work area start counts in units of 8 bytes: 0xF000 * 8 = 0x78000, which leaves 0x8000
    // bytes up to the end at 0x80000. A request 8 bytes over the remaining room fails and leaves
    // the marker alone; one that fills it exactly succeeds.
    poke(sdk_sound::REVERB_WORK_START, 0xF000);  // 0x8000 bytes reserved
    const uint32_t room = FULL - 0x8000;
    EXPECT_EQ(run(ALLOCATE_AREA, {room + 8}), 0xFFFFFFFFu);
    EXPECT_EQ(word(0), AREA_END | 0x1010);
    EXPECT_EQ(run(ALLOCATE_AREA, {room}), 0x1010u);
}

TEST_F(AllocatorTest, TailAllocationAtTheLastSlotWritesTheMarkerPastTheArray)
{
    // The test is on the marker's present index, 0, which is below 1. The new marker then goes to
    // entry 1, so a capacity of 1 uses the memory of two entries.
    poke(AREA_CAPACITY, 1);
    poke_words(AREA_ENTRIES + 8, {0x5A5A5A5A, 0x5A5A5A5A});
    EXPECT_EQ(run(ALLOCATE_AREA, {0x100}), 0x1010u);
    EXPECT_EQ(word(1), AREA_END | 0x1110);
    EXPECT_EQ(peek(AREA_LAST), 1u);
    EXPECT_EQ(run(ALLOCATE_AREA, {0x100}), 0xFFFFFFFFu);  // the marker's index is not below 1
}

TEST_F(AllocatorTest, UpkeepMergesAcrossDeletedEntriesSortsCompactsAndFolds)
{
    // The deleted entry stands between two free areas that touch in memory, 0x1010 + 0x100 =
    // 0x1110. They must join in spite of it, which turns five entries into three.
    entries({{AREA_FREE | 0x1010, 0x100},
             {AREA_DELETED, 0x50},
             {AREA_FREE | 0x1110, 0x100},
             {0x1210, 0x100},
             {AREA_END | 0x1310, 0x80000 - 0x1310}});
    run(TIDY_AREAS, {});
    EXPECT_EQ(word(0), AREA_FREE | 0x1010);
    EXPECT_EQ(size(0), 0x200u);
    EXPECT_EQ(word(1), 0x1210u);
    EXPECT_EQ(word(2), AREA_END | 0x1310);
    EXPECT_EQ(peek(AREA_LAST), 2u);
    // With 0x1210 free, the merged area, this one and the tail are contiguous, so they all fold
    // into the marker.
    run(FREE_AREA, {0x1210});
    EXPECT_EQ(word(0), AREA_END | 0x1010);
    EXPECT_EQ(size(0), FULL);
    EXPECT_EQ(peek(AREA_LAST), 0u);
}

TEST_F(AllocatorTest, FreeOfAnUnknownAddressChangesNoEntry)
{
    three_areas();
    run(FREE_AREA, {0x1110});  // free already: no in-use entry holds it
    EXPECT_EQ(word(1), AREA_FREE | 0x1110);
    EXPECT_EQ(word(2), 0x1310u);
    EXPECT_EQ(peek(AREA_LAST), 3u);
}

} // namespace
