// The interpreter's resume context as a save request sees it: a save requested inside an
// interpreted run, at the interrupt check of each pump site, takes the site's safe resume PC as
// its first candidate; saves at the sites that cannot resume there wait.
#include "guest_fixture.h"
#include "interpreter_fixture.h"
#include "precise_slice_fixture.h"
#include "test_bios_unit.h"

#include "core/env_switches.h"
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace mips;

namespace fs = std::filesystem;

constexpr uint32_t LOAD = 0x80100000;
constexpr uint32_t LOAD_OFF = 0x100000;
constexpr int SLOT = 3;
// Software interrupt 0 pending and unmasked (SR IM0, Cause IP0): every check takes the full path
// and with it the save-state poll; with IEc clear none delivers.
constexpr uint32_t SR_IM0 = 0x100, SR_IM0_IEC = 0x101, CAUSE_SW0 = 0x100;
constexpr uint32_t OP_J = 0x02, OP_JAL = 0x03, OP_BNE = 0x05, OP_ADDIU = 0x09, OP_ORI = 0x0D, OP_LUI = 0x0F;
constexpr uint32_t UNSUPPORTED = 0xFC000000;

// What the poll hook saw at the first check made at the wanted site.
struct SeenAtSite {
    int want = 0;
    bool requested = false;
    bool withdraw_interrupt = false; // clear the software interrupt after the poll
    int site = 0;
    uint32_t safe_pc = 0;
};
SeenAtSite s_seen;

// At the first check of the wanted site: request a save and poll it there, as the front end
// would for a request made while the guest runs.
void poll_at_site(CPUState* ctx, uint32_t hint)
{
    if (s_seen.requested || psx_irq_resume_context_snapshot_site() != s_seen.want)
        return;
    s_seen.requested = true;
    s_seen.site = psx_irq_resume_context_snapshot_site();
    s_seen.safe_pc = psx_irq_resume_context_snapshot_pc();
    EXPECT_EQ(savestate_request_save(SLOT), 1);
    savestate_poll(ctx, hint);
    if (s_seen.withdraw_interrupt)
        ctx->cop0[COP0_CAUSE] &= ~CAUSE_SW0;
}

// The save-state module in a folder of its own and the hook in place for one test.
class SaveAtSite {
protected:
    fs::path root = fs::temp_directory_path() / ("corv_resume_ctx_" + std::to_string(getpid()));
    void (*saved_poll)(CPUState*, uint32_t) = nullptr;

    void arm(int site)
    {
        savestate_reset_for_tests();
        savestate_configure(root.c_str(), 1, 0x80010000, "scph1001", 0);
        s_seen = SeenAtSite{};
        s_seen.want = site;
        saved_poll = g_runtime_hooks.savestate_poll;
        g_runtime_hooks.savestate_poll = poll_at_site;
        g_cosim_dirty_pump_site = 0;
        g_dirty_safe_resume_pc = 0;
    }

    void disarm()
    {
        if (saved_poll)
            g_runtime_hooks.savestate_poll = saved_poll;
        savestate_reset_for_tests();
        fs::remove_all(root);
    }

    // The save ran at pc, or (pc 0) is still waiting for a safe resume PC.
    static void expect_outcome(uint32_t pc)
    {
        ASSERT_TRUE(s_seen.requested) << "no check at site " << s_seen.want;
        EXPECT_EQ(s_seen.site, s_seen.want);
        if (pc) {
            EXPECT_EQ(savestate_pending(), 0);
            EXPECT_EQ(savestate_take_save_failed(), 0);
            EXPECT_EQ(savestate_last_save_pc(), pc);
            EXPECT_EQ(savestate_slot_exists(SLOT), 1);
        } else {
            EXPECT_EQ(savestate_pending(), 1);
            EXPECT_EQ(savestate_slot_exists(SLOT), 0);
        }
        // Outside the check the interpreter has no pump site.
        EXPECT_EQ(psx_irq_resume_context_snapshot_site(), 0);
        EXPECT_EQ(psx_irq_resume_context_snapshot_pc(), 0u);
    }
};

class ResumeContextRun : public InterpreterTest, public SaveAtSite {
protected:
    std::vector<uint8_t> text_image = std::vector<uint8_t>(0x400, 0);

    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
        test_bios::reset_hits();
        ctx.gpr[SP] = 0x801FFF00;
        ctx.cop0[COP0_SR] = SR_IM0;
        ctx.cop0[COP0_CAUSE] = CAUSE_SW0;
    }

    void TearDown() override
    {
        disarm();
        InterpreterTest::TearDown();
    }

    // Game text 0x10000-0x103FF equal to RAM: the test unit's native game routines are intact.
    void register_text()
    {
        std::memcpy(text_image.data(), g_psx_ram + 0x10000, text_image.size());
        dirty_ram_register_text_image(0x10000, text_image.data(), uint32_t(text_image.size()));
    }

    void nops(uint32_t offset, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            put_ram_word(offset + 4 * i, NOP);
    }
};

TEST_F(ResumeContextRun, TransferSiteSavesAtTheTarget)
{
    arm(1);
    put_words(LOAD_OFF, {j_type(OP_J, LOAD + 0x10), NOP, NOP, NOP, NOP, NOP});
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, LOAD + 0x18), 1);
    EXPECT_EQ(s_seen.safe_pc, LOAD + 0x10);
    expect_outcome(LOAD + 0x10);
}

