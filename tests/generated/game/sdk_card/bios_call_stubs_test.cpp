/*
 * Checks the short stubs through which the card code calls the BIOS. Each one jumps to the A0 or
 * B0 vector with a function number in T1, and must leave arguments, result and stack pointer
 * untouched. The faked functions return values built from their own numbers, so a wrong call shows
 * up in the log and in V0.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

class BiosCallStubTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        for (uint32_t n : {0xAB, 0xAC, 0x70})
            fake_bios(0xA0, n, {{}, {0xA000 + n}, {}, false});
        for (uint32_t n : {0x32, 0x33, 0x34, 0x35, 0x36, 0x41, 0x42, 0x43, 0x45, 0x4A, 0x4B, 0x4C, 0x4E, 0x50})
            fake_bios(0xB0, n, {{}, {0xB000 + n}, {}, false});
    }
    std::vector<uint32_t> bios_calls() const
    {
        std::vector<uint32_t> out;
        // Masking the top three address bits makes all mirrors of a vector compare equal. Vector
        // and number are packed into one value: vector 0xA0 with function 0xAB becomes 0xA0AB.
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xA0 || (c.address & 0x1FFFFFFF) == 0xB0)
                out.push_back((c.address & 0xFF) << 8 | c.t1);
        return out;
    }
};

TEST_F(BiosCallStubTest, EachStubPassesItsArgumentsAndReturnsTheBiosResult)
{
    const struct {
        uint32_t stub, call;
    } cases[] = {
        {CALL_CARD_CHECK_AB, 0xA0AB}, {CALL_CARD_CHECK_AC, 0xA0AC}, {CALL_CARD_SECTOR, 0xB04E},
        {CALL_CARD_CLEAR, 0xB050},    {CALL_FILE_OPEN, 0xB032},     {CALL_FILE_SEEK, 0xB033},
        {CALL_FILE_TRANSFER_34, 0xB034}, {CALL_FILE_TRANSFER_35, 0xB035}, {CALL_FILE_CLOSE, 0xB036},
        {CALL_CARD_DEVICE_41, 0xB041}, {CALL_NEXT_ENTRY, 0xB043},  {CALL_FILE_DELETE, 0xB045},
        {CALL_DEVICE_WALK, 0xB042},   {CALL_A0_70, 0xA070},         {CALL_B0_4A, 0xB04A},
        {CALL_B0_4B, 0xB04B},         {CALL_B0_4C, 0xB04C},
    };
    for (const auto& c : cases) {
        calls.clear();
        // Four different values would reveal an argument register that the stub overwrote or
        // swapped.
        ctx.gpr[psx::A0] = 0x11;
        ctx.gpr[psx::A1] = 0x22;
        ctx.gpr[psx::A2] = 0x33;
        ctx.gpr[psx::A3] = 0x44;
        ASSERT_EQ(call(c.stub), Outcome::RETURNED);
        EXPECT_EQ(bios_calls(), std::vector<uint32_t>{c.call}) << std::hex << c.stub;
        EXPECT_EQ(ctx.gpr[psx::V0], (c.call >> 8 == 0xA0 ? 0xA000u : 0xB000u) + (c.call & 0xFF));
        EXPECT_EQ(calls.back().a[0], 0x11u);
        EXPECT_EQ(calls.back().a[3], 0x44u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

// Entered at its fourth word, a stub runs on into the routine that follows it.
TEST_F(BiosCallStubTest, TheFourthWordRunsOnIntoTheNextRoutine)
{
    // Control passes through the last word of one stub into the next, so the expected call is the
    // neighbour's: 0x8006E014 runs on to 0x8006E018 and calls A0 0xAC.
    const struct {
        uint32_t word;
        std::vector<uint32_t> calls;
    } cases[] = {
        {0x8006E014, {0xA0AC}}, {0x8006E024, {0xB04E}}, {0x8006E034, {0xB050}},
        {0x8006E044, {0xB050, 0xB04E}},  // the call pair
        {0x8006E094, {0xB033}}, {0x8006E0A4, {0xB034}}, {0x8006E0B4, {0xB035}}, {0x8006E0C4, {0xB036}},
        {0x8006E0D4, {0xB041}}, {0x8006E0E4, {0xB043}}, {0x8006E0F4, {0xB045}},
        {0x8006EC58, {0xB04B}}, {0x8006EC68, {0xB04C}},
    };
    for (const auto& c : cases) {
        calls.clear();
        ASSERT_EQ(call(c.word), Outcome::RETURNED) << std::hex << c.word;
        EXPECT_EQ(bios_calls(), c.calls) << std::hex << c.word;
    }
    // into the list emptying
    poke(LIST_INDEX, 2);
    // Starting the index at 2 makes the reset to -1 visible; the same value is returned in V0.
    ASSERT_EQ(call(0x8006E3B4), Outcome::RETURNED);
    EXPECT_EQ(peek(LIST_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
}

} // namespace
