/*
 * Runs the start-up screen routine twice: by itself with the display calls stubbed, and from the
 * main routine with the real display set-up and flip. Most stubs just log the call, but those for
 * the load pointers keep their state in RAM, because the routine reads back what it stored and
 * derives later addresses from it. The first test compares the complete call order and the
 * arguments; the second follows the boot path through the hidden mode to the end of the main
 * routine.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t LOAD_IMAGE = 0x8001930C, BUILD_DRAW_MODES = 0x8002A9EC, BUILD_LABEL = 0x8002AE28,
                   LINK_LABEL = 0x8002AF50, EMPTY_LAYER_STEP = 0x80022408, START_SOUND = 0x8005083C,
                   RESET_LOAD_POINTERS = 0x8001F718, RESET_LAYERS = 0x80022E4C, INIT_CLUT_POSITIONS = 0x80021890,
                   SETUP_GEOMETRY = 0x80020DD8, RESET_OBJECT_POOL = 0x8002684C, RESET_SIDE_ENTRIES = 0x8003200C,
                   INIT_LINE_PRIMITIVES = 0x80019EEC, SETUP_DEBUG_TEXT = 0x8001997C, DISPLAY_ON = 0x80069010,
                   CLEAR_INPUT_RECORD = 0x8001BB74, DEFAULT_BUTTON_MAPS = 0x8001BC68, START_CARDS = 0x8006C8B8,
                   CARD_EVENTS = 0x8006C904, START_PADS = 0x80070E9C, PAD_INTERRUPTS = 0x8006EEEC,
                   BIOS_A0_9F = 0x8006C19C, CLEAR_KEYED_RECORDS = 0x8002C5E8, BUILD_TILE_EFFECTS = 0x80037D9C,
                   BUILD_BURST_EFFECTS = 0x8003746C, BUILD_FLAT_LINES = 0x800381E0, SET_LOAD_POINTER = 0x8001F860,
                   GET_LOAD_POINTER = 0x8001F768, SET_SECOND_POINTER = 0x8001F86C, ALIGN_LOAD_POINTER = 0x8001F780,
                   LOAD_SOUND_BANK = 0x800509CC, LOAD_SCENE_FILE = 0x8001FD18, STORE_IMAGE = 0x8006B9BC,
                   BUILD_GLYPHS = 0x8003F974, BUILD_SIDE_HUD = 0x80043044, BUILD_COUNTER_ROWS = 0x80044BCC,
                   BUILD_COUNTER_DIGITS = 0x80045308, FIND_KEY = 0x8002CAA0, BUILD_SIDE0_NAME = 0x8003D0D8,
                   BUILD_SIDE1_NAME = 0x8003D3DC, EMPTY_HUD_STEP = 0x80046054, BUILD_SPARKS = 0x80037814,
                   BUILD_INDICATORS = 0x80028CAC, BUILD_MESSAGES = 0x80042660;

constexpr uint32_t LOAD_POINTER = GP + 0x70, SECOND_POINTER = GP + 0x74;
constexpr uint32_t BANK_END = 0x800A5F23;  // end of the bank's resident part, not a multiple of 4

// The start-up screen's callees: the load-pointer accessors keep gp+0x70 and gp+0x74, the
// sound bank returns BANK_END, the key look-up a word whose low half is a negative CLUT id.
class StartupTest : public FrameTest {
protected:
    // Copied when the scene loader is called, since that is the moment at which the load pointer
    // has to be aligned.
    uint32_t scene_pointer = 0;
    // The rectangle is copied during the call, as the memory behind A0 may be reused once the
    // routine goes on.
    uint32_t copy_rect[2] = {};

    // With true, the display set-up and the flip are stubbed as well. With false they run for
    // real, and the caller has to stub the GPU and disc routines below them.
    void stub_callees(bool with_display)
    {
        if (with_display)
            stub_all({RESET_DISPLAY, SETUP_BUFFERS, FLIP});
        stub_result(GET_RECORD, GAME_RECORD);
        stub_all({LOAD_IMAGE,          BUILD_DRAW_MODES,    BUILD_LABEL,          LINK_LABEL,
                  EMPTY_LAYER_STEP,    START_SOUND,         RESET_LAYERS,         INIT_CLUT_POSITIONS,
                  SETUP_GEOMETRY,      RESET_OBJECT_POOL,   RESET_SIDE_ENTRIES,   INIT_LINE_PRIMITIVES,
                  SETUP_DEBUG_TEXT,    DISPLAY_ON,          CLEAR_INPUT_RECORD,   DEFAULT_BUTTON_MAPS,
                  START_CARDS,         CARD_EVENTS,         START_PADS,           PAD_INTERRUPTS,
                  BIOS_A0_9F,          CLEAR_KEYED_RECORDS, BUILD_TILE_EFFECTS,   BUILD_BURST_EFFECTS,
                  BUILD_FLAT_LINES,    BUILD_GLYPHS,        BUILD_SIDE_HUD,       BUILD_COUNTER_ROWS,
                  BUILD_COUNTER_DIGITS, BUILD_SIDE0_NAME,   BUILD_SIDE1_NAME,     EMPTY_HUD_STEP,
                  BUILD_SPARKS,        BUILD_INDICATORS,    BUILD_MESSAGES});
        stub(RESET_LOAD_POINTERS, {[](CPUState&) {
                                       poke(LOAD_POINTER, 0x800A8000);
                                       poke(SECOND_POINTER, 0x800A1000);
                                   },
                                   {}, {}, false});
        stub(SET_LOAD_POINTER, {[](CPUState& c) { poke(LOAD_POINTER, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SET_SECOND_POINTER, {[](CPUState& c) { poke(SECOND_POINTER, c.gpr[psx::A0]); }, {}, {}, false});
        stub(GET_LOAD_POINTER, {[](CPUState& c) { c.gpr[psx::V0] = peek(LOAD_POINTER); }, {}, {}, false});
        // Rounds up to a multiple of 4: 0x800A5F23 becomes 0x800A5F24, and an aligned pointer
        // stays as it is.
        stub(ALIGN_LOAD_POINTER,
             {[](CPUState&) { poke(LOAD_POINTER, (peek(LOAD_POINTER) + 3) & ~3u); }, {}, {}, false});
        stub_result(LOAD_SOUND_BANK, BANK_END);
        stub(LOAD_SCENE_FILE, {[this](CPUState&) { scene_pointer = peek(LOAD_POINTER); }, {}, {}, false});
        // The low half 0xFFC2 is -62. The 5 above it has to be dropped, so a caller that passes
        // the whole word on is noticed.
        stub_result(FIND_KEY, 0x0005FFC2);
        stub(STORE_IMAGE, {[this](CPUState& c) {
                               copy_rect[0] = peek(c.gpr[psx::A0]);
                               copy_rect[1] = peek(c.gpr[psx::A0] + 4);
                           },
                           {}, {}, false});
    }
};

TEST_F(StartupTest, RunsItsStepsInTheFixedOrder)
{
    stub_callees(true);
    // Non-zero values, so that the reset to 0 checked further down can be seen.
    poke(0x8007C3A8, 7);
    poke(0x8007C3AC, 9);
    ASSERT_EQ(call(STARTUP_SCREEN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    // The sequence is compared as a whole, so an added, missing or moved call fails. Several steps
    // depend on earlier ones: the label is linked before each flip, input records are cleared
    // before their button maps are written, and the end of the sound bank is set as load pointer
    // and aligned before the scene file is loaded there.
    const std::vector<uint32_t> expected = {
        GET_RECORD,           RESET_DISPLAY,        SETUP_BUFFERS,      LOAD_IMAGE,         BUILD_DRAW_MODES,
        BUILD_LABEL,          LINK_LABEL,           FLIP,               LINK_LABEL,         FLIP,
        EMPTY_LAYER_STEP,     START_SOUND,          RESET_LOAD_POINTERS, RESET_LAYERS,      INIT_CLUT_POSITIONS,
        SETUP_GEOMETRY,       RESET_OBJECT_POOL,    RESET_SIDE_ENTRIES, INIT_LINE_PRIMITIVES, SETUP_DEBUG_TEXT,
        DISPLAY_ON,           CLEAR_INPUT_RECORD,   CLEAR_INPUT_RECORD, DEFAULT_BUTTON_MAPS, START_CARDS,
        CARD_EVENTS,          START_PADS,           PAD_INTERRUPTS,     CLEAR_INPUT_RECORD, CLEAR_INPUT_RECORD,
        DEFAULT_BUTTON_MAPS,  BIOS_A0_9F,           CLEAR_KEYED_RECORDS, BUILD_TILE_EFFECTS, BUILD_BURST_EFFECTS,
        BUILD_FLAT_LINES,     SET_LOAD_POINTER,     GET_LOAD_POINTER,   SET_SECOND_POINTER, GET_LOAD_POINTER,
        SET_LOAD_POINTER,     GET_LOAD_POINTER,     LOAD_SOUND_BANK,    SET_LOAD_POINTER,   ALIGN_LOAD_POINTER,
        LOAD_SCENE_FILE,      LOAD_IMAGE,           STORE_IMAGE,        BUILD_GLYPHS,       BUILD_SIDE_HUD,
        BUILD_COUNTER_ROWS,   BUILD_COUNTER_DIGITS, FIND_KEY,           BUILD_SIDE0_NAME,   FIND_KEY,
        BUILD_SIDE1_NAME,     EMPTY_HUD_STEP,       BUILD_SPARKS,       BUILD_INDICATORS,   BUILD_MESSAGES};
    EXPECT_EQ(order(), expected);
    // Arguments the steps pass.
    const auto images = calls_to(LOAD_IMAGE);
    EXPECT_EQ(images[0].a[0], 0x80010048u);
    EXPECT_EQ(images[1].a[0], 0x80010070u);
    // Two neighbouring words in the routine's stack frame, at STACK - 24 and STACK - 20.
    EXPECT_EQ(images[0].a[1], STACK - 48 + 0x18);
    EXPECT_EQ(images[0].a[2], STACK - 48 + 0x1C);
    for (const Call& c : calls_to(LINK_LABEL))
        EXPECT_EQ(c.a[0], 0u);
    EXPECT_EQ(calls_to(SETUP_GEOMETRY)[0].a[2], 1u);
    // The OR is zero only if both arguments are zero.
    EXPECT_EQ(calls_to(SETUP_GEOMETRY)[0].a[0] | calls_to(SETUP_GEOMETRY)[0].a[1], 0u);
    EXPECT_EQ(calls_to(DISPLAY_ON)[0].a[0], 1u);
    const auto clears = calls_to(CLEAR_INPUT_RECORD);
    // Two pairs of records, 0x128 bytes apart within a pair. The two calls for the button maps
    // below must receive the same pairs.
    EXPECT_EQ(clears[0].a[0], 0x80088DE0u);
    EXPECT_EQ(clears[1].a[0], 0x80088F08u);
    EXPECT_EQ(clears[2].a[0], 0x8008EEB0u);
    EXPECT_EQ(clears[3].a[0], 0x8008EFD8u);
    const auto maps = calls_to(DEFAULT_BUTTON_MAPS);
    EXPECT_EQ(maps[0].a[0], 0x80088DE0u);
    EXPECT_EQ(maps[0].a[1], 0x80088F08u);
    EXPECT_EQ(maps[1].a[0], 0x8008EEB0u);
    EXPECT_EQ(maps[1].a[1], 0x8008EFD8u);
    EXPECT_EQ(calls_to(START_CARDS)[0].a[0], 0u);
    EXPECT_EQ(calls_to(START_PADS)[0].a[0], GAME_RECORD + 0x24);
    EXPECT_EQ(calls_to(START_PADS)[0].a[1], GAME_RECORD + 0x58);
    EXPECT_EQ(calls_to(BIOS_A0_9F)[0].a[0], 2u);
    // Disc-loader queue reset.
    EXPECT_EQ(peek(0x8007C3A8), 0u);
    EXPECT_EQ(peek(0x8007C3AC), 0u);
    EXPECT_EQ(peek(0x8007C370), 0xFFFFFFFFu);
    // Load pointers: bank 2 at 0x800A1800, the scene file at the next multiple of 4.
    const Call bank = calls_to(LOAD_SOUND_BANK)[0];
    EXPECT_EQ(bank.a[0], 2u);
    EXPECT_EQ(bank.a[1], 0x80010054u);
    // The bank is loaded 0x800 bytes above the address kept in the second pointer.
    EXPECT_EQ(bank.a[2], 0x800A1800u);
    EXPECT_EQ(peek(SECOND_POINTER), 0x800A1000u);
    EXPECT_EQ(scene_pointer, (BANK_END + 3) & ~3u);
    const Call scene = calls_to(LOAD_SCENE_FILE)[0];
    EXPECT_EQ(scene.a[0], 0x80010064u);
    EXPECT_EQ(scene.a[2], 0x10000u);
    EXPECT_EQ(scene.a[3], 2u);
    // The VRAM rectangle (0, 456, 320, 32) into RAM at 0x80160C00.
    EXPECT_EQ(copy_rect[0], 456u << 16);
    EXPECT_EQ(copy_rect[1], (32u << 16) | 320u);
    EXPECT_EQ(calls_to(STORE_IMAGE)[0].a[1], 0x80160C00u);
    // Both name builders get key 0x6F's CLUT id, sign-extended.
    for (const Call& c : calls_to(FIND_KEY))
        EXPECT_EQ(c.a[0], 0x6Fu);
    EXPECT_EQ(calls_to(BUILD_SIDE0_NAME)[0].a[0], 0xFFFFFFC2u);
    EXPECT_EQ(calls_to(BUILD_SIDE1_NAME)[0].a[0], 0xFFFFFFC2u);
}

// The boot path from main: the start-up screen with the display set-up, the two label frames
// through the real flip and the state machine, with every other callee stubbed.
TEST_F(StartupTest, BootPathFromMainToTheStateMachine)
{
    stub_callees(false);
    // These lie one level below the display set-up and the flip, so that code runs while the GPU
    // and disc calls are merely logged. The rest are callees of the main routine itself.
    stub_all({RESET_GPU, FILL_VRAM, IRQ_SERVICE_ENTRY_0C, START_CD, FILL_DRAW_ENV, FILL_DISP_ENV, CLEAR_OT,
              INIT_TEXTURED_QUAD, INIT_FLAT_QUAD, SET_RAW_TEXTURE, SET_SEMI_TRANSPARENT, FLUSH_TEXT, DRAW_SYNC,
              APPLY_DRAW_ENV, APPLY_DISP_ENV, DRAW_OT, EMPTY_START, PLAY_SOUND, IRQ_SERVICE_START,
              IRQ_SERVICE_ENTRY_10});
    stub_result(FRAME_SYNC, 500);
    // The pad word that turns on the hidden mode, so the boot path includes the 64 sounds.
    stub_result(READ_PADS, 0x2811);
    uint32_t mode = 0, byte7 = 0xEE, hidden = 0;
    // The locals are captured by reference and filled when the state machine is entered, so they
    // show what the main routine had prepared by then.
    stub(STATE_MACHINE, {[&](CPUState&) {
                             mode = peek_byte(GAME_RECORD + 4);
                             byte7 = peek_byte(GAME_RECORD + 7);
                             hidden = peek_half(HIDDEN_MODE);
                         },
                         {}, {}, false});
    // Starts at 1 so that the 0 expected at the end can't be a leftover.
    poke(BUFFER_INDEX, 1);
    poke(FRAME_COUNTER, 40);
    // The main routine, the start-up screen, the display set-up and both flips run within this one
    // call, so it needs a large budget.
    cycle_budget = 100000000;
    ASSERT_EQ(call(MAIN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    EXPECT_EQ(count(DRAW_OT), 2u);
    EXPECT_EQ(count(LINK_LABEL), 2u);
    // One step per label frame, 40 + 2, which also shows that the display set-up doesn't restart
    // the counter.
    EXPECT_EQ(peek(FRAME_COUNTER), 42u);
    EXPECT_EQ(peek(BUFFER_INDEX), 0u);
    EXPECT_EQ(count(PLAY_SOUND), 64u);
    EXPECT_EQ(mode, 2u);
    EXPECT_EQ(byte7, 0u);
    EXPECT_EQ(hidden, 1u);
    EXPECT_EQ(peek(GAME_RECORD + 0xB0), 500u);
    EXPECT_EQ(peek_byte(BUFFER0 + 0x147), 0u);  // the packet helpers are stubs
    // This is -8 as a half. FILL_DRAW_ENV is a stub here, so the value must come from code that
    // really ran.
    EXPECT_EQ(peek_half(BUFFER0 + 0x0A), 0xFFF8u);
    EXPECT_EQ(peek(0x8007C370), 0xFFFFFFFFu);
    // The last logged call comes after the state machine has returned, so the main routine ran
    // through to its end.
    EXPECT_EQ(calls.back().address, IRQ_SERVICE_ENTRY_10);
}

} // namespace
