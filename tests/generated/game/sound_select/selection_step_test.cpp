/*
 * Runs the routine at SELECTION_STEP for one side at a time and checks the bytes it leaves in the
 * game record and the flags, and the sounds it keys on. SetUp writes a common start, state()
 * replaces both sides' selection and variant, and step() writes the pressed buttons, empties the
 * call log and runs the routine. sounds() then reads the key-ons of that latest step. Emulated
 * memory carries over from step to step inside a test, so a case that needs a known start has to
 * write it again.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t FLAGS = 0x80100000;
constexpr uint32_t COMPUTER0 = COMPUTER_FLAG0, COMPUTER1 = COMPUTER_FLAG0 + SIDE_RECORD_BYTES;
constexpr uint32_t side_field(uint32_t side, int16_t field) { return GAME_RECORD + REC_SIDE0 + SIDE_BLOCK_BYTES * side + field; }

class SelectionStepTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        stub_result(KEY_ON, 0); // the play runs natively: its key-on shows the sound
        poke_byte(ROTATION, 3);
        // Ten entries make 9 the last index, which the wrap cases below rely on.
        poke_half(GAME_RECORD + REC_COUNT, 10);
        poke_byte(GAME_RECORD + REC_MODE, 1);
        state(4, 0, 4, 4);
        poke_byte(GAME_RECORD + REC_SHARED, 2);
        poke_byte(GAME_RECORD + REC_OPTION, 1);
        // One half write clears both sides' flags: side 0 uses the byte at FLAGS, side 1 the byte
        // after it.
        poke_half(FLAGS, 0);
    }
    void state(uint32_t sel0, uint32_t var0, uint32_t sel1, uint32_t var1)
    {
        poke_byte(side_field(0, SIDE_SELECTION), sel0);
        poke_byte(side_field(0, SIDE_VARIANT), var0);
        poke_byte(side_field(1, SIDE_SELECTION), sel1);
        poke_byte(side_field(1, SIDE_VARIANT), var1);
    }
    // Both button halves are written on each call, so a press from the step before cannot leak
    // into this one on the same port.
    void step(uint32_t side, uint32_t hi, uint32_t lo, uint32_t input = INPUT_PORT1)
    {
        calls.clear();
        poke_half(input + INPUT_NEW_HIGH, hi);
        poke_half(input + INPUT_NEW_LOW, lo);
        run(SELECTION_STEP, {input, GAME_RECORD, side, FLAGS});
    }
    std::vector<uint32_t> sounds() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(KEY_ON)) {
            EXPECT_GE(c.a[0], 3u); // a rotation voice
            EXPECT_EQ(c.a[1], 2u);
            // Joins program and tone back into one sound id: program 2 and tone 4 give 0x24.
            out.push_back(c.a[2] << 4 | c.a[3]);
        }
        return out;
    }
    uint32_t selection(uint32_t side) { return peek_byte(side_field(side, SIDE_SELECTION)); }
    uint32_t variant(uint32_t side) { return peek_byte(side_field(side, SIDE_VARIANT)); }
};

// One press by side 0: where its cursor starts, the two button halves, then the expected cursor,
// shared index and sound ids in playing order.
struct CursorCase {
    uint32_t start, hi, lo, selection, shared;
    std::vector<uint32_t> sounds;
};

TEST_F(SelectionStepTest, ControlsMoveTheCursorsWithTheirSounds)
{
    const std::vector<CursorCase> cases = {
        {0, 0x1000, 0, 9, 2, {0x24}},          // up wraps to max
        {9, 0x4000, 0, 0, 2, {0x24}},          // down wraps to 0
        {5, 0x5000, 0, 4, 2, {0x24}},          // up wins over down
        {5, 0x8000, 0, 5, 3, {0}},             // right: shared + 1
        {5, 0x2000, 0, 5, 1, {0}},             // left: shared - 1
        {5, 0x9000, 0x01, 4, 3, {0x24, 0}},    // move sound before the confirm sound
        {5, 0, 0x01, 5, 2, {}},                // an unlisted button: nothing
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.hi * 0x100 + c.lo);
        // Side 1 waits on entry 7, where no case starts or ends, so the clash rule cannot disturb
        // the result.
        state(c.start, 0, 7, 0);
        poke_byte(GAME_RECORD + REC_SHARED, 2);
        step(0, c.hi, c.lo);
        EXPECT_EQ(selection(0), c.selection);
        EXPECT_EQ(peek_byte(GAME_RECORD + REC_SHARED), c.shared);
        EXPECT_EQ(sounds(), c.sounds);
    }
}

TEST_F(SelectionStepTest, SharedIndexWrapsBothWays)
{
    // The second step starts from the first one's result: 9 + 1 wraps to 0, then 0 - 1 wraps back
    // to 9.
    poke_byte(GAME_RECORD + REC_SHARED, 9);
    step(0, 0x8000, 0);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_SHARED), 0u);
    step(0, 0x2000, 0);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_SHARED), 9u);
}

TEST_F(SelectionStepTest, ZeroEntriesKeepTheSharedIndexAtZero)
{
    // With a count of 0 the last index would be 0 - 1, so a plain wrap or clamp could store 0xFF;
    // the byte has to stay 0.
    poke_half(GAME_RECORD + REC_COUNT, 0);
    poke_byte(GAME_RECORD + REC_SHARED, 0);
    step(0, 0, 0);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_SHARED), 0u);
}

TEST_F(SelectionStepTest, OptionCyclesOutsideModeThree)
{
    // The option runs from 0 to 4, so a press on 4 gives 0 and the next gives 1. Unlike the cursor
    // moves, it makes no sound.
    poke_byte(GAME_RECORD + REC_OPTION, 4);
    step(0, 0, 0x04);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_OPTION), 0u);
    EXPECT_TRUE(sounds().empty());
    step(0, 0, 0x04);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_OPTION), 1u);
    // In mode 3 the same button leaves the option at 1.
    poke_byte(GAME_RECORD + REC_MODE, 3);
    step(0, 0, 0x04);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_OPTION), 1u);
}

TEST_F(SelectionStepTest, ChoosingFreezesTheCursorAndTheToggleUndoesIt)
{
    state(2, 0, 7, 0);
    step(0, 0, 0x20);
    EXPECT_EQ(peek_byte(FLAGS), 1u);
    EXPECT_EQ(variant(0), 0u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0});
    // While the flag is set, an up press neither moves the cursor from 2 nor plays its sound.
    step(0, 0x1000, 0);
    EXPECT_EQ(selection(0), 2u);
    EXPECT_TRUE(sounds().empty());
    // A choosing button pressed while the flag is set clears it, yet still writes its own variant:
    // 0x40 turns variant 0 into 1. The next press sets the flag again.
    step(0, 0, 0x40);
    EXPECT_EQ(peek_byte(FLAGS), 0u);
    EXPECT_EQ(variant(0), 1u);
    step(0, 0, 0x40);
    EXPECT_EQ(peek_byte(FLAGS), 1u);
    EXPECT_EQ(variant(0), 1u);
    EXPECT_EQ(peek_byte(FLAGS + 1), 0u);
}

struct VariantCase {
    uint32_t lo, flag, variant;
};

TEST_F(SelectionStepTest, VariantByTheExactButtonValue)
{
    // The flag reacts to each of these values, but the variant needs an exact match: 0x60 is 0x20
    // and 0x40 together, matches neither, and leaves the 9 in place.
    for (const VariantCase& c : std::vector<VariantCase>{
             {0x20, 1, 0}, {0x10, 1, 3}, {0x80, 1, 2}, {0x40, 1, 1}, {0x60, 1, 9}, {0x30, 1, 9}}) {
        SCOPED_TRACE(c.lo);
        // Variant 9 is a value none of the single buttons writes, so an untouched variant can be
        // told from a written one.
        state(2, 9, 7, 0);
        // A flag left set by the case before would turn this press into an undo.
        poke_half(FLAGS, 0);
        step(0, 0, c.lo);
        EXPECT_EQ(peek_byte(FLAGS), c.flag);
        EXPECT_EQ(variant(0), c.variant);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{0});
    }
}

TEST_F(SelectionStepTest, ClashRuleChangesOnlyTheOwnVariant)
{
    // Side 0 confirms with 0x20 on side 1's entry and variant: clash variant 4.
    state(3, 2, 3, 0);
    step(0, 0, 0x20);
    EXPECT_EQ(variant(0), 4u);
    EXPECT_EQ(variant(1), 0u);
    // Side 0 moves away at entry: side 1's 4 stays until its own step.
    state(4, 0, 4, 4);
    // The confirm above set side 0's flag, and a frozen cursor would ignore the down press.
    poke_half(FLAGS, 0);
    step(0, 0x4000, 0);
    EXPECT_EQ(selection(0), 5u);
    EXPECT_EQ(variant(1), 4u);
    poke_half(INPUT_PORT2 + INPUT_NEW_HIGH, 0);
    // Side 1's own step now finds the entries different (5 and 4), so its clash variant 4 falls
    // back to 0.
    step(1, 0, 0, INPUT_PORT2);
    EXPECT_EQ(variant(1), 0u);
    // Equal entries, different variants: nothing.
    state(6, 1, 6, 2);
    step(1, 0, 0, INPUT_PORT2);
    EXPECT_EQ(variant(1), 2u);
}

TEST_F(SelectionStepTest, ComputerToggleAndModeThreeClear)
{
    poke_byte(COMPUTER1, 0);
    // The toggle keeps two bytes in step: the side's computer flag and the copy in its block of
    // the game record.
    step(1, 0, 0x08, INPUT_PORT2);
    EXPECT_EQ(peek_byte(COMPUTER1), 1u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_COMPUTER)), 1u);
    EXPECT_TRUE(sounds().empty());
    step(1, 0, 0x08, INPUT_PORT2);
    EXPECT_EQ(peek_byte(COMPUTER1), 0u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_COMPUTER)), 0u);
    // A stored 2 is not 1: the toggle sets it to 1.
    poke_byte(COMPUTER0, 2);
    step(0, 0, 0x08);
    EXPECT_EQ(peek_byte(COMPUTER0), 1u);
    // Mode 3 clears all four bytes with nothing pressed.
    poke_byte(GAME_RECORD + REC_MODE, 3);
    // COMPUTER0 still holds 1 from the step above, so with these three writes all four bytes are
    // non-zero before the clear.
    poke_byte(COMPUTER1, 1);
    poke_byte(side_field(1, SIDE_COMPUTER), 1);
    poke_byte(side_field(0, SIDE_COMPUTER), 1);
    // A step for side 0 alone has to clear side 1's two bytes as well.
    step(0, 0, 0);
    EXPECT_EQ(peek_byte(COMPUTER0), 0u);
    EXPECT_EQ(peek_byte(COMPUTER1), 0u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_COMPUTER)), 0u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_COMPUTER)), 0u);
}

TEST_F(SelectionStepTest, SecondSideUsesItsOwnBlockAndFlag)
{
    state(7, 0, 0, 0);
    // Up and a choosing button arrive together: the cursor first wraps from 0 to 9, then the
    // choice sets the flag, so the move sound comes before the confirm sound.
    step(1, 0x1000, 0x80, INPUT_PORT2);
    EXPECT_EQ(selection(1), 9u);
    EXPECT_EQ(variant(1), 2u);
    EXPECT_EQ(peek_byte(FLAGS + 1), 1u);
    EXPECT_EQ(peek_byte(FLAGS), 0u);
    EXPECT_EQ(selection(0), 7u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x24, 0}));
}

} // namespace
