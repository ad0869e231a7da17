/*
 * Runs the two complete key-on entries, one that picks a voice and one that is given it, from
 * arguments to staged registers. Both refuse to start while the busy word is held, and release it
 * when they finish or fail after taking it. In between they select the bank and program, load the
 * tone, settle the voice, and stage sample, pitch and volumes, or take the noise path. The tests
 * check the voice record, the change record and the key-on masks together.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t BUSY = sdk_sound::SOUND_BUSY;
constexpr uint32_t FAILED = 0xFFFFFFFF;

class KeyOnEntryTest : public KeyOnTest {
protected:
    // Voice 5 is the only free one and the others have priority 9, above the tone's 4, so a pick
    // can only give 5. Sample 3 has its start in program record 1 at 0x0C.
    void SetUp() override
    {
        KeyOnTest::SetUp();
        program(6, 3, 1, 127, 64);
        Tone t;
        t.sample = 3;
        t.priority = 4;
        tone(1, 2, t);
        poke_half(program_at(1) + 0x0C, 0x0456);
        for (uint32_t v = 0; v < VOICES; ++v)
            busy_voice(v, 9, 0x1000, 1);
        poke_byte(record(5) + VR_STATE, 0);
        poke_half(record(5) + VR_LEVEL, 0);
    }

    // The picking key-on: bank, program 6, tone 2, note, fine, left, right.
    uint32_t key_on(uint32_t note, uint32_t fine, uint32_t left, uint32_t right, uint32_t bank = BANK)
    {
        // The first four arguments go through run; the rest are read from the stack at STACK +
        // 0x10 onwards. The extra upper bits in fine, tone and note check that they are cut off.
        poke(STACK + 0x10, 0xFFFF0000 | fine);
        poke(STACK + 0x14, left);
        poke(STACK + 0x18, right);
        return run(KEY_ON_PICKED, {bank, 6, 0x102, 0xAB0000 | note});
    }

    // Here the voice comes first, which pushes the note onto the stack and moves fine, left and
    // right up one word.
    uint32_t key_on_voice(uint32_t voice, uint32_t left, uint32_t right, uint32_t bank = BANK)
    {
        poke(STACK + 0x10, 60);
        poke(STACK + 0x14, 0);
        poke(STACK + 0x18, left);
        poke(STACK + 0x1C, right);
        return run(KEY_ON_VOICE, {voice, bank, 6, 2});
    }
};

TEST_F(KeyOnEntryTest, KeysOnTheFreeVoiceAndStagesEverything)
{
    EXPECT_EQ(key_on(72, 0, 100, 100), 5u);
    EXPECT_EQ(peek(BUSY), 0u);
    const uint32_t r = record(5);
    EXPECT_EQ(peek_half(r + VR_OWNER), OWNER_DIRECT);
    EXPECT_EQ(peek_half(r + VR_BANK), BANK);
    EXPECT_EQ(peek_half(r + VR_PROGRAM), 6u);
    EXPECT_EQ(peek_half(r + VR_TONE_BLOCK), 1u);
    EXPECT_EQ(peek_half(r + VR_SAMPLE), 3u);
    EXPECT_EQ(peek_half(r + VR_NOTE), 72u);
    EXPECT_EQ(peek_byte(r + VR_STATE), STATE_KEYED);
    EXPECT_EQ(peek_half(r + VR_TONE), 2u);
    EXPECT_EQ(peek_half(r + VR_PRIORITY), 4u);
    // Note 72 is one octave above centre 60, so the base pitch word is doubled.
    EXPECT_EQ(peek_half(r + VR_PITCH), pitch_word(0) << 1);
    EXPECT_EQ(peek_half(change(5) + VC_START), 0x0456u);
    EXPECT_EQ(peek_half(change(5) + VC_PITCH), pitch_word(0) << 1);
    // 16383 * 100 / 127 = 12900; both sides match because every pan is in the middle.
    EXPECT_EQ(peek_half(change(5) + VC_LEFT), 12900u);
    EXPECT_EQ(peek_half(change(5) + VC_RIGHT), 12900u);
    // 0x38 from the sample step and 0x07 from the volume step.
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 5), 0x3Fu);
    EXPECT_EQ(peek_half(KEY_ON_LO), 1u << 5);
    EXPECT_EQ(peek_half(CURRENT_VOICE), 5u);
    EXPECT_EQ(peek_byte(KB_TONE_COUNT), 3u);
}

struct SideCase {
    uint32_t left, right, volume, pan;
};

class KeyOnSidesTest : public KeyOnEntryTest, public ::testing::WithParamInterface<SideCase> {};

// The louder side becomes the volume and the ratio of the sides the pan. With 100 and 50 the pan
// is 50 * 64 / 100 = 32; with the sides swapped it is 127 - 32 = 95.
TEST_P(KeyOnSidesTest, TurnsTheSideVolumesIntoVolumeAndPan)
{
    const SideCase& c = GetParam();
    key_on(60, 0, 0xFFFF0000 | c.left, c.right);
    EXPECT_EQ(peek_byte(KB_VOLUME), c.volume);
    EXPECT_EQ(peek_byte(KB_PAN), c.pan);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyOnSidesTest,
                         ::testing::Values(SideCase{100, 100, 100, 64}, SideCase{100, 50, 100, 32},
                                           SideCase{50, 100, 100, 95}, SideCase{0, 127, 127, 127},
                                           SideCase{127, 0, 127, 0}));

TEST_F(KeyOnEntryTest, RefusedWhileTheBusyWordIsHeld)
{
    poke(BUSY, 1);
    snapshot_ram();
    EXPECT_EQ(key_on(60, 0, 100, 100), FAILED);
    // The snapshot precedes the argument pokes, so the allowed range covers the 0x30-byte frame
    // and the stack words up to 0x1C.
    expect_only_changed({{STACK - 0x30, 0x30 + 0x1C}});  // the frame and the arguments
    EXPECT_EQ(peek(BUSY), 1u);
}

TEST_F(KeyOnEntryTest, NoVoiceFailsAndFreesTheBusyWord)
{
    // Makes the last free voice busy at priority 9, above the tone's 4, so the pick finds nothing.
    busy_voice(5, 9, 0x1000, 1);
    EXPECT_EQ(key_on(60, 0, 100, 100), FAILED);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0u);
}

TEST_F(KeyOnEntryTest, ATonelessSampleOrARefusedBankFails)
{
    EXPECT_EQ(key_on(60, 0, 100, 100, 16), FAILED);
    EXPECT_EQ(peek(BUSY), 0u);
    // Sample 0 marks a tone with nothing to play; the key-on stops before it touches the record of
    // voice 5.
    poke_half(tone_at(1, 2) + TN_SAMPLE, 0);
    EXPECT_EQ(key_on(60, 0, 100, 100), FAILED);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek_byte(record(5) + VR_STATE), 0u);
}

TEST_F(KeyOnEntryTest, APickOfNinetyNineGoesOnPastTheTables)
{
    busy_voice(5, 4, 0xFFFF, 0);  // a candidate no better than the start values
    const uint32_t r99 = record(99);
    EXPECT_EQ(key_on(60, 0, 100, 100), 99u);
    EXPECT_EQ(peek_half(r99 + VR_OWNER), OWNER_DIRECT);
    EXPECT_EQ(peek_byte(r99 + VR_STATE), STATE_KEYED);
    EXPECT_EQ(peek_half(change(99) + VC_START), 0x0456u);
    EXPECT_EQ(peek(BUSY), 0u);
}

TEST_F(KeyOnEntryTest, ANoiseToneTakesTheNoiseStepWithoutPitch)
{
    poke_half(tone_at(1, 2) + TN_SAMPLE, SAMPLE_NOISE);
    // The control register reads as 0, so the word written back holds just the noise clock.
    seam(SPU + sdk_sound::SPU_CONTROL, [](unsigned) { return 0u; });
    EXPECT_EQ(key_on(48, 0, 100, 100), 5u);
    EXPECT_EQ(peek_byte(record(5) + VR_STATE), STATE_NOISE);
    EXPECT_EQ(peek_half(record(5) + VR_PITCH), 10u);
    // The noise path stages no pitch change; the 10 goes into the voice record alone.
    EXPECT_EQ(peek_half(change(5) + VC_PITCH), 0u);
    EXPECT_EQ(peek_half(NOISE_LO), 1u << 5);
    EXPECT_EQ(writes_to(SPU + sdk_sound::SPU_CONTROL), std::vector<uint32_t>{52u << 8});
}

TEST_F(KeyOnEntryTest, NamedVoiceIsBoundByTwentyFourNotTheVoiceCount)
{
    // A count of 8 would rule out voice 23 if the named entry used it; its limit is the fixed 24.
    poke_byte(VOICE_COUNT, 8);
    snapshot_ram();
    EXPECT_EQ(key_on_voice(24, 90, 90), FAILED);
    EXPECT_EQ(peek(BUSY), 0u);
    expect_only_changed({{STACK - 0x30, 0x30 + 0x20}});
    busy_voice(23, 9, 0x1000, 7);
    poke_half(record(23) + VR_HOOK_A, 1);
    // 0xFFFF0017 is cut to 16 bits, which gives voice 23.
    EXPECT_EQ(key_on_voice(0xFFFF0017, 90, 90), 23u);
    EXPECT_EQ(peek_byte(record(23) + VR_STATE), STATE_KEYED);
    EXPECT_EQ(peek_half(record(23) + VR_PRIORITY), 9u);  // no pick: priority and hooks stay
    EXPECT_EQ(peek_half(record(23) + VR_HOOK_A), 1u);
    EXPECT_EQ(peek_half(record(23) + VR_AGE), 0u);
    // The other voices keep their age, since ageing belongs to the pick and this entry skips it.
    EXPECT_EQ(peek_half(record(0) + VR_AGE), 1u);
    EXPECT_EQ(peek_half(KEY_ON_HI), 1u << 7);
    EXPECT_EQ(peek_half(change(23) + VC_PITCH), pitch_word(0));
    EXPECT_EQ(peek(BUSY), 0u);
}

TEST_F(KeyOnEntryTest, NamedVoiceRefusedWhileBusy)
{
    poke(BUSY, 1);
    EXPECT_EQ(key_on_voice(3, 90, 90), FAILED);
    // The refused call must not release a busy word that someone else holds.
    EXPECT_EQ(peek(BUSY), 1u);
}

} // namespace
