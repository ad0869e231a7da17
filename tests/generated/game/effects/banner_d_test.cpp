/*
 * Tests a banner of two quads per buffer: P unrolls from the left while a wide semi-transparent Q
 * sweeps across, then Q shrinks onto P, P flashes, and P grows while fading out. The build takes
 * the texture from the type of the winner's object, so ROUND_WINNER and that object have to be in
 * place before it. Each step runs the code that a table gives for DE_PHASE, then links both quads
 * of the current buffer. The long timeline test keeps its own model of zoom, brightness, width and
 * sweep and compares it with memory after each call.
 */
#include "effects_rig.h"

#include <algorithm>
#include <array>

namespace {

using namespace effects_rig;

// DE_COUNT has two uses: it counts calls in phase 0 and holds the brightness in later phases.
constexpr uint32_t DE_PHASE = GP + GP_DE_PHASE, DE_LEFT = GP + GP_DE_LEFT, DE_WIDTH = GP + GP_DE_WIDTH,
                   DE_COUNT = GP + GP_DE_COUNT, DE_ZOOM = GP + GP_DE_ZOOM, DE_SWEEP = GP + GP_DE_SWEEP;
constexpr uint32_t OBJECTS = 0x80089030;

constexpr uint32_t p_of(uint32_t b) { return BANNER_DE_P + QUAD_BYTES * b; }
constexpr uint32_t q_of(uint32_t b) { return BANNER_DE_Q + QUAD_BYTES * b; }

using Coords = std::array<int16_t, 8>; // x0, y0, x1, y1, x2, y2, x3, y3

// Coordinates come back as x, y pairs for each vertex, read as signed halves because swept and
// zoomed corners can be negative.
Coords coords(uint32_t p)
{
    Coords c{};
    for (uint32_t v = 0; v < 4; ++v) {
        c[2 * v] = half_at(p + 8 + 8 * v);
        c[2 * v + 1] = half_at(p + 0xA + 8 * v);
    }
    return c;
}

// Scales the distance from centre c to edge e by t / 256. Rounding works on the size of the
// distance, so both sides of the centre round alike. For c 102, e 16 and t 504 the distance 86
// becomes 169 and the result is -67; at t 256 the edge comes back unchanged.
int16_t toward(int32_t c, int32_t e, int32_t t)
{
    const int32_t d = static_cast<int16_t>(e) - c, s = d >= 0 ? 1 : -1;
    return static_cast<int16_t>(c + s * ((s * d * 256 * t + 0x8000) >> 16));
}

class BannerDTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        table({0, 1, 2, 3, 4});
    }

    void table(std::initializer_list<int> order)
    {
        plant_table(PHASE_TABLE_D,
                    {BANNER_D_PHASE_0, BANNER_D_PHASE_1, BANNER_D_PHASE_2, BANNER_D_PHASE_3, BANNER_D_PHASE_4},
                    order);
    }

    void build()
    {
        run(BUILD_BANNER_D);
        calls.clear();
    }

    uint32_t step(uint32_t b)
    {
        // The buffer index has to be set before the run, as it decides which packets are written.
        // Emptying the entry and the log leaves just this step's links and calls to examine.
        poke(BUFFER_INDEX, b);
        poke(ot_entry(b, 20), OT_END);
        calls.clear();
        return run(BANNER_D_STEP_ENTRY);
    }
};

// A winner byte and object type, followed by the palette key, texture page and left and right
// texture columns they should lead to.
struct BuildCase {
    uint32_t winner, type, key, page, u0, u1;
};

