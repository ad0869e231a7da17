// GPU command routines with a GPUSTAT fake (a read seam): the words they write and in which
// order, the waits' paths, and the timeouts by resuming the poll loops with their counters near
// the limit. The integration tests send rectangles through the real DMA and GPU into VRAM.
#include "services_rig.h"

#include "gpu/gpu.h"

#include <vector>

namespace {

constexpr uint32_t CONTROL = 0xBFC05190, RESET = 0xBFC051A0, REPORT = 0xBFC051CC, RECTANGLE = 0xBFC051F8,
                   STATUS = 0xBFC052E4, WAIT = 0xBFC052F4, DMA_RECTANGLE = 0xBFC053C4, COMMAND = 0xBFC05474,
                   WORDS = 0xBFC054A0, LIST = 0xBFC054F4, PRINT = 0xBFC04F64;
constexpr uint32_t RECT_POLL = 0xBFC05228, WAIT_CHANNEL_POLL = 0xBFC05314, WAIT_READY_POLL = 0xBFC05374;
constexpr uint32_t GP0 = 0x1F801810, GP1 = 0x1F801814, D2_BASE = 0x1F8010A0, D2_BLOCK = 0x1F8010A4,
                   D2_CONTROL = 0x1F8010A8, DMA_CONTROL = 0x1F8010F0, DMA_INTERRUPT = 0x1F8010F4;
constexpr uint32_t READY = 0x14000000;  // command and DMA ready, direction off
constexpr uint32_t PIXELS = 0x80100000;

struct Access {
    bool write;
    uint32_t address, value;
    bool operator==(const Access&) const = default;
};
Access W(uint32_t a, uint32_t v) { return {true, a, v}; }

class GpuCommands : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        gpu_init();  // the words written reach the real GPU
        stub_result(PRINT, 0x55);
    }
    std::vector<Access> writes() const
    {
        std::vector<Access> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.push_back({true, a.address, a.value});
        return out;
    }
    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            n += !a.write && a.address == address;
        return n;
    }
    // A frame as the routine at entry built it, for resuming inside it: sp below STACK by
    // frame, the saved ra at ra_slot = STOP.
    void enter_frame(uint32_t frame, uint32_t ra_slot)
    {
        ctx.gpr[29] = STACK - frame;
        poke(STACK - frame + ra_slot, STOP);
    }
};

TEST_F(GpuCommands, ControlResetAndStatus)
{
    run(CONTROL, {0x03000001});
    EXPECT_EQ(writes(), std::vector<Access>{W(GP1, 0x03000001)});
    io.clear();
    run(RESET, {});
    EXPECT_EQ(writes(), (std::vector<Access>{W(D2_CONTROL, 0x401), W(GP1, 0x04000000), W(GP1, 0x02000000),
                                             W(GP1, 0x01000000)}));
    seam_values(GP1, {0x1C802000});
    EXPECT_EQ(run(STATUS, {}), 0x1C802000u);
}

TEST_F(GpuCommands, TimeoutReportPrintsTheStatusThenResets)
{
    seam_values(GP1, {0x0C000000});
    run(REPORT, {0xBFC097CC});
    ASSERT_EQ(count(PRINT), 1u);
    EXPECT_EQ(calls[0].a[0], 0xBFC097B4u);
    EXPECT_EQ(calls[0].a[1], 0xBFC097CCu);
    EXPECT_EQ(calls[0].a[2], 0x0C000000u);
    EXPECT_EQ(writes().size(), 4u);
    EXPECT_EQ(writes().back(), W(GP1, 0x01000000));
}

TEST_F(GpuCommands, WaitWithADirectionSetWaitsForTheChannelThenCommandReady)
{
    seam_values(GP1, {0x40000000, 0x40000000, 0x44000000});
    seam_values(D2_CONTROL, {0x01000000, 0x01000000, 0});
    EXPECT_EQ(run(WAIT, {}), 0u);
    EXPECT_EQ(reads_of(D2_CONTROL), 3u);
    EXPECT_EQ(reads_of(GP1), 3u);
    EXPECT_EQ(writes(), std::vector<Access>{W(GP1, 0x04000000)});
}

TEST_F(GpuCommands, WaitWithTheDirectionOffPollsDmaReadyAndWritesNothing)
{
    seam_values(GP1, {0x14000000});
    EXPECT_EQ(run(WAIT, {}), 0u);
    EXPECT_EQ(reads_of(GP1), 2u) << "the direction read, then one poll";
    EXPECT_TRUE(writes().empty());
    io.clear();
    seam_values(GP1, {0, 0, 0x10000000});
    EXPECT_EQ(run(WAIT, {}), 0u);
    EXPECT_EQ(reads_of(GP1), 3u);
    EXPECT_TRUE(writes().empty());
}

