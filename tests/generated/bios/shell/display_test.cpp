// Display set-up, ready wait, clear, vertical-blank wait and the cosine table.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t COS_BUILD = 0x800313CC, READY_WAIT = 0x80031428, CLEAR = 0x8003144C,
                   VBLANK_WAIT = 0x800315A8, DISPLAY_SETUP = 0x80031694;
constexpr uint32_t COS_TABLE = 0x80044598, FIELD_PHASE = 0x80044D98;
constexpr uint32_t IDLE = 0x80031DAC, DEBUG_PORT = 0x1F802080;
constexpr uint32_t READY = 0x04000000, FIELD = 0x80000000, BIT13 = 0x2000;

class ShellDisplay : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // By default the GPU reports ready, so a ready wait ends on its first read unless a test
        // seeds other values.
        seam_values(GP1, {READY});
        stub(IDLE, {});
    }
};

TEST_F(ShellDisplay, CosineTableHoldsTheRecurrencesValues)
{
    // The last entry is expected to be 0, so it is made nonzero first; otherwise an entry that was
    // never written would pass.
    poke(COS_TABLE + 4 * 511, 0x12345678);
    snapshot_ram();
    ASSERT_EQ(call(COS_BUILD), Outcome::RETURNED);
    // 0x01000000 stands for 1.0 and one step is a 1024th of half a turn. The values are those of
    // the recurrence with its rounding drift: entry 256 is about 0.7061, while the cosine of 45
    // degrees is 0.7071. A table computed directly would fail here.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0x01000000}, {1, 0x00FFFFB1}, {2, 0x00FFFEC4}, {128, 0x00EC7474},
        {256, 0x00B4C541}, {510, 0x0000B2B8}, {511, 0},
    };
    for (auto [k, v] : cases)
        EXPECT_EQ(peek(COS_TABLE + 4 * k), v) << k;
    expect_only_changed({{COS_TABLE, 2048}});
}

TEST_F(ShellDisplay, ReadyWaitPollsUntilBit26AndKeepsA1)
{
    // The second value is 0x18000000, with bits 27 and 28 set but 26 clear, so a test of the wrong
    // bit would stop one read early.
    seam_values(GP1, {0, 0x1C000000 & ~READY, READY | 0x10});
    ctx.gpr[5] = 0x5555;
    ASSERT_EQ(call(READY_WAIT), Outcome::RETURNED);
    EXPECT_EQ(reads_of(GP1), 3u);
    EXPECT_EQ(ctx.gpr[5], 0x5555u);
}

TEST_F(ShellDisplay, ClearSendsTheFillWithTheLow24BitsOfTheColour)
{
    seam_values(GP1, {0, READY});
    const uint32_t sp = ctx.gpr[29];
    ASSERT_EQ(run(CLEAR, {0, 0xFF123456}), Outcome::RETURNED);
    // 0x02 replaces the top byte of the colour, so the 0xFF is lost. The position is 0, and
    // 0x01E00280 is a height of 480 and a width of 640.
    EXPECT_EQ(written(GP0), (std::vector<uint32_t>{0x02123456, 0, 0x01E00280}));
    EXPECT_EQ(reads_of(GP1), 2u) << "one wait before the three words";
    EXPECT_EQ(peek(sp + 4), 0xFF123456u) << "a1 kept in the caller's argument area";
    EXPECT_EQ(ctx.gpr[29], sp);
}

TEST_F(ShellDisplay, ClearFlipPathStopsWithAReport)
{
    // The message is matched as a regular expression, hence the escaped parenthesis.
    EXPECT_DEATH(run(CLEAR, {1, 0x00404040}), "shell clear: double-buffer flip requested \\(a0=0x00000001");
}

