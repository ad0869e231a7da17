/*
 * Checks the service routine that runs once per tick. It reads each voice's envelope level, notes
 * the silent voices in a ring of masks and ends those that stayed silent; it also passes pending
 * changes to the attribute writer, calls the hooks and writes the staged masks to the SPU. Other
 * routines only stage work in memory, and this tick carries it out and clears the requests, except
 * for the reverb mask, which stays. The tests set up memory, run one or more ticks and compare
 * records, register writes and calls.
 */
#include "voice_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t HOOK_A_ROUTINE = 0x80150000, HOOK_B_ROUTINE = 0x80150100;

class ServiceTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        poke_byte(VOICE_COUNT, VOICES);
    }
    // Envelope level register of voice v (+0xC) answers level.
    void level(uint32_t v, uint32_t value) { seam_values(SPU + 16 * v + 0xC, {value}); }
    // Makes the past look as if the voices in mask had been silent in every slot, so that a single
    // tick can end them.
    void ring_all(uint32_t mask)
    {
        for (uint32_t i = 0; i < SILENCE_SLOTS; ++i)
            poke(SILENCE_RING + 4 * i, mask);
    }
};

TEST_F(ServiceTest, SamplesLevelsAndEndsVoicesSilentOverSlotsZeroToFourteen)
{
    poke_byte(VOICE_COUNT, 3);
    ring_all(0x7);
    // The index is advanced before the slot is filled, so 13 leads to slot 14.
    poke(SILENCE_RING_INDEX, 13);  // this tick refills slot 14
    level(1, 0x100);
    for (uint32_t v = 0; v < 3; ++v)
        poke_byte(record(v) + VR_STATE, STATE_KEYED);
    run(VOICE_SERVICE, {});
    EXPECT_EQ(peek(SILENCE_RING_INDEX), 14u);
    // Voices 0 and 2 read level 0 and voice 1 reads 0x100, so the new slot is 0x7 without bit 1 =
    // 0x5. Voice 1 is now missing from one tested slot and stays keyed, while the other two end.
    EXPECT_EQ(peek(SILENCE_RING + 4 * 14), 0x5u);
    EXPECT_EQ(peek_half(record(1) + VR_LEVEL), 0x100u);
    EXPECT_EQ(peek_byte(record(0) + VR_STATE), 0u);
    EXPECT_EQ(peek_byte(record(1) + VR_STATE), STATE_KEYED);
    EXPECT_EQ(peek_byte(record(2) + VR_STATE), 0u);
}

TEST_F(ServiceTest, TheNewestSlotFifteenIsNotPartOfTheTest)
{
    poke_byte(VOICE_COUNT, 1);
    ring_all(0x1);
    // The voice is audible in this tick, but that is recorded in slot 15. Slots 0 to 14 still call
    // it silent, so it ends in spite of its level of 0x200.
    poke(SILENCE_RING_INDEX, 14);  // this tick refills slot 15
    level(0, 0x200);
    poke_byte(record(0) + VR_STATE, STATE_KEYED);
    run(VOICE_SERVICE, {});
    EXPECT_EQ(peek(SILENCE_RING + 4 * 15), 0u);
    EXPECT_EQ(peek_byte(record(0) + VR_STATE), 0u);
}

TEST_F(ServiceTest, ASilentVoiceEndsOnTheTickThatFilledSlotsZeroToFourteen)
{
    poke_byte(VOICE_COUNT, 1);
    poke_byte(record(0) + VR_STATE, STATE_KEYED);
    // The index starts at 0, so tick 1 fills slot 1 and tick 15 fills slot 15. Slot 0 stays empty
    // until the index wraps, which keeps the voice alive for these 15 ticks.
    for (int tick = 1; tick <= 15; ++tick) {
        run(VOICE_SERVICE, {});
        ASSERT_EQ(peek_byte(record(0) + VR_STATE), STATE_KEYED) << tick;
    }
    run(VOICE_SERVICE, {});  // the 16th tick refills slot 0
    EXPECT_EQ(peek(SILENCE_RING_INDEX), 0u);
    EXPECT_EQ(peek_byte(record(0) + VR_STATE), 0u);
}

TEST_F(ServiceTest, EndDetectionSwitchedOffKeepsStates)
{
    ring_all(0xFFFFFF);
    // The switch holds back just the ending of voices; the level is still sampled into the record.
    poke_byte(END_DETECTION_OFF, 1);
    poke_byte(record(4) + VR_STATE, STATE_NOISE);
    level(4, 0x300);
    run(VOICE_SERVICE, {});
    EXPECT_EQ(peek_byte(record(4) + VR_STATE), STATE_NOISE);
    EXPECT_EQ(peek_half(record(4) + VR_LEVEL), 0x300u);
}

