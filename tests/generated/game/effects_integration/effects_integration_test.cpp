// The overlay graphics and the curtain over the SDK's packet routines, the keyed-record look-up
// and the interpolation, all through the dispatch table: frames run by a stand-in flip that
// toggles the buffer index and counts the frame, with each frame's ordering-table entries
// emptied first. The match byte setter, sounds, screen effects, object creation, random numbers
// and the quad rotation are stubbed by address.
#include "generated/game/effects/effects_rig.h"

#include <algorithm>
#include <vector>

namespace {

using namespace effects_rig;

constexpr uint32_t KEYED_TABLE = 0x80091070;
constexpr uint32_t INPUT_0 = 0x80088DE0, INPUT_1 = 0x80088F08;

class EffectsIntegrationTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // the real SDK packet routines, key look-up and interpolation serve these
        for (uint32_t a : {INIT_FLAT_QUAD, INIT_TEXTURED_QUAD, INIT_FREE_RECT, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE,
                           TEXTURE_PAGE, DRAW_MODE_PACKET, LINK_PACKET, FIND_KEY, INTERPOLATE})
            unstub(a);
        const uint32_t keys[] = {0x55, 0x56, 0x57, 0x58, 0x59, 0x7E, 0x80};
        for (uint32_t i = 0; i < 64; ++i) {
            poke(KEYED_TABLE + 8 * i, i < 7 ? keys[i] : 0xFFFFFFFF);
            poke_half(KEYED_TABLE + 8 * i + 4, i < 7 ? clut_of(keys[i]) : 0xFFFF);
        }
        plant_table(PHASE_TABLE_B, {BANNER_B_PHASE_0, BANNER_B_PHASE_1, BANNER_B_PHASE_2, BANNER_B_PHASE_3,
                                    BANNER_B_PHASE_4},
                    {0, 1, 2, 3, 4});
        plant_table(PHASE_TABLE_CURTAIN, {CURTAIN_RISE_OUTER, CURTAIN_RISE_INNER, CURTAIN_CLOSED, CURTAIN_DRAW_ONLY},
                    {0, 1, 2, 3, 3});
        plant_table(PHASE_TABLE_COVER, {COVER_WIPE, COVER_DARKEN, COVER_DONE, COVER_DRAW_ONLY}, {0, 1, 2, 3, 3});
        poke(FRAME_COUNT, 100);
        poke(BUFFER_INDEX, 0);
        cycle_budget = 50000000;
    }

    // The frame's ordering-table entries emptied, the step run, then the stand-in flip.
    uint32_t frame(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        const uint32_t b = peek(BUFFER_INDEX);
        for (uint32_t n : {20u, 31u})
            poke(ot_entry(b, n), OT_END);
        const uint32_t result = run(entry, args);
        last_lists = {walk(ot_entry(b, 20)), walk(ot_entry(b, 31))};
        poke(BUFFER_INDEX, b ^ 1);
        poke(FRAME_COUNT, peek(FRAME_COUNT) + 1);
        return result;
    }

    // Frames until the step returns 1 (0 when it never does within limit).
    uint32_t frames_to_one(uint32_t entry, uint32_t limit, std::initializer_list<uint32_t> args = {})
    {
        for (uint32_t n = 1; n <= limit; ++n)
            if (frame(entry, args) == 1)
                return n;
        return 0;
    }

    std::vector<std::vector<uint32_t>> last_lists;
};

