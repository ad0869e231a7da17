/*
 * Sends BIOS calls through psx_dispatch on a guest context and checks how the emulation layer
 * answers them: the one-time skip of the boot shell, the ring that logs calls, the emulated event
 * functions, and the plan computed from the user's settings. In psx_bios_hle_configure the first
 * argument turns call emulation on and the second arms the boot skip. Results are read from guest
 * registers, guest RAM, the ring and the fixture's hit counters.
 */
#include "guest_fixture.h"

namespace {

using namespace test_bios;

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t REG_V0 = 2, REG_A2 = 6, REG_A3 = 7, REG_T1 = 9;
constexpr uint32_t EVENTS = 0x8000; // RAM offset of the event control blocks
constexpr uint32_t EVCB = 28;

class BiosCallTest : public GuestTest {
protected:
    // The emulation settings and the game range live outside the fixture object, so they are reset
    // here to keep one test from changing the next.
    void TearDown() override
    {
        psx_bios_hle_configure(0, 0);
        fntrace_set_game_range(0, 0);
        GuestTest::TearDown();
    }

    // The intact A0/B0 stubs, both jumping to LEAF.
    void install_stubs()
    {
        // The four words are lui t0, 0x8000; addiu t0, t0, 0x6000; jr t0; and a nop in the delay
        // slot, so both vectors jump to 0x80006000.
        for (uint32_t v : {0xA0u, 0xB0u})
            put_words(v, {0x3C088000, 0x25086000, 0x01000008, 0});
    }

    // psx_hle_ring_seq gives the number the next entry will get, so the newest one is at seq - 1.
    const BiosHleRingEntry* last_call() const { return psx_hle_ring_entry(psx_hle_ring_seq() - 1); }

    // Follows the BIOS convention: function number in T1, arguments in A0 to A3, result in V0.
    uint32_t call_b0(uint32_t function, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[REG_T1] = function;
        ctx.gpr[REG_A0] = a0;
        ctx.gpr[REG_A1] = a1;
        ctx.gpr[REG_A2] = a2;
        ctx.gpr[REG_A3] = a3;
        ctx.gpr[REG_RA] = 0;
        psx_dispatch(&ctx, KSEG0 | 0xB0);
        return ctx.gpr[REG_V0];
    }

    // The status word is at offset 4 of a 28-byte block, so block 1 has it at 0x8000 + 28 + 4 =
    // 0x8020.
    uint32_t event_status(uint32_t index) const { return ram_word(EVENTS + index * EVCB + 4); }
};

TEST_F(BiosCallTest, BootSkipFiresOnce)
{
    psx_bios_hle_configure(0, 1);
    EXPECT_EQ(psx_bios_hle_boot_skip_enabled(), 1);
    EXPECT_EQ(psx_bios_hle_boot_turbo_active(), 1);
    EXPECT_STREQ(psx_bios_hle_backend_name(), "LLE (recompiled BIOS)");
    // The shell's RAM copy lies in game text: an instruction the interpreter cannot run makes
    // it decline, so the shell's BIOS row runs.
    put_words(0x30000, {0xFC000000});
    ctx.gpr[REG_RA] = 0;
    // A nonzero seed, so the 0 expected afterwards must have been written by the skip.
    ctx.gpr[REG_V0] = 0x77;
    psx_dispatch(&ctx, KSEG0 | 0x30000);
    EXPECT_EQ(hits[H_SHELL], 0u);
    EXPECT_EQ(ctx.gpr[REG_V0], 0u);
    ASSERT_NE(last_call(), nullptr);
    // Kind 2 marks a skipped boot shell; the tests below use 0 for a call passed on and 1 for an
    // emulated one.
    EXPECT_EQ(last_call()->kind, 2u);
    EXPECT_EQ(last_call()->vector, 0x30000u);
    psx_dispatch(&ctx, KSEG0 | 0x30000);
    EXPECT_EQ(hits[H_SHELL], 1u);

    // After the game started the shell entry is never skipped.
    fntrace_mark_game_started(&ctx);
    // Arms the skip exactly as at the start of the test, yet turbo stays off and the shell runs.
    psx_bios_hle_configure(0, 1);
    EXPECT_EQ(psx_bios_hle_boot_turbo_active(), 0);
    psx_dispatch(&ctx, KSEG0 | 0x30000);
    EXPECT_EQ(hits[H_SHELL], 2u);
}

TEST_F(BiosCallTest, RingFoldsRepeatedCallsAndPassesB0WhenEmulationIsOff)
{
    install_stubs();
    psx_bios_hle_configure(0, 1);
    uint64_t seq = psx_hle_ring_seq();
    ctx.gpr[REG_T1] = 0x3F;
    ctx.gpr[REG_RA] = 0;
    for (int i = 0; i < 3; ++i)
        psx_dispatch(&ctx, KSEG0 | 0xA0);
    // Folding affects only the log: three identical calls share one entry with repeat 3, while the
    // leaf still ran three times.
    EXPECT_EQ(psx_hle_ring_seq(), seq + 1);
    EXPECT_EQ(last_call()->repeat, 3u);
    EXPECT_EQ(last_call()->vector, 0xA0u);
    EXPECT_EQ(hits[H_LEAF], 3u);

    call_b0(0x08, 0xF0000001);
    EXPECT_EQ(psx_hle_ring_seq(), seq + 2);
    EXPECT_EQ(last_call()->kind, 0u); // passed to the BIOS's own code
    EXPECT_EQ(hits[H_LEAF], 4u);
    EXPECT_EQ(psx_hle_ring_entry(seq + 2), nullptr);
}

TEST_F(BiosCallTest, RingKeepsTheNewestCallsAfterWrapping)
{
    install_stubs();
    psx_bios_hle_configure(0, 1);
    const uint64_t seq = psx_hle_ring_seq();
    ctx.gpr[REG_T1] = 0x3F;
    ctx.gpr[REG_RA] = 0;
    // Distinct arguments: no call folds into the one before.
    for (uint32_t i = 0; i < BIOS_HLE_RING_SIZE + 2; ++i) {
        ctx.gpr[REG_A0] = 0xA5000000 + i;
        psx_dispatch(&ctx, KSEG0 | 0xA0);
    }
    // With N slots, N + 2 calls overwrite the first two entries. The oldest survivor is seq + 2
    // with argument 0xA5000002, and the newest has i = N + 1.
    ASSERT_EQ(psx_hle_ring_seq(), seq + BIOS_HLE_RING_SIZE + 2);
    EXPECT_EQ(psx_hle_ring_entry(seq + 1), nullptr);
    const BiosHleRingEntry* oldest = psx_hle_ring_entry(seq + 2);
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->a0, 0xA5000002u);
    EXPECT_EQ(oldest->seq, seq + 2);
    EXPECT_EQ(last_call()->a0, 0xA5000001u + BIOS_HLE_RING_SIZE);
}

