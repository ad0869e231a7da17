/*
 * Checks the routine that applies a display request word, the one that shows a high-resolution
 * area, and the one that prepares a table of line packets. Requests are decoded bit by bit, so the
 * cases pair a word with the display origins and the calls it must produce. The last two tests
 * compare memory with a snapshot, which also catches stray writes.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t SET_UP_DISPLAY = 0x80019D2C, SHOW_HIGH_RES = 0x80019EB0, PREPARE_LINES = 0x80019EEC;
constexpr uint32_t DOUBLE_SETUP = 0x80023494, SINGLE_SETUP = 0x8002371C;
constexpr uint32_t BUFFER1 = BUFFER0 + BUFFER_BYTES;

class DisplaySetupsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        stub_all({FILL_DRAW_ENV, FILL_DISP_ENV, APPLY_DISP_ENV, DOUBLE_SETUP, SINGLE_SETUP});
    }
    // Display areas as the buffer set-up leaves them: x 0, y 224 / 0.
    void buffers()
    {
        poke(BUFFER0 + 0x5C, 224u << 16);
        poke(BUFFER1 + 0x5C, 0);
        poke_byte(BUFFER0 + 0x16, 1);
        poke_byte(BUFFER1 + 0x16, 1);
    }
};

// Nothing happens unless bit 8 is set. Then 0x8000 and 0x2000 move x by -5 and +5, 0x1000 and
// 0x4000 do the same to y, and opposite bits cancel. Both buffers move together and wrap as
// halves: 0 - 5 is 0xFFFB. Bit 1 runs the double set-up first, bit 3 the environment fills, bit 0
// the single set-up last.
TEST_F(DisplaySetupsTest, RequestBits)
{
    struct Case {
        uint32_t request, x0, y0, x1, y1;
        std::vector<uint32_t> calls;
    } cases[] = {
        {0x8000, 0, 224, 0, 0, {}},
        {0x0000FEFF, 0, 224, 0, 0, {}},
        {0x8100, 0xFFFB, 224, 0xFFFB, 0, {}},
        {0xA100, 0, 224, 0, 0, {}},
        {0x2100, 5, 224, 5, 0, {}},
        {0x5100, 0, 224, 0, 0, {}},
        {0x1100, 0, 219, 0, 0xFFFB, {}},
        {0x4100, 0, 229, 0, 5, {}},
        {0x0102, 0, 224, 0, 0, {DOUBLE_SETUP}},
        {0x0101, 0, 224, 0, 0, {SINGLE_SETUP}},
        {0x0109, 0, 224, 0, 0, {FILL_DRAW_ENV, FILL_DRAW_ENV, FILL_DISP_ENV, FILL_DISP_ENV, SINGLE_SETUP}},
        {0x810B, 0xFFFB, 224, 0xFFFB, 0,
         {DOUBLE_SETUP, FILL_DRAW_ENV, FILL_DRAW_ENV, FILL_DISP_ENV, FILL_DISP_ENV, SINGLE_SETUP}},
        {0x10000, 0, 224, 0, 0, {}},  // bit 16 is not the gate
    };
    for (const Case& c : cases) {
        calls.clear();
        buffers();
        ctx.gpr[psx::A0] = c.request;
        // s0 belongs to the caller, so this mark must survive the routine.
        ctx.gpr[psx::S0] = 0x1111;
        ASSERT_EQ(call(SET_UP_DISPLAY), Outcome::RETURNED);
        const std::string label = "request " + std::to_string(c.request);
        EXPECT_EQ(peek_half(BUFFER0 + 0x5C), c.x0) << label;
        EXPECT_EQ(peek_half(BUFFER0 + 0x5E), c.y0) << label;
        EXPECT_EQ(peek_half(BUFFER1 + 0x5C), c.x1) << label;
        EXPECT_EQ(peek_half(BUFFER1 + 0x5E), c.y1) << label;
        EXPECT_EQ(order(), c.calls) << label;
        EXPECT_EQ(ctx.gpr[psx::S0], 0x1111u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(DisplaySetupsTest, HighResolutionSetUp)
{
    buffers();
    ctx.gpr[psx::A0] = 0x0108;
    ASSERT_EQ(call(SET_UP_DISPLAY), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 4u);
    const uint32_t records[] = {BUFFER0, BUFFER1, BUFFER0 + 0x5C, BUFFER1 + 0x5C};
    // The drawing environments get 320 by 240 but the display environments 640 by 480, all at
    // origin (0, 0).
    const uint32_t w[] = {320, 320, 640, 640}, h[] = {240, 240, 480, 480};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].a[0], records[i]) << i;
        EXPECT_EQ(calls[i].a[1] | calls[i].a[2], 0u) << i;
        EXPECT_EQ(calls[i].a[3], w[i]) << i;
        EXPECT_EQ(calls[i].stack[0], h[i]) << i;
    }
    EXPECT_EQ(peek_byte(BUFFER0 + 0x16), 0u);
    EXPECT_EQ(peek_byte(BUFFER1 + 0x16), 0u);
}

TEST_F(DisplaySetupsTest, ShowsTheHighResolutionAreaWithoutTouchingTheBuffers)
{
    uint32_t applied = 0;
    stub(APPLY_DISP_ENV, {[&](CPUState& c) { applied = c.gpr[psx::A0]; }, {}, {}, false});
    snapshot_ram();
    ASSERT_EQ(call(SHOW_HIGH_RES), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 2u);
    // The environment is built in the routine's own 56-byte stack frame, at +24, and the same
    // address is then applied. The stored buffers therefore keep their areas.
    EXPECT_EQ(calls[0].a[0], STACK - 56 + 24);
    EXPECT_EQ(calls[0].a[1], 256u);
    EXPECT_EQ(calls[0].a[2], 0u);
    EXPECT_EQ(calls[0].a[3], 640u);
    EXPECT_EQ(calls[0].stack[0], 480u);
    EXPECT_EQ(applied, STACK - 56 + 24);
    expect_only_changed({{STACK - 56, 56}});
}

TEST_F(DisplaySetupsTest, MarkerLineTable)
{
    // Forty entries of 16 bytes, 0x280 in all. The fill pattern shows that just byte 3 (length 3,
    // the words after the tag) and byte 7 (code 0x40) of each entry are written.
    for (uint32_t a = 0x8007C3B0; a < 0x8007C630; a += 4)
        poke(a, 0xA5A5A5A5);
    // Starts nonzero so that the reset to 0 is visible.
    poke(GP + 0x3C0, 7);
    snapshot_ram();
    ASSERT_EQ(call(PREPARE_LINES), Outcome::RETURNED);
    for (uint32_t p = 0x8007C3B0; p < 0x8007C630; p += 16) {
        EXPECT_EQ(peek(p), 0x03A5A5A5u) << std::hex << p;
        EXPECT_EQ(peek(p + 4), 0x40A5A5A5u) << std::hex << p;
        EXPECT_EQ(peek(p + 8), 0xA5A5A5A5u);
        EXPECT_EQ(peek(p + 12), 0xA5A5A5A5u);
    }
    EXPECT_EQ(peek(GP + 0x3C0), 0u);
    expect_only_changed({{0x8007C3B0, 0x280}, {GP + 0x3C0, 4}});
}

} // namespace
