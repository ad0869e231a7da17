/*
 * Checks the library's GTE routines by calling them at their addresses and reading back RAM and
 * the GTE registers. Matrices, vectors and results have fixed places in RAM, and the fixture
 * clears the registers so that each test starts from zero. Loading a rotation, translation, offset
 * or projection only sets registers, so those calls have to come before the point projection that
 * uses them. Expected values are worked out with the GTE's fixed point, where 4096 stands for 1.0.
 */
#include "library_rig.h"

#include "gte/gte.h"

namespace {

using namespace library_rig;

constexpr uint32_t GTE_START = 0x80067964, MATRIX_TIMES_VECTOR = 0x800679EC, SET_TRANSLATION = 0x80067A3C,
                   LOAD_ROTATION = 0x80067A6C, LOAD_TRANSLATION = 0x80067A9C, SET_SCREEN_OFFSET = 0x80067ABC,
                   SET_PROJECTION = 0x80067ADC, PROJECT_POINT = 0x80067AEC, ROTATION_MATRIX = 0x80067B1C,
                   KERNEL_PATCH = 0x80067F2C;
constexpr uint32_t START_RA_WORD = 0x800753C0, PATCH_RA_WORD = 0x8009A670;
constexpr uint32_t EXPECTED = 0x80067FD8, REPLACEMENT = 0x80067FF0, SINCOS = 0x800753D0;
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C, LEAVE_CRITICAL = 0x8006C25C, BIOS_A0_44 = 0x8006C15C;
constexpr uint32_t C0_TABLE = 0x80160000, KERNEL_ROUTINE = 0x80170000;
constexpr uint32_t MATRIX = 0x80100000, VECTOR = 0x80100040, OUT = 0x80100080;

class GteRoutineTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        for (uint32_t i = 0; i < 32; ++i) {
            ctx.gte_data[i] = 0;
            ctx.gte_ctrl[i] = 0;
        }
    }
    void matrix(std::initializer_list<int16_t> m, int32_t tx = 0, int32_t ty = 0, int32_t tz = 0)
    {
        uint32_t i = 0;
        for (int16_t v : m)
            poke_half(MATRIX + 2 * i++, uint16_t(v));
        poke_words(MATRIX + 0x14, {uint32_t(tx), uint32_t(ty), uint32_t(tz)});
    }
    void vector(int16_t x, int16_t y, int16_t z)
    {
        poke(VECTOR, uint32_t(uint16_t(y)) << 16 | uint16_t(x));
        // The junk in the upper half shows that only the low halfword counts as z.
        poke(VECTOR + 4, uint16_t(z) | 0xABCD0000);
    }
    // A table word holds the sine in its low half and the cosine in its high half.
    static uint32_t angle_word(int16_t s, int16_t c) { return uint32_t(uint16_t(c)) << 16 | uint16_t(s); }
};

TEST_F(GteRoutineTest, StartUpLoadsTheDefaultsAfterThePatch)
{
    stub_result(KERNEL_PATCH, 0);
    ctx.cop0[COP0_SR] = 0x00000401;
    run(GTE_START, {});
    EXPECT_EQ(count(KERNEL_PATCH), 1u);
    EXPECT_EQ(peek(START_RA_WORD), STOP);
    // Bit 30 enables coprocessor 2, the GTE; the bits already set have to survive.
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x40000401u);
    // 341 and 256 are about 1024 / 3 and 1024 / 4, the scales for averaging three or four depths.
    EXPECT_EQ(gte_read_ctrl(&ctx, 29), 341u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 30), 256u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 26), 1000u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 27), 0xFFFFEF9Eu);
    EXPECT_EQ(gte_read_ctrl(&ctx, 28), 0x01400000u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 24), 0u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 25), 0u);
}

