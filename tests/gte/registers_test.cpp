// Register file: canonical read forms, write side effects, FIFOs and the unpacked transfers.
#include "gte/gte.h"

#include <gtest/gtest.h>

namespace {

using Corvantis::GTE::GTEState;

// Checks the GTE data and control registers through raw CPUState words, the gte_read and gte_write
// calls, and the unpacked GTEState transfers. Stored words may carry stray upper bits; a read
// returns the canonical form, and a write stores it and tidies the other registers too, except
// FLAG. Some writes reach further: IR and IRGB refresh the packed colour, LZCS sets its bit count,
// and SXYP pushes the screen FIFO. Each test starts from a zeroed state, so none depends on
// another.
struct ReadCase {
    unsigned n;
    uint32_t stored;
    uint32_t read;
};

TEST(GteRegisters, DataReadFormsFromNonCanonicalWords)
{
    const ReadCase cases[] = {
        {1, 0xFFFF8000, 0x00008000},  // VZ0 zero-extended
        {3, 0x12345678, 0x00005678},  // VZ1
        {7, 0xABCD1234, 0x00001234},  // OTZ
        {8, 0x0000FFFF, 0xFFFFFFFF},  // IR0 sign-extended
        {11, 0x00018000, 0xFFFF8000}, // IR3
        {16, 0xFFFFFFFF, 0x0000FFFF}, // SZ0
        {19, 0x80000001, 0x00000001}, // SZ3
        {23, 0x12345678, 0},          // RES1
        {0, 0xDEADBEEF, 0xDEADBEEF},  // plain word
        {24, 0x80000000, 0x80000000}, // MAC0
    };
    for (const ReadCase& c : cases) {
        CPUState cpu{};
        // Planted directly, past the write path, so the extension has to happen in the read:
        // 0x00018000 in IR3 loses bit 16 and sign-extends 0x8000 to 0xFFFF8000.
        cpu.gte_data[c.n] = c.stored;
        EXPECT_EQ(gte_read_data(&cpu, c.n), c.read) << "register " << c.n;
    }
}

TEST(GteRegisters, ControlReadForms)
{
    // Registers 4, 12, 20 and 26 zero-extend their low half, while 27, 29 and 30 sign-extend it. 5
    // and 31 come back whole, so reading FLAG does not apply the mask that a write does.
    const ReadCase cases[] = {
        {4, 0xFFFF8000, 0x00008000},  {12, 0x12348001, 0x00008001}, {20, 0xFFFFFFFF, 0x0000FFFF},
        {26, 0xFFFF8000, 0x00008000}, {27, 0x00008000, 0xFFFF8000}, {29, 0x0001FFFF, 0xFFFFFFFF},
        {30, 0x00007FFF, 0x00007FFF}, {31, 0x80001234, 0x80001234}, {5, 0x80000000, 0x80000000},
    };
    for (const ReadCase& c : cases) {
        CPUState cpu{};
        cpu.gte_ctrl[c.n] = c.stored;
        EXPECT_EQ(gte_read_ctrl(&cpu, c.n), c.read) << "register " << c.n;
    }
}

TEST(GteRegisters, ExtensionOnWrite)
{
    CPUState cpu{};
    gte_write_data(&cpu, 1, 0xFFFF8000);
    EXPECT_EQ(cpu.gte_data[1], 0x00008000u);
    EXPECT_EQ(gte_read_data(&cpu, 1), 0x00008000u);
    gte_write_data(&cpu, 9, 0xFFFF);
    EXPECT_EQ(cpu.gte_data[9], 0xFFFFFFFFu);
    gte_write_ctrl(&cpu, 26, 0xFFFF8000);
    EXPECT_EQ(cpu.gte_ctrl[26], 0x00008000u);
    gte_write_ctrl(&cpu, 27, 0x8000);
    EXPECT_EQ(cpu.gte_ctrl[27], 0xFFFF8000u);
    gte_write_ctrl(&cpu, 31, 0xFFFFFFFF);
    // The write keeps bits 12 to 30 of the all-ones word.
    EXPECT_EQ(gte_read_ctrl(&cpu, 31), 0x7FFFF000u);
    gte_write_data(&cpu, 23, 0x1234);
    EXPECT_EQ(gte_read_data(&cpu, 23), 0u);
    EXPECT_EQ(cpu.gte_data[23], 0u);
}

TEST(GteRegisters, OrgbPackingFromIr)
{
    struct Case {
        uint32_t ir1;
        uint32_t red;
    } const cases[] = {{0xFFFF, 0}, {0x0F80, 31}, {0x7FFF, 31}, {0x0080, 1}, {0x007F, 0}, {0, 0}};
    // Each IR is shifted right by 7 and clamped to 0..31: 0x0F80 gives 31, 0x7FFF gives 255 and
    // clamps to 31, 0x007F gives 0, and 0xFFFF is -1 and clamps to 0.
    for (const Case& c : cases) {
        CPUState cpu{};
        gte_write_data(&cpu, 9, c.ir1);
        EXPECT_EQ(gte_read_data(&cpu, 29) & 0x1F, c.red) << std::hex << c.ir1;
        EXPECT_EQ(cpu.gte_data[28], cpu.gte_data[29]);
        EXPECT_EQ(cpu.gte_data[29] & 0x1F, c.red);
    }
}

TEST(GteRegisters, IrgbWriteSetsIrAndOrgb)
{
    CPUState cpu{};
    gte_write_data(&cpu, 28, 0xFFFFFFFF);
    // Each 5-bit field is shifted left by 7, so 31 becomes 0x0F80. Bit 15 belongs to no field and
    // is dropped from the packed word.
    EXPECT_EQ(cpu.gte_data[9], 0x0F80u);
    EXPECT_EQ(cpu.gte_data[10], 0x0F80u);
    EXPECT_EQ(cpu.gte_data[11], 0x0F80u);
    EXPECT_EQ(cpu.gte_data[28], 0x7FFFu);
    EXPECT_EQ(cpu.gte_data[29], 0x7FFFu);

    // Red in the lowest field goes to IR1, green to IR2 and blue to IR3; three different values
    // would expose a swapped order.
    gte_write_data(&cpu, 28, (3 << 10) | (2 << 5) | 1);
    EXPECT_EQ(cpu.gte_data[9], 1u << 7);
    EXPECT_EQ(cpu.gte_data[10], 2u << 7);
    EXPECT_EQ(cpu.gte_data[11], 3u << 7);
}

TEST(GteRegisters, OrgbWriteKeepsPacking)
{
    CPUState cpu{};
    gte_write_data(&cpu, 9, 0x200);   // 4
    gte_write_data(&cpu, 10, 0x300);  // 6
    gte_write_data(&cpu, 11, 0x8000); // negative: 0
    const uint32_t packing = 4 | 6 << 5;
    // ORGB cannot be written: the value is dropped, and both colour registers keep the packing of
    // the IRs, 0x200 >> 7 = 4 and 0x300 >> 7 = 6.
    gte_write_data(&cpu, 29, 0x7FFF);
    EXPECT_EQ(cpu.gte_data[29], packing);
    EXPECT_EQ(cpu.gte_data[28], packing);
    EXPECT_EQ(gte_read_data(&cpu, 28), packing);
}

TEST(GteRegisters, LeadingBitCount)
{
    // LZCR counts the leading bits that equal the sign bit, so ones count for negative words:
    // 0xFFFE0000 has 15 of them, and a word of all zeros or all ones gives 32.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 32}, {0xFFFFFFFF, 32}, {1, 31}, {0x80000000, 1}, {0xC0000000, 2}, {0x7FFFFFFF, 1},
        {0x00010000, 15}, {0xFFFE0000, 15},
    };
    for (auto [lzcs, lzcr] : cases) {
        CPUState cpu{};
        gte_write_data(&cpu, 30, lzcs);
        EXPECT_EQ(cpu.gte_data[31], lzcr) << std::hex << lzcs;
        EXPECT_EQ(gte_read_data(&cpu, 31), lzcr);
        gte_write_data(&cpu, 31, 5);  // dropped
        EXPECT_EQ(gte_read_data(&cpu, 31), lzcr);
    }
}

