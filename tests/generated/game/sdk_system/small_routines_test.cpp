/*
 * Checks the short routines around the interrupt manager: the video mode and mask accessors, the
 * driver wrappers, the root counter functions and the saving of the card hook. Each test plants
 * globals or registers, calls a routine and compares v0, memory and, where order matters, the
 * logged accesses. The counter tests use two set-ups: programming goes to the hardware registers
 * so that its writes are logged in order, while reading, resetting and the mask bits work on RAM
 * blocks. The card tests replace the library's setter with a stub that swaps one word.
 */
#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

constexpr uint32_t COUNTER_REGS = 0x1F801100;
constexpr uint32_t CARD_HOOK = 0x800A0470;

class SmallRoutineTest : public SdkTest {
protected:
    // Leaves the reads out, so a test can fix the exact sequence of writes without depending on
    // the reads between them.
    std::vector<IoAccess> writes() const
    {
        std::vector<IoAccess> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.push_back(a);
        return out;
    }
};

TEST_F(SmallRoutineTest, VideoModeAndInterruptMaskAccessors)
{
    poke(VIDEO_MODE, 1);
    ctx.gpr[psx::A0] = 1;
    ASSERT_EQ(call(SET_VIDEO_MODE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);  // the old word, also when equal
    ctx.gpr[psx::A0] = 0;
    ASSERT_EQ(call(SET_VIDEO_MODE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    ASSERT_EQ(call(GET_VIDEO_MODE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);

    i_mask = 0x0485;
    ASSERT_EQ(call(GET_INT_MASK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x0485u);
    io.clear();
    // Just the low halfword counts: 0xFFFF0009 must arrive as a 16-bit write of 0x0009.
    ctx.gpr[psx::A0] = 0xFFFF0009;
    ASSERT_EQ(call(SET_INT_MASK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x0485u);
    EXPECT_EQ(i_mask, 0x0009u);
    ASSERT_EQ(io.size(), 2u);  // the read precedes the write
    EXPECT_FALSE(io[0].write);
    EXPECT_TRUE(io[1].write && io[1].size == 2 && io[1].value == 0x0009);

    poke_half(IN_DISPATCH, 1);
    // A different value in the state halfword tells the two apart: reading the wrong one would
    // give 0xFFFF instead of 1.
    poke_half(SERVICE_STATE, 0xFFFF);
    ASSERT_EQ(call(GET_IN_DISPATCH), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
}

TEST_F(SmallRoutineTest, DriverWrappers)
{
    uint32_t state_at_start = 0;
    // Samples the state word while the manager is being started, which shows that DRIVER_OPEN sets
    // it to all ones before its first call.
    stub(FORWARD_START, effect([&](CPUState&) { state_at_start = peek(DRIVER_STATE); }, {SERVICE_STATE}));
    stub_result(START_DRIVER, 1);
    // Distinct results show whose v0 is passed on. DRIVER_OPEN returns that of B0 0x5B, while
    // DRIVER_READ drops the 0x1616 of B0 0x16.
    quiet_bios(0xB0, 0x5B, 0x5B5B);
    quiet_bios(0xB0, 0x16, 0x1616);
    ctx.gpr[psx::A0] = 0xCAFE;
    ASSERT_EQ(call(DRIVER_OPEN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x5B5Bu);
    EXPECT_EQ(state_at_start, 0xFFFFFFFFu);
    EXPECT_EQ(peek(DRIVER_ARG), 0xCAFEu);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].address, START_DRIVER);
    EXPECT_EQ(calls[1].a[0], 0x20000001u);
    EXPECT_EQ(calls[1].a[1], DRIVER_STATE);
    EXPECT_EQ(calls[2].a[0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // before the driver writes the state word the read gives 0
    ASSERT_EQ(call(DRIVER_READ), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(bios_calls(0xB0, 0x16), 1u);
    poke(DRIVER_STATE, 0x0000FF00);
    ASSERT_EQ(call(DRIVER_READ), Outcome::RETURNED);
    // The read returns the complement of the state word: 0x0000FF00 gives 0xFFFF00FF, and the
    // initial all ones give 0.
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFF00FFu);
    stub_result(STOP_DRIVER, 1);
    ASSERT_EQ(call(DRIVER_CLOSE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(count(STOP_DRIVER), 1u);
}

// `mode` is the mode word expected for the given flags, while the other three fields are the
// arguments a0 to a2.
struct ProgramCase {
    uint32_t spec, target, flags, mode;
};

// The modes start from 0x048. Flag 0x1000 adds 0x010. Flag 0x0010 adds 0x001 on counters 0 and 1
// but nothing on counter 2. A clear flag 0x0001 adds 0x100 on counters 0 and 1, and 0x200 on
// counter 2. Counter 1 with 0x1010 thus gives 0x048 + 0x010 + 0x001 + 0x100 = 0x159.
TEST_F(SmallRoutineTest, ProgrammingACounterStoresModeZeroTargetThenMode)
{
    // Replaces the fixture's RAM blocks with the hardware registers, so the order of the writes
    // can be read from the io log.
    poke(RC_BASE_PTR, COUNTER_REGS);
    const ProgramCase cases[] = {
        {0, 0x1234, 0x0000, 0x148}, {1, 0x1234, 0x0001, 0x048}, {0x00010000, 7, 0x0011, 0x049},
        {1, 0x12345, 0x1010, 0x159}, {0, 9, 0x1001, 0x058},     {0xF2000002, 0x100, 0x1000, 0x258},
        {2, 0x100, 0x1001, 0x058}, {2, 0x100, 0x0010, 0x248},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spec << " " << c.flags);
        io.clear();
        ctx.gpr[psx::A0] = c.spec;
        ctx.gpr[psx::A1] = c.target;
        ctx.gpr[psx::A2] = c.flags;
        ASSERT_EQ(call(COUNTER_PROGRAM), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 1u);
        // The low 16 bits of the spec select the counter, and the blocks are 16 bytes apart.
        // 0xF2000002 is counter 2, at 0x1F801120.
        const uint32_t block = COUNTER_REGS + 16 * ((c.spec & 0xFFFF));
        const auto w = writes();
        ASSERT_EQ(w.size(), 3u);
        EXPECT_TRUE(w[0].address == block + 4 && w[0].size == 2 && w[0].value == 0);
        // The target is cut to 16 bits, so 0x12345 is stored as 0x2345.
        EXPECT_TRUE(w[1].address == block + 8 && w[1].value == (c.target & 0xFFFF));
        EXPECT_TRUE(w[2].address == block + 4 && w[2].value == c.mode);
    }
    io.clear();
    // There are three counters, 0 to 2. Number 3 is refused with 0 before any register is touched.
    ctx.gpr[psx::A0] = 3;
    ASSERT_EQ(call(COUNTER_PROGRAM), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_TRUE(io.empty());
}

TEST_F(SmallRoutineTest, CounterReadResetAndInterruptBits)
{
    poke_half(RC_BLOCKS + 16, 0xFFFF);
    ctx.gpr[psx::A0] = 0xF2000001;
    ASSERT_EQ(call(COUNTER_READ), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFu);
    // a0 still holds the spec from the read, so the same counter 1 is reset.
    ASSERT_EQ(call(COUNTER_RESET), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek_half(RC_BLOCKS + 16), 0u);
    snapshot_ram();
    for (uint32_t entry : {COUNTER_READ, COUNTER_RESET}) {
        ctx.gpr[psx::A0] = 5;
        ASSERT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    }
    expect_only_changed({});
    // the mask bits: table words per counter, no bound check (n = 3 reads the next word)
    poke(RC_ISTAT + 4, 0x0001);
    ctx.gpr[psx::A0] = 0xF2000002;
    ASSERT_EQ(call(COUNTER_IRQ_ON), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    // Counter 2 uses the third word of RC_MASK_BITS, 0x40, and the bit that was already set stays:
    // 0x0001 | 0x0040 = 0x0041.
    EXPECT_EQ(peek(RC_ISTAT + 4), 0x0041u);
    ctx.gpr[psx::A0] = 3;
    ASSERT_EQ(call(COUNTER_IRQ_ON), Outcome::RETURNED);
    // The result is 0 for counter 3 although its bit 0x8000 has been set. COUNTER_IRQ_OFF returns
    // 1 for the same number.
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(RC_ISTAT + 4), 0x8041u);
    ASSERT_EQ(call(COUNTER_IRQ_OFF), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(RC_ISTAT + 4), 0x0041u);
    ctx.gpr[psx::A0] = 0x00010002;
    ASSERT_EQ(call(COUNTER_IRQ_OFF), Outcome::RETURNED);
    EXPECT_EQ(peek(RC_ISTAT + 4), 0x0001u);
}

// The card library's setter: returns the hook word and stores a0.
class CardHookTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The effect puts the old hook into v0 itself, so no result list is given to the stub.
        stub(CARD_SET_HOOK, effect([](CPUState& c) {
            const uint32_t old = peek(CARD_HOOK);
            poke(CARD_HOOK, c.gpr[psx::A0]);
            c.gpr[psx::V0] = old;
        }));
    }
};

// Saving passes 0 to the setter and keeps the hook it returns. Restoring passes the kept word
// back, and its v0 is the hook it replaced, here 0.
TEST_F(CardHookTest, SaveEmptiesAndRestorePutsBack)
{
    poke(CARD_HOOK, 0x8006DF24);
    ASSERT_EQ(call(CARD_HOOK_SAVE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x8006DF24u);
    EXPECT_EQ(peek(CARD_HOOK), 0u);
    EXPECT_EQ(peek(CARD_HOOK_SAVED), 0x8006DF24u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    ASSERT_EQ(call(CARD_HOOK_RESTORE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(CARD_HOOK), 0x8006DF24u);
    EXPECT_EQ(peek(CARD_HOOK_SAVED), 0x8006DF24u);  // not cleared
}

TEST_F(CardHookTest, RestoreWithoutSaveAndTwoSaves)
{
    poke(CARD_HOOK, 0x8006DF24);
    // The save word is still 0, so restoring without a save empties the hook.
    ASSERT_EQ(call(CARD_HOOK_RESTORE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x8006DF24u);
    EXPECT_EQ(peek(CARD_HOOK), 0u);
    // the second save overwrites the one save word: the first hook is lost
    poke(CARD_HOOK, 0x8006DF24);
    ASSERT_EQ(call(CARD_HOOK_SAVE), Outcome::RETURNED);
    ASSERT_EQ(call(CARD_HOOK_SAVE), Outcome::RETURNED);
    // The first save has already emptied the hook, so the second one finds 0 and stores that.
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    ASSERT_EQ(call(CARD_HOOK_RESTORE), Outcome::RETURNED);
    EXPECT_EQ(peek(CARD_HOOK), 0u);
}

} // namespace
