/*
 * Checks the two entries that start a note: one takes a left and a right volume for a direct
 * caller, the other an owner with volume and pan. Both look up the bank and program, fill the
 * shared request bytes (KB_ names), list the tones that cover the note and give each a voice; zero
 * volume releases the note instead. The result is a mask of started voices, a count of released
 * ones, or -1. SetUp makes every voice busy and keeps the tones out of range, so a test opens just
 * what it needs.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t FAILED = 0xFFFFFFFF;
constexpr uint32_t SEQUENCE_2 = 0x80110000;

class StartTest : public KeyOnTest {
protected:
    void SetUp() override
    {
        KeyOnTest::SetUp();
        poke_half(HEADER + BH_TONE_BLOCKS, 4);
        program(5, 6, 2, 127, 64);
        for (uint32_t n = 0; n < 6; ++n) {
            Tone t;
            t.lowest = 100;  // outside every note used here
            t.sample = 1 + n;
            tone(2, n, t);
        }
        // With no voice free, a test decides through free_voice() which voices are handed out.
        for (uint32_t v = 0; v < VOICES; ++v)
            busy_voice(v, 9, 0x1000, 1);
        // Entry 2 of the sequence table. An owner word such as 0x0302 names track 3 of sequence 2.
        poke(sdk_sound::SEQUENCE_TRACKS + 4 * 2, SEQUENCE_2);
    }
    static void covers(uint32_t n, uint32_t lowest, uint32_t highest)
    {
        poke_byte(tone_at(2, n) + TN_LOWEST, lowest);
        poke_byte(tone_at(2, n) + TN_HIGHEST, highest);
    }
    static void free_voice(uint32_t v)
    {
        poke_byte(record(v) + VR_STATE, 0);
        poke_half(record(v) + VR_LEVEL, 0);
    }
    // Bank, program and note go in a0 to a2, the two volumes on the stack at +0x10 and +0x14.
    // Filler in the upper halves shows that arguments count as 16 bits. Bit 12 of the note
    // survives in the voice record, while the request byte KB_NOTE drops it.
    uint32_t start(uint32_t note, uint32_t left, uint32_t right, uint32_t bank = BANK)
    {
        poke(STACK + 0x10, 0xFFFF0000 | left);
        poke(STACK + 0x14, 0xFFFF0000 | right);
        return run(START_BY_NOTE, {0xAB0000 | bank, 0x10005, 0x1000 | note});
    }
    uint32_t start_owner(uint32_t owner, uint32_t note, uint32_t volume, uint32_t pan)
    {
        poke(STACK + 0x10, volume);
        poke(STACK + 0x14, pan);
        return run(START_BY_OWNER, {owner, BANK, 5, note});
    }
};

TEST_F(StartTest, StartsEveryCoveringToneAndReturnsTheirMask)
{
    covers(1, 50, 70);
    covers(4, 60, 60);
    free_voice(3);
    free_voice(9);
    // Tones 1 and 4 cover note 60 and take the free voices 3 and 9 in that order. The larger side,
    // 100, becomes the volume and the pan is 50 * 64 / 100 = 32.
    EXPECT_EQ(start(60, 100, 50), (1u << 3) | (1u << 9));
    EXPECT_EQ(peek_byte(KB_VOLUME), 100u);
    EXPECT_EQ(peek_byte(KB_PAN), 32u);
    EXPECT_EQ(peek_byte(KB_FINE), 0u);
    for (auto [v, tone_index] : {std::pair{3u, 1u}, std::pair{9u, 4u}}) {
        const uint32_t r = record(v);
        EXPECT_EQ(peek_byte(r + VR_STATE), STATE_KEYED);
        EXPECT_EQ(peek_half(r + VR_OWNER), OWNER_DIRECT);
        EXPECT_EQ(peek_half(r + VR_BANK), BANK);
        EXPECT_EQ(peek_half(r + VR_TONE_BLOCK), 2u);
        EXPECT_EQ(peek_half(r + VR_PROGRAM), 5u);
        EXPECT_EQ(peek_half(r + VR_TONE), tone_index);
        EXPECT_EQ(peek_half(r + VR_NOTE), 0x1000u | 60);
        EXPECT_EQ(peek_half(r + VR_SAMPLE), 1 + tone_index);
        EXPECT_EQ(peek_byte(r + VR_PAN), 32u);
        EXPECT_EQ(peek_half(r + VR_VOLUME), 0u);  // only a track's voice keeps its volume
        EXPECT_EQ(peek_half(change(v) + VC_PITCH), pitch_word(0));
    }
    EXPECT_EQ(peek_half(KEY_ON_LO), (1u << 3) | (1u << 9));
    // The busy flag must be down again, or the next start or release would be refused.
    EXPECT_EQ(peek(sdk_sound::SOUND_BUSY), 0u);
}

struct SideCase {
    uint32_t left, right, volume, pan;
};

class StartSidesTest : public StartTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(StartSidesTest, TurnsSidesIntoVolumeAndPan)
{
    const SideCase& c = GetParam();
    start(60, c.left, c.right);
    EXPECT_EQ(peek_byte(KB_VOLUME), c.volume);
    EXPECT_EQ(peek_byte(KB_PAN), c.pan);
}

// The louder side gives the volume and the other sets the distance from the edge. Left louder or
// equal: right * 64 / left, so 90 and 90 give 64. Right louder: 127 - left * 64 / right, so 50 and
// 100 give 127 - 32 = 95.
INSTANTIATE_TEST_SUITE_P(Cases, StartSidesTest,
                         ::testing::Values(SideCase{100, 0, 100, 0}, SideCase{0, 100, 100, 127},
                                           SideCase{100, 50, 100, 32}, SideCase{50, 100, 100, 95},
                                           SideCase{90, 90, 90, 64}));

TEST_F(StartTest, ZeroVolumesReleaseTheNote)
{
    for (uint32_t v : {2u, 7u}) {
        poke_half(record(v) + VR_OWNER, OWNER_DIRECT);
        poke_half(record(v) + VR_BANK, BANK);
        poke_half(record(v) + VR_PROGRAM, 5);
        poke_half(record(v) + VR_NOTE, 0x1000 | 60);  // the note as start() passes it
    }
    // Here the result is the number of voices released, 2, and not their mask, which would be
    // 0x84.
    EXPECT_EQ(start(60, 0, 0), 2u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), (1u << 2) | (1u << 7));
    poke_half(KEY_OFF_LO, 0);
    EXPECT_EQ(start(60, 0, 0), 2u);  // the records still name the note
    EXPECT_EQ(peek_half(KEY_OFF_LO), (1u << 2) | (1u << 7));
}

TEST_F(StartTest, OneToneWithoutAVoiceGivesMinusOneAndTheOthersStart)
{
    covers(0, 60, 60);
    covers(2, 60, 60);
    covers(5, 60, 60);
    free_voice(4);
    // Tone 0 gets the free voice 4. Tone 2, with priority 0, can take no busy voice, and tone 5,
    // with priority 9, takes over voice 0. A result of -1 therefore does not mean silence: two
    // voices are staged for key-on.
    poke_byte(tone_at(2, 0) + TN_PRIORITY, 9);
    poke_byte(tone_at(2, 2) + TN_PRIORITY, 0);  // below every busy voice's priority
    poke_byte(tone_at(2, 5) + TN_PRIORITY, 9);
    EXPECT_EQ(start(60, 80, 80), FAILED);
    EXPECT_EQ(peek_half(record(4) + VR_TONE), 0u);
    EXPECT_EQ(peek_half(record(0) + VR_TONE), 5u);  // the first busy voice of priority 9 and the lowest level
    EXPECT_EQ(peek_half(KEY_ON_LO), (1u << 4) | (1u << 0));
}

TEST_F(StartTest, RefusalsAndEmptyResults)
{
    EXPECT_EQ(start(60, 80, 80, 16), FAILED);
    poke_byte(BANK_STATE + BANK, BANK_OPENED);
    snapshot_ram();
    EXPECT_EQ(start(60, 80, 80), FAILED);
    // The allowed range reaches 0x18 bytes above the stack pointer because start() stores the two
    // volumes there after the snapshot. A bank that is not ready is thus refused before the
    // request bytes are touched.
    expect_only_changed({{STACK - 0x160, 0x160 + 0x18}});
    poke_byte(BANK_STATE + BANK, BANK_READY);
    EXPECT_EQ(start(61, 80, 80), 0u);  // no tone covers the note
    EXPECT_EQ(peek_byte(KB_NOTE), 61u);
    EXPECT_EQ(peek_byte(KB_TONE_COUNT), 6u);
    poke_half(HEADER + BH_TONE_BLOCKS, 2);  // tone block 2 out of range
    covers(0, 0, 127);
    // The tone block is tested after the request is filled, so KB_NOTE already holds 62 when the
    // call fails. An unusable block gives -1, whereas a program without tones gives 0.
    EXPECT_EQ(start(62, 80, 80), FAILED);
    EXPECT_EQ(peek_byte(KB_NOTE), 62u);
    poke_half(HEADER + BH_TONE_BLOCKS, 4);
    program(5, 0, 2);
    EXPECT_EQ(start(62, 80, 80), 0u);
}

TEST_F(StartTest, VolumeOf0x100IsNoReleaseAndStoresByteZero)
{
    covers(1, 60, 60);
    free_voice(0);
    // The zero test sees the whole value, 0x100, so the note starts on voice 0; the request byte
    // then keeps the low 8 bits, which are 0.
    EXPECT_EQ(start_owner(OWNER_DIRECT, 60, 0x100, 64), 1u);
    EXPECT_EQ(peek_byte(KB_VOLUME), 0u);
}

TEST_F(StartTest, TrackOwnerScalesTheVolumeAndKeepsItInTheRecord)
{
    const uint32_t track3 = SEQUENCE_2 + 3 * sdk_sound::TRACK_BYTES;
    // The byte at 0x17 selects an entry in the track's table of halfwords at 0x60, here entry 2
    // with factor 64. With both track volumes at 127 that factor alone scales the note: 100 * 64 /
    // 127 = 50.
    poke_byte(track3 + 0x17, 2);
    poke_half(track3 + 0x60 + 4, 64);
    poke_half(track3 + sdk_sound::TR_VOLUME_LEFT, 127);
    poke_half(track3 + sdk_sound::TR_VOLUME_RIGHT, 127);
    covers(1, 60, 60);
    free_voice(5);
    EXPECT_EQ(start_owner(0x0302, 60, 100, 40), 1u << 5);
    EXPECT_EQ(peek_byte(KB_VOLUME), 100u * 64 / 127);
    EXPECT_EQ(peek_half(KEY_ON_OWNER), 0x0302u);
    EXPECT_EQ(peek_half(record(5) + VR_OWNER), 0x0302u);
    // The record keeps the volume before scaling, together with the factor's index.
    EXPECT_EQ(peek_half(record(5) + VR_VOLUME), 100u);
    EXPECT_EQ(peek_half(record(5) + VR_FACTOR_INDEX), 2u);
    EXPECT_EQ(peek_byte(record(5) + VR_PAN), 40u);
}

} // namespace
