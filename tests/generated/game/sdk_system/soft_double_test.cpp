/*
 * Calls the guest's software double-precision routines and compares raw result bits and overflow
 * reports with worked tables. Operands go in argument registers as low and high words; results
 * come back in V1:V0 or, for the wide routines, in guest RAM. The error routine is stubbed so that
 * a report leaves a record, which the tests that check it clear before each call.
 */
#include "sdk_system_test.h"

#include <bit>
#include <cmath>

namespace {

using namespace sdk_test;

// Results are compared as bit patterns because == on doubles takes +0 and -0 as equal and a NaN as
// unequal to itself.
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }
constexpr uint64_t pair(uint32_t high, uint32_t low) { return uint64_t(high) << 32 | low; }

struct BinaryCase {
    uint64_t x, y, result;
    bool report;
};

class SoftDoubleTest : public SdkTest {
protected:
    std::vector<std::pair<uint32_t, uint32_t>> reports;

    void SetUp() override
    {
        SdkTest::SetUp();
        stub(FP_ERROR, effect([this](CPUState& c) { reports.push_back({c.gpr[psx::A0], c.gpr[psx::A1]}); }, {0}));
    }

    // Passes x in A1:A0 and y in A3:A2 and joins the result from V1:V0. A caller that expects a
    // 32-bit answer keeps the low half.
    uint64_t binary(uint32_t entry, uint64_t x, uint64_t y)
    {
        ctx.gpr[psx::A0] = uint32_t(x);
        ctx.gpr[psx::A1] = uint32_t(x >> 32);
        ctx.gpr[psx::A2] = uint32_t(y);
        ctx.gpr[psx::A3] = uint32_t(y >> 32);
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return pair(ctx.gpr[psx::V1], ctx.gpr[psx::V0]);
    }

    // Checks results bit for bit, then that a marked case made exactly one overflow report under
    // op and an unmarked one made none. With no marked case op goes unread, so the negation table
    // can pass 0.
    void run_cases(uint32_t entry, uint32_t op, std::initializer_list<BinaryCase> cases)
    {
        for (const BinaryCase& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.x << " " << c.y);
            reports.clear();
            EXPECT_EQ(binary(entry, c.x, c.y), c.result);
            if (c.report) {
                // Fatal because the next line reads entry 0; a failure also skips the table's
                // remaining cases.
                ASSERT_EQ(reports.size(), 1u);
                EXPECT_EQ(reports[0], std::make_pair(FP_OVERFLOW, op));
            } else {
                EXPECT_TRUE(reports.empty());
            }
        }
    }

    // A wide routine called with a destination on the stack and the fifth argument at sp+0x10.
    uint64_t wide(uint32_t entry, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t fifth)
    {
        constexpr uint32_t DEST = 0x80096100;
        // A marker in both words, so that a routine that leaves one of them unwritten shows up in
        // the result.
        poke(DEST, 0xDEADBEEF);
        poke(DEST + 4, 0xDEADBEEF);
        poke(STACK + 0x10, fifth);
        ctx.gpr[psx::A0] = DEST;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], DEST);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return pair(peek(DEST + 4), peek(DEST));
    }
};

constexpr uint64_t ONE = 0x3FF0000000000000, MINUS_ONE = 0xBFF0000000000000;
constexpr uint64_t NEG_ZERO = 0x8000000000000000;

