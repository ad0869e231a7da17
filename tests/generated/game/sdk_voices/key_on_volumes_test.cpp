/*
 * Tests the last stage of a key-on, where volumes, pans and pitch become staged register values
 * and mask bits, for sampled and noise voices. The volume steps read the key-on, program and tone
 * fields that earlier steps would have filled, together with the owner and the mono flag. Each of
 * the key-on, key-off, noise and reverb masks is a pair of halfwords, with voices 0 to 15 in the
 * low one and 16 to 23 in the high one.
 */
#include "key_on_rig.h"

namespace {

using namespace voice_rig;

class VolumesTest : public KeyOnTest {
protected:
    // All volumes are 127 and all pans 64, which leaves full scale, 16383, on both sides. A test
    // changes one factor and sees its effect alone.
    void SetUp() override
    {
        KeyOnTest::SetUp();
        selected(0, 0);
        poke_byte(KB_VOLUME, 127);
        poke_byte(KB_PAN, 64);
        poke_byte(KB_PROGRAM_VOLUME, 127);
        poke_byte(KB_PROGRAM_PAN, 64);
        poke_byte(KB_TONE_VOLUME, 127);
        poke_byte(KB_TONE_PAN, 64);
        poke_half(KEY_ON_OWNER, OWNER_DIRECT);
        poke_half(MONO_FLAG, 0);
        poke(sdk_sound::SEQUENCE_TRACKS + 4 * 2, 0x80110000);
    }
    static uint32_t track(uint32_t sequence_base, uint32_t t) { return sequence_base + sdk_sound::TRACK_BYTES * t; }
};

// The inputs of one volume calculation, followed by the left and right values it should stage. The
// track volumes matter only when the owner names a track.
struct VolumeCase {
    uint32_t key_on_volume, key_on_pan, mono, owner, track_left, track_right;
    uint32_t left, right;
};

class VolumeChainTest : public VolumesTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeChainTest, StagesPitchAndVolumes)
{
    const VolumeCase& c = GetParam();
    poke_byte(KB_VOLUME, c.key_on_volume);
    poke_byte(KB_PAN, c.key_on_pan);
    poke_half(MONO_FLAG, c.mono);
    poke_half(KEY_ON_OWNER, c.owner);
    poke(sdk_sound::SEQUENCE_TRACKS + 4 * 2, 0x80110000);
    poke_half(track(0x80110000, 1) + sdk_sound::TR_VOLUME_LEFT, c.track_left);
    poke_half(track(0x80110000, 1) + sdk_sound::TR_VOLUME_RIGHT, c.track_right);
    poke_half(CURRENT_VOICE, 4);
    // Pitch is cut to its low 16 bits, so 0xABCD1234 is staged as 0x1234.
    run(KEY_ON_VOLUMES, {1, 0xABCD1234});
    EXPECT_EQ(peek_half(change(4) + VC_LEFT), c.left);
    EXPECT_EQ(peek_half(change(4) + VC_RIGHT), c.right);
    EXPECT_EQ(peek_half(change(4) + VC_PITCH), 0x1234u);
    EXPECT_EQ(peek_half(record(4) + VR_PITCH), 0x1234u);
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 4), 0x07u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0x10u);
}

constexpr uint32_t TRACK_OWNER = 0x0102;  // sequence 2, track 1

// A pan under 64 lowers the right side by pan / 63: 16383 * 32 / 63 = 8321. From 64 up the left
// side takes (127 - pan) / 63, so 96 gives 8061. Mono gives both sides the louder value. For a
// track owner the side is scaled by the track volume over 127, then squared and divided by 16383:
// 64 gives 8256, then 4160.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeChainTest,
    ::testing::Values(VolumeCase{127, 64, 0, OWNER_DIRECT, 0, 0, 16383, 16383},
                      VolumeCase{64, 64, 0, OWNER_DIRECT, 0, 0, 8256, 8256},
                      VolumeCase{127, 0, 0, OWNER_DIRECT, 0, 0, 16383, 0},
                      VolumeCase{127, 127, 0, OWNER_DIRECT, 0, 0, 0, 16383},
                      VolumeCase{127, 32, 0, OWNER_DIRECT, 0, 0, 16383, 8321},
                      VolumeCase{127, 96, 0, OWNER_DIRECT, 0, 0, 8061, 16383},
                      VolumeCase{127, 32, 1, OWNER_DIRECT, 0, 0, 16383, 16383},
                      VolumeCase{127, 64, 0, TRACK_OWNER, 64, 127, 4160, 16383},
                      VolumeCase{100, 64, 0, TRACK_OWNER, 127, 127, 10157, 10157}));

TEST_F(VolumesTest, HighVoiceWithReverbKeepsTheLowHalvesAndDropsEveryKeyedBitFromKeyOff)
{
    poke_half(CURRENT_VOICE, 18);
    poke_byte(KB_MODE, MODE_REVERB);
    poke_half(KEY_ON_LO, 0x0011);
    poke_half(KEY_OFF_LO, 0x0111);
    poke_half(KEY_OFF_HI, 0x00FF);
    poke_half(NOISE_LO, 0x0100);
    poke_half(NOISE_HI, 0x0006);
    poke_half(REVERB_LO, 0x0030);
    run(KEY_ON_VOLUMES, {1, 0x1000});
    // Voice 18 is bit 18 - 16 = 2 of the high halves, so 0x0004.
    EXPECT_EQ(peek_half(KEY_ON_HI), 0x0004u);
    EXPECT_EQ(peek_half(REVERB_HI), 0x0004u);
    EXPECT_EQ(peek_half(REVERB_LO), 0x0030u);
    EXPECT_EQ(peek_half(NOISE_HI), 0x0002u);
    EXPECT_EQ(peek_half(NOISE_LO), 0x0100u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0x0011u);
    // Key-off loses every voice waiting in the key-on mask, not just the current one: 0x0111
    // without 0x0011 leaves 0x0100.
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0x0100u);
    EXPECT_EQ(peek_half(KEY_OFF_HI), 0x00FBu);
}

