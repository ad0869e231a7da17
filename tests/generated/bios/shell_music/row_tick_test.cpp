// The row tick: ticks and rows, jumps and breaks, note starts and the row-start handlers.
#include "music_rig.h"

namespace {

using namespace music_test;

// Drives the row tick through whole rows and checks the song position, the channel records and the
// voice registers. A tick that brings TICK up to SPEED starts a row: pending jumps and breaks are
// applied, ROW_CELLS is set, the cells are played and ROW moves on; other ticks go to the effect
// pass. The pass, voice volume, key-on wait and tempo routines are stubs, so their calls can be
// counted and their arguments read. After a row start ROW already names the next row, while
// ROW_CELLS still points at the one just played.
class RowTickTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        // The row goes on after these calls with registers their routines leave alone: each
        // stand-in keeps every register its routine does not change.
        using namespace psx;
        auto keeping = [](uint32_t changed) {
            Stub s;
            // The argument names the registers the real routine may change; the others in the list
            // are preserved. The masks below must follow the routines, or the row tick would run
            // on with values it never sees in the shell.
            s.keep = rk::mask(AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7, T8, T9) & ~changed;
            s.keep_hi_lo = true;
            return s;
        };
        stub(TICK_PASS, keeping(rk::mask(V0, A3, T0, T1, T2, T4, T7)));
        stub(VOICE_VOLUME, keeping(rk::mask(V1, A0, A1, A2)));
        stub(KEY_ON_WAIT, keeping(rk::mask(V0, V1)));
        stub(TEMPO_SET, keeping(rk::mask(V0, A1)));
        player(4);
    }
    Outcome tick() { return run(ROW_TICK); }
    void row_start()
    {
        // Skips the ticks in between, so one call plays one row whatever the speed is.
        poke(TICK, peek(SPEED));
        ASSERT_EQ(tick(), Outcome::RETURNED);
    }
};

TEST_F(RowTickTest, FirstEntryAfterStartPlaysRowZeroThenFivePassTicks)
{
    // Sample number 1 in the cell selects sample entry 0. Period 700 is note 10 of finetune row 0,
    // so the stored period index is 10.
    cell(0, 0, 1, 1, period_at(0, 10), 0, 0);
    sample(0, 0x101, 0, 40);
    ASSERT_EQ(tick(), Outcome::RETURNED);
    EXPECT_EQ(peek(TICK), 0u);
    EXPECT_EQ(peek(ROW), 1u);
    EXPECT_EQ(count(TICK_PASS), 0u);
    EXPECT_EQ(peek(ROW_CELLS), MODULE + 952 + 132);
    EXPECT_EQ(count(KEY_ON_WAIT), 1u);
    EXPECT_EQ(written(KON_LO), std::vector<uint32_t>{2});
    EXPECT_EQ(written(KON_HI), std::vector<uint32_t>{0});
    // The start address register counts 8-byte units and blocks are 16 bytes, so block 0x101
    // becomes 0x202.
    EXPECT_EQ(written(VOICES + 16 + 6), std::vector<uint32_t>{0x101 * 16 / 8});
    EXPECT_EQ(written(VOICES + 16 + 4), std::vector<uint32_t>{pitch_of(period_at(0, 10))});
    EXPECT_EQ(peek_half(channel(1, 2)), period_at(0, 10));
    EXPECT_EQ(peek_half(channel(1, 0)), 10u);
    EXPECT_EQ(peek_byte(channel(1, 7)), 40u);
    ASSERT_EQ(calls_to(VOICE_VOLUME).size(), 1u);
    EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[0], 1u);
    EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[1], 40u << 8);
    EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[2], 40u << 8);
    // At speed 6 the ticks 1 to 5 run the effect pass and leave ROW alone; a sixth would start row
    // 1.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(tick(), Outcome::RETURNED);
    EXPECT_EQ(count(TICK_PASS), 5u);
    EXPECT_EQ(peek(ROW), 1u);
    EXPECT_EQ(peek(TICK), 5u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(RowTickTest, EmptyCellOnlyClearsTheSampleOffset)
{
    poke_half(channel(0, 14), 0x80);
    poke_half(channel(2, 14), 0x80);
    // Effect 9 with parameter 0 is not an empty cell, so channel 2 keeps its offset, while the
    // blank cell of channel 0 clears its own.
    cell(0, 0, 2, 0, 0, 9, 0);
    row_start();
    EXPECT_EQ(peek_half(channel(0, 14)), 0u);
    EXPECT_EQ(peek_half(channel(2, 14)), 0x80u);
    EXPECT_TRUE(written(KON_LO).empty());
    EXPECT_EQ(count(VOICE_VOLUME), 0u);
}

TEST_F(RowTickTest, SampleVolume64PlaysAt63AndTremoloSkipsTheVoiceVolume)
{
    // A sample volume of 64 is stored as 63. With effect 7 the volume is stored too, but the voice
    // register is left alone, so only channel 0 calls VOICE_VOLUME.
    sample(2, 0x200, 0, 64);
    cell(0, 0, 0, 3, 0, 0, 0);
    cell(0, 0, 1, 3, 0, 7, 0);
    row_start();
    EXPECT_EQ(peek_byte(channel(0, 7)), 63u);
    EXPECT_EQ(peek_byte(channel(1, 7)), 63u);
    EXPECT_EQ(peek_byte(channel(0, 8)), 2u);
    ASSERT_EQ(calls_to(VOICE_VOLUME).size(), 1u);
    EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[0], 0u);
}

