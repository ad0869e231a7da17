/*
 * Runs UPDATE_SELECTION_SCREEN one frame at a time and checks its result, the drawing packets it
 * writes in RAM and the list entries it links them to. SetUp gives each packet group an area of
 * its own and replaces the glyph, link and GPU routines with stubs, whose calls are logged. A test
 * sets the record, flags or counters, calls frame(), then reads packet bytes directly or asks
 * links_to() what was linked. The fade level and the rotation counter live in RAM and carry over
 * from one frame to the next.
 */
#include "sound_rig.h"

#include <algorithm>

namespace {

using namespace sound_rig;

constexpr uint32_t FLAGS = 0x80100000;
constexpr uint32_t FADE_LEVEL = 0x8007C024, FRAME_COUNTER = GP + 0x48, BUFFER_INDEX = GP + GP_BUFFER_INDEX;
constexpr uint32_t GROUP_WORDS = 0x8007BFE8; // 19 words to 0x8007C030
constexpr uint32_t AREA = 0x800C0000;
// Maps a group's pointer word to the area SetUp stores in it: 0x8007BFEC is word 1, so its packets
// start at 0x800C1000. With 0x1000 bytes a group, an address range is enough to tell which group a
// linked packet belongs to.
constexpr uint32_t group(uint32_t word) { return AREA + 0x1000 * ((word - GROUP_WORDS) / 4); }
constexpr uint32_t NAME_LISTS = group(0x8007BFE8), BARS = group(0x8007BFEC), CHOSEN = group(0x8007BFF4),
                   NUMBER = group(0x8007BFFC), FIELD = group(0x8007C000), BACKGROUND = group(0x8007C004),
                   FADE_QUAD = group(0x8007C020), SIDE_FIELDS = group(0x8007C030);
constexpr uint32_t NAME_LENGTHS = 0x80096570, NAMES = 0x80072AE4;
constexpr uint32_t NAME_RECORD = 0x80046880, GLYPH_8X8 = 0x8003D0A4, DIGIT_GLYPH = 0x80045C34,
                   FILL_VRAM_RECT = 0x800692BC, RESET_GPU_LIBRARY = 0x80068D2C;
constexpr uint32_t E12 = 0x80081160, E30 = 0x800811A8;
constexpr uint32_t side_field(uint32_t side, int16_t field) { return GAME_RECORD + REC_SIDE0 + SIDE_BLOCK_BYTES * side + field; }

class SelectionUpdateTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t j = 0; j < 19; ++j)
            poke(GROUP_WORDS + 4 * j, AREA + 0x1000 * j);
        // Uneven lengths make a wrong index visible: name 2 has three letters, the length of "CAT"
        // below, while its neighbours have two and four.
        for (uint32_t i = 0; i < 13; ++i)
            poke_byte(NAME_LENGTHS + i, i % 4 + 1); // 1, 2, 3, 4, 1, ...
        // Names are ten bytes apart, so shared index 2 resolves to NAMES + 20, where "CAT" is
        // stored.
        stub(NAME_RECORD, {[](CPUState& c) { c.gpr[psx::V0] = NAMES + 10 * c.gpr[psx::A0]; }, {}, {}, false});
        // Stands in for the glyph lookup with a coordinate that can be traced back to its letter:
        // 'A' gives 0, 'C' gives 16 and 'T' gives 152. The tests repeat this sum to see which
        // letter a packet shows.
        stub(GLYPH_8X8, {[](CPUState& c) {
                             poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                             poke_byte(c.gpr[psx::A2], 0xF6);
                         },
                         {}, {}, false});
        for (uint32_t a : {LINK_PACKET, DIGIT_GLYPH, FILL_VRAM_RECT, DRAW_SYNC, RESET_GPU_LIBRARY})
            stub(a, {});
        stub_result(KEY_ON, 0);
        poke_byte(ROTATION, 3);
        poke_half(GAME_RECORD + REC_COUNT, 10);
        poke_byte(GAME_RECORD + REC_MODE, 1);
        poke_byte(GAME_RECORD + REC_SHARED, 2);
        poke_byte(GAME_RECORD + REC_OPTION, 3);
        poke_string(NAMES + 20, "CAT");
        // Eight letters here and five in the next string, so the number of linked packets shows
        // which text was used.
        poke_string(0x80072FA8, "ABCDEFGH");
        poke_string(0x80072FB0, "VWXYZ");
        poke_string(0x8007BC18, "MAN");
        poke_string(0x8007BC1C, "CPU");
        // Read as little-endian halves these words are 32, 16, 320 and 224; the fade test checks
        // that the fill is handed the first word.
        poke_words(0x8007BC94, {0x00100020, 0x00E00140});
        poke(BUFFER_INDEX, 0);
        poke(FRAME_COUNTER, 10);
        poke_half(FLAGS, 0);
        // This byte lies inside the pointer range filled above, in word 15, so it is set after
        // that loop.
        poke_byte(FADE_LEVEL, 0);
        // Side 0 on row 4 and side 1 on row 0 give the cursor bars different heights.
        poke_byte(side_field(0, SIDE_SELECTION), 4);
        poke_byte(side_field(1, SIDE_SELECTION), 0);
    }
    // Empties the log first, so counts and links describe one frame; the result is the routine's
    // v0.
    uint32_t frame()
    {
        calls.clear();
        return run(UPDATE_SELECTION_SCREEN, {INPUT_PORT1, INPUT_PORT2, GAME_RECORD, FLAGS});
    }
    // Keeps the order of the link calls, so comparing the whole vector also checks the order and
    // the absence of extra packets.
    std::vector<uint32_t> links_to(uint32_t entry) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(LINK_PACKET))
            if (c.a[0] == entry)
                out.push_back(c.a[1]);
        return out;
    }
    static bool has(const std::vector<uint32_t>& v, uint32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
};

