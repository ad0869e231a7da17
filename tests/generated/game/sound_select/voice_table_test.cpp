/*
 * Runs the routines that start the sound library, choose a voice, play a sound and age the voices,
 * and checks the voice table and the library calls they make. Voices 0 to 2 are played by name,
 * while 3 to 23 are handed out in turn through the ROTATION byte. started_table() writes the
 * start-up values by hand, so a test can play without running the start-up. The KEY_ON stub
 * records HI before the call returns, because the play's leftover register value is checked too.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

class VoiceTableTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        stub(KEY_ON, {[this](CPUState& c) { hi_at_key_on = c.hi; }, {0}, {}, false});
        poke_byte(GAME_RECORD + RECORD_SOUND_VOLUME, 0x64);
    }
    // HI as the routine leaves it for its key-on call (what the callee leaves there is its own).
    uint32_t hi_at_key_on = 0;
    // The table as the start-up leaves it.
    void started_table()
    {
        for (uint32_t v = 0; v < VOICE_COUNT; ++v) {
            poke_half(entry(v) + ENTRY_INIT, 1);
            // The named voices own their number from the start; a rotation voice holds 0xFFFF
            // until a play or NEXT_VOICE claims it.
            poke_half(entry(v) + ENTRY_SDK_VOICE, v < 3 ? v : 0xFFFF);
            poke_half(entry(v) + ENTRY_PAN, PAN_CENTRE);
            poke(entry(v) + ENTRY_AGE, 0);
        }
    }
};

struct RotationCase {
    uint32_t counter, voice;
};

TEST_F(VoiceTableTest, RotationPicksTheNextVoiceFromAnyCounter)
{
    // The counter goes up by one before use, and a result below 3 or above 23 becomes 3: 5 gives
    // 6, 22 gives 23, and 23 gives 3. Counter 255 wraps to 0 as a byte and so also gives 3.
    for (const RotationCase& c : std::vector<RotationCase>{{0, 3}, {1, 3}, {2, 3}, {5, 6}, {22, 23}, {23, 3}, {255, 3}}) {
        SCOPED_TRACE(c.counter);
        started_table();
        calls.clear();
        poke_byte(ROTATION, c.counter);
        // A non-zero age makes the reset visible.
        poke(entry(c.voice) + ENTRY_AGE, 77);
        EXPECT_EQ(run(PLAY_SOUND, {3, 2, 0x1D, 0x40}), c.voice);
        EXPECT_EQ(peek_byte(ROTATION), c.voice);
        EXPECT_EQ(peek_half(entry(c.voice) + ENTRY_SDK_VOICE), c.voice);
        EXPECT_EQ(peek_half(entry(c.voice) + ENTRY_INDEX), c.voice);
        EXPECT_EQ(peek_half(entry(c.voice) + ENTRY_PAN), PAN_CENTRE);
        EXPECT_EQ(peek(entry(c.voice) + ENTRY_AGE), 0u);
        ASSERT_EQ(count(KEY_ON), 1u);
        const Call k = calls_to(KEY_ON)[0];
        EXPECT_EQ(k.a[0], c.voice);
        EXPECT_EQ(k.a[1], 2u);
        EXPECT_EQ(k.a[2], 1u);  // program
        EXPECT_EQ(k.a[3], 13u); // tone
        // Stack words: 60, then 0, then the record's volume once for each channel.
        EXPECT_EQ(k.stack[0], 60u);
        EXPECT_EQ(k.stack[1], 0u);
        EXPECT_EQ(k.stack[2], 0x64u);
        EXPECT_EQ(k.stack[3], 0x64u);
        // HI holds the high word of the product of the stored byte and 0xAAAAAAAB.
        const uint32_t d = (c.counter + 1) & 0xFF;
        // For counter 5 the stored byte is 6, and 6 * 0xAAAAAAAB = 0x400000002, so HI holds 4.
        EXPECT_EQ(hi_at_key_on, static_cast<uint32_t>((uint64_t(d) * 0xAAAAAAABu) >> 32));
    }
}

TEST_F(VoiceTableTest, NamedVoicesSkipTheRotationButResetTheirAge)
{
    started_table();
    poke_byte(ROTATION, 9);
    poke_half(entry(2) + ENTRY_PAN, 0x11);
    poke(entry(2) + ENTRY_AGE, 500);
    snapshot_ram();
    // The upper halves are filled on purpose: of 0x12345678 only 0x5678 is used, as program 0x567
    // and tone 8.
    EXPECT_EQ(run(PLAY_SOUND, {2, 0x0001FFFF, 0x12345678, 0}), 2u);
    EXPECT_EQ(peek(entry(2) + ENTRY_AGE), 0u);
    // Besides the routine's 0x28 bytes of stack, only the age may change: the rotation byte stays
    // 9 and the pan stays 0x11.
    expect_only_changed({{entry(2) + ENTRY_AGE, 4}, {STACK - 0x28, 0x28}});
    const Call k = calls_to(KEY_ON)[0];
    EXPECT_EQ(k.a[0], 2u);
    EXPECT_EQ(k.a[1], 0xFFFFFFFFu); // bank: low half sign-extended
    EXPECT_EQ(k.a[2], 0x567u);      // bits 4-15
    EXPECT_EQ(k.a[3], 8u);
}

TEST_F(VoiceTableTest, ChoicesAboveTwoUnsignedRotate)
{
    // 0x80 and 0xFFFFFFFF would be negative in a signed byte or word comparison and could pass for
    // a named voice; they must rotate like 3.
    for (uint32_t choice : {3u, 0x80u, 0xFFFFFFFFu}) {
        started_table();
        poke_byte(ROTATION, 10);
        EXPECT_EQ(run(PLAY_SOUND, {choice, 2, 0, 0}), 11u);
    }
}

TEST_F(VoiceTableTest, TwentyTwoPlaysReuseTheFirstVoice)
{
    started_table();
    poke_byte(ROTATION, 3);
    std::vector<uint32_t> voices;
    // Voices 3 to 23 make 21 in all. Starting after 3, the first play takes 4, the 20th takes 23,
    // the 21st takes 3, and the 22nd is back on 4.
    for (int i = 0; i < 22; ++i)
        voices.push_back(run(PLAY_SOUND, {3, 2, 0, 0}));
    EXPECT_EQ(voices.front(), 4u);
    EXPECT_EQ(voices[19], 23u);
    EXPECT_EQ(voices[20], 3u);
    EXPECT_EQ(voices[21], 4u);
}

TEST_F(VoiceTableTest, ZeroVolumeStillKeysOn)
{
    started_table();
    poke_byte(GAME_RECORD + RECORD_SOUND_VOLUME, 0);
    // Volume 0 is passed on as it is and does not suppress the key-on.
    run(PLAY_SOUND, {1, 2, 0x20, 0});
    const Call k = calls_to(KEY_ON)[0];
    EXPECT_EQ(k.a[0], 1u);
    EXPECT_EQ(k.stack[2], 0u);
    EXPECT_EQ(k.stack[3], 0u);
}

TEST_F(VoiceTableTest, NextVoiceRotatesWithoutPlaying)
{
    started_table();
    poke_byte(ROTATION, 10);
    poke(entry(11) + ENTRY_AGE, 42);
    poke_half(entry(11) + ENTRY_PAN, 3);
    EXPECT_EQ(run(NEXT_VOICE), 11u);
    EXPECT_EQ(peek_half(entry(11) + ENTRY_SDK_VOICE), 11u);
    EXPECT_EQ(peek_half(entry(11) + ENTRY_INDEX), 11u);
    EXPECT_EQ(peek_half(entry(11) + ENTRY_PAN), PAN_CENTRE);
    // Unlike a play, NEXT_VOICE leaves the age alone: it claims the voice and centres its pan, but
    // makes no library call.
    EXPECT_EQ(peek(entry(11) + ENTRY_AGE), 42u);
    EXPECT_TRUE(calls.empty());
    poke_byte(ROTATION, 23);
    EXPECT_EQ(run(NEXT_VOICE), 3u);
}

TEST_F(VoiceTableTest, StartUpFillsTheTableAndSetsTheLibraryUp)
{
    for (uint32_t a : {SOUND_LIBRARY_START, SET_TICK_MODE, SET_STEREO, SET_MONO, SET_MAIN_VOLUME, SET_INPUT_VOLUME,
                       SET_INPUT_SWITCH})
        stub(a, {});
    // START_TICK is the last call, and its result is what the start-up returns.
    stub_result(START_TICK, 0x1234);
    // Marks each index so the check below can show that the start-up does not write this field.
    for (uint32_t v = 0; v < VOICE_COUNT; ++v)
        poke_half(entry(v) + ENTRY_INDEX, 0x5500 + v);
    EXPECT_EQ(run(START_SOUND), 0x1234u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{SOUND_LIBRARY_START, SET_TICK_MODE, SET_STEREO, SET_MAIN_VOLUME,
                                               SET_INPUT_VOLUME, SET_INPUT_SWITCH, START_TICK}));
    EXPECT_EQ(calls[1].a[0], 1u);
    EXPECT_EQ(calls[3].a[0], 0x7Fu);
    EXPECT_EQ(calls[3].a[1], 0x7Fu);
    EXPECT_EQ((std::vector<uint32_t>{calls[4].a[0], calls[4].a[1], calls[4].a[2]}),
              (std::vector<uint32_t>{0, 0x7F, 0x7F}));
    EXPECT_EQ((std::vector<uint32_t>{calls[5].a[0], calls[5].a[1], calls[5].a[2]}),
              (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_EQ(peek(VOICE_TABLE + TABLE_STEREO), 1u);
    EXPECT_EQ(peek(VOICE_TABLE + TABLE_NEXT_SPU), 0u);
    EXPECT_EQ(peek_half(VOICE_TABLE + TABLE_MAIN_VOLUME), 0x7Fu);
    for (uint32_t v = 0; v < VOICE_COUNT; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_INIT), 1u);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_INDEX), 0x5500 + v);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_SDK_VOICE), v < 3 ? v : 0xFFFFu);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_PAN), PAN_CENTRE);
        EXPECT_EQ(peek(entry(v) + ENTRY_AGE), 0u);
    }
    // The entry after the last voice must not be initialised.
    EXPECT_EQ(peek_half(entry(24) + ENTRY_INIT), 0u);
}

TEST_F(VoiceTableTest, OnlyModeOneSelectsStereo)
{
    stub_result(SET_STEREO, 1);  // the routine returns its callee's v0
    stub_result(SET_MONO, 1);
    // Mode 2 shows that any non-zero value is not enough for stereo.
    for (uint32_t mode : {0u, 1u, 2u}) {
        calls.clear();
        EXPECT_EQ(run(SET_OUTPUT_MODE, {mode}), 1u);
        EXPECT_EQ(order(), std::vector<uint32_t>{mode == 1 ? SET_STEREO : SET_MONO});
    }
}

TEST_F(VoiceTableTest, AgingCountsEveryEntryAndWraps)
{
    started_table();
    // The first aging wraps this entry to 0, so after 100 calls it stands at 99.
    poke(entry(23) + ENTRY_AGE, 0xFFFFFFFF);
    for (int i = 0; i < 100; ++i) {
        run(AGE_VOICES);
        // The play follows the 50th aging and resets voice 0, which then counts the remaining 50
        // calls.
        if (i == 49)
            run(PLAY_SOUND, {0, 2, 0, 0});
    }
    EXPECT_EQ(peek(entry(1) + ENTRY_AGE), 100u);
    EXPECT_EQ(peek(entry(0) + ENTRY_AGE), 50u);
    EXPECT_EQ(peek(entry(23) + ENTRY_AGE), 99u);
    EXPECT_EQ(peek(entry(24) + ENTRY_AGE), 0u);
}

TEST_F(VoiceTableTest, TheEmptyStepChangesNothing)
{
    // With a marker in v0, a routine that does nothing hands the marker back; the RAM check allows
    // no change at all.
    ctx.gpr[psx::V0] = 0x1111;
    snapshot_ram();
    EXPECT_EQ(run(EMPTY_SOUND_STEP), 0x1111u);
    expect_only_changed({});
}

} // namespace
