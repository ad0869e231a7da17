// The announcement panel and the results with the bonus panel over the SDK's packet routines,
// the keyed-record look-up, the match bytes, the round timer, the decimal split, the
// seven-digit counter, the game record and the sound service, frame by frame with a stand-in
// flip. The voice library's key-on under the sound service is a stand-in: it needs a loaded
// bank and the SPU, and runs over them in the voice library's own integration test.
#include "generated/game/hudtext/hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t BOUT = 0x80091FCC, LIMIT = 0x80091FCD, SECOND_FLAG = 0x80091FCF, FIRST_FLAG = 0x80091FD0,
                   WINNER_BYTE = 0x80091FD1;
constexpr uint32_t SCORE = 0x8007BF78, TIMER_WORD = 0x8007BF9C, STATE = 0x8007BF6D;
constexpr uint32_t GAME_STATE_RECORD = 0x80096298, GAME_RECORD_WORD = 0x8007BD88;
constexpr uint32_t KEY_ON = 0x8005DC1C;  // the voice library's key-on, under the sound service
// The seven-digit counters: per counter 0xE0 bytes, per digit 0x20, per buffer 0x10; u at +12.
constexpr uint32_t COUNTER_DIGITS = 0x80095598;
constexpr uint32_t INPUT_0 = 0x80088DE0, INPUT_1 = 0x80088F08;
constexpr uint32_t side_record(uint32_t side) { return 0x8007C8B8 + 0x2D0 * side; }

class HudIntegrationTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        for (uint32_t a : {LINK_PACKET, TEXTURE_PAGE, INIT_DRAW_MODE, INIT_SPRITE_8, INIT_SPRITE, INIT_FLAT_QUAD,
                           INIT_FLAT_TRIANGLE, INIT_TEXTURED_QUAD, INIT_GOURAUD_QUAD, INIT_GOURAUD_TEXTURED_QUAD,
                           INIT_GOURAUD_LINE, SET_SEMI, SET_RAW, KEYED_LOOKUP})
            unstub(a);
        // Keyed records: 64 free entries, four palettes.
        for (uint32_t i = 0; i < 64; ++i)
            poke_words(KEYED_TABLE + 8 * i, {0xFFFFFFFF, 0xFFFFFFFF});
        uint32_t i = 0;
        for (auto [key, clut] : cluts)
            poke_words(KEYED_TABLE + 8 * i++, {key, clut});
        poke_string(0x8007BAE8, "BOUT");
        poke_string(0x8007BAF0, "FINAL");
        const char* labels[] = {"GAUG", "TIME", "EXTRA", "BONUSES", "PERFECT", "TOTAL"};
        for (uint32_t k = 0; k < 6; ++k)
            poke_string(0x8007BB08 + 8 * k, labels[k]);
        poke_words(0x8007BAF8, {0x00000000, 0x00400040, 0x00000000, 0x00400040});
        text_words(0x80011494, {0x8003EEB4, 0x8003EFD4, 0x8003F0F4, 0x8003F164, 0x8003F3E4});
        text_words(0x800114AC, {0x800407A8, 0x80040834, 0x8004089C, 0x800409D8, 0x80040A34});
        // the game record's address word, read by the sound service
        poke(GAME_RECORD_WORD, GAME_STATE_RECORD);
        stub(KEY_ON, {});
        set_buffer(0);
        poke(FRAME_COUNTER, 0);
    }

    // Stand-in for the frame flip: the other buffer, the counter, that buffer's table emptied.
    void flip()
    {
        const uint32_t b = peek(BUFFER_INDEX) ^ 1;
        set_buffer(b);
        poke(FRAME_COUNTER, peek(FRAME_COUNTER) + 1);
        for (uint32_t n = 0; n < 32; ++n)
            poke(ot_entry(b, n), END);
    }

    size_t linked(uint32_t n) const { return chain(ot_entry(peek(BUFFER_INDEX), n)).size(); }

    // The value counter c shows in buffer b, read back from its digits' u (8 per digit, base 0).
    static uint32_t counter_value(uint32_t c, uint32_t b)
    {
        uint32_t v = 0;
        for (uint32_t k = 0; k < 7; ++k)
            v = 10 * v + peek_byte(COUNTER_DIGITS + 0xE0 * c + 0x20 * k + 0x10 * b + 12) / 8;
        return v;
    }
};