TEST_F(EffectsIntegrationTest, RoundStartGraphicsAThenB)
{
    randoms.assign(300, 7);
    run(BUILD_BANNER_A);
    EXPECT_EQ(peek_half(quad(0) + 0x0E), clut_of(0x59));
    EXPECT_EQ(peek(draw_mode(1) + 4), 0xE100002Cu);
    uint32_t sparks_expected = 0;
    for (uint32_t n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        const uint32_t f = peek(FRAME_COUNT);
        EXPECT_EQ(frame(BANNER_A_STEP_ENTRY), n == 60 ? 1u : 0u);
        EXPECT_EQ(last_lists[0].size(), n <= 27 ? 11u : 1u);
        if (n >= 28 && f % 6 == 0)
            ++sparks_expected;
    }
    EXPECT_EQ(created.size(), sparks_expected);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0x25});
    EXPECT_EQ(peek_byte(quad(0) + 7), 0x2Cu);
    EXPECT_EQ(peek_byte(quad(1) + 7), 0x2Cu);

    // the sequence builds A again, then B, and runs B to its end
    run(BUILD_BANNER_A);
    run(BUILD_BANNER_B);
    calls.clear();
    EXPECT_EQ(peek_half(quad(1) + 0x0E), clut_of(0x55));
    EXPECT_EQ(frames_to_one(BANNER_B_STEP_ENTRY, 100), 81u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x27, 0x21}));
    EXPECT_EQ(count(SCREEN_EFFECT), 33u);
    EXPECT_EQ(count(ROTATE_QUAD), 80u);
    EXPECT_TRUE(last_lists[0].empty());
    // the last drawn frame (80) went to buffer 1: scale -4, a tiny inverted quad
    EXPECT_GT(half_at(quad(1) + 0x08), half_at(quad(1) + 0x10));
    EXPECT_LE(half_at(quad(1) + 0x08) - half_at(quad(1) + 0x10), 4);
    EXPECT_EQ(frame(BANNER_B_STEP_ENTRY), 1u);
}

TEST_F(EffectsIntegrationTest, CurtainRiseThenCoverAndReveal)
{
    run(BUILD_CURTAIN);
    EXPECT_EQ(peek(draw_mode(0) + 4), 0xE1000040u);
    EXPECT_EQ(peek(CURTAIN_LEFT + 4), 0x2B0A0A0Au);
    EXPECT_EQ(frames_to_one(CURTAIN_STEP, 100), 63u);
    EXPECT_EQ(last_lists[1].size(), 3u);

    run(BUILD_CURTAIN);
    run(RESET_CURTAIN);
    EXPECT_EQ(frames_to_one(CURTAIN_COVER, 200, {INPUT_0, INPUT_1}), 82u);
    const uint32_t last = peek(BUFFER_INDEX) ^ 1;
    EXPECT_EQ(last_lists[1], (std::vector<uint32_t>{draw_mode(last), CURTAIN_LEFT + CURTAIN_BYTES * last}));
    // the darken phase ended with 255 in one copy and 250 in the other
    std::vector<uint32_t> shades = {peek_byte(CURTAIN_LEFT + 4), peek_byte(CURTAIN_LEFT + CURTAIN_BYTES + 4)};
    std::sort(shades.begin(), shades.end());
    EXPECT_EQ(shades, (std::vector<uint32_t>{250, 255}));

    run(CURTAIN_FULL_COVER);
    poke_half(INPUT_0 + 6, 0x20);
    EXPECT_EQ(frames_to_one(CURTAIN_REVEAL, 200, {INPUT_0, INPUT_1}), 63u);
    EXPECT_EQ(half_at(GP + GP_CORNERS), 336);
    EXPECT_EQ(peek_byte(GP + GP_DE_PHASE), 2u);
}

