/*
 * Runs PRESENT_FRAME with the graphics calls stubbed and checks the packets it links, the
 * coordinates and colours it writes into them, and the order in which it shows one buffer and
 * prepares the other. The fixture gives each link, item line, marker and the box its own packet
 * address per buffer, so the address recorded by LINK_PACKET tells which item was linked and for
 * which buffer. BUFFER_INDEX selects the buffer being built, while FRAME_COUNTER drives the
 * animation and the next index; tests poke both before a run.
 */
#include "options_rig.h"

#include <string>
#include <vector>

namespace {

using namespace options_rig;

constexpr uint32_t PRIMS = 0x801F4800;

class PresentFrameTest : public OptionsTest {
protected:
    // per link k and buffer b: a block of 32 glyph slots at PRIMS + 0x400 * (2k + b)
    static uint32_t run_prims(uint32_t k, uint32_t b) { return PRIMS + 0x400 * (2 * k + b); }
    static uint32_t line_prim(uint32_t i, uint32_t b) { return 0x801FA000 + 0x100 * b + 0x10 * i; }
    static uint32_t marker_prim(uint32_t k, uint32_t b) { return 0x801FA200 + 0x100 * b + 0x10 * k; }
    static uint32_t box_prim(uint32_t b) { return 0x801FA400 + 0x40 * b; }

    void SetUp() override
    {
        OptionsTest::SetUp();
        for (uint32_t k = 0; k < 22; ++k) {
            // A link with pair 0 has no glyph slots. Its text address is itself the packet, with
            // the second buffer's copy 12 bytes on.
            if (MENU_LINKS[k].pair == 0)
                continue;
            poke(MENU_LINKS[k].pair, run_prims(k, 0));
            poke(MENU_LINKS[k].pair + 4, run_prims(k, 1));
            poke_string(MENU_LINKS[k].text, "AB");
        }
        for (uint32_t b = 0; b < 2; ++b) {
            for (uint32_t i = 0; i < 6; ++i) {
                // This table is grouped by buffer, six pointers or 24 bytes each, whereas the
                // marker table below keeps the two buffers' pointers side by side for each marker.
                poke(ITEM_LINES + 24 * b + 4 * i, line_prim(i, b));
                // The half at +8 is the line's start x, different for each line so that a mixed-up
                // index shows in the end x.
                poke_half(line_prim(i, b) + 8, 10 + i);
            }
            for (uint32_t k = 0; k < 4; ++k)
                poke(MARKER_PAIRS + 8 * k + 4 * b, marker_prim(k, b));
            poke(BOX_PAIR + 4 * b, box_prim(b));
        }
        for (uint32_t k = 0; k < 4; ++k)
            poke_half(MARKER_BASE_Y + 2 * k, 50 + 40 * k);
        // six entries each; a cursor of -1 reads the half before each table (the Y table's is
        // the X table's last entry)
        poke_half(BOX_X_TABLE - 2, 100);
        for (uint32_t c = 0; c < 6; ++c) {
            poke_half(BOX_X_TABLE + 2 * c, 101 + c);
            poke_half(BOX_Y_TABLE + 2 * c, 201 + c);
        }
        for (uint32_t a : {LINK_PACKET, DRAW_DEBUG_TEXT, DRAW_SYNC, PUT_DRAW_ENV, PUT_DISP_ENV, DRAW_OT, CLEAR_OT})
            stub(a, {});
        // A recognisable result, because the frame time is expected to be what VSYNC returns.
        stub_result(VSYNC, 0x1234);
        set_options(0, 0, 0, 0);
        poke_byte(CURSOR, 0);
        poke(FRAME_COUNTER, 10);
        poke(BUFFER_INDEX, 0);
    }

