// The kernel heaps: allocation, release, resize, initialise and allocate cleared, a seeded
// random run against a model, and the mends (uninitialised heaps, the region bound, the
// failed or wrapping clear).
#include "heap_model.h"
#include "kernel_core_rig.h"

#include <random>

namespace {

// ALLOCATE, RELEASE and RESIZE take the heap number as their last argument, while the H0_ and H1_
// routines fix it themselves.
constexpr uint32_t ALLOCATE = 0x80002088, RELEASE = 0x800021B0, RESIZE = 0x80002308;
constexpr uint32_t H0_ALLOCATE = 0x80002580, H0_RELEASE = 0x80002588, H0_RESIZE = 0x80002590;
constexpr uint32_t H0_INIT = 0x80002598, H1_ALLOCATE = 0x800025C8, H1_RELEASE = 0x800025D0;
constexpr uint32_t H1_RESIZE = 0x800025D8, H1_INIT = 0x800025E0, ALLOCATE_CLEARED = 0x8000275C;
constexpr uint32_t END = HeapModel::END, HEAD0 = HeapModel::HEAD0, HEAD1 = HeapModel::HEAD1;
constexpr uint32_t VECTOR_A0 = 0xA0;

// A block is a link word at a, its size at a + 4 and the payload from a + 8. Sizes include the
// 8-byte header, and routines take and return payload addresses, so a block at 0x10000 is known to
// callers as 0x10008.
class KernelHeapTest : public KernelCoreRig {
protected:
    // Free blocks (address, size) linked in the order given into a heap.
    void free_list(uint32_t head, std::initializer_list<std::pair<uint32_t, uint32_t>> blocks)
    {
        // The head word is treated as one more link, because a block's link is its first word. An
        // empty list therefore just puts END in the head.
        uint32_t link = head;
        for (auto [a, size] : blocks) {
            poke(link, a);
            poke(a + 4, size);
            link = a;
        }
        poke(link, END);
    }
    // An allocated block of that size at a (payload a + 8).
    void used(uint32_t a, uint32_t size) { poke(a + 4, size); }

