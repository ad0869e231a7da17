/*
 * Checks the fixed-point helpers on edge values: conversions that drop 4, 8, 12 or 16 fraction
 * bits, a product with 8 fraction bits, negations of three widths and a byte mask.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

class FixedPointTest : public ObjectsTest {};

TEST_F(FixedPointTest, ConversionsRoundTowardZero)
{
    struct Case {
        uint32_t entry;
        int32_t in, out;
    };
    // A negative input is negated, shifted and negated back. INT32_MIN negates to itself, shifts
    // to -0x800000 and comes back as +0x800000.
    const Case cases[] = {
        {TO_WHOLE_8, -1, 0},           {TO_WHOLE_8, -255, 0},         {TO_WHOLE_8, -256, -1},
        {TO_WHOLE_8, -257, -1},        {TO_WHOLE_8, 255, 0},          {TO_WHOLE_8, 256, 1},
        {TO_WHOLE_8, 0x7FFFFFFF, 0x7FFFFF},
        {TO_WHOLE_8, INT32_MIN, 0x800000},  // both negations wrap
        {TO_WHOLE_4, -15, 0},          {TO_WHOLE_4, -16, -1},         {TO_WHOLE_4, -17, -1},
        {TO_WHOLE_12, -4095, 0},       {TO_WHOLE_12, -4096, -1},      {TO_WHOLE_12, 8191, 1},
        {TO_WHOLE_16, -65535, 0},      {TO_WHOLE_16, -65536, -1},     {TO_WHOLE_16, 0x7FFFFFFF, 0x7FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.in);
        EXPECT_EQ(static_cast<int32_t>(run(c.entry, static_cast<uint32_t>(c.in))), c.out);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
}

TEST_F(FixedPointTest, ProductWithEightFractionBits)
{
    struct Case {
        int32_t a, b, out;
    };
    // The last case shows the rounding: 0x180 * 0x181 is 0x24180, and dropping 8 bits leaves 0x241
    // before the sign returns. In the case above it, 0x80000000 reads as negative in 32 bits, so
    // two positive factors give a negative result.
    const Case cases[] = {
        {-0x180, 0x200, -0x300},
        {-1, 1, 0},
        {-0x100, -0x100, 0x100},
        {0x10000, 0x8000, -0x800000},  // the product's magnitude reaches 2^31
        {0x180, -0x181, -0x241},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
        EXPECT_EQ(static_cast<int32_t>(run(FIXED_PRODUCT, static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b))),
                  c.out);
    }
}

TEST_F(FixedPointTest, Negations)
{
    struct Case {
        uint32_t entry, in, out;
    };
    // The half version negates the low 16 bits and sign-extends, so 0x8000 yields 0xFFFF8000; the
    // byte version keeps only the low 8 bits, so 0x100 yields 0.
    const Case cases[] = {
        {NEGATE, 1, 0xFFFFFFFF},
        {NEGATE, 0x80000000, 0x80000000},
        {NEGATE_HALF, 1, 0xFFFFFFFF},
        {NEGATE_HALF, 0x8000, 0xFFFF8000},
        {NEGATE_HALF, 0xFFFF8000, 0xFFFF8000},
        {NEGATE_BYTE, 1, 0xFF},
        {NEGATE_BYTE, 0x100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.in);
        EXPECT_EQ(run(c.entry, c.in), c.out);
    }
}

TEST_F(FixedPointTest, TheByteMaskEnteredDirectlyMasksV0)
{
    // This entry takes its input from V0 instead of an argument register, so the test sets the
    // register itself.
    ctx.gpr[psx::V0] = 0x12345;
    ASSERT_EQ(call(LOW_BYTE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x45u);
    EXPECT_EQ(g_psx_last_fn_entry, LOW_BYTE);
}

} // namespace
