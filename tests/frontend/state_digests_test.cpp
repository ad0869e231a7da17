/*
 * Checks what each netplay digest covers by changing a little state and comparing the values
 * before and after. Core and serial-port digests are also available split into parts, so a
 * difference can be traced to one of them. The tests alter RAM and devices shared by the process,
 * so they put the changed bytes back before moving on.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "core/core.h"
#include "devices/devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

TEST(StateDigests, CoreNeedsAContext)
{
    CoreDigestParts parts;
    // Filling with 0xAB first proves that the call itself writes the zeros.
    std::memset(&parts, 0xAB, sizeof parts);
    netplay_core_digest_parts(nullptr, &parts);
    EXPECT_EQ(parts.cpu_crc | parts.clock_crc | parts.timers_crc | parts.ram_crc | parts.dirty_crc | parts.combined_crc,
              0u);
    EXPECT_EQ(netplay_core_digest(nullptr), 0u);
    EXPECT_EQ(netplay_master_digest(nullptr), 0u);
}

TEST(StateDigests, OneRamByteChangesOnlyRamAndCombined)
{
    CPUState ctx{};
    ctx.pc = 0x80010000;
    CoreDigestParts a, b;
    netplay_core_digest_parts(&ctx, &a);
    memory_get_ram_ptr()[0x1234] ^= 1;
    netplay_core_digest_parts(&ctx, &b);
    // The same XOR a second time restores the byte, so later digests can be compared with a.
    memory_get_ram_ptr()[0x1234] ^= 1;
    EXPECT_NE(a.ram_crc, b.ram_crc);
    EXPECT_NE(a.combined_crc, b.combined_crc);
    EXPECT_EQ(a.cpu_crc, b.cpu_crc);
    EXPECT_EQ(a.clock_crc, b.clock_crc);
    EXPECT_EQ(a.timers_crc, b.timers_crc);
    EXPECT_EQ(a.dirty_crc, b.dirty_crc);
    EXPECT_EQ(netplay_core_digest(&ctx), a.combined_crc);
    ctx.cop0[COP0_EPC] = 4;
    EXPECT_NE(netplay_core_digest(&ctx), a.combined_crc);
}

// A change inside one part of the serial-port snapshot shows in that part only; the
// whole-port digest leaves out the last part.
TEST(StateDigests, SerialPortParts)
{
    sio_init();
    uint32_t ends[5];
    const uint32_t size = sio_snapshot_bytes();
    // The ends are running offsets: part i spans ends[i - 1] up to but not including ends[i], part
    // 0 starts at 0, and the last end equals the total size.
    sio_snapshot_section_ends(ends);
    ASSERT_EQ(ends[4], size);
    EXPECT_EQ(netplay_sio_digest_parts(nullptr), size);
    std::vector<uint8_t> snap(size);
    sio_snapshot_write(snap.data());

    struct Case {
        int part;
        bool whole_changes;
    };
    for (const Case c : {Case{4, false}, Case{2, true}}) {
        SCOPED_TRACE(c.part);
        uint32_t before[5], after[5];
        netplay_sio_digest_parts(before);
        const uint32_t whole = netplay_sio_digest();
        std::vector<uint8_t> changed = snap;
        // Picks the first byte of the part, for example ends[1] for part 2.
        const uint32_t at = c.part ? ends[c.part - 1] : 0;
        ASSERT_LT(at, ends[c.part]);
        changed[at] ^= 1;
        ASSERT_EQ(sio_snapshot_read(changed.data(), changed.size()), 1);
        netplay_sio_digest_parts(after);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(before[i] != after[i], i == c.part) << "part " << i;
        EXPECT_EQ(netplay_sio_digest() != whole, c.whole_changes);
        // Restores the original snapshot so the next case differs from it in its own part only.
        ASSERT_EQ(sio_snapshot_read(snap.data(), snap.size()), 1);
    }
}

TEST(StateDigests, SpuRamSwitch)
{
    spu_init();
    struct Case {
        const char* value;
        bool ram_counts;
    };
    // "10" begins with the same character as "1" but must leave sound RAM counted, so a
    // first-character match is not enough.
    for (const Case c : {Case{"1", false}, Case{"10", true}}) {
        SCOPED_TRACE(c.value);
        setenv("PSX_RB_SPU_DIG_REGS_ONLY", c.value, 1);
        // The reset comes after setenv so that the digests below work from the new value.
        netplay_digest_reset_for_tests();
        ::testing::internal::CaptureStderr();
        const uint32_t spu = netplay_spu_digest(), aux = netplay_aux_digest();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("REGS-ONLY") != std::string::npos, !c.ram_counts);
        spu_get_ram_ptr()[100] ^= 0x5A;
        EXPECT_EQ(netplay_spu_digest() != spu, c.ram_counts);
        EXPECT_EQ(netplay_aux_digest() != aux, c.ram_counts);
        spu_get_ram_ptr()[100] ^= 0x5A;
        EXPECT_EQ(netplay_spu_regs_digest(), netplay_spu_regs_digest());
    }
    unsetenv("PSX_RB_SPU_DIG_REGS_ONLY");
    netplay_digest_reset_for_tests();
}