TEST_F(BiosCallTest, EventFunctionsEmulated)
{
    install_stubs();
    psx_bios_image.deliver_event_ret = 0x80001000;
    psx_bios_hle_configure(1, 0);
    ASSERT_EQ(psx_bios_hle_enabled(), 1);
    EXPECT_STREQ(psx_bios_hle_backend_name(), "HLE (LLE fallback)");
    // The kernel words at 0x120 and 0x124 hold the address and byte size of the event table; 4 *
    // 28 bytes gives room for four events.
    put_ram_word(0x120, KSEG0 | EVENTS);
    put_ram_word(0x124, 4 * EVCB);
    const uint32_t cls = 0xF0000001, spec = 2;

    // Two events share class and spec but differ in mode: 0x2000 only marks the event as
    // delivered, 0x1000 calls the handler. The handle is 0xF1000000 plus the block index.
    uint32_t marked = call_b0(0x08, cls, spec, 0x2000, 0);
    uint32_t called = call_b0(0x08, cls, spec, 0x1000, KSEG0 | LEAF);
    EXPECT_EQ(marked, 0xF1000000u);
    EXPECT_EQ(called, 0xF1000001u);
    EXPECT_EQ(event_status(0), 0x1000u);
    EXPECT_EQ(call_b0(0x0C, marked), 1u);
    EXPECT_EQ(call_b0(0x0C, called), 1u);
    EXPECT_EQ(event_status(0), 0x2000u);
    EXPECT_EQ(call_b0(0x0B, marked), 0u);

    // One delivery reaches both events. Block 0 goes from enabled (0x2000) to delivered (0x4000),
    // and testing it then returns 1 and puts it back to 0x2000, so a delivery is seen once.
    EXPECT_EQ(call_b0(0x07, cls, spec), 0u);
    EXPECT_EQ(event_status(0), 0x4000u);
    EXPECT_EQ(hits[H_LEAF], 1u); // the handler ran as a guest call
    EXPECT_EQ(call_b0(0x0B, marked), 1u);
    EXPECT_EQ(event_status(0), 0x2000u);
    EXPECT_EQ(call_b0(0x0D, marked), 1u);
    EXPECT_EQ(event_status(0), 0x1000u);
    EXPECT_EQ(call_b0(0x09, marked), 1u);
    EXPECT_EQ(event_status(0), 0u);
    EXPECT_EQ(last_call()->kind, 1u);
    EXPECT_EQ(g_psx_dispatch_depth, 0);

    // Block 0 was closed but block 1 is still open, so three opens fill the table and the fourth
    // fails.
    call_b0(0x08, cls, spec);
    call_b0(0x08, cls, spec);
    call_b0(0x08, cls, spec);
    EXPECT_EQ(call_b0(0x08, cls, spec), 0xFFFFFFFFu); // all four taken
}

TEST_F(BiosCallTest, Plan)
{
    struct Case {
        BiosHlePlanInput in;
        BiosHlePlan out;
    };
    // Rows four and five differ only in the fifth input, which decides between the second and the
    // fourth output.
    const Case cases[] = {
        {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 0}},
        {{1, 0, 0, 0, 1, 1}, {0, 1, 1, 0}}, // call HLE asked without keeping the intro: skip too
        {{1, 1, 0, 1, 1, 1}, {1, 0, 0, 0}},
        {{0, 0, 1, 0, 1, 1}, {0, 1, 0, 0}},
        {{0, 0, 1, 0, 0, 1}, {0, 0, 0, 1}},
        {{0, 0, 1, 0, 1, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 9 so that an output the function leaves unwritten fails the comparison.
        BiosHlePlan out{9, 9, 9, 9};
        EXPECT_EQ(psx_bios_hle_plan(&out, &c.in), &out);
        EXPECT_EQ(out.call_hle, c.out.call_hle);
        EXPECT_EQ(out.boot_skip, c.out.boot_skip);
        EXPECT_EQ(out.call_hle_unavailable, c.out.call_hle_unavailable);
        EXPECT_EQ(out.boot_skip_unavailable, c.out.boot_skip_unavailable);
    }
}

} // namespace
