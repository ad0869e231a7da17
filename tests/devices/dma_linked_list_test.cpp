// GPU linked-list DMA: the walker's step timing, packets, the node cap of an endless
// chain, completion through channel 2, and the intro node filter switch.
#include "dma_fixture.h"

#include "platform/platform.h"

#include <cstdlib>

using namespace dma_test;

namespace {

// Checks when the list walker reads headers, sends packets and finishes, first through the real
// channel 2 registers and then by calling the walker directly with a small callback table. Lists
// are built in RAM with node and launched with start_list, after which the fixture's clock drives
// them. The filter tests rerun one long list under different environment settings, so cached
// settings have to be reset between runs.
class LinkedList : public DmaTest {
protected:
    void SetUp() override
    {
        DmaTest::SetUp();
        dma_write(DPCR, ALL_CHANNELS_ON);
        enable_all_irqs();
    }

    // The header holds the word count in its top 8 bits and the next address in the low 24: four
    // words before the end marker give 0x04FFFFFF. A larger count or address would spill out of
    // its field.
    void node(uint32_t at, uint32_t next, std::vector<uint32_t> packet)
    {
        poke(at, uint32_t(packet.size()) << 24 | next);
        for (size_t i = 0; i < packet.size(); ++i)
            poke(at + 4 + 4 * uint32_t(i), packet[i]);
    }

    void start_list(uint32_t at)
    {
        dma_write(MADR(2), at);
        dma_write(BCR(2), 0);
        dma_write(CHCR(2), START | FROM_RAM | SYNC2);
    }

