/*
 * Runs the draw and display environment routines against emulated RAM and checks the record, the
 * words sent to the GPU and the saved copy. A fill routine writes the record, an apply routine
 * turns it into a queued packet or into GP1 words and saves a copy, and a read-back routine
 * returns that copy. The display apply sends only what differs from the saved copy, so tests that
 * expect all four words first set the copy to 0xFF. Flags and the screen range have to be poked
 * after a fill, which zeroes them.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t RECORD = 0x80100000;
// The packet sits right behind the 0x1C bytes of settings; its 64 bytes end at 0x5C, the size the
// tests save and compare.
constexpr uint32_t PACKET = RECORD + 0x1C;
constexpr uint32_t LIST = 0x80105678;

class DrawEnvRecordTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        stub_video_and_copy();
    }
    // The height is the fifth argument, so it goes on the stack at SP + 16, above the room kept
    // for the four register arguments.
    uint32_t fill(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
    {
        ctx.gpr[psx::SP] = STACK;
        poke(STACK + 16, h);
        return run(FILL_DRAW_ENV, {RECORD, x, y, w});
    }
};

TEST_F(DrawEnvRecordTest, FillSetsDefaultsAndDrawOnDisplayByHeight)
{
    // The flag is 1 up to 256 lines in video mode 0 and up to 288 in mode 1, so each limit is
    // tried together with the next height. The comparison is signed, which is why -1 still gives
    // 1.
    struct Case {
        uint32_t mode;
        int32_t h;
        uint32_t on_display;
    } cases[] = {{0, 256, 1}, {0, 257, 0}, {1, 288, 1}, {1, 289, 0}, {0, -1, 1}, {1, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.h);
        video_mode = c.mode;
        // The pattern covers the packet area too: a field left unwritten stays 0xA5, and the
        // snapshot shows a write beyond 0x1C.
        for (uint32_t i = 0; i < 0x5C; i += 4)
            poke(RECORD + i, 0xA5A5A5A5);
        snapshot_ram();
        EXPECT_EQ(fill(16, 32, 320, uint32_t(c.h)), RECORD);
        EXPECT_EQ(peek(RECORD), 0x00200010u);
        EXPECT_EQ(peek(RECORD + 4), (uint32_t(c.h) & 0xFFFF) << 16 | 320);
        EXPECT_EQ(peek(RECORD + 8), 0x00200010u);  // offset = (x, y)
        EXPECT_EQ(peek(RECORD + 0x0C), 0u);
        EXPECT_EQ(peek(RECORD + 0x10), 0u);
        // The halfword at 0x14 is 0x000A, the byte at 0x16 is 1 and the byte at 0x17 is the flag,
        // so on_display = 1 makes 0x0101000A.
        EXPECT_EQ(peek(RECORD + 0x14), 0x0001000Au | c.on_display << 24);
        EXPECT_EQ(peek(RECORD + 0x18), 0u);
        // The routine may use 40 bytes of stack below SP; the word at STACK + 16 is listed because
        // fill pokes it after the snapshot.
        expect_only_changed({{RECORD, 0x1C}, {STACK - 40, 40}, {STACK + 16, 4}});
    }
}

TEST_F(DrawEnvRecordTest, ApplyTerminatesQueuesAndSaves)
{
    fill(0, 0, 320, 240);
    EXPECT_EQ(run(APPLY_DRAW_ENV, {RECORD}), RECORD);
    // The tag's top byte counts the words that follow and its low 24 bits hold the end marker, so
    // a count of 6 puts the last command at PACKET + 24.
    EXPECT_EQ(peek(PACKET), 0x06FFFFFFu);
    EXPECT_EQ(peek(PACKET + 24), 0xE6000000u);
    const Call e = calls_to(slot(SLOT_ENQUEUE)).at(0);
    EXPECT_EQ(e.a[0], slot(SLOT_LIST));
    EXPECT_EQ(e.a[1], PACKET);
    EXPECT_EQ(e.a[2], 64u);
    EXPECT_EQ(e.a[3], 0u);
    // The comparison includes the packet, so the copy has to be made after the packet is built.
    for (uint32_t i = 0; i < 0x5C; ++i)
        ASSERT_EQ(peek_byte(SAVED_DRAW_ENV + i), peek_byte(RECORD + i)) << i;
    EXPECT_TRUE(prints().empty());

    // Setting this byte adds three words to the packet, taking the count from 6 to 9. Level 1 must
    // stay silent; the trace appears at level 2.
    poke_byte(RECORD + 0x18, 1);
    level(1);
    run(APPLY_DRAW_ENV, {RECORD});
    EXPECT_EQ(peek(PACKET), 0x09FFFFFFu);
    EXPECT_TRUE(prints().empty());
    level(2);
    run(APPLY_DRAW_ENV, {RECORD});
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], DRAW_ENV_FORMAT);
    EXPECT_EQ(prints()[0][1], RECORD);
}

TEST_F(DrawEnvRecordTest, ApplyChainedLinksIntoTheList)
{
    fill(0, 0, 320, 240);
    level(2);
    EXPECT_EQ(run(APPLY_DRAW_ENV_CHAINED, {LIST, RECORD}), copy_result);
    // The low 24 bits point at the list instead of holding the end marker: LIST 0x80105678 gives
    // the tag 0x06105678.
    EXPECT_EQ(peek(PACKET), 0x06000000u | (LIST & 0xFFFFFF));
    EXPECT_EQ(calls_to(slot(SLOT_ENQUEUE)).at(0).a[1], PACKET);
    EXPECT_EQ(peek(SAVED_DRAW_ENV), peek(RECORD));
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], DRAW_ENV_CHAIN_FORMAT);
    EXPECT_EQ(prints()[0][1], LIST);
    EXPECT_EQ(prints()[0][2], RECORD);
}

TEST_F(DrawEnvRecordTest, ReadBackGivesTheSavedCopy)
{
    for (uint32_t i = 0; i < 0x5C; ++i)
        poke_byte(SAVED_DRAW_ENV + i, 0xFF);
    EXPECT_EQ(run(READ_DRAW_ENV, {RECORD}), RECORD);
    for (uint32_t i = 0; i < 0x5C; ++i)
        ASSERT_EQ(peek_byte(RECORD + i), 0xFFu) << i;
}

// ---- display environment ----

constexpr uint32_t CLOCKS[5] = {10, 8, 7, 5, 4};
// Standard span (start, end) per class; video mode 1 spans are 16 further right.
constexpr uint32_t SPAN_START[5] = {608, 608, 600, 620, 616}, SPAN_END[5] = {3168, 3168, 3176, 3180, 3176};

class DispEnvTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        stub_video_and_copy();
        for (uint32_t c = 0; c < 5; ++c) {
            poke_byte(CLOCKS_TABLE + c, CLOCKS[c]);
            for (uint32_t m = 0; m < 2; ++m) {
                // Each entry is a start and an end halfword, five classes per video mode: mode 1,
                // class 1 is at offset 24 and holds 624 and 3184.
                poke_half(SPAN_TABLE + (m * 5 + c) * 4, SPAN_START[c] + 16 * m);
                poke_half(SPAN_TABLE + (m * 5 + c) * 4 + 2, SPAN_END[c] + 16 * m);
            }
        }
        for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
            poke_byte(SAVED_DISP_ENV + i, 0xFF);
        record(0, 0, 320, 240);
    }
    void record(int16_t x, int16_t y, int16_t w, int16_t h)
    {
        ctx.gpr[psx::SP] = STACK;
        poke(STACK + 16, uint32_t(int32_t(h)));
        run(FILL_DISP_ENV, {RECORD, uint32_t(int32_t(x)), uint32_t(int32_t(y)), uint32_t(int32_t(w))});
    }
    // The fill routine takes no screen range and zeroes these four halfwords, so call this after
    // record.
    void screen(int16_t x, int16_t y, int16_t w, int16_t h)
    {
        poke_half(RECORD + 8, uint16_t(x));
        poke_half(RECORD + 10, uint16_t(y));
        poke_half(RECORD + 12, uint16_t(w));
        poke_half(RECORD + 14, uint16_t(h));
    }
    std::vector<uint32_t> apply()
    {
        // Dropping earlier calls limits the result to the GP1 words of this one apply, in sending
        // order.
        calls.clear();
        EXPECT_EQ(run(APPLY_DISP_ENV, {RECORD}), RECORD);
        return firsts(slot(SLOT_GP1));
    }
    // The start fills the low 12 bits and the end the next 12: 608 and 3168 make 0x06C60260.
    static uint32_t h_range(uint32_t x1, uint32_t x2) { return 0x06000000 | x2 << 12 | x1; }
    static uint32_t v_range(uint32_t y1, uint32_t y2) { return 0x07000000 | y2 << 10 | y1; }
};

TEST_F(DispEnvTest, FillStoresTheAreaAndZeroes)
{
    for (uint32_t i = 8; i < 20; ++i)
        poke_byte(RECORD + i, 0x77);
    record(-1, 2, 3, 4);
    EXPECT_EQ(ctx.gpr[psx::V0], RECORD);
    EXPECT_EQ(peek(RECORD), 0x0002FFFFu);
    EXPECT_EQ(peek(RECORD + 4), 0x00040003u);
    for (uint32_t i = 8; i < 20; ++i)
        EXPECT_EQ(peek_byte(RECORD + i), 0u) << i;
}

TEST_F(DispEnvTest, FirstApplyWritesAllFourThenOnlyTheStart)
{
    EXPECT_EQ(apply(), (std::vector<uint32_t>{0x05000000, 0x08000001, h_range(608, 3168), v_range(16, 256)}));
    EXPECT_EQ(peek_byte(RECORD + 0x12), 0u);
    for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
        EXPECT_EQ(peek_byte(SAVED_DISP_ENV + i), peek_byte(RECORD + i)) << i;
    // The first apply saved the record, so nothing differs now and only the display start is sent
    // again.
    EXPECT_EQ(apply(), (std::vector<uint32_t>{0x05000000}));
    // Display start from the area.
    poke_half(RECORD, 0x7FF);  // masked to 10 bits; the area change rewrites the mode
    poke_half(RECORD + 2, 0x100);
    EXPECT_EQ(apply().at(0), 0x05000000u | 0x100 << 10 | 0x3FF);
}

TEST_F(DispEnvTest, ModeWord)
{
    // Widths that fall between two standard ones take the lower class here, as 280 and 560 show. A
    // height beyond the mode's limit adds 0x24 and video mode 1 adds 8, so 320 x 289 in mode 1
    // gives 1 + 8 + 0x24 = 0x2D.
    struct Case {
        uint32_t video;
        int16_t w, h;
        uint8_t interlace, depth24, reverse;
        uint32_t word;
    } cases[] = {
        {0, 368, 240, 0, 0, 0, 0x08000040}, {0, 640, 240, 0, 0, 0, 0x08000003},
        {0, 0, 240, 0, 0, 0, 0x08000000},   {0, -5, 240, 0, 0, 0, 0x08000000},
        {0, 512, 480, 0, 0, 0, 0x08000026}, {0, 320, 256, 0, 0, 0, 0x08000001},
        {1, 320, 288, 0, 0, 0, 0x08000009}, {1, 320, 289, 0, 0, 0, 0x0800002D},
        {0, 256, 240, 1, 1, 1, 0x080000B0}, {0, 280, 240, 0, 0, 0, 0x08000000},
        {0, 352, 240, 0, 0, 0, 0x08000001}, {0, 400, 240, 0, 0, 0, 0x08000040},
        {0, 560, 240, 0, 0, 0, 0x08000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " " << c.w << "x" << c.h);
        for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
            poke_byte(SAVED_DISP_ENV + i, 0xFF);
        video_mode = c.video;
        record(0, 0, c.w, c.h);
        poke_byte(RECORD + 0x10, c.interlace);
        poke_byte(RECORD + 0x11, c.depth24);
        poke_byte(REVERSE_BYTE, c.reverse);
        const auto gp1 = apply();
        ASSERT_EQ(gp1.size(), 4u);
        EXPECT_EQ(gp1[1], c.word);
        EXPECT_EQ(peek_byte(RECORD + 0x12), c.video);
    }
}

TEST_F(DispEnvTest, Ranges)
{
    struct Case {
        uint32_t video;
        int16_t w, sx, sy, sw, sh;
        uint32_t h, v;
    } cases[] = {
        {1, 320, 0, 0, 0, 0, h_range(624, 3184), v_range(19, 259)},
        {0, 320, 0, 0, 128, 0, h_range(608, 608 + 1280), v_range(16, 256)},
        {0, 320, 0, 250, 0, 0, h_range(608, 3168), v_range(257, 258)},   // both lowered to their limits
        {0, 320, 0, 241, 0, 1, h_range(608, 3168), v_range(257, 259)},   // y2 raised above its limit
        {0, 320, 0, -100, 0, 0, h_range(608, 3168), v_range(16, 156)},
        {0, 320, 10, 0, 0, 0, h_range(688, 3248), v_range(16, 256)},
        {0, 320, -20, 0, 0, 0, h_range(500, 3008), v_range(16, 256)},    // x1 raised, x2 from the raw x1
        {0, 320, 400, 0, 0, 0, h_range(3250, 3290), v_range(16, 256)},
        {0, 320, 0, 0, 1, 0, h_range(608, 640), v_range(16, 256)},       // x2 raised to x1 + 4 mul
        {0, 640, 0, 0, 0, 0, h_range(616, 3176), v_range(16, 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " " << c.sx << "," << c.sy << "," << c.sw << "," << c.sh);
        for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
            poke_byte(SAVED_DISP_ENV + i, 0xFF);
        video_mode = c.video;
        record(0, 0, c.w, 240);
        screen(c.sx, c.sy, c.sw, c.sh);
        const auto gp1 = apply();
        ASSERT_EQ(gp1.size(), 4u);
        EXPECT_EQ(gp1[2], c.h);
        EXPECT_EQ(gp1[3], c.v);
    }
}

TEST_F(DispEnvTest, WhatIsRewrittenOnChange)
{
    apply();
    // The video byte 8 forces the ranges.
    poke_byte(RECORD + 0x12, 8);
    // Both copies get the 8, so no field differs and the value itself must bring out the ranges.
    poke_byte(SAVED_DISP_ENV + 0x12, 8);
    auto gp1 = apply();
    ASSERT_EQ(gp1.size(), 3u);
    EXPECT_EQ(gp1[1] >> 24, 6u);
    EXPECT_EQ(gp1[2] >> 24, 7u);
    // Only the interlace flag changed: mode and both ranges.
    poke_byte(RECORD + 0x10, 1);
    gp1 = apply();
    ASSERT_EQ(gp1.size(), 4u);
    EXPECT_EQ(gp1[1], 0x08000021u);
    // Only the screen range changed: the ranges.
    screen(0, 8, 0, 0);
    gp1 = apply();
    ASSERT_EQ(gp1.size(), 3u);
    // The start is 8 + 16 = 24; the end, 24 + 240 = 264, is lowered to 258.
    EXPECT_EQ(gp1[2], v_range(24, 258));
}

TEST_F(DispEnvTest, ApplyTracesAtLevelTwo)
{
    level(2);
    apply();
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], DISP_ENV_FORMAT);
    EXPECT_EQ(prints()[0][1], RECORD);
}

TEST_F(DispEnvTest, ReadBackAndStatusBit)
{
    EXPECT_EQ(run(READ_DISP_ENV, {RECORD}), RECORD);
    for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
        EXPECT_EQ(peek_byte(RECORD + i), 0xFFu);
    stub_result(slot(SLOT_STATUS), 0x80000000);
    EXPECT_EQ(run(STATUS_TOP_BIT, {1, 2, 3, 4}), 1u);
    const Call s = calls_to(slot(SLOT_STATUS)).at(0);
    EXPECT_EQ((std::array<uint32_t, 4>{s.a[0], s.a[1], s.a[2], s.a[3]}), (std::array<uint32_t, 4>{1, 2, 3, 4}));
    // With every bit but the top one set the answer must be 0, so the result depends on bit 31
    // alone.
    stub_result(slot(SLOT_STATUS), 0x7FFFFFFF);
    EXPECT_EQ(run(STATUS_TOP_BIT, {}), 0u);
}

} // namespace