TEST_F(GteRoutineTest, KernelPatchReplacesOnlyAFullMatch)
{
    fake_bios(0xB0, 0x56, {{}, {C0_TABLE}, {}, false});
    stub_result(ENTER_CRITICAL, 0);
    stub_result(LEAVE_CRITICAL, 0);
    stub_result(BIOS_A0_44, 0);
    poke(C0_TABLE + 0x18, KERNEL_ROUTINE);
    const uint32_t p = KERNEL_ROUTINE + 0x28;
    for (uint32_t i = 0; i < 6; ++i) {
        poke(EXPECTED + 4 * i, 0x1000 + i);
        poke(REPLACEMENT + 4 * i, 0x2000 + i);
    }
    // The numbers name the word that is spoiled: the last, the first, and 6 for none, as only
    // words 0 to 5 exist. One differing word must leave all six as they were, yet the critical
    // section and the BIOS call still happen once.
    for (uint32_t differing : {5u, 0u, 6u}) {
        SCOPED_TRACE(differing);
        calls.clear();
        for (uint32_t i = 0; i < 6; ++i)
            poke(p + 4 * i, i == differing ? 0x9999 : 0x1000 + i);
        run(KERNEL_PATCH, {});
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(peek(p + 4 * i), differing == 6 ? 0x2000 + i : i == differing ? 0x9999 : 0x1000 + i) << i;
        EXPECT_EQ(count(ENTER_CRITICAL), 1u);
        EXPECT_EQ(count(BIOS_A0_44), 1u);
        EXPECT_EQ(count(LEAVE_CRITICAL), 1u);
        EXPECT_EQ(peek(PATCH_RA_WORD), STOP);
    }
}

TEST_F(GteRoutineTest, ScreenOffsetAndProjection)
{
    run(SET_SCREEN_OFFSET, {uint32_t(-160), uint32_t(-120)});
    EXPECT_EQ(ctx.gte_ctrl[24], 0xFF600000u);
    EXPECT_EQ(ctx.gte_ctrl[25], uint32_t(-120 * 65536));
    EXPECT_EQ(ctx.gpr[psx::A0], 0xFF600000u);
    run(SET_PROJECTION, {0x12345});
    // The projection register is 16 bits wide, so 0x12345 loses its top digit.
    EXPECT_EQ(gte_read_ctrl(&ctx, 26), 0x2345u);
}

TEST_F(GteRoutineTest, MatrixTimesVectorStoresMac)
{
    matrix({0x7FFF, 0, 0, 0, 4096, 0, 0, 0, -4096}, 1, 2, 3);
    poke_half(MATRIX + 0x12, 0x7777);  // padding beside m22, dropped by the GTE
    vector(0x7FFF, -200, 300);
    ctx.gte_ctrl[5] = 55;
    EXPECT_EQ(run(MATRIX_TIMES_VECTOR, {MATRIX, VECTOR, OUT}), OUT);
    // The product is 262128, which a saturated halfword result would cut to 32767. The matrix's
    // translation of 1, 2, 3 must not show up in any of the three results.
    EXPECT_EQ(peek(OUT), uint32_t((0x7FFF * 0x7FFF) >> 12));  // beyond the halfword range
    EXPECT_EQ(peek(OUT + 4), uint32_t(-200));
    EXPECT_EQ(peek(OUT + 8), uint32_t(-300));
    EXPECT_EQ(gte_read_ctrl(&ctx, 4), uint32_t(uint16_t(-4096)));
    EXPECT_EQ(ctx.gte_ctrl[5], 55u);  // translation untouched
}

