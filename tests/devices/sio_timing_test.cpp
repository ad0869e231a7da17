// Serial port registers and pacing: shift and acknowledge times, the one-byte buffer,
// the interrupt on line 7 and its hold-back, STAT bits, CTRL edges and the pad
// synchronous mode.
#include "sio_fixture.h"

#include "devices/sio_internal.h"

using namespace siotest;

namespace {

// Writes the port's registers directly and moves time by exact amounts, to pin down the cycle at
// which each byte, acknowledge and interrupt happens. A byte takes SHIFT cycles, then the device's
// acknowledge follows ACK_DELAY later, and sio_cycles_to_irq tells how far off the next event is.
// The tests then disturb that sequence with a second byte, a pending I_STAT bit or a CTRL change
// at a chosen point. Most step the port alone with sio_advance; one goes through the runtime
// clock.
class SioTimingTest : public SioTest {};

TEST_F(SioTimingTest, ResetValuesAndPlainRegisters)
{
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
    EXPECT_EQ(sio_read(SIO_DATA), 0xFFu);
    sio_write(SIO_MODE, 0x004D);
    sio_write(SIO_BAUD, 0x0088);
    EXPECT_EQ(sio_read(SIO_MODE), 0x004Du);
    EXPECT_EQ(sio_read(SIO_BAUD), 0x0088u);
    sio_write(0x1F801050, 0x1234);  // SIO1 area: nothing there
    EXPECT_EQ(sio_read(0x1F801050), 0u);
    sio_write(SIO_STAT, 0);  // read only
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
}

TEST_F(SioTimingTest, TxWithTransmitDisabledOnlyCounts)
{
    // Select is on but transmit is not, so the write below counts as both written and gated, and
    // no byte is shifted.
    set_ctrl(CTRL_SELECT | CTRL_ACK_IRQ);
    uint16_t stat = sio_peek_stat();
    sio_write(SIO_DATA, 0x01);
    EXPECT_EQ(sio_peek_stat(), stat);
    EXPECT_EQ(sio_cycles_to_irq(NO_EVENT), NO_EVENT);
    EXPECT_EQ(sio_get_tx_writes(), 1u);
    EXPECT_EQ(sio_get_tx_gated(), 1u);
    EXPECT_EQ(sio_get_seq(), 0u);
}

TEST_F(SioTimingTest, PadInterruptExactlyAfterShiftAndAckDelay)
{
    connect_pad(0);
    select(0);
    // Brings the devices up to the present first, so that the cycles counted below start at the
    // write.
    psx_devices_mmio_sync();
    sio_write(SIO_DATA, 0x01);
    // Through the runtime's clock and device catch-up.
    psx_advance_cycles(SHIFT + ACK_DELAY - 1);
    psx_devices_mmio_sync();
    EXPECT_EQ(i_stat & SIO_BIT, 0u);
    EXPECT_EQ(sio_peek_stat() & STAT_ACK, 0u);
    // 1088 + 170 = 1258: after 1257 cycles nothing is visible, and this last one raises the
    // interrupt.
    psx_advance_cycles(1);
    psx_devices_mmio_sync();
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    EXPECT_EQ(sio_peek_stat() & (STAT_ACK | STAT_IRQ), STAT_ACK | STAT_IRQ);
    EXPECT_EQ(sio_get_seq(), 1u);
}

TEST_F(SioTimingTest, AckWithoutInterruptEnable)
{
    connect_pad(0);
    // Leaves out CTRL_ACK_IRQ: the acknowledge still shows in STAT, but neither STAT nor I_STAT
    // gets an interrupt.
    set_ctrl(CTRL_TXEN | CTRL_SELECT);
    sio_write(SIO_DATA, 0x01);
    sio_advance(SHIFT);
    sio_advance(ACK_DELAY);
    EXPECT_EQ(sio_peek_stat() & (STAT_ACK | STAT_IRQ), STAT_ACK);
    EXPECT_EQ(i_stat, 0u);
}

TEST_F(SioTimingTest, NoEventReportedWithoutLineSevenInMask)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    // 0x7F lacks bit 7, so no event is reported although a byte is on its way.
    EXPECT_EQ(sio_cycles_to_irq(0x7F), NO_EVENT);
    EXPECT_EQ(sio_cycles_to_irq(SIO_BIT), SHIFT);
    sio_advance(100);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), SHIFT - 100);
}

