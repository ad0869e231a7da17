/*
 * Checks the routines that create effect objects and the step that makes a marker grow. The
 * creators are judged by the arguments the rig records for every new object and by the fields
 * written into it afterwards. The marker routines share the words at MARKER_OBJECTS: creation
 * stores the object there by side, and the step finds it again through the same word.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t GAME_RECORD = 0x80096298;
constexpr uint32_t CREATED = 0x80089030 + 0xFC * 10; // the rig's first new object

class CreatorsTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // Both routines are stubbed, so the tests see only that they are called and with what.
        stub(ATTACH_STEP, {{}, {}, {}, false});
        stub(PAD_OUTPUT, {{}, {}, {}, false});
        poke(GP + GP_GAME_RECORD_PTR, GAME_RECORD);
    }

    static std::vector<uint32_t> args(const Created& c)
    {
        return {c.type, c.key, c.mode, c.variant, c.script, c.owner, c.flags, c.registered, c.x, c.y, c.depth};
    }
};

TEST_F(CreatorsTest, RowOfThreeAt33PixelSteps)
{
    // The result is the last of the three objects, which lie 0xFC bytes apart.
    EXPECT_EQ(run(CREATE_ROW_46, {0x1FFFF, 0x10000, 0x2000, 7}), CREATED + 2 * 0xFC);
    ASSERT_EQ(created.size(), 3u);
    // 0x2100 is 33 * 256, so the neighbours sit 33 pixels to either side. The first argument keeps
    // its low 16 bits, sign-extended: 0x1FFFF becomes -1 in the flags.
    const uint32_t xs[] = {0x10000 - 0x2100, 0x10000, 0x10000 + 0x2100};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(args(created[i]), (std::vector<uint32_t>{0x46, 0x46, 0, 0, 0, 0xFF, 0xFFFFFFFF, 0, xs[i], 0x2800, 7}))
            << i;
}

struct SingleCase {
    uint32_t entry, type;
};

class SingleCreatorTest : public CreatorsTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleCreatorTest, OneObjectAtThePoint)
{
    EXPECT_EQ(run(GetParam().entry, {0x8001, 0x1234, 0x5678, 9}), CREATED);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(args(created[0]), (std::vector<uint32_t>{GetParam().type, GetParam().type, 0, 0, 0, 0xFF, 0xFFFF8001, 0,
                                                       0x1234, 0x5678, 9}));
}

INSTANTIATE_TEST_SUITE_P(Types, SingleCreatorTest,
                         ::testing::Values(SingleCase{CREATE_45, 0x45}, SingleCase{CREATE_46, 0x46}));

TEST_F(CreatorsTest, MarkerIsAttachedAndRemembered)
{
    // The fifth argument lies at 0x10 above the stack pointer. Scaled by 256, -10 becomes the
    // 0xFFFFF600 expected at 0x24.
    poke(STACK + 0x10, 0xFFFFFFF6); // x offset -10 pixels in the caller's frame
    poke(MARKER_OBJECTS, 0x11111111);
    run(CREATE_MARKER, {0x10001, 0x3000, 0x4000, 5});  // no result: v0 is what the attachment update left
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(args(created[0]), (std::vector<uint32_t>{0x7C, 0x7C, 8, 0, 2, 1, 0, 1, 0x3000, 0x4000, 5}));
    // Side 0x10001 is cut to its low half, 1, so the second word is filled and the first keeps its
    // old value.
    EXPECT_EQ(peek(MARKER_OBJECTS + 4), CREATED);
    EXPECT_EQ(peek(MARKER_OBJECTS), 0x11111111u);
    EXPECT_EQ(peek(CREATED + 0x24), 0xFFFFF600u);
    EXPECT_EQ(peek(CREATED + 0x28), 0xFFFFC000u);
    EXPECT_EQ(peek(CREATED + 0x2C), 13u);
    ASSERT_EQ(count(ATTACH_STEP), 1u);
    EXPECT_EQ(calls_to(ATTACH_STEP)[0].a[0], CREATED);
}

struct MarkerCase {
    uint32_t frame, live;
    uint32_t start, growth;
    uint32_t view_scale;
    uint32_t result, scale;
    bool spark;
};

class MarkerStepTest : public CreatorsTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerStepTest, GrowsSparksAndBounds)
{
    const MarkerCase m = GetParam();
    constexpr uint32_t MARKER = 0x80089030 + 0xFC * 5;
    poke(MARKER_OBJECTS + 4, MARKER);
    poke_half(MARKER + 0x1E, m.start);
    poke(FRAME_COUNT, m.frame);
    poke_byte(LIVE_OBJECTS, m.live);
    poke(VIEW_SCALE_WORD, m.view_scale);
    // Fixed random numbers make the offsets of the spark exact.
    randoms = {71, 51};
    EXPECT_EQ(run(STEP_MARKER, {1, m.growth}), m.result);
    EXPECT_EQ(peek_half(MARKER + 0x1E), m.scale);
    ASSERT_EQ(count(PAD_OUTPUT), 1u);
    // The pad records of the two sides lie 0x34 bytes apart, and the call is made in every case,
    // even when the step returns 0.
    EXPECT_EQ(calls_to(PAD_OUTPUT)[0].a[0], GAME_RECORD + 0x24 + 0x34);
    ASSERT_EQ(created.size(), m.spark ? 1u : 0u);
    if (m.spark) {
        EXPECT_EQ(args(created[0]), (std::vector<uint32_t>{0x54, 0x54, 2, 0, 2, 1, 3, 0, 0, 0, 0}));
        EXPECT_EQ(peek(CREATED + 0x24), 35u << 8);
        EXPECT_EQ(peek(CREATED + 0x28), static_cast<uint32_t>(-(75 << 8)));
        EXPECT_EQ(peek(CREATED + 0x2C), 19u);
        // Bits 16 to 23 of this word are the byte at 0x5E, so three neighbouring bytes hold 0x80,
        // 0xFF and 0x80.
        EXPECT_EQ(peek(CREATED + 0x5C) >> 16 & 0xFF, 0x80u);
        EXPECT_EQ(peek_byte(CREATED + 0x5F), 0xFFu);
        EXPECT_EQ(peek_byte(CREATED + 0x60), 0x80u);
    }
}

// At view scale 0x100 growth stops at 0x400: 0x3F0 + 0x11 = 0x401 is cut back and returns 1. On
// frame 40 with 46 live objects the step returns 0 with 0x410 left uncut and no spark. Sums are
// signed 16-bit, so 0x7000 + 0x1000 turns negative and yields scale 0 and result 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, MarkerStepTest,
    ::testing::Values(MarkerCase{40, 45, 0x100, 0x10, 0x100, 1, 0x110, true},
                      MarkerCase{40, 46, 0x3F0, 0x20, 0x100, 0, 0x410, false},
                      MarkerCase{41, 46, 0x3F0, 0x20, 0x100, 1, 0x400, false},
                      MarkerCase{41, 0, 0x3F0, 0x10, 0x100, 1, 0x400, false},
                      MarkerCase{41, 0, 0x3F0, 0x11, 0x100, 1, 0x400, false},
                      MarkerCase{41, 0, 0x0000, 0xFFFF, 0x100, 0, 0, false},
                      MarkerCase{0xFFFFFFEC, 10, 0x0, 0x0, 0x100, 1, 0, true},
                      MarkerCase{41, 0, 0x7000, 0x1000, 0x10000, 0, 0, false}));

TEST_F(CreatorsTest, MarkerStepUsesTheMarkerWordUnchecked)
{
    // no marker was made for side 0: its word still holds what the image had
    poke(MARKER_OBJECTS, 0x80095000);
    poke_half(0x80095000 + 0x1E, 5);
    poke(FRAME_COUNT, 3);
    poke(VIEW_SCALE_WORD, 0x100);
    // 0x10000 cut to 16 bits is side 0, so the first marker word is followed and its scale goes
    // from 5 to 7.
    EXPECT_EQ(run(STEP_MARKER, {0x10000, 2}), 1u);
    EXPECT_EQ(peek_half(0x80095000 + 0x1E), 7u);
    EXPECT_EQ(calls_to(PAD_OUTPUT)[0].a[0], GAME_RECORD + 0x24);
}

} // namespace
