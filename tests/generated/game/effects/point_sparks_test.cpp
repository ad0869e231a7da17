/*
 * Checks three routines that create effect objects around a position: a cluster of sparks, a
 * single effect moved away from its point, and an object with a row of three below it. Scripted
 * random numbers fix the scatter, so the order in which a routine draws them is part of what is
 * tested. The creation stub records the arguments, and changes made to an object after its
 * creation are read back from its memory.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t X = 0x30000, Y = 0x20000;

class SparkClusterTest : public EffectsTest {};

TEST_F(SparkClusterTest, NoSparksAndNoDrawsForCountsBelowOne)
{
    // The count is signed: besides 0, the other two values are negative and must make no sparks
    // and use up no random numbers.
    for (uint32_t n : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        run(SPARK_CLUSTER, {n, X, Y});
        EXPECT_EQ(count(RANDOM), 0u);
        EXPECT_TRUE(created.empty());
    }
}

TEST_F(SparkClusterTest, ThreeSparksDrawSixNumbersInOrder)
{
    // Each spark draws x first and then y. The offsets are (draw - 24) x 256 and (draw - 16) x
    // 256, so 47 and 31 give 0x1700 and 0xF00, while 24 and 16 land on the point itself.
    randoms = {0, 0, 47, 31, 24, 16};
    run(SPARK_CLUSTER, {3, X, Y});
    EXPECT_EQ(count(RANDOM), 6u);
    ASSERT_EQ(created.size(), 3u);
    const int32_t dx[] = {-0x1800, 0x1700, 0}, dy[] = {-0x1000, 0xF00, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Created& o = created[static_cast<size_t>(i)];
        EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered,
                                         o.x, o.y, o.depth}),
                  (std::vector<uint32_t>{0x54, 0x54, 0, 0, 2, 0, 3, 0, X + static_cast<uint32_t>(dx[i]),
                                         Y + static_cast<uint32_t>(dy[i]), 0x13}));
    }
}

TEST_F(SparkClusterTest, KeepsTheCallersRegisters)
{
    ctx.gpr[psx::S0] = 0xA0;
    ctx.gpr[psx::S4] = 0xA4;
    snapshot_ram();
    run(SPARK_CLUSTER, {1, X, Y});
    EXPECT_EQ(ctx.gpr[psx::S0], 0xA0u);
    EXPECT_EQ(ctx.gpr[psx::S4], 0xA4u);
    // Only the routine's own 0x48 bytes of stack may change, as the stubbed creation writes
    // nothing to the object.
    expect_only_changed({{STACK - 0x48, 0x48}});
}

// Three draws in order, then the expected bit operation and the offsets from the point.
struct NearCase {
    uint32_t r1, r2, r3, operation;
    int32_t dx, dy;
};

class EffectNearPointTest : public EffectsTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(EffectNearPointTest, MadeAtThePointThenMoved)
{
    const NearCase c = GetParam();
    // Noted before the run, because creation moves next_object on.
    const uint32_t obj = next_object;
    // A non-zero start value shows that 60 is added to the half and does not replace it.
    poke_half(obj + 0x1E, 0x100);
    stub(HALF_BIT_OPERATION, {{}, {}, {}, false});
    randoms = {c.r1, c.r2, c.r3};
    run(EFFECT_NEAR_POINT, {X, Y, 9});
    ASSERT_EQ(created.size(), 1u);
    const Created& o = created[0];
    EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered,
                                     o.x, o.y, o.depth}),
              (std::vector<uint32_t>{0x41, 0x41, 0, 0, 0, 0, 0, 0, X, Y, 9}));
    EXPECT_EQ(peek_half(obj + 0x1E), 0x100u + 60);
    ASSERT_EQ(count(HALF_BIT_OPERATION), 1u);
    EXPECT_EQ(calls_to(HALF_BIT_OPERATION)[0].a[0], obj + 0xA);
    EXPECT_EQ(calls_to(HALF_BIT_OPERATION)[0].a[1], c.operation);
    // The creation stub leaves the position unset, so the routine must write the whole moved
    // position itself and not rely on adding to a stored one.
    EXPECT_EQ(static_cast<int32_t>(peek(obj + 0x10) - X), c.dx);
    EXPECT_EQ(static_cast<int32_t>(peek(obj + 0x14) - Y), c.dy);
}

// An odd first draw gives operation 1, an even one 3. The x offset is (draw mod 72 - 36) x 256, so
// 71 gives 0x2300 and 72 wraps to -0x2400. The y offset is -(24 + draw mod 52) x 256: 51 gives
// -0x4B00 and 52 wraps to -0x1800.
INSTANTIATE_TEST_SUITE_P(Draws, EffectNearPointTest,
                         ::testing::Values(NearCase{0, 0, 0, 3, -0x2400, -0x1800},
                                           NearCase{1, 71, 51, 1, 0x2300, -0x4B00},
                                           NearCase{0x7FFF, 72, 52, 1, -0x2400, -0x1800}));

} // namespace

namespace {

// The flag passed in, then the x position and object flags expected for the first object.
struct EdgeCase {
    uint32_t flag, x, flags;
};

class EdgeGroupTest : public effects_rig::EffectsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeGroupTest, FirstObjectThenARowBelowIt)
{
    const EdgeCase c = GetParam();
    const uint32_t first = next_object;
    // the first object's script moves it before the row is placed
    stub(effects_rig::CREATE_OBJECT, {[this, first](CPUState& cs) {
                                          const uint32_t sp = cs.gpr[psx::SP];
                                          created.push_back({cs.gpr[psx::A0], cs.gpr[psx::A1], cs.gpr[psx::A2],
                                                             cs.gpr[psx::A3], peek(sp + 0x10), peek(sp + 0x14),
                                                             peek(sp + 0x18), peek(sp + 0x1C), peek(sp + 0x20),
                                                             peek(sp + 0x24), peek(sp + 0x28)});
                                          // Only the first object is shifted, by 0x100 in x and
                                          // -0x200 in y. A row placed from the original arguments
                                          // instead of the object's stored position would then
                                          // miss the expected values.
                                          poke(next_object + 0x10, peek(sp + 0x20) + (next_object == first ? 0x100 : 0));
                                          poke(next_object + 0x14, peek(sp + 0x24) - (next_object == first ? 0x200 : 0));
                                          poke_half(next_object + 0x1E, 0x100);
                                          cs.gpr[psx::V0] = next_object;
                                          next_object += 0xFC;
                                      },
                                      {},
                                      {},
                                      false});
    run(effects_rig::EDGE_GROUP, {c.flag});
    ASSERT_EQ(created.size(), 4u);
    const auto& m = created[0];
    EXPECT_EQ((std::vector<uint32_t>{m.type, m.key, m.mode, m.variant, m.script, m.owner, m.flags, m.registered, m.x,
                                     m.y, m.depth}),
              (std::vector<uint32_t>{0x79, 0x79, 4, 0, 0, 0, c.flags, 0, c.x, 0xD400, 0xB}));
    EXPECT_EQ(peek(first + 0xD0), 2u);
    // The row is spaced 0x1800 apart around the first object's moved x, and its y is 0xD400 -
    // 0x200 + 0xE00 = 0xE000.
    const int32_t d[] = {-0x1800, 0, 0x1800};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& b = created[static_cast<size_t>(i + 1)];
        EXPECT_EQ((std::vector<uint32_t>{b.type, b.key, b.mode, b.variant, b.script, b.owner, b.flags, b.registered,
                                         b.x, b.y, b.depth}),
                  (std::vector<uint32_t>{0x46, 0x46, 0, 0, 1, 0, 0, 0, c.x + 0x100 + static_cast<uint32_t>(d[i]),
                                         0xD400 - 0x200 + 0xE00, 0xB}));
        // The stub planted 0x100 in this half of each object, so the row objects must show it
        // raised by 40.
        EXPECT_EQ(peek_half(first + 0xFC * static_cast<uint32_t>(i + 1) + 0x1E), 0x100u + 40);
    }
}

// The whole word is tested for zero: 0x100 has an empty low byte yet gives the same side as 1.
INSTANTIATE_TEST_SUITE_P(Flags, EdgeGroupTest,
                         ::testing::Values(EdgeCase{0, 0x26C00, 1}, EdgeCase{1, 0x1000, 3},
                                           EdgeCase{0xFFFFFFFF, 0x1000, 3}, EdgeCase{0x100, 0x1000, 3}));

} // namespace