TEST_F(GteRoutineTest, TranslationAndProjectedPoint)
{
    matrix({4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    poke_words(VECTOR + 0x10, {10, 20, 1000});
    EXPECT_EQ(run(SET_TRANSLATION, {MATRIX, VECTOR + 0x10}), MATRIX);
    EXPECT_EQ(peek(MATRIX + 0x1C), 1000u);
    run(LOAD_ROTATION, {MATRIX});
    run(LOAD_TRANSLATION, {MATRIX});
    EXPECT_EQ(ctx.gte_ctrl[7], 1000u);
    run(SET_PROJECTION, {1000});
    run(SET_SCREEN_OFFSET, {0, 0});
    vector(90, 30, 0);
    const uint32_t v0 = run(PROJECT_POINT, {VECTOR, OUT, OUT + 4, OUT + 8});
    // The translated point is (100, 50, 1000), and with a projection distance of 1000 the scale is
    // 1, so the screen position is (100, 50). The returned depth is 1000 / 4 = 250.
    EXPECT_EQ(peek(OUT), (50u << 16) | 100u);
    EXPECT_EQ(v0, 250u);
    EXPECT_EQ(peek(OUT + 4), gte_read_data(&ctx, 8));
    EXPECT_EQ(peek(OUT + 8), ctx.gpr[psx::V1]);
    EXPECT_EQ(ctx.gpr[psx::V1], gte_read_ctrl(&ctx, 31));
}

TEST_F(GteRoutineTest, RotationMatrixFromAngles)
{
    poke(SINCOS, angle_word(0, 4096));
    matrix({1, 2, 3, 4, 5, 6, 7, 8, 9}, 11, 12, 13);
    // All three angles are whole turns, since 0x1000 is one turn and -0x8000 is eight backwards,
    // so each must use table entry 0 and give the identity.
    for (int16_t a : {int16_t(0), int16_t(0x1000), int16_t(-0x8000)}) {
        poke_half(VECTOR, uint16_t(a));
        poke_half(VECTOR + 2, uint16_t(a));
        poke_half(VECTOR + 4, uint16_t(a));
        EXPECT_EQ(run(ROTATION_MATRIX, {VECTOR, MATRIX}), MATRIX);
        for (uint32_t i = 0; i < 9; ++i)
            EXPECT_EQ(peek_half(MATRIX + 2 * i), i % 4 == 0 ? 4096u : 0u) << a << " " << i;
        EXPECT_EQ(peek(MATRIX + 0x14), 11u);
    }

    // x 0x100: (2000, 3000); y 0x200: (-1500, 3500); z -0x300: W[0x300] = (1000, -2500), sine negated.
    poke(SINCOS + 4 * 0x100, angle_word(2000, 3000));
    poke(SINCOS + 4 * 0x200, angle_word(-1500, 3500));
    poke(SINCOS + 4 * 0x300, angle_word(1000, -2500));
    const int32_t sx = 2000, cx = 3000, sy = -1500, cy = 3500, sz = -1000, cz = -2500;
    auto sh = [](int64_t v) { return int32_t(v) >> 12; };
    // Each product is shifted before it is added, and shifting rounds down, so the order matters.
    // Here p = -3750000 >> 12 = -916, and element 3 is -733 + 448 = -285, whereas shifting the sum
    // once would give -286.
    const int32_t p = sh(int64_t(-sy) * cz), q = sh(int64_t(-sy) * sz);
    const int32_t want[9] = {sh(cy * cz),          sh(0 - cy * sz),      sy,
                             sh(cx * sz) - sh(sx * p), sh(sx * q) + sh(cx * cz), sh(0 - sx * cy),
                             sh(cx * p) + sh(sx * sz), sh(sx * cz) - sh(cx * q), sh(cx * cy)};
    // The angles share the matrix's memory.
    poke_half(MATRIX, 0x100);
    poke_half(MATRIX + 2, 0x200);
    poke_half(MATRIX + 4, uint16_t(-0x300));
    // Input and output are the same memory, so all three angles have to be read before the first
    // element is stored over them.
    run(ROTATION_MATRIX, {MATRIX, MATRIX});
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(int16_t(peek_half(MATRIX + 2 * i)), int16_t(want[i])) << i;
    // -7000000 >> 12 rounds down to -1709; shifting first and negating afterwards would give
    // -1708.
    EXPECT_EQ(int16_t(peek_half(MATRIX + 0x0A)), -1709);  // negated before the shift
    EXPECT_EQ(ctx.lo, uint32_t(sx * cz));                  // the last product
}

} // namespace
