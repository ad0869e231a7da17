/*
 * Checks how a screen split into left and right halves is recognised from the draw areas set in
 * recent frames, and how a netplay player's own half is then widened to the full display. The
 * layout test first draws a split frame, then sets native-wide mode and the local side. The final
 * test covers address hints, whose global state carries over from one call to the next.
 */
#include "widescreen_fixture.h"

namespace {

class WsViewport : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        shown_display_320x240();
    }
    void draw_area(int left, int right)
    {
        gp0({0xE3000000 | static_cast<uint32_t>(left), 0xE4000000 | (239u << 10) | static_cast<uint32_t>(right)});
    }
    void split_frame()
    {
        draw_area(0, 159);
        draw_area(160, 319);
        gpu_vblank_tick();
    }
};

TEST_F(WsViewport, SplitSeenWithinNineFrames)
{
    split_frame();
    EXPECT_EQ(gpu_last_frame_vertical_split_screen(), 1);
    // Both ages are 0 after split_frame()'s own tick and 8 after these, the oldest still accepted;
    // one more tick makes them 9.
    for (int i = 0; i < 8; ++i)
        gpu_vblank_tick();
    EXPECT_EQ(gpu_last_frame_vertical_split_screen(), 1);
    gpu_vblank_tick();
    int split = -1, left = -1, right = -1;
    gpu_vertical_split_debug(&split, &left, &right);
    EXPECT_EQ(split, 0);
    EXPECT_EQ(left, 9);
    EXPECT_EQ(right, 9);
    gpu_vertical_split_debug(nullptr, nullptr, nullptr);
}

TEST_F(WsViewport, DisplayModeChangeResetsTheAges)
{
    split_frame();
    // Without the reset both ages would be 1 at most, and the split would still be reported.
    gp1({0x08000003});  // 640 mode
    draw_area(0, 159);
    gpu_vblank_tick();
    EXPECT_EQ(gpu_last_frame_vertical_split_screen(), 0);
}

TEST_F(WsViewport, LocalViewportLayoutAt16By9)
{
    split_frame();
    native_wide_16_9();
    gpu_ws_set_netplay_local_viewport(1, 0);
    int origin = -1, half = 0, widened = 0, extra = 0;
    ASSERT_EQ(ws_local_viewport_layout(&origin, &half, &widened, &extra), 1);
    EXPECT_EQ(origin, 0);
    EXPECT_EQ(half, 160);
    EXPECT_EQ(widened, 426);
    // (426 - 160) / 2 = 133 columns on each side of the 160-wide half.
    EXPECT_EQ(extra, 133);
    EXPECT_EQ(ws_disp_w(), 160);
    EXPECT_EQ(ws_nw_offset(), 133);
    EXPECT_EQ(gpu_ws_netplay_local_viewport_width(), 426);
    gpu_ws_set_netplay_local_viewport(1, 1);
    EXPECT_EQ(gpu_ws_netplay_local_viewport_base_x(), 160);
    draw_area(160, 319);
    int target = -1;
    EXPECT_EQ(ws_local_viewport_draw_target(&target), 1);
    EXPECT_EQ(target, 160);
    draw_area(0, 100);
    EXPECT_EQ(ws_local_viewport_draw_target(&target), 0);
    gp1({0x08000011});  // 24-bit: a movie never has a local viewport
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(WsOpeningHints, AcceptedRangeAndLabels)
{
    // Both notes are refused: 0x800F8000 is the first address past the range and 0x800F0002 is not
    // word-aligned.
    psx_kq_note_wood_batch_ot(0x800F8000);
    psx_kq_note_wood_batch_ot(0x800F0002);
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0u);
    psx_kq_note_wood_batch_ot(0x800F7FFC);
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F7FFCu);
    psx_kq_note_wood_batch_ot_tagged(0x800F0100, 0x12345678);  // unknown label: batch table only
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0100u);
    psx_kq_note_wood_batch_ot_tagged(0x800F0200, 0x574F4C47);  // "GLOW"
    // A plain note does not replace an address that came with a known label.
    psx_kq_note_wood_batch_ot(0x800F0300);
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0200u);
    psx_kq_note_wood_batch_ot_tagged(0x800F0400, 0x45444F43);  // "CODE"
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0400u);
    psx_kq_note_sibling_ot_hint(0x800E0000);
    EXPECT_EQ(psx_kq_sibling_ot_hint(), 0u);
    psx_kq_note_sibling_ot_hint(0x800F0010);
    EXPECT_EQ(psx_kq_sibling_ot_hint(), 0x800F0010u);
}

} // namespace
