/*
 * Drives the page bookkeeping that decides whether native code may stand in for guest code in RAM,
 * and compares its bitmaps and counters with worked values. Stores enter through the psx_write
 * functions and leave marks on 4 KB pages; the native checks then compare marked text pages with a
 * registered image, while offsets outside the image fall back on the dirty rule. A page found
 * different by the single-entry check turns diverged and stays refused even when its bytes return;
 * blessing or a RAM restore clears that state. The state is global, so counters are often measured
 * against a value read just before.
 */
#include "memory_fixture.h"

#include <array>

namespace {

class CodeValidityTest : public MemoryTest {
protected:
    // The image covers 0x10000 to 0x12FFF, which is pages 0x10 to 0x12. Their bits all fall in
    // word 0 of the modified and diverged bitmaps, so the two helpers below need to read no other
    // word.
    static constexpr uint32_t TEXT_LO = 0x10000;
    static constexpr uint32_t TEXT_BYTES = 0x3000;
    // Registration keeps a pointer into this vector, and a bless writes through it, so its storage
    // must not be reallocated once register_text has run.
    std::vector<uint8_t> image;

    // RAM and the image both hold the same synthetic code at TEXT_LO.
    void register_text()
    {
        // Neighbouring bytes differ (5, 18, 31, ...), so a check that reads at a shifted offset
        // fails. The pattern repeats after 256 bytes.
        image.resize(TEXT_BYTES);
        for (uint32_t i = 0; i < TEXT_BYTES; ++i)
            image[i] = uint8_t(i * 13 + 5);
        // The copy goes around the bus, so the pages start out unmarked and equal to the image.
        std::memcpy(g_psx_ram + TEXT_LO, image.data(), TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_LO, image.data(), TEXT_BYTES);
    }

