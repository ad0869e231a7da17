/*
 * Exercises the driver's ring of 64 work entries, each holding a routine, a data pointer, an
 * argument and a payload area. Submitting either calls the routine directly or stores an entry and
 * installs the runner as the DMA channel 2 callback; the runner then calls entries from the read
 * index up to the write index while the channel is idle. Draw sync reports or waits for what is
 * left. Tests set the two indices and the channel state, then check the recorded calls, the
 * indices and the interrupt mask writes.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;

constexpr uint32_t ROUTINE = 0x80030000;   // a driver routine, stubbed
constexpr uint32_t CALLBACK = 0x80030100;  // a draw-done callback, stubbed
constexpr uint32_t DATA = 0x80100000;
constexpr uint32_t ARG = 0x1234;

class WorkQueueTest : public GpuDriverTest {
protected:
    // The register seam reads this at each access, so a stubbed routine can make the channel busy
    // in the middle of a run.
    bool chcr_busy = false;

    void SetUp() override
    {
        GpuDriverTest::SetUp();
        seam(GP1, [](unsigned) { return 0x1C000000u; });
        seam(DMA2_CHCR, [this](unsigned) { return chcr_busy ? CHCR_LIST_FROM_RAM : CHCR_STOP_LIST; });
        stub_result(ROUTINE, 0);
        stub_result(CALLBACK, 0);
        // Every entry gets data 0x100 + i and argument i, so the recorded arguments identify which
        // entries ran and in what order.
        for (uint32_t i = 0; i < 64; ++i)
            poke_words(entry_at(i), {ROUTINE, 0x100 + i, i});
        poke_words(DATA, {0xA1, 0xA2, 0xA3});
    }

    // The addresses of the stubbed calls, in order.
    std::vector<uint32_t> call_order() const
    {
        std::vector<uint32_t> out;
        // Frame sync calls are left out so that the expected orders list only the calls under
        // test.
        for (const Call& c : calls)
            if (c.address != FRAME_SYNC)
                out.push_back(c.address);
        return out;
    }
};

TEST_F(WorkQueueTest, AnIdleSubmissionRunsAtOnce)
{
    // Equal indices mean an empty ring. With the channel idle too, the routine gets the caller's
    // own pointer and the write index stays at 5.
    set_queue(5, 5);
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 8, ARG}), 0u);
    const auto r = calls_to(ROUTINE);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].a[0], DATA);
    EXPECT_EQ(r[0].a[1], ARG);
    EXPECT_EQ(peek(QUEUE_WRITE), 5u);
    EXPECT_EQ(peek(DRAW_DONE_PENDING), 1u);
    // Interrupts are masked around the call, then the saved mask is put back.
    EXPECT_EQ(mask_writes, (std::vector<uint32_t>{0, 0x0D}));
    EXPECT_EQ(count(SET_DMA_CALLBACK), 0u);
}

// A state taken inside the called routine resumes at the call's return with the guest state
// alone: the saved mask and the frame are in guest memory, s0-s3 in guest registers.
TEST_F(WorkQueueTest, ResumesAtTheCallReturnAfterAnEscape)
{
    stub(ROUTINE, {{}, {0}, {}, true});
    ctx.gpr[psx::A0] = ROUTINE;
    ctx.gpr[psx::A1] = DATA;
    ctx.gpr[psx::A2] = 0;
    ctx.gpr[psx::A3] = ARG;
    ASSERT_EQ(call(SUBMIT), Outcome::ESCAPED);
    EXPECT_EQ(ctx.gpr[psx::RA], 0x8006B028u);
    // Only registers a callee may change are overwritten. The code after the call must not depend
    // on them, or resuming here would give a wrong result or stack pointer.
    for (uint32_t r : {psx::AT, psx::V0, psx::V1, psx::A0, psx::A1, psx::A2, psx::A3, psx::T0, psx::T1, psx::T2})
        ctx.gpr[r] = 0xDEAD0000 + r;  // clobbered by the routine, as a real callee may
    ASSERT_EQ(resume(0x8006B028), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(mask_writes, (std::vector<uint32_t>{0, 0x0D}));
}

TEST_F(WorkQueueTest, WithQueueingOffEverySubmissionRunsAtOnce)
{
    poke_byte(QUEUEING_BYTE, 0);
    // Neither the waiting entries nor the busy channel delays the call, and both indices keep
    // their values.
    set_queue(9, 2);
    chcr_busy = true;
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 0, ARG}), 0u);
    EXPECT_EQ(count(ROUTINE), 1u);
    EXPECT_EQ(peek(QUEUE_WRITE), 9u);
    EXPECT_EQ(peek(QUEUE_READ), 2u);
}

TEST_F(WorkQueueTest, ACallbackQueuesEvenWhenIdleAndIsCalledWhenDrained)
{
    poke(DRAW_DONE_CALLBACK, CALLBACK);
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 8, ARG}), 0u);
    // The first three calls belong to the submission, which stores the entry with interrupts
    // masked. The rest belong to the runner, which restores the mask before calling the draw-done
    // callback. The DMA callback is set once and not cleared, as a draw-done callback is
    // registered.
    EXPECT_EQ(call_order(), (std::vector<uint32_t>{SET_INTERRUPT_MASK, SET_DMA_CALLBACK,
                                                   SET_INTERRUPT_MASK, SET_INTERRUPT_MASK, ROUTINE,
                                                   SET_INTERRUPT_MASK, CALLBACK}));
    // The queued call got the entry's copy of the rectangle.
    EXPECT_EQ(calls_to(ROUTINE)[0].a[0], entry_at(0) + ENTRY_PAYLOAD);
    EXPECT_EQ(peek(entry_at(0) + ENTRY_PAYLOAD), 0xA1u);
    EXPECT_EQ(peek(entry_at(0) + ENTRY_PAYLOAD + 4), 0xA2u);
    EXPECT_EQ(calls_to(CALLBACK)[0].a[0], CALLBACK);
    EXPECT_EQ(peek(DRAW_DONE_PENDING), 0u);
    EXPECT_EQ(dma2_callback, RUN_QUEUE);
    EXPECT_EQ(peek(QUEUE_READ), 1u);
    EXPECT_EQ(peek(QUEUE_WRITE), 1u);
}

TEST_F(WorkQueueTest, AFullQueueIsRunUntilAnEntryIsFree)
{
    // One entry always stays unused, so that a full ring differs from an empty one: 63 waiting
    // entries are the maximum.
    set_queue(63, 0);
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 0, ARG}), 0u);
    const auto r = calls_to(ROUTINE);
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(r[0].a[0], 0x100u);
    EXPECT_EQ(r[62].a[1], 62u);
    EXPECT_EQ(r[63].a[0], DATA);
    // The 63 old entries leave the ring empty, and the new work then runs directly. Had it been
    // queued, the read index would have wrapped to 0.
    EXPECT_EQ(peek(QUEUE_READ), 63u);
}

TEST_F(WorkQueueTest, AQueueThatStaysFullTimesOut)
{
    // The ring is full, since the write index plus one equals the read index, and the busy channel
    // keeps it from draining. The time-out resets the write index to 0.
    set_queue(10, 11);
    chcr_busy = true;
    vblank_step = 1;
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 0, ARG}), 0xFFFFFFFFu);
    EXPECT_EQ(count(ROUTINE), 0u);
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(peek(QUEUE_WRITE), 0u);
}

TEST_F(WorkQueueTest, CopiesSizeOverFourWordsIntoTheEntry)
{
    struct Case {
        uint32_t size, data_field;
        std::vector<uint32_t> payload;
    } cases[] = {
        {6, entry_at(3) + ENTRY_PAYLOAD, {0xA1, 0xEE}},
        {0, DATA, {0xEE, 0xEE}},
        {12, entry_at(3) + ENTRY_PAYLOAD, {0xA1, 0xA2}},
        {static_cast<uint32_t>(-7), entry_at(3) + ENTRY_PAYLOAD, {0xEE, 0xEE}},
    };
    chcr_busy = true;
    for (const Case& c : cases) {
        set_queue(3, 1);
        // The 0xEE words show which payload words the copy left alone.
        poke_words(entry_at(3), {0, 0, 0, 0xEE, 0xEE});
        // The result is the number of waiting entries, here 4 - 1 = 3.
        EXPECT_EQ(run(SUBMIT, {ROUTINE + 8, DATA, c.size, ARG}), 3u) << c.size;
        EXPECT_EQ(peek(entry_at(3) + ENTRY_ROUTINE), ROUTINE + 8);
        EXPECT_EQ(peek(entry_at(3) + ENTRY_DATA), c.data_field) << c.size;
        EXPECT_EQ(peek(entry_at(3) + ENTRY_ARGUMENT), ARG);
        EXPECT_EQ(peek(entry_at(3) + ENTRY_PAYLOAD), c.payload[0]) << c.size;
        EXPECT_EQ(peek(entry_at(3) + ENTRY_PAYLOAD + 4), c.payload[1]) << c.size;
        EXPECT_EQ(peek(QUEUE_WRITE), 4u);
        EXPECT_EQ(dma2_callback, RUN_QUEUE);
    }
    EXPECT_EQ(count(ROUTINE + 8), 0u);
}

// The copy is not bounded by the 84-byte payload: 100 bytes run into the next entry.
TEST_F(WorkQueueTest, AnOversizedBlockIsCopiedPastItsEntry)
{
    constexpr uint32_t BLOCK = 0x80104000;
    for (uint32_t i = 0; i < 25; ++i)
        poke(BLOCK + 4 * i, 0xB000 + i);
    chcr_busy = true;
    set_queue(3, 1);
    run(SUBMIT, {ROUTINE, BLOCK, 100, ARG});
    // The payload holds 21 words, 0xB000 to 0xB014. The next three land on the routine, data and
    // argument of entry 4, so word 24, 0xB018, opens its payload.
    EXPECT_EQ(peek(entry_at(3) + ENTRY_PAYLOAD + 80), 0xB014u);
    EXPECT_EQ(peek(entry_at(4) + ENTRY_ROUTINE), 0xB015u);
    EXPECT_EQ(peek(entry_at(4) + ENTRY_PAYLOAD), 0xB018u);
}

TEST_F(WorkQueueTest, TheWriteIndexWrapsAt64)
{
    chcr_busy = true;
    set_queue(63, 5);
    // The count is taken modulo 64: write index 0 less read index 5 gives 59.
    EXPECT_EQ(run(SUBMIT, {ROUTINE, DATA, 0, ARG}), 59u);
    EXPECT_EQ(peek(QUEUE_WRITE), 0u);
    EXPECT_EQ(peek(entry_at(63) + ENTRY_DATA), DATA);
}

TEST_F(WorkQueueTest, TheDrawDoneCallbackNeedsThePendingFlag)
{
    poke(DRAW_DONE_CALLBACK, CALLBACK);
    // With an empty ring the runner still looks at the pending flag, and it clears the flag when
    // it makes the call, so one batch gives one callback.
    poke(DRAW_DONE_PENDING, 0);
    EXPECT_EQ(run(RUN_QUEUE, {}), 0u);
    EXPECT_EQ(count(CALLBACK), 0u);
    poke(DRAW_DONE_PENDING, 1);
    EXPECT_EQ(run(RUN_QUEUE, {}), 0u);
    EXPECT_EQ(count(CALLBACK), 1u);
    EXPECT_EQ(peek(DRAW_DONE_PENDING), 0u);
}

TEST_F(WorkQueueTest, TheUncopiedFormQueuesTheCallersPointer)
{
    chcr_busy = true;
    set_queue(0, 0);
    EXPECT_EQ(run(SUBMIT_UNCOPIED, {ROUTINE, DATA, ARG}), 1u);
    // Nothing is copied, so the caller's data must stay valid until the entry has run.
    EXPECT_EQ(peek(entry_at(0) + ENTRY_DATA), DATA);
    EXPECT_EQ(peek(entry_at(0) + ENTRY_ARGUMENT), ARG);
}

TEST_F(WorkQueueTest, TheRunnerReturnsOneAtOnceWhileChannelTwoIsBusy)
{
    set_queue(4, 1);
    chcr_busy = true;
    snapshot_ram();
    // Here 1 means busy and is no count, as three entries are waiting. The test comes before the
    // interrupt mask is touched.
    EXPECT_EQ(run(RUN_QUEUE, {}), 1u);
    EXPECT_TRUE(mask_writes.empty());
    EXPECT_EQ(count(ROUTINE), 0u);
    expect_only_changed({{STACK - 24, 24}});
}

TEST_F(WorkQueueTest, TheRunnerClearsSlotTwoBeforeTheLastCall)
{
    set_queue(3, 1);
    dma2_callback = RUN_QUEUE;
    EXPECT_EQ(run(RUN_QUEUE, {}), 0u);
    // Entries 1 and 2 are waiting. With no draw-done callback registered, the runner removes
    // itself from the DMA slot before calling the last one.
    EXPECT_EQ(call_order(),
              (std::vector<uint32_t>{SET_INTERRUPT_MASK, ROUTINE, SET_DMA_CALLBACK, ROUTINE, SET_INTERRUPT_MASK}));
    EXPECT_EQ(dma2_callback, 0u);
    EXPECT_EQ(calls_to(ROUTINE)[1].a[0], 0x102u);
    EXPECT_EQ(calls_to(ROUTINE)[1].a[1], 2u);
    EXPECT_EQ(mask_writes, (std::vector<uint32_t>{0, 0x0D}));
}

TEST_F(WorkQueueTest, TheRunnerStopsWhenACallStartsATransfer)
{
    stub(ROUTINE, {[this](CPUState&) { chcr_busy = true; }, {0}, {}, false});
    set_queue(5, 1);
    // The read index moves past the finished entry before the runner stops, so 5 - 2 = 3 entries
    // remain.
    EXPECT_EQ(run(RUN_QUEUE, {}), 3u);
    EXPECT_EQ(count(ROUTINE), 1u);
    EXPECT_EQ(peek(QUEUE_READ), 2u);
}

TEST_F(WorkQueueTest, DrawSyncQuery)
{
    // Waiting entries are counted modulo 64, so 1 less 2 gives 63. With an empty ring the answer
    // is still 1 while the channel is busy or the status lacks bit 26.
    struct Case {
        uint32_t write, read;
        bool busy;
        uint32_t gpustat, expected;
    } cases[] = {
        {0, 0, true, 0x1C000000, 1}, {0, 0, false, 0x1C000000, 0}, {0, 0, false, 0x18000000, 1},
        {3, 0, true, 0x1C000000, 3}, {1, 2, true, 0x1C000000, 63},
    };
    for (const Case& c : cases) {
        set_queue(c.write, c.read);
        chcr_busy = c.busy;
        seam(GP1, [g = c.gpustat](unsigned) { return g; });
        EXPECT_EQ(run(DRAW_SYNC, {1}), c.expected) << c.write << "/" << c.read << "/" << c.busy;
    }
}

TEST_F(WorkQueueTest, DrawSyncWaitDrainsTheQueue)
{
    set_queue(4, 1);
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0u);
    EXPECT_EQ(count(ROUTINE), 3u);
    EXPECT_EQ(peek(QUEUE_READ), 4u);
}

TEST_F(WorkQueueTest, DrawSyncWaitTimesOut)
{
    chcr_busy = true;
    vblank_step = 1;
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0xFFFFFFFFu);
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
}

// A time-out recovery inside a call the runner makes empties the ring between the call and the
// runner's advance: the read index becomes 1 with the write index 0, and the runner goes on
// with the old entries 1..63 until the ring reads empty again.
TEST_F(WorkQueueTest, ARecoveryInsideARunnerCallRunsTheOldEntries)
{
    // Entry 0 calls the time-out check itself, which resets both indices while the runner is still
    // inside that call.
    set_queue(2, 0);
    poke(entry_at(0) + ENTRY_ROUTINE, CHECK_TIMEOUT);
    poke(TIMEOUT_DEADLINE, 0);  // already past
    EXPECT_EQ(run(RUN_QUEUE, {}), 0u);
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(count(ROUTINE), 63u);
    EXPECT_EQ(calls_to(ROUTINE)[0].a[1], 1u);
    EXPECT_EQ(calls_to(ROUTINE)[62].a[1], 63u);
    EXPECT_EQ(peek(QUEUE_READ), 0u);
    EXPECT_EQ(peek(QUEUE_WRITE), 0u);
}

} // namespace