    // Returns the payload address, or 0 when the allocation fails.
    uint32_t allocate(uint32_t size, uint32_t heap = 0)
    {
        ctx.gpr[4] = size;
        ctx.gpr[5] = heap;
        EXPECT_EQ(call(ALLOCATE), Outcome::RETURNED);
        return ctx.gpr[2];
    }
    void release(uint32_t payload, uint32_t heap = 0)
    {
        ctx.gpr[4] = payload;
        ctx.gpr[5] = heap;
        EXPECT_EQ(call(RELEASE), Outcome::RETURNED);
    }
    uint32_t resize(uint32_t payload, uint32_t size, uint32_t heap = 0)
    {
        ctx.gpr[4] = payload;
        ctx.gpr[5] = size;
        ctx.gpr[6] = heap;
        // RESIZE has a stack frame and several ways out, so every call through this helper also
        // checks that the stack pointer comes back.
        const uint32_t sp = ctx.gpr[29];
        EXPECT_EQ(call(RESIZE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], sp);
        return ctx.gpr[2];
    }
};

TEST_F(KernelHeapTest, InitialiseRoundsTheStartAndKeepsTheSize)
{
    ctx.gpr[4] = 0x1001;
    ctx.gpr[5] = 0x1000;
    ASSERT_EQ(call(H0_INIT), Outcome::RETURNED);
    // 0x1001 rounds up to 0x1008. The size drops by 8 to 0xFF8, so the block ends at 0x2000,
    // inside the region's end of 0x2001.
    EXPECT_EQ(peek(HEAD0), 0x1008u);
    EXPECT_EQ(peek(0x1008), END);
    EXPECT_EQ(peek(0x100C), 0xFF8u);

    ctx.gpr[4] = 0x20000;
    ctx.gpr[5] = 0x800;
    ASSERT_EQ(call(H1_INIT), Outcome::RETURNED);
    EXPECT_EQ(peek(HEAD1), 0x20000u);
    EXPECT_EQ(peek(0x20004), 0x7F8u) << "a region that is a multiple of 8 loses 8 bytes";
    // Initialising heap 1 must leave the head of heap 0 alone.
    EXPECT_EQ(peek(HEAD0), 0x1008u);
}

// Mended: the block ends at or below the region's end; no 8-byte block leaves the heap empty.
TEST_F(KernelHeapTest, InitialiseKeepsTheBlockInsideTheRegion)
{
    // A head of END stands for a heap left empty; block_size is not checked for such a row.
    struct Case {
        uint32_t start, size, head, block_size;
    };
    const Case cases[] = {
        {0x1000, 0x10, 0x1000, 0x8},     // aligned, a1 >= 8: the ROM's size
        {0x1001, 0x10, 0x1008, 0x8},     // ends at 0x1010 <= 0x1011
        {0x1001, 0x9, END, 0},           // ROM: 0x1008 + 8 > 0x100A
        {0x1000, 0, END, 0},             // ROM: size wraps to 0xFFFFFFF8
        {0x1000, 7, END, 0},             // no 8-byte block
        {0x1004, 0x20, 0x1008, 0x18},    // ROM: 0x1008 + 0x18 = 0x1020 <= 0x1024
        {0x1007, 0x11, 0x1008, 0x10},    // ROM: 0x1008 + 0x10 = 0x1018 == end
        {0x1007, 0x10, 0x1008, 0x8},     // ROM 0x8 fits (0x1010 <= 0x1017)
        {0x1003, 0xD, 0x1008, 0x8},      // ROM 0x8: 0x1010 == 0x1010
        {0x1003, 0xC, END, 0},           // ROM 0x8 would end at 0x1010 > 0x100F
    };
    for (const Case& c : cases) {
        // The previous row's result is overwritten first. Otherwise a head or block that the
        // routine failed to write could still hold the right value from the row before.
        poke(HEAD0, 0xDEAD);
        poke(c.head == END ? 0x1008 : c.head, 0x5A5A5A5A);
        poke((c.head == END ? 0x1008 : c.head) + 4, 0x5A5A5A5A);
        ctx.gpr[4] = c.start;
        ctx.gpr[5] = c.size;
        ASSERT_EQ(call(H0_INIT), Outcome::RETURNED);
        EXPECT_EQ(peek(HEAD0), c.head) << std::hex << c.start << " " << c.size;
        if (c.head != END) {
            EXPECT_EQ(peek(c.head), END);
            EXPECT_EQ(peek(c.head + 4), c.block_size) << std::hex << c.start << " " << c.size;
        } else {
            EXPECT_EQ(peek(0x1008), 0x5A5A5A5Au) << "an empty heap writes no block";
        }
    }
}

TEST_F(KernelHeapTest, AllocateRoundsAndSplitsTheFront)
{
    free_list(HEAD0, {{0x10000, 0x100}});
    EXPECT_EQ(allocate(13), 0x10008u);
    EXPECT_EQ(peek(0x10004), 24u) << "13 bytes take a 24-byte block";
    // The allocation is cut from the front, so the rest starts at 0x10000 + 24 = 0x10018. It
    // inherits the link, here END, and keeps 0x100 - 24 bytes.
    EXPECT_EQ(peek(HEAD0), 0x10018u);
    EXPECT_EQ(peek(0x10018), END);
    EXPECT_EQ(peek(0x1001C), 0x100u - 24);

    // The block at 0x10018 is only a header, but its payload address 0x10020 is not 0, so success
    // can be told from failure.
    EXPECT_EQ(allocate(0), 0x10020u) << "0 bytes take a header-only block";
    EXPECT_EQ(peek(0x1001C), 8u);
}

TEST_F(KernelHeapTest, BestFitPrefersTheSmallestAndTheLowest)
{
    free_list(HEAD0, {{0x10000, 32}, {0x10100, 24}, {0x10200, 24}});
    // 9 rounds up to 16 and the header makes 24. Both 24-byte blocks fit exactly and the lower one
    // wins over the 32-byte block that comes first in the list.
    EXPECT_EQ(allocate(9), 0x10108u);
    EXPECT_EQ(peek(0x10000), 0x10200u) << "the exact fit is unlinked";

    free_list(HEAD1, {{0x11000, 48}, {0x11100, 24}});
    // 8 bytes need a 16-byte block. The 24-byte one is the closest fit, and its last 8 bytes stay
    // free at 0x11110 as a block with no payload.
    EXPECT_EQ(allocate(8, 1), 0x11108u);
    EXPECT_EQ(peek(0x11000), 0x11110u) << "the rest takes the block's place";
    EXPECT_EQ(peek(0x11114), 8u);
    EXPECT_EQ(peek(0x11110), END);
}

TEST_F(KernelHeapTest, AllocateFailsWithNothingLargeEnough)
{
    free_list(HEAD0, {{0x10000, 16}});
    snapshot();
    // 9 bytes need a 24-byte block and the only free one has 16. The failed search must not write
    // anything.
    EXPECT_EQ(allocate(9), 0u);
    expect_unchanged();
    // Even 0 bytes need a free block for the header, so an empty list fails.
    poke(HEAD0, END);
    EXPECT_EQ(allocate(0), 0u);
}

TEST_F(KernelHeapTest, EntryRoutinesFixTheHeap)
{
    // The heaps lie far apart, so the returned address shows which one served the call.
    free_list(HEAD0, {{0x10000, 0x40}});
    free_list(HEAD1, {{0x20000, 0x40}});
    // Only the size is passed; the heap number must come from the entry routine.
    ctx.gpr[4] = 8;
    ASSERT_EQ(call(H1_ALLOCATE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x20008u);
    ctx.gpr[4] = 8;
    ASSERT_EQ(call(H0_ALLOCATE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x10008u);
    ctx.gpr[4] = 0x10008;
    ctx.gpr[5] = 0x20;
    ASSERT_EQ(call(H0_RESIZE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x10008u);
    // 0x20 bytes need 0x28. The block had 0x10, so it grows into the free rest right behind it,
    // which moves to 0x10028 with 0x18 bytes.
    EXPECT_EQ(peek(0x10004), 0x28u);
    ctx.gpr[4] = 0x10008;
    ASSERT_EQ(call(H0_RELEASE), Outcome::RETURNED);
    EXPECT_EQ(peek(HEAD0), 0x10000u);
    // The released 0x28 bytes join the 0x18 behind them, giving the original 0x40 back.
    EXPECT_EQ(peek(0x10004), 0x40u);
    ctx.gpr[4] = 0x20008;
    // Size 0 with a payload address is a release: the result is 0 and the block merges back to
    // 0x40 bytes.
    ctx.gpr[5] = 0;
    ASSERT_EQ(call(H1_RESIZE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(peek(HEAD1), 0x20000u);
    EXPECT_EQ(peek(0x20004), 0x40u);
    ctx.gpr[4] = 0;
    ASSERT_EQ(call(H1_RELEASE), Outcome::RETURNED);
}

TEST_F(KernelHeapTest, ReleaseMergesWithBothNeighbours)
{
    free_list(HEAD0, {{0x10000, 0x20}, {0x10040, 0x20}});
    // This block fills the gap between the two free ones exactly, so its release joins all three:
    // 3 * 0x20 = 0x60. The merged block takes over the last one's link.
    used(0x10020, 0x20);
    release(0x10028);
    EXPECT_EQ(peek(HEAD0), 0x10000u);
    EXPECT_EQ(peek(0x10004), 0x60u);
    EXPECT_EQ(peek(0x10000), END);
}

TEST_F(KernelHeapTest, ReleaseBelowTheHead)
{
    free_list(HEAD0, {{0x10040, 0x20}});
    // 0x10020 + 0x20 is the head's address, so the two merge and the head must move down to the
    // released block.
    used(0x10020, 0x20);
    release(0x10028);
    EXPECT_EQ(peek(HEAD0), 0x10020u) << "touching the head: merged, the new head";
    EXPECT_EQ(peek(0x10024), 0x40u);
    EXPECT_EQ(peek(0x10020), END);

    // This block ends at 0x10010, short of the head at 0x10020, so it is linked in front and not
    // merged.
    used(0x10000, 0x10);
    release(0x10008);
    EXPECT_EQ(peek(HEAD0), 0x10000u);
    EXPECT_EQ(peek(0x10000), 0x10020u);
    EXPECT_EQ(peek(0x10004), 0x10u);
}

TEST_F(KernelHeapTest, ReleaseAfterTheLastAndBetweenApart)
{
    free_list(HEAD0, {{0x10000, 0x10}, {0x10100, 0x10}});
    // Beyond the end of the last free block at 0x10110, so it is appended with END as its link.
    used(0x10200, 0x10);
    release(0x10208);
    EXPECT_EQ(peek(0x10100), 0x10200u);
    EXPECT_EQ(peek(0x10200), END);

    // Starts exactly where the free block at 0x10100 ends. That block grows and keeps its link,
    // and no new entry appears in the list.
    used(0x10110, 0x10);
    release(0x10118);
    EXPECT_EQ(peek(0x10104), 0x20u) << "merged into the last block before it";
    EXPECT_EQ(peek(0x10100), 0x10200u);

    // Touches neither 0x10010 below nor 0x10100 above, so both links around it are set.
    used(0x10080, 0x10);
    release(0x10088);
    EXPECT_EQ(peek(0x10000), 0x10080u);
    EXPECT_EQ(peek(0x10080), 0x10100u);

    // Ends at 0x10100 and absorbs the 0x20-byte block there: 0x10 + 0x20 = 0x30. It must also take
    // that block's link, since the absorbed header is no longer in the list.
    used(0x100F0, 0x10);
    release(0x100F8);
    EXPECT_EQ(peek(0x10080), 0x100F0u);
    EXPECT_EQ(peek(0x100F0), 0x10200u) << "merged with the block after it";
    EXPECT_EQ(peek(0x100F4), 0x30u);
}

TEST_F(KernelHeapTest, ReleaseIntoAnEmptyOrUninitialisedHeap)
{
    // END means an initialised heap with nothing free; the released block becomes the whole list.
    poke(HEAD0, END);
    used(0x10000, 0x18);
    release(0x10008);
    EXPECT_EQ(peek(HEAD0), 0x10000u);
    EXPECT_EQ(peek(0x10000), END);

    // A head of 0 is different from END: the heap was not initialised, and a release into it is
    // ignored.
    poke(HEAD1, 0);
    snapshot();
    release(0x10008, 1);
    release(0, 1);
    expect_unchanged();
}

TEST_F(KernelHeapTest, ResizeKeepsReleasesOrAllocates)
{
    free_list(HEAD0, {{0x10100, 0x100}});
    used(0x10000, 0x20);
    snapshot();
    // 0x11 rounds up to 0x18 and the header makes 0x20, the size the block already has.
    EXPECT_EQ(resize(0x10008, 0x11), 0x10008u) << "the same block size";
    expect_unchanged_outside_stack();

    // The address is tested before the size: with both 0 the call allocates a header-only block
    // and does not release.
    EXPECT_EQ(resize(0, 0), 0x10108u) << "address 0 allocates";
    EXPECT_EQ(peek(0x10104), 8u);

    EXPECT_EQ(resize(0x10008, 0), 0u);
    EXPECT_EQ(peek(HEAD0), 0x10000u);
}

TEST_F(KernelHeapTest, ResizeGrowsIntoTheNextBlock)
{
    free_list(HEAD0, {{0x10020, 0x20}});
    used(0x10000, 0x20);
    // 0x38 + 8 = 0x40, the sum of the block and its free neighbour. Nothing is left over, so the
    // heap becomes empty.
    EXPECT_EQ(resize(0x10008, 0x38), 0x10008u) << "exactly large enough: unlinked";
    EXPECT_EQ(peek(0x10004), 0x40u);
    EXPECT_EQ(peek(HEAD0), END);

    // Here the neighbour is not the head, so the link to repair is in the free block before it.
    // 0x28 + 8 = 0x30 takes 0x10 bytes from the neighbour, whose rest moves up to 0x10930.
    free_list(HEAD0, {{0x10800, 0x10}, {0x10920, 0x40}});
    used(0x10900, 0x20);
    EXPECT_EQ(resize(0x10908, 0x28), 0x10908u) << "larger: split";
    EXPECT_EQ(peek(0x10904), 0x30u);
    EXPECT_EQ(peek(0x10800), 0x10930u);
    EXPECT_EQ(peek(0x10930), END);
    EXPECT_EQ(peek(0x10934), 0x30u);
}

TEST_F(KernelHeapTest, ResizeShrinksAndFreesTheTail)
{
    free_list(HEAD0, {{0x10040, 0x20}});
    used(0x10000, 0x40);
    // 8 bytes need 0x10, which leaves a tail of 0x30 at 0x10010. It ends at the free block at
    // 0x10040, so the two join to 0x50.
    EXPECT_EQ(resize(0x10008, 0x8), 0x10008u);
    EXPECT_EQ(peek(0x10004), 0x10u);
    EXPECT_EQ(peek(HEAD0), 0x10010u) << "the tail absorbs the touching head";
    EXPECT_EQ(peek(0x10014), 0x50u);
    EXPECT_EQ(peek(0x10010), END);

    poke(HEAD1, END);
    used(0x20000, 0x40);
    EXPECT_EQ(resize(0x20008, 0x10, 1), 0x20008u) << "an empty heap takes the tail";
    EXPECT_EQ(peek(HEAD1), 0x20018u);
    EXPECT_EQ(peek(0x2001C), 0x28u);
    EXPECT_EQ(peek(0x20018), END);
    // This needs 0x108 bytes, but the block and its free tail make only 0x18 + 0x28 = 0x40, and
    // there is no other free block to move to.
    EXPECT_EQ(resize(0x20008, 0x100, 1), 0u) << "an empty heap cannot grow";
}

TEST_F(KernelHeapTest, ResizeMovesWhenNoAdjacentRoom)
{
    free_list(HEAD0, {{0x10100, 0x100}});
    used(0x10000, 0x18);
    // Distinct words show that the payload is copied in order when the block moves.
    poke(0x10008, 0x11111111);
    poke(0x1000C, 0x22222222);
    poke(0x10010, 0x33333333);
    EXPECT_EQ(resize(0x10008, 0x40), 0x10108u);
    EXPECT_EQ(peek(0x10108), 0x11111111u);
    EXPECT_EQ(peek(0x1010C), 0x22222222u);
    EXPECT_EQ(peek(0x10110), 0x33333333u);
    EXPECT_EQ(peek(0x10104), 0x48u);
    EXPECT_EQ(peek(HEAD0), 0x10000u) << "the old block is released";
    // The old block lies below the rest of the split one, so it becomes the head and links to
    // 0x10148, which is 0x10100 + 0x48.
    EXPECT_EQ(peek(0x10000), 0x10148u);

    used(0x30000, 0x18);
    snapshot();
    // When the move fails the old block stays allocated and unchanged, so the caller still owns
    // it.
    EXPECT_EQ(resize(0x30008, 0x1000), 0u) << "no room anywhere";
    expect_unchanged_outside_stack();
}

// A plain allocate or resize above 0xFFFFFFF8 gets a header-only block (the size wraps).
TEST_F(KernelHeapTest, SizesAboveTheLargestWrapToAHeaderOnlyBlock)
{
    free_list(HEAD0, {{0x10000, 0x40}});
    // 0xFFFFFFF9 rounded up to a multiple of 8 is 2^32, which wraps to 0; adding the header gives
    // 8.
    EXPECT_EQ(allocate(0xFFFFFFF9), 0x10008u);
    EXPECT_EQ(peek(0x10004), 8u);
    used(0x20000, 0x20);
    EXPECT_EQ(resize(0x20008, 0xFFFFFFFF), 0x20008u) << "shrunk to the header";
    EXPECT_EQ(peek(0x20004), 8u);
}

// Mended: a heap whose head is 0 neither allocates nor resizes.
TEST_F(KernelHeapTest, AnUninitialisedHeapGivesNothing)
{
    poke(HEAD0, 0);
    // Plants what looks like a 0x40-byte free block at address 0. A routine that followed the head
    // of 0 would find it and hand it out.
    poke(0, 0x100);
    poke(4, 0x40);
    used(0x10000, 0x20);
    snapshot();
    EXPECT_EQ(allocate(8), 0u);
    EXPECT_EQ(resize(0x10008, 0x100), 0u);
    // Shrinking is refused too, although the block itself has room: its tail would have to go into
    // the uninitialised list.
    EXPECT_EQ(resize(0x10008, 0x8), 0u);
    EXPECT_EQ(resize(0, 0x8), 0u);
    expect_unchanged_outside_stack();
}

class KernelClearTest : public KernelHeapTest {
protected:
    void SetUp() override
    {
        KernelHeapTest::SetUp();
        // Nothing is really filled. The stub returns the destination, which the caller then sees
        // as the result of ALLOCATE_CLEARED.
        stub(VECTOR_A0, [](CPUState& c) { c.gpr[2] = c.gpr[4]; });
    }
};

TEST_F(KernelClearTest, AllocateClearedFillsThroughA0)
{
    free_list(HEAD0, {{0x10000, 0x100}});
    // A saved register with a known value, to show that the routine restores it.
    ctx.gpr[16] = 0x5050;
    ctx.gpr[4] = 3;
    ctx.gpr[5] = 5;
    ASSERT_EQ(call(ALLOCATE_CLEARED), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].t1, 0x2Bu);
    EXPECT_EQ(calls[0].a[0], 0x10008u);
    EXPECT_EQ(calls[0].a[1], 0u);
    EXPECT_EQ(calls[0].a[2], 15u);
    // The fill is entered with the caller's return address and stack pointer. The frame is already
    // gone, so the fill returns straight to the caller.
    EXPECT_EQ(calls[0].ra, STOP);
    EXPECT_EQ(calls[0].sp, STACK);
    EXPECT_EQ(ctx.gpr[16], 0x5050u);
    EXPECT_EQ(peek(0x10004), 24u);

    ctx.gpr[4] = 0;
    ctx.gpr[5] = 7;
    ASSERT_EQ(call(ALLOCATE_CLEARED), Outcome::RETURNED);
    EXPECT_EQ(calls[1].a[2], 0u) << "a product of 0 clears nothing";
    EXPECT_EQ(calls[1].a[0], 0x10020u);

    ctx.gpr[4] = 0x10000;
    ctx.gpr[5] = 0x10001;
    free_list(HEAD0, {{0x20000, 0x20000}});
    ASSERT_EQ(call(ALLOCATE_CLEARED), Outcome::RETURNED);
    // 0x10000 * 0x10001 = 0x100010000, whose low 32 bits are 0x10000. The block is sized from that
    // product plus the header.
    EXPECT_EQ(calls[2].a[2], 0x10000u) << "the product is taken modulo 2^32";
    EXPECT_EQ(peek(0x20004), 0x10008u);
}

// Mended: no fill from address 0 after a failed allocation, and no header-only block for a
// product above 0xFFFFFFF8.
TEST_F(KernelClearTest, AFailedOrWrappingClearReturnsZero)
{
    free_list(HEAD0, {{0x10000, 0x20}});
    // The first row simply finds no room. The others reach the wrapping sizes, directly or as a
    // product: 0xFFFFFFFF * 7 gives 0xFFFFFFF9 and 3 * 0x55555555 gives 0xFFFFFFFF.
    const struct {
        uint32_t count, size;
    } cases[] = {{1, 0x100}, {1, 0xFFFFFFF9}, {0xFFFFFFFF, 7}, {3, 0x55555555}};
    for (auto c : cases) {
        ctx.gpr[16] = 0x5050;
        ctx.gpr[4] = c.count;
        ctx.gpr[5] = c.size;
        snapshot();
        ASSERT_EQ(call(ALLOCATE_CLEARED), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_EQ(ctx.gpr[29], STACK);
        EXPECT_EQ(ctx.gpr[16], 0x5050u);
        expect_unchanged_outside_stack();
    }
    EXPECT_TRUE(calls.empty());
}

// A seeded random run of allocations, releases and resizes in both heaps against the model.
TEST_F(KernelHeapTest, RandomRunMatchesTheModel)
{
    std::vector<uint8_t> model_ram(0x200000);
    HeapModel model(model_ram);
    // The fixed seed repeats the same operations on each run, so the operation number in a failure
    // message can be reproduced.
    std::mt19937 rng(0x6544);
    // The second region starts unaligned, and at 0x900 bytes it is small enough for requests of up
    // to 0x2FF to run out of room.
    const uint32_t regions[2][2] = {{0x40000, 0x4000}, {0x50003, 0x900}};
    for (uint32_t heap = 0; heap < 2; ++heap) {
        ctx.gpr[4] = regions[heap][0];
        ctx.gpr[5] = regions[heap][1];
        ASSERT_EQ(call(heap ? H1_INIT : H0_INIT), Outcome::RETURNED);
    }
    // Copied after both heaps are initialised, so the model starts from the same heads and blocks.
    // From here on the two memories change separately.
    std::memcpy(model_ram.data(), g_psx_ram, model_ram.size());
    std::vector<uint32_t> live[2];
    // About a quarter of the requests are below 8 bytes, to exercise header-only and smallest
    // blocks.
    auto size = [&] { return rng() % 4 == 0 ? rng() % 8 : rng() % 0x300; };
    int moves = 0, failures = 0;
    for (int op = 0; op < 1500; ++op) {
        const uint32_t heap = rng() % 2;
        std::vector<uint32_t>& mine = live[heap];
        // With nothing live in this heap there is nothing to release or resize, so the operation
        // must be an allocation.
        const uint32_t kind = mine.empty() ? 0 : rng() % 3;
        const size_t pick = mine.empty() ? 0 : rng() % mine.size();
        uint32_t got = 0, want = 0;
        if (kind == 0) {
            const uint32_t n = size();
            got = allocate(n, heap);
            want = model.allocate(n, heap);
            if (got)
                mine.push_back(got);
            failures += got == 0;
        } else if (kind == 1) {
            release(mine[pick], heap);
            model.release(mine[pick], heap);
            mine.erase(mine.begin() + pick);
        } else {
            const uint32_t n = rng() % 8 == 0 ? 0 : size();
            got = resize(mine[pick], n, heap);
            want = model.resize(mine[pick], n, heap);
            moves += got != 0 && got != mine[pick];
            // A result of 0 has two meanings. For size 0 the block was released and leaves the
            // list; for another size the resize failed and the block stays live at its old
            // address.
            if (got == 0 && n == 0)
                mine.erase(mine.begin() + pick);
            else if (got)
                mine[pick] = got;
        }
        ASSERT_EQ(got, want) << "operation " << op;
        // Everything but the stack frames: heads, blocks and payloads.
        ASSERT_EQ(std::memcmp(g_psx_ram + 0x6538, model_ram.data() + 0x6538, 16), 0) << "operation " << op;
        // The range 0x40000 to 0x54000 covers both regions, so a wrong payload copy is caught as
        // well as a wrong link.
        ASSERT_EQ(std::memcmp(g_psx_ram + 0x40000, model_ram.data() + 0x40000, 0x14000), 0) << "operation " << op;
    }
    // Guards the test itself: a run without moves or failures would match the model and leave
    // those paths untried.
    EXPECT_GT(moves, 10);
    EXPECT_GT(failures, 0);
}

} // namespace