    static uint32_t modified_word() { return dirty_ram_text_modified_bitmap_word(0); }
    static uint32_t diverged_word() { return dirty_ram_text_diverged_bitmap_word(0); }
};

TEST_F(CodeValidityTest, OnlyKernelAreaStoresMarkTheDirtyBitmap)
{
    // The expected bit is the page of the address after the segment and the 2 MB mirrors are
    // stripped: 0x00600FFF becomes 0xFFF, page 0, and 0xA000F002 becomes 0xF002, page 15. From
    // 0x10000 up a store leaves this bitmap alone.
    const struct {
        unsigned width;
        uint32_t address;
        uint32_t bitmap_word0;
    } cases[] = {
        {4, 0x80010000, 0},       {4, 0x801FFFFC, 0},      {4, 0x80008000, 1u << 8},
        {2, 0xA000F002, 1u << 15}, {1, 0x00600FFF, 1u << 0}, {1, 0x80000000, 1u << 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        dirty_ram_reset_for_boot();
        uint32_t gen = g_dirty_ram_code_gen;
        // The second store hits a page that is already marked, so the generation rises by one in
        // total and not by two.
        for (int repeat = 0; repeat < 2; ++repeat) {
            if (c.width == 4)
                psx_write_word(c.address, 0x12345678);
            else if (c.width == 2)
                psx_write_half(c.address, 0x1234);
            else
                psx_write_byte(c.address, 0x12);
        }
        EXPECT_EQ(dirty_ram_get_bitmap(), c.bitmap_word0);
        EXPECT_EQ(g_dirty_ram_code_gen, gen + (c.bitmap_word0 ? 1 : 0));
        for (uint32_t w = 1; w < 16; ++w)
            EXPECT_EQ(dirty_ram_get_bitmap_word(w), 0u);
    }
}

TEST_F(CodeValidityTest, MarkingRangesCoversTheirPages)
{
    // Ranges are cut at the end of RAM, page 511. For 0x1FFFFF with length 0xFFFFFFFF a 32-bit end
    // would wrap to 0x1FFFFE, below the start, yet the last page must still be marked. A start
    // outside RAM or a length of zero marks nothing and leaves the generation as it was.
    const struct {
        uint32_t offset, length;
        std::vector<uint32_t> pages;
    } cases[] = {
        {0x12FFC, 8, {0x12, 0x13}},
        {0x1FF000, 0x2000, {511}},
        {0x1FFFFF, 0xFFFFFFFF, {511}},
        {0x0, 1, {0}},
        {0x200000, 4, {}},
        {0x40000, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.offset << "+" << c.length);
        dirty_ram_reset_for_boot();
        uint32_t gen = g_dirty_ram_code_gen;
        dirty_ram_mark_executable_range(c.offset, c.length);
        std::array<uint32_t, 16> expect{};
        // Page 0x13 is bit 19 of word 0, and page 511 is bit 31 of word 15.
        for (uint32_t p : c.pages)
            expect[p >> 5] |= 1u << (p & 31);
        for (uint32_t w = 0; w < 16; ++w)
            EXPECT_EQ(dirty_ram_get_bitmap_word(w), expect[w]) << w;
        // The generation counts calls that marked something, not pages: the two pages of the first
        // case add one.
        EXPECT_EQ(g_dirty_ram_code_gen, gen + (c.pages.empty() ? 0 : 1));
    }
    EXPECT_EQ(dirty_ram_get_bitmap_word(16), 0u);
    EXPECT_EQ(dirty_ram_get_bitmap_word_count(), 16u);
}

TEST_F(CodeValidityTest, DirtyRuleByRegion)
{
    // With the image starting at 0x30000, an unmarked 0x20000 below it is dirty, and so is 0x98000
    // above the game text. Clearing the baseline drops the mark at 0x40000 but keeps the kernel
    // mark at 0x1000.
    g_text_image_lo = 0x30000;
    dirty_ram_mark_executable_range(0x40000, 4);
    dirty_ram_mark_executable_range(0x1000, 4);
    dirty_ram_clear_image_baseline();
    const struct {
        uint32_t offset;
        int dirty;
    } cases[] = {
        {0x0000, 0},   {0x1000, 1},  {0x20000, 1}, {0x30000, 0}, {0x40000, 0},
        {0x97FFF, 0}, {0x98000, 1}, {0x1FFFFF, 1}, {0x200000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dirty_ram_is_dirty(c.offset), c.dirty) << std::hex << c.offset;

    // The game text marked after the baseline is dirty again.
    dirty_ram_mark_executable_range(0x40000, 4);
    EXPECT_EQ(dirty_ram_is_dirty(0x40000), 1);
}

TEST_F(CodeValidityTest, InterpreterSwitchesWidenTheDirtySet)
{
    // The pairs sit on both sides of each limit: the first switch takes effect from 0x10000 up,
    // the second from 0x30000 through 0x5AFFF.
    const struct {
        const char* name;
        uint32_t offset;
        int dirty;
    } cases[] = {
        {"PSX_FORCE_INTERP", 0x10000, 1},    {"PSX_FORCE_INTERP", 0xFFFF, 0},
        {"PSX_SHELLWIN_INTERP", 0x30000, 1}, {"PSX_SHELLWIN_INTERP", 0x5AFFF, 1},
        {"PSX_SHELLWIN_INTERP", 0x5B000, 0}, {"PSX_SHELLWIN_INTERP", 0x2FFFF, 0},
    };
    for (const auto& c : cases) {
        for (const char* value : {"1", "0", ""}) {
            SCOPED_TRACE(testing::Message() << c.name << "=" << value << " @" << std::hex << c.offset);
            setenv(c.name, value, 1);
            platform::env_reset_for_tests();
            // Only a value starting with 1 turns a switch on. For the empty string value[0] is the
            // terminator, so the expectation is 0 as it is for "0".
            EXPECT_EQ(dirty_ram_is_dirty(c.offset), value[0] == '1' ? c.dirty : 0);
            unsetenv(c.name);
        }
    }
    platform::env_reset_for_tests();
}

TEST_F(CodeValidityTest, StoresMarkTextPagesOnlyWhenTheyChangeTheImage)
{
    register_text();
    // Writing back what is already there must leave no mark, for a word as for a byte.
    psx_write_word(0x80010100, ram_word(0x10100));
    psx_write_byte(0x80011001, g_psx_ram[0x11001]);
    EXPECT_EQ(modified_word(), 0u);

    // The mark is sticky: the first store changes the page and the second restores it, but bit
    // 0x12 stays set. The checks that follow therefore have to compare bytes instead of relying on
    // the mark.
    uint32_t old = ram_word(0x12000);
    psx_write_word(0x80012000, old ^ 1);
    psx_write_word(0x80012000, old);
    EXPECT_EQ(modified_word(), 1u << 0x12);
    // The page is modified but equal to the image: the range check compares and passes.
    const GameCodeRange range[] = {{0x80012000, 0x100}};
    EXPECT_EQ(dirty_ram_text_native_ok_ranges(range, 1), 1);
    EXPECT_EQ(dirty_ram_text_native_ok(0x12000), 1);
    EXPECT_EQ(dirty_ram_text_diverged_pages(), 0u);
}

TEST_F(CodeValidityTest, SingleEntryCheckComparesAtMost256Bytes)
{
    register_text();
    psx_write_byte(0x80011F00, g_psx_ram[0x11F00] ^ 0xFF);
    EXPECT_EQ(modified_word(), 1u << 0x11);
    // Each refusal adds one to this counter: one at 0x11E80 here, then two more after the page has
    // diverged, which gives blocked + 3 at the end.
    uint64_t blocked = dirty_ram_text_native_blocked();
    EXPECT_EQ(dirty_ram_text_native_ok(0x11000), 1); // 0x11000-0x110FF still equal
    EXPECT_EQ(dirty_ram_text_native_ok(0x11E80), 0); // reaches the changed byte
    EXPECT_EQ(diverged_word(), 1u << 0x11);
    EXPECT_EQ(dirty_ram_text_diverged_pages(), 1u);
    EXPECT_EQ(dirty_ram_text_native_blocked(), blocked + 1);
    // A diverged page stays blocked, even where RAM still equals the image.
    EXPECT_EQ(dirty_ram_text_native_ok(0x11000), 0);
    // RAM equals the image again after this store, but divergence belongs to the page and is not
    // tested anew.
    psx_write_byte(0x80011F00, image[0x1F00]);
    EXPECT_EQ(dirty_ram_text_native_ok(0x11E80), 0);
    EXPECT_EQ(dirty_ram_text_native_blocked(), blocked + 3);
    // Outside the image the dirty rule answers.
    EXPECT_EQ(dirty_ram_text_native_ok(0x14000), 1);
    // 0x98000 is dirty without any mark and so refused; 0x200000 lies outside RAM, is not dirty
    // and passes.
    EXPECT_EQ(dirty_ram_text_native_ok(0x98000), 0);
    EXPECT_EQ(dirty_ram_text_native_ok(0x200000), 1);
}

TEST_F(CodeValidityTest, BlessingReplacementBytesClearsDivergence)
{
    register_text();
    const uint8_t replacement[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    // The four bytes straddle a page boundary, two in page 0x10 and two in page 0x11. Since memcpy
    // bypasses the bus, the explicit mark after it is what makes the checks compare these pages.
    std::memcpy(g_psx_ram + 0x10FFE, replacement, 4); // e.g. text written by translation
    dirty_ram_mark_executable_range(0x10FFE, 4);
    EXPECT_EQ(dirty_ram_text_native_ok(0x10F80), 0);
    EXPECT_EQ(dirty_ram_text_native_ok(0x11000), 0);
    EXPECT_EQ(diverged_word(), (1u << 0x10) | (1u << 0x11));

    // Blessing copies the bytes into the image and lifts the divergence of both pages, so the same
    // two checks now pass.
    dirty_ram_text_bless(0x10FFE, replacement, 4);
    EXPECT_EQ(diverged_word(), 0u);
    EXPECT_EQ(0, std::memcmp(image.data() + 0xFFE, replacement, 4));
    EXPECT_EQ(dirty_ram_text_native_ok(0x10F80), 1);
    EXPECT_EQ(dirty_ram_text_native_ok(0x11000), 1);

    // Only the part inside the image is taken.
    dirty_ram_text_bless(0x12FFE, replacement, 4);
    // 0x12FFE is image offset 0x2FFE and the image ends at 0x3000, so two of the four bytes fit
    // and the other two are dropped.
    EXPECT_EQ(image[0x2FFE], 0xDE);
    EXPECT_EQ(image[0x2FFF], 0xAD);
}

TEST_F(CodeValidityTest, RangeCheckFailuresAndMismatchRecord)
{
    const GameCodeRange ok[] = {{0x80010000, 0x100}};
    uint64_t blocked = dirty_ram_text_native_blocked();
    EXPECT_EQ(dirty_ram_text_native_ok_ranges(ok, 1), 0); // no image: no count
    EXPECT_EQ(dirty_ram_text_native_blocked(), blocked);

    register_text();
    // A range must be non-empty and lie wholly inside the image. 0x80012F00 plus 0x100 ends
    // exactly at 0x80013000 and passes; one byte more fails. With an image registered, each
    // refusal raises the blocked counter.
    const struct {
        GameCodeRange range;
        int ok;
    } shapes[] = {
        {{0x80010000, 0x100}, 1}, {{0x80010000, 0}, 0},      {{0x8000FFFC, 8}, 0},
        {{0x80012F00, 0x100}, 1}, {{0x80012F00, 0x101}, 0}, {{0x80013000, 4}, 0},
    };
    for (const auto& c : shapes) {
        blocked = dirty_ram_text_native_blocked();
        EXPECT_EQ(dirty_ram_text_native_ok_ranges(&c.range, 1), c.ok) << std::hex << c.range.start;
        EXPECT_EQ(dirty_ram_text_native_blocked(), blocked + (c.ok ? 0 : 1));
    }
    EXPECT_EQ(dirty_ram_text_native_ok_ranges(nullptr, 1), 0);

    uint8_t live = image[0x1234] ^ 0x5A;
    psx_write_byte(0x80011234, live);
    // The first range is unchanged, so the failure has to come from the second, whose bytes run
    // from 0x11200 to 0x1127F and include 0x11234.
    const GameCodeRange pair[] = {{0x80010000, 0x100}, {0x80011200, 0x80}};
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(pair, 2, 0), 0);
    uint64_t mismatches = 0;
    TextMismatchStats last{};
    dirty_ram_text_exact_mismatch_stats(&mismatches, &last);
    // The ranges refused above for their shape are not byte mismatches, so the total is one. The
    // record holds RAM offsets, without the 0x80000000 segment.
    EXPECT_EQ(mismatches, 1u);
    EXPECT_EQ(last.range_lo, 0x11200u);
    EXPECT_EQ(last.range_len, 0x80u);
    EXPECT_EQ(last.mismatch, 0x11234u);
    EXPECT_EQ(last.live, live);
    EXPECT_EQ(last.ref, image[0x1234]);
    EXPECT_EQ(diverged_word(), 0u); // the range check marks nothing
}

TEST_F(CodeValidityTest, ForceInterpMakesEveryRangeCompare)
{
    register_text();
    g_psx_ram[0x10010] ^= 1; // changed behind the bus: no mark
    const GameCodeRange range[] = {{0x80010000, 0x40}};
    // The page carries no mark, so the range passes without a byte being compared; the forced
    // interpreter switch takes that shortcut away and the changed byte is found.
    EXPECT_EQ(dirty_ram_text_native_ok_ranges(range, 1), 1);
    setenv("PSX_FORCE_INTERP", "1", 1);
    platform::env_reset_for_tests();
    EXPECT_EQ(dirty_ram_text_native_ok_ranges(range, 1), 0);
}

TEST_F(CodeValidityTest, BitmapWordsForSaveStates)
{
    std::array<uint32_t, 20> words;
    for (uint32_t i = 0; i < words.size(); ++i)
        words[i] = 0x1000 + i;
    uint32_t gen = g_dirty_ram_code_gen;
    // The bitmap has 16 words, so the last four given here have no place in it. The null call with
    // a count of zero keeps the contents but still raises the generation, hence gen + 2.
    dirty_ram_set_bitmap_words(words.data(), 20);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(dirty_ram_get_bitmap_word(i), 0x1000 + i);
    dirty_ram_set_bitmap_words(nullptr, 0);
    EXPECT_EQ(dirty_ram_get_bitmap_word(15), 0x100Fu);
    EXPECT_EQ(g_dirty_ram_code_gen, gen + 2);
}

TEST_F(CodeValidityTest, StoresDropTheInterpreterRecordsOfTheirPage)
{
    g_dirty_ram_exec_page_bitmap[1] = (1u << 0) | (1u << 1); // pages 0x20 and 0x21
    // The PC bitmaps hold one bit per 4-byte instruction: 1024 bits or 32 words for a 4 KB page,
    // so page 0x20 starts at word 0x20 * 32. The store may clear its own page only, which the
    // untouched words of page 0x21 prove.
    for (uint32_t w = 0x20 * 32; w < 0x22 * 32; ++w)
        g_dirty_ram_exec_pc_bitmap[w] = g_dirty_ram_dispatch_pc_bitmap[w] = 0xFFFFFFFF;
    psx_write_half(0x80020ABC, 1);
    EXPECT_EQ(g_dirty_ram_exec_page_bitmap[1], 1u << 1);
    for (uint32_t w = 0x20 * 32; w < 0x21 * 32; ++w) {
        EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[w], 0u);
        EXPECT_EQ(g_dirty_ram_dispatch_pc_bitmap[w], 0u);
    }
    EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x21 * 32], 0xFFFFFFFFu);
    EXPECT_EQ(g_dirty_ram_dispatch_pc_bitmap[0x22 * 32 - 1], 0xFFFFFFFFu);
}

