// Jump buffers: the save call returns a second time with the restore's value, 0 included, with
// the saved registers back and the others as the restore left them.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t SAVE = 0xBFC066B0, RESTORE = 0xBFC066EC;
constexpr uint32_t BUFFER = 0x80100000;
constexpr uint32_t SAVED_REGS[] = {31, 29, 30, 16, 17, 18, 19, 20, 21, 22, 23, 28};

class JumpBuffers : public BootRig {};

TEST_F(JumpBuffers, SaveStoresTwelveRegistersAndReturnsZero)
{
    for (uint32_t r = 16; r <= 23; ++r)
        ctx.gpr[r] = 0x1000 + r;
    ctx.gpr[28] = 0x8007B9AC;
    ctx.gpr[30] = 0x801FFE00;
    snapshot_ram();
    EXPECT_EQ(run_routine(SAVE, {BUFFER}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    for (uint32_t i = 0; i < 12; ++i) {
        uint32_t expected = SAVED_REGS[i] == 31 ? STOP : SAVED_REGS[i] == 29 ? STACK : ctx.gpr[SAVED_REGS[i]];
        EXPECT_EQ(peek(BUFFER + 4 * i), expected) << "word " << i;
    }
    expect_only_changed({{BUFFER, 48}});
}

// A caller saves, then a callee restores with a value: the save's caller sees the value as the
// save's result, with its registers back.
TEST_F(JumpBuffers, RestoreReturnsTheValueExactlyAtTheSaveCall)
{
    for (uint32_t value : {5u, 0u, 0xFFFFFFFFu}) {
        ctx.gpr[16] = 0x51;
        ctx.gpr[23] = 0x57;
        ctx.gpr[28] = 0x6000;
        ctx.gpr[30] = 0;
        EXPECT_EQ(run_routine(SAVE, {BUFFER}), Outcome::RETURNED);
        ctx.gpr[16] = ctx.gpr[23] = ctx.gpr[28] = ctx.gpr[30] = 0xDEAD;
        ctx.gpr[31] = 0x80000000;
        ctx.gpr[8] = 0x88;
        // The restore continues at the saved ra, which is STOP: the rig sees the save return (the
        // saved sp equals the restore's, as the rig's stop rule asks).
        EXPECT_EQ(run_routine(RESTORE, {BUFFER, value}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], value);
        EXPECT_EQ(ctx.gpr[16], 0x51u);
        EXPECT_EQ(ctx.gpr[23], 0x57u);
        EXPECT_EQ(ctx.gpr[28], 0x6000u);
        EXPECT_EQ(ctx.gpr[30], 0u);
        EXPECT_EQ(ctx.gpr[4], BUFFER) << "a0 is not restored";
        EXPECT_EQ(ctx.gpr[5], value);
        EXPECT_EQ(ctx.gpr[8], 0x88u) << "t0 is not restored";
    }
}

TEST_F(JumpBuffers, OneBufferRestoresTwiceToTheSamePlace)
{
    ctx.gpr[17] = 0;
    EXPECT_EQ(run_routine(SAVE, {BUFFER}), Outcome::RETURNED);
    for (uint32_t value : {1u, 2u}) {
        ctx.gpr[17] = 0xDEAD;
        EXPECT_EQ(run_routine(RESTORE, {BUFFER, value}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], value);
        EXPECT_EQ(ctx.gpr[17], 0u);
    }
}

} // namespace