TEST_F(HudIntegrationTest, AnnouncementRunsItsFiftyFiveSteps)
{
    poke_byte(BOUT, 0);
    poke_byte(LIMIT, 4);
    run(ANNOUNCE_BUILD);
    poke_byte(BOUT, peek_byte(BOUT) + 1);  // the flow's bout increment
    run(DIGIT_BUILD);
    EXPECT_EQ(peek(0x80093B78 + 4), 0xE1000033u);
    EXPECT_EQ(peek_half(0x800939E8 + 14), cluts[0x6F]);
    EXPECT_EQ(peek_half(0x80093A88 + 14), cluts[0x7D]);
    int calls = 0;
    uint32_t result = 0;
    while (result == 0 && calls < 100) {
        flip();
        result = run(ANNOUNCE_STEP);
        ++calls;
        EXPECT_EQ(linked(22), calls < 54 ? 12u : 0u) << calls;
    }
    EXPECT_EQ(calls, 55);
    EXPECT_EQ(count(KEY_ON), 1u);
    EXPECT_EQ(peek_byte(0x80093D38 + 12), 8u);
    EXPECT_EQ(peek_byte(0x80093D4C + 12), 8u);
    flip();
    EXPECT_EQ(run(ANNOUNCE_STEP), 1u);
}

TEST_F(HudIntegrationTest, ResultsAndTheBonusPanelWithScriptedPresses)
{
    poke_byte(WINNER_BYTE, 1);
    poke_half(side_record(1), 30);
    poke(side_record(1) + 0x24, 2500);
    poke_byte(GAME_STATE_RECORD + 0x84, 2);
    poke(TIMER_WORD, 20);
    poke_byte(FIRST_FLAG, 1);
    poke_byte(SECOND_FLAG, 0);
    run(BONUS_BUILD);
    run(RESULTS_SPRITE_BUILD);
    run(RESULTS_BUILD);
    run(FIRST_BONUS_ROW, 5000);
    run(SECOND_BONUS_ROW, 0);
    EXPECT_EQ(peek(SCORE), 3000u + 6000u + 5000u);
    EXPECT_EQ(peek_half(0x80093E98 + 14), cluts[0x6E]);
    EXPECT_EQ(peek_half(0x80093DB8 + 14), cluts[0x7F]);
    int calls = 0, with_results = 0;
    uint32_t result = 0;
    while (result == 0 && calls < 400) {
        flip();
        ++calls;
        const uint32_t state = peek_byte(STATE);
        // side 0 presses on the 10th call (opening), side 1 on the 30th call of holding
        poke_half(INPUT_0 + 0x0E, calls == 10 ? 0x40 : 0);
        poke_half(INPUT_1 + 0x0E, calls == 40 ? 0x20 : 0);
        result = run(BONUS_STEP, INPUT_0, INPUT_1);
        EXPECT_EQ(linked(20), 3u);
        const size_t results = linked(31);
        EXPECT_EQ(results, state == 1 || state == 2 ? 56u : 0u) << calls;
        with_results += results != 0;
    }
    EXPECT_EQ(calls, 10 + 30 + 28 + 21 + 1);
    EXPECT_EQ(with_results, 30 + 28);
    EXPECT_EQ(peek(SCORE), 0u);
    EXPECT_EQ(peek(side_record(1) + 0x24), 2500u + 14000u);
    // the winner's counter written last with the new total, in the buffer then current
    EXPECT_TRUE(counter_value(1, 0) == 16500u || counter_value(1, 1) == 16500u)
        << counter_value(1, 0) << " " << counter_value(1, 1);
    EXPECT_EQ(peek_byte(0x800946B8 + 12), 0u);  // the score row counted down to 00000
}

} // namespace