class BannerDBuildTest : public BannerDTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BannerDBuildTest, StateAndBothBuffersFromTheWinnersType)
{
    const BuildCase c = GetParam();
    poke_byte(FIGHT_ACTIVE, 1);
    poke_byte(ROUND_WINNER, c.winner);
    // Objects are 0xFC bytes apart with the type at offset 0x5C, so winner 2 reads OBJECTS + 0x1F8
    // + 0x5C. Type 5 has its own texture; types 0 and 4 share the other.
    poke_half(OBJECTS + 0xFC * (c.winner & 0xFF) + 0x5C, c.type);
    // Sixteen bytes, starting one before DE_PHASE, get a filler value, so zeroes found there later
    // were written by the build.
    for (uint32_t a = DE_PHASE - 1; a < DE_PHASE + 0xF; ++a)
        poke_byte(a, 0x5A);
    snapshot_ram();
    run(BUILD_BANNER_D);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(peek_byte(SOUND_ONCE), 0u);
    EXPECT_EQ(peek_byte(DE_PHASE), 0u);
    // The expected values are left 16, top 100, width 0, count 0, zoom 512 and a sweep of -640
    // (0xFD80) with 0 in its upper half.
    EXPECT_EQ((std::vector<uint32_t>{peek_half(DE_LEFT), peek_half(DE_LEFT + 2), peek_half(DE_WIDTH),
                                     peek_half(DE_COUNT), peek_half(DE_ZOOM), peek_half(DE_SWEEP),
                                     peek_half(DE_SWEEP + 2)}),
              (std::vector<uint32_t>{16, 100, 0, 0, 512, 0xFD80, 0}));
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const uint32_t p = p_of(b);
        EXPECT_EQ(peek_byte(p + 3), 9u);
        EXPECT_EQ(peek(p + 4), 0x2C7F7F7Fu);
        EXPECT_EQ(coords(p), (Coords{16, 100, 16, 100, 16, 125, 16, 125}));
        EXPECT_EQ(peek(p + 0x0C), (clut_of(c.key) << 16) | 0xE000 | c.u0);
        EXPECT_EQ(peek(p + 0x14), (c.page << 16) | 0xE000 | c.u1);
        EXPECT_EQ(peek_half(p + 0x1C), 0xF800 | c.u0);
        EXPECT_EQ(peek_half(p + 0x24), 0xF800 | c.u1);
        // Q repeats P's ten words, except that its colour word has the semi-transparent bit
        // 0x02000000 added.
        for (uint32_t w = 0; w < 10; ++w)
            EXPECT_EQ(peek(q_of(b) + 4 * w), w == 1 ? peek(p + 4) | 0x02000000 : peek(p + 4 * w)) << w;
    }
    std::vector<uint32_t> want = {SET_FIGHT_ACTIVE, GET_ROUND_WINNER};
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {INIT_TEXTURED_QUAD, FIND_KEY, TEXTURE_PAGE, SET_SEMI_TRANSPARENT,
                                 SET_RAW_TEXTURE, SET_SEMI_TRANSPARENT});
    EXPECT_EQ(order(), want);
    const Call page = calls_to(TEXTURE_PAGE)[1];
    EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[3]}), (std::vector<uint32_t>{0, 1, 0x1E0}));
    EXPECT_EQ(calls_to(FIND_KEY)[1].a[1], 2u);
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[3].a[0], q_of(1));
    expect_only_changed({{FIGHT_ACTIVE, 1}, {SOUND_ONCE, 2}, {DE_LEFT, 14}, {BANNER_DE_P, 4 * QUAD_BYTES},
                         {STACK - 0x38, 0x38}});
}

INSTANTIATE_TEST_SUITE_P(Types, BannerDBuildTest,
                         ::testing::Values(BuildCase{0, 5, 0x80, 0x31, 80, 251}, BuildCase{1, 5, 0x80, 0x31, 80, 251},
                                           BuildCase{0, 4, 0x57, 0x32, 84, 255}, BuildCase{1, 0, 0x57, 0x32, 84, 255},
                                           // any winner byte reads the pool object with that index
                                           BuildCase{2, 5, 0x80, 0x31, 80, 251}));

