/*
 * Runs the generated flip, display reset and close, palette upload and buffer set-up routines
 * against stubbed library calls, then checks emulated memory and the recorded calls. Each test
 * pokes the state a routine reads, enters it through call() and compares what it stored and which
 * calls it made, in order. The call list grows until it is cleared, so tests that enter a routine
 * repeatedly clear it between runs. The two buffers are equal records BUFFER_BYTES apart, each
 * holding its environments, ordering table and packets at fixed offsets.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t BUFFER1 = BUFFER0 + BUFFER_BYTES;
// Byte that picks the flip's path: 0 waits for drawing to end, while the nonzero values tested, 1
// and 0xFF, poll and may drop the frame.
constexpr uint32_t RECORD_FLIP_VARIANT = GAME_RECORD + 0x90;

class FrameFlipTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        stub_result(GET_RECORD, GAME_RECORD);
        stub_all({FLUSH_TEXT, APPLY_DRAW_ENV, APPLY_DISP_ENV, DRAW_OT, CLEAR_OT});
        // The flip must store this result in LAST_SYNC; being nonzero, it cannot be mistaken for
        // the 0 poked before each case.
        stub_result(FRAME_SYNC, 77);
    }
};

// Variant 0 takes the index from the low bit of the new counter: 7 becomes 8, giving 0, and
// 0xFFFFFFFE becomes 0xFFFFFFFF, giving 1. The polling variants toggle the old index instead, but
// leave it alone when drawing is pending; the counter advances either way.
TEST_F(FrameFlipTest, IndexAndCounterInBothVariants)
{
    struct Case {
        uint32_t variant, pending, index, counter;
        bool sent;
        uint32_t new_index, new_counter;
    } cases[] = {
        {0, 0, 1, 7, true, 0, 8},           // waiting: index follows the new counter
        {0, 0, 0, 7, true, 0, 8},           // index out of step: buffer 0 sent twice in a row
        {0, 0, 0, 0xFFFFFFFE, true, 1, 0xFFFFFFFF},
        {1, 1, 1, 5, false, 1, 6},          // polling, drawing pending: the frame is dropped
        {1, 0, 1, 6, true, 0, 7},           // polling: index XOR 1
        {1, 0, 0, 6, true, 1, 7},
        {0xFF, 0, 0, 9, true, 1, 10},
    };
    for (const Case& c : cases) {
        calls.clear();
        poke_byte(RECORD_FLIP_VARIANT, c.variant);
        stub_result(DRAW_SYNC, c.pending);
        poke(BUFFER_INDEX, c.index);
        poke(FRAME_COUNTER, c.counter);
        poke(LAST_SYNC, 0);
        ASSERT_EQ(call(FLIP), Outcome::RETURNED);
        // The buffer sent is the one the index named before the call, so it is computed from the
        // old index, not from new_index.
        const uint32_t sent = BUFFER0 + c.index * BUFFER_BYTES;
        const std::string label = "variant " + std::to_string(c.variant) + " index " + std::to_string(c.index);
        EXPECT_EQ(peek(BUFFER_INDEX), c.new_index) << label;
        EXPECT_EQ(peek(FRAME_COUNTER), c.new_counter) << label;
        EXPECT_EQ(peek(LAST_SYNC), 77u) << label;
        // Text is flushed straight after the record lookup, even for a frame that is then dropped.
        EXPECT_EQ(calls.at(1).address, FLUSH_TEXT);
        EXPECT_EQ(calls.at(1).a[0], 0xFFFFFFFFu);
        if (c.sent) {
            ASSERT_EQ(count(APPLY_DRAW_ENV), 1u) << label;
            EXPECT_EQ(calls_to(APPLY_DRAW_ENV)[0].a[0], sent) << label;
            EXPECT_EQ(calls_to(APPLY_DISP_ENV)[0].a[0], sent + 0x5C) << label;
            EXPECT_EQ(calls_to(DRAW_OT)[0].a[0], sent + 0x70) << label;
        } else {
            EXPECT_EQ(count(APPLY_DRAW_ENV) + count(APPLY_DISP_ENV) + count(DRAW_OT), 0u) << label;
        }
        ASSERT_EQ(count(CLEAR_OT), 1u);
        // The table cleared belongs to the new index, ready for the next frame's packets. After a
        // dropped frame the index has not moved, so the same buffer's table is emptied and its
        // unsent packets are discarded.
        EXPECT_EQ(calls_to(CLEAR_OT)[0].a[0], BUFFER0 + c.new_index * BUFFER_BYTES + 0x70) << label;
        EXPECT_EQ(calls_to(CLEAR_OT)[0].a[1], 32u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
}

// Variant 0 calls DRAW_SYNC with 0, which blocks until drawing ends, before the frame sync.
// Variant 1 syncs to the frame first and then calls it with 1, which just reports what is pending.
TEST_F(FrameFlipTest, WaitingFlipWaitsForDrawingThenTheVerticalBlank)
{
    stub_result(DRAW_SYNC, 0);
    ASSERT_EQ(call(FLIP), Outcome::RETURNED);
    const std::vector<uint32_t> waiting = {GET_RECORD,     FLUSH_TEXT,     DRAW_SYNC, FRAME_SYNC,
                                           APPLY_DRAW_ENV, APPLY_DISP_ENV, DRAW_OT,   CLEAR_OT};
    EXPECT_EQ(order(), waiting);
    EXPECT_EQ(calls_to(DRAW_SYNC)[0].a[0], 0u);
    calls.clear();
    // DRAW_SYNC still returns 0 here, so the polling run finds nothing pending and sends its
    // buffer.
    poke_byte(RECORD_FLIP_VARIANT, 1);
    ASSERT_EQ(call(FLIP), Outcome::RETURNED);
    const std::vector<uint32_t> polling = {GET_RECORD,     FLUSH_TEXT,     FRAME_SYNC, DRAW_SYNC,
                                           APPLY_DRAW_ENV, APPLY_DISP_ENV, DRAW_OT,    CLEAR_OT};
    EXPECT_EQ(order(), polling);
    EXPECT_EQ(calls_to(DRAW_SYNC)[0].a[0], 1u);
}

class DisplayStepsTest : public FrameTest {};

TEST_F(DisplayStepsTest, ResetFillsAllOfVramAndStartsTheCdLibrary)
{
    stub_all({RESET_GPU, IRQ_SERVICE_ENTRY_0C, START_CD});
    uint32_t rect[2] = {};
    // The recorded call keeps just the pointer in a0, so the stub copies the rectangle it points
    // to while the call is running.
    stub(FILL_VRAM, {[&](CPUState& c) {
                         rect[0] = peek(c.gpr[psx::A0]);
                         rect[1] = peek(c.gpr[psx::A0] + 4);
                     },
                     {},
                     {},
                     false});
    ASSERT_EQ(call(RESET_DISPLAY), Outcome::RETURNED);
    EXPECT_EQ(order(), (std::vector<uint32_t>{RESET_GPU, FILL_VRAM, IRQ_SERVICE_ENTRY_0C, START_CD}));
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(rect[0], 0u);
    // Width sits in the low half and height in the high half: 1024 by 512, the whole of video
    // memory.
    EXPECT_EQ(rect[1], (512u << 16) | 1024u);
    EXPECT_EQ(calls[1].a[1] | calls[1].a[2] | calls[1].a[3], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(DisplayStepsTest, CloseResetsTheLibraryInModeOne)
{
    stub_all({IRQ_SERVICE_START, RESET_GPU, IRQ_SERVICE_ENTRY_10});
    ASSERT_EQ(call(CLOSE_DISPLAY), Outcome::RETURNED);
    EXPECT_EQ(order(), (std::vector<uint32_t>{IRQ_SERVICE_START, RESET_GPU, IRQ_SERVICE_ENTRY_10}));
    EXPECT_EQ(calls[1].a[0], 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

// The word is y shifted left by 6 with x / 16 in the low six bits: (320, 480) gives 0x7800 + 20 =
// 0x7814. x 335 also divides to 20, so it yields the same word.
TEST_F(DisplayStepsTest, ClutUploadReturnsTheClutWord)
{
    constexpr uint32_t POS = 0x80100000, COLOURS = 0x80100010;
    struct Case {
        uint32_t x, y, word;
    } cases[] = {{320, 480, 0x7814}, {335, 480, 0x7814}, {0, 0, 0}, {1008, 511, 0x7FFF}, {1024, 1023, 0xFFC0}};
    for (const Case& c : cases) {
        calls.clear();
        uint32_t rect[2] = {};
        // Stubbed anew for each case because the lambda refers to rect, which lives for one pass
        // of the loop.
        stub(LOAD_VRAM, {[&](CPUState& cpu) {
                             rect[0] = peek(cpu.gpr[psx::A0]);
                             rect[1] = peek(cpu.gpr[psx::A0] + 4);
                         },
                         {},
                         {},
                         false});
        poke_half(POS, c.x);
        poke_half(POS + 2, c.y);
        ctx.gpr[psx::A0] = POS;
        ctx.gpr[psx::A1] = COLOURS;
        ASSERT_EQ(call(UPLOAD_CLUT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.word) << c.x << "," << c.y;
        EXPECT_EQ(calls.at(0).a[1], COLOURS);
        // The upload rectangle keeps x as given: 335 is passed on unrounded although the returned
        // word cannot express it.
        EXPECT_EQ(rect[0], (c.y << 16) | c.x);
        EXPECT_EQ(rect[1], (1u << 16) | 16u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

// The set-up with the graphics library's packet helpers faked as the library does them.
class BufferSetupTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        stub_all({FILL_DRAW_ENV, FILL_DISP_ENV, CLEAR_OT});
        stub(INIT_TEXTURED_QUAD, {[](CPUState& c) {
                                      poke_byte(c.gpr[psx::A0] + 3, 9);
                                      poke_byte(c.gpr[psx::A0] + 7, 0x2C);
                                  },
                                  {},
                                  {},
                                  false});
        stub(INIT_FLAT_QUAD, {[](CPUState& c) {
                                  poke_byte(c.gpr[psx::A0] + 3, 5);
                                  poke_byte(c.gpr[psx::A0] + 7, 0x28);
                              },
                              {},
                              {},
                              false});
        // Builds a fake that sets bit b of the packet's code byte when a1 is nonzero and clears it
        // otherwise, leaving the other bits alone.
        auto bit = [](uint32_t b) {
            return [b](CPUState& c) {
                const uint32_t code = peek_byte(c.gpr[psx::A0] + 7);
                poke_byte(c.gpr[psx::A0] + 7, c.gpr[psx::A1] ? code | b : code & ~b);
            };
        };
        stub(SET_RAW_TEXTURE, {bit(1), {}, {}, false});
        stub(SET_SEMI_TRANSPARENT, {bit(2), {}, {}, false});
        cycle_budget = 50000000;
    }
};

// The regions lie end to end: 200 packets of 0x28 bytes from 0x140 end at 0x2080, where the next
// region starts. Codes are 0x2C plus 1 for raw texture and 2 for semi-transparency, so 0x2F has
// both.
TEST_F(BufferSetupTest, PacketRegionsEnvironmentsAndBackgroundQuads)
{
    // Marks the words just past the last region, 0x3D40 + 4 * 0x28 = 0x3DE0, to show that the
    // packet loops stop in time.
    poke_words(BUFFER0 + 0x3DE0, {0x11111111, 0x22222222});
    poke_words(BUFFER1 + 0x3DE0, {0x33333333, 0x44444444});
    ASSERT_EQ(call(SETUP_BUFFERS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    struct Region {
        uint32_t offset, count, code, r, g, b;
    } regions[] = {{0xF0, 2, 0x2D, 0x7F, 0x7F, 0x7F},    {0x140, 200, 0x2D, 0x7F, 0x7F, 0x7F},
                   {0x2080, 20, 0x2C, 0x7F, 0x7F, 0x7F}, {0x23A0, 96, 0x2F, 0x7F, 0x7F, 0x7F},
                   {0x32A0, 64, 0x2E, 0x7F, 0x7F, 0x7F}, {0x3CA0, 4, 0x2C, 0, 0, 0xFF},
                   {0x3D40, 4, 0x2C, 0x7F, 0x7F, 0x7F}};
    for (uint32_t buffer : {BUFFER0, BUFFER1})
        for (const Region& r : regions)
            for (uint32_t i = 0; i < r.count; ++i) {
                const uint32_t p = buffer + r.offset + 0x28 * i;
                ASSERT_EQ(peek(p + 4), (r.code << 24) | (r.b << 16) | (r.g << 8) | r.r)
                    << std::hex << buffer << " +" << r.offset << " #" << std::dec << i;
                ASSERT_EQ(peek_byte(p + 3), 9u);
            }
    // The region counts add up to 390 packets for each buffer.
    EXPECT_EQ(count(INIT_TEXTURED_QUAD), 2u * 390u);
    EXPECT_EQ(peek(BUFFER0 + 0x3DE0), 0x11111111u);
    EXPECT_EQ(peek(BUFFER1 + 0x3DE4), 0x44444444u);
    for (uint32_t n = 0; n < 2; ++n) {
        const uint32_t q = BACKGROUND_QUADS + 24 * n;
        // Flat quad code 0x28 with the raw bit set, over red 0xFF. The four corners that follow
        // span 760 by 480, with y in the high half.
        EXPECT_EQ(peek(q + 4), 0x290000FFu) << n;
        EXPECT_EQ(peek_byte(q + 3), 5u);
        EXPECT_EQ(peek(q + 8), 0u);
        EXPECT_EQ(peek(q + 0xC), 760u);
        EXPECT_EQ(peek(q + 0x10), 480u << 16);
        EXPECT_EQ(peek(q + 0x14), (480u << 16) | 760u);
    }
    // Environments: the fills' areas, then the fields the set-up stores itself.
    const auto fills = calls_to(FILL_DRAW_ENV);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].a[0], BUFFER0);
    EXPECT_EQ(fills[1].a[0], BUFFER1);
    EXPECT_EQ(fills[1].a[2], 224u);
    EXPECT_EQ(fills[0].a[3], 320u);
    EXPECT_EQ(fills[0].stack[0], 224u);
    const auto disps = calls_to(FILL_DISP_ENV);
    ASSERT_EQ(disps.size(), 2u);
    EXPECT_EQ(disps[0].a[0], BUFFER0 + 0x5C);
    EXPECT_EQ(disps[0].a[2], 224u);
    // Each buffer shows the area the other one draws: buffer 1 draws at y 224 and displays y 0,
    // while buffer 0 displays y 224.
    EXPECT_EQ(disps[1].a[2], 0u);
    EXPECT_EQ(disps[1].stack[0], 224u);
    struct Field {
        uint32_t offset, b0, b1;
    } halves[] = {{0x08, 0, 0}, {0x0A, 0xFFF8, 216}, {0x66, 8, 8}, {0x6A, 224, 224}};
    // Half +0x0A is eight rows above the buffer's drawing area: 0 - 8 is 0xFFF8 as a half, and 224
    // - 8 is 216.
    for (const Field& f : halves) {
        EXPECT_EQ(peek_half(BUFFER0 + f.offset), f.b0) << std::hex << f.offset;
        EXPECT_EQ(peek_half(BUFFER1 + f.offset), f.b1) << std::hex << f.offset;
    }
    for (uint32_t buffer : {BUFFER0, BUFFER1})
        EXPECT_EQ(peek(buffer + 0x18), 1u);  // fill on, colour 0
    const auto clears = calls_to(CLEAR_OT);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[1].a[0], BUFFER1 + 0x70);
    EXPECT_EQ(clears[1].a[1], 32u);
}

} // namespace
