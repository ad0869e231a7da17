// Geometry-correction cache, precision timeline, replay sandbox and the empty debug accessors.
#include "gte/gte.h"
#include "gte/gte_internal.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvantis::GTE;

constexpr uint32_t RTPS_SF = 0x80001;

// The cache, its generation number and any open sections are global, so each test starts and ends
// by closing what may be open and switching correction off.
class GeometryCorrection : public testing::Test {
protected:
    void SetUp() override
    {
        reset();
        gte_geometry_correction_set(1);
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        // Sections nest, so one end call may not be enough after a test that stopped early.
        while (speculative_section_open())
            gte_precision_speculative_end();
        gte_replay_side_effects_end();
        gte_geometry_correction_set(0);
    }

    // Projects (x, y, 0x200) with H = 0x100 (n = 0x8000) and offsets (160, 120) + extra.
    static uint32_t project(int16_t x, int16_t y, int32_t ofx_extra = 0)
    {
        CPUState cpu{};
        cpu.gte_ctrl[C_RT11RT12] = 0x1000;
        cpu.gte_ctrl[C_RT22RT23] = 0x1000;
        cpu.gte_ctrl[C_RT33] = 0x1000;
        cpu.gte_ctrl[C_H] = 0x100;
        // ofx_extra counts 1/65536 pixels: 0x100 changes the fraction and leaves the integer
        // position alone.
        cpu.gte_ctrl[C_OFX] = (160 << 16) + ofx_extra;
        cpu.gte_ctrl[C_OFY] = 120 << 16;
        cpu.gte_data[D_VXY0] = static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
        cpu.gte_data[D_VZ0] = 0x200;
        gte_execute(&cpu, RTPS_SF);
        return cpu.gte_data[D_SXY2];
    }

    static void stats(uint32_t* lookups, uint32_t* hits, uint32_t* unrec, uint32_t* ambig)
    {
        gte_geometry_correction_stats(lookups, hits, unrec, ambig);
    }
};

TEST_F(GeometryCorrection, ProjectionIsRecordedAndFound)
{
    EXPECT_EQ(gte_geometry_correction_enabled(), 1);
    const uint32_t word = project(11, 21);  // x = 11 * 0x8000 = 5.5 px, y = 10.5 px
    EXPECT_EQ(word, (130u << 16) | 165u);
    int32_t x = 0, y = 0;
    // The packed word holds only 165 and 130; it serves as the key, and the cache gives back the
    // dropped fractions.
    ASSERT_EQ(gte_geometry_correction_lookup(word, &x, &y), 1);
    EXPECT_EQ(x, 0xA58000);  // 165.5 in 16.16
    EXPECT_EQ(y, 0x828000);  // 130.5
    EXPECT_EQ(gte_geometry_correction_hits(), 1u);
    // A word never projected misses as unrecoverable.
    EXPECT_EQ(gte_geometry_correction_lookup(0x00100010, &x, &y), 0);
    uint32_t lookups, hits, unrec, ambig;
    stats(&lookups, &hits, &unrec, &ambig);
    EXPECT_EQ(lookups, 2u);
    EXPECT_EQ(hits, 1u);
    EXPECT_EQ(unrec, 1u);
    EXPECT_EQ(ambig, 0u);
}

TEST_F(GeometryCorrection, SamePositionTwiceStaysUsableDifferentIsAmbiguous)
{
    const uint32_t a = project(11, 21);
    EXPECT_EQ(project(11, 21), a);
    EXPECT_EQ(gte_geometry_correction_lookup(a, nullptr, nullptr), 1);
    const uint32_t b = project(11, 21, 0x100);  // same integer position, other fraction
    ASSERT_EQ(b, a);
    // One word now stands for two exact positions and cannot tell which vertex is meant, so the
    // lookup refuses instead of picking one.
    EXPECT_EQ(gte_geometry_correction_lookup(a, nullptr, nullptr), 0);
    uint32_t ambig = 0;
    stats(nullptr, nullptr, nullptr, &ambig);
    EXPECT_EQ(ambig, 1u);
    // Until the next generation.
    CPUState restored{};
    // Canonicalising a CPU state starts a new generation; entries of the old one, ambiguous marks
    // included, no longer count.
    gte_canonicalize_cpu_state(&restored);
    EXPECT_EQ(project(11, 21), a);
    EXPECT_EQ(gte_geometry_correction_lookup(a, nullptr, nullptr), 1);
}

TEST_F(GeometryCorrection, LookupRange)
{
    EXPECT_EQ(gte_geometry_correction_lookup(0x04000000, nullptr, nullptr), 0);  // SY = 1024
    uint32_t lookups = 0, unrec = 0;
    stats(&lookups, nullptr, &unrec, nullptr);
    // SY = 1024 is past the 1023 limit and is turned away before the counters, while SY = 1023
    // below is looked up and counted as a miss.
    EXPECT_EQ(lookups, 0u);
    EXPECT_EQ(gte_geometry_correction_lookup(0x03FF0000, nullptr, nullptr), 0);  // SY = 1023
    stats(&lookups, nullptr, &unrec, nullptr);
    EXPECT_EQ(lookups, 1u);
    EXPECT_EQ(unrec, 1u);
}