TEST_F(RowTickTest, StereoPansChannelsZeroAndThreeLeft)
{
    poke(STEREO, 1);
    player(6);
    sample(0, 0, 0, 10);
    for (uint32_t n = 0; n < 6; ++n)
        cell(0, 0, n, 1, 0, 0, 0);
    row_start();
    auto v = calls_to(VOICE_VOLUME);
    ASSERT_EQ(v.size(), 6u);
    // The pan does not repeat every four channels: channel 4 goes right, although channel 0 goes
    // left.
    const bool left[6] = {true, false, false, true, false, false};
    for (uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(v[n].a[1], left[n] ? 10u << 8 : 0u) << n;
        EXPECT_EQ(v[n].a[2], left[n] ? 0u : 10u << 8) << n;
    }
}

TEST_F(RowTickTest, PortamentoNoteKeepsPeriodAndSkipsKeyOn)
{
    poke_half(channel(0, 2), 500);
    sample(0, 0, 2, 10);
    // Period 200 is searched in finetune row 0 and found as note 35, the last one. The sample's
    // finetune 2 then gives index 2 * 36 + 35 = 107 and a target of 198. The channel goes on
    // sounding at 500, and the tick pass slides it from there.
    cell(0, 0, 0, 1, period_at(0, 35), 3, 0);
    row_start();
    EXPECT_EQ(count(KEY_ON_WAIT), 0u);
    EXPECT_TRUE(written(KON_LO).empty());
    EXPECT_EQ(peek_half(channel(0, 2)), 500u);
    EXPECT_EQ(peek_half(channel(0, 0)), 2u * 36 + 35);     // entry 35 found
    EXPECT_EQ(written(VOICES + 4), std::vector<uint32_t>{pitch_of(500)});
    EXPECT_EQ(peek_half(channel(0, 4)), period_at(2, 35));   // effect 3 sets the target
}

TEST_F(RowTickTest, WaveformPositionsResetByWaveControl)
{
    struct Case { uint32_t wave; bool vib_kept, trem_kept; };
    // Bit 2 of the wave control keeps the vibrato position over a new note, and bit 6 keeps the
    // tremolo position. Without them a note resets both to 0.
    for (const Case c : {Case{0x00, false, false}, Case{0x04, true, false}, Case{0x40, false, true}}) {
        poke_byte(channel(0, 9), 5);
        poke_byte(channel(0, 10), 6);
        poke_byte(channel(0, 13), c.wave);
        cell(0, 0, 0, 0, period_at(0, 1), 0, 0);
        // The row start before moved ROW on, so it is put back to play the rewritten cell.
        poke(ROW, 0);
        row_start();
        EXPECT_EQ(peek_byte(channel(0, 9)), c.vib_kept ? 5u : 0u) << c.wave;
        EXPECT_EQ(peek_byte(channel(0, 10)), c.trem_kept ? 6u : 0u) << c.wave;
    }
}

TEST_F(RowTickTest, MissingPeriodGivesIndexMinusOne)
{
    poke_half(PERIODS - 2, 0);     // the word before the table is read for k = -1 with finetune 0
    // A non-zero period is needed here: effect 3 keeps it, and the pitch is computed by dividing
    // by it.
    poke_half(channel(0, 2), 400);
    // Row 0 of the table holds 900 down to 200 in steps of 20, so 123 matches nothing and the
    // search runs down to -1, stored as 0xFFFF.
    cell(0, 0, 0, 0, 123, 3, 0);   // effect 3: no table read of the period
    row_start();
    EXPECT_EQ(peek_half(channel(0, 0)), 0xFFFFu);
}

