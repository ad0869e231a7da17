/*
 * Tests the guest's DMA interrupt layer: its start-up, the dispatcher that runs channel callbacks,
 * and the routine that installs them. The fixture models the DMA interrupt register: guest writes
 * collect in io, and sync() replays the new ones into dicr whenever the register is read or a test
 * raises a flag. Tests can therefore check both the exact words written and the state the hardware
 * would be left in. Any test that clears io must also reset seen, or later writes would be
 * skipped.
 */
#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

constexpr uint32_t CALLBACK_A = 0x80095000, CALLBACK_B = 0x80095100;

// DICR as a model behind the read seam: writes of 1 clear flags, bits 0-23 as written, bit 31
// from the bus-error bit or an enabled raised flag under the master enable.
class DmaCallbackTest : public SdkTest {
protected:
    uint32_t dicr = 0;
    uint32_t forced = 0;  // a master flag held up regardless of the channels
    // Index of the first entry in io not yet applied to dicr. Each write must take effect once,
    // since replaying an old acknowledgement would clear a flag raised after it.
    size_t seen = 0;

    void SetUp() override
    {
        SdkTest::SetUp();
        seam(DICR_REG, [this](unsigned) {
            sync();
            return dicr;
        });
        quiet_bios(0xA0, 0x3F);
    }

    void sync()
    {
        for (; seen < io.size(); ++seen) {
            const IoAccess& a = io[seen];
            if (!a.write || a.address != DICR_REG)
                continue;
            // A flag survives only where the written bit is 0: with flags 0x14 raised, writing
            // 0x04 leaves 0x10.
            const uint32_t flags = (dicr >> 24) & 0x7F & ~((a.value >> 24) & 0x7F);
            dicr = (a.value & 0x00FFFFFF) | flags << 24;
        }
        const uint32_t flags = (dicr >> 24) & 0x7F, enables = (dicr >> 16) & 0x7F;
        // Bit 15 forces the master flag with no conditions. Otherwise bit 23 must be on and a
        // raised flag must have its enable bit set, so the master flag drops by itself once the
        // last such flag is cleared.
        const bool master = (dicr & 0x8000) || ((dicr & 0x00800000) && (flags & enables));
        dicr = (dicr & 0x7FFFFFFF) | (master ? 0x80000000 : 0) | forced;
    }

    void raise(uint32_t channel)
    {
        // Writes already made must be applied before the flag goes up, or a pending
        // acknowledgement would wipe it out. The second sync() brings bit 31 up to date.
        sync();
        dicr |= 1u << (24 + channel);
        sync();
    }

    std::vector<uint32_t> dicr_writes() const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == DICR_REG)
                out.push_back(a.value);
        return out;
    }
};

TEST_F(DmaCallbackTest, StartUpClearsTheCallbacksAndTakesLine3)
{
    poke_half(SERVICE_STATE, 1);
    quiet_bios(0xC0, 0x0A);
    // All eight words start non-zero, so a word that start-up failed to clear would show,
    // including the eighth, which belongs to no channel.
    poke_words(DMA_CALLBACKS, {1, 2, 3, 4, 5, 6, 7, 8});
    dicr = 0x00FF0000;
    ASSERT_EQ(call(DMA_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], SET_DMA);
    for (uint32_t ch = 0; ch < 8; ++ch)
        EXPECT_EQ(peek(DMA_CALLBACKS + 4 * ch), 0u);
    EXPECT_EQ(dicr_writes(), std::vector<uint32_t>{0});
    EXPECT_EQ(peek(LINE_CALLBACKS + 12), DMA_DISPATCH);
    EXPECT_EQ(i_mask & 0x8, 0x8u);
}