TEST_F(ShellDisplay, DisplaySetupWords)
{
    struct Case {
        uint32_t pal, mode;
    };
    // The argument 2 shows that any nonzero value selects the second mode, not just 1; the two
    // mode words differ in bit 3.
    for (const Case c : {Case{0, 0x08000027}, Case{1, 0x0800002F}, Case{2, 0x0800002F}}) {
        io.clear();
        ASSERT_EQ(run(DISPLAY_SETUP, {c.pal}), Outcome::RETURNED);
        EXPECT_EQ(written(GP1), (std::vector<uint32_t>{0, c.mode, 0x06C60260, 0x0703FC10, 0x05000800}));
        // 0xE4077E7F holds the last drawing pixel, x = 0x27F = 639 and y = 0x1DF = 479, which fits
        // the 640 by 480 clear.
        EXPECT_EQ(written(GP0), (std::vector<uint32_t>{0xE3000000, 0xE4077E7F, 0xE5000000}));
        EXPECT_EQ(reads_of(GP1), 3u) << "a ready wait before each drawing word";
    }
}

TEST_F(ShellDisplay, FieldWaitEndsAtOnceWhenTheFieldMatchesAndAlternates)
{
    seam_values(GP1, {FIELD});
    ASSERT_EQ(run(VBLANK_WAIT, {1, IDLE}), Outcome::RETURNED);
    EXPECT_EQ(count(IDLE), 0u);
    EXPECT_EQ(peek(FIELD_PHASE), 1u);

    // Same status in phase 1: the idle routine runs until bit 31 clears and bit 13 is set.
    seam_values(GP1, {FIELD, FIELD | BIT13, 0, BIT13});
    ASSERT_EQ(run(VBLANK_WAIT, {1, IDLE}), Outcome::RETURNED);
    EXPECT_EQ(count(IDLE), 3u);
    EXPECT_EQ(peek(FIELD_PHASE), 0u);

    // Phase 0 wants bit 31 set and bit 13 clear.
    calls.clear();
    seam_values(GP1, {FIELD | BIT13, BIT13, FIELD});
    ASSERT_EQ(run(VBLANK_WAIT, {1, IDLE}), Outcome::RETURNED);
    EXPECT_EQ(count(IDLE), 2u);
    EXPECT_EQ(peek(FIELD_PHASE), 1u);
}

TEST_F(ShellDisplay, InterruptWaitEnablesVblankOnlyForItsDuration)
{
    // One mask without bit 0 and one with it, so restoring the old mask is told apart from simply
    // clearing the bit.
    for (uint32_t mask : {0x0004u, 0x0005u}) {
        ctx.write_word(I_MASK, mask);
        ctx.write_word(I_STAT, 0);
        calls.clear();
        io.clear();
        int polls = 0;
        stub(IDLE, {[&polls](CPUState&) { ++polls; }, {}, {}, false});
        // The interrupt appears only after three idle calls. Bit 3 is pending throughout and must
        // survive the acknowledge, which writes 0x9 with bit 0 cleared, that is 0x8.
        seam(I_STAT, [&polls](unsigned) { return polls >= 3 ? 0x9u : 0x8u; });
        ASSERT_EQ(run(VBLANK_WAIT, {0, IDLE}), Outcome::RETURNED);
        EXPECT_EQ(count(IDLE), 3u);
        EXPECT_EQ(written(I_MASK), (std::vector<uint32_t>{mask | 1, mask}));
        EXPECT_EQ(written(I_STAT), (std::vector<uint32_t>{0x8}));
        EXPECT_EQ(reads_of(DEBUG_PORT), 0u) << "the debug port is read only with a nonzero a0";
        // The seam refers to this iteration's polls, so it is removed before that variable goes
        // out of scope.
        unseam(I_STAT);
    }
}

TEST_F(ShellDisplay, HostIdentificationAtTheDebugPortSelectsTheInterruptWait)
{
    // With this value at the port, even a nonzero a0 takes the interrupt wait: the GPU status is
    // not read and the field phase does not alternate.
    seam_values(DEBUG_PORT, {0x58534350});
    seam_values(I_STAT, {1});
    ASSERT_EQ(run(VBLANK_WAIT, {1, IDLE}), Outcome::RETURNED);
    EXPECT_EQ(reads_of(GP1), 0u);
    EXPECT_EQ(written(I_STAT), (std::vector<uint32_t>{0}));
    EXPECT_EQ(peek(FIELD_PHASE), 0u);
}

} // namespace
