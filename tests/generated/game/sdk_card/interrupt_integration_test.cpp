// Operation 2 from its starter to the hook and the collection, its steps run by line-7
// interrupts the test raises: the exception taken at block ends while the collection waits,
// a stand-in for the kernel and the SDK's slot dispatcher that calls the slot-7 handler, and a
// return from the exception on at EPC. The BIOS's card requests are answered by setting the card
// events' flags, as their handlers do.
#include "sdk_card_test.h"

#include "core/core.h"
#include "core/escape_points.h"

#include <array>

namespace {

using namespace card_test;

constexpr uint32_t RAM_VECTOR = 0x80000080, HANDLER = 0x80096800, EXCEPTION_RETURN = 0x80096900;
constexpr uint32_t INTERRUPT_STACK = 0x801FE000, HOOK_ROUTINE = 0x80050200;
constexpr uint32_t LINE_CARD = 7, LINE_CARD_BIT = 1u << LINE_CARD;
constexpr uint32_t CODE_WORD = 0x80060000, RESULT_WORD = 0x80060004;

class CardInterruptTest : public CardTest {
protected:
    std::array<uint32_t, 32> interrupted{};
    uint32_t interrupts = 0;

    void SetUp() override
    {
        CardTest::SetUp();
        cycle_budget = 2000000000ull;
        for (uint32_t k = 0; k < 32; ++k)
            poke(0x8001294C + 4 * k, 0x8006CE24);
        poke(0x8001294C + 4 * 0, 0x8006CC60);
        poke(0x8001294C + 4 * 10, 0x8006CC90);
        poke(0x8001294C + 4 * 21, 0x8006CCF4);
        poke(0x8001294C + 4 * 30, 0x8006CD14);
        poke(0x8001294C + 4 * 31, 0x8006CD40);
        fake_bios(0xA0, 0xAB, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        fake_bios(0xA0, 0xAC, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        fake_bios(0xB0, 0x50, {{}, {1}, {}, false});
        fake_bios(0xB0, 0x4E, {[](CPUState&) { poke(EVENT_FLAGS + 0x10, 1); }, {1}, {}, false});
        stub_result(HOOK_ROUTINE, 0);

        // lui k0, 0x8009; addiu k0, k0, 0x6800: the stand-in's address at the RAM vector
        poke_words(RAM_VECTOR, {0x3C1A8009, 0x275A6800});
        // the kernel and the slot dispatcher: context kept, line 7 acknowledged, the slot-7
        // handler called on the interrupt stack, returning to the exception return
        stub(HANDLER, {[this](CPUState& c) {
                           ++interrupts;
                           for (uint32_t r = 0; r < 32; ++r)
                               interrupted[r] = c.gpr[r];
                           i_stat &= ~LINE_CARD_BIT;
                           c.gpr[psx::SP] = INTERRUPT_STACK;
                           c.gpr[psx::RA] = EXCEPTION_RETURN;
                       },
                       {},
                       [](const CPUState&) { return SLOT7_HANDLER; },
                       false});
        // the interrupted context back, SR popped, on at EPC; the card raises line 7 again
        // while the operation runs
        stub(EXCEPTION_RETURN, {[this](CPUState& c) {
                                    for (uint32_t r = 1; r < 32; ++r)
                                        c.gpr[r] = interrupted[r];
                                    const uint32_t sr = c.cop0[COP0_SR];
                                    c.cop0[COP0_SR] = (sr & 0xFFFFFFC0u) | ((sr >> 2) & 0xF);
                                    if (peek(OPERATION) != 0)
                                        psx_irq_raise(LINE_CARD, 0);
                                    psx_rfe_mark_escape();
                                },
                                {},
                                [](const CPUState& c) { return c.cop0[COP0_EPC]; },
                                false});
        poke_words(OPERATION, {0, 0, 0});
        poke(LIST_INDEX, 0xFFFFFFFF);
        poke(PORT_BITS, 0);
        poke(HOOK, HOOK_ROUTINE);
        poke_words(CODE_WORD, {0x99, 0x99});
        i_stat = 0;
        i_mask = LINE_CARD_BIT;
        ctx.cop0[COP0_SR] = 0;
    }
    void TearDown() override
    {
        i_stat = 0;
        i_mask = 0;
        CardTest::TearDown();
    }
};

TEST_F(CardInterruptTest, AnOperationRunsOnLine7InterruptsWhileTheCollectionWaits)
{
    ctx.gpr[psx::A0] = 0x01;
    ASSERT_EQ(call(START_INFO), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[psx::V0], 1u);

    ctx.cop0[COP0_SR] = 0x401;
    post_exception_cooldown_until = 0;
    psx_irq_raise(LINE_CARD, 0);
    ctx.gpr[psx::A0] = 0;  // wait
    ctx.gpr[psx::A1] = CODE_WORD;
    ctx.gpr[psx::A2] = RESULT_WORD;
    ASSERT_EQ(call(COLLECT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(CODE_WORD), 2u);
    EXPECT_EQ(peek(RESULT_WORD), 3u);  // a card new to the library
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_EQ(peek(OPERATION), 0u);
    // information step; status check (request), (answer); information step (call pair),
    // (group B, second request), (answer: finished, completion and hook)
    EXPECT_EQ(interrupts, 6u);
    ASSERT_EQ(count(HOOK_ROUTINE), 1u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[0], 2u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[1], 3u);
    EXPECT_EQ(peek(PORT_BITS), 2u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    EXPECT_EQ(i_stat, 0u);
}

} // namespace