    std::vector<uint32_t> linked() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(LINK_PACKET))
            out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(PresentFrameTest, LinksEverythingIntoEntryTenInOrder)
{
    for (uint32_t b = 0; b < 2; ++b) {
        calls.clear();
        poke(BUFFER_INDEX, b);
        poke(FRAME_COUNTER, 10 + b);
        // texts of 13 and 14 characters in run 1 (whose text has room), an empty one in run 4
        const size_t long_run = b == 0 ? 13 : 14;
        poke_string(MENU_LINKS[0].text, std::string("ABCDEFGHIJKLMN").substr(0, long_run));
        poke_string(MENU_LINKS[4].text, "");
        run(PRESENT_FRAME);
        std::vector<uint32_t> expected;
        for (uint32_t k = 0; k < 22; ++k) {
            if (MENU_LINKS[k].pair == 0) {
                expected.push_back(MENU_LINKS[k].text + 12 * b);
                continue;
            }
            // Run 0 is the long one and run 4 is empty, so run 4 must add no packet; the others
            // hold the two characters of "AB".
            const size_t n = k == 0 ? long_run : k == 4 ? 0 : 2;
            for (size_t i = 0; i < n; ++i)
                expected.push_back(run_prims(k, b) + MENU_LINKS[k].stride * i);
        }
        for (uint32_t i = 0; i < 6; ++i)
            expected.push_back(line_prim(i, b));
        for (uint32_t k = 0; k < 4; ++k)
            expected.push_back(marker_prim(k, b));
        expected.push_back(box_prim(b));
        EXPECT_EQ(linked(), expected) << b;
        // Entry ten of a table of 4-byte entries lies at +40.
        for (const Call& c : calls_to(LINK_PACKET))
            EXPECT_EQ(c.a[0], DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * b + OT_OFFSET + 40);
    }
}

TEST_F(PresentFrameTest, ItemLinesByCursorAndCounter)
{
    struct Case {
        int cursor;
        uint32_t counter, length, rg;
    };
    // The selected line's length fits 4 * (counter % 26): 27 gives 4, 26 gives 0 and 51 gives 25 *
    // 4 = 100. The odd counters here light it with 255 and the even ones leave 15. A cursor of -1
    // selects no line, so its length and rg are not used and all six lines keep 104. Counter 27
    // with buffer 0 also shows that the buffer is not taken from the counter's parity.
    const Case cases[] = {{2, 27, 4, 255}, {2, 26, 0, 15}, {0, 51, 100, 255}, {5, 0, 0, 15}, {-1, 27, 104, 15}};
    for (const Case& c : cases) {
        poke_byte(CURSOR, c.cursor & 0xFF);
        poke(FRAME_COUNTER, c.counter);
        poke(BUFFER_INDEX, 0);
        run(PRESENT_FRAME);
        for (int i = 0; i < 6; ++i) {
            const uint32_t p = line_prim(i, 0);
            const bool sel = i == c.cursor;
            EXPECT_EQ(peek_half(p + 0xC), 10 + i + (sel ? c.length : 104)) << c.cursor << " " << c.counter << " " << i;
            EXPECT_EQ(peek_byte(p + 4), sel ? c.rg : 15u);
            EXPECT_EQ(peek_byte(p + 5), sel ? c.rg : 15u);
            EXPECT_EQ(peek_byte(p + 6), 255u);
        }
    }
}

TEST_F(PresentFrameTest, MarkersFollowTheOptionBytes)
{
    set_options(0, 1, 2, 3);
    run(PRESENT_FRAME);
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(peek_half(marker_prim(k, 0) + 0xA), 50 + 40 * k + 12 * k);
}

TEST_F(PresentFrameTest, HighlightBoxByCursor)
{
    struct Case {
        int cursor;
        uint32_t lift, height;
    };
    // Items 4 and 5 get a low box that starts 4 above their table entry: for cursor 4, y runs from
    // 205 - 4 = 201 to 217.
    const Case cases[] = {{0, 0, 60}, {2, 0, 60}, {3, 0, 72}, {4, 4, 16}, {5, 4, 16}, {-1, 0, 60}};
    for (const Case& c : cases) {
        poke_byte(CURSOR, c.cursor & 0xFF);
        poke(BUFFER_INDEX, 1);
        poke(FRAME_COUNTER, 11);
        run(PRESENT_FRAME);
        const uint32_t p = box_prim(1), x = 101 + c.cursor;
        // For a cursor of -1 the Y lookup lands on the X table's last entry, 101 + 5 = 106.
        const uint32_t y = (c.cursor < 0 ? 106 : 201 + c.cursor) - c.lift;
        const uint32_t expected[8] = {x, y, x + 112, y, x, y + c.height, x + 112, y + c.height};
        // Four corners as x and y pairs 8 bytes apart, in the order top left, top right, bottom
        // left, bottom right.
        const uint32_t offsets[8] = {8, 0xA, 0x10, 0x12, 0x18, 0x1A, 0x20, 0x22};
        for (int v = 0; v < 8; ++v)
            EXPECT_EQ(peek_half(p + offsets[v]), expected[v]) << c.cursor << " " << v;
    }
}

TEST_F(PresentFrameTest, PresentsAndFlips)
{
    for (uint32_t counter : {26u, 27u}) {
        calls.clear();
        poke(FRAME_COUNTER, counter);
        const uint32_t b = counter & 1;
        poke(BUFFER_INDEX, b);
        run(PRESENT_FRAME);
        EXPECT_EQ(peek(FRAME_COUNTER), counter + 1);
        // The new index is the parity of the incremented counter: 26 becomes 27 and selects buffer
        // 1.
        EXPECT_EQ(peek(BUFFER_INDEX), (counter + 1) & 1);
        EXPECT_EQ(peek(FRAME_TIME), 0x1234u);
        std::vector<uint32_t> order;
        for (const Call& c : calls)
            if (c.address != LINK_PACKET)
                order.push_back(c.address);
        // The waits come before the environments are switched and the finished table is drawn.
        // Clearing comes last and goes to the other buffer, so the table just handed over for
        // drawing stays intact.
        EXPECT_EQ(order, (std::vector<uint32_t>{DRAW_DEBUG_TEXT, DRAW_SYNC, VSYNC, PUT_DRAW_ENV, PUT_DISP_ENV, DRAW_OT, CLEAR_OT}));
        const uint32_t buffer = DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * b;
        const uint32_t next = DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * (b ^ 1);
        EXPECT_EQ(calls_to(DRAW_DEBUG_TEXT)[0].a[0], 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(DRAW_SYNC)[0].a[0], 0u);
        EXPECT_EQ(calls_to(VSYNC)[0].a[0], 0u);
        EXPECT_EQ(calls_to(PUT_DRAW_ENV)[0].a[0], buffer);
        // The display environment follows the draw environment, which takes up 0x5C bytes.
        EXPECT_EQ(calls_to(PUT_DISP_ENV)[0].a[0], buffer + 0x5C);
        EXPECT_EQ(calls_to(DRAW_OT)[0].a[0], buffer + OT_OFFSET);
        EXPECT_EQ(calls_to(CLEAR_OT)[0].a[0], next + OT_OFFSET);
        EXPECT_EQ(calls_to(CLEAR_OT)[0].a[1], 32u);
    }
}

} // namespace