TEST_F(SioTimingTest, BufferedByteShiftsNextAndThirdIsLost)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    sio_advance(500);
    sio_write(SIO_DATA, 0x42);  // buffered
    sio_write(SIO_DATA, 0x00);  // buffer full: lost
    EXPECT_EQ(sio_peek_stat() & 0x4, 0u);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), SHIFT - 500);
    sio_advance(SHIFT - 500);
    EXPECT_EQ(sio_get_seq(), 1u);
    // The second byte shifts now, the first byte's acknowledge comes first.
    EXPECT_EQ(sio_cycles_to_irq(0xFF), ACK_DELAY);
    sio_advance(ACK_DELAY);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    // The second byte began to shift when the first one finished, so the 170 cycles spent on the
    // acknowledge already count: 1088 - 170 = 918 remain.
    EXPECT_EQ(sio_cycles_to_irq(0xFF), SHIFT - ACK_DELAY);
    sio_advance(SHIFT - ACK_DELAY - 1);
    EXPECT_EQ(sio_get_seq(), 1u);
    sio_advance(1);
    EXPECT_EQ(sio_get_seq(), 2u);
    // 0x41 is the answer to the buffered 0x42, which shows that the 0x00 written after it did not
    // replace it.
    EXPECT_EQ(sio_read(SIO_DATA), 0x41u);
    SioPaceState pace{};
    sio_get_pace_state(&pace);
    EXPECT_EQ(pace.dropped_full, 1u);
    EXPECT_EQ(pace.promoted, 1u);
    EXPECT_EQ(pace.model, 1u);
}

TEST_F(SioTimingTest, AckBitVisibleForTwoStatReads)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    sio_advance(SHIFT);
    sio_advance(ACK_DELAY);
    EXPECT_NE(sio_read(SIO_STAT) & STAT_ACK, 0u);
    EXPECT_NE(sio_read(SIO_STAT) & STAT_ACK, 0u);
    // The bit is used up by reading STAT, so code that polls it more than twice no longer sees it.
    EXPECT_EQ(sio_read(SIO_STAT) & STAT_ACK, 0u);
}

TEST_F(SioTimingTest, AcknowledgeWriteClearsAckAndIrqBits)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    sio_advance(SHIFT);
    sio_advance(ACK_DELAY);
    ASSERT_EQ(sio_peek_stat() & (STAT_ACK | STAT_IRQ), STAT_ACK | STAT_IRQ);
    // Repeats the select bits along with the acknowledge, because a CTRL write replaces the whole
    // value and would otherwise deselect the slot.
    sio_write(SIO_CTRL, CTRL_SLOT1_ON | CTRL_ACK);
    EXPECT_EQ(sio_peek_stat() & (STAT_ACK | STAT_IRQ), 0u);
}

TEST_F(SioTimingTest, CardAckWaitsForIStatWhilePadAckDoesNot)
{
    std::filesystem::path d = make_dir();
    memcard_init_slots(d.c_str(), nullptr);
    connect_pad(1);
    // A pad acknowledge is raised even with I_STAT bit 7 still set.
    select(1);
    i_stat = SIO_BIT;
    sio_write(SIO_DATA, 0x01);
    sio_advance(SHIFT);
    sio_advance(ACK_DELAY);
    EXPECT_NE(sio_peek_stat() & STAT_IRQ, 0u);
    deselect();

    select(0);
    // Clears the STAT interrupt bit left by the pad, so that the check below sees only the card.
    // I_STAT bit 7 is left set on purpose.
    sio_write(SIO_CTRL, CTRL_SLOT1_ON | CTRL_ACK);
    sio_write(SIO_DATA, 0x81);
    sio_advance(SHIFT);
    sio_advance(ACK_DELAY);
    EXPECT_EQ(sio_peek_stat() & STAT_IRQ, 0u);
    // A held-back acknowledge tries again every 16 cycles for as long as I_STAT bit 7 stays set.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sio_cycles_to_irq(0xFF), 16u);
        sio_advance(16);
        EXPECT_EQ(sio_peek_stat() & STAT_IRQ, 0u);
    }
    i_stat = 0;  // the guest acknowledges
    sio_advance(16);
    EXPECT_NE(sio_peek_stat() & STAT_IRQ, 0u);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), NO_EVENT);
    const SioIrqRecord* ring = nullptr;
    // One record for the pad and one for the card: the retries while held back are not recorded.
    ASSERT_EQ(sio_get_irq_ring(&ring, nullptr), 2u);
    EXPECT_EQ(ring[1].source, 1);
}

TEST_F(SioTimingTest, AcknowledgeRingKeepsTheNewestAfterWrapping)
{
    sio_diagnostics_reset_for_tests();
    // Two records more than the ring holds, so slots 0 and 1 are written twice. Slot 2 keeps
    // record 2, now the oldest, and the returned total goes on past the ring's size.
    for (uint32_t i = 0; i < SIO_IRQ_RING_SIZE + 2; ++i) sio::irq_ring_record(i);
    const SioIrqRecord* ring = nullptr;
    uint32_t index = 0;
    ASSERT_EQ(sio_get_irq_ring(&ring, &index), SIO_IRQ_RING_SIZE + 2);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(ring[0].seq, SIO_IRQ_RING_SIZE);
    EXPECT_EQ(ring[1].istat_before, SIO_IRQ_RING_SIZE + 1);
    EXPECT_EQ(ring[2].seq, 2u);
    EXPECT_EQ(ring[2].istat_before, 2u);
}

