// Ramp presets, colour blend and the vertical-blank callback.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t PRESET = 0x80031C10, CALLBACK = 0x80031DAC, BLEND = 0x80031DC8;
constexpr uint32_t CD_STEP = 0x80030DB0, MUSIC_TICK = 0x80032798;
constexpr uint32_t RAMPS = 0x80043C74, ENTRY = 24, RAMP_UNIT = 0x80044DD4;
constexpr uint32_t LIVE = 0x80046000;   // live variables of entries 0-6: one word each from here
constexpr uint32_t S = 0x111111;

uint32_t field(int e, uint32_t offset) { return RAMPS + ENTRY * e + offset; }

class ShellRamps : public ShellTest {
protected:
    // Each field starts with a value of its own: starts unlike the live words, progress half way,
    // step 0x1234. A field that the preset leaves alone can then be told from one it wrote. Tests
    // call this again before each case to undo the last one.
    void SetUp() override
    {
        ShellTest::SetUp();
        poke(RAMP_UNIT, S);
        for (int e = 0; e < 7; ++e) {
            plant(field(e, 0), 0xEEEE0000 + e);
            plant(field(e, 4), 0x77000000 + e);      // target; byte 7 must survive colour writes
            plant(field(e, 8), LIVE + 4 * e);
            plant(field(e, 12), 0x00800000);
            plant(field(e, 16), 0x1234);
            plant(field(e, 20), e < 3 ? 3 : 0);
            poke(LIVE + 4 * e, 0x100 + e);
        }
    }
    uint32_t target(int e) const { return peek(field(e, 4)); }
    uint32_t step(int e) const { return peek(field(e, 16)); }
};

TEST_F(ShellRamps, PresetsTargetsAndSteps)
{
    struct Case {
        uint32_t preset;
        uint32_t t0, t1, t2, t3, t4, t5;          // targets (colours with byte 7 = 0x77)
        uint32_t s0, s1, s2, s3, s6;              // steps of entries 0, 1, 2, 3-5, 6
    };
    const uint32_t keep2 = 0x77000002, slow = S >> 2;
    // Preset 3 heads for white, stops entries 3 to 5 and starts entry 6; preset 4 heads for black
    // and lets entries 3 to 5 run to the targets they already have. The others leave the target
    // and step of entry 2 alone. Preset 7 must match preset 0, as numbers without a case of their
    // own get its values. Slow is 0x111111 >> 2 = 0x44444, a ramp four times as long.
    const Case cases[] = {
        {3, 0x77FFFFFF, 0x77FFFFFF, 0x77FFFFFF, 0x77000003, 0x77000004, 0x77000005, slow, slow, slow, 0, slow},
        {4, 0x77000000, 0x77000000, 0x77000000, 0x77000003, 0x77000004, 0x77000005, slow, slow, slow, S, 0x1234},
        {1, 0x77005B24, 0x779BE098, keep2, 0x3000, 0x2AAA, 0x2000, S, S, 0x1234, S, 0x1234},
        {2, 0x7700123C, 0x779C9CDC, keep2, 0x0000, 0x0AAA, 0x0000, S, S, 0x1234, S, 0x1234},
        {0, 0x775B4000, 0x77DADC9C, keep2, 0x3000, 0x2AAA, 0x2000, S, S, 0x1234, S, 0x1234},
        {7, 0x775B4000, 0x77DADC9C, keep2, 0x3000, 0x2AAA, 0x2000, S, S, 0x1234, S, 0x1234},
    };
    for (const Case& c : cases) {
        SetUp();
        // The exit sequence of the main routine keeps a value in t1 across this call.
        ctx.gpr[9] = 0xC0FFEE;                    // t1 survives
        snapshot_ram();
        ASSERT_EQ(run(PRESET, {c.preset}), Outcome::RETURNED);
        const uint32_t targets[6] = {c.t0, c.t1, c.t2, c.t3, c.t4, c.t5};
        for (int e = 0; e < 6; ++e) {
            EXPECT_EQ(target(e), targets[e]) << "preset " << c.preset << " entry " << e;
            // Entry 2 is restarted too, even under the presets that keep its target and step.
            EXPECT_EQ(peek(field(e, 0)), 0x100u + e) << "start = the live value";
            EXPECT_EQ(peek(field(e, 12)), 0u) << "progress";
        }
        EXPECT_EQ(step(0), c.s0) << c.preset;
        EXPECT_EQ(step(1), c.s1) << c.preset;
        EXPECT_EQ(step(2), c.s2) << c.preset;
        for (int e = 3; e < 6; ++e)
            EXPECT_EQ(step(e), c.s3) << c.preset << " entry " << e;
        EXPECT_EQ(step(6), c.s6) << c.preset;
        // Entry 6 is not restarted by any preset; preset 3 changes its step and nothing more.
        EXPECT_EQ(peek(field(6, 0)), 0xEEEE0006u);
        EXPECT_EQ(peek(field(6, 12)), 0x00800000u);
        EXPECT_EQ(peek(field(2, 0)), 0x102u);
        EXPECT_EQ(ctx.gpr[9], 0xC0FFEEu);
        // The range ends just behind the step of entry 6, so its last word, the kind, must stay as
        // it was.
        expect_only_changed({{RAMPS, 6 * ENTRY + 20}});
    }
}

