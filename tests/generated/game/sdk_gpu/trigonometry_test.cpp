/*
 * Checks table-driven sine, cosine and arctangent, with a full turn being 4096 steps. The fixture
 * fills both tables with simple formulas, and the expected results are written in terms of those,
 * so a failure points to a wrong index, sign or quadrant. Registers other than the result are
 * checked as well.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t SINE_TABLE = 0x80074BB0, ARCTAN_TABLE = 0x800793D0;
constexpr uint32_t SINE = 0x800677EC, COSINE = 0x800678BC, ARCTAN = 0x80067DAC;

// Synthetic tables: distinct entries, so each case names the entry it reads.
int32_t T(int32_t i) { return 3 * i + 1; }
int32_t A(int32_t i) { return i / 2 + 7; }

class TrigonometryTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The bound is inclusive because entry 0x400, a quarter turn or a ratio of 1, is read too.
        for (int32_t i = 0; i <= 0x400; ++i) {
            poke_half(SINE_TABLE + 2 * i, uint32_t(T(i)) & 0xFFFF);
            poke_half(ARCTAN_TABLE + 2 * i, uint32_t(A(i)) & 0xFFFF);
        }
    }
};

// One quarter wave serves all four: 0x600 mirrors to entry 0x200, and 0x923 gives minus entry
// 0x123. Negative angles are negated first; INT32_MIN stays itself and reduces to 0, yet keeps the
// sign change.
TEST_F(TrigonometryTest, SineAndCosine)
{
    struct Case {
        uint32_t entry;
        int32_t angle, value;
        uint32_t reduced;
    } cases[] = {
        {SINE, 0, T(0), 0},           {SINE, 0x400, T(0x400), 0x400}, {SINE, 0x800, T(0), 0x800},
        {SINE, 0xC00, -T(0x400), 0xC00}, {SINE, 0x1000, T(0), 0},    {SINE, -0x400, -T(0x400), 0x400},
        {SINE, -1, -T(1), 1},          {SINE, INT32_MIN, -T(0), 0},   {SINE, 0x600, T(0x200), 0x600},
        {SINE, 0x923, -T(0x123), 0x923}, {SINE, 0xE00, -T(0x200), 0xE00},
        {COSINE, 0, T(0x400), 0},      {COSINE, 0x400, T(0), 0x400},   {COSINE, 0x800, -T(0x400), 0x800},
        {COSINE, 0xC00, -T(0), 0xC00}, {COSINE, 0xFFF, T(0x3FF), 0xFFF}, {COSINE, -0x123, T(0x400 - 0x123), 0x123},
        {COSINE, 0x600, -T(0x200), 0x600}, {COSINE, 0xA00, -T(0x200), 0xA00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.angle);
        EXPECT_EQ(int32_t(run(c.entry, {uint32_t(c.angle)})), c.value);
        EXPECT_EQ(ctx.gpr[psx::A0], c.reduced);
    }
}

// The smaller magnitude times 1024 over the larger is the index: 3 * 1024 / 1000 = 3. Steeper
// slopes use 1024 minus the entry, negative x then subtracts from 2048, and negative y negates
// last. For large inputs the divisor is scaled down instead, as 0x200000 << 10 would overflow:
// 0x200000 / (0x300000 >> 10) = 682.
TEST_F(TrigonometryTest, Arctangent)
{
    struct Case {
        int32_t y, x, angle;
    } cases[] = {
        {0, 5, A(0)},
        {0, -5, 2048 - A(0)},
        {5, 0, 1024 - A(0)},
        {-5, 0, -(1024 - A(0))},
        {7, 7, 1024 - A(0x400)},
        {-7, -7, -(1024 + A(0x400))},
        {3, 1000, A(3)},
        {1000, 3, 1024 - A(3)},
        {0x7FFFFFFE, 0x7FFFFFFF, A(0x400)},
        {0x200000, 0x300000, A(682)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_EQ(int32_t(run(ARCTAN, {uint32_t(c.y), uint32_t(c.x)})), c.angle);
        EXPECT_EQ(int32_t(ctx.gpr[psx::V1]), c.angle);
    }
    // With both inputs 0 the result is 0 and V1 is left untouched, unlike in the cases above.
    ctx.gpr[psx::V1] = 0x1234;
    EXPECT_EQ(run(ARCTAN, {0, 0}), 0u);
    EXPECT_EQ(ctx.gpr[psx::V1], 0x1234u);
}

TEST_F(TrigonometryTest, ArctangentOfTheMostNegativeValueDividesByZero)
{
    // |-0x80000000| does not fit: (y, 0) divides 0 by 0, whose quotient -1 reads the entry
    // before the table.
    poke_half(ARCTAN_TABLE - 2, 0x55);
    EXPECT_EQ(run(ARCTAN, {0x80000000, 0}), uint32_t(-0x55));
    EXPECT_EQ(run(ARCTAN, {0, 0x80000000}), uint32_t(2048 - (1024 - 0x55)));
}

} // namespace
