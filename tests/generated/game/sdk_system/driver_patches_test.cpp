/*
 * Tests the guest code that starts, resumes and stops the pad driver, which involves changing
 * kernel code in RAM. The fixture plants a function table and a block of recognisable kernel
 * words, and fakes the BIOS calls that look up the table, flush the cache and link or unlink
 * handler records. A start patches two ranges, derives two hook addresses from the kernel block,
 * links one record and sets a flag; resume and stop later jump through those hooks. The last tests
 * cover the flag accessors and the handler and verifier in the record.
 */
#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

// A planted B0 function table T and the kernel code R behind B0 0x5B, in RAM.
constexpr uint32_t B0_TABLE = 0x80097000;
constexpr uint32_t KERNEL_CODE = 0x80093000;
constexpr uint32_t CHAIN_HEAD = 0x80097F00;  // the priority-1 chain of the C0 fakes

class DriverPatchTest : public SdkTest {
protected:
    std::vector<uint32_t> table_callers;  // ra of each B0 0x57
    std::vector<uint32_t> flush_sr;       // SR at each A0 0x44

    void SetUp() override
    {
        SdkTest::SetUp();
        // 0x16C is 4 * 0x5B, the table slot of B0 function 0x5B, from which the guest finds the
        // kernel code to patch.
        poke(B0_TABLE + 0x16C, KERNEL_CODE);
        for (uint32_t off = 0x580; off < 0x660; off += 4)
            poke(KERNEL_CODE + off, 0x24000000 | off);
        fake_bios(0xB0, 0x57, effect([this](CPUState& c) { table_callers.push_back(c.gpr[psx::RA]); }, {B0_TABLE}));
        fake_bios(0xA0, 0x44, effect([this](CPUState& c) { flush_sr.push_back(c.cop0[COP0_SR]); }));
        quiet_bios(0xB0, 0x5B);
        quiet_bios(0xB0, 0x15);
        quiet_bios(0xB0, 0x12);
        quiet_bios(0xB0, 0x13);
        quiet_bios(0xB0, 0x14);
        // C0 0x02 links at the head of the chain, C0 0x03 unlinks
        fake_bios(0xC0, 0x02, effect([](CPUState& c) {
            // The first word of a record is its link. Linking a record that is already at the head
            // would make it point at itself, which is why a start has to unlink first.
            poke(c.gpr[psx::A1], peek(CHAIN_HEAD));
            poke(CHAIN_HEAD, c.gpr[psx::A1]);
        }));
        fake_bios(0xC0, 0x03, effect([](CPUState& c) {
            // The head is walked as if it were a link word too, so removing the first record needs
            // no special case. A record that is not in the chain changes nothing.
            for (uint32_t at = CHAIN_HEAD; peek(at) != 0; at = peek(at))
                if (peek(at) == c.gpr[psx::A1]) {
                    poke(at, peek(peek(at)));
                    break;
                }
        }));
        ctx.cop0[COP0_SR] = 0x401;
    }

    size_t chain_length() const
    {
        size_t n = 0;
        // The limit of 10 ends the walk if the chain has become circular; a record linked twice
        // then shows as a wrong length instead of a hang.
        for (uint32_t at = peek(CHAIN_HEAD); at != 0 && n < 10; at = peek(at))
            ++n;
        return n;
    }

    Outcome start(uint32_t entry)
    {
        // Four distinct values, so the test can see the caller's arguments reach the final BIOS
        // call unchanged.
        ctx.gpr[psx::A0] = 0xA0;
        ctx.gpr[psx::A1] = 0xA1;
        ctx.gpr[psx::A2] = 0xA2;
        ctx.gpr[psx::A3] = 0xA3;
        return call(entry);
    }
};

