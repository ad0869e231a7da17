// The exception pass: entry into the current TCB, the GTE resume rule, the four-chain walk,
// the exit through the buffer named at 0x4BF8, and the return from exception.
#include "exception_scene.h"

namespace {

using namespace exception_scene;

class ExceptionPassTest : public ExceptionScene {
protected:
    void SetUp() override
    {
        ExceptionScene::SetUp();
        plant_scene();
        poke(TCB + 8, 0xAAAA0000);
        poke(BASE + 4 * 26, 0xAAAA0026);
    }

    // A verifier stub that notes gp at the call and returns v0.
    void verifier(uint32_t address, uint32_t v0)
    {
        stub(address, [this, v0](CPUState& c) {
            seen_gp.push_back(c.gpr[28]);
            c.gpr[2] = v0;
        });
    }
    std::vector<uint32_t> seen_gp;
};

TEST_F(ExceptionPassTest, SavesTheThreadAndLeavesThroughTheExitBuffer)
{
    ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
    for (uint32_t r = 1; r < 32; ++r)
        if (r != 26) {
            EXPECT_EQ(peek(BASE + 4 * r), 0x01010101 * r) << "register " << r;
        }
    EXPECT_EQ(peek(TCB + 8), 0xAAAA0000u) << "register 0 is not saved";
    EXPECT_EQ(peek(BASE + 4 * 26), 0xAAAA0026u) << "k0 is not saved";
    EXPECT_EQ(peek(BASE + 0x80), EPC);
    EXPECT_EQ(peek(BASE + 0x84), 0x4141u);
    EXPECT_EQ(peek(BASE + 0x88), 0x4242u);
    EXPECT_EQ(peek(BASE + 0x8C), SR_PUSHED);
    EXPECT_EQ(peek(BASE + 0x90), CAUSE_IRQ);

    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ctx.gpr[4], EXIT_BUFFER);
    EXPECT_EQ(ctx.gpr[5], 1u);
    EXPECT_EQ(ctx.gpr[26], BASE);
    EXPECT_EQ(ctx.gpr[31], STOP);
    EXPECT_EQ(ctx.gpr[29], STACK);
    EXPECT_EQ(ctx.gpr[30], 0xF0F0u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ctx.gpr[16 + i], 0x5000 + i);
    EXPECT_EQ(ctx.gpr[28], 0x6060u);
}

// An interrupt at a GTE command (top byte 0x4A or 0x4B) resumes after it; nothing else moves.
TEST_F(ExceptionPassTest, GeometryCommandRule)
{
    const uint32_t words[] = {0x4A180001, 0x4B280030, 0x48020000, 0x4C000000, 0x00000000, 0xCA000000};
    const uint32_t causes[] = {CAUSE_IRQ, 8 << 2, 4 << 2, 10 << 2};
    for (uint32_t w : words)
        for (uint32_t cause : causes) {
            poke(EPC, w);
            ctx.cop0[COP0_CAUSE] = cause;
            ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
            const bool gte = ((w >> 24) & 0xFE) == 0x4A && (cause & 0x3C) == 0;
            EXPECT_EQ(peek(BASE + 0x80), gte ? EPC + 4 : EPC) << std::hex << w << " " << cause;
        }
}

