/*
 * Exercises the routines that throw red or blue sparks for one side: sprays of six with random
 * offsets, single sparks, and bursts of five at fixed offsets. Object creation is replaced by a
 * stub that records its arguments and hands out consecutive slots, so a test can check both what
 * was requested and what the routine then wrote into the new object. Random numbers are queued
 * beforehand in the order script, x, y. The case tables probe the live-object limit: with 46 or
 * more, sprays and bursts create nothing, while single sparks ignore it.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t OBJECTS = 0x80089030, RECORDS = 0x8007C8B8;
// Slot 10 of the object array. It must agree with the slot at which next_object starts, because
// the tests look for spark n at FIRST + SIZE * n.
constexpr uint32_t FIRST = 0x80089030 + 0xFC * 10, SIZE = 0xFC;

class SideSparksTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        stub(TINT_SIDE, {{}, {}, {}, false});
        // each new spark starts with the scale the create routine gives it
        stub(CREATE_OBJECT, {[this](CPUState& c) {
                                 const uint32_t sp = c.gpr[psx::SP];
                                 // Four arguments arrive in registers and seven on the stack from
                                 // sp + 0x10, above the 16 bytes that the MIPS calling convention
                                 // reserves for a0 to a3.
                                 created.push_back({c.gpr[psx::A0], c.gpr[psx::A1], c.gpr[psx::A2], c.gpr[psx::A3],
                                                    peek(sp + 0x10), peek(sp + 0x14), peek(sp + 0x18),
                                                    peek(sp + 0x1C), peek(sp + 0x20), peek(sp + 0x24),
                                                    peek(sp + 0x28)});
                                 // A value close to the 16-bit top makes a later addition visible,
                                 // including its wrap.
                                 poke_half(next_object + 0x1E, 0xFFF0);
                                 c.gpr[psx::V0] = next_object;
                                 next_object += 0xFC;
                                 // the side object's flag half moves on after every creation
                                 poke_half(OBJECTS + 0xA, peek_half(OBJECTS + 0xA) + 1);
                                 // Because both sides' halves move, a routine that read the flags
                                 // once before its loop would pass the same value for every spark
                                 // and fail the flag0 + i checks.
                                 poke_half(OBJECTS + 0xFC + 0xA, peek_half(OBJECTS + 0xFC + 0xA) + 1);
                             },
                             {},
                             {},
                             false});
        // As a signed half this is -2, so successive sparks must carry -2, -1, 0, 1 and so on.
        // That covers sign extension to 32 bits and the step across zero.
        poke_half(OBJECTS + 0xA, 0xFFFE);
        poke_half(OBJECTS + 0xFC + 0xA, 0x10);
    }
};

struct SprayCase {
    uint32_t entry, side, live;
    bool red;
    size_t sparks;
};

class SprayTest : public SideSparksTest, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(SprayTest, TintThenSixSparksBelowTheLimit)
{
    const SprayCase c = GetParam();
    poke_byte(LIVE_OBJECTS, c.live);
    // Queues three numbers per spark; spark 0 gets 0 for the script, 63 for x and 99 for y. They
    // stay queued when the limit stops the spray.
    for (uint32_t i = 0; i < 6; ++i)
        randoms.insert(randoms.end(), {i, 63 - i, 99 - i});
    run(c.entry, {c.side});
    // The tint is expected in every case, even when the limit allows no sparks. Bursts differ:
    // they leave out the tint as well.
    ASSERT_EQ(count(TINT_SIDE), 1u);
    const Call t = calls_to(TINT_SIDE)[0];
    EXPECT_EQ(t.a[0], RECORDS + 0x2D0 * c.side);
    EXPECT_EQ((std::vector<uint32_t>{t.a[1], t.a[2], t.a[3], t.stack[0], t.stack[1]}),
              c.red ? (std::vector<uint32_t>{0xFF, 0x64, 0x64, 30, 2}) : (std::vector<uint32_t>{0x64, 0x64, 0xFF, 30, 2}));
    EXPECT_EQ(calls[0].address, TINT_SIDE);
    ASSERT_EQ(created.size(), c.sparks);
    EXPECT_EQ(count(RANDOM), 3 * c.sparks);
    const uint32_t flag0 = c.side ? 0x10 : 0xFFFE;
    for (uint32_t i = 0; i < c.sparks; ++i) {
        SCOPED_TRACE(i);
        const Created& o = created[i];
        const uint32_t type = c.red ? 0x53 : 0x54;
        // Scripts count from 1 and cycle through three for red and two for blue. Red spark 4 on
        // side 0 has script 4 % 3 + 1 = 2 and flags -2 + 4 = 2.
        EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered,
                                         o.x, o.y, o.depth}),
                  (std::vector<uint32_t>{type, type, 2, 0, i % (c.red ? 3 : 2) + 1, c.side,
                                         static_cast<uint32_t>(static_cast<int16_t>(flag0 + i)), 0, 0, 0, 0}));
        const uint32_t s = FIRST + SIZE * i;
        // The x draw is centred by taking off 32, so 63 gives 31 * 256 = 0x1F00. The y draw is
        // negated without centring, so 99 gives -0x6300.
        EXPECT_EQ(static_cast<int32_t>(peek(s + 0x24)), (static_cast<int32_t>(63 - i) - 32) * 256);
        EXPECT_EQ(static_cast<int32_t>(peek(s + 0x28)), -static_cast<int32_t>(99 - i) * 256);
        EXPECT_EQ(peek(s + 0x2C), 2u);
        // The red spray itself adds the 45 after creation; blue sprays, single sparks and bursts
        // leave this half as created.
        EXPECT_EQ(peek_half(s + 0x1E), c.red ? 0x1Du : 0xFFF0u); // 0xFFF0 + 45 wraps
    }
    EXPECT_EQ(sounds(), c.sparks ? std::vector<uint32_t>{c.red ? 0x1Cu : 0x1Bu} : std::vector<uint32_t>{});
}

// Live counts of 45 and 46 sit on either side of the limit. A count of 200 would be negative as a
// signed byte and slip under it, so the byte has to be read as unsigned.
INSTANTIATE_TEST_SUITE_P(Sprays, SprayTest,
                         ::testing::Values(SprayCase{SPRAY_RED, 0, 45, true, 6}, SprayCase{SPRAY_RED, 1, 0, true, 6},
                                           SprayCase{SPRAY_RED, 0, 46, true, 0}, SprayCase{SPRAY_BLUE, 0, 45, false, 6},
                                           SprayCase{SPRAY_BLUE, 1, 46, false, 0},
                                           SprayCase{SPRAY_BLUE, 1, 200, false, 0}));

TEST_F(SideSparksTest, RandomZeroesAndTheirEdges)
{
    // Takes the lowest draws first and the highest below: x runs from -32 * 256 = 0xFFFFE000 to
    // 0x1F00, y from 0 to -0x6300, and the red script from 1 to 3.
    randoms = {0, 0, 0};
    run(SPARK_RED, {0});
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].script, 1u);
    EXPECT_EQ(peek(FIRST + 0x24), 0xFFFFE000u);
    EXPECT_EQ(peek(FIRST + 0x28), 0u);
    randoms = {2, 63, 99};
    run(SPARK_RED, {0});
    EXPECT_EQ(created[1].script, 3u);
    EXPECT_EQ(peek(FIRST + SIZE + 0x24), 0x1F00u);
    EXPECT_EQ(peek(FIRST + SIZE + 0x28), static_cast<uint32_t>(-0x6300));
}

struct SingleCase {
    // script_draw is the number fed in and script the expected result: 5 gives 5 % 3 + 1 = 3 for
    // red but 5 % 2 + 1 = 2 for blue.
    uint32_t entry, type, registered, script_draw, script;
};

class SingleSparkTest : public SideSparksTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleSparkTest, OneSparkNoTintNoSoundNoLimit)
{
    const SingleCase c = GetParam();
    // Far above the 46 that stops sprays and bursts, yet the spark must still be created.
    poke_byte(LIVE_OBJECTS, 96);
    randoms = {c.script_draw, 10, 20};
    // Has a bit set above the low half. The expected owner 1 and flags 0x10 are those of side 1,
    // so the upper half of the argument must be dropped.
    run(c.entry, {0x10001});
    ASSERT_EQ(created.size(), 1u);
    const Created& o = created[0];
    EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered}),
              (std::vector<uint32_t>{c.type, c.type, 2, 0, c.script, 1, 0x10, c.registered}));
    EXPECT_EQ(count(TINT_SIDE), 0u);
    EXPECT_EQ(count(PLAY_SOUND), 0u);
    EXPECT_EQ(count(RANDOM), 3u);
    EXPECT_EQ(peek_half(FIRST + 0x1E), 0xFFF0u);
    EXPECT_EQ(peek(FIRST + 0x2C), 2u);
}

INSTANTIATE_TEST_SUITE_P(Singles, SingleSparkTest,
                         ::testing::Values(SingleCase{SPARK_RED, 0x53, 0, 5, 3}, SingleCase{SPARK_BLUE, 0x54, 1, 5, 2},
                                           SingleCase{SPARK_BLUE, 0x54, 1, 4, 1}));

struct BurstCase {
    uint32_t entry, side, live;
    bool red;
};

class BurstSpawnTest : public SideSparksTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstSpawnTest, FiveSparksAtFixedOffsetsBelowTheLimit)
{
    const BurstCase c = GetParam();
    poke_byte(LIVE_OBJECTS, c.live);
    snapshot_ram();
    run(c.entry, {c.side});
    // At the limit a burst returns before its first call, and the allowed change is confined to
    // its own stack frame.
    if (c.live >= 46) {
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x48, 0x48}});
        return;
    }
    ASSERT_EQ(count(TINT_SIDE), 1u);
    EXPECT_EQ(calls[0].address, TINT_SIDE);
    const Call t = calls[0];
    EXPECT_EQ(t.a[0], RECORDS + 0x2D0 * c.side);
    EXPECT_EQ((std::vector<uint32_t>{t.a[1], t.a[2], t.a[3], t.stack[0], t.stack[1]}),
              c.red ? (std::vector<uint32_t>{0xFF, 0x64, 0x64, 45, 2})
                    : (std::vector<uint32_t>{0x64, 0x64, 0xFF, 45, 2}));
    ASSERT_EQ(created.size(), 5u);
    // Offsets are in 1/256 pixel, paired by index: the first spark sits at (10, 10) pixels and the
    // last at (-20, -30).
    const int32_t xs[] = {0xA00, 0x1400, -0xA00, 0x2800, -0x1400}, ys[] = {0xA00, -0xA00, -0xA00, -0x1400, -0x1E00};
    const uint32_t red_scripts[] = {2, 3, 3, 2, 1}, blue_scripts[] = {2, 1, 1, 2, 1};
    const uint32_t flag0 = c.side ? 0x10 : 0xFFFE;
    const uint32_t type = c.red ? 0x53 : 0x54;
    for (uint32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Created& o = created[k];
        // Matches the arguments in the order the stub stored them. The fifth red spark is the one
        // created with registered set to 1; blue bursts pass 0 for all five.
        EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered,
                                         o.x, o.y, o.depth}),
                  (std::vector<uint32_t>{type, type, 2, 0, c.red ? red_scripts[k] : blue_scripts[k], c.side,
                                         static_cast<uint32_t>(static_cast<int16_t>(flag0 + k)),
                                         c.red && k == 4 ? 1u : 0u, 0, 0, 0}));
        const uint32_t s = FIRST + SIZE * k;
        EXPECT_EQ(static_cast<int32_t>(peek(s + 0x24)), xs[k]);
        EXPECT_EQ(static_cast<int32_t>(peek(s + 0x28)), ys[k]);
        EXPECT_EQ(peek(s + 0x2C), 2u);
        EXPECT_EQ(peek_half(s + 0x1E), 0xFFF0u);
    }
    // Scripts and offsets are fixed per position, so a burst must leave the random sequence
    // untouched.
    EXPECT_EQ(count(RANDOM), 0u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{c.red ? 0x1Cu : 0x1Bu});
    const Call snd = calls_to(PLAY_SOUND)[0];
    EXPECT_EQ(snd.a[0], 3u);
    EXPECT_EQ(snd.a[1], 2u);
    // With the tint checked as the first call, this fixes the frame of the sequence: tint, five
    // creations, then the sound.
    EXPECT_EQ(calls.back().address, PLAY_SOUND);
}

INSTANTIATE_TEST_SUITE_P(Bursts, BurstSpawnTest,
                         ::testing::Values(BurstCase{BURST_RED, 0, 45, true}, BurstCase{BURST_RED, 1, 0, true},
                                           BurstCase{BURST_RED, 0, 46, true}, BurstCase{BURST_BLUE, 1, 45, false},
                                           BurstCase{BURST_BLUE, 0, 3, false}, BurstCase{BURST_BLUE, 1, 46, false},
                                           BurstCase{BURST_BLUE, 0, 0xFF, false}));

} // namespace
