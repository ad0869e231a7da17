// The shared routine fixture on three small ROM routines of its own.
#include "routine_fixture.h"

#include <gtest/gtest-spi.h>

#include <algorithm>

namespace fixture_test {

using namespace rk;

constexpr uint32_t TAIL = 0xBFC10000;     // j MISSING; nop
constexpr uint32_t MISSING = 0xBFC10100;  // no routine: stubbed or not
constexpr uint32_t DEVICES = 0xBFC10200;  // v0 = SIO0 data byte, v1 = POST byte, CD index = v0
constexpr uint32_t SPIN = 0xBFC10300;     // j SPIN; nop

void tail_call(CPUState* ctx);
void devices(CPUState* ctx);
void spin(CPUState* ctx);

//@psx routine fixture_test::tail_call 0xBFC10000:0x8
//@psx bios 0xBFC10000 fixture_test::tail_call
void tail_call(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC10000)
    PSX_BLOCK(ctx, TAIL, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, MISSING);
    }
    PSX_ROUTINE_END(ctx)
}

// lui t0, 0x1F80; lbu v0, 0x1040(t0); lbu v1, 0x2041(t0); sb v0, 0x1800(t0); jr ra; nop
//@psx routine fixture_test::devices 0xBFC10200:0x18
//@psx bios 0xBFC10200 fixture_test::devices
void devices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC10200)
    PSX_BLOCK(ctx, DEVICES, 6) {
        step(ctx, mask(T0));
        set(ctx, T0, 0x1F800000);
        lb(ctx, V0, T0, 0x1040, false);
        lb(ctx, V1, T0, 0x2041, false);
        sb(ctx, 0xBFC1020C, V0, T0, 0x1800);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine fixture_test::spin 0xBFC10300:0x8
//@psx bios 0xBFC10300 fixture_test::spin
void spin(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC10300)
    PSX_BLOCK(ctx, SPIN, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, SPIN);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fixture_test

namespace {

using namespace routine_test;
using namespace fixture_test;

class RoutineFixtureTest : public BiosRoutineTest {};

RoutineFixtureTest* s_self = nullptr;

TEST_F(RoutineFixtureTest, StrictModeFailsACallIntoAMissingStub)
{
    s_self = this;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s_self->call(TAIL), Outcome::UNHANDLED),
                            "dispatch to 0xbfc10100 (ra 0x8000fff0): no routine row and no stub");
    EXPECT_EQ(unhandled, std::vector<uint32_t>{MISSING});
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoutineFixtureTest, StubsGiveResultsPerCallAndCanBeReplacedOrRemoved)
{
    Stub s;
    s.effect = [](CPUState& c) { poke(0x80100000, c.gpr[psx::A0] * 2); };
    s.results = {1, 2};
    stub(MISSING, s);
    std::vector<uint32_t> v0;
    for (int i = 0; i < 3; ++i) {
        ctx.gpr[psx::A0] = 21;  // the stub's return leaves a0 changed
        ASSERT_EQ(call(TAIL), Outcome::RETURNED);
        v0.push_back(ctx.gpr[psx::V0]);
    }
    EXPECT_EQ(v0, (std::vector<uint32_t>{1, 2, 2}));
    EXPECT_EQ(peek(0x80100000), 42u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].address, MISSING);  // the address as dispatched
    EXPECT_EQ(calls[0].a[0], 21u);
    EXPECT_EQ(calls[0].ra, STOP);
    stub_result(MISSING, 9);
    ASSERT_EQ(call(TAIL), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 9u);
    unstub(MISSING);
    strict = false;
    EXPECT_EQ(call(TAIL), Outcome::RETURNED);
    EXPECT_EQ(unhandled, std::vector<uint32_t>{MISSING});
}

TEST_F(RoutineFixtureTest, StackArgumentsAndJumpsWithRaKept)
{
    Stub on;
    on.jump_to = [](const CPUState&) { return DEVICES; };
    stub(MISSING, on);
    ctx.gpr[psx::SP] = STACK - 0x20;
    poke_words(STACK - 0x10, {5, 6, 7, 8});
    ASSERT_EQ(call(TAIL), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].stack[0], 5u);
    EXPECT_EQ(calls[0].stack[3], 8u);
    EXPECT_EQ(ctx.gpr[psx::RA], STOP);  // DEVICES returned through the kept ra
}