TEST_F(BannerDTest, FullTimelineReturnsOneOnCall158)
{
    poke_byte(ROUND_WINNER, 0);
    build();
    int32_t t = 512, bright = 0, width = 0, sweep = -640;
    std::vector<uint32_t> ones, phase_ends;
    for (uint32_t n = 1; n <= 158; ++n) {
        SCOPED_TRACE(n);
        // Buffers alternate as they would on screen. The phase is read before the step, so
        // phase_ends records the call that changed it.
        const uint32_t b = n & 1, phase = peek_byte(DE_PHASE);
        if (step(b) == 1)
            ones.push_back(n);
        if (peek_byte(DE_PHASE) != phase)
            phase_ends.push_back(n);
        // Q comes first in the list and is drawn first, which puts P on top of it.
        EXPECT_EQ(walk(ot_entry(b, 20)), (std::vector<uint32_t>{q_of(b), p_of(b)}));
        const Coords p = coords(p_of(b)), q = coords(q_of(b));
        const uint32_t rgb = peek(p_of(b) + 4) & 0xFFFFFF;
        if (n <= 48) {
            sweep += 24;
            // The width reaches 172 on call 43 and stays there. The sweep goes on to -640 + 24 *
            // 48 = 512 on call 48.
            width = std::min(width + 4, 172);
            const int16_t s = static_cast<int16_t>(sweep), s2 = static_cast<int16_t>(sweep + 640);
            EXPECT_EQ(q, (Coords{s, 100, s2, 100, s, 210, s2, 210}));
            EXPECT_EQ(p, (Coords{16, 100, int16_t(16 + width), 100, 16, 125, int16_t(16 + width), 125}));
            EXPECT_EQ(sounds(), n == 1 ? std::vector<uint32_t>{0x2B}
                                : n == 15 ? std::vector<uint32_t>{9} : std::vector<uint32_t>{});
        } else if (n <= 81) {
            // The zoom needs 32 calls of 8 to come down to 256. One further call, 81, sees it
            // there, sets the brightness to 255 and ends the phase.
            if (t <= 256) {
                t = 256;
                bright = 255;
            } else {
                t -= 8;
            }
            // The right edge is measured from the already zoomed x0, and the lower corners zoom x0
            // and x1 once more. Q therefore matches P's rectangle only when t is 256, where the
            // scaling changes nothing.
            const int16_t x0 = toward(102, 16, t), x1 = toward(102, x0 + 172, t);
            EXPECT_EQ(q, (Coords{x0, toward(112, 100, t), x1, toward(112, 100, t), toward(102, x0, t),
                                 toward(112, 125, t), toward(102, x1, t), toward(112, 125, t)}));
            EXPECT_EQ(p, (Coords{16, 100, 188, 100, 16, 125, 188, 125}));
        } else if (n <= 114) {
            // 255 - 4 * 32 = 127 on call 113 is the first value below 128. The next call puts the
            // brightness at 126, a multiple of 3 that the fade can take exactly to 0, and the zoom
            // at 255.
            if (bright < 128) {
                bright = 126;
                t = 255;
            } else {
                bright -= 4;
            }
            EXPECT_EQ(rgb, 0x010101u * static_cast<uint32_t>(bright));
        } else if (n <= 157) {
            // 42 calls of 3 bring 126 to 0 while the zoom grows to 255 + 4 * 42 = 423. Call 157
            // finds 0 and just ends the phase.
            if (bright != 0) {
                bright -= 3;
                t += 4;
            }
            EXPECT_EQ(peek_byte(p_of(b) + 7), 0x2Eu);
            // Q's corners are all at the origin, so it covers nothing although it is still linked.
            EXPECT_EQ(q, Coords{});
            EXPECT_EQ(rgb, 0x010101u * static_cast<uint32_t>(bright));
            const int16_t x0 = toward(160, 16, t), x1 = toward(160, 188, t), y0 = toward(120, 100, t),
                          y2 = toward(120, 125, t);
            EXPECT_EQ(p, (Coords{x0, y0, x1, y0, x0, y2, x1, y2}));
        } else {
            EXPECT_EQ(p, Coords{});
        }
        EXPECT_EQ(static_cast<int16_t>(peek_half(DE_ZOOM)), n <= 48 ? 512 : t);
    }
    EXPECT_EQ(ones, std::vector<uint32_t>{158});
    EXPECT_EQ(phase_ends, (std::vector<uint32_t>{48, 81, 114, 157}));
    EXPECT_EQ(t, 423);
}

