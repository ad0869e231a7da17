// Fixed-point matrix product, scale, transform, depth row, and the vertex output.
#include "shell_rig.h"

#include <array>

namespace {

using namespace shell_test;

constexpr uint32_t PRODUCT = 0x80031FA8, SCALE = 0x80032328, TRANSFORM = 0x80032470, DEPTH = 0x800325B0,
                   VERTEX = 0x80031BDC;
constexpr uint32_t MA = 0x80046000, MB = 0x80046040, MP = 0x80046080, VEC = 0x800460C0, OUT = 0x800460D0;

using Matrix = std::array<uint32_t, 9>;

// Product of two signed 8.24 numbers, cut to the low 32 bits and rounded down: 1.5 * -1,
// 0x01800000 * 0xFF000000, gives 0xFE800000. The shift is on an unsigned value, but the kept bits
// 24 to 55 are the same as with a signed shift.
uint32_t fx(uint32_t a, uint32_t b)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(int64_t(int32_t(a)) * int32_t(b)) >> 24);
}

// Values with signs, fractions and products past 32 bits.
const Matrix A = {0x01000000, 0xFF800000, 0x00123456, 0x7FFFFFFF, 0x80000000, 0x00000001,
                  0xFEDCBA98, 0x00C00000, 0x05000000};
const Matrix B = {0x00800000, 0x01000000, 0xF0000000, 0x00000100, 0x3FFFFFFF, 0xFFFFFFFF,
                  0x01800000, 0xFF000000, 0x00400000};

