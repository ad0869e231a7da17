// The option menu run through the dispatch table: the driver with its item blocks and its own
// frame presentation over scripted pads, then the option application in the next match frame.
// The screen is built by the real build; the SDK's packet link and table clear are stand-ins.
#include "generated/game/options/options_rig.h"

#include <vector>

namespace {

using namespace options_rig;

constexpr uint32_t R0 = 0x80088DE0, R1 = 0x80088F08, STATE = 0x80096298;
constexpr uint32_t TERMINATOR = 0x00FFFFFF;

uint32_t ot_entry(uint32_t b, uint32_t e) { return DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * b + OT_OFFSET + 4 * e; }

struct Pass {
    uint32_t e, p;
};

class MenuRunTest : public OptionsTest {
protected:
    std::vector<Pass> script;
    size_t maps = 0, passes = 0;
    static constexpr uint32_t START_COUNTER = 40;
    std::vector<size_t> chain_lengths;
    uint32_t glyphs = 0;

    void SetUp() override
    {
        OptionsTest::SetUp();
        text_words(ITEM_TABLE, {ITEM_BLOCKS[0], ITEM_BLOCKS[1], ITEM_BLOCKS[2], ITEM_BLOCKS[3], ITEM_BLOCKS[4],
                                ITEM_BLOCKS[4]});
        // the screen built by the real build: one character per run text, item columns
        for (const MenuLink& link : MENU_LINKS)
            if (link.pair != 0) {
                poke_string(link.text, "A");
                ++glyphs;
            }
        for (uint32_t i = 0; i < 6; ++i) {
            poke_half(BOX_X_TABLE + 2 * i, 20 + 130 * (i & 1));
            poke_half(BOX_Y_TABLE + 2 * i, 50 + 30 * i);
        }
        stub_result(KEYED_VALUE, 0x7F40);
        stub_result(TEXTURE_PAGE, 0x33);
        for (uint32_t a : {SET_CLEAR_COLOUR, SET_DRAW_MODE, INIT_LINE, INIT_SPRITE, INIT_SPRITE_8, INIT_TILE,
                           INIT_GOURAUD_QUAD, SET_SEMI_TRANSPARENT, LARGE_GLYPH, SMALL_GLYPH})
            stub(a, {});
        stub(TEXT_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(peek_string(c.gpr[psx::A0]).size()); },
                           {},
                           {},
                           false});
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e = 0; e < 32; ++e)
                poke(ot_entry(b, e), TERMINATOR);
        poke(FRAME_COUNTER, START_COUNTER);
        poke(BUFFER_INDEX, START_COUNTER & 1);

        stub_result(GAME_STATE_GET, STATE);
        poke_byte(STATE + 0x25, 0x41);
        for (uint32_t a : {READ_INPUT_RECORDS, PLAY_SOUND, LOADER_STEP, MESSAGE_TEXT, DRAW_DEBUG_TEXT,
                           DRAW_SYNC, PUT_DRAW_ENV, PUT_DISP_ENV})
            stub(a, {});
        stub_result(RESET_HELD, 0);
        stub_result(VSYNC, 0x200);
        // the packet goes in front of the entry's list
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], packet = c.gpr[psx::A1];
                               poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
        stub(CLEAR_OT, {[](CPUState& c) {
                            for (uint32_t e = 0; e < c.gpr[psx::A1]; ++e)
                                poke(c.gpr[psx::A0] + 4 * e, TERMINATOR);
                        },
                        {},
                        {},
                        false});
        // the table sent: entry 10's chain walked
        stub(DRAW_OT, {[this](CPUState& c) {
                           size_t n = 0;
                           for (uint32_t next = peek(c.gpr[psx::A0] + 40) & 0xFFFFFF; next != 0xFFFFFF && n < 1000;
                                next = peek(0x80000000 | next) & 0xFFFFFF)
                               ++n;
                           chain_lengths.push_back(n);
                       },
                       {},
                       {},
                       false});
        // each pass starts with the counter one on per pass, the index its parity, and the
        // current buffer's table clear
        stub(TEXT_FRAME_STEP, {[this](CPUState&) {
                                   const uint32_t counter = START_COUNTER + static_cast<uint32_t>(passes);
                                   EXPECT_EQ(peek(FRAME_COUNTER), counter) << passes;
                                   EXPECT_EQ(peek(BUFFER_INDEX), counter & 1) << passes;
                                   for (uint32_t e = 0; e < 32; ++e)
                                       EXPECT_EQ(peek(ot_entry(counter & 1, e)), TERMINATOR) << passes << " " << e;
                                   ++passes;
                               },
                               {},
                               {},
                               false});
        stub(MAP_INPUT_RECORDS, {[this](CPUState&) {
                                     const Pass p = maps < script.size() ? script[maps] : Pass{0, 0};
                                     ++maps;
                                     poke_half(R0 + 0x10, p.e);
                                     poke_half(R0 + 0x0E, p.p);
                                 },
                                 {},
                                 {},
                                 false});
        stub_result(SIDE_FLAG_0020, 0);
        stub_result(FIND_OVERLAP, 0);
        stub_pad_feed();
        cycle_budget = 50000000;
    }
};

TEST_F(MenuRunTest, MoveChangeTwoOptionsCloseThenApply)
{
    set_options(0, 0, 0, 0);
    poke_byte(CURSOR, 0);
    // right, down (option 2 := 1), left, up (option 1 := 2), idle, close
    script = {{0x8000, 0}, {0x4000, 0}, {0x2000, 0}, {0x1000, 0}, {0, 0}, {0, 0x0010}};
    ctx.gpr[psx::A0] = R0;
    ctx.gpr[psx::A1] = R1;
    ASSERT_EQ(call(OPTION_MENU), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(passes, 6u);
    EXPECT_EQ(maps, 7u);  // one more mapping after the close
    EXPECT_EQ(peek(FRAME_COUNTER), START_COUNTER + 6);
    EXPECT_EQ(peek(BUFFER_INDEX), (START_COUNTER + 6) & 1);
    const size_t links = glyphs + 2 + 6 + 4 + 1;
    EXPECT_EQ(chain_lengths, std::vector<size_t>(6, links));
    std::vector<uint32_t> sounds;
    for (const Call& c : calls_to(PLAY_SOUND))
        sounds.push_back(c.a[2]);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{0x24, 0, 0x24, 0}));
    EXPECT_EQ(peek_byte(OPTION_1), 2u);
    EXPECT_EQ(peek_byte(OPTION_2), 1u);
    EXPECT_EQ(peek_byte(CURSOR), 0u);
    // the markers follow the changed options: option 1 two rows, option 2 one row down
    EXPECT_EQ(peek_half(peek(MARKER_PAIRS + 4 * ((START_COUNTER + 5) & 1)) + 0xA), peek_half(MARKER_BASE_Y) + 24);
    EXPECT_EQ(peek_half(peek(MARKER_PAIRS + 8 + 4 * ((START_COUNTER + 5) & 1)) + 0xA), peek_half(MARKER_BASE_Y + 2) + 12);

    // the next match frame applies them: up held, no back-hold response
    poke_half(R1, 0);
    ctx.gpr[psx::A0] = R1;
    ctx.gpr[psx::A1] = 1;
    ASSERT_EQ(call(APPLY_OPTIONS), Outcome::RETURNED);
    EXPECT_EQ(peek_half(R1), 0x1000u);
    EXPECT_EQ(count(SIDE_FLAG_0020), 0u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