TEST_F(GeometryCorrection, SaturatedPositionsAreNotRecorded)
{
    // 0x7000 / 2 + 160 is far above 1023. Many positions clamp to the same word, so a stored
    // fraction for it would mean nothing.
    const uint32_t word = project(0x7000, 0);  // SX clamps to 0x3FF
    EXPECT_EQ(word & 0xFFFF, 0x3FFu);
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
}

TEST_F(GeometryCorrection, SwitchingBumpsGenerationAndKeepsCache)
{
    const uint32_t word = project(11, 21);
    const uint32_t gen = geometry_generation();
    gte_geometry_correction_set(0);
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);  // off: nothing counted
    gte_geometry_correction_set(1);
    // Off and on each add one. The cached entry still carries the old number, so the next lookup
    // misses and counts as unrecoverable.
    EXPECT_EQ(geometry_generation(), gen + 2);
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
    uint32_t lookups, unrec;
    stats(&lookups, nullptr, &unrec, nullptr);
    EXPECT_EQ(lookups, 1u);
    EXPECT_EQ(unrec, 1u);
    project(11, 21);
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 1);
}

TEST_F(GeometryCorrection, GenerationWrapZeroesCache)
{
    geometry_set_generation_for_tests(1);
    const uint32_t word = project(11, 21);  // recorded under generation 1
    ASSERT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 1);
    geometry_set_generation_for_tests(0xFFFFFFFF);
    // Adding one to 0xFFFFFFFF gives 0, but the generation goes on to 1: zeroed entries carry 0
    // and must not match a live generation.
    gte_precision_timeline_invalidate();
    EXPECT_EQ(geometry_generation(), 1u);
    // The stale entry carries generation 1 and would match again had it not been zeroed.
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
}

TEST_F(GeometryCorrection, SaveStateLoadInvalidates)
{
    const uint32_t word = project(11, 21);
    CPUState restored{};
    gte_canonicalize_cpu_state(&restored);
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
}

TEST_F(GeometryCorrection, SandboxLeavesNoTrace)
{
    EXPECT_EQ(gte_replay_side_effects_begin(), 1);
    // A sandbox does not nest: the second begin reports 0, and a single end closes it.
    EXPECT_EQ(gte_replay_side_effects_begin(), 0);
    const uint32_t word = project(11, 21);
    gte_replay_side_effects_end();
    EXPECT_FALSE(replay_sandbox_open());
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
}

TEST_F(GeometryCorrection, SandboxRestoresCallerLatch)
{
    ws_caller_latch() = 0x1234;
    gte_replay_side_effects_begin();
    // Lost on purpose: end puts back the value the latch had at begin.
    ws_caller_latch() = 0x5678;
    gte_replay_side_effects_end();
    EXPECT_EQ(ws_caller_latch(), 0x1234u);
    ws_caller_latch() = 0;
}

TEST_F(GeometryCorrection, SpeculativeSectionDefersInvalidation)
{
    const uint32_t word = project(11, 21);
    gte_precision_speculative_begin();
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);  // nothing answered inside
    const uint32_t other = project(12, 22);                                 // nor recorded
    // Inside a section the request is only remembered. The inner begin and end leave it waiting,
    // and the outermost end carries it out once, giving gen + 1.
    gte_precision_timeline_invalidate();
    const uint32_t gen = geometry_generation();
    gte_precision_speculative_begin();
    gte_precision_speculative_end();
    EXPECT_EQ(geometry_generation(), gen);
    gte_precision_speculative_end();
    EXPECT_EQ(geometry_generation(), gen + 1);
    // Both miss for different reasons: word belongs to the old generation, other was never stored.
    EXPECT_EQ(gte_geometry_correction_lookup(word, nullptr, nullptr), 0);
    EXPECT_EQ(gte_geometry_correction_lookup(other, nullptr, nullptr), 0);
    gte_precision_speculative_end();  // at depth 0: nothing
    EXPECT_EQ(geometry_generation(), gen + 1);
}

TEST_F(GeometryCorrection, LoadWordIsClosedDuringSpeculation)
{
    gte_precision_speculative_begin();
    int32_t x = 0;
    EXPECT_EQ(gte_precision_load_word(0x1000, 0, &x, nullptr, nullptr), 0);
    gte_precision_speculative_end();
}

TEST(GteDebugAccessors, ReportNothing)
{
    EXPECT_EQ(gte_get_exec_count(), 0u);
    EXPECT_EQ(gte_rtp_ring_total(), 0u);
    EXPECT_EQ(gte_latch_total(), 0u);
    EXPECT_EQ(gte_intpl_ring_total(), 0u);
    // These accessors have no records to report. They accept a null buffer and write nothing when
    // the size is 0, which is why the x below survives; given room, they leave an empty string.
    EXPECT_EQ(gte_rtp_ring_dump_json(nullptr, 100, 5), 0);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(gte_intpl_ring_dump_json(buffer, 0, 1, 2), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(gte_latch_dump_json(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    buffer[0] = 'x';
    EXPECT_EQ(gte_fstat_dump_json(buffer, sizeof buffer, 3), 0);
    EXPECT_EQ(buffer[0], '\0');
}

} // namespace