TEST_F(SelectionUpdateTest, TheFadeRunsThirtyTwoCallsWithItsSoundAndFill)
{
    // Both flag bytes hold 1, the condition for the fade to run.
    poke_half(FLAGS, 0x0101);
    for (uint32_t n = 1; n <= 32; ++n) {
        SCOPED_TRACE(n);
        const uint32_t r = frame();
        // The sound belongs to the first call of the fade; the other 31 must not play it again.
        ASSERT_EQ(count(KEY_ON), n == 1 ? 1u : 0u);
        if (n == 1) {
            const Call k = calls_to(KEY_ON)[0];
            // The rotation counter starts at 3, so the play takes voice 4.
            EXPECT_EQ((std::vector<uint32_t>{k.a[0], k.a[1], k.a[2], k.a[3]}), (std::vector<uint32_t>{4, 2, 0, 14}));
        }
        if (n < 32) {
            EXPECT_EQ(r, 0u);
            // Each call adds 8: call 31 reaches 248. Call 32 would reach 256, which does not fit a
            // byte, so it stores 255, and that is also the call that returns 1.
            EXPECT_EQ(peek_byte(FADE_LEVEL), 8 * n);
            EXPECT_EQ(peek_byte(FADE_QUAD + 5), 8 * n);
            EXPECT_EQ(count(FILL_VRAM_RECT), 0u);
        } else {
            EXPECT_EQ(r, 1u);
            EXPECT_EQ(peek_byte(FADE_LEVEL), 255u);
            EXPECT_EQ(peek_byte(FADE_QUAD + 4), 255u);
            // The log also holds the link and glyph calls, so it is cut down to these three before
            // their order is compared: the fill comes first, then the sync, then the library
            // reset.
            const std::vector<uint32_t> o = order();
            std::vector<uint32_t> fill;
            for (uint32_t a : o)
                if (a == FILL_VRAM_RECT || a == DRAW_SYNC || a == RESET_GPU_LIBRARY)
                    fill.push_back(a);
            EXPECT_EQ(fill, (std::vector<uint32_t>{FILL_VRAM_RECT, DRAW_SYNC, RESET_GPU_LIBRARY}));
            const Call f = calls_to(FILL_VRAM_RECT)[0];
            EXPECT_EQ((std::vector<uint32_t>{f.a[1], f.a[2], f.a[3]}), (std::vector<uint32_t>{255, 255, 255}));
            EXPECT_EQ(peek(f.a[0]), 0x00100020u);
            EXPECT_EQ(calls_to(DRAW_SYNC)[0].a[0], 0u);
            EXPECT_EQ(calls_to(RESET_GPU_LIBRARY)[0].a[0], 1u);
        }
        // The quad is linked on each of the 32 calls, the last one included, and with buffer index
        // 0 it is the first copy.
        EXPECT_EQ(links_to(E30), std::vector<uint32_t>{FADE_QUAD});
    }
    // The fade's sound: sound id 0x0E (program 0, tone 14) of bank 2 on a rotation voice.
}

TEST_F(SelectionUpdateTest, NoFadeUnlessBothFlagsAreExactlyOne)
{
    // Side 0 alone, side 1 alone, and both bytes non-zero but holding 2: none may start the fade,
    // which shows that the test is for the value 1 and not for non-zero.
    for (uint32_t flags : {0x0001u, 0x0100u, 0x0202u}) {
        poke_half(FLAGS, flags);
        EXPECT_EQ(frame(), 0u);
        EXPECT_EQ(peek_byte(FADE_LEVEL), 0u);
        EXPECT_EQ(count(KEY_ON), 0u);
    }
}