TEST_F(ServiceTest, AnEndedNoiseVoiceFifteenClearsTheHighNoiseBitsToo)
{
    ring_all(1u << 15);
    poke_byte(record(15) + VR_STATE, STATE_NOISE);
    // The registers are given set bits to read, so that the clear shows up in what is written
    // back.
    seam_values(NOISE_REG, {0xFFFF});
    seam_values(NOISE_HI_REG, {0x00FF});
    poke_half(NOISE_LO, 0x0004);
    run(VOICE_SERVICE, {});
    EXPECT_EQ(peek_byte(record(15) + VR_STATE), 0u);
    // The end detection's clear (mask 0xFFFF8000), then the tick's staged noise mask.
    EXPECT_EQ(writes_to(NOISE_REG), (std::vector<uint32_t>{0x7FFF, 0x0004}));
    EXPECT_EQ(writes_to(NOISE_HI_REG), (std::vector<uint32_t>{0x0000, 0x0000}));
}

TEST_F(ServiceTest, AnEndedHighNoiseVoiceClearsOnlyItsBit)
{
    ring_all(1u << 17);
    poke_byte(record(17) + VR_STATE, STATE_NOISE);
    seam_values(NOISE_REG, {0xFFFF});
    seam_values(NOISE_HI_REG, {0x00FF});
    run(VOICE_SERVICE, {});
    // Bit 17 is bit 1 of the high half: 0x00FF without 0x0002 is 0x00FD. The low half is written
    // back unchanged. The first write to each register is the one from the end detection, as the
    // staged mask follows later in the tick.
    EXPECT_EQ(writes_to(NOISE_REG).at(0), 0xFFFFu);
    EXPECT_EQ(writes_to(NOISE_HI_REG).at(0), 0x00FDu);
}

TEST_F(ServiceTest, StagedKeyOffWinsOverKeyOnAndMasksAreWrittenEveryTick)
{
    poke_half(KEY_ON_LO, 0x0006);
    poke_half(KEY_OFF_LO, 0x0004);
    poke_half(REVERB_LO, 0x0030);
    poke_half(REVERB_HI, 0x0101);
    poke_half(NOISE_HI, 0x0002);
    run(VOICE_SERVICE, {});
    // Voice 2 is staged in both key masks, so key-on goes out as 0x0006 & ~0x0004 = 0x0002. The
    // comparison fixes the order as well: key-off, key-on, reverb, noise, low half before high
    // half. Just the low byte of the high reverb half reaches the register.
    EXPECT_EQ(mask_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{KEY_OFF_REG, 0x0004},
                                                                         {KEY_OFF_HI_REG, 0},
                                                                         {KEY_ON_REG, 0x0002},
                                                                         {KEY_ON_HI_REG, 0},
                                                                         {REVERB_REG, 0x0030},
                                                                         {REVERB_HI_REG, 0x01},
                                                                         {NOISE_REG, 0},
                                                                         {NOISE_HI_REG, 0x02}}));
    // Key and noise masks serve one tick and are cleared. Reverb is a standing setting, and its
    // word in memory keeps even the bit that was not written.
    for (uint32_t a : {KEY_ON_LO, KEY_ON_HI, KEY_OFF_LO, KEY_OFF_HI, NOISE_LO, NOISE_HI})
        EXPECT_EQ(peek_half(a), 0u) << std::hex << a;
    EXPECT_EQ(peek_half(REVERB_LO), 0x0030u);
    EXPECT_EQ(peek_half(REVERB_HI), 0x0101u);
    // Nothing staged: zeros again, the reverb mask as it stands.
    io.clear();
    run(VOICE_SERVICE, {});
    EXPECT_EQ(mask_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{KEY_OFF_REG, 0},
                                                                         {KEY_OFF_HI_REG, 0},
                                                                         {KEY_ON_REG, 0},
                                                                         {KEY_ON_HI_REG, 0},
                                                                         {REVERB_REG, 0x0030},
                                                                         {REVERB_HI_REG, 0x01},
                                                                         {NOISE_REG, 0},
                                                                         {NOISE_HI_REG, 0}}));
}