TEST_F(RoutineFixtureTest, DeviceReadsGoThroughTheSeamAndTheRoutinesAccessesAreLogged)
{
    seam_values(0x1F801040, {0x41, 0x42});
    seam(0x1F802041, [](unsigned width) { return width == 1 ? 0x7Fu : 0u; });
    Stub noisy;
    noisy.effect = [](CPUState& c) { c.write_byte(0x1F801801, 1); };
    stub(0xBFC10500, noisy);
    ASSERT_EQ(call(DEVICES), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x41u);
    EXPECT_EQ(ctx.gpr[psx::V1], 0x7Fu);
    ASSERT_EQ(io.size(), 3u);
    EXPECT_FALSE(io[0].write);
    EXPECT_EQ(io[0].address, 0x1F801040u);
    EXPECT_EQ(io[1].address, 0x1F802041u);
    EXPECT_TRUE(io[2].write);
    EXPECT_EQ(io[2].address, 0x1F801800u);
    EXPECT_EQ(io[2].value, 0x41u);
    ASSERT_EQ(call(DEVICES), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x42u);
}

TEST_F(RoutineFixtureTest, CycleGuardStopsARoutineThatNeverReturns)
{
    cycle_budget = 5000;
    EXPECT_EQ(call(SPIN), Outcome::RUNAWAY);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(RoutineFixtureTest, CallsThroughTheA0VectorTakeTheInstalledStubForm)
{
    install_vectors();
    stub_result(DISPATCH_A0, 0x55);
    const uint64_t before = psx_get_cycle_count();
    ASSERT_EQ(call_vector(psx::VECTOR_A0, 0x3F), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x55u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].address, DISPATCH_A0);
    EXPECT_EQ(calls[0].t0, DISPATCH_A0);  // t0 = zero + 0x2A80
    EXPECT_EQ(calls[0].t1, 0x3Fu);
    EXPECT_EQ(calls[0].ra, STOP);
    EXPECT_GE(psx_get_cycle_count() - before, 3u);  // its three instructions are charged
}

TEST_F(RoutineFixtureTest, APatchedVectorIsNoStub)
{
    install_vectors();
    poke(psx::VECTOR_B0 + 8, 0x24090001);  // the delay slot no longer a nop
    stub_result(DISPATCH_B0, 1);
    s_self = this;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s_self->call_vector(psx::VECTOR_B0, 1), Outcome::UNHANDLED),
                            "dispatch to 0xb0");
}

TEST_F(RoutineFixtureTest, BiosCallFakesServeTheGamesSystemStubs)
{
    install_vectors();
    fake_bios(psx::VECTOR_A0, 0x3F, {{}, {0x66}, {}, false});
    ASSERT_EQ(call_vector(psx::VECTOR_A0, 0x3F), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x66u);
    EXPECT_EQ(count(psx::VECTOR_A0), 1u);
}

TEST_F(RoutineFixtureTest, RomBuilderLaysOutTheKernelAsTheResetDoes)
{
    rom.kernel_word(0x80000600, 0x12345678);
    rom.string(0xBFC0E000, "ZOZO");
    EXPECT_EQ(rom.read_word(0xBFC00000 + psx::KERNEL_ROM_OFFSET + 0x100), 0x12345678u);
    boot_kernel();
    EXPECT_EQ(peek(0x80000600), 0x12345678u);
    EXPECT_EQ(psx_read_word(0xBFC0E000), 0x4F5A4F5Au);
    call_table(psx::VECTOR_C0, 2, 0x80001234);
    EXPECT_EQ(peek(TABLE_C0 + 8), 0x80001234u);
    EXPECT_EQ(rom.read_word(0xBFC00000 + psx::KERNEL_ROM_OFFSET + TABLE_C0 + 8 - psx::KERNEL_RAM_LO), 0x80001234u);
}

} // namespace

