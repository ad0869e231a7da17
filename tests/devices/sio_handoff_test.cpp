// Card hand-off recorder and the card workarounds: unstick pulses, the I_MASK bit 7 hold,
// the present hold and the thread-switch deferral.
#include "sio_fixture.h"

using namespace siotest;

namespace {

// Runs a short card probe against the port, then reads the hand-off ring, the interrupt registers
// and the hold queries to see how the workarounds react. Three words in guest RAM decide whether
// the game counts as waiting, so game_waits comes before probe_abort wherever a pulse is expected.
// The fixture's exchange paces the bytes, while the workarounds' own timing follows the runtime
// clock, which advance_clock moves.
constexpr uint32_t W1 = 0x0A6C10;
constexpr uint32_t W2 = 0x0B4E30;
constexpr uint32_t W3 = 0x0B4E38;

class SioHandoffTest : public SioTest {
protected:
    void SetUp() override
    {
        // The base set-up ends by mounting no cards at all, so the folder for slot 0 has to be
        // mounted after it.
        SioTest::SetUp();
        memcard_init_slots(make_dir().c_str(), nullptr);
    }

    static void put_word(uint32_t offset, uint32_t v) { std::memcpy(g_psx_ram + offset, &v, 4); }

    // The game's card code waiting for an interrupt.
    static void game_waits()
    {
        put_word(W1, 5);
        put_word(W2, 1);
        put_word(W3, 0);
    }

    // 81 52 00 and a deselect: the game's probe of a card.
    void probe_abort()
    {
        // exchange clears I_STAT bit 7 after each byte, so a bit 7 found set after this method
        // comes from the deselect and not from the card's own acknowledges.
        select(0);
        exchange_all({0x81, 0x52, 0x00});
        deselect();
    }

    void advance_clock(uint32_t n)
    {
        psx_advance_cycles(n);
        psx_devices_mmio_sync();
    }

    uint64_t pulses()
    {
        uint32_t index = 0;
        uint64_t count = 0;
        const CardHandoffRecord* ring = sio_get_card_handoff(&index, &count);
        uint64_t n = 0;
        // The count can run past the ring's size, so the loop stops at the capacity. After a wrap
        // only the pulses still in the ring are counted.
        for (uint64_t i = 0; i < std::min<uint64_t>(count, CARD_HANDOFF_CAP); ++i)
            n += ring[i].kind == 6;
        return n;
    }
};

TEST_F(SioHandoffTest, RecorderStaysEmptyUntilACardSelect)
{
    connect_pad(0);
    select(0);
    exchange_all({0x01, 0x42, 0x00, 0x00, 0x00});
    sio_card_handoff_on_imask(0x80, 0x00);
    uint64_t count = 0;
    sio_get_card_handoff(nullptr, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(sio_card_handoff_armed(), 0);
    exchange(0x81);  // with CTRL select set
    EXPECT_EQ(sio_card_handoff_armed(), 1);
    const CardHandoffRecord* ring = sio_get_card_handoff(nullptr, &count);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(ring[0].kind, 4);
    EXPECT_EQ(ring[0].byte, 0x81);
    EXPECT_STREQ(sio_card_handoff_kind_name(ring[0].kind), "tx");
    EXPECT_EQ(sio_card_handoff_cap(), 256u);
}

TEST_F(SioHandoffTest, ProbeAbortPulsesTheInterruptWhileTheGameWaits)
{
    game_waits();
    probe_abort();
    uint32_t index = 0;
    uint64_t count = 0;
    const CardHandoffRecord* ring = sio_get_card_handoff(&index, &count);
    bool saw_probe = false, saw_nest = false;
    for (uint64_t i = 0; i < count; ++i) {
        saw_probe |= ring[i].kind == 1;
        saw_nest |= ring[i].kind == 9;
    }
    EXPECT_TRUE(saw_probe);
    EXPECT_TRUE(saw_nest);
    EXPECT_EQ(i_mask & SIO_BIT, SIO_BIT);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    EXPECT_EQ(sio_should_defer_thread_switch(), 1);
    advance_clock(1128960);
    EXPECT_EQ(sio_should_defer_thread_switch(), 0);
}

TEST_F(SioHandoffTest, UnstickPulsesAreSpacedAndBounded)
{
    game_waits();
    probe_abort();  // arms the recovery; its close gives the first pulse
    EXPECT_EQ(pulses(), 1u);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 1u);  // cooling down
    advance_clock(17639);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 1u);
    // 17639 cycles were one short of the spacing; this one makes 17640 and lets the next pump
    // pulse.
    advance_clock(1);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 2u);
    // Two pulses are out already, so 126 of these 200 rounds add one and the others meet the limit
    // of 128.
    for (int i = 0; i < 200; ++i) {
        advance_clock(17640);
        sio_zub_card_unstick_pump();
    }
    EXPECT_EQ(pulses(), 128u);
}