TEST(GteRegisters, ScreenFifoWrites)
{
    CPUState cpu{};
    cpu.gte_data[12] = 0x11;
    cpu.gte_data[13] = 0x22;
    cpu.gte_data[14] = 0x33;
    cpu.gte_data[15] = 0x33;
    // Writing SXYP drops the oldest entry and moves the others down, while the direct write to
    // SXY2 below replaces it without a push. In both cases SXYP mirrors SXY2.
    gte_write_data(&cpu, 15, 0x44);
    EXPECT_EQ(cpu.gte_data[12], 0x22u);
    EXPECT_EQ(cpu.gte_data[13], 0x33u);
    EXPECT_EQ(cpu.gte_data[14], 0x44u);
    EXPECT_EQ(cpu.gte_data[15], 0x44u);
    gte_write_data(&cpu, 14, 0x55);
    EXPECT_EQ(cpu.gte_data[12], 0x22u);
    EXPECT_EQ(cpu.gte_data[13], 0x33u);
    EXPECT_EQ(cpu.gte_data[14], 0x55u);
    EXPECT_EQ(gte_read_data(&cpu, 15), 0x55u);
}

TEST(GteRegisters, RegisterNumberUsesLowEightBits)
{
    CPUState cpu{};
    cpu.gte_data[5] = 0xFFFF1234;
    EXPECT_EQ(gte_read_data(&cpu, 0x105), 0x1234u);
    // These numbers survive the 8-bit mask but name no register, so reads give 0 and writes are
    // ignored. Register 5 still holds a non-canonical word, so the comparisons also show that an
    // ignored write tidies nothing.
    for (unsigned n : {32u, 100u, 255u}) {
        const CPUState before = cpu;
        EXPECT_EQ(gte_read_data(&cpu, n), 0u);
        EXPECT_EQ(gte_read_ctrl(&cpu, n), 0u);
        gte_write_data(&cpu, n, 0xFFFFFFFF);
        gte_write_ctrl(&cpu, n, 0xFFFFFFFF);
        EXPECT_EQ(0, memcmp(before.gte_data, cpu.gte_data, sizeof cpu.gte_data));
        EXPECT_EQ(0, memcmp(before.gte_ctrl, cpu.gte_ctrl, sizeof cpu.gte_ctrl));
    }
    gte_write_ctrl(&cpu, 0x11A, 0x8000);  // 0x1A = 26, H
    EXPECT_EQ(cpu.gte_ctrl[26], 0x8000u);
}

