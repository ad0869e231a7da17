/*
 * Checks the guest routines that patch HUD packets in place: one stores a side's portrait CLUT,
 * the other sets the texture position of a round mark. Cases run a routine on the rig's memory,
 * read the patched fields back for both buffers, and use the RAM snapshot to show that nothing
 * else moved.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

class HudMarksTest : public GaugeTest {};

TEST_F(HudMarksTest, ThePortraitClutOfASide)
{
    // Side 0 has its own pair of packets, while 1, 2 and 0xFFFFFFFF all reach the other pair. The
    // upper half of 0xABCD7E51 must be dropped.
    const struct {
        uint32_t side, first, second;
    } cases[] = {{0, 0x800953C6, 0x800953DA}, {1, 0x80095416, 0x8009542A}, {2, 0x80095416, 0x8009542A},
                 {0xFFFFFFFF, 0x80095416, 0x8009542A}};
    for (uint32_t entry : {PORTRAIT_CLUT, PORTRAIT_CLUT_RUN_ON})
        for (const auto& c : cases) {
            snapshot_ram();
            run(entry, {c.side, 0xABCD7E51});
            EXPECT_EQ(peek_half(c.first), 0x7E51u) << c.side;
            EXPECT_EQ(peek_half(c.second), 0x7E51u) << c.side;
            expect_only_changed({{c.first, 2}, {c.second, 2}});
            // Zeroed so that the next run on the same pair can't pass on a value left by this one.
            poke_half(c.first, 0);
            poke_half(c.second, 0);
        }
}

TEST_F(HudMarksTest, TheRunOnEntryNotesItsOwnAddressFirst)
{
    run(PORTRAIT_CLUT_RUN_ON, {0, 5});
    EXPECT_EQ(g_psx_last_fn_entry, PORTRAIT_CLUT) << "then the setter's";
    EXPECT_EQ(peek_half(0x800953C6), 5u);
}

TEST_F(HudMarksTest, ARoundMarkImageInBothBuffers)
{
    // A side spans 0x60 bytes and a mark 0x20, one 16-byte packet per buffer: side 1, mark 2 is
    // 0x800951D8 + 0x60 + 0x40 = 0x80095278.
    const struct {
        uint32_t side, mark, state, packet, u;
    } cases[] = {{1, 2, 0, 0x80095278, 0x40}, {0, 0, 1, 0x800951D8, 0x30}, {1, 0, 1, 0x80095238, 0x30}};
    for (const auto& c : cases) {
        snapshot_ram();
        run(ROUND_MARK_IMAGE, {c.side, c.mark, c.state});
        for (uint32_t b = 0; b < 2; ++b) {
            EXPECT_EQ(peek_byte(c.packet + 0x10 * b + 0xC), c.u);
            EXPECT_EQ(peek_byte(c.packet + 0x10 * b + 0xD), 0x6Du);
        }
        expect_only_changed({{c.packet + 0xC, 2}, {c.packet + 0x1C, 2}});
    }
    // State 2 has no image, so the packets must stay as they were.
    snapshot_ram();
    run(ROUND_MARK_IMAGE, {0, 0, 2});
    expect_only_changed({});
}

} // namespace
