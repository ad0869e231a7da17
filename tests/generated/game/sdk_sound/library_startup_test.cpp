/*
 * Tests bringing the sound library up and down and the reporting of floating-point errors.
 * SPU_INIT resets hardware and transfer state, its argument choosing whether voices and start
 * block are set up or sound RAM is kept. LIBRARY_START also writes the default register images,
 * clears the sequencer state and opens the transfer event. SPU_LIBRARY_OPEN links start and stop:
 * a second start-up opens nothing, and shut-down acts only when the flag is exactly 1. Tests poke
 * junk beforehand so that resets show, and stubs record the system calls.
 */
#include "sound_rig.h"

#include <algorithm>

namespace {

using namespace sound_rig;

class StartupTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // A status of 0 lets the waits finish at once; the timeout test replaces it.
        seam_values(SPUSTAT, {0});
        seam_values(SPUCNT, {0xC000});
        seam_values(DPCR, {0x07604321});
        // Each default register gets its own value, so a written word shows which table element it
        // came from.
        for (uint32_t i = 0; i < 8; ++i)
            poke_half(DEFAULT_VOICE_REGISTERS + 2 * i, 0x100 + i);
        for (uint32_t i = 0; i < 16; ++i)
            poke_half(DEFAULT_GLOBAL_REGISTERS + 2 * i, 0x200 + i);
        poke_words(INIT_BLOCK, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
        poke(REVERB_WORK_START_DEFAULT, 0xE000);
    }
};

TEST_F(StartupTest, FullSpuInitialisation)
{
    poke(TRANSFER_MODE, 5);
    poke(TRANSFER_CALLBACK, 0x80040000);
    for (uint32_t i = 0; i < 10; ++i)
        poke_half(KEY_MASK_WORDS + 2 * i, 0xFFFF);
    EXPECT_EQ(run(SPU_INIT, {0}), 0u);
    // Bits 16 to 19 belong to DMA channel 4, the SPU's: 0x0 becomes 0xB there and the other
    // channels keep their settings.
    EXPECT_EQ(writes_to(DPCR), (std::vector<uint32_t>{0x076B4321}));
    EXPECT_EQ(peek(TRANSFER_MODE), 0u);
    EXPECT_EQ(peek_half(TRANSFER_ADDRESS), 0x200u);
    EXPECT_EQ(peek(TRANSFER_IDLE), 1u);
    EXPECT_EQ(peek(TRANSFER_CALLBACK), 0u);
    EXPECT_EQ(peek(AUX_CALLBACK), 0u);
    EXPECT_EQ(peek(ALIGN_ENABLE), 2u);
    EXPECT_EQ(peek(ADDRESS_SHIFT), 3u);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(peek_half(KEY_MASK_WORDS + 2 * i), 0u);
    // the start block by register I/O at 0x200
    EXPECT_EQ(writes_to(SPU_TADDR), (std::vector<uint32_t>{0x200}));
    EXPECT_EQ(writes_to(SPU_FIFO_REG),
              (std::vector<uint32_t>{0x1111, 0x1111, 0x2222, 0x2222, 0x3333, 0x3333, 0x4444, 0x4444}));
    // All 24 voices point at 0x200, the address the start block was written to.
    for (uint32_t v = 0; v < 24; ++v) {
        EXPECT_EQ(writes_to(SPU + 16 * v + 4), (std::vector<uint32_t>{0x3FFF}));
        EXPECT_EQ(writes_to(SPU + 16 * v + 6), (std::vector<uint32_t>{0x200}));
    }
    EXPECT_EQ(writes_to(0x1F801D88), (std::vector<uint32_t>{0xFFFF}));
    EXPECT_EQ(writes_to(0x1F801D8A), (std::vector<uint32_t>{0xFF}));
    EXPECT_EQ(writes_to(0x1F801D8C), (std::vector<uint32_t>{0xFFFF, 0xFFFF}));
    EXPECT_EQ(writes_to(0x1F801D8E), (std::vector<uint32_t>{0xFFFF, 0xFF}));
    EXPECT_EQ(writes_to(0x1F801DAC), (std::vector<uint32_t>{4}));
    // The pair 0xC010, 0xC000 belongs to the start block transfer; it is absent when sound RAM is
    // kept.
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0, 0xC010, 0xC000, 0xC000}));
    EXPECT_EQ(count(BIOS_PRINTF), 0u);
}