class ShellMaths : public ShellTest {
protected:
    void put(uint32_t address, const Matrix& m)
    {
        for (int k = 0; k < 9; ++k)
            poke(address + 4 * k, m[k]);
    }
    Matrix get(uint32_t address) const
    {
        Matrix m{};
        for (int k = 0; k < 9; ++k)
            m[k] = peek(address + 4 * k);
        return m;
    }
    // Each term is shifted down before the sum, and the sum wraps at 32 bits. Shifting the 64-bit
    // sum once instead would differ in the last bit: two terms of half a unit give 0 here, not 1.
    static Matrix product(const Matrix& a, const Matrix& b)   // b x a
    {
        Matrix p{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p[3 * i + j] = fx(b[3 * i], a[j]) + fx(b[3 * i + 1], a[3 + j]) + fx(b[3 * i + 2], a[6 + j]);
        return p;
    }
};

TEST_F(ShellMaths, ProductIsBTimesAAndMayOverwriteItsInput)
{
    put(MA, A);
    put(MB, B);
    // Marks s0 to s6, which a routine must hand back unchanged, so that a register not restored
    // shows up by number.
    for (uint32_t r = 16; r <= 22; ++r)
        ctx.gpr[r] = 0x5000 + r;
    const uint32_t sp = ctx.gpr[29];
    ASSERT_EQ(run(PRODUCT, {MA, MB, MP}), Outcome::RETURNED);
    EXPECT_EQ(get(MP), product(A, B));
    EXPECT_EQ(get(MA), A);
    for (uint32_t r = 16; r <= 22; ++r)
        EXPECT_EQ(ctx.gpr[r], 0x5000 + r) << "s" << r - 16;
    // The calling convention lets a routine destroy a2; this one keeps it, and the test holds it
    // to that.
    EXPECT_EQ(ctx.gpr[6], MP);
    EXPECT_EQ(ctx.gpr[29], sp);

    // With the result laid over an input, a word stored too early would spoil the later sums, so
    // both inputs are tried as the target. The first run destroys A in MA, hence the second put;
    // MB still holds B at that point.
    ASSERT_EQ(run(PRODUCT, {MA, MB, MA}), Outcome::RETURNED);
    EXPECT_EQ(get(MA), product(A, B));
    put(MA, A);
    ASSERT_EQ(run(PRODUCT, {MA, MB, MB}), Outcome::RETURNED);
    EXPECT_EQ(get(MB), product(A, B));
}

TEST_F(ShellMaths, ScaleEachWordInPlace)
{
    put(MA, A);
    snapshot_ram();
    ASSERT_EQ(run(SCALE, {MA, 0x01947AE1}), Outcome::RETURNED);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(peek(MA + 4 * k), fx(A[k], 0x01947AE1)) << k;
    // Nine words are 36 bytes. Nothing else in RAM may change, the stack included.
    expect_only_changed({{MA, 36}});
    EXPECT_EQ(ctx.gpr[4], MA);
    EXPECT_EQ(ctx.gpr[5], 0x01947AE1u);
}

TEST_F(ShellMaths, TransformAndDepth)
{
    put(MA, A);
    const uint32_t v[3] = {0x00200000, 0xFFFC0000, 0x12345678};
    poke_words(VEC, {v[0], v[1], v[2]});
    uint32_t w[3];
    // The expected word i is row i of the matrix times the vector, with each product rounded down
    // on its own as in the matrix product.
    for (int i = 0; i < 3; ++i)
        w[i] = fx(A[3 * i], v[0]) + fx(A[3 * i + 1], v[1]) + fx(A[3 * i + 2], v[2]);

    ASSERT_EQ(run(TRANSFORM, {MA, VEC, OUT}), Outcome::RETURNED);
    EXPECT_EQ(peek(OUT), w[0]);
    EXPECT_EQ(peek(OUT + 4), w[1]);
    EXPECT_EQ(peek(OUT + 8), w[2]);
    EXPECT_EQ(ctx.gpr[4], MA);
    EXPECT_EQ(ctx.gpr[6], OUT);

    io.clear();
    // The output is the vector itself, so the routine must have read its three words before it
    // stores the first result.
    ASSERT_EQ(run(TRANSFORM, {MA, VEC, VEC}), Outcome::RETURNED);   // in place
    EXPECT_EQ(peek(VEC), w[0]);
    EXPECT_EQ(peek(VEC + 4), w[1]);
    EXPECT_EQ(peek(VEC + 8), w[2]);

    // The in-place run has overwritten the vector, and the depth check needs the original one.
    poke_words(VEC, {v[0], v[1], v[2]});
    snapshot_ram();
    ASSERT_EQ(run(DEPTH, {MA, VEC}), Outcome::RETURNED);
    // The depth row gives just the third component of the full transform, in v0, and must write
    // nothing to RAM.
    EXPECT_EQ(ctx.gpr[2], w[2]);
    expect_only_changed({});
}

TEST_F(ShellMaths, VertexWords)
{
    struct Case {
        uint32_t x, y, word;
    };
    // The upper half is (y >> 17) + 240, the lower half (x >> 17) + 320. At x = -321 pixels the
    // sum is -1, and its 0xFFFF must stay in the lower half without touching y. A y of 0xFFFFFFFF
    // is just under 0 and becomes -1, hence 239 = 0xEF.
    const Case cases[] = {
        {0, 0, 0x00F00140},
        {uint32_t(-320 * 131072), 0, 0x00F00000},
        {uint32_t(-321 * 131072), uint32_t(-240 * 131072), 0x0000FFFF},
        {0x0001FFFF, 0xFFFFFFFF, 0x00EF0140},        // >> 17 is arithmetic
        {uint32_t(100 * 131072), uint32_t(10 * 131072), 0x00FA01A4},
    };
    for (const Case& c : cases) {
        poke_words(VEC, {c.x, c.y});
        io.clear();
        // Gives the registers from a0 up recognisable values, apart from sp and ra, which the call
        // needs. All but a0 are compared afterwards: the routine may change none of them.
        for (uint32_t r = 4; r < 32; ++r)
            if (r != 29 && r != 31)
                ctx.gpr[r] = r == 4 ? VEC : 0x100 + r;
        ASSERT_EQ(call(VERTEX), Outcome::RETURNED);
        EXPECT_EQ(written(GP0), std::vector<uint32_t>{c.word}) << std::hex << c.x << " " << c.y;
        // The routine writes its word without polling the GPU status, so that wait is left to the
        // caller.
        EXPECT_EQ(reads_of(GP1), 0u);
        for (uint32_t r = 5; r < 29; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x100 + r) << r;
    }
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t COSINE = 0x80031E54, COS_TABLE = 0x80044598;

class ShellCosine : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The table is filled with 0x1000 + k instead of real cosines, so a result tells which
        // entry was read and with which sign.
        for (uint32_t k = 0; k < 512; ++k)
            poke(COS_TABLE + 4 * k, 0x1000 + k);
    }
    uint32_t cosine(uint32_t angle)
    {
        EXPECT_EQ(run(COSINE, {angle}), Outcome::RETURNED);
        return ctx.gpr[2];
    }
};

TEST_F(ShellCosine, QuadrantsOfTheQuarterTable)
{
    auto t = [](uint32_t k) { return 0x1000 + k; };
    // A turn is 2048 steps and the table holds the first quarter. The second quarter reads 1023 -
    // q negated, the third q - 1024 negated, the fourth 2047 - q: 1100 gives -t(76) and 1900 gives
    // t(147). The mirrored quarters repeat the end entries, so 1023 and 1024 give the same value.
    // Higher bits are dropped, so 0xFFFFFFFF counts as 2047.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, t(0)},           {511, t(511)},         {512, 0 - t(511)},    {513, 0 - t(510)},
        {1023, 0 - t(0)},    {1024, 0 - t(0)},      {1535, 0 - t(511)},   {1536, t(511)},
        {2047, t(0)},        {2048, t(0)},          {0xFFFFF800, t(0)},   {0xFFFFFFFF, t(0)},
        {100, t(100)},       {1100, 0 - t(76)},     {1900, t(147)},
    };
    for (auto [angle, value] : cases)
        EXPECT_EQ(cosine(angle), value) << angle;
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t ROTATION = 0x80031EC0, TABLE = 0x80044598, M = 0x80046100;