TEST_F(RowTickTest, HighChannelKeysOnThroughTheUpperFlags)
{
    player(18);
    cell(0, 0, 17, 0, period_at(0, 0), 0, 0);
    row_start();
    // Channels from 16 up use the second key-on register: channel 17 sets bit 1 there, and the
    // first is still written, with 0.
    EXPECT_EQ(written(KON_LO), std::vector<uint32_t>{0});
    EXPECT_EQ(written(KON_HI), std::vector<uint32_t>{2});
}

// The parameter is read as two decimal digits, 10 * high + low, and a result above 63 gives row 0:
// 0x45 is row 45, 0x64 is row 0, and 0x1F is 10 + 15 = 25.
struct BreakCase {
    uint32_t parameter, row;
};
class PatternBreak : public RowTickTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PatternBreak, ContinuesAtTheBreakRowOfTheNextOrder)
{
    cell(0, 5, 2, 0, 0, 0xD, GetParam().parameter);
    poke(ROW, 5);
    row_start();
    // The order advances as the break's row ends, but the break row is applied only at the next
    // row start, so ROW reads 0 in between.
    EXPECT_EQ(peek(ORDER_POS), 1u);       // advanced at the end of the break's row
    EXPECT_EQ(peek(PATTERN), 1u);
    EXPECT_EQ(peek(ROW), 0u);
    row_start();
    EXPECT_EQ(peek(ROW_CELLS), cell_address(1, GetParam().row, 0));
    // A break to row 63 plays the last row of the pattern, after which ROW wraps to 0.
    EXPECT_EQ(peek(ROW), (GetParam().row + 1) % 64);
    EXPECT_EQ(peek(BREAK_PENDING), 0u);
}
INSTANTIATE_TEST_SUITE_P(Rows, PatternBreak,
                         ::testing::Values(BreakCase{0x45, 45}, BreakCase{0x63, 63}, BreakCase{0x64, 0},
                                           BreakCase{0x1F, 25}));

TEST_F(RowTickTest, FirstBreakAndFirstJumpOfARowWin)
{
    cell(0, 0, 0, 0, 0, 0xB, 2);
    cell(0, 0, 1, 0, 0, 0xD, 0x10);
    cell(0, 0, 2, 0, 0, 0xB, 3);
    cell(0, 0, 3, 0, 0, 0xD, 0x20);
    row_start();
    EXPECT_EQ(peek(JUMP_TARGET), 2u);
    // BREAK_ROW holds the raw parameter 0x10; it becomes row 10 only when the next row starts.
    EXPECT_EQ(peek(BREAK_ROW), 0x10u);
    EXPECT_EQ(peek(ORDER_POS), 1u);
    row_start();   // jump to 2, then one further for the break: order 3, row 10
    EXPECT_EQ(peek(ORDER_POS), 3u);
    EXPECT_EQ(peek(PATTERN), 3u);
    EXPECT_EQ(peek(ROW_CELLS), cell_address(3, 10, 0));
}

TEST_F(RowTickTest, JumpBeyondTheSongGoesToOrderZero)
{
    poke(JUMP_PENDING, 1);
    // With a song length of 4 the orders are 0 to 3, so target 4 is already past the end. Row 0 is
    // played in the same call, hence ROW 1.
    poke(JUMP_TARGET, 4);
    poke(ORDER_POS, 2);
    poke(ROW, 7);
    row_start();
    EXPECT_EQ(peek(ORDER_POS), 0u);
    EXPECT_EQ(peek(ROW), 1u);
    EXPECT_EQ(peek(JUMP_PENDING), 0u);
}

TEST_F(RowTickTest, Row63EndsThePatternAndTheSongLoops)
{
    // Order 3 is the last of four, so the end of its row 63 wraps both the row and the order.
    poke(ORDER_POS, 3);
    poke(PATTERN, 3);
    poke(ROW, 63);
    row_start();
    EXPECT_EQ(peek(ROW), 0u);
    EXPECT_EQ(peek(ORDER_POS), 0u);
    EXPECT_EQ(peek(PATTERN), 0u);
}

