/*
 * Runs the guest routines that build and step a text banner, then checks guest memory and the
 * recorded calls. Each test puts its text or counters in guest RAM, calls a routine through run(),
 * and reads back the packets. Building measures the text and lays out two copies of the letters,
 * the band and the draw mode. Stepping links one copy, chosen by the buffer index, and counts
 * frames. The step tests poke the length and counter themselves, so they do not depend on a build
 * having run.
 */
#include "sound_rig.h"

#include <string>

namespace {

using namespace sound_rig;

constexpr uint32_t TEXT = 0x80011DA8;
constexpr uint32_t LETTERS = 0x80096850, DRAW_MODES = 0x80096C40, BANDS = 0x80096C60;
constexpr uint32_t LENGTH = GP + GP_BANNER_LENGTH, COUNTER = GP + GP_BANNER_COUNTER;
constexpr uint32_t BUFFER_INDEX = GP + GP_BUFFER_INDEX;
constexpr uint32_t OBJECT0_6C = 0x8008909C, OBJECT1_6C = 0x80089198;
// A copy spans 500 bytes, room for 25 letters of 20 bytes; letter(1, 2) is LETTERS + 500 + 40.
constexpr uint32_t letter(uint32_t copy, uint32_t i) { return LETTERS + 500 * copy + 20 * i; }

class BannerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The result has a bit above the low half, so the 0x7FC5 expected in each letter shows
        // that only 16 bits are stored.
        stub_result(FIND_KEY, 0x00017FC5);
        stub(SET_SEQUENCE_LOCK, {[](CPUState& c) { poke_byte(0x8007BFC8, c.gpr[psx::A0]); }, {}, {}, false});
        // Measures the string in guest memory, so the banner length follows whatever text() wrote.
        stub(STRING_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]).size(); }, {}, {}, false});
        stub_result(TEXTURE_PAGE, 0x33);
        for (uint32_t a : {DRAW_MODE_PACKET, INIT_FLAT_RECT, INIT_FREE_SPRITE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE,
                           LINK_PACKET})
            stub(a, {});
        // Returns a texture position through two pointers: 'C' gives (0x43 - 0x41) * 8 = 16 and a
        // fixed 0xE0. Different letters thus get different bytes, and a swapped letter shows up.
        stub(GLYPH_8X16, {[](CPUState& c) {
                              poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                              poke_byte(c.gpr[psx::A2], 0xE0);
                          },
                          {}, {}, false});
    }
    void text(const std::string& t)
    {
        // The zero padding removes the tail of a longer earlier text. A text may have at most 23
        // characters, or no terminator fits in the 24 bytes.
        for (uint32_t i = 0; i < 24; ++i)
            poke_byte(TEXT + i, i < t.size() ? t[i] : 0);
    }
};

TEST_F(BannerTest, BuildsLettersWithTheirGapsInBothCopies)
{
    text("ABCDEFGHIJKLMN"); // 14 letters: every gap reached, centred on 160
    poke_byte(0x8007BFC8, 0);
    poke_half(COUNTER, 9);
    EXPECT_EQ(run(BUILD_BANNER), 0u);
    EXPECT_EQ(peek_half(LENGTH), 14u);
    EXPECT_EQ(peek_half(COUNTER), 0u);
    EXPECT_EQ(peek_byte(0x8007BFC8), 1u);
    EXPECT_EQ(calls[0].a[0], 0x6Fu);
    const uint32_t left = (288 - 8 * 14) >> 1;
    // Extra 8-pixel gaps before each letter. Four of them make 14 letters 112 + 32 = 144 wide, so
    // left is 88 and the last letter sits at 88 + 8 * (13 + 4) = 224, ending at 232 = 320 - 88.
    const uint32_t gaps[14] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 3, 3, 4};
    for (uint32_t copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        for (uint32_t i = 0; i < 14; ++i) {
            const uint32_t s = letter(copy, i);
            EXPECT_EQ(peek_half(s + 8), left + 8 * (i + gaps[i])) << i;
            EXPECT_EQ(peek_half(s + 0xA), 108u);
            EXPECT_EQ(peek_half(s + 0x10), 8u);
            EXPECT_EQ(peek_half(s + 0x12), 16u);
            EXPECT_EQ(peek_byte(s + 0xC), 8 * i);
            EXPECT_EQ(peek_byte(s + 0xD), 0xE0u);
            EXPECT_EQ(peek_half(s + 0xE), 0x7FC5u);
        }
        const uint32_t band = BANDS + 16 * copy;
        EXPECT_EQ((std::vector<uint32_t>{peek_half(band + 8), peek_half(band + 0xA), peek_half(band + 0xC),
                                         peek_half(band + 0xE)}),
                  (std::vector<uint32_t>{0, 104, 320, 24}));
    }
    EXPECT_EQ(peek_half(letter(0, 13) + 8) + 8, 320 - left - 0u);
    const auto modes = calls_to(DRAW_MODE_PACKET);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1].a[0], DRAW_MODES + 12);
    EXPECT_EQ(modes[0].a[3], 0x33u);
    EXPECT_EQ(modes[0].stack[0], 0u);
    EXPECT_EQ(count(INIT_FREE_SPRITE), 28u);
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[3].a[1], 0u);
    EXPECT_EQ(calls_to(SET_RAW_TEXTURE)[3].a[1], 1u);
}

