/*
 * Runs the banner E build and step routines and checks the state words, quad packets and logged
 * calls they leave. The build fills a P and a Q quad for both buffers and zeroes the timeline. A
 * step then raises the counters, rewrites the corners of the current buffer's P quad and links it.
 * The build has to come first, because a step leaves the colour, CLUT and page words as they are.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t DE_PHASE = GP + GP_DE_PHASE, DE_LEFT = GP + GP_DE_LEFT, DE_COUNT = GP + GP_DE_COUNT,
                   DE_ZOOM = GP + GP_DE_ZOOM, CALL_COUNT = GP + GP_ANGLE;

constexpr uint32_t p_of(uint32_t b) { return BANNER_DE_P + QUAD_BYTES * b; }
constexpr uint32_t q_of(uint32_t b) { return BANNER_DE_Q + QUAD_BYTES * b; }

class BannerETest : public EffectsTest {
protected:
    void build()
    {
        run(BUILD_BANNER_E);
        calls.clear();
    }
    uint32_t step() { return run(BANNER_E_STEP_ENTRY); }
};

TEST_F(BannerETest, BuildWritesStatePacketsAndCopiesAndPlaysItsSound)
{
    poke_byte(FIGHT_ACTIVE, 1);
    poke(CALL_COUNT, 99);
    // Fills 16 bytes, from one before the phase to 14 after it, so that a zero found later must
    // come from the build and a stray write in front of the phase shows up.
    for (uint32_t a = DE_PHASE - 1; a < DE_PHASE + 0xF; ++a)
        poke_byte(a, 0x5A);
    snapshot_ram();
    run(BUILD_BANNER_E);
    EXPECT_EQ(ctx.gpr[psx::V0], 3u); // the sound routine's result
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(peek_byte(DE_PHASE), 0u);
    EXPECT_EQ(peek_half(DE_LEFT), 84u);
    EXPECT_EQ(peek_half(DE_LEFT + 2), 104u);
    EXPECT_EQ(peek_half(DE_LEFT + 4), 152u);
    for (uint32_t h = 0; h < 4; ++h)
        EXPECT_EQ(peek_half(DE_COUNT + 2 * h), 0u);
    EXPECT_EQ(peek(CALL_COUNT), 0u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const uint32_t p = p_of(b);
        EXPECT_EQ(peek_byte(p + 3), 9u);
        EXPECT_EQ(peek(p + 4), 0x2C7F7F7Fu);
        // Corners hold y in the high half and x in the low half. The right edge is 84 + 152 = 236,
        // and the last texel column is 0x97 = 151, one less than the width.
        EXPECT_EQ(peek(p + 0x08), (104u << 16) | 84);
        EXPECT_EQ(peek(p + 0x0C), (clut_of(0x58) << 16) | 0xE000);
        EXPECT_EQ(peek(p + 0x10), (104u << 16) | 236);
        EXPECT_EQ(peek(p + 0x14), (0x34u << 16) | 0xE097);
        EXPECT_EQ(peek(p + 0x18), (135u << 16) | 84);
        EXPECT_EQ(peek_half(p + 0x1C), 0xFE00u);
        EXPECT_EQ(peek(p + 0x20), (135u << 16) | 236);
        EXPECT_EQ(peek_half(p + 0x24), 0xFE97u);
        // Q repeats P except for the semi-transparency bit of the command word: 0x2C7F7F7F becomes
        // 0x2E7F7F7F.
        for (uint32_t w = 0; w < 10; ++w)
            EXPECT_EQ(peek(q_of(b) + 4 * w), w == 1 ? peek(p + 4) | 0x02000000 : peek(p + 4 * w)) << w;
    }
    std::vector<uint32_t> want = {SET_FIGHT_ACTIVE};
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {INIT_TEXTURED_QUAD, FIND_KEY, TEXTURE_PAGE, SET_SEMI_TRANSPARENT,
                                 SET_RAW_TEXTURE, SET_SEMI_TRANSPARENT});
    want.push_back(PLAY_SOUND);
    EXPECT_EQ(order(), want);
    const auto page = calls_to(TEXTURE_PAGE)[0];
    EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[2], page.a[3]}),
              (std::vector<uint32_t>{0, 1, 0x100, 0x1E0}));
    // Two such calls are made per buffer, so index 3 is the second one for buffer 1.
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[3].a[0], q_of(1));
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[3].a[1], 1u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0x0C});
    EXPECT_EQ(calls_to(PLAY_SOUND)[0].a[0], 3u);
    EXPECT_EQ(calls_to(PLAY_SOUND)[0].a[1], 2u);
    expect_only_changed({{FIGHT_ACTIVE, 1},
                         {CALL_COUNT, 4},
                         {DE_PHASE, 0xF},
                         {BANNER_DE_P, 4 * QUAD_BYTES},
                         {STACK - 0x28, 0x28}});
}

TEST_F(BannerETest, TheCLUTIsStoredBeforeThePageCallRuns)
{
    // The hook inspects the packet halfway through the build, while S0 holds its address. The 0x34
    // it returns must then land in the page half at 0x16.
    stub(TEXTURE_PAGE, {[](CPUState& c) {
                            EXPECT_EQ(peek_half(c.gpr[psx::S0] + 0x0E), clut_of(0x58));
                            c.gpr[psx::V0] = 0x34;
                        },
                        {},
                        {},
                        false});
    run(BUILD_BANNER_E);
    EXPECT_EQ(peek_half(p_of(1) + 0x16), 0x34u);
}

TEST_F(BannerETest, TimelineReturnsOneOnCall32)
{
    build();
    std::vector<uint32_t> ones;
    for (uint32_t n = 1; n <= 34; ++n) {
        SCOPED_TRACE(n);
        // Emptying the entry limits the walk to this call's packet; linking the same packet again
        // on top of itself would make the list loop.
        poke(ot_entry(0, 20), OT_END);
        calls.clear();
        if (step() == 1)
            ones.push_back(n);
        EXPECT_EQ(peek(CALL_COUNT), n);
        EXPECT_EQ(peek_half(DE_ZOOM), 4 * n);
        // The count stops at 31, in the same call that sets phase 1, and the result turns to 1 one
        // call later. The call count and the zoom go on rising, to 34 and 136.
        EXPECT_EQ(peek_half(DE_COUNT), n < 31 ? n : 31u);
        EXPECT_EQ(peek_byte(DE_PHASE), n < 31 ? 0u : 1u);
        EXPECT_EQ(walk(ot_entry(0, 20)), std::vector<uint32_t>{p_of(0)});
        EXPECT_EQ(order(), std::vector<uint32_t>{LINK_PACKET});
    }
    EXPECT_EQ(ones, (std::vector<uint32_t>{32, 33, 34}));
}

TEST_F(BannerETest, StepRewritesOnlyTheCurrentVerticesAndLinksOnlyP)
{
    build();
    poke(BUFFER_INDEX, 1);
    // Two corners are wiped so that their return proves the step writes them.
    poke(p_of(1) + 8, 0);
    poke(p_of(1) + 0x20, 0);
    snapshot_ram();
    step();
    EXPECT_EQ(peek(p_of(1) + 8), (104u << 16) | 84);
    EXPECT_EQ(peek(p_of(1) + 0x20), (135u << 16) | 236);
    EXPECT_EQ(walk(ot_entry(1, 20)), std::vector<uint32_t>{p_of(1)});
    expect_only_changed({{p_of(1), 4},
                         {p_of(1) + 8, 4},
                         {p_of(1) + 0x20, 4},
                         {ot_entry(1, 20), 4},
                         {CALL_COUNT, 4},
                         {DE_ZOOM, 2},
                         {DE_COUNT, 2},
                         {STACK - 0x18, 0x18}});
}

TEST_F(BannerETest, OtherPhaseValuesOnlyDraw)
{
    build();
    for (uint32_t phase : {2u, 5u, 0xFFu}) {
        poke_byte(DE_PHASE, phase);
        poke_half(DE_COUNT, 7);
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(peek_byte(DE_PHASE), phase);
        EXPECT_EQ(peek_half(DE_COUNT), 7u);
    }
    EXPECT_EQ(peek(CALL_COUNT), 3u);
}

TEST_F(BannerETest, CountIsComparedSigned)
{
    build();
    poke_half(DE_COUNT, 0x7FFF); // becomes -0x8000: below 31
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(DE_PHASE), 0u);
    // 30 + 1 reaches the limit of 31, so the phase changes, but this call still returns 0.
    poke_half(DE_COUNT, 30);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(DE_PHASE), 1u);
}

} // namespace
