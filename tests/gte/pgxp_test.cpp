// Precision shadows: GTE pushes, memory and coprocessor hooks, GPU lookups, generations,
// suppression, and the precise NCLIP statistics.
#include "gte/gte.h"
#include "gte/gte_internal.h"
#include "gte/pgxp_internal.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvantis::GTE;
using Corvantis::PGXP::gpr_shadow;

// Follows precise vertices through the whole chain: gte_execute projects a point and records exact
// coordinates beside the packed SXY word, the store, load and coprocessor hooks carry that shadow
// between GTE, registers and memory, and pgxp_get_precise_vertex looks it up. The lookup answers 2
// for a shadow found at the address, 1 for a hit in the cache and 0 when it falls back to the
// integer position. An enable switch, a nested suppression depth and a generation number decide
// whether shadows count. This state is process-wide, so the fixture resets it around each test,
// and counters are compared with an earlier reading.
constexpr uint32_t RAM_WORD = 0x80001000;
constexpr uint32_t SCRATCH_WORD = 0x1F800010;
// An I/O port address, which has no shadow memory behind it, so a load from it can bring only what
// its integer value implies.
constexpr uint32_t IO_WORD = 0x1F801810;

uint32_t itype(unsigned op, unsigned rs, unsigned rt, uint32_t imm = 0)
{
    return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF);
}
// The sub-operation sits in the rs field: 0 is MFC2, 2 is CFC2 and 4 is MTC2. Here rt is the CPU
// register and rd the GTE one, so cop2(0, 9, 14) gives 0x48097000.
uint32_t cop2(unsigned sub, unsigned rt, unsigned rd) { return 0x12u << 26 | sub << 21 | rt << 16 | rd << 11; }

// In LWC2 and SWC2 the rt field names a GTE data register rather than a CPU register.
const uint32_t LW = 0x23, LH = 0x21, LHU = 0x25, SB = 0x28, SH = 0x29, SWL = 0x2A, SW = 0x2B, LWC2 = 0x32, SWC2 = 0x3A;

PgxpStats stats()
{
    PgxpStats s{};
    pgxp_get_stats(&s);
    return s;
}

void set_shadow(unsigned r, int32_t x, int32_t y, uint16_t flags, uint32_t value)
{
    // The third field, the depth, stays 0 and reads back as no depth. The value must match the
    // integer later given to a hook, or the half that differs loses its flag.
    gpr_shadow(r) = PgxpShadow{x, y, 0, flags, value, pgxp_test_generation()};
}

class Pgxp : public testing::Test {
protected:
    void SetUp() override
    {
        reset();
        pgxp_set_enabled(1);
        // Fails early if a suppression level was left open, since the hooks would then do nothing
        // and the tests would fail for the wrong reason.
        ASSERT_EQ(pgxp_test_active(), 1);
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        // The sandbox holds one suppression level of its own, so it is closed before the loop
        // drains the rest.
        gte_replay_side_effects_end();
        while (pgxp_test_suppress_depth() != 0)
            pgxp_suppress_end();
        gte_geometry_correction_set(0);
        // Comes after the drain, because a switch made while suppressed puts off its invalidation
        // until the last level closes.
        pgxp_set_enabled(0);
        pgxp_set_cpu_mode(0);
        pgxp_set_tolerance(0.5f);
    }

    // Projects (x, y, z) with n = 0x100 * 0x10000 / z, offsets (160, 120).
    static CPUState project(int16_t x, int16_t y, int16_t z)
    {
        CPUState cpu{};
        // 0x1000 is 1.0 in the matrix format. With the diagonal set and the translation zero, the
        // view coordinates equal the input.
        cpu.gte_ctrl[C_RT11RT12] = 0x1000;
        cpu.gte_ctrl[C_RT22RT23] = 0x1000;
        cpu.gte_ctrl[C_RT33] = 0x1000;
        cpu.gte_ctrl[C_H] = 0x100;
        cpu.gte_ctrl[C_OFX] = 160 << 16;
        cpu.gte_ctrl[C_OFY] = 120 << 16;
        // The casts through uint16_t stop a negative x from sign-extending over y in the high
        // half.
        cpu.gte_data[D_VXY0] = static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
        cpu.gte_data[D_VZ0] = static_cast<uint16_t>(z);
        // RTPS with the shift bit set, which drops the 12 fraction bits of the matrix products.
        gte_execute(&cpu, 0x80001);
        return cpu;
    }
};