TEST_F(VolumesTest, ToneWithoutReverbLeavesTheReverbMask)
{
    poke_half(CURRENT_VOICE, 2);
    poke_half(REVERB_LO, 0x0006);
    run(KEY_ON_VOLUMES, {1, 0x1000});
    // The bit of voice 2 is removed, 0x0006 to 0x0002, so a voice reused from a reverb tone does
    // not keep its reverb.
    EXPECT_EQ(peek_half(REVERB_LO), 0x0002u);
}

// ---- noise key-on ----

class NoiseTest : public VolumesTest {
protected:
    static constexpr uint32_t CONTROL = SPU + sdk_sound::SPU_CONTROL;
    void SetUp() override
    {
        VolumesTest::SetUp();
        // The old clock 0x15 is there to be replaced: if it were merely combined with 52, the
        // written field would be 0x35 instead of 0x34.
        seam(CONTROL, [](unsigned) { return 0xC0A5u | (0x15u << 8); });
        poke_byte(KB_NOTE, 48);
        poke_byte(KB_CENTRE, 60);
    }
};

TEST_F(NoiseTest, SetsTheClockTheNoiseVoiceAndItsMasks)
{
    poke_byte(record(3) + VR_STATE, STATE_NOISE);
    poke_byte(record(5) + VR_STATE, 3);
    poke_half(KEY_OFF_LO, 0x0088);
    poke_half(NOISE_LO, 0x0008);
    // The voice is taken from the low byte, so 0x107 means voice 7.
    run(NOISE_KEY_ON, {0x107});
    EXPECT_EQ(writes_to(CONTROL), std::vector<uint32_t>{0xC0A5u | (52u << 8)});
    EXPECT_EQ(peek_byte(record(3) + VR_STATE), 0u);
    // Just the noise bit is taken from other voices: state 3 becomes 1, and a pure noise state
    // becomes 0.
    EXPECT_EQ(peek_byte(record(5) + VR_STATE), 1u);
    EXPECT_EQ(peek_byte(record(7) + VR_STATE), STATE_NOISE);
    EXPECT_EQ(peek_half(record(7) + VR_PITCH), 10u);
    // The noise mask is replaced rather than added to, so voice 3 drops out and voice 7 is the
    // single noise voice.
    EXPECT_EQ(peek_half(NOISE_LO), 0x0080u);
    EXPECT_EQ(peek_half(NOISE_HI), 0u);
    EXPECT_EQ(peek_half(KEY_ON_LO), 0x0080u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0x0008u);
    EXPECT_EQ(peek_half(change(7) + VC_LEFT), 16383u);
    EXPECT_EQ(peek_half(change(7) + VC_RIGHT), 16383u);
    EXPECT_EQ(peek_half(change(7) + VC_PITCH), 0u);
    // Only the two volume bits are flagged; the pitch bit 0x04 stays clear.
    EXPECT_EQ(peek_byte(CHANGE_FLAGS + 7), 0x03u);
}

TEST_F(NoiseTest, AReservedNoiseVoiceKeepsItsState)
{
    // Reserved voices are passed over when the noise state is taken from the others.
    poke(sdk_sound::RESERVED_VOICES, 1u << 3);
    poke_byte(record(3) + VR_STATE, STATE_NOISE);
    run(NOISE_KEY_ON, {20});
    EXPECT_EQ(peek_byte(record(3) + VR_STATE), STATE_NOISE);
    EXPECT_EQ(peek_half(NOISE_HI), 0x0010u);
    EXPECT_EQ(peek_half(KEY_ON_HI), 0x0010u);
}

TEST_F(NoiseTest, PanBytesReadSignExtendedCountAsAbove127)
{
    poke_byte(KB_TONE_PAN, 0x80);  // 127 - (-128) = 255
    run(NOISE_KEY_ON, {0});
    // The left factor 255 / 63 exceeds one and is not clamped: 66312 is cut to 16 bits and leaves
    // 776.
    EXPECT_EQ(peek_half(change(0) + VC_LEFT), (16383u * 255u / 63u) & 0xFFFF);
    EXPECT_EQ(peek_half(change(0) + VC_RIGHT), 16383u);
}

struct ClockCase {
    uint32_t value, bits;
};

class NoiseClockTest : public NoiseTest, public ::testing::WithParamInterface<ClockCase> {};

// The value is compared as signed, so -5 becomes 0 and 100 becomes 63. The result fills bits 8 to
// 13 of the control word; the other bits are written back as read.
TEST_P(NoiseClockTest, ClampsToSixBitsAndKeepsTheOtherBits)
{
    run(SET_NOISE_CLOCK, {GetParam().value});
    EXPECT_EQ(writes_to(CONTROL), std::vector<uint32_t>{0xC0A5u | (GetParam().bits << 8)});
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseClockTest,
                         ::testing::Values(ClockCase{static_cast<uint32_t>(-5), 0}, ClockCase{100, 63},
                                           ClockCase{63, 63}, ClockCase{0, 0}, ClockCase{52, 52}));

} // namespace
