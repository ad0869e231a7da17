/*
 * Checks the guest memory bus: which bytes an address reaches in RAM, KSEG2, ROM, scratchpad and
 * the mod windows, and what surrounds a store, such as cache isolation, the flush hook and
 * lockstep replay. Tests store through the psx_write functions and compare with psx_read as well
 * as with RAM directly, so a store that lands in the wrong place is noticed. Mod window
 * allocations are used up in sequence, so the calls in those tests cannot be reordered.
 */
#include "memory_fixture.h"

#include "overlays/overlays.h"

namespace {

using BusTest = MemoryTest;

// The bases of KUSEG, KSEG0 and KSEG1, three views of the same physical memory.
constexpr uint32_t SEGMENTS[] = {0x00000000, 0x80000000, 0xA0000000};
// The 2 MB of RAM appear four times in the first 8 MB.
constexpr uint32_t MIRRORS[] = {0x000000, 0x200000, 0x400000, 0x600000};

TEST_F(BusTest, EveryMirrorInEverySegmentReachesTheSameBytes)
{
    for (uint32_t seg : SEGMENTS) {
        for (uint32_t mirror : MIRRORS) {
            SCOPED_TRACE(testing::Message() << std::hex << seg + mirror);
            uint32_t base = seg + mirror + 0x1234;
            // The value depends on segment and mirror, so data left by an earlier round cannot
            // pass. For segment 0x80000000 and mirror 0x200000 it is 0x5A7A0080.
            psx_write_word(base + 4, (seg >> 24) ^ mirror ^ 0x5A5A0000);
            uint32_t expect = (seg >> 24) ^ mirror ^ 0x5A5A0000;
            EXPECT_EQ(ram_word(0x1238), expect);
            for (uint32_t s2 : SEGMENTS)
                for (uint32_t m2 : MIRRORS)
                    EXPECT_EQ(psx_read_word(s2 + m2 + 0x1238), expect);
            EXPECT_EQ(psx_read_half(0xA0601238 + 2), expect >> 16);
            EXPECT_EQ(psx_read_byte(0x00401238 + 3), expect >> 24);
        }
    }
    // The Part's example: three mirrors in three segments read RAM offset 4.
    psx_write_word(0x80000004, 0xCAFEF00D);
    for (uint32_t a : {0x00200004u, 0x80400004u, 0xA0600004u})
        EXPECT_EQ(psx_read_word(a), 0xCAFEF00Du);
    // Narrow stores land little-endian.
    psx_write_half(0x80000102, 0xBEEF);
    // The halfword at offset 0x102 fills the upper half and this byte fills bits 8 to 15, giving
    // 0xBEEF1200.
    psx_write_byte(0x80000101, 0x12);
    EXPECT_EQ(ram_word(0x100), 0xBEEF1200u);
}

TEST_F(BusTest, Kseg2HoldsOnlyTheCacheControlWord)
{
    // The counters keep running totals, so the test compares against their values at the start.
    uint64_t reads = g_kseg2_ignored_reads, writes = g_kseg2_ignored_writes;
    psx_write_word(0xFFFE0130, 0x0001E988);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 0x0001E988u);
    EXPECT_EQ(g_kseg2_ignored_reads, reads);

    const struct {
        uint32_t address;
        unsigned width;
    } ignored[] = {{0xFFFE0130, 1}, {0xFFFE0130, 2}, {0xFFFE0134, 4}, {0xC0000000, 4}, {0xC0000000, 1}};
    // The cache control word answers only to full word access. Byte and halfword reads of it give
    // 0 and count as ignored, like the unmapped addresses beside it.
    for (const auto& c : ignored) {
        uint32_t v = c.width == 4 ? psx_read_word(c.address)
                     : c.width == 2 ? psx_read_half(c.address)
                                    : psx_read_byte(c.address);
        EXPECT_EQ(v, 0u) << std::hex << c.address;
    }
    EXPECT_EQ(g_kseg2_ignored_reads, reads + 5);