// The polls are resumed with their counter (t1) near the limit: the 0x10000001st busy poll
// reports and the wait gives -1; one short of it, polling goes on.
TEST_F(GpuCommands, WaitTimesOutAtTheLimit)
{
    stub_result(REPORT, 0);
    struct Case {
        uint32_t resume_at, busy_reg, busy_value, text;
    };
    const Case cases[] = {{WAIT_CHANNEL_POLL, D2_CONTROL, 0x01000000, 0xBFC097E4},
                          {WAIT_READY_POLL, GP1, 0, 0xBFC097D4}};
    for (const Case& c : cases) {
        calls.clear();
        io.clear();
        seam_values(c.busy_reg, {c.busy_value});
        enter_frame(24, 16);
        ctx.gpr[8] = 0x1F800000;
        ctx.gpr[9] = 0x10000000;
        ASSERT_EQ(resume(c.resume_at), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0xFFFFFFFFu);
        EXPECT_EQ(reads_of(c.busy_reg), 1u);
        ASSERT_EQ(count(REPORT), 1u);
        EXPECT_EQ(calls_to(REPORT)[0].a[0], c.text);
        EXPECT_EQ(ctx.gpr[29], STACK);

        calls.clear();
        io.clear();
        seam_values(c.busy_reg, {c.busy_value, c.busy_value, c.busy_value ^ (c.busy_reg == GP1 ? 0x10000000 : 0x01000000)});
        seam_values(GP1 == c.busy_reg ? D2_CONTROL : GP1, {0x04000000});
        enter_frame(24, 16);
        ctx.gpr[8] = 0x1F800000;
        ctx.gpr[9] = 0x0FFFFFFE;
        ASSERT_EQ(resume(c.resume_at), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_EQ(count(REPORT), 0u);
        unseam(D2_CONTROL);
        unseam(GP1);
    }
}

TEST_F(GpuCommands, RectangleByGp0Writes)
{
    seam_values(GP1, {READY});
    poke_words(PIXELS, {0x22221111, 0x44443333, 0x66665555});
    poke(STACK + 16, PIXELS);
    EXPECT_EQ(run(RECTANGLE, {5, 6, 3, 1}), 0u);
    EXPECT_EQ(writes(), (std::vector<Access>{W(GP0, 0xA0000000), W(GP0, 0x00060005), W(GP0, 0x00010003),
                                             W(GP0, 0x22221111)}));
    for (uint32_t r = 16; r <= 20; ++r)
        EXPECT_EQ(ctx.gpr[r], before_[r]);

    // x and w are masked, y and h lose their high bits to the shift; the word count comes from
    // the whole product: 0xFFFF0002 x 0x00010001 = 0x00010002 (low 32 bits), 0x8001 words.
    io.clear();
    EXPECT_EQ(run(RECTANGLE, {0x12340005, 0x00010002, 0xFFFF0002, 0x00010001}), 0u);
    auto w = writes();
    ASSERT_EQ(w.size(), 3u + 0x8001);
    EXPECT_EQ(w[1], W(GP0, 0x00020005));
    EXPECT_EQ(w[2], W(GP0, 0x00010002));
}

// Resumed with the clear-poll counter (s4) near 0x100001: one report, then polling goes on
// with the same arguments until the GPU is ready.
TEST_F(GpuCommands, RectangleReportsAtTheLimitAndWaitsOn)
{
    stub_result(REPORT, 0);
    poke_words(PIXELS, {0x00020001});
    struct Case {
        uint32_t counter;
        size_t reports;
    };
    for (const Case& c : {Case{0x100000, 1}, Case{0x100001, 0}, Case{0xFFFFFFFF, 0}}) {
        calls.clear();
        io.clear();
        seam_values(GP1, {0, 0, READY});
        enter_frame(40, 36);
        poke(STACK + 16, PIXELS);
        ctx.gpr[16] = 1;
        ctx.gpr[17] = 2;
        ctx.gpr[18] = 2;
        ctx.gpr[19] = 1;
        ctx.gpr[20] = c.counter;
        ASSERT_EQ(resume(RECT_POLL), Outcome::RETURNED);
        EXPECT_EQ(count(REPORT), c.reports) << std::hex << c.counter;
        if (c.reports) {
            EXPECT_EQ(calls_to(REPORT)[0].a[0], 0xBFC097CCu);
        }
        EXPECT_EQ(reads_of(GP1), 3u);
        EXPECT_EQ(writes(), (std::vector<Access>{W(GP0, 0xA0000000), W(GP0, 0x00020001), W(GP0, 0x00010002),
                                                 W(GP0, 0x00020001)}));
    }
}

TEST_F(GpuCommands, RectangleByBlockDmaProgramsChannelTwo)
{
    seam_values(GP1, {READY});
    seam_values(DMA_CONTROL, {0x07654321});
    poke(STACK + 16, PIXELS);
    run(DMA_RECTANGLE, {16, 32, 64, 2});
    const auto w = writes();
    const std::vector<Access> expected = {W(GP0, 0xA0000000),       W(GP0, 0x00200010),       W(GP0, 0x00020040),
                                          W(GP1, 0x04000002),       W(DMA_CONTROL, 0x07654B21), W(D2_BASE, PIXELS),
                                          W(D2_BLOCK, 0x00040010), W(D2_CONTROL, 0x01000201)};
    EXPECT_EQ(w, expected);
}

TEST_F(GpuCommands, CommandAndWordsWaitFirst)
{
    seam_values(GP1, {READY});
    EXPECT_EQ(run(COMMAND, {0xE1000123}), 0u);
    EXPECT_EQ(writes(), std::vector<Access>{W(GP0, 0xE1000123)});
    EXPECT_EQ(reads_of(GP1), 2u);

    io.clear();
    run(WORDS, {PIXELS, 0});
    EXPECT_EQ(reads_of(GP1), 2u) << "a run of 0 words still waits";
    EXPECT_TRUE(writes().empty());

    io.clear();
    poke_words(PIXELS, {1, 2, 3});
    run(WORDS, {PIXELS, 3});
    EXPECT_EQ(writes(), (std::vector<Access>{W(GP0, 1), W(GP0, 2), W(GP0, 3)}));
}

TEST_F(GpuCommands, LinkedListProgramsTheChannelBetweenItsTraces)
{
    seam_values(GP1, {READY});
    seam_values(DMA_CONTROL, {0});
    seam_values(D2_CONTROL, {0});
    poke(PIXELS, 0x00FFFFFF);  // an empty list: its end marker
    EXPECT_EQ(run(LIST, {PIXELS}), 0x55u);
    ASSERT_EQ(count(PRINT), 3u);
    EXPECT_EQ(calls[0].a[0], 0xBFC097F4u);
    EXPECT_EQ(calls[0].a[1], PIXELS);
    EXPECT_EQ(calls[1].a[0], 0xBFC09800u);
    EXPECT_EQ(calls[1].a[1], PIXELS);
    EXPECT_EQ(calls[2].a[0], 0xBFC09808u);
    EXPECT_EQ(calls[2].ra, STOP);
    EXPECT_EQ(writes(), (std::vector<Access>{W(GP1, 0x04000002), W(DMA_INTERRUPT, 0), W(DMA_CONTROL, 0x800),
                                             W(D2_BASE, PIXELS), W(D2_BLOCK, 0), W(D2_CONTROL, 0x01000401)}));
    EXPECT_EQ(ctx.gpr[16], before_[16]);
}

// Through the real DMA controller and GPU.
class GpuIntegration : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        gpu_init();
    }
};

TEST_F(GpuIntegration, RectanglesLandInVram)
{
    for (uint32_t i = 0; i < 64; ++i)
        poke(PIXELS + 4 * i, (2 * i + 2) << 16 | (2 * i + 1));
    poke(STACK + 16, PIXELS);
    run(DMA_RECTANGLE, {100, 200, 64, 2});
    mark({});
    ASSERT_EQ(call(WAIT), Outcome::RETURNED);
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(gpu_vram_peek(100 + i, 200), i + 1) << i;
        EXPECT_EQ(gpu_vram_peek(100 + i, 201), 64 + i + 1) << i;
    }

    poke_words(PIXELS, {0x00070006, 0x00090008});
    poke(STACK + 16, PIXELS);
    EXPECT_EQ(run(RECTANGLE, {10, 20, 2, 2}), 0u);
    EXPECT_EQ(gpu_vram_peek(10, 20), 6);
    EXPECT_EQ(gpu_vram_peek(11, 20), 7);
    EXPECT_EQ(gpu_vram_peek(10, 21), 8);
    EXPECT_EQ(gpu_vram_peek(11, 21), 9);
}

} // namespace
