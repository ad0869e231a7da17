/*
 * Checks two routines that create objects in pairs, placed symmetrically about a point: one makes
 * the pairs from a given level down to 0, the other a single level's pair. Both take depth and
 * base from the stack, take the flags from the side's facing, and hand each new object to the
 * attach step. In one game mode an option byte also decides whether a pair is made.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t GAME_RECORD = 0x80096298, OPTION_4 = 0x8007BCB4;
constexpr uint32_t SIDE_1 = 0x8008912C;
// Must match the rig's first object address and spacing, since the test works out object addresses
// from them.
constexpr uint32_t FIRST = 0x80089030 + 0xFC * 10, SIZE = 0xFC;
constexpr uint32_t X = 0x20000, Y = 0x9000, DEPTH = 6, BASE = 0xFFFFFFFC; // base -4 pixels

class PairCreatorsTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        stub(ATTACH_STEP, {{}, {}, {}, false});
        stub_result(GET_GAME_RECORD, GAME_RECORD);
        stub_result(GET_OPTION_4, OPTION_4);
        // Depth and base are the fifth and sixth arguments, which run cannot pass in registers.
        poke(STACK + 0x10, DEPTH);
        poke(STACK + 0x14, BASE);
        poke_half(SIDE_1 + 8, 0x2000);
    }

    std::vector<int32_t> offsets() const
    {
        // The unsigned difference wraps for objects left of X; the cast turns it back into a
        // negative offset.
        std::vector<int32_t> out;
        for (const Created& c : created)
            out.push_back(static_cast<int32_t>(c.x - X));
        return out;
    }
};

// Offsets are listed in creation order, plus side before minus side; an empty list means that
// nothing may be created.
struct LevelCase {
    uint32_t entry, level;
    std::vector<int32_t> offsets;
};

class PairLevelTest : public PairCreatorsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PairLevelTest, PairsByLevel)
{
    const LevelCase c = GetParam();
    run(c.entry, {1, c.level, X, Y});
    EXPECT_EQ(offsets(), c.offsets);
    EXPECT_EQ(count(ATTACH_STEP), c.offsets.size());
    for (size_t i = 0; i < created.size(); ++i) {
        SCOPED_TRACE(i);
        const Created& o = created[i];
        const bool plus = i % 2 == 0;
        // The distance from X, positive for either object of the pair.
        const uint32_t d = static_cast<uint32_t>(plus ? c.offsets[i] : -c.offsets[i]);
        EXPECT_EQ((std::vector<uint32_t>{o.type, o.key, o.mode, o.variant, o.script, o.owner, o.flags, o.registered,
                                         o.y, o.depth}),
                  (std::vector<uint32_t>{0x47, 0x47, 8, 1, 1, 1, plus ? 0u : 1u, 1, Y, DEPTH}));
        const uint32_t obj = FIRST + SIZE * static_cast<uint32_t>(i);
        EXPECT_EQ(peek_half(obj + 8), plus ? 0x8000u : 0x2000u);
        // The word at 0x24 is the scaled base with the distance applied against the object's side.
        // With base -4 and distance 0x2400, the plus object gets -1024 - 9216 = -10240 and the
        // minus object 8192.
        EXPECT_EQ(peek(obj + 0x24), plus ? (BASE << 8) - d : (BASE << 8) + d);
        EXPECT_EQ(peek(obj + 0x28), 0u);
        EXPECT_EQ(peek(obj + 0x2C), 13u);
        EXPECT_EQ(calls_to(ATTACH_STEP)[i].a[0], obj);
    }
}

// Levels 2, 1 and 0 stand 0x4800, 0x3800 and 0x2400 from the centre. Levels 3 and 0xFFFF make
// nothing, while 0x10002 acts as 2 because only the low half counts.
INSTANTIATE_TEST_SUITE_P(
    Levels, PairLevelTest,
    ::testing::Values(
        LevelCase{CREATE_PAIRS_UP_TO, 2, {0x4800, -0x4800, 0x3800, -0x3800, 0x2400, -0x2400}},
        LevelCase{CREATE_PAIRS_UP_TO, 1, {0x3800, -0x3800, 0x2400, -0x2400}},
        LevelCase{CREATE_PAIRS_UP_TO, 0, {0x2400, -0x2400}}, LevelCase{CREATE_PAIRS_UP_TO, 3, {}},
        LevelCase{CREATE_PAIRS_UP_TO, 0xFFFF, {}}, LevelCase{CREATE_PAIRS_UP_TO, 0x10002, {0x4800, -0x4800, 0x3800,
                                                                                       -0x3800, 0x2400, -0x2400}},
        LevelCase{CREATE_PAIR_OF_LEVEL, 2, {0x4800, -0x4800}}, LevelCase{CREATE_PAIR_OF_LEVEL, 1, {0x3800, -0x3800}},
        LevelCase{CREATE_PAIR_OF_LEVEL, 0, {0x2400, -0x2400}}, LevelCase{CREATE_PAIR_OF_LEVEL, 3, {}},
        LevelCase{CREATE_PAIR_OF_LEVEL, 0xFFFF, {}}));

TEST_F(PairCreatorsTest, FacingOtherThan2000SwapsTheFlagHalves)
{
    poke_half(SIDE_1 + 8, 0x8000);
    run(CREATE_PAIRS_UP_TO, {1, 0, X, Y});
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].flags, 1u);
    EXPECT_EQ(created[1].flags, 0u);
}

struct GateCase {
    uint32_t mode, option, level;
    size_t objects;
    size_t option_reads;
};

class PairGateTest : public PairCreatorsTest, public ::testing::WithParamInterface<GateCase> {};

// In mode 3 a pair is made only if its level is below the option byte: option 2 refuses level 2
// but allows 1 and 0. The byte is unsigned, so 0xFF allows level 2. In the other modes tried the
// option is not even fetched.
TEST_P(PairGateTest, ModeThreeObeysOptionByte4)
{
    const GateCase g = GetParam();
    poke_byte(GAME_RECORD + 4, g.mode);
    poke_byte(OPTION_4, g.option);
    run(CREATE_PAIR_OF_LEVEL, {0, g.level, X, Y});
    EXPECT_EQ(created.size(), g.objects);
    EXPECT_EQ(count(GET_OPTION_4), g.option_reads);
    EXPECT_EQ(count(GET_GAME_RECORD), 1u);
}

INSTANTIATE_TEST_SUITE_P(Gates, PairGateTest,
                         ::testing::Values(GateCase{3, 2, 2, 0, 1}, GateCase{3, 2, 1, 2, 1}, GateCase{3, 2, 0, 2, 1},
                                           GateCase{3, 0, 0, 0, 1}, GateCase{3, 0xFF, 2, 2, 1},
                                           GateCase{3, 2, 0xFFFF, 0, 1}, GateCase{2, 0, 2, 2, 0},
                                           GateCase{5, 0, 1, 2, 0}));

} // namespace