TEST_F(ExceptionPassTest, WalksTheFourChainsInOrder)
{
    constexpr uint32_t V0 = 0x80008000, H0 = 0x80008010, V2B = 0x80008020, H2 = 0x80008030,
                       H2B = 0x80008040, V2C = 0x80008050, V3 = 0x80008060, H3 = 0x80008070;
    verifier(V0, 7);
    stub(H0, [](CPUState& c) { c.gpr[2] = 0; });
    verifier(V2B, 0);
    stub(H2);
    stub(H2B);
    verifier(V2C, 5);
    verifier(V3, 1);
    stub(H3);
    record(0x7500, 0, H0, V0);
    record(0x7510, 0x7520, H2, 0);  // verifier 0: skipped
    record(0x7520, 0x7530, H2B, V2B); // verifier result 0: no handler
    record(0x7530, 0, 0, V2C);        // handler 0: verifier only
    record(0x7540, 0, H3, V3);
    poke(CHAINS + 0, 0x7500);
    poke(CHAINS + 8, 0);
    poke(CHAINS + 16, 0x7510);
    poke(CHAINS + 24, 0x7540);
    ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
    ASSERT_EQ(called(), (std::vector<uint32_t>{V0, H0, V2B, V2C, V3, H3}));
    EXPECT_EQ(calls[1].a[0], 7u) << "the handler gets the verifier's result";
    EXPECT_EQ(calls[5].a[0], 1u);
    for (const Call& c : calls)
        EXPECT_EQ(c.sp, KSTACK);
    EXPECT_EQ(seen_gp, (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(calls[0].ra, 0x8000293Cu);
    EXPECT_EQ(calls[1].ra, 0x80002954u);
    EXPECT_EQ(ctx.gpr[2], 1u) << "no handler ended the exception";
}

// The next word is read after the calls: a handler unlinking its record (its next word kept)
// does not stop the walk; one clearing its next word does.
TEST_F(ExceptionPassTest, AHandlerChangingItsRecordChangesTheWalk)
{
    constexpr uint32_t V = 0x80008000, HA = 0x80008010, HB = 0x80008020, HC = 0x80008030;
    stub_v0(V, 1);
    stub(HA, [](CPUState&) { poke(CHAINS, 0x7510); });
    stub(HB, [](CPUState&) { poke(0x7510, 0); });
    stub(HC);
    record(0x7500, 0x7510, HA, V);
    record(0x7510, 0x7520, HB, V);
    record(0x7520, 0, HC, V);
    poke(CHAINS, 0x7500);
    ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
    EXPECT_EQ(called(), (std::vector<uint32_t>{V, HA, V, HB}));
    EXPECT_EQ(peek(CHAINS), 0x7510u);
}

TEST_F(ExceptionPassTest, ReturnFromExceptionRestoresTheCurrentThread)
{
    for (uint32_t r = 1; r < 32; ++r)
        poke(BASE + 4 * r, 0x7E000000 + r);
    poke(BASE + 4 * 29, STACK);
    poke(BASE + 0x80, STOP);
    poke(BASE + 0x84, 0x4848);
    poke(BASE + 0x88, 0x4949);
    poke(BASE + 0x8C, SR_PUSHED);
    ctx.cop0[COP0_SR] = 0x10000000;
    ASSERT_EQ(resume(RETURN_FROM_EXCEPTION), Outcome::RETURNED);
    for (uint32_t r = 1; r < 32; ++r)
        if (r != 26) {
            EXPECT_EQ(ctx.gpr[r], r == 29 ? STACK : 0x7E000000 + r) << "register " << r;
        }
    EXPECT_EQ(ctx.gpr[26], STOP) << "k0 holds the resume PC";
    EXPECT_EQ(ctx.hi, 0x4848u);
    EXPECT_EQ(ctx.lo, 0x4949u);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x403u) << "the saved SR popped once";
}

// The return's rfe moves the previous mode and enable pair down and keeps the old pair, as the
// processor's own rfe does.
TEST_F(ExceptionPassTest, ReturnFromExceptionKeepsTheOldModePair)
{
    poke(BASE + 4 * 29, STACK);
    poke(BASE + 0x80, STOP);
    poke(BASE + 0x8C, 0x43C);
    ASSERT_EQ(resume(RETURN_FROM_EXCEPTION), Outcome::RETURNED);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x43Fu);
}

// A verifier that ends the exception through the return: the thread resumes intact.
TEST_F(ExceptionPassTest, EntryAndReturnRoundTrip) { expect_entry_and_return_round_trip(); }

} // namespace