TEST_F(StartupTest, KeepingSoundRamSkipsTheVoicesAndTheStartBlock)
{
    poke_half(TRANSFER_ADDRESS, 0x345);
    // Argument 1 keeps sound RAM: the transfer address becomes 0 instead of 0x200, and no voice is
    // keyed on.
    EXPECT_EQ(run(SPU_INIT, {1}), 0u);
    EXPECT_EQ(peek_half(TRANSFER_ADDRESS), 0u);
    EXPECT_TRUE(writes_to(SPU_FIFO_REG).empty());
    EXPECT_TRUE(writes_to(SPU + 4).empty());
    EXPECT_TRUE(writes_to(0x1F801D88).empty());
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0, 0xC000}));
    EXPECT_EQ(peek(TRANSFER_IDLE), 1u);
}

TEST_F(StartupTest, AStatusThatNeverClearsIsReportedAndTheSetUpGoesOn)
{
    seam_values(SPUSTAT, {0x7FF});
    EXPECT_EQ(run(SPU_INIT, {1}), 0u);
    // The wait is bounded: it gives up after 3841 reads, prints one message and the set-up still
    // completes.
    EXPECT_EQ(reads_of(SPUSTAT), 3841u);
    const auto print = calls_to(BIOS_PRINTF);
    ASSERT_EQ(print.size(), 1u);
    EXPECT_EQ(print[0].a[0], TIMEOUT_FORMAT);
    EXPECT_EQ(print[0].a[1], INIT_WAIT_NAME);
    EXPECT_EQ(peek(TRANSFER_IDLE), 1u);
}

TEST_F(StartupTest, StartUpSetsTheLibraryStateAndOpensTheEventOnce)
{
    bool open_before_critical = false;
    // Samples the open flag as the critical section is entered, since the flag must be set before
    // that.
    stub(CRITICAL_ENTER, {[&](CPUState&) { open_before_critical = peek(SPU_LIBRARY_OPEN) == 1; }, {0}, {}, false});
    for (uint32_t i = 0; i < 24; ++i)
        poke_half(VOICE_BASE_NOTES + 2 * i, i);
    // Marks the first and last words of a 0x800-byte area, to show that clearing reaches both
    // ends.
    poke(SEQUENCER_STORAGE, 0xDEAD);
    poke(SEQUENCER_STORAGE + 0x7FC, 0xBEEF);
    poke_words(SOUND_BUSY, {1, 3, 5});
    poke(KEY_FLAG_WORD, 1);
    run(LIBRARY_START, {});
    EXPECT_TRUE(open_before_critical);
    EXPECT_EQ(peek(SPU_LIBRARY_OPEN), 1u);
    EXPECT_EQ(peek(SPU_TRANSFER_EVENT), 0xF1000003u);
    for (uint32_t i = 0; i < 24; ++i)
        EXPECT_EQ(peek_half(VOICE_BASE_NOTES + 2 * i), 0xC000u);
    EXPECT_EQ(peek(REVERB_WORK_START), 0xE000u);
    EXPECT_EQ(writes_to(0x1F801DA2), (std::vector<uint32_t>{0xE000}));
    EXPECT_EQ(peek(SEQUENCER_TICK_RATE), 60u);
    EXPECT_EQ(peek(OPEN_SEQUENCE_MASK), 0u);
    EXPECT_EQ(peek(SOUND_BUSY), 0u);
    EXPECT_EQ(peek(KEY_FLAG_WORD), 0u);
    EXPECT_EQ(peek(SEQUENCER_STORAGE), 0u);
    EXPECT_EQ(peek(SEQUENCER_STORAGE + 0x7FC), 0u);
    // register images: voice register i of every voice gets element i, then the globals
    EXPECT_EQ(writes_to(SPU + 16 * 23 + 14), (std::vector<uint32_t>{0x107}));
    // Only the last write is compared, because start-up can write a register before the default
    // image reaches it, as it does with the key-on words.
    EXPECT_EQ(writes_to(0x1F801D80).back(), 0x200u);
    EXPECT_EQ(writes_to(0x1F801D9E), (std::vector<uint32_t>{0x20F}));
    EXPECT_EQ(writes_to(0x1F801D88).back(), 0x204u);  // a default key-on word is written like any other
    const auto setup = calls_to(VOICE_TABLE_SETUP);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].a[0], 24u);
    const auto cb = calls_to(SET_DMA_CALLBACK);
    ASSERT_EQ(cb.size(), 1u);
    EXPECT_EQ(cb[0].a[0], 4u);
    EXPECT_EQ(cb[0].a[1], DMA_DONE);
    const auto open = calls_to(OPEN_EVENT);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[0], SPU_TRANSFER_EVENT_CLASS);
    EXPECT_EQ(open[0].a[1], 0x20u);
    EXPECT_EQ(open[0].a[2], 0x2000u);
    EXPECT_EQ(open[0].a[3], 0u);
    ASSERT_EQ(count(ENABLE_EVENT), 1u);
    EXPECT_EQ(calls_to(ENABLE_EVENT)[0].a[0], 0xF1000003u);
    EXPECT_EQ(count(SERVICE_START), 2u);

    // a second start-up repeats the state but opens nothing
    poke(SEQUENCER_TICK_RATE, 30);
    run(LIBRARY_START, {});
    EXPECT_EQ(peek(SEQUENCER_TICK_RATE), 60u);
    EXPECT_EQ(count(OPEN_EVENT), 1u);
    EXPECT_EQ(count(SET_DMA_CALLBACK), 1u);
    EXPECT_EQ(count(CRITICAL_ENTER), 1u);
}

