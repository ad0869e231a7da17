/*
 * Runs the main routine and the routine that writes the start values, then compares RAM, registers
 * and the log of stubbed calls with the expected result. The fixture stubs callees of the main
 * routine but leaves the start-value routine real, so its stores count in the first test. The
 * state-machine stub copies fields as it is entered, which separates values set before that call
 * from values left at the end. The last test runs the start-value routine alone over patterned
 * RAM.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t VBLANKS = 1234;
constexpr uint32_t GPU_RESET = 0x80068D2C;

class MainRoutineTest : public FrameTest {
protected:
    // Record fields as the state machine sees them.
    uint32_t mode_at_machine = 0, byte7_at_machine = 0xEE, half86_at_machine = 0, hidden_at_machine = 0;

    void SetUp() override
    {
        FrameTest::SetUp();
        stub_all({EMPTY_START, STARTUP_SCREEN, PLAY_SOUND, IRQ_SERVICE_START, GPU_RESET, IRQ_SERVICE_ENTRY_10});
        stub_result(GET_RECORD, GAME_RECORD);
        // FRAME_SYNC returns VBLANKS, which the main routine has to store both at VBLANK_COUNT and
        // at +0xB0 of the record.
        stub(FRAME_SYNC, {{}, {VBLANKS, 0}, {}, false});
        stub(STATE_MACHINE, {[this](CPUState&) {
                                 mode_at_machine = peek_byte(GAME_RECORD + 4);
                                 byte7_at_machine = peek_byte(GAME_RECORD + 7);
                                 half86_at_machine = peek_half(GAME_RECORD + 0x86);
                                 hidden_at_machine = peek_half(HIDDEN_MODE);
                             },
                             {},
                             {},
                             false});
    }
};

TEST_F(MainRoutineTest, WritesTheStartValuesAndEntersTheStateMachine)
{
    stub_result(READ_PADS, 0);
    ASSERT_EQ(call(MAIN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(peek(RECORD_WORD), GAME_RECORD);
    EXPECT_EQ(peek(TIME_WORD), 3600u);
    EXPECT_EQ(peek(GAME_RECORD + 0xA4), 3600u);
    EXPECT_EQ(peek(VBLANK_COUNT), VBLANKS);
    EXPECT_EQ(peek(GAME_RECORD + 0xB0), VBLANKS);
    EXPECT_EQ(peek(START_FIVE), 5u);
    EXPECT_EQ(peek(GAME_RECORD + 0xA8), 5u);
    EXPECT_EQ(peek(GAME_RECORD + 0xAC), 0u);
    EXPECT_EQ(peek(GAME_RECORD + 0xA0), 0u);
    // The start values' own routine ran: +0x8C is only written there.
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x8C), 1u);
    EXPECT_EQ(mode_at_machine, 2u);
    // The start-value routine leaves 1 in this byte, as the last test shows, so 0 means the main
    // routine cleared it before the state machine ran.
    EXPECT_EQ(byte7_at_machine, 0u);
    EXPECT_EQ(half86_at_machine, 10u);
    EXPECT_EQ(calls_to(STATE_MACHINE).at(0).a[0], GAME_RECORD);
    EXPECT_EQ(calls_to(READ_PADS).at(0).a[0], GAME_RECORD);
    const std::vector<uint32_t> expected = {EMPTY_START, GET_RECORD,  STARTUP_SCREEN,    FRAME_SYNC,
                                            FRAME_SYNC,  READ_PADS,   STATE_MACHINE,     IRQ_SERVICE_START,
                                            GPU_RESET,   IRQ_SERVICE_ENTRY_10};
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(calls_to(FRAME_SYNC)[0].a[0], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(FRAME_SYNC)[1].a[0], 0u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(MainRoutineTest, HiddenModeOnlyOnTheExactPadWord)
{
    // The whole 32-bit word is compared: 0x00012811 has the right low half and still fails, and
    // 0x2813 fails although it contains the bits of 0x2811.
    struct Case {
        uint32_t pads;
        bool hidden;
    } cases[] = {
        {0x2811, true},
        {0x00012811, false},  // a button on port 2
        {0x2813, false},      // one extra button on port 1
        {0x2810, false},
        {0x28110000, false},  // the code on port 2
        {0, false},
    };
    for (const Case& c : cases) {
        // The fixture lives through the whole loop, so the log and the flag must be reset, or the
        // first row's 64 sounds and its 1 would carry over into rows that expect 0.
        calls.clear();
        poke_half(HIDDEN_MODE, 0);
        stub_result(READ_PADS, c.pads);
        ASSERT_EQ(call(MAIN), Outcome::RETURNED) << std::hex << c.pads;
        EXPECT_EQ(peek_half(HIDDEN_MODE), c.hidden ? 1u : 0u) << std::hex << c.pads;
        EXPECT_EQ(hidden_at_machine, c.hidden ? 1u : 0u) << std::hex << c.pads;
        EXPECT_EQ(count(PLAY_SOUND), c.hidden ? 64u : 0u) << std::hex << c.pads;
        // Two waits on the plain path plus one for each of the 64 sounds give 66.
        EXPECT_EQ(count(FRAME_SYNC), c.hidden ? 66u : 2u) << std::hex << c.pads;
    }
}

TEST_F(MainRoutineTest, HiddenModePlaysSixtyFourSoundsOnePerFrame)
{
    stub_result(READ_PADS, 0x2811);
    ASSERT_EQ(call(MAIN), Outcome::RETURNED);
    // After the pad read: sound, frame wait, 64 times, then the state machine.
    std::vector<Call> after;
    bool seen = false;
    for (const Call& c : calls) {
        // seen is updated after this test, so the pad read itself is left out and after[0] is the
        // first sound.
        if (seen)
            after.push_back(c);
        seen = seen || c.address == READ_PADS;
    }
    // The 64 pairs take indexes 0 to 127 and the state machine is at 128. A shorter list must stop
    // the test here, before it is indexed out of range.
    ASSERT_GE(after.size(), 129u);
    for (uint32_t i = 0; i < 64; ++i) {
        const Call& sound = after[2 * i];
        ASSERT_EQ(sound.address, PLAY_SOUND) << i;
        EXPECT_EQ(sound.a[0], 3u);
        EXPECT_EQ(sound.a[1], 2u);
        // The third argument counts from 0 to 31 twice: i = 31 gives 31 and i = 32 gives 0 again.
        EXPECT_EQ(sound.a[2], i % 32) << i;
        EXPECT_EQ(after[2 * i + 1].address, FRAME_SYNC) << i;
        EXPECT_EQ(after[2 * i + 1].a[0], 0u) << i;
    }
    EXPECT_EQ(after[128].address, STATE_MACHINE);
    EXPECT_EQ(byte7_at_machine, 0u);
}

TEST_F(MainRoutineTest, StartValuesOfTheGameStateRecord)
{
    constexpr uint32_t R = GAME_RECORD;
    // Non-zero everywhere so that stores of zero show.
    for (uint32_t a = R; a < R + 0xB4; a += 4)
        poke(a, 0xA5A5A5A5);
    for (uint32_t a : {0x80088F00u, 0x80089028u, 0x8007CB84u, 0x8007CE54u, 0x8007CB78u, 0x8007CE48u})
        poke(a & ~3u, 0xA5A5A5A5);
    snapshot_ram();
    ctx.gpr[psx::A0] = R;
    ASSERT_EQ(call(WRITE_START_VALUES), Outcome::RETURNED);
    struct Byte {
        uint32_t offset, value;
    } bytes[] = {{4, 2},    {7, 1},    {0x16, 0},    {0x17, 13},   {0x18, 1},    {0x1E, 0},   {0x1F, 0},
                 {0x4B, 0}, {0x52, 0}, {0x53, 0},    {0x7F, 1},    {0x84, 2},    {0x88, 0xFF}, {0x89, 0xFF},
                 {0x8A, 0xFF}, {0x8B, 0}, {0x8C, 1}, {0x8D, 0xFF}, {0x8F, 0}, {0x99, 0x7F}, {0x9A, 0x7C}, {0x9B, 0}};
    for (const Byte& b : bytes)
        EXPECT_EQ(peek_byte(R + b.offset), b.value) << std::hex << b.offset;
    EXPECT_EQ(peek_half(R + 0x86), 10u);
    EXPECT_EQ(peek(R + 0x20), 0x80088E22u);
    EXPECT_EQ(peek(R + 0x54), 0x80088F4Au);
    EXPECT_EQ(peek_half(0x80088F00), 0u);
    EXPECT_EQ(peek_half(0x80089028), 0u);
    EXPECT_EQ(peek_half(0x8007CB84), 4u);
    EXPECT_EQ(peek_half(0x8007CE54), 4u);
    EXPECT_EQ(peek_byte(0x8007CB78), 0u);
    EXPECT_EQ(peek_byte(0x8007CE48), 0u);
    // The two gp words hold the addresses of the halves that were just found to be 4.
    EXPECT_EQ(peek(GP + 0x3FC), 0x8007CB84u);
    EXPECT_EQ(peek(GP + 0x400), 0x8007CE54u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // Pairs of address and byte length, with neighbouring stores sharing a range: +0x1E with
    // length 6 covers two bytes and the word at +0x20, +0x86 with length 8 covers a half and the
    // bytes +0x88 to +0x8D.
    expect_only_changed({{R + 4, 1},      {R + 7, 1},      {R + 0x16, 3},    {R + 0x1E, 6},   {R + 0x4B, 1},
                         {R + 0x52, 6},   {R + 0x7F, 1},   {R + 0x84, 1},    {R + 0x86, 8},   {R + 0x8F, 1},
                         {R + 0x99, 3},   {0x80088F00, 2}, {0x80089028, 2},  {0x8007CB84, 2}, {0x8007CE54, 2},
                         {0x8007CB78, 1}, {0x8007CE48, 1}, {GP + 0x3FC, 8}});
}

} // namespace
