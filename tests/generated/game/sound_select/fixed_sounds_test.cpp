/*
 * Checks small guest routines that play one fixed sound each, and those that set or reset a
 * voice's pan. A play routine takes the voice after the rotation byte and passes a bank, program,
 * tone and volume to the key-on call, which is stubbed so that its arguments can be compared. The
 * pan routines work on a voice entry in guest RAM and on the library's voice volumes.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

class FixedSoundTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        stub_result(KEY_ON, 0);
        // With the rotation at 7, the next voice is 8, which is both the first key-on argument and
        // the result.
        poke_byte(ROTATION, 7);
        poke_byte(GAME_RECORD + RECORD_SOUND_VOLUME, 0x50);
    }
};

struct FixedCase {
    uint32_t routine, a0, bank, program, tone;
};

TEST_F(FixedSoundTest, EachRoutinePlaysItsSoundOnTheNextVoice)
{
    // Program and tone are the high and low four bits of the sound number: 0x1D gives 1 and 13,
    // 0x2F gives 2 and 15. The OF_BANK routines take the bank from the low half of a0 with its
    // sign, so 0x1FFFF becomes -1; PLAY_1D_AGAIN ignores its argument 5.
    const std::vector<FixedCase> cases = {
        {PLAY_1D, 0, 2, 1, 13},          {PLAY_2F, 0, 2, 2, 15},         {PLAY_10_OF_BANK, 0, 0, 1, 0},
        {PLAY_1D_AGAIN, 5, 2, 1, 13},    {PLAY_0F_OF_BANK, 1, 1, 0, 15}, {PLAY_1F, 0, 2, 1, 15},
        {PLAY_21, 0, 2, 2, 1},           {PLAY_10_OF_BANK, 0x1FFFF, 0xFFFFFFFF, 1, 0},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.routine);
        calls.clear();
        // Each play moves the rotation on, so it is put back for every case.
        poke_byte(ROTATION, 7);
        EXPECT_EQ(run(c.routine, {c.a0}), 8u);
        ASSERT_EQ(count(KEY_ON), 1u);
        const Call k = calls[0];
        EXPECT_EQ(k.a[0], 8u);
        EXPECT_EQ(k.a[1], c.bank);
        EXPECT_EQ(k.a[2], c.program);
        EXPECT_EQ(k.a[3], c.tone);
        EXPECT_EQ(k.stack[2], 0x50u);
    }
}

struct SixtyCase {
    int32_t a0;
    bool plays;
};

TEST_F(FixedSoundTest, SoundTwentyOnMultiplesOfSixtyWithHiAsTheCallerLeftIt)
{
    for (const SixtyCase& c : std::vector<SixtyCase>{{0, true}, {60, true}, {120, true}, {-60, true}, {59, false},
                                                     {61, false}, {1, false}}) {
        SCOPED_TRACE(c.a0);
        calls.clear();
        // The routine divides by 60 from the HI register without setting it, so the test supplies
        // the high word of the product. For 120 that is -56, and (120 - 56) >> 5 = 2; for 59 it is
        // -28, and 31 >> 5 = 0.
        const uint32_t hi = static_cast<uint32_t>((int64_t(c.a0) * int64_t(int32_t(0x88888889))) >> 32);
        ctx.hi = hi;
        const uint32_t v0 = run(PLAY_20_EVERY_60, {static_cast<uint32_t>(c.a0)});
        const int32_t q = c.a0 / 60;
        if (c.plays) {
            ASSERT_EQ(count(KEY_ON), 1u);
            EXPECT_EQ(calls[0].a[2], 2u);
            EXPECT_EQ(calls[0].a[3], 0u);
            EXPECT_EQ(v0, peek_byte(ROTATION));
        } else {
            EXPECT_EQ(count(KEY_ON), 0u);
            // Without a sound, the result is the product that was compared with a0: 60 for 61, 0
            // for 59.
            EXPECT_EQ(v0, static_cast<uint32_t>(60 * q));
            EXPECT_EQ(ctx.gpr[psx::V1], static_cast<uint32_t>(q));
            EXPECT_EQ(ctx.gpr[psx::T0], hi);
        }
    }
}

TEST_F(FixedSoundTest, AStrayHiDecidesTheSound)
{
    // HI 0: the quotient is a0 >> 5, so 120 plays nothing and 60 plays.
    ctx.hi = 0;
    run(PLAY_20_EVERY_60, {120});
    EXPECT_EQ(count(KEY_ON), 0u);
    // 3 * 60 is 180, not 120, so the multiple test fails; for 60 the quotient is 1 and the test
    // holds.
    EXPECT_EQ(ctx.gpr[psx::V1], 3u);
    run(PLAY_20_EVERY_60, {60});
    EXPECT_EQ(count(KEY_ON), 1u);
}

struct PanCase {
    uint32_t pan, left, right;
};

TEST_F(FixedSoundTest, PanSetsTheEntryAndTheLibraryVoiceVolumes)
{
    stub_result(SET_VOICE_VOLUME, 0);
    // The right volume is the pan and the left is 0x7F minus the pan, so 0x40 gives 0x3F and 0x40.
    for (const PanCase& c : std::vector<PanCase>{{0, 0x7F, 0}, {0x40, 0x3F, 0x40}, {0x7F, 0, 0x7F}}) {
        calls.clear();
        poke_half(entry(5) + ENTRY_SDK_VOICE, 5);
        EXPECT_EQ(run(SET_PAN, {5, c.pan}), 0u);
        EXPECT_EQ(peek_half(entry(5) + ENTRY_PAN), c.pan);
        ASSERT_EQ(count(SET_VOICE_VOLUME), 1u);
        EXPECT_EQ(calls[0].a[0], 5u);
        EXPECT_EQ(calls[0].a[1], c.left);
        EXPECT_EQ(calls[0].a[2], c.right);
    }
}

TEST_F(FixedSoundTest, PanOnAnUnpickedEntryStillStoresThePan)
{
    stub_result(SET_VOICE_VOLUME, 0xFFFFFFFF);
    // The half is read with its sign, so the library gets voice -1. Its failure is ignored: the
    // pan is stored and the result is still 0.
    poke_half(entry(9) + ENTRY_SDK_VOICE, 0xFFFF);
    EXPECT_EQ(run(SET_PAN, {9, 0x10}), 0u);
    EXPECT_EQ(peek_half(entry(9) + ENTRY_PAN), 0x10u);
    EXPECT_EQ(calls[0].a[0], 0xFFFFFFFFu);
    EXPECT_EQ(calls[0].a[1], 0x6Fu);
}

TEST_F(FixedSoundTest, ResetVoiceCentresThePanAndClearsTheAge)
{
    poke_half(entry(7) + ENTRY_SDK_VOICE, 7);
    poke_half(entry(7) + ENTRY_PAN, 0x10);
    poke(entry(7) + ENTRY_AGE, 500);
    snapshot_ram();
    EXPECT_EQ(run(RESET_VOICE, {7}), 0u);
    EXPECT_EQ(ctx.gpr[psx::V1], entry(7));
    EXPECT_EQ(peek_half(entry(7) + ENTRY_PAN), PAN_CENTRE);
    EXPECT_EQ(peek(entry(7) + ENTRY_AGE), 0u);
    // Six bytes cover the pan half and the age word; nothing else in RAM may change.
    expect_only_changed({{entry(7) + ENTRY_PAN, 6}});
}

TEST_F(FixedSoundTest, TheReleaseStepDoesNothing)
{
    // Gives each register its own value so that any write shows. Register 0 is fixed at zero, and
    // those from 26 up, which include gp and sp, are left as they are.
    for (int r = 1; r < 26; ++r)
        ctx.gpr[r] = 0x1000 + r;
    const CPUState before = ctx;
    snapshot_ram();
    EXPECT_EQ(run(VOICE_NOTHING), 0u);
    expect_only_changed({});
    for (int r = 1; r < 26; ++r) {
        if (r != psx::V0) {
            EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << r;
        }
    }
}

} // namespace
