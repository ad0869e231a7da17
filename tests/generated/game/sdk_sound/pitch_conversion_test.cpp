/*
 * Tests the driver's conversions between note numbers and SPU pitch words, and the interpolation
 * step, against tables of worked values centred on note 60.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

TEST_F(SoundTest, NoteToPitch)
{
    struct Case {
        uint32_t note, fine, pitch;
    };
    // Pitch 0x1000 belongs to the centre note and an octave doubles it; note 84 would need 0x4000
    // and is capped at 0x3FFF.
    const Case cases[] = {
        {60, 0, 0x1000}, {61, 0, 0x10EF}, {72, 0, 0x2000}, {48, 0, 0x0800}, {59, 0, 0x0EF4},
        {60, 64, 0x1076}, {84, 0, 0x3FFF}, {108, 0, 0x3FFF}, {0, 0, 0x0080}, {83, 127, 0x3F4C},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(NOTE_TO_PITCH, {60, 0, c.note, c.fine}), c.pitch) << c.note << " " << c.fine;
}

TEST_F(SoundTest, PitchToNote)
{
    struct Case {
        uint32_t pitch, note;
    };
    // The note is in the high byte, so 0x3D00 is note 61.
    const Case cases[] = {
        {0x1000, 0x3C00}, {0x10EF, 0x3D00}, {0x2000, 0x4800}, {0x3FFF, 0x5400},
        {0x0800, 0x3001}, {0, 0xFFFFB800},  {1, 0xFFFFB800},  {0x11000, 0x3C00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(PITCH_TO_NOTE, {60, 0, c.pitch}), c.note) << std::hex << c.pitch;
}

TEST_F(SoundTest, InterpolationCoreScalesByTheQuarterStepFactors)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 4096}, {128, 4335}, {1535, 8102}, {1536, 8106}};
    for (auto [offset, result] : cases) {
        // The core takes the factor in v1 and the running product in lo, not as arguments.
        ctx.gpr[psx::V1] = QUARTER_STEP;
        ctx.lo = 4096 * QUARTER_STEP;
        EXPECT_EQ(run(PITCH_INTERPOLATE, {4096, offset}), result) << offset;
    }
}

} // namespace
