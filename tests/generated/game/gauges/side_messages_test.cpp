/*
 * Checks how the two message routines turn a text from a table into letter sprites for one side. A
 * text is centred in the side's field, its letters are written to the current buffer's sprites and
 * linked into entry 10, and on certain frames the index moves to the next text. The step happens
 * inside the call, so one draw can use two texts: the old one for length and glyphs, the new one
 * for the space test. The letter lookup is stubbed with a plain rule of 8 per letter.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF;
uint32_t entry_of(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 10; }

class SideMessagesTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        // The lookup returns its result through two pointers, u in A1 and v in A2.
        stub(LETTER_GLYPH, {[](CPUState& c) {
                                poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                                poke_byte(c.gpr[psx::A2], 0xF6);
                                c.gpr[psx::V0] = 0xF6;
                            },
                            {},
                            {},
                            false});
        for (uint32_t b = 0; b < 2; ++b)
            poke(entry_of(b), END);
        poke(BUFFER_INDEX, 0);
        poke(FRAME_COUNTER, 1);
        poke_byte(MESSAGE_INDEX, 0);
        poke_byte(MESSAGE_INDEX_SPARE, 0);
    }

    static void texts(uint32_t table, std::initializer_list<const char*> entries)
    {
        uint32_t n = 0;
        for (const char* t : entries) {
            // Entries are 17 bytes, 16 characters and a terminator. Clearing the whole entry keeps
            // the tail of a longer earlier text from being read.
            for (uint32_t i = 0; i < 17; ++i)
                poke_byte(table + 17 * n + i, 0);
            poke_string(table + 17 * n, t);
            ++n;
        }
    }

    static std::vector<uint32_t> chain(uint32_t b)
    {
        std::vector<uint32_t> order;
        for (uint32_t a = peek(entry_of(b)) & 0xFFFFFF; a != END && order.size() < 40; a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }

    // x of the linked sprites in link order (the chain reversed)
    static std::vector<int32_t> linked_x(uint32_t b)
    {
        auto order = chain(b);
        std::vector<int32_t> x;
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            x.push_back(shalf(*it + 8));
        return x;
    }
};

TEST_F(SideMessagesTest, MessagesAreCentredInTheSidesField)
{
    // The first x is the field's centre minus 4 per character, with centres 88 and 234: five
    // letters on side 0 start at 88 - 20 = 68. A space gets no link but keeps its 8 pixels, so "AB
    // DE" skips x 230.
    const struct {
        const char* text;
        uint32_t side;
        std::vector<int32_t> x;
    } cases[] = {
        {"", 0, {}},
        {"ABCDE", 0, {68, 76, 84, 92, 100}},
        {"ABCDEFGHIJKLM", 1, {182, 190, 198, 206, 214, 222, 230, 238, 246, 254, 262, 270, 278}},
        {"ABCDEFGHIJKLMNOP", 0, {24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 144}},
        {"AB DE", 1, {214, 222, 238, 246}},
    };
    for (const auto& c : cases) {
        // Without emptying the entry, the sprites of the previous case would still be in the
        // chain.
        poke(entry_of(0), END);
        texts(MESSAGE_TEXTS_FIRST, {c.text, "", "", ""});
        poke_byte(MESSAGE_INDEX, 0);
        run(MESSAGE_FIRST, {c.side});
        EXPECT_EQ(linked_x(0), c.x) << c.text;
        const uint32_t area = c.side ? MESSAGE_AREA_B : MESSAGE_AREA_A;
        for (const uint32_t p : chain(0)) {
            EXPECT_TRUE(p >= area && p < area + 0x100) << std::hex << p;
            EXPECT_EQ(peek_half(p + 0xA), 24u);
            EXPECT_EQ(peek_byte(p + 0xD), 0xF6u);
        }
        if (c.text[0] == 'A') {
            EXPECT_EQ(peek_byte(area + 0xC), 0u);
            EXPECT_EQ(peek_byte(area + 0x10 + 0xC), 8u);
        }
        EXPECT_EQ(peek_byte(MESSAGE_INDEX), 0u) << "frame 1: no step";
    }
}

TEST_F(SideMessagesTest, TheIndexStepsBetweenThePasses)
{
    // Entry 1 has a space where entry 0 has B. The missing x of 76 shows the space test reading
    // the new text, while the glyph of B is still written to sprite 1.
    texts(MESSAGE_TEXTS_FIRST, {"ABCDE", "A CDE", "", "XY"});
    poke(FRAME_COUNTER, 300);
    run(MESSAGE_FIRST, {0});
    EXPECT_EQ(peek_byte(MESSAGE_INDEX), 1u);
    // glyphs and length from entry 0, the space test from entry 1
    EXPECT_EQ(linked_x(0), (std::vector<int32_t>{68, 84, 92, 100}));
    EXPECT_EQ(peek_byte(MESSAGE_AREA_A + 0x10 + 0xC), 8u);

    poke(entry_of(0), END);
    poke_byte(MESSAGE_INDEX, 3);
    // The frame is taken as signed: -100 steps the index, although its unsigned value 4294967196
    // is no multiple of 100.
    poke(FRAME_COUNTER, 0xFFFFFF9C);  // -100
    run(MESSAGE_FIRST, {1});
    EXPECT_EQ(peek_byte(MESSAGE_INDEX), 0u) << "(3 + 1) AND 3";
    // X and Y come from entry 3, and the space test reads A and B from entry 0, so both letters
    // are linked.
    EXPECT_EQ(linked_x(0).size(), 2u);
}

TEST_F(SideMessagesTest, AnEmptyTextLinksNothingButStillSteps)
{
    // The AB in entry 1 would be linked if the length were read after the step.
    texts(MESSAGE_TEXTS_FIRST, {"", "AB", "", ""});
    poke(FRAME_COUNTER, 200);
    run(MESSAGE_FIRST, {0});
    EXPECT_TRUE(chain(0).empty());
    EXPECT_EQ(peek_byte(MESSAGE_INDEX), 1u);
}

TEST_F(SideMessagesTest, TheSecondTableStepsByItsSide)
{
    texts(MESSAGE_TEXTS_SECOND, {"QRS", "", "", ""});
    // Side 1 steps the main index and side 0 the spare one, on different frames: 160 steps side 1
    // but not side 0.
    const struct {
        uint32_t side, frame, index, spare;
    } cases[] = {{1, 160, 1, 0}, {1, 100, 0, 0}, {0, 180, 0, 1}, {0, 160, 0, 0}};
    for (const auto& c : cases) {
        poke(entry_of(1), END);
        poke(BUFFER_INDEX, 1);
        poke_byte(MESSAGE_INDEX, 0);
        poke_byte(MESSAGE_INDEX_SPARE, 0);
        poke(FRAME_COUNTER, c.frame);
        run(MESSAGE_SECOND, {c.side});
        EXPECT_EQ(peek_byte(MESSAGE_INDEX), c.index) << c.side << " " << c.frame;
        EXPECT_EQ(peek_byte(MESSAGE_INDEX_SPARE), c.spare) << c.side << " " << c.frame;
        const uint32_t area = (c.side ? MESSAGE_AREA_B : MESSAGE_AREA_A) + 0x100;
        // The three letters are linked even when the index moves to the empty entry 1, because the
        // length was taken before the step.
        EXPECT_EQ(chain(1), (std::vector<uint32_t>{area + 0x20, area + 0x10, area}));
        EXPECT_EQ(peek_byte(area + 0xC), ('Q' - 0x41) * 8u);
        EXPECT_EQ(shalf(area + 8), (c.side ? 182 : 36) + 40);
    }
}

// Guest fault: a text running past 16 characters writes past the area's 16 sprites (here into
// buffer 1's sprites of the same area).
TEST_F(SideMessagesTest, ALongTextRunsPastTheArea)
{
    // All 17 bytes of entry 0 are letters with no terminator, so the text reads on into entry 1
    // and Z becomes its 18th character.
    for (uint32_t i = 0; i < 17; ++i)
        poke_byte(MESSAGE_TEXTS_FIRST + i, 'A' + i);
    poke_string(MESSAGE_TEXTS_FIRST + 17, "Z");
    poke_byte(MESSAGE_AREA_A + 0x100 + 0xC, 0x99);
    run(MESSAGE_FIRST, {0});
    EXPECT_EQ(chain(0).size(), 18u);
    EXPECT_EQ(peek_byte(MESSAGE_AREA_A + 0x100 + 0xC), 16u * 8) << "character 16 in buffer 1's first sprite";
    EXPECT_EQ(peek_byte(MESSAGE_AREA_A + 0x110 + 0xC), 25u * 8);
}

} // namespace
