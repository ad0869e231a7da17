/*
 * Checks the bookkeeping for two load areas, data and table, kept as bare pointers in RAM beside a
 * saved pointer and an auxiliary word. Reset sets the start addresses of both areas; after that a
 * pointer moves on by a plain advance, or by COPY_TO_DATA, which copies and advances in one call.
 * The copy refuses to pass the limit, while the advance accepts even a sum that wraps.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

// An exclusive end: the last word a copy may fill lies at LIMIT - 4.
constexpr uint32_t LIMIT = 0x801E3000;
constexpr uint32_t SOURCE = 0x80100000;

class LoadPointersTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        poke(DATA_PTR, 0x800C0000);
        poke(TABLE_PTR, 0x800B0000);
        // Recognisable values, so the reset test can tell that these two words were left alone.
        poke(SAVED_PTR, 0x11111111);
        poke(AUX_WORD, 0x22222222);
    }
};

TEST_F(LoadPointersTest, ResetSetsDataAndTablePointersOnly)
{
    snapshot_ram();
    run(RESET_LOAD_POINTERS);
    EXPECT_EQ(peek(DATA_PTR), 0x800A8000u);
    EXPECT_EQ(peek(TABLE_PTR), 0x800A1000u);
    EXPECT_EQ(peek(SAVED_PTR), 0x11111111u);
    EXPECT_EQ(peek(AUX_WORD), 0x22222222u);
    // The data and table pointers are neighbouring words, so one range of 8 bytes covers both.
    expect_only_changed({{DATA_PTR, 8}});
}

TEST_F(LoadPointersTest, SettersStoreAndGettersReturnTheirWord)
{
    struct Case {
        uint32_t set, get, word;
    } cases[] = {
        {SET_DATA, DATA_POINTER, DATA_PTR},
        {SET_TABLE, TABLE_POINTER, TABLE_PTR},
        {SAVE_POINTER, SAVED_POINTER, SAVED_PTR},
        {SET_AUX, AUX, AUX_WORD},
    };
    for (const Case& c : cases) {
        snapshot_ram();
        // The odd address is stored as it is: the setters do not align it.
        run(c.set, 0x80123457);
        EXPECT_EQ(peek(c.word), 0x80123457u) << std::hex << c.set;
        expect_only_changed({{c.word, 4}});
        // The word is changed behind the setter's back, so the getter has to read memory to pass.
        poke(c.word, 0xCAFEF00D);
        EXPECT_EQ(run(c.get), 0xCAFEF00Du) << std::hex << c.get;
    }
}

TEST_F(LoadPointersTest, AdvanceAddsWithoutCheckAndReturnsTheNewPointer)
{
    struct Case {
        uint32_t entry, word, before, count, after;
    } cases[] = {
        {ADVANCE_DATA, DATA_PTR, 0x800C0000, 0x123, 0x800C0123},
        {ADVANCE_DATA, DATA_PTR, 0x800C0000, 0, 0x800C0000},
        {ADVANCE_DATA, DATA_PTR, 0xFFFFFFFE, 5, 0x00000003},  // 32-bit wrap
        {ADVANCE_TABLE, TABLE_PTR, 0x800B0000, 0x800, 0x800B0800},
    };
    for (const Case& c : cases) {
        poke(c.word, c.before);
        snapshot_ram();
        // The returned pointer is the one after the addition, unlike COPY_TO_DATA, which returns
        // the one before it.
        EXPECT_EQ(run(c.entry, c.count), c.after) << std::hex << c.entry << " " << c.count;
        EXPECT_EQ(peek(c.word), c.after);
        expect_only_changed({{c.word, 4}});
    }
}

TEST_F(LoadPointersTest, AlignRoundsUpToAWordAndLeavesAlignedPointersUnwritten)
{
    // One, two or three bytes past a word go up to the next one. An aligned pointer stays, so
    // calling twice moves it no further.
    for (uint32_t p : {0x800C0001u, 0x800C0002u, 0x800C0003u}) {
        poke(DATA_PTR, p);
        run(ALIGN_DATA);
        EXPECT_EQ(peek(DATA_PTR), 0x800C0004u) << std::hex << p;
    }
    poke(DATA_PTR, 0x800C0004);
    snapshot_ram();
    run(ALIGN_DATA);
    EXPECT_EQ(peek(DATA_PTR), 0x800C0004u);
    expect_only_changed({});
}

TEST_F(LoadPointersTest, CopyMovesWholeWordsAndAdvancesByTheRoundedCount)
{
    struct Case {
        // A count that is no multiple of 4 is rounded up, and the source is read that far too:
        // count 5 copies 8 bytes and moves the pointer by 8. The caller needs room for the padding
        // on both ends.
        uint32_t count, advance;
    } cases[] = {{0, 0}, {4, 4}, {5, 8}, {7, 8}, {8, 8}, {9, 12}};
    for (const Case& c : cases) {
        const uint32_t start = 0x800C0000;
        poke(DATA_PTR, start);
        for (uint32_t i = 0; i < 4; ++i) {
            poke(SOURCE + 4 * i, 0xA0A0A000 + i);
            // Marks the destination, so the words behind the rounded count show whether the copy
            // ran too far.
            poke(start + 4 * i, 0xEEEEEEEE);
        }
        snapshot_ram();
        EXPECT_EQ(run(COPY_TO_DATA, c.count, SOURCE), start) << c.count;
        EXPECT_EQ(peek(DATA_PTR), start + c.advance) << c.count;
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(peek(start + 4 * i), 4 * i < c.advance ? 0xA0A0A000 + i : 0xEEEEEEEE) << c.count;
        // For count 0 the destination range is empty, so not a single mark may change.
        expect_only_changed({{DATA_PTR, 4}, {start, c.advance}, {STACK - 24, 24}});
        EXPECT_EQ(count(FATAL_SCREEN), 0u);
    }
}

TEST_F(LoadPointersTest, CopyMayEndExactlyAtTheLimitButNotBeyond)
{
    // This stub returns, so the code behind the fatal call runs as well and its result can be
    // checked. The stub's own 0 cannot be mistaken for the expected -1.
    stub_result(FATAL_SCREEN, 0);
    poke(SOURCE, 1);
    poke(SOURCE + 4, 2);
    poke(SOURCE + 8, 3);
    poke(DATA_PTR, LIMIT - 8);
    EXPECT_EQ(run(COPY_TO_DATA, 8, SOURCE), LIMIT - 8);
    EXPECT_EQ(peek(DATA_PTR), LIMIT);
    EXPECT_EQ(peek(LIMIT - 4), 2u);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);

    // One byte more: the fatal-error screen; should it return, -1 and nothing copied.
    poke(DATA_PTR, LIMIT - 8);
    snapshot_ram();
    EXPECT_EQ(run(COPY_TO_DATA, 9, SOURCE), 0xFFFFFFFFu);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x80010398u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001F7F4u);
    EXPECT_EQ(peek(DATA_PTR), LIMIT - 8);
    expect_only_changed({{STACK - 24, 24}});
}

} // namespace