TEST_F(Pgxp, ProjectionFillsScreenShadows)
{
    const uint64_t produced = stats().produced;
    CPUState cpu = project(11, 21, 0x200);
    EXPECT_EQ(stats().produced, produced + 1);
    uint32_t word = 0;
    int32_t x = 0, y = 0;
    uint16_t depth = 0;
    char ok = 0;
    pgxp_test_get_gte_sxy(2, &word, &x, &y, &depth, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(word, cpu.gte_data[D_SXY2]);
    // n is 0x100 * 0x10000 / 0x200 = 0x8000, or one half, so x = 160 + 5.5 = 165.5 = 0xA5.8 and y
    // = 120 + 10.5 = 130.5 = 0x82.8. The packed word keeps only 0xA5 and 0x82.
    EXPECT_EQ(x, 0xA58000);
    EXPECT_EQ(y, 0x828000);
    EXPECT_EQ(depth, 0x200);
    // Index 3 is the SXYP mirror of SXY2 and must show the same shadow.
    pgxp_test_get_gte_sxy(3, &word, &x, nullptr, nullptr, &ok);
    EXPECT_EQ(x, 0xA58000);
    EXPECT_EQ(pgxp_get_gte_sxy_checked(2, cpu.gte_data[D_SXY2], 1, &x, &y), 1);
    // The checked form also compares the word passed in with the recorded one, so a GTE register
    // that has changed since does not hand out an old position.
    EXPECT_EQ(pgxp_get_gte_sxy_checked(2, cpu.gte_data[D_SXY2] + 1, 1, &x, &y), 0);
    EXPECT_EQ(pgxp_get_gte_sxy(2, nullptr, nullptr), 1);
    // The FIFO moves the earlier vertex into SXY1.
    project(13, 21, 0x200);
    pgxp_test_get_gte_sxy(1, nullptr, &x, nullptr, nullptr, &ok);
    // The second vertex lands at 166.5, so 165.5 here can only be the first one.
    EXPECT_EQ(x, 0xA58000);
}

TEST_F(Pgxp, ZeroDepthLeavesDepthInvalid)
{
    project(11, 21, 0);
    gte_precision_store_word(RAM_WORD, D_SXY2);
    int32_t x = 0, y = 0;
    // Starts at 99 so that the final 0 shows the output is written even when the call reports
    // failure.
    uint16_t depth = 99;
    uint32_t word;
    pgxp_test_get_gte_sxy(2, &word, nullptr, nullptr, nullptr, nullptr);
    psx_pgxp_load(nullptr, itype(LW, 0, 8), RAM_WORD, word);
    EXPECT_EQ(gpr_shadow(8).flags, 3);
    // x and y are still valid, as the flags above show; the missing depth alone makes this call
    // answer 0.
    EXPECT_EQ(pgxp_load_precise_word(RAM_WORD, word, &x, &y, &depth), 0);
    EXPECT_EQ(depth, 0);
}

TEST_F(Pgxp, StoredVertexIsFoundThenLostToHalfStore)
{
    gte_geometry_correction_set(1);  // keeps the shadows on through the re-derivation
    const uint32_t wa = project(11, 21, 0x200).gte_data[D_SXY2];
    const uint32_t wb = project(13, 21, 0x200).gte_data[D_SXY2];
    // A and B must share SY, so that replacing only the low half of A in memory yields exactly B.
    ASSERT_EQ(wa >> 16, wb >> 16);
    project(11, 21, 0x200);  // SXY2 holds A again
    const uint64_t swc2 = stats().swc2_stores;
    gte_precision_store_word(RAM_WORD, D_SXY2);
    psx_pgxp_cop2(nullptr, itype(SWC2, 0, D_SXY2), wa, RAM_WORD);
    EXPECT_EQ(stats().swc2_stores, swc2 + 1);

    int32_t x = 0, y = 0;
    uint16_t depth = 0;
    // 165 and 130 are the integer coordinates decoded from the word, 0xA5 and 0x82, which the
    // precise ones must agree with.
    EXPECT_EQ(pgxp_get_precise_vertex(RAM_WORD, wa, 165, 130, &x, &y, &depth), 2);
    EXPECT_EQ(x, 0xA58000);
    EXPECT_EQ(y, 0x828000);
    EXPECT_EQ(depth, 0x200);
    EXPECT_EQ(pgxp_load_precise_word(RAM_WORD, wa, &x, &y, &depth), 1);
    // The guest rewrites the low half (SX) from a register without a precise x.
    set_shadow(9, 0, 0, 0, wb & 0xFFFF);
    psx_pgxp_store(nullptr, itype(SH, 0, 9), RAM_WORD, wb & 0xFFFF);
    const uint64_t mismatch = stats().value_mismatch;
    // Memory now holds B's word, but its low half has no precise x, so the shadow at the address
    // is refused. B was projected earlier, so the cache still knows 166.5 for it, though without a
    // depth.
    EXPECT_EQ(pgxp_get_precise_vertex(RAM_WORD, wb, 166, 130, &x, &y, &depth), 1);  // from the cache
    EXPECT_EQ(stats().value_mismatch, mismatch + 1);
    EXPECT_EQ(x, 0xA68000);
    EXPECT_EQ(depth, 0);
}

TEST_F(Pgxp, HalfStoresAssembleBothHalves)
{
    set_shadow(8, 0x00A58000, 0, 1, 0x00A5);  // precise X in x
    set_shadow(9, 0x00828000, 0, 1, 0x0082);  // precise Y in x
    psx_pgxp_store(nullptr, itype(SH, 0, 8), RAM_WORD, 0x00A5);
    // Offset 2 selects the high half, so the register's x becomes the y of the memory word. SH
    // stores the low half of a register, which is why both sources keep their value in x.
    psx_pgxp_store(nullptr, itype(SH, 0, 9), RAM_WORD + 2, 0x0082);
    int32_t x = 0, y = 0;
    EXPECT_EQ(pgxp_load_precise_word(RAM_WORD, 0x008200A5, &x, &y, nullptr), 0);  // no depth
    EXPECT_EQ(x, 0x00A58000);
    EXPECT_EQ(y, 0x00828000);
    // Unlike the word load above, the vertex lookup does not need a depth to succeed.
    EXPECT_EQ(pgxp_get_precise_vertex(RAM_WORD, 0x008200A5, 0xA5, 0x82, &x, &y, nullptr), 2);
    // A halfword load takes the precise value of its half into x.
    psx_pgxp_load(nullptr, itype(LHU, 0, 10), RAM_WORD + 2, 0x0082);
    EXPECT_EQ(gpr_shadow(10).x, 0x00828000);
    // The zero-extended high half is an exact 0, so y is valid as well.
    EXPECT_EQ(gpr_shadow(10).flags, 3);
    // A byte store clears the valid bit of its half.
    psx_pgxp_store(nullptr, itype(SB, 0, 0), RAM_WORD + 1, 0x11);
    // Byte 1 lies in the low half, turning 0x00A5 into 0x11A5; x is lost while y, in the untouched
    // half, survives.
    psx_pgxp_load(nullptr, itype(LW, 0, 11), RAM_WORD, 0x008211A5);
    EXPECT_EQ(gpr_shadow(11).flags, 2);
    // SWL retires the word's shadow.
    psx_pgxp_store(nullptr, itype(SWL, 0, 0), RAM_WORD, 0);
    psx_pgxp_load(nullptr, itype(LW, 0, 11), RAM_WORD, 0x008211A5);
    EXPECT_EQ(gpr_shadow(11).flags, 0);
}

// A shadow whose word matches is still refused when its position strays too far from the decoded
// one. In the last row -1 + 0x100/65536 is about -0.996, which rounds down to -1, where truncation
// would give 0.
TEST_F(Pgxp, CandidateChecks)
{
    struct Case {
        int32_t x, y;
        int ix, iy;
        float tolerance;
        int result;
    } const cases[] = {
        {(5 << 16) + 0x8000, 7 << 16, 5, 7, 0.5f, 2},   // 0.5 is within
        {(5 << 16) + 0xC000, 7 << 16, 5, 7, 0.5f, 0},   // 0.75 is rejected
        {(5 << 16) + 0xC000, 7 << 16, 5, 7, -1.0f, 2},  // negative tolerance accepts any fraction
        {(5 << 16) + 0x100, 7 << 16, 6, 7, 0.5f, 0},    // does not round down to the decoded X
        {-(1 << 16) + 0x100, -(2 << 16), -1, -2, 0.5f, 2},
    };
    for (const Case& c : cases) {
        pgxp_set_tolerance(c.tolerance);
        // The word's halves are unrelated to the positions: the word is compared for equality
        // only, and the coordinates are checked against ix and iy.
        const uint32_t word = 0x12345678;
        set_shadow(8, c.x, c.y, 3, word);
        psx_pgxp_store(nullptr, itype(SW, 0, 8), RAM_WORD, word);
        int32_t x = 0, y = 0;
        EXPECT_EQ(pgxp_get_precise_vertex(RAM_WORD, word, c.ix, c.iy, &x, &y, nullptr), c.result);
        // A refused lookup still fills the outputs, with the integer position in 16.16, so a
        // caller can draw with them either way.
        EXPECT_EQ(x, c.result ? c.x : c.ix * 65536);
        EXPECT_EQ(y, c.result ? c.y : c.iy * 65536);
    }
    EXPECT_EQ(pgxp_tolerance(), 0.5f);
}

TEST_F(Pgxp, UnknownAddressGoesToCache)
{
    gte_geometry_correction_set(1);
    const uint32_t word = project(11, 21, 0x200).gte_data[D_SXY2];
    gte_precision_store_word(RAM_WORD, D_SXY2);
    const PgxpStats before = stats();
    int32_t x = 0;
    EXPECT_EQ(pgxp_get_precise_vertex(0xFFFFFFFF, word, 165, 130, &x, nullptr, nullptr), 1);
    EXPECT_EQ(x, 0xA58000);
    const PgxpStats after = stats();
    EXPECT_EQ(after.fallback_hit, before.fallback_hit + 1);
    // No shadow is tried at the unknown address, so nothing counts as a mismatch, unlike after the
    // half store.
    EXPECT_EQ(after.value_mismatch, before.value_mismatch);
    EXPECT_EQ(after.lookups, before.lookups + 1);
}

TEST_F(Pgxp, SwitchingOffAndOnRetiresShadows)
{
    project(11, 21, 0x200);
    const uint32_t word = 0x008200A5;
    gte_precision_store_word(SCRATCH_WORD, D_SXY2);
    EXPECT_EQ(pgxp_get_precise_vertex(SCRATCH_WORD, word, 165, 130, nullptr, nullptr, nullptr), 2);
    pgxp_set_enabled(0);
    EXPECT_EQ(pgxp_enabled(), 0);
    pgxp_set_enabled(1);
    // The word was never overwritten; the new generation alone makes its shadow stale. An answer
    // of 0 and not 1 shows that the cache does not supply the vertex either.
    EXPECT_EQ(pgxp_get_precise_vertex(SCRATCH_WORD, word, 165, 130, nullptr, nullptr, nullptr), 0);
}

TEST_F(Pgxp, GenerationWrapZeroesTables)
{
    pgxp_test_set_generation(1);
    pgxp_test_seed_gte_sxy(0, 0x10, 1, 2, 3, 1);
    set_shadow(8, 1, 2, 3, 0x10);
    char ok = 0;
    pgxp_test_get_gte_sxy(0, nullptr, nullptr, nullptr, nullptr, &ok);
    ASSERT_EQ(ok, 1);
    // -1 is the highest generation number. The next step would give 0, the number zeroed entries
    // carry, so counting restarts at 1. The shadows seeded above under generation 1 would then
    // look current again, which is why the tables must be cleared.
    pgxp_test_set_generation(-1);
    pgxp_invalidate_all();
    EXPECT_EQ(pgxp_test_generation(), 1u);
    pgxp_test_get_gte_sxy(0, nullptr, nullptr, nullptr, nullptr, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(gpr_shadow(8).generation, 0u);
}

TEST_F(Pgxp, RegisterZeroAndIoAddresses)
{
    const PgxpShadow r0 = gpr_shadow(0);
    psx_pgxp_load(nullptr, itype(LW, 0, 0), RAM_WORD, 5);
    psx_pgxp_cop2(nullptr, cop2(0, 0, 14), 5, 0);  // MFC2 to r0
    psx_pgxp_cop2(nullptr, cop2(2, 0, 14), 5, 0);  // CFC2 to r0
    EXPECT_EQ(0, memcmp(&r0, &gpr_shadow(0), sizeof r0));

    psx_pgxp_load(nullptr, itype(LW, 0, 8), IO_WORD, 0x12345678);
    EXPECT_EQ(gpr_shadow(8).flags, 0);
    EXPECT_EQ(gpr_shadow(8).value, 0x12345678u);
    // LH sign-extends 0x8001, so the high half is known to be all ones: y is an exact -1.0 and
    // valid, while the low half has no precise source.
    psx_pgxp_load(nullptr, itype(LH, 0, 8), IO_WORD, 0xFFFF8001);
    EXPECT_EQ(gpr_shadow(8).flags, 2);
    EXPECT_EQ(gpr_shadow(8).y, static_cast<int32_t>(0xFFFF0000));
    EXPECT_EQ(gpr_shadow(8).x, 0);
}

TEST_F(Pgxp, CoprocessorMoves)
{
    set_shadow(8, 0x10000, 0x20000, 3, 0x00020001);
    psx_pgxp_cop2(nullptr, cop2(4, 8, D_SXY2), 0x00020001, 0);  // MTC2 r8 -> SXY2
    int32_t x = 0, y = 0;
    EXPECT_EQ(pgxp_get_gte_sxy(2, &x, &y), 1);
    EXPECT_EQ(y, 0x20000);
    psx_pgxp_cop2(nullptr, cop2(0, 9, D_SXY2), 0x00020001, 0);  // MFC2 r9 <- SXY2
    EXPECT_EQ(gpr_shadow(9).x, 0x10000);
    EXPECT_EQ(gpr_shadow(9).flags, 3);
    psx_pgxp_cop2(nullptr, cop2(0, 9, D_SXY2), 0x00030001, 0);  // a different high half
    EXPECT_EQ(gpr_shadow(9).flags, 1);
    psx_pgxp_cop2(nullptr, cop2(2, 9, 0), 0x1234, 0);  // CFC2: plain
    EXPECT_EQ(gpr_shadow(9).flags, 0);

    psx_pgxp_store(nullptr, itype(SW, 0, 8), RAM_WORD, 0x00020001);
    // Completes a round trip: register to memory with SW, then memory to SXY0 with LWC2, keeping
    // the shadow.
    psx_pgxp_cop2(nullptr, itype(LWC2, 0, D_SXY0), 0x00020001, RAM_WORD);
    EXPECT_EQ(pgxp_get_gte_sxy_checked(0, 0x00020001, 1, &x, &y), 1);
    EXPECT_EQ(x, 0x10000);
    // A register write from the CPU side leaves a plain shadow.
    CPUState cpu{};
    // A write to SXYP pushes the FIFO, so the new SXY2 and its mirror both lose their precision.
    gte_write_data(&cpu, D_SXYP, 0x00050005);
    EXPECT_EQ(pgxp_get_gte_sxy(2, nullptr, nullptr), 0);
    EXPECT_EQ(pgxp_get_gte_sxy(3, nullptr, nullptr), 0);
}

TEST_F(Pgxp, SuppressionNestsAndDefersInvalidation)
{
    const uint32_t gen = pgxp_test_generation();
    EXPECT_EQ(pgxp_suppress_begin(), 0);
    EXPECT_EQ(pgxp_suppress_begin(), 0);
    EXPECT_EQ(pgxp_test_active(), 0);
    pgxp_invalidate_all();
    EXPECT_EQ(pgxp_test_generation(), gen);
    // Hooks do nothing while suppressed; register notes are skipped too.
    set_shadow(8, 1, 2, 3, 7);
    // An active hook would record the value 9 here, so the 7 left below proves that it did not
    // run.
    psx_pgxp_load(nullptr, itype(LW, 0, 8), IO_WORD, 9);
    EXPECT_EQ(gpr_shadow(8).value, 7u);
    EXPECT_EQ(pgxp_suppress_end(), 1);
    EXPECT_EQ(pgxp_suppress_end(), 1);  // back to active (enabled)
    // The invalidation asked for at depth 2 takes effect once, when the outermost level closes.
    EXPECT_EQ(pgxp_test_generation(), gen + 1);
    EXPECT_EQ(pgxp_test_active(), 1);
    // An end without a begin answers 0 and leaves the depth at zero, so the next pair still
    // balances.
    EXPECT_EQ(pgxp_suppress_end(), 0);
    // Switching off while suppressed keeps the hooks off and defers the bump.
    pgxp_suppress_begin();
    pgxp_set_enabled(0);
    EXPECT_EQ(pgxp_test_generation(), gen + 1);
    EXPECT_EQ(pgxp_suppress_end(), 0);
    EXPECT_EQ(pgxp_test_generation(), gen + 2);
    EXPECT_EQ(pgxp_test_active(), 0);
}

TEST_F(Pgxp, SandboxSuppressesAndSkipsNotes)
{
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    EXPECT_EQ(pgxp_test_suppress_depth(), 1u);
    const uint64_t produced = stats().produced;
    project(11, 21, 0x200);
    EXPECT_EQ(stats().produced, produced);
    gte_replay_side_effects_end();
    EXPECT_EQ(pgxp_test_suppress_depth(), 0u);
    EXPECT_EQ(pgxp_test_active(), 1);
}

TEST_F(Pgxp, InactiveHooksChangeNothing)
{
    set_shadow(8, 1, 2, 3, 7);
    // Entry 32 is the HI slot; 70 differs from what the multiply below would leave there.
    set_shadow(32, 0, 0, 0, 70);
    pgxp_set_enabled(0);
    psx_pgxp_load(nullptr, itype(LW, 0, 8), IO_WORD, 9);
    psx_pgxp_cop2(nullptr, cop2(0, 8, 14), 9, 0);
    psx_pgxp_alu(nullptr, itype(0x09, 0, 8, 5), 5, 0, 0);
    psx_pgxp_muldiv(nullptr, 0x18, 1, 2, 3, 4);
    EXPECT_EQ(gpr_shadow(8).value, 7u);
    EXPECT_EQ(gpr_shadow(32).value, 70u);
}

TEST_F(Pgxp, PreciseNclipStatistics)
{
    // Integer triangle (0,0), (10,0), (0,10): counter-clockwise, MAC0 = 100.
    GTEState s{};
    s.SXY0 = 0;
    s.SXY1 = 10;
    s.SXY2 = 10u << 16;
    gte_nclip(&s, 0x06);
    ASSERT_EQ(s.MAC0, 100);
    uint64_t hits0, fallbacks0, dis0;
    // Read after gte_nclip, so that whatever that call counts stays out of the differences checked
    // below.
    gte_nclip_precise_stats(&hits0, &fallbacks0, &dis0);

    // Precise positions with the opposite winding.
    pgxp_test_seed_gte_sxy(0, s.SXY0, 0, 0, 1, 1);
    // Swapping the precise positions of vertices 1 and 2 gives 0 * 0 - 10 * 10 = -100, the
    // opposite sign of the integer result. The words still equal the SXY registers, so the shadows
    // are accepted.
    pgxp_test_seed_gte_sxy(1, s.SXY1, 0, 10 << 16, 1, 1);
    pgxp_test_seed_gte_sxy(2, s.SXY2, 10 << 16, 0, 1, 1);
    nclip_precise_check(&s);
    // The guest-visible MAC0 stays as computed; the precise result goes only to the counters and
    // the recorded sign.
    EXPECT_EQ(s.MAC0, 100);
    uint64_t hits, fallbacks, dis;
    gte_nclip_precise_stats(&hits, &fallbacks, &dis);
    EXPECT_EQ(hits, hits0 + 1);
    EXPECT_EQ(dis, dis0 + 1);
    EXPECT_EQ(fallbacks, fallbacks0);
    // 100 equals the MAC0 that was checked, which ties the recorded negative sign to this value.
    EXPECT_EQ(gte_nclip_precise_bltz(100), 1);          // the precise sign decides
    EXPECT_EQ(gte_nclip_precise_bltz(0x80000000), 1);   // other values: bit 31
    EXPECT_EQ(gte_nclip_precise_bltz(5), 0);

    // A missing shadow falls back; a new NCLIP clears the recorded sign.
    pgxp_test_seed_gte_sxy(1, s.SXY1, 0, 10 << 16, 1, 0);
    nclip_precise_check(&s);
    gte_nclip_precise_stats(nullptr, &fallbacks, nullptr);
    EXPECT_EQ(fallbacks, fallbacks0 + 1);
    gte_nclip(&s, 0x06);
    EXPECT_EQ(gte_nclip_precise_bltz(100), 0);
}

} // namespace