TEST_F(StartupTest, ShutDownClosesThenDisablesTheSameHandle)
{
    run(LIBRARY_STOP, {});
    EXPECT_EQ(count(CRITICAL_ENTER), 0u);
    EXPECT_EQ(count(CLOSE_EVENT), 0u);

    poke(SPU_LIBRARY_OPEN, 1);
    poke(SPU_TRANSFER_EVENT, 0xF1000007);
    poke(TRANSFER_CALLBACK, 0x80040000);
    poke(AUX_CALLBACK, 0x80040010);
    run(LIBRARY_STOP, {});
    EXPECT_EQ(peek(SPU_LIBRARY_OPEN), 0u);
    EXPECT_EQ(peek(TRANSFER_CALLBACK), 0u);
    EXPECT_EQ(peek(AUX_CALLBACK), 0u);
    std::vector<uint32_t> order;
    for (const Call& c : calls)
        order.push_back(c.address);
    // The work happens inside the critical section, with the DMA callback removed first, and both
    // event calls get the same handle.
    EXPECT_EQ(order, (std::vector<uint32_t>{CRITICAL_ENTER, SET_DMA_CALLBACK, CLOSE_EVENT, DISABLE_EVENT,
                                            CRITICAL_LEAVE}));
    EXPECT_EQ(calls_to(SET_DMA_CALLBACK)[0].a[1], 0u);
    EXPECT_EQ(calls_to(CLOSE_EVENT)[0].a[0], 0xF1000007u);
    EXPECT_EQ(calls_to(DISABLE_EVENT)[0].a[0], 0xF1000007u);

    // only exactly 1 counts as open
    poke(SPU_LIBRARY_OPEN, 2);
    run(LIBRARY_STOP, {});
    // The count is still the 1 from the shut-down above, as the call log was not cleared.
    EXPECT_EQ(count(CLOSE_EVENT), 1u);
    EXPECT_EQ(peek(SPU_LIBRARY_OPEN), 2u);
}

TEST_F(StartupTest, FloatErrorReportKeepsTheWordsAndDeliversKnownCodes)
{
    struct Case {
        uint32_t code, detail;
        int32_t spec;  // -1: no delivery
    };
    // Codes 0x22 and 0x21 deliver event specs 0x302 and 0x301; the other two are stored without an
    // event. Code and detail are kept in each case.
    const Case cases[] = {{0x22, 17, 0x302}, {0x21, 11, 0x301}, {0, 5, -1}, {0x23, 13, -1}};
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(run(FP_ERROR_REPORT, {c.code, c.detail}), 0u);
        EXPECT_EQ(peek(FP_ERROR_CODE), c.code);
        EXPECT_EQ(peek(FP_ERROR_DETAIL), c.detail);
        const auto ev = calls_to(DELIVER_EVENT);
        if (c.spec < 0) {
            EXPECT_TRUE(ev.empty());
        } else {
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_EQ(ev[0].a[0], FP_ERROR_EVENT_CLASS);
            EXPECT_EQ(ev[0].a[1], static_cast<uint32_t>(c.spec));
        }
    }
}

} // namespace
