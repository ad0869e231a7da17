/*
 * Runs two routines against stubbed neighbours: the frame redraw, judged by the calls it makes,
 * and the input copy, judged by the memory it leaves. The redraw fixture answers the object
 * lookups from a small fake list, so the walk has a known length and order, while the cases vary
 * the conditions that switch the optional calls. The input tests fill a source record, run the
 * copy and compare the destination by offset, once between two records and once with a record
 * copied onto itself.
 */
#include "pause_side_rig.h"

namespace {

using namespace pause_side_rig;

class RedrawTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        stub_plain({RING_0, RING_1, CAPTIONS, COUNTER_ROWS, MATCH_HUD, GAUGES, LAYER_STEP, LINK_PACKET,
                    DRAW_OBJECT_FRAME, FRAME_FLIP, SLOW_DOWN});
        // Live list (newest last): objects 0, 1, 5.
        stub_result(NEWEST_OBJECT, 0x305);
        // Gives the next older object: 5 leads to 1, 1 leads to 0, and 0xFF ends the walk. 0x305
        // and 0x101 carry extra upper bits, so the expected walk comes out only if the routine
        // drops them before using the index.
        stub(OBJECT_BEFORE, {[](CPUState& c) {
                                 const uint32_t i = c.gpr[psx::A0];
                                 c.gpr[psx::V0] = i == 5 ? 0x101 : i == 1 ? 0 : 0xFF;
                             },
                             {}, {}, false});
    }
};

TEST_F(RedrawTest, DrawsTheHudOnlyWhenUpTheQuadOnlyWhenFlaggedAndObjectsNewestFirst)
{
    struct Case {
        uint32_t hud;
        uint16_t flag;
        uint32_t buffer;
        bool hud_drawn, quad;
    };
    // An answer of 2 is nonzero yet leaves the HUD out, while 0x101 draws it, so neither a plain
    // nonzero test nor a comparison of the whole word with 1 fits. The quad follows for flags 1,
    // 0x8000 and 0xFFFF.
    for (const Case& k : {Case{0x101, 0, 0, true, false}, Case{0, 0x8000, 1, false, true},
                          Case{2, 1, 0, false, true}, Case{1, 0xFFFF, 1, true, true}}) {
        calls.clear();
        stub_result(HUD_UP, k.hud);
        poke_half(BACKGROUND_FLAG, k.flag);
        poke(BUFFER_INDEX, k.buffer);
        // By the MIPS calling convention a routine must hand S0 to S2 back unchanged; these
        // markers are compared after the run.
        ctx.gpr[psx::S0] = 0x11;
        ctx.gpr[psx::S1] = 0x22;
        ctx.gpr[psx::S2] = 0x33;
        run(REDRAW_FRAME);
        std::vector<uint32_t> expected{HUD_UP};
        if (k.hud_drawn)
            expected.insert(expected.end(), {RING_0, RING_1, CAPTIONS, COUNTER_ROWS, MATCH_HUD, GAUGES});
        expected.push_back(LAYER_STEP);
        if (k.quad)
            expected.push_back(LINK_PACKET);
        // Three objects need three OBJECT_BEFORE calls, because the last one, for object 0, brings
        // the 0xFF that stops the walk.
        expected.insert(expected.end(), {NEWEST_OBJECT, DRAW_OBJECT_FRAME, OBJECT_BEFORE, DRAW_OBJECT_FRAME,
                                         OBJECT_BEFORE, DRAW_OBJECT_FRAME, OBJECT_BEFORE, FRAME_FLIP, SLOW_DOWN});
        EXPECT_EQ(order(), expected) << k.hud;
        std::vector<uint32_t> drawn;
        for (const Call& c : calls_to(DRAW_OBJECT_FRAME))
            drawn.push_back(c.a[0]);
        EXPECT_EQ(drawn, (std::vector<uint32_t>{OBJECTS + 5 * OBJECT_SIZE, OBJECT_1, OBJECT_0}));
        if (k.quad) {
            const Call link = calls_to(LINK_PACKET)[0];
            // For buffer 1 both arguments move on by one stride, so the packet and the list it is
            // linked into belong to the same buffer.
            EXPECT_EQ(link.a[0], BUFFER_0_OT + DISPLAY_BUFFER_SIZE * k.buffer);
            EXPECT_EQ(link.a[1], BACKGROUND_QUADS + BACKGROUND_QUAD_SIZE * k.buffer);
        }
        EXPECT_EQ(ctx.gpr[psx::S0], 0x11u);
        EXPECT_EQ(ctx.gpr[psx::S1], 0x22u);
        EXPECT_EQ(ctx.gpr[psx::S2], 0x33u);
    }
}