TEST_F(SoftDoubleTest, Add)
{
    // Ties round to even. Above 1.0 the step is 2^-52, so adding 3 * 2^-53 lands halfway between
    // steps 1 and 2 and gives 2. Below 1.0 the step is 2^-53, so taking off 1.5 * 2^-54 is 0.75 of
    // a step and rounds to a whole one. The last two rows carry exponent field 0x7FE into 0x7FF,
    // which is reported.
    run_cases(DOUBLE_ADD, FP_OP_ADD,
              {
                  {0, NEG_ZERO, NEG_ZERO, false},                           // x zero: y bit for bit
                  {NEG_ZERO, 0, 0, false},
                  {pair(0x7FF00000, 5), 0, pair(0x7FF00000, 5), false},    // y zero: x bit for bit
                  {pair(0x00000000, 7), NEG_ZERO, pair(0, 7), false},
                  {ONE, MINUS_ONE, 0, false},                              // cancelling: +0
                  {bits(1.5), bits(2.25), bits(3.75), false},
                  {bits(-3.0), bits(1.25), bits(-1.75), false},
                  {ONE, bits(std::ldexp(1.0, -53)), ONE, false},           // tie stays even
                  {ONE, bits(3 * std::ldexp(1.0, -53)), pair(0x3FF00000, 2), false},
                  {ONE, bits(-1.5 * std::ldexp(1.0, -55)), ONE, false},    // gap 55: x unchanged
                  {ONE, bits(-1.5 * std::ldexp(1.0, -54)), pair(0x3FEFFFFF, 0xFFFFFFFF), false},
                  {pair(0x7FE00000, 0), pair(0x7FE00000, 0), pair(0x7FF00000, 0), true},
                  {pair(0xFFE00000, 0), pair(0xFFE00000, 0), pair(0xFFF00000, 0), true},
              });
}

TEST_F(SoftDoubleTest, SubtractAndNegate)
{
    // Subtraction reports its overflow under the addition's operation code. A zero x of either
    // sign gives y with its sign turned.
    run_cases(DOUBLE_SUB, FP_OP_ADD,
              {
                  {pair(0x7FF00000, 9), NEG_ZERO, pair(0x7FF00000, 9), false},
                  {bits(5.0), 0, bits(5.0), false},
                  {0, bits(2.0), bits(-2.0), false},
                  {NEG_ZERO, bits(2.0), bits(-2.0), false},
                  {bits(7.5), bits(7.5), 0, false},
                  {bits(1.0), bits(0.25), bits(0.75), false},
                  {pair(0x7FE00000, 0), pair(0xFFE00000, 0), pair(0x7FF00000, 0), true},
              });
    // Not a plain flip of the sign bit: both zeros come back as +0.
    run_cases(DOUBLE_NEG, 0,
              {
                  {0, 0, 0, false},
                  {NEG_ZERO, 0, 0, false},
                  {ONE, 0, MINUS_ONE, false},
                  {MINUS_ONE, 0, ONE, false},
              });
}

TEST_F(SoftDoubleTest, Multiply)
{
    const uint64_t inf = pair(0x7FF00000, 0);
    // A zero operand gives zero even against infinity, with the sign the two operands make
    // together. In the last row each factor has exponent field 1023 - 600 = 423, so the product's
    // is 423 + 423 - 1023 = -177, and shifting that into place makes the high word 0xF4F00000.
    run_cases(DOUBLE_MUL, FP_OP_MUL,
              {
                  {0, bits(-5.0), NEG_ZERO, false},
                  {NEG_ZERO, bits(-5.0), 0, false},
                  {0, inf, 0, false},
                  {ONE, ONE, ONE, false},                     // shift by 10
                  {bits(1.5), bits(1.5), bits(2.25), false},  // bit 63 set: shift by 11
                  {bits(-3.0), bits(0.5), bits(-1.5), false},
                  {bits(std::ldexp(1.0, 1000)), bits(std::ldexp(1.0, 1000)), inf, true},
                  {bits(-std::ldexp(1.0, 1000)), bits(std::ldexp(1.0, 1000)), pair(0xFFF00000, 0), true},
                  // below the range: a negative exponent spills into the high word, unreported
                  {bits(std::ldexp(1.0, -600)), bits(std::ldexp(1.0, -600)), pair(uint32_t(-177) << 20, 0), false},
              });
}

