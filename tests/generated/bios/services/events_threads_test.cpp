// Events and threads: record lookup, the order of open's writes, the state table, handles'
// ignored tags, the refusal of indexes beyond the tables, the wait's pass-by-pass reread and
// the thread switch's system call.
#include "services_rig.h"

#include <vector>

namespace {

// Runs the event and thread services on tables placed in RAM and checks their results, the records
// and which bytes changed. Events take 28 bytes each, with the status at offset 4: 0 is free,
// 0x1000 disabled, 0x2000 enabled and 0x4000 delivered. Thread blocks take 192 bytes and begin
// with their status, 0x1000 for free and 0x4000 for in use. The kernel words at 0x120 and 0x110
// point to the tables, and the word after each holds the size in bytes, which bounds both the
// searches and the handles.
constexpr uint32_t FIND_EVENT = 0xBFC05600, OPEN_EVENT = 0xBFC05648, ENABLE = 0xBFC056B4, DISABLE = 0xBFC056EC,
                   CLOSE_EVENT = 0xBFC05724, TEST = 0xBFC0574C, WAIT = 0xBFC0578C, WAIT_LOOP = 0xBFC057B4;
constexpr uint32_t FIND_THREAD = 0xBFC06834, OPEN_THREAD = 0xBFC0688C, CLOSE_THREAD = 0xBFC068F8,
                   CHANGE_THREAD = 0xBFC06924;
constexpr uint32_t EVCB = 0x8000A000, TCB = 0x8000B000, PROCESS = 0x8000C000;

class Events : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        table(4);
    }
    // extra adds bytes beyond the last whole record, for sizes that are no multiple of 28.
    void table(uint32_t records, uint32_t extra = 0)
    {
        poke(0x120, EVCB);
        poke(0x124, 28 * records + extra);
    }
    static uint32_t status(uint32_t i) { return peek(EVCB + 28 * i + 4); }
    static void set_status(uint32_t i, uint32_t s) { poke(EVCB + 28 * i + 4, s); }
};

TEST_F(Events, OpenWritesTheRecordInOrderAndReturnsTaggedIndexes)
{
    // Markers in the two last words of the record, which open must leave as they are.
    poke(EVCB + 20, 0x11111111);
    poke(EVCB + 24, 0x22222222);
    EXPECT_EQ(run(OPEN_EVENT, {0xF0000003, 0x20, 0x2000, 0x80050000}), 0xF1000000u);
    EXPECT_EQ(peek(EVCB), 0xF0000003u);
    EXPECT_EQ(status(0), 0x1000u);
    EXPECT_EQ(peek(EVCB + 8), 0x20u);
    EXPECT_EQ(peek(EVCB + 12), 0x2000u);
    EXPECT_EQ(peek(EVCB + 16), 0x80050000u);
    EXPECT_EQ(peek(EVCB + 20), 0x11111111u);
    EXPECT_EQ(peek(EVCB + 24), 0x22222222u);
    EXPECT_EQ(run(OPEN_EVENT, {1, 2, 0x1000, 0}), 0xF1000001u);

    // Close then open reuses the lowest free index.
    EXPECT_EQ(run(CLOSE_EVENT, {0xF1000000}), 1u);
    // The search returns a bare index; the 0xF1000000 tag is added by open.
    EXPECT_EQ(run(FIND_EVENT, {}), 0u);
    EXPECT_EQ(run(OPEN_EVENT, {5, 6, 0x2000, 0}), 0xF1000000u);
}

TEST_F(Events, OpenWithNoFreeRecordWritesNothing)
{
    for (uint32_t i = 0; i < 4; ++i)
        set_status(i, 0x1000);
    snapshot_ram();
    EXPECT_EQ(run(OPEN_EVENT, {1, 2, 3, 4}), 0xFFFFFFFFu);
    // The 24 bytes below the stack top are open's own frame, the only memory it may touch when the
    // table is full.
    expect_only_changed({{STACK - 24, 24}});
}

TEST_F(Events, FindWalksWhileBelowTheEndUnsigned)
{
    for (uint32_t i = 0; i < 4; ++i)
        set_status(i, 0x2000);
    EXPECT_EQ(run(FIND_EVENT, {}), 0xFFFFFFFFu);
    table(0);
    EXPECT_EQ(run(FIND_EVENT, {}), 0xFFFFFFFFu);
    // A size that is not a multiple of 28 still examines the partial last record.
    table(4, 1);
    // The size is 113 bytes and record 4 starts at byte 112, still below the end. Its status is 0,
    // so it is reported as free.
    EXPECT_EQ(run(FIND_EVENT, {}), 4u);
}

