// Re-entry at call returns: the values that cross a call live in guest registers and memory,
// so a run left at a callee resumes at the return row and finishes the same.
#include "input_test.h"

namespace {

using namespace input_test;

class ResumeTest : public InputTest {};

TEST_F(ResumeTest, PadReadResumesAtTheInformationQuerysReturn)
{
    plant_pad(PAD_0, 0x41, 0x0040);
    plant_pad(PAD_1, 0x73, 0x0800);
    port_state = {2, 2};
    poke_byte(PAD_1 + PAD_OUT_READY, 1);
    // Port 2's set-up is done: its information query leaves the run.
    stub(PAD_INFO, {{}, {7}, {}, true});
    ctx.gpr[psx::A0] = GAME_RECORD;
    ASSERT_EQ(call(READ_PADS), Outcome::ESCAPED);
    ASSERT_EQ(ctx.gpr[psx::A0], 0x10u);
    ctx.gpr[psx::V0] = 7;
    ASSERT_EQ(resume(0x8004C8DC), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x08000040u);
    EXPECT_EQ(peek_byte(PAD_1 + PAD_INFO_BYTE), 7u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(ResumeTest, MappingResumesAfterTheCountdownQuery)
{
    for (uint32_t r : {RECORD_0, RECORD_1}) {
        set_half(r, IN_COMPUTER, 2);
        set_half(r, IN_PARKED, 0);
        set_half(r, IN_MAP + 2 * 6, 0x0040);
    }
    set_half(RECORD_0, IN_RAW, 0x0040);
    stub(COUNTDOWN_RUNS, {{}, {1}, {}, true});
    ctx.gpr[psx::A0] = RECORD_0;
    ctx.gpr[psx::A1] = 0x2000;
    ctx.gpr[psx::A2] = RECORD_1;
    ctx.gpr[psx::A3] = 0x2000;
    ASSERT_EQ(call(MAP_BUTTONS), Outcome::ESCAPED);
    stub(COUNTDOWN_RUNS, {{}, {1}, {}, false});
    ctx.gpr[psx::V0] = 1;
    ASSERT_EQ(resume(0x8001CA20), Outcome::RETURNED);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0040u);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0040u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