    psx_write_word(0xC0000000, 0x11111111);
    psx_write_half(0xFFFE0130, 0x2222);
    psx_write_byte(0xFFFE0131, 0x33);
    EXPECT_EQ(g_kseg2_ignored_writes, writes + 3);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 0x0001E988u);
    // Dropping the top three address bits would turn 0xC0000000 into RAM offset 0, so this shows
    // the store did not leak there.
    EXPECT_EQ(ram_word(0), 0u);
}

TEST_F(BusTest, RegionsOutsideRamAnswerByTheMap)
{
    uint64_t openbus = g_io_openbus_reads;
    // The half and byte columns are 32 bits wide because expansion region 1 sets all 32 bits at
    // every width, not just 0xFFFF or 0xFF.
    const struct {
        uint32_t address;
        uint32_t word, half, byte;
    } cases[] = {
        {0x00800000, 0, 0, 0},                            // hole after the RAM mirrors
        {0x9EFFFFFC, 0, 0, 0},                            // end of the hole
        {0x80F00000, 0, 0, 0},                            // GPU-DMA window, nothing allocated
        {0x1F000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // expansion region 1
        {0xBF7FFFFC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x1F800400, 0, 0, 0},                            // past the scratchpad
        {0x1F804000, 0, 0, 0},                            // past the I/O window
        {0x1FC80000, 0, 0, 0},                            // past the ROM
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        EXPECT_EQ(psx_read_word(c.address), c.word);
        EXPECT_EQ(psx_read_half(c.address), c.half);
        EXPECT_EQ(psx_read_byte(c.address), c.byte);
        psx_write_word(c.address, 0x12345678);
        EXPECT_EQ(psx_read_word(c.address), c.word);
    }
    EXPECT_EQ(g_io_openbus_reads, openbus);
}

TEST_F(BusTest, RomReadsTheImageAndDropsWrites)
{
    // Offset 0x7FFFC is the last word of the 512 KB image.
    for (uint32_t off : {0u, 4u, 0x1E4D4u, 0x7FFFCu}) {
        // Builds the little-endian word by hand. The top byte is cast first because shifting an
        // int left by 24 could reach its sign bit.
        uint32_t expect = bios_pattern(off) | bios_pattern(off + 1) << 8 |
                          bios_pattern(off + 2) << 16 | uint32_t(bios_pattern(off + 3)) << 24;
        EXPECT_EQ(psx_read_word(0xBFC00000 + off), expect);
        EXPECT_EQ(psx_read_word(0x1FC00000 + off), expect);
        EXPECT_EQ(psx_read_half(0x9FC00002 + off), expect >> 16);
        EXPECT_EQ(psx_read_byte(0xBFC00001 + off), (expect >> 8) & 0xFF);
        // Writing the complement means that a store that got through would change every bit.
        psx_write_word(0xBFC00000 + off, ~expect);
        EXPECT_EQ(psx_read_word(0xBFC00000 + off), expect);
    }
}

TEST_F(BusTest, ScratchpadIsItsOwnMemory)
{
    psx_write_word(0x1F800000, 0x01020304);
    // The last halfword of the 1 KB scratchpad, reached through KSEG0 while the other accesses use
    // KUSEG.
    psx_write_half(0x9F8003FE, 0xA1B2);
    psx_write_byte(0x1F800001, 0xEE);
    EXPECT_EQ(psx_read_word(0x1F800000), 0x0102EE04u);
    EXPECT_EQ(psx_read_word(0x1F8003FC), 0xA1B20000u);
    EXPECT_EQ(memory_get_scratchpad_ptr()[1], 0xEE);
    EXPECT_EQ(ram_word(0), 0u);
}

TEST_F(BusTest, ModWindowsAllocateAlignedAndRefuseWhatDoesNotFit)
{
    // Alignments 3 and 6 are not powers of two, 8192 is too large (4096 is accepted below), and a
    // zero length is refused even with a valid alignment.
    const struct {
        uint32_t length, alignment;
        bool ok;
    } refusals[] = {{16, 3, false}, {16, 8192, false}, {0, 4, false}, {16, 6, false}};
    for (const auto& c : refusals) {
        EXPECT_EQ(psx_mod_memory_alloc(c.length, c.alignment), 0u);
        EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(c.length, c.alignment), 0u);
    }

    // Allocated bytes read 0 and keep writes; the rest of the windows stays unmapped.
    EXPECT_EQ(psx_mod_memory_alloc(16, 0), 0x9F000000u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(16, 4), 0x80F00000u);
    EXPECT_EQ(psx_read_word(0x1F000000), 0u);
    EXPECT_EQ(psx_read_word(0x80F00000), 0u);
    psx_write_word(0x9F00000C, 0xDEADBEEF);
    psx_write_half(0x80F0000E, 0x7777);
    EXPECT_EQ(psx_read_word(0x1F00000C), 0xDEADBEEFu);
    EXPECT_EQ(psx_read_word(0x00F0000C), 0x77770000u);
    // Just past the 16 allocated bytes each window answers as if nothing were allocated: ones in
    // the expansion region, zero in the GPU-DMA window.
    EXPECT_EQ(psx_read_word(0x1F000010), 0xFFFFFFFFu);
    EXPECT_EQ(psx_read_word(0x80F00010), 0u);
    EXPECT_EQ(ram_word(0xC), 0u);

    // The next block starts at the next multiple of the alignment, zeroed.
    EXPECT_EQ(psx_mod_memory_alloc(4, 4096), 0x9F001000u);
    // Alignment 1 continues directly at 0x10. That byte moves the end to 0x11, which the next call
    // rounds up to 0x18 for alignment 8.
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(1, 1), 0x80F00010u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(4, 8), 0x80F00018u);

    // The linked-list walker reads allocated words through the window, the rest from RAM.
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x80F00006), 0xF00004u);
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x80F00020), 0x100020u);
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x80123457), 0x123454u);
}

