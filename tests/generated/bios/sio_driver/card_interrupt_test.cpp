/*
 * Runs the BIOS memory card interrupt code on an emulated CPU and checks the registers, RAM words,
 * port writes and recorded calls it leaves behind. CardInterruptTest feeds interrupt status and
 * mask through seams and builds a fake TCB, so a return from the exception can be told from a
 * plain return. CardHandlerTest adds a stubbed transfer step, which lets each step result be tried
 * without the card protocol. State words must be armed before the code runs; service() and
 * run_handler() then clear the I/O log, so assertions see one run at a time.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t DATA_PHASE = 0x3554, CARD_VERIFIER = 0x36D8, VBLANK_VERIFIER = 0x371C, CARD_HANDLER = 0x3834;
constexpr uint32_t STEP_STUB = 0x7800;
constexpr uint32_t BUFFER = 0x9000;
constexpr uint32_t PROCESS_BLOCK = 0x7A00, TCB = 0x7B00;

class CardInterruptTest : public SioTest {
protected:
    // The seams read these at access time, so a test changes what the code sees by plain
    // assignment, without installing a seam again.
    uint32_t i_stat = 0, i_mask = 0;

    void SetUp() override
    {
        SioTest::SetUp();
        seam(I_STAT, [this](unsigned) { return i_stat; });
        seam(I_MASK, [this](unsigned) { return i_mask; });
        // the current TCB: 0x108 -> block -> TCB, whose resume PC returns to STOP
        poke(0x108, PROCESS_BLOCK);
        poke(PROCESS_BLOCK, TCB);
        // Register r is saved at TCB + 8 + 4 * r: AT (1) at 0x0C, V0 (2) at 0x10, V1 (3) at 0x14
        // and RA (31) at 0x84. The distinct markers show whether a restore read the right slots.
        poke(TCB + 0x0C, 0xA7A7A7A7);
        poke(TCB + 0x10, 0xB0B0B0B0);
        poke(TCB + 0x14, 0xB1B1B1B1);
        poke(TCB + 0x84, 0xCAFE0000);
        poke(TCB + 0x88, STOP);
    }

    // Runs the data-phase service; true when it returned from the exception.
    bool service()
    {
        io.clear();
        // AT and K0 get known values so that a decline can be checked for preserving them. RA and
        // the TCB's resume PC are both STOP, so either way out ends the call as RETURNED and the
        // outcome alone cannot tell them apart.
        ctx.gpr[AT] = 1;
        ctx.gpr[RA] = STOP;
        ctx.gpr[K0] = 0x5A5A;
        EXPECT_EQ(call(DATA_PHASE), Outcome::RETURNED);
        // This marker was put in the TCB's RA slot, so finding it in RA means the registers were
        // restored from there.
        return ctx.gpr[RA] == 0xCAFE0000;
    }

    // Arms a transfer on port 1. The status byte picks the direction: 2 receives and 4 sends. The
    // direction and checksum words hold addresses, not values: port 1's status is one byte past
    // the base, its checksum one word past. The nonzero seed 0x5B shows that the XOR continues
    // from the stored value.
    void arm_data_phase(uint32_t status)
    {
        poke(W_PORT, 1);
        poke_byte(B_STATUS + 1, status);
        poke(W_DATA_PHASE, 1);
        poke(W_DATA_COUNT, 0);
        poke(W_DATA_CURSOR, BUFFER);
        poke(W_DATA_DIRECTION, B_STATUS + 1);
        poke(W_DATA_CHECKSUM, T_CHECKSUM + 4);
        poke(T_CHECKSUM + 4, 0x5B);
        i_stat = 0x80;
        i_mask = 0x80;
    }
};

// Each case breaks one condition of an otherwise acceptable interrupt: the phase flag, bit 7 of
// the status, bit 7 of the mask, then three status bytes that are neither 2 nor 4. A decline must
// leave RAM and the data port alone, since the interrupt still has to be handled elsewhere.
TEST_F(CardInterruptTest, DataPhaseDeclinesChangingOnlyV0AndV1)
{
    struct Case {
        uint32_t flag, stat, mask, status;
    };
    for (const Case& c : {Case{0, 0x80, 0x80, 2}, Case{1, 0x00, 0x80, 2}, Case{1, 0x80, 0x00, 2},
                          Case{1, 0x80, 0x80, 0x11}, Case{1, 0x80, 0x80, 0x01}, Case{1, 0x80, 0x80, 0x00}}) {
        SCOPED_TRACE(::testing::Message() << c.flag << " " << c.stat << " " << c.mask << " " << c.status);
        arm_data_phase(c.status);
        poke(W_DATA_PHASE, c.flag);
        i_stat = c.stat;
        i_mask = c.mask;
        snapshot_ram();
        // Copied before service() loads AT, K0 and RA, which is why the loop compares AT and K0
        // with service()'s constants and skips RA.
        CPUState before = ctx;
        EXPECT_FALSE(service());
        for (uint32_t r = 0; r < 32; ++r) {
            if (r != V0 && r != V1 && r != RA) {
                EXPECT_EQ(ctx.gpr[r], r == AT ? 1u : r == K0 ? 0x5A5Au : before.gpr[r]) << r;
            }
        }
        EXPECT_TRUE(writes_to(DATA).empty());
        expect_only_changed({});
    }
}

// One interrupt moves one byte. The service stops after 127 because step 12 of the read stores the
// last one at BUFFER + 127, so the phase word drops to 0 at i = 126. The checksum starts 0x5B ^
// 0x03 = 0x58, then 0x58 ^ 0x0A = 0x52.
TEST_F(CardInterruptTest, DataPhaseReceives127Bytes)
{
    arm_data_phase(2);
    ctx.cop0[COP0_SR] = 0x0C;  // the exception pushed interrupts-on; the return pops it
    uint32_t sum = 0x5B;
    for (uint32_t i = 0; i < 127; ++i) {
        replies = {(i * 7 + 3) & 0xFF};
        sum ^= (i * 7 + 3) & 0xFF;
        ASSERT_TRUE(service()) << i;
        // The return shifts the SR mode bits right by two, 0x0C to 0x03. Later passes start from
        // the already popped value, so the first pass is the one checked.
        if (i == 0) {
            EXPECT_EQ(ctx.cop0[COP0_SR] & 0x3F, 0x03u);
        }
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));
        // Writing a zero bit to I_STAT acknowledges that interrupt and a one leaves it pending, so
        // this value clears bit 7 alone.
        EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
        EXPECT_EQ(peek(W_DATA_PHASE), i < 126 ? 1u : 0u);
    }
    EXPECT_EQ(ctx.gpr[AT], 0xA7A7A7A7u);
    EXPECT_EQ(ctx.gpr[V0], 0xB0B0B0B0u);
    EXPECT_EQ(ctx.gpr[V1], 0xB1B1B1B1u);
    EXPECT_EQ(peek(W_DATA_COUNT), 127u);
    EXPECT_EQ(peek(W_DATA_CURSOR), BUFFER + 127);
    EXPECT_EQ(peek_byte(BUFFER + 126), (126u * 7 + 3) & 0xFF);
    EXPECT_EQ(peek_byte(BUFFER + 127), 0u);
    EXPECT_EQ(peek(T_CHECKSUM + 4), sum);
    // the next interrupt is the handler's again
    EXPECT_FALSE(service());
}

// Sending covers the full 128 bytes, one more than receiving, so the phase word clears at i = 127.
// Each pass also reads the data port once.
TEST_F(CardInterruptTest, DataPhaseSends128Bytes)
{
    arm_data_phase(4);
    uint32_t sum = 0x5B;
    for (uint32_t i = 0; i < 128; ++i) {
        poke_byte(BUFFER + i, i ^ 0x5A);
        sum ^= i ^ 0x5A;
    }
    for (uint32_t i = 0; i < 128; ++i) {
        ASSERT_TRUE(service()) << i;
        EXPECT_EQ(reads_of(DATA), 1u);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{i ^ 0x5A}));
        EXPECT_EQ(peek(W_DATA_PHASE), i < 127 ? 1u : 0u);
    }
    EXPECT_EQ(peek(W_DATA_COUNT), 128u);
    EXPECT_EQ(peek(T_CHECKSUM + 4), sum);
}

// The card verifier wants bit 7 in both status and mask, and a phase word of 0, so the handler
// stays out while the data phase owns the interrupt. The vblank verifier looks at bit 0 in the
// same two registers; 0x81 in both satisfies the two of them.
TEST_F(CardInterruptTest, Verifiers)
{
    struct Case {
        uint32_t stat, mask, phase, card, vblank;
    };
    const Case cases[] = {
        {0x80, 0x80, 0, 1, 0}, {0x80, 0x80, 1, 0, 0}, {0x80, 0x00, 0, 0, 0}, {0x00, 0x80, 0, 0, 0},
        {0x01, 0x01, 0, 0, 1}, {0x01, 0x00, 0, 0, 0}, {0x00, 0x01, 0, 0, 0}, {0x81, 0x81, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.stat << " " << c.mask << " " << c.phase);
        i_stat = c.stat;
        i_mask = c.mask;
        poke(W_DATA_PHASE, c.phase);
        EXPECT_EQ(call(CARD_VERIFIER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], c.card);
        EXPECT_EQ(call(VBLANK_VERIFIER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], c.vblank);
    }
}

// The handler, one step with a stubbed result.
class CardHandlerTest : public CardInterruptTest {
protected:
    // run_handler() does not reset this, so a test that loops must zero it after each run.
    uint32_t step_calls = 0;

    // W_STEP starts at 4 and the stub expects 5, because the handler advances the counter before
    // it calls the step. The 7 in W_LAST_PORT is neither port number and W_BYPASS starts set, so a
    // write to either one is visible.
    void run_handler(uint32_t p, uint32_t result, uint32_t delivered_flag)
    {
        poke(W_PORT, p);
        poke(T_STEP_ENTRY + 4 * p, STEP_STUB);
        poke(W_STEP, 4);
        poke(W_ACTIVE, 1);
        poke(W_DELIVERED, delivered_flag);
        poke(W_BYPASS, 1);
        poke_byte(B_STATUS + p, 2);
        poke(W_LAST_PORT, 7);
        stub(STEP_STUB, Stub{[this](CPUState& c) { step_calls++; EXPECT_EQ(peek(W_STEP), 5u); (void)c; },
                              {result}, {}, false});
        i_mask = 0x05;
        calls.clear();
        io.clear();
        ctx.gpr[S0] = 0x50;
        ctx.gpr[S3] = 0x53;
        EXPECT_EQ(call(CARD_HANDLER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(ctx.gpr[S0], 0x50u);
        EXPECT_EQ(ctx.gpr[S3], 0x53u);
    }
    uint32_t mask_written() const
    {
        const auto w = writes_to(I_MASK);
        EXPECT_EQ(w.size(), 1u);
        // A failed EXPECT does not stop the function, so an empty list must be caught before
        // back().
        return w.empty() ? 0 : w.back();
    }
};

// Result 0 keeps the transfer going, 1 completes it, and the other values fail it, including the
// positive 2. With the delivered flag already set, the handler still tears the transfer down but
// sends no event and leaves the status byte at 2.
TEST_F(CardHandlerTest, OutcomeTable)
{
    struct Case {
        uint32_t result, delivered_flag, status;
        std::vector<uint32_t> events;
        uint32_t notice;
    };
    const Case cases[] = {
        {0, 0, 2, {}, 0},
        {1, 0, 1, {0x0004}, 0xA7},
        {1, 1, 2, {}, 0},
        {0xFFFFFFFF, 0, 0x21, {0x8000}, 0xA8},
        {2, 0, 0x21, {0x8000}, 0xA8},
        {0xFFFFFFFB, 0, 0x21, {0x8000}, 0xA8},
        {0xFFFFFFFF, 1, 2, {}, 0},
    };
    for (uint32_t p : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "port " << p << " result " << int32_t(c.result) << " flag "
                                              << c.delivered_flag);
            run_handler(p, c.result, c.delivered_flag);
            EXPECT_EQ(step_calls, 1u);
            step_calls = 0;
            // CTRL: the handler's select and acknowledge first
            const auto ctrl = writes_to(CTRL);
            ASSERT_FALSE(ctrl.empty());
            EXPECT_EQ(ctrl[0] & 0x2012, (p ? 0x2000u : 0u) | 0x12);
            EXPECT_EQ(peek(W_SELECT), p ? 0x2000u : 0u);
            EXPECT_EQ(peek_byte(B_STATUS + p), c.status);
            EXPECT_EQ(delivered(), c.events);
            EXPECT_EQ(count(a0_function(0xA7)), c.notice == 0xA7 ? 1u : 0u);
            EXPECT_EQ(count(a0_function(0xA8)), c.notice == 0xA8 ? 1u : 0u);
            if (c.notice == 0xA8) {
                EXPECT_EQ(calls_to(a0_function(0xA8))[0].a[0], 0x21u);
            }
            EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
            if (c.result == 0) {
                // The mask was 0x05 on entry. A continuing transfer enables bit 7 again, 0x05 |
                // 0x80 = 0x85, while a finished one writes 0x05 back.
                EXPECT_EQ(mask_written(), 0x85u);
                EXPECT_EQ(count(CHAIN_UNLINK), 0u);
                EXPECT_EQ(peek(W_STEP), 5u);
                EXPECT_EQ(peek(W_ACTIVE), 1u);
                // The port stays selected for the next byte, so there is no closing write of 0 as
                // there is when the transfer ends.
                EXPECT_EQ(ctrl.size(), 1u);
                continue;
            }
            EXPECT_EQ(mask_written(), 0x05u);
            ASSERT_EQ(count(CHAIN_UNLINK), 1u);
            EXPECT_EQ(calls_to(CHAIN_UNLINK)[0].a[0], 1u);
            EXPECT_EQ(calls_to(CHAIN_UNLINK)[0].a[1], 0xAEB0u);
            EXPECT_EQ(peek(W_STEP), 0u);
            EXPECT_EQ(peek(W_ACTIVE), 0u);
            EXPECT_EQ(ctrl.back(), 0u);
            const bool reported = !c.events.empty();
            EXPECT_EQ(peek(W_BYPASS), reported ? 0u : 1u);
            EXPECT_EQ(peek(W_LAST_PORT), reported ? p : 7u);
            if (c.result != 1) {
                EXPECT_EQ(peek(W_DELIVERED), 0u);
            }
            // success: the event is the last action; failure: the event comes before the unlink
            if (reported) {
                const auto order = called();
                const auto event = std::find(order.begin(), order.end(), DELIVER_EVENT);
                const auto unlink = std::find(order.begin(), order.end(), CHAIN_UNLINK);
                // Both searches succeed here: an event was reported and the unlink count was
                // asserted, so comparing the iterators compares call order.
                EXPECT_EQ(event < unlink, c.result != 1);
                if (c.result == 1) {
                    EXPECT_EQ(order.back(), DELIVER_EVENT);
                }
            }
        }
    }
}

// With a wait count of zero as well as a nonzero one, the handler must reach the step exactly
// once. The length of the delay is not measured.
TEST_F(CardHandlerTest, PreStepWait)
{
    for (uint32_t wait : {0u, 40u}) {
        poke(W_PRE_STEP_WAIT, wait);
        run_handler(0, 0, 0);
        EXPECT_EQ(step_calls, 1u);
        step_calls = 0;
    }
}

} // namespace
} // namespace sio_test