TEST_F(CodeValidityTest, OverlayWatchCountsStoresAndRestoresInvalidate)
{
    overlay_watch_set_range(0x9A000, 0x1800); // pages 0x9A and 0x9B
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9A000, 0x2000), 0u);
    psx_write_word(0x8009A000, 1);
    psx_write_byte(0x8009B7FF, 1);
    // Stores are counted, not changed pages or addresses, so a second store to the same byte
    // counts again.
    psx_write_byte(0x8009B7FF, 2);
    psx_write_word(0x8009C000, 1); // not watched
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9A000, 0x1000), 1u);
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9B000, 0x1000), 2u);
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9C000, 0x1000), 0u);
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9A000, 0), 0u);
    EXPECT_EQ(overlay_watch_pagegen_sum(0x200000, 4), 0u);

    register_text();
    psx_write_byte(0x80010000, image[0] ^ 1);
    EXPECT_EQ(dirty_ram_text_native_ok(0x10000), 0);
    overlay_watch_invalidate_after_ram_restore();
    // The restore adds one to every page of RAM, watched or not: 1 + 2 from the stores plus 2
    // pages gives 5, and all 512 pages plus the 3 stores give the next total.
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9A000, 0x2000), 5u);
    EXPECT_EQ(overlay_watch_pagegen_sum(0, 0x200000), 512u + 3u);
    EXPECT_EQ(modified_word(), 0u);
    EXPECT_EQ(diverged_word(), 0u);
    EXPECT_EQ(dirty_ram_text_diverged_pages(), 0u);

    overlay_watch_clear_range(0x9A000, 0x2000);
    psx_write_word(0x8009A000, 1);
    // Ending the watch keeps the counts so far, one store and one restore, but the store just made
    // is no longer added.
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9A000, 0x1000), 2u);

    // A boot reset clears the records and keeps the image and the overlay watch, which the
    // loader set up before the boot: a store into a watched page still counts after it.
    dirty_ram_mark_executable_range(0x40000, 4);
    overlay_watch_set_range(0x9C000, 4);
    dirty_ram_reset_for_boot();
    EXPECT_EQ(overlay_watch_pagegen_sum(0, 0x200000), 0u);
    psx_write_word(0x8009C000, 2);
    EXPECT_EQ(overlay_watch_pagegen_sum(0x9C000, 0x1000), 1u);
    // Page 0x40 is bit 0 of word 2, so this shows that the mark made before the reset is gone.
    EXPECT_EQ(dirty_ram_get_bitmap_word(2), 0u);
    EXPECT_EQ(dirty_ram_text_image_registered(), 1);
}

} // namespace