TEST_F(BusTest, ModWindowsExhaust)
{
    EXPECT_EQ(psx_mod_memory_alloc(0x100000, 1), 0x9F000000u);
    EXPECT_EQ(psx_mod_memory_alloc(1, 1), 0u);
    // One byte more than the window holds. The refusal uses nothing up, as the next call still
    // starts at the base.
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(0x100001, 1), 0u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(0xFFFFF, 1), 0x80F00000u);
    // A single byte is left, at offset 0xFFFFF. Alignment 2 would round the start up to 0x100000,
    // the end of the window, while alignment 1 still fits.
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(1, 2), 0u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(1, 1), 0x80FFFFFFu);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(1, 1), 0u);
    EXPECT_EQ(psx_read_word(0x9F0FFFFC), 0u);
    // memory_init leaves the windows as they are.
    memory_init(bios_path().c_str());
    EXPECT_EQ(psx_mod_memory_alloc(1, 1), 0u);
}

TEST_F(BusTest, IsolatedCacheDropsStoresButTheCacheControlWord)
{
    use_sr();
    psx_write_word(0x80000010, 0x11111111);
    // After use_sr the bus takes the status register from this variable, so assigning it switches
    // isolation on and off.
    sr = psx_mem::SR_ISOLATE_CACHE;
    uint64_t stores = g_guest_store_count;
    psx_write_word(0x80000010, 0x22222222);
    psx_write_half(0x80000010, 0x3333);
    psx_write_byte(0x80000010, 0x44);
    psx_write_word(0x1F800000, 0x55555555);
    psx_write_word(0xFFFE0130, 0x00000804);
    // The counter counts attempts: all five stores are included, although four of them were
    // dropped.
    EXPECT_EQ(g_guest_store_count, stores + 5);
    EXPECT_EQ(memory_get_sr(), psx_mem::SR_ISOLATE_CACHE);
    EXPECT_EQ(ram_word(0x10), 0x11111111u);
    EXPECT_EQ(psx_read_word(0x1F800000), 0u);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 0x00000804u);
    EXPECT_EQ(dirty_ram_get_bitmap(), 1u); // only the first store marked the kernel page
    sr = 0;
    psx_write_word(0x80000010, 0x66666666);
    EXPECT_EQ(ram_word(0x10), 0x66666666u);
}

