/*
 * Tests a banner drawn as a single quad that shrinks to normal size, flashes, holds still and then
 * spins away to nothing. Each step picks the code for the current phase from a table in memory,
 * lets it change SCALE, BRIGHTNESS, HOLD or ANGLE, then recomputes the corners and links the
 * current buffer's quad. The quads are shared with the banner A build, which has to run before the
 * banner B build. The fixture plants the phase table and does that first build.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t PHASE_ENTRIES[] = {BANNER_B_PHASE_0, BANNER_B_PHASE_1, BANNER_B_PHASE_2, BANNER_B_PHASE_3,
                                      BANNER_B_PHASE_4};

class BannerBTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        plant_table({0, 1, 2, 3, 4});
        // The B build rewrites the quads without initialising them, so A's build must come first
        // to give them their packet length of 9.
        run(BUILD_BANNER_A);
        calls.clear();
    }

    // Table slot k holds the code of phase order[k].
    void plant_table(std::initializer_list<int> order)
    {
        uint32_t k = 0;
        for (int p : order)
            text_word(PHASE_TABLE_B + 4 * k++, PHASE_ENTRIES[p]);
    }

    void build()
    {
        run(BUILD_BANNER_B);
        calls.clear();
    }

    uint32_t step() { return run(BANNER_B_STEP_ENTRY); }

    // Signed halves are needed because a large quad reaches past the screen: at scale 640 the left
    // edge lies near 160 - 70 * 640 / 256 = -15.
    struct Corners {
        int16_t x[4], y[4];
    };
    static Corners corners(uint32_t b)
    {
        Corners c{};
        for (uint32_t v = 0; v < 4; ++v) {
            c.x[v] = half_at(quad(b) + 8 + 8 * v);
            c.y[v] = half_at(quad(b) + 0xA + 8 * v);
        }
        return c;
    }
};

TEST_F(BannerBTest, BuildSetsStateAndRewritesBothQuads)
{
    poke_byte(FIGHT_ACTIVE, 1);
    poke_byte(SOUND_ONCE, 1);
    poke(ANGLE, 77);
    snapshot_ram();
    EXPECT_EQ(run(BUILD_BANNER_B), 0u);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(peek(SCALE), 640u);
    EXPECT_EQ(peek_half(BRIGHTNESS), 127u);
    EXPECT_EQ(peek_half(B_PHASE), 0u);
    EXPECT_EQ(peek_half(HOLD), 10u);
    EXPECT_EQ(peek(ANGLE), 0u);
    EXPECT_EQ(peek_byte(SOUND_ONCE), 0u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const uint32_t q = quad(b);
        EXPECT_EQ(peek(q + 4), 0x2E7F7F7Fu);
        EXPECT_EQ(peek_byte(q + 3), 9u); // A's header kept
        // The build leaves a full-screen rectangle here; a drawing step replaces it with corners
        // worked out from SCALE.
        const int16_t xs[] = {0, 320, 0, 320}, ys[] = {0, 0, 240, 240};
        const uint32_t us[] = {0, 138, 0, 138}, vs[] = {0, 0, 57, 57};
        const Corners c = corners(b);
        for (uint32_t v = 0; v < 4; ++v) {
            EXPECT_EQ(c.x[v], xs[v]);
            EXPECT_EQ(c.y[v], ys[v]);
            EXPECT_EQ(peek_byte(q + 0xC + 8 * v), us[v]);
            EXPECT_EQ(peek_byte(q + 0xD + 8 * v), vs[v]);
        }
        EXPECT_EQ(peek_half(q + 0x0E), clut_of(0x55));
        EXPECT_EQ(peek_half(q + 0x16), 0x2Cu);
    }
    std::vector<uint32_t> want = {SET_FIGHT_ACTIVE};
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {FIND_KEY, TEXTURE_PAGE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE});
    EXPECT_EQ(order(), want);
    EXPECT_EQ(calls_to(TEXTURE_PAGE)[0].a[2], 0x300u);
    expect_only_changed({{FIGHT_ACTIVE, 1},
                         {BRIGHTNESS, 16},
                         {SOUND_ONCE, 1},
                         {CENTRE_QUADS, 2 * QUAD_BYTES},
                         {STACK - 0x30, 0x30}});
}

// Phases 0 to 3 end on steps 33, 44, 57 and 67. Phase 4 draws up to step 80 and reports finished
// from 81 on.
TEST_F(BannerBTest, FullTimeline)
{
    build();
    std::vector<uint32_t> results, sound_steps;
    for (uint32_t n = 1; n <= 82; ++n) {
        SCOPED_TRACE(n);
        poke(ot_entry(0, 20), OT_END);
        calls.clear();
        results.push_back(step());
        const int32_t scale = static_cast<int32_t>(peek(SCALE));
        if (!sounds().empty())
            sound_steps.push_back(n);
        EXPECT_EQ(count(SCREEN_EFFECT), n <= 33 ? 1u : 0u);
        if (n <= 32) {
            EXPECT_EQ(scale, 640 - 12 * static_cast<int32_t>(n));
            EXPECT_EQ(peek_byte(quad(0) + 7), 0x2Eu);
        } else if (n == 33) {
            // Another 12 off would give 244, so the scale is held at 256, where the quad measures
            // 140 by 59. Both buffers turn opaque in the same step, because later steps may draw
            // either one.
            EXPECT_EQ(scale, 256);
            EXPECT_EQ(peek_byte(quad(0) + 7), 0x2Cu);
            EXPECT_EQ(peek_byte(quad(1) + 7), 0x2Cu);
            EXPECT_EQ(peek_half(B_PHASE), 1u);
            const Corners c = corners(0);
            EXPECT_EQ((std::vector<int16_t>{c.x[0], c.x[1], c.x[2], c.x[3], c.y[0], c.y[1], c.y[2], c.y[3]}),
                      (std::vector<int16_t>{90, 230, 90, 230, 90, 90, 149, 149}));
        } else if (n <= 44) {
            // Brightness climbs by 12 to 247 on step 43; the next addition passes 255, is capped
            // and ends the phase.
            EXPECT_EQ(peek_half(BRIGHTNESS), n == 44 ? 255u : 127 + 12 * (n - 33));
            EXPECT_EQ(peek_byte(quad(0) + 4), peek_half(BRIGHTNESS) & 0xFF);
        } else if (n <= 57) {
            // Brightness falls by 10 to 135 on step 56, and the next subtraction is stopped at
            // 127.
            EXPECT_EQ(peek_half(BRIGHTNESS), n == 57 ? 127u : 255 - 10 * (n - 44));
            EXPECT_EQ(peek_byte(quad(0) + 4), peek_half(BRIGHTNESS) & 0xFF);
            EXPECT_EQ(peek_byte(quad(1) + 4), peek_half(BRIGHTNESS) & 0xFF);
        } else if (n <= 67) {
            // The counter is put back to 1 when the hold ends, because 0 marks a quad that is no
            // longer drawn.
            EXPECT_EQ(peek_half(HOLD), n == 67 ? 1u : 67 - n);
            EXPECT_EQ(peek(ANGLE), 0u);
        } else if (n <= 80) {
            // Thirteen steps of 20 bring the scale to 256 - 260 = -4 on step 80, which still
            // draws. Step 81 clears HOLD, returns 1 and leaves the scale alone.
            EXPECT_EQ(scale, 256 - 20 * static_cast<int32_t>(n - 67));
            EXPECT_EQ(peek(ANGLE), 256 * (n - 67));
            ASSERT_EQ(count(ROTATE_QUAD), 1u);
            EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[1], 256 * (n - 67));
        }
        const bool drawn = n <= 80;
        EXPECT_EQ(walk(ot_entry(0, 20)).size(), drawn ? 1u : 0u);
        // Eight interpolations are the x and y of four corners.
        EXPECT_EQ(count(INTERPOLATE), drawn ? 8u : 0u);
    }
    for (uint32_t n = 1; n <= 82; ++n)
        EXPECT_EQ(results[n - 1], n >= 81 ? 1u : 0u) << n;
    EXPECT_EQ(sound_steps, (std::vector<uint32_t>{34, 45}));
    EXPECT_EQ(peek_half(HOLD), 0u);
    EXPECT_EQ(static_cast<int32_t>(peek(SCALE)), -4);
    EXPECT_EQ(peek_half(B_PHASE), 4u);
}

TEST_F(BannerBTest, SoundsInOrderAndTheSoundOnceByte)
{
    build();
    std::vector<uint32_t> all;
    for (int n = 1; n <= 60; ++n) {
        calls.clear();
        step();
        for (uint32_t id : sounds())
            all.push_back(id);
        if (n == 34) {
            EXPECT_EQ(peek_byte(SOUND_ONCE), 1u);
        }
        // The end of phase 1 clears the byte set on step 34. That lets phase 2 play its own sound
        // on step 45.
        if (n == 44) {
            EXPECT_EQ(peek_byte(SOUND_ONCE), 0u);
        }
    }
    EXPECT_EQ(all, (std::vector<uint32_t>{0x27, 0x21}));
    EXPECT_EQ(peek_byte(SOUND_ONCE), 1u);
    for (const Call& c : calls_to(PLAY_SOUND))
        EXPECT_EQ((std::vector<uint32_t>{c.a[0], c.a[1], c.a[3]}), (std::vector<uint32_t>{3, 2, 0x40}));
}

TEST_F(BannerBTest, CornersAtScaleZeroMeetInTheCentre)
{
    build();
    poke_half(B_PHASE, 4);
    // This step takes the scale from 20 to 0. It still draws and does not yet report finished.
    poke(SCALE, 20);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek(SCALE), 0u);
    const Corners c = corners(0);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(c.x[v], 160);
        EXPECT_EQ(c.y[v], 120);
    }
}


class BannerBOddPhaseTest : public BannerBTest, public ::testing::WithParamInterface<uint32_t> {};

// Phase numbers outside 0 to 4 run no phase code, including 0xFFFF and 0x8000, which are negative
// as signed halves. The corners are still recomputed and the quad linked.
TEST_P(BannerBOddPhaseTest, ChangesNothingAndStillDraws)
{
    build();
    poke_half(B_PHASE, GetParam());
    poke(BUFFER_INDEX, 1);
    snapshot_ram();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(count(SCREEN_EFFECT), 0u);
    EXPECT_EQ(count(INTERPOLATE), 8u);
    EXPECT_EQ(walk(ot_entry(1, 20)), std::vector<uint32_t>{quad(1)});
    // The ranges cover the link word and the four vertices but skip offset 4, so colour and opcode
    // must stay as they were.
    expect_only_changed({{quad(1), 4}, {quad(1) + 8, 0x20}, {ot_entry(1, 20), 4}, {STACK - 0x20, 0x20}});
    // and with the hold counter 0 nothing is drawn
    poke_half(HOLD, 0);
    calls.clear();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(count(INTERPOLATE), 0u);
}

INSTANTIATE_TEST_SUITE_P(Phases, BannerBOddPhaseTest, ::testing::Values(5u, 6u, 0xFFFFu, 0x8000u));

TEST_F(BannerBTest, PhaseCodeComesFromTheTableAtEachStep)
{
    build();
    // With slots 0 and 3 swapped, phase number 0 counts HOLD from 10 to 9 and leaves the scale
    // alone.
    plant_table({3, 1, 2, 0, 4}); // slot 0 holds the hold code
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_half(HOLD), 9u);
    EXPECT_EQ(peek(SCALE), 640u);
    EXPECT_EQ(count(SCREEN_EFFECT), 0u);
    // The address is fetched afresh on each step, so restoring the table takes effect at once: 640
    // - 12 = 628.
    plant_table({0, 1, 2, 3, 4});
    step();
    EXPECT_EQ(peek(SCALE), 628u);
    EXPECT_EQ(count(SCREEN_EFFECT), 1u);
}

TEST_F(BannerBTest, BrightnessEdges)
{
    build();
    poke_half(B_PHASE, 1);
    poke_half(BRIGHTNESS, 247);
    step();
    EXPECT_EQ(peek_half(BRIGHTNESS), 255u); // 259 becomes 255
    EXPECT_EQ(peek_half(B_PHASE), 2u);
    poke_half(BRIGHTNESS, 135);
    step();
    EXPECT_EQ(peek_half(BRIGHTNESS), 127u); // 125 becomes 127
    EXPECT_EQ(peek_half(B_PHASE), 3u);
    // The step before moved on to phase 3, so phase 2 is set again by hand. The phase ends below
    // 127, not at it, which puts its end one step later here.
    poke_half(BRIGHTNESS, 137);
    poke_half(B_PHASE, 2);
    step();
    EXPECT_EQ(peek_half(BRIGHTNESS), 127u); // exactly 127 stays in phase 2
    EXPECT_EQ(peek_half(B_PHASE), 2u);
}

// With buffer 1 selected, the ordering table entry, the linked packet and the rotated quad must
// all belong to that buffer.
TEST_F(BannerBTest, TheStepEntryPassesBufferAndSignedPhase)
{
    build();
    poke(BUFFER_INDEX, 1);
    step();
    EXPECT_EQ(calls_to(INTERPOLATE).size(), 8u);
    EXPECT_EQ(calls_to(LINK_PACKET)[0].a[0], ot_entry(1, 20));
    EXPECT_EQ(calls_to(LINK_PACKET)[0].a[1], quad(1));
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[0], quad(1));
}

} // namespace