TEST_F(DriverPatchTest, StartPatchesTheKernelCodeLinksTheRecordAndStartsTheDriver)
{
    ASSERT_EQ(start(START_DRIVER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(STARTED_FLAG), 1u);
    // patch 2 (nine words) before patch 1 (eleven words), each through B0 0x57 and an A0 0x44
    ASSERT_EQ(table_callers.size(), 2u);
    EXPECT_EQ(table_callers[0], 0x8006C818u);
    EXPECT_EQ(table_callers[1], 0x8006C7A0u);
    ASSERT_EQ(flush_sr.size(), 2u);
    // Bit 0 of the status register is off at both flushes: the code is patched with interrupts
    // disabled, although the driver was started with them on.
    EXPECT_EQ(flush_sr[0] & 1, 0u);
    EXPECT_EQ(flush_sr[1] & 1, 0u);
    for (uint32_t off = 0x580; off < 0x660; off += 4) {
        // The first range is patch 1, 0x594 to 0x5BC, eleven words; the second is patch 2, 0x62C
        // to 0x64C, nine words. Everything around them must keep its planted value.
        const bool zeroed = (off >= 0x594 && off <= 0x5BC) || (off >= 0x62C && off <= 0x64C);
        EXPECT_EQ(peek(KERNEL_CODE + off), zeroed ? 0u : (0x24000000 | off)) << std::hex << off;
    }
    EXPECT_EQ(peek(HOOK_A), KERNEL_CODE + 0x884);
    EXPECT_EQ(peek(HOOK_B), KERNEL_CODE + 0x894);
    // the record: handler, verifier, linked once at priority 1
    EXPECT_EQ(peek(HANDLER_RECORD + 4), PAD_HANDLER);
    EXPECT_EQ(peek(HANDLER_RECORD + 8), PAD_VERIFIER);
    EXPECT_EQ(peek(HANDLER_RECORD + 12), 0u);
    EXPECT_EQ(chain_length(), 1u);
    EXPECT_EQ(peek(CHAIN_HEAD), HANDLER_RECORD);
    // calls: B0 0x5B(0), C0 0x03 then C0 0x02 with (1, record), B0 0x15 with the caller's a0-a3
    std::vector<std::pair<uint32_t, uint32_t>> seq;
    for (const Call& c : calls)
        if (c.t1 != 0x57 && c.t1 != 0x44)
            seq.push_back({c.t2, c.t1});
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{0xB0, 0x5B}, {0xC0, 0x03}, {0xC0, 0x02}, {0xB0, 0x15}};
    EXPECT_EQ(seq, want);
    EXPECT_EQ(calls.back().a[0], 0xA0u);
    EXPECT_EQ(calls.back().a[3], 0xA3u);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // ra kept in the fixed words
    EXPECT_EQ(peek(PATCH_TWO_RA), 0x8006C444u);
    EXPECT_EQ(peek(PATCH_ONE_RA), 0x8006C454u);
}

TEST_F(DriverPatchTest, TwoStartsLeaveOneRecordAndTheSameHooks)
{
    ASSERT_EQ(start(START_DRIVER), Outcome::RETURNED);
    // The second start goes through the other entry, which ends in B0 0x12 instead of 0x15. It
    // unlinks the record before linking it, so the chain does not grow.
    ASSERT_EQ(start(START_DRIVER_12), Outcome::RETURNED);
    EXPECT_EQ(chain_length(), 1u);
    EXPECT_EQ(peek(HOOK_A), KERNEL_CODE + 0x884);
    EXPECT_EQ(bios_calls(0xB0, 0x15), 1u);
    EXPECT_EQ(bios_calls(0xB0, 0x12), 1u);
    // The saved return address now belongs to the second start's call site, which shows that the
    // patch routine ran again.
    EXPECT_EQ(peek(PATCH_TWO_RA), 0x8006C4D4u);
}

