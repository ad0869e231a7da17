/*
 * Runs the interrupt manager's routines on an emulated CPU and checks their results through RAM,
 * the interrupt registers and two logs: `io` for register accesses and `calls` for stubbed
 * routines and BIOS functions. The tests follow the manager's life: start-up installs line
 * callbacks and enables them in I_MASK, the dispatcher acknowledges pending lines and calls their
 * callbacks, and stop and restart save and bring back the masks. The halfword at SERVICE_STATE
 * decides which paths are open, so a test plants it first, mostly through running(). A dispatch
 * ends in the faked B0 0x17 and is therefore expected to give ESCAPED, while the other routines
 * give RETURNED.
 */
#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

constexpr uint32_t CALLBACK_A = 0x80095000, CALLBACK_B = 0x80095100, CALLBACK_C = 0x80095200;

// Holds the BIOS fakes and two helpers. The manager itself is not started here, so a test that
// needs it running calls running() or SERVICE_START.
class InterruptServiceTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // A0 0x13 saves the jump buffer and gives 0 on the direct path. The value 1 means that an
        // exception came back through the buffer, and a start-up that saw it here would go on to
        // the dispatcher.
        quiet_bios(0xA0, 0x13, 0);
        quiet_bios(0xB0, 0x19);
        quiet_bios(0xB0, 0x18);
        quiet_bios(0xB0, 0x5B);
        quiet_bios(0xC0, 0x0A);
        quiet_bios(0xA0, 0x72);
        quiet_bios(0xA0, 0x3F);
        fake_bios(0xB0, 0x17, {{}, {}, {}, true});  // the return from the exception leaves
    }

    // The manager running with the given lines served (line callbacks planted) and I_MASK.
    void running(std::initializer_list<std::pair<uint32_t, uint32_t>> lines, uint32_t mask)
    {
        // Plants the state directly instead of calling SERVICE_START, which keeps both logs empty
        // for the test. Callbacks of lines that are not listed stay as they were, and `mask` is
        // independent of the lines, so a test can let I_MASK and ENABLED_LINES disagree.
        poke_half(SERVICE_STATE, 1);
        uint32_t enabled = 0;
        for (auto [line, routine] : lines) {
            poke(LINE_CALLBACKS + 4 * line, routine);
            enabled |= 1u << line;
        }
        poke_half(ENABLED_LINES, enabled);
        i_mask = mask;
    }

    // Keeps the order of the log, so index 0 is the first write to that register.
    std::vector<IoAccess> writes_to(uint32_t reg) const
    {
        std::vector<IoAccess> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == reg)
                out.push_back(a);
        return out;
    }
};

