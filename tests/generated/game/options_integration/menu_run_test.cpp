// The option menu run through the dispatch table: the driver with its item blocks and its own
// frame presentation over scripted pads, then the option application in the next match frame.
// The screen build, the SDK's packet routines and table clear, the keyed-record look-up, the
// label links, the glyph and clear-colour setters, the message draw, the debug-text draw (no
// stream open), the disc stream player's step, the game record, the side flag, overlap and pad
// feed, the reset hold, the sound service and the BIOS's text length are the real routines.
// Stand-ins remain for the pad read and mapping (they feed the scripted presses), for the voice
// library's key-on (it needs a loaded bank and the SPU), and for the graphics library's GPU
// side: the table send (where this test counts the sent chain), the drawing sync, the two
// environments and the vertical-blank wait, which need the library started on the GPU and a
// running vertical-blank interrupt.
#include "generated/game/options/options_rig.h"

#include <vector>

namespace {

using namespace options_rig;

constexpr uint32_t R0 = 0x80088DE0, R1 = 0x80088F08, STATE = 0x80096298;
constexpr uint32_t TERMINATOR = 0x00FFFFFF;
constexpr uint32_t KEYED_TABLE = 0x80091070, RECORD_WORD = 0x8007BD88;
constexpr uint32_t KEY_ON = 0x8005DC1C;          // the voice library's key-on, under the sound service
constexpr uint32_t BIOS_TEXT_LENGTH = 0xBFC059CC;  // A0 0x1B
constexpr uint32_t LABEL_ENTRY = 29;             // the option labels' entry
constexpr uint32_t STREAM_STATE = 0x8007C370;    // the disc stream player's state word

uint32_t ot_entry(uint32_t b, uint32_t e) { return DISPLAY_BUFFERS + DISPLAY_BUFFER_SIZE * b + OT_OFFSET + 4 * e; }

struct Pass {
    uint32_t e, p;
};

class MenuRunTest : public OptionsTest, public BiosSide {
protected:
    std::vector<Pass> script;
    size_t maps = 0, passes = 0;
    static constexpr uint32_t START_COUNTER = 40;
    std::vector<size_t> chain_lengths, label_lengths;
    uint32_t glyphs = 0;

    // The packets linked into entry e of the table at t, up to the next entry or the end.
    static size_t entry_links(uint32_t t, uint32_t e)
    {
        const uint32_t after = (t + 4 * (e + 1)) & 0xFFFFFF;
        size_t n = 0;
        for (uint32_t next = peek(t + 4 * e) & 0xFFFFFF; next != TERMINATOR && next != after && n < 1000;
             next = peek(0x80000000 | next) & 0xFFFFFF)
            ++n;
        return n;
    }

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
        // the keyed records: the menu's colour under key 0x6F, the rest free
        for (uint32_t i = 0; i < 64; ++i)
            poke_words(KEYED_TABLE + 8 * i, {0xFFFFFFFF, 0xFFFFFFFF});
        poke_words(KEYED_TABLE, {0x6F, 0x7F40});
        // the BIOS's text length through the A0 table
        call_table(psx::VECTOR_A0, 0x1B, BIOS_TEXT_LENGTH);
        boot_kernel();
        install_vectors();
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e = 0; e < 32; ++e)
                poke(ot_entry(b, e), TERMINATOR);
        poke(FRAME_COUNTER, START_COUNTER);
        poke(BUFFER_INDEX, START_COUNTER & 1);

        poke(RECORD_WORD, STATE);
        poke(STREAM_STATE, 0xFFFFFFFF);  // the disc stream player idle, nothing queued
        poke_byte(STATE + 0x25, 0x41);
        for (uint32_t a : {READ_INPUT_RECORDS, DRAW_SYNC, PUT_DRAW_ENV, PUT_DISP_ENV, KEY_ON})
            stub(a, {});
        stub_result(VSYNC, 0x200);
        // the table sent: the packets of entry 10 (the menu) and of the labels' entry counted;
        // each pass sends with the counter one on per pass and the index its parity
        stub(DRAW_OT, {[this](CPUState& c) {
                           const uint32_t counter = START_COUNTER + static_cast<uint32_t>(passes);
                           EXPECT_EQ(peek(FRAME_COUNTER), counter) << passes;
                           EXPECT_EQ(peek(BUFFER_INDEX), counter & 1) << passes;
                           EXPECT_EQ(c.gpr[psx::A0], ot_entry(counter & 1, 0)) << passes;
                           chain_lengths.push_back(entry_links(c.gpr[psx::A0], MENU_OT_ENTRY));
                           label_lengths.push_back(entry_links(c.gpr[psx::A0], LABEL_ENTRY));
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
    EXPECT_EQ(label_lengths, std::vector<size_t>(6, 3));
    EXPECT_EQ(peek(STREAM_STATE), 0xFFFFFFFFu);  // the stream player still idle
    // the sounds 0x24 and 0 as the key-on gets them: program, tone
    std::vector<std::pair<uint32_t, uint32_t>> sounds;
    for (const Call& c : calls_to(KEY_ON))
        sounds.push_back({c.a[2], c.a[3]});
    EXPECT_EQ(sounds, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 4}, {0, 0}, {2, 4}, {0, 0}}));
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
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
