/*
 * Runs the sound routines against stubbed callees and compares their return values, the halves
 * they write and the arguments they hand on. The fixture replaces the effect player, the bank
 * choice and the fixed-point conversion for each test; tests add further stubs and read the
 * recorded calls back. The call log keeps growing, so a test that looks at call 0 of a routine a
 * second time has to clear it first. Many inputs carry bits above the low half, which shows where
 * a routine narrows or sign-extends a register.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t P = 0x80089030, Q = 0x8008912C, OUT_A = 0x80100000, OUT_B = 0x80100002;

class SoundSlotsTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(PLAY_EFFECT, {{}, {7}, {}, false});
        // Returns 2 when bit 15 of the argument is set and 1 otherwise. It also leaves just that
        // bit in A0, so the calling routine continues with a changed argument register.
        stub(BANK_SELECT, {[](CPUState& c) {
                               c.gpr[psx::V0] = (c.gpr[psx::A0] & 0x8000) ? 2 : 1;
                               c.gpr[psx::A0] &= 0x8000;
                           },
                           {},
                           {},
                           false});
        // Drops eight fraction bits towards zero. Negative values are negated around the shift, so
        // -300 gives -1 where a plain arithmetic shift would give -2.
        stub(TO_INTEGER, {[](CPUState& c) {
                              const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                              c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
                          },
                          {},
                          {},
                          false});
    }
};

// The first draw, modulo 100, decides whether there is an outcome: it must be below 30, 40 or 70
// in modes 0, 1 and 2. A second draw then picks it; in mode 1, 9 gives 2, 79 gives 1 and 80 gives
// 0. Modes 3 and -1 return -1 after one draw.
TEST_F(SoundSlotsTest, RandomOutcomesPerMode)
{
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> draws;
        uint32_t outcome;
    } cases[] = {
        {0, {129, 5}, 2},          {0, {30}, 0xFFFFFFFF},  {0, {29, 29}, 1},  {0, {0, 30}, 0},
        {1, {39, 79}, 1},          {1, {39, 80}, 0},       {1, {40}, 0xFFFFFFFF}, {1, {10, 9}, 2},
        {2, {69, 9}, 0},           {2, {69, 10}, 1},       {2, {0, 29}, 1},   {2, {0, 30}, 2},
        {2, {70}, 0xFFFFFFFF},     {3, {0}, 0xFFFFFFFF},   {0xFFFFFFFF, {0}, 0xFFFFFFFF},
        {0x10001, {32739, 80}, 0},  // mode 1; 32739 mod 100 = 39
    };
    for (const Case& c : cases) {
        stub(RANDOM_NUMBER, {{}, c.draws, {}, false});
        calls.clear();
        EXPECT_EQ(run(RANDOM_OUTCOME, c.mode), c.outcome) << c.mode << " " << c.draws[0];
        // A failed first draw must not be followed by a second, so the number of draws is checked
        // as well as the outcome.
        EXPECT_EQ(count(RANDOM_NUMBER), c.draws.size()) << c.mode << " " << c.draws[0];
    }
}

// Bit 15 of the select half picks the bank of the fixed sound: set gives the stub's 2, clear gives
// the 0x33 planted at Q + 5. The random sound is the outcome itself for slot A and the outcome
// plus 6 for slot B, so outcome 2 plays sound 2 or 8. A low half of 0xFFFF means no random sound.
TEST_F(SoundSlotsTest, PlayersPlayTheFixedSoundThenTheRandomOne)
{
    struct Case {
        uint32_t entry;
        uint32_t select;
        uint32_t outcome;
        uint32_t fixed_bank, random_sound;
        bool random;
    } cases[] = {
        {PLAY_SLOT_B, 0x8000, 2, 2, 8, true},   {PLAY_SLOT_B, 0x7FFF, 0, 0x33, 6, true},
        {PLAY_SLOT_B, 0, 0xFFFF, 0x33, 0, false}, {PLAY_SLOT_A, 0x8000, 2, 2, 2, true},
        {PLAY_SLOT_A, 0x7FFF, 1, 0x33, 1, true}, {PLAY_SLOT_A, 0, 0xFFFFFFFF, 0x33, 0, false},
    };
    poke_byte(Q + 5, 0x33);
    poke_byte(P + 0x58, 1);
    poke_byte(P + 4, 4);
    poke_half(Q + 0xEA, 0x1235);
    poke_half(Q + 0xEE, 0x4567);
    poke_half(Q + 0xF2, 0x8001);  // random mode B
    poke_half(Q + 0xF6, 0x0002);  // random mode A
    for (const Case& c : cases) {
        const bool b = c.entry == PLAY_SLOT_B;
        poke_half(Q + (b ? 0xEC : 0xE8), c.select);
        poke_half(Q + (b ? 0xE8 : 0xEC), c.select ^ 0x8000);  // the other slot's select
        stub(RANDOM_OUTCOME, {{}, {c.outcome}, {}, false});
        calls.clear();
        // The result comes from the random play, so a run that plays just the fixed sound returns
        // -1 even though an effect was started.
        EXPECT_EQ(run(c.entry, P, Q), c.random ? 7u : 0xFFFFFFFFu);
        const auto plays = calls_to(PLAY_EFFECT);
        ASSERT_EQ(plays.size(), c.random ? 2u : 1u);
        EXPECT_EQ(plays[0].a[0], 3u);
        EXPECT_EQ(plays[0].a[1], c.fixed_bank);
        EXPECT_EQ(plays[0].a[2], b ? 0x4567u : 0x1235u);
        // The mode half is sign-extended on its way to the callee: 0x8001 arrives as 0xFFFF8001.
        EXPECT_EQ(calls_to(RANDOM_OUTCOME)[0].a[0], b ? 0xFFFF8001u : 2u);
        if (c.random) {
            EXPECT_EQ(plays[1].a[0], b ? 1u : 4u);
            EXPECT_EQ(plays[1].a[1], b ? 1u : 4u);
            EXPECT_EQ(plays[1].a[2], c.random_sound);
        }
    }
}

TEST_F(SoundSlotsTest, SplitAndStereoWeights)
{
    // The number is taken as a signed half. The high part is an arithmetic shift by 4 and the low
    // part a remainder that keeps the sign, so -17 gives -2 and -1, not -2 and 15.
    struct Split {
        uint32_t v, high, low;
    } splits[] = {{0x25, 2, 5}, {0xFFFFFFEF, 0xFFFE, 0xFFFF}, {0xFFFFFFFF, 0xFFFF, 0xFFFF}, {0x10030, 3, 0}};
    for (const Split& s : splits) {
        EXPECT_EQ(run(SPLIT_SOUND_NUMBER, s.v, OUT_A, OUT_B) & 0xFFFF, s.low);
        EXPECT_EQ(peek_half(OUT_A), s.high);
        EXPECT_EQ(peek_half(OUT_B), s.low);
    }
    // The two weights add up to 256 in each row and are equal at x = 160. The left one is also the
    // return value.
    struct Stereo {
        uint32_t x, left, right;
    } stereo[] = {{160, 128, 128}, {0, 195, 61}, {320, 61, 195}, {100, 153, 103}, {161, 128, 128}};
    for (const Stereo& s : stereo) {
        EXPECT_EQ(run(STEREO_WEIGHTS, s.x, OUT_A, OUT_B), s.left) << s.x;
        EXPECT_EQ(peek_half(OUT_A), s.left) << s.x;
        EXPECT_EQ(peek_half(OUT_B), s.right) << s.x;
    }
    EXPECT_EQ(run(NO_SOUND_A), 0xFFFFFFFFu);
    EXPECT_EQ(run(NO_SOUND_B), 0xFFFFFFFFu);
}

TEST_F(SoundSlotsTest, VoiceRoutinesPassTheirArguments)
{
    // A loaded bank: header at 0x80120000, id 11 as loaded bank 1.
    poke(0x8008F4F4, 0x80120000);
    poke_half(0x8007BDFA, 11);
    // Records are 32 bytes, 16 to a group, starting 0x820 into the bank: group 2, entry 3 is
    // record 35, at 0x80120C80. Its bytes +4 and +5 must come out as the fourth and fifth
    // arguments below.
    const uint32_t record = 0x80120000 + 0x820 + (2 * 16 + 3) * 32;
    poke_byte(record + 4, 64);
    poke_byte(record + 5, 9);
    stub(KEY_ON_TONE, {{}, {0x55}, {}, false});
    // The fifth argument lies at sp + 16, above the home space of the four register arguments.
    poke(STACK + 16, 0x10070);
    EXPECT_EQ(run(KEY_ON_LOADED_TONE, 0x10001, 2, 3, 0x8000), 0x55u);
    auto on = calls_to(KEY_ON_TONE)[0];
    EXPECT_EQ(on.a[0], 11u);
    EXPECT_EQ(on.a[1], 2u);
    EXPECT_EQ(on.a[2], 3u);
    EXPECT_EQ(on.a[3], 64u);
    EXPECT_EQ(on.stack[0], 9u);
    EXPECT_EQ(on.stack[1], 0xFFFF8000u);
    EXPECT_EQ(on.stack[2], 0x70u);

    stub(RELEASE_VOICES, {});
    stub(KEY_ON_PROGRAM, {{}, {0x66}, {}, false});
    EXPECT_EQ(run(RETRIGGER, 0x0203, 0x3C05, 0x1007F, 0x20040), 0x66u);
    EXPECT_EQ(calls_to(RELEASE_VOICES)[0].a[0], 0x0203u);
    EXPECT_EQ(calls_to(RELEASE_VOICES)[0].a[1], 0x3C05u);
    const auto again = calls_to(KEY_ON_PROGRAM)[0];
    EXPECT_EQ(again.a[2], 0x7Fu);
    EXPECT_EQ(again.a[3], 0x40u);

    stub(KEY_OFF_VOICE, {{}, {0xFFFFFFFF}, {}, false});
    // Without this, call 0 of KEY_ON_TONE below would still be the one made by KEY_ON_LOADED_TONE.
    calls.clear();
    poke(STACK + 16, 0x8001);
    poke(STACK + 20, 0x20);
    // The key-off stub returns -1 and the key-on must follow regardless; 0x55 is the result of the
    // KEY_ON_TONE stub installed earlier.
    EXPECT_EQ(run(KEY_OFF_AND_ON, 0x10005, 6, 7, 0xFFFF), 0x55u);
    const auto off = calls_to(KEY_OFF_VOICE)[0];
    EXPECT_EQ(off.a[0], 0u);
    EXPECT_EQ(off.a[1], 5u);
    EXPECT_EQ(off.a[3], 7u);
    EXPECT_EQ(off.stack[0], 0xFFFFFFFFu);
    on = calls_to(KEY_ON_TONE)[0];
    EXPECT_EQ(on.a[0], 5u);
    EXPECT_EQ(on.a[3], 0xFFFFFFFFu);
    EXPECT_EQ(on.stack[0], 60u);
    EXPECT_EQ(on.stack[1], 0xFFFF8001u);
    EXPECT_EQ(on.stack[2], 0x20u);
}

} // namespace
