// Driver start-up (A0:95) and its two leaf helpers.
#include "cd_driver_rig.h"

namespace cd_driver_test {
namespace {

// The enable-all routine changes v0 and v1 only: the start-up keeps its I/O bases in a1 and a2
// across the call, so its stand-in keeps every other register too.
constexpr uint32_t ENABLE_ALL_KEEPS = rk::mask(psx::AT, psx::A0, psx::A1, psx::A2, psx::A3, psx::T0, psx::T1, psx::T2,
                                               psx::T3, psx::T4, psx::T5, psx::T6, psx::T7, psx::T8, psx::T9);

class DriverInit : public CdDriverTest {
protected:
    void SetUp() override
    {
        CdDriverTest::SetUp();
        i_mask = 0x1FF;
        i_stat = 0x00C;
        poke(CURRENT, 0x1234);
        poke(PARKED, 0x5678);
        poke(ACKNOWLEDGED, 1);
        poke(RECOVERING, 1);
        poke(INIT_RESULT, 7);
    }

    // The controller's answer arrives while the interrupts are being enabled.
    void init_result_arrives(uint32_t result)
    {
        Stub s;
        s.effect = [result](CPUState&) { poke(INIT_RESULT, result); };
        s.keep = ENABLE_ALL_KEEPS;
        s.keep_hi_lo = true;
        stub(ENABLE_ALL, s);
    }
};

TEST_F(DriverInit, AcknowledgeAllWritesTheFlagsThenCountsAtAddressZero)
{
    snapshot_ram();
    ASSERT_EQ(call(ACK_ALL), Outcome::RETURNED);
    EXPECT_EQ(cd_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 1}, {CD_REQ, 0x1F}}));
    EXPECT_EQ(peek(0), 3u);
    expect_only_changed({{0, 4}});
}

TEST_F(DriverInit, EnableAllEnablesTheFiveSources)
{
    ASSERT_EQ(call(ENABLE_ALL), Outcome::RETURNED);
    EXPECT_EQ(cd_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 1}, {CD_PARAM, 0x1F}}));
}

TEST_F(DriverInit, ResetsTheDriverAndTheInterruptsThenSendsInit)
{
    init_result_arrives(1);
    ASSERT_EQ(call(INIT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(peek(CD_EXIT), 1u);
    EXPECT_EQ(peek(DMA_EXIT), 1u);
    EXPECT_EQ(peek(PARKED), IDLE);
    EXPECT_EQ(peek(CURRENT), 0xCCCu); // only the completion handler makes it idle
    EXPECT_EQ(peek(ACKNOWLEDGED), 0u);
    EXPECT_EQ(peek(RECOVERING), 0u);
    EXPECT_EQ(peek(0), 3u);
    // I_MASK and I_STAT: bits 2 and 3 cleared one at a time, then set in I_MASK.
    EXPECT_EQ(writes_to(I_MASK), (std::vector<uint32_t>{0x1FB, 0x1F3, 0x1F7, 0x1FF}));
    EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0x8, 0x0, 0x0}));
    EXPECT_EQ(writes_to(DPCR), (std::vector<uint32_t>{0x00009099}));
    ASSERT_EQ(writes_to(DICR).size(), 1u);
    EXPECT_EQ(writes_to(DICR)[0] & 0xFF000000u, 0x88000000u);
    auto cd = cd_writes();
    ASSERT_GE(cd.size(), 2u);
    EXPECT_EQ(cd[cd.size() - 2], (std::pair<uint32_t, uint32_t>{CD_INDEX, 0}));
    EXPECT_EQ(cd.back(), (std::pair<uint32_t, uint32_t>{CD_CMD, 0x0A}));
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(DriverInit, AnErrorAnswerFailsAndLeavesTheStartUpInitCurrent)
{
    init_result_arrives(2);
    ASSERT_EQ(call(INIT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(peek(CURRENT), 0xCCCu);
}

TEST_F(DriverInit, SilenceFailsAfterThePollRunsOut)
{
    // The controller's interrupts stay disabled: the Init is never answered.
    Stub s;
    s.effect = [](CPUState& c) {
        c.write_byte(CD_INDEX, 1);
        c.write_byte(CD_PARAM, 0);
    };
    s.keep = ENABLE_ALL_KEEPS;
    s.keep_hi_lo = true;
    stub(ENABLE_ALL, s);
    i_mask = 0;
    ASSERT_EQ(call(INIT), Outcome::RETURNED) << std::hex << "I_STAT " << i_stat << " I_MASK " << i_mask;
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(peek(INIT_RESULT), 0u);
    EXPECT_EQ(peek(CURRENT), 0xCCCu);
}

// The memory accesses of a run, counted by the lockstep recorder: a silent controller costs
// exactly 29,999 more than one answered at the first poll, all of them polls of the result word.
TEST_F(DriverInit, SilencePollsTheResultWordThirtyThousandTimes)
{
    auto accesses = [this](uint32_t result) {
        Stub s;
        s.effect = [result](CPUState& c) {
            c.write_byte(CD_INDEX, 1);
            c.write_byte(CD_PARAM, 0);
            poke(INIT_RESULT, result);
        };
        s.keep = ENABLE_ALL_KEEPS;
        s.keep_hi_lo = true;
        stub(ENABLE_ALL, s);
        i_mask = 0;
        EXPECT_EQ(ls_shadow_record_begin(), 1);
        EXPECT_EQ(call(INIT), Outcome::RETURNED);
        int entries = 0;
        EXPECT_EQ(ls_shadow_record_end(&entries, nullptr), 1);
        return entries;
    };
    const int answered = accesses(1);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    const int silent = accesses(0);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(silent - answered, 29999);
}

TEST_F(DriverInit, TwiceLeavesWhatOnceLeaves)
{
    init_result_arrives(1);
    ASSERT_EQ(call(INIT), Outcome::RETURNED);
    std::vector<uint32_t> once;
    for (uint32_t a = 0x5ED8; a < 0x5F14; a += 4)
        once.push_back(peek(a));
    const uint32_t mask = i_mask, word0 = peek(0);
    ASSERT_EQ(call(INIT), Outcome::RETURNED);
    std::vector<uint32_t> twice;
    for (uint32_t a = 0x5ED8; a < 0x5F14; a += 4)
        twice.push_back(peek(a));
    EXPECT_EQ(twice, once);
    EXPECT_EQ(i_mask, mask);
    EXPECT_EQ(peek(0), word0);
}

} // namespace
} // namespace cd_driver_test