TEST_F(InterruptServiceTest, StartUpTakesTheInterruptControllerOver)
{
    // The pattern makes the later zero checks meaningful: a word that reads 0 afterwards must have
    // been written by the start-up. The state halfword then goes back to 0, because a non-zero one
    // would count as already running.
    for (uint32_t a = SERVICE_STATE; a < SERVICE_STATE + 4 * SERVICE_STATE_WORDS; a += 4)
        poke(a, 0xA5A5A5A5);
    poke_half(SERVICE_STATE, 0);
    poke(VBLANK_COUNTER, 77);
    poke(VBLANK_SLOTS + 8, 0x1234);
    i_stat = 0x0005;
    i_mask = 0x0004;
    ASSERT_EQ(call(SERVICE_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], SERVICE_STATE);
    EXPECT_EQ(i_mask, 0x0009u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(peek_half(SERVICE_STATE), 1u);
    EXPECT_EQ(peek_half(ENABLED_LINES), 0x0009u);
    EXPECT_EQ(peek(LINE_CALLBACKS), VBLANK_LINE);
    EXPECT_EQ(peek(LINE_CALLBACKS + 12), DMA_DISPATCH);
    EXPECT_EQ(peek(LINE_CALLBACKS + 8), 0u);
    EXPECT_EQ(peek(TABLE + 0x14), SET_VBLANK_SLOT);
    EXPECT_EQ(peek(TABLE + 0x04), SET_DMA);
    EXPECT_EQ(peek(VBLANK_COUNTER), 0u);
    EXPECT_EQ(peek(VBLANK_SLOTS + 8), 0u);
    // VBLANK_REG is a RAM word in this fixture, so the value is read back with peek instead of
    // being looked up in the io log.
    EXPECT_EQ(peek(VBLANK_REG), 263u);
    EXPECT_EQ(peek(SERVICE_JUMP_BUFFER + 4), SERVICE_STACK_TOP);
    EXPECT_EQ(peek(SERVICE_STATE + 4 * SERVICE_STATE_WORDS - 4), 0u);
    // Bit 0 of SR enables interrupts and bit 10 unmasks the hardware interrupt input. Both must be
    // set, or no line could reach the CPU.
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    // I_MASK 0, read back, then I_STAT; DPCR; DICR
    ASSERT_GE(io.size(), 3u);
    EXPECT_TRUE(io[0].write && io[0].address == I_MASK_REG && io[0].value == 0);
    EXPECT_TRUE(!io[1].write && io[1].address == I_MASK_REG);
    EXPECT_TRUE(io[2].write && io[2].address == I_STAT_REG && io[2].value == 0);
    ASSERT_EQ(writes_to(DPCR_REG).size(), 1u);
    EXPECT_EQ(writes_to(DPCR_REG)[0].value, 0x33333333u);
    ASSERT_EQ(writes_to(DICR_REG).size(), 1u);
    EXPECT_EQ(writes_to(DICR_REG)[0].value, 0u);
    // the calls in order
    const std::pair<uint32_t, uint32_t> order[] = {{0xA0, 0x13}, {0xB0, 0x19}, {0xB0, 0x5B}, {0xC0, 0x0A}, {0xA0, 0x72}};
    ASSERT_EQ(calls.size(), std::size(order));
    for (size_t i = 0; i < calls.size(); ++i) {
        // By BIOS convention t2 holds the vector address and t1 the function number.
        EXPECT_EQ(calls[i].t2, order[i].first);
        EXPECT_EQ(calls[i].t1, order[i].second);
    }
    EXPECT_EQ(calls[0].a[0], SERVICE_JUMP_BUFFER);
    EXPECT_EQ(calls[1].a[0], SERVICE_JUMP_BUFFER);
    EXPECT_EQ(calls[2].a[0], 0u);
    EXPECT_EQ(calls[3].a[0], 3u);
    EXPECT_EQ(calls[3].a[1], 0u);
    EXPECT_EQ(calls[4].a[0], TABLE);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(InterruptServiceTest, ASecondStartUpChangesNothing)
{
    running({{0, CALLBACK_A}}, 0x0001);
    snapshot_ram();
    ASSERT_EQ(call(SERVICE_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_TRUE(io.empty());
    EXPECT_TRUE(calls.empty());
    // Only the routine's own 24-byte stack frame may differ.
    expect_only_changed({{STACK - 24, 24}});
}

// The kernel's exception exit comes back into the start-up with v0 = 1, which dispatches.
TEST_F(InterruptServiceTest, TheExceptionExitEntersTheDispatcher)
{
    running({{0, CALLBACK_A}}, 0x0001);
    stub_result(CALLBACK_A, 0);
    i_stat = 0x0001;
    // Rebuilds by hand what the jump buffer would supply: v0 = 1, the service stack and s0
    // pointing at the state. Execution then resumes right after the A0 0x13 call.
    ctx.gpr[psx::V0] = 1;
    ctx.gpr[psx::SP] = SERVICE_STACK_TOP;
    ctx.gpr[psx::S0] = SERVICE_STATE;
    EXPECT_EQ(resume(SERVICE_EXIT_RESUME), Outcome::ESCAPED);
    EXPECT_EQ(count(CALLBACK_A), 1u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(bios_calls(0xB0, 0x17), 1u);
    // The dispatcher never returns, so its 40-byte frame is still open when it calls B0 0x17.
    EXPECT_EQ(calls.back().sp, SERVICE_STACK_TOP - 40);
}

// Each line is acknowledged before its callback runs, so an interrupt raised during the callback
// is not lost. From 0x0009, callback A sees 0x0008 and callback B sees 0.
TEST_F(InterruptServiceTest, LinesAreAcknowledgedAndServedInRisingOrder)
{
    running({{0, CALLBACK_A}, {3, CALLBACK_B}}, 0x0009);
    std::vector<std::pair<uint32_t, uint32_t>> seen;  // (routine, I_STAT at its call)
    stub(CALLBACK_A, effect([&](CPUState&) { seen.push_back({CALLBACK_A, i_stat}); }));
    stub(CALLBACK_B, effect([&](CPUState&) {
        seen.push_back({CALLBACK_B, i_stat});
        EXPECT_EQ(peek_half(IN_DISPATCH), 1u);
    }));
    i_stat = 0x0009;
    EXPECT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(CALLBACK_A, 0x0008u));
    EXPECT_EQ(seen[1], std::make_pair(CALLBACK_B, 0x0000u));
    const auto acks = writes_to(I_STAT_REG);
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].value & 0xFFFF, 0xFFFEu);
    EXPECT_EQ(acks[1].value & 0xFFFF, 0xFFF7u);
    EXPECT_EQ(peek_half(IN_DISPATCH), 0u);
    EXPECT_EQ(peek(UNSERVED_COUNT), 0u);
}

TEST_F(InterruptServiceTest, ALineRaisedDuringAPassIsServedInTheNextPass)
{
    running({{0, CALLBACK_A}, {2, CALLBACK_B}}, 0x0005);
    int raised = 0;
    stub(CALLBACK_B, effect([&](CPUState&) {
        if (raised++ == 0)
            i_stat |= 0x0004;  // line 2 again, while its callback runs
    }));
    stub_result(CALLBACK_A, 0);
    i_stat = 0x0004;
    EXPECT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    EXPECT_EQ(count(CALLBACK_B), 2u);
    EXPECT_EQ(count(CALLBACK_A), 0u);
}

TEST_F(InterruptServiceTest, NotRunningReportsTheStatusAndAcknowledgesNothing)
{
    // The state halfword is not planted, so the manager counts as stopped. The report carries the
    // whole status although I_MASK is 0, and the dispatch still leaves through B0 0x17.
    i_stat = 0x0041;
    EXPECT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    ASSERT_EQ(bios_calls(0xA0, 0x3F), 1u);
    EXPECT_EQ(calls[0].a[0], MSG_NOT_RUNNING);
    EXPECT_EQ(calls[0].a[1], 0x0041u);
    EXPECT_EQ(i_stat, 0x0041u);
    EXPECT_TRUE(writes_to(I_STAT_REG).empty());
}

// An enabled line nobody serves: reported on the 2,050th dispatch in a row, then I_STAT := 0.
TEST_F(InterruptServiceTest, UnservedLinesAreReportedOnThe2050thDispatch)
{
    running({}, 0x0004);
    for (uint32_t n = 1; n <= 2049; ++n) {
        i_stat = 0x0004;
        ASSERT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    }
    EXPECT_EQ(bios_calls(0xA0, 0x3F), 0u);
    EXPECT_EQ(peek(UNSERVED_COUNT), 2049u);
    EXPECT_EQ(i_stat, 0x0004u);
    ASSERT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    ASSERT_EQ(bios_calls(0xA0, 0x3F), 1u);
    // The last logged call is the exit through B0 0x17, so the report is the one before it.
    const Call& report = calls[calls.size() - 2];
    EXPECT_EQ(report.a[0], MSG_UNSERVED);
    EXPECT_EQ(report.a[1], 0x0004u);
    EXPECT_EQ(report.a[2], 0x0004u);
    EXPECT_EQ(peek(UNSERVED_COUNT), 0u);
    EXPECT_EQ(i_stat, 0u);
    // a dispatch that ends with nothing pending resets the count
    poke(UNSERVED_COUNT, 100);
    ASSERT_EQ(call(SERVICE_DISPATCH), Outcome::ESCAPED);
    EXPECT_EQ(peek(UNSERVED_COUNT), 0u);
}

// One call of SET_LINE, either installing or removing a routine, with the BIOS calls it should
// cause.
struct SetterCase {
    uint32_t line;
    bool install;
    std::vector<std::array<uint32_t, 4>> calls;  // vector, number, a0, a1
};

TEST_F(InterruptServiceTest, TheLineSetterSwitchesTheKernelsOwnAcknowledging)
{
    const SetterCase cases[] = {
        {0, true, {{0xB0, 0x5B, 0, 0}, {0xC0, 0x0A, 3, 0}}},
        {0, false, {{0xB0, 0x5B, 1, 0}, {0xC0, 0x0A, 3, 1}}},
        {4, true, {{0xC0, 0x0A, 0, 0}}},
        {5, false, {{0xC0, 0x0A, 1, 1}}},
        {6, true, {{0xC0, 0x0A, 2, 0}}},
        {2, true, {}},
        {10, false, {}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << (c.install ? " install" : " remove"));
        calls.clear();
        io.clear();
        running({}, 0x0100);
        poke(LINE_CALLBACKS + 4 * c.line, c.install ? 0 : CALLBACK_C);
        poke_half(ENABLED_LINES, c.install ? 0x0100 : 0x0100 | 1u << c.line);
        i_mask = c.install ? 0x0100 : 0x0100 | 1u << c.line;
        ctx.gpr[psx::A0] = c.line;
        ctx.gpr[psx::A1] = c.install ? CALLBACK_C : 0;
        ASSERT_EQ(call(SET_LINE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.install ? 0 : CALLBACK_C);
        EXPECT_EQ(peek(LINE_CALLBACKS + 4 * c.line), c.install ? CALLBACK_C : 0);
        const uint32_t want = c.install ? 0x0100 | 1u << c.line : 0x0100;
        EXPECT_EQ(peek_half(ENABLED_LINES), want);
        EXPECT_EQ(i_mask, want);
        ASSERT_EQ(calls.size(), c.calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].t2, c.calls[i][0]);
            EXPECT_EQ(calls[i].t1, c.calls[i][1]);
            EXPECT_EQ(calls[i].a[0], c.calls[i][2]);
            // The second argument is compared for C0 0x0A alone, so the last number in the B0 rows
            // of the table is not checked.
            if (c.calls[i][0] == 0xC0) {
                EXPECT_EQ(calls[i].a[1], c.calls[i][3]);
            }
        }
        // I_MASK 0 meanwhile, then the new mask
        const auto masks = writes_to(I_MASK_REG);
        ASSERT_EQ(masks.size(), 2u);
        EXPECT_EQ(masks[0].value, 0u);
        EXPECT_EQ(masks[1].value, want);
    }
}

// In both cases the setter still returns the routine currently installed, so the result alone does
// not tell a caller whether the new one was stored.
TEST_F(InterruptServiceTest, TheLineSetterWritesNothingForTheSameRoutineOrWhenNotRunning)
{
    running({{3, CALLBACK_A}}, 0x0008);
    ctx.gpr[psx::A0] = 3;
    ctx.gpr[psx::A1] = CALLBACK_A;
    ASSERT_EQ(call(SET_LINE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_A);
    EXPECT_TRUE(io.empty());
    poke_half(SERVICE_STATE, 0);
    ctx.gpr[psx::A0] = 3;
    ctx.gpr[psx::A1] = CALLBACK_B;
    ASSERT_EQ(call(SET_LINE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_A);
    EXPECT_EQ(peek(LINE_CALLBACKS + 12), CALLBACK_A);
    EXPECT_TRUE(io.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(InterruptServiceTest, TheVblankRoutineCountsBeforeItsSlots)
{
    // The counter wraps from 0xFFFFFFFF to 0. The callbacks must already see the 0, and the empty
    // slots between them are skipped.
    poke(VBLANK_COUNTER, 0xFFFFFFFF);
    poke_words(VBLANK_SLOTS, {CALLBACK_A, 0, 0, CALLBACK_B, 0, 0, 0, CALLBACK_C});
    std::vector<uint32_t> order;
    for (uint32_t cb : {CALLBACK_A, CALLBACK_B, CALLBACK_C})
        stub(cb, effect([&order, cb](CPUState&) {
            order.push_back(cb);
            EXPECT_EQ(peek(VBLANK_COUNTER), 0u);
        }));
    ASSERT_EQ(call(VBLANK_LINE), Outcome::RETURNED);
    EXPECT_EQ(order, (std::vector<uint32_t>{CALLBACK_A, CALLBACK_B, CALLBACK_C}));
    EXPECT_EQ(peek(VBLANK_COUNTER), 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(InterruptServiceTest, SlotSetterAndForwarders)
{
    // the slot-4 forwarder: slot 4 := a0 through table entry +0x14
    poke(VBLANK_SLOTS + 16, CALLBACK_A);
    ctx.gpr[psx::A0] = CALLBACK_B;
    ASSERT_EQ(call(FORWARD_SET_SLOT4), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_A);
    EXPECT_EQ(peek(VBLANK_SLOTS + 16), CALLBACK_B);
    // the same routine again: old returned, nothing stored
    snapshot_ram();
    ctx.gpr[psx::A0] = 4;
    ctx.gpr[psx::A1] = CALLBACK_B;
    ASSERT_EQ(call(SET_VBLANK_SLOT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], CALLBACK_B);
    // Not even a stack word may change, so this path needs no frame.
    expect_only_changed({});
    // every forwarder calls its entry with a0-a3 and returns its v0 and v1
    const std::pair<uint32_t, uint32_t> forwarders[] = {{FORWARD_START, 0x0C}, {FORWARD_SET_LINE, 0x08},
                                                        {FORWARD_SET_DMA, 0x04}, {FORWARD_SET_SLOT, 0x14},
                                                        {FORWARD_STOP, 0x10}, {FORWARD_RESTART, 0x18}};
    for (auto [fw, entry] : forwarders) {
        SCOPED_TRACE(testing::Message() << std::hex << fw);
        calls.clear();
        // Replacing the table entry shows that the forwarder really goes through the table and not
        // to a fixed address.
        poke(TABLE + entry, CALLBACK_C);
        stub(CALLBACK_C, effect([](CPUState& c) { c.gpr[psx::V1] = 0x77; }, {0x66}));
        ctx.gpr[psx::A0] = 1;
        ctx.gpr[psx::A1] = 2;
        ctx.gpr[psx::A3] = 4;
        ctx.gpr[psx::V1] = 0;  // not yet the callee's 0x77
        ASSERT_EQ(call(fw), Outcome::RETURNED);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a[0], 1u);
        EXPECT_EQ(calls[0].a[1], 2u);
        EXPECT_EQ(calls[0].a[3], 4u);
        EXPECT_EQ(calls[0].sp, STACK - 24);
        EXPECT_EQ(peek(STACK - 24 + 16), STOP);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x66u);
        EXPECT_EQ(ctx.gpr[psx::V1], 0x77u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(InterruptServiceTest, ShutDownParksAndRestartBringsBack)
{
    running({{0, CALLBACK_A}}, 0x0009);
    ctx.cop0[COP0_SR] = 0x401;
    psx_write_word(DPCR_REG, 0x0BCDEF98);
    // Read back because the register need not hold exactly the value written to it.
    const uint32_t dpcr = psx_read_word(DPCR_REG);
    ASSERT_EQ(call(SERVICE_STOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], SERVICE_STATE);
    EXPECT_EQ(peek_half(SERVICE_STATE), 0u);
    EXPECT_EQ(peek_half(SAVED_MASK), 0x0009u);
    EXPECT_EQ(peek(SAVED_DPCR), dpcr);
    EXPECT_EQ(i_mask, 0u);
    ASSERT_EQ(writes_to(DPCR_REG).size(), 1u);
    // Clears the top bit of each hex digit, which is the enable bit of one DMA channel, and keeps
    // the priorities. The unmasked value stays in SAVED_DPCR for the restart.
    EXPECT_EQ(writes_to(DPCR_REG)[0].value, dpcr & 0x77777777);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 1, 0u);  // left inside a critical section
    EXPECT_EQ(bios_calls(0xB0, 0x18), 1u);
    EXPECT_EQ(peek(LINE_CALLBACKS), CALLBACK_A);
    // a second shut-down: 0, no critical section
    ctx.cop0[COP0_SR] = 0x401;
    calls.clear();
    // A second save would put the now empty I_MASK over SAVED_MASK. The restart below gets 0x0009
    // back, so the first save has survived.
    ASSERT_EQ(call(SERVICE_STOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x401u);
    EXPECT_TRUE(calls.empty());
    // restart
    ctx.cop0[COP0_SR] = 0;
    io.clear();
    ASSERT_EQ(call(SERVICE_RESTART), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], SERVICE_STATE);
    EXPECT_EQ(peek_half(SERVICE_STATE), 1u);
    EXPECT_EQ(i_mask, 0x0009u);
    ASSERT_EQ(writes_to(DPCR_REG).size(), 1u);
    EXPECT_EQ(writes_to(DPCR_REG)[0].value, dpcr);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    ASSERT_EQ(bios_calls(0xB0, 0x19), 1u);
    EXPECT_EQ(calls[0].a[0], SERVICE_JUMP_BUFFER);
    // restart while running: 0, leaves no critical section
    ctx.cop0[COP0_SR] = 0;
    // SR stays 0: a restart that does nothing must not enable interrupts for a caller that holds
    // them off.
    ASSERT_EQ(call(SERVICE_RESTART), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0u);
}

// The three copies share one contract: a0 is the address and a1 the number of words. Zero words
// write nothing, and three words leave the fourth, 4, untouched.
TEST_F(InterruptServiceTest, WordClearCopies)
{
    for (uint32_t clear : {CLEAR_WORDS_1, CLEAR_WORDS_2, CLEAR_WORDS_3}) {
        SCOPED_TRACE(testing::Message() << std::hex << clear);
        poke_words(0x80096000, {1, 2, 3, 4});
        snapshot_ram();
        ctx.gpr[psx::A0] = 0x80096000;
        ctx.gpr[psx::A1] = 0;
        ASSERT_EQ(call(clear), Outcome::RETURNED);
        expect_only_changed({});
        ctx.gpr[psx::A1] = 3;
        ASSERT_EQ(call(clear), Outcome::RETURNED);
        EXPECT_EQ(peek(0x80096000), 0u);
        EXPECT_EQ(peek(0x80096008), 0u);
        EXPECT_EQ(peek(0x8009600C), 4u);
    }
}

} // namespace
