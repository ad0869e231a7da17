/*
 * Checks when a kernel entry point in RAM still counts as a copy of its ROM source, and how long
 * that answer is remembered. The fixture sets up a RAM window with four rows, fills it from the
 * ROM pattern and flips one byte, so three rows compare equal and 0x700 differs. The tests query
 * entries, then store through the bus, announce changed ranges or reset. Counters tell a fresh
 * comparison from a remembered one; they are read relative to a base taken in SetUp.
 */
#include "memory_fixture.h"

namespace {

// The window is half-open, 0x400 bytes long. RAM address a pairs with ROM offset ROM_OFF + (a -
// LO), so 0x720 pairs with 0x1E220.
constexpr uint32_t LO = 0x500, HI = 0x900, ROM_OFF = 0x1E000;

// Rows sorted by entry; the first two share one body; the body at 0x800-0x8FF has no row.
constexpr BiosKernelBody BODIES[] = {
    {0x500, 0x500, 0x600},
    {0x540, 0x500, 0x600},
    {0x600, 0x600, 0x700},
    {0x700, 0x700, 0x800},
};

class KernelBlessTest : public MemoryTest {
protected:
    KernelBlessStats base{};

    void SetUp() override
    {
        MemoryTest::SetUp();
        psx_kernel_bless_stats(&base); // the counters survive boots
        // Set after MemoryTest::SetUp, which clears psx_bios_image and the body table before it
        // boots.
        psx_bios_image.kbless_ram_lo = LO;
        psx_bios_image.kbless_ram_hi = HI;
        psx_bios_image.kbless_rom_off = ROM_OFF;
        psx_bios_kernel_bodies = BODIES;
        psx_bios_kernel_body_count = 4;
        // The boot copy of the kernel, with the last body patched.
        for (uint32_t i = 0; i < HI - LO; ++i)
            g_psx_ram[LO + i] = bios_pattern(ROM_OFF + i);
        g_psx_ram[0x720] ^= 0xFF;
    }

    // Row counts as they are, counters since SetUp.
    KernelBlessStats stats() const
    {
        KernelBlessStats s{};
        psx_kernel_bless_stats(&s);
        s.native_hits -= base.native_hits;
        s.verifies -= base.verifies;
        s.invalidations -= base.invalidations;
        return s;
    }
};

TEST_F(KernelBlessTest, VerifiesOncePerRowAndRemembers)
{
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x500), 1);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x500), 1);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x700), 0);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x700), 0);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x504), 0); // inside a body, not an entry
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x900), 0); // past the window
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x4FF), 0);
    KernelBlessStats s = stats();
    EXPECT_EQ(s.entries, 4u);
    EXPECT_EQ(s.clean, 1u);
    EXPECT_EQ(s.mismatch, 1u);
    // One comparison for 0x500 and one for 0x700. The repeats use the stored verdict, and a
    // mismatch is remembered just like a match.
    EXPECT_EQ(s.verifies, 2u);
    EXPECT_EQ(s.native_hits, 2u);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 1); // its own row, compared again
    EXPECT_EQ(stats().verifies, 3u);
    EXPECT_EQ(stats().clean, 2u);
}

TEST_F(KernelBlessTest, StoresDropTheVerdictsOfTheBodiesTheyHit)
{
    for (uint32_t entry : {0x500u, 0x540u, 0x600u})
        ASSERT_EQ(psx_kernel_bless_dispatchable(entry), 1);
    psx_write_byte(0x80000850, 0xAA); // in the window, in no body
    psx_write_byte(0x80000400, 0xAA); // below the window
    EXPECT_EQ(stats().invalidations, 0u);
    EXPECT_EQ(stats().clean, 3u);

    uint8_t old = g_psx_ram[0x5F0];
    // Writes back the value already there, through KSEG1. The store alone drops the verdicts of
    // 0x500 and 0x540, which share the body; 0x600 keeps its own.
    psx_write_byte(0xA00005F0, old);
    KernelBlessStats s = stats();
    EXPECT_EQ(s.invalidations, 2u);
    EXPECT_EQ(s.clean, 1u);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 1);
    EXPECT_EQ(stats().verifies, 4u);
}