TEST_F(RowTickTest, PatternDelayHoldsTheRow)
{
    // EE2 plays its own row, then holds the song for two further row starts.
    cell(0, 0, 1, 0, 0, 0xE, 0xE2);
    row_start();
    EXPECT_EQ(peek_byte(PATTERN_DELAY), 2u);
    EXPECT_EQ(peek(ROW), 1u);
    // A jump requested during the hold has to wait: it stays pending until the delay has counted
    // down to 0. The held row starts run the effect pass instead.
    poke(JUMP_PENDING, 1);
    poke(JUMP_TARGET, 2);
    for (int held = 0; held < 2; ++held) {
        row_start();
        EXPECT_EQ(peek(ROW), 1u);
        EXPECT_EQ(peek(JUMP_PENDING), 1u);
    }
    EXPECT_EQ(peek_byte(PATTERN_DELAY), 0u);
    EXPECT_EQ(count(TICK_PASS), 2u);
    row_start();
    EXPECT_EQ(peek(ORDER_POS), 2u);
    EXPECT_EQ(peek(ROW), 1u);
}

TEST_F(RowTickTest, VolumeEffectClampsAndCallsTheVoiceVolume)
{
    struct Case { uint32_t parameter, volume; };
    // 64 is accepted as it is, and only larger parameters are cut to 63; a sample's own volume of
    // 64 is stored as 63 instead.
    for (const Case c : {Case{64, 64}, Case{65, 63}, Case{255, 63}, Case{0, 0}}) {
        calls.clear();
        poke(ROW, 0);
        cell(0, 0, 2, 0, 0, 0xC, c.parameter);
        row_start();
        EXPECT_EQ(peek_byte(channel(2, 7)), c.volume) << c.parameter;
        ASSERT_EQ(calls_to(VOICE_VOLUME).size(), 1u);
        EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[0], 2u);
        EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[1], c.volume << 8);
        // The return address is NEXT_CELL + 4: the call sits just before NEXT_CELL, whose first
        // instruction is its delay slot, so the handler falls through to the next cell.
        EXPECT_EQ(calls_to(VOICE_VOLUME)[0].ra, 0x80033838u);
        EXPECT_EQ(peek(ROW), 1u);
    }
}

TEST_F(RowTickTest, SpeedOrTempo)
{
    struct Case { uint32_t parameter, speed; size_t tempo_calls; };
    // Parameters 1 to 31 set the speed, 32 and above go to TEMPO_SET, and 0 changes neither.
    for (const Case c : {Case{31, 31, 0}, Case{32, 6, 1}, Case{0, 6, 0}, Case{1, 1, 0}}) {
        calls.clear();
        poke(SPEED, 6);
        poke(ROW, 0);
        cell(0, 0, 3, 0, 0, 0xF, c.parameter);
        row_start();
        EXPECT_EQ(peek(SPEED), c.speed) << c.parameter;
        ASSERT_EQ(count(TEMPO_SET), c.tempo_calls) << c.parameter;
        if (c.tempo_calls) {
            EXPECT_EQ(calls_to(TEMPO_SET)[0].a[0], c.parameter);
        }
    }
}

TEST_F(RowTickTest, PatternLoopFromRow10TwiceMore)
{
    // E62 repeats the stretch up to row 10 twice. No cell sets a loop start, so LOOP_ROW is left
    // as it was.
    cell(0, 10, 0, 0, 0, 0xE, 0x62);
    std::vector<uint32_t> rows;
    for (int i = 0; i < 35; ++i) {
        rows.push_back(peek(ROW));
        row_start();
    }
    std::vector<uint32_t> want;
    for (uint32_t r = 0; r <= 10; ++r)
        want.push_back(r);
    // The repeats are expected to run from row 1, so row 0 is played once. That makes 11 + 10 + 10
    // = 31 rows, and rows 11 to 14 fill up the 35.
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t r = 1; r <= 10; ++r)
            want.push_back(r);
    for (uint32_t r = 11; want.size() < 35; ++r)
        want.push_back(r);
    EXPECT_EQ(rows, want);
    EXPECT_EQ(peek(LOOP_COUNT), 0u);
}

