/*
 * Checks how packets are linked into the tables of two buffers, how quad slots are handed out, and
 * how a position becomes pixels relative to a view and an anchor. Linking and slot hand-out share
 * the buffer index, the last linked buffer and four counters: when the two buffer words differ the
 * counters are cleared, and a link then records the current buffer. The link and pixel helpers are
 * stubbed, and their recorded calls are checked by return address or argument.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

constexpr uint32_t OT(uint32_t buffer) { return BUFFER_0 + buffer * 0x3DE8 + 0x70; }
constexpr uint32_t QUADS(uint32_t buffer) { return BUFFER_0 + buffer * 0x3DE8 + 0x140; }
constexpr uint32_t TERMINATOR = 0x00FFFFFF;
constexpr uint32_t PACKET = 0x80100000;

class OtLinksTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        stub_link_packet();
        // Entries start as list ends, so the first packet linked to one takes over the end mark in
        // its low 24 bits.
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e = 0; e < 32; ++e)
                poke(OT(b) + 4 * e, TERMINATOR);
    }
    void set_counters(uint32_t linked, uint32_t value)
    {
        poke(LINKED_BUFFER, linked);
        for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
            poke(w, value);
    }
};

TEST_F(OtLinksTest, LinkClearsTheCountersOnlyAfterABufferSwitch)
{
    // The counters start at 7 and drop to 0 just when the current and linked buffers differ.
    struct Case {
        uint32_t cur, linked, counters_after;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 7}, {0, 0, 7}};
    for (const Case& c : cases) {
        poke(BUFFER_INDEX, c.cur);
        set_counters(c.linked, 7);
        poke(PACKET, 0x04000000);
        run(LINK_INTO_OT, 5, PACKET);
        for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
            EXPECT_EQ(peek(w), c.counters_after) << c.cur << c.linked;
        EXPECT_EQ(peek(LINKED_BUFFER), c.cur);
        EXPECT_EQ(peek(OT(c.cur) + 20), PACKET & 0xFFFFFF);
        ASSERT_EQ(count(LINK_PACKET), 1u);
        EXPECT_EQ(calls_to(LINK_PACKET)[0].ra, 0x8001F464u);
        // Later cases reuse the same entry, so it must be empty again, and the call log must hold
        // one link per case.
        poke(OT(c.cur) + 20, TERMINATOR);
        calls.clear();
    }
}

TEST_F(OtLinksTest, LinkRecordsTheBufferIndexAfterTheLink)
{
    poke(BUFFER_INDEX, 1);
    set_counters(0, 3);
    run(LINK_INTO_OT, 0, PACKET);
    EXPECT_EQ(peek(LINKED_BUFFER), 1u);
    EXPECT_EQ(g_debug_last_store_pc, 0x8001F470u);  // the routine's last store
}

TEST_F(OtLinksTest, LinkUsesTheLowHalfOfTheIndexAndChainsLaterPacketsFirst)
{
    poke(BUFFER_INDEX, 1);
    poke(LINKED_BUFFER, 1);
    poke(PACKET, 0x04000000);
    poke(PACKET + 0x40, 0x04000000);
    snapshot_ram();
    // Index 0x10009 is cut to 9, so both packets land in the entry at byte 36.
    run(LINK_INTO_OT, 0x10009, PACKET);
    run(LINK_INTO_OT, 9, PACKET + 0x40);
    // The newest packet becomes the head and points to the older one, which keeps the end mark.
    // The top byte of each packet's first word, 0x04, survives linking.
    EXPECT_EQ(peek(OT(1) + 36), (PACKET + 0x40) & 0xFFFFFF);
    EXPECT_EQ(peek(PACKET + 0x40), 0x04000000 | (PACKET & 0xFFFFFF));
    EXPECT_EQ(peek(PACKET), 0x04000000 | TERMINATOR);
    // The buffers already match, so neither the counters nor the linked buffer may change here.
    // The 24 bytes are the routine's stack frame.
    expect_only_changed({{OT(1) + 36, 4}, {PACKET, 4}, {PACKET + 0x40, 4}, {STACK - 24, 24}});
}

TEST_F(OtLinksTest, QuadPacketsFollowTheLinkInPoolOrder)
{
    poke(BUFFER_INDEX, 1);
    set_counters(0, 9);
    run(LINK_INTO_OT, 0, PACKET);
    // The link has cleared the 9, so the slots start at 0 and lie 0, 40 and 80 bytes into the
    // pool.
    for (uint32_t n = 0; n < 3; ++n)
        EXPECT_EQ(run(NEXT_QUAD), QUADS(1) + 40 * n);
    EXPECT_EQ(peek(QUAD_COUNT), 3u);
    EXPECT_EQ(peek(POOL_COUNT_2), 0u);
}

TEST_F(OtLinksTest, QuadPacketBeforeAnyLinkIsHandedOutTwice)
{
    poke(BUFFER_INDEX, 0);
    set_counters(1, 9);
    snapshot_ram();
    // The buffers differ, so the counters are cleared and slot 0 is taken. As the current buffer
    // is recorded by a link and not here, the second call clears them again and returns the same
    // slot.
    EXPECT_EQ(run(NEXT_QUAD), QUADS(0));
    EXPECT_EQ(peek(LINKED_BUFFER), 1u);  // not recorded
    EXPECT_EQ(peek(QUAD_COUNT), 1u);
    EXPECT_EQ(peek(POOL_COUNT_4), 0u);
    expect_only_changed({{QUAD_COUNT, 16}});
    EXPECT_EQ(run(NEXT_QUAD), QUADS(0));
}

TEST_F(OtLinksTest, QuadCounterIsNotBoundedByThePoolSize)
{
    poke(BUFFER_INDEX, 0);
    // Equal buffer words keep the count of 250, which gives an offset of 40 * 250 = 10000 bytes.
    set_counters(0, 250);
    EXPECT_EQ(run(NEXT_QUAD), QUADS(0) + 40 * 250);
    EXPECT_EQ(peek(QUAD_COUNT), 251u);
}

class AnchoredPositionTest : public SceneTest {
protected:
    static constexpr uint32_t POS = 0x80100100, OUT = 0x80100200, ANCHOR = 0x80100300;
    void SetUp() override
    {
        SceneTest::SetUp();
        stub_to_pixels();
    }
    void place(int32_t x, int32_t y, int32_t vx, int32_t vy, uint32_t ax, uint32_t ay, int32_t w)
    {
        poke(POS, static_cast<uint32_t>(x));
        poke(POS + 4, static_cast<uint32_t>(y));
        poke(VIEW, static_cast<uint32_t>(vx));
        poke(VIEW + 4, static_cast<uint32_t>(vy));
        poke_half(ANCHOR, ax);
        poke_half(ANCHOR + 2, ay);
        poke_half(ANCHOR + 4, static_cast<uint32_t>(w) & 0xFFFF);
    }
};

TEST_F(AnchoredPositionTest, BothCopiesPlaceAndMirrorAlike)
{
    // Positions carry 8 fraction bits. Truncating before subtracting gives 160 - 0 - 10 = 150,
    // where subtracting first would give 149. Mirroring needs a low half of exactly 0x2000: with h
    // = w / 2 rounded towards zero and s = h - ax, the output x drops by 2 * s and s is returned.
    // Width 32 gives s = 16 - 10 = 6, so x is 100 - 10 - 12 = 78.
    struct Case {
        uint32_t mode;
        int32_t x, vx, w;
        uint32_t ax, out_x, result;
    } cases[] = {
        {0, 0x0000A080, 0x000000C0, 32, 10, 150, 0},               // truncated separately: 160 - 0
        {0, -0x180, 0, 32, 0, 0xFFFF, 0},                            // -1.5 -> -1
        {0x2000, 0x6400, 0, 32, 10, (100 - 10 - 12) & 0xFFFF, 6},    // mirrored, width 32
        {0x12000, 0x6400, 0, 32, 10, (100 - 10 - 12) & 0xFFFF, 6},   // low half only
        {0x2000, 0x6400, 0, 31, 10, (100 - 10 - 10) & 0xFFFF, 5},    // width 31: h = 15
        {0x2000, 0x6400, 0, -3, 10, (100 - 10 + 22) & 0xFFFF, 0xFFF5},  // h = -1: s = -11
        {0x2001, 0x6400, 0, 32, 10, 90, 0},
        {0x3000, 0x6400, 0, 32, 10, 90, 0},
    };
    for (uint32_t entry : {ANCHORED_POSITION, ANCHORED_POSITION_2})
        for (const Case& c : cases) {
            place(c.x, 0x3200, c.vx, 0x1000, c.ax, 5, c.w);
            snapshot_ram();
            EXPECT_EQ(run(entry, c.mode, POS, OUT, ANCHOR), c.result) << std::hex << entry << " " << c.mode;
            EXPECT_EQ(peek_half(OUT), c.out_x) << std::hex << entry << " " << c.mode << " " << c.x;
            EXPECT_EQ(peek_half(OUT + 2), (0x32u - 0x10u - 5u)) << std::hex << entry;
            expect_only_changed({{OUT, 4}, {STACK - 40, 40}});
            const auto conv = calls_to(TO_PIXELS);
            ASSERT_EQ(conv.size(), 4u);
            // The second copy has the same layout, so its return addresses are shifted by the
            // distance between the two entries.
            const uint32_t base = entry - ANCHORED_POSITION;
            const uint32_t rets[] = {0x8001F530, 0x8001F53C, 0x8001F550, 0x8001F560};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(conv[i].ra, rets[i] + base);
            EXPECT_EQ(conv[0].a[0], static_cast<uint32_t>(c.x));
            EXPECT_EQ(conv[1].a[0], 0x3200u);
            EXPECT_EQ(conv[2].a[0], static_cast<uint32_t>(c.vx));
            EXPECT_EQ(conv[3].a[0], 0x1000u);
            calls.clear();
        }
}

} // namespace
