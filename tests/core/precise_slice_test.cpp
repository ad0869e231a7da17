// Precise slices: the switch, when a block is sliced (margin, always, force, deliverable
// interrupt), where a slice stops (routine entry, call target, unsupported instruction,
// instruction limit) and interrupt delivery inside a slice.
#include "interpreter_fixture.h"
#include "precise_slice_fixture.h"

#include "core/env_switches.h"
#include "core/interpreter_internal.h"

namespace {

using namespace mips;

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t ENTRY = 0x80010100; // a game routine entry
constexpr uint32_t BLOCK = 0x80010020; // intact text, not an entry
constexpr uint32_t SR_ON = 0x401;
constexpr uint32_t OP_J = 2, OP_JAL = 3, OP_BEQ = 4, OP_ADDIU = 9, OP_LUI = 15, OP_ORI = 13, OP_SW = 0x2B;

class PreciseSliceTest : public PreciseSliceFixture {
protected:
    static constexpr const char* SLICE_SWITCHES[] = {"PSX_PRECISE_SLICE", "PSX_PRECISE_ALWAYS", "PSX_PRECISE_MARGIN"};

    void SetUp() override
    {
        for (const char* n : SLICE_SWITCHES)
            unsetenv(n);
        PreciseSliceFixture::SetUp();
    }

    void TearDown() override
    {
        for (const char* n : SLICE_SWITCHES)
            unsetenv(n);
        PreciseSliceFixture::TearDown();
    }

    // Puts code at BLOCK and registers the text 0x10000-0x103FF as equal to RAM.
    void code(std::initializer_list<uint32_t> words, uint32_t at = BLOCK)
    {
        put_words(at & 0x1FFFFF, words);
        register_text();
    }