TEST_F(RedrawTest, WithNoLiveObjectStillFlips)
{
    stub_result(HUD_UP, 0);
    poke_half(BACKGROUND_FLAG, 0);
    // 0xFF from the first lookup is an empty list: no draw and no OBJECT_BEFORE, but the flip
    // still follows.
    stub_result(NEWEST_OBJECT, 0xFF);
    run(REDRAW_FRAME);
    EXPECT_EQ(order(), (std::vector<uint32_t>{HUD_UP, LAYER_STEP, NEWEST_OBJECT, FRAME_FLIP, SLOW_DOWN}));
}

class InputCopyTest : public PlayTest {};

constexpr uint32_t SOURCE = 0x80100000, DEST = 0x80100400;

TEST_F(InputCopyTest, MasksStartAndSelectAndMarksThePreviousMappedWord)
{
    struct Case {
        uint8_t fill;
        uint16_t masked, marked;
    };
    // Masking clears the bits 0x0900 and marking sets them: 0x5A5A & 0xF6FF is 0x525A, and 0x5A5A
    // | 0x0900 is 0x5B5A.
    for (const Case& k : {Case{0xFF, 0xF6FF, 0xFFFF}, Case{0x00, 0x0000, 0x0900}, Case{0x5A, 0x525A, 0x5B5A}}) {
        for (uint32_t i = 0; i < INPUT_SIZE; ++i) {
            // Below 0x1C one fill byte makes all halves alike; above it the value depends on the
            // offset, so a misplaced byte shows.
            poke_byte(SOURCE + i, i < 0x1C ? k.fill : (i * 7 + 3) & 0xFF);
            poke_byte(DEST + i, 0xEE);
        }
        poke_byte(DEST + INPUT_SIZE, 0xEE);
        snapshot_ram();
        run(COPY_INPUT, {SOURCE, DEST});
        const uint16_t whole = static_cast<uint16_t>(k.fill * 0x101);
        for (int16_t off : {0x00, 0x02, 0x06, 0x08, 0x0A, 0x0E, 0x10, 0x12, 0x16, 0x18, 0x1A})
            EXPECT_EQ(peek_half(DEST + off), k.masked) << std::hex << off;
        EXPECT_EQ(peek_half(DEST + 0x0C), k.marked);
        EXPECT_EQ(peek_half(DEST + 0x04), whole);
        EXPECT_EQ(peek_half(DEST + 0x14), whole);
        for (uint32_t i = 0x1C; i < INPUT_SIZE; ++i)
            ASSERT_EQ(peek_byte(DEST + i), (i * 7 + 3) & 0xFF) << i;
        expect_only_changed({{DEST, INPUT_SIZE}});
        // T0 and T1 are scratch registers by convention, yet the values left in them are part of
        // the expected result.
        EXPECT_EQ(ctx.gpr[psx::T0], SOURCE);
        EXPECT_EQ(ctx.gpr[psx::T1], DEST);
    }
}

TEST_F(InputCopyTest, CopyingARecordOntoItselfAppliesTheRewritesInPlace)
{
    for (uint32_t i = 0; i < INPUT_SIZE; ++i)
        poke_byte(SOURCE + i, 0xFF);
    run(COPY_INPUT, {SOURCE, SOURCE});
    EXPECT_EQ(peek_half(SOURCE + 0x00), 0xF6FFu);
    EXPECT_EQ(peek_half(SOURCE + 0x0C), 0xFFFFu);
    EXPECT_EQ(peek_half(SOURCE + 0x1A), 0xF6FFu);
    // This word lies past the first 0x1C bytes, where nothing is rewritten, so the fill must
    // survive.
    EXPECT_EQ(peek(SOURCE + 0x124), 0xFFFFFFFFu);
}

} // namespace
