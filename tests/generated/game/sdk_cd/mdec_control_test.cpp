/*
 * Drives the movie decoder routines over scripted registers and checks the order and values of
 * their writes. Reset and table loading send the quantiser and scale tables through DMA channel 0,
 * decode sends a compressed block the same way, and output receives through channel 1. The waits
 * count down while polling a register and on time-out print and do a quick reset. The routines
 * find the registers through address words in RAM, so SetUp must fill those before any run.
 */
#include "cd_rig.h"
#include "generated/game/sdk_cd/movie_library.h"

namespace {

using namespace cd_rig;

constexpr uint32_t MDEC_CMD = 0x1F801820, MDEC_CTRL = 0x1F801824, DPCR = 0x1F8010F0;
constexpr uint32_t DMA0_MADR = 0x1F801080, DMA0_BCR = 0x1F801084, DMA0_CHCR = 0x1F801088;
constexpr uint32_t DMA1_MADR = 0x1F801090, DMA1_BCR = 0x1F801094, DMA1_CHCR = 0x1F801098;
constexpr uint32_t QUANT_COMMAND = 0x40000001, SCALE_COMMAND = 0x60000000;

class MdecControlTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke_words(DMA0_MADR_WORD, {DMA0_MADR, DMA0_BCR, DMA0_CHCR, DMA1_MADR, DMA1_BCR, DMA1_CHCR});
        poke_words(MDEC_COMMAND_WORD, {MDEC_CMD, MDEC_CTRL, DPCR});
        poke(MDEC_QUANT_BLOCK, QUANT_COMMAND);
        poke(MDEC_SCALE_BLOCK, SCALE_COMMAND);
        // Zero in both registers reads as idle, so the waits end at once unless a test scripts a
        // busy value.
        seam_values(MDEC_CTRL, {0});
        seam_values(DMA1_CHCR, {0});
        // Starting from 0x100, the expected 0x188 shows that the enable bits of channels 0 and 1
        // (0x08 and 0x80) are added and the other bits kept.
        seam_values(DPCR, {0x00000100});
        stub_result(INTERRUPT_SERVICE_PREPARE, 0);
    }

    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            n += !a.write && a.address == address;
        return n;
    }
};

TEST_F(MdecControlTest, ResetByMode)
{
    // Mode 0 resets and sends both tables again, mode 1 only resets, and other values print the
    // mode and touch no register.
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> control, commands;
        size_t prints;
    } cases[] = {
        {0, {MDEC_CTRL_RESET, MDEC_CTRL_REQUESTS}, {QUANT_COMMAND, SCALE_COMMAND}, 0},
        {1, {MDEC_CTRL_RESET, MDEC_CTRL_REQUESTS}, {}, 0},
        {2, {}, {}, 1},
        {0xFFFFFFFF, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        run(MDEC_START, {c.mode});
        EXPECT_EQ(writes_to(MDEC_CTRL), c.control) << c.mode;
        EXPECT_EQ(writes_to(MDEC_CMD), c.commands) << c.mode;
        EXPECT_EQ(count(BIOS_PRINTF), c.prints) << c.mode;
        EXPECT_EQ(count(INTERRUPT_SERVICE_PREPARE), c.mode == 0 ? 1u : 0u);
        if (c.mode == 0) {
            EXPECT_EQ(writes_to(DMA0_MADR), (std::vector<uint32_t>{MDEC_LUMA, MDEC_SCALE}));
            // One block of 32 words, the 128 bytes of each transfer.
            EXPECT_EQ(writes_to(DMA0_BCR), (std::vector<uint32_t>{0x10020, 0x10020}));
        }
        if (c.mode == 1) {
            EXPECT_EQ(reads_of(DMA1_CHCR), 1u);
        }
        if (c.prints) {
            EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], c.mode);
            EXPECT_TRUE(io.empty());
        }
    }
}

TEST_F(MdecControlTest, DecodeSetsTheOutputBitsAndSendsTheBlock)
{
    constexpr uint32_t RLE = 0x80130000;
    // With bits 0 the routine sets 0x08000000 and clears 0x02000000; with 3 it does the reverse.
    // The third row starts with both set, which shows that the old value is cleared and not merely
    // left alone.
    struct Case {
        uint32_t bits, word_in, word_out;
    } cases[] = {
        {0, 0x30000040, 0x38000040},
        {3, 0x3A000040, 0x32000040 | MDEC_BIT15_BIT},
        {0, 0x3E000028, 0x3C000028},
    };
    for (const Case& c : cases) {
        SetUp();
        poke(RLE, c.word_in);
        run(MDEC_DECODE, {RLE, c.bits});
        EXPECT_EQ(peek(RLE), c.word_out) << c.bits;
        EXPECT_EQ(writes_to(MDEC_CMD), std::vector<uint32_t>{c.word_out});
        // The first word goes to the command register by hand, so the transfer starts at the word
        // after it.
        EXPECT_EQ(writes_to(DMA0_MADR), std::vector<uint32_t>{RLE + 4});
        EXPECT_EQ(writes_to(DMA0_BCR), std::vector<uint32_t>{block_control(c.word_in & 0xFFFF)});
        EXPECT_EQ(writes_to(DMA0_CHCR), std::vector<uint32_t>{CHCR_MDEC_IN});
        EXPECT_EQ(writes_to(DPCR), std::vector<uint32_t>{0x188});
    }
    // The low half is the block size of 32 words and the high half the number of whole blocks: 64
    // words give 2, 40 give 1.
    EXPECT_EQ(block_control(64), 0x00020020u);
    EXPECT_EQ(block_control(40), 0x00010020u);
}

