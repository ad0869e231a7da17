/*
 * Checks the ways a voice is stopped: by its number, by a full match of what it plays, by owner,
 * or as the current voice. The ordinary way stages a bit in the key-off mask and withdraws it from
 * the key-on mask; the silent way clears the record and leaves the masks alone. The entries that
 * take one voice number are guarded by the BUSY flag, which they raise and lower themselves. Masks
 * are split into a low half for voices 0 to 15 and a high half for 16 to 23.
 */
#include "voice_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t BUSY = sdk_sound::SOUND_BUSY;

class ReleaseTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        poke_byte(VOICE_COUNT, VOICES);
    }
    // Fills a sounding voice with nonzero values in the fields a release may clear. Both hook
    // requests are set because the entries differ in whether they drop them.
    void keyed(uint32_t v, uint32_t bank, uint32_t program, uint32_t tone, uint32_t note, uint32_t sample)
    {
        const uint32_t r = record(v);
        poke_half(r + VR_BANK, bank);
        poke_half(r + VR_PROGRAM, program);
        poke_half(r + VR_TONE, tone);
        poke_half(r + VR_NOTE, note);
        poke_half(r + VR_SAMPLE, sample);
        poke_half(r + VR_PITCH, 0x1000);
        poke_byte(r + VR_STATE, STATE_KEYED);
        poke_half(r + VR_HOOK_A, 1);
        poke_half(r + VR_HOOK_B, 1);
    }
};

TEST_F(ReleaseTest, KeyOffOfVoiceThreeDropsEveryKeyOffBitFromTheKeyOnMask)
{
    poke_half(KEY_ON_LO, 0x000C);
    poke_half(KEY_OFF_LO, 0x0100);
    poke_half(CURRENT_VOICE, 3);
    keyed(3, 1, 2, 3, 60, 7);
    snapshot_ram();
    // The key-off mask becomes 0x0100 | 0x0008 = 0x0108, and the key-on mask loses whatever is in
    // it: 0x000C & ~0x0108 = 0x0004. Voice 2 stays staged for key-on.
    run(KEY_OFF_CURRENT, {0});
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0x0108u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0x0004u);
    EXPECT_EQ(peek_byte(record(3) + VR_STATE), 0u);
    EXPECT_EQ(peek_half(record(3) + VR_PITCH), 0u);
    EXPECT_EQ(peek_half(record(3) + VR_SAMPLE), 0u);
    expect_only_changed({{KEY_ON_LO, 4}, {KEY_OFF_LO, 4}, {record(3), VOICE_RECORD_BYTES}});
}

TEST_F(ReleaseTest, KeyOffOfVoiceSeventeenUsesTheHighHalves)
{
    poke_half(KEY_ON_LO, 0x0006);
    poke_half(KEY_OFF_LO, 0x0004);
    poke_half(KEY_ON_HI, 0x0003);
    poke_half(CURRENT_VOICE, 17);
    // Voice 17 is bit 17 - 16 = 1 of the high half. Both key-on halves are masked, though, so the
    // low one changes as well: 0x0006 & ~0x0004 = 0x0002.
    run(KEY_OFF_CURRENT, {0});
    EXPECT_EQ(peek_half(KEY_OFF_HI), 0x0002u);
    EXPECT_EQ(peek_half(KEY_ON_HI), 0x0001u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0x0004u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0x0002u);  // shares bit 2 with the key-off mask
}

struct MatchCase {
    uint32_t bank, program, tone, note, sample;
    bool silent;
};

class MatchingReleaseTest : public ReleaseTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchingReleaseTest, ClearsSilentlyOnlyOnAFullMatchOfANoiseSample)
{
    const MatchCase& c = GetParam();
    keyed(0, c.bank, c.program, c.tone, c.note, c.sample);
    // The note travels on the stack. Like the upper halves of the register arguments below, its
    // 0xFFFF is filler that must not spoil the comparison.
    poke(STACK + 0x10, 0xFFFF0000 | 60);  // the fifth argument, compared as s16
    EXPECT_EQ(run(RELEASE_MATCHING, {0x10000, 0xABCD0001, 2, 0x12340003}), 0u);
    // A mismatch does not protect the voice. It just selects the ordinary key-off over the silent
    // clear, and the record and both hook requests are cleared either way.
    EXPECT_EQ(peek_half(KEY_OFF_LO), c.silent ? 0u : 1u);
    EXPECT_EQ(peek_byte(record(0) + VR_STATE), 0u);
    EXPECT_EQ(peek_half(record(0) + VR_SAMPLE), 0u);
    EXPECT_EQ(peek_half(record(0) + VR_PITCH), 0u);
    EXPECT_EQ(peek_half(record(0) + VR_HOOK_A), 0u);
    EXPECT_EQ(peek_half(record(0) + VR_HOOK_B), 0u);
    EXPECT_EQ(peek(BUSY), 0u);
}