    // Cycle at which each GP0 word arrived.
    std::vector<uint64_t> arrivals;
    // The recorder stores no time for GP0 words, so the clock moves one cycle at a time and new
    // words get the current cycle.
    void run_watching(uint64_t cycles)
    {
        for (uint64_t i = 0; i < cycles; ++i) {
            size_t before = rec.gp0.size();
            run(1);
            for (size_t k = before; k < rec.gp0.size(); ++k)
                arrivals.push_back(psx_cycle_count);
        }
    }
};

TEST_F(LinkedList, SingleEmptyNodeCompletesAfterEightCycles)
{
    node(0x1000, 0xFFFFFF, {});
    start_list(0x1000);
    EXPECT_EQ(dma_cycles_to_internal_event(), 8u);
    run(20);
    EXPECT_EQ(completion_cycle(), 8);
    EXPECT_EQ(dma_read(MADR(2)), 0xFFFFFFu);
    EXPECT_EQ(rec.nodes, (std::vector<uint32_t>{0x1000}));
    EXPECT_EQ(flags(), 0x04u);
    EXPECT_EQ(rec.irqs[0].tag, 0x04u);
}

TEST_F(LinkedList, PacketTimingAcrossNodes)
{
    // One node of 4 words: packet at 13, completion 4 cycles later.
    node(0x1000, 0xFFFFFF, {1, 2, 3, 4});
    start_list(0x1000);
    run_watching(40);
    EXPECT_EQ(arrivals, (std::vector<uint64_t>(4, 13)));
    EXPECT_EQ(completion_cycle(), 17);

    // Two nodes of 3 words: packets at 13 and 29, completion at 32.
    SetUp();
    // SetUp leaves this member alone, so the first list's cycles must be cleared by hand.
    arrivals.clear();
    node(0x2000, 0x2100, {1, 2, 3});
    node(0x2100, 0xFFFFFF, {4, 5, 6});
    start_list(0x2000);
    run_watching(60);
    // A header takes 8 cycles, the packet follows 5 later, then one cycle passes per word: 8 + 5 =
    // 13, 13 + 3 + 8 + 5 = 29, and 29 + 3 = 32 for completion.
    EXPECT_EQ(arrivals, (std::vector<uint64_t>{13, 13, 13, 29, 29, 29}));
    EXPECT_EQ(completion_cycle(), 32);
    ASSERT_EQ(rec.gp0.size(), 6u);
    EXPECT_EQ(rec.gp0[3], std::make_pair(0x2104u, 4u));
}

TEST_F(LinkedList, EndlessChainIsCutByTheNodeCap)
{
    node(0x3000, 0x3000, {}); // points to itself
    start_list(0x3000);
    run(8ull * 0x40000 + 100);
    // The cap lets 0x40000 nodes pass at 8 cycles apiece; the cut comes one 8-cycle step later and
    // still completes the channel normally.
    EXPECT_EQ(completion_cycle(), int64_t(8ull * 0x40000 + 8));
    EXPECT_EQ(dma_read(MADR(2)), 0x3000u);
    EXPECT_EQ(flags(), 0x04u);
    EXPECT_EQ(dma_read(CHCR(2)) & START, 0u);
}

TEST_F(LinkedList, PausesWhileDisabledAndCancelsWithoutCompletion)
{
    node(0x1000, 0x1010, {});
    node(0x1010, 0xFFFFFF, {});
    start_list(0x1000);
    dma_write(DPCR, 0);
    // A paused channel reports no event, and the wait uses up none of the first node's 8 cycles:
    // after re-enabling, run(8) reaches it exactly.
    EXPECT_EQ(dma_cycles_to_internal_event(), 0xFFFFFFFFu);
    run(100);
    EXPECT_TRUE(rec.nodes.empty());
    dma_write(DPCR, ALL_CHANNELS_ON);
    run(8);
    EXPECT_EQ(rec.nodes.size(), 1u);
    // Writing CHCR without the start bit drops the walk, so the second node is not visited and no
    // flag rises.
    dma_write(CHCR(2), FROM_RAM | SYNC2);
    run(100);
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(rec.nodes.size(), 1u);
}

struct Ops {
    std::vector<uint32_t> mem = std::vector<uint32_t>(64, 0);
    std::vector<uint32_t> emitted;
    std::vector<int> completions;
    bool skip_packets = false;
};

uint32_t ops_read(void* c, uint32_t a) { return static_cast<Ops*>(c)->mem[(a / 4) % 64]; }
// Refuses packets that carry words when skip_packets is set; empty nodes are still accepted.
int ops_begin(void* c, uint32_t, uint32_t count)
{
    return count && static_cast<Ops*>(c)->skip_packets ? 0 : 1;
}
void ops_emit(void* c, uint32_t, uint32_t w) { static_cast<Ops*>(c)->emitted.push_back(w); }
void ops_complete(void* c, int cut) { static_cast<Ops*>(c)->completions.push_back(cut); }

TEST(LinkedListWalker, OneStepPerAdvanceAndSkippedPackets)
{
    Ops ops;
    ops.mem[0] = 0x02000010; // 2 words, next at 0x10
    ops.mem[1] = 7;
    ops.mem[2] = 8;
    ops.mem[4] = 0x00FFFFFF;
    const dma::GpuLinkedListOps table = {nullptr, ops_read, ops_begin, ops_emit, ops_complete};
    dma::GpuLinkedListWalker w;
    dma::dma_gpu_ll_start(&w, 0, 10);
    dma::dma_gpu_ll_advance(&w, 1000, &table, &ops); // one step whatever the surplus
    EXPECT_EQ(w.phase, 2);
    // The 990 surplus cycles are discarded, not carried into the packet delay.
    EXPECT_EQ(w.countdown, 5u);
    dma::dma_gpu_ll_advance(&w, 5, &table, &ops);
    EXPECT_EQ(ops.emitted, (std::vector<uint32_t>{7, 8}));
    // Two cycles for the words just sent plus 8 for the next header.
    EXPECT_EQ(w.countdown, 10u);
    dma::dma_gpu_ll_advance(&w, 10, &table, &ops);
    EXPECT_EQ(w.rank, 0);
    EXPECT_EQ(ops.completions, (std::vector<int>{0}));
    // Headers count too: two headers and two packet words.
    EXPECT_EQ(w.total_words, 4u);
    EXPECT_EQ(dma::dma_gpu_ll_cycles_to_event(&w), 0xFFFFFFFFu);

    // A refused packet is counted but not sent; a countdown of 0 reports 1.
    ops.skip_packets = true;
    ops.emitted.clear();
    dma::dma_gpu_ll_start(&w, 0, 10);
    w.countdown = 0;
    // Reporting 0 would make a clock loop that steps to the next event stand still.
    EXPECT_EQ(dma::dma_gpu_ll_cycles_to_event(&w), 1u);
    dma::dma_gpu_ll_advance(&w, 1, &table, &ops);
    dma::dma_gpu_ll_advance(&w, 5, &table, &ops);
    EXPECT_TRUE(ops.emitted.empty());
    EXPECT_EQ(w.accepted, 0);
    EXPECT_EQ(w.total_words, 3u);

    // A bad phase cuts the walk.
    w.phase = 9;
    dma::dma_gpu_ll_advance(&w, 100, &table, &ops);
    // The callback's argument tells the endings apart: 1 for a cut walk, 0 for one that met the
    // end marker.
    EXPECT_EQ(ops.completions.back(), 1);
    EXPECT_EQ(w.cut, 1);
}

// The intro filter skips a 0x36 packet with a large coordinate in ranks 1600-2099.
class NodeFilter : public LinkedList {
protected:
    // The environment outlives the test, so the variables are removed first and the cached state
    // is reset after, leaving nothing for later tests to pick up.
    void TearDown() override
    {
        unsetenv("PSX_KQ_SIB_FLAP_LAST");
        unsetenv("PSX_KQ_OT_OPAQUE_LAST");
        platform::env_reset_for_tests();
        dma::gpu_ll_filter_reset_for_tests();
        LinkedList::TearDown();
    }

