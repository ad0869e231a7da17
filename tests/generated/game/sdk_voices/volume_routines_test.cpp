/*
 * Checks the volume routines at two levels. The single-voice setters only stage values in a
 * voice's change block and raise its flag bits, while the getters read the voice's SPU registers,
 * so a set followed directly by a get is not a round trip. The track setter stores a capped pair
 * in the track, then recomputes the staged volumes of the voices that belong to it. The track
 * tests rely on a fixture that links a sequence, a track, a program, a tone and voice 8, which
 * must all agree for a voice to be updated.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t FAILED = 0xFFFFFFFF;
constexpr uint32_t OUT_LEFT = 0x80120000, OUT_RIGHT = 0x80120010;

// ---- single-voice setters and getters ----

class VoiceVolumeTest : public KeyOnTest {};

// A level is multiplied by 129 and cut to 16 bits, so 127 gives 0x3FFF and 128 runs on to 0x4080.
// 0xFFFF acts as -1 and gives -129, or 0xFF7F. The high halves of the arguments are dropped:
// 0x10005 is voice 5, and 0xABCD0040 is level 64.
struct LevelCase {
    uint32_t voice, left, right;
    uint32_t raw_left, raw_right;
};

class LevelSetterTest : public VoiceVolumeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSetterTest, StagesLevelsTimes129WithoutAClamp)
{
    const LevelCase& c = GetParam();
    const uint32_t v = c.voice & 0xFFFF;
    // A flag bit already pending must survive: the setter ORs in 0x03, giving 0x43, where a plain
    // store would lose the earlier change.
    poke_byte(CHANGE_FLAGS + v, 0x40);
    EXPECT_EQ(run(SET_VOLUME_LEVELS, {c.voice, c.left, c.right}), 0u);
    EXPECT_EQ(peek_half(change(v) + VC_LEFT), c.raw_left);
    EXPECT_EQ(peek_half(change(v) + VC_RIGHT), c.raw_right);
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + v), 0x43u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelSetterTest,
                         ::testing::Values(LevelCase{5, 127, 0, 0x3FFF, 0}, LevelCase{0x10005, 0, 127, 0, 0x3FFF},
                                           LevelCase{23, 128, 0xFFFF, 0x4080, 0xFF7F},
                                           LevelCase{0, 0xABCD0040, 64, 0x2040, 0x2040}));

TEST_F(VoiceVolumeTest, RawSetterStoresValuesUnscaled)
{
    EXPECT_EQ(run(SET_VOLUME_RAW, {23, 0x1234, 0xFFFF8000}), 0u);
    EXPECT_EQ(peek_half(change(23) + VC_LEFT), 0x1234u);
    EXPECT_EQ(peek_half(change(23) + VC_RIGHT), 0x8000u);
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 23), 0x03u);
}

TEST_F(VoiceVolumeTest, BadVoicesAreRefusedWithoutWriting)
{
    // Voice 24 is the first past the end. The snapshot shows that a refused call touches nothing
    // but its own stack frame, so the output words of the getters stay as they were.
    snapshot_ram();
    EXPECT_EQ(run(SET_VOLUME_LEVELS, {24, 1, 1}), FAILED);
    EXPECT_EQ(run(SET_VOLUME_RAW, {0xFFFF, 1, 1}), FAILED);
    EXPECT_EQ(run(GET_VOLUME, {0xFFFF, OUT_LEFT, OUT_RIGHT}), FAILED);
    EXPECT_EQ(run(GET_VOLUME_LEVELS, {24, OUT_LEFT, OUT_RIGHT}), FAILED);
    expect_only_changed({{STACK - 0x28, 0x28}});
}

// Register values from 0x4000 up come out with bit 15 flipped: 0x4000 becomes 0xC000, and 0x9F7F
// becomes 0x1F7F. The level is that result, taken as signed, divided by 129 and truncated toward
// zero: -16384 gives -127, or 0xFF81, and 128 gives 0.
struct Fold {
    uint32_t reg_left, reg_right, raw_left, raw_right, level_left, level_right;
};

class VolumeGetterTest : public VoiceVolumeTest, public ::testing::WithParamInterface<Fold> {};

TEST_P(VolumeGetterTest, FoldsTheRegistersAndDividesBy129)
{
    const Fold& c = GetParam();
    seam_values(SPU + 16 * 6, {c.reg_left, c.reg_left});
    seam_values(SPU + 16 * 6 + 2, {c.reg_right, c.reg_right});
    EXPECT_EQ(run(GET_VOLUME, {6, OUT_LEFT, OUT_RIGHT}), 0u);
    EXPECT_EQ(peek_half(OUT_LEFT), c.raw_left);
    EXPECT_EQ(peek_half(OUT_RIGHT), c.raw_right);
    EXPECT_EQ(run(GET_VOLUME_LEVELS, {0x10006, OUT_LEFT, OUT_RIGHT}), 0u);
    EXPECT_EQ(peek_half(OUT_LEFT), c.level_left);
    EXPECT_EQ(peek_half(OUT_RIGHT), c.level_right);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeGetterTest,
                         ::testing::Values(Fold{0x3FFF, 0x4000, 0x3FFF, 0xC000, 127, 0xFF81},
                                           Fold{0x9F7F, 128, 0x1F7F, 128, 0x1F7F / 129, 0},
                                           Fold{0xFFFF, 0, 0x7FFF, 0, 254, 0}));

// ---- sequence-track volumes ----

constexpr uint32_t SEQUENCE_1 = 0x80110000;
constexpr uint32_t TRACK_ID = 0x0201;  // sequence 1, track 2

// Voice 8 is the one voice that matches the track from the start. Tests add further voices, or
// change its tone, on top of this state.
class TrackVolumeTest : public KeyOnTest {
protected:
    const uint32_t track = SEQUENCE_1 + 2 * sdk_sound::TRACK_BYTES;
    void SetUp() override
    {
        KeyOnTest::SetUp();
        // The table holds one 4-byte pointer per sequence, so offset 4 is sequence 1.
        poke(sdk_sound::SEQUENCE_TRACKS + 4, SEQUENCE_1);
        poke_byte(track + 0x26, BANK);
        poke_half(track + 0x60 + 2, 127);
        program(2, 1, 1, 127, 64);  // the tone-block index 1 is taken for the program
        program(4, 1, 1, 127, 64);
        tone(1, 3, Tone{});
        poke_half(MONO_FLAG, 0);
        track_voice(8);
    }
    // Owner and bank are parameters so that a test can break one match at a time and keep the rest
    // of the record valid.
    void track_voice(uint32_t v, uint32_t owner = TRACK_ID, uint32_t bank = BANK)
    {
        const uint32_t r = record(v);
        poke_half(r + VR_OWNER, owner);
        poke_half(r + VR_BANK, bank);
        poke_half(r + VR_TONE_BLOCK, 1);
        poke_half(r + VR_PROGRAM, 4);
        poke_half(r + VR_TONE, 3);
        poke_half(r + VR_VOLUME, 127);
        poke_half(r + VR_FACTOR_INDEX, 1);
        poke_byte(r + VR_PAN, 64);
    }
    // The upper half of the id is filled with ones to show that only the low 16 bits select the
    // track.
    uint32_t set(uint32_t left, uint32_t right) { return run(SET_TRACK_VOLUMES, {0xFFFF0000 | TRACK_ID, left, right}); }
};

// Squares a volume while keeping full scale fixed: 16383 maps to itself. Level 64 scales to 64 *
// 16383 / 127 = 8256, which the curve lowers to 4160.
constexpr uint32_t curve(uint32_t x) { return x * x / 16383; }

// Tone pan 64 leaves both sides full, 0 silences the right and 127 the left. With mono set, both
// sides take the louder one, so 64 and 127 give 16383 twice.
struct TrackCase {
    uint32_t left, right, tone_pan, mono, pending_left, pending_right;
};

class TrackChainTest : public TrackVolumeTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackChainTest, ComputesThePendingVolumesOfTheTracksVoices)
{
    const TrackCase& c = GetParam();
    poke_byte(tone_at(1, 3) + TN_PAN, c.tone_pan);
    poke_half(MONO_FLAG, c.mono);
    EXPECT_EQ(set(c.left, c.right), sx16(TRACK_ID));
    EXPECT_EQ(peek_half(change(8) + VC_LEFT), c.pending_left);
    EXPECT_EQ(peek_half(change(8) + VC_RIGHT), c.pending_right);
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 8), 0x03u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackChainTest,
                         ::testing::Values(TrackCase{127, 127, 64, 0, 16383, 16383}, TrackCase{0, 0, 64, 0, 0, 0},
                                           TrackCase{127, 127, 0, 0, 16383, 0}, TrackCase{127, 127, 127, 0, 0, 16383},
                                           TrackCase{64, 127, 64, 1, 16383, 16383},
                                           TrackCase{64, 127, 64, 0, curve(64 * 16383 / 127), 16383}));

// 0xFFFFFFFF must also end as 127, so it is not taken as a negative volume. The second pair shows
// that values within range are stored unchanged.
TEST_F(TrackVolumeTest, VolumesAreCappedAt127)
{
    set(200, 0xFFFFFFFF);
    EXPECT_EQ(peek_half(track + sdk_sound::TR_VOLUME_LEFT), 127u);
    EXPECT_EQ(peek_half(track + sdk_sound::TR_VOLUME_RIGHT), 127u);
    set(126, 3);
    EXPECT_EQ(peek_half(track + sdk_sound::TR_VOLUME_LEFT), 126u);
    EXPECT_EQ(peek_half(track + sdk_sound::TR_VOLUME_RIGHT), 3u);
}

// Each extra voice fails just one condition: 9 has another owner, 10 another bank, and 11 matches
// fully but has its reserved bit set. Voice 8 is the control that shows the setter did run.
TEST_F(TrackVolumeTest, OtherOwnersBanksAndReservedVoicesStayUntouched)
{
    track_voice(9, 0x0202);
    track_voice(10, TRACK_ID, BANK + 1);
    track_voice(11);
    poke(sdk_sound::RESERVED_VOICES, 1u << 11);
    set(127, 127);
    for (uint32_t v : {9u, 10u, 11u}) {
        EXPECT_EQ(peek_half(change(v) + VC_LEFT), 0u) << v;
        EXPECT_EQ(peek_byte(CHANGE_FLAGS + v), 0u) << v;
    }
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 8), 0x03u);
    EXPECT_EQ(peek_byte(KB_PROGRAM), 1u);  // selected with the tone-block index
}

// 0x8001 is planted directly, past the setter's cap, to tell the result widths apart: the pointer
// form stores the bare halfword, while the single getter returns it sign-extended.
TEST_F(TrackVolumeTest, GettersReadTheTrackAndLeaveItsIdInTheKeyOnBlock)
{
    poke_half(track + sdk_sound::TR_VOLUME_LEFT, 90);
    poke_half(track + sdk_sound::TR_VOLUME_RIGHT, 0x8001);
    EXPECT_EQ(run(GET_TRACK_VOLUMES, {TRACK_ID, OUT_LEFT, OUT_RIGHT}), TRACK_ID);
    EXPECT_EQ(peek_half(OUT_LEFT), 90u);
    EXPECT_EQ(peek_half(OUT_RIGHT), 0x8001u);
    // Reading volumes is not free of side effects: the owner field shared with key-on now holds
    // this track's id.
    EXPECT_EQ(peek_half(KEY_ON_OWNER), TRACK_ID);
    EXPECT_EQ(run(GET_TRACK_LEFT, {TRACK_ID}), 90u);
    EXPECT_EQ(run(GET_TRACK_RIGHT, {TRACK_ID}), 0xFFFF8001u);
}

} // namespace