TEST_F(SoftDoubleTest, WideRoutines)
{
    // Operands are passed low word first: a1 and a2 form one, a3 and the stack word the other.
    // This sum wraps past 64 bits to 0.
    EXPECT_EQ(wide(WIDE_ADD, 0xFFFFFFFF, 0xFFFFFFFF, 1, 0), 0u);
    EXPECT_EQ(wide(WIDE_ADD, 0x0000FFFF, 1, 0x00000001, 2), pair(3, 0x00010000));
    // For the shifts a1 picks the direction, 0 for left and 1 for right; a2 and a3 hold the value
    // and the stack word the count. The arithmetic form copies the sign in from the top, the
    // logical form zeros.
    EXPECT_EQ(wide(WIDE_SHIFT_ARITH, 1, 0, 0x80000000, 4), pair(0xF8000000, 0));
    EXPECT_EQ(wide(WIDE_SHIFT_LOGICAL, 1, 0, 0x80000000, 4), pair(0x08000000, 0));
    EXPECT_EQ(wide(WIDE_SHIFT_ARITH, 0, 0x80000001, 0x1, 1), pair(0x3, 0x00000002));
    EXPECT_EQ(wide(WIDE_SHIFT_LOGICAL, 1, 0x1, 0x3, 1), pair(0x1, 0x80000000));
    // A count of 0, and in the next check a count of -1, gives the value back unchanged.
    EXPECT_EQ(wide(WIDE_SHIFT_ARITH, 0, 0x1234, 0x5678, 0), pair(0x5678, 0x1234));
    EXPECT_EQ(wide(WIDE_SHIFT_LOGICAL, 1, 0x1234, 0x5678, 0xFFFFFFFF), pair(0x5678, 0x1234));
    EXPECT_EQ(wide(WIDE_NEGATE, 1, 0, 0, 0), pair(0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_EQ(wide(WIDE_NEGATE, 0, 0, 0, 0), 0u);
    // The product is unsigned; taken as signed, -1 * -1 would give 1.
    EXPECT_EQ(wide(WIDE_MUL32, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0), pair(0xFFFFFFFE, 0x00000001));
    EXPECT_EQ(wide(WIDE_MUL32, 0x00012345, 0x00010000, 0, 0), pair(0x1, 0x23450000));
}

TEST_F(SoftDoubleTest, TheEmptyRoutinesChangeNothing)
{
    for (uint32_t entry : {DOUBLE_EMPTY_1, DOUBLE_EMPTY_2}) {
        // Each register gets its own pattern, so a swap shows as well as a change. SP and RA are
        // left out because the call itself uses them.
        for (uint32_t r = 1; r < 32; ++r)
            if (r != psx::SP && r != psx::RA)
                ctx.gpr[r] = r * 0x01010101;
        snapshot_ram();
        ASSERT_EQ(call(entry), Outcome::RETURNED);
        expect_only_changed({});
        for (uint32_t r = 1; r < 32; ++r)
            if (r != psx::SP && r != psx::RA) {
                EXPECT_EQ(ctx.gpr[r], r * 0x01010101) << r;
            }
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

struct ToIntCase {
    uint64_t x;
    uint32_t result;
    bool report;
};

TEST_F(SoftDoubleTest, DoubleToInt)
{
    // The fraction is cut off towards zero, so -2.5 gives -2. Values beyond the range clamp to the
    // nearer limit and are reported. -2147483648.0 is reported too, although its result is exact.
    // Negative zero gives 0x80000000 without a report, while -0.5 gives 0.
    const ToIntCase cases[] = {
        {bits(2.5), 2, false},
        {bits(-2.5), 0xFFFFFFFE, false},
        {bits(0.999), 0, false},
        {bits(-0.5), 0, false},
        {bits(1e-300), 0, false},
        {bits(2147483647.9), 0x7FFFFFFF, false},
        {bits(2147483648.0), 0x7FFFFFFF, true},
        {bits(-2147483648.0), 0x80000000, true},
        {bits(-2147483647.0), 0x80000001, false},
        {0, 0, false},
        {NEG_ZERO, 0x80000000, false},
        {pair(0x7FF00000, 0), 0x7FFFFFFF, true},
        {pair(0xFFF00000, 0), 0x80000000, true},
        {bits(100.0), 100, false},
    };
    for (const ToIntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.x);
        reports.clear();
        ctx.gpr[psx::A0] = uint32_t(c.x);
        ctx.gpr[psx::A1] = uint32_t(c.x >> 32);
        ASSERT_EQ(call(DOUBLE_TO_INT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result);
        EXPECT_EQ(reports.size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(reports[0], std::make_pair(FP_OVERFLOW, FP_OP_TO_INT));
        }
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(SoftDoubleTest, IntToDouble)
{
    const std::pair<int32_t, double> cases[] = {
        {1, 1.0}, {-1, -1.0}, {3, 3.0}, {0x00FFFFFF, 16777215.0}, {0x01000000, 16777216.0},
        {0x40000000, 1073741824.0}, {0x7FFFFFFF, 2147483647.0}, {-0x7FFFFFFF, -2147483647.0}, {-100, -100.0},
    };
    for (auto [n, d] : cases) {
        SCOPED_TRACE(n);
        ctx.gpr[psx::A0] = uint32_t(n);
        ASSERT_EQ(call(INT_TO_DOUBLE), Outcome::RETURNED);
        EXPECT_EQ(pair(ctx.gpr[psx::V1], ctx.gpr[psx::V0]), bits(d));
    }
    ctx.gpr[psx::A0] = 0;
    ASSERT_EQ(call(INT_TO_DOUBLE), Outcome::RETURNED);
    EXPECT_EQ(pair(ctx.gpr[psx::V1], ctx.gpr[psx::V0]), 0u);
}

// 0x80000000 stays negative after its negation and shifts to 0: the loop never ends.
TEST_F(SoftDoubleTest, IntToDoubleOfTheMostNegativeValueRunsUntilTheCycleGuard)
{
    // Bounds the endless loop: once the budget is spent, call comes back with RUNAWAY instead of
    // RETURNED.
    cycle_budget = 200000;
    ctx.gpr[psx::A0] = 0x80000000;
    EXPECT_EQ(call(INT_TO_DOUBLE), Outcome::RUNAWAY);
}

struct CompareCase {
    double x, y;
    uint32_t less, greater;
};

TEST_F(SoftDoubleTest, Comparisons)
{
    // A true less is -1 and a true greater is 1. The two zeros compare equal in either order, and
    // 1.0 differs from 1.0 + 2^-52 in the lowest bit of the low word alone, so comparing high
    // words is not enough.
    const CompareCase cases[] = {
        {1.0, 2.0, 0xFFFFFFFF, 0}, {2.0, 1.0, 0, 1},   {-1.0, 1.0, 0xFFFFFFFF, 0}, {1.0, -1.0, 0, 1},
        {-2.0, -1.0, 0xFFFFFFFF, 0}, {-1.0, -2.0, 0, 1}, {3.5, 3.5, 0, 0},         {0.0, -0.0, 0, 0},
        {-0.0, 0.0, 0, 0},          {-0.0, 1.0, 0xFFFFFFFF, 0}, {0.0, -1.0, 0, 1},
        {1.0, 1.0 + std::ldexp(1.0, -52), 0xFFFFFFFF, 0}, {1.0 + std::ldexp(1.0, -52), 1.0, 0, 1},
        {1.5, 1.25, 0, 1},          {-1.5, -1.25, 0xFFFFFFFF, 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        // The cast drops V1, as the answer is the single word in V0.
        EXPECT_EQ(uint32_t(binary(DOUBLE_LESS, bits(c.x), bits(c.y))), c.less);
        EXPECT_EQ(uint32_t(binary(DOUBLE_GREATER, bits(c.x), bits(c.y))), c.greater);
        EXPECT_EQ(uint32_t(binary(DOUBLE_GREATER_2, bits(c.x), bits(c.y))), c.greater);
    }
}

} // namespace