TEST_F(SioTimingTest, DeselectKeepsAHeldBackCardAck)
{
    std::filesystem::path d = make_dir();
    memcard_init_slots(d.c_str(), nullptr);
    select(0);
    i_stat = SIO_BIT;
    sio_write(SIO_DATA, 0x81);
    sio_advance(SHIFT);
    sio_advance(50);  // acknowledge pending, 120 cycles to go
    // Select drops with transmit still enabled (dropping both discards the acknowledge).
    set_ctrl(CTRL_TXEN);
    EXPECT_EQ(sio_card_protocol_active(), 0);
    // Dropping select does not wait out the remaining 120 cycles. The acknowledge falls due at
    // once, finds I_STAT bit 7 set and goes into the 16-cycle retry.
    EXPECT_EQ(sio_cycles_to_irq(0xFF), 16u);  // flushed, held back, re-armed
    i_stat = 0;
    sio_advance(16);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
}

TEST_F(SioTimingTest, DeselectDiscardsAPadAck)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    sio_advance(SHIFT);
    deselect();
    EXPECT_EQ(sio_cycles_to_irq(0xFF), NO_EVENT);
    // Runs past the moment when the acknowledge would have come, to show that it is gone and not
    // just unreported.
    sio_advance(ACK_DELAY);
    EXPECT_EQ(i_stat, 0u);
}

TEST_F(SioTimingTest, ControlResetAbortsTheCardTransfer)
{
    std::filesystem::path d = make_dir();
    memcard_init_slots(d.c_str(), nullptr);
    select(0);
    exchange(0x81);
    exchange(0x52);
    sio_write(SIO_DATA, 0x00);  // shifting
    // The reset bit does not stay in CTRL, which reads 0 afterwards. The byte being shifted is
    // lost, and the open card transfer is logged once, with end reason 3.
    set_ctrl(CTRL_RESET);
    EXPECT_EQ(sio_peek_stat(), 0x0005);
    EXPECT_EQ(sio_peek_ctrl(), 0);
    EXPECT_EQ(sio_card_protocol_active(), 0);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), NO_EVENT);
    EXPECT_EQ(sio_get_mc_abort_count(), 1u);
    const SioCardTxn* ring = nullptr;
    ASSERT_EQ(sio_get_card_txns(&ring, nullptr, nullptr), 1u);
    EXPECT_EQ(ring[0].end_reason, 3);
}

TEST_F(SioTimingTest, TransmitDisableDropsOutstandingWork)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    // Select stays on, so it is the loss of transmit alone that drops the byte, and STAT returns
    // to its ready bits.
    set_ctrl(CTRL_SELECT | CTRL_ACK_IRQ);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), NO_EVENT);
    EXPECT_EQ(sio_peek_stat() & 0x5, 0x5);
}

TEST_F(SioTimingTest, PadSynchronousModeAnswersAtOnce)
{
    setenv("PSX_SIO_PAD_SYNC_RX", "1", 1);
    platform::env_reset_for_tests();
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    // The byte is counted without any time passing: the reply comes with the write itself.
    EXPECT_EQ(sio_get_seq(), 1u);
    EXPECT_EQ(sio_peek_stat() & STAT_ACK, 0u);
    // Only the data is early. The interrupt still comes after the shift and the acknowledge delay
    // together, 1088 + 170.
    EXPECT_EQ(sio_cycles_to_irq(0xFF), 1258u);
    sio_advance(1258);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    sio_write(SIO_DATA, 0x42);
    EXPECT_EQ(sio_read(SIO_DATA), 0x41u);
    SioArmAudit audit[3];
    sio_get_card_arm_audit(audit);
    EXPECT_EQ(audit[1].arms, 1u);  // the second byte, with the pad active
    EXPECT_EQ(audit[2].arms, 1u);  // the first, before any device answered

    // A value not starting with 1 leaves the mode off.
    setenv("PSX_SIO_PAD_SYNC_RX", "yes", 1);
    platform::env_reset_for_tests();
    // Starts the port over, so the bytes answered in the first half do not count in the last
    // check.
    sio_init();
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    // With normal pacing the byte is still shifting, so nothing has been counted yet.
    EXPECT_EQ(sio_get_seq(), 0u);
}

}  // namespace
