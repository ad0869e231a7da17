/*
 * Checks the ring that keeps recent GP0 commands and the counters beside it. Commands go in
 * through gp0() or straight through gp0_ring_record, are tagged with s_frame_count and are read
 * back by frame number. The fixture empties the ring and zeroes the frame number before each test,
 * so expected counts start from nothing.
 */
#include "frontend/frontend.h"
#include "gpu/diagnostics_internal.h"
#include "gpu_fixture.h"

#include <cstdlib>

namespace {

class Gp0Ring : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        gp0_ring_reset_for_tests(nullptr);
        s_frame_count = 0;
    }
    void TearDown() override
    {
        // Drops the failing allocator a test may have installed, so later tests can record again.
        gp0_ring_reset_for_tests(nullptr);
        GpuTest::TearDown();
    }
};

TEST_F(Gp0Ring, RecordsCommandsWithTheirWords)
{
    full_draw_area();
    // Set after full_draw_area, so its E3h and E4h records stay in frame 0 and frame 7 holds two.
    s_frame_count = 7;
    gp0({0x48000000, vtx(0, 0), vtx(1, 1), 0x50005000, 0x20000001, vtx(0, 0), vtx(1, 0), vtx(0, 1)});
    GpuGp0RingRecord out[8];
    ASSERT_EQ(gpu_gp0_ring_dump_frame(7, out, 8), 2) << "the polyline and the triangle";
    EXPECT_EQ(out[0].opcode, 0x48);
    EXPECT_EQ(out[0].word_count, 1);
    EXPECT_EQ(out[0].words[1], 0u) << "only the polyline's command word";
    EXPECT_EQ(out[1].word_count, 4);
    EXPECT_EQ(out[1].words[3], vtx(0, 1));
    EXPECT_EQ(out[1].seq, 3u) << "after E3h, E4h and the polyline";
    EXPECT_EQ(out[1].source, 0xFFFFFFFFu);
    EXPECT_EQ(gpu_gp0_ring_dump_frame(8, out, 8), 0);
    uint64_t nop, fill, draw, env, copy;
    gpu_get_gp0_stats(&nop, &fill, &draw, &env, &copy);
    EXPECT_EQ(draw, 2u);
    EXPECT_EQ(env, 2u);
    EXPECT_EQ(gpu_get_opcode_count(0x148), 1) << "taken modulo 256";
    // Eight words above plus the two from full_draw_area.
    EXPECT_EQ(gpu_get_gp0_count(), 10u);
}

TEST_F(Gp0Ring, WordCountByteAndCopiedWords)
{
    uint32_t words[16];
    for (uint32_t i = 0; i < 16; ++i)
        words[i] = 0x20000000 + i;
    // The stored count is held to 1..255: -3 becomes 1 and 300 becomes 255.
    gp0_ring_record(words, -3);
    gp0_ring_record(words, 300);
    GpuGp0RingRecord out[2];
    ASSERT_EQ(gpu_gp0_ring_dump_frame(0, out, 2), 2);
    EXPECT_EQ(out[0].word_count, 1);
    EXPECT_EQ(out[0].words[1], 0u);
    EXPECT_EQ(out[1].word_count, 255);
    EXPECT_EQ(out[1].words[11], 0x2000000Bu);
}

TEST_F(Gp0Ring, OldestRecordAfterTheRingWraps)
{
    uint32_t word = 0x01000000;
    s_frame_count = 1;
    gp0_ring_record(&word, 1);
    s_frame_count = 2;
    gp0_ring_record(&word, 1);
    s_frame_count = 3;
    // One record each for frames 1 and 2 plus capacity - 1 here makes capacity + 1, so just the
    // frame 1 record is overwritten.
    for (int i = 0; i < gpu_gp0_ring_capacity() - 1; ++i)
        gp0_ring_record(&word, 1);
    uint32_t first, last;
    gpu_gp0_ring_frame_span(&first, &last);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 3u);
    EXPECT_EQ(gpu_gp0_ring_total(), static_cast<uint64_t>(gpu_gp0_ring_capacity()) + 1);
}

int s_alloc_calls = 0;
void* failing_alloc(size_t, size_t)
{
    ++s_alloc_calls;
    return nullptr;
}

TEST_F(Gp0Ring, FailedAllocationIsNotRetried)
{
    gp0_ring_reset_for_tests(failing_alloc);
    gp0({0x01000000, 0x01000000, 0x01000000});
    EXPECT_EQ(s_alloc_calls, 1);
    EXPECT_EQ(gpu_gp0_ring_total(), 0u);
    // Preset to 9 to show that an empty ring writes zeros.
    uint32_t first = 9, last = 9;
    gpu_gp0_ring_frame_span(&first, &last);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 0u);
    GpuGp0RingRecord out[1];
    EXPECT_EQ(gpu_gp0_ring_dump_frame(0, out, 1), 0);
}

} // namespace