// The hook gets only an address and a value, so the recorder keeps its list at file scope and the
// test has to clear it first.
std::vector<std::pair<uint32_t, uint32_t>> s_flushes;
void record_flush(uint32_t address, uint32_t value) { s_flushes.emplace_back(address, value); }

TEST_F(BusTest, HooksRunBeforeTheStore)
{
    s_flushes.clear();
    g_overlay_flush_pending_cycles = record_flush;
    psx_write_byte(0x80000020, 0x7F);
    // Removed before the ASSERT, which would leave the test early on failure and keep the hook
    // installed for later tests.
    g_overlay_flush_pending_cycles = nullptr;
    ASSERT_EQ(s_flushes.size(), 1u);
    EXPECT_EQ(s_flushes[0], std::make_pair(0x80000020u, 0x7Fu));
    EXPECT_EQ(g_psx_ram[0x20], 0x7F);

    // Lockstep replay answers reads from its record and performs no write.
    g_ls_mode = 2;
    psx_write_word(0x80000020, 0xFFFFFFFF);
    uint32_t v = psx_read_word(0x80000020);
    // Mode 0 is restored before the checks, so they read real memory. The replayed read gave 0
    // although RAM held 0x7F, so it did not come from RAM.
    g_ls_mode = 0;
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(ram_word(0x20), 0x7Fu);
}

TEST_F(BusTest, SwlSwrMergeTheRegisterIntoTheAlignedWord)
{
    // psx_swl and psx_swr reach memory through the context's accessors, which are pointed at the
    // bus here.
    ctx.read_word = psx_read_word;
    ctx.write_word = psx_write_word;
    const uint32_t memory = 0x11223344, reg = 0xAABBCCDD;
    // Both tables are indexed by the low two address bits. For k = 1, swl puts the register's top
    // two bytes in the low half (0x1122AABB), and swr puts its low three bytes on top and keeps
    // 0x44.
    const uint32_t swl[4] = {0x112233AA, 0x1122AABB, 0x11AABBCC, 0xAABBCCDD};
    const uint32_t swr[4] = {0xAABBCCDD, 0xBBCCDD44, 0xCCDD3344, 0xDD223344};
    for (uint32_t k = 0; k < 4; ++k) {
        put_ram_word(0x400, memory);
        psx_swl(&ctx, 0x80000400 + k, reg);
        EXPECT_EQ(ram_word(0x400), swl[k]) << "swl " << k;
        put_ram_word(0x400, memory);
        psx_swr(&ctx, 0x80000400 + k, reg);
        EXPECT_EQ(ram_word(0x400), swr[k]) << "swr " << k;
    }
    // An unaligned word pair written with swl/swr reads back with lwl/lwr.
    put_ram_word(0x500, 0);
    put_ram_word(0x504, 0);
    // Stores a word at the unaligned address 0x502: swl takes its last byte, 0x505, and swr its
    // first. CAFE lands in the low half of 0x504 and BABE in the high half of 0x500.
    psx_swl(&ctx, 0x80000505, 0xCAFEBABE);
    psx_swr(&ctx, 0x80000502, 0xCAFEBABE);
    EXPECT_EQ(ram_word(0x500), 0xBABE0000u);
    EXPECT_EQ(ram_word(0x504), 0x0000CAFEu);
}

} // namespace