struct WinnerCase {
    uint32_t winner, voice;
};

class BannerDWinnerTest : public BannerDTest, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(BannerDWinnerTest, WinnerSoundOnCallFifteen)
{
    build();
    poke_byte(ROUND_WINNER, GetParam().winner);
    // A count of 14 makes this the fifteenth call. SOUND_ONCE is set by hand because the first
    // call, which plays the opening sound, is skipped.
    poke_half(DE_COUNT, 14);
    poke_byte(SOUND_ONCE, 1);
    step(0);
    const auto play = calls_to(PLAY_SOUND);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{play[0].a[0], play[0].a[1], play[0].a[2], play[0].a[3]}),
              (std::vector<uint32_t>{GetParam().voice, GetParam().voice, 9, 0x40}));
}

INSTANTIATE_TEST_SUITE_P(Winners, BannerDWinnerTest,
                         ::testing::Values(WinnerCase{0, 1}, WinnerCase{1, 0}, WinnerCase{2, 0}));

TEST_F(BannerDTest, PhaseFiveOrMoreOnlyLinksBothPackets)
{
    build();
    for (uint32_t phase : {5u, 0x80u, 0xFFu}) {
        SCOPED_TRACE(phase);
        poke_byte(DE_PHASE, phase);
        poke(ot_entry(1, 20), OT_END);
        snapshot_ram();
        EXPECT_EQ(step(1), 0u);
        EXPECT_EQ(walk(ot_entry(1, 20)), (std::vector<uint32_t>{q_of(1), p_of(1)}));
        // Just the two link words and the list entry may change. BUFFER_INDEX is listed because
        // step() itself pokes it after the snapshot.
        expect_only_changed({{p_of(1), 4}, {q_of(1), 4}, {ot_entry(1, 20), 4}, {BUFFER_INDEX, 4},
                             {STACK - 0x20, 0x20}});
    }
}

TEST_F(BannerDTest, FinishedGraphicRepeatsItsLastPhase)
{
    build();
    poke_byte(DE_PHASE, 4);
    for (uint32_t n = 0; n < 3; ++n) {
        // A junk corner is planted each time, so the zeroes show that phase 4 clears P again on
        // every call.
        poke(p_of(0) + 8, 0x12345678);
        EXPECT_EQ(step(0), 1u);
        EXPECT_EQ(coords(p_of(0)), Coords{});
        EXPECT_EQ(peek_byte(DE_PHASE), 4u);
    }
}

TEST_F(BannerDTest, PhaseCodeComesFromTheTable)
{
    build();
    // The end code runs for phase number 0, so the first step reports finished without counting or
    // playing the opening sound.
    table({4, 1, 2, 3, 0}); // slot 0 holds the end code
    EXPECT_EQ(step(0), 1u);
    EXPECT_EQ(peek_half(DE_COUNT), 0u);
    EXPECT_EQ(count(PLAY_SOUND), 0u);
}

TEST_F(BannerDTest, FlashEndsAtOneHundredTwentySix)
{
    build();
    poke_byte(DE_PHASE, 2);
    // 127 is already below 128, so this one call ends the flash, where 128 would first have
    // dropped to 124.
    poke_half(DE_COUNT, 127);
    step(0);
    EXPECT_EQ(peek_half(DE_COUNT), 126u);
    EXPECT_EQ(peek_half(DE_ZOOM), 255u);
    EXPECT_EQ(peek_byte(DE_PHASE), 3u);
    EXPECT_EQ(peek(p_of(0) + 4) & 0xFFFFFF, 0x7E7E7Eu);
}

} // namespace