    // A short block that leaves for the routine at ENTRY.
    void jump_block() { code({i_type(OP_ADDIU, T0, T0, 1), j_type(OP_J, ENTRY), NOP}); }
};

TEST_F(PreciseSliceTest, SwitchReadFromEnvironment)
{
    struct Case {
        const char* value;
        int on;
    };
    for (Case c : {Case{nullptr, 0}, Case{"", 0}, Case{"0", 0}, Case{"yes", 0}, Case{"1", 1}, Case{"10", 1}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("PSX_PRECISE_SLICE", c.value, 1);
        else
            unsetenv("PSX_PRECISE_SLICE");
        EXPECT_EQ(psx_precise_slice_init_from_env(), c.on);
        EXPECT_EQ(g_psx_precise_slice, c.on);
    }
    jump_block();
    g_psx_precise_slice = 0;
    EXPECT_EQ(psx_slice_block_impl(&ctx, BLOCK, 0xFFFFFFFF, 1), 0);
    EXPECT_EQ(ctx.gpr[T0], 0u);
}

TEST_F(PreciseSliceTest, WindowAgainstNextEventDecides)
{
    i_mask = 1;
    jump_block();
    uint32_t e = cycles_to_next_event();
    ASSERT_GT(e, 100u);
    ASSERT_LT(e, 0x10000000u);
    struct Case {
        const char* margin;
        const char* always;
        uint32_t count;
        uint32_t force;
        int sliced;
    };
    const std::string below = std::to_string(e - 10);
    const Case cases[] = {
        {nullptr, nullptr, 10, 0, 0},       // well before the event
        {nullptr, nullptr, e - 1, 0, 0},    // one short
        {nullptr, nullptr, e, 0, 1},        // reaches it
        {"1", nullptr, e - 1, 0, 1},        // the margin closes the gap
        {below.c_str(), nullptr, 9, 0, 0},  // margin + count one short
        {below.c_str(), nullptr, 10, 0, 1}, // margin + count reach it
        {"-5000", nullptr, e - 1, 0, 0},    // negative margin counts as 0
        {"", nullptr, e - 1, 0, 0},         // empty margin counts as 0
        {"100", nullptr, 0xFFFFFFF0, 0, 1}, // overflow counts as the largest window
        {nullptr, "1", 10, 0, 1},           // always
        {nullptr, "0", 10, 0, 0},
        {nullptr, nullptr, 10, 1, 1}, // forced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.margin ? c.margin : "-") << " " << (c.always ? c.always : "-")
                                          << " n=" << c.count << " force=" << c.force);
        for (const char* n : {"PSX_PRECISE_MARGIN", "PSX_PRECISE_ALWAYS"})
            unsetenv(n);
        if (c.margin)
            setenv("PSX_PRECISE_MARGIN", c.margin, 1);
        if (c.always)
            setenv("PSX_PRECISE_ALWAYS", c.always, 1);
        platform::env_reset_for_tests();
        psx_precise_slice_switches_reset();
        ASSERT_EQ(cycles_to_next_event(), e);
        uint64_t fired = g_slice_fired;
        ctx.gpr[T0] = 0;
        ctx.pc = 0x1234;
        int r = psx_slice_block_impl(&ctx, BLOCK, c.count, c.force);
        EXPECT_EQ(r, c.sliced);
        EXPECT_EQ(g_slice_fired - fired, uint64_t(c.sliced));
        if (c.sliced) {
            EXPECT_EQ(ctx.pc, ENTRY);
            EXPECT_EQ(ctx.gpr[T0], 1u);
            EXPECT_EQ(g_slice_entry_deliverable, 0u);
        } else {
            EXPECT_EQ(ctx.pc, 0x1234u);
            EXPECT_EQ(ctx.gpr[T0], 0u);
        }
        // Cycles spent by the slice must not move the next event for the following case.
        psx_cycles_reset_for_boot();
        interrupts_init();
        i_mask = 1;
        settle();
    }
}

TEST_F(PreciseSliceTest, WhereSlicesStop)
{
    struct Case {
        const char* name;
        uint32_t at;
        std::vector<uint32_t> words;
        uint32_t exit_pc;
        uint32_t reason;
        uint32_t iter;
        uint32_t want;
        uint32_t dispatchable;
    };
    const Case cases[] = {
        {"jump to an entry", BLOCK, {i_type(OP_ADDIU, T0, T0, 1), j_type(OP_J, ENTRY), NOP}, ENTRY, 1, 1, 1, 1},
        {"call", BLOCK, {i_type(OP_ADDIU, T0, T0, 1), j_type(OP_JAL, ENTRY), NOP}, ENTRY, 1, 1, 1, 1},
        // Falling through onto an entry is no stop; the jump after it leaves the text.
        {"fall-through", ENTRY - 8, {i_type(OP_ADDIU, T0, T0, 1), NOP, j_type(OP_J, 0x80180000), NOP},
         0x80180000, 1, 2, 1, 1},
        {"out of text", BLOCK, {j_type(OP_J, 0x80180000), NOP}, 0x80180000, 1, 0, 1, 1},
        {"unsupported", BLOCK, {i_type(OP_ADDIU, T0, T0, 1), 0xFC000000}, BLOCK + 4, 2, 1, 0, 0},
        {"endless loop", BLOCK, {i_type(OP_BEQ, 0, 0, 0xFFFF), NOP}, BLOCK, 4, 200000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(g_psx_ram + 0x10000, 0, 0x400);
        for (size_t i = 0; i < c.words.size(); ++i)
            put_ram_word((c.at & 0x1FFFFF) + 4 * uint32_t(i), c.words[i]);
        code({});
        ctx.gpr[T0] = 0;
        ctx.gpr[RA] = 0;
        ASSERT_EQ(psx_slice_block_impl(&ctx, c.at, 1, 1), 1);
        EXPECT_EQ(ctx.pc, c.exit_pc);
        EXPECT_EQ(g_slice_exit_pc, c.exit_pc);
        EXPECT_EQ(g_slice_exit_reason, c.reason);
        EXPECT_EQ(g_slice_exit_iter, c.iter);
        EXPECT_EQ(g_slice_exit_want, c.want);
        EXPECT_EQ(g_slice_exit_dispatchable, c.dispatchable);
        EXPECT_EQ(g_slice_last_block, c.at);
        EXPECT_EQ(g_slice_last_first_insn, c.words[0]);
        EXPECT_EQ(g_precise_mode, 0);
        EXPECT_EQ(g_dirty_interp_active, 0);
        if (std::string(c.name) == "call") {
            EXPECT_EQ(ctx.gpr[RA], BLOCK + 12);
        }
    }
}

TEST_F(PreciseSliceTest, NeverInsideAnExceptionOrANestedSlice)
{
    jump_block();
    in_exception = 1;
    EXPECT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 1), 0);
    in_exception = 0;
    g_precise_mode = 1;
    EXPECT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 1), 0);
    g_precise_mode = 0;
    EXPECT_EQ(ctx.gpr[T0], 0u);
}

