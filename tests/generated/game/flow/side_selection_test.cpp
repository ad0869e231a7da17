/*
 * Tests the body of the side selection from three entry points, with a stub standing in for the
 * head that builds its stack frame. The body waits for the loader, shows the selection screen,
 * writes the chosen sides, settles the list position and loads both sides and the scene. Its v0
 * tells the outcome: 9 after a full load, 21 when the screen answers 3, and 11 when both sides are
 * computer-driven. prepare() restores stubs and record bytes, so a test that loops over cases
 * calls it again for each one.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t REC = GAME_RECORD;
constexpr uint32_t HEAD = 0x80016634;

class SideSelectionTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        prepare();
    }
    void prepare()
    {
        calls.clear();
        for (uint32_t a : {STREAM_STEP, FRAME_SYNC, BUILD_HUD, SHUFFLE_ROW, READ_PADS, MAP_BUTTONS, SET_SIDE_ENTRIES,
                           SHOW_TEXT, LOAD_SIDE, RELEASE_GROUP, SCENE_LIMITS, SET_AREA_START, SET_LOAD_POINTER,
                           COMPOSE_NAME, LOAD_SCENE, GET_LOAD_POINTER, LOAD_LAYERS, SET_LAYER_END, LOAD_OPPONENT})
            stub(a, {});
        stub(SELECTION_SCREEN, {{}, {1}, {}, false});
        // Answers 0x140 plus the side number, which is wider than a byte, so the tests can see
        // that just 0x40 and 0x41 are stored.
        stub(SIDE_ENTRY_SELECTION, {[](CPUState& c) { c.gpr[psx::V0] = 0x140 + c.gpr[psx::A0]; }, {}, {}, false});
        poke(LOADER_STATE, 0xFFFFFFFF);
        poke_byte(COMPUTER_FLAG0, 0);
        poke_byte(COMPUTER_FLAG1, 0);
        // 0x83 has its top bit set, so it shows sign extension: 0xFF83 as a halfword and
        // 0xFFFFFF83 as an argument.
        poke_byte(REC + REC_SIDE0, 0x83);
        poke_byte(REC + REC_VARIANT0, 0x11);
        poke_byte(REC + REC_SIDE1, 6);
        poke_byte(REC + REC_VARIANT1, 0x22);
        poke_byte(REC + REC_COMPUTER1, 0);
        poke_byte(REC + REC_POSITION, 0);
        poke_byte(REC + REC_ORDER, 7);
        held(0, 0);
    }
    void held(uint16_t w0, uint16_t w1)
    {
        poke_half(INPUT_RECORD0 + 6, w0);
        poke_half(INPUT_RECORD1 + 6, w1);
    }
    // Enters as the head leaves it (a stand-in for the head at its address): its 96-byte frame
    // with ra and s0 saved, s3 = the record.
    uint32_t enter(uint32_t entry)
    {
        const uint32_t s0 = ctx.gpr[psx::S0];
        stub(HEAD, {[s0](CPUState& c) {
                        c.gpr[psx::SP] -= 96;
                        // The body returns through this slot, so it must hold the caller's real
                        // return address.
                        poke(c.gpr[psx::SP] + 0x58, c.gpr[psx::RA]);
                        poke(c.gpr[psx::SP] + 0x48, 0xA0);
                        c.gpr[psx::S3] = REC;
                        c.gpr[psx::S0] = s0;
                        c.gpr[psx::V0] = 0x1234;
                    },
                    {}, [entry](const CPUState&) { return entry; }, false});
        check_saved = false;  // the stand-in's frame holds made-up saved registers, which the body restores
        EXPECT_EQ(call(HEAD), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S0], 0xA0u);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(SideSelectionTest, EntriesReachTheBodyWithPassCounterZero)
{
    for (uint32_t entry : {SELECTION_AFTER_HUD, SELECTION_AFTER_BARS, SELECTION_BARS_RETURN}) {
        prepare();
        // Any loader state but 0xFFFFFFFF keeps the body waiting. The hook sets that value in its
        // second call, so exactly two stream steps are expected.
        poke(LOADER_STATE, 5);
        int n = 0;
        stub(STREAM_STEP, {[&n](CPUState&) {
                               if (++n == 2)
                                   poke(LOADER_STATE, 0xFFFFFFFF);
                           },
                           {}, {}, false});
        // Two of the entries must work with a leftover 0x55 in s0; SELECTION_BARS_RETURN is
        // entered with the counter already at 0.
        ctx.gpr[psx::S0] = entry == SELECTION_BARS_RETURN ? 0 : 0x55;
        EXPECT_EQ(enter(entry), 9u) << std::hex << entry;
        EXPECT_EQ(count(BUILD_HUD), entry == SELECTION_AFTER_HUD ? 1u : 0u);
        EXPECT_EQ(count(STREAM_STEP), 2u);
        EXPECT_EQ(peek(LOADER_STATE), 0xFFFFFFFFu);
    }
}

TEST_F(SideSelectionTest, ResetFromTheScreenGives21AndWritesNothing)
{
    stub(SELECTION_SCREEN, {{}, {3}, {}, false});
    snapshot_ram();
    EXPECT_EQ(enter(SELECTION_AFTER_HUD), 21u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{HEAD, BUILD_HUD, SELECTION_SCREEN}));
    EXPECT_EQ(calls[2].a[0], REC);
    expect_only_changed({{STACK - 0x100, 0x100}});
}

TEST_F(SideSelectionTest, SidesListAndLoad)
{
    struct Case {
        uint8_t computer1, position;
        uint32_t list_from;
    };
    // Position 0 asks for a new list, taken from side 0's selection, or from side 1's (6) if side
    // 1 is computer-driven, and then becomes 1. Position 4 is kept and nothing is shuffled.
    for (const Case& c : {Case{0, 0, 0xFFFFFF83}, Case{1, 0, 6}, Case{0, 4, 0}}) {
        prepare();
        poke_byte(REC + REC_COMPUTER1, c.computer1);
        poke_byte(REC + REC_POSITION, c.position);
        EXPECT_EQ(enter(SELECTION_AFTER_HUD), 9u);
        EXPECT_EQ(peek_byte(SIDE_VARIANT0), 0x11u);
        EXPECT_EQ(peek_byte(SIDE_VARIANT1), 0x22u);
        EXPECT_EQ(peek_half(SIDE_OBJECT0_SELECTION), 0xFF83u);
        EXPECT_EQ(peek_half(SIDE_OBJECT1_SELECTION), 6u);
        const auto shuffles = calls_to(SHUFFLE_ROW);
        if (c.position == 0) {
            ASSERT_EQ(shuffles.size(), 1u);
            EXPECT_EQ(shuffles[0].a[0], REC);
            EXPECT_EQ(shuffles[0].a[1], c.list_from);
            EXPECT_EQ(peek_byte(REC + REC_POSITION), 1u);
        } else {
            EXPECT_TRUE(shuffles.empty());
            EXPECT_EQ(peek_byte(REC + REC_POSITION), c.position);
        }
        const auto pads = calls_to(READ_PADS);
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_EQ(pads[0].a[0], INPUT_RECORD0);
        EXPECT_EQ(pads[0].a[1], INPUT_RECORD1);
        const Call map = calls_to(MAP_BUTTONS).at(0);
        EXPECT_EQ((std::vector<uint32_t>{map.a[0], map.a[1], map.a[2], map.a[3]}),
                  (std::vector<uint32_t>{INPUT_RECORD0, 0x8000, INPUT_RECORD1, 0x8000}));
        const Call entries = calls_to(SET_SIDE_ENTRIES).at(0);
        EXPECT_EQ(entries.a[0], 0xFFFFFF83u);
        EXPECT_EQ(entries.a[1], 6u);
        EXPECT_EQ(peek_byte(REC + REC_SIDE0), 0x40u); // low byte of each answer
        EXPECT_EQ(peek_byte(REC + REC_SIDE1), 0x41u);
        EXPECT_EQ(peek_byte(REC + REC_ORDER), 1u);
        EXPECT_EQ(count(LOAD_SIDE), 2u);
        EXPECT_EQ(count(LOAD_SCENE), 1u);
    }
}

TEST_F(SideSelectionTest, StartPositionFromHeldButtons)
{
    struct Case {
        uint8_t before;
        uint16_t w0, w1;
        uint8_t after;
    };
    // Side 0's word picks the start: 0x80 gives 1, 0x40 gives 5 and 0x10 gives 9, with 0x80
    // winning over 0x40 in 0xC0. Bit 0x02 in either word blocks the choice, and side 1's 0x80 has
    // no effect. From position 0 the list first sets 1, which a held 0x10 then replaces with 9.
    for (const Case& c : {Case{3, 0x0080, 0, 1}, Case{3, 0x0040, 0, 5}, Case{3, 0x0010, 0, 9}, Case{3, 0x00C0, 0, 1},
                          Case{3, 0x0082, 0, 3}, Case{3, 0x0040, 0x0002, 3}, Case{3, 0, 0x0080, 3},
                          Case{3, 0x0100, 0, 3}, Case{0, 0x0010, 0, 9}, Case{0, 0, 0, 1}}) {
        prepare();
        poke_byte(REC + REC_POSITION, c.before);
        // The words are 0 until this call, so the body must read them after the buttons are
        // mapped.
        stub(MAP_BUTTONS, {[c](CPUState&) {
                               poke_half(INPUT_RECORD0 + 6, c.w0);
                               poke_half(INPUT_RECORD1 + 6, c.w1);
                           },
                           {}, {}, false});
        EXPECT_EQ(enter(SELECTION_AFTER_HUD), 9u);
        EXPECT_EQ(peek_byte(REC + REC_POSITION), c.after) << std::hex << c.w0 << " " << c.w1;
    }
}

TEST_F(SideSelectionTest, BothComputerAfterTheSidesAreWritten)
{
    // With both flags set the body stops after showing the text: selections and entries are
    // already written, but no side is loaded and the order byte keeps its 7.
    poke_byte(COMPUTER_FLAG0, 1);
    poke_byte(COMPUTER_FLAG1, 1);
    EXPECT_EQ(enter(SELECTION_AFTER_BARS), 11u);
    EXPECT_EQ(order().back(), SHOW_TEXT);
    EXPECT_EQ(calls.back().a[0], BOTH_COMPUTER_TEXT);
    EXPECT_EQ(peek_half(SIDE_OBJECT0_SELECTION), 0xFF83u);
    EXPECT_EQ(count(SET_SIDE_ENTRIES), 1u);
    EXPECT_EQ(count(LOAD_SIDE), 0u);
    EXPECT_EQ(peek_byte(REC + REC_ORDER), 7u);
}

} // namespace