TEST_F(KernelBlessTest, ChangedThenRestoredBodyVerifiesAgain)
{
    ASSERT_EQ(psx_kernel_bless_dispatchable(0x600), 1);
    uint32_t word = ram_word(0x640);
    psx_write_word(0x80000640, ~word);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x600), 0);
    // The first half store drops the mismatch verdict; the second finds none left to drop, so the
    // total stays at two.
    psx_write_half(0x80000640, word & 0xFFFF);
    psx_write_half(0x80000642, word >> 16);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x600), 1);
    KernelBlessStats s = stats();
    EXPECT_EQ(s.verifies, 3u);
    EXPECT_EQ(s.invalidations, 2u); // the verified row, then the different one
    EXPECT_EQ(s.native_hits, 2u);
}

TEST_F(KernelBlessTest, RangesAndRestoresDropEveryVerdict)
{
    // Before the first query nothing is armed.
    dirty_ram_mark_executable_range(0x500, 4);
    EXPECT_EQ(stats().invalidations, 0u);

    // An overlap with the window drops both verdicts, even at 0x880 where no body lies. 0x0+0x501
    // just reaches byte 0x500 and 0x0+0x500 stops short. 0x4FF+0xFFFFFFFF would wrap to 0x4FE in
    // 32 bits, yet must still count as an overlap.
    const struct {
        uint32_t offset, length;
        uint64_t dropped;
    } cases[] = {
        {0x880, 0x100, 2}, {0x900, 4, 0}, {0x0, 0x501, 2}, {0x0, 0x500, 0},
        {0x4FF, 0xFFFFFFFF, 2}, {0x600, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.offset << "+" << c.length);
        psx_kernel_bless_dispatchable(0x500);
        psx_kernel_bless_dispatchable(0x700);
        uint64_t before = stats().invalidations;
        psx_kernel_bless_note_range(c.offset, c.length);
        EXPECT_EQ(stats().invalidations, before + c.dropped);
        if (c.dropped) {
            EXPECT_EQ(stats().clean + stats().mismatch, 0u);
        }
    }
    psx_kernel_bless_dispatchable(0x500);
    uint64_t before = stats().invalidations;
    dirty_ram_mark_executable_range(0x8F0, 0x20); // the verified and the different row
    EXPECT_EQ(stats().invalidations, before + 2);

    psx_kernel_bless_dispatchable(0x500);
    overlay_watch_invalidate_after_ram_restore();
    EXPECT_EQ(stats().clean, 0u);
    // The restore clears the verdicts without counting them as invalidations.
    EXPECT_EQ(stats().invalidations, before + 2);
}

TEST_F(KernelBlessTest, SwitchOffOrEmptyWindowAnswersNo)
{
    setenv("PSX_KERNEL_BLESS", "0", 1);
    psx_kernel_bless_reset_for_boot();
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x500), 0);
    EXPECT_EQ(stats().verifies, 0u);
    EXPECT_EQ(stats().native_hits, 0u);

    // The switch is read again after a reset.
    setenv("PSX_KERNEL_BLESS", "1", 1);
    memory_init(bios_path().c_str());
    for (uint32_t i = 0; i < HI - LO; ++i)
        g_psx_ram[LO + i] = bios_pattern(ROM_OFF + i);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x500), 1);

    psx_bios_image.kbless_ram_hi = LO;
    psx_kernel_bless_reset_for_boot();
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x500), 0);
}

TEST_F(KernelBlessTest, WindowBeyondTheRomIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("PSX_KERNEL_BLESS", "0", 1); // checked whether the switch is on or not
    // 0x7FF00 + 0x400 is 0x80300, which is 0x300 past the end of the 0x80000-byte ROM.
    psx_bios_image.kbless_rom_off = 0x7FF00;
    EXPECT_EXIT(psx_kernel_bless_dispatchable(0x500), testing::ExitedWithCode(1),
                "FATAL: psx_bios_image kbless window \\[0x7FF00,\\+0x400\\) exceeds the "
                "524288-byte ROM");
}

} // namespace
