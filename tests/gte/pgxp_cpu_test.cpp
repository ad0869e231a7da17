// Precision shadows through CPU arithmetic.
#include "gte/gte.h"
#include "gte/pgxp_internal.h"

#include <gtest/gtest.h>

namespace {

using Corvantis::PGXP::gpr_shadow;

constexpr unsigned ADDIU = 0x09, ORI = 0x0D, LUI = 0x0F, ANDI = 0x0C;
// Funct codes, valid with primary opcode 0 and so passed to rtype(); the row above holds primary
// opcodes for itype().
constexpr unsigned SLL = 0x00, SRA = 0x03, SRL = 0x02, SLLV = 0x04, MFHI = 0x10, MTHI = 0x11, MFLO = 0x12;
constexpr unsigned ADDU = 0x21, SUBU = 0x23, OR = 0x25, AND = 0x24;

// The mask keeps a wide immediate out of the rt field. itype(ADDIU, 8, 9, 0) gives 0x25090000.
uint32_t itype(unsigned op, unsigned rs, unsigned rt, uint32_t imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }
uint32_t rtype(unsigned funct, unsigned rs, unsigned rt, unsigned rd, unsigned shamt = 0)
{
    return rs << 21 | rt << 16 | rd << 11 | shamt << 6 | funct;
}

// A register whose halves carry precise values: x for the low half, y for the high half.
void precise(unsigned r, uint32_t value, int32_t x, int32_t y)
{
    // Flags 3 marks both halves valid, and the current generation keeps the entry live.
    gpr_shadow(r) = PgxpShadow{x, y, 0, 3, value, pgxp_test_generation()};
}

void expect_xy(unsigned r, uint16_t flags, int32_t x, int32_t y, uint32_t value)
{
    const PgxpShadow& s = gpr_shadow(r);
    EXPECT_EQ(s.flags, flags) << "register " << r;
    // Checked for plain shadows too: a result without precision must still be recorded with its
    // value and the current generation.
    EXPECT_EQ(s.generation, pgxp_test_generation());
    EXPECT_EQ(s.value, value);
    // A coordinate counts only when its flag is set, so callers pass 0 for an invalid half.
    if (flags & 1) {
        EXPECT_EQ(s.x, x) << "register " << r;
    }
    if (flags & 2) {
        EXPECT_EQ(s.y, y) << "register " << r;
    }
}

class PgxpCpu : public testing::Test {
protected:
    void SetUp() override
    {
        pgxp_set_enabled(1);
        pgxp_set_cpu_mode(1);
    }
    void TearDown() override
    {
        pgxp_set_cpu_mode(0);
        pgxp_set_enabled(0);
    }
    // For two-register arithmetic a is rs and b is rt; for shifts a is the shifted value and b the
    // variable amount.
    static void alu(uint32_t w, uint32_t result, uint32_t a, uint32_t b = 0) { psx_pgxp_alu(nullptr, w, result, a, b); }
};

// 0x00820041 with X = 0x41.5 and Y = 0x82.25.
constexpr uint32_t V = 0x00820041;
// 65.5 and 130.25 in 16.16; the integer parts equal V's halves 0x0041 and 0x0082.
constexpr int32_t PX = 0x418000, PY = 0x824000;

TEST_F(PgxpCpu, MovesWorkWithoutCpuMode)
{
    pgxp_set_cpu_mode(0);
    precise(8, V, PX, PY);
    alu(itype(ADDIU, 8, 9, 0), V, V);
    expect_xy(9, 3, PX, PY, V);
    alu(rtype(ADDU, 8, 0, 10), V, V, 0);
    expect_xy(10, 3, PX, PY, V);
    alu(rtype(OR, 0, 8, 11), V, 0, V);
    expect_xy(11, 3, PX, PY, V);
    alu(itype(ORI, 8, 12, 0), V, V);
    expect_xy(12, 3, PX, PY, V);
    // Anything else is plain outside CPU mode.
    alu(itype(ADDIU, 8, 13, 4), V + 4, V);
    expect_xy(13, 0, 0, 0, V + 4);
    alu(rtype(MTHI, 8, 0, 0), V, V);
    // Index 32, past the general registers, is the slot that MTHI fills in CPU mode.
    EXPECT_EQ(gpr_shadow(32).flags, 0);
}

// Halves are validated separately: 0x0041 still matches and keeps x, while 0x0082 against 0x0083
// drops y.
TEST_F(PgxpCpu, MoveValidatesAgainstResult)
{
    precise(8, V, PX, PY);
    alu(itype(ADDIU, 8, 9, 0), 0x00830041, 0x00830041);  // high half no longer matches
    expect_xy(9, 1, PX, 0, 0x00830041);
    EXPECT_EQ(gpr_shadow(8).flags, 1);  // the source itself was validated
}

TEST_F(PgxpCpu, AddImmediate)
{
    precise(8, V, PX, PY);
    alu(itype(ADDIU, 8, 8, 8), V + 8, V);
    expect_xy(8, 3, PX + (8 << 16), PY, V + 8);
    // 0x0049 + 0xFFFF overflows 16 bits, but the high half stays 0x0082, so this is no carry and x
    // just loses 1.0.
    alu(itype(ADDIU, 8, 9, 0xFFFF), V + 7, V + 8);  // -1
    expect_xy(9, 3, PX + (7 << 16), PY, V + 7);
    // A carry into the high half leaves a plain shadow.
    precise(8, 0x0001FFFF, PX, PY);
    alu(itype(ADDIU, 8, 9, 1), 0x00020000, 0x0001FFFF);
    expect_xy(9, 0, 0, 0, 0x00020000);
    // Register 0 has no shadow to keep.
    alu(itype(ADDIU, 0, 9, 5), 5, 0);
    expect_xy(9, 0, 0, 0, 5);
    // The destination register 0 is never written.
    const PgxpShadow r0 = gpr_shadow(0);
    alu(itype(ADDIU, 8, 0, 1), 1, 1);
    EXPECT_EQ(0, memcmp(&r0, &gpr_shadow(0), sizeof r0));
}

TEST_F(PgxpCpu, LuiOriAssemble)
{
    // LUI knows both halves exactly: y is the immediate and x is zero, which lets the ORI below
    // fill x.
    alu(itype(LUI, 0, 8, 0x0012), 0x00120000, 0);
    expect_xy(8, 3, 0, 0x12 << 16, 0x00120000);
    alu(itype(ORI, 8, 8, 0x0034), 0x00120034, 0x00120000);
    expect_xy(8, 3, 0x34 << 16, 0x12 << 16, 0x00120034);
    // ORI onto a non-zero low half is plain.
    alu(itype(ORI, 8, 9, 0x0001), 0x00120035, 0x00120034);
    expect_xy(9, 0, 0, 0, 0x00120035);
    alu(itype(ANDI, 8, 9, 0x00FF), 0x34, 0x00120034);
    expect_xy(9, 0, 0, 0, 0x34);
}

TEST_F(PgxpCpu, ShiftsByHalfMoveHalves)
{
    precise(8, 0x00000041, PX, 0);
    alu(rtype(SLL, 0, 8, 9, 16), 0x00410000, 0x00000041);
    expect_xy(9, 3, 0, PX, 0x00410000);
    precise(8, 0xFF820041, PX, static_cast<int32_t>(0xFF824000));
    // The high half moves down into x. 0xFF82 is negative, so the new high half is all ones, an
    // exact -1.0 in y; SRL below gets 0 there instead.
    alu(rtype(SRA, 0, 8, 9, 16), 0xFFFFFF82, 0xFF820041);
    expect_xy(9, 3, static_cast<int32_t>(0xFF824000), static_cast<int32_t>(0xFFFF0000), 0xFFFFFF82);
    alu(rtype(SRL, 0, 8, 10, 16), 0x0000FF82, 0xFF820041);
    expect_xy(10, 3, static_cast<int32_t>(0xFF824000), 0, 0x0000FF82);
    alu(rtype(SLLV, 11, 8, 12), 0x00410000, 0xFF820041, 16 + 32);  // only the low 5 bits count
    expect_xy(12, 3, 0, PX, 0x00410000);
    alu(rtype(SLL, 0, 8, 9, 15), 0x20800000, 0xFF820041);
    expect_xy(9, 0, 0, 0, 0x20800000);
}

TEST_F(PgxpCpu, AddAndSubtractRegisters)
{
    precise(8, V, PX, PY);
    precise(9, 0x00100020, 0x200000, 0x100000);
    alu(rtype(ADDU, 8, 9, 10), V + 0x00100020, V, 0x00100020);
    expect_xy(10, 3, PX + 0x200000, PY + 0x100000, V + 0x00100020);
    alu(rtype(SUBU, 8, 9, 11), V - 0x00100020, V, 0x00100020);
    expect_xy(11, 3, PX - 0x200000, PY - 0x100000, V - 0x00100020);
    // An operand without a shadow contributes its integer halves.
    gpr_shadow(12) = PgxpShadow{0, 0, 0, 0, 0x00030004, 0};
    // r12 has no flags and generation 0, so its value supplies 4.0 and 3.0, and the sum keeps r8's
    // fractions.
    alu(rtype(ADDU, 8, 12, 13), V + 0x00030004, V, 0x00030004);
    expect_xy(13, 3, PX + (4 << 16), PY + (3 << 16), V + 0x00030004);
    // Carries and borrows across the halves leave plain shadows.
    precise(9, 0x0000FFF0, 0, 0);
    // 0x0041 + 0xFFF0 = 0x10031 carries into the high half; the subtraction below borrows from it.
    alu(rtype(ADDU, 8, 9, 10), V + 0xFFF0, V, 0xFFF0);
    expect_xy(10, 0, 0, 0, V + 0xFFF0);
    alu(rtype(SUBU, 8, 9, 10), V - 0xFFF0, V, 0xFFF0);
    expect_xy(10, 0, 0, 0, V - 0xFFF0);
}

TEST_F(PgxpCpu, OrOfDisjointHalves)
{
    precise(8, 0x00000041, PX, 0);
    precise(9, 0x00820000, 0, PY);
    alu(rtype(OR, 8, 9, 10), V, 0x41, 0x00820000);
    expect_xy(10, 3, PX, PY, V);
    alu(rtype(OR, 9, 8, 10), V, 0x00820000, 0x41);
    expect_xy(10, 3, PX, PY, V);
    // A shared bit makes it plain.
    alu(rtype(OR, 8, 8, 10), 0x41, 0x41, 0x41);
    expect_xy(10, 0, 0, 0, 0x41);
    alu(rtype(AND, 8, 9, 10), 0, 0x41, 0x00820000);
    expect_xy(10, 0, 0, 0, 0);
}

TEST_F(PgxpCpu, HiLoMoves)
{
    // 0x18 is the MULT funct code. A multiply leaves HI and LO plain, so the moves below carry no
    // precision.
    psx_pgxp_muldiv(nullptr, 0x18, 0x11, 0x22, 3, 4);
    alu(rtype(MFHI, 0, 0, 9), 0x11, 0x11);
    expect_xy(9, 0, 0, 0, 0x11);
    alu(rtype(MFLO, 0, 0, 9), 0x22, 0x22);
    expect_xy(9, 0, 0, 0, 0x22);
    precise(8, V, PX, PY);
    alu(rtype(MTHI, 8, 0, 0), V, V);
    alu(rtype(MFHI, 0, 0, 10), V, V);
    expect_xy(10, 3, PX, PY, V);
}

} // namespace