TEST_F(SelectionUpdateTest, ChosenNameBottomFieldAndSideFields)
{
    poke_byte(side_field(1, SIDE_COMPUTER), 1);
    frame();
    const std::vector<uint32_t> e12 = links_to(E12);
    // Chosen name "CAT": three letters of copy 0.
    for (uint32_t k = 0; k < 3; ++k) {
        // Letter packets are 16 bytes apart and hold the glyph's horizontal coordinate at offset
        // 0xC.
        EXPECT_EQ(peek_byte(CHOSEN + 16 * k + 0xC), ("CAT"[k] - 0x41u) * 8);
        EXPECT_TRUE(has(e12, CHOSEN + 16 * k));
    }
    // A fourth packet must stay unlinked, as the length table gives name 2 three letters.
    EXPECT_FALSE(has(e12, CHOSEN + 48));
    // Option 3: eight field letters.
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(peek_byte(FIELD + 16 * k + 0xC), 8 * k);
    EXPECT_TRUE(has(e12, FIELD + 16 * 7));
    EXPECT_FALSE(has(e12, NUMBER));
    // Side 0 shows "MAN", side 1 (computer) "CPU".
    for (uint32_t k = 0; k < 3; ++k) {
        // The two sides share one group: packets 0 to 2 belong to side 0 and packets 3 to 5 to
        // side 1.
        EXPECT_EQ(peek_byte(SIDE_FIELDS + 16 * k + 0xC), ("MAN"[k] - 0x41u) * 8);
        EXPECT_EQ(peek_byte(SIDE_FIELDS + 16 * (3 + k) + 0xC), ("CPU"[k] - 0x41u) * 8);
    }
}

// An option value with the number of packets expected from the field group and from the number
// group.
struct OptionCase {
    int32_t option;
    uint32_t field_links, number_links;
};

TEST_F(SelectionUpdateTest, BottomOptionChoosesWhatIsLinked)
{
    // Three different digits for options 0 to 2, so the value handed to the glyph routine proves
    // which byte was read: option 2 must pass 9.
    poke_byte(0x8007BC90, 7);
    poke_byte(0x8007BC91, 8);
    poke_byte(0x8007BC92, 9);
    // Options 3 and 4 show a text, 0 and 2 a number. The values 5 and -1 lie outside the range and
    // must link neither; -1 is stored as 0xFF.
    for (const OptionCase& c : std::vector<OptionCase>{{3, 8, 0}, {4, 5, 0}, {0, 0, 2}, {2, 0, 2}, {5, 0, 0}, {-1, 0, 0}}) {
        SCOPED_TRACE(c.option);
        poke_byte(GAME_RECORD + REC_OPTION, static_cast<uint32_t>(c.option) & 0xFF);
        frame();
        const std::vector<uint32_t> e12 = links_to(E12);
        uint32_t fields = 0, numbers = 0;
        for (uint32_t p : e12) {
            // A true comparison adds 1, so this counts the packets whose address falls in the
            // group's area.
            fields += p >= FIELD && p < FIELD + 0x1000;
            numbers += p >= NUMBER && p < NUMBER + 0x1000;
        }
        EXPECT_EQ(fields, c.field_links);
        EXPECT_EQ(numbers, c.number_links);
        if (c.number_links) {
            EXPECT_EQ(calls_to(DIGIT_GLYPH)[0].a[1], 7u + c.option);
        }
    }
    // Mode 3 hides the number, the field and bottom caption 2.
    poke_byte(GAME_RECORD + REC_MODE, 3);
    // Outside mode 3 this option links eight letters, so their absence here comes from the mode.
    poke_byte(GAME_RECORD + REC_OPTION, 3);
    frame();
    for (uint32_t p : links_to(E12)) {
        EXPECT_FALSE(p >= FIELD && p < FIELD + 0x1000);
        EXPECT_FALSE(p >= group(0x8007BFF8) && p < group(0x8007BFF8) + 0x1000);
    }
    // In mode 3 side 1 shows the second text without computer control.
    EXPECT_EQ(peek_byte(SIDE_FIELDS + 16 * 3 + 0xC), ('C' - 0x41u) * 8);
    EXPECT_EQ(peek_byte(SIDE_FIELDS + 0xC), ('M' - 0x41u) * 8);
}

