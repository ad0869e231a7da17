/*
 * Checks the routines that touch hardware registers directly: mix and sound volumes, light and
 * full reset, DMA transfers and waits, and the interrupt dispatcher. Register reads are answered
 * from scripted value lists, while accesses are logged, so a test can compare exact writes and
 * their order. The routines reach the sound, timing and DMA registers through pointer words in
 * memory, which the fixture fills first. Callees such as the command transmitter and the interrupt
 * handler are stubbed with result lists to steer each path.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t SPU = 0x1F801C00, CD_TIMING = 0x1F801018, DPCR = 0x1F8010F0;
constexpr uint32_t DMA3_MADR = 0x1F8010B0, DMA3_BCR = 0x1F8010B4, DMA3_CHCR = 0x1F8010B8;
constexpr uint32_t READY_CB = 0x80030000, COMPLETION_CB = 0x80030100;

class RegisterRoutinesTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke(SPU_BASE_WORD, SPU);
        // Five consecutive pointer words, so the order of this list must match the layout the
        // routines read.
        poke_words(CD_TIMING_WORD, {CD_TIMING, DPCR, DMA3_MADR, DMA3_BCR, DMA3_CHCR});
    }

    // The routine's writes to the four controller registers, as (register, value).
    std::vector<std::pair<uint32_t, uint32_t>> controller_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        // Reads and accesses to other devices are skipped, and the address becomes an offset from
        // 0 to 3 to match the expected lists.
        for (const IoAccess& a : io)
            if (a.write && a.address >= CD_REG0 && a.address <= CD_REG3)
                out.emplace_back(a.address - CD_REG0, a.value);
        return out;
    }
};

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;
// Register 0 selects what the other three registers mean, so each group starts with its index. The
// closing 0x20 applies the volumes written before it and therefore comes last.
const Writes STEREO_MIX = {{0, 2}, {2, 0x80}, {3, 0}, {0, 3}, {1, 0x80}, {2, 0}, {3, 0x20}};

TEST_F(RegisterRoutinesTest, MixVolumesGoToIndexTwoAndThreeThenApply)
{
    // In memory order the word is 80 00 80 00, the same four volume bytes that appear in the
    // expected writes.
    poke(BUFFER, 0x00800080);
    EXPECT_EQ(run(WRITE_MIX, {BUFFER}), 0u);
    EXPECT_EQ(controller_writes(), STEREO_MIX);
}

TEST_F(RegisterRoutinesTest, SoundDefaultsSetTheMainVolumeOnlyWhenBothReadZero)
{
    // A non-zero reading on either side is enough to leave the main volume alone; the CD volumes,
    // control word and mix are written in every case.
    struct Case {
        uint32_t left, right;
        bool main_written;
    } cases[] = {{0, 0, true}, {0, 5, false}, {5, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        seam_values(SPU + SPU_CURRENT_LEFT, {c.left});
        seam_values(SPU + SPU_CURRENT_RIGHT, {c.right});
        EXPECT_EQ(run(SOUND_DEFAULTS), 0u);
        EXPECT_EQ(writes_to(SPU + SPU_MAIN_LEFT).size(), c.main_written ? 1u : 0u);
        EXPECT_EQ(writes_to(SPU + SPU_MAIN_RIGHT).size(), c.main_written ? 1u : 0u);
        EXPECT_EQ(writes_to(SPU + SPU_CD_LEFT), std::vector<uint32_t>{SPU_FULL_VOLUME});
        EXPECT_EQ(writes_to(SPU + SPU_CD_RIGHT), std::vector<uint32_t>{SPU_FULL_VOLUME});
        EXPECT_EQ(writes_to(SPU + SPU_CONTROL), std::vector<uint32_t>{SPU_CONTROL_CD_ON});
        EXPECT_EQ(controller_writes(), STEREO_MIX);
    }
}

TEST_F(RegisterRoutinesTest, LightResetClearsAndRegistersTheInterruptRoutine)
{
    // Non-zero fill, so the zeros checked below must have been written by the routine.
    poke_words(COMPLETION_CALLBACK, {1, 2, 3, 4, 5});
    stub_result(INTERRUPT_SERVICE_PREPARE, 0);
    stub_result(REGISTER_INTERRUPT_ROUTINE, 0x99);
    // The result is whatever the interrupt registration returns, here 0x99.
    EXPECT_EQ(run(LIGHT_RESET, {2}), 0x99u);
    EXPECT_EQ(calls_to(INTERRUPT_SERVICE_PREPARE)[0].a[0], 2u);
    EXPECT_EQ(calls_to(REGISTER_INTERRUPT_ROUTINE)[0].a[0], CD_INTERRUPT_LINE);
    EXPECT_EQ(calls_to(REGISTER_INTERRUPT_ROUTINE)[0].a[1], CD_INTERRUPT);
    EXPECT_EQ(peek(COMPLETION_CALLBACK), 0u);
    EXPECT_EQ(peek(READY_CALLBACK), 0u);
    EXPECT_EQ(peek(LAST_STATUS), 0u);
    EXPECT_EQ(peek(LAST_STATUS_2), 0u);
    // Unlike the full reset, the light one changes memory only and touches no hardware register.
    EXPECT_TRUE(io.empty());
}

TEST_F(RegisterRoutinesTest, ResetSendsItsCommandsAndReportsTheFirstFailure)
{
    // The transmit list answers the commands in turn and its last entry serves all later ones, so
    // {0} lets every command succeed. A transmit failure ends the sequence at that command: with
    // {0, 0xFFFFFFFF} the second one, 0x0A, is the last sent. An open lid makes command 1 go out
    // twice, and a completion result of 5 fails the reset after all commands were sent.
    struct Case {
        const char* name;
        bool lid;
        std::vector<uint32_t> transmit;
        uint32_t wait;
        size_t pending;
        uint32_t result;
        std::vector<uint32_t> commands;
    } cases[] = {
        {"clean", false, {0}, 2, 0, 0, {1, 0x0A, 0x0C}},
        {"lid open", true, {0}, 2, 2, 0, {1, 1, 0x0A, 0x0C}},
        {"initialise fails", false, {0, 0xFFFFFFFF}, 2, 0, 0xFFFFFFFF, {1, 0x0A}},
        {"mute off fails", false, {0, 0, 0xFFFFFFFF}, 2, 0, 0xFFFFFFFF, {1, 0x0A, 0x0C}},
        {"completion error", false, {0}, 5, 0, 0xFFFFFFFF, {1, 0x0A, 0x0C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        stub_result(INTERRUPT_SERVICE_PREPARE, 0);
        stub_result(REGISTER_INTERRUPT_ROUTINE, 0);
        const bool lid = c.lid;
        // Sets the status word as a reply from the drive would: bit 0x10 for the open lid,
        // otherwise 0x02.
        stub(TRANSMIT, {[lid](CPUState&) { poke(LAST_STATUS, lid ? 0x10 : 0x02); }, c.transmit, {}, false});
        stub_result(COMPLETION_WAIT, c.wait);
        for (size_t i = 0; i < c.pending; ++i)
            pending.push_back({3, {0x02}});
        // Stale callback, command and kinds, so the checks after the run show that the reset
        // cleared them.
        poke(COMPLETION_CALLBACK, 0x1234);
        poke_byte(LAST_COMMAND, 9);
        set_kinds(5, 1, 4);
        EXPECT_EQ(run(RESET), c.result);
        std::vector<uint32_t> commands;
        for (const Call& t : calls_to(TRANSMIT))
            commands.push_back(t.a[0]);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], RESET_TEXT);
        EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], RESET_NAME_TEXT);
        EXPECT_EQ(peek(COMPLETION_CALLBACK), 0u);
        EXPECT_EQ(peek_byte(LAST_COMMAND), 0u);
        EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
        // Each pending interrupt is acknowledged by writing 7 to register 3, so two of them give
        // 7, 7 before the final 0. With none pending only the 0 is written.
        const std::vector<uint32_t> reg3 = c.pending ? std::vector<uint32_t>{7, 7, 0} : std::vector<uint32_t>{0};
        EXPECT_EQ(writes_to(CD_REG3), reg3);
        EXPECT_EQ(writes_to(BUS_DELAY), std::vector<uint32_t>{BUS_DELAY_NORMAL});
    }
}

TEST_F(RegisterRoutinesTest, DmaWaitTestsWaitsAndTimesOut)
{
    // Mode 1 tests once and returns 1 while the channel is busy. Mode 0 keeps polling: busy, busy,
    // 0 ends with 0, while a list holding only the busy value repeats until the wait gives up with
    // all ones.
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> chcr;
        uint32_t result;
    } cases[] = {{1, {CHCR_BUSY}, 1}, {0, {CHCR_BUSY, CHCR_BUSY, 0}, 0}, {1, {0}, 0}, {0, {CHCR_BUSY}, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SetUp();
        // Starts from zero kinds, so the 2 found after a timeout must come from the timeout path.
        set_kinds(0, 0, 0);
        seam_values(DMA3_CHCR, c.chcr);
        EXPECT_EQ(run(DMA_WAIT, {c.mode}), c.result);
        EXPECT_EQ(peek(TIMEOUT_NAME), DMA_WAIT_NAME);
        EXPECT_EQ(count(BIOS_PRINTF), c.result == 0xFFFFFFFF ? 1u : 0u);
        if (c.result == 0xFFFFFFFF) {
            EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], DMA_WAIT_NAME);
            EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
        }
    }
}

TEST_F(RegisterRoutinesTest, DmaReadsSetUpTheChannelAndStartIt)
{
    // The two routines share the channel set-up but differ in timing, control value and bus delay.
    // The waited read sets its own delay and puts the normal one back afterwards; the started read
    // writes just the normal one.
    struct Case {
        uint32_t routine, timing, delay, chcr;
        std::vector<uint32_t> delays;
    } cases[] = {
        {DMA_READ, CD_TIMING_WAITED_READ, BUS_DELAY_WAITED_READ, CHCR_WAITED_READ, {BUS_DELAY_WAITED_READ, BUS_DELAY_NORMAL}},
        {DMA_READ_START, CD_TIMING_STARTED_READ, BUS_DELAY_NORMAL, CHCR_STARTED_READ, {BUS_DELAY_NORMAL}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The third reading adds bit 0x40, which says that data is available; until then the
        // routine has to keep polling.
        seam_values(CD_REG0, {0x18, 0x18, 0x58});
        seam_values(DMA3_CHCR, {CHCR_BUSY, CHCR_BUSY, 0});
        seam_values(DPCR, {0x00000800});
        EXPECT_EQ(run(c.routine, {0x80120000, 0x200}), 0u);
        EXPECT_EQ(writes_to(CD_REG0), std::vector<uint32_t>{0});
        EXPECT_EQ(writes_to(CD_REG3), std::vector<uint32_t>{REG3_REQUEST_DATA});
        EXPECT_EQ(writes_to(CD_TIMING), std::vector<uint32_t>{c.timing});
        EXPECT_EQ(writes_to(BUS_DELAY), c.delays);
        // Bit 0x8000 enables DMA channel 3 and is merged into the 0x800 read before, so the
        // settings of other channels are kept.
        EXPECT_EQ(writes_to(DPCR), std::vector<uint32_t>{0x8800});
        EXPECT_EQ(writes_to(DMA3_MADR), std::vector<uint32_t>{0x80120000});
        // The high half holds one block and the low half its size, 0x200 words.
        EXPECT_EQ(writes_to(DMA3_BCR), std::vector<uint32_t>{0x10200});
        EXPECT_EQ(writes_to(DMA3_CHCR), std::vector<uint32_t>{c.chcr});
        // Counts polls of the channel control: the waited read needs three to see the busy bit
        // clear, while the started read looks once and returns with the transfer still running.
        size_t chcr_reads = 0;
        for (const IoAccess& a : io)
            chcr_reads += !a.write && a.address == DMA3_CHCR;
        EXPECT_EQ(chcr_reads, c.routine == DMA_READ ? 3u : 1u);
    }
}

TEST_F(RegisterRoutinesTest, CommandNineteenCountSetter)
{
    run(SET_COMMAND_19_COUNT, {3});
    // The table holds one 32-bit count per command, so command 0x19 sits at byte offset 0x64.
    EXPECT_EQ(peek(PARAMETER_COUNTS + 4 * 0x19), 3u);
}

TEST_F(RegisterRoutinesTest, InterruptRoutineRunsCallbacksUntilTheHandlerReportsNothing)
{
    // Bit 4 of a handler result calls the ready callback and bit 2 the completion callback, ready
    // first when both are set, as with 6. A result of 1 calls neither but keeps the loop going,
    // and 0 ends it. With null callbacks the bits are passed over.
    struct Case {
        std::vector<uint32_t> results;
        bool callbacks;
        std::vector<uint32_t> expected;
    } cases[] = {
        {{4, 2, 0}, true, {READY_CB, COMPLETION_CB}},
        {{6, 0}, true, {READY_CB, COMPLETION_CB}},
        {{6, 1, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The register index in force when the interrupt arrives; the routine must write it back
        // on leaving, or the interrupted code would reach the wrong registers.
        index = 3;
        stub(HANDLER, {{}, c.results, {}, false});
        poke(READY_CALLBACK, c.callbacks ? READY_CB : 0);
        poke(COMPLETION_CALLBACK, c.callbacks ? COMPLETION_CB : 0);
        set_kinds(2, 1, 0);
        stub_result(READY_CB, 0);
        stub_result(COMPLETION_CB, 0);
        run(CD_INTERRUPT);
        std::vector<uint32_t> order;
        for (const Call& k : calls)
            if (k.address == READY_CB || k.address == COMPLETION_CB)
                order.push_back(k.address);
        EXPECT_EQ(order, c.expected);
        EXPECT_EQ(count(HANDLER), c.results.size());
        EXPECT_EQ(writes_to(CD_REG0), std::vector<uint32_t>{3});
        if (c.callbacks) {
            // The first argument is the ready kind set above, handed on as the callback's reason.
            EXPECT_EQ(calls_to(READY_CB)[0].a[0], 1u);
            EXPECT_EQ(calls_to(COMPLETION_CB)[0].a[1], COMPLETION_RESPONSE);
        }
    }
}

} // namespace
