// The per-tick effect pass: slides, portamento, vibrato, tremolo, arpeggio, retrigger and cut.
#include "music_rig.h"

namespace {

using namespace music_test;

// Checks the effect work done on the ticks between row starts. TICK_PASS goes through the cells at
// ROW_CELLS, picks a handler by effect number and changes the channel's record, its voice
// registers or both. A test sets cells with only() and records with state(), then calls pass(),
// which sets TICK and empties the log so that pitch(), left() and right() show that pass alone.
// Slides change the stored period or volume, while vibrato, tremolo and arpeggio change just what
// is written to the voice.
class TickEffectsTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        player(4);
        // In the player the row tick leaves this pointer behind; here it is set by hand, as no row
        // is started.
        poke(ROW_CELLS, cell_address(0, 0, 0));
    }
    Outcome pass(uint32_t tick = 1)
    {
        poke(TICK, tick);
        io.clear();
        return run(TICK_PASS);
    }
    // One channel's cell and state, the others left with effect 15.
    void only(uint32_t n, uint32_t effect, uint32_t parameter)
    {
        // Effect 15 is beyond the 15-entry tick table, so these channels do nothing. The chosen
        // cell is written afterwards and replaces its filler.
        for (uint32_t c = 0; c < channels_; ++c)
            cell(0, 0, c, 0, 0, 15, 0);
        cell(0, 0, n, 0, 0, effect, parameter);
    }
    void state(uint32_t n, uint32_t period, uint32_t volume)
    {
        poke_half(channel(n, 2), period);
        poke_byte(channel(n, 7), volume);
    }
    std::vector<uint32_t> pitch(uint32_t n) const { return written(VOICES + 16 * n + 4); }
    std::vector<uint32_t> left(uint32_t n) const { return written(VOICES + 16 * n); }
    std::vector<uint32_t> right(uint32_t n) const { return written(VOICES + 16 * n + 2); }
};