namespace {

using namespace routine_test;
using namespace fixture_test;

class ConventionCheckTest : public BiosRoutineTest {
protected:
    static constexpr uint32_t SCRATCH[] = {psx::AT, psx::V1, psx::A0, psx::A1, psx::A2, psx::A3, psx::T0, psx::T1,
                                           psx::T2, psx::T3, psx::T4, psx::T5, psx::T6, psx::T7, psx::T8, psx::T9};
    void known_scratch()
    {
        for (uint32_t r : SCRATCH)
            ctx.gpr[r] = 0x100 + r;
        ctx.gpr[psx::V0] = 0x102;
        ctx.hi = 0x1234;
        ctx.lo = 0x5678;
    }
};

ConventionCheckTest* s_check = nullptr;

// A stubbed return leaves fresh values, different per call and per register, in every register
// a callee may change, except what the stub sets or keeps.
TEST_F(ConventionCheckTest, StubbedReturnsChangeTheCalleesScratchRegisters)
{
    Stub s;
    s.effect = [](CPUState& c) { c.gpr[psx::A1] = 7; };
    s.keep = rk::mask(psx::T3);
    stub(MISSING, s);
    std::vector<std::vector<uint32_t>> seen;
    for (int i = 0; i < 2; ++i) {
        known_scratch();
        ASSERT_EQ(call(TAIL), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::A1], 7u);                 // the effect's result
        EXPECT_EQ(ctx.gpr[psx::T3], 0x100u + psx::T3);   // kept
        EXPECT_EQ(ctx.gpr[psx::V0], 0x102u);             // an effect may set v0 to what it held
        EXPECT_NE(ctx.hi, 0x1234u);
        EXPECT_NE(ctx.lo, 0x5678u);
        std::vector<uint32_t> values;
        for (uint32_t r : SCRATCH)
            if (r != psx::A1 && r != psx::T3) {
                EXPECT_NE(ctx.gpr[r], 0x100u + r) << "register " << r;
                values.push_back(ctx.gpr[r]);
            }
        std::vector<uint32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "one value per register";
        seen.push_back(values);
    }
    // the same call in the same run gives the same values
    EXPECT_EQ(seen[0], seen[1]);
    // a plain stub changes v0; results set it; keep_hi_lo keeps hi and lo
    stub(MISSING, {});
    known_scratch();
    ASSERT_EQ(call(TAIL), Outcome::RETURNED);
    EXPECT_NE(ctx.gpr[psx::V0], 0x102u);
    Stub r{{}, {9}, {}, false, 0, true};
    stub(MISSING, r);
    known_scratch();
    ASSERT_EQ(call(TAIL), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 9u);
    EXPECT_EQ(ctx.hi, 0x1234u);
    EXPECT_EQ(ctx.lo, 0x5678u);
}

// A stub that continues elsewhere or leaves the run is no return: registers stay.
TEST_F(ConventionCheckTest, JumpsAndEscapesLeaveTheRegisters)
{
    stub(MISSING, {{}, {}, {}, true});
    known_scratch();
    ASSERT_EQ(call(TAIL), Outcome::ESCAPED);
    for (uint32_t r : SCRATCH)
        EXPECT_EQ(ctx.gpr[r], 0x100u + r) << "register " << r;
}

// A run that returns to STOP with a saved register changed fails the test, naming it.
TEST_F(ConventionCheckTest, ASavedRegisterChangedAtTheReturnFails)
{
    s_check = this;
    stub(MISSING, {[](CPUState& c) { c.gpr[psx::S2] = 0xBAD; }, {}, {}, false});
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s_check->call(TAIL), Outcome::RETURNED), "returned s2 = 0xbad");
    // after an escape, the resumed run's return is checked against the call's entry
    stub(MISSING, {{}, {}, {}, true});
    ctx.gpr[psx::S2] = 0x5A5A1200;
    ASSERT_EQ(call(TAIL), Outcome::ESCAPED);
    ctx.gpr[psx::S5] = 0xBAD;
    ctx.gpr[psx::RA] = STOP;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s_check->resume(STOP), Outcome::RETURNED), "returned s5 = 0xbad");
    // and a test may turn the check off where its stand-ins leave a saved register changed
    check_saved = false;
    ASSERT_EQ(call(TAIL), Outcome::ESCAPED);
    EXPECT_EQ(resume(STOP), Outcome::RETURNED);
}

} // namespace