TEST_F(Events, StateTable)
{
    struct Case {
        uint32_t entry, before, after, result;
    };
    // Enable and disable act on any status but 0, as 0x1234 becoming 0x2000 shows, and return 1
    // even for a free record. Test and wait take a delivery by turning 0x4000 back into 0x2000.
    // Wait has no row for 0x2000, because there it keeps looping; a later test covers that.
    const Case cases[] = {
        {ENABLE, 0, 0, 1},          {ENABLE, 0x1000, 0x2000, 1},  {ENABLE, 0x4000, 0x2000, 1},
        {ENABLE, 0x1234, 0x2000, 1}, {DISABLE, 0, 0, 1},           {DISABLE, 0x2000, 0x1000, 1},
        {DISABLE, 0x4000, 0x1000, 1}, {CLOSE_EVENT, 0x4000, 0, 1}, {CLOSE_EVENT, 0, 0, 1},
        {TEST, 0x4000, 0x2000, 1},   {TEST, 0x2000, 0x2000, 0},   {TEST, 0x1000, 0x1000, 0},
        {TEST, 0, 0, 0},             {WAIT, 0x4000, 0x2000, 1},   {WAIT, 0x1000, 0x1000, 0},
        {WAIT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        set_status(3, c.before);
        snapshot_ram();
        EXPECT_EQ(run(c.entry, {0xF1000003}), c.result) << std::hex << c.entry << " on " << c.before;
        EXPECT_EQ(status(3), c.after) << std::hex << c.entry << " on " << c.before;
        expect_only_changed({{EVCB + 28 * 3 + 4, 4}});
    }
}

TEST_F(Events, HandlesUseOnlyTheLowSixteenBits)
{
    set_status(3, 0x4000);
    EXPECT_EQ(run(TEST, {0x00000003}), 1u);
    // Names the same record as the call before, which already took the delivery, so the result is
    // now 0.
    EXPECT_EQ(run(TEST, {0xF1000003}), 0u);
    set_status(2, 0x4000);
    EXPECT_EQ(run(TEST, {0x12340002}), 1u);
}

// Indexes at or beyond the record count are refused: nothing is touched and the result is 0.
TEST_F(Events, IndexesBeyondTheTableAreRefused)
{
    // 4 * 28 + 27 = 139 bytes, which is four records when divided by 28. Index 4 is therefore
    // refused here, although the search for a free record would still look at a partial one.
    table(4, 27);  // four whole records and a partial fifth
    // Delivered statuses beyond the table would turn a missing bound check into a result of 1 or a
    // changed word.
    for (uint32_t i = 4; i < 8; ++i)
        set_status(i, 0x4000);
    for (uint32_t entry : {ENABLE, DISABLE, CLOSE_EVENT, TEST, WAIT}) {
        for (uint32_t handle : {0xF1000004u, 0xF100FFFFu}) {
            snapshot_ram();
            EXPECT_EQ(run(entry, {handle}), 0u) << std::hex << entry << " " << handle;
            expect_only_changed({});
        }
    }
}

TEST_F(Events, WaitRereadsTheStatusOncePerPassUntilDelivered)
{
    set_status(1, 0x2000);
    // Bounds the endless wait: with the status at 0x2000 the call can only end by using up its
    // cycles, reported as RUNAWAY.
    cycle_budget = 20000;
    mark({0xF1000001});
    EXPECT_EQ(call(WAIT), Outcome::RUNAWAY);
    EXPECT_EQ(status(1), 0x2000u);
    set_status(1, 0x4000);
    // Goes on inside the loop with the registers the stopped run left, so the new status is seen
    // only if the loop reads it again from memory.
    EXPECT_EQ(resume(WAIT_LOOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(status(1), 0x2000u);
}

class Threads : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        table(4);
        // Block 0 is in use, as for a running thread, and the other three are free.
        for (uint32_t i = 0; i < 4; ++i)
            poke(TCB + 192 * i, i == 0 ? 0x4000 : 0x1000);
    }
    void table(uint32_t blocks, uint32_t extra = 0)
    {
        poke(0x110, TCB);
        poke(0x114, 192 * blocks + extra);
    }
};

TEST_F(Threads, OpenTakesTheFirstFreeBlockAndWritesItsSixWords)
{
    // Each word past the first two gets its own marker, so that a write to the wrong offset shows
    // up.
    for (uint32_t o = 8; o < 192; o += 4)
        poke(TCB + 192 + o, 0xCC000000 + o);
    snapshot_ram();
    EXPECT_EQ(run(OPEN_THREAD, {0x80040000, 0x801F0000, 0x80070000}), 0xFF000001u);
    const uint32_t b = TCB + 192;
    EXPECT_EQ(peek(b), 0x4000u);
    EXPECT_EQ(peek(b + 4), 0x1000u);
    EXPECT_EQ(peek(b + 120), 0x80070000u);
    EXPECT_EQ(peek(b + 124), 0x801F0000u);
    // The second argument is stored twice, at 124 and 128. With registers saved from offset 8 on,
    // these are the slots of sp (register 29) and fp (register 30); 120 is gp and 136 the saved
    // PC.
    EXPECT_EQ(peek(b + 128), 0x801F0000u);
    EXPECT_EQ(peek(b + 136), 0x80040000u);
    expect_only_changed({{b, 8}, {b + 120, 12}, {b + 136, 4}, {STACK - 24, 24}});

    // Close followed by open hands out the same index.
    EXPECT_EQ(run(CLOSE_THREAD, {0xFF000001}), 1u);
    EXPECT_EQ(peek(b), 0x1000u);
    // Closing only resets the status; the rest of the block stays until the next open.
    EXPECT_EQ(peek(b + 136), 0x80040000u);
    EXPECT_EQ(run(OPEN_THREAD, {1, 2, 3}), 0xFF000001u);
}

TEST_F(Threads, FreeMeansExactly0x1000)
{
    poke(TCB + 192, 0x1001);
    poke(TCB + 384, 0);
    // Block 1 holds 0x1001 and block 2 holds 0. Neither equals 0x1000, so the search goes on to
    // block 3.
    EXPECT_EQ(run(FIND_THREAD, {}), 3u);
    poke(TCB + 576, 0x4000);
    snapshot_ram();
    EXPECT_EQ(run(OPEN_THREAD, {1, 2, 3}), 0xFFFFFFFFu);
    expect_only_changed({{STACK - 24, 24}});
}

TEST_F(Threads, TheCountIsTheSizeOver192)
{
    table(0, 191);
    EXPECT_EQ(run(FIND_THREAD, {}), 0xFFFFFFFFu);
    // 192 + 191 = 383 bytes count as one block, so the free block 1 is not looked at. The event
    // search, in contrast, does examine a partial last record.
    table(1, 191);
    EXPECT_EQ(run(FIND_THREAD, {}), 0xFFFFFFFFu);
    table(2);
    EXPECT_EQ(run(FIND_THREAD, {}), 1u);
    // Read as signed this is -192, which would give no blocks at all; read as unsigned it is over
    // 22 million, and the walk stops at the free block 1.
    poke(0x114, 0xFFFFFF40);  // huge, unsigned: still walks from block 0
    EXPECT_EQ(run(FIND_THREAD, {}), 1u);
}

TEST_F(Threads, CloseRefusesIndexesBeyondTheTable)
{
    table(2, 100);
    // Block 2 starts at byte 384 of the 484 in the table but is not complete. Marked as in use, it
    // would show a close that got past the bound.
    poke(TCB + 384, 0x4000);
    snapshot_ram();
    for (uint32_t handle : {0xFF000002u, 0x0000FFFFu})
        EXPECT_EQ(run(CLOSE_THREAD, {handle}), 0u);
    expect_only_changed({});
    EXPECT_EQ(run(CLOSE_THREAD, {0x00000001}), 1u);
    EXPECT_EQ(run(CLOSE_THREAD, {0xFF000001}), 1u);
    EXPECT_EQ(peek(TCB + 192), 0x1000u);
}

// Switching to the running thread's own block: the system call hands a1 = that block to the
// switch, which returns at once; the routine then returns to its caller.
TEST_F(Threads, ChangeIssuesSystemCallThreeWithTheBlockAddress)
{
    poke(0x108, PROCESS);
    // Block 2 is already the current one, and the handle 0xAB000002 selects it by its low 16 bits:
    // 0x8000B000 + 192 * 2 = 0x8000B180.
    poke(PROCESS, TCB + 192 * 2);
    poke(TCB + 192 * 2, 0x4000);
    run(CHANGE_THREAD, {0xAB000002});
    EXPECT_EQ(ctx.gpr[4], 3u);
    EXPECT_EQ(ctx.gpr[5], TCB + 192 * 2);
    EXPECT_EQ(peek(PROCESS), TCB + 192 * 2);
}

} // namespace
