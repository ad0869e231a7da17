/*
 * Tests a banner that opens from a flat line into a picture, plays the winner's sound and then
 * waits before reporting that it is finished. A step runs the code its phase number selects from a
 * table, rewrites the current buffer's rectangle from INSET and HALF_HEIGHT, and links that
 * packet. The whole state is four adjacent bytes, which the build has to reset before the first
 * step. LEVEL serves first as the colour level and later as the waiting counter.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

// These are bytes of one word with PHASE lowest, so a single read of 0xFF000000 means level 0xFF
// and the other three 0.
constexpr uint32_t PHASE = GP + GP_C_PHASE, INSET = GP + GP_C_INSET, HALF_HEIGHT = GP + GP_C_HALF_HEIGHT,
                   LEVEL = GP + GP_C_LEVEL;

constexpr uint32_t packet(uint32_t b) { return BANNER_C_PACKETS + QUAD_BYTES * b; }

class BannerCTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        table({0, 1, 2, 3, 4});
    }

    void table(std::initializer_list<int> order)
    {
        plant_table(PHASE_TABLE_C,
                    {BANNER_C_PHASE_0, BANNER_C_PHASE_1, BANNER_C_PHASE_2, BANNER_C_PHASE_3, BANNER_C_PHASE_4},
                    order);
    }

    void build()
    {
        run(BUILD_BANNER_C);
        calls.clear();
    }

    uint32_t step() { return run(BANNER_C_STEP_ENTRY); }

    // x0, x1, x2, x3, y0, y1, y2, y3 of buffer b's packet
    static std::vector<int16_t> rect(uint32_t b)
    {
        std::vector<int16_t> out;
        for (uint32_t v = 0; v < 4; ++v)
            out.push_back(half_at(packet(b) + 8 + 8 * v));
        for (uint32_t v = 0; v < 4; ++v)
            out.push_back(half_at(packet(b) + 0xA + 8 * v));
        return out;
    }
};

TEST_F(BannerCTest, BuildWritesBothPacketsAndResetsThePhaseBytes)
{
    poke_byte(FIGHT_ACTIVE, 1);
    // The fifth word lands on PHASE, so the state bytes start as 0x11 and the build has to
    // overwrite each of them.
    poke_words(PHASE - 0x10, {0x01010101, 0, 0, 0x09090909, 0x11111111});
    snapshot_ram();
    run(BUILD_BANNER_C);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFu);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(peek(PHASE), 0xFF000000u); // phase, inset, half-height, level
    EXPECT_EQ(peek_byte(SOUND_ONCE), 0u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const uint32_t p = packet(b);
        EXPECT_EQ(peek_byte(p + 3), 9u);
        EXPECT_EQ(peek(p + 4), 0x2DFFFFFFu);
        // The opening shape is a line across the screen, with top and bottom both at row 120.
        EXPECT_EQ(rect(b), (std::vector<int16_t>{0, 320, 0, 320, 120, 120, 120, 120}));
        // The upper half holds the palette and the lower two bytes the texture u and v. The next
        // word pairs the page with u 0x97 in the same way.
        EXPECT_EQ(peek(p + 0xC), (clut_of(0x56) << 16) | 0x0000u);
        EXPECT_EQ(peek(p + 0x14), (0x2Bu << 16) | 0x0097u);
        EXPECT_EQ(peek_half(p + 0x1C), 0x2800u);
        EXPECT_EQ(peek_half(p + 0x24), 0x2897u);
    }
    std::vector<uint32_t> want = {SET_FIGHT_ACTIVE};
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {INIT_TEXTURED_QUAD, FIND_KEY, TEXTURE_PAGE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE});
    EXPECT_EQ(order(), want);
    EXPECT_EQ(calls_to(TEXTURE_PAGE)[1].a[2], 0x2C0u);
    EXPECT_EQ(calls_to(FIND_KEY)[1].a[1], 2u);
    expect_only_changed({{FIGHT_ACTIVE, 1}, {SOUND_ONCE, 1}, {PHASE, 4}, {packet(0), 2 * QUAD_BYTES}, {STACK - 0x30, 0x30}});
}

TEST_F(BannerCTest, FullTimelineReturnsOneOnCall78)
{
    build();
    poke_byte(ROUND_WINNER, 0);
    std::vector<uint32_t> ones;
    for (uint32_t n = 1; n <= 80; ++n) {
        SCOPED_TRACE(n);
        // The step links the same packet each time, so the entry is emptied first to keep the
        // packet from pointing to itself.
        poke(ot_entry(0, 20), OT_END);
        calls.clear();
        if (step() == 1)
            ones.push_back(n);
        EXPECT_EQ(walk(ot_entry(0, 20)), std::vector<uint32_t>{packet(0)});
        const auto r = rect(0);
        // Calls 1 to 4 move each edge one row away from 120, and the sound belongs to the first of
        // them.
        if (n <= 4) {
            EXPECT_EQ(r, (std::vector<int16_t>{0, 320, 0, 320, int16_t(120 - n), int16_t(120 - n),
                                               int16_t(120 + n), int16_t(120 + n)}));
            EXPECT_EQ(sounds(), n == 1 ? std::vector<uint32_t>{0x2A} : std::vector<uint32_t>{});
        } else if (n <= 11) {
            // Seven calls of 12 give an inset of 84, so x ends at 84 and 320 - 84 = 236.
            const int16_t inset = static_cast<int16_t>(12 * (n - 4));
            EXPECT_EQ(r, (std::vector<int16_t>{inset, int16_t(320 - inset), inset, int16_t(320 - inset), 116, 116,
                                               124, 124}));
        } else if (n <= 17) {
            // Six calls of 4 raise the half-height from 4 to 28, so y ends at 92 and 148.
            const int16_t h = static_cast<int16_t>(4 + 4 * (n - 11));
            EXPECT_EQ(r, (std::vector<int16_t>{84, 236, 84, 236, int16_t(120 - h), int16_t(120 - h),
                                               int16_t(120 + h), int16_t(120 + h)}));
        } else if (n == 18) {
            // Phase 3 takes a single call from the level the build sets. It also switches the mode
            // on both buffers' packets, as later calls may draw either.
            EXPECT_EQ(peek_byte(LEVEL), 127u);
            EXPECT_EQ(peek(packet(0) + 4), 0x2D7F7F7Fu);
            EXPECT_EQ(peek_byte(packet(1) + 7), 0x2Du);
            EXPECT_EQ(order(), (std::vector<uint32_t>{SET_SEMI_TRANSPARENT, SET_SEMI_TRANSPARENT, GET_ROUND_WINNER,
                                                      PLAY_SOUND, LINK_PACKET}));
            EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[1].a[0], packet(1));
        } else {
            // LEVEL now counts calls: 127 + 78 - 18 = 187 is the value at which the step returns
            // 1.
            EXPECT_EQ(peek_byte(LEVEL), (127 + n - 18) & 0xFF);
            EXPECT_EQ(r, (std::vector<int16_t>{84, 236, 84, 236, 92, 92, 148, 148}));
        }
        // The phase byte changes within the last call of a phase, so calls 4, 11, 17 and 18
        // already show the next number.
        EXPECT_EQ(peek_byte(PHASE), n <= 4 ? (n == 4 ? 1u : 0u) : n <= 11 ? (n == 11 ? 2u : 1u)
                                    : n <= 17 ? (n == 17 ? 3u : 2u) : 4u);
    }
    EXPECT_EQ(ones, std::vector<uint32_t>{78});
}

struct WinnerCase {
    uint32_t winner, voice;
};

class BannerCWinnerTest : public BannerCTest, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(BannerCWinnerTest, WinnerSoundVoiceAndBank)
{
    build();
    poke_byte(ROUND_WINNER, GetParam().winner);
    poke_byte(PHASE, 3);
    step();
    const auto play = calls_to(PLAY_SOUND);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].a[0], GetParam().voice);
    EXPECT_EQ(play[0].a[1], GetParam().voice);
    EXPECT_EQ(play[0].a[2], 9u);
    EXPECT_EQ(play[0].a[3], 0x40u);
}

// Winner 0 gives 1 and the other bytes tried give 0. The cases 2 and 0xFF show that the argument
// is not worked out as 1 - winner.
INSTANTIATE_TEST_SUITE_P(Winners, BannerCWinnerTest,
                         ::testing::Values(WinnerCase{0, 1}, WinnerCase{1, 0}, WinnerCase{2, 0}, WinnerCase{0xFF, 0}));

TEST_F(BannerCTest, LevelBelowTheEndIsWrittenAndThePhaseStays)
{
    build();
    poke_byte(PHASE, 3);
    // 130 - 4 = 126 is below 127, so it is written as grey 0x7E and the phase stays. No winner
    // sound plays until the phase ends.
    poke_byte(LEVEL, 130); // 126 after the step
    poke(BUFFER_INDEX, 1);
    step();
    EXPECT_EQ(peek_byte(PHASE), 3u);
    EXPECT_EQ(peek(packet(1) + 4) & 0xFFFFFF, 0x7E7E7Eu);
    EXPECT_EQ(peek(packet(0) + 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(count(PLAY_SOUND), 0u);
}

TEST_F(BannerCTest, PhaseFiveOrMoreOnlyRedrawsAndLinks)
{
    build();
    poke_byte(INSET, 10);
    poke_byte(HALF_HEIGHT, 3);
    for (uint32_t phase : {5u, 0xFFu}) {
        poke_byte(PHASE, phase);
        poke(ot_entry(0, 20), OT_END);
        // The snapshot follows the pokes, so the test's own writes do not count as changes.
        snapshot_ram();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(rect(0), (std::vector<int16_t>{10, 310, 10, 310, 117, 117, 123, 123}));
        EXPECT_EQ(walk(ot_entry(0, 20)), std::vector<uint32_t>{packet(0)});
        // 0x1C bytes from offset 8 stop right after the last vertex's position. Its texture word,
        // like the colour, must not be written.
        expect_only_changed({{packet(0), 4}, {packet(0) + 8, 0x1C}, {ot_entry(0, 20), 4}, {STACK - 0x20, 0x20}});
    }
}

TEST_F(BannerCTest, FinishedGraphicCalledAgainWrapsItsCounter)
{
    build();
    poke_byte(PHASE, 4);
    // 186 + 1 = 187 gives the first 1. The byte then needs a full round of 256 steps to reach 187
    // again, so a caller that misses the result waits that long.
    poke_byte(LEVEL, 186);
    EXPECT_EQ(step(), 1u);
    uint32_t next_one = 0;
    for (uint32_t n = 1; n <= 256 && !next_one; ++n)
        if (step() == 1)
            next_one = n;
    EXPECT_EQ(next_one, 256u);
}

TEST_F(BannerCTest, OpeningSoundOnlyWhileTheByteIsClear)
{
    build();
    // A set byte silences the sound, but the opening shape still grows.
    poke_byte(SOUND_ONCE, 1);
    step();
    EXPECT_EQ(count(PLAY_SOUND), 0u);
    EXPECT_EQ(peek_byte(HALF_HEIGHT), 1u);
}

TEST_F(BannerCTest, PhaseCodeComesFromTheTable)
{
    build();
    // Phase number 0 now runs the counting code, so the level wraps from 0xFF to 0 and the
    // half-height stays 0.
    table({4, 1, 2, 3, 0}); // slot 0 holds the hold code
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(LEVEL), 0u); // 0xFF + 1
    EXPECT_EQ(peek_byte(HALF_HEIGHT), 0u);
}

} // namespace
