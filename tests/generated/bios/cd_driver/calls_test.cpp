// The driver calls (seek, get status, read, set mode) and the sector transfer.
#include "cd_driver_rig.h"

namespace cd_driver_test {
namespace {

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// Adds a way to load the argument registers and enter a driver call directly. The tests below
// judge a call by three traces: the RAM variables, the B0 log and the controller writes.
class DriverCalls : public CdDriverTest {
protected:
    // The two status values differ only in bit 4 (0x10), which the controller sets while its
    // parameter FIFO can take a byte.
    void fifo_ready(bool ready) { seam_values(CD_INDEX, {ready ? 0x18u : 0x08u}); }
    // Clearing both logs first makes later counts cover this call alone. S0 gets a marker because
    // it is callee-saved: the routine may use it but must put 0x5050 back. A failed EXPECT here
    // does not stop the test, so the outcome still reaches the caller.
    Outcome run(uint32_t entry, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        calls.clear();
        io.clear();
        ctx.gpr[A0] = a0;
        ctx.gpr[A1] = a1;
        ctx.gpr[A2] = a2;
        ctx.gpr[S0] = 0x5050;
        const Outcome o = call(entry);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(ctx.gpr[S0], 0x5050u);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return o;
    }
    // Counts B0 calls of any function number, so an event delivered by mistake would also raise
    // the figure.
    size_t withdrawals() const { return calls_to(psx::VECTOR_B0).size(); }
};

TEST_F(DriverCalls, EveryCallRefusesWhileBusyAndWritesNothing)
{
    for (uint32_t entry : {GET_STATUS, READ, SET_MODE, SEEK}) {
        SCOPED_TRACE(entry);
        // Any pending operation would do for three of the calls, but SEEK accepts some busy
        // states; 0xF6 is one it refuses.
        poke(CURRENT, 0xF6);
        // STATUS_DEST and MODE get values unlike the arguments, so a routine that stored its
        // parameters before testing for busy would show up against the snapshot.
        poke(STATUS_DEST, 0x1234);
        poke(MODE, 0x80);
        fifo_ready(true);
        snapshot_ram();
        ASSERT_EQ(run(entry, 0x9000, 0x9100, 0x20), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 0u);
        EXPECT_EQ(withdrawals(), 0u);
        EXPECT_TRUE(cd_writes().empty());
        expect_only_changed({{STACK - 0x18, 0x24}});
    }
}

TEST_F(DriverCalls, GetStatusSendsGetstatWithoutTestingTheFifo)
{
    // Getstat takes no parameters, so the call must succeed even with the FIFO reported as not
    // ready.
    fifo_ready(false);
    ASSERT_EQ(run(GET_STATUS, 0x80009000), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(withdrawals(), 7u);
    EXPECT_EQ(peek(CURRENT), 1u);
    EXPECT_EQ(peek(STATUS_DEST), 0x80009000u);
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_CMD, 0x01}}));
}

TEST_F(DriverCalls, ReadRefusesNonPositiveCountsBeforeAnything)
{
    // Zero, minus one and the most negative value: the count is judged as signed, so the last two
    // are refused rather than taken as huge counts.
    for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        // An accepted read clears this flag. Setting it to 1 before the snapshot exposes a refusal
        // that comes too late.
        poke(ACKNOWLEDGED, 1);
        snapshot_ram();
        ASSERT_EQ(run(READ, count, 0x9000, 0x80), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 0u);
        EXPECT_EQ(withdrawals(), 0u);
        expect_only_changed({{STACK - 0x18, 0x24}});
    }
}