TEST_F(DmaCallbackTest, FlaggedChannelsAreAcknowledgedOneByOneBeforeTheirCallbacks)
{
    // 0x94 in bits 16-23 is the master enable (0x80) with channels 4 (0x10) and 2 (0x04). Raising
    // both flags turns the register into 0x94940000.
    dicr = 0x00940000 | 0x00800000;  // channels 2 and 4 enabled, master on
    poke(DMA_CALLBACKS + 8, CALLBACK_A);
    poke(DMA_CALLBACKS + 16, CALLBACK_B);
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (callback, flags at its call)
    stub(CALLBACK_A, effect([&](CPUState&) {
        sync();
        order.push_back({CALLBACK_A, (dicr >> 24) & 0x7F});
    }));
    stub(CALLBACK_B, effect([&](CPUState&) {
        sync();
        order.push_back({CALLBACK_B, (dicr >> 24) & 0x7F});
    }));
    raise(2);
    raise(4);
    ASSERT_EQ(call(DMA_DISPATCH), Outcome::RETURNED);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], std::make_pair(CALLBACK_A, 0x10u));  // flag 4 still raised
    EXPECT_EQ(order[1], std::make_pair(CALLBACK_B, 0x00u));
    const auto writes = dicr_writes();
    ASSERT_EQ(writes.size(), 2u);
    // Each acknowledgement writes a 1 only for its own channel. Writing back the flags as read
    // (0x14) would clear channel 4 before its callback had run. The lower 24 bits go back
    // unchanged.
    EXPECT_EQ(writes[0] >> 24, 0x04u);  // channel 2's flag alone, bit 31 clear
    EXPECT_EQ(writes[1] >> 24, 0x10u);
    EXPECT_EQ(writes[0] & 0x00FFFFFF, 0x00940000u);
    EXPECT_EQ(bios_calls(0xA0, 0x3F), 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(DmaCallbackTest, AFlagRaisedAgainIsServedInTheNextPassAndOneWithoutCallbackIsAcknowledged)
{
    dicr = 0x00FF0000;
    poke(DMA_CALLBACKS + 8, CALLBACK_A);
    int n = 0;
    stub(CALLBACK_A, effect([&](CPUState&) {
        // Raises the flag again only on the first call; without the guard the dispatcher would
        // find new work in every pass and never return.
        if (n++ == 0)
            raise(2);
    }));
    raise(2);
    raise(5);  // no callback
    ASSERT_EQ(call(DMA_DISPATCH), Outcome::RETURNED);
    EXPECT_EQ(count(CALLBACK_A), 2u);
    sync();
    // Bit 31 is included, so no enabled flag is left. Channel 5 counts here: unacknowledged, it
    // would keep the master flag up.
    EXPECT_EQ(dicr >> 24, 0u);
}

TEST_F(DmaCallbackTest, TheErrorTestReportsTheRegisterAndEveryChannel)
{
    for (uint32_t bad : {0x80000000u, 0x00008000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << bad);
        calls.clear();
        dicr = bad;
        forced = bad & 0x80000000;
        ASSERT_EQ(call(DMA_DISPATCH), Outcome::RETURNED);
        // One message with the register value and one for each of the seven channels. With no
        // channel flag raised there is nothing to acknowledge, so the register must not be
        // written.
        ASSERT_EQ(calls.size(), 8u);
        EXPECT_EQ(calls[0].a[0], MSG_DMA_ERROR);
        EXPECT_EQ(calls[0].a[1], bad | 0x80000000);  // bit 15 raises the master flag too
        for (uint32_t ch = 0; ch < 7; ++ch) {
            EXPECT_EQ(calls[1 + ch].a[0], MSG_DMA_CHANNEL);
            EXPECT_EQ(calls[1 + ch].a[1], ch);
        }
        EXPECT_TRUE(dicr_writes().empty());
    }
    // a master flag with a channel flag left is no error; neither is a clear register
    calls.clear();
    dicr = 0;
    forced = 0;
    ASSERT_EQ(call(DMA_DISPATCH), Outcome::RETURNED);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DmaCallbackTest, TheSetterSwitchesEnablesAndNeverAcknowledges)
{
    // Channel 0 is enabled but bit 23 is off, so its raised flag gives 0x01010123 without the
    // master flag.
    dicr = 0x00010123;
    raise(0);
    io.clear();
    seen = 0;
    ctx.gpr[psx::A0] = 2;
    ctx.gpr[psx::A1] = CALLBACK_A;
    ASSERT_EQ(call(SET_DMA), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(DMA_CALLBACKS + 8), CALLBACK_A);
    // The enables go from 0x01 to 0x85: the master enable and channel 2 are added. The flag bits
    // are written as 0, which keeps channel 0's pending flag, and the low bits 0x0123 are
    // preserved.
    EXPECT_EQ(dicr_writes(), std::vector<uint32_t>{0x00850123});
    sync();
    EXPECT_EQ((dicr >> 24) & 1, 1u);  // channel 0's flag kept
    // the same routine: nothing written
    io.clear();
    seen = 0;
    // a0 and a1 are not set again, so this call repeats channel 2 with the same callback. It still
    // returns the installed routine.
    ASSERT_EQ(call(SET_DMA), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_A);
    EXPECT_TRUE(dicr_writes().empty());
    // removal: the channel's enable off, the master left on
    ctx.gpr[psx::A1] = 0;
    ASSERT_EQ(call(SET_DMA), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_A);
    EXPECT_EQ(peek(DMA_CALLBACKS + 8), 0u);
    EXPECT_EQ(dicr_writes(), std::vector<uint32_t>{0x00810123});
}

} // namespace
