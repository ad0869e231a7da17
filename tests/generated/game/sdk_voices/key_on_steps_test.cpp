/*
 * Tests the separate steps of a key-on, each run alone on planted memory: selecting bank and
 * program, picking a voice, staging sample start and envelope, and turning a note into a pitch
 * word. The steps hand results on through shared fields: selection leaves table pointers and the
 * tone block, which the sample and pitch steps use with KB_TONE to find the tone record. Fixtures
 * therefore plant what an earlier step would have left.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

// ---- bank and program selection ----

class SelectTest : public KeyOnTest {};

TEST_F(SelectTest, CopiesTheBankTablesAndTheProgramsToneBlock)
{
    program(5, 1, 2);
    // Rubbish in the upper halves shows that both arguments are read as 16-bit values.
    EXPECT_EQ(run(SELECT_BANK_PROGRAM, {0xABCD0000 | BANK, 0x12340005}), 0u);
    EXPECT_EQ(peek_byte(KB_BANK), BANK);
    EXPECT_EQ(peek_byte(KB_PROGRAM), 5u);
    EXPECT_EQ(peek(SELECTED_HEADER), HEADER);
    EXPECT_EQ(peek(SELECTED_PROGRAMS), PROGRAMS);
    EXPECT_EQ(peek(SELECTED_TONES), TONES);
    EXPECT_EQ(peek_byte(KB_TONE_BLOCK), 2u);
}

// One selection attempt: the two arguments, the program slot count and bank state planted before
// it, and whether it should succeed.
struct Refusal {
    uint32_t bank, program, slots, state;
    bool accepted;
};

class SelectRefusalTest : public KeyOnTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SelectRefusalTest, RefusesWithoutWritingAndAcceptsOtherwise)
{
    const Refusal& c = GetParam();
    poke_half(PROGRAM_SLOTS, c.slots);
    poke_byte(BANK_STATE + BANK, c.state);
    // Program 0xFFFF is compared as the signed value -1, so it passes the slot check and reads the
    // record just before the table; the 7 planted there identifies that read.
    poke_byte(PROGRAMS - 16 + PR_TONE_BLOCK, 7);  // the record before the table
    program(0x7F, 1, 1);
    // Taken after all planting, so a refused call must leave memory exactly as it stands here.
    snapshot_ram();
    const uint32_t r = run(SELECT_BANK_PROGRAM, {c.bank, c.program});
    if (!c.accepted) {
        EXPECT_EQ(r, 0xFFFFFFFFu);
        expect_only_changed({});
    } else {
        EXPECT_EQ(r, 0u);
        EXPECT_EQ(peek_byte(KB_TONE_BLOCK), c.program == 0x7F ? 1u : 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectRefusalTest,
                         ::testing::Values(Refusal{16, 0, 0x80, 1, false}, Refusal{0xFFFF, 0, 0x80, 1, false},
                                           Refusal{BANK, 0, 0x80, BANK_OPENED, false},
                                           Refusal{BANK, 0x7F, 0x80, 1, true}, Refusal{BANK, 0x7F, 0x40, 1, false},
                                           Refusal{BANK, 0xFFFF, 0x40, 1, true}));

// ---- voice pick ----

class PickTest : public KeyOnTest {
protected:
    // Every voice starts at priority 9 against a request of 5. A voice can be taken only when its
    // priority is at or below the request, so there is no candidate until a test plants one.
    void SetUp() override
    {
        KeyOnTest::SetUp();
        poke_byte(KB_PRIORITY, 5);
        for (uint32_t v = 0; v < VOICES; ++v)
            busy_voice(v, 9, 0x1000, 1);
    }
};

TEST_F(PickTest, TheFirstFreeVoiceWinsAndIsStamped)
{
    // Voices 0 to 2 could be taken by priority and are old and quiet, yet the free voice 3 is
    // preferred to them, and also to voice 4, which is free but comes later.
    busy_voice(0, 1, 0x10, 50);
    busy_voice(1, 1, 0x10, 50);
    busy_voice(2, 1, 0x10, 50);
    poke_byte(record(3) + VR_STATE, 0);
    poke_half(record(3) + VR_LEVEL, 0);
    poke_half(record(3) + VR_AGE, 7);
    poke_half(record(3) + VR_HOOK_A, 1);
    poke_half(record(3) + VR_HOOK_B, 1);
    poke_byte(record(4) + VR_STATE, 0);
    poke_half(record(4) + VR_LEVEL, 0);
    EXPECT_EQ(run(PICK_VOICE, {}), 3u);
    // The winner's age restarts at 0 and its hooks are cleared, while the other voices grow one
    // older: 50 to 51 for voice 0, 1 to 2 for voice 4.
    EXPECT_EQ(peek_half(record(3) + VR_AGE), 0u);
    EXPECT_EQ(peek_half(record(3) + VR_HOOK_A), 0u);
    EXPECT_EQ(peek_half(record(3) + VR_HOOK_B), 0u);
    EXPECT_EQ(peek_half(record(3) + VR_PRIORITY), 5u);
    EXPECT_EQ(peek_half(record(0) + VR_AGE), 51u);
    EXPECT_EQ(peek_half(record(4) + VR_AGE), 2u);
}

TEST_F(PickTest, StateZeroWithALevelIsNotFree)
{
    poke_byte(record(2) + VR_STATE, 0);
    // A voice counts as free only when both state and level are 0. Voice 2 has priority 5, equal
    // to the request, which makes it the one candidate.
    poke_half(record(2) + VR_LEVEL, 0x200);
    poke_half(record(2) + VR_PRIORITY, 5);
    EXPECT_EQ(run(PICK_VOICE, {}), 2u);
}

TEST_F(PickTest, NoVoiceAtOrBelowThePriorityGivesTheCountAndAgesNothing)
{
    snapshot_ram();
    // 24 is the voice count, one past the last voice index, and serves as the "none found" answer.
    EXPECT_EQ(run(PICK_VOICE, {}), 24u);
    expect_only_changed({});
}

// Two candidates of equal priority, voice 6 with the a values and voice 9 with the b values, and
// the voice that should win.
struct Contest {
    uint32_t level_a, age_a, level_b, age_b, winner;
};

class PickContestTest : public PickTest, public ::testing::WithParamInterface<Contest> {};

TEST_P(PickContestTest, LowerLevelThenLargerAgeAndTheFirstOnATie)
{
    const Contest& c = GetParam();
    busy_voice(6, 5, c.level_a, c.age_a);
    busy_voice(9, 5, c.level_b, c.age_b);
    EXPECT_EQ(run(PICK_VOICE, {}), c.winner);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickContestTest,
                         ::testing::Values(Contest{0x100, 9, 0x80, 1, 9}, Contest{0x80, 1, 0x100, 9, 6},
                                           Contest{0x80, 3, 0x80, 4, 9}, Contest{0x80, 4, 0x80, 3, 6},
                                           Contest{0x80, 4, 0x80, 4, 6}));

TEST_F(PickTest, ALowerPriorityBeatsAnyLevel)
{
    busy_voice(6, 5, 0x10, 9);
    // Priority is compared before level and age, so 2 wins although its level 0x7000 is far above
    // 0x10.
    busy_voice(9, 2, 0x7000, 0);
    EXPECT_EQ(run(PICK_VOICE, {}), 9u);
}

TEST_F(PickTest, ReservedVoicesAreNeitherPickedNorAged)
{
    // Bits 0 and 1 reserve voices 0 and 1. Both would otherwise beat voice 7, the first by being
    // free and the second by its priority 0.
    poke(sdk_sound::RESERVED_VOICES, 0x3);
    poke_byte(record(0) + VR_STATE, 0);
    poke_half(record(0) + VR_LEVEL, 0);
    busy_voice(1, 0, 0, 5);
    busy_voice(7, 5, 0x100, 1);
    EXPECT_EQ(run(PICK_VOICE, {}), 7u);
    EXPECT_EQ(peek_half(record(0) + VR_AGE), 1u);
    EXPECT_EQ(peek_half(record(1) + VR_AGE), 5u);
    EXPECT_EQ(peek_half(record(2) + VR_AGE), 2u);
}

TEST_F(PickTest, CandidatesNoneBetterThanTheStartValuesGiveNinetyNine)
{
    // Level 0xFFFF and age 0 only equal the values the search starts from, so voice 4 never
    // replaces the initial result. The answer is 99 rather than 24 because a candidate was seen.
    busy_voice(4, 5, 0xFFFF, 0);
    snapshot_ram();
    EXPECT_EQ(run(PICK_VOICE, {}), 99u);
    expect_only_changed({});
}

// ---- sample and envelope set-up ----

class SampleTest : public KeyOnTest {
protected:
    // Block 1 and tone 2 lead to tone record 18. The adjustment 0x0010 is added to the second
    // envelope word: 0x5FC0 becomes 0x5FD0.
    void SetUp() override
    {
        KeyOnTest::SetUp();
        selected(0, 1);
        poke_byte(KB_TONE, 2);
        tone(1, 2, Tone{});
        poke_half(ENVELOPE_ADJUST, 0x0010);
    }
};

TEST_F(SampleTest, StagesStartAndEnvelopeAndClearsTheRing)
{
    poke_half(CURRENT_VOICE, 20);
    poke_half(KB_SAMPLE, 3);
    // Sample starts are stored in pairs inside the program records, so sample 3 is the first half
    // of record 1. The other half gets a different word to expose a wrong choice.
    poke_half(program_at(1) + 0x0C, 0x4321);
    poke_half(program_at(1) + 0x0E, 0x8765);
    for (uint32_t i = 0; i < SILENCE_SLOTS; ++i)
        poke(SILENCE_RING + 4 * i, 0x00FFFFFF);
    poke_byte(CHANGE_FLAGS + 20, 0x40);
    run(SET_UP_SAMPLE, {});
    // Just the bit of voice 20 is cleared in each slot: 0x00FFFFFF without 1 << 20 is 0x00EFFFFF.
    for (uint32_t i = 0; i < SILENCE_SLOTS; ++i)
        EXPECT_EQ(peek(SILENCE_RING + 4 * i), 0x00EFFFFFu) << i;
    EXPECT_EQ(peek_half(change(20) + VC_START), 0x4321u);
    EXPECT_EQ(peek_half(change(20) + VC_ADSR1), 0x80FFu);
    EXPECT_EQ(peek_half(change(20) + VC_ADSR2), 0x5FD0u);
    // The bits 0x38 are added to the 0x40 already there, so changes staged earlier stay pending.
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 20), 0x78u);
    EXPECT_EQ(peek_half(record(20) + VR_LEVEL), 0x7FFFu);
    EXPECT_EQ(peek_half(KB_VOICE_X8), 160u);
    EXPECT_EQ(peek_half(KB_TONE_INDEX), 18u);
}

// `program` is the record and `offset` the halfword where the start of `sample` should be found:
// sample 4 is in record (4 - 1) / 2 = 1 at 0x0E. Sample 0 falls on the second half of record 0.
struct SampleStart {
    uint32_t sample, program, offset;
};

class SampleStartTest : public SampleTest, public ::testing::WithParamInterface<SampleStart> {};

TEST_P(SampleStartTest, OddSamplesReadTheFirstHalfEvenTheSecond)
{
    const SampleStart& c = GetParam();
    poke_half(CURRENT_VOICE, 0);
    poke_half(KB_SAMPLE, c.sample);
    poke_half(program_at(c.program) + c.offset, 0x2468);
    run(SET_UP_SAMPLE, {});
    EXPECT_EQ(peek_half(change(0) + VC_START), 0x2468u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleStartTest,
                         ::testing::Values(SampleStart{1, 0, 0x0C}, SampleStart{2, 0, 0x0E}, SampleStart{3, 1, 0x0C},
                                           SampleStart{4, 1, 0x0E}, SampleStart{255, 127, 0x0C},
                                           SampleStart{0, 0, 0x0E}));

// ---- pitch from note ----

struct PitchCase {
    uint32_t note, centre, tone_fine, fine;
    uint32_t expected;
};

class PitchTest : public KeyOnTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, IndexesTheTableAndShiftsByOctaves)
{
    const PitchCase& c = GetParam();
    selected(0, 1);
    poke_byte(KB_TONE, 4);
    Tone t;
    t.centre = c.centre;
    t.fine = c.tone_fine;
    tone(1, 4, t);
    EXPECT_EQ(run(PITCH_FROM_NOTE, {c.note, 0xFFFF0000 | c.fine}), c.expected);
}

// Whole octaves become shifts: note 59 is one octave down plus 11 semitones, giving index 176
// shifted right by 1. Note 121 is 61 semitones up, index 16 shifted left by 5, and the result is
// cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PitchTest,
    ::testing::Values(PitchCase{60, 60, 0, 0, pitch_word(0)}, PitchCase{72, 60, 0, 0, pitch_word(0) << 1},
                      PitchCase{59, 60, 0, 0, pitch_word(176) >> 1},
                      PitchCase{60, 60, 100, 40, pitch_word(17)},        // one semitone and one step up
                      PitchCase{60, 60, 200, 100, pitch_word(16 + 21)},  // step 21: into the next semitone
                      PitchCase{121, 60, 0, 0, (pitch_word(16) << 5) & 0xFFFF}));

} // namespace
