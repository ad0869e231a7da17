/*
 * Tests a routine that draws a cross from two line packets, one that projects a world position and
 * passes it to the first, and one that shows text for 60 flips. The cross tests set the buffer
 * index, frame counter and line count in RAM, then read the packets back and compare the link
 * calls. The line count carries over from one cross to the next within a frame, so the order of
 * calls decides which slots are used.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t CROSS = 0x80019F40, WORLD = 0x8001A3FC, OVERLAY = 0x8001A4AC;
constexpr uint32_t LINK_PACKET = 0x8006BD9C, TO_PIXELS = 0x800259C4, VIEW_PROJECT = 0x800208CC;
// LINE_BUFFER holds the buffer index that LINE_COUNT belongs to. When it differs from
// BUFFER_INDEX, the next cross starts counting from zero and stores the new index.
constexpr uint32_t LINES = 0x8007C3B0, LINE_BUFFER = GP + 0x3BC, LINE_COUNT = GP + 0x3C0;
constexpr uint32_t BUFFER1 = BUFFER0 + BUFFER_BYTES;

class MarkersTest : public FrameTest {
protected:
    std::string appended;

    void SetUp() override
    {
        FrameTest::SetUp();
        stub_all({LINK_PACKET, MEMORY_FILL, RESET_GPU, FILL_DRAW_ENV, FILL_DISP_ENV, DISPLAY_ON, APPLY_DRAW_ENV,
                  APPLY_DISP_ENV, UPLOAD_FONT, SET_STREAM, PRINT_TEXT, FLUSH_TEXT, BIOS_EXIT});
        stub_result(OPEN_STREAM, 1);
        stub(STRING_APPEND, {[this](CPUState& c) { appended = peek_string(c.gpr[psx::A1]); }, {}, {}, false});
        poke_string(0x800102B8, "LINE OVERFLOW");
    }
    // The ASSERT in this helper leaves only the helper when it fails; the calling test goes on.
    void marker(uint32_t x, uint32_t y, uint32_t entry)
    {
        ctx.gpr[psx::A0] = x;
        ctx.gpr[psx::A1] = y;
        ctx.gpr[psx::A2] = entry;
        ASSERT_EQ(call(CROSS), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    // A slot is 32 bytes, one 16-byte packet per buffer, so slot 3 of buffer 1 is at LINES + 112.
    static uint32_t packet(uint32_t slot, uint32_t buffer) { return LINES + 32 * slot + 16 * buffer; }
};

TEST_F(MarkersTest, NineMarkersFitTheTenthOverflows)
{
    poke(BUFFER_INDEX, 1);
    poke(FRAME_COUNTER, 0x103);  // f = 3
    poke(LINE_BUFFER, 0);        // another buffer: the count starts again
    // This leftover has to be dropped: nine crosses of two lines must end at 18, not 31.
    poke(LINE_COUNT, 13);
    for (uint32_t m = 0; m < 9; ++m)
        marker(100 + m, 50, 4);
    EXPECT_EQ(peek(LINE_COUNT), 18u);
    EXPECT_EQ(peek(LINE_BUFFER), 1u);
    EXPECT_EQ(count(BIOS_EXIT), 0u);
    ASSERT_EQ(count(LINK_PACKET), 18u);
    for (uint32_t m = 0; m < 9; ++m) {
        const uint32_t n = 2 * m, h = packet(n, 1), v = packet(n + 1, 1);
        // Red, green and blue from the low byte up. For m = 1, n is 2 and the colour is (22 * 3,
        // 100 + 3, 4 * 3) = (66, 103, 12).
        const uint32_t colour = (((n + 20) * 3) & 0xFF) | ((103u & 0xFF) << 8) | (((2 * n * 3) & 0xFF) << 16);
        EXPECT_EQ(peek(h + 4) & 0xFFFFFF, colour) << m;
        EXPECT_EQ(peek(v + 4) & 0xFFFFFF, colour) << m;
        // Each point packs y in the high half and x in the low half; both arms reach 16 pixels
        // from the centre.
        EXPECT_EQ(peek(h + 8), (50u << 16) | (100 + m - 16)) << m;
        EXPECT_EQ(peek(h + 12), (50u << 16) | (100 + m + 16)) << m;
        EXPECT_EQ(peek(v + 8), (34u << 16) | (100 + m)) << m;
        EXPECT_EQ(peek(v + 12), (66u << 16) | (100 + m)) << m;
        EXPECT_EQ(calls_to(LINK_PACKET)[n].a[0], BUFFER1 + 0x70 + 16);
        EXPECT_EQ(calls_to(LINK_PACKET)[n].a[1], h);
        EXPECT_EQ(calls_to(LINK_PACKET)[n + 1].a[1], v);
    }
    EXPECT_EQ(peek(packet(0, 0) + 8), 0u);  // buffer 0's packets untouched
    // The tenth: the overflow screen after its second line; its exit comes back here.
    marker(10, 10, 4);
    EXPECT_EQ(peek(LINE_COUNT), 20u);
    ASSERT_EQ(count(BIOS_EXIT), 1u);
    EXPECT_EQ(calls_to(BIOS_EXIT)[0].a[0], 0xFFFFFFFFu);
    EXPECT_EQ(appended, "LINE OVERFLOW");
    EXPECT_EQ(calls_to(MEMORY_FILL).at(0).a[2], 96u);
    // The text is built in a stack buffer, 0x18 bytes above a stack pointer lowered by 0x110,
    // which is STACK - 0xF8.
    EXPECT_EQ(calls_to(PRINT_TEXT).at(0).a[0], STACK - 0x110 + 0x18);
}

TEST_F(MarkersTest, ANewFrameStartsAtSlotZeroAndEntriesAreSignedHalves)
{
    poke(BUFFER_INDEX, 0);
    poke(LINE_BUFFER, 1);
    // Without a restart one more line would reach 20 and bring up the overflow screen, which the
    // last check rules out.
    poke(LINE_COUNT, 19);
    poke(FRAME_COUNTER, 0);
    // x is -16, so the left end is -32, or 0xFFE0 as a half. Of the entry 0x10005 the low half 5
    // counts, giving byte offset 20.
    marker(0xFFFFFFF0, 0x20, 0x10005);
    EXPECT_EQ(peek(LINE_COUNT), 2u);
    EXPECT_EQ(peek(packet(0, 0) + 4) & 0xFFFFFF, 100u << 8);  // f = 0: (0, 100, 0)
    EXPECT_EQ(peek_half(packet(0, 0) + 8), 0xFFE0u);
    EXPECT_EQ(calls_to(LINK_PACKET).at(0).a[0], BUFFER0 + 0x70 + 20);
    marker(0, 0, 0xFFFF);  // entry -1
    EXPECT_EQ(calls_to(LINK_PACKET).at(2).a[0], BUFFER0 + 0x70 - 4);
    EXPECT_EQ(count(BIOS_EXIT), 0u);
}

TEST_F(MarkersTest, WorldMarkerProjectsThroughTheView)
{
    constexpr uint32_t VIEW = 0x8007D058;
    poke(VIEW, 0x1000);      // x centre
    poke(VIEW + 4, 0x2000);  // y centre
    poke_half(VIEW + 0xC, 3);
    poke_half(VIEW + 0x14, 160);
    poke_half(VIEW + 0x18, 0xFFF0);
    stub(TO_PIXELS, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(c.gpr[psx::A0]) >> 8); }, {}, {}, false});
    // The added 0x10000 puts a bit above the low half, so the caller has to cut the result to 16
    // bits and sign-extend it. For y, 0x10000 - 16 - 3 is 0xFFED, which must arrive as -19.
    stub(VIEW_PROJECT, {[](CPUState& c) {
                             c.gpr[psx::V0] = 0x10000 + c.gpr[psx::A0] + c.gpr[psx::A1] * c.gpr[psx::A2];
                         },
                         {}, {}, false});
    stub(CROSS, {});
    ctx.gpr[psx::A0] = 0x1500;
    ctx.gpr[psx::A1] = 0x1F00;
    ctx.gpr[psx::A2] = 0x20003;
    ASSERT_EQ(call(WORLD), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    const auto px = calls_to(TO_PIXELS);
    ASSERT_EQ(px.size(), 2u);
    EXPECT_EQ(px[0].a[0], 0x500u);
    EXPECT_EQ(px[1].a[0], 0xFFFFFF00u);
    const auto proj = calls_to(VIEW_PROJECT);
    EXPECT_EQ(proj[0].a[0], 160u);
    EXPECT_EQ(proj[0].a[1], 5u);
    EXPECT_EQ(proj[0].a[2], 3u);
    EXPECT_EQ(proj[1].a[0], 0xFFFFFFF0u);
    EXPECT_EQ(proj[1].a[1], 0xFFFFFFFFu);
    const Call cross = calls_to(CROSS).at(0);
    EXPECT_EQ(cross.a[0], 175u);          // low half of 0x10000 + 160 + 15, sign-extended
    EXPECT_EQ(cross.a[1], 0xFFFFFFEDu);   // -16 - 3
    EXPECT_EQ(cross.a[2], 3u);
}

TEST_F(MarkersTest, TextOverlayRestoresBothBuffers)
{
    // The odd multiplier gives different words at different addresses, even after wrapping, so
    // data restored to the wrong place shows up.
    for (uint32_t a = BUFFER0; a < BUFFER0 + 2 * BUFFER_BYTES; a += 4)
        poke(a, a * 2654435761u);
    std::vector<uint32_t> before;
    for (uint32_t a = BUFFER0; a < BUFFER0 + 2 * BUFFER_BYTES; a += 4)
        before.push_back(peek(a));
    int flips = 0;
    bool black_fill = true;
    stub(FLIP, {[&](CPUState&) {
                    ++flips;
                    // The fill has to be examined during the flip, because the routine puts the
                    // old buffer contents back before it returns.
                    for (uint32_t b : {BUFFER0, BUFFER1})
                        black_fill = black_fill && peek(b + 0x18) == 1;
                    for (uint32_t a = BUFFER0 + 0x70; a < BUFFER0 + 0xF0; a += 4)
                        poke(a, 0xDEAD);  // the flip clears an ordering table
                },
                {}, {}, false});
    constexpr uint32_t FORMAT = 0x80100000;
    ctx.gpr[psx::A0] = FORMAT;
    ctx.gpr[psx::A1] = 42;
    ASSERT_EQ(call(OVERLAY), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(flips, 60);
    EXPECT_TRUE(black_fill);
    std::vector<uint32_t> after;
    for (uint32_t a = BUFFER0; a < BUFFER0 + 2 * BUFFER_BYTES; a += 4)
        after.push_back(peek(a));
    EXPECT_EQ(after, before);
    EXPECT_EQ(calls_to(UPLOAD_FONT).at(0).a[0], 320u);
    EXPECT_EQ(calls_to(UPLOAD_FONT).at(0).a[1], 0u);
    const auto prints = calls_to(PRINT_TEXT);
    // Two prints per flip: a fixed string at GP + 0x2C, then the caller's format with its
    // argument.
    ASSERT_EQ(prints.size(), 120u);
    EXPECT_EQ(prints[0].a[0], GP + 0x2C);
    EXPECT_EQ(prints[1].a[0], FORMAT);
    EXPECT_EQ(prints[1].a[1], 42u);
}

} // namespace