TEST_F(ResumeContextRun, StopSiteSavesAtTheStopAddress)
{
    arm(2);
    put_words(LOAD_OFF, {NOP, NOP, NOP, NOP});
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, LOAD + 8), 1);
    EXPECT_EQ(s_seen.safe_pc, LOAD + 8);
    expect_outcome(LOAD + 8);
}

TEST_F(ResumeContextRun, LeaveSiteSavesWhereTheRunLeavesChangedRam)
{
    arm(3);
    // Changed code at the end of a text page falls onto the next page, which is unchanged.
    constexpr uint32_t AT = 0x80020FF8;
    dirty_ram_mark_executable_range(AT & 0x1FFFFF, 8);
    put_words(AT & 0x1FFFFF, {NOP, NOP});
    ASSERT_EQ(dirty_ram_dispatch(&ctx, AT, 0), 1);
    EXPECT_EQ(ctx.pc, AT + 8);
    EXPECT_EQ(s_seen.safe_pc, AT + 8);
    expect_outcome(AT + 8);
}

TEST_F(ResumeContextRun, GuardSiteSavesWhereTheRunYields)
{
    arm(4);
    // 495,000 passes of a two-step loop (the branch runs with its delay slot), 990,002 steps
    // with the set-up, then a straight run in which the guard stops the run after its
    // 1,000,000th step, more than 4,095 instructions after the last check.
    constexpr uint32_t PASSES = 495000, SLED = 12000;
    put_words(LOAD_OFF, {i_type(OP_LUI, 0, T0, PASSES >> 16), i_type(OP_ORI, T0, T0, PASSES & 0xFFFF),
                         i_type(OP_ADDIU, T0, T0, 0xFFFF), i_type(OP_BNE, T0, 0, 0xFFFE), NOP});
    nops(LOAD_OFF + 0x14, SLED);
    dirty_ram_mark_executable_range(LOAD_OFF, 0x14 + 4 * SLED);
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    const uint32_t stopped = LOAD + 0x14 + 4 * (1000000 - (2 + 2 * PASSES));
    EXPECT_EQ(ctx.pc, stopped);
    EXPECT_EQ(s_seen.safe_pc, stopped);
    expect_outcome(stopped);
}

TEST_F(ResumeContextRun, MixedCallSiteWaits)
{
    register_text();
    arm(5);
    put_words(LOAD_OFF, {j_type(OP_JAL, test_bios::NATIVE_ADD), NOP, NOP, NOP});
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, LOAD + 0xC), 1);
    EXPECT_EQ(test_bios::hits[test_bios::H_NATIVE_ADD], 1u);
    EXPECT_EQ(s_seen.safe_pc, LOAD + 8); // the return address
    expect_outcome(0);
}

TEST_F(ResumeContextRun, ExitSiteWithoutANextPcWaits)
{
    arm(6);
    // 4,100 instructions without a check, then one the executor cannot run: the run ends
    // with no next PC, and the exit check has nothing to resume at.
    nops(LOAD_OFF, 4100);
    put_ram_word(LOAD_OFF + 4 * 4100, UNSUPPORTED);
    dirty_ram_mark_executable_range(LOAD_OFF, 4 * 4101);
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(s_seen.safe_pc, 0u);
    expect_outcome(0);
}

// After an exit check the interpreter has no site: a save requested from generated code is
// not held back by the interpreter's last run.
TEST_F(ResumeContextRun, ExitCheckLeavesNoSiteBehind)
{
    arm(0);
    nops(LOAD_OFF, 4100);
    put_ram_word(LOAD_OFF + 4 * 4100, UNSUPPORTED);
    dirty_ram_mark_executable_range(LOAD_OFF, 4 * 4101);
    s_seen.requested = true; // no save inside the run
    ASSERT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    EXPECT_EQ(psx_irq_resume_context_snapshot_site(), 0);
    EXPECT_EQ(psx_irq_resume_context_snapshot_safe_at(0x80030000), 1);
    CPUState copy = ctx;
    copy.pc = 0x80030000;
    ASSERT_EQ(savestate_request_save(SLOT), 1);
    savestate_poll(&copy, 0x80030000);
    EXPECT_EQ(savestate_last_save_pc(), 0x80030000u);
}

class ResumeContextSlice : public PreciseSliceFixture, public SaveAtSite {
protected:
    void TearDown() override
    {
        disarm();
        PreciseSliceFixture::TearDown();
    }
};

TEST_F(ResumeContextSlice, SliceSiteWaits)
{
    constexpr uint32_t BLOCK = 0x80010020, ENTRY = 0x80010100;
    put_words(BLOCK & 0x1FFFFF, {i_type(OP_ADDIU, T0, T0, 1), j_type(OP_J, ENTRY), NOP});
    register_text();
    arm(7);
    s_seen.withdraw_interrupt = true; // the check then delivers nothing
    ctx.cop0[COP0_SR] = SR_IM0_IEC;
    ctx.cop0[COP0_CAUSE] = CAUSE_SW0;
    ASSERT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 1), 1);
    EXPECT_EQ(s_seen.safe_pc, BLOCK);
    EXPECT_EQ(ctx.gpr[T0], 1u);
    EXPECT_EQ(ctx.pc, ENTRY);
    expect_outcome(0);
}

} // namespace
