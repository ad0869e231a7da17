/*
 * Checks the routine that links the built message packets into the current buffer's ordering table
 * and pulses the brightness of the message box. Entry 24 receives the draw modes, the glyphs and
 * at most one side mark, and entry 23 the box. The set-up ends both entries in both buffers and
 * makes buffer 1 current, so packet addresses in the expectations carry the offset of the second
 * buffer. Tests run the draw and then follow the links from an entry.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF;
uint32_t entry_of(uint32_t b, uint32_t e) { return 0x800810C0 + DISPLAY_BUFFER_SIZE * b + 0x70 + 4 * e; }

class MessageDrawTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e : {23u, 24u})
                poke(entry_of(b, e), END);
        poke(BUFFER_INDEX, 1);
        poke_byte(GAME_MODE, 1);
        poke_half(BOX_LEVEL, 100);
        poke_half(BOX_STEP, 4);
    }

    // Follows the 24-bit links from an entry until the end mark, adding the 0x80 segment byte back
    // to each address. The limit of 80 stops the walk if packets link into a loop.
    static std::vector<uint32_t> chain(uint32_t b, uint32_t e)
    {
        std::vector<uint32_t> order;
        for (uint32_t a = peek(entry_of(b, e)) & 0xFFFFFF; a != END && order.size() < 80; a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }

    // pad type low bits and side bytes of both sides
    static void sides(uint32_t pad0, uint32_t byte0, uint32_t pad1, uint32_t byte1)
    {
        poke_byte(GAME_STATE_RECORD + 0x25, pad0);
        poke_byte(GAME_STATE_RECORD + 0x1E, byte0);
        poke_byte(GAME_STATE_RECORD + 0x59, pad1);
        poke_byte(GAME_STATE_RECORD + 0x52, byte1);
    }
};

TEST_F(MessageDrawTest, LinksMarkGlyphsBoxAndDrawModes)
{
    poke_string(MESSAGE_TEXT, "AB C");
    sides(0x10, 0, 0, 0);  // side 0 qualifies: pad type's low bits 0, side byte 0
    run(MESSAGE_DRAW);
    const uint32_t glyphs = MESSAGE_GLYPHS + 0x3C0;
    // Four characters link three glyphs, since the space has no packet. The glyphs come last
    // first, between the two draw modes, and the mark ends the chain.
    EXPECT_EQ(chain(1, 24), (std::vector<uint32_t>{MESSAGE_MODE_B + 12, glyphs + 0x20, glyphs + 0x10, glyphs,
                                                   MESSAGE_MODE_A + 12, SIDE0_MARK + 16}));
    EXPECT_EQ(chain(1, 23), (std::vector<uint32_t>{MESSAGE_BOX + 16}));
    // The level is stepped before it is stored: 100 + 4 = 104, in the lowest colour byte with the
    // other two at 0.
    EXPECT_EQ(peek(MESSAGE_BOX + 16 + 4) & 0xFFFFFF, 104u);
    EXPECT_TRUE(chain(0, 24).empty());
    EXPECT_EQ(ctx.gpr[psx::SP], STACK) << "the tail popped the frame";
}

TEST_F(MessageDrawTest, AnEmptyMessageLinksNoGlyphs)
{
    poke_string(MESSAGE_TEXT, "");
    sides(0, 1, 0, 0);  // side 0's byte set: side 1's mark
    run(MESSAGE_DRAW);
    EXPECT_EQ(chain(1, 24), (std::vector<uint32_t>{MESSAGE_MODE_B + 12, MESSAGE_MODE_A + 12, SIDE1_MARK + 16}));
    EXPECT_EQ(chain(1, 23).size(), 1u);
}

TEST_F(MessageDrawTest, WhichMarkIsLinked)
{
    poke_string(MESSAGE_TEXT, "");
    // Side 0 is tried first and needs pad type low bits of 0; its side byte must also be 0 in mode
    // 1, but is ignored in mode 3. Otherwise side 1 is tried, and its byte still counts in mode 3,
    // as the case with no mark shows. 0xF0 passes because the high bits are masked off.
    const struct {
        uint32_t mode, pad0, byte0, pad1, byte1, mark;
    } cases[] = {
        {1, 0, 0, 0, 0, SIDE0_MARK}, {1, 1, 0, 0, 0, SIDE1_MARK}, {3, 0, 5, 0, 0, SIDE0_MARK},
        {1, 0, 5, 0, 0, SIDE1_MARK}, {1, 2, 0, 3, 0, 0},         {3, 1, 0, 0, 1, 0},
        {1, 0xF0, 0, 0, 0, SIDE0_MARK},
    };
    for (const auto& c : cases) {
        // The entry must be emptied for each case: linking the same packets onto their old chain
        // would make a loop.
        poke(entry_of(1, 24), END);
        poke_byte(GAME_MODE, c.mode);
        sides(c.pad0, c.byte0, c.pad1, c.byte1);
        run(MESSAGE_DRAW);
        const auto order = chain(1, 24);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[1], MESSAGE_MODE_A + 12);
        if (c.mark) {
            EXPECT_EQ(order.back(), c.mark + 16) << c.mode << c.pad0 << c.byte0 << c.pad1 << c.byte1;
        } else {
            EXPECT_EQ(order.size(), 2u) << "no mark";
        }
    }
}

TEST_F(MessageDrawTest, TheBoxLevelPulses)
{
    poke_string(MESSAGE_TEXT, "");
    // The step is added first and the result held to 0..255, turning the step round at a limit:
    // 252 + 4 = 256 becomes 255 with step -4, and 3 - 4 = -1 becomes 0 with step 4.
    const struct {
        int32_t level, step, after, step_after;
    } cases[] = {{248, 4, 252, 4}, {252, 4, 255, -4}, {255, -4, 251, -4}, {7, -4, 3, -4}, {3, -4, 0, 4}, {0, 4, 4, 4}};
    for (const auto& c : cases) {
        poke_half(BOX_LEVEL, static_cast<uint32_t>(c.level));
        poke_half(BOX_STEP, static_cast<uint32_t>(c.step));
        run(MESSAGE_DRAW);
        EXPECT_EQ(shalf(BOX_LEVEL), c.after) << c.level;
        EXPECT_EQ(shalf(BOX_STEP), c.step_after) << c.level;
        EXPECT_EQ(peek_byte(MESSAGE_BOX + 16 + 4), static_cast<uint32_t>(c.after) & 0xFF);
    }
}

} // namespace