TEST_F(RowTickTest, FineVolumeUpAndDown)
{
    struct Case { uint32_t parameter, from, to; };
    // EA adds the low nibble and EB subtracts it, held within 0 and 63: 60 + 5 gives 63, and 3 - 5
    // gives 0.
    for (const Case c : {Case{0xA5, 60, 63}, Case{0xA2, 10, 12}, Case{0xB5, 3, 0}, Case{0xB2, 10, 8}}) {
        calls.clear();
        poke(ROW, 0);
        poke_byte(channel(1, 7), c.from);
        cell(0, 0, 1, 0, 0, 0xE, c.parameter);
        row_start();
        EXPECT_EQ(peek_byte(channel(1, 7)), c.to) << std::hex << c.parameter;
        ASSERT_EQ(calls_to(VOICE_VOLUME).size(), 1u);
        EXPECT_EQ(calls_to(VOICE_VOLUME)[0].a[1], c.to << 8);
    }
}

TEST_F(RowTickTest, FinePortamentoWritesThePitch)
{
    poke_half(channel(0, 2), 400);
    // E1 lowers the period and E2 raises it, once at the row start: 400 - 3 = 397, then 397 + 5 =
    // 402.
    cell(0, 0, 0, 0, 0, 0xE, 0x13);
    row_start();
    EXPECT_EQ(peek_half(channel(0, 2)), 397u);
    EXPECT_EQ(written(VOICES + 4), std::vector<uint32_t>{pitch_of(397)});
    cell(0, 1, 0, 0, 0, 0xE, 0x25);
    row_start();
    EXPECT_EQ(peek_half(channel(0, 2)), 402u);
    EXPECT_EQ(peek(ROW), 2u);
}

TEST_F(RowTickTest, ControlAndParameterHandlers)
{
    // Old values that show which nibble is replaced. Speed sits in the low nibble and depth in the
    // high one, and a zero nibble in the parameter keeps the old half: 0x12 with 0x50 becomes
    // 0x15, and 0x34 with 0x07 becomes 0x74. E4 replaces the low half of the wave control and E7
    // the high half.
    poke_byte(channel(0, 11), 0x12);
    poke_byte(channel(1, 12), 0x34);
    poke_byte(channel(2, 13), 0x56);
    poke_byte(channel(3, 13), 0x56);
    cell(0, 0, 0, 0, 0, 4, 0x50);   // speed nibble only
    cell(0, 0, 1, 0, 0, 7, 0x07);   // depth nibble only
    cell(0, 0, 2, 0, 0, 0xE, 0x49);
    cell(0, 0, 3, 0, 0, 0xE, 0x7A);
    row_start();
    EXPECT_EQ(peek_byte(channel(0, 11)), 0x15u);
    EXPECT_EQ(peek_byte(channel(1, 12)), 0x74u);
    EXPECT_EQ(peek_byte(channel(2, 13)), 0x59u);
    EXPECT_EQ(peek_byte(channel(3, 13)), 0xA6u);
    // The offset is stored as the parameter times 128, so 3 gives 384.
    cell(0, 1, 0, 0, 0, 9, 3);
    cell(0, 1, 1, 0, 0, 0xE, 0x57);   // no sample: entry 0's finetune
    cell(0, 1, 2, 0, 0, 4, 0);
    row_start();
    EXPECT_EQ(peek_half(channel(0, 14)), 3u * 128);
    EXPECT_EQ(peek_byte(SAMPLES + 2), 7u);
    EXPECT_EQ(peek_byte(channel(2, 11)), 0u);
}

TEST_F(RowTickTest, ExtendedZeroAndFifteenDoNothing)
{
    cell(0, 0, 0, 0, 0, 0xE, 0x03);
    cell(0, 0, 1, 0, 0, 0xE, 0xF3);
    snapshot_ram();
    row_start();
    // The first range covers the globals from TICK_INTERVAL through CHANNEL_COUNT, the second 64
    // bytes of stack. Channel records, sample entries, LOOP_ARMED and MASTER must stay as they
    // were.
    expect_only_changed({{0x80043D44, 0x48}, {STACK - 64, 64}});
}

TEST_F(RowTickTest, ZeroPeriodPitchBreaks)
{
    // The pitch divides by twice the period, so a zero period reaches the break instruction that
    // guards the division. Its address lies in the E1 handler, which starts at 0x800339A0.
    cell(0, 0, 0, 0, 0, 0xE, 0x10);   // E1x with y = 0 on a channel with period 0
    poke(TICK, 6);
    EXPECT_DEATH(tick(), "BREAK @ PC=0x800339C4, code=0x01C00");
}

} // namespace