TEST_F(PreciseSliceTest, BlocksOutsideTheGameTextAreNeverSliced)
{
    install_vector();
    test_bios::handler_flags = test_bios::HF_ACK;
    ctx.cop0[COP0_SR] = SR_ON;
    i_mask = 1;
    psx_irq_raise(0, 0); // deliverable: a text block would be sliced at once
    jump_block();
    // Kernel RAM, its ROM-image form, the ROM's own code and RAM above the game's text: the
    // RAM ones hold the same code, so a slice would show in t0.
    for (uint32_t at : {0x80001000u, 0xBFC1DFD4u + 0x1000u, 0xBFC00180u, 0x80180000u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << at);
        if ((at & 0x1FC00000) == 0)
            put_words(at & 0x1FFFFF, {i_type(OP_ADDIU, T0, T0, 1), j_type(OP_J, ENTRY), NOP});
        ctx.gpr[T0] = 0;
        ctx.pc = 0x1234;
        uint64_t fired = g_slice_fired;
        EXPECT_EQ(psx_slice_block_impl(&ctx, at, 0xFFFFFFFF, 1), 0);
        EXPECT_EQ(g_slice_fired, fired);
        EXPECT_EQ(ctx.gpr[T0], 0u);
        EXPECT_EQ(ctx.pc, 0x1234u);
        EXPECT_EQ(test_bios::hits[test_bios::H_HANDLER], 0u);
    }
    EXPECT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 0), 1); // the text block still is
    EXPECT_EQ(ctx.gpr[T0], 1u);
}

TEST_F(PreciseSliceTest, InterruptDeliverableAtEntryIsTakenBeforeTheFirstInstruction)
{
    install_vector();
    test_bios::handler_flags = test_bios::HF_ACK;
    ctx.cop0[COP0_SR] = SR_ON;
    i_mask = 1;
    psx_irq_raise(0, 0);
    jump_block();
    uint64_t taken = g_slice_irq_taken;
    ASSERT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 0), 1);
    EXPECT_EQ(g_slice_entry_deliverable, 1u);
    EXPECT_EQ(test_bios::hits[test_bios::H_HANDLER], 1u);
    EXPECT_EQ(g_slice_irq_taken - taken, 1u);
    EXPECT_EQ(g_slice_last_committed, BLOCK);
    EXPECT_EQ(g_slice_last_istat & 1, 1u);
    EXPECT_EQ(ctx.cop0[COP0_EPC], BLOCK);
    EXPECT_EQ(ctx.gpr[T0], 1u); // the block ran after the handler
    EXPECT_EQ(ctx.pc, ENTRY);
}

TEST_F(PreciseSliceTest, InterruptBecomingDeliverableMidSliceUsesTheNextInstructionAsResumePc)
{
    install_vector();
    test_bios::handler_flags = test_bios::HF_ACK;
    ctx.cop0[COP0_SR] = SR_ON;
    psx_irq_raise(0, 0); // pending but masked
    // Unmasks vblank, then two more instructions; then raises vblank again by unmasking a
    // second time after the handler acknowledged it: that one waits for the slice to end.
    code({i_type(OP_LUI, 0, T1, 0x1F80), i_type(OP_ORI, 0, T0, 1), i_type(OP_SW, T1, T0, 0x1074),
          i_type(OP_ADDIU, 0, T2, 5), i_type(OP_ADDIU, 0, T2, 6), j_type(OP_J, ENTRY), NOP});
    ASSERT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 1), 1);
    EXPECT_EQ(g_slice_entry_deliverable, 0u);
    EXPECT_EQ(test_bios::hits[test_bios::H_HANDLER], 1u);
    EXPECT_EQ(g_slice_last_committed, BLOCK + 12);
    EXPECT_EQ(ctx.cop0[COP0_EPC], BLOCK + 12);
    EXPECT_EQ(ctx.gpr[T2], 6u);
    EXPECT_EQ(ctx.pc, ENTRY);
    EXPECT_EQ(g_slice_exit_reason, 1u);
}

TEST_F(PreciseSliceTest, OnlyOneInterruptPerSlice)
{
    install_vector();
    test_bios::handler_flags = 0; // no acknowledge: vblank stays pending after the handler
    ctx.cop0[COP0_SR] = SR_ON;
    i_mask = 1;
    psx_irq_raise(0, 0);
    code({i_type(OP_ADDIU, 0, T2, 5), i_type(OP_ADDIU, 0, T2, 6), j_type(OP_J, ENTRY), NOP});
    uint64_t taken = g_slice_irq_taken;
    ASSERT_EQ(psx_slice_block_impl(&ctx, BLOCK, 1, 0), 1);
    EXPECT_EQ(test_bios::hits[test_bios::H_HANDLER], 1u);
    EXPECT_EQ(g_slice_irq_taken - taken, 1u);
    EXPECT_EQ(ctx.gpr[T2], 6u);
    EXPECT_EQ(ctx.pc, ENTRY);
}

} // namespace
