// Interrupts taken at a routine's block end through the whole kernel pass: the exception entry,
// the chain walk, the interrupt dispatch or a counter's handler pair, the event delivery and the
// return from exception.
#include "irq_counter_fixture.h"

namespace kernel_irq_test {
namespace {

constexpr uint32_t EXCEPTION_ENTRY = 0x27AC;
constexpr uint32_t INSTALL_IRQ_RECORD = 0x1CA0, SET_IRQ_ACK = 0x1CC8;
constexpr uint32_t INSTALL_COUNTERS = 0x1CE0, PROGRAM_COUNTER = 0x1DC4, ENABLE_COUNTER = 0x1E24;
constexpr uint32_t FILL = 0x540;
constexpr uint32_t VBLANK_DISPATCH_VERIFIER = 0x16E4;
constexpr uint32_t COUNTER_VERIFIERS[] = {0x1B7C, 0x1B24, 0x1ACC, 0x1A74};
constexpr uint32_t COUNTER_HANDLERS[] = {0x1C6C, 0x1C38, 0x1C04, 0x1BD0};

// Kernel records and their data.
constexpr uint32_t PROCESS_WORD = 0x108, EVENTS_WORD = 0x120, EVENTS_SIZE_WORD = 0x124;
constexpr uint32_t KERNEL_STACK_WORD = 0x4B84, EXIT_BUFFER_WORD = 0x4BF8;
constexpr uint32_t PROCESS = 0x7300, TCB = 0x7400, EVENTS = 0x7600, EXIT_BUFFER = 0x7700;
constexpr uint32_t KERNEL_STACK = 0x801FE000;
// Where the exit buffer goes on when the chain walk ends with no handler ending the pass.
constexpr uint32_t WALK_END = 0x80007800;
constexpr uint32_t EVENT_BLOCK = 28;
constexpr uint32_t ARMED = 0x2000, DELIVERED = 0x4000, MARK_DELIVERED = 0x2000;
// SR: current interrupt enable and the interrupt-controller line IM2.
constexpr uint32_t SR_IRQ_ON = 0x401;
constexpr uint32_t DEST = 0x80100000, FILL_BYTES = 0x1000;

class IrqIntegrationTest : public KernelIrqTest {
protected:
    void plant_rom() override
    {
        KernelIrqTest::plant_rom();
        rom.kernel_words(DEFAULT_IRQ_RECORD, {0, 0, VBLANK_DISPATCH_VERIFIER});
        for (uint32_t k = 0; k < 4; ++k)
            rom.kernel_words(COUNTER_RECORD_0 + RECORD_STRIDE * k, {0, COUNTER_HANDLERS[k], COUNTER_VERIFIERS[k]});
        rom.kernel_word(KERNEL_STACK_WORD, KERNEL_STACK);
    }

    void SetUp() override
    {
        KernelIrqTest::SetUp();
        unstub(DELIVER_EVENT);
        // The exception vector: lui k0, 0; addiu k0, k0, 0x27AC; jr k0; nop
        poke_words(0x80, {0x3C1A0000, 0x275A0000 | EXCEPTION_ENTRY, 0x03400008, 0});
        poke(PROCESS_WORD, PROCESS);
        poke(PROCESS, TCB);
        poke(EVENTS_WORD, EVENTS);
        poke(EVENTS_SIZE_WORD, 2 * EVENT_BLOCK);
        // The exit buffer goes on, through a stub that counts walks ending, to the return from
        // exception.
        poke(EXIT_BUFFER_WORD, EXIT_BUFFER);
        poke_words(EXIT_BUFFER, {WALK_END, KERNEL_STACK});
        Stub walk_end;
        walk_end.jump_to = [](const CPUState&) { return RETURN_FROM_EXCEPTION; };
        stub(WALK_END, walk_end);
    }

    bool kernel_pass_present() const
    {
        for (uint32_t address : {EXCEPTION_ENTRY, DELIVER_EVENT, RETURN_FROM_EXCEPTION})
            if (!has_row(address))
                return false;
        return true;
    }

    static bool has_row(uint32_t key)
    {
        for (const BiosDispatchEntry* row = k_test_routine_tables.bios; row->routine; ++row)
            if (row->address == key)
                return true;
        return false;
    }

    void arm(uint32_t index, uint32_t event_class, uint32_t spec)
    {
        poke_words(EVENTS + EVENT_BLOCK * index, {event_class, ARMED, spec, MARK_DELIVERED, 0, 0, 0});
    }

    uint32_t status(uint32_t index) { return peek(EVENTS + EVENT_BLOCK * index + 4); }

    // A long fill at whose block ends the interrupt is taken; it must finish intact.
    void run_fill_with_interrupts_on()
    {
        ctx.cop0[12] = SR_IRQ_ON;
        ctx.gpr[A2] = FILL_BYTES;
        ctx.gpr[S3] = 0x5EED;
        psx_devices_service_to_now();  // the devices' next event as set up
        ASSERT_EQ(call2(FILL, DEST, 0x77), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], DEST);
        EXPECT_EQ(ctx.gpr[S3], 0x5EEDu);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(peek(DEST), 0x77777777u);
        EXPECT_EQ(peek(DEST + FILL_BYTES - 4), 0x77777777u);
        EXPECT_EQ(peek(DEST + FILL_BYTES), 0u);
    }
};

TEST_F(IrqIntegrationTest, AVblankBecomesItsEventAndIsAcknowledgedWhenItsWordIsSet)
{
    if (!kernel_pass_present())
        GTEST_SKIP() << "needs the kernel's exception entry, event delivery and return";
    arm(0, 0xF0000001, 0x1000);
    ASSERT_EQ(call2(INSTALL_IRQ_RECORD, 0, 0), Outcome::RETURNED);
    ASSERT_EQ(call2(SET_IRQ_ACK, 0, 1), Outcome::RETURNED);
    i_mask = 1;
    interrupts_set_cycles_since_vblank(vblank_cycles - 200);
    run_fill_with_interrupts_on();
    EXPECT_EQ(status(0), DELIVERED);
    EXPECT_EQ(i_stat & 1, 0u);
    EXPECT_EQ(count(WALK_END), 1u);  // the dispatch ends no pass: the walk runs to its end
}

TEST_F(IrqIntegrationTest, ACounterInterruptReachesAnArmedBlockAndItsHandlerEndsThePass)
{
    if (!kernel_pass_present())
        GTEST_SKIP() << "needs the kernel's exception entry, event delivery and return";
    arm(0, 0xF2000001, 2);
    arm(1, 0xF2000000, 2);
    i_mask = 0;
    ASSERT_EQ(call2(INSTALL_COUNTERS, 1, 0), Outcome::RETURNED);
    ctx.gpr[A2] = 0x1000;  // interrupt at the target
    ASSERT_EQ(call2(PROGRAM_COUNTER, 1, 0x100), Outcome::RETURNED);
    ASSERT_EQ(call2(ENABLE_COUNTER, 1, 0), Outcome::RETURNED);
    EXPECT_EQ(i_mask, 0x20u);
    run_fill_with_interrupts_on();
    EXPECT_EQ(status(0), DELIVERED);
    EXPECT_EQ(status(1), ARMED);
    // The handler cleared line 5 (the counter interrupts again at every target).
    size_t clears = 0;
    for (const IoAccess& a : io)
        clears += a.write && a.address == I_STAT_REG && a.value == 0xFFFFFFDF;
    EXPECT_GE(clears, 1u);
    EXPECT_EQ(count(WALK_END), 0u);  // the counter's handler ended each pass
}

} // namespace
} // namespace kernel_irq_test