TEST_F(EffectsIntegrationTest, RoundEndGraphicsCThenDThenE)
{
    plant_table(PHASE_TABLE_C,
                {BANNER_C_PHASE_0, BANNER_C_PHASE_1, BANNER_C_PHASE_2, BANNER_C_PHASE_3, BANNER_C_PHASE_4},
                {0, 1, 2, 3, 4});
    plant_table(PHASE_TABLE_D,
                {BANNER_D_PHASE_0, BANNER_D_PHASE_1, BANNER_D_PHASE_2, BANNER_D_PHASE_3, BANNER_D_PHASE_4},
                {0, 1, 2, 3, 4});
    poke_byte(ROUND_WINNER, 1);
    poke_half(0x80089030 + 0xFC + 0x5C, 5);
    run(BUILD_BANNER_C);
    EXPECT_EQ(frames_to_one(BANNER_C_STEP_ENTRY, 100), 78u);

    run(BUILD_BANNER_D);
    EXPECT_EQ(peek_half(BANNER_DE_P + 0x0E), clut_of(0x80));
    EXPECT_EQ(peek_half(BANNER_DE_Q + QUAD_BYTES + 0x16), 0x31u);
    EXPECT_EQ(peek_byte(BANNER_DE_Q + 7), 0x2Eu);
    calls.clear();
    EXPECT_EQ(frames_to_one(BANNER_D_STEP_ENTRY, 200), 158u);
    const uint32_t last = peek(BUFFER_INDEX) ^ 1;
    EXPECT_EQ(last_lists[0], (std::vector<uint32_t>{BANNER_DE_Q + QUAD_BYTES * last, BANNER_DE_P + QUAD_BYTES * last}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x2B, 9}));
    EXPECT_EQ(calls_to(PLAY_SOUND)[1].a[0], 0u); // winner byte 1
    EXPECT_EQ(frame(BANNER_D_STEP_ENTRY), 1u);

    // the sequence builds D and at once E over the same state, then runs E
    run(BUILD_BANNER_D);
    run(BUILD_BANNER_E);
    EXPECT_EQ(frames_to_one(BANNER_E_STEP_ENTRY, 100), 32u);
}

TEST_F(EffectsIntegrationTest, MatchEffectsRunTheirFrames)
{
    for (uint32_t a : {INIT_FLAT_TRIANGLE, INIT_SPRITE_8, INIT_TILE_8, LINK_AT_ENTRY})
        unstub(a);
    run(BUILD_BURST);
    run(BUILD_SPARKS);
    run(BUILD_RINGS);
    run(BUILD_SWEEP);
    run(RESET_SPARKS);
    EXPECT_EQ(peek(SPARK_SPRITES + 0xC), (clut_of(0x7E) << 16) | 0x68F8u);
    stub(ARCTANGENT, {{}, {0}, {}, false});
    randoms.assign(200, 5);
    run(START_BURST, {0x8000, 0x6000});
    run(START_SPARKS, {0, 0x8000, 0x6000});
    run(START_RING, {0x8000, 0x4000});
    run(START_SWEEP, {0x4000, 0x3000, 19});
    std::vector<uint32_t> drawn(4, 0); // sparks, rings, burst, sweep
    for (uint32_t n = 1; n <= 50; ++n) {
        const uint32_t b = peek(BUFFER_INDEX);
        for (uint32_t e : {19u, 20u, 22u})
            poke(ot_entry(b, e), OT_END);
        run(STEP_SPARKS);
        const size_t sparks = walk(ot_entry(b, 20)).size();
        run(DRAW_RINGS);
        const size_t rings = walk(ot_entry(b, 20)).size() - sparks;
        run(DRAW_BURST);
        run(SWEEP_STEP_ENTRY);
        drawn[0] += sparks == 25;
        drawn[1] += rings == 9;
        drawn[2] += walk(ot_entry(b, 22)).size() == 9;
        drawn[3] += walk(ot_entry(b, 19)).size() == 1;
        poke(BUFFER_INDEX, b ^ 1);
        poke(FRAME_COUNT, peek(FRAME_COUNT) + 1);
    }
    EXPECT_EQ(drawn, (std::vector<uint32_t>{45, 30, 30, 5}));
    EXPECT_EQ(peek_byte(RING_TILES + 96 + 7), 0x72u); // ring 1's tiles: semi-transparent tiles
    EXPECT_EQ(peek_byte(BURST_TRIANGLES + 7), 0x23u);
}

} // namespace