TEST_F(DriverPatchTest, ResumeAndStopJumpThroughTheHooks)
{
    ASSERT_EQ(start(START_DRIVER), Outcome::RETURNED);
    // The hook stubs return values other than 1, so the 1 expected from resume and stop must come
    // from those routines themselves.
    stub(KERNEL_CODE + 0x884, effect({}, {0x84}));
    stub(KERNEL_CODE + 0x894, effect({}, {0x94}));
    calls.clear();
    ASSERT_EQ(call(RESUME_DRIVER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].t1, 0x13u);
    EXPECT_EQ(calls[1].t1, 0x5Bu);
    // The hook runs last on resume but first on stop, where it still receives the caller's a0.
    EXPECT_EQ(calls[2].address, KERNEL_CODE + 0x884);
    EXPECT_EQ(calls[2].ra, 0x8006C558u);
    calls.clear();
    ctx.gpr[psx::A0] = 0x51;
    ASSERT_EQ(call(STOP_DRIVER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(STARTED_FLAG), 0u);
    EXPECT_EQ(calls[0].address, KERNEL_CODE + 0x894);
    EXPECT_EQ(calls[0].a[0], 0x51u);
    EXPECT_EQ(calls[1].t1, 0x14u);
    EXPECT_EQ(chain_length(), 0u);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
}

// With no start the hook word is 0: the jump leaves guest address 0 as the next PC, which the
// dispatcher takes for "nothing follows" and continues at ra, so the stop goes on without a hook.
TEST_F(DriverPatchTest, StopWithoutAStartLeavesAddressZeroAsTheNextPc)
{
    // Calls the jump routine directly, outside the dispatcher, so the next PC can be seen before
    // anything acts on it. A zero hook gets no special treatment: it lands in t1 and pc like any
    // other address.
    for (uint32_t hook : {0u, 0x80095000u}) {
        poke(HOOK_B, hook);
        ctx.pc = 0;
        sdk_system::jump_hook_b(&ctx);
        EXPECT_EQ(ctx.pc, hook);
        EXPECT_EQ(ctx.gpr[psx::T1], hook);
    }
    poke(HOOK_B, 0);
    calls.clear();
    ASSERT_EQ(call(STOP_DRIVER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    ASSERT_GE(calls.size(), 1u);
    // The first recorded call is already B0 0x14, so no hook was entered.
    EXPECT_EQ(calls[0].t1, 0x14u);
    EXPECT_EQ(peek(STARTED_FLAG), 0u);
}

TEST_F(DriverPatchTest, FlagSetterAndGetter)
{
    ctx.gpr[psx::A0] = 5;
    ctx.gpr[psx::V0] = 0x77;
    ASSERT_EQ(call(SET_STARTED), Outcome::RETURNED);
    // The setter leaves v0 alone. The getter below returns the whole stored word, 5, not a value
    // reduced to 0 or 1.
    EXPECT_EQ(ctx.gpr[psx::V0], 0x77u);
    ASSERT_EQ(call(GET_STARTED), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 5u);
}

TEST_F(DriverPatchTest, VerifierNeedsBit0InMaskAndStatus)
{
    // Columns are mask, status and result. 0xFFFE with 0xFFFF shares every bit but bit 0 and is
    // refused, while 0x0003 with 0x0005 shares only bit 0 and is accepted.
    const uint32_t cases[][3] = {{0x0000, 0x0001, 0}, {0x0001, 0x0000, 0}, {0x0001, 0x0001, 1},
                                 {0xFFFE, 0xFFFF, 0}, {0x0003, 0x0005, 1}};
    for (const auto& c : cases) {
        poke(HANDLER_ISTAT + 4, c[0]);
        poke(HANDLER_ISTAT, c[1]);
        snapshot_ram();
        ASSERT_EQ(call(PAD_VERIFIER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c[2]) << c[0] << " " << c[1];
        // The verifier only answers the question; it must not write to RAM, for instance to
        // acknowledge the interrupt.
        expect_only_changed({});
    }
}

TEST_F(DriverPatchTest, HandlerClearsThePadControlAndCountsItsStackWord)
{
    poke(PAD_REGS + 8, 0xFFFFFFFF);
    poke(PAD_REGS + 12, 0xFFFFFFFF);
    ctx.gpr[psx::A0] = 0x1234;
    ASSERT_EQ(call(PAD_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    // Only the upper half of this register is cleared, and the neighbouring one at offset 12 must
    // stay as it was.
    EXPECT_EQ(peek(PAD_REGS + 8), 0x0000FFFFu);
    EXPECT_EQ(peek(PAD_REGS + 12), 0xFFFFFFFFu);
    // The word 16 bytes below the caller's stack pointer ends at -1. It lies in the handler's own
    // frame, and sp is restored on return.
    EXPECT_EQ(peek(STACK - 16), 0xFFFFFFFFu);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
