/*
 * Runs the library's note routines on the test CPU and checks what they leave in v0 and in game
 * memory. A note is followed through three jobs: listing the tones whose range holds it, turning
 * it into a pitch word, and releasing the voices that play it. A test pokes request bytes or voice
 * records, calls a routine by address through run(), then reads the result, the output buffers or
 * the staged key-off mask. That mask outlives a call, so a test that releases twice clears it in
 * between.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

// ---- tone lookup ----

class ListTonesTest : public KeyOnTest {
protected:
    // Output buffers of the listing, one byte per listed tone: byte i of INDICES and byte i of
    // SAMPLES belong to the same tone.
    static constexpr uint32_t INDICES = 0x80120000, SAMPLES = 0x80120100;
    void SetUp() override
    {
        KeyOnTest::SetUp();
        selected(0, 2);
        poke_byte(KB_TONE_COUNT, 12);
        // With the range running from 100 up to 90 no note can match, so a test opens just the
        // tones it wants. Sixteen are set up against a tone count of 12, which leaves tones 12 to
        // 15 to show where the search stops.
        for (uint32_t n = 0; n < 16; ++n) {
            Tone t;
            t.lowest = 100;
            t.highest = 90;  // never listed
            t.sample = 0x40 + n;
            tone(2, n, t);
        }
        // 0xEE is neither a tone index nor a sample number used here, so a byte that still holds
        // it was not written.
        for (uint32_t i = 0; i < 16; ++i) {
            poke_byte(INDICES + i, 0xEE);
            poke_byte(SAMPLES + i, 0xEE);
        }
    }
    void range(uint32_t n, uint32_t lowest, uint32_t highest)
    {
        poke_byte(tone_at(2, n) + TN_LOWEST, lowest);
        poke_byte(tone_at(2, n) + TN_HIGHEST, highest);
    }
};

TEST_F(ListTonesTest, ListsMatchingTonesInOrderWithTheirSamples)
{
    range(2, 50, 70);
    range(5, 60, 60);
    range(9, 0, 127);
    range(13, 0, 127);  // beyond the tone count
    poke_byte(KB_NOTE, 60);
    // Tones 2, 5 and 9 hold note 60 within the count, so the result is 3 and the fourth index byte
    // keeps its filler. Samples were set to 0x40 + n, hence 0x42, 0x45 and 0x49.
    EXPECT_EQ(run(LIST_TONES, {INDICES, SAMPLES}), 3u);
    EXPECT_EQ(peek_byte(INDICES), 2u);
    EXPECT_EQ(peek_byte(INDICES + 1), 5u);
    EXPECT_EQ(peek_byte(INDICES + 2), 9u);
    EXPECT_EQ(peek_byte(INDICES + 3), 0xEEu);
    EXPECT_EQ(peek_byte(SAMPLES), 0x42u);
    EXPECT_EQ(peek_byte(SAMPLES + 1), 0x45u);
    EXPECT_EQ(peek_byte(SAMPLES + 2), 0x49u);
}

struct RangeCase {
    uint32_t note, tone_count, matches;
};

class ListTonesRangeTest : public ListTonesTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ListTonesRangeTest, BothEndsIncluded)
{
    // A range of one note lets 59 and 61 probe both ends.
    range(0, 60, 60);
    poke_byte(KB_NOTE, GetParam().note);
    poke_byte(KB_TONE_COUNT, GetParam().tone_count);
    EXPECT_EQ(run(LIST_TONES, {INDICES, SAMPLES}), GetParam().matches);
    if (GetParam().matches == 0) {
        EXPECT_EQ(peek_byte(INDICES), 0xEEu);
    }
}

// 0xBC is 60 with the top bit set and must not pass for 60. A tone count of 0x80 lists nothing
// although tone 0 holds the note: as a signed byte it is -128.
INSTANTIATE_TEST_SUITE_P(Cases, ListTonesRangeTest,
                         ::testing::Values(RangeCase{60, 12, 1}, RangeCase{59, 12, 0}, RangeCase{61, 12, 0},
                                           RangeCase{0xBC, 12, 0}, RangeCase{60, 0, 0}, RangeCase{60, 0x80, 0}));

// ---- pitch from the request and from arguments ----

struct RequestPitch {
    // The expected word is written as pitch_word(step), with 16 steps to a semitone counted from
    // the centre note. An octave up or down is a shift by one bit.
    uint32_t note, centre, fine, expected;
};

class RequestPitchTest : public KeyOnTest, public ::testing::WithParamInterface<RequestPitch> {};

TEST_P(RequestPitchTest, ClampsTheFineStepAfterALogicalShift)
{
    const RequestPitch& c = GetParam();
    poke_byte(KB_NOTE, c.note);
    poke_byte(KB_CENTRE, c.centre);
    poke_byte(KB_TONE_FINE, c.fine);
    EXPECT_EQ(run(PITCH_FROM_REQUEST, {}), c.expected);
}

// Note 121 is 61 semitones above the centre, that is five octaves and one semitone: step 16
// shifted left by 5 and cut to 16 bits. Fine 0x7F is 127, and 127 / 8 gives step 15. The last two
// rows are negative: -3 still gives step 0, while -8 turns into a huge number under the logical
// shift and ends at the upper clamp.
INSTANTIATE_TEST_SUITE_P(Cases, RequestPitchTest,
                         ::testing::Values(RequestPitch{60, 60, 0, pitch_word(0)},
                                           RequestPitch{72, 60, 0, pitch_word(0) << 1},
                                           RequestPitch{48, 60, 0, pitch_word(0) >> 1},
                                           RequestPitch{121, 60, 0, (pitch_word(16) << 5) & 0xFFFF},
                                           RequestPitch{60, 60, 0x7F, pitch_word(15)},
                                           RequestPitch{60, 60, 0xFD, pitch_word(0)},     // -3: step 0
                                           RequestPitch{60, 60, 0xF8, pitch_word(15)}));  // -8: clamped

struct ArgumentPitch {
    uint32_t note, fine, centre, centre_fine, expected;
};

class ArgumentPitchTest : public KeyOnTest, public ::testing::WithParamInterface<ArgumentPitch> {};

TEST_P(ArgumentPitchTest, CarriesOnceIntoTheNextSemitone)
{
    const ArgumentPitch& c = GetParam();
    // The centre arguments carry 0xFF in their second byte, so the expected words hold only if the
    // routine uses the low byte of both.
    EXPECT_EQ(run(PITCH_FROM_ARGUMENTS, {c.note, c.fine, 0xFF00 | c.centre, 0xFF00 | c.centre_fine}), c.expected);
}

// In the second row the fine values add up to 0x10 + 0x78 = 136. That is 128, one whole semitone
// or 16 steps, plus 8, one more step: step 17. Unlike the request form, -8 here goes down to step
// -1 and is not clamped.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentPitchTest,
                         ::testing::Values(ArgumentPitch{60, 0, 60, 0, pitch_word(0)},
                                           ArgumentPitch{60, 0x10, 60, 0x78, pitch_word(17)},
                                           ArgumentPitch{60, 0xFFFF, 60, 0, pitch_word(0)},    // -1: step 0
                                           ArgumentPitch{60, 0xFFF8, 60, 0, pitch_word(-1)},   // -8: below the table
                                           ArgumentPitch{72, 0, 60, 0, pitch_word(0) << 1}));

TEST_F(KeyOnTest, EmptyRoutineChangesNothing)
{
    // v0 is loaded beforehand because an empty routine returns whatever the register held.
    ctx.gpr[psx::V0] = 0x1234;
    snapshot_ram();
    EXPECT_EQ(run(EMPTY_ROUTINE, {5, 6}), 0x1234u);
    EXPECT_EQ(ctx.gpr[psx::A0], 5u);
    expect_only_changed({});
}

// ---- release by program and note ----

class ReleaseByNoteTest : public KeyOnTest {
protected:
    // Fills the fields a release compares (owner, bank, program, note) and the sample, which
    // decides how the voice is stopped.
    void started(uint32_t v, uint32_t owner, uint32_t bank, uint32_t program_number, uint32_t note, uint32_t sample)
    {
        const uint32_t r = record(v);
        poke_half(r + VR_OWNER, owner);
        poke_half(r + VR_BANK, bank);
        poke_half(r + VR_PROGRAM, program_number);
        poke_half(r + VR_NOTE, note);
        poke_half(r + VR_SAMPLE, sample);
        poke_byte(r + VR_STATE, STATE_KEYED);
    }
};

TEST_F(ReleaseByNoteTest, ReleasesDirectVoicesAndCountsThemAgainOnASecondCall)
{
    // Voices 1 and 4 are the two that must match. The others differ in one respect: 6 in owner, 8
    // in note, 9 by being reserved and 10 by the top bit of its note, which shows that the note is
    // compared over 16 bits.
    started(1, OWNER_DIRECT, 2, 5, 60, 7);
    started(4, OWNER_DIRECT, 2, 5, 60, SAMPLE_NOISE);
    started(6, 0x0102, 2, 5, 60, 7);         // a track's voice
    started(8, OWNER_DIRECT, 2, 5, 61, 7);   // another note
    started(9, OWNER_DIRECT, 2, 5, 60, 7);
    poke(sdk_sound::RESERVED_VOICES, 1u << 9);
    started(10, OWNER_DIRECT, 2, 5, 0x8000 | 60, 7);
    // The upper halves of the arguments are filler: 0xFFFF0002 counts as bank 2 and 0x1003C as
    // note 60. The result counts both matches, but the noise voice 4 is cleared without a key-off
    // bit, so the mask holds bit 1 alone.
    EXPECT_EQ(run(RELEASE_BY_NOTE, {0xFFFF0002, 5, 0x1003C}), 2u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 1u << 1);
    EXPECT_EQ(peek_byte(record(4) + VR_STATE), 0u);
    EXPECT_EQ(peek_byte(record(6) + VR_STATE), STATE_KEYED);
    EXPECT_EQ(peek_byte(record(9) + VR_STATE), STATE_KEYED);
    poke_half(KEY_OFF_LO, 0);
    // A release leaves owner, bank, program and note in the record and does not look at the state,
    // so the same voices match again. Voice 4 lost its noise sample in the first call and now
    // takes the ordinary key-off path.
    EXPECT_EQ(run(RELEASE_BY_NOTE, {2, 5, 60}), 2u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), (1u << 1) | (1u << 4));  // the cleared noise voice now keys off
}

TEST_F(ReleaseByNoteTest, NoVoicesNoRelease)
{
    // With a voice count of 0 the search ends before record 0, which would otherwise match.
    poke_byte(VOICE_COUNT, 0);
    started(0, OWNER_DIRECT, 2, 5, 60, 7);
    EXPECT_EQ(run(RELEASE_BY_OWNER_NOTE, {OWNER_DIRECT, 2, 5, 60}), 0u);
    EXPECT_EQ(peek_byte(record(0) + VR_STATE), STATE_KEYED);
}

TEST_F(ReleaseByNoteTest, ATrackOwnerReleasesItsOwnVoices)
{
    started(3, 0x0102, 2, 5, 60, 7);
    started(4, OWNER_DIRECT, 2, 5, 60, 7);
    // Voice 4 has the same bank, program and note, so the owner alone keeps it sounding.
    EXPECT_EQ(run(RELEASE_BY_OWNER_NOTE, {0x0102, 2, 5, 60}), 1u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 1u << 3);
}

} // namespace