class ShellRotation : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (uint32_t k = 0; k < 512; ++k)
            poke(TABLE + 4 * k, 0x2000 + 3 * k);
    }
    // Independent model of the lookup, which the rotation test uses to build its expected sines
    // and cosines.
    static uint32_t cosine(uint32_t angle)
    {
        const uint32_t q = angle & 0x7FF;
        auto t = [](uint32_t k) { return 0x2000 + 3 * k; };
        if (q < 512)
            return t(q);
        if (q < 1024)
            return 0 - t(1023 - q);
        if (q < 1536)
            return 0 - t(q - 1024);
        return t(2047 - q);
    }
};

TEST_F(ShellRotation, RowsPerAxisAndNothingForOtherAxes)
{
    constexpr uint32_t ONE = 0x01000000;
    for (uint32_t angle : {0u, 1u, 511u, 512u, 700u, 1024u, 1600u, 2047u, 0x12345u}) {
        // The sine is the cosine a quarter turn earlier, and adding 1536 modulo 2048 is the same
        // as taking off 512. With the mirrored table the sine of 0 is therefore entry 511, not an
        // exact 0.
        const uint32_t s = cosine(((angle & 0x7FF) + 1536) & 0x7FF), c = cosine(angle), n = 0 - s;
        const std::array<uint32_t, 9> expected[3] = {
            {ONE, 0, 0, 0, c, s, 0, n, c},
            {c, 0, n, 0, ONE, 0, s, 0, c},
            {c, s, 0, n, c, 0, 0, 0, ONE},
        };
        for (uint32_t axis = 0; axis < 3; ++axis) {
            // Filled with a pattern first, because the routine has to write the zeros and ones as
            // well as the sines and cosines.
            for (uint32_t k = 0; k < 9; ++k)
                poke(M + 4 * k, 0xDDDDDDDD);
            ctx.gpr[18] = 0x1234;
            ASSERT_EQ(run(ROTATION, {M, angle, axis}), Outcome::RETURNED);
            for (uint32_t k = 0; k < 9; ++k)
                EXPECT_EQ(peek(M + 4 * k), expected[axis][k]) << "angle " << angle << " axis " << axis << " word " << k;
            EXPECT_EQ(ctx.gpr[6], axis);
            EXPECT_EQ(ctx.gpr[18], 0x1234u);
        }
    }
    EXPECT_EQ(cosine(1536), 0x2000u + 3 * 511) << "the sine of 0 is the table's last entry";

    for (uint32_t k = 0; k < 9; ++k)
        poke(M + 4 * k, 0xDDDDDDDD);
    snapshot_ram();
    const uint32_t sp = ctx.gpr[29];
    ASSERT_EQ(run(ROTATION, {M, 300, 3}), Outcome::RETURNED);
    // With axis 3 the matrix must keep its fill pattern; just the routine's 24-byte stack frame
    // may differ.
    expect_only_changed({{sp - 24, 24}});
    EXPECT_EQ(ctx.gpr[29], sp);
}