TEST(GteRegisters, WriteCanonicalizesWholeFile)
{
    CPUState cpu{};
    cpu.gte_data[1] = 0xFFFF8000;
    cpu.gte_data[10] = 0x00018000;
    cpu.gte_data[15] = 0x99;
    cpu.gte_data[23] = 7;
    cpu.gte_ctrl[27] = 0x8000;
    cpu.gte_ctrl[31] = 0xFFFFFFFF;  // FLAG is left alone
    // Register 0 is unrelated to the words planted above; any valid write has to leave the rest of
    // the file canonical.
    gte_write_data(&cpu, 0, 0x12345678);
    EXPECT_EQ(cpu.gte_data[1], 0x8000u);
    EXPECT_EQ(cpu.gte_data[10], 0xFFFF8000u);
    EXPECT_EQ(cpu.gte_data[15], cpu.gte_data[14]);
    EXPECT_EQ(cpu.gte_data[23], 0u);
    EXPECT_EQ(cpu.gte_ctrl[27], 0xFFFF8000u);
    EXPECT_EQ(cpu.gte_ctrl[31], 0xFFFFFFFFu);
}

TEST(GteRegisters, CanonicalizeAfterRestore)
{
    CPUState cpu{};
    for (unsigned n = 0; n < 32; ++n) {
        // The base has bit 15 set and a non-zero upper half, so both sign and zero extension must
        // change the stored word.
        cpu.gte_data[n] = 0x8765C321 + n;
        cpu.gte_ctrl[n] = 0x8765C321 + n;
    }
    gte_canonicalize_cpu_state(&cpu);
    for (unsigned n = 0; n < 32; ++n)
        EXPECT_EQ(cpu.gte_data[n], gte_read_data(&cpu, n)) << "data " << n;
    // Stops before register 31, since FLAG is not part of this check.
    for (unsigned n = 0; n < 31; ++n)
        EXPECT_EQ(cpu.gte_ctrl[n], gte_read_ctrl(&cpu, n)) << "control " << n;
    EXPECT_EQ(cpu.gte_data[28], cpu.gte_data[29]);
    EXPECT_EQ(cpu.gte_data[31], 1u);  // LZCS 0x8765C33F: one leading 1
}

TEST(GteRegisters, UnpackedTransfers)
{
    GTEState s{};
    Corvantis::GTE::gte_mtc2(&s, 1, 0xFFFF8000);
    EXPECT_EQ(Corvantis::GTE::gte_mfc2(&s, 1), 0x8000u);
    Corvantis::GTE::gte_mtc2(&s, 28, 0xFFFFFFFF);
    EXPECT_EQ(s.IR1, 0x0F80);
    EXPECT_EQ(Corvantis::GTE::gte_mfc2(&s, 29), 0x7FFFu);
    Corvantis::GTE::gte_mtc2(&s, 30, 1);
    EXPECT_EQ(s.LZCR, 31u);
    Corvantis::GTE::gte_mtc2(&s, 31, 7);
    EXPECT_EQ(s.LZCR, 31u);
    s.SXY1 = 0x22;
    // SXY2 and SXYP are set together because SXYP mirrors the newest entry.
    s.SXY2 = s.SXYP = 0x33;
    Corvantis::GTE::gte_mtc2(&s, 15, 0x44);
    EXPECT_EQ(s.SXY0, 0x22u);
    EXPECT_EQ(s.SXY2, 0x44u);
    EXPECT_EQ(s.SXYP, 0x44u);
    Corvantis::GTE::gte_mtc2(&s, 23, 5);
    EXPECT_EQ(Corvantis::GTE::gte_mfc2(&s, 23), 0u);
    Corvantis::GTE::gte_ctc2(&s, 31, 0xFFFFFFFF);
    EXPECT_EQ(s.FLAG, 0x7FFFF000u);
    Corvantis::GTE::gte_ctc2(&s, 27, 0x8000);
    EXPECT_EQ(Corvantis::GTE::gte_cfc2(&s, 27), 0xFFFF8000u);
    Corvantis::GTE::gte_ctc2(&s, 4, 0xFFFF9000);
    // Control register 4 is the last of the nine matrix elements. It is held as a signed number,
    // -28672 here, yet reads back zero-extended as 0x9000.
    EXPECT_EQ(s.RT[8], static_cast<int16_t>(0x9000));
    EXPECT_EQ(Corvantis::GTE::gte_cfc2(&s, 4), 0x9000u);
}

} // namespace