TEST_F(DriverCalls, ReadChoosesTheSectorSizeAndSendsSetmode)
{
    struct Case {
        uint32_t mode, words;
    };
    // Mode bit 0x10 wins over 0x20: 0x30 gives 0x246 words, while 0x20 alone gives 0x249. With
    // neither bit, as in 0x80, the size is 0x200 words, or 2048 bytes.
    for (const Case& c : {Case{0x30, 0x246}, Case{0x10, 0x246}, Case{0x20, 0x249}, Case{0x80, 0x200}, Case{0x1A0, 0x249}}) {
        SCOPED_TRACE(c.mode);
        // The previous case left 0xFE here, which would make the next read refuse as busy.
        poke(CURRENT, IDLE);
        poke(ACKNOWLEDGED, 1);
        fifo_ready(true);
        ASSERT_EQ(run(READ, 3, 0x80100000, c.mode), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(withdrawals(), 7u);
        EXPECT_EQ(peek(SECTOR_WORDS), c.words);
        EXPECT_EQ(peek(ACKNOWLEDGED), 0u);
        EXPECT_EQ(peek(TRANSFER_COUNT), 3u);
        EXPECT_EQ(peek(DMA_COUNT), 3u);
        EXPECT_EQ(peek(DEST), 0x80100000u);
        EXPECT_EQ(peek(MODE), c.mode);
        // SET_MODE sends the same command 0x0E but leaves 0x0E in CURRENT; the different value
        // tells a read's own mode change apart.
        EXPECT_EQ(peek(CURRENT), 0xFEu);
        EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_PARAM, c.mode & 0xFF}, {CD_CMD, 0x0E}}));
    }
}

// Parameters are stored and events withdrawn before the FIFO is tested, so a refusal at that point
// still changes RAM. Only CURRENT and the controller are left alone.
TEST_F(DriverCalls, ReadAndSetModeKeepTheirParametersWhenTheFifoIsNotReady)
{
    poke(ACKNOWLEDGED, 1);
    fifo_ready(false);
    ASSERT_EQ(run(READ, 2, 0x80100000, 0x20), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(withdrawals(), 7u);
    EXPECT_EQ(peek(ACKNOWLEDGED), 0u);
    EXPECT_EQ(peek(SECTOR_WORDS), 0x249u);
    EXPECT_EQ(peek(DMA_COUNT), 2u);
    EXPECT_EQ(peek(MODE), 0x20u);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_TRUE(cd_writes().empty());

    fifo_ready(false);
    // Relies on the failed read having left CURRENT idle; otherwise this call would refuse as
    // busy, with no withdrawals.
    ASSERT_EQ(run(SET_MODE, 0x1A0), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(withdrawals(), 7u);
    EXPECT_EQ(peek(MODE), 0x1A0u);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_TRUE(cd_writes().empty());
}

TEST_F(DriverCalls, SetModeSendsTheLowByte)
{
    fifo_ready(true);
    ASSERT_EQ(run(SET_MODE, 0x1A0), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(peek(MODE), 0x1A0u);
    EXPECT_EQ(peek(CURRENT), 0x0Eu);
    // Only eight bits fit the parameter register, so 0x1A0 goes out as 0xA0 while MODE keeps the
    // full value.
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_PARAM, 0xA0}, {CD_CMD, 0x0E}}));
}

TEST_F(DriverCalls, SeekStartsFromIdleOrFromAnAcknowledgedReadWithEvents)
{
    struct Case {
        uint32_t current, acknowledged;
        bool fifo;
        uint32_t result, parked_after;
        size_t withdrawals;
    };
    // A seek over an acknowledged 0xE6 or 0xEB moves that operation to PARKED. The same 0xE6
    // without the acknowledgement is refused, and so is 0xF6 even with it.
    const Case cases[] = {
        {IDLE, 0, true, 1, IDLE, 5},
        {0xE6, 1, true, 1, 0xE6, 5},
        {0xEB, 1, true, 1, 0xEB, 5},
        {0xE6, 0, true, 0, IDLE, 0},
        {0xF6, 1, true, 0, IDLE, 0},
        {IDLE, 0, false, 0, IDLE, 0}, // the FIFO is tested before the withdrawal
    };
    // Little-endian storage puts the bytes 00, 32, 05 at 0x9000 onwards, the order in which the
    // seek sends them as parameters.
    poke_words(0x9000, {0x00053200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        poke(CURRENT, c.current);
        // An accepted seek over a read leaves its value here, which would spoil the next case's
        // check.
        poke(PARKED, IDLE);
        poke(ACKNOWLEDGED, c.acknowledged);
        fifo_ready(c.fifo);
        ASSERT_EQ(run(SEEK, 0x80009000), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], c.result);
        EXPECT_EQ(withdrawals(), c.withdrawals);
        EXPECT_EQ(peek(PARKED), c.parked_after);
        if (c.result) {
            EXPECT_EQ(peek(CURRENT), 0xF2u);
            EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_PARAM, 0x00}, {CD_PARAM, 0x32}, {CD_PARAM, 0x05}, {CD_CMD, 0x02}}));
        } else {
            EXPECT_EQ(peek(CURRENT), c.current);
            EXPECT_TRUE(cd_writes().empty());
        }
    }
}