// A state saved where axes 0 and 1 join (after both lookups) resumes from its registers and
// frame alone: t0 = matrix, a1 = c, a3 = s, a2 = axis, ra at sp + 20.
TEST_F(ShellRotation, ResumesWhereAxesZeroAndOneJoin)
{
    constexpr uint32_t ONE = 0x01000000, C = 0x00ABCDEF, S = 0xFF123456, N = 0 - S;
    const std::array<uint32_t, 9> expected[2] = {
        {ONE, 0, 0, 0, C, S, 0, N, C},
        {C, 0, N, 0, ONE, 0, S, 0, C},
    };
    for (uint32_t axis = 0; axis < 2; ++axis) {
        for (uint32_t k = 0; k < 9; ++k)
            poke(M + 4 * k, 0xDDDDDDDD);
        const uint32_t sp = ctx.gpr[29];
        // Rebuilds the frame the routine would have opened itself, with the return address in its
        // slot, so that its normal ending leads to STOP and gives sp back.
        ctx.gpr[29] = sp - 24;
        poke(sp - 24 + 20, STOP);
        ctx.gpr[8] = M;
        // These two values come from no table entry, so a routine that looked them up again would
        // fail.
        ctx.gpr[5] = C;
        ctx.gpr[7] = S;
        ctx.gpr[6] = axis;
        ASSERT_EQ(resume(0x80031F48), Outcome::RETURNED);
        for (uint32_t k = 0; k < 9; ++k)
            EXPECT_EQ(peek(M + 4 * k), expected[axis][k]) << "axis " << axis << " word " << k;
        EXPECT_EQ(ctx.gpr[29], sp);
    }
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t DIVIDE = 0x80032620;

class ShellDivision : public ShellTest {};

TEST_F(ShellDivision, SignedQuotientsKeepTheLow32Bits)
{
    struct Case {
        uint32_t n, d, q;
    };
    // The quotient is (n << 24) / d, so both operands and the result are 8.24: 0.5 / -2 gives
    // -0.25 = 0xFFC00000. In the last row -1 / 3 as raw words is -0x555555 after rounding toward
    // zero, that is 0xFFAAAAAB.
    const Case cases[] = {
        {0x01000000, 0x02000000, 0x00800000},
        {0x00800000, 0xFE000000, 0xFFC00000},
        {0xFF000000, 0xFF000000, 0x01000000},
        {0, 0x00000123, 0},
        {0x80000000, 0x01000000, 0x80000000},
        {0x0C000000, 0x0D000000, 0x00EC4EC4},         // 12 / 13
        {0x7FFFFFFF, 1, 0xFF000000},                  // wraps: 0x7FFFFFFF << 24 modulo 2^32
        {0x00000003, 0x00000002, 0x01800000},
        {0xFFFFFFFF, 0x00000003, 0xFFAAAAAB},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(DIVIDE, {c.n, c.d}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.q) << std::hex << c.n << " / " << c.d;
    }
}

// 1 / 3 resumed inside its loops from registers alone: N = a2:a3, D = t0:a1, B = t1:t2,
// Q = v0, the sign in t3.
TEST_F(ShellDivision, ResumesInsideItsLoopsFromRegistersAlone)
{
    struct Case {
        uint32_t at, d_lo, b_lo, sign, q;
    };
    // The numerator is 1 << 24. The divisor 3 is doubled until it passes it, and B is doubled
    // along: 3 << 23 = 0x01800000 with B = 1 << 23. The second and third rows enter at that point.
    // B marks the quotient bit to try, and a sign of 0xFFFFFFFF negates the finished 0x555555.
    const Case cases[] = {
        {0x80032678, 3, 1, 1, 0x00555555},                      // normalising: D and B from the start
        {0x800326C4, 0x01800000, 0x00800000, 1, 0x00555555},    // dividing: D normalised
        {0x800326C4, 0x01800000, 0x00800000, 0xFFFFFFFF, 0xFFAAAAAB},
    };
    for (const Case& c : cases) {
        ctx.gpr[6] = 0;             // N
        ctx.gpr[7] = 0x01000000;
        ctx.gpr[8] = 0;             // D
        ctx.gpr[5] = c.d_lo;
        ctx.gpr[9] = 0;             // B
        ctx.gpr[10] = c.b_lo;
        ctx.gpr[2] = 0;             // Q
        ctx.gpr[11] = c.sign;
        ctx.gpr[31] = STOP;
        ASSERT_EQ(resume(c.at), Outcome::RETURNED) << std::hex << c.at;
        EXPECT_EQ(ctx.gpr[2], c.q) << std::hex << c.at;
    }
}

// Against the wide quotient, truncated toward zero, for magnitudes that take every path of the
// normalising and dividing loops (equal high words, borrows, carries across the word halves).
TEST_F(ShellDivision, MatchesTheWideQuotient)
{
    const int32_t ns[] = {1, 0x100, 0x00FFFFFF, 0x01000000, 0x01000001, 0x12345678, 0x7FFFFFFF, -0x100, -0x00ABCDEF};
    const int32_t ds[] = {1, 2, 3, 0x100, 0xFFFF, 0x00010000, 0x01000000, 0x0FFFFFFF, 0x7FFFFFFF, -7, -0x01000000};
    for (int32_t n : ns)
        for (int32_t d : ds) {
            // Multiplied in 64 bits, as shifting a negative number left is best avoided, and the
            // product stays within 2^55. C++ division rounds toward zero, which is what the
            // routine must do, unlike the products above, which round down.
            const int64_t wide = (static_cast<int64_t>(n) * (int64_t(1) << 24)) / d;
            ASSERT_EQ(run(DIVIDE, {static_cast<uint32_t>(n), static_cast<uint32_t>(d)}), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[2], static_cast<uint32_t>(wide)) << std::hex << n << " / " << d;
        }
}

} // namespace