struct LeftCase {
    std::string text;
    uint32_t left;
};

TEST_F(BannerTest, LeftEdgeAndEmptyText)
{
    // The left edge is (288 - 8 * length) / 2: 136 for 2 letters, 52 for 23. The empty text has no
    // letter to carry its 144, so only its length and its lack of sprites are checked.
    for (const LeftCase& c : std::vector<LeftCase>{{"", 144}, {"AB", 136}, {std::string(23, 'Z'), 52}}) {
        calls.clear();
        text(c.text);
        run(BUILD_BANNER);
        EXPECT_EQ(peek_half(LENGTH), c.text.size());
        EXPECT_EQ(count(INIT_FREE_SPRITE), 2 * c.text.size());
        if (!c.text.empty()) {
            EXPECT_EQ(peek_half(letter(1, 0) + 8), c.left);
        }
        if (c.text.size() == 23) {
            // All four gaps precede the last letter: 52 + 8 * (22 + 4) = 260.
            EXPECT_EQ(peek_half(letter(1, 22) + 8), 260u);
        }
    }
}

TEST_F(BannerTest, StepLinksForFourFramesThenReportsTheEnd)
{
    poke_half(LENGTH, 3);
    poke_half(COUNTER, 0);
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        calls.clear();
        poke(BUFFER_INDEX, frame & 1);
        // Set to non-zero again on each frame, so the clearing on a drawn frame, and its absence
        // once the end is reported, can both be seen.
        poke(OBJECT0_6C, 0x11);
        poke(OBJECT1_6C, 0x22);
        EXPECT_EQ(run(BANNER_STEP_ENTRY), frame >= 5 ? 1u : 0u);
        EXPECT_EQ(peek_half(COUNTER), static_cast<uint32_t>(frame));
        // From the fifth frame the step still counts but links nothing and leaves the object words
        // alone.
        if (frame >= 5) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(peek(OBJECT0_6C), 0x11u);
            continue;
        }
        const uint32_t b = frame & 1;
        const uint32_t entry = 0x80081180 + 0x3DE8 * b;
        std::vector<uint32_t> linked;
        for (const Call& k : calls) {
            EXPECT_EQ(k.address, LINK_PACKET);
            EXPECT_EQ(k.a[0], entry);
            linked.push_back(k.a[1]);
        }
        // The order matters as well as the set: letters from first to last, then the band, then
        // the draw mode, all from the copy of the current buffer.
        EXPECT_EQ(linked, (std::vector<uint32_t>{letter(b, 0), letter(b, 1), letter(b, 2), BANDS + 16 * b,
                                                 DRAW_MODES + 12 * b}));
        EXPECT_EQ(peek(OBJECT0_6C), 0u);
        EXPECT_EQ(peek(OBJECT1_6C), 0u);
    }
}

TEST_F(BannerTest, AnEmptyBannerLinksOnlyTheBandAndTheDrawMode)
{
    poke_half(LENGTH, 0);
    poke_half(COUNTER, 0xFFFF); // the next counter is 0 as a half: still drawn
    poke(BUFFER_INDEX, 0);
    EXPECT_EQ(run(BANNER_STEP_ENTRY), 0u);
    EXPECT_EQ(peek_half(COUNTER), 0u);
    EXPECT_EQ(count(LINK_PACKET), 2u);
}

} // namespace