    // 1,601 empty nodes (rank 1600) then one sprite packet, whose words go to GP0 or not.
    size_t sprite_words_sent(const char* primary, const char* fallback)
    {
        // The result is the number of recorded words, so a call needs an empty recorder and
        // neither variable left over from the call before.
        SetUp();
        unsetenv("PSX_KQ_SIB_FLAP_LAST");
        unsetenv("PSX_KQ_OT_OPAQUE_LAST");
        if (primary)
            setenv("PSX_KQ_SIB_FLAP_LAST", primary, 1);
        if (fallback)
            setenv("PSX_KQ_OT_OPAQUE_LAST", fallback, 1);
        platform::env_reset_for_tests();
        dma::gpu_ll_filter_reset_for_tests();
        const uint32_t base = 0x10000;
        for (uint32_t i = 0; i < 1601; ++i)
            node(base + 4 * i, base + 4 * (i + 1), {});
        // Empty nodes are bare 4-byte headers, so the last one links to 0x10000 + 6404 = 0x11904,
        // where the sprite goes.
        uint32_t sprite = base + 4 * 1601;
        node(sprite, 0xFFFFFF, {0x36000000, 0, 0, 300, 0, 0, 0, 0});
        start_list(base);
        // 1601 empty nodes take 12808 cycles and the sprite 21 more, well within 13600.
        run(8 * 1700);
        EXPECT_EQ(flags(), 0x04u);
        return rec.gp0.size();
    }
};

TEST_F(NodeFilter, SwitchDecidesWhetherTheSpriteIsSent)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(sprite_words_sent(nullptr, nullptr), 8u);
    // A primary value of "0" counts as set, so the fallback's "1" is not consulted.
    EXPECT_EQ(sprite_words_sent("0", "1"), 8u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(sprite_words_sent("1", nullptr), 0u);
    EXPECT_EQ(sprite_words_sent("", "yes"), 0u); // empty primary falls back
    // The filter reset in both runs makes the notice appear twice, and it names the primary
    // variable even when the fallback switched it on.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "corvantis: PSX_KQ_SIB_FLAP_LAST enabled\n"
              "corvantis: PSX_KQ_SIB_FLAP_LAST enabled\n");
}

} // namespace