TEST_F(SioHandoffTest, RecoveryStopsWhenTheGameStopsWaiting)
{
    game_waits();
    probe_abort();
    put_word(W3, 1);
    // Longer than the 17640-cycle spacing, so the missing pulse is due to the ended recovery and
    // not to the cool-down.
    advance_clock(20000);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 1u);
    put_word(W3, 0);
    advance_clock(20000);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 1u);  // not pending any more
}

TEST_F(SioHandoffTest, ImaskHoldIsRefusedAfter32Grants)
{
    game_waits();
    probe_abort();
    // The query has a side effect: each call that answers 1 uses up one of the 32 grants.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(sio_card_should_hold_imask_bit7(), 1) << i;
    EXPECT_EQ(sio_card_should_hold_imask_bit7(), 0);
    EXPECT_EQ(sio_card_should_hold_imask_bit7(), 0);
    // The condition lapses and comes back: a fresh count.
    put_word(W3, 1);
    EXPECT_EQ(sio_card_should_hold_imask_bit7(), 0);
    put_word(W3, 0);
    EXPECT_EQ(sio_card_should_hold_imask_bit7(), 1);
}

TEST_F(SioHandoffTest, SwitchOffMeansNoPulseNoHold)
{
    setenv("PSX_ZUB_CARD_UNSTICK", "0", 1);
    platform::env_reset_for_tests();
    game_waits();
    probe_abort();
    EXPECT_EQ(pulses(), 0u);
    EXPECT_EQ(i_stat & SIO_BIT, 0u);
    advance_clock(20000);
    sio_zub_card_unstick_pump();
    EXPECT_EQ(pulses(), 0u);
    EXPECT_EQ(sio_card_should_hold_imask_bit7(), 0);
    // The transaction is still logged.
    EXPECT_EQ(sio_get_card_txns(nullptr, nullptr, nullptr), 1u);
}

TEST_F(SioHandoffTest, ImaskEdgesAreRecordedWhileArmed)
{
    select(0);
    exchange(0x81);
    sio_card_handoff_on_imask(0x00, 0x80);
    sio_card_handoff_on_imask(0x80, 0x00);
    sio_card_handoff_on_imask(0x01, 0x03);  // bit 7 unchanged: nothing
    uint32_t index = 0;
    uint64_t count = 0;
    const CardHandoffRecord* ring = sio_get_card_handoff(&index, &count);
    // Exactly four records show that the third call added nothing, and that slots 1 to 3 are still
    // in recording order.
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(ring[1].kind, 5);  // the card's acknowledge of 0x81
    EXPECT_EQ(ring[2].kind, 2);
    EXPECT_EQ(ring[3].kind, 3);
}

TEST_F(SioHandoffTest, PresentWaitsWhileCardBytesMove)
{
    EXPECT_EQ(sio_hold_present_for_card(), 0);
    select(0);
    exchange_all({0x81, 0x52});
    EXPECT_EQ(sio_hold_present_for_card(), 1);
    advance_clock(5000000);
    exchange(0x00);
    // The two waits add up to 10000000 cycles, more than the 5644800 limit, so the hold below
    // lasts only because the byte between them restarted it.
    advance_clock(5000000);
    EXPECT_EQ(sio_hold_present_for_card(), 1);  // bytes moved: waits again from here
    advance_clock(5644800 - 1);
    EXPECT_EQ(sio_hold_present_for_card(), 1);
    advance_clock(1);
    EXPECT_EQ(sio_hold_present_for_card(), 0);
    deselect();
    EXPECT_EQ(sio_hold_present_for_card(), 0);
}

}  // namespace