TEST_F(MdecControlTest, OutputTransferStopsThenStartsChannelOne)
{
    run(MDEC_OUTPUT, {0x80140000, 0x1800});
    // The channel is stopped with a 0 before its address and count change, then started.
    EXPECT_EQ(writes_to(DMA1_CHCR), (std::vector<uint32_t>{0, CHCR_MDEC_OUT}));
    EXPECT_EQ(writes_to(DMA1_MADR), std::vector<uint32_t>{0x80140000});
    // 0x1800 words in blocks of 32 make 0xC0 blocks.
    EXPECT_EQ(writes_to(DMA1_BCR), std::vector<uint32_t>{0x00C00020});
}

TEST_F(MdecControlTest, WaitsReturnAtOnceWhenFree)
{
    EXPECT_EQ(run(MDEC_WAIT_INPUT), 0u);
    // The countdown sits in the wait's stack frame, 16 bytes above its stack pointer; it still has
    // its starting value because no pass was needed.
    EXPECT_EQ(peek(STACK - 32 + 16), MDEC_WAIT_COUNT);
    EXPECT_EQ(reads_of(MDEC_CTRL), 1u);
    EXPECT_EQ(run(MDEC_INPUT_STATE, {0}), 0u);
}

TEST_F(MdecControlTest, AWaitGivesUpOnTheMillionthDecrementWithAQuickReset)
{
    // The loop runs over a million polls, which needs a large cycle budget.
    cycle_budget = 20000000000ull;
    // The channel stays busy for good, so only the countdown can end the wait.
    seam_values(DMA1_CHCR, {CHCR_BUSY});
    EXPECT_EQ(run(MDEC_WAIT_OUTPUT), 0xFFFFFFFFu);
    EXPECT_EQ(reads_of(DMA1_CHCR), 1048577u + 1);  // the polls, then the quick reset's read
    ASSERT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[0], MDEC_TIMEOUT_FORMAT);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], MDEC_OUTPUT_NAME);
    // The same two control writes as reset mode 1; no tables are sent.
    EXPECT_EQ(writes_to(MDEC_CTRL), (std::vector<uint32_t>{MDEC_CTRL_RESET, MDEC_CTRL_REQUESTS}));
    // The countdown gives up at -1, not at 0.
    EXPECT_EQ(peek(STACK - 32 + 16), 0xFFFFFFFFu);
}

TEST_F(MdecControlTest, StatePollsReadTheStatusBits)
{
    // Each routine is also given the other's bit, which must read as 0.
    struct Case {
        uint32_t routine, status, result;
    } cases[] = {
        {MDEC_INPUT_STATE, MDEC_STATUS_BUSY, 1}, {MDEC_INPUT_STATE, 0x01000000, 0},
        {MDEC_OUTPUT_STATE, 0x01000000, 1},      {MDEC_OUTPUT_STATE, MDEC_STATUS_BUSY, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        seam_values(MDEC_CTRL, {c.status});
        seam_values(DMA1_CHCR, {CHCR_BUSY});
        EXPECT_EQ(run(c.routine, {1}), c.result);
    }
}

TEST_F(MdecControlTest, TablesAreCopiedBothWays)
{
    constexpr uint32_t SET = 0x80150000;
    // 64 words fill all the tables: 16 for luma, 16 for chroma and 32 for scale, so the last
    // chroma word is number 31.
    for (uint32_t i = 0; i < 64; ++i)
        poke(SET + 4 * i, 0x1000 + i);
    EXPECT_EQ(run(MDEC_WRITE_TABLES, {SET}), SET);
    EXPECT_EQ(peek(MDEC_LUMA), 0x1000u);
    EXPECT_EQ(peek(MDEC_CHROMA + 60), 0x1000u + 31);
    EXPECT_EQ(writes_to(MDEC_CMD), (std::vector<uint32_t>{QUANT_COMMAND, SCALE_COMMAND}));
    // Changes the library's copy after the write, so reading back must take it from there and not
    // from SET.
    poke(MDEC_SCALE + 124, 0xBEEF);
    EXPECT_EQ(run(MDEC_READ_TABLES, {SET + 0x200}), SET + 0x200);
    EXPECT_EQ(peek(SET + 0x200 + 4), 0x1001u);
    EXPECT_EQ(peek(SET + 0x200 + 128 + 124), 0xBEEFu);
}

TEST_F(MdecControlTest, HooksAndCallbackInstallers)
{
    for (uint32_t hook : {SWAP_HOOK_1, MOVIE_HOOK, SWAP_HOOK_3}) {
        // The hook routines lie 20 bytes apart and their words 4, so dividing the distance by 5
        // gives the word's offset.
        const uint32_t word = HOOK_1 + (hook - SWAP_HOOK_1) / 5;
        poke(word, 0x33);
        EXPECT_EQ(run(hook, {0}), 0x33u);
        EXPECT_EQ(peek(word), 0u);
    }
    stub_result(SET_DMA_CALLBACK, 0x44);
    // Each installer passes its callback on with a fixed DMA channel: 0 for decoder input, 1 for
    // decoder output and 3 for the CD-ROM.
    const std::pair<uint32_t, uint32_t> installers[] = {{MDEC_IN_CALLBACK, 0}, {MDEC_OUT_CALLBACK, 1}, {MOVIE_DMA_CALLBACK, 3}};
    for (const auto& [routine, channel] : installers) {
        EXPECT_EQ(run(routine, {0x80036000}), 0x44u);
        EXPECT_EQ(calls_to(SET_DMA_CALLBACK).back().a[0], channel);
        EXPECT_EQ(calls_to(SET_DMA_CALLBACK).back().a[1], 0x80036000u);
    }
    // The frame's word count is simply the halfword at the start of its data.
    poke_half(0x80150000, 0x1234);
    EXPECT_EQ(run(MDEC_FRAME_WORDS, {0x80150000}), 0x1234u);
}

} // namespace