// A state saved after the restart, before the preset tests, resumes from its registers alone
// (v1 = the variable page, a2 = ramp_unit, a1 = 0xFFFF, a0 = preset, already found not to be 3):
// the starts are not taken again.
TEST_F(ShellRamps, ResumesAfterTheRestartFromRegistersAlone)
{
    struct Case {
        uint32_t preset, t0, t1, s0, s3;
    };
    const uint32_t slow = S >> 2;
    // Entry 3 keeps 0x1234 even for preset 4, where a full run gives it the full step: that step
    // is written before the point of resumption. The slow step of preset 4 comes after it and does
    // appear.
    const Case cases[] = {
        {4, 0x77000000, 0x77000000, slow, 0x1234},
        {2, 0x7700123C, 0x779C9CDC, 0x1234, 0x1234},
        {1, 0x77005B24, 0x779BE098, 0x1234, 0x1234},
        {9, 0x775B4000, 0x77DADC9C, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        SetUp();
        ctx.gpr[4] = c.preset;
        ctx.gpr[5] = 0xFFFF;
        ctx.gpr[6] = S;
        ctx.gpr[3] = 0x80040000;
        ctx.gpr[31] = STOP;
        ASSERT_EQ(resume(0x80031C9C), Outcome::RETURNED) << c.preset;
        EXPECT_EQ(target(0), c.t0) << c.preset;
        EXPECT_EQ(target(1), c.t1) << c.preset;
        EXPECT_EQ(step(0), c.s0) << c.preset;
        EXPECT_EQ(step(3), c.s3) << c.preset;
        EXPECT_EQ(peek(field(0, 0)), 0xEEEE0000u) << "no restart";
        EXPECT_EQ(peek(field(0, 12)), 0x00800000u) << "no restart";
    }
}

TEST_F(ShellRamps, PresetZeroTwiceRestartsFromTheValuesReached)
{
    ASSERT_EQ(run(PRESET, {0}), Outcome::RETURNED);
    // Moves the live value between the two calls as a running ramp would. The second start must be
    // this value and not the old one, or the colour would jump.
    poke(LIVE, 0x00203040);
    ASSERT_EQ(run(PRESET, {0}), Outcome::RETURNED);
    EXPECT_EQ(peek(field(0, 0)), 0x00203040u);
    EXPECT_EQ(peek(field(0, 12)), 0u);
}

TEST_F(ShellRamps, BlendWeighsEachChannelWithoutClamping)
{
    struct Case {
        uint32_t first[3], second[3], w, result[3];
    };
    // Each channel is (first * (256 - w) + second * w) >> 8, stored as a byte. Weight 307 is above
    // 256 and is not held there: 255 * 307 >> 8 = 0x131, of which 0x31 remains.
    const Case cases[] = {
        {{0x10, 0x20, 0x30}, {0x30, 0x20, 0x10}, 128, {0x20, 0x20, 0x20}},
        {{0x10, 0x20, 0x30}, {0x30, 0x20, 0x10}, 0, {0x10, 0x20, 0x30}},
        {{0x10, 0x20, 0x30}, {0x130, 0xFF20, 0x10}, 256, {0x30, 0x20, 0x10}},   // low bytes of the second
        {{0, 0, 0}, {0xFF, 0xFF, 0xFF}, 307, {0x31, 0x31, 0x31}},
    };
    constexpr uint32_t OUT = 0x80044E00;
    for (const Case& c : cases) {
        poke(OUT, 0xAAAAAAAA);
        const uint32_t sp = ctx.gpr[29];
        // The first four arguments go in registers; the fifth to the eighth lie on the stack from
        // sp + 16.
        poke_words(sp + 16, {c.second[0], c.second[1], c.second[2], c.w});
        ctx.gpr[11] = 0x71717171;                 // t3 survives
        ASSERT_EQ(run(BLEND, {OUT, c.first[0], c.first[1], c.first[2]}), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(OUT), c.result[0]) << c.w;
        EXPECT_EQ(peek_byte(OUT + 1), c.result[1]) << c.w;
        EXPECT_EQ(peek_byte(OUT + 2), c.result[2]) << c.w;
        // The fourth byte of the colour word is not part of the blend and must survive.
        EXPECT_EQ(peek_byte(OUT + 3), 0xAAu);
        EXPECT_EQ(ctx.gpr[6], c.first[1]);
        EXPECT_EQ(ctx.gpr[7], c.first[2]);
        EXPECT_EQ(ctx.gpr[11], 0x71717171u);
    }
}

TEST_F(ShellRamps, CallbackRunsTheCdStepThenTailCallsTheMusicTick)
{
    stub(CD_STEP, {});
    stub(MUSIC_TICK, {});
    // A value other than 0, so that the check on the first call shows the callback itself passes 0
    // to the CD step.
    ctx.gpr[4] = 9;
    const uint32_t sp = ctx.gpr[29];
    ASSERT_EQ(call(CALLBACK), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].address & 0x1FFFFFFF, CD_STEP & 0x1FFFFFFF);
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(calls[0].ra, 0x80031DBCu);
    EXPECT_EQ(calls[1].address & 0x1FFFFFFF, MUSIC_TICK & 0x1FFFFFFF);
    // The music tick is reached by a jump, not a call: ra is already the callback's own return
    // address and sp is back at its entry value, so the tick returns straight to the callback's
    // caller.
    EXPECT_EQ(calls[1].ra, STOP);
    EXPECT_EQ(calls[1].sp, sp);
}

} // namespace