TEST_F(TickEffectsTest, NoChannelsOrOnlyEffect15OpensNoFrame)
{
    poke(CHANNEL_COUNT, 0);
    snapshot_ram();
    ASSERT_EQ(pass(), Outcome::RETURNED);
    // TICK is changed by pass() itself. No stack bytes are listed, which proves the routine saves
    // no registers when there is nothing to do.
    expect_only_changed({{TICK, 4}});
    poke(CHANNEL_COUNT, 4);
    only(0, 15, 0);
    snapshot_ram();
    ASSERT_EQ(pass(), Outcome::RETURNED);
    expect_only_changed({{TICK, 4}});
    EXPECT_TRUE(io.empty());
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(TickEffectsTest, VolumeSlide)
{
    struct Case { uint32_t parameter, from, to; };
    // The whole parameter is compared, not its nibbles: above 16 the high nibble is added,
    // otherwise the full value is subtracted. So 16 takes 40 down to 24, and 0x21 takes it up by 2
    // to 42. The result stays within 0 and 63, and it is written even when the slide is 0.
    for (const Case c : {Case{16, 40, 24}, Case{0x21, 40, 42}, Case{5, 3, 0}, Case{0xF0, 60, 63}, Case{0, 9, 9}}) {
        only(2, 10, c.parameter);
        state(2, 400, c.from);
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(channel(2, 7)), c.to) << c.parameter;
        EXPECT_EQ(left(2), std::vector<uint32_t>{c.to << 8});
        EXPECT_EQ(right(2), std::vector<uint32_t>{c.to << 8});
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(TickEffectsTest, StereoVolumeWritePansHard)
{
    poke(STEREO, 1);
    for (uint32_t c = 0; c < 4; ++c) {
        // A slide of 0 leaves the volume at 20 but still writes it, which is enough to show the
        // panning.
        cell(0, 0, c, 0, 0, 10, 0);
        state(c, 400, 20);
    }
    ASSERT_EQ(pass(), Outcome::RETURNED);
    const bool l[4] = {true, false, false, true};
    for (uint32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(left(c), std::vector<uint32_t>{l[c] ? 20u << 8 : 0u}) << c;
        EXPECT_EQ(right(c), std::vector<uint32_t>{l[c] ? 0u : 20u << 8}) << c;
    }
}

TEST_F(TickEffectsTest, PeriodSlidesClamp)
{
    struct Case { uint32_t effect, parameter, from, to; };
    // Effect 1 lowers the period to no less than 108 and effect 2 raises it to no more than 907:
    // 120 - 20 gives 108, and 900 + 8 gives 907.
    for (const Case c : {Case{1, 10, 200, 190}, Case{1, 20, 120, 108}, Case{2, 10, 890, 900}, Case{2, 8, 900, 907},
                         Case{2, 7, 900, 907}, Case{2, 0, 907, 907}}) {
        only(1, c.effect, c.parameter);
        state(1, c.from, 10);
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(peek_half(channel(1, 2)), c.to) << c.effect << " " << c.parameter << " " << c.from;
        EXPECT_EQ(pitch(1), std::vector<uint32_t>{pitch_of(static_cast<int32_t>(c.to))});
    }
}

TEST_F(TickEffectsTest, TonePortamentoLandsOnTheTarget)
{
    struct Case { uint32_t from, target, speed, to; };
    // The period moves towards the target from either side and stops on it: 390 + 30 and 410 - 30
    // both end at 400. A channel already there still gets its pitch written.
    for (const Case c : {Case{300, 400, 30, 330}, Case{390, 400, 30, 400}, Case{500, 400, 30, 470},
                         Case{410, 400, 30, 400}, Case{400, 400, 30, 400}}) {
        only(0, 3, 0);
        state(0, c.from, 10);
        poke_half(channel(0, 4), c.target);
        poke_byte(channel(0, 6), c.speed);
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(peek_half(channel(0, 2)), c.to) << c.from;
        EXPECT_EQ(pitch(0), std::vector<uint32_t>{pitch_of(static_cast<int32_t>(c.to))});
    }
}

TEST_F(TickEffectsTest, SlideThenPortamentoOrVibrato)
{
    // Effect 5 uses its parameter for the volume slide alone, 30 - 2 = 28. The portamento takes
    // its speed from the channel record, 300 + 10 = 310.
    only(0, 5, 2);
    state(0, 300, 30);
    poke_half(channel(0, 4), 400);
    poke_byte(channel(0, 6), 10);
    ASSERT_EQ(pass(), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(channel(0, 7)), 28u);
    EXPECT_EQ(peek_half(channel(0, 2)), 310u);
    EXPECT_EQ(left(0), std::vector<uint32_t>{28u << 8});
    EXPECT_EQ(pitch(0), std::vector<uint32_t>{pitch_of(310)});

    // Effect 6 slides 62 up by 3, held at 63, while the vibrato runs on the stored command. Depth
    // 0 leaves the pitch at 300, yet the position still advances by 2.
    only(3, 6, 0x30);
    state(3, 300, 62);
    poke_byte(channel(3, 11), 0x02);   // speed 2, depth 0
    ASSERT_EQ(pass(), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(channel(3, 7)), 63u);
    EXPECT_EQ(peek_byte(channel(3, 9)), 2u);
    EXPECT_EQ(pitch(3), std::vector<uint32_t>{pitch_of(300)});
}

TEST_F(TickEffectsTest, VibratoAndItsWraps)
{
    struct Case { uint32_t wave, pos, cmd; int32_t played; uint32_t next_pos; };
    // waveform 0 uses the table (8 x i), 1 the ramp, 2 the square.
    for (const Case c : {Case{0, 4, 0x82, 400 + (32 * 8 >> 7), 6}, Case{1, 0xF0, 0x43, 400 - ((255 - 16 * 8) * 4 >> 7), 0xF3},
                         Case{2, 30, 0xF5, 400 + (255 * 15 >> 7), 0xE3}, Case{3, 0xE0, 0x10, 400 - 0, 0xE0}}) {
        only(1, 4, 0);
        state(1, 400, 10);
        poke_byte(channel(1, 13), c.wave);
        poke_byte(channel(1, 9), c.pos);
        poke_byte(channel(1, 11), c.cmd);
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(pitch(1), std::vector<uint32_t>{pitch_of(c.played)}) << c.wave;
        EXPECT_EQ(peek_byte(channel(1, 9)), c.next_pos) << c.wave;
        EXPECT_EQ(peek_half(channel(1, 2)), 400u);
    }
}

TEST_F(TickEffectsTest, TremoloTakesItsDepthFromWaveControl)
{
    struct Case { uint32_t wave, pos, volume, written; uint32_t next_pos; };
    // The shift is 6 here against 7 for vibrato, and the depth is the high nibble of the wave
    // control. Depth 15 on the square wave gives 255 * 15 >> 6 = 59: 20 + 59 is held at 63
    // (0x3F00), and at a negative position 20 - 59 = -39 is written as 0xD900. The ramp at
    // position 2 gives 16 * 4 >> 6 = 1, so 10 plays at 11.
    for (const Case c : {Case{0x02, 0, 20, 0x3F00, 0}, Case{0xF2, 1, 20, (20u + (255 * 15 >> 6)) > 63 ? 0x3F00u : 0, 1},
                         Case{0xF2, 0xE1, 20, 0xFFFFu & static_cast<uint32_t>((20 - (255 * 15 >> 6)) << 8), 0xE1},
                         Case{0x41, 2, 10, (10u + (16 * 4 >> 6)) << 8, 2}}) {
        only(2, 7, 0);
        state(2, 400, c.volume);
        poke_byte(channel(2, 13), c.wave);
        poke_byte(channel(2, 10), c.pos);
        poke_byte(channel(2, 12), 0xF0);   // depth nibble set, speed 0: the depth is not read here
        ASSERT_EQ(pass(), Outcome::RETURNED);
        // Wave control 0x02 has a depth of 0, so the plain volume is expected in place of the
        // table's value.
        const uint32_t want = c.wave == 0x02 ? (c.volume << 8) : c.written;
        EXPECT_EQ(left(2), std::vector<uint32_t>{want}) << std::hex << c.wave << " " << c.pos;
        // The stored volume is the base for the next tick and must not pick up the swing.
        EXPECT_EQ(peek_byte(channel(2, 7)), c.volume);
        EXPECT_EQ(peek_byte(channel(2, 10)), c.next_pos);
    }
}

TEST_F(TickEffectsTest, TremoloPositionWraps)
{
    only(0, 7, 0);
    state(0, 400, 10);
    poke_byte(channel(0, 10), 30);
    // The step comes from the low nibble of the tremolo command: 30 + 5 = 35 passes 31 and wraps
    // to -29, stored as 0xE3.
    poke_byte(channel(0, 12), 0x05);
    ASSERT_EQ(pass(), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(channel(0, 10)), static_cast<uint32_t>((30 + 5 - 64) & 0xFF));
}

TEST_F(TickEffectsTest, Arpeggio)
{
    // Index 36 + 4 = 40; the handler adds the parameter's nibbles to it, so the note stays in the
    // same finetune row.
    poke_half(channel(1, 0), 36 + 4);   // finetune 1, note 4
    struct Case { uint32_t tick, parameter; int32_t period; size_t writes; };
    // The tick modulo 3 picks the note: 1 adds the high nibble (note 7, period 759), 2 adds the
    // low nibble (note 11, period 679), and 0 plays the channel's own period. A parameter of 0
    // writes nothing.
    for (const Case c : {Case{1, 0x37, static_cast<int32_t>(period_at(1, 7)), 1},
                         Case{2, 0x37, static_cast<int32_t>(period_at(1, 11)), 1}, Case{3, 0x37, 350, 1},
                         Case{6, 0x37, 350, 1}, Case{4, 0x00, 0, 0}}) {
        only(1, 0, c.parameter);
        state(1, 350, 10);
        ASSERT_EQ(pass(c.tick), Outcome::RETURNED);
        ASSERT_EQ(pitch(1).size(), c.writes) << c.tick;
        if (c.writes) {
            EXPECT_EQ(pitch(1)[0], pitch_of(c.period)) << c.tick;
        }
        EXPECT_EQ(peek_half(channel(1, 2)), 350u);
    }
}

TEST_F(TickEffectsTest, RetriggerAndNoteCut)
{
    struct Case { uint32_t parameter, tick; bool keyed; };
    // E9 keys the voice on again when the tick is a multiple of the low nibble: 3 with 3 does, 4
    // with 3 does not, and 1 does on each tick. Channel 2 is bit 2, hence 4.
    for (const Case c : {Case{0x93, 3, true}, Case{0x93, 4, false}, Case{0x91, 5, true}}) {
        only(2, 14, c.parameter);
        ASSERT_EQ(pass(c.tick), Outcome::RETURNED);
        EXPECT_EQ(written(KON_LO), c.keyed ? std::vector<uint32_t>{4} : std::vector<uint32_t>{}) << c.tick;
    }
    struct Cut { uint32_t tick; bool cut; };
    // The cut acts on the one tick equal to the low nibble. It clears the stored volume as well as
    // both sides of the voice.
    for (const Cut c : {Cut{2, false}, Cut{3, true}, Cut{4, false}}) {
        only(1, 14, 0xC3);
        state(1, 400, 33);
        ASSERT_EQ(pass(c.tick), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(channel(1, 7)), c.cut ? 0u : 33u) << c.tick;
        EXPECT_EQ(left(1), c.cut ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        EXPECT_EQ(right(1), c.cut ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    }
    only(3, 14, 0x53);   // other E effects: nothing
    ASSERT_EQ(pass(3), Outcome::RETURNED);
    EXPECT_TRUE(io.empty());
}

TEST_F(TickEffectsTest, RetriggerWithZeroBreaks)
{
    // The tick is divided by the low nibble to find a multiple, so E90 reaches the break
    // instruction guarding that division.
    only(0, 14, 0x90);
    EXPECT_DEATH(pass(), "BREAK @ PC=0x80033020, code=0x01C00");
}

TEST_F(TickEffectsTest, ZeroPeriodPitchBreaks)
{
    // The address reported lies past the start of effect 0's handler at 0x80032BA4, although
    // effect 2 is running: the pitch code there is shared.
    only(0, 2, 0);   // period up by 0 on a channel that never played
    EXPECT_DEATH(pass(), "BREAK @ PC=0x80032BF8, code=0x01C00");
}

TEST_F(TickEffectsTest, EveryChannelRunsInOnePass)
{
    // With three channels the idle one sits in the middle, so the loop has to carry on past it to
    // reach channel 2.
    player(3);
    poke(ROW_CELLS, cell_address(0, 0, 0));
    cell(0, 0, 0, 0, 0, 1, 1);
    cell(0, 0, 1, 0, 0, 15, 0);
    cell(0, 0, 2, 0, 0, 2, 1);
    for (uint32_t c = 0; c < 3; ++c)
        state(c, 300, 10);
    ASSERT_EQ(pass(), Outcome::RETURNED);
    EXPECT_EQ(peek_half(channel(0, 2)), 299u);
    EXPECT_EQ(peek_half(channel(1, 2)), 300u);
    EXPECT_EQ(peek_half(channel(2, 2)), 301u);
    // Here the pass has real work, so the stack pointer and return address must come back intact
    // at its end.
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.gpr[psx::RA], STOP);
}

} // namespace