// The first row matches in full and has the noise sample 255. Each of the other rows spoils one
// field: bank, program, tone, note, then sample.
INSTANTIATE_TEST_SUITE_P(Identities, MatchingReleaseTest,
                         ::testing::Values(MatchCase{1, 2, 3, 60, 255, true}, MatchCase{9, 2, 3, 60, 255, false},
                                           MatchCase{1, 5, 3, 60, 255, false}, MatchCase{1, 2, 4, 60, 255, false},
                                           MatchCase{1, 2, 3, 61, 255, false}, MatchCase{1, 2, 3, 60, 7, false}));

TEST_F(ReleaseTest, SingleVoiceReleasesRefuseWhileBusyOrOutOfRange)
{
    for (uint32_t entry : {RELEASE_VOICE, RELEASE_MATCHING}) {
        // A refused call must leave the flag up, since it belongs to whoever raised it. With the
        // flag down, voice 24 is one past the last and is refused too, and the flag is not left
        // raised.
        poke(BUSY, 1);
        EXPECT_EQ(run(entry, {3, 0, 0, 0}), 0xFFFFFFFFu);
        EXPECT_EQ(peek(BUSY), 1u);
        poke(BUSY, 0);
        EXPECT_EQ(run(entry, {24, 0, 0, 0}), 0xFFFFFFFFu);
        EXPECT_EQ(peek(BUSY), 0u);
        EXPECT_EQ(peek_half(KEY_OFF_LO), 0u);
    }
}

TEST_F(ReleaseTest, ReleaseByNumberKeysTheVoiceOff)
{
    keyed(20, 1, 2, 3, 4, 5);
    // 0x70014 is cut to 0x14 = 20, which is bit 4 of the high half. Hook request A survives here,
    // unlike in RELEASE_MATCHING.
    EXPECT_EQ(run(RELEASE_VOICE, {0x70014}), 0u);
    EXPECT_EQ(peek_half(KEY_OFF_HI), 0x10u);
    EXPECT_EQ(peek_half(CURRENT_VOICE), 20u);
    EXPECT_EQ(peek_byte(record(20) + VR_STATE), 0u);
    EXPECT_EQ(peek_half(record(20) + VR_HOOK_A), 1u);
    EXPECT_EQ(peek(BUSY), 0u);
}

TEST_F(ReleaseTest, ReleaseByOwnerSkipsReservedVoicesAndOthers)
{
    // Voices 1, 2, 5 and 6 share the owner and voice 5 is reserved, so three key-off bits remain.
    // Voice 3 belongs to someone else.
    for (uint32_t v : {1u, 2u, 5u, 6u})
        poke_half(record(v) + VR_OWNER, 0x0302);
    poke_half(record(3) + VR_OWNER, 0x21);
    poke(sdk_sound::RESERVED_VOICES, 1u << 5);
    run(RELEASE_OWNER, {0xFFFF0302});
    EXPECT_EQ(peek_half(KEY_OFF_LO), (1u << 1) | (1u << 2) | (1u << 6));
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    poke_half(KEY_OFF_LO, 0);
    // The voice count is read as a signed byte, so 0x80 is -128 and means no voices, just as 0
    // does. v0 then still holds the sign-extended count.
    for (uint32_t count : {0u, 0x80u}) {
        poke_byte(VOICE_COUNT, count);
        run(RELEASE_OWNER, {0x0302});
        EXPECT_EQ(peek_half(KEY_OFF_LO), 0u);
        EXPECT_EQ(ctx.gpr[psx::V0], sx8(count));
    }
}

TEST_F(ReleaseTest, SilentClearLeavesTheMasks)
{
    keyed(9, 1, 2, 3, 4, 5);
    poke_half(KEY_ON_LO, 1u << 9);
    // 0x309 is cut to its low byte, voice 9. A key-on staged for that voice stays in the mask, so
    // the silent clear does not cancel it.
    run(CLEAR_VOICE, {0x309});
    EXPECT_EQ(peek_byte(record(9) + VR_STATE), 0u);
    EXPECT_EQ(peek_half(record(9) + VR_SAMPLE), 0u);
    EXPECT_EQ(peek_half(record(9) + VR_PITCH), 0u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 1u << 9);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0u);
}

} // namespace