TEST_F(SelectionUpdateTest, BackgroundScrollsWithTheFrameCounter)
{
    // The scroll is a signed remainder by 64: 69 gives 5, and 0xFFFFFFFF counts as -1 and gives
    // -1, stored as 0xFF. Masking with 63 would give 63 for the last case.
    for (auto [counter, s] : std::vector<std::pair<uint32_t, uint32_t>>{{10, 10}, {64 + 5, 5}, {0xFFFFFFFF, 0xFF}}) {
        poke(FRAME_COUNTER, counter);
        frame();
        EXPECT_EQ(peek_byte(BACKGROUND + 0x0C), s);
        EXPECT_EQ(peek_byte(BACKGROUND + 0x0D), s);
        // The corner coordinates wrap as bytes: with s = 10, 10 - 88 is stored as 178 and 10 - 96
        // as 170.
        EXPECT_EQ(peek_byte(BACKGROUND + 0x14), (s - 88) & 0xFF);
        EXPECT_EQ(peek_byte(BACKGROUND + 0x1D), (s - 96) & 0xFF);
        EXPECT_EQ(peek_byte(BACKGROUND + 0x25), (s - 96) & 0xFF);
    }
}

// Entry count, flag bytes and frame counter, then side 0's expected top edge and the green value
// of each side's bar.
struct BarCase {
    uint32_t count, flags, counter;
    uint32_t y0, green0, green1;
};

TEST_F(SelectionUpdateTest, CursorBarsInBothCopies)
{
    // The list starts higher as the count grows: row 4 lies at 117 for 10 entries, 107 for 12 and
    // 97 for 13. A side that has not chosen shows 128 on counter 10 and 255 on counter 11; a set
    // flag holds its bar at 255 even on counter 10.
    for (const BarCase& c : std::vector<BarCase>{{10, 0, 10, 117, 128, 128}, {10, 0, 11, 117, 255, 255},
                                                 {12, 1, 10, 107, 255, 128}, {13, 0x100, 10, 97, 128, 255}}) {
        SCOPED_TRACE(c.count);
        poke_half(GAME_RECORD + REC_COUNT, c.count);
        poke_half(FLAGS, c.flags);
        poke(FRAME_COUNTER, c.counter);
        frame();
        for (uint32_t copy = 0; copy < 2; ++copy) {
            // Each side has two 24-byte copies in a row, one for each buffer, so side 1 starts 48
            // bytes in. One call has to update both copies.
            const uint32_t b0 = BARS + 24 * copy, b1 = BARS + 24 * (2 + copy);
            EXPECT_EQ((std::vector<uint32_t>{peek_half(b0 + 8), peek_half(b0 + 0xA), peek_half(b0 + 0xC),
                                             peek_half(b0 + 0x12)}),
                      (std::vector<uint32_t>{42, c.y0, 118, c.y0 + 10}));
            EXPECT_EQ(peek_half(b1 + 8), 202u);
            EXPECT_EQ(peek_half(b1 + 0x14), 278u);
            // Rows are 12 apart, so four rows make the difference of 48.
            EXPECT_EQ(peek_half(b1 + 0xA), c.y0 - 48); // side 1 on row 0
            EXPECT_EQ(peek_byte(b0 + 5), c.green0);
            EXPECT_EQ(peek_byte(b1 + 5), c.green1);
            EXPECT_EQ(peek_byte(b0 + 4), 0u);
        }
    }
}

TEST_F(SelectionUpdateTest, NameListsLinkTheFirstEntriesOfEachList)
{
    poke_half(GAME_RECORD + REC_COUNT, 2); // names 0 and 1: 1 + 2 letters a list
    // Buffer 1 uses the second set of list entries, 0x3DE8 bytes further on: 0x80081160 becomes
    // 0x80084F48 and 0x800811A8 becomes 0x80084F90.
    poke(BUFFER_INDEX, 1);
    frame();
    std::vector<uint32_t> lists;
    for (uint32_t p : links_to(0x80084F48))
        if (p >= NAME_LISTS && p < NAME_LISTS + 0x1000)
            lists.push_back((p - NAME_LISTS) / 16);
    // One copy of a list takes 69 packets, so buffer 1 starts at 69 and the second list lies 2 *
    // 69 = 138 further. Two names of one and two letters link three packets in each list.
    EXPECT_EQ(lists, (std::vector<uint32_t>{69, 70, 71, 138 + 69, 138 + 70, 138 + 71}));
    EXPECT_TRUE(links_to(E12).empty());
    // The fade quad is linked even without a fade, here as its second 24-byte copy.
    EXPECT_EQ(links_to(0x80084F90), std::vector<uint32_t>{FADE_QUAD + 24});
}

} // namespace