TEST_F(ServiceTest, PendingChangesGoToTheWriterByTheirFlags)
{
    // Flags 0x01 and 0x02 are the two volume sides and become attribute bits 0 and 1. Voice 2,
    // with 0x02 alone, causes no call to the writer, which is why three records are expected for
    // four flagged voices.
    poke_byte(CHANGE_FLAGS + 1, 0x03);
    poke_half(change(1) + VC_LEFT, 0x3F81);
    poke_half(change(1) + VC_RIGHT, 0);
    poke_byte(CHANGE_FLAGS + 2, 0x02);
    poke_byte(CHANGE_FLAGS + 5, 0x08);
    poke_half(change(5) + VC_START, 0x200);
    poke_byte(CHANGE_FLAGS + 23, 0x3F);
    // Six halfwords packed in pairs, the lower one first: left 0x11, right 0x22, pitch 0x33, start
    // 0x44 and the two envelope words 0x55 and 0x66.
    poke_words(change(23), {0x00220011, 0x00440033, 0x00660055});
    run(VOICE_SERVICE, {});
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].voices, 1u << 1);
    EXPECT_EQ(attributes[0].mask, 3u);
    EXPECT_EQ(attributes[0].left, 0x3F81u);
    EXPECT_EQ(attributes[0].right, 0u);
    EXPECT_EQ(attributes[1].voices, 1u << 5);
    // Flag 0x08 turns into attribute bit 0x80. The start address is kept in units of 8 bytes, so
    // 0x200 becomes 0x1000 for the writer.
    EXPECT_EQ(attributes[1].mask, 0x80u);
    EXPECT_EQ(attributes[1].start, 0x1000u);
    EXPECT_EQ(attributes[2].voices, 1u << 23);
    // All six flags together: 0x3 for the sides, 0x10 pitch, 0x80 start, 0x20000 and 0x40000 for
    // the envelope words.
    EXPECT_EQ(attributes[2].mask, 0x60093u);
    EXPECT_EQ(attributes[2].pitch, 0x33u);
    EXPECT_EQ(attributes[2].start, 0x44u << 3);
    EXPECT_EQ(attributes[2].adsr1, 0x55u);
    EXPECT_EQ(attributes[2].adsr2, 0x66u);
    // The flags are the request, and they are cleared even for voice 2. The values in the change
    // entry stay behind.
    for (uint32_t v = 0; v < VOICES; ++v)
        EXPECT_EQ(peek_byte(CHANGE_FLAGS + v), 0u) << v;
    EXPECT_EQ(peek_half(change(1) + VC_LEFT), 0x3F81u);
}

TEST_F(ServiceTest, HooksRunBThenAPerVoice)
{
    poke(HOOK_A, HOOK_A_ROUTINE);
    poke(HOOK_B, HOOK_B_ROUTINE);
    stub_result(HOOK_A_ROUTINE, 0);
    stub_result(HOOK_B_ROUTINE, 0);
    poke_half(record(2) + VR_HOOK_B, 1);
    // Any nonzero halfword asks for the hook; 0x8000 would be negative as a signed value and still
    // counts.
    poke_half(record(2) + VR_HOOK_A, 0x8000);
    poke_half(record(23) + VR_HOOK_A, 1);
    poke_byte(VOICE_COUNT, 0);  // the hooks run for all 24 voices whatever the count
    run(VOICE_SERVICE, {});
    std::vector<std::pair<uint32_t, uint32_t>> order;
    // Other stubs are called during the tick too, so the record of calls is reduced to the two
    // hooks. The voice number arrives in a0.
    for (const Call& c : calls)
        if (c.address == HOOK_A_ROUTINE || c.address == HOOK_B_ROUTINE)
            order.emplace_back(c.address, c.a[0]);
    EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint32_t>>{
                         {HOOK_B_ROUTINE, 2}, {HOOK_A_ROUTINE, 2}, {HOOK_A_ROUTINE, 23}}));
}

TEST_F(ServiceTest, EnvelopeAdjustAndEnvelopeRead)
{
    poke_half(ENVELOPE_ADJUST, 0x55);
    run(CLEAR_ENVELOPE_ADJUST, {});
    EXPECT_EQ(peek_half(ENVELOPE_ADJUST), 0u);
    level(7, 0x1234);
    // The level comes back twice, in v0 and as a halfword at the address passed in a1.
    EXPECT_EQ(run(READ_ENVELOPE, {7, 0x80120000}), 0x1234u);
    EXPECT_EQ(peek_half(0x80120000), 0x1234u);
}

} // namespace
