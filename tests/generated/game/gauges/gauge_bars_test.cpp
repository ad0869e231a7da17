/*
 * Checks how a hit, the trailing lag bar and a refill change a side's gauge. A value up to 188 is
 * drawn as two layers of 94, and each layer is a tile held twice, once per display buffer. The
 * tests poke a side's value, run one routine and read the tile fields back, with both buffers
 * required to agree. Fields are filled with a marker first, so one that a routine leaves alone is
 * told from one it writes.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

// Byte offsets inside a tile packet: three colour bytes, then x, y, width and height as halves.
constexpr uint32_t TILE_R = 4, TILE_G = 5, TILE_B = 6, TILE_X = 8, TILE_Y = 0xA, TILE_W = 0xC, TILE_H = 0xE;
// Start of the per-side pad records, 0x34 bytes apart, that the hit routine hands to PAD_FEEDBACK.
constexpr uint32_t PAD_0 = GAME_STATE_RECORD + 0x24;

// The two buffers of a side adjoin, so side 1 in buffer 1 lies at group + 0x20 + 0x10 = group +
// 0x30.
constexpr uint32_t tile(uint32_t group, uint32_t side, uint32_t buffer) { return group + 0x20 * side + 0x10 * buffer; }

class GaugeBarsTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub(PAD_FEEDBACK, {});
        poke_byte(GAME_MODE, 1);
        poke(TIMER_SECONDS, 30);
        poke_half(SIDE0, 188);
        poke_half(SIDE1, 188);
        // Fills the 12 bytes after the tag of all four tiles in a group, so an untouched half
        // reads 0x7777.
        for (uint32_t group : {TILES_LAYER0, TILES_LAYER1, TILES_LAG1, TILES_LAG0})
            for (uint32_t i = 0; i < 4; ++i)
                for (uint32_t f = 4; f < 16; f += 4)
                    poke(group + 0x10 * i + f, 0x77777777);
    }

    // Both buffers of a side's tile hold the same half at field; gives it (signed).
    int32_t field(uint32_t group, uint32_t side, uint32_t f)
    {
        EXPECT_EQ(peek_half(tile(group, side, 0) + f), peek_half(tile(group, side, 1) + f))
            << std::hex << group << " side " << side << " field " << f;
        return shalf(tile(group, side, 0) + f);
    }
};

TEST_F(GaugeBarsTest, AHitLowersTheVitalityAndSetsTheBars)
{
    // Layer 0 takes the value up to 94 and layer 1 the rest. On side 0 the right ends are fixed,
    // so x0 is 135 - layer 0 and x1 is 229 - the whole value. A hit of 20 from 188 leaves 168:
    // widths 94 and 74, x0 = 135 - 94 = 41, x1 = 229 - 168 = 61. Feedback goes out for a negative
    // amount and not for zero or a positive one.
    const struct {
        uint32_t side;
        int32_t vitality, amount;
        uint32_t seconds;
        int32_t after, layer0, layer1, x0, x1;
        size_t feedback;
    } cases[] = {
        {0, 188, -20, 30, 168, 94, 74, 41, 61, 1},
        {0, 10, -30, 30, 0, 0, 0, 135, 229, 1},  // clamped at 0
        {0, 94, 0, 30, 94, 94, 0, 41, 135, 0},   // exactly 94: layer 0 full, layer 1 empty
        {0, 95, -1, 30, 94, 94, 0, 41, 135, 1},
        {0, 50, -20, 0, 50, 50, 0, 85, 179, 1},  // seconds 0: unchanged, feedback all the same
        {0, 188, 20, 30, 208, 94, 114, 41, 21, 0},  // no upper clamp (guest fault)
        {1, 188, -20, 30, 168, 94, 74, 0x7777, 0x7777, 1},  // side 1 keeps its x
    };
    for (const auto& c : cases) {
        // Without this, calls_to(PAD_FEEDBACK)[0] below would still be the call of an earlier row.
        calls.clear();
        poke(TIMER_SECONDS, c.seconds);
        poke_half(record_of(c.side), static_cast<uint32_t>(c.vitality));
        run(GAUGE_STEP, {c.side, static_cast<uint32_t>(c.amount)});
        const std::string at = std::to_string(c.vitality) + "+" + std::to_string(c.amount);
        EXPECT_EQ(shalf(record_of(c.side)), c.after) << at;
        EXPECT_EQ(field(TILES_LAYER0, c.side, TILE_W), c.layer0) << at;
        EXPECT_EQ(field(TILES_LAYER1, c.side, TILE_W), c.layer1) << at;
        EXPECT_EQ(field(TILES_LAYER0, c.side, TILE_X), c.x0) << at;
        EXPECT_EQ(field(TILES_LAYER1, c.side, TILE_X), c.x1) << at;
        // An ASSERT, because the block below indexes the first call and must not run when there is
        // none.
        ASSERT_EQ(count(PAD_FEEDBACK), c.feedback) << at;
        if (c.feedback) {
            const Call f = calls_to(PAD_FEEDBACK)[0];
            EXPECT_EQ(f.a[0], PAD_0 + 0x34 * c.side);
            EXPECT_EQ(f.a[1], 1u);
            EXPECT_EQ(f.a[2], 250u);
            EXPECT_EQ(f.a[3], 250u);
        }
    }
}

TEST_F(GaugeBarsTest, GameModeThreeLeavesSideZeroAndRunsSideOneOnItsOwnHalf)
{
    poke_byte(GAME_MODE, 3);
    poke_half(SIDE1_SOLO_GAUGE, 120);
    snapshot_ram();
    // In this mode a hit on side 0 may change nothing except the routine's 48-byte stack frame.
    run(GAUGE_STEP, {0, static_cast<uint32_t>(-50)});
    expect_only_changed({{STACK - 48, 48}});

    // Only buffer 0 gets 187; buffer 1 still holds the 0x7777 marker, so field() fails unless the
    // routine copies x across.
    poke_half(tile(TILES_LAYER0, 1, 0) + TILE_X, 187);
    run(GAUGE_STEP, {1, static_cast<uint32_t>(-30)});
    EXPECT_EQ(shalf(SIDE1_SOLO_GAUGE), 90);
    EXPECT_EQ(shalf(SIDE1), 188) << "side 1's vitality stays";
    EXPECT_EQ(field(TILES_LAYER0, 1, TILE_W), 90);
    EXPECT_EQ(field(TILES_LAYER1, 1, TILE_W), 0);
    EXPECT_EQ(field(TILES_LAYER0, 1, TILE_X), 187) << "buffer 0's x copied";
    EXPECT_EQ(count(PAD_FEEDBACK), 0u);

    // 90 - 200 is negative and is clamped to 0, as for the ordinary vitality.
    run(GAUGE_STEP, {1, static_cast<uint32_t>(-200)});
    EXPECT_EQ(shalf(SIDE1_SOLO_GAUGE), 0);
}

TEST_F(GaugeBarsTest, TheLagBarRunsDownOnePointPerFrameAndBlinks)
{
    // The shown value starts 20 above the real one, so the bar needs 20 updates to catch up.
    poke_half(SHOWN_VALUES, 188);
    poke_half(SIDE0, 168);
    poke(FRAME_COUNTER, 1);
    run(LAG_UPDATE, {0});
    EXPECT_EQ(shalf(SHOWN_VALUES), 187);
    // The red byte is 255 on an odd frame count and 0 on an even one, which makes the blink. Frame
    // 1 is odd, and the loop below ends on frame 20.
    EXPECT_EQ(peek_byte(tile(TILES_LAG0, 0, 0) + TILE_R), 255u);
    EXPECT_EQ(peek_byte(tile(TILES_LAG0, 0, 1) + TILE_R), 255u);
    // 187 splits into 94 for layer 0 and 93 for layer 1.
    EXPECT_EQ(field(TILES_LAG1, 0, TILE_W), 93);
    EXPECT_EQ(field(TILES_LAG0, 0, TILE_W), 94);
    EXPECT_EQ(field(TILES_LAG1, 0, TILE_X), 229 - 187);
    uint32_t frames = 1;
    // frames starts at 1 for the update already made above. The bound of 100 ends the loop if the
    // shown value never arrives.
    for (; shalf(SHOWN_VALUES) != 168 && frames < 100; ++frames) {
        poke(FRAME_COUNTER, frames + 1);
        run(LAG_UPDATE, {0});
    }
    EXPECT_EQ(frames, 20u);
    EXPECT_EQ(peek_byte(tile(TILES_LAG0, 0, 0) + TILE_R), 0u) << "even frame";

    snapshot_ram();
    // With the shown value equal to the vitality, the update writes no tile at all, not even the
    // blink colour.
    run(LAG_UPDATE, {0});
    expect_only_changed({{STACK - 40, 40}});
}

TEST_F(GaugeBarsTest, BelowNinetyFourTheLagUsesLayerZero)
{
    // After one update, 50 becomes 49 and just layer 0's x moves, to 135 - 49 = 86. 95 becomes 94,
    // so layer 1 is empty and just its own x moves, to 229 - 94 = 135. Side 1 keeps both x values,
    // because its bars shrink from the other end.
    const struct {
        uint32_t side;
        int32_t shown, x0, x1;
    } cases[] = {{0, 50, 135 - 49, 0x7777}, {1, 50, 0x7777, 0x7777}, {0, 95, 0x7777, 229 - 94}};
    for (const auto& c : cases) {
        // The marker is put back for each row, since the first and last rows use the same side 0
        // tiles.
        for (uint32_t group : {TILES_LAG0, TILES_LAG1})
            for (uint32_t b = 0; b < 2; ++b)
                poke_half(tile(group, c.side, b) + TILE_X, 0x7777);
        poke_half(SHOWN_VALUES + 2 * c.side, static_cast<uint32_t>(c.shown));
        // A target of 0 makes every row drop by exactly one.
        poke_half(record_of(c.side), 0);
        run(LAG_UPDATE, {c.side});
        const int32_t s = c.shown - 1;
        EXPECT_EQ(field(TILES_LAG1, c.side, TILE_W), s >= 94 ? s - 94 : 0);
        EXPECT_EQ(field(TILES_LAG0, c.side, TILE_W), s >= 94 ? 94 : s);
        EXPECT_EQ(field(TILES_LAG0, c.side, TILE_X), c.x0) << c.side << " " << c.shown;
        EXPECT_EQ(field(TILES_LAG1, c.side, TILE_X), c.x1) << c.side << " " << c.shown;
    }
}

TEST_F(GaugeBarsTest, InGameModeThreeSideOneFollowsItsOwnHalf)
{
    poke_byte(GAME_MODE, 3);
    // The solo half equals the shown value while the vitality is 0, so following the wrong one
    // would lower the bar to 99 and break the check.
    poke_half(SIDE1_SOLO_GAUGE, 100);
    poke_half(SHOWN_VALUES + 2, 100);
    poke_half(SIDE1, 0);
    snapshot_ram();
    run(LAG_UPDATE, {1});
    expect_only_changed({{STACK - 40, 40}});
    poke_half(SHOWN_VALUES, 100);
    poke_half(SIDE0, 99);
    run(LAG_UPDATE, {0});
    EXPECT_EQ(shalf(SHOWN_VALUES), 99) << "side 0 follows its vitality";
}

TEST_F(GaugeBarsTest, TheShownValueTest)
{
    // Just an exact zero counts as empty; 0xFFFF and 0x10000 - 188 are negative as signed halves
    // and still give 0.
    const struct {
        uint32_t value, result;
    } cases[] = {{0, 1}, {5, 0}, {0xFFFF, 0}, {0x10000 - 188, 0}};
    for (const auto& c : cases) {
        poke_half(SHOWN_VALUES + 2, c.value);
        EXPECT_EQ(run(SHOWN_EMPTY, {1}), c.result) << c.value;
    }
}

TEST_F(GaugeBarsTest, TheRefillRebuildsSideOnesEightTiles)
{
    // Writes just the length and code bytes, so the other tile fields checked below must come from
    // the refill itself.
    stub(MAKE_TILE, {[](CPUState& c) {
                         poke_byte(c.gpr[psx::A0] + 3, 3);
                         poke_byte(c.gpr[psx::A0] + 7, 0x60);
                     },
                     {},
                     {},
                     false});
    poke_half(SIDE1_SOLO_GAUGE, 3);
    poke_half(SIDE1, 17);
    snapshot_ram();
    run(REFILL_SIDE1);
    EXPECT_EQ(shalf(SIDE1_SOLO_GAUGE), 188);
    EXPECT_EQ(shalf(SHOWN_VALUES + 2), 188);
    EXPECT_EQ(shalf(SIDE1), 17);
    std::vector<uint32_t> made;
    for (const Call& c : calls_to(MAKE_TILE))
        made.push_back(c.a[0]);
    std::vector<uint32_t> order;
    // The buffer is the outer loop: all four groups for buffer 0, then the same four for buffer 1.
    for (uint32_t b = 0; b < 2; ++b)
        for (uint32_t group : {TILES_LAYER0, TILES_LAG1, TILES_LAG0, TILES_LAYER1})
            order.push_back(tile(group, 1, b));
    EXPECT_EQ(made, order);
    const struct {
        uint32_t group, r, g, b;
    } colours[] = {{TILES_LAYER0, 255, 255, 0}, {TILES_LAG1, 255, 0, 0}, {TILES_LAG0, 255, 0, 0}, {TILES_LAYER1, 0, 255, 0}};
    for (const auto& c : colours)
        for (uint32_t b = 0; b < 2; ++b) {
            const uint32_t t = tile(c.group, 1, b);
            // Red is the lowest byte and the packet code the highest, so 255, 255, 0 gives
            // 0x6000FFFF. The code survives only if the colour is written as separate bytes or
            // merged with it.
            EXPECT_EQ(peek(t + TILE_R), c.r | c.g << 8 | c.b << 16 | 0x60u << 24) << std::hex << t;
            EXPECT_EQ(peek_byte(t + 3), 3u);
            EXPECT_EQ(peek_half(t + TILE_X), 187u);
            EXPECT_EQ(peek_half(t + TILE_Y), 35u);
            EXPECT_EQ(peek_half(t + TILE_W), 94u);
            EXPECT_EQ(peek_half(t + TILE_H), 8u);
        }
    // Each 0x20 range covers side 1 in both buffers, so a write to a side 0 tile would be
    // reported.
    std::initializer_list<std::pair<uint32_t, uint32_t>> changed = {
        {SIDE1_SOLO_GAUGE, 2}, {SHOWN_VALUES + 2, 2}, {STACK - 56, 56},
        {tile(TILES_LAYER0, 1, 0), 0x20}, {tile(TILES_LAYER1, 1, 0), 0x20},
        {tile(TILES_LAG1, 1, 0), 0x20}, {tile(TILES_LAG0, 1, 0), 0x20}};
    expect_only_changed(changed);
    (void)TILE_G;
    (void)TILE_B;
}

} // namespace