TEST_F(DriverCalls, SectorTransferProgramsChannel3AndPausesAfterTheLast)
{
    poke(TRANSFER_COUNT, 1);
    poke(SECTOR_WORDS, 0x200);
    poke(DEST, 0x80100000);
    poke(CURRENT, 0xF6);
    seam_values(CD_INDEX, {0x18});
    seam_values(CD_REQ, {0});
    seam_values(CHCR3, {0});
    ASSERT_EQ(call(SECTOR_TRANSFER), Outcome::RETURNED);
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    // The low 15 bits of DICR and DPCR are masked off, leaving the bits checked separately below.
    for (const IoAccess& a : io)
        if (a.write)
            writes.push_back({a.address, a.address == DICR || a.address == DPCR ? a.value & 0xFFFF8000u : a.value});
    // Must stop the test on a mismatch, since entries 6 and 7 are indexed next.
    ASSERT_EQ(writes.size(), 13u);
    // DICR and DPCR are compared with themselves, so only their place in the sequence is checked
    // here. BCR3 asks for one block of 0x200 words.
    EXPECT_EQ(writes, (Writes{{CD_INDEX, 0}, {CD_REQ, 0}, {CD_INDEX, 0}, {CD_REQ, 0x80},
                              {0x1F801018, 0x00020943}, {0x1F801020, 0x0000132C},
                              {DICR, writes[6].second}, {DPCR, writes[7].second},
                              {MADR3, 0x80100000}, {BCR3, 0x00010200}, {CHCR3, 0x11000000},
                              {CD_INDEX, 0}, {CD_CMD, 0x09}}));
    // Bit 23 is the interrupt master enable and bit 19 enables channel 3. The top byte must be
    // zero because writing ones there would acknowledge pending channel flags.
    EXPECT_EQ(writes[6].second & 0xFF8F0000u, 0x00880000u);
    EXPECT_EQ(writes[7].second & 0x8000u, 0x8000u);
    EXPECT_EQ(reads_of(CD_INDEX), 1u);
    EXPECT_EQ(reads_of(CD_REQ), 1u);
    EXPECT_EQ(peek(TRANSFER_COUNT), 0u);
    // The destination moves on by 0x200 words of 4 bytes, 0x800 in all.
    EXPECT_EQ(peek(DEST), 0x80100800u);
    EXPECT_EQ(peek(CURRENT), 0xFFFu);
}

TEST_F(DriverCalls, SectorTransferCountsOnFromMinusOneWithoutPause)
{
    poke(TRANSFER_COUNT, 0);
    poke(SECTOR_WORDS, 0x246);
    poke(DEST, 0x80100000);
    poke(CURRENT, 0xF6);
    seam_values(CHCR3, {0});
    ASSERT_EQ(call(SECTOR_TRANSFER), Outcome::RETURNED);
    // Starting from 0, the count ends at minus two, not minus one. The pause belongs to a count
    // that arrives at exactly 0, so CURRENT stays 0xF6 and no command goes out.
    EXPECT_EQ(peek(TRANSFER_COUNT), 0xFFFFFFFEu);
    EXPECT_EQ(peek(DEST), 0x80100000u + 4 * 0x246);
    EXPECT_EQ(peek(CURRENT), 0xF6u);
    EXPECT_TRUE(writes_to(CD_CMD).empty());
}

} // namespace
} // namespace cd_driver_test
